// Statements of the sales listing by salesperson.
#include "statistics/YwySales.h"

#include "common/SalesDocuments.h"
#include "database/LikePattern.h"

namespace ywysales {
namespace {

// The warehouse restriction of a bound operator on the row's warehouse code.
QString boundWarehouse(const Filter &f, const QString &warehouse, Params &params)
{
    // Returns no text and adds no parameter, so placeholders and values stay in step.
    if (f.boundOperator.isEmpty())
        return {};
    // The comma ends the code, so operator "12" is not found in a list that holds "123,".
    params << LikeContains(f.boundOperator + QLatin1Char(','));
    return QStringLiteral(" and exists (select 1 from jxc_ckxx c where c.ck_sn = ") + warehouse
           + QStringLiteral(" and c.ck_asn like ? escape '\\')");
}

QString equals(const QString &column, const QString &value, Params &params)
{
    // An empty value means no restriction. Only the value is bound; the column name goes into the
    // SQL as it is and must be a constant of this code.
    if (value.isEmpty())
        return {};
    params << value;
    return QStringLiteral(" and ") + column + QStringLiteral(" = ?");
}

// Sales and returns in one shape.
struct Kind {
    // `columns` must list the same fields in the same order for both kinds, because documentsSql
    // joins the two selects with a union, which matches columns by position. The other three name
    // the table and its status and date columns.
    const char *columns, *table, *status, *date;
};
// wfje is what is still open: 100 due, 60 paid, 5 discount and 20 in ls_hkje leave 15. Each part
// goes through coalesce, as a single NULL would make the whole difference NULL.
const Kind Sales{"d.gl_djh as djh, d.kh_sn, d.ck_sn, d.ls_xsrq as rq, d.ls_yfje as yfje, d.ls_sfje as sfje, "
                 "coalesce(d.ls_yfje, 0) - coalesce(d.ls_sfje, 0) - coalesce(d.ls_yhje, 0) - coalesce(d.ls_hkje, 0) "
                 "as wfje, d.ls_yhje as yhje, '销售付款' as fktype, d.u_sn, d.ls_note as dnote, d.a_name as aname, "
                 "d.gl_djh2, d.ls_th, '1' as dsort, d.ht_sn, d.ls_checker as checker, d.ls_chkrq as chkrq, "
                 "d.ls_hkje as hkje, d.ls_lr as lr",
                 "jxc_lsxsd", "ls_status", "ls_xsrq"};
// A return has no sale mark: NULL, where '' would not be a value of the integer column.
const Kind Returns{"d.gl_djh as djh, d.kh_sn, d.ck_sn, d.th_xsrq as rq, d.th_yfje as yfje, d.th_sfje as sfje, "
                   "coalesce(d.th_yfje, 0) - coalesce(d.th_sfje, 0) - coalesce(d.th_hkje, 0) as wfje, 0 as yhje, "
                   "'退货支出' as fktype, d.u_sn, d.th_note as dnote, d.a_name as aname, '' as gl_djh2, null as ls_th, "
                   "'2' as dsort, '' as ht_sn, d.th_checker as checker, d.th_chkrq as chkrq, d.th_hkje as hkje, "
                   "d.th_lr as lr",
                   "jxc_xsthd", "th_status", "th_xsrq"};

// Builds the select of one kind and appends its values to params without clearing, so that a
// second kind can follow in the same list.
QString documents(const Kind &k, const Filter &f, Params &params)
{
    // The date column stands in both bounds, and their two values are bound first because these
    // placeholders come first in the text.
    const QString date = QStringLiteral("d.") + QLatin1String(k.date);
    params << f.from << f.to;
    // The column list contains Chinese literals and needs fromUtf8; the table and column names are
    // plain ASCII.
    QString sql = QStringLiteral("select ") + QString::fromUtf8(k.columns)
                  + QStringLiteral(", h.kh_name as khname, h.kh_jm, h.kh_tele, u.u_name as uname, c0.ck_name as ckname "
                                   "from ")
                  + QLatin1String(k.table)
                  + QStringLiteral(" d left join jxc_khxx h on h.kh_sn = d.kh_sn left join jxc_user u on u.u_sn = "
                                   "d.u_sn left join jxc_ckxx c0 on c0.ck_sn = d.ck_sn where d.")
                  + QLatin1String(k.status) + QStringLiteral(" = 1 and ") + date + QStringLiteral(" >= ? and ") + date
                  + QStringLiteral(" <= ?");
    // One condition at a time: their values are bound in the order they stand.
    sql += boundWarehouse(f, QStringLiteral("d.ck_sn"), params);
    sql += equals(QStringLiteral("u.u_name"), f.staffName, params);
    sql += equals(QStringLiteral("d.kh_sn"), f.customerSn, params);
    sql += equals(QStringLiteral("c0.ck_name"), f.warehouseName, params);
    return sql;
}

// The sales and return rows of the ledger in the period, the restriction and the salesperson.
QString ledgerRows(const Filter &f, Params &params)
{
    // Appends to params, so each caller clears the list first. The text starts at "where" and
    // expects the ledger under the alias l.
    params << f.from << f.to;
    QString sql = QStringLiteral(" where l.gl_flag in ('xs', 'xt') and l.gl_kdrq >= ? and l.gl_kdrq <= ?");
    sql += boundWarehouse(f, QStringLiteral("l.ck_sn"), params);
    sql += equals(QStringLiteral("l.u_name"), f.staffName, params);
    return sql;
}

} // namespace

// Any kind other than the two document names, the empty one included, selects both. Sales come
// first in the SQL and so do their values. The union drops identical rows, but dsort differs
// between the kinds, so a sale is never merged with a return.
QString documentsSql(const Filter &f, Params &params, bool bySalesperson)
{
    params.clear();
    QStringList parts;
    if (f.kind != QStringLiteral("退货单"))
        parts << documents(Sales, f, params);
    if (f.kind != QStringLiteral("销售单"))
        parts << documents(Returns, f, params);
    return QStringLiteral("select * from (") + parts.join(QStringLiteral(" union ")) + QStringLiteral(") t order by ")
           + (bySalesperson ? QStringLiteral("t.uname, t.rq desc, t.djh desc") : QStringLiteral("t.rq desc, t.djh desc"));
}

QString documentLinesSql(const QString &number, Params &params)
{
    // Replaces whatever the list held, as the statement has a single placeholder.
    params = {number};
    return QStringLiteral("select l.id, l.gl_djh, l.g_sn, l.g_name, l.dw_name, g.gg_name, l.gl_cbj, l.gl_dj, l.gl_sl, "
                          "l.gl_zcb, l.gl_je, l.gl_tax, l.gl_taxdj, l.gl_taxje, l.gl_zje, l.gl_lr from jxc_goodslist l "
                          "left join jxc_goods g on g.g_sn = l.g_sn where l.gl_djh = ? order by l.id");
}

QString goodsTotalsSql(const Filter &f, Params &params)
{
    params.clear();
    // The sums are formed in the inner select and the goods joined afterwards, so the goods
    // columns need not be grouped. Goods missing from jxc_goods still keep their totals.
    return QStringLiteral("select t.*, g.g_name, g.dw_name, g.gg_name, g.color_name, g.g_sccs, g.g_bz, g.g_kc from "
                          "(select l.g_sn, l.u_name, sum(l.gl_sl) as sl, sum(l.gl_zje) as zje, sum(l.gl_lr) as lr, "
                          "sum(l.gl_je) as je, sum(l.gl_taxje) as taxje from jxc_goodslist l")
           + ledgerRows(f, params)
           + QStringLiteral(" group by l.g_sn, l.u_name) t left join jxc_goods g on g.g_sn = t.g_sn order by t.g_sn, "
                            "t.u_name");
}

QString goodsLinesSql(const Filter &f, const QString &goodsSn, Params &params)
{
    params.clear();
    // Built before goodsSn is added, because the goods placeholder stands after those of the
    // ledger conditions.
    const QString rows = ledgerRows(f, params);
    params << goodsSn;
    return QStringLiteral("select l.* from jxc_goodslist l") + rows
           + QStringLiteral(" and l.g_sn = ? order by l.gl_djh, l.id");
}

QString goodsDetailSql(const Filter &f, Params &params)
{
    params.clear();
    // A profit of 15 on an amount of 120 gives 12.5. An amount of zero or NULL takes the else
    // branch and gives 0, which avoids the division.
    QString sql = QStringLiteral("select l.*, case when l.gl_je <> 0 then R(l.gl_lr * 100.0 / l.gl_je, 2) else 0 end as "
                                 "lrl from jxc_goodslist l");
    // Appended in steps, each adding its text and values together; the kind conditions below bind
    // nothing, so they do not disturb the order.
    sql += ledgerRows(f, params);
    sql += equals(QStringLiteral("l.ghs_sn"), f.customerSn, params);
    sql += equals(QStringLiteral("l.ck_name"), f.warehouseName, params);
    // The kinds as the dialog names them; the ledger keeps its flags in lower case, and the
    // comparison ignores case.
    if (f.kind == QStringLiteral("销售单"))
        sql += QStringLiteral(" and l.gl_flag = 'XS'");
    else if (f.kind == QStringLiteral("退货单"))
        sql += QStringLiteral(" and l.gl_flag = 'XT'");
    sql += ContainsAnyCondition(f.goodsKey, {QStringLiteral("l.g_sn"), QStringLiteral("l.g_jm"), QStringLiteral("l.g_name")},
                                params);
    return sql + QStringLiteral(" order by l.gl_kdrq desc, l.gl_djh");
}

} // namespace ywysales
