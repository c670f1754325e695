// Operators and roles: the checks and writes of the operator list, its dialogs, the role
// list and the role editor. The built-in administrator operator and role, both "100001",
// are protected, and only an operator of that role may hand it out.
#pragma once
#include <QString>
#include <QStringList>

class Database;

namespace admin {

// The code of the built-in administrator operator and of the administrator role.
inline const QString kAdministrator = QStringLiteral("100001");

// What an operator dialog holds when "确定(F5)" is pressed.
struct OperatorInput {
    QString name;
    QString roleSn;
    QString password; // as typed; empty keeps the stored one when modifying
    QString password2;
    double zeroAmount = 0; // "抹零金额"
    bool posChief = false; // "POS柜长"
    bool disabled = false; // "停用" (modify only)
};

// The statement of the operator list (enabled first, then in row order).
QString operatorListSql();

// Each returns the refusal shown to the operator ("" when the row was written). The
// acting role is the signed-in operator's: only the administrator role gives role
// "100001" or changes an operator holding it.
QString addOperator(Database &db, const OperatorInput &in, const QString &actingRoleSn);
QString modifyOperator(Database &db, qint64 id, const OperatorInput &in, const QString &actingRoleSn);
QString deleteOperatorRefusal(Database &db, const QString &sn);
void deleteOperator(Database &db, const QString &sn);

// The copy buffer of the operator list.
struct OperatorCopy {
    bool taken = false;
    QString name; // "复制 " + the copied operator's name
    QString roleSn;
    QString storedPassword;
    double zeroAmount = 0;
};
// Refusal or "" with the copy filled.
QString copyOperator(Database &db, const QString &sn, const QString &actingRoleSn, OperatorCopy &copy);
// Appends the copy under the next code; refusal or "".
QString pasteOperator(Database &db, const OperatorCopy &copy, const QString &actingRoleSn);

// Replaces the entry equal to oldName in every warehouse's operator list ("A,C,").
void renameInWarehouseLists(Database &db, const QString &oldName, const QString &newName);

// The seven flag strings of a role, in catalogue group order.
using RoleFlags = QStringList;
QString addRole(Database &db, const QString &name, const RoleFlags &flags);
QString modifyRole(Database &db, qint64 id, const QString &name, const RoleFlags &flags);
QString deleteRoleRefusal(Database &db, const QString &roleSn);
void deleteRole(Database &db, const QString &roleSn);

} // namespace admin
