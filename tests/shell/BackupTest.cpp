// Backups by the online backup API and the pruning of old backup files.
#include "ShellFixture.h"

#include "common/SystemParams.h"
#include "shell/DatabaseBackup.h"

#include <QDir>
#include <QFile>
#include <atomic>
#include <sys/stat.h>
#include <thread>

// Checks how backup files are named and recognised, that a copy is complete, readable by its owner
// only and leaves no partial file, and which old files are cleared away. The fixture sets the
// account-set name and one jxc_backup row with the folder and a limit of 15 days, from which
// BackupDatabase builds its target path. A copy grows under the target name plus .part and appears
// under its final name once finished. Clearing must touch only this set's files, so the tests mix
// them with similar names.
TEST(BackupNameTest, PatternOfTheAccountSet)
{
    const QDateTime moment(QDate(2025, 3, 7), QTime(14, 5, 9));
    EXPECT_EQ(BackupFileName(QStringLiteral("Storlane"), moment), QStringLiteral("Storlane25_03_07_14_05_09.DAT"));
    EXPECT_TRUE(IsBackupFileOf(QStringLiteral("Storlane25_03_07_14_05_09.DAT"), QStringLiteral("Storlane")));
    // The extra digit makes this a backup of a set called Storlane2, which a plain prefix test
    // would wrongly accept.
    EXPECT_FALSE(IsBackupFileOf(QStringLiteral("Storlane225_03_07_14_05_09.DAT"), QStringLiteral("Storlane")));
    EXPECT_FALSE(IsBackupFileOf(QStringLiteral("Other25_03_07_14_05_09.DAT"), QStringLiteral("Storlane")));
    EXPECT_FALSE(IsBackupFileOf(QStringLiteral("Storlane.DAT"), QStringLiteral("Storlane")));
    // Text between the name and the time stamp makes it a different name, although the start and
    // the end both fit.
    EXPECT_FALSE(IsBackupFileOf(QStringLiteral("Storlane(数据结算)25_03_07_14_05_09.DAT"), QStringLiteral("Storlane")));
}

class BackupTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        // Set before any backup runs, since the file name starts with it.
        CurAccountSetName = QStringLiteral("Storlane");
        // The closing slash matters: the tests append file names directly to this string.
        folder = homePath() + QStringLiteral("/bak/");
        QDir().mkpath(folder);
        db().exec(QStringLiteral("insert into jxc_backup (back_auto, back_sj, back_days, back_path, back_exit) values "
                                 "(0, 12, 15, ?, 1)"),
                  {folder});
        BackupOnExit = QStringLiteral("1");
    }
    // Creates a one-byte file with a chosen modification time, so that a test can make files look
    // old or fresh without waiting.
    void touch(const QString &name, const QDateTime &written)
    {
        QFile f(folder + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
        f.flush(); // a write still buffered at close would set the time again
        ASSERT_TRUE(f.setFileTime(written, QFileDevice::FileModificationTime));
    }
    QString folder;
};

TEST_F(BackupTest, CopyIsAWorkingDatabaseWithTheRows)
{
    db().exec(
        QStringLiteral("insert into jxc_log (log_time, a_name, log_note) values ('2025-01-01', 'admin', 'kept')"));
    // A fixed moment makes the file name predictable.
    const QDateTime moment(QDate(2025, 3, 7), QTime(14, 5, 9));
    const QString file = BackupDatabase(db(), moment);
    EXPECT_EQ(file, folder + QStringLiteral("Storlane25_03_07_14_05_09.DAT"));
    auto copy = Database::open(file);
    EXPECT_EQ(copy->text(QStringLiteral("select log_note from jxc_log")), QStringLiteral("kept"));
    EXPECT_TRUE(copy->tableExists(QStringLiteral("jxc_admin")));
    EXPECT_FALSE(QFile::exists(file + QStringLiteral(".part")));
}

TEST_F(BackupTest, CopyInProgressIsOwnerOnlyFromItsFirstByte)
{
    // Big enough that the copy in progress lasts while it is watched.
    db().exec(QStringLiteral("create table big (b blob)"));
    db().exec(QStringLiteral("insert into big values (zeroblob(40000000))"));
    const QString target = folder + QStringLiteral("Storlane25_03_07_14_05_09.DAT");
    // The name is converted to bytes up front because the watcher thread hands it to stat. It must
    // outlive that thread, which is joined below.
    const QByteArray part = QFile::encodeName(target + QStringLiteral(".part"));
    std::atomic<bool> done{false};
    std::atomic<int> firstMode{-1};
    // Polls until the file first appears and records its mode once, so permissions tightened later
    // cannot hide a loose start. The value stays -1 if the file was never seen.
    std::thread watcher([&] {
        struct stat st;
        while (!done && firstMode < 0)
            if (::stat(part.constData(), &st) == 0)
                firstMode = int(st.st_mode & 0777);
    });
    // Under this mask a plainly created file gets 0666 less 022, that is 0644, readable by others.
    // The copy must therefore restrict itself. The mask applies to the whole process, so it is put
    // back right after the copy.
    const mode_t old = ::umask(022); // as on most computers
    const bool copied = CopyDatabaseTo(db(), target);
    ::umask(old);
    // Set before the join, or a watcher that never saw the file would loop for ever.
    done = true;
    watcher.join();
    EXPECT_TRUE(copied);
    ASSERT_GE(firstMode, 0) << "the copy in progress was never seen";
    // 077 picks the group and other bits: 0600 gives 0, while 0644 would give 044.
    EXPECT_EQ(firstMode & 077, 0) << std::oct << firstMode;
    // Qt keeps each class of permissions in its own hex digit, so 0x0077 covers group and others,
    // now on the finished file.
    EXPECT_EQ(QFile::permissions(target) & 0x0077, 0);
}

TEST_F(BackupTest, FailedCopyLeavesNoPart)
{
    const QString target = folder + QStringLiteral("Storlane25_03_07_14_05_09.DAT");
    QDir().mkpath(target); // a folder in the way: the finished copy cannot take its place
    EXPECT_FALSE(CopyDatabaseTo(db(), target));
    EXPECT_FALSE(QFile::exists(target + QStringLiteral(".part")));
    // SQLite names its rollback journal after the database file, so a failed copy could leave this
    // one as well.
    EXPECT_FALSE(QFile::exists(target + QStringLiteral(".part-journal")));
}

TEST_F(BackupTest, LeftoversOfOurNamingGoAtTheNextBackup)
{
    const QDateTime yesterday = QDateTime::currentDateTime().addDays(-1);
    const QStringList ours = {QStringLiteral("Storlane25_03_06_10_00_00.DAT.part"),
                              QStringLiteral("Storlane25_03_06_10_00_00.DAT.part-journal")};
    // Three near misses that must stay: a partial file of another set, a .part file without our
    // naming, and a finished backup.
    const QStringList kept = {QStringLiteral("Other25_03_06_10_00_00.DAT.part"), QStringLiteral("notes.part"),
                              QStringLiteral("Storlane25_03_06_10_00_00.DAT")};
    for (const QString &name : ours + kept)
        touch(name, yesterday);
    // Being written by another workstation right now: stays.
    touch(QStringLiteral("Storlane25_03_07_14_05_08.DAT.part"), QDateTime::currentDateTime());
    EXPECT_FALSE(BackupDatabase(db(), QDateTime(QDate(2025, 3, 7), QTime(14, 5, 9))).isEmpty());
    for (const QString &name : ours)
        EXPECT_FALSE(QFile::exists(folder + name)) << name.toStdString();
    for (const QString &name : kept + QStringList{QStringLiteral("Storlane25_03_07_14_05_08.DAT.part")})
        EXPECT_TRUE(QFile::exists(folder + name)) << name.toStdString();
}

TEST_F(BackupTest, PruningDeletesOnlyOldBackupsOfThisAccountSet)
{
    const QDate today(2025, 3, 20);
    const QTime noon(12, 0);
    // With a limit of 15 days and today at 20 March, the file of 4 March is 16 days old and goes,
    // while that of 5 March is exactly 15 days old and stays.
    touch(QStringLiteral("Storlane25_03_04_12_00_00.DAT"), QDateTime(today.addDays(-16), noon));
    touch(QStringLiteral("Storlane25_03_05_12_00_00.DAT"), QDateTime(today.addDays(-15), noon));
    touch(QStringLiteral("Other25_03_04_12_00_00.DAT"), QDateTime(today.addDays(-40), noon));
    touch(QStringLiteral("notes.DAT"), QDateTime(today.addDays(-40), noon));
    // The return value is the number of files deleted.
    EXPECT_EQ(DeleteBackupFiles(db(), folder, today), 1);
    QStringList left = QDir(folder).entryList(QDir::Files);
    // The sort is case-sensitive, so notes.DAT comes after the names with capitals.
    left.sort();
    EXPECT_EQ(left, (QStringList{QStringLiteral("Other25_03_04_12_00_00.DAT"),
                                 QStringLiteral("Storlane25_03_05_12_00_00.DAT"), QStringLiteral("notes.DAT")}));
    db().exec(QStringLiteral("update jxc_backup set back_days=0"));
    // A limit of 0 days switches pruning off: even a year later nothing is deleted.
    EXPECT_EQ(DeleteBackupFiles(db(), folder, today.addYears(1)), 0);
}

TEST_F(BackupTest, EmptyFolderSettingMakesNoBackup)
{
    db().exec(QStringLiteral("update jxc_backup set back_path=''"));
    // An empty file name is how BackupDatabase reports that no backup was made.
    EXPECT_TRUE(BackupDatabase(db()).isEmpty());
}
