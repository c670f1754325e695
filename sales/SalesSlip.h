// Wholesale sales slips without a window: the lines being keyed (cell edits, barcode,
// basket, line editor), the customer of the header, saving, auditing into the posting
// engine, and the pending slips. The window, the picker, the line editor and the tests
// call these. Questions and refusals go through the one message service.
#pragma once
#include "database/Database.h"
#include "sales/SaleLines.h"

#include <QString>
#include <QStringList>

namespace sales {

inline const QString SlipPrefix = QStringLiteral("XS");
// The built-in goods that carries the difference between due and received.
inline const QString DiscountGoods = QStringLiteral("00000000");

// ---------------------------------------------------------------------------------------
// Numbers

// The number the entry tab proposes for a date (drawn over the saved slips).
QString proposedNumber(Database &db, const QString &date);
// When another operator holds lines under the number, a new number of the date is drawn
// over the lines and the operator's own lines move along. Returns the number to use.
QString ensureOwnNumber(Database &db, const QString &number, const QString &date, const SlipSettings &s);
// The number for a changed date: drawn over the slips, then over the lines when another
// operator uses it; the operator's lines move to it.
QString renumberForDate(Database &db, const QString &number, const QString &date, const SlipSettings &s);

// ---------------------------------------------------------------------------------------
// Lines

// The operator's lines of the number being keyed, with their goods (values: number, operator).
QString entryLinesSql();
// Every line of a pending slip, whoever keyed it (value: its number).
QString pendingLinesSql();

SaleLine readLine(const Row &row);
void writeLine(Database &db, qint64 lineId, const SaleLine &l);
qint64 insertLine(Database &db, const QString &number, const QString &goods, const SaleLine &l, const QString &operatorName,
                  const QString &remark = {});

// Due: the lines of the number except the discount goods; total: every line. Both rounded
// to T with cs_zjews on.
double amountDue(Database &db, const QString &number, const SlipSettings &s);
double linesTotal(Database &db, const QString &number, const SlipSettings &s);

// The minimum-discount message of a cell edit that fell back to no discount.
QString minimumDiscountRestored(const SlipSettings &s);
// One typed cell written to the line with the id, in one statement; shows the minimum-
// discount message when the discount fell back to 1.
void editLineCell(Database &db, qint64 lineId, const QString &field, const QString &text, const SlipSettings &s);

// The proposal for a goods of the slip: the member's price and rate (MemberDiscount is
// kept and put back, so the level's rate stays for the next goods), the retail price and
// the cost at the date in the warehouse.
Proposal proposalFor(Database &db, const QString &pricingMember, const QString &goods, const QString &warehouse,
                     const QString &date);

// Barcode entry.
struct BarcodeOptions {
    bool refuseRepeats = false; // "同一条码不能重复添加商品(&Y)"
};
struct BarcodeResult {
    bool added = false;
    bool clearEdit = false; // the barcode box is emptied
    QString number;         // the number in use afterwards (it may have been renewed)
    qint64 lineId = 0;      // the line added or raised
};
// Looks the goods up in the warehouse, refuses or asks about stock (message service) and
// adds one piece: a new line, or one more on the operator's line when cs_possk is on.
BarcodeResult addByBarcode(Database &db, const QString &code, const QString &number, const QString &date,
                           const QString &warehouse, const QString &pricingMember, const BarcodeOptions &o,
                           const SlipSettings &s);

// ---------------------------------------------------------------------------------------
// The basket of the goods picker (the operator's rows of jxc_tempspxf)

// The rows shown (discount above 0), newest first, with their goods (value: operator).
QString basketSql();
SaleLine readBasketRow(const Row &row);
qint64 insertBasketRow(Database &db, const QString &goods, const SaleLine &l, const QString &operatorName,
                       const QString &note = {});
void writeBasketRow(Database &db, qint64 rowId, const SaleLine &l, const QString *note = nullptr);
// One typed basket cell; shows the minimum-discount message when the discount fell back.
void editBasketCell(Database &db, qint64 rowId, const QString &field, const QString &text, const SlipSettings &s);
// Whether the goods is in the operator's basket or already a line of the slip (for the
// single add only the operator's own lines count).
bool alreadyPicked(Database &db, const QString &goods, const QString &number, bool ownLinesOnly, const SlipSettings &s);
// Copies the operator's basket (ascending id) to lines of the number in one statement and
// empties it. Returns the count copied.
int copyBasket(Database &db, const QString &number, const SlipSettings &s);

// Where the line editor writes.
enum class EditorTarget {
    NewBasketRow, // "spxs_add"
    BasketRow,    // "spxs_modi"
    Line,         // "spxs": a line of the slip being keyed
    PendingLine,  // "spxs_modish": a line of a pending slip (the editing operator recorded)
};
// Writes the editor's line; returns the id written.
qint64 saveEditorLine(Database &db, EditorTarget target, qint64 id, const QString &goods, const SaleLine &l,
                      const QString &note, const SlipSettings &s);

// ---------------------------------------------------------------------------------------
// The customer (a member of a level that buys at wholesale prices)

struct SlipCustomer {
    QString sn;           // hy_sn, SelCustomerSn
    QString name;         // hy_name
    double discount = 1;  // hl_zk of the level, MemberDiscount
    double cardBalance = 0; // hy_zhje
};
// The first wholesale member (the default customer of a new slip).
SlipCustomer firstWholesaleCustomer(Database &db);
SlipCustomer customerBySn(Database &db, const QString &memberSn);

// ---------------------------------------------------------------------------------------
// Saving

struct SlipHeader {
    QString number;
    QString customerSn;     // SelCustomerSn
    QString customerText;   // tkh, must not be empty
    QString warehouseSn, warehouseText;
    QString handlerSn, handlerText;
    QString date;           // "yyyy-MM-dd" or with the time when cs_cs014 is on
    double received = 0;    // tssje
    int settlement = 0;     // 0 "按实付款结算", 1 "余款记入应收帐"
    QString note, paperNumber, invoiceNo;
    double invoiceAmount = 0;
    QString account;        // text of the account combo
    bool directIssueShown = false, directIssueChecked = false; // "本单商品直接出库"
};

// The checks and questions before anything is written, in their order; false when one
// refused or was answered No.
bool confirmSave(Database &db, const SlipHeader &h, const SlipSettings &s);

struct AuditResult {
    enum Outcome { Audited, AlreadyAudited, NoLines, Refused, Failed } outcome = NoLines;
    QString message; // the database error of a failure
    bool ok() const { return outcome == Audited; }
};
struct SaveResult {
    QString number;     // the number saved under (renewed when another slip took it)
    AuditResult audit;  // the audit's outcome with cs_shdj on
};
// Saves the keyed slip as pending in one transaction (renumbering, header, issued
// quantities, difference, log); with cs_shdj on the audit follows on its own.
SaveResult saveSlip(Database &db, SlipHeader h, const SlipSettings &s);

// ---------------------------------------------------------------------------------------
// Auditing

// Audits one saved slip: the duplicate-number repair in its own short transaction, then the
// stock and prepayment questions, then one transaction that reads the slip's state again,
// marks it audited and posts it. A refusal, a No or a failure leaves it pending.
AuditResult auditSlip(Database &db, const QString &number, const SlipSettings &s);

// ---------------------------------------------------------------------------------------
// Pending slips

struct PendingFilter {
    QString customer;   // member name, pinyin code or code contains it
    QString key;        // number, warehouse name or code, or note contains it
    bool descending = false;
    QString operatorSn; // with warehouse binding: only the operator's warehouses
    bool bound = false;
};
QString pendingListSql(const PendingFilter &f, Params &params);
// Re-totals a pending slip after its lines changed (updateCheckShdjYfje).
void retotalPending(Database &db, const QString &number, const SlipSettings &s);

} // namespace sales
