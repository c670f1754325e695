// The list of audited sales and returns.
#include "common/SalesDocuments.h"

#include "database/LikePattern.h"

#include <cmath>

namespace {

// One kind's audited headers in the list's shape; the range on the chosen date column.
struct KindSelect {
    // Select list with aliases common to both kinds. The two lists must keep the same number and
    // order of columns, because "union all" matches them by position, not by name.
    const char *columns;
    const char *table;
    // Column that must be 1 for a header to be listed.
    const char *status;
    const char *documentDate;
    const char *auditDate;
};
// The open amount wfje is due less paid, discount and collected: 100 - 60 - 10 - 20 leaves 10.
// Each amount is coalesced because a single NULL would make the whole difference NULL.
const KindSelect Sales{
    "gl_djh, kh_sn, ck_sn, u_sn, a_name, ls_xsrq as rq, ls_yfje as yfje, ls_sfje as sfje, ls_yhje as yhje, "
    "ls_hkje as hkje, coalesce(ls_yfje, 0) - coalesce(ls_sfje, 0) - coalesce(ls_yhje, 0) - coalesce(ls_hkje, 0) "
    "as wfje, '商品销售' as gtype, ls_note as dnote, gl_djh2, ls_th, '1' as dsort, ls_checker as checker, "
    "ls_chkrq as chkrq, ls_lr",
    "jxc_lsxsd", "ls_status", "ls_xsrq", "ls_chkrq"};
// A return has no discount, second number or ls_th here, so 0, '' and null hold their places and
// keep the columns aligned with those of the sales.
const KindSelect Returns{
    "gl_djh, kh_sn, ck_sn, u_sn, a_name, th_xsrq as rq, th_yfje as yfje, th_sfje as sfje, 0 as yhje, "
    "th_hkje as hkje, coalesce(th_yfje, 0) - coalesce(th_sfje, 0) - coalesce(th_hkje, 0) as wfje, '顾客退货' as gtype, "
    "th_note as dnote, '' as gl_djh2, null as ls_th, '2' as dsort, th_checker as checker, th_chkrq as chkrq, "
    "th_lr as ls_lr",
    "jxc_xsthd", "th_status", "th_xsrq", "th_chkrq"};

// Appends its two bounds to params in the order of its placeholders, from before to. The chosen
// date column is also returned as ordq, by which the combined list is sorted.
QString select(const KindSelect &k, bool auditDate, const SalesDocumentFilter &f, Params &params)
{
    const QString date = QLatin1String(auditDate ? k.auditDate : k.documentDate);
    params << f.from << f.to;
    // The column list contains Chinese literals and needs the UTF-8 conversion; the table and
    // column names are plain ASCII.
    return QStringLiteral("select ") + QString::fromUtf8(k.columns) + QStringLiteral(", ") + date
           + QStringLiteral(" as ordq from ") + QLatin1String(k.table) + QStringLiteral(" where ")
           + QLatin1String(k.status) + QStringLiteral(" = 1 and ") + date + QStringLiteral(" >= ? and ") + date
           + QStringLiteral(" <= ?");
}

} // namespace

// Binds the same pattern once per column, so five columns add five parameters. An empty key adds
// neither text nor parameters. The column names go into the SQL as they are and must come from the
// code, not from user input.
QString ContainsAnyCondition(const QString &key, const QStringList &columns, Params &params)
{
    if (key.isEmpty())
        return {};
    QStringList parts;
    for (const QString &c : columns) {
        parts << c + QStringLiteral(" like ? escape '\\'");
        params << LikeContains(key);
    }
    // The parentheses keep the "or" terms together; without them a match in a later column would
    // bypass the conditions before it.
    return QStringLiteral(" and (") + parts.join(QStringLiteral(" or ")) + QLatin1Char(')');
}

// The alias replaces each %1. A sale of 100 with 10 discount, 60 paid and 20 collected owes, as
// 100 > 90. A return of -100 with -80 paid back is open, as -80 > -100.
QString SalesDocumentOwedCondition(const QString &a)
{
    // A sale owes while what is due exceeds discount, payment and collections; a return while
    // what was paid back and settled exceeds its (negative) amount due.
    return QStringLiteral("((%1.dsort = '1' and abs(coalesce(%1.yfje, 0)) > abs(coalesce(%1.yhje, 0) + "
                          "coalesce(%1.sfje, 0) + coalesce(%1.hkje, 0))) or (%1.dsort = '2' and coalesce(%1.sfje, 0) "
                          "+ coalesce(%1.hkje, 0) > coalesce(%1.yfje, 0)))")
        .arg(a);
}

// Must change together with SalesDocumentOwedCondition, or the list's filter and this row test
// would disagree.
bool SalesDocumentOwes(const Row &r)
{
    const double due = r.num(QStringLiteral("yfje")), paid = r.num(QStringLiteral("sfje")),
                 collected = r.num(QStringLiteral("hkje"));
    // Sizes are compared, so a sale with negative totals works too: due -50 with -20 paid still
    // owes, as 50 > 20.
    if (r.text(QStringLiteral("dsort")) == QLatin1String("1"))
        return std::abs(due) > std::abs(r.num(QStringLiteral("yhje")) + paid + collected);
    return paid + collected > due;
}

// Placeholders are positional, so each condition must append its parameters in the same order as
// its text. Both kinds with a search key give four dates and then five patterns.
QString SalesDocumentListSql(const SalesDocumentFilter &f, Params &params)
{
    params.clear();
    QStringList parts;
    // "xt" drops the sales and "xs" the returns; other values, "qk" included, take both. At least
    // one select therefore remains.
    if (f.kind != QLatin1String("xt"))
        parts << select(Sales, f.auditDate, f, params);
    if (f.kind != QLatin1String("xs"))
        parts << select(Returns, f.auditDate, f, params);
    // The left joins keep documents whose member, staff or warehouse row is missing. "where 1 = 1"
    // lets each later condition begin with " and".
    QString sql = QStringLiteral("select d.*, h.hy_name, h.hy_jm, u.u_name, c.ck_name from (")
                  + parts.join(QStringLiteral(" union all "))
                  + QStringLiteral(") d left join jxc_hyxx h on h.hy_sn = d.kh_sn left join jxc_user u on u.u_sn = "
                                   "d.u_sn left join jxc_ckxx c on c.ck_sn = d.ck_sn where 1 = 1");
    sql += ContainsAnyCondition(f.key,
                                {QStringLiteral("d.kh_sn"), QStringLiteral("h.hy_name"), QStringLiteral("h.hy_jm"),
                                 QStringLiteral("d.gl_djh"), QStringLiteral("d.dnote")},
                                params);
    if (f.kind == QLatin1String("qk"))
        sql += QStringLiteral(" and ") + SalesDocumentOwedCondition(QStringLiteral("d"));
    // The comma belongs to the search: operator 12 is found in "12,15," but not in "125,". A
    // document without a warehouse row has a NULL ck_asn and drops out.
    if (!f.boundOperatorSn.isEmpty()) {
        sql += QStringLiteral(" and c.ck_asn like ? escape '\\'");
        params << LikeContains(f.boundOperatorSn + QLatin1Char(','));
    }
    if (!f.warehouseSn.isEmpty()) {
        sql += QStringLiteral(" and d.ck_sn = ?");
        params << f.warehouseSn;
    }
    if (!f.operatorName.isEmpty()) {
        sql += QStringLiteral(" and d.a_name = ?");
        params << f.operatorName;
    }
    // dsort ascends in both directions, so sales precede returns on equal dates even in the
    // descending list.
    sql += f.ascending ? QStringLiteral(" order by d.ordq, d.dsort, d.gl_djh")
                       : QStringLiteral(" order by d.ordq desc, d.dsort, d.gl_djh desc");
    return sql;
}
