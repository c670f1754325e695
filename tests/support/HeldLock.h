// Another program holding the write lock of the database, as a second place at its audit
// does, for the tests of what a window shows when it cannot write.
#pragma once
#include "database/Database.h"

#include <QString>
#include <memory>

// A second connection holding the write lock of `db`'s database ("begin immediate" on the
// file, the writers' advisory lock on a server), while `db` waits only `waitMs` for a lock
// instead of its ten seconds. The lock goes with the returned connection.
inline std::unique_ptr<Database> holdWriteLock(Database &db, int waitMs = 200)
{
    db.setBusyTimeout(waitMs);
    if (db.engine() == DatabaseEngine::Postgres) {
        auto other = Database::openServer(*ServerSettings::fromSettings());
        other->exec(QStringLiteral("begin"));
        other->exec(QStringLiteral("select pg_advisory_xact_lock(6004511418076974661)")); // "STORLANE"
        return other;
    }
    auto other = Database::open(db.path());
    other->exec(QStringLiteral("begin immediate"));
    return other;
}

// What the user is told when another program held the lock longer than the wait.
inline const QString LockedText = QStringLiteral("数据库正被其他用户或程序占用，请稍后再试！\r\n\r\n本次操作未完成。");
