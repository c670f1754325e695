// Goods below their minimum stock (g_zdkc): over all warehouses by the goods' stock g_kc, or
// in one warehouse by its physical stock kc_sl. The one selection of the stock alarm and of
// the reminders' stock tab; what the two lists do differently is a field of the filter.
#pragma once
#include "database/Database.h"

#include <QString>

namespace StockAlarm {

struct Filter {
    QString warehouseSn = QStringLiteral("-1"); // "-1": all warehouses (g_kc), else that warehouse (kc_sl)
    QString keyword;                            // trimmed and mapped; code, name or pinyin code contains it
    // In one warehouse, disabled goods are listed too (the stock alarm window); the reminders
    // leave them out as the all-warehouse view always does.
    bool disabledInWarehouse = false;
};

// Columns: g_sn, g_name, g_jm, dw_name, gg_name, color_name, g_sccs, g_scjj, g_jj, g_bz, g_jy,
// g_zdkc and kc (the stock compared); lowest kc first, then by code. The discount goods
// "00000000" is never listed; a goods without a stock row of the warehouse is not either.
QString belowMinimumSql(const Filter &filter, Params &params);
Rows belowMinimum(Database &db, const Filter &filter);

} // namespace StockAlarm
