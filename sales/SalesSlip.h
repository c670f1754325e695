// Wholesale sales slips without a window: the lines being keyed (cell edits, barcode,
// basket, line editor), the customer of the header, saving, auditing into the posting
// engine, and the pending slips. The window, the picker, the line editor and the tests
// call these. Questions and refusals go through the one message service.
#pragma once
#include "common/DocumentData.h"
#include "common/SmsComposer.h"
#include "database/Database.h"
#include "sales/SaleLines.h"

#include <QString>
#include <QStringList>

namespace sales {

inline const QString SlipPrefix = QStringLiteral("XS");
// The built-in goods that carries the difference between due and received.
inline const QString DiscountGoods = QStringLiteral("00000000");

// ---------------------------------------------------------------------------------------
// The customer (a member of a level that buys at wholesale prices)

struct SlipCustomer {
    QString sn;             // hy_sn, SelCustomerSn
    QString name;           // hy_name
    double discount = 1;    // hl_zk of the level, MemberDiscount
    double cardBalance = 0; // hy_zhje
};
// The first wholesale member (the default customer of a new slip); empty when there is none.
SlipCustomer firstWholesaleCustomer(Database &db);
// The member of the code through the one member look-up; empty when there is none.
SlipCustomer customerBySn(Database &db, const QString &memberSn);

// ---------------------------------------------------------------------------------------
// Lines

SaleLine readLine(const Row &row);
void writeLine(Database &db, qint64 lineId, const SaleLine &l);
qint64 insertLine(Database &db, const QString &number, const QString &goods, const SaleLine &l,
                  const QString &operatorName, const QString &remark = {});

// Due: the lines of the number except the discount goods; total: every line. Both rounded
// to T with cs_zjews on.
double amountDue(Database &db, const QString &number, const SlipSettings &s);
double linesTotal(Database &db, const QString &number, const SlipSettings &s);

// The minimum-discount message of a cell edit that fell back to no discount.
QString minimumDiscountRestored(const SlipSettings &s);
// One typed cell written to the line with the id, in one statement; shows the minimum-
// discount message when the discount fell back to 1.
void editLineCell(Database &db, qint64 lineId, const QString &field, const QString &text, const SlipSettings &s);

// The proposal for a goods of the slip: the price and rate for the member of the level rate
// (MemberDiscount is left as it was), the retail price and the cost at the date in the warehouse.
Proposal proposalFor(Database &db, const QString &memberSn, double levelRate, const QString &goods,
                     const QString &warehouse, const QString &date);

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
                           const QString &warehouse, const SlipCustomer &customer, const BarcodeOptions &o,
                           const SlipSettings &s);

// ---------------------------------------------------------------------------------------
// The basket of the goods picker (the operator's rows of jxc_tempspxf)

SaleLine readBasketRow(const Row &row);
qint64 insertBasketRow(Database &db, const QString &goods, const SaleLine &l, const QString &operatorName,
                       const QString &note = {});
void writeBasketRow(Database &db, qint64 rowId, const SaleLine &l, const QString *note = nullptr);
// One typed basket cell; shows the minimum-discount message when the discount fell back.
void editBasketCell(Database &db, qint64 rowId, const QString &field, const QString &text, const SlipSettings &s);
// Whether the goods is in the operator's basket or already a line of the slip (for the
// single add only the operator's own lines count).
bool alreadyPicked(Database &db, const QString &goods, const QString &number, bool ownLinesOnly, const SlipSettings &s);
// Writes the line editor's line where it belongs; returns the id written.
qint64 saveEditorLine(Database &db, LineDestination where, qint64 id, const QString &number, const QString &goods,
                      const SaleLine &l, const QString &note, const SlipSettings &s);

// Copies the operator's basket (ascending id) to lines of the number in one statement and
// empties it. Returns the count copied.
int copyBasket(Database &db, const QString &number, const SlipSettings &s);
// The same for the rows a spreadsheet import passed (status "0" or "1" in ghs_sn), the
// batch column t_ph becoming the line's remark.
int copyImportedRows(Database &db, const QString &number, const SlipSettings &s);

// The goods the picker lists: never disabled goods nor the discount goods, each with its
// stock kc_sl in the document's warehouse (0 without a stock row), by sales frequency.
struct PickerList {
    QString warehouse;            // the document's warehouse
    QString customer;             // the document's customer
    bool customersGoods = false;  // "显示当前客户的商品": goods on the customer's audited slips
    bool warehouseOnly = false;   // "显示当前仓库的商品" (offered only with negative stock allowed)
    bool negativeAllowed = false; // cs_kc: without it only goods in stock in the warehouse
    QString category;             // "商品列表": only goods of that category code ("" = all)
};
QString pickerGoodsSql(const PickerList &l, Params &params);

// The line editor's history: the newest audited sale lines of the goods (20), of the
// customer only unless all customers are shown (cs_activate off); values: goods[, customer].
QString customerHistorySql(bool allCustomers);
// The same for the return's editor: the 10 newest lines.
QString returnHistorySql(bool allCustomers);
// The customer's quotes for the goods (10 newest); values: goods, customer.
QString quotesSql();
// The customer's quotes for the goods as the return's editor lists them: the first 10 by id.
QString returnQuotesSql();

// ---------------------------------------------------------------------------------------
// Saving

struct SlipHeader {
    QString number;
    QString customerSn;   // SelCustomerSn
    QString customerText; // tkh, must not be empty
    QString warehouseSn, warehouseText;
    QString handlerSn, handlerText;
    QString date;        // "yyyy-MM-dd" or with the time when cs_cs014 is on
    double received = 0; // tssje
    int settlement = 0;  // 0 "按实付款结算", 1 "余款记入应收帐"
    QString note, paperNumber, invoiceNo;
    double invoiceAmount = 0;
    QString account;                                           // text of the account combo
    bool directIssueShown = false, directIssueChecked = false; // "本单商品直接出库"
};

// The stock test of a slip's lines in the warehouse: a goods without a stock row there,
// then a goods short of stock (CheckStockEnough); each refused without negative stock,
// else asked. ownerName: only that operator's lines ("" = every line of the number).
bool stockAllowsSale(Database &db, const QString &number, const QString &warehouseSn, const QString &ownerName,
                     const SlipSettings &s);
// The checks and questions before anything is written, in their order; false when one
// refused or was answered No.
bool confirmSave(Database &db, const SlipHeader &h, const SlipSettings &s);

struct AuditResult {
    enum Outcome { Audited, AlreadyAudited, NoLines, Refused, Failed } outcome = NoLines;
    QString message; // the database error of a failure
    // The message the member is due after the audit (composed only: sending it and its
    // record belong to the SMS service).
    SmsComposer::MemberSms sms;
    bool ok() const { return outcome == Audited; }
};
struct SaveResult {
    QString number;    // the number saved under (renewed when another slip took it)
    AuditResult audit; // the audit's outcome with cs_shdj on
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

// Re-totals a pending slip after its lines changed (updateCheckShdjYfje).
void retotalPending(Database &db, const QString &number, const SlipSettings &s);

} // namespace sales
