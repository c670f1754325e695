// Statements of the sales statistics.
#include "statistics/SalesStatistics.h"

#include "common/SalesDocuments.h"
#include "database/LikePattern.h"
#include "database/Rounding.h"
#include "frame/MonthRange.h"

namespace salesstats {
namespace {

// "round(part × 100 / whole, 2), 0 when the whole is 0" over two SQL expressions.
QString margin(const QString &part, const QString &whole)
{
    return QStringLiteral("case when %2 <> 0 then round(%1 * 100.0 / %2, 2) else 0 end").arg(part, whole);
}

// The goods' category begins with the code ("" every goods).
QString categoryCondition(const QString &column, const QString &categorySn, Params &params)
{
    if (categorySn.isEmpty())
        return {};
    params << categorySn << categorySn;
    return QStringLiteral(" and substr(%1, 1, length(?)) = ?").arg(column);
}

QString equals(const QString &column, const QString &value, Params &params)
{
    if (value.isEmpty())
        return {};
    params << value;
    return QStringLiteral(" and ") + column + QStringLiteral(" = ?");
}

// Ledger rows of the operator's warehouses.
QString boundCondition(const QString &warehouseColumn, const QString &boundOperator, Params &params)
{
    if (boundOperator.isEmpty())
        return {};
    params << LikeContains(boundOperator);
    return QStringLiteral(" and exists (select 1 from jxc_ckxx bc where bc.ck_sn = %1 and bc.ck_asn like ? escape '\\')")
        .arg(warehouseColumn);
}

// The goods of ledger row l exists (and is of the category, when one is chosen).
QString goodsExists(const SalesFilter &f, Params &params)
{
    return QStringLiteral("exists (select 1 from jxc_goods b where b.g_sn = l.g_sn")
           + categoryCondition(QStringLiteral("b.gc_sn"), f.categorySn, params) + QLatin1Char(')');
}

// The sales page's conditions on the ledger row l, of a goods that exists unless the caller
// asks after the goods itself. Each row of the period, read by the ledger's date index, looks
// its goods up; with the goods given as a list of codes instead, every row of every goods
// would be read, of every period.
QString salesConditions(const SalesFilter &f, Params &params, bool goodsPerRow = true)
{
    QString sql = QStringLiteral(" where l.gl_flag in ('xs', 'xt') and l.gl_kdrq >= ? and l.gl_kdrq <= ?");
    params << f.from << f.to;
    if (goodsPerRow)
        sql += QStringLiteral(" and ") + goodsExists(f, params);
    if (!f.memberText.isEmpty()) {
        // The member box matches the code and name the row carries, and the member's card number.
        const QString like = LikeContains(f.memberText);
        sql += QStringLiteral(" and (l.ghs_sn like ? escape '\\' or l.ghs_name like ? escape '\\' or l.ghs_sn in "
                              "(select hy_sn from jxc_hyxx where hy_bh like ? escape '\\'))");
        params << like << like << like;
    }
    sql += ContainsAnyCondition(f.goodsText,
                                {QStringLiteral("l.g_sn"), QStringLiteral("l.g_jm"), QStringLiteral("l.g_name"),
                                 QStringLiteral("l.gg_name")},
                                params);
    sql += equals(QStringLiteral("l.ck_name"), f.warehouseName, params);
    sql += equals(QStringLiteral("l.ghs_sn"), f.customerSn, params);
    sql += equals(QStringLiteral("l.ck_name"), f.filterWarehouse, params);
    sql += equals(QStringLiteral("l.u_name"), f.filterHandler, params);
    if (f.kind == QLatin1String("xs") || f.kind == QLatin1String("xt"))
        sql += equals(QStringLiteral("l.gl_flag"), f.kind, params);
    return sql;
}

const QString kSums = QStringLiteral(
    "sum(l.gl_sl) as sl, sum(l.gl_zcb) as zcb, sum(l.gl_zje) as zje, sum(l.gl_lr) as lr, sum(l.gl_je) as je, "
    "sum(l.gl_taxje) as taxje");

QString baseColumn(MarginBase base) { return base == MarginBase::Total ? QStringLiteral("t.zje") : QStringLiteral("t.je"); }

} // namespace

QString salesDetailSql(const SalesFilter &f, Params &params)
{
    const QString rows =
        QStringLiteral("select l.g_sn, l.g_name, l.gl_djh, l.gl_kdrq, l.dw_name, l.gl_dj, l.gl_sl, l.gl_zje, l.gl_tax, "
                       "l.gl_taxdj, l.gl_je, l.gl_taxje, l.gl_lr, l.gg_name, l.color_name, l.ghs_name, l.u_name, "
                       "l.ck_name, l.g_jm, l.gl_cbj, l.gl_zcb, l.gl_bz, ")
        + margin(QStringLiteral("l.gl_lr"), QStringLiteral("l.gl_zje"))
        + QStringLiteral(" as lrl from jxc_goodslist l");
    const QString order = QStringLiteral(" order by l.gl_kdrq desc, l.id desc");
    // The period's rows are read from the ledger's date index, which holds the document number,
    // and the other part alone. A goods text lists few of them: they are found first and only
    // they are read whole, by id. Without one nearly every row is listed, read in the index's
    // order.
    if (!f.goodsText.isEmpty())
        return rows + QStringLiteral(" where l.id in (select l.id from jxc_goodslist l") + salesConditions(f, params)
               + QLatin1Char(')') + order;
    return rows + salesConditions(f, params) + order;
}

namespace {

// The period's sums per goods; the goods and their categories are joined to these few rows.
// Whether the goods exists is asked once a code, not once a row.
QString perGoods(const SalesFilter &f, Params &params)
{
    QString sql = QStringLiteral("(select l.g_sn, ") + kSums + QStringLiteral(" from jxc_goodslist l")
                  + salesConditions(f, params, false) + QStringLiteral(" group by l.g_sn having ");
    return sql + goodsExists(f, params) + QLatin1Char(')');
}

} // namespace

QString goodsSummarySql(const SalesFilter &f, MarginBase base, Params &params)
{
    // ghsname: the goods' own supplier, as the caption "最近供货商名称" says; the counterpart
    // of a sale row is the member.
    return QStringLiteral("select t.g_sn, (select max(g_name) from jxc_goods where g_sn = t.g_sn) as gname, (select "
                          "s.ghs_name from jxc_ghsxx s where s.ghs_sn = (select max(ghs_sn) from jxc_goods where g_sn = "
                          "t.g_sn) order by s.id limit 1) as ghsname, t.sl, t.zcb, t.zje, t.lr, t.je, t.taxje, ")
           + margin(QStringLiteral("t.lr"), baseColumn(base)) + QStringLiteral(" as lrl from ") + perGoods(f, params)
           + QStringLiteral(" t order by t.g_sn");
}

QString categorySummarySql(const SalesFilter &f, MarginBase base, Params &params)
{
    return QStringLiteral("select t.gc_sn, t.gcname, t.sl, t.zcb, t.zje, t.lr, t.je, t.taxje, ")
           + margin(QStringLiteral("t.lr"), baseColumn(base))
           + QStringLiteral(" as lrl from (select b.gc_sn, max(c.gc_name) as gcname, sum(x.sl) as sl, sum(x.zcb) as zcb, "
                            "sum(x.zje) as zje, sum(x.lr) as lr, sum(x.je) as je, sum(x.taxje) as taxje from ")
           + perGoods(f, params)
           + QStringLiteral(" x join jxc_goods b on b.g_sn = x.g_sn left join jxc_goodsclass c on c.gc_sn = b.gc_sn group "
                            "by b.gc_sn) t order by t.gc_sn");
}

// ---------------------------------------------------------------- supplier page

namespace {

// The period's rows of the flags in warehouses that exist, of the category.
QString supplierRows(const SupplierFilter &f, const char *flags, Params &params)
{
    QString sql = QStringLiteral(" from jxc_goodslist l where l.gl_flag in (") + QLatin1String(flags)
                  + QStringLiteral(") and l.gl_kdrq >= ? and l.gl_kdrq <= ? and l.ck_sn in (select ck_sn from jxc_ckxx)");
    params << f.from << f.to;
    if (!f.categorySn.isEmpty()) {
        sql += QStringLiteral(" and l.g_sn in (select g_sn from jxc_goods where substr(gc_sn, 1, length(?)) = ?)");
        params << f.categorySn << f.categorySn;
    }
    return sql + boundCondition(QStringLiteral("l.ck_sn"), f.boundOperator, params);
}

} // namespace

QString supplierSummarySql(const SupplierFilter &f, Params &params)
{
    QString sql = QStringLiteral(
        "select s.ghs_sn, s.ghs_name, coalesce(p.jhsl, 0) as jhsl, coalesce(p.jhje, 0) as jhje, coalesce(x.xssl, 0) as "
        "xssl, coalesce(x.xsje, 0) as xsje, coalesce(x.xslr, 0) as xslr, ");
    sql += margin(QStringLiteral("coalesce(x.xssl, 0)"), QStringLiteral("coalesce(p.jhsl, 0)")) + QStringLiteral(" as xswcl, ");
    sql += margin(QStringLiteral("coalesce(x.xslr, 0)"), QStringLiteral("coalesce(x.xsje, 0)")) + QStringLiteral(" as lrl ");
    // Purchases count under the supplier they were bought from, for goods whose supplier
    // exists; sales under the goods' supplier now, summed per goods first.
    // Both parts go through the ledger in its goods order, which a year's rows read fastest.
    sql += QStringLiteral("from jxc_ghsxx s left join (select u.supplier, sum(u.sl) as jhsl, sum(u.zje) as jhje from "
                          "(select l.g_sn, l.ghs_sn as supplier, sum(l.gl_sl) as sl, sum(l.gl_zje) as zje");
    sql += supplierRows(f, "'cj', 'ct'", params);
    sql += QStringLiteral(" and l.g_sn in (select g_sn from jxc_goods where ghs_sn in (select ghs_sn from jxc_ghsxx)) "
                          "group by l.g_sn, l.ghs_sn) u group by u.supplier) p on p.supplier = s.ghs_sn left join "
                          "(select b.ghs_sn as supplier, "
                          "sum(t.sl) as xssl, sum(t.zje) as xsje, sum(t.lr) as xslr from (select l.g_sn, sum(l.gl_sl) "
                          "as sl, sum(l.gl_zje) as zje, sum(l.gl_lr) as lr");
    sql += supplierRows(f, "'xs', 'xt'", params);
    sql += QStringLiteral(" and l.g_sn in (select g_sn from jxc_goods) group by l.g_sn) t join jxc_goods b on b.g_sn = t.g_sn group by b.ghs_sn) x on "
                          "x.supplier = s.ghs_sn where 1 = 1");
    sql += equals(QStringLiteral("s.ghs_sn"), f.supplierSn, params);
    sql += equals(QStringLiteral("s.z_name"), f.region, params);
    sql += equals(QStringLiteral("s.gt_name"), f.type, params);
    return sql + QStringLiteral(" order by s.ghs_sn, s.id");
}

QString supplierDetailSql(const SupplierFilter &f, const QString &supplierSn, Params &params)
{
    QString sql = QStringLiteral("select l.*, ") + margin(QStringLiteral("l.gl_lr"), QStringLiteral("l.gl_zje"))
                  + QStringLiteral(" as lrl from jxc_goodslist l join jxc_goods b on b.g_sn = l.g_sn where l.g_sn in "
                                   "(select g_sn from jxc_goods where ghs_sn = ?) and l.gl_flag in ('xs', 'xt', 'cj', "
                                   "'ct') and l.gl_kdrq >= ? and l.gl_kdrq <= ? and "
                                   "exists (select 1 from jxc_ckxx ck where ck.ck_sn = l.ck_sn)");
    params << supplierSn << f.from << f.to;
    sql += categoryCondition(QStringLiteral("b.gc_sn"), f.categorySn, params);
    sql += boundCondition(QStringLiteral("l.ck_sn"), f.boundOperator, params);
    return sql + QStringLiteral(" order by l.gl_kdrq desc, l.id desc");
}

// ---------------------------------------------------------------- member page

QString memberLinesSql(const MemberFilter &f, Params &params)
{
    const auto part = [&](const char *lines, const char *header, const char *p, const char *sign, int sort) {
        const QString x = QString::fromLatin1(p);
        QString sql = QStringLiteral(
                          "select d.%1_xsrq as xsrq, h.hy_bh, h.hy_name, h.hy_sn, h.hy_jm, s.g_sn, g.g_name, g.dw_name, "
                          "s.%1_dj as dj, s.%1_dzl as dzl, %2s.%1_sl as sl, %2s.%1_zje as zje, s.a_name, d.%1_note as "
                          "dnote, d.%1_zt as zt, case d.pos_zffs when 1 then '现金结帐' when 2 then '储值卡结帐' when 3 "
                          "then '银行卡结帐' when 4 then '代金券结帐' when 5 then '联合结帐' when 6 then '计次卡结帐' "
                          "else '' end as zffs, %3 as dsort from %4 s join %5 d on d.gl_djh = s.gl_djh join jxc_goods g "
                          "on g.g_sn = s.g_sn join jxc_hyxx h on h.hy_sn = d.kh_sn join jxc_ckxx c on c.ck_sn = d.ck_sn "
                          "where d.%1_status = 1 and coalesce(g.g_jy, 0) = 0 and s.g_sn <> '00000000' and d.%1_xsrq >= "
                          "? and d.%1_xsrq <= ?")
                          .arg(x, QString::fromLatin1(sign), QString::number(sort), QString::fromLatin1(lines),
                               QString::fromLatin1(header));
        params << f.from << f.to;
        if (!f.memberSn.isEmpty()) {
            sql += QStringLiteral(" and h.hy_sn like ? escape '\\'");
            params << LikeContains(f.memberSn);
        }
        if (f.state == QLatin1String("pf"))
            sql += QStringLiteral(" and d.%1_zt = 'pf'").arg(x);
        else if (f.state == QLatin1String("ls"))
            sql += QStringLiteral(" and coalesce(d.%1_zt, '') <> 'pf'").arg(x);
        sql += boundCondition(QStringLiteral("d.ck_sn"), f.boundOperator, params);
        return sql;
    };
    // A union of all rows: two identical lines are two lines and both count in the totals.
    const QString sales = part("jxc_lsxssp", "jxc_lsxsd", "ls", "", 1);
    const QString returns = part("jxc_xsthsp", "jxc_xsthd", "th", "-", 2);
    return QStringLiteral("select * from (") + sales + QStringLiteral(" union all ") + returns
           + QStringLiteral(") t order by t.dsort, t.xsrq desc, t.g_sn");
}

// ---------------------------------------------------------------- single-goods analysis

namespace {

struct Sums {
    double qty[3][3] = {}, amount[3][3] = {}; // [all, category, goods][year, month, day]
};

// Adds one document kind's lines of the year: quantities and amounts per scope and period.
void addLines(Database &db, Sums &sums, const char *lines, const char *header, const char *p, double sign,
              const QString &goodsSn, const QString &category, const QDate &today)
{
    const QString x = QString::fromLatin1(p);
    const QString year = today.toString(QStringLiteral("yyyy"));
    const QString month = today.toString(QStringLiteral("yyyy-MM"));
    const QString day = today.toString(QStringLiteral("yyyy-MM-dd"));
    // Three periods by the header date's text, three scopes: all goods, the category, the goods.
    QStringList columns;
    Params params;
    const QString period[3] = {QStringLiteral("substr(d.%1_xsrq, 1, 4) = ?").arg(x),
                               QStringLiteral("substr(d.%1_xsrq, 1, 7) = ?").arg(x),
                               QStringLiteral("substr(d.%1_xsrq, 1, 10) = ?").arg(x)};
    const QString periodValue[3] = {year, month, day};
    const QString scope[3] = {QStringLiteral("1 = 1"), QStringLiteral("substr(coalesce(g.gc_sn, ''), 1, length(?)) = ?"),
                              QStringLiteral("s.g_sn = ?")};
    for (int sc = 0; sc < 3; ++sc)
        for (int pe = 0; pe < 3; ++pe)
            for (const char *field : {"sl", "zje"}) {
                columns << QStringLiteral("coalesce(sum(case when %1 and %2 then s.%3_%4 end), 0)")
                               .arg(scope[sc], period[pe], x, QString::fromLatin1(field));
                if (sc == 1)
                    params << category << category;
                else if (sc == 2)
                    params << goodsSn;
                params << periodValue[pe];
            }
    params << year;
    const auto r = db.one(QStringLiteral("select ") + columns.join(QStringLiteral(", ")) + QStringLiteral(" from ")
                              + QString::fromLatin1(lines) + QStringLiteral(" s join ") + QString::fromLatin1(header)
                              + QStringLiteral(" d on d.gl_djh = s.gl_djh left join jxc_goods g on g.g_sn = s.g_sn "
                                               "where substr(d.%1_xsrq, 1, 4) = ?")
                                    .arg(x),
                          params);
    int i = 0;
    for (int sc = 0; sc < 3; ++sc)
        for (int pe = 0; pe < 3; ++pe) {
            sums.qty[sc][pe] += sign * r->value(i++).toDouble();
            sums.amount[sc][pe] += sign * r->value(i++).toDouble();
        }
}

double share(double part, double whole) { return whole == 0 ? 0.0 : R(part * 100 / whole, 2); }

} // namespace

QVector<AnalysisRow> analyseGoods(Database &db, const QString &goodsSn, const QDate &today)
{
    const auto goods = db.one(QStringLiteral("select gc_sn, g_pjjj from jxc_goods where g_sn = ? order by id limit 1"),
                              {goodsSn});
    const QString category = goods ? goods->text(QStringLiteral("gc_sn")) : QString();
    const auto stock =
        db.one(QStringLiteral("select kc_cbj from jxc_kcsp where g_sn = ? order by id limit 1"), {goodsSn});
    // Without a stock row the goods' average purchase price stands for its cost.
    const double cost = stock ? stock->value(0).toDouble() : goods ? goods->num(QStringLiteral("g_pjjj")) : 0.0;

    Sums sums;
    addLines(db, sums, "jxc_lsxssp", "jxc_lsxsd", "ls", 1, goodsSn, category, today);
    addLines(db, sums, "jxc_xsthsp", "jxc_xsthd", "th", -1, goodsSn, category, today);

    QVector<AnalysisRow> rows;
    const auto add = [&rows](int number, const char *label, const std::function<double(int)> &value) {
        rows << AnalysisRow{number, QString::fromUtf8(label), value(0), value(1), value(2)};
    };
    add(1, "全部数量", [&](int p) { return sums.qty[0][p]; });
    add(2, "全部金额", [&](int p) { return sums.amount[0][p]; });
    add(3, "本类数量", [&](int p) { return sums.qty[1][p]; });
    add(4, "本类金额", [&](int p) { return sums.amount[1][p]; });
    add(5, "销售数量", [&](int p) { return sums.qty[2][p]; });
    add(6, "销售金额(元)", [&](int p) { return sums.amount[2][p]; });
    add(7, "销售量占全部商品的百分比(%)", [&](int p) { return share(sums.qty[2][p], sums.qty[0][p]); });
    add(8, "销售额占全部商品的百分比(%)", [&](int p) { return share(sums.amount[2][p], sums.amount[0][p]); });
    add(9, "销售量占本类商品的百分比(%)", [&](int p) { return share(sums.qty[2][p], sums.qty[1][p]); });
    add(10, "销售额占本类商品的百分比(%)", [&](int p) { return share(sums.amount[2][p], sums.amount[1][p]); });
    const auto costOf = [&](int p) { return R(sums.qty[2][p] * cost, 8); };
    const auto profitOf = [&](int p) { return R(sums.amount[2][p] - costOf(p), 8); };
    add(11, "销售毛利(元)", profitOf);
    add(12, "销售毛利率(%)", [&](int p) { return share(profitOf(p), sums.amount[2][p]); });
    add(13, "销售成本(元)", costOf);
    return rows;
}

QVector<AnalysisRow> shownAnalysisRows(const QVector<AnalysisRow> &all)
{
    QVector<AnalysisRow> out;
    for (const AnalysisRow &r : all)
        if (r.number >= 5)
            out << r;
    std::sort(out.begin(), out.end(), [](const AnalysisRow &a, const AnalysisRow &b) { return a.number < b.number; });
    return out;
}

QString dailyQuantitiesSql(const QString &goodsSn, const QString &from, const QString &to, Params &params)
{
    // One point per day, also where the rows carry a time.
    params << goodsSn << from << to;
    return QStringLiteral("select substr(gl_kdrq, 1, 10) as kdrq, sum(gl_sl) as sl from jxc_goodslist where g_sn = ? "
                          "and gl_flag in ('xs', 'xt') and gl_kdrq >= ? and gl_kdrq <= ? group by substr(gl_kdrq, 1, 10) "
                          "order by substr(gl_kdrq, 1, 10)");
}

QString monthlyQuantitiesSql(const QString &goodsSn, const QString &fromMonth, const QString &toMonth, Params &params)
{
    const MonthDates dates = MonthDateBounds(fromMonth, toMonth);
    params << goodsSn << dates.from << dates.before;
    return QStringLiteral("select substr(gl_kdrq, 1, 7) as kdrq, sum(gl_sl) as sl from jxc_goodslist where g_sn = ? "
                          "and gl_flag in ('xs', 'xt') and gl_kdrq >= ? and gl_kdrq < ? "
                          "group by substr(gl_kdrq, 1, 7) order by substr(gl_kdrq, 1, 7)");
}

} // namespace salesstats
