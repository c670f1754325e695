// Default records and the shared look-ups of master records.
#include "common/MasterRecords.h"

#include "common/MemberLookup.h"
#include "common/Session.h"
#include "common/SystemParams.h"
#include "database/DataModule.h"
#include "database/LikePattern.h"
#include "database/SqlName.h"

namespace {

// The limit needs both the switch on and a role other than the administrators', so an
// administrator's lists stay whole whatever the setting.
bool ownScope() { return IsTrue(OwnScopeOn) && CurRoleSn != AdminRoleSn; }

// First row's column of a default-record statement, "" for none.
QString firstText(Database &db, const QString &sql, const QString &column)
{
    const auto row = db.one(sql);
    return row ? row->text(column) : QString();
}

// A user with a blank name is preferred, the lowest id first, so the default name is blank while
// such a user exists; only without one does the first user of all stand in. Here and in the
// helpers below, column must be one of the two the statements select.
QString defaultUser(Database &db, const QString &column)
{
    const auto row = db.one(
        QStringLiteral("select u_sn, u_name from jxc_user where u_name is null or u_name = '' order by id limit 1"));
    if (row)
        return row->text(column);
    return firstText(db, QStringLiteral("select u_sn, u_name from jxc_user order by id limit 1"), column);
}

// The flag counts only on an enabled supplier: with id 1 enabled and id 2 flagged but forbidden,
// the first read finds nothing and the second gives id 1. When all are forbidden the result is "".
QString defaultSupplier(Database &db, const QString &column)
{
    const auto row = db.one(QStringLiteral(
        "select ghs_sn, ghs_name from jxc_ghsxx where ghs_default <> 0 and ghs_forbid = 0 order by id limit 1"));
    if (row)
        return row->text(column);
    return firstText(
        db, QStringLiteral("select ghs_sn, ghs_name from jxc_ghsxx where ghs_forbid = 0 order by id limit 1"), column);
}

// The walk-in member is looked for by its code; the member with the lowest id serves only when
// that record is absent.
QString defaultMember(Database &db, const QString &column)
{
    const auto row = db.one(QStringLiteral("select hy_sn, hy_name from jxc_hyxx where hy_sn = ? order by id limit 1"),
                            {WalkInMemberSn});
    if (row)
        return row->text(column);
    return firstText(db, QStringLiteral("select hy_sn, hy_name from jxc_hyxx order by id limit 1"), column);
}

// The join drops members whose level code has no row in jxc_hyfl. The level code sorts before the
// member code, so member 0009 of level 01 comes before member 0001 of level 02. Unlike the other
// defaults there is no second try: without a wholesale level the result is "".
QString wholesaleMember(Database &db, const QString &column)
{
    return firstText(db,
                     QStringLiteral("select a.hy_sn, a.hy_name from jxc_hyxx a, jxc_hyfl b where a.hl_sn = b.hl_sn and "
                                    "b.hl_pfsp <> 0 order by a.hl_sn, a.hy_sn, a.id limit 1"),
                     column);
}

QString defaultWarehouse(Database &db, const QString &column)
{
    const auto row =
        db.one(QStringLiteral("select ck_sn, ck_name from jxc_ckxx where ck_default <> 0 order by id limit 1"));
    if (row)
        return row->text(column);
    return firstText(db, QStringLiteral("select ck_sn, ck_name from jxc_ckxx order by id limit 1"), column);
}

// The shared query keeps the statement it last held (at start its default one).
void openList(const QString &name)
{
    SharedQuery *q = F_DataModule->query(name);
    // An open query is left alone, so its rows are not read again here.
    if (!q->isOpen())
        q->open();
}

} // namespace

QString GetDefaultUserSn() { return GetDefaultUserSn(MainDb()); }
QString GetDefaultUserName() { return GetDefaultUserName(MainDb()); }
QString GetDefaultSupplierSn() { return GetDefaultSupplierSn(MainDb()); }
QString GetDefaultSupplierName() { return GetDefaultSupplierName(MainDb()); }
QString GetDefaultMemberSn() { return GetDefaultMemberSn(MainDb()); }
QString GetDefaultMemberName() { return GetDefaultMemberName(MainDb()); }
QString GetFirstWholesaleMemberSn() { return GetFirstWholesaleMemberSn(MainDb()); }
QString GetFirstWholesaleMemberName() { return GetFirstWholesaleMemberName(MainDb()); }
QString GetDefaultWarehouseSn() { return GetDefaultWarehouseSn(MainDb()); }
QString GetDefaultWarehouseName() { return GetDefaultWarehouseName(MainDb()); }
// Code and name are fetched by separate reads; they belong to the same record because both run the
// same ordered statements, provided the table does not change in between.
QString GetDefaultUserSn(Database &db) { return defaultUser(db, QStringLiteral("u_sn")); }
QString GetDefaultUserName(Database &db) { return defaultUser(db, QStringLiteral("u_name")); }
QString GetDefaultSupplierSn(Database &db) { return defaultSupplier(db, QStringLiteral("ghs_sn")); }
QString GetDefaultSupplierName(Database &db) { return defaultSupplier(db, QStringLiteral("ghs_name")); }
QString GetDefaultMemberSn(Database &db) { return defaultMember(db, QStringLiteral("hy_sn")); }
QString GetDefaultMemberName(Database &db) { return defaultMember(db, QStringLiteral("hy_name")); }
QString GetFirstWholesaleMemberSn(Database &db) { return wholesaleMember(db, QStringLiteral("hy_sn")); }
QString GetFirstWholesaleMemberName(Database &db) { return wholesaleMember(db, QStringLiteral("hy_name")); }
QString GetDefaultWarehouseSn(Database &db) { return defaultWarehouse(db, QStringLiteral("ck_sn")); }
QString GetDefaultWarehouseName(Database &db) { return defaultWarehouse(db, QStringLiteral("ck_name")); }

bool GetTopValue(const QString &table, const QString &field, const QString &where, const Params &params)
{
    return GetTopValue(MainDb(), table, field, where, params);
}

bool GetTopValue(Database &db, const QString &table, const QString &field, const QString &where, const Params &params)
{
    // Names cannot be bound as parameters, so field and table go through SqlName, while where is
    // appended as it stands and must bring its own "where" keyword. Without an "order by" in it,
    // the database chooses which matching row comes first.
    const auto row = db.one(QStringLiteral("select ") + SqlName(field) + QStringLiteral(" from ") + SqlName(table)
                                + QLatin1Char(' ') + where + QStringLiteral(" limit 1"),
                            params);
    // No row and an empty field both give false; a field holding 0 has the text "0" and gives
    // true.
    return row && !row->text(0).isEmpty();
}

void OpenSupplierList() { openList(QStringLiteral("Q_Ghsxx")); }

void OpenCustomerList() { openList(QStringLiteral("Q_Khxx")); }

// The returned text and params belong together: the placeholders are filled in the order params
// holds them, so a caller hands both to the same query.
QString PartnerListSql(PartnerKind kind, bool descending, Params &params)
{
    if (kind == PartnerKind::Member) {
        // The members a sales slip may be made with, from the one member look-up; members
        // belong to no warehouse, so no own-scope limit applies.
        params = MemberLookup::listParams();
        // The look-up's statement is wrapped as a derived table so that the order can be set from
        // outside, whatever that statement contains.
        return QStringLiteral("select m.* from (") + MemberLookup::listSql(MemberLookup::Scope::Wholesale)
               + (descending ? QStringLiteral(") m order by m.hy_sn desc") : QStringLiteral(") m order by m.hy_sn"));
    }
    // Every kind other than Member and Customer gets the supplier list. The left join keeps
    // customers whose type has no record, with ktname null.
    const bool customer = kind == PartnerKind::Customer;
    QString sql = customer ? QStringLiteral(
                      "select a.*, b.kt_name as ktname from jxc_khxx a left join jxc_khtype b on a.kt_sn = b.kt_sn "
                      "where a.kh_forbid = 0")
                           : QStringLiteral("select a.* from jxc_ghsxx a where a.ghs_forbid = 0");
    // Values left from an earlier use would shift the binding, since the statement has one
    // placeholder or none.
    params.clear();
    if (ownScope()) {
        // Partners under warehouse '-1' are shown to every operator; the others only when their
        // warehouse's ck_asn matches the operator's code. The escape clause names the backslash as
        // the pattern's escape character.
        sql += QStringLiteral(
            " and (a.ck_sn = '-1' or a.ck_sn in (select ck_sn from jxc_ckxx where ck_asn like ? escape '\\'))");
        params << LikeContains(CurAdminSn);
    }
    return sql + (descending ? QStringLiteral(" order by a.id desc") : QStringLiteral(" order by a.id"));
}

// Only the text "1" sorts descending. The statement replaces the one Q_Ghsxx held, and a later
// OpenSupplierList keeps using it.
void OpenSupplierQuery(const QString &descending)
{
    Params params;
    const QString sql = PartnerListSql(PartnerKind::Supplier, descending == QLatin1String("1"), params);
    SharedQuery *q = F_DataModule->query(QStringLiteral("Q_Ghsxx"));
    q->setSQL(sql, params);
    q->open();
}

void OpenCustomerQuery(const QString &descending)
{
    Params params;
    const QString sql = PartnerListSql(PartnerKind::Customer, descending == QLatin1String("1"), params);
    SharedQuery *q = F_DataModule->query(QStringLiteral("Q_Khxx"));
    q->setSQL(sql, params);
    q->open();
}

QString GetWeekdayName() { return GetWeekdayName(QDate::currentDate()); }

QString GetWeekdayName(const QDate &day)
{
    // Qt numbers the days from Monday = 1 to Sunday = 7, hence the order of the array and the
    // minus 1: a Wednesday is 3 and takes names[2]. The day must be valid, as an invalid date has
    // the number 0, which is no index here.
    static const char *names[] = {"星期一 ", "星期二 ", "星期三 ", "星期四 ", "星期五 ", "星期六 ", "星期日 "};
    return QString::fromUtf8(names[day.dayOfWeek() - 1]);
}
