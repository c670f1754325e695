// Backups by the online backup API and the pruning of old backup files.
#include "ShellFixture.h"

#include "common/SystemParams.h"
#include "shell/DatabaseBackup.h"

#include <QDir>
#include <QFile>

TEST(BackupNameTest, PatternOfTheAccountSet)
{
    const QDateTime moment(QDate(2025, 3, 7), QTime(14, 5, 9));
    EXPECT_EQ(BackupFileName(QStringLiteral("Storlane"), moment), QStringLiteral("Storlane25_03_07_14_05_09.DAT"));
    EXPECT_TRUE(IsBackupFileOf(QStringLiteral("Storlane25_03_07_14_05_09.DAT"), QStringLiteral("Storlane")));
    EXPECT_FALSE(IsBackupFileOf(QStringLiteral("Storlane225_03_07_14_05_09.DAT"), QStringLiteral("Storlane")));
    EXPECT_FALSE(IsBackupFileOf(QStringLiteral("Other25_03_07_14_05_09.DAT"), QStringLiteral("Storlane")));
    EXPECT_FALSE(IsBackupFileOf(QStringLiteral("Storlane.DAT"), QStringLiteral("Storlane")));
    EXPECT_FALSE(IsBackupFileOf(QStringLiteral("Storlane(数据结算)25_03_07_14_05_09.DAT"), QStringLiteral("Storlane")));
}

class BackupTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        CurAccountSetName = QStringLiteral("Storlane");
        folder = homePath() + QStringLiteral("/bak/");
        QDir().mkpath(folder);
        db().exec(QStringLiteral("insert into jxc_backup (back_auto, back_sj, back_days, back_path, back_exit) values (0, 12, 15, ?, 1)"),
                  {folder});
        BackupOnExit = QStringLiteral("1");
    }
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
    db().exec(QStringLiteral("insert into jxc_log (log_time, a_name, log_note) values ('2025-01-01', 'admin', 'kept')"));
    const QDateTime moment(QDate(2025, 3, 7), QTime(14, 5, 9));
    const QString file = BackupDatabase(db(), moment);
    EXPECT_EQ(file, folder + QStringLiteral("Storlane25_03_07_14_05_09.DAT"));
    auto copy = Database::open(file);
    EXPECT_EQ(copy->text(QStringLiteral("select log_note from jxc_log")), QStringLiteral("kept"));
    EXPECT_TRUE(copy->tableExists(QStringLiteral("jxc_admin")));
    EXPECT_FALSE(QFile::exists(file + QStringLiteral(".part")));
}

TEST_F(BackupTest, PruningDeletesOnlyOldBackupsOfThisAccountSet)
{
    const QDate today(2025, 3, 20);
    const QTime noon(12, 0);
    touch(QStringLiteral("Storlane25_03_04_12_00_00.DAT"), QDateTime(today.addDays(-16), noon));
    touch(QStringLiteral("Storlane25_03_05_12_00_00.DAT"), QDateTime(today.addDays(-15), noon));
    touch(QStringLiteral("Other25_03_04_12_00_00.DAT"), QDateTime(today.addDays(-40), noon));
    touch(QStringLiteral("notes.DAT"), QDateTime(today.addDays(-40), noon));
    EXPECT_EQ(DeleteBackupFiles(db(), folder, today), 1);
    QStringList left = QDir(folder).entryList(QDir::Files);
    left.sort();
    EXPECT_EQ(left, (QStringList{QStringLiteral("Other25_03_04_12_00_00.DAT"), QStringLiteral("Storlane25_03_05_12_00_00.DAT"),
                                 QStringLiteral("notes.DAT")}));
    db().exec(QStringLiteral("update jxc_backup set back_days=0"));
    EXPECT_EQ(DeleteBackupFiles(db(), folder, today.addYears(1)), 0);
}

TEST_F(BackupTest, EmptyFolderSettingMakesNoBackup)
{
    db().exec(QStringLiteral("update jxc_backup set back_path=''"));
    EXPECT_TRUE(BackupDatabase(db()).isEmpty());
}
