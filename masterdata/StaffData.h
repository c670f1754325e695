// Data functions of the staff (jxc_user): saving with the rename carried into the tables
// that store staff names, and the delete test.
#pragma once
#include <QString>

class Database;

namespace staff {

inline const QString BuiltInStaffSn = QStringLiteral("100001");

struct StaffInput {
    QString name;
    QString duty;
    QString commission; // the box text, "5.00%" or "5"
    QString tele;
    QString address;
    QString note;
    bool purchasing = true; // u_cg "进货管理"
    bool sales = true;      // u_xs "销售管理"
    bool stock = true;      // u_kc "库存管理"
};

// The first refusal of saving ("" when none); excludeId is the record being changed.
QString saveRefusal(Database &db, const StaffInput &in, qint64 excludeId = 0);
// The commission rate of the box: its number with every "%" removed (0 when unreadable).
double commissionRate(const QString &text);
// Adds the staff member; returns the code.
QString addStaff(Database &db, const StaffInput &in);
// Changes the record; a changed stored name is rewritten in the stock ledger, the cash
// journal, the staff money records and the customers' salesperson lists. One transaction.
void modifyStaff(Database &db, qint64 id, const StaffInput &in);
// Rewrites the entries equal to oldName (ignoring case) of a "name1,name2," list.
QString renameInList(const QString &list, const QString &oldName, const QString &newName);
QString deleteRefusal(Database &db, qint64 id);
void deleteStaff(Database &db, qint64 id);

} // namespace staff

// Common document remarks (jxc_djbz).
namespace remarks {

// The first refusal of saving t ("" when none); changingSn is the code of the remark changed.
QString saveRefusal(Database &db, const QString &text, const QString &changingSn = {});
// Adds (id 0) or changes a remark; stored trimmed in its mapped form.
void saveRemark(Database &db, qint64 id, const QString &text);
void deleteRemark(Database &db, qint64 id);

} // namespace remarks

// Units, sizes and colours: the three small name lists of the goods.
namespace namelists {

struct NameList {
    QString table;      // "jxc_dw", "jxc_ggxh", "jxc_color"
    QString snColumn;   // "dw_sn", ...
    QString nameColumn; // "dw_name", ...
};
NameList units();
NameList sizes();
NameList colours();

// Adds a name (not required to be unique) with the next code; returns the code.
QString addName(Database &db, const NameList &list, const QString &name);
void deleteByCode(Database &db, const NameList &list, const QString &code);

} // namespace namelists
