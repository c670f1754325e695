// Staff, remarks and the goods' name lists.
#include "masterdata/StaffData.h"

#include "common/BillNo.h"
#include "common/Pinyin.h"
#include "common/TextUtil.h"
#include "database/Database.h"
#include "database/Rounding.h"

#include <QStringList>

namespace staff {

// Keeps three kinds of master data: staff, document remarks, and the goods' lists of units, sizes
// and colours. Callers first ask the refusal functions, which return a message or an empty text,
// and then call the writing functions, which do not repeat those checks. Adding draws the next
// code and inserts the row within one transaction. Staff names are also copied into other tables,
// so renaming someone has to update those copies, and the check before deleting searches partly by
// name and partly by code.
QString saveRefusal(Database &db, const StaffInput &in, qint64 excludeId)
{
    const QString n = in.name.trimmed();
    if (n.isEmpty())
        return QStringLiteral("员工姓名必须填写！");
    if (db.one(QStringLiteral("select id from jxc_user where u_name = ? and id <> ? limit 1"),
               {SafeNameText(n), excludeId}))
        return QStringLiteral("员工姓名不能重复！");
    return {};
}

// The percent sign is only removed, not applied: "5%" gives 5, not 0.05. Empty text or text that
// is not a number gives 0.
double commissionRate(const QString &text)
{
    QString t = text;
    t.remove(QLatin1Char('%'));
    return R(t.trimmed().toDouble(), 8);
}

namespace {
// Shared by addStaff and modifyStaff so that both store the same cleaned forms. modifyStaff puts
// the first part of each pair straight into its SQL, so these must remain fixed column names.
QVector<QPair<QString, QVariant>> columnsOf(const StaffInput &in)
{
    const QString n = in.name.trimmed();
    return {{QStringLiteral("u_name"), SafeNameText(n)},
            {QStringLiteral("u_jm"), SafeNameText(GetPYCodeAnsi(n))},
            {QStringLiteral("u_duty"), SafeNameText(in.duty.trimmed())},
            {QStringLiteral("u_tele"), SafeNameText(in.tele.trimmed())},
            {QStringLiteral("u_address"), SafeNameText(in.address.trimmed())},
            {QStringLiteral("u_note"), SafeNameText(in.note.trimmed())},
            {QStringLiteral("u_tc"), commissionRate(in.commission)},
            {QStringLiteral("u_cg"), in.purchasing ? 1 : 0},
            {QStringLiteral("u_xs"), in.sales ? 1 : 0},
            {QStringLiteral("u_kc"), in.stock ? 1 : 0}};
}
} // namespace

QString addStaff(Database &db, const StaffInput &in)
{
    Transaction tx(db);
    // Code and row belong to one transaction, so the code is taken and used as one step.
    QString sn = GetNextSn(db, QStringLiteral("jxc_user"), QStringLiteral("u_sn"));
    auto columns = columnsOf(in);
    columns.prepend({QStringLiteral("u_sn"), sn});
    // Starting values for columns that the input does not carry; modifyStaff leaves them alone.
    // Warehouse code "-1" means all warehouses.
    columns << QPair<QString, QVariant>{QStringLiteral("u_cgpl"), 0}
            << QPair<QString, QVariant>{QStringLiteral("u_xspl"), 0}
            << QPair<QString, QVariant>{QStringLiteral("ck_sn"), QStringLiteral("-1")}
            << QPair<QString, QVariant>{QStringLiteral("ck_name"), QStringLiteral("所有仓库")}
            << QPair<QString, QVariant>{QStringLiteral("u_jy"), 0}
            << QPair<QString, QVariant>{QStringLiteral("u_tcfs"), 0}
            << QPair<QString, QVariant>{QStringLiteral("u_zdlr"), 0}
            << QPair<QString, QVariant>{QStringLiteral("u_tctxt"), QStringLiteral("按销售额提成")};
    db.insert(QStringLiteral("jxc_user"), columns);
    tx.commit();
    return sn;
}

// Splitting keeps empty parts, so the trailing comma survives: in "a,b," renaming a to c gives
// "c,b,". Entries are compared whole and without regard to case.
QString renameInList(const QString &list, const QString &oldName, const QString &newName)
{
    QStringList entries = list.split(QLatin1Char(','));
    for (QString &e : entries)
        if (e.compare(oldName, Qt::CaseInsensitive) == 0)
            e = newName;
    return entries.join(QLatin1Char(','));
}

void modifyStaff(Database &db, qint64 id, const StaffInput &in)
{
    Transaction tx(db);
    // The old name must be fetched before the update, as it is the key for finding the copies.
    const QString oldName = db.text(QStringLiteral("select u_name from jxc_user where id = ?"), {id});
    QString sets;
    Params params;
    // Assignments and parameters grow in step, so each question mark meets its value; the id
    // follows last for the where clause.
    for (const auto &c : columnsOf(in)) {
        sets += (sets.isEmpty() ? QString() : QStringLiteral(", ")) + c.first + QStringLiteral(" = ?");
        params << c.second;
    }
    params << id;
    db.exec(QStringLiteral("update jxc_user set ") + sets + QStringLiteral(" where id = ?"), params);
    // Compared in the cleaned form that is stored; the raw input could differ from the old name
    // although nothing was renamed.
    const QString newName = SafeNameText(in.name.trimmed());
    if (newName != oldName) {
        const Params p{newName, oldName};
        // The names are kept in the data parts of the ledger and the cash journal.
        db.exec(QStringLiteral("update jxc_goodslist_data set u_name = ? where u_name = ?"), p);
        db.exec(QStringLiteral("update jxc_xjyh_data set u_name = ? where u_name = ?"), p);
        db.exec(QStringLiteral("update jxc_zcmx set u_name = ? where u_name = ?"), p);
        // Salesperson lists "a,b,": only whole entries equal to the old name change.
        for (const Row &c : db.query(QStringLiteral("select id, kh_uname from jxc_khxx where kh_uname like ?"),
                                     {QLatin1Char('%') + oldName + QStringLiteral(",%")})) {
            // The like only narrows the rows down: a search for "b," also finds "ab,".
            // renameInList then decides entry by entry.
            const QString before = c.text(QStringLiteral("kh_uname"));
            const QString after = renameInList(before, oldName, newName);
            // Rows that matched only on part of a longer name come back unchanged and are not
            // written.
            if (after != before)
                db.exec(QStringLiteral("update jxc_khxx set kh_uname = ? where id = ?"),
                        {after, c.value(QStringLiteral("id"))});
        }
    }
    tx.commit();
}

QString deleteRefusal(Database &db, qint64 id)
{
    const auto row = db.one(QStringLiteral("select u_sn, u_name from jxc_user where id = ?"), {id});
    // A missing row gives no refusal; deleting that id then removes nothing.
    if (!row)
        return {};
    const QString sn = row->text(QStringLiteral("u_sn"));
    const QString name = row->text(QStringLiteral("u_name"));
    if (sn == BuiltInStaffSn)
        return QStringLiteral("系统内置员工，不能删除！");
    // Some tables hold the staff name and others the code, hence the two keys. The searches by
    // name depend on modifyStaff carrying each rename into the booked rows. The chain stops at the
    // first hit.
    const bool busy = db.one(QStringLiteral("select id from jxc_goodslist where u_name = ? limit 1"), {name})
                      || db.one(QStringLiteral("select id from jxc_ysyfk where u_sn = ? limit 1"), {sn})
                      || db.one(QStringLiteral("select id from jxc_zcmx where u_name = ? limit 1"), {name})
                      || db.one(QStringLiteral("select id from jxc_yyfy where u_sn = ? limit 1"), {sn})
                      || db.one(QStringLiteral("select id from jxc_xjyh where u_name = ? limit 1"), {name});
    return busy ? QStringLiteral("该员工已发生过业务，不能删除！") : QString();
}

// Deletes without asking, so the caller must have checked deleteRefusal.
void deleteStaff(Database &db, qint64 id) { db.exec(QStringLiteral("delete from jxc_user where id = ?"), {id}); }

} // namespace staff

namespace remarks {

QString saveRefusal(Database &db, const QString &text, const QString &changingSn)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return QStringLiteral("备注信息必须填写！");
    // The text is compared in the cleaned form that saveRemark stores. The row being changed is
    // left out by its code; without the coalesce, a row with a null code would never count as a
    // duplicate.
    if (db.one(QStringLiteral("select id from jxc_djbz where dj_name = ? and coalesce(dj_sn, '') <> ? limit 1"),
               {SafeSQLText(t), changingSn}))
        return QStringLiteral("备注信息不能重复！");
    return {};
}

void saveRemark(Database &db, qint64 id, const QString &text)
{
    const QString stored = SafeSQLText(text.trimmed());
    // An id of 0 means a new remark, which gets its own code; any other id changes only the text
    // and keeps the code.
    if (id == 0) {
        Transaction tx(db);
        db.insert(QStringLiteral("jxc_djbz"),
                  {{QStringLiteral("dj_sn"), GetNextSn(db, QStringLiteral("jxc_djbz"), QStringLiteral("dj_sn"))},
                   {QStringLiteral("dj_name"), stored}});
        tx.commit();
    } else {
        db.exec(QStringLiteral("update jxc_djbz set dj_name = ? where id = ?"), {stored, id});
    }
}

void deleteRemark(Database &db, qint64 id) { db.exec(QStringLiteral("delete from jxc_djbz where id = ?"), {id}); }

} // namespace remarks

namespace namelists {

// Each list names its table, code column and name column; addName and deleteByCode work on any of
// them.
NameList units() { return {QStringLiteral("jxc_dw"), QStringLiteral("dw_sn"), QStringLiteral("dw_name")}; }
NameList sizes() { return {QStringLiteral("jxc_ggxh"), QStringLiteral("gg_sn"), QStringLiteral("gg_name")}; }
NameList colours() { return {QStringLiteral("jxc_color"), QStringLiteral("color_sn"), QStringLiteral("color_name")}; }

// Returns the new code, so the caller can refer to the entry without searching for it by name.
QString addName(Database &db, const NameList &list, const QString &name)
{
    Transaction tx(db);
    QString sn = GetNextSn(db, list.table, list.snColumn);
    db.insert(list.table, {{list.snColumn, sn}, {list.nameColumn, name.trimmed()}});
    tx.commit();
    return sn;
}

// Only the names are put into the SQL text; the code itself is bound as a parameter.
void deleteByCode(Database &db, const NameList &list, const QString &code)
{
    // Table and column names come from the fixed lists above.
    db.exec(QStringLiteral("delete from %1 where %2 = ?").arg(list.table, list.snColumn), {code});
}

} // namespace namelists
