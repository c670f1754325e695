// The movements of one goods for the stock alarm.
#include "stock/StockAlarmHistory.h"

namespace stock {

namespace {

// One row of the table that drives the union in goodsMovementsSql(). The strings are table and
// column names pasted straight into the SQL, so they must stay fixed literals. `supplier` picks
// the partner table joined, and `in` decides whether the quantity lands in rks or cks.
struct Kind {
    const char *header, *lines, *number, *date, *status, *qty, *text;
    bool supplier, in;
};

// The position here becomes the `kind` number that the result is sorted by first, so reordering
// the entries reorders the movements shown.
const Kind Kinds[] = {
    {"jxc_jhd", "jxc_jhsp", "j_sn", "j_jhrq", "j_status", "jh_sl", "进货入库", true, true},
    {"jxc_thd", "jxc_thsp", "gl_djh", "th_thrq", "th_status", "th_sl", "退货出库", true, false},
    {"jxc_lsxsd", "jxc_lsxssp", "gl_djh", "ls_xsrq", "ls_status", "ls_sl", "销售出库", false, false},
    {"jxc_xsthd", "jxc_xsthsp", "gl_djh", "th_xsrq", "th_status", "th_sl", "退货入库", false, true},
};

} // namespace

QString goodsMovementsSql(const QString &goodsSn, const QString &from, const QString &to,
                          const QString &warehouseSn, Params &params)
{
    params.clear();
    QStringList parts;
    int order = 0;
    for (const Kind &k : Kinds) {
        const QString h = QLatin1String(k.header), l = QLatin1String(k.lines), n = QLatin1String(k.number);
        const QString date = QStringLiteral("h.") + QLatin1String(k.date);
        const QString qty = QStringLiteral("l.") + QLatin1String(k.qty);
        // Builds one select per kind with the same nine output columns plus `kind`, as the union
        // needs. A sale line of 3 gives rks 0 and cks 3, and a customer return of 3 gives rks 3
        // and cks 0.
        QString part = QStringLiteral("select ") + QString::number(++order) + QStringLiteral(" kind, ") + date
                       + QStringLiteral(" rq, h.") + n + QStringLiteral(" djh, '") + QString::fromUtf8(k.text)
                       + QStringLiteral("' sm, ")
                       + (k.supplier ? QStringLiteral("p.ghs_name") : QStringLiteral("p.hy_name"))
                       + QStringLiteral(" dw, ") + (k.in ? qty : QStringLiteral("0")) + QStringLiteral(" rks, ")
                       + (k.in ? QStringLiteral("0") : qty)
                       + QStringLiteral(" cks, c.ck_name, u.u_name, h.a_name from ") + h + QStringLiteral(" h join ")
                       + l + QStringLiteral(" l on l.") + n + QStringLiteral(" = h.") + n
                       + (k.supplier ? QStringLiteral(" join jxc_ghsxx p on p.ghs_sn = h.ghs_sn")
                                     : QStringLiteral(" join jxc_hyxx p on p.hy_sn = h.kh_sn"))
                       + QStringLiteral(" join jxc_ckxx c on c.ck_sn = h.ck_sn join jxc_user u on u.u_sn = h.u_sn "
                                        "where h.")
                       + QLatin1String(k.status) + QStringLiteral(" = 1 and l.g_sn = ? and ") + date
                       + QStringLiteral(" >= ? and ") + date + QStringLiteral(" <= ?");
        // Values go in per branch, in the order of its placeholders: goods, from, to, then the
        // warehouse if there is one. Four branches therefore bind 12 values for "-1" and 16 for a
        // single warehouse.
        params << goodsSn << from << to;
        if (warehouseSn != QLatin1String("-1")) {
            part += QStringLiteral(" and h.ck_sn = ?");
            params << warehouseSn;
        }
        parts << part;
    }
    // "union all" keeps equal rows, so two identical lines of one document both appear.
    return QStringLiteral("select rq, djh, sm, dw, rks, cks, ck_name, u_name, a_name from (")
           + parts.join(QStringLiteral(" union all ")) + QStringLiteral(") m order by kind, rq, djh");
}

Rows goodsMovements(Database &db, const QString &goodsSn, const QString &from, const QString &to,
                    const QString &warehouseSn)
{
    Params params;
    const QString sql = goodsMovementsSql(goodsSn, from, to, warehouseSn, params);
    return db.query(sql, params);
}

void setMinimumStock(Database &db, const QString &goodsSn, double minimum)
{
    // The minimum is written as given, without a range check; a code that matches no goods changes
    // no row.
    db.exec(QStringLiteral("update jxc_goods set g_zdkc = ? where g_sn = ?"), {minimum, goodsSn});
}

} // namespace stock
