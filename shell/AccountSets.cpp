// Account sets and their registry.
#include "shell/AccountSets.h"

#include "common/BillNo.h"
#include "common/Session.h"
#include "common/TextUtil.h"
#include "database/DataModule.h"
#include "database/Database.h"
#include "database/Schema.h"
#include "platform/AppHome.h"
#include "platform/SafePath.h"
#include "shell/DatabaseBackup.h"

#include <QFile>

namespace accountsets {

namespace {

// Keeps the rows of jxc_xtzt and the database files they name in step. createSet builds the file
// inside the registry transaction, whereas deleteSet commits the row's removal before it touches
// the file. backupSet and restoreSet first refuse when the books are on a server, then look up the
// row and copy with CopyDatabaseTo. File names from the registry pass through dataFile, and
// deleteSet, backupSet and restoreSet test its result before they use the path; inUse guards the
// file of the main connection.
std::optional<QString> dataFile(const QString &fileName)
{
    return SafePath::child(AppHome::path(QStringLiteral("data")), fileName);
}

// The database in use is the main connection's file.
bool inUse(const QString &fileName) { return fileName.compare(DbFileName, Qt::CaseInsensitive) == 0; }

// On a server the shop's books are its one database there, not the sets' files of this PC.
std::optional<Outcome> refusedOnServer()
{
    // Without a data module or an open main connection there is nothing to refuse, so both are
    // tested before the connection is used.
    if (F_DataModule && F_DataModule->ADOConn() && BooksOnServer(*F_DataModule->ADOConn()))
        return Outcome{false, QStringLiteral("数据在服务器上时不使用帐套：一家店的账就是服务器上的一个数据库。")
                                  + ServerCopyText(*F_DataModule->ADOConn())};
    return std::nullopt;
}

void removeDatabaseFiles(const QString &path)
{
    // SQLite keeps the write-ahead log and its shared memory beside the database under these
    // suffixes. Left behind, they could be taken for those of a new file with the same name.
    for (const char *suffix : {"", "-wal", "-shm"})
        QFile::remove(path + QLatin1String(suffix));
}

Row setRow(Database &registry, qint64 id)
{
    // A missing row ends in an exception, so deleteSet, backupSet and restoreSet stop here before
    // they change or copy anything.
    const auto row = registry.one(QStringLiteral("select * from jxc_xtzt where id = ?"), {id});
    if (!row)
        throw DatabaseError(QStringLiteral("这个帐套已经不存在了！"), registry.path());
    return *row;
}

} // namespace

QString createSet(Database &registry, const SetFields &fields)
{
    Transaction tx(registry);
    // The code is drawn in the same transaction that inserts it. A code of 100002 gives the file
    // jxc_100002.mdb.
    const QString sn = GetNextSn(registry, QStringLiteral("jxc_xtzt"), QStringLiteral("zt_sn"));
    const QString file = QStringLiteral("jxc_") + sn + QStringLiteral(".mdb");
    // The old default mark is cleared before the insert, so the new row ends up as the only
    // default.
    if (fields.isDefault)
        registry.exec(QStringLiteral("update jxc_xtzt set zt_default=0"));
    registry.insert(QStringLiteral("jxc_xtzt"), {{QStringLiteral("zt_sn"), sn},
                                                 {QStringLiteral("zt_name"), SafeSQLText(fields.name.trimmed())},
                                                 {QStringLiteral("zt_note"), SafeSQLText(fields.note.trimmed())},
                                                 {QStringLiteral("zt_default"), fields.isDefault ? 1 : 0},
                                                 {QStringLiteral("zt_forbid"), fields.forbidden ? 1 : 0},
                                                 {QStringLiteral("zt_dbname"), file},
                                                 {QStringLiteral("zt_dbpwd"), QString()}});
    const QString path = *dataFile(file);
    // A file of that name left behind by an earlier set is replaced.
    removeDatabaseFiles(path);
    // The inner block closes the new database before the commit, and also before the catch removes
    // the files, since Windows does not delete a file that is open. The commit comes last, so the
    // row becomes final only once all tables exist.
    try {
        {
            auto db = Database::open(path, true);
            CreateAllTables(*db);
        }
        tx.commit();
    } catch (...) {
        removeDatabaseFiles(path);
        throw;
    }
    return sn;
}

void modifySet(Database &registry, qint64 id, const SetFields &fields)
{
    Transaction tx(registry);
    registry.exec(QStringLiteral("update jxc_xtzt set zt_name=?, zt_note=?, zt_default=?, zt_forbid=? where id=?"),
                  {SafeSQLText(fields.name.trimmed()), SafeSQLText(fields.note.trimmed()), fields.isDefault ? 1 : 0,
                   fields.forbidden ? 1 : 0, id});
    if (fields.isDefault)
        registry.exec(QStringLiteral("update jxc_xtzt set zt_default=0 where id<>?"), {id});
    tx.commit();
}

void setDefaultZT(Database &registry)
{
    // In SQL a null zt_default fails the <> test, so such a row does not count as a default.
    if (registry.number(QStringLiteral("select count(*) from jxc_xtzt where zt_default<>0")) == 0)
        registry.exec(QStringLiteral("update jxc_xtzt set zt_default=1 where zt_sn='100001'"));
}

Outcome deleteSet(Database &registry, qint64 id)
{
    const Row row = setRow(registry, id);
    const QString file = row.text(QStringLiteral("zt_dbname"));
    {
        // Deleting the default set and naming its successor belong to one transaction, so the
        // registry is not left between the two steps. The block ends before any file is touched.
        Transaction tx(registry);
        registry.exec(QStringLiteral("delete from jxc_xtzt where id=?"), {id});
        setDefaultZT(registry);
        tx.commit();
    }
    const auto path = dataFile(file);
    // The row is already gone at this point: a false outcome means only that the file was left in
    // place.
    if (!path || inUse(file))
        return {
            false,
            QStringLiteral("帐套已删除，但它的数据文件“%1”不是数据目录中的帐套文件或正在使用，没有删除。").arg(file)};
    removeDatabaseFiles(*path);
    return {true, QString()};
}

QString backupFileName(const QString &setName, const QDateTime &moment) { return BackupFileName(setName, moment); }

Outcome backupSet(Database &registry, qint64 id, const QString &folder, const QDateTime &moment)
{
    if (const auto refused = refusedOnServer())
        return *refused;
    const Row row = setRow(registry, id);
    const QString name = row.text(QStringLiteral("zt_name"));
    // The set's name becomes part of the file name: "Shop" on 5 March 2024 at 14:07:09 gives
    // Shop24_03_05_14_07_09.DAT. A name that SafePath::child rejects ends the backup before
    // anything is opened.
    const auto target = SafePath::child(folder, backupFileName(name, moment));
    if (!target)
        return {false, QStringLiteral("帐套名称“%1”不能用作备份文件名，请修改帐套名称后再备份！").arg(name)};
    const QString file = row.text(QStringLiteral("zt_dbname"));
    const auto source = dataFile(file);
    if (!source || !QFile::exists(*source))
        return {false, QStringLiteral("找不到帐套的数据文件“%1”，没有备份！").arg(file)};
    bool ok = false;
    // The set in use is copied through the connection that is already open; another set is opened
    // just for the copy.
    if (inUse(file)) {
        ok = CopyDatabaseTo(MainDb(), *target);
    } else {
        auto db = Database::open(*source);
        ok = CopyDatabaseTo(*db, *target);
    }
    if (!ok)
        return {false, QStringLiteral("帐套备份失败，请检查备份位置是否可以写入！")};
    return {true, QStringLiteral("备份完成！")};
}

Outcome restoreSet(Database &registry, qint64 id, const QString &backupFile)
{
    if (const auto refused = refusedOnServer())
        return *refused;
    const Row row = setRow(registry, id);
    const QString file = row.text(QStringLiteral("zt_dbname"));
    // CopyDatabaseTo puts the finished copy in place by remove and rename, which must not happen
    // beneath the open main connection.
    if (inUse(file))
        return {false,
                QStringLiteral(
                    "该帐套为当前正在使用帐套，请在软件“系统维护”窗口，\r\n\r\n打开“备份恢复数据”窗口进行恢复操作！")};
    const auto target = dataFile(file);
    if (!target)
        return {false, QStringLiteral("帐套的数据文件名“%1”不合法，没有恢复！").arg(file)};
    std::unique_ptr<Database> source;
    // A file that cannot be opened leaves source null, and the test below reports it like any
    // foreign file.
    try {
        source = Database::open(backupFile);
    } catch (const DatabaseError &) {
    }
    // Only a database of ours: it has the settings and goods tables.
    if (!source || !source->tableExists(QStringLiteral("jxc_xtcs"))
        || !source->tableExists(QStringLiteral("jxc_goods")))
        return {false, QStringLiteral("所选文件不是本系统的数据库备份文件，没有恢复！")};
    if (QFile::exists(*target)) {
        // Closing the last connection folds its write-ahead log into the file, so no
        // stale log can be laid over the restored copy.
        try {
            // The returned connection is a temporary that is destroyed at the end of this
            // statement, which does the closing. A failure is ignored so that a damaged set can
            // still be restored.
            Database::open(*target);
        } catch (const DatabaseError &) {
        }
    }
    if (!CopyDatabaseTo(*source, *target))
        return {false, QStringLiteral("帐套恢复失败，原帐套数据保持不变！")};
    return {true, QStringLiteral("恢复完成！")};
}

} // namespace accountsets
