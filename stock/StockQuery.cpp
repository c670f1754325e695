// The statements of the stock query.
#include "stock/StockQuery.h"

#include "common/Ledger.h"
#include "common/SystemParams.h"

namespace stock {
namespace {

QString likeEscaped(const QString &text)
{
    QString e = text;
    e.replace(QLatin1String("\\"), QLatin1String("\\\\"));
    e.replace(QLatin1String("%"), QLatin1String("\\%"));
    e.replace(QLatin1String("_"), QLatin1String("\\_"));
    return e;
}

int totalDecimals() { return IsTrue(TotalDecimalsOn) ? TotalDecimals.toInt() : AmountDecimals; }

// Conditions on the goods g shared by the list and its totals.
QString goodsConditions(const QString &categorySn, const QString &keyword, bool showDisabled,
                        const QStringList &keyFields, Params &params)
{
    QString sql = QStringLiteral(" and g.g_sn <> ?");
    params << DiscountGoodsSn;
    if (!categorySn.isEmpty()) {
        sql += QStringLiteral(" and g.gc_sn like ? escape '\\'");
        params << likeEscaped(categorySn) + QLatin1Char('%');
    }
    if (!keyword.isEmpty()) {
        QStringList parts;
        for (const QString &f : keyFields) {
            parts << f + QStringLiteral(" like ? escape '\\'");
            params << QLatin1Char('%') + likeEscaped(keyword) + QLatin1Char('%');
        }
        sql += QStringLiteral(" and (") + parts.join(QStringLiteral(" or ")) + QLatin1Char(')');
    }
    if (!showDisabled)
        sql += QStringLiteral(" and g.g_jy = 0");
    return sql;
}

const QStringList currentKeyFields{
    QStringLiteral("g.g_sn"),    QStringLiteral("g.g_jm"),   QStringLiteral("g.g_name"),    QStringLiteral("g.g_sccs"),
    QStringLiteral("g.gg_name"), QStringLiteral("g.g_sptm"), QStringLiteral("g.color_name")};

// The stock rows summed per goods: one warehouse's rows, or all (of the operator's warehouses).
QString stockRows(const CurrentStockFilter &f, Params &params)
{
    QString sql = QStringLiteral("select g_sn, sum(kc_sl) kcsl, sum(kc_zsl) kczsl, sum(kc_xssl) xssl, "
                                 "sum(kc_zsl * kc_cbj) zcb, sum(kc_sl * kc_cbj) kcje, max(kc_cbj) kccbj from jxc_kcsp");
    if (f.warehouseSn != QLatin1String("-1")) {
        sql += QStringLiteral(" where ck_sn = ?");
        params << f.warehouseSn;
    } else if (!f.boundOperatorSn.isEmpty()) {
        sql += QStringLiteral(" where ck_sn in (select ck_sn from jxc_ckxx where ck_asn like ? escape '\\')");
        params << QLatin1Char('%') + likeEscaped(f.boundOperatorSn) + QLatin1Char('%');
    }
    return sql + QStringLiteral(" group by g_sn");
}

const QStringList sortable{QStringLiteral("g_sn"),    QStringLiteral("g_name"),     QStringLiteral("gc_name"),
                           QStringLiteral("kcsl"),    QStringLiteral("kczsl"),      QStringLiteral("xssl"),
                           QStringLiteral("g_scjj"),  QStringLiteral("cbjj"),       QStringLiteral("g_sj"),
                           QStringLiteral("xszje"),   QStringLiteral("kczje"),      QStringLiteral("dw_name"),
                           QStringLiteral("gg_name"), QStringLiteral("color_name"), QStringLiteral("g_sccs"),
                           QStringLiteral("g_jy"),    QStringLiteral("g_bz")};

} // namespace

QString currentStockSql(const CurrentStockFilter &f, Params &params)
{
    params.clear();
    const bool one = f.warehouseSn != QLatin1String("-1");
    // One warehouse: its own cost price; all: the average weighted by the book quantities,
    // or the goods' average when they sum to 0.
    const QString cbjj =
        one ? QStringLiteral("round(k.kccbj, ?)")
            : QStringLiteral("(case when k.kczsl <> 0 then abs(round(k.zcb / k.kczsl, ?)) else g.g_pjjj end)");
    QString sql =
        QStringLiteral("select * from (select g.g_sn, g.g_name, c.gc_name, k.kcsl, k.kczsl, k.xssl, g.g_scjj, ") + cbjj
        + QStringLiteral(" cbjj, g.g_sj, g.g_sj * k.kcsl xszje, round(") + cbjj
        + QStringLiteral(
            " * k.kcsl, ?) kczje, g.dw_name, g.gg_name, g.color_name, g.g_sccs, g.g_jy, g.g_bz, g.g_zdkc from (");
    params << AmountDecimals << AmountDecimals << totalDecimals();
    sql += stockRows(f, params);
    sql += QStringLiteral(
        ") k join jxc_goods g on g.g_sn = k.g_sn left join jxc_goodsclass c on c.gc_sn = g.gc_sn where 1 = 1");
    sql += goodsConditions(f.categorySn, f.keyword, f.showDisabled, currentKeyFields, params);
    if (f.hideZero)
        sql += QStringLiteral(" and k.kcsl <> 0");
    if (f.bySupplier) {
        sql += QStringLiteral(" and g.ghs_sn = ?");
        params << f.supplierSn;
    }
    // The operator comes from this fixed list only; the number is bound.
    static const QStringList comparisons{QStringLiteral("="),  QStringLiteral(">="), QStringLiteral("<="),
                                         QStringLiteral("<>"), QStringLiteral(">"),  QStringLiteral("<")};
    const int op = int(comparisons.indexOf(f.comparison));
    if (op >= 0) {
        sql += QStringLiteral(" and k.kcsl ") + comparisons.at(op) + QStringLiteral(" ?");
        params << f.stockBound;
    }
    sql += QStringLiteral(") s order by ");
    const QString field = sortable.contains(f.sortField) ? f.sortField : QStringLiteral("g_sn");
    sql += field + (f.descending ? QStringLiteral(" desc") : QString());
    if (field != QLatin1String("g_sn"))
        sql += QStringLiteral(", g_sn");
    return sql;
}

StockTotals currentStockTotals(Database &db, const CurrentStockFilter &f)
{
    Params params;
    QString sql = QStringLiteral(
        "select coalesce(sum(k.kc_sl), 0) q, coalesce(sum(k.kc_zsl), 0) b, coalesce(sum(k.kc_xssl), 0) s, "
        "coalesce(sum(k.kc_sl * g.g_sj), 0) v, coalesce(sum(k.kc_sl * k.kc_cbj), 0) c "
        "from jxc_kcsp k join jxc_goods g on g.g_sn = k.g_sn where 1 = 1");
    if (f.warehouseSn != QLatin1String("-1")) {
        sql += QStringLiteral(" and k.ck_sn = ?");
        params << f.warehouseSn;
    }
    sql += goodsConditions(f.categorySn, f.keyword, f.showDisabled, currentKeyFields, params);
    if (f.hideZero) {
        if (f.warehouseSn != QLatin1String("-1"))
            sql += QStringLiteral(" and k.kc_sl <> 0");
        else
            sql += QStringLiteral(" and k.g_sn in (select g_sn from jxc_kcsp group by g_sn having sum(kc_sl) <> 0)");
    }
    const auto r = db.one(sql, params);
    StockTotals t;
    if (r) {
        t.qty = r->num(QStringLiteral("q"));
        t.bookQty = r->num(QStringLiteral("b"));
        t.sold = r->num(QStringLiteral("s"));
        t.saleValue = r->num(QStringLiteral("v"));
        t.stockValue = r->num(QStringLiteral("c"));
    }
    return t;
}

QString historyStockSql(Database &db, const HistoryFilter &f, const QString &operatorName, Params &params)
{
    const QString cutOff = f.day + QStringLiteral(" 23:59:59");
    db.exec(QStringLiteral("delete from jxc_jxchz where a_name = ?"), {operatorName});
    // Per goods the row with the highest id among its rows of the latest day up to the cut-off.
    db.exec(
        QStringLiteral("insert into jxc_jxchz (g_sn, ck_sn, id2, a_name) "
                       "select l.g_sn, l.ck_sn, max(l.id), ? from jxc_goodslist l where l.ck_sn = ? and l.gl_kdrq <= ? "
                       "and substr(l.gl_kdrq, 1, 10) = (select max(substr(m.gl_kdrq, 1, 10)) from jxc_goodslist m "
                       "where m.g_sn = l.g_sn and m.ck_sn = l.ck_sn and m.gl_kdrq <= ?) group by l.g_sn, l.ck_sn"),
        {operatorName, f.warehouseSn, cutOff, cutOff});
    params.clear();
    QString sql = QStringLiteral(
        "select g.g_sn, g.g_name, c.gc_name, g.dw_name, g.gg_name, g.color_name, l.gl_pjjj, l.gl_kc, "
        "l.gl_kczje from jxc_jxchz h join jxc_goodslist l on l.id = h.id2 "
        "join jxc_goods g on g.g_sn = h.g_sn left join jxc_goodsclass c on c.gc_sn = g.gc_sn "
        "left join jxc_ckxx w on w.ck_sn = h.ck_sn "
        "where h.a_name = ? and exists (select 1 from jxc_kcsp k where k.g_sn = h.g_sn and k.ck_sn = h.ck_sn)");
    params << operatorName;
    sql += goodsConditions(f.categorySn, f.keyword, false,
                           {QStringLiteral("g.g_sn"), QStringLiteral("g.g_name"), QStringLiteral("g.g_jm"),
                            QStringLiteral("g.gg_name"), QStringLiteral("g.color_name"), QStringLiteral("w.ck_name")},
                           params);
    return sql + QStringLiteral(" order by g.g_sn");
}

} // namespace stock
