// "备份/恢复数据库": a backup of the open database by hand and its restore, driven by keys and
// clicks; a file that is not a database of ours is refused and the program goes on.
#include "ShellFixture.h"
#include "UiDriver.h"

#include "common/SystemParams.h"
#include "shell/TF_Backup.h"

#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

namespace {

// Works the backup window with clicks and keys: it writes a backup of the open database, changes
// the data, restores, and compares row counts through census(). Refused restores and a missing
// folder are tried as well, and the program has to stay usable after them. BackupWindowTest
// supplies a folder in the test's home and replaces the program's ending with a counter. A restore
// closes and reopens the connection, so tests call db() afresh afterwards instead of keeping a
// reference.
QPushButton *button(QWidget *w, const QString &caption)
{
    for (QPushButton *b : w->findChildren<QPushButton *>())
        if (b->text() == caption)
            return b;
    return nullptr;
}

} // namespace

class BackupWindowTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        // Backup files begin with this name, and the first test searches for them by it.
        CurAccountSetName = QStringLiteral("Storlane");
        folder = homePath() + QStringLiteral("/bak");
        QDir().mkpath(folder);
        // The hook captures this fixture, so TearDown must replace it before the object goes away.
        TF_DataModule::setTerminate([this] { ++ended; });
        window = std::make_unique<TF_Backup>();
        window->show();
        QTest::qWait(10);
    }
    void TearDown() override
    {
        // The window goes first, while the counting hook and the database it works on are still in
        // place.
        window.reset();
        TF_DataModule::setTerminate([] {});
        ShellTest::TearDown();
    }
    // Adds rows only to move the census: n more in jxc_log make its text differ.
    void addLogRows(int n)
    {
        for (int i = 0; i < n; ++i)
            db().exec(
                QStringLiteral("insert into jxc_log (log_time, a_name, log_note) values ('2026-12-01', 'admin', ?)"),
                {QString::number(i)});
    }
    void restoreFrom(const QString &file)
    {
        // F5 acts on the page in front, so without switching to the second tab it would start a
        // backup.
        QTabBar *bar = window->cxPage->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
        ui::commitText(window->edtRestore, file);
        QTest::keyClick(window.get(), Qt::Key_F5);
    }
    QString folder;
    int ended = 0;
    std::unique_ptr<TF_Backup> window;
};

TEST_F(BackupWindowTest, BackupOfTheOpenDatabaseAndItsRestore)
{
    addLogRows(3);
    ui::commitText(window->edtPath, QDir::toNativeSeparators(folder));
    // Near the left edge, where the indicator is; the middle of a wide check box may not react.
    QTest::mouseClick(window->chkAuto, Qt::LeftButton, {}, QPoint(8, window->chkAuto->height() / 2));
    window->edtHours->setFocus();
    window->edtHours->selectAll();
    QTest::keyClicks(window->edtHours, QStringLiteral("3"));
    QTest::mouseClick(button(window.get(), QStringLiteral("确定(F5)")), Qt::LeftButton);
    ASSERT_EQ(Messages::lastText(), QStringLiteral("备份完成！"));
    const QStringList files = QDir(folder).entryList({QStringLiteral("Storlane*.DAT")}, QDir::Files);
    ASSERT_EQ(files.size(), 1);
    const QString backup = folder + QLatin1Char('/') + files.first();
    // Qt keeps one hex digit per class of user, so 0x0077 covers every right of the group and of
    // others; none may be set.
    EXPECT_EQ(QFile::permissions(backup) & 0x0077, 0);
    const auto settings = db().one(QStringLiteral("select * from jxc_backup"));
    EXPECT_EQ(settings->text(QStringLiteral("back_auto")), QStringLiteral("True"));
    EXPECT_EQ(settings->text(QStringLiteral("back_sj")), QStringLiteral("3"));
    EXPECT_EQ(settings->text(QStringLiteral("back_days")), QStringLiteral("7"));
    // The table holds "True" while the global holds "1"; the save has to set both.
    EXPECT_EQ(BackupAuto, QStringLiteral("1"));
    const QString atBackup = census(db());
    // Equal counts mean that the backup adds no row to the open database after the copy is taken.
    EXPECT_EQ(census(*Database::open(backup)), atBackup);

    // Later work is undone by the restore; the connection is open again.
    addLogRows(5);
    db().exec(QStringLiteral("delete from jxc_goods"));
    // Makes sure the later work shows in the census; otherwise the comparison after the restore
    // would prove nothing.
    ASSERT_NE(census(db()), atBackup);
    restoreFrom(backup);
    EXPECT_EQ(Messages::lastText(), QStringLiteral("恢复完成！"));
    EXPECT_EQ(census(db()), atBackup);
    db().exec(
        QStringLiteral("insert into jxc_log (log_time, a_name, log_note) values ('2026-12-02', 'admin', 'after')"));
    EXPECT_EQ(ended, 0);
}

// The copy is written with a rollback journal: restoring from it, which opens it read-only,
// leaves no "-wal" or "-shm" file beside it.
TEST_F(BackupWindowTest, RestoreLeavesNothingBesideTheBackup)
{
    addLogRows(2);
    ui::commitText(window->edtPath, QDir::toNativeSeparators(folder));
    QTest::mouseClick(button(window.get(), QStringLiteral("确定(F5)")), Qt::LeftButton);
    ASSERT_EQ(Messages::lastText(), QStringLiteral("备份完成！"));
    // Taken without a name filter, so a companion file beside the backup would show up as a second
    // entry.
    const QStringList files = QDir(folder).entryList(QDir::Files);
    ASSERT_EQ(files.size(), 1) << files.join(QLatin1Char(' ')).toStdString();
    const QString backup = folder + QLatin1Char('/') + files.first();
    {
        // Bytes 18 and 19 of the header: 1 for a rollback journal, 2 for the write-ahead log.
        QFile f(backup);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray header = f.read(20);
        ASSERT_EQ(header.size(), 20);
        EXPECT_EQ(int(header[18]), 1);
        EXPECT_EQ(int(header[19]), 1);
    }
    const QString atBackup = census(db());
    addLogRows(3);
    restoreFrom(backup);
    EXPECT_EQ(Messages::lastText(), QStringLiteral("恢复完成！"));
    EXPECT_EQ(census(db()), atBackup);
    // Hidden files are included, and the list must equal the one taken before the restore.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), files);
}

TEST_F(BackupWindowTest, FileThatIsNotOursIsRefusedAndTheProgramGoesOn)
{
    addLogRows(2);
    const QString before = census(db());
    QFile damaged(folder + QStringLiteral("/Storlane26_12_01_10_00_00.DAT"));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    // The name looks like a real backup, so only the content, 8192 equal bytes without a database
    // header, can give it away.
    damaged.write(QByteArray(8192, 'z'));
    damaged.close();
    restoreFrom(damaged.fileName());
    EXPECT_TRUE(Messages::lastText().startsWith(QStringLiteral("恢复失败！"))) << Messages::lastText().toStdString();
    EXPECT_TRUE(Messages::lastText().contains(QStringLiteral("这个文件不是数据库文件")));
    EXPECT_EQ(ended, 0);
    // Reading the census also proves that the database is open again after the failed restore.
    EXPECT_EQ(census(db()), before);

    // An empty field is refused before anything is closed.
    window->edtRestore->clear();
    // The restore page is still in front from the attempt above, so F5 means restore here.
    QTest::keyClick(window.get(), Qt::Key_F5);
    EXPECT_EQ(Messages::lastText(), QStringLiteral("恢复路径必须填写！"));
    EXPECT_NE(F_DataModule->ADOConn(), nullptr);
}

TEST_F(BackupWindowTest, MissingFolderKeepsTheSettingsAndSaysSo)
{
    ui::commitText(window->edtPath, folder + QStringLiteral("/nowhere"));
    QTest::keyClick(window.get(), Qt::Key_F5);
    EXPECT_EQ(Messages::lastText(), QStringLiteral("备份失败，文件夹不存在！"));
    // The settings are saved before the folder is looked at, so the typed path is kept although no
    // backup was made.
    EXPECT_EQ(db().text(QStringLiteral("select back_path from jxc_backup")), folder + QStringLiteral("/nowhere"));
    QDir().mkpath(buildPath(QStringLiteral("screenshots")));
    window->grab().save(buildPath(QStringLiteral("screenshots/backup_window.png")));
}
