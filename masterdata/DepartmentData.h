// Data functions of the departments (jxc_dept) that expenses and income are booked against.
#pragma once
#include <QString>
#include <QStringList>

class Database;
class QComboBox;

namespace departments {

inline const QString BuiltInDeptSn = QStringLiteral("100001");
// The last item of a department combo, with code "-1": opens the department dialog.
inline const QString AddNewItem = QStringLiteral("添加新部门...");

// "部门名称必须填写！" for an empty name, else "".
QString nameRefusal(const QString &name);
// Adds a department under the next free code; returns the code.
QString addDepartment(Database &db, const QString &name);
// Renames the department and, in the same transaction, the stock-ledger rows that carry
// its code and its old name (rows of another counterparty under the same code keep theirs).
void renameDepartment(Database &db, qint64 id, const QString &name);
// The built-in department and departments named by expense or income rows stay; "" when
// the department may go.
QString deleteRefusal(Database &db, qint64 id);
void deleteDepartment(Database &db, qint64 id);

// Refills a department combo: one item per department in id order (text de_name, code
// de_sn), then AddNewItem with code "-1".
void fillDepartmentCombo(QComboBox *combo);

// The caller codes (CallerFlag) whose department combo the dialog refills on "确定":
// "fyjsr_add" (expense entry), "fyjsr_add1" (income entry) and those registered later.
// The caller registers its combo with CallerTargets under its code and the kind "comDept".
QStringList callerCodes();
void registerCaller(const QString &callerFlag);
inline const QString ComboKind = QStringLiteral("comDept");

} // namespace departments
