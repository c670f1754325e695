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

// The receipt's steps, each the family's own (common/AgainstSource.h) on ReceiptAgainstPurchases().
struct GoodsReceiptHeader {
    QString billNo;
    QString warehouseSn;
    QString supplierSn;
    QString handlerSn;
    QString date; // "yyyy-MM-dd"
    QString note;
};
againstsource::BarcodeResult addReceiptLineByBarcode(Database &db, const QString &typed, const QString &number,
                                                     const QString &date, const QString &warehouseSn,
                                                     const QString &operatorName);
QString saveGoodsReceipt(Database &db, const GoodsReceiptHeader &h, bool auditOnSave);
QString auditGoodsReceipt(Database &db, const QString &number);
QString cancelRefusal(Database &db, const QString &number, const QString &checker);
void cancelGoodsReceiptAudit(Database &db, const QString &number);
againstsource::CancelAll cancelGoodsReceiptAudits(Database &db,
                                                  const QVector<QPair<QString, QString>> &numberAndChecker);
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

} // namespace purchasing
