// The one member look-up of both programs: the member lists offered for choosing (front
// desk, point of sale, sales slip, account and invoice windows), the typing filter over a
// loaded list, and the look-up of one member by card number or code. Each list is the
// member row joined to its level (hl_name, hl_zk, hl_pfsp) and discount rule (hh_name,
// hh_zl); the password itself is never part of a list, only whether there is one.
#pragma once
#include "database/Database.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

class SharedQuery;

namespace MemberLookup {

// Which members a list offers. Every scope leaves out members whose expiry date hy_dqrq
// lies before today (empty or NULL = no expiry).
enum class Scope {
    Partner,   // account and invoice windows: every member not expired
    Counter,   // front desk, point of sale, referrer picker: also hy_status on
    Wholesale, // sales slip buyer: also hy_status on and a level with hl_pfsp on
};

// The list statement of the scope; its one bound value is today ("yyyy-MM-dd"). Rows are
// ordered by hy_sn and carry every member column but hy_mm, plus hy_haspwd (1 when the
// member has a password), hl_name, hl_zk, hl_pfsp, hh_name and hh_zl.
QString listSql(Scope scope);
Params listParams(const QDate &today = QDate::currentDate());
// Sets the list statement on the shared query and opens it.
void openList(SharedQuery *query, Scope scope, const QDate &today = QDate::currentDate());
Rows list(Database &db, Scope scope, const QDate &today = QDate::currentDate());

// Fields the typing filter of the scope looks at: the counter list also finds a member by
// telephone and mobile (hy_bh, hy_tele, hy_mobile, hy_name, hy_sn, hy_jm); the others by
// hy_name, hy_jm, hy_sn, hy_bh.
QStringList filterFields(Scope scope);
// Whether the row stays under the typed filter: the trimmed text is contained, ignoring
// case, in one of the scope's fields; an empty text keeps every row.
bool matches(const Row &row, const QString &typed, Scope scope);

// The member whose card number hy_bh equals the trimmed text ("0000", the walk-in member,
// when the text is empty), not expired; its status is not tested (a disabled member is
// found and shown as such). Same columns as a list row.
std::optional<Row> findByCard(Database &db, const QString &cardText, const QDate &today = QDate::currentDate());
// The member of the code, whatever its expiry and status; same columns.
std::optional<Row> findByCode(Database &db, const QString &memberSn);

// The level rate that prices for the member: hl_zk, 1 for the walk-in member or a member
// without a level row.
double levelRate(const Row &member);

} // namespace MemberLookup
