// The sales ranking statements.
#include "statistics/SalesRanking.h"

#include "database/LikePattern.h"

namespace statistics {
namespace {

const QString kSales = QStringLiteral("l.gl_flag in ('xs', 'xt')");
const QString kGoodsInUse = QStringLiteral("coalesce(g.g_jy, 0) = 0 and g.g_sn <> '00000000'");

// The rates divide by "100.0": whole-number amounts, held as integers by the embedded engine,
// would otherwise divide without their decimals there.
QString sums(bool profit)
{
    QString s = QStringLiteral("coalesce(sum(l.gl_sl), 0) as xssl, coalesce(sum(l.gl_zje), 0) as xsje, "
                               "coalesce(sum(l.gl_je), 0) as je, coalesce(sum(l.gl_taxje), 0) as taxje");
    if (profit)
        s += QStringLiteral(", coalesce(sum(l.gl_lr), 0) as xslr, case when coalesce(sum(l.gl_je), 0) <> 0 then "
                            "round(sum(l.gl_lr) * 100.0 / sum(l.gl_je), 2) else 0 end as lrl");
    return s;
}

QString period(const RankingFilter &f, Params &params)
{
    params << f.from << f.to;
    return QStringLiteral(" and l.gl_kdrq >= ? and l.gl_kdrq <= ?");
}

QString warehouse(const RankingFilter &f, Params &params)
{
    if (f.warehouseSn.isEmpty())
        return {};
    params << f.warehouseSn;
    return QStringLiteral(" and l.ck_sn = ?");
}

QString binding(const RankingFilter &f, Params &params)
{
    if (f.boundOperator.isEmpty())
        return {};
    params << LikeContains(f.boundOperator + QLatin1Char(','));
    return QStringLiteral(" and l.ck_sn in (select ck_sn from jxc_ckxx where ck_asn like ? escape '\\')");
}

QString textIn(const QString &alias, const QString &text, Params &params)
{
    return AnyColumnContains({alias + QStringLiteral(".g_sn"), alias + QStringLiteral(".g_jm"),
                              alias + QStringLiteral(".g_name"), alias + QStringLiteral(".gg_name")},
                             text, params);
}

} // namespace

QString goodsRankingSql(const RankingFilter &f, Params &params)
{
    // The period's rows are gathered first, by the ledger's date index; grouped straight from
    // the ledger, they would be read in the order of the goods, every row of every period.
    QString sql = QStringLiteral("with m as materialized (select l.g_sn, l.gl_sl, l.gl_zje, l.gl_je, l.gl_taxje, "
                                 "l.gl_lr from jxc_goodslist l where ")
                  + kSales + period(f, params) + warehouse(f, params)
                  + QStringLiteral(") select t.g_sn, g.g_name, c.gc_name, coalesce(g.g_kc, 0) as g_kc, t.xssl, t.xsje, "
                                   "t.xslr, t.je, t.taxje, t.lrl from (select l.g_sn, ")
                  + sums(true)
                  + QStringLiteral(" from m l group by l.g_sn) t join jxc_goods g on g.g_sn = t.g_sn "
                                   "left join jxc_goodsclass c on c.gc_sn = g.gc_sn where ")
                  + kGoodsInUse + textIn(QStringLiteral("g"), f.goodsText, params);
    if (!f.classSn.isEmpty()) {
        sql += QStringLiteral(" and g.gc_sn like ? escape '\\'");
        params << LikeContains(f.classSn).mid(1);
    }
    // Equal quantities by code, as the grouped rows have always come on the embedded engine.
    return sql + QStringLiteral(" order by t.xssl desc, t.g_sn");
}

QString goodsByCustomerSql(const RankingFilter &f, CustomerView view, Params &params)
{
    if (f.goodsText.isEmpty())
        return {};
    const bool byName = view == CustomerView::Name;
    const QString key = view == CustomerView::Type     ? QStringLiteral("k.kt_name")
                        : view == CustomerView::Region ? QStringLiteral("k.z_name")
                                                       : QStringLiteral("l.ghs_name");
    QString sql = QStringLiteral("select ") + key + (byName ? QStringLiteral(" as khname, ") : QStringLiteral(" as kt_name, "))
                  + sums(byName) + QStringLiteral(" from jxc_goodslist l ")
                  + (byName ? QString() : QStringLiteral("join jxc_khxx k on k.kh_sn = l.ghs_sn "))
                  + QStringLiteral("where ") + kSales + period(f, params)
                  + QStringLiteral(" and (l.g_sn = ? or l.g_name = ? or l.gg_name like ? escape '\\')");
    params << f.goodsText << f.goodsText << LikeContains(f.goodsText);
    // Equal quantities by the key from the last, the order the embedded engine has always given
    // them; the server would give them in any order.
    return sql + binding(f, params) + QStringLiteral(" group by ") + key + QStringLiteral(" order by sum(l.gl_sl) desc, ")
           + key + QStringLiteral(" desc");
}

QString customerRankingSql(const RankingFilter &f, Params &params)
{
    return QStringLiteral("select max(l.g_sn) as gsn, max(l.g_name) as gname, max(l.ghs_name) as khname, ") + sums(true)
           + QStringLiteral(" from jxc_goodslist l where ") + kSales + period(f, params)
           + textIn(QStringLiteral("l"), f.goodsText, params) + binding(f, params)
           + QStringLiteral(" group by l.ghs_sn order by sum(l.gl_sl) desc, l.ghs_sn desc"); // see goodsByCustomerSql
}

QString slowMoversSql(const RankingFilter &f, Params &params)
{
    // Each side's rows of the period are gathered by the ledger's date index before they are
    // summed per goods (see goodsRankingSql).
    const auto rows = [&](const QString &flags) {
        return QStringLiteral("select l.g_sn, l.gl_sl from jxc_goodslist l where l.gl_flag in (") + flags
               + QStringLiteral(")") + period(f, params) + textIn(QStringLiteral("l"), f.goodsText, params)
               + warehouse(f, params);
    };
    const QString bought =
        QStringLiteral("with mb as materialized (") + rows(QStringLiteral("'cj', 'ct'")) + QStringLiteral("), ");
    const QString sold = QStringLiteral("ms as materialized (") + rows(QStringLiteral("'xs', 'xt'")) + QLatin1Char(')');
    return bought + sold
           + QStringLiteral(" select b.g_sn, g.g_name, b.cgsl, s.xssl, coalesce(g.g_kc, 0) as g_kc, "
                            "case when b.cgsl + coalesce(g.g_kc, 0) <> 0 then "
                            "round(s.xssl * 100.0 / (b.cgsl + coalesce(g.g_kc, 0)), 2) else 0 end as zzbl from "
                            "(select l.g_sn, coalesce(sum(l.gl_sl), 0) as cgsl from mb l group by l.g_sn) b join "
                            "(select l.g_sn, coalesce(sum(l.gl_sl), 0) as xssl from ms l group by l.g_sn) s "
                            "on s.g_sn = b.g_sn join jxc_goods g on g.g_sn = b.g_sn where ")
           + kGoodsInUse + QStringLiteral(" order by zzbl, b.g_sn"); // see goodsRankingSql
}

} // namespace statistics
