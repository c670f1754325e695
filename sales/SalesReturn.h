// Customer returns without a window: the arithmetic of a return line, the return's lines
// and the picker's basket rows, the goods a return may list, the checks before saving,
// saving, auditing into the posting engine, the pending returns and the whole-slip return.
// Lines are keyed positive; the header stores due, paid and invoice amounts negated.
// Questions and refusals go through the one message service.
#pragma once
#include "common/DocumentData.h"
#include "database/Database.h"
#include "sales/SaleLines.h"
#include "sales/SalesSlip.h"

#include <QString>
#include <optional>

namespace sales {

inline const QString ReturnPrefix = QStringLiteral("XT");

// ---------------------------------------------------------------------------------------
// Line arithmetic

// The line the return's line editor confirms: R(dj), r = R(dj × dzl), R(taxdj),
// s = R(taxdj × dzl) at A; net T(sl × r), total T(sl × s), tax T(sl × (s − r)), cost
// T(sl × cbj).
SaleLine returnEditorLine(double dj, double sl, double tax, double taxdj, double dzl, double lsj, double cbj,
                          const SlipSettings &s);
// The editor's live tax price: dj × (1 + tax/100), not rounded; and back from a typed one.
double returnTaxPrice(double dj, double tax);
double returnNetPrice(double taxdj, double tax);
// A goods added at once by the picker: one piece at the member's price p and rate d, no tax,
// the cost at the document's date (totals at T when cs_zjews is on).
SaleLine returnPickerRow(const Proposal &p, const SlipSettings &s);

// ---------------------------------------------------------------------------------------
// Lines and basket rows (th_ columns of jxc_xsthsp, ts_ of jxc_tempspxf)

SaleLine readReturnLine(const Row &row);
SaleLine readReturnBasketRow(const Row &row);
qint64 insertReturnLine(Database &db, const QString &number, const QString &goods, const SaleLine &l,
                        const QString &operatorName, const QString &remark = {});
// Writes the line editor's line where it belongs; returns the id written.
qint64 saveReturnEditorLine(Database &db, LineDestination where, qint64 id, const QString &number, const QString &goods,
                            const SaleLine &l, const QString &note, const SlipSettings &s);
// Copies the operator's basket (ascending id) to lines of the number and empties it.
int copyBasketIntoReturn(Database &db, const QString &number, const SlipSettings &s);

// The goods the picker lists with their stock "kc_sl": with `soldOnly` (cs_xt) the goods of
// the customer's audited sales out of the warehouse that have a stock row there (its
// quantity), else every enabled goods but the discount goods (the total stock g_kc).
QString returnGoodsSql(const QString &warehouse, const QString &customer, bool soldOnly, const QString *category,
                       Params &params);

// ---------------------------------------------------------------------------------------
// Saving

struct ReturnHeader {
    QString number;
    QString customerSn;   // the member (SelCustomerSn)
    QString customerText; // the customer box, must not be empty
    QString warehouseSn;
    QString handlerSn;
    QString date;    // "yyyy-MM-dd"
    double paid = 0; // "实付金额", positive as keyed
    QString note, invoiceNo;
    double invoiceAmount = 0; // positive as keyed
    QString account;          // text of the account combo
    QString sourceSale;       // the sale returned as a whole (ReturnSourceBillNo)
};

// The amount due of the number: its lines but the discount goods, at T with cs_zjews on.
double returnAmountDue(Database &db, const QString &number, const SlipSettings &s);
// The refusals in their order, then the question; false when refused or answered No.
bool confirmReturnSave(Database &db, const ReturnHeader &h, const SlipSettings &s);

struct ReturnSaveResult {
    QString number;    // the number saved under (renewed when another operator held it)
    AuditResult audit; // with cs_shdj on
    QString refused;   // nothing saved: the sale was returned as a whole meanwhile
};
// Saves the keyed return as pending in one transaction (renumbering, header with its amounts
// negated, the sale returned as a whole marked, log). A sale another return marked since its
// lines were copied refuses the save and nothing is written. With cs_shdj on the audit follows.
ReturnSaveResult saveReturn(Database &db, ReturnHeader h, const SlipSettings &s);

// Audits one saved return: the duplicate-number repair in its own short transaction, then
// one transaction that reads the return's state again, marks it audited and posts it.
AuditResult auditReturn(Database &db, const QString &number, const SlipSettings &s);

// ---------------------------------------------------------------------------------------
// Pending returns

// Re-totals a pending return after its lines changed: both amounts to −due, or only the
// amount due when the settlement is 1 and cs_xsje is "1".
void retotalPendingReturn(Database &db, const QString &number, const SlipSettings &s);
// Deletes a pending return with its lines (logged) and frees the sale it returned as a whole.
void deletePendingReturn(Database &db, const QString &number);
// Deletes one line; the last takes the return with it and frees its sale. True when it went.
bool deletePendingReturnLine(Database &db, const QString &number, qint64 lineId, const SlipSettings &s);

// ---------------------------------------------------------------------------------------
// Whole-slip return

// The refusal shown to the operator ("" when the number may be returned as a whole).
QString wholeSlipReturnRefusal(Database &db, const QString &number);
// The sale header with its member, warehouse and handler names (none when one is missing).
std::optional<Row> wholeReturnSlip(Database &db, const QString &saleNo);
// Copies every line of the sale under the return number, each linked to the sale
// (gl_djh2) and its line (id2), in one statement. The number of lines copied.
int copySlipIntoReturn(Database &db, const QString &saleNo, const QString &returnNo, const QString &operatorName);

} // namespace sales
