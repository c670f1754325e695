// Data functions of the member management window: the member search of its search bar
// (with the advanced query's conditions once), the delete with its referral award taken
// back, the bulk clearing of points and spend with the count of what they change, and the
// status toggle. Each change is one transaction; none shows a message.
#pragma once
#include "database/Database.h"
#include "members/MemberQuery.h"

#include <QString>

namespace members {

// The walk-in member: never listed, never edited, never topped up.
inline const QString WalkInSn = QStringLiteral("100001");

struct SearchBar {
    QString levelSn;    // "" for every level
    int status = 0;     // 0 所有状态, 1 可用状态, 2 不可用状态
    QString key;        // trimmed and mapped; card, pinyin, name, telephone or mobile contains it
};

// Every member column with status, qx, jfsj, hl_zk, hl_name and hh_name, the walk-in member
// left out, newest first. The advanced options add their conditions when given.
QString memberSearchSql(const SearchBar &bar, const memberquery::AdvancedQuery *advanced, Params &params);

// "该会员已发生过业务，不能删除！" when a sale names the member, else "".
QString deleteRefusal(Database &db, const QString &memberSn);
// Takes the referral award back from the direct referrer's points balance hy_jf, deletes the
// member and its stored-value journal rows in one transaction, then the photo.
void deleteMember(Database &db, const QString &memberSn);

// How many members a clearing changes: the search bar as it stands now (level, card, pinyin
// or name, status), the walk-in member included, no advanced condition.
int clearingCount(Database &db, const SearchBar &bar);
// Sets hy_jf = hy_zjf = 0 and the base level "100001" of those members, logs the count with
// the texts of the search bar and returns the count.
int clearPoints(Database &db, const SearchBar &bar, const QString &statusText, const QString &levelText);
// Sets hy_zje = hy_ye = 0 of those members, logs and returns the count.
int clearSpend(Database &db, const SearchBar &bar, const QString &statusText, const QString &levelText);
// Sets hy_zje = hy_ye = 0 of the walk-in member, logged.
void clearWalkInSpend(Database &db);

// Usable members become unusable and the other way round.
void toggleStatus(Database &db, const QString &memberSn);

} // namespace members
