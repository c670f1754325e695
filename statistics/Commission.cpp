// The commission rules over the customer account, the sales documents and the stock ledger.
#include "statistics/Commission.h"

#include "common/SystemParams.h"
#include "database/LikePattern.h"

#include <QHash>
#include <algorithm>

namespace commission {
namespace {

const QString SalesAmountLabel = QStringLiteral("业务员按销售额提成");
const QString OwedLabel = QStringLiteral("业务员按销售额提成欠款");
const QString ProfitLabel = QStringLiteral("业务员按利润提成");

// Staff paid on their sales amount, and on their profit.
const char *OnSalesAmount = " and coalesce(u.u_tcfs, 0) = 0 and u.u_tc > 0";
const char *OnProfit = " and u.u_tcfs = 1 and u.u_tc > 0";
// A gift line's ledger goods name ends in "(赠品)".
const char *NotGift = " and coalesce(l.g_name, '') not like '%(赠品)'";

bool runs(const Filter &f, int kind) { return f.ruleKind == 0 || f.ruleKind == kind; }

// The conditions of the goods' own rules that run: by piece, by amount and by profit.
QStringList goodsRules(const Filter &f, const QString &notGift)
{
    QStringList rules;
    if (runs(f, 3))
        rules << QStringLiteral("(g.g_tclb = 1") + notGift + QLatin1Char(')');
    if (runs(f, 4))
        rules << QStringLiteral("g.g_tclb = 2");
    if (runs(f, 5))
        rules << QStringLiteral("(g.g_tclb = 3") + notGift + QLatin1Char(')');
    return rules;
}

// The rows of a period's source, the warehouse restriction on the given warehouse code and
// the salesperson filter on the staff row u.
QString commonConditions(const Filter &f, const QString &warehouse, Params &params)
{
    QString sql;
    if (!warehouse.isEmpty() && !f.boundOperator.isEmpty()) {
        sql += QStringLiteral(" and exists (select 1 from jxc_ckxx c where c.ck_sn = ") + warehouse
               + QStringLiteral(" and c.ck_asn like ? escape '\\')");
        params << LikeContains(f.boundOperator + QLatin1Char(','));
    }
    if (!f.staffSn.isEmpty()) {
        sql += QStringLiteral(" and u.u_sn = ?");
        params << f.staffSn;
    }
    return sql;
}

// The sums of one statement's row per salesperson; columns not given are 0.
struct Sums {
    QString kc = QStringLiteral("0"), kczje = QStringLiteral("0"), rksl = QStringLiteral("0"),
            rkzje = QStringLiteral("0"), cksl = QStringLiteral("0"), ckzje = QStringLiteral("0"),
            glkc = QStringLiteral("0"), glkczje = QStringLiteral("0");
};

const QString InsertColumns = QStringLiteral(
    "insert into jxc_jxchz (g_sn, hz_txt1, hz_txt2, hz_flag, hz_kc, hz_kczje, hz_rksl, hz_rkzje, hz_cksl, hz_ckzje, "
    "hz_glkc, hz_glkczje, a_name) ");

// One row per salesperson u of the source (from … where …) with source rows.
void insertPerStaff(Database &db, const QString &code, const QString &label, const Sums &s, const QString &source,
                    const Params &sourceParams, const QString &operatorName)
{
    Params params{label, code, operatorName};
    params << sourceParams;
    db.exec(InsertColumns + QStringLiteral("select u.u_sn, u.u_name, ?, ?, ") + s.kc + QStringLiteral(", ") + s.kczje
                + QStringLiteral(", ") + s.rksl + QStringLiteral(", ") + s.rkzje + QStringLiteral(", ") + s.cksl
                + QStringLiteral(", ") + s.ckzje + QStringLiteral(", ") + s.glkc + QStringLiteral(", ") + s.glkczje
                + QStringLiteral(", ? ") + source + QStringLiteral(" group by u.u_sn, u.u_name"),
            params);
}

// A1 to A3: the customer account rows of audited sales, of audited returns, and the
// receivable registrations and collections (these without a warehouse). One pass over the
// period's rows: a row counts once for each of the three it belongs to. The rows are taken
// with their count before they are summed, so that each row seeks its documents once: the
// engine would otherwise look them up again for every sum that reads the count.
void accountRows(Database &db, const Filter &f, const QString &operatorName)
{
    Params params;
    QString times;
    struct Source {
        const char *document;
        const char *status;
    };
    for (const Source &d : {Source{"jxc_lsxsd", "ls_status"}, Source{"jxc_xsthd", "th_status"}}) {
        times += QStringLiteral("case when exists (select 1 from ") + QLatin1String(d.document)
                 + QStringLiteral(" d where d.gl_djh = k.gl_djh and d.") + QLatin1String(d.status)
                 + QStringLiteral(" = 1");
        if (!f.boundOperator.isEmpty()) {
            times += QStringLiteral(" and exists (select 1 from jxc_ckxx c where c.ck_sn = d.ck_sn and c.ck_asn like "
                                    "? escape '\\')");
            params << LikeContains(f.boundOperator + QLatin1Char(','));
        }
        times += QStringLiteral(") then 1 else 0 end + ");
    }
    times += QStringLiteral("case when k.k_djlx in ('YS', 'SK') then 1 else 0 end");
    params << f.from << f.to;
    const QString rows = QStringLiteral("select u.u_sn, u.u_name, u.u_tc, k.k_yfje, k.k_sfje, ") + times
                         + QStringLiteral(" as times from jxc_ysyfk k join jxc_user u on u.u_sn = k.u_sn where "
                                          "k.k_type = 'kh' and k.k_rq >= ? and k.k_rq <= ?")
                         + QLatin1String(OnSalesAmount) + commonConditions(Filter{.staffSn = f.staffSn}, {}, params);
    params << SalesAmountLabel << operatorName;
    db.exec(InsertColumns + QStringLiteral("with a as materialized (") + rows
                + QStringLiteral(") select a.u_sn, a.u_name, ?, '101', sum(a.k_yfje * a.times), sum(a.k_sfje * "
                                 "a.times), 0, 0, 0, sum(a.k_sfje * a.u_tc * 0.01 * a.times), 0, max(a.u_tc), ? from a "
                                 "where a.times > 0 group by a.u_sn, a.u_name"),
            params);
}

// A4, A5: lines of goods with their own rule leave the sales-amount basis (not gift lines
// of a sale); a return's lines come back.
void ownRuleLines(Database &db, const Filter &f, const QString &operatorName)
{
    struct Source {
        const char *lines, *header, *status, *date, *total, *sign, *gift;
    };
    for (const Source &d : {Source{"jxc_lsxssp", "jxc_lsxsd", "ls_status", "ls_xsrq", "ls_zje", "-",
                                   " and coalesce(s.t_zp, '') <> '赠品'"},
                            Source{"jxc_xsthsp", "jxc_xsthd", "th_status", "th_xsrq", "th_zje", "", ""}}) {
        const QString z = QLatin1String(d.sign) + QStringLiteral("sum(s.") + QLatin1String(d.total) + QLatin1Char(')');
        const Sums s{.kc = z,
                     .kczje = z,
                     .ckzje = z + QStringLiteral(" * max(u.u_tc) * 0.01"),
                     .glkczje = QStringLiteral("max(u.u_tc)")};
        Params params{f.from, f.to};
        // The period's documents by date, each finding its salesperson once and then its
        // lines; the few goods with a rule are listed once rather than sought at every line.
        const QString source =
            QStringLiteral("from ") + QLatin1String(d.header) + QStringLiteral(" d cross join jxc_user u cross join ")
            + QLatin1String(d.lines)
            + QStringLiteral(" s where u.u_sn = d.u_sn and s.gl_djh = d.gl_djh and s.g_sn in (select g.g_sn from "
                             "jxc_goods g where coalesce(g.g_tclb, 0) <> 0) and d.")
            + QLatin1String(d.status) + QStringLiteral(" = 1 and d.") + QLatin1String(d.date)
            + QStringLiteral(" >= ? and d.") + QLatin1String(d.date) + QStringLiteral(" <= ?")
            + QString::fromUtf8(d.gift)
            + QLatin1String(OnSalesAmount) + commonConditions(f, QStringLiteral("d.ck_sn"), params);
        insertPerStaff(db, QStringLiteral("101"), SalesAmountLabel, s, source, params, operatorName);
    }
}

// The stock-ledger rows "xs" and "xt" of the period with their goods g, matched to staff u by
// name, read once for every rule: the period's rows by the ledger's date index, each finding
// its goods' rule among the goods taken once into memory (an index there, where the goods table
// would be sought twice a row) and its salesperson by name. GoodsRulesOnce opens the statement
// whose from clause ledgerByDate() gives (each row joined to `joined` as well, if given).
const QString GoodsRulesOnce = QStringLiteral(
    "with goods_rule as materialized (select g_sn, coalesce(g_tclb, 0) as g_tclb, g_tc from jxc_goods) ");
QString ledgerByDate(const QString &joined = {})
{
    return QStringLiteral("from jxc_goodslist l cross join goods_rule g cross join jxc_user u") + joined
           + QStringLiteral(" where l.g_sn = g.g_sn and u.u_name = l.u_name and l.gl_flag in ('xs', 'xt') and "
                            "l.gl_kdrq >= ? and l.gl_kdrq <= ?");
}

// The commissionable margin of a ledger row for staff u: the unit price (after the
// discount, or before it in the counter-sale form) less cost and minimum, times quantity.
QString commissionableMargin(const Filter &f)
{
    return f.counterSale ? QStringLiteral("(l.gl_dj - l.gl_cbj - coalesce(u.u_zdlr, 0)) * l.gl_sl")
                         : QStringLiteral("(l.gl_dj * l.gl_dzl - l.gl_cbj - coalesce(u.u_zdlr, 0)) * l.gl_sl");
}

// Staff on the profit basis: with a minimum only rows whose undiscounted unit margin
// exceeds it, without one every row; goods of their own rule are left to that rule.
const char *ProfitRows = " and coalesce(g.g_tclb, 0) = 0 and ((coalesce(u.u_zdlr, 0) <> 0 and l.gl_dj - l.gl_cbj > "
                         "u.u_zdlr) or coalesce(u.u_zdlr, 0) = 0)";

// B1 to B4 (and, in the counter-sale form, B6), and G1 to G3: goods with their own rule earn
// by it, whoever sold them. One pass over the period's ledger rows: a row falls to its goods'
// rule (0 the salesperson's profit basis), and each rule sums its own columns of its group.
void ledgerRules(Database &db, const Filter &f, const QString &operatorName)
{
    const bool gifts = f.leaveOutGifts && !f.counterSale;
    const QString notGift = gifts ? QString::fromUtf8(NotGift) : QString();
    // A row of the profit basis by the salesperson's minimum, and (counter-sale form) a gift or
    // discount line whose profit lowers that basis once more.
    const QString basis = QStringLiteral("(1 = 1") + QLatin1String(ProfitRows) + notGift + QLatin1Char(')');
    const QString giftOrDiscount =
        f.counterSale ? QStringLiteral("(l.gl_flag = 'xs' and (l.g_sn = '00000000' or coalesce(l.g_name, '') like "
                                       "'%(赠品)'))")
                      : QStringLiteral("(1 = 0)");
    QStringList rules;
    if (runs(f, 2))
        rules << QStringLiteral("(coalesce(g.g_tclb, 0) = 0") + QLatin1String(OnProfit) + QStringLiteral(" and (")
                     + basis + QStringLiteral(" or ") + giftOrDiscount + QStringLiteral("))");
    rules << goodsRules(f, notGift);
    if (rules.isEmpty())
        return;
    const QString inBasis = QStringLiteral("case when ") + basis + QStringLiteral(" then 1 else 0 end");
    const QString once = QStringLiteral("case when ") + giftOrDiscount + QStringLiteral(" then 1 else 0 end");
    Params params{ProfitLabel, QString::fromUtf8("商品按件提成"), QString::fromUtf8("商品按金额提成"),
                  QString::fromUtf8("商品按利润提成"), operatorName, f.from, f.to};
    QString source = ledgerByDate() + QStringLiteral(" and (") + rules.join(QStringLiteral(" or ")) + QLatin1Char(')');
    source += commonConditions(f, QStringLiteral("l.ck_sn"), params);
    const QString rule = QStringLiteral("coalesce(g.g_tclb, 0)");
    db.exec(InsertColumns + GoodsRulesOnce + QStringLiteral("select u.u_sn, u.u_name, case ") + rule
                + QStringLiteral(" when 0 then ? when 1 then ? when 2 then ? else ? end, case ") + rule
                + QStringLiteral(" when 0 then '201' when 1 then '3001' when 2 then '4001' else '5001' end, case ") + rule
                + QStringLiteral(" when 2 then sum(l.gl_zje) else 0 end, case ") + rule
                + QStringLiteral(" when 2 then sum(l.gl_zje) else 0 end, case ") + rule
                + QStringLiteral(" when 0 then sum(l.gl_lr * (") + inBasis + QStringLiteral(" + ") + once
                + QStringLiteral(")) when 3 then sum(l.gl_lr) else 0 end, case ") + rule
                + QStringLiteral(" when 0 then sum(") + commissionableMargin(f) + QStringLiteral(" * ") + inBasis
                + QStringLiteral(" + l.gl_lr * ") + once + QStringLiteral(") when 3 then sum(l.gl_lr) else 0 end, case ")
                + rule + QStringLiteral(" when 1 then sum(l.gl_sl) else 0 end, case ") + rule
                + QStringLiteral(" when 1 then sum(l.gl_sl * g.g_tc) when 2 then sum(l.gl_zje * g.g_tc) * 0.01 when 3 "
                                 "then sum(l.gl_lr * g.g_tc) * 0.01 else 0 end, case ")
                + rule + QStringLiteral(" when 0 then max(u.u_zdlr) else 0 end, case ") + rule
                + QStringLiteral(" when 0 then max(u.u_tc) else 0 end, ? ") + source
                + QStringLiteral(" group by u.u_sn, u.u_name, ") + rule,
            params);
}

// A6, A7 and B5: the intermediate rows rolled up per salesperson.
void rollUp(Database &db, const QString &operatorName)
{
    const QString from = QStringLiteral(" from jxc_jxchz where a_name = ? and hz_flag = ? group by g_sn, hz_txt1");
    db.exec(InsertColumns
                + QStringLiteral("select g_sn, hz_txt1, ?, '1001', sum(hz_kc), sum(hz_kczje), 0, 0, 0, sum(hz_ckzje), "
                                 "0, max(hz_glkczje), ?")
                + from,
            {SalesAmountLabel, operatorName, operatorName, QStringLiteral("101")});
    db.exec(InsertColumns
                + QStringLiteral("select g_sn, hz_txt1, ?, '1002', 0, -sum(hz_kc - hz_kczje), 0, 0, 0, "
                                 "-sum(hz_kc - hz_kczje) * max(hz_glkczje) * 0.01, 0, max(hz_glkczje), ?")
                + from,
            {OwedLabel, operatorName, operatorName, QStringLiteral("101")});
    db.exec(InsertColumns
                + QStringLiteral("select g_sn, hz_txt1, ?, '2001', 0, 0, sum(hz_rksl), sum(hz_rkzje), 0, "
                                 "sum(hz_rkzje) * max(hz_glkczje) * 0.01, (select max(u.u_zdlr) from jxc_user u "
                                 "where u.u_sn = jxc_jxchz.g_sn), max(hz_glkczje), ?")
                + from,
            {ProfitLabel, operatorName, operatorName, QStringLiteral("201")});
}

} // namespace

Filter Filter::mail(const QString &from, const QString &to) { return Filter{.from = from, .to = to}; }

void fillSummary(Database &db, const Filter &f, const QString &operatorName)
{
    Transaction tx(db);
    db.exec(QStringLiteral("delete from jxc_jxchz where a_name = ?"), {operatorName});
    if (runs(f, 1)) {
        accountRows(db, f, operatorName);
        ownRuleLines(db, f, operatorName);
    }
    ledgerRules(db, f, operatorName);
    rollUp(db, operatorName);
    db.exec(QStringLiteral("delete from jxc_jxchz where a_name = ? and hz_flag in ('101', '201')"), {operatorName});
    // Stored as the amounts of the shop's decimals, so that a commission owed that rounds
    // to nothing leaves no row.
    const int n = AmountDecimals;
    db.exec(QStringLiteral("update jxc_jxchz set hz_kc = R(hz_kc, ?), hz_kczje = R(hz_kczje, ?), hz_rksl = "
                           "R(hz_rksl, ?), hz_rkzje = R(hz_rkzje, ?), hz_cksl = R(hz_cksl, ?), hz_ckzje = "
                           "R(hz_ckzje, ?), hz_glkc = R(hz_glkc, ?) where a_name = ?"),
            {n, n, n, n, QtyDecimals, n, n, operatorName});
    db.exec(QStringLiteral("delete from jxc_jxchz where a_name = ? and hz_flag = '1002' and hz_ckzje = 0"),
            {operatorName});
    tx.commit();
}

QString summarySql(const QString &operatorName, Params &params)
{
    params = {operatorName};
    return QStringLiteral("select * from jxc_jxchz where a_name = ? order by g_sn, hz_flag");
}

QString detailSql(const Filter &f, Params &params)
{
    params.clear();
    QStringList parts;
    // Every part in the detail's shape; a part without goods leaves their columns empty.
    const QString noGoods = QStringLiteral("'' as g_sn, '' as g_name, '' as dw_name, '' as gg_name, '' as color_name, ");
    const QString ledgerGoods =
        QStringLiteral("l.g_sn, l.g_name, l.dw_name, l.gg_name, l.color_name, l.gl_djh, l.gl_kdrq, l.ghs_sn, "
                       "l.ghs_name, l.gl_sl, l.gl_taxdj, ");
    const QString staff = QStringLiteral("select u.u_sn, u.u_name, ");
    if (runs(f, 1)) {
        // Received amounts of sales and returns, each with the document's customer.
        struct Source {
            const char *document, *status;
        };
        for (const Source &d : {Source{"jxc_lsxsd", "ls_status"}, Source{"jxc_xsthd", "th_status"}}) {
            params << f.from << f.to;
            parts << staff + QStringLiteral("'业务员按销售额提成' as tcfs, '1001' as dsort, ") + noGoods
                         + QStringLiteral("k.gl_djh, k.k_rq as gl_kdrq, k.k_ghskh as ghs_sn, h.kh_name as ghs_name, "
                                          "0 as gl_sl, 0 as gl_taxdj, k.k_sfje as gl_zje, 0 as gl_lr, 0 as gl_cbj, 0 "
                                          "as gl_zcb, u.u_tc, u.u_zdlr, k.k_sfje * u.u_tc * 0.01 as tcje from "
                                          "jxc_ysyfk k join ")
                         + QLatin1String(d.document)
                         + QStringLiteral(" d on d.gl_djh = k.gl_djh and d.kh_sn = k.k_ghskh join jxc_user u on u.u_sn "
                                          "= k.u_sn left join jxc_khxx h on h.kh_sn = k.k_ghskh where k.k_type = 'kh' "
                                          "and k.k_sfje <> 0 and k.k_rq >= ? and k.k_rq <= ? and d.")
                         + QLatin1String(d.status) + QStringLiteral(" = 1") + QLatin1String(OnSalesAmount)
                         + commonConditions(f, QStringLiteral("d.ck_sn"), params);
        }
        params << f.from << f.to;
        parts << staff + QStringLiteral("'业务员按销售额提成' as tcfs, '1001' as dsort, ") + noGoods
                     + QStringLiteral("k.gl_djh, k.k_rq as gl_kdrq, k.k_ghskh as ghs_sn, h.kh_name as ghs_name, 0 as "
                                      "gl_sl, 0 as gl_taxdj, k.k_sfje - k.k_yfje as gl_zje, 0 as gl_lr, 0 as gl_cbj, 0 "
                                      "as gl_zcb, u.u_tc, u.u_zdlr, k.k_sfje * u.u_tc * 0.01 as tcje from jxc_ysyfk k "
                                      "join jxc_user u on u.u_sn = k.u_sn left join jxc_khxx h on h.kh_sn = k.k_ghskh "
                                      "where k.k_type = 'kh' and k.k_djlx = 'SK' and k.k_rq >= ? and k.k_rq <= ?")
                     + QLatin1String(OnSalesAmount) + commonConditions(f, {}, params);
        // What is still owed on the period's account rows, one row per salesperson.
        params << f.from << f.from << f.to;
        parts << staff + QStringLiteral("'业务员按销售额提成欠款' as tcfs, '1002' as dsort, ") + noGoods
                     + QStringLiteral("'' as gl_djh, ? as gl_kdrq, '' as ghs_sn, '' as ghs_name, 0 as gl_sl, 0 as "
                                      "gl_taxdj, -sum(k.k_yfje - k.k_sfje) as gl_zje, 0 as gl_lr, 0 as gl_cbj, 0 as "
                                      "gl_zcb, max(u.u_tc) as u_tc, max(u.u_zdlr) as u_zdlr, -sum(k.k_yfje - k.k_sfje) "
                                      "* max(u.u_tc) * 0.01 as tcje from jxc_ysyfk k join jxc_user u on u.u_sn = "
                                      "k.u_sn where k.k_type = 'kh' and k.k_rq >= ? and k.k_rq <= ?")
                     + QLatin1String(OnSalesAmount) + commonConditions(f, {}, params)
                     + QStringLiteral(" group by u.u_sn, u.u_name");
    }
    // The ledger's lines, from one pass over the period's rows: a row gives its rule's line
    // (line 1: the salesperson's profit basis, or its goods' own rule) and, for goods with a
    // rule of their own, the line that takes it out of the sales-amount basis (line 2).
    const QString notGift = f.leaveOutGifts ? QString::fromUtf8(NotGift) : QString();
    QStringList rules;
    if (runs(f, 2))
        rules << QStringLiteral("(1 = 1") + QLatin1String(ProfitRows) + QLatin1String(OnProfit) + notGift
                     + QLatin1Char(')');
    rules << goodsRules(f, notGift);
    QStringList lines;
    if (!rules.isEmpty())
        lines << QStringLiteral("(k.n = 1 and (") + rules.join(QStringLiteral(" or ")) + QStringLiteral("))");
    if (runs(f, 1))
        lines << QStringLiteral("(k.n = 2 and l.gl_zje <> 0 and g.g_tclb <> 0") + QLatin1String(OnSalesAmount)
                     + QLatin1Char(')');
    if (!lines.isEmpty()) {
        // A column of a ledger line: of the deduction, the profit basis and the three goods' rules.
        const auto byLine = [](const QString &deduction, const QString &profit, const QString &piece,
                               const QString &amount, const QString &byProfit) {
            return QStringLiteral("case when k.n = 2 then %1 when g.g_tclb = 0 then %2 when g.g_tclb = 1 then %3 when "
                                  "g.g_tclb = 2 then %4 else %5 end")
                .arg(deduction, profit, piece, amount, byProfit);
        };
        const QString margin = commissionableMargin(f);
        params << f.from << f.to;
        parts << staff
                     + byLine(QStringLiteral("'业务员按销售额提成-扣除商品提成'"), QStringLiteral("'业务员按利润提成'"),
                              QStringLiteral("'商品按件提成'"), QStringLiteral("'商品按金额提成'"),
                              QStringLiteral("'商品按利润提成'"))
                     + QStringLiteral(" as tcfs, ")
                     + byLine(QStringLiteral("'1001'"), QStringLiteral("'2001'"), QStringLiteral("'3001'"),
                              QStringLiteral("'4001'"), QStringLiteral("'5001'"))
                     + QStringLiteral(" as dsort, ") + ledgerGoods
                     + QStringLiteral("case when k.n = 2 then -l.gl_zje else l.gl_zje end as gl_zje, ")
                     + byLine(QStringLiteral("0"), margin, QStringLiteral("0"), QStringLiteral("0"),
                              QStringLiteral("l.gl_lr"))
                     + QStringLiteral(
                         " as gl_lr, l.gl_cbj, l.gl_zcb, case when k.n = 2 or g.g_tclb = 0 then u.u_tc else "
                         "g.g_tc end as u_tc, case when k.n = 1 and g.g_tclb = 1 then 0 else u.u_zdlr end "
                         "as u_zdlr, ")
                     + byLine(QStringLiteral("-l.gl_zje * u.u_tc * 0.01"), margin + QStringLiteral(" * u.u_tc * 0.01"),
                              QStringLiteral("l.gl_sl * g.g_tc"), QStringLiteral("l.gl_zje * g.g_tc * 0.01"),
                              QStringLiteral("l.gl_lr * g.g_tc * 0.01"))
                     + QStringLiteral(" as tcje ") + ledgerByDate(QStringLiteral(" cross join ledger_line k"))
                     + QStringLiteral(" and (") + lines.join(QStringLiteral(" or ")) + QLatin1Char(')')
                     + commonConditions(f, QStringLiteral("l.ck_sn"), params);
    }
    if (parts.isEmpty())
        return {};
    return (lines.isEmpty() ? QString() : GoodsRulesOnce + QStringLiteral(", ledger_line(n) as (values (1), (2)) "))
           + parts.join(QStringLiteral(" union all "));
}

void arrangeDetail(Rows &rows)
{
    if (rows.isEmpty())
        return;
    const int snAt = rows.first().indexOf(QStringLiteral("u_sn")),
              codeAt = rows.first().indexOf(QStringLiteral("dsort")),
              dateAt = rows.first().indexOf(QStringLiteral("gl_kdrq"));
    // A salesperson's lines of a rule, found by the code as it is spelt (codes are compared
    // without case, as the books compare them) and the rule code.
    struct Group {
        QString sn, code;
        QVector<int> lines;
    };
    QVector<Group> groups;
    QHash<QString, int> staffOf, staffOfFolded, codeOf;
    QHash<qint64, int> groupOf;
    QVector<QString> dates(rows.size());
    for (int i = 0; i < rows.size(); ++i) {
        const Row &r = rows.at(i);
        const QString sn = r.text(snAt), code = r.text(codeAt);
        auto staff = staffOf.constFind(sn);
        if (staff == staffOf.cend()) {
            const QString folded = sn.toCaseFolded();
            staff = staffOf.insert(sn, staffOfFolded.value(folded, int(staffOfFolded.size())));
            staffOfFolded.insert(folded, *staff);
        }
        auto kind = codeOf.constFind(code);
        if (kind == codeOf.cend())
            kind = codeOf.insert(code, int(codeOf.size()));
        const qint64 key = (qint64(*staff) << 32) | quint32(*kind);
        auto group = groupOf.constFind(key);
        if (group == groupOf.cend()) {
            group = groupOf.insert(key, int(groups.size()));
            groups.append({sn, code, {}});
        }
        groups[*group].lines.append(i);
        dates[i] = r.text(dateAt);
    }
    std::sort(groups.begin(), groups.end(), [](const Group &a, const Group &b) {
        const int sn = QString::compare(a.sn, b.sn, Qt::CaseInsensitive);
        return sn != 0 ? sn < 0 : a.code < b.code;
    });
    Rows arranged;
    arranged.reserve(rows.size());
    for (Group &g : groups) {
        std::stable_sort(g.lines.begin(), g.lines.end(), [&dates](int a, int b) { return dates[a] > dates[b]; });
        for (const int i : std::as_const(g.lines))
            arranged.append(std::move(rows[i]));
    }
    rows = std::move(arranged);
}

const QVector<Column> &summaryColumns()
{
    static const QVector<Column> columns{
        {"g_sn", "业务员编号", Column::Text},         {"hz_txt1", "业务员姓名", Column::Text},
        {"hz_txt2", "统计类别", Column::Text},        {"hz_kc", "销售金额", Column::Amount},
        {"hz_kczje", "可提成金额", Column::Amount},   {"hz_rksl", "销售毛利", Column::Amount},
        {"hz_rkzje", "可提成毛利", Column::Amount},   {"hz_cksl", "提成数量", Column::Quantity},
        {"hz_glkczje", "提成比例", Column::Rate},     {"hz_glkc", "最低提成毛利", Column::Price},
        {"hz_ckzje", "提成金额", Column::Amount},
    };
    return columns;
}

const QVector<Column> &detailColumns()
{
    static const QVector<Column> columns{
        {"u_sn", "业务员编号", Column::Text},       {"u_name", "业务员姓名", Column::Text},
        {"tcfs", "提成方式", Column::Text},         {"gl_kdrq", "开单日期", Column::Text},
        {"gl_djh", "单据号", Column::Text},         {"gl_sl", "销售数量", Column::Quantity},
        {"gl_taxdj", "单价", Column::Price},       {"gl_zje", "销售金额", Column::Amount},
        {"gl_lr", "提成毛利", Column::Amount},      {"u_tc", "提成比例", Column::Rate},
        {"u_zdlr", "最低提成毛利", Column::Price}, {"tcje", "提成金额", Column::Amount},
        {"g_sn", "商品编号", Column::Text},         {"g_name", "商品名称", Column::Text},
        {"dw_name", "单位", Column::Text},          {"gg_name", "规格型号", Column::Text},
        {"ghs_name", "客户名称", Column::Text},
    };
    return columns;
}

} // namespace commission
