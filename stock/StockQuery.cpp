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

// The stock rows k of goods g joined on: one warehouse's rows, or all (of the operator's
// warehouses).
QString stockRowsJoin(const CurrentStockFilter &f, Params &params)
{
    QString sql = QStringLiteral(" join jxc_kcsp k on k.g_sn = g.g_sn");
    if (f.warehouseSn != QLatin1String("-1")) {
        sql += QStringLiteral(" and k.ck_sn = ?");
        params << f.warehouseSn;
    } else if (!f.boundOperatorSn.isEmpty()) {
        sql += QStringLiteral(" and k.ck_sn in (select ck_sn from jxc_ckxx where ck_asn like ? escape '\\')");
        params << QLatin1Char('%') + likeEscaped(f.boundOperatorSn) + QLatin1Char('%');
    }
    return sql;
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
    const QString cbjj = one ? QStringLiteral("round(max(k.kc_cbj), ?)")
                             : QStringLiteral("(case when sum(k.kc_zsl) <> 0 then "
                                              "abs(round(sum(k.kc_zsl * k.kc_cbj) / sum(k.kc_zsl), ?)) "
                                              "else g.g_pjjj end)");
    // Driven from the goods, so that their conditions (a keyword above all) come before any
    // stock row is read, and each goods' stock rows are found by index and summed in the
    // order of that index. The category is named once the rows are summed.
    QString sql = QStringLiteral("select * from (select s.g_sn, s.g_name, c.gc_name, s.kcsl, s.kczsl, s.xssl, s.g_scjj, "
                                 "s.cbjj, s.g_sj, s.g_sj * s.kcsl xszje, round(s.cbjj * s.kcsl, ?) kczje, s.dw_name, "
                                 "s.gg_name, s.color_name, s.g_sccs, s.g_jy, s.g_bz, s.g_zdkc from (select g.g_sn, "
                                 "g.g_name, g.gc_sn, sum(k.kc_sl) kcsl, sum(k.kc_zsl) kczsl, sum(k.kc_xssl) xssl, "
                                 "g.g_scjj, ")
                  + cbjj
                  + QStringLiteral(" cbjj, g.g_sj, g.dw_name, g.gg_name, g.color_name, g.g_sccs, g.g_jy, g.g_bz, "
                                   "g.g_zdkc from jxc_goods g");
    params << totalDecimals() << AmountDecimals;
    sql += stockRowsJoin(f, params);
    sql += QStringLiteral(" where 1 = 1");
    sql += goodsConditions(f.categorySn, f.keyword, f.showDisabled, currentKeyFields, params);
    if (f.bySupplier) {
        sql += QStringLiteral(" and g.ghs_sn = ?");
        params << f.supplierSn;
    }
    // One group per goods row: the goods' own columns depend on its id alone.
    sql += QStringLiteral(" group by g.id having 1 = 1");
    if (f.hideZero)
        sql += QStringLiteral(" and sum(k.kc_sl) <> 0");
    // The operator comes from this fixed list only; the number is bound.
    static const QStringList comparisons{QStringLiteral("="),  QStringLiteral(">="), QStringLiteral("<="),
                                         QStringLiteral("<>"), QStringLiteral(">"),  QStringLiteral("<")};
    const int op = int(comparisons.indexOf(f.comparison));
    if (op >= 0) {
        sql += QStringLiteral(" and sum(k.kc_sl) ") + comparisons.at(op) + QStringLiteral(" ?");
        params << f.stockBound;
    }
    sql += QStringLiteral(") s left join jxc_goodsclass c on c.gc_sn = s.gc_sn) r order by ");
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
    // Only the goods with a stock row in the warehouse are listed, so only they are looked up:
    // two seeks each in the ledger's own order (goods, warehouse, date), one for the latest
    // day and one for that day's rows.
    db.exec(QStringLiteral(
                "insert into jxc_jxchz (g_sn, ck_sn, id2, a_name) "
                "select p.g_sn, p.ck_sn, (select max(l.id) from jxc_goodslist l where l.g_sn = p.g_sn "
                "and l.ck_sn = p.ck_sn and l.gl_kdrq >= p.d and l.gl_kdrq <= ? and substr(l.gl_kdrq, 1, 10) = p.d), ? "
                "from (select k.g_sn, k.ck_sn, substr((select max(m.gl_kdrq) from jxc_goodslist m "
                "where m.g_sn = k.g_sn and m.ck_sn = k.ck_sn and m.gl_kdrq <= ?), 1, 10) d "
                "from (select distinct g_sn, ck_sn from jxc_kcsp where ck_sn = ?) k) p where p.d is not null"),
            {cutOff, operatorName, cutOff, f.warehouseSn});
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
