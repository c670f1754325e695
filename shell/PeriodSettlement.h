// Period settlement: the documents, ledger rows and log rows up to a date are summed into
// jxc_nj and deleted, and one carried-forward row per running balance keeps every
// balance after the date unchanged.
#pragma once
#include <QDate>
#include <QDateTime>
#include <QString>
#include <functional>

class Database;

namespace settlement {

// 31 December of the year before today's.
QDate proposedDate(const QDate &today);
// "将删除： <date> 及该日期之前的全部数据！"
QString warningText(const QDate &date);
// Whether a summary row already covers the date or a later one.
bool settledBefore(Database &db, const QDate &date);

// The backup written before a settlement, in the program folder:
// CurAccountSetName + "(数据结算)" + yy_MM_dd_hh_mm_ss + ".DAT". "" when the copy failed
// or the name would leave the folder.
QString backupBeforeSettlement(Database &db, const QDateTime &moment = QDateTime::currentDateTime());

// The settlement itself, all or nothing: the summary rows (dated today), the deletions,
// the carried-forward rows (dated date 23:59:00) and the removal of empty summary items.
// Every time of day on the date counts as up to the date. Throws on a database error,
// leaving the database as it was.
// What it writes is read from the books first, outside the write lock, so the tills go on
// selling meanwhile; when anyone committed in between, the books are read again (the last
// time inside the lock). afterPreparing runs after each reading, before the lock is taken.
// Returns how many times the books were read.
int settlePeriod(Database &db, const QDate &date, const QDate &today = QDate::currentDate(),
                 const std::function<void()> &afterPreparing = {});

} // namespace settlement
