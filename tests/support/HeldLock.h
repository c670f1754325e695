// Another program holding the write lock of the database, as a second place at its audit
// does, for the tests of what a window shows when it cannot write.
#pragma once
#include "database/Database.h"

#include <QString>
#include <memory>

// A second connection inside a writing transaction of its own on the books of `db` (the write
// lock either engine takes first), while `db` waits only `waitMs` for a lock instead of its ten
// seconds. The lock goes with the returned holder.
struct HeldWriteLock {
    std::unique_ptr<Database> other;
    Transaction writing;
    explicit HeldWriteLock(std::unique_ptr<Database> db) : other(std::move(db)), writing(*other)
    {
        // A server transaction takes its lock with its first statement.
        other->number(QStringLiteral("select 1"));
    }
};

inline std::unique_ptr<HeldWriteLock> holdWriteLock(Database &db, int waitMs = 200)
{
    db.setBusyTimeout(waitMs);
    if (const auto server = ServerSettings::fromSettings())
        return std::make_unique<HeldWriteLock>(Database::openServer(*server));
    return std::make_unique<HeldWriteLock>(Database::open(db.path()));
}

// What the user is told when another program held the lock longer than the wait.
inline const QString LockedText = QStringLiteral("数据库正被其他用户或程序占用，请稍后再试！\r\n\r\n本次操作未完成。");
