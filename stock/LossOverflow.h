// Data functions of the loss ("BS") and the overflow ("BY"): the picked rows and lines the
// picker and line editor write, valued at the warehouse cost; the refusals and the writing
// of a save, and the audit. Neither tests the stock. Every multi-statement change is one
// transaction.
#pragma once
#include "common/DocumentData.h"
#include "common/PostStock.h"
#include "database/Database.h"
#include "stock/Transfer.h"

#include <QString>

namespace stock {

// The kind of a number or of the type combo: the loss for "BS" (index 0), else the overflow.
const DocumentKind &lossKindOf(const QString &billNo);
const DocumentKind &lossKindAt(int typeIndex);

// A line amount: price × quantity rounded to the total decimals.
double lossAmount(double price, double qty, const TransferSettings &s);

// A picked row: the quantity and the note only; the price is taken when the rows are copied.
void addLossRow(Database &db, const QString &goods, double qty, const QString &note, const QString &operatorName);
// Makes a line of every picked row (oldest first) whose goods has a stock row in the
// warehouse, priced at that row's kc_cbj of this moment; empties the picked rows. One
// transaction; the count of lines written.
int copyLossRows(Database &db, const DocumentKind &k, const QString &number, const QString &warehouseSn,
                 const TransferSettings &s);
// Writes the quantity and note the line editor confirmed to its destination.
void writeLossLine(Database &db, const DocumentKind &k, LineDestination where, qint64 id, const QString &goods,
                   double qty, const QString &note, const TransferSettings &s);

struct LossHeader {
    QString billNo;
    QString warehouseSn;
    QString date;
    QString handlerSn;
    QString note;
};
// The refusal of a save ("" when it may be saved): no lines, no handler, no warehouse.
QString checkLossSave(Database &db, const DocumentKind &k, const LossHeader &h, const QString &operatorName);
// Writes the header in state 0 under the proposed number (renewed with the operator's
// lines when another operator's lines hold it); logged unless it is audited at once.
QString saveLossOrOverflow(Database &db, const DocumentKind &k, const LossHeader &h, const TransferSettings &s);
// The pre-audit check of the date, then the audit and posting in one transaction.
StockAuditResult auditLossOrOverflow(Database &db, const QString &billNo);

// The pending list: the pending losses and overflows together, each within the operator's
// warehouses ("" for all) and matching the key in the number or the note, by number. Both
// kinds' date columns carry the date, so that each row reads as its own kind's header.
QString lossPendingSql(const QString &key, const QString &boundOperatorSn, Params &params);

// The query tab over the audited documents of one kind.
struct LossQueryFilter {
    QString from, to; // text bounds of the range
    QString key;
    QString warehouseSn, handlerSn;   // the advanced query's codes ("" or "-1": none)
    bool stocktakeLossesOnly = false; // "只查询盘点报损商品" (the loss summary only)
    QString boundOperatorSn;
};
// Columns named alike for both kinds: rq, sl, dj, zje, note (header), dnote (line),
// checker, chkrq.
QString lossDocumentsSql(const DocumentKind &k, const LossQueryFilter &f, Params &params);
QString lossLinesSql(const DocumentKind &k, const QString &billNo, Params &params);
QString lossSummarySql(const DocumentKind &k, const LossQueryFilter &f, Params &params);
QString lossSummaryLinesSql(const DocumentKind &k, const LossQueryFilter &f, const QString &goodsSn, Params &params);
QString lossDetailsSql(const DocumentKind &k, const LossQueryFilter &f, Params &params);

} // namespace stock
