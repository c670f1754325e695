// Telling a database of ours from other files.
#include "database/DatabaseFile.h"

#include "database/Engine.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sqlite3.h>

namespace {

// Tables that every version of our database has had since its first.
constexpr const char *kOurTables[] = {"jxc_xtcs", "jxc_admin", "jxc_role", "jxc_goods"};

DatabaseFileCheck verdict(DatabaseFileState state, const QString &what, const QString &path)
{
    return {state, what + QStringLiteral("：") + QDir::toNativeSeparators(path)};
}

} // namespace

// Runs from the cheapest test to the dearest, and the first that fails gives the verdict. The size
// test has to precede SQLite, which accepts a file of 0 bytes as a valid empty database.
DatabaseFileCheck CheckDatabaseFile(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return verdict(DatabaseFileState::Missing, QStringLiteral("找不到数据库文件"), path);
    if (!info.isFile())
        return verdict(DatabaseFileState::NotSqlite, QStringLiteral("数据库文件不是一个文件"), path);
    if (info.size() == 0)
        return verdict(DatabaseFileState::Empty, QStringLiteral("数据库文件是空的（0 字节）"), path);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return verdict(DatabaseFileState::Unreadable, QStringLiteral("无法读取数据库文件"), path);
    // The length is given because the header's 16th byte is a NUL: without it the array would end
    // after 15 bytes and equal no 16-byte read. A shorter file yields fewer bytes and fails the
    // comparison too.
    static const QByteArray header("SQLite format 3\0", 16);
    if (file.read(16) != header)
        return verdict(DatabaseFileState::NotSqlite, QStringLiteral("这个文件不是数据库文件"), path);
    file.close();

    dbengine::prepareSqlite();
    sqlite3 *db = nullptr;
    // Read-only: neither the journal mode nor anything else of the file is touched.
    int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    // Starts as ours; only a failed step below replaces it.
    DatabaseFileCheck result{DatabaseFileState::Ours, QString()};
    if (rc != SQLITE_OK) {
        result = verdict(DatabaseFileState::Unreadable, QStringLiteral("无法打开数据库文件"), path);
    } else {
        // Waits up to 2 seconds for another program's lock; after that the busy code ends as
        // Unreadable.
        sqlite3_busy_timeout(db, 2000);
        int found = 0;
        sqlite3_stmt *stmt = nullptr;
        // Lower-cases the stored name, so JXC_Goods matches jxc_goods; the names in kOurTables
        // must therefore stay lower case.
        rc = sqlite3_prepare_v2(db, "select name from sqlite_master where type='table' and lower(name) = ?", -1, &stmt,
                                nullptr);
        for (const char *table : kOurTables) {
            // A failed prepare or step leaves its code in rc for the verdict after the loop.
            if (rc != SQLITE_OK)
                break;
            sqlite3_reset(stmt);
            sqlite3_bind_text(stmt, 1, table, -1, SQLITE_STATIC);
            rc = sqlite3_step(stmt);
            if (rc == SQLITE_ROW)
                ++found;
            // A row and no row are both good answers; folding them into SQLITE_OK leaves only real
            // errors in rc.
            if (rc == SQLITE_ROW || rc == SQLITE_DONE)
                rc = SQLITE_OK;
        }
        sqlite3_finalize(stmt);
        // The low byte is the primary code: SQLITE_CORRUPT_VTAB, 267, gives 11, SQLITE_CORRUPT.
        const int primary = rc & 0xff;
        if (primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT)
            result = verdict(DatabaseFileState::NotSqlite, QStringLiteral("数据库文件已损坏"), path);
        else if (rc != SQLITE_OK)
            result = verdict(DatabaseFileState::Unreadable,
                             QStringLiteral("无法读取数据库文件（") + QString::fromUtf8(sqlite3_errstr(rc))
                                 + QStringLiteral("）"),
                             path);
        else if (found < int(std::size(kOurTables)))
            result = verdict(DatabaseFileState::Foreign, QStringLiteral("这个数据库不是本系统的数据库"), path);
    }
    // Also needed after a failed open, which usually still hands back a handle.
    sqlite3_close_v2(db);
    return result;
}
