// The functions that copy the database file (backups, the restore, the account sets' copies) on
// the engine of the run: on a server they say what the shop does instead and change nothing,
// never leaving a file behind or the connection elsewhere; on a file they copy as before.
#include "ShellFixture.h"

#include "common/Session.h"
#include "common/SystemParams.h"
#include "database/BooksCopy.h"
#include "database/DataModule.h"
#include "database/Schema.h"
#include "shell/AccountSets.h"
#include "shell/DatabaseBackup.h"

#include <QDir>
#include <QFile>

namespace {

// Runs the backup, the account-set copy and restore, and the full restore once each on the same
// prepared books, then judges the outcome by the engine in use. SetUp() gives the backup settings
// a folder, fills a second database file with a log note of its own and opens an account-set
// registry. Because the test puts a different note into the books, note() tells afterwards which
// content the connection reads.
class BooksOnServerTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        CurAccountSetName = QStringLiteral("Storlane");
        folder = homePath() + QStringLiteral("/bak");
        QDir().mkpath(folder);
        // The stored path ends in a slash while folder itself does not, so code using folder adds
        // its own separator.
        db().exec(QStringLiteral("insert into jxc_backup (back_auto, back_sj, back_days, back_path, back_exit) values "
                                 "(0, 12, 15, ?, 1)"),
                  {folder + QLatin1Char('/')});
        BackupOnExit = QStringLiteral("1");
        backupFile = homePath() + QStringLiteral("/backup.DAT");
        auto file = Database::open(backupFile, true);
        CreateAllTables(*file);
        file->exec(QStringLiteral("insert into jxc_log (log_time, a_name, log_note) values ('2025-01-01', 'admin', "
                                  "'from the backup')"));
        registry = Database::open(homePath() + QStringLiteral("/data/codeinfo.dll"), true);
        CreateRegistryTables(*registry);
        builtInSet = registry->scalar(QStringLiteral("select id from jxc_xtzt order by id")).toLongLong();
    }
    void TearDown() override
    {
        // The member would otherwise live until the fixture is destroyed, which is after
        // TearDown(); resetting it closes the registry file before the base class tears down.
        registry.reset();
        ShellTest::TearDown();
    }
    QString note()
    {
        // Ordering by id puts the prepared row ahead of any admin row logged later.
        return db().text(QStringLiteral("select log_note from jxc_log where a_name = 'admin' order by id"));
    }

    QString folder, backupFile;
    std::unique_ptr<Database> registry;
    qint64 builtInSet = 0;
};

TEST_F(BooksOnServerTest, ACopyOfTheDatabaseFileIsMadeOnAFileAndExplainedOnAServer)
{
    db().exec(QStringLiteral("insert into jxc_log (log_time, a_name, log_note) values ('2025-02-01', 'admin', "
                             "'the books')"));
    const bool server = ServerSettings::fromTestEnvironment().has_value();
    ASSERT_EQ(BooksOnServer(db()), server);
    ASSERT_EQ(BooksInAFile(db()), !server);
    // Taken before the calls, so the server branch can show that the connection still points to
    // the same place.
    const QString path = m_dm->mainPath();

    const QString made = BackupDatabase(db(), QDateTime(QDate(2025, 3, 7), QTime(14, 5, 9)));
    const accountsets::Outcome setCopy = accountsets::backupSet(*registry, builtInSet, folder);
    const accountsets::Outcome setRestore = accountsets::restoreSet(*registry, builtInSet, backupFile);
    // The full restore comes last: on a file it replaces the content of the books, and the backup
    // and the set copy have to work on the books as prepared.
    const QString restored = RestoreDatabaseFrom(*m_dm, backupFile);
    if (server) {
        EXPECT_TRUE(made.isEmpty());
        EXPECT_FALSE(CopyDatabaseTo(db(), folder + QStringLiteral("/copy.DAT")));
        // Hidden files are listed too, so a half-written copy under a dot name would also be
        // noticed.
        EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList());
        for (const accountsets::Outcome &o : {setCopy, setRestore}) {
            EXPECT_FALSE(o.ok);
            EXPECT_TRUE(o.message.contains(QStringLiteral("不使用帐套"))) << o.message.toStdString();
        }
        EXPECT_TRUE(restored.contains(QStringLiteral("pg_restore"))) << restored.toStdString();
        EXPECT_TRUE(restored.contains(path)) << restored.toStdString();
        // Still the same server database, as it was.
        EXPECT_EQ(m_dm->mainPath(), path);
        // On a server mainPath() names no file on disk; one of that name would mean the restore
        // had written beside the database.
        EXPECT_FALSE(QFile::exists(path));
        EXPECT_EQ(note(), QStringLiteral("the books"));
    } else {
        EXPECT_TRUE(QFile::exists(made));
        EXPECT_TRUE(setCopy.ok) << setCopy.message.toStdString();
        EXPECT_FALSE(setRestore.ok); // the set in use is restored in the backup window
        EXPECT_EQ(restored, QString());
        EXPECT_EQ(note(), QStringLiteral("from the backup"));
    }
}

} // namespace
