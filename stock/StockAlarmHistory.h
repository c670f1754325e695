// What the stock alarm shows beside its list: the audited purchases, purchase returns, sales
// and customer returns of one goods over a date range, and the change of a goods' minimum.
#pragma once
#include "database/Database.h"

#include <QString>

namespace stock {

// Columns: rq, djh, sm ("进货入库", "退货出库", "销售出库", "退货入库"), dw (supplier or
// member), rks, cks, ck_name, u_name, a_name; grouped by kind in that order, by date within
// a kind. from/to are text bounds ("yyyy-MM-dd" and an end that covers the whole last day);
// warehouseSn "-1" is every warehouse. A document whose partner, warehouse or handler has no
// master row is left out.
QString goodsMovementsSql(const QString &goodsSn, const QString &from, const QString &to,
                          const QString &warehouseSn, Params &params);
Rows goodsMovements(Database &db, const QString &goodsSn, const QString &from, const QString &to,
                    const QString &warehouseSn);

// Sets g_zdkc of the goods.
void setMinimumStock(Database &db, const QString &goodsSn, double minimum);

} // namespace stock
