// The selection of goods below their minimum stock.
#include "common/StockAlarm.h"

#include "common/Ledger.h"
#include "database/LikePattern.h"

namespace StockAlarm {

// Builds and runs the query for goods whose stock is lower than their minimum, from one of two
// sources. The placeholders are positional, so each condition that adds a "?" must add its value
// to params in the same order: warehouse, discount goods, then the keyword pattern three times.
// belowMinimum passes both on to the database.
QString belowMinimumSql(const Filter &filter, Params &params)
{
    params.clear();
    const bool all = filter.warehouseSn == QLatin1String("-1");
    // An empty minimum counts as 0, so that a negative stock is always listed.
    QString sql = QStringLiteral("select g.g_sn, g.g_name, g.g_jm, g.dw_name, g.gg_name, g.color_name, g.g_sccs, "
                                 "g.g_scjj, g.g_jj, g.g_bz, g.g_jy, coalesce(g.g_zdkc, 0) g_zdkc, ");
    if (all) {
        sql += QStringLiteral("coalesce(g.g_kc, 0) kc from jxc_goods g "
                              "where coalesce(g.g_kc, 0) < coalesce(g.g_zdkc, 0) and g.g_jy = 0");
    } else {
        // Starts from the stock rows of the warehouse; the inner join also drops a stock row
        // without goods.
        sql += QStringLiteral("coalesce(k.kc_sl, 0) kc from jxc_kcsp k join jxc_goods g on g.g_sn = k.g_sn "
                              "where k.ck_sn = ? and coalesce(k.kc_sl, 0) < coalesce(g.g_zdkc, 0)");
        params << filter.warehouseSn;
        if (!filter.disabledInWarehouse)
            sql += QStringLiteral(" and g.g_jy = 0");
    }
    sql += QStringLiteral(" and g.g_sn <> ?");
    params << DiscountGoodsSn;
    if (!filter.keyword.isEmpty()) {
        sql += QStringLiteral(" and (g.g_sn like ? escape '\\' or g.g_name like ? escape '\\'"
                              " or g.g_jm like ? escape '\\')");
        // LikeContains has to escape with the backslash that the escape clauses above name.
        const QString pattern = LikeContains(filter.keyword);
        params << pattern << pattern << pattern;
    }
    // kc is the alias both branches give their stock, so one ordering serves both.
    return sql + QStringLiteral(" order by kc, g.g_sn");
}

Rows belowMinimum(Database &db, const Filter &filter)
{
    Params params;
    const QString sql = belowMinimumSql(filter, params);
    return db.query(sql, params);
}

} // namespace StockAlarm
