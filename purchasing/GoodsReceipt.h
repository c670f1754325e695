// Goods receipt against purchases without a window: the purchase lines still to arrive,
// a line added by barcode, saving, auditing into physical stock and the purchase lines'
// received quantities, cancelling the audit with its two refusals, the write-off of what
// will never arrive as an audited purchase return, and the statements of the query tabs.
// Every change of several statements is one transaction.
#pragma once
#include "common/AgainstSource.h"
#include "database/Database.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace purchasing {

// Purchase lines (jxc_jhd / jxc_jhsp) received by goods receipt lines (jxc_rksp).
const OutstandingSource &PurchaseOutstanding();
// The receipt as a document against purchases: into physical stock, written off as an
// audited purchase return.
const AgainstSourceKind &ReceiptAgainstPurchases();

// ---------------------------------------------------------------------------------------
// Keying and saving

using ReceiptBarcodeResult = againstsource::BarcodeResult;
// Adds the oldest outstanding purchase line of the warehouse whose goods carries the barcode
// as a line of one piece (renewing a number that another operator holds).
ReceiptBarcodeResult addReceiptLineByBarcode(Database &db, const QString &typed, const QString &number,
                                             const QString &date, const QString &warehouseSn,
                                             const QString &operatorName);

struct GoodsReceiptHeader {
    QString billNo;
    QString warehouseSn;
    QString supplierSn;
    QString handlerSn;
    QString date; // "yyyy-MM-dd"
    QString note;
};
// The refusal before saving ("" when it may be saved).
QString goodsReceiptSaveRefusal(Database &db, const GoodsReceiptHeader &h, const QString &operatorName);
QString goodsReceiptSaveQuestion(bool auditOnSave);
// Writes the pending header (and the log), or with `auditOnSave` audits it at once. The
// audit's refusal ("" when none); the receipt then stays pending.
QString saveGoodsReceipt(Database &db, const GoodsReceiptHeader &h, bool auditOnSave);
// rk_zsl of a pending receipt after its lines changed.
void retotalGoodsReceipt(Database &db, const QString &number);

// ---------------------------------------------------------------------------------------
// Audit and cancel

// Audits a receipt in one transaction that reads the purchase lines and the receipt's state
// again: "" when audited (or already audited: then only duplicate pending headers go), else
// the over-receipt refusal and nothing changes.
QString auditGoodsReceipt(Database &db, const QString &number);
// Why the audit of a listed receipt may not be cancelled ("" when it may): its auditor's
// rule, then a purchase return tied to one of its purchase lines.
QString cancelRefusal(Database &db, const QString &number, const QString &checker);
// Takes an audited receipt back into pending in one transaction.
void cancelGoodsReceiptAudit(Database &db, const QString &number);
using ReceiptCancelAll = againstsource::CancelAll;
// Cancels every listed receipt that no rule refuses, silently skipping the others.
ReceiptCancelAll cancelGoodsReceiptAudits(Database &db, const QVector<QPair<QString, QString>> &numberAndChecker);
using againstsource::cancelAllMessage;

// ---------------------------------------------------------------------------------------
// Purchases awaiting goods

// Writes off every outstanding quantity of the purchase and books it as an audited purchase
// return ("CT", "单据" + number + "取消出库") that lowers book stock and what is owed to the
// supplier, in one transaction. The return's number, "" when nothing was outstanding.
QString writeOffPurchase(Database &db, const QString &purchaseNo);

struct AwaitingFilter {
    QString from, to;        // text bounds; the last takes the whole day
    QString key;             // number, note, supplier name, pinyin code or code
    QString boundOperatorSn; // with warehouse binding: only purchases of this operator's warehouses
};
// Audited purchases with an outstanding line, newest first, with warehouse, handler and supplier.
QString awaitingPurchasesSql(const AwaitingFilter &f, int qtyDecimals, Params &params);
// Their outstanding lines with "dsl" the quantity still to come.
QString awaitingLinesSql(const QString &purchaseNo, int qtyDecimals, Params &params);
// The purchase with the names a whole-document receipt fills the header from.
std::optional<Row> awaitingPurchase(Database &db, const QString &purchaseNo);

// ---------------------------------------------------------------------------------------
// The query of audited receipts

// The key: number, supplier name, pinyin code or code.
using ReceiptQueryFilter = againstsource::QueryFilter;
QString receiptDocumentsSql(const ReceiptQueryFilter &f, Params &params);
QString receiptLinesSql(); // one value: the number
QString receiptSummarySql(const ReceiptQueryFilter &f, Params &params);
QString receiptSummaryLinesSql(const ReceiptQueryFilter &f, const QString &goodsSn, Params &params);
QString receiptDetailsSql(const ReceiptQueryFilter &f, Params &params);

// The printed lines of a receipt (one value: the number): lines with their goods and the
// prices of their purchase line; a line whose purchase line is gone is left out.
QString receiptPrintLinesSql();
// A stored receipt's header with its warehouse and handler names.
std::optional<Row> storedReceipt(Database &db, const QString &number);

} // namespace purchasing
