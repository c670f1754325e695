// The purchase-sale-stock figures of the stock ledger.
#include "statistics/StockMovements.h"

#include "common/Ledger.h"
#include "database/LikePattern.h"

#include <QStringList>
#include <functional>

namespace statistics {
namespace {

// One kind of ledger row as the detail shows it: which rows (flag and sign of gl_sl), its
// label, its side and the price, quantity and amount it shows there. At cost, sales and
// customer returns show their cost columns instead.
struct Branch {
    const char *flag;
    const char *quantity; // condition on l.gl_sl, "" for any
    const char *labelFlag;
    double labelQty;
    bool incoming;
    const char *price, *qty, *amount;
    const char *costPrice = nullptr, *costQty = nullptr, *costAmount = nullptr;
};

const Branch branches[] = {
    {"qc", "<> 0", "qc", 1, true, "l.gl_dj", "l.gl_sl", "l.gl_zje"},
    {"cj", "", "cj", 1, true, "l.gl_dj", "l.gl_sl", "l.gl_je"},
    {"ct", "", "ct", 1, false, "l.gl_dj", "-l.gl_sl", "-l.gl_je"},
    {"xs", ">= 0", "xs", 1, false, "l.gl_dj", "l.gl_sl", "l.gl_je", "l.gl_cbj", "l.gl_sl", "l.gl_zcb"},
    {"xs", "< 0", "xt", 1, true, "l.gl_dj", "-l.gl_sl", "-l.gl_je", "l.gl_cbj", "-l.gl_sl", "abs(l.gl_zcb)"},
    {"xt", "", "xt", 1, true, "l.gl_dj", "-l.gl_sl", "-l.gl_je", "l.gl_cbj", "-l.gl_sl", "abs(l.gl_zcb)"},
    {"pd", ">= 0", "pd", 1, true, "l.gl_dj", "l.gl_sl", "l.gl_zje"},
    {"pd", "< 0", "pd", -1, false, "l.gl_dj", "-l.gl_sl", "-l.gl_zje"},
    {"db", "> 0", "db", 1, true, "l.gl_dj", "l.gl_sl", "l.gl_zje"},
    {"db", "< 0", "db", -1, false, "l.gl_dj", "-l.gl_sl", "-l.gl_zje"},
    {"bs", "", "bs", 1, false, "l.gl_dj", "-l.gl_sl", "-l.gl_zje"},
    {"by", "", "by", 1, true, "l.gl_dj", "l.gl_sl", "l.gl_zje"},
    {"cf", "< 0", "cf", -1, false, "l.gl_dj", "-l.gl_sl", "-l.gl_zje"},
    {"cf", "> 0", "cf", 1, true, "l.gl_dj", "l.gl_sl", "l.gl_zje"},
    {"kb", "< 0", "kb", -1, false, "l.gl_dj", "-l.gl_sl", "-l.gl_zje"},
    {"kb", "> 0", "kb", 1, true, "l.gl_dj", "l.gl_sl", "l.gl_zje"},
    {"dh", "", "dh", 1, false, "l.gl_dj", "l.gl_sl", "l.gl_je"},
    // Kinds no document of ours writes; a ledger carried over from elsewhere may hold them.
    {"sc", "", "sc", 1, true, "l.gl_dj", "l.gl_sl", "l.gl_zje"},
    {"st", "", "st", 1, false, "l.gl_dj", "-l.gl_sl", "-l.gl_zje"},
    {"ly", "", "ly", 1, false, "l.gl_dj", "l.gl_sl", "l.gl_zje"},
    {"lt", "", "lt", 1, true, "l.gl_dj", "-l.gl_sl", "-l.gl_zje"},
    {"jg", "", "jg", 1, true, "l.gl_dj", "l.gl_sl", "l.gl_zje"},
    {"pl", "", "pl", 1, false, "l.gl_dj", "-l.gl_sl", "-l.gl_zje"},
    {"ws", "", "ws", 1, true, "l.gl_dj", "l.gl_sl", "l.gl_zje"},
    {"wp", "", "wp", 1, false, "l.gl_dj", "-l.gl_sl", "-l.gl_zje"},
    {"wt", "", "wt", 1, false, "l.gl_dj", "-l.gl_sl", "-l.gl_zje"},
    {"jh", "", "jh", 1, false, "l.gl_dj", "l.gl_sl", "l.gl_zje"},
    {"hh", "", "hh", 1, true, "l.gl_dj", "l.gl_sl", "l.gl_zje"},
};

QString branchCondition(const Branch &b)
{
    QString c = QStringLiteral("l.gl_flag = '") + QLatin1String(b.flag) + QLatin1Char('\'');
    if (*b.quantity)
        c += QStringLiteral(" and l.gl_sl ") + QLatin1String(b.quantity);
    return c;
}

// "case when <branch> then <value> ... else <otherwise> end" over every branch; the values
// are constants of the table above (the labels come from the ledger's own naming).
QString caseOver(const std::function<QString(const Branch &)> &value, const QString &otherwise)
{
    QString sql = QStringLiteral("case");
    for (const Branch &b : branches)
        sql += QStringLiteral(" when ") + branchCondition(b) + QStringLiteral(" then ") + value(b);
    return sql + QStringLiteral(" else ") + otherwise + QStringLiteral(" end");
}

QString literal(const QString &text) { return QLatin1Char('\'') + text + QLatin1Char('\''); }

QString kindColumns(bool atCost)
{
    const auto pick = [atCost](const Branch &b, const char *plain, const char *cost) {
        return QLatin1String(atCost && cost ? cost : plain);
    };
    const auto side = [&](bool incoming, int part) {
        return caseOver(
            [&, incoming, part](const Branch &b) -> QString {
                if (b.incoming != incoming)
                    return QStringLiteral("0");
                if (part == 0)
                    return pick(b, b.price, b.costPrice);
                if (part == 1)
                    return pick(b, b.qty, b.costQty);
                return pick(b, b.amount, b.costAmount);
            },
            QStringLiteral("0"));
    };
    return caseOver([](const Branch &b) { return literal(LedgerFlagLabel(QLatin1String(b.labelFlag), b.labelQty)); },
                    QStringLiteral("''"))
           + QStringLiteral(" dnote, c.ck_name, l.gl_sqsl, l.gl_sqje, ") + side(true, 0) + QStringLiteral(" rkdj, ")
           + side(true, 1) + QStringLiteral(" rksl, ") + side(true, 2) + QStringLiteral(" rkje, ") + side(false, 0)
           + QStringLiteral(" ckdj, ") + side(false, 1) + QStringLiteral(" cksl, ") + side(false, 2)
           + QStringLiteral(" ckje");
}

const QString detailHead = QStringLiteral(
    "select l.gl_djh, l.gl_kdrq, l.ghs_name, l.g_sn, g.g_name, gc.gc_name, g.dw_name, g.gg_name, g.color_name, ");
const QString detailTail = QStringLiteral(
    ", l.gl_kc, l.gl_pjjj, l.gl_kczje, l.gl_chkrq, l.a_name, l.gl_checker, l.gl_note, l.id, l.gl_flag, g.g_sccs "
    // Driven from each goods and warehouse into the ledger's own order (goods, warehouse,
    // date, id), so that a period reads only its own rows.
    "from jxc_goods g cross join jxc_ckxx c cross join jxc_goodslist l "
    "left join jxc_goodsclass gc on gc.gc_sn = g.gc_sn "
    "where l.g_sn = g.g_sn and l.ck_sn = c.ck_sn");

// The goods text on the goods g, the category, the warehouse c and the binding.
QString goodsConditions(const MovementFilter &f, bool withCategory, Params &params)
{
    QString sql;
    if (!f.goodsText.isEmpty()) {
        QStringList parts;
        for (const char *column : {"g.g_sn", "g.g_jm", "g.g_name", "g.gg_name"}) {
            if (f.exact) {
                parts << QStringLiteral("lower(") + QLatin1String(column) + QStringLiteral(") = lower(?)");
                params << f.goodsText;
            } else {
                parts << QLatin1String(column) + QStringLiteral(" like ? escape '\\'");
                params << LikeContains(f.goodsText);
            }
        }
        sql += QStringLiteral(" and (") + parts.join(QStringLiteral(" or ")) + QLatin1Char(')');
    }
    if (withCategory && !f.categorySn.isEmpty()) {
        sql += QStringLiteral(" and g.gc_sn like ? escape '\\'");
        params << LikeContains(f.categorySn).mid(1);
    }
    return sql;
}

QString warehouseConditions(const MovementFilter &f, Params &params)
{
    QString sql;
    if (!f.warehouseSn.isEmpty()) {
        sql += QStringLiteral(" and c.ck_sn = ?");
        params << f.warehouseSn;
    } else if (!f.boundOperator.isEmpty()) {
        sql += QStringLiteral(" and c.ck_asn like ? escape '\\'");
        params << LikeContains(f.boundOperator + QLatin1Char(','));
    }
    return sql;
}

QString anyBranch()
{
    QStringList all;
    for (const Branch &b : branches)
        all << QLatin1Char('(') + branchCondition(b) + QLatin1Char(')');
    return QStringLiteral(" and (") + all.join(QStringLiteral(" or ")) + QLatin1Char(')');
}

} // namespace

QString movementDetailSql(const MovementFilter &f, Params &params)
{
    QString sql = detailHead + kindColumns(f.atCost) + detailTail;
    sql += QStringLiteral(" and l.gl_kdrq >= ? and l.gl_kdrq <= ?");
    params << f.from << f.to;
    sql += anyBranch();
    sql += goodsConditions(f, true, params);
    sql += warehouseConditions(f, params);
    return sql + QStringLiteral(" order by c.ck_name, l.g_sn, l.gl_kdrq, l.id");
}

QString openingEntriesSql(const MovementFilter &f, Params &params)
{
    QString sql = detailHead
                  + QStringLiteral("'期初数' dnote, c.ck_name, l.gl_sqsl, l.gl_sqje, l.gl_dj rkdj, l.gl_sl rksl, "
                                   "l.gl_zje rkje, 0 ckdj, 0 cksl, 0 ckje")
                  + detailTail + QStringLiteral(" and l.gl_flag = 'qc'");
    if (f.nonZeroOnly)
        sql += QStringLiteral(" and l.gl_sl <> 0");
    sql += goodsConditions(f, true, params);
    sql += warehouseConditions(f, params);
    return sql + QStringLiteral(" order by l.g_sn, l.gl_kdrq, l.id");
}

namespace {

// The figures per goods and warehouse from the period's rows summed by flag and sign (m:
// f, sg, sl, asl, je, aje, azcb). The discount goods carries only values: a purchase's
// round-off into receipts and closing, a sale's into issues and (as its absolute value)
// closing.
QString movementSums(bool atCost)
{
    const QString discount = QStringLiteral("m.g_sn = '00000000'");
    const QString customerReturn = QStringLiteral("(m.f = 'xt' or (m.f = 'xs' and m.sg < 0))");
    const QString receipt = QStringLiteral("(m.f in ('cj', 'lt', 'sc', 'jg', 'ws', 'by', 'hh') "
                                           "or (m.f in ('db', 'cf', 'kb', 'bh') and m.sg > 0))");
    const QString gainOrOpening = QStringLiteral("((m.f = 'pd' and m.sg >= 0) or m.f = 'qc')");
    QString issue = QStringLiteral("(m.f in ('ct', 'ly', 'st', 'pl', 'wp', 'bs', 'wt', 'dh', 'bf', 'jh') "
                                   "or (m.f in ('db', 'pd', 'cf', 'kb') and m.sg < 0)");
    if (atCost)
        issue += QStringLiteral(" or (m.f = 'bh' and m.sg < 0) or m.f = 'xh'");
    issue += QLatin1Char(')');
    const QString sale = QStringLiteral("(m.f = 'xs' and m.sg > 0)");
    const QString value = atCost ? QStringLiteral("m.azcb") : QStringLiteral("m.aje");

    const QString rksl = QStringLiteral("sum(case when ") + discount + QStringLiteral(" then 0 when ") + receipt
                         + QStringLiteral(" or ") + customerReturn + QStringLiteral(" then m.asl when ") + gainOrOpening
                         + QStringLiteral(" then m.sl else 0 end)");
    const QString rkzje = QStringLiteral("sum(case when ") + discount
                          + QStringLiteral(" then (case when m.f = 'cj' then m.je else 0 end) when ") + receipt
                          + QStringLiteral(" then m.aje when ") + customerReturn + QStringLiteral(" then ") + value
                          + QStringLiteral(" when ") + gainOrOpening + QStringLiteral(" then m.je else 0 end)");
    const QString cksl = QStringLiteral("sum(case when ") + discount + QStringLiteral(" then 0 when ") + issue
                         + QStringLiteral(" or ") + sale + QStringLiteral(" then m.asl else 0 end)");
    const QString ckzje = QStringLiteral("sum(case when ") + discount
                          + QStringLiteral(" then (case when m.f = 'xs' then m.je else 0 end) when ") + issue
                          + QStringLiteral(" then m.aje when ") + sale + QStringLiteral(" then ") + value
                          + QStringLiteral(" else 0 end)");
    const QString discountClosing =
        QStringLiteral("sum(case when m.g_sn <> '00000000' then 0 when m.f = 'cj' then m.je "
                       "when m.f = 'xs' then m.aje else 0 end)");
    return rksl + QStringLiteral(", ") + rkzje + QStringLiteral(", ") + cksl + QStringLiteral(", ") + ckzje
           + QStringLiteral(", ") + discountClosing;
}

// The latest ledger row of goods g in warehouse c within the bounds (latest date, then
// highest id): one column of it.
QString latestRow(const char *column, const QString &bounds)
{
    return QStringLiteral("(select x.") + QLatin1String(column)
           + QStringLiteral(" from jxc_goodslist x where x.g_sn = g.g_sn and x.ck_sn = c.ck_sn") + bounds
           + QStringLiteral(" order by x.gl_kdrq desc, x.id desc limit 1)");
}

// One row per goods (not the discount goods) and warehouse with a ledger row within the
// bounds: its latest row's quantity and value, as closing (or opening) figures.
void insertBalances(Database &db, const MovementFilter &f, const QString &operatorName, bool closing)
{
    Params params;
    QString bounds;
    Params boundParams;
    if (closing) {
        bounds = QStringLiteral(" and x.gl_kdrq <= ?");
        boundParams << f.to;
        if (f.periodOnly) {
            bounds += QStringLiteral(" and x.gl_kdrq >= ?");
            boundParams << f.from;
        }
    } else {
        bounds = QStringLiteral(" and x.gl_kdrq < ?");
        boundParams << f.from;
    }
    const QString targets = closing ? QStringLiteral("hz_glkc, hz_glkczje") : QStringLiteral("hz_kc, hz_kczje");
    QString sql = QStringLiteral("insert into jxc_jxchz (g_sn, ck_sn, ") + targets
                  + QStringLiteral(", a_name) select p.g_sn, p.ck_sn, p.kc, p.kczje, ? from (select g.g_sn, ")
                  + (closing ? QStringLiteral("c.ck_sn") : QStringLiteral("''")) + QStringLiteral(" ck_sn, ")
                  + latestRow("id", bounds) + QStringLiteral(" rid, ") + latestRow("gl_kc", bounds)
                  + QStringLiteral(" kc, ") + latestRow("gl_kczje", bounds)
                  + QStringLiteral(" kczje from jxc_goods g cross join jxc_ckxx c where g.g_sn <> '00000000'");
    params << operatorName;
    for (int i = 0; i < 3; ++i)
        params += boundParams;
    sql += goodsConditions(f, false, params);
    sql += warehouseConditions(f, params);
    if (!closing && f.periodOnly) {
        // Read once, not once per goods and warehouse: the scratch rows have no index.
        sql += QStringLiteral(" and g.g_sn in (select h.g_sn from jxc_jxchz h where h.a_name = ?)");
        params << operatorName;
    }
    sql += QStringLiteral(") p where p.rid is not null");
    db.exec(sql, params);
}

} // namespace

void fillSummaryRows(Database &db, const MovementFilter &f, const QString &operatorName)
{
    db.exec(QStringLiteral("delete from jxc_jxchz where a_name = ?"), {operatorName});
    Params params{operatorName, f.from, f.to};
    // The rows are first summed by flag and sign in the ledger's own order; the kinds are
    // told apart on those few sums. Sale costs are read only when the figures are at cost.
    QString sql = QStringLiteral("insert into jxc_jxchz (g_sn, ck_sn, hz_rksl, hz_rkzje, hz_cksl, hz_ckzje, "
                                 "hz_glkczje, a_name) select m.g_sn, m.ck_sn, ")
                  + movementSums(f.atCost)
                  + QStringLiteral(", ? from (select l.g_sn, l.ck_sn, l.gl_flag f, "
                                   "case when l.gl_sl > 0 then 1 when l.gl_sl < 0 then -1 else 0 end sg, "
                                   "sum(l.gl_sl) sl, sum(abs(l.gl_sl)) asl, sum(l.gl_je) je, sum(abs(l.gl_je)) aje, ")
                  + (f.atCost ? QStringLiteral("sum(abs(l.gl_zcb))") : QStringLiteral("0"))
                  + QStringLiteral(" azcb from jxc_goods g cross join jxc_ckxx c cross join jxc_goodslist l "
                                   "where l.g_sn = g.g_sn and l.ck_sn = c.ck_sn and l.gl_kdrq >= ? and l.gl_kdrq <= ?");
    sql += goodsConditions(f, false, params);
    sql += warehouseConditions(f, params);
    sql += QStringLiteral(" group by l.g_sn, l.ck_sn, l.gl_flag, sg) m group by m.g_sn, m.ck_sn");
    db.exec(sql, params);
    insertBalances(db, f, operatorName, true);
    insertBalances(db, f, operatorName, false);
}

QString summaryResultSql(const MovementFilter &f, const QString &operatorName, Params &params)
{
    QString sql = QStringLiteral(
        "select h.g_sn, g.g_name, g.dw_name, g.gg_name, g.color_name, gc.gc_name, "
        "coalesce(sum(h.hz_kc), 0) gl_kc, coalesce(sum(h.hz_kczje), 0) gl_kczje, coalesce(sum(h.hz_rksl), 0) rksl, "
        "coalesce(sum(h.hz_rkzje), 0) rkzje, coalesce(sum(h.hz_cksl), 0) cksl, coalesce(sum(h.hz_ckzje), 0) ckzje, "
        "coalesce(sum(h.hz_glkc), 0) glkc, coalesce(sum(h.hz_glkczje), 0) glkczje, "
        "coalesce(sum(h.hz_kc), 0) + coalesce(sum(h.hz_rksl), 0) - coalesce(sum(h.hz_cksl), 0) "
        "- coalesce(sum(h.hz_glkc), 0) cesl, "
        "coalesce(sum(h.hz_kczje), 0) + coalesce(sum(h.hz_rkzje), 0) - coalesce(sum(h.hz_ckzje), 0) "
        "- coalesce(sum(h.hz_glkczje), 0) ceje "
        "from jxc_jxchz h join jxc_goods g on g.g_sn = h.g_sn left join jxc_goodsclass gc on gc.gc_sn = g.gc_sn "
        "where h.a_name = ?");
    params << operatorName;
    sql += goodsConditions(f, true, params);
    return sql
           + QStringLiteral(" group by h.g_sn, g.g_name, g.dw_name, g.gg_name, g.color_name, gc.gc_name "
                            "order by h.g_sn");
}

Rows movementSummary(Database &db, const MovementFilter &f, const QString &operatorName)
{
    Transaction tx(db);
    fillSummaryRows(db, f, operatorName);
    Params params;
    const QString sql = summaryResultSql(f, operatorName, params);
    Rows rows = db.query(sql, params);
    tx.commit();
    return rows;
}

} // namespace statistics
