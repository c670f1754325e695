// The sales and return query without a window: the audited sales and returns of a range as
// a document list (the shared list of common/), a goods summary net of returns, the ledger
// rows under each, the line detail, and the daily figures of the chart, for all goods from
// the ledger or for one goods from the sale lines.
#pragma once
#include "common/SalesDocuments.h"
#include "database/Database.h"

#include <QDate>
#include <QString>
#include <QVector>

namespace sales {

// The conditions of every view: the document list's, and the category of the advanced search
// (a code prefix) for the ledger views.
struct SalesQueryFilter : SalesDocumentFilter {
    QString categorySn;
};

// "单据表" and the ledger rows of one document.
QString salesDocumentsSql(const SalesQueryFilter &f, Params &params);
QString salesDocumentLedgerSql(const QString &billNo, Params &params);
// "汇总表": per goods, in the goods' order, the net quantity "sl" and amount "zje" of the
// matching "xs" and "xt" ledger rows, with what the list shows of the goods (its stock among
// them) and its category's name "gc_name"; and the matching ledger rows of one goods.
Rows salesSummary(Database &db, const SalesQueryFilter &f);
QString salesSummaryLedgerSql(const SalesQueryFilter &f, const QString &goodsSn, Params &params);
// "明细表": every matching ledger row, with its profit rate "lrl" in percent of the net amount.
QString salesDetailsSql(const SalesQueryFilter &f, Params &params);

// One day of the chart: "xssl" quantity, "xsje" amount, "xslr" profit.
struct DaySales {
    QString day; // "yyyy-MM-dd"
    double quantity = 0, amount = 0, profit = 0;
};
// Per day of the "xs" and "xt" ledger rows of the range (the document date, the search text,
// the warehouse binding); days without rows are left out.
QVector<DaySales> dailySales(Database &db, const SalesQueryFilter &f);
// Per day from `from` to `to` inclusive, over the sale lines of one goods (pending and
// audited sales alike): quantity, amount, and amount less quantity × the preset purchase price.
QVector<DaySales> dailyGoodsSales(Database &db, const QString &goodsSn, const QDate &from, const QDate &to);

} // namespace sales
