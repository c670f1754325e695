// Database backups by SQLite's online backup and their pruning.
#include "shell/DatabaseBackup.h"

#include "common/Session.h"
#include "common/SystemParams.h"
#include "database/BooksCopy.h"
#include "database/DataModule.h"
#include "database/DatabaseFile.h"
#include "platform/AppHome.h"
#include "platform/SafePath.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <sqlite3.h>

QString BackupFileName(const QString &accountSet, const QDateTime &moment)
{
    return accountSet + moment.toString(QStringLiteral("yy_MM_dd_hh_mm_ss")) + QStringLiteral(".DAT");
}

bool IsBackupFileOf(const QString &fileName, const QString &accountSet)
{
    static const QString stamp = QStringLiteral("\\d{2}_\\d{2}_\\d{2}_\\d{2}_\\d{2}_\\d{2}\\.DAT");
    const QRegularExpression re(QStringLiteral("^") + QRegularExpression::escape(accountSet) + stamp
                                    + QStringLiteral("$"),
                                QRegularExpression::CaseInsensitiveOption);
    return re.match(fileName).hasMatch();
}

namespace {

constexpr auto kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// The copy in progress lies beside its target under this name; SQLite keeps its
// journal beside it.
QString partOf(const QString &target) { return target + QStringLiteral(".part"); }

void removePart(const QString &part)
{
    for (const char *side : {"", "-journal", "-wal", "-shm"})
        QFile::remove(part + QLatin1String(side));
}

// The pages copied carry the database's write-ahead-log flag. A copy in that mode grows a
// "-wal" and a "-shm" file beside itself whenever it is opened, and a read-only opening
// (the restore's) cannot remove them again: the copy is switched to a rollback journal.
bool leaveLogMode(sqlite3 *copy)
{
    sqlite3_stmt *st = nullptr;
    bool ok = sqlite3_prepare_v2(copy, "pragma journal_mode=delete", -1, &st, nullptr) == SQLITE_OK
              && sqlite3_step(st) == SQLITE_ROW
              && qstricmp(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)), "delete") == 0;
    sqlite3_finalize(st);
    return ok;
}

} // namespace

bool BooksOnServer(Database &db) { return !BooksInAFile(db); }

QString ServerCopyText(Database &db)
{
    return QStringLiteral("数据库在服务器上（%1），不是这台电脑上的文件，这里不能复制或覆盖它。\r\n\r\n"
                          "服务器上的数据由管理员用 pg_dump 备份；恢复时用 pg_restore 恢复到一个新的数据库，"
                          "再把每台电脑设置文件中的 dbname 改为新数据库，重新启动各电脑的程序。"
                          "详见说明文件 README 的 “From one PC to several” 一节。")
        .arg(db.path());
}

bool CopyDatabaseTo(Database &db, const QString &target)
{
    if (BooksOnServer(db))
        return false; // no file to copy
    const QString part = partOf(target);
    removePart(part);
    {
        // Made owner-only before SQLite writes its first byte: a copy of the shop's books
        // is never readable by other users of the computer, not even half-written.
        QFile made(part);
        if (!made.open(QIODevice::WriteOnly | QIODevice::NewOnly, kOwnerOnly))
            return false;
    }
    sqlite3 *dest = nullptr;
    bool ok = sqlite3_open_v2(QFile::encodeName(part).constData(), &dest, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK;
    if (ok) {
        sqlite3_backup *b = sqlite3_backup_init(dest, "main", db.handle(), "main");
        ok = b != nullptr;
        if (b) {
            // All pages in one step: the copy is one consistent moment of the database.
            ok = sqlite3_backup_step(b, -1) == SQLITE_DONE;
            ok = sqlite3_backup_finish(b) == SQLITE_OK && ok;
        }
        ok = ok && leaveLogMode(dest);
    }
    sqlite3_close(dest);
    if (ok) {
        QFile::remove(target);
        ok = QFile::rename(part, target);
    }
    if (!ok)
        removePart(part);
    else
        QFile::setPermissions(target, kOwnerOnly);
    return ok;
}

int RemoveBackupLeftovers(const QString &folder, const QString &accountSet, const QDateTime &now)
{
    int removed = 0;
    const QFileInfoList files = QDir(folder).entryInfoList(QDir::Files | QDir::Hidden);
    for (const QFileInfo &f : files) {
        QString name = f.fileName();
        for (const QLatin1String side : {QLatin1String("-journal"), QLatin1String("-wal"), QLatin1String("-shm")})
            if (name.endsWith(side))
                name.chop(side.size());
        if (!name.endsWith(QLatin1String(".part")))
            continue;
        name.chop(5);
        // A copy that is being written right now (by another workstation into a shared
        // folder) is younger than this; a leftover of an interrupted backup is older.
        if (!IsBackupFileOf(name, accountSet) || f.lastModified().secsTo(now) < 600)
            continue;
        if (QFile::remove(f.absoluteFilePath()))
            ++removed;
    }
    return removed;
}

QString BackupDatabase(Database &db, const QDateTime &moment)
{
    // The timer's and the exit's backups: a server's database is dumped by its administrator.
    if (BooksOnServer(db))
        return QString();
    if (BackupOnExit != QLatin1String("1") && BackupAuto != QLatin1String("1")) {
        // First-time settings: the folder "数据备份" beside the program.
        const QString folder = AppHome::path(QStringLiteral("数据备份"));
        const QString lower = folder.toLower();
        if (lower.contains(QLatin1String("zzinstall")) || lower.contains(QLatin1String("release"))
            || lower.contains(QLatin1String("debug")))
            return QString();
        QDir().mkpath(folder);
        Transaction tx(db);
        db.exec(QStringLiteral("delete from jxc_backup"));
        db.insert(QStringLiteral("jxc_backup"), {{QStringLiteral("back_auto"), 0},
                                                 {QStringLiteral("back_sj"), 12},
                                                 {QStringLiteral("back_days"), 15},
                                                 {QStringLiteral("back_path"), folder + QLatin1Char('/')},
                                                 {QStringLiteral("back_exit"), 1}});
        tx.commit();
    }
    QString folder = db.text(QStringLiteral("select back_path from jxc_backup"));
    if (folder.isEmpty())
        return QString();
    if (!folder.endsWith(QLatin1Char('/')) && !folder.endsWith(QLatin1Char('\\')))
        folder += QLatin1Char('/');
    // The account-set name comes from data: the file stays inside the backup folder.
    const auto target = SafePath::child(QDir::cleanPath(folder), BackupFileName(CurAccountSetName, moment));
    if (!target)
        return QString();
    RemoveBackupLeftovers(folder, CurAccountSetName, QDateTime::currentDateTime());
    if (!CopyDatabaseTo(db, *target))
        return QString();
    DeleteBackupFiles(db, folder, moment.date());
    return *target;
}

QString backupDatabase() { return BackupDatabase(MainDb()); }

int DeleteBackupFiles(Database &db, const QString &folder, const QDate &today)
{
    const int days = db.text(QStringLiteral("select back_days from jxc_backup")).toInt();
    if (days <= 0)
        return 0;
    const QDateTime midnight(today, QTime(0, 0));
    int deleted = 0;
    const QFileInfoList files = QDir(folder).entryInfoList(QDir::Files);
    for (const QFileInfo &f : files) {
        if (!IsBackupFileOf(f.fileName(), CurAccountSetName))
            continue;
        if (f.lastModified().secsTo(midnight) > qint64(days) * 86400 && QFile::remove(f.absoluteFilePath()))
            ++deleted;
    }
    return deleted;
}

int deleteBackupFiles(const QString &folder) { return DeleteBackupFiles(MainDb(), folder); }

QString RestoreDatabaseFrom(TF_DataModule &dm, const QString &backupFile)
{
    // Never over a server's database, nor in place of it: the connection stays as it is.
    if (dm.ADOConn() && BooksOnServer(*dm.ADOConn()))
        return ServerCopyText(*dm.ADOConn());
    const DatabaseFileCheck check = CheckDatabaseFile(backupFile);
    if (!check.ours())
        return check.reason;
    const QString path = dm.mainPath();
    dm.closeMain();
    QString failure;
    sqlite3 *source = nullptr;
    sqlite3 *dest = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(backupFile).constData(), &source, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK
        || sqlite3_open_v2(QFile::encodeName(path).constData(), &dest, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        failure = QStringLiteral("无法打开数据库文件");
    } else {
        sqlite3_busy_timeout(dest, 10000);
        sqlite3_backup *b = sqlite3_backup_init(dest, "main", source, "main");
        if (!b) {
            failure = QString::fromUtf8(sqlite3_errmsg(dest));
        } else {
            // One step: the database takes the backup's pages in one transaction or not at all.
            const int rc = sqlite3_backup_step(b, -1);
            sqlite3_backup_finish(b);
            if (rc != SQLITE_DONE)
                failure = rc == SQLITE_BUSY || rc == SQLITE_LOCKED ? QStringLiteral("数据库正被其他用户或程序占用")
                                                                   : QString::fromUtf8(sqlite3_errstr(rc));
        }
    }
    sqlite3_close_v2(source);
    sqlite3_close_v2(dest);
    dm.openMain(path);
    return failure;
}
