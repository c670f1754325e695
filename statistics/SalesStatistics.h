// Statements of the sales statistics: the period's sale and return rows of the stock ledger
// as a detail, a summary per goods and per category (the daily report mail's summaries are
// the same statements without the window's filters), the supplier page's purchases and sales
// per supplier, the members' sale and return lines read from the documents, and the
// single-goods analysis with its daily and monthly quantities.
#pragma once
#include "database/Database.h"

#include <QDate>
#include <QString>
#include <QVector>

namespace salesstats {

// The sales page's conditions; an empty one does not restrict.
struct SalesFilter {
    QString from, to;        // text bounds, the last one taking the whole of its day
    QString categorySn;      // goods whose category code begins with it
    QString memberText;      // the member's code, name or card number contains it
    QString goodsText;       // the row's goods code, initials, name or model contains it
    QString warehouseName;   // the warehouse combo's name ("" for "所有仓库")
    QString customerSn;      // the customer or member chosen in the filter dialog or on the member page
    QString filterWarehouse; // the filter dialog's warehouse name
    QString filterHandler;   // the filter dialog's handler name
    QString kind;            // "" both, "xs" sales only ("销售单"), "xt" returns only ("退货单")
};

// The base of a summary's margin: the total including tax (the window) or the amount
// before tax (the daily mail's workbooks).
enum class MarginBase { Total, Net };

// One ledger row per line with its margin lrl, newest first.
QString salesDetailSql(const SalesFilter &f, Params &params);
// One row per goods: g_sn, gname, ghsname (the goods' supplier), sl, zcb, zje, lr, je, taxje, lrl.
QString goodsSummarySql(const SalesFilter &f, MarginBase base, Params &params);
// One row per goods category of the goods (gc_sn, gcname and the same sums).
QString categorySummarySql(const SalesFilter &f, MarginBase base, Params &params);

// The supplier page's conditions.
struct SupplierFilter {
    QString from, to;
    QString categorySn;
    QString supplierSn;    // one supplier ("" every one)
    QString region, type;  // z_name, gt_name of the supplier ("" any)
    QString boundOperator; // rows of this operator's warehouses only ("" all)
};
// Every supplier with its purchases (by the ledger row's supplier) and sales (by the goods'
// current supplier): ghs_sn, ghs_name, jhsl, jhje, xssl, xsje, xslr, xswcl, lrl.
QString supplierSummarySql(const SupplierFilter &f, Params &params);
// The sale, return, purchase and purchase-return rows of the goods whose supplier is now the
// given one, newest first.
QString supplierDetailSql(const SupplierFilter &f, const QString &supplierSn, Params &params);

// The member page's conditions.
struct MemberFilter {
    QString from, to;
    QString memberSn;      // hy_sn contains it ("" everyone)
    QString state;         // "" all, "pf" wholesale ("批发"), "ls" retail ("零售")
    QString boundOperator; // documents of this operator's warehouses only ("" all)
};
// The audited sale lines (dsort 1) and return lines (dsort 2, negated) of members, every line
// kept, with the payment text zffs; the discount goods and disabled goods left out.
QString memberLinesSql(const MemberFilter &f, Params &params);

// ---------------------------------------------------------------- single-goods analysis
struct AnalysisRow {
    int number = 0; // 1 to 13
    QString label;
    double year = 0, month = 0, day = 0;
};
// The thirteen rows of the goods' analysis on the day, read from the saved documents (audited
// or not), in the order the table shows them: rows 5 to 13 last (5, 6, 7, 8, 9, 10, 11, 12, 13).
// Rows 1 to 4 come first. The cost is the goods' first stock row's cost, else its average
// purchase price, else 0.
QVector<AnalysisRow> analyseGoods(Database &db, const QString &goodsSn, const QDate &today);
// The rows the table shows: 5 to 13.
QVector<AnalysisRow> shownAnalysisRows(const QVector<AnalysisRow> &all);

// The goods' sold quantity per day of the range (kdrq "yyyy-MM-dd", sl) and per month
// between two months "yyyy-MM" (kdrq, sl), from the ledger.
QString dailyQuantitiesSql(const QString &goodsSn, const QString &from, const QString &to, Params &params);
QString monthlyQuantitiesSql(const QString &goodsSn, const QString &fromMonth, const QString &toMonth, Params &params);

} // namespace salesstats
