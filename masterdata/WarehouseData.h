// Data functions of the warehouses: adding (with the month's stock-totals row), changing
// (a new name carried into the stock ledger and the cash journal) and deleting.
#pragma once
#include <QString>
#include <QStringList>

class Database;

namespace warehouses {

inline const QString BuiltInWarehouseSn = QStringLiteral("100001");

struct WarehouseInput {
    QString name;
    QString keeper; // ck_fzr
    QString tele;
    QString address;
    QString note;
    bool isDefault = false;
    bool isPos = false;
    QStringList operators; // ticked operator names, in tree order
};

// The operator names of the tree: every jxc_admin a_name ordered by r_sn.
QStringList operatorNames(Database &db);
// "name1,name2," and the matching "code1,code2," (the first operator of each name).
QPair<QString, QString> operatorLists(Database &db, const QStringList &names);
// The first refusal of saving ("" when none): empty name, no operator ticked.
QString saveRefusal(const WarehouseInput &in);
// Adds the warehouse and its zero stock-totals row of the current month; returns the code.
QString addWarehouse(Database &db, const WarehouseInput &in);
void modifyWarehouse(Database &db, const QString &warehouseSn, const WarehouseInput &in);
QString deleteRefusal(Database &db, const QString &warehouseSn);
void deleteWarehouse(Database &db, const QString &warehouseSn);

} // namespace warehouses
