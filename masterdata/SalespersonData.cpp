// Salespersons: their documents, totals, remark and log.
#include "masterdata/SalespersonData.h"

#include "common/Session.h"
#include "common/SystemParams.h"
#include "common/TextUtil.h"
#include "database/Rounding.h"

namespace salesperson {

namespace {

// Builds the statements behind a salesperson's staff list, documents, ledger lines and log, and
// writes his remark and log entries. The statement functions run nothing themselves: they return
// SQL with its parameters in placeholder order, and the caller executes it. The document list is
// assembled from a fixed table of sources, one union branch per kind. Session and system settings
// decide how far an operator outside the administrator role can see, in the staff list and the
// document list each by its own switch. The totals ignore those limits.
bool boundToWarehouses() { return WarehouseBindingOn == QLatin1String("1") && CurRoleSn != AdminRoleSn; }

// One kind of the document list. Table and column names come from the fixed list below.
struct DocumentSource {
    // Chinese text, so it is decoded as UTF-8, while the table and column names are read as
    // Latin-1.
    const char *kind;
    // Sort key that keeps the kinds grouped in the combined list.
    int dsort;
    const char *table;
    const char *number;
    const char *due;
    const char *paid;
    const char *status;
    const char *partnerJoin; // the partner's table joined by its code
    const char *partnerName;
};

// Each entry yields one branch of documentsStatement, so all of them must supply the same roles in
// the same order. These strings become SQL text and must stay constants.
const DocumentSource Sources[] = {
    {"采购进货", 1, "jxc_jhd", "j_sn", "j_yfje", "j_sfje", "j_status", "jxc_ghsxx p on p.ghs_sn = a.ghs_sn",
     "p.ghs_name"},
    {"采购退货", 2, "jxc_thd", "gl_djh", "th_yfje", "th_sfje", "th_status", "jxc_ghsxx p on p.ghs_sn = a.ghs_sn",
     "p.ghs_name"},
    {"商品销售", 4, "jxc_lsxsd", "gl_djh", "ls_yfje", "ls_sfje", "ls_status", "jxc_hyxx p on p.hy_sn = a.kh_sn",
     "p.hy_name"},
    {"销售退货", 5, "jxc_xsthd", "gl_djh", "th_yfje", "th_sfje", "th_status", "jxc_hyxx p on p.hy_sn = a.kh_sn",
     "p.hy_name"},
};

} // namespace

Statement staffStatement()
{
    // The pattern looks for the operator's code followed by a comma, so the last entry of a ck_asn
    // list needs its trailing comma to be found.
    if (IsTrue(OwnScopeOn) && CurRoleSn != AdminRoleSn)
        return {QStringLiteral("select * from jxc_user where ck_sn = '-1' or ck_sn in "
                               "(select ck_sn from jxc_ckxx where ck_asn like ?) order by id"),
                {QLatin1Char('%') + CurAdminSn + QStringLiteral(",%")}};
    return {QStringLiteral("select * from jxc_user order by id"), {}};
}

Statement documentsStatement(const QString &staffSn)
{
    const bool bound = boundToWarehouses();
    Statement s;
    for (const DocumentSource &d : Sources) {
        if (!s.sql.isEmpty())
            s.sql += QStringLiteral(" union all ");
        // The multi-argument arg fills all markers in one pass, so inserted names are not searched
        // for markers again. The staff code stays a bound parameter.
        s.sql +=
            QStringLiteral("select a.%1 as djh, c.ck_name as ck_name, a.%2 as yfje, a.%3 as sfje, u.u_name as u_name, "
                           "'%4' as zflx, %5 as dsort, %6 as partner_name from %7 a "
                           "join jxc_user u on u.u_sn = a.u_sn left join jxc_ckxx c on c.ck_sn = a.ck_sn "
                           "left join %8 where a.u_sn = ? and a.%9 = 1")
                .arg(QString::fromLatin1(d.number), QString::fromLatin1(d.due), QString::fromLatin1(d.paid),
                     QString::fromUtf8(d.kind), QString::number(d.dsort), QString::fromLatin1(d.partnerName),
                     QString::fromLatin1(d.table), QString::fromLatin1(d.partnerJoin), QString::fromLatin1(d.status));
        // Parameters are positional: each branch adds the staff code first and then, if bound, the
        // warehouse pattern, just as its question marks appear.
        s.params << staffSn;
        if (bound) {
            // Testing c.ck_asn also drops documents without a matching warehouse, which the left
            // join alone would keep.
            s.sql += QStringLiteral(" and c.ck_asn like ?");
            s.params << QLatin1Char('%') + CurAdminSn + QStringLiteral(",%");
        }
    }
    // Placed after the last branch, the order applies to the whole union.
    s.sql += QStringLiteral(" order by dsort, djh");
    return s;
}

Statement linesStatement(const QString &billNo)
{
    // The inner join leaves out lines whose goods code is no longer in jxc_goods.
    return {QStringLiteral(
                "select a.g_sn, b.g_name, b.dw_name, a.gl_dj as dj, a.gl_sl as sl, a.gl_je as je, a.gl_tax as tax, "
                "a.gl_taxdj as taxdj, a.gl_taxje as taxje, a.gl_zje as zje from jxc_goodslist a "
                "join jxc_goods b on b.g_sn = a.g_sn where a.gl_djh = ? order by a.id"),
            {billNo}};
}

Totals totals(Database &db, const QString &staffSn)
{
    const Params p{staffSn};
    const auto sum = [&](const char *sql) { return db.number(QString::fromLatin1(sql), p); };
    Totals t;
    // Returns are stored negated, so adding them subtracts: receipts of 1000 and returns of -200
    // give 800. The coalesce makes a staff member without documents count as 0.
    t.purchase = R(sum("select coalesce(sum(j_yfje), 0) from jxc_jhd where u_sn = ?")
                       + sum("select coalesce(sum(th_yfje), 0) from jxc_thd where u_sn = ?"),
                   8);
    t.sales = R(sum("select coalesce(sum(ls_yfje), 0) from jxc_lsxsd where u_sn = ?")
                    + sum("select coalesce(sum(th_yfje), 0) from jxc_xsthd where u_sn = ?"),
                8);
    return t;
}

QString totalText(double value)
{
    // Two fixed decimals guarantee a point, which stops the loop below from eating zeros of the
    // whole part: 100.00 becomes "100." and then "100", and 12.50 becomes "12.5".
    QString t = QString::number(R(value, 2), 'f', 2);
    while (t.endsWith(QLatin1Char('0')))
        t.chop(1);
    if (t.endsWith(QLatin1Char('.')))
        t.chop(1);
    // A tiny negative total such as -0.001 can round to "-0.00", which the trimming turns into
    // "-0".
    return t == QLatin1String("-0") ? QStringLiteral("0") : t;
}

void saveRemark(Database &db, qint64 staffId, const QString &text)
{
    db.exec(QStringLiteral("update jxc_user set u_note = ? where id = ?"), {text.trimmed(), staffId});
}

QString logRefusal(const QString &content)
{
    return content.trimmed().isEmpty() ? QStringLiteral("日志内容必须填写！") : QString();
}

// Empty content is not turned down here; the caller asks logRefusal first.
void addLogEntry(Database &db, const QString &staffSn, const QString &date, const QString &content)
{
    db.insert(QStringLiteral("jxc_ywyrz"), {{QStringLiteral("rz_rq"), date},
                                            {QStringLiteral("rz_note"), SafeNameText(content.trimmed())},
                                            {QStringLiteral("u_sn"), staffSn}});
}

// Only date and text change; the entry stays with its staff member and keeps its place in the log.
void modifyLogEntry(Database &db, qint64 id, const QString &date, const QString &content)
{
    db.exec(QStringLiteral("update jxc_ywyrz set rz_rq = ?, rz_note = ? where id = ?"),
            {date, SafeNameText(content.trimmed()), id});
}

void deleteLogEntry(Database &db, qint64 id) { db.exec(QStringLiteral("delete from jxc_ywyrz where id = ?"), {id}); }

Statement logStatement(const QString &staffSn)
{
    return {QStringLiteral("select * from jxc_ywyrz where u_sn = ? order by id"), {staffSn}};
}

} // namespace salesperson
