// The statements of the stock query: current stock per goods over one warehouse or all,
// its footer totals, and the stock of a warehouse at the end of a day read from the ledger.
#pragma once
#include "database/Database.h"

#include <QString>

namespace stock {

struct CurrentStockFilter {
    QString warehouseSn = QStringLiteral("-1"); // "-1": all warehouses
    QString categorySn;                         // "" : every category
    QString keyword;                            // already trimmed and mapped
    bool hideZero = false;                      // "不显示库存为零的商品"
    bool showDisabled = false;                  // "显示禁用商品"
    // Warehouses listing this operator in ck_asn only (the operator works in his own
    // warehouses); empty: every warehouse.
    QString boundOperatorSn;
    QString sortField; // a column alias; "" orders by goods code
    bool descending = false;
    // The conditions of "查找" (the list only, not its totals): the goods' default
    // supplier, and the current stock compared with a number ("=", ">=", "<=", "<>", ">",
    // "<"; "" none).
    bool bySupplier = false;
    QString supplierSn;
    QString comparison;
    double stockBound = 0;
};

// Columns: g_sn, g_name, gc_name, kcsl, kczsl, xssl, g_scjj, cbjj, g_sj, xszje, kczje,
// dw_name, gg_name, color_name, g_sccs, g_jy, g_bz, g_zdkc. With the database, a keyword first
// takes the goods that the goods search indexes offer and tests only those; the rows are the same.
QString currentStockSql(const CurrentStockFilter &f, Params &params);
QString currentStockSql(Database &db, const CurrentStockFilter &f, Params &params);

struct StockTotals {
    double qty = 0, bookQty = 0, sold = 0, saleValue = 0, stockValue = 0;
};
// The footer: Σ kc_sl, Σ kc_zsl, Σ kc_xssl, Σ kc_sl × g_sj and Σ kc_sl × kc_cbj under the
// warehouse, category, keyword, disabled and zero-stock conditions of the list.
StockTotals currentStockTotals(Database &db, const CurrentStockFilter &f);

struct HistoryFilter {
    QString warehouseSn;
    QString day; // "yyyy-MM-dd": the stock at the end of that day
    QString categorySn;
    QString keyword;
};
// Rebuilds the operator's jxc_jxchz rows (one per goods: its last ledger row in the
// warehouse up to the end of the day) and answers the list over them: g_sn, g_name,
// gc_name, dw_name, gg_name, color_name, gl_pjjj, gl_kc, gl_kczje.
QString historyStockSql(Database &db, const HistoryFilter &f, const QString &operatorName, Params &params);

} // namespace stock
