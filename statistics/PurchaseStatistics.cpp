// Purchase figures of the ledger and the purchase documents.
#include "statistics/PurchaseStatistics.h"

#include "database/LikePattern.h"

namespace statistics {
namespace {

// Expects the ledger under the alias l. The filtered ledger, the staff's ledger and the class
// totals start their conditions with it, and a chosen kind then narrows it to one flag.
const QString kPurchaseRows = QStringLiteral("l.gl_flag in ('cj', 'ct')");

QString periodOf(const QString &from, const QString &to, Params &params)
{
    // Placeholders are filled by position, so a helper adds its values in the order its question
    // marks appear. Both ends are inclusive, so the end bound has to carry the last second of its
    // day or that day's later rows would be lost.
    params << from << to;
    return QStringLiteral(" and l.gl_kdrq >= ? and l.gl_kdrq <= ?");
}

// The operator's binding on the warehouse c.
QString boundWarehouse(const QString &bound, Params &params)
{
    if (bound.isEmpty())
        return {};
    // The comma closes the operator code, so a search for 12 does not match a list holding only
    // 123 and its comma.
    params << LikeContains(bound + QLatin1Char(','));
    return QStringLiteral(" and c.ck_asn like ? escape '\\'");
}

// The class and its sub-classes on the goods g.
QString goodsClass(const QString &classSn, Params &params)
{
    if (classSn.isEmpty())
        return {};
    // Dropping the first character removes the pattern's leading wildcard, which turns "contains"
    // into "begins with": class 01 finds 01 and 0102 but not 201.
    params << LikeContains(classSn).mid(1);
    return QStringLiteral(" and g.gc_sn like ? escape '\\'");
}

// Period, binding and class over the ledger l joined to the goods g and the warehouse c.
QString periodAndClass(const QString &from, const QString &to, const QString &bound, const QString &classSn,
                       Params &params)
{
    // Each helper both returns text and appends values, and C++ does not fix the order in which
    // the operands of + are evaluated. The named results force period, then warehouse, then class,
    // matching the order of the placeholders.
    const QString sql = periodOf(from, to, params);
    const QString onWarehouse = boundWarehouse(bound, params);
    return sql + onWarehouse + goodsClass(classSn, params);
}

// Looks only at the ledger's own columns, so it also serves the price comparison, which has no
// goods table in its from clause.
QString goodsTextCondition(const QString &text, Params &params)
{
    return AnyColumnContains({QStringLiteral("l.g_sn"), QStringLiteral("l.g_jm"), QStringLiteral("l.g_name"),
                              QStringLiteral("l.gg_name")},
                             text, params);
}

// " and <clause>" with the receipt's or the return's value bound, nothing for both kinds.
QString kindCondition(const QString &kind, const QString &clause, const QString &receipt, const QString &ret,
                      Params &params)
{
    // Any text other than the two known kinds counts as both and binds nothing.
    if (kind != QStringLiteral("进货单") && kind != QStringLiteral("退货单"))
        return {};
    params << (kind == QStringLiteral("进货单") ? receipt : ret);
    return QStringLiteral(" and ") + clause;
}

// The ledger rows of a search with goods text and the dialog's filters.
QString filteredLedger(const PurchaseFilter &f, Params &params)
{
    // These are inner joins, so a ledger row whose goods, supplier or warehouse record is missing
    // is not listed. The aliases g, s and c are needed by the conditions added below.
    QString sql = QStringLiteral(" from jxc_goodslist l join jxc_goods g on g.g_sn = l.g_sn "
                                 "join jxc_ghsxx s on s.ghs_sn = l.ghs_sn join jxc_ckxx c on c.ck_sn = l.ck_sn where ")
                  + kPurchaseRows + periodAndClass(f.from, f.to, f.boundOperator, f.classSn, params)
                  + goodsTextCondition(f.goodsText, params);
    // A picked code is compared exactly with the ledger; otherwise the text is searched in the
    // supplier record s.
    if (!f.supplierSn.isEmpty()) {
        sql += QStringLiteral(" and l.ghs_sn = ?");
        params << f.supplierSn;
    } else {
        sql += AnyColumnContains({QStringLiteral("s.ghs_sn"), QStringLiteral("s.ghs_jm"), QStringLiteral("s.ghs_name")},
                                 f.supplierText, params);
    }
    if (!f.handler.isEmpty()) {
        sql += QStringLiteral(" and l.u_name = ?");
        params << f.handler;
    }
    sql += kindCondition(f.kind, QStringLiteral("l.gl_flag = ?"), QStringLiteral("cj"), QStringLiteral("ct"), params);
    if (!f.warehouseSn.isEmpty()) {
        sql += QStringLiteral(" and l.ck_sn = ?");
        params << f.warehouseSn;
    }
    return sql;
}

// The grouped queries need one value per text column, hence max. Returns are stored negative, so
// 10 received and 3 returned give 7; coalesce turns a sum over nothing but nulls into 0.
const QString kGoodsTotals = QStringLiteral(
    "max(l.g_name) as g_name, max(l.dw_name) as dw_name, max(l.gg_name) as gg_name, "
    "max(l.color_name) as color_name, max(l.ghs_name) as ghs_name, coalesce(sum(l.gl_sl), 0) as gl_sl, "
    "coalesce(sum(l.gl_zje), 0) as gl_zje, coalesce(sum(l.gl_je), 0) as gl_je, coalesce(sum(l.gl_taxje), 0) as gl_taxje");

// The purchasing staff's ledger rows.
QString buyerLedger(const BuyerFilter &f, Params &params)
{
    // Rows with a null or empty document number are left out. The class is passed empty on
    // purpose: its condition refers to g, which this query does not join.
    QString sql = QStringLiteral(" from jxc_goodslist l join jxc_ckxx c on c.ck_sn = l.ck_sn where ") + kPurchaseRows
                  + QStringLiteral(" and coalesce(l.gl_djh, '') <> ''")
                  + periodAndClass(f.from, f.to, f.boundOperator, {}, params);
    // Both handlers apply together, so choosing two different names yields no rows.
    for (const QString &handler : {f.toolbarHandler, f.handler})
        if (!handler.isEmpty()) {
            sql += QStringLiteral(" and l.u_name = ?");
            params << handler;
        }
    if (!f.supplierSn.isEmpty()) {
        sql += QStringLiteral(" and l.ghs_sn = ?");
        params << f.supplierSn;
    }
    sql += kindCondition(f.kind, QStringLiteral("l.gl_flag = ?"), QStringLiteral("cj"), QStringLiteral("ct"), params);
    if (!f.warehouseSn.isEmpty()) {
        sql += QStringLiteral(" and l.ck_sn = ?");
        params << f.warehouseSn;
    }
    return sql;
}

} // namespace

QString purchaseDetailSql(const PurchaseFilter &f, Params &params)
{
    // The id settles the order of rows with the same date.
    return QStringLiteral("select l.*") + filteredLedger(f, params) + QStringLiteral(" order by l.gl_kdrq desc, l.id desc");
}

QString purchaseSummarySql(const PurchaseFilter &f, Params &params)
{
    return QStringLiteral("select l.g_sn, ") + kGoodsTotals + filteredLedger(f, params)
           + QStringLiteral(" group by l.g_sn order by l.g_sn");
}

QString purchaseClassSql(const PurchaseFilter &f, Params &params)
{
    // The class name comes through a left join, so goods whose class has no record still count,
    // with a null name. Sub-classes are not rolled up: filtering by 01 gives separate rows for 01
    // and 0102.
    return QStringLiteral("select g.gc_sn, max(k.gc_name) as gcname, coalesce(sum(l.gl_sl), 0) as gl_sl, "
                          "coalesce(sum(l.gl_zje), 0) as zje, coalesce(sum(l.gl_je), 0) as gl_je, "
                          "coalesce(sum(l.gl_taxje), 0) as gl_taxje "
                          "from jxc_goodslist l join jxc_goods g on g.g_sn = l.g_sn "
                          "join jxc_ckxx c on c.ck_sn = l.ck_sn left join jxc_goodsclass k on k.gc_sn = g.gc_sn where ")
           + kPurchaseRows + periodAndClass(f.from, f.to, f.boundOperator, f.classSn, params)
           + QStringLiteral(" group by g.gc_sn order by g.gc_sn");
}

QString priceComparisonSql(const PurchaseFilter &f, Params &params)
{
    // The goods and the warehouse are conditions of the row, not joined: joined, they let the
    // period's rows be found by reading the ledger's every row of every period in its goods order.
    // (Only the lowest and greatest values are taken, which a goods code listed twice leaves as
    // they are.)
    QString sql = QStringLiteral("select l.g_sn, l.ghs_sn, max(l.g_name) as g_name, max(l.dw_name) as dw_name, "
                                 "max(l.gg_name) as gg_name, max(l.color_name) as color_name, max(l.ghs_name) as "
                                 "ghs_name, min(l.gl_dj) as dj from jxc_goodslist l "
                                 "where l.gl_flag = 'cj' and l.g_sn <> '00000000'")
                  + periodOf(f.from, f.to, params);
    // A null g_jy counts as 0. The class condition stands inside the subquery because only there
    // does the alias g exist; its value therefore comes before the warehouse's.
    sql += QStringLiteral(" and exists (select 1 from jxc_goods g where g.g_sn = l.g_sn and coalesce(g.g_jy, 0) = 0")
           + goodsClass(f.classSn, params) + QLatin1Char(')');
    sql += QStringLiteral(" and exists (select 1 from jxc_ckxx c where c.ck_sn = l.ck_sn")
           + boundWarehouse(f.boundOperator, params) + QLatin1Char(')');
    // With receipts at 5.2 and 4.8 from one supplier and 5.0 from another, the first shows 4.8 and
    // comes first.
    return sql + goodsTextCondition(f.goodsText, params)
           + QStringLiteral(" group by l.g_sn, l.ghs_sn order by l.g_sn, min(l.gl_dj), l.ghs_sn");
}

QString buyerDocumentsSql(const BuyerFilter &f, Params &params)
{
    // Builds one half of the union. The left joins keep documents lacking a supplier, user or
    // warehouse record, but with a bound operator a missing warehouse gives a null ck_asn and the
    // document drops out.
    const auto side = [&](const QString &select, const QString &table, const QString &status) {
        QString sql = select + QStringLiteral(" from ") + table
                      + QStringLiteral(" d left join jxc_ghsxx s on s.ghs_sn = d.ghs_sn "
                                       "left join jxc_user u on u.u_sn = d.u_sn "
                                       "left join jxc_ckxx c on c.ck_sn = d.ck_sn where ")
                      + status + QStringLiteral(" = 1");
        if (!f.boundOperator.isEmpty()) {
            sql += QStringLiteral(" and c.ck_asn like ? escape '\\'");
            params << LikeContains(f.boundOperator + QLatin1Char(','));
        }
        return sql;
    };
    // The two select lists must agree column by column, since a union matches by position. Both
    // halves bind the same operator value, so it does not matter which is built first.
    QString sql =
        QStringLiteral("select * from (")
        + side(QStringLiteral("select d.j_sn as djh, d.ghs_sn, d.ck_sn, d.j_jhrq as rq, d.j_yfje as yfje, "
                              "d.j_sfje as sfje, '采购进货' as zflx, d.u_sn, d.j_note as dnote, d.a_name, s.ghs_name, "
                              "s.ghs_jm, u.u_name, c.ck_name"),
               QStringLiteral("jxc_jhd"), QStringLiteral("d.j_status"))
        + QStringLiteral(" union ")
        + side(QStringLiteral("select d.gl_djh as djh, d.ghs_sn, d.ck_sn, d.th_thrq as rq, d.th_yfje as yfje, "
                              "d.th_sfje as sfje, '采购退货' as zflx, d.u_sn, d.th_note as dnote, d.a_name, s.ghs_name, "
                              "s.ghs_jm, u.u_name, c.ck_name"),
               QStringLiteral("jxc_thd"), QStringLiteral("d.th_status"))
        + QStringLiteral(") t where t.rq >= ? and t.rq <= ?");
    // Added after both halves because the outer condition follows them in the text: operator,
    // operator, from, to.
    params << f.from << f.to;
    // Compared with the name from the user record, so a document without that record disappears
    // once a handler is chosen.
    for (const QString &handler : {f.toolbarHandler, f.handler})
        if (!handler.isEmpty()) {
            sql += QStringLiteral(" and t.u_name = ?");
            params << handler;
        }
    if (!f.supplierSn.isEmpty()) {
        sql += QStringLiteral(" and t.ghs_sn = ?");
        params << f.supplierSn;
    }
    // The union carries no ledger flag, so the kind is told by the beginning of the document
    // number.
    sql += kindCondition(f.kind, QStringLiteral("t.djh like ?"), QStringLiteral("CJ%"), QStringLiteral("CT%"), params);
    if (!f.warehouseSn.isEmpty()) {
        sql += QStringLiteral(" and t.ck_sn = ?");
        params << f.warehouseSn;
    }
    return sql + QStringLiteral(" order by t.rq desc, t.djh desc");
}

QString buyerDocumentLinesSql(const QString &number, Params &params)
{
    // Only the prefix is upper-cased; the number is bound as given.
    const QString prefix = number.left(2).toUpper();
    // Table and column names come from the literals below, while the number stays a bound value.
    // For CJ the price column becomes x.jh_dj, read from jxc_jhsp by j_sn. The value is added only
    // when the lambda runs.
    const auto lines = [&](const QString &p, const QString &table, const QString &key) {
        params << number;
        return QStringLiteral("select x.g_sn, g.g_name, g.dw_name, g.gg_name, g.color_name, x.%1_dj as dj, "
                              "x.%1_sl as sl, x.%1_zje as zje, x.%1_tax as tax, x.%1_je as je, x.%1_taxdj as taxdj, "
                              "x.%1_taxje as taxje from %2 x left join jxc_goods g on g.g_sn = x.g_sn "
                              "where x.%3 = ? order by x.id")
            .arg(p, table, key);
    };
    if (prefix == QLatin1String("CJ"))
        return lines(QStringLiteral("jh"), QStringLiteral("jxc_jhsp"), QStringLiteral("j_sn"));
    if (prefix == QLatin1String("CT"))
        return lines(QStringLiteral("th"), QStringLiteral("jxc_thsp"), QStringLiteral("gl_djh"));
    // Nothing has been bound at this point, so the caller gets an empty statement and unchanged
    // params.
    return {};
}

QString buyerGoodsDetailSql(const BuyerFilter &f, Params &params)
{
    return QStringLiteral("select l.*") + buyerLedger(f, params) + QStringLiteral(" order by l.gl_kdrq, l.id");
}

QString buyerGoodsSummarySql(const BuyerFilter &f, Params &params)
{
    // Grouping by handler too means goods bought by two people appear as two rows.
    return QStringLiteral("select l.g_sn, l.u_name, ") + kGoodsTotals + buyerLedger(f, params)
           + QStringLiteral(" group by l.g_sn, l.u_name order by l.g_sn, l.u_name");
}

} // namespace statistics
