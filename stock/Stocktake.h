// Data functions of the stocktake: the difference amount of a counted line, the picked
// rows and lines the picker and line editor write, the refusals and the writing of a save,
// the pre-audit test and the audit, and the un-posting of every document dated after the
// latest audited stocktake. Questions and refusals go through the message service; every
// multi-statement change is one transaction.
#pragma once
#include "common/DocumentData.h"
#include "common/PostStock.h"
#include "database/Database.h"
#include "stock/Transfer.h"

#include <QString>

namespace stock {

// Where a difference amount is worked out: a new picked row through the line editor
// (rounded to the amount decimals), a picked row or a line changed again (left unrounded).
// With cs_zjews on every path rounds to the total decimals.
enum class CountPath { NewRow, Changed };
double stocktakeDifference(double counted, double book, double cost, CountPath path, const TransferSettings &s);

// The goods' stock row in the warehouse (zeros when there is none).
struct BookStock {
    double qty = 0;   // kc_sl
    double total = 0; // kc_zsl
    double cost = 0;  // kc_cbj
};
BookStock bookStock(Database &db, const QString &goods, const QString &warehouseSn);

// A picked row of the stocktake picker: the count starts equal to the stock, amount 0.
void addStocktakeRow(Database &db, const QString &goods, const QString &warehouseSn, const QString &operatorName);
// Makes a line of every picked row of the operator (oldest first) whose goods is not yet
// on the stocktake among the operator's lines of the number, and empties the picked rows.
// One transaction; the count of lines written.
int copyStocktakeRows(Database &db, const QString &number, const QString &operatorName);
// Writes the count the line editor confirmed to its destination, valued at the goods'
// warehouse cost of this moment.
void writeCount(Database &db, LineDestination where, qint64 id, const QString &number, const QString &goods,
                const QString &warehouseSn, double counted, const TransferSettings &s);

struct StocktakeHeader {
    QString billNo; // the proposed number
    QString warehouseSn;
    QString date; // "yyyy-MM-dd"
    QString handlerSn;
    QString note;
};
// The refusal of a save ("" when it may be saved): no lines, a later stocktake of the
// warehouse, or a movement of one of its goods in the warehouse after the stocktake's day.
QString checkStocktakeSave(Database &db, const StocktakeHeader &h, const QString &operatorName);
// Writes the header in state 0 with the totals of its lines under the proposed number,
// renewed (with the operator's lines) when another operator's lines hold it; logged
// unless it is audited at once. One transaction; the number saved.
QString saveStocktake(Database &db, const StocktakeHeader &h, const TransferSettings &s);
// The pre-audit test of a pending stocktake: "" when none of its goods moved in its
// warehouse after its day, else why it cannot be audited.
QString stocktakeAuditRefusal(Database &db, const QString &billNo);
// The pre-audit test, then the audit and posting in one transaction.
StockAuditResult auditStocktake(Database &db, const QString &billNo);

// The latest audited stocktake of any warehouse (empty number when there is none).
struct LastStocktake {
    QString billNo;
    QString date;
};
LastStocktake lastAuditedStocktake(Database &db);
// Un-posts, through each kind's own cancel routine and asking none of their questions,
// every goods document (purchase, sale, their returns, the stock documents but
// stocktakes) with ledger rows dated after the date, in number order, and counts only
// those. Each cancel is its own transaction: one refused stays audited.
struct UnpostCount {
    int found = 0;
    int cancelled = 0;
};
UnpostCount unpostAfter(Database &db, const QString &date);
// "取消审核完成，共…个单据，…取消审核 … 个单据。"
QString unpostReport(const UnpostCount &count);

// The query tab: audited stocktakes of the range whose number contains the key; the lines
// of one, newest first; every line of them whose goods code, pinyin code or name contains
// the key. `boundOperatorSn`: only the warehouses bound to that operator ("" for all).
QString stocktakeDocumentsSql(const QString &from, const QString &to, const QString &key,
                              const QString &boundOperatorSn, Params &params);
QString stocktakeLinesSql(const QString &billNo, Params &params);
QString stocktakeDetailsSql(const QString &from, const QString &to, const QString &key, const QString &boundOperatorSn,
                            Params &params);

} // namespace stock
