// The stock-in report, the document query, the business analysis and the stock cost
// figures without a window. Periods of days include the whole last day; month ranges read
// the ledger by date ("yyyy-MM-01" up to the day after the last month), so its date index
// serves.
#pragma once
#include "database/Database.h"

#include <QMap>
#include <QString>

namespace statistics {

// ---------------------------------------------------------------- stock-in report
struct StockInFilter {
    QString from, to;          // days: "yyyy-MM-dd", "yyyy-MM-dd 23:59:59"
    QString fromMonth, toMonth; // months: "yyyy-MM" (the monthly list)
    QString supplierSn;        // the supplier picked last; "" for all
    bool supplierTyped = false; // a supplier name stands in the box: only supplierSn's rows
    QString goodsText;         // contained in the goods code, pinyin code or name
    QString boundOperator;
};
// Receipts net of purchase returns per supplier, goods and ledger date: ghs_name, gl_kdrq,
// g_sn, ghs_sn, sl, je, taxje, zje, g_name, dw_name, gg_name, color_name, g_sptm, g_sccs, g_bz.
QString stockInDailySql(const StockInFilter &f, Params &params);
// The same per month (tjrq).
QString stockInMonthlySql(const StockInFilter &f, Params &params);
// The ledger rows behind a list row: of the supplier and goods on the date (or the month,
// "yyyy-MM").
QString stockInRowsSql(const QString &supplierName, const QString &goodsSn, const QString &dateOrMonth,
                       const QString &boundOperator, Params &params);

// ---------------------------------------------------------------- document query
// Audited documents of ten kinds (gift redemptions in any state) dated in the period whose
// number, source number or remark contains the text: djh, rq, zflx, ghskh, ck_name, yfje,
// sfje, u_name, djh2, dnote, a_name, dsort; by kind.
QString documentQuerySql(const QString &from, const QString &to, const QString &text, const QString &boundOperator,
                         Params &params);
// The goods lines of a document by its number's prefix: g_sn, g_name, dw_name, gg_name,
// color_name, sl; "" for a prefix without lines here.
QString documentLinesSql(const QString &number, Params &params);

// ---------------------------------------------------------------- business analysis
// The labels of the summary page by name (cgds, cgsl, cgje … xsmll), as the page shows them.
QMap<QString, QString> businessSummary(Database &db, const QString &from, const QString &to,
                                       const QString &warehouseSn);
// Purchases and sales per day: gl_kdrq, cgsl, cgje, cgtaxje, cgzje, xssl, xsje, xstaxje,
// xszje, xscb, xslr, lrl.
QString businessDailySql(const QString &from, const QString &to, Params &params);

// Months of the stock snapshot in the range with the month's net purchases and sales:
// js_rq, sl, zje, cgsl, cgje3, cgtaxje3, cgje, xssl, xsje3, xstaxje3, xsje, xslr, xscb
// (gl_je − gl_lr), zcb (gl_zcb), lrl; newest month first.
struct MonthFilter {
    QString fromMonth, toMonth;   // "yyyy-MM"
    QString fromDate, beforeDate; // the ledger's dates: first day, day after the last month
    QString warehouseSn;          // "" for every warehouse
    QString boundOperator;
};
QString monthlyStockSql(const MonthFilter &f, Params &params);

// The number texts of the summary: shortest decimal text, and two fixed decimals.
QString PlainNumber(double x);
QString FixedNumber(double x);

} // namespace statistics
