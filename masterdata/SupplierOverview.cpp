// The supplier overview without a window.
#include "masterdata/SupplierOverview.h"

#include "common/TextUtil.h"

namespace masterdata {

// Supplies what an overview of one supplier shows: documents, their lines, the account balance,
// the note and the contact log. The functions ending in Sql run nothing; they return the statement
// and append its values to params, so the caller must run both together and start with params that
// hold no other values. The rest work on the database directly.
QString overviewDocumentsSql(const QString &supplierSn, const QString &boundOperatorSn, Params &params)
{
    // The comma closes the code inside the comma-terminated list in ck_asn: "%1001,%" finds
    // "1001," but not "10012,".
    const QString bound = boundOperatorSn.isEmpty() ? QString() : QStringLiteral(" and c.ck_asn like ?");
    const QString boundValue = QLatin1Char('%') + boundOperatorSn + QStringLiteral(",%");
    // The values must follow the placeholders through both halves of the union: supplier,
    // operator, supplier, operator, or just the supplier twice when no operator is given.
    params << supplierSn;
    if (!bound.isEmpty())
        params << boundValue;
    params << supplierSn;
    if (!bound.isEmpty())
        params << boundValue;
    // Receipts first, returns after them.
    return QStringLiteral("select x.* from (select d.j_sn djh, d.j_yfje yfje, d.j_sfje sfje, '进货单' zflx, "
                          "u.u_name, c.ck_name, 1 dsort, d.id from jxc_jhd d join jxc_user u on u.u_sn = d.u_sn "
                          "join jxc_ckxx c on c.ck_sn = d.ck_sn where d.j_status = 1 and d.ghs_sn = ?")
           + bound
           + QStringLiteral(" union all select t.gl_djh, t.th_yfje, t.th_sfje, '退货单', u.u_name, c.ck_name, 2, "
                            "t.id from jxc_thd t join jxc_user u on u.u_sn = t.u_sn join jxc_ckxx c on "
                            "c.ck_sn = t.ck_sn where t.th_status = 1 and t.ghs_sn = ?")
           + bound + QStringLiteral(") x order by x.dsort, x.id");
}

QString overviewLinesSql(const QString &billNo, Params &params)
{
    // The prefix picks the pair of tables. Another number returns before params is touched, so the
    // caller can simply test for an empty statement.
    const bool receipt = billNo.startsWith(QLatin1String("CJ"));
    if (!receipt && !billNo.startsWith(QLatin1String("CT")))
        return {};
    params << billNo;
    // Both statements give their columns the same aliases, so one grid layout fits receipts and
    // returns. The left join keeps a line whose goods record is gone, with the name and unit null.
    if (receipt)
        return QStringLiteral("select l.g_sn, g.g_name, g.dw_name, l.jh_dj dj, l.jh_sl sl, l.jh_je je, l.jh_tax tax, "
                              "l.jh_taxdj taxdj, l.jh_taxje taxje, l.jh_zje zje from jxc_jhsp l left join jxc_goods g "
                              "on g.g_sn = l.g_sn where l.j_sn = ? order by l.id");
    return QStringLiteral("select l.g_sn, g.g_name, g.dw_name, l.th_dj dj, l.th_sl sl, l.th_je je, l.th_tax tax, "
                          "l.th_taxdj taxdj, l.th_taxje taxje, l.th_zje zje from jxc_thsp l left join jxc_goods g "
                          "on g.g_sn = l.g_sn where l.gl_djh = ? order by l.id");
}

double supplierAccountBalance(Database &db, const QString &supplierSn)
{
    // The outer select yields a row even when the supplier has no entries, and coalesce turns the
    // missing balance into 0.
    return db.number(QStringLiteral("select coalesce((select k_ljje from jxc_ysyfk where k_type = 'ghs' and "
                                    "k_ghskh = ? order by k_rq desc, id desc limit 1), 0)"),
                     {supplierSn});
}

QString supplierNote(Database &db, const QString &supplierSn)
{
    return db.text(QStringLiteral("select ghs_note from jxc_ghsxx where ghs_sn = ? order by id limit 1"), {supplierSn});
}

void saveSupplierNote(Database &db, const QString &supplierSn, const QString &note)
{
    db.exec(QStringLiteral("update jxc_ghsxx set ghs_note = ? where ghs_sn = ?"),
            {note.trimmed().left(200), supplierSn});
}

QString contactsSql(const QString &supplierSn, Params &params)
{
    params << supplierSn;
    return QStringLiteral("select l.id, l.lx_rq, l.lx_note, l.u_sn, u.u_name from jxc_ghslx l join jxc_user u on "
                          "u.u_sn = l.u_sn where l.ghs_sn = ? order by l.id");
}

QString contactRefusal(const Contact &c)
{
    // A note of blanks alone counts as empty. addContact and modifyContact do not repeat this
    // test.
    return c.note.trimmed().isEmpty() ? QStringLiteral("联系内容必须填写！") : QString();
}

qint64 addContact(Database &db, const QString &supplierSn, const Contact &c)
{
    return db.insert(QStringLiteral("jxc_ghslx"), {{QStringLiteral("lx_rq"), c.date},
                                                   {QStringLiteral("lx_note"), SafeNameText(c.note.trimmed())},
                                                   {QStringLiteral("u_sn"), c.staffSn},
                                                   {QStringLiteral("ghs_sn"), supplierSn}});
}

void modifyContact(Database &db, qint64 id, const Contact &c)
{
    // The supplier code is left out, so a changed contact stays with the supplier it was recorded
    // for.
    db.exec(QStringLiteral("update jxc_ghslx set lx_rq = ?, lx_note = ?, u_sn = ? where id = ?"),
            {c.date, SafeNameText(c.note.trimmed()), c.staffSn, id});
}

void deleteContact(Database &db, qint64 id) { db.exec(QStringLiteral("delete from jxc_ghslx where id = ?"), {id}); }

} // namespace masterdata
