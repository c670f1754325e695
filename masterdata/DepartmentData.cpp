// Departments: saving with the rename carried into the stock ledger, the delete test and
// the callers' department combos.
#include "masterdata/DepartmentData.h"

#include "common/BillNo.h"
#include "frame/Combos.h"
#include "common/TextUtil.h"
#include "database/Database.h"

#include <QComboBox>

namespace departments {

// A name of blanks counts as empty, because the saving functions trim it. They don't repeat this
// test, so the caller runs it first.
QString nameRefusal(const QString &name)
{
    return name.trimmed().isEmpty() ? QStringLiteral("部门名称必须填写！") : QString();
}

QString addDepartment(Database &db, const QString &name)
{
    Transaction tx(db);
    // The code is taken inside the transaction that inserts the row, so the two steps stay
    // together.
    const QString sn = GetNextSn(db, QStringLiteral("jxc_dept"), QStringLiteral("de_sn"));
    db.insert(QStringLiteral("jxc_dept"),
              {{QStringLiteral("de_sn"), sn}, {QStringLiteral("de_name"), SafeSQLText(name.trimmed())}});
    tx.commit();
    return sn;
}

void renameDepartment(Database &db, qint64 id, const QString &name)
{
    Transaction tx(db);
    // Read before the update, because the ledger rows are found by the old name. An id that no
    // longer exists ends the call without a change.
    const auto row = db.one(QStringLiteral("select de_sn, de_name from jxc_dept where id = ?"), {id});
    if (!row)
        return;
    const QString newName = SafeSQLText(name.trimmed());
    db.exec(QStringLiteral("update jxc_dept set de_name = ? where id = ?"), {newName, id});
    // Code and old name must both match: a ledger row with the same code under another name keeps
    // that name.
    db.exec(QStringLiteral("update jxc_goodslist_data set ghs_name = ? where ghs_sn = ? and ghs_name = ?"),
            {newName, row->text(QStringLiteral("de_sn")), row->text(QStringLiteral("de_name"))});
    tx.commit();
}

// The built-in department is known by its code, not its row id, and is refused even when unused.
// For others a single jxc_yyfy row is enough to refuse. deleteDepartment() doesn't ask this
// itself.
QString deleteRefusal(Database &db, qint64 id)
{
    const QString sn = db.text(QStringLiteral("select de_sn from jxc_dept where id = ?"), {id});
    if (sn == BuiltInDeptSn)
        return QStringLiteral("该部门是系统内置部门，不能删除！");
    if (db.one(QStringLiteral("select id from jxc_yyfy where de_sn = ? limit 1"), {sn}))
        return QStringLiteral("该部门已经在使用，不能删除！");
    return {};
}

void deleteDepartment(Database &db, qint64 id) { db.exec(QStringLiteral("delete from jxc_dept where id = ?"), {id}); }

void fillDepartmentCombo(QComboBox *combo)
{
    // A where that holds for every row, so that the "-1" item follows the departments.
    FillCxComboWithCodesWhere(combo, QStringLiteral("jxc_dept"), QStringLiteral("de_name"), QStringLiteral("de_sn"),
                              QStringLiteral("id"), QStringLiteral("where 1 = 1"), {}, AddNewItem);
}

namespace {
// The list is built on first use, so a caller may register at any time, even during static
// initialization. It is returned by reference so that registerCaller() can extend it, while
// callerCodes() hands out a copy.
QStringList &codes()
{
    static QStringList list{QStringLiteral("fyjsr_add"), QStringLiteral("fyjsr_add1")};
    return list;
}
} // namespace

QStringList callerCodes() { return codes(); }

// Empty and known flags are passed over, so registering at each opening of a window doesn't make
// the list grow.
void registerCaller(const QString &callerFlag)
{
    if (!callerFlag.isEmpty() && !codes().contains(callerFlag))
        codes() << callerFlag;
}

} // namespace departments
