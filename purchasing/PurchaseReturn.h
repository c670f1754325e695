// Purchase returns without a window: the arithmetic of a return line, the goods a return
// may list, the checks and questions before saving, saving, auditing into the posting
// engine, and the pending returns. Returns are keyed positive and stored with their header
// amounts negated. Questions and refusals go through the one message service.
#pragma once
#include "common/DocumentData.h"
#include "database/Database.h"
#include "purchasing/PurchaseReceipt.h"

#include <QString>

namespace purchasing {

// The receipt's settings and the two of returns.
struct ReturnSettings : ReceiptSettings {
    bool negativeStock = false;     // cs_kc: goods may leave at zero stock (asked, else refused)
    bool supplierGoodsOnly = false; // cs_ct: only goods the supplier delivered may be returned
};
ReturnSettings currentReturnSettings();

// ---------------------------------------------------------------------------------------
// Line arithmetic

// The line editor keeps the two prices in step: gross = net × (1 + rate/100), and back
// (a rate of 0 or less makes them equal).
double grossFromNet(double net, double rate);
double netFromGross(double gross, double rate);
// The line as the editor confirms it: unit prices to A, amounts of the quantity to T.
DocumentLine returnLine(double dj, double sl, double tax, double taxdj, double dzl, const ReceiptSettings &s);
// A goods added at once by the picker: one piece at the proposed price p.
DocumentLine returnPickerRow(double p, const ReceiptSettings &s);

// The goods the picker lists with "库存数" kc_sl, the stock in the warehouse (by cs_ct and cs_kc).
QString returnGoodsSql(const QString &warehouse, const QString &supplier, const QString *category,
                       const ReturnSettings &s, Params &params);

// With cs_kc on the question is asked (true for Yes); off, the refusal is shown (false).
bool askOrRefuse(const QString &question, const QString &refusal, const ReturnSettings &s);
// The stock answer of one add action of the picker: "" not asked yet, "1" skip goods short
// of stock, "2" add them. True when a goods of this stock is to be added.
bool stockAllowsAdd(double stock, QString &answer, const ReturnSettings &s);

// ---------------------------------------------------------------------------------------
// Saving

struct ReturnHeader {
    QString billNo;
    QString supplierSn;   // the supplier picked in the window's panel
    QString supplierText; // tghs, must not be empty
    QString warehouseSn;
    QString handlerSn;
    QString date;      // "yyyy-MM-dd"
    double refund = 0; // tsfje, positive as keyed
    QString note, invoiceNo;
    double invoiceAmount = 0; // positive as keyed
    QString account;          // text of the account combo
    QString sourceReceipt;    // the receipt returned as a whole (ReturnSourceBillNo)
};

// The first line (in id order) of the number whose goods has no stock record in the
// warehouse: its goods code and name; lines of the operator only when one is named.
std::optional<Row> firstGoodsWithoutStock(Database &db, const QString &number, const QString &warehouse,
                                          const QString &operatorName = {});
// The checks and questions before anything is written, in their order; false when one
// refused or was answered No.
bool confirmReturnSave(Database &db, const ReturnHeader &h, const ReturnSettings &s);

struct ReturnAuditResult {
    enum Outcome { Audited, AlreadyAudited, NoLines, Refused, Failed } outcome = NoLines;
    QString message; // the refusal or the database error (not shown yet)
    bool ok() const { return outcome == Audited; }
};
struct ReturnSaveResult {
    QString billNo;          // the number saved under (renewed when another operator held it)
    ReturnAuditResult audit; // with cs_shdj on
    // The refusal when nothing was saved: the receipt was returned as a whole meanwhile.
    QString refused;
};
// Saves the keyed return as pending in one transaction (renumbering, header with its
// amounts negated, the receipt returned as a whole marked, log); a receipt that another
// return marked in the meantime refuses the save and nothing is written. With cs_shdj on the
// pre-audit check and the audit follow on their own.
ReturnSaveResult saveReturn(Database &db, ReturnHeader h, const ReturnSettings &s);

// ---------------------------------------------------------------------------------------
// Auditing

// What the audit dialog may still change: the refund (positive), the remark, the account.
struct ReturnAuditChanges {
    double refund = 0;
    QString note;
    QString account;
};
// Audits one saved return: the duplicate-number repair in its own short transaction, then
// the stock question, then one transaction that reads the return's state again, marks it
// audited (with the dialog's changes when given) and posts it. A refusal, a No or a
// failure leaves it pending.
ReturnAuditResult auditReturn(Database &db, const QString &number, const ReturnSettings &s,
                              const ReturnAuditChanges *changes = nullptr);

// ---------------------------------------------------------------------------------------
// Pending returns

// Amount due of the number: every line of every operator, the discount goods included.
double returnAmountDue(Database &db, const QString &number, const ReceiptSettings &s);
// Re-totals a pending return after its lines changed (both amounts, or with cs_cgje "1"
// only the amount due).
void retotalPendingReturn(Database &db, const QString &number, const ReceiptSettings &s);
// Deletes a pending return with its lines (logged) and frees the receipt it returned as a whole.
void deletePendingReturn(Database &db, const QString &number);
// Deletes one line of a pending return; the last takes the return with it (not logged) and
// frees its receipt, else the return is re-totalled. True when the return went.
bool deletePendingReturnLine(Database &db, const QString &number, qint64 lineId, const ReceiptSettings &s);
// Changes the header of a pending return (the header changer; `paid` is the refund as
// shown): the warehouse must hold a stock record of every goods (refused, the dialog stays:
// `keepOpen`), and the stock is asked or refused by cs_kc (the dialog closes). The number
// afterwards, "" when nothing was saved.
QString changePendingReturnHeader(Database &db, HeaderChange c, const ReturnSettings &s, bool *keepOpen);

} // namespace purchasing
