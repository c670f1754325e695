// Operators and roles.
#include "shell/OperatorAdmin.h"

#include "common/BillNo.h"
#include "common/Rights.h"
#include "common/TextUtil.h"
#include "database/Database.h"
#include "database/Rounding.h"
#include "shell/OperatorPassword.h"

#include <cmath>

namespace admin {
namespace {

// Adds, changes, copies and deletes operators (jxc_admin) and roles (jxc_role). Functions that
// return a text give the refusal to show, or an empty string when there is none, and they check
// before they write. Deleting takes two calls: the refusal function must be asked first, because
// the delete itself tests nothing. Copying fills an OperatorCopy that the caller keeps until
// pasting. An operator's name is also stored in the warehouse lists, so a rename has to be carried
// over there.
const QString kOnlyAdministrator = QStringLiteral("只有系统管理员才能设置系统管理员角色的操作员！");

QString mappedName(const QString &typed) { return SafeNameText(typed.trimmed()); }

// The column name is joined into the statement and must be a fixed text from this code; only the
// key is bound.
QString roleOf(Database &db, const QString &column, const QVariant &key)
{
    return db.text(QStringLiteral("select r_sn from jxc_admin where ") + column + QStringLiteral(" = ?"), {key});
}

// The checks both operator dialogs make before writing, in the order the operator meets them.
QString checkInput(Database &db, const OperatorInput &in, qint64 ownId, const QString &oldRoleSn,
                   const QString &actingRoleSn)
{
    // The checks use the mapped name, because that is the text stored and compared with the other
    // rows.
    const QString name = mappedName(in.name);
    if (name.isEmpty())
        return QStringLiteral("用户名称必须填写！");
    if (name.size() > 16)
        return QStringLiteral("用户名称不能超过16个字！");
    if (in.password.trimmed() != in.password2.trimmed())
        return QStringLiteral("两次密码输入不一致！");
    // NaN and infinity are refused first; 999999.99 passes and 1000000 does not, with either sign.
    if (!std::isfinite(in.zeroAmount) || std::abs(in.zeroAmount) >= 1e6)
        return QStringLiteral("抹零金额不正确，请重新输入！");
    // The operator's own row is left out, so that saving without a new name is no duplicate. A new
    // operator passes -1, as it has no row yet.
    if (!db.text(QStringLiteral("select a_sn from jxc_admin where a_name = ? and id <> ?"), {name, ownId}).isEmpty())
        return QStringLiteral("用户名称不能重复！");
    if (in.roleSn.isEmpty()
        || db.text(QStringLiteral("select r_sn from jxc_role where r_sn = ?"), {in.roleSn}).isEmpty())
        return QStringLiteral("所属角色必须选择！");
    // Both the new and the old role are tested: other roles can neither give the administrator
    // role nor change an operator who has it.
    if (actingRoleSn != kAdministrator && (in.roleSn == kAdministrator || oldRoleSn == kAdministrator))
        return kOnlyAdministrator;
    return {};
}

QString storedPassword(const QString &typed) { return OperatorPassword::hash(OperatorPassword::normalise(typed)); }

} // namespace

QString operatorListSql()
{
    // The join hides operators whose role row is missing, which is one reason why a role in use
    // must not be deleted. Rows with a_jyt 0 come before those with 1.
    return QStringLiteral("select a.*,b.r_name from jxc_admin a,jxc_role b where a.r_sn=b.r_sn order by a.a_jyt,a.id");
}

QString addOperator(Database &db, const OperatorInput &in, const QString &actingRoleSn)
{
    if (const QString refusal = checkInput(db, in, -1, QString(), actingRoleSn); !refusal.isEmpty())
        return refusal;
    Transaction tx(db);
    // The new number is taken inside the transaction that inserts it, so that both belong to one
    // step.
    db.insert(QStringLiteral("jxc_admin"),
              {{QStringLiteral("a_sn"), GetNextSn(db, QStringLiteral("jxc_admin"), QStringLiteral("a_sn"))},
               {QStringLiteral("a_name"), mappedName(in.name)},
               {QStringLiteral("r_sn"), in.roleSn},
               {QStringLiteral("a_zreoje"), R(in.zeroAmount, 2)},
               {QStringLiteral("a_pwd"), storedPassword(in.password)},
               {QStringLiteral("a_pos"), in.posChief ? 1 : 0},
               {QStringLiteral("a_jy"), 0},
               {QStringLiteral("a_jyt"), 0}});
    tx.commit();
    return {};
}

QString modifyOperator(Database &db, qint64 id, const OperatorInput &in, const QString &actingRoleSn)
{
    const auto row = db.one(QStringLiteral("select a_sn, a_name, r_sn from jxc_admin where id = ?"), {id});
    if (!row)
        return QStringLiteral("该操作员已不存在！");
    const QString sn = row->text(QStringLiteral("a_sn"));
    // A copy, because the role and the disabled state may have to be replaced before the checks
    // see them.
    OperatorInput checked = in;
    // The built-in operator keeps its role and stays enabled: the dialog locks both.
    if (sn == kAdministrator) {
        checked.roleSn = row->text(QStringLiteral("r_sn"));
        checked.disabled = false;
    }
    // The stored role is passed as the old one, so a dialog input cannot hide that the operator is
    // an administrator now.
    if (const QString refusal = checkInput(db, checked, id, row->text(QStringLiteral("r_sn")), actingRoleSn);
        !refusal.isEmpty())
        return refusal;
    const QString oldName = row->text(QStringLiteral("a_name"));
    const QString name = mappedName(checked.name);
    Transaction tx(db);
    // Both a_jy and a_jyt follow the disabled switch, so saving a pasted operator as enabled also
    // sets its a_jyt from 1 to 0.
    db.exec(QStringLiteral("update jxc_admin set a_name=?, r_sn=?, a_zreoje=?, a_pos=?, a_jy=?, a_jyt=? where id=?"),
            {name, checked.roleSn, R(checked.zeroAmount, 2), checked.posChief ? 1 : 0, checked.disabled ? 1 : 0,
             checked.disabled ? 1 : 0, id});
    // An empty password means "keep the old one". Looking at the first entry is enough, since
    // checkInput has made sure that both agree.
    if (!checked.password.trimmed().isEmpty())
        db.exec(QStringLiteral("update jxc_admin set a_pwd=? where id=?"), {storedPassword(checked.password), id});
    // This runs before the commit, so the new name and the lists belong together. The function
    // opens a Transaction of its own inside this one.
    if (name != oldName)
        renameInWarehouseLists(db, oldName, name);
    tx.commit();
    return {};
}

// Purchase and sales rows are searched by the operator's name, not by number. This test comes
// first, so the built-in operator with bills gets the message about its business and not the one
// about being built in.
QString deleteOperatorRefusal(Database &db, const QString &sn)
{
    const QString name = db.text(QStringLiteral("select a_name from jxc_admin where a_sn = ?"), {sn});
    if (!db.text(QStringLiteral("select j_sn from jxc_jhd where a_name = ? limit 1"), {name}).isEmpty()
        || !db.text(QStringLiteral("select gl_djh from jxc_lsxsd where a_name = ? limit 1"), {name}).isEmpty())
        return QStringLiteral("该操作员已发生过业务，不能删除！");
    if (sn == kAdministrator)
        return QStringLiteral("内置系统管理员不能删除！");
    return {};
}

void deleteOperator(Database &db, const QString &sn)
{
    db.exec(QStringLiteral("delete from jxc_admin where a_sn = ?"), {sn});
}

QString copyOperator(Database &db, const QString &sn, const QString &actingRoleSn, OperatorCopy &copy)
{
    const auto row = db.one(QStringLiteral("select a_name, r_sn, a_pwd, a_zreoje from jxc_admin where a_sn = ?"), {sn});
    // An operator that is gone gives no message, and copy stays as it was; callers tell by
    // copy.taken.
    if (!row)
        return {};
    if (actingRoleSn != kAdministrator && row->text(QStringLiteral("r_sn")) == kAdministrator)
        return kOnlyAdministrator;
    copy.taken = true;
    copy.name = QStringLiteral("复制 ") + row->text(QStringLiteral("a_name"));
    copy.roleSn = row->text(QStringLiteral("r_sn"));
    // The password is carried over in its stored form and must not be hashed again when pasting.
    copy.storedPassword = row->text(QStringLiteral("a_pwd"));
    copy.zeroAmount = row->num(QStringLiteral("a_zreoje"));
    return {};
}

QString pasteOperator(Database &db, const OperatorCopy &copy, const QString &actingRoleSn)
{
    if (!copy.taken)
        return {};
    // Tested again here, because the copy may be pasted under another acting role than the one it
    // was taken with.
    if (actingRoleSn != kAdministrator && copy.roleSn == kAdministrator)
        return kOnlyAdministrator;
    Transaction tx(db);
    const QString sn = GetNextSn(db, QStringLiteral("jxc_admin"), QStringLiteral("a_sn"));
    // The new number makes the name differ on each paste: a copy of "A" pasted with number 12
    // becomes "复制 A12".
    const QString name = SafeNameText(copy.name + sn);
    // Returning here leaves the transaction without a commit; nothing has been written by then.
    if (!db.text(QStringLiteral("select a_sn from jxc_admin where a_name = ?"), {name}).isEmpty())
        return QStringLiteral("用户名称不能重复！");
    // Yes/no columns are never left empty. The pasted operator stays off the sign-in list
    // (a_jyt 1) until it has been saved once in the modify dialog, as before.
    db.insert(QStringLiteral("jxc_admin"), {{QStringLiteral("a_sn"), sn},
                                            {QStringLiteral("a_name"), name},
                                            {QStringLiteral("r_sn"), copy.roleSn},
                                            {QStringLiteral("a_pwd"), copy.storedPassword},
                                            {QStringLiteral("a_zreoje"), R(copy.zeroAmount, 2)},
                                            {QStringLiteral("a_pos"), 0},
                                            {QStringLiteral("a_jy"), 0},
                                            {QStringLiteral("a_jyt"), 1}});
    tx.commit();
    return {};
}

// Replaces the name in the comma-separated ck_aname lists. The search expects a comma after each
// name, the last one included, and only narrows the rows down: looking for "Li" also finds "Ali,".
void renameInWarehouseLists(Database &db, const QString &oldName, const QString &newName)
{
    Transaction tx(db);
    const Rows rows = db.query(QStringLiteral("select id, ck_aname from jxc_ckxx where ck_aname like ?"),
                               {QLatin1Char('%') + oldName + QStringLiteral(",%")});
    for (const Row &r : rows) {
        // The split keeps the empty part after the last comma, so joining restores it: "A,B," with
        // A renamed to X becomes "X,B,".
        QStringList names = r.text(QStringLiteral("ck_aname")).split(QLatin1Char(','));
        bool changed = false;
        // Whole entries are compared, so "Ali" stays when "Li" is renamed, and a row without a
        // real match is not written.
        for (QString &n : names)
            if (n == oldName) {
                n = newName;
                changed = true;
            }
        if (changed)
            db.exec(QStringLiteral("update jxc_ckxx set ck_aname = ? where id = ?"),
                    {names.join(QLatin1Char(',')), r.value(QStringLiteral("id"))});
    }
    tx.commit();
}

namespace {

// Expects a name that is already trimmed and mapped, and like checkInput leaves out the row being
// changed, with -1 for a new role.
QString checkRole(Database &db, const QString &name, const RoleFlags &flags, qint64 ownId)
{
    if (name.isEmpty())
        return QStringLiteral("角色名称必须填写！");
    if (name.size() > 16)
        return QStringLiteral("角色名称不能超过16个字！");
    // One flag text is needed for each group of the catalogue; with fewer or more, the parameters
    // would no longer match the columns in the statements below.
    if (flags.size() != RightsCatalogue().size())
        return QStringLiteral("角色权限不完整！");
    if (!db.text(QStringLiteral("select r_sn from jxc_role where r_name = ? and id <> ?"), {name, ownId}).isEmpty())
        return QStringLiteral("角色名称已经存在，请重新输入！");
    return {};
}

Params flagParams(const RoleFlags &flags)
{
    Params p;
    for (const QString &f : flags)
        p << f;
    return p;
}

} // namespace

QString addRole(Database &db, const QString &typedName, const RoleFlags &flags)
{
    const QString name = mappedName(typedName);
    if (const QString refusal = checkRole(db, name, flags, -1); !refusal.isEmpty())
        return refusal;
    Transaction tx(db);
    // Number, name and then the flags must give the nine placeholders in column order, so the
    // catalogue needs seven groups, in the order cggl to qtcz.
    Params p{GetNextSn(db, QStringLiteral("jxc_role"), QStringLiteral("r_sn")), name};
    p += flagParams(flags);
    db.exec(QStringLiteral("insert into jxc_role (r_sn, r_name, cggl, xsgl, kcgl, wlzk, tjgl, rcgl, qtcz) "
                           "values (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            p);
    tx.commit();
    return {};
}

QString modifyRole(Database &db, qint64 id, const QString &typedName, const RoleFlags &flags)
{
    const QString name = mappedName(typedName);
    // The built-in role is recognised by its stored number, not by its name, and is refused before
    // the input is looked at.
    if (db.text(QStringLiteral("select r_sn from jxc_role where id = ?"), {id}) == kAdministrator)
        return QStringLiteral("系统管理员不能修改！");
    if (const QString refusal = checkRole(db, name, flags, id); !refusal.isEmpty())
        return refusal;
    Params p{name};
    p += flagParams(flags);
    // The id goes last because its placeholder stands in the where clause, after the name and the
    // flags.
    p << id;
    db.exec(QStringLiteral(
                "update jxc_role set r_name=?, cggl=?, xsgl=?, kcgl=?, wlzk=?, tjgl=?, rcgl=?, qtcz=? where id=?"),
            p);
    return {};
}

QString deleteRoleRefusal(Database &db, const QString &roleSn)
{
    // Asks for an operator with this role; any hit returns the role number itself, so a text that
    // is not empty means the role is in use.
    if (!roleOf(db, QStringLiteral("r_sn"), roleSn).isEmpty())
        return QStringLiteral("该角色已在使用，不能删除！");
    // Still needed after the test above, for the case that no operator has the built-in role.
    if (roleSn == kAdministrator)
        return QStringLiteral("系统管理员不能删除！");
    return {};
}

void deleteRole(Database &db, const QString &roleSn)
{
    db.exec(QStringLiteral("delete from jxc_role where r_sn = ?"), {roleSn});
}

} // namespace admin
