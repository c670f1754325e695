// The account-set window and its dialogs, driven as an administrator would, on a registry
// file beside a fresh main database.
#include "ShellFixture.h"

#include "common/PrintPrep.h"
#include "database/Catalog.h"
#include "database/Schema.h"
#include "database/UpgradeSteps.h"
#include "frame/ListWindow.h"
#include "platform/AppHome.h"
#include "platform/WindowRegistry.h"
#include "shell/AccountSets.h"
#include "shell/TF_Ztgl.h"
#include "UiDriver.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

namespace {

// Drives the account-set list and its add, edit, backup and restore dialogs with simulated clicks
// and keys, then checks the outcome in the registry rows of jxc_xtzt, the database files under
// data/ and the captured messages. New sets are numbered in the order they are added, so the first
// one a test adds is 100002 and lives in jxc_100002.mdb, and later lookups rely on that order.
// Dialogs that a test opens itself skip the window's buttons, so such tests call the follow-up
// steps, setDefaultZT or FormActivate, themselves.
class AccountSetTest : public ShellTest {
protected:
    void SetUp() override
    {
        // The base fixture goes first because dataPath builds on its home folder. The registry is
        // an ordinary database despite its .dll extension, and its tables must exist before a test
        // queries them through reg().
        ShellTest::SetUp();
        auto reg = Database::open(dataPath(QStringLiteral("codeinfo.dll")), true);
        CreateRegistryTables(*reg);
    }
    void TearDown() override
    {
        // One test registers a seed row for jxc_bbgl that cannot be written. Registering the real
        // report seeds again keeps it from breaking databases created by later tests in the same
        // process.
        RegisterReportCatalogSeeds();
        ShellTest::TearDown();
    }

    QString dataPath(const QString &file) const { return homePath() + QStringLiteral("/data/") + file; }
    // The registry connection of the data module, distinct from db(), which stays on the main
    // database.
    Database &reg() { return *F_DataModule->ADOConnZT(); }
    QString regText(const char *sql) { return reg().text(QString::fromUtf8(sql)); }
    // Gives the position in the window's query, which callers use as the row to click in the grid,
    // or -1 when the number is not loaded. It sees only what the query last read, so a row written
    // behind the window's back needs FormActivate first.
    int rowOf(TF_Ztgl &w, const char *sn)
    {
        const Rows &rows = w.query()->rows();
        for (int i = 0; i < rows.size(); ++i)
            if (rows[i].text(QStringLiteral("zt_sn")) == QLatin1String(sn))
                return i;
        return -1;
    }
    // Adds a set through the dialog as an operator types it.
    void addSet(TF_Ztgl &w, const QString &name, bool asDefault = false)
    {
        // The dialog is shown without a modal loop, so the steps below run straight on and F5
        // saves. One click toggles the default box, which relies on it opening unticked.
        TF_Ztgl_Add d(&w);
        d.show();
        ui::commitText(d.edtName, name);
        if (asDefault)
            QTest::mouseClick(d.chkDefault, Qt::LeftButton);
        ui::pressKey(d.edtName, Qt::Key_F5);
    }
};

} // namespace

TEST_F(AccountSetTest, ListsTheBuiltInSetAndAddsTheFirstAsANewDatabase)
{
    TF_Ztgl w;
    w.show();
    // The built-in set is listed before anything is added, so row counts in these tests start from
    // one.
    ASSERT_EQ(w.cxGrid1->visibleRowCount(), 1);
    EXPECT_EQ(w.cxGrid1->cellText(0, 0), QStringLiteral("100001"));
    EXPECT_EQ(w.cxGrid1->cellText(0, 1), QStringLiteral("Storlane"));
    EXPECT_EQ(w.cxGrid1->footerText(QStringLiteral("zt_sn")), QStringLiteral("合计:"));

    // Through the window's own button: the dialog is answered as it opens.
    QTimer::singleShot(0, [] {
        // The button click further down blocks inside the dialog's modal loop, so this code is
        // queued beforehand and runs from within that loop, when the dialog is the active modal
        // widget.
        auto *d = qobject_cast<TF_Ztgl_Add *>(QApplication::activeModalWidget());
        ASSERT_TRUE(d);
        EXPECT_EQ(d->windowTitle(), QStringLiteral("建立新帐套"));
        // The blanks around the name are deliberate: the stored zt_name is expected without them.
        ui::commitText(d->edtName, QStringLiteral("  分店帐套 "));
        ui::commitText(d->edtNote, QStringLiteral("O'Neil 分店"));
        QTest::mouseClick(d->btnOK, Qt::LeftButton);
    });
    QTest::mouseClick(w.btn_Add, Qt::LeftButton);

    // The click returns only after the dialog has closed, and the window has reloaded its list by
    // then, so no FormActivate is needed here.
    ASSERT_EQ(w.cxGrid1->visibleRowCount(), 2);
    EXPECT_EQ(w.cxGrid1->footerText(QStringLiteral("zt_name")), QStringLiteral("2"));
    const auto row = reg().one(QStringLiteral("select * from jxc_xtzt where zt_sn = '100002'"));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->text(QStringLiteral("zt_name")), QStringLiteral("分店帐套"));
    EXPECT_EQ(row->text(QStringLiteral("zt_note")), QStringLiteral("O‘Neil 分店")); // the apostrophe in full width
    EXPECT_EQ(row->text(QStringLiteral("zt_dbname")), QStringLiteral("jxc_100002.mdb"));
    EXPECT_EQ(row->text(QStringLiteral("zt_dbpwd")), QString());
    // A database of its own, current, with no upgrade due; the main connection never moved.
    auto set = Database::open(dataPath(QStringLiteral("jxc_100002.mdb")));
    EXPECT_EQ(set->text(QStringLiteral("select cs_employdate from jxc_xtcs")), upgrade::currentMark());
    EXPECT_TRUE(set->tableExists(QStringLiteral("jxc_rklist")));
    EXPECT_TRUE(db().path().endsWith(QStringLiteral("jxc.mdb")));
    EXPECT_EQ(db().text(QStringLiteral("select count(*) from jxc_admin")), QStringLiteral("1"));
}

TEST_F(AccountSetTest, DefaultMarkMovesAndFallsBackToTheBuiltInSet)
{
    TF_Ztgl w;
    w.show();
    addSet(w, QStringLiteral("分店一"), true);
    // Each pair reads number=default mark. The new set was saved as default, so the built-in set
    // drops to 0 and 100002 holds the only 1.
    EXPECT_EQ(regText("select group_concat(zt_sn || '=' || zt_default) from jxc_xtzt"),
              QStringLiteral("100001=0,100002=1"));
    addSet(w, QStringLiteral("分店二"));
    {
        // The edit dialog is opened by the row's id, not by its zt_sn, hence the lookup.
        TF_Ztgl_Modi d(reg().number(QStringLiteral("select id from jxc_xtzt where zt_sn = '100003'")), &w);
        d.show();
        QTest::mouseClick(d.chkDefault, Qt::LeftButton);
        QTest::mouseClick(d.btnOK, Qt::LeftButton);
    }
    // Settles the marks after a dialog that was not opened from the window. Exactly one set may
    // hold the mark afterwards: here 100003 gains it and 100002 loses it.
    accountsets::setDefaultZT(reg());
    EXPECT_EQ(regText("select group_concat(zt_sn || '=' || zt_default) from jxc_xtzt"),
              QStringLiteral("100001=0,100002=0,100003=1"));

    // The default set disabled leaves no default: the built-in set takes the mark.
    TF_Ztgl_Modi d(reg().number(QStringLiteral("select id from jxc_xtzt where zt_sn = '100003'")), &w);
    d.show();
    QTest::mouseClick(d.chkForbid, Qt::LeftButton);
    // Ticking the disable box clears the default box at once, before anything is saved, so a set
    // cannot be stored as both disabled and default.
    EXPECT_FALSE(d.chkDefault->isChecked());
    QTest::mouseClick(d.btnOK, Qt::LeftButton);
    accountsets::setDefaultZT(reg());
    // The two digits are the default mark and the disabled mark. 100003=01 is disabled and no
    // longer default, and 100001=10 shows the mark going to the built-in set although 100002=00 is
    // enabled too.
    EXPECT_EQ(regText("select group_concat(zt_sn || '=' || zt_default || zt_forbid) from jxc_xtzt"),
              QStringLiteral("100001=10,100002=00,100003=01"));

    // The built-in set can be renamed but never disabled.
    TF_Ztgl_Modi builtIn(reg().number(QStringLiteral("select id from jxc_xtzt where zt_sn = '100001'")), &w);
    EXPECT_FALSE(builtIn.chkForbid->isEnabled());
    EXPECT_TRUE(builtIn.edtName->isEnabled());
    builtIn.show();
    // Saving with an empty name must give one message and leave the stored name as it was.
    builtIn.edtName->clear();
    clearMessages();
    QTest::mouseClick(builtIn.btnOK, Qt::LeftButton);
    EXPECT_EQ(messages(), QStringList{QStringLiteral("帐套名称必须填写！")});
    EXPECT_EQ(regText("select zt_name from jxc_xtzt where zt_sn = '100001'"), QStringLiteral("Storlane"));
}

TEST_F(AccountSetTest, DeletingRefusesTheBuiltInAndDefaultSetsBeforeAskingAndTakesTheFileAlong)
{
    TF_Ztgl w;
    w.show();
    addSet(w, QStringLiteral("分店一"), true);
    addSet(w, QStringLiteral("分店二"));
    // Reloads the list so that rowOf finds the sets added through dialogs the window did not open.
    w.FormActivate();

    for (const char *sn : {"100001", "100002"}) {
        ui::clickRow(w.cxGrid1->view(), rowOf(w, sn));
        clearMessages();
        QTest::mouseClick(w.btn_Dele, Qt::LeftButton);
        // Messages are compared as a whole list. A confirmation question would appear as a second
        // entry, so equality also proves that the refusal came before any question.
        EXPECT_EQ(messages(), QStringList{QString::fromUtf8(qstrcmp(sn, "100001") == 0 ? "系统内置帐套不能删除！"
                                                                                       : "默认帐套不能删除！")})
            << sn;
    }
    EXPECT_EQ(regText("select count(*) from jxc_xtzt"), QStringLiteral("3"));

    ui::clickRow(w.cxGrid1->view(), rowOf(w, "100003"));
    clearMessages();
    // With the answer set to no, the question is the only message and the set's file stays.
    answerQuestions(false);
    QTest::mouseClick(w.btn_Dele, Qt::LeftButton);
    EXPECT_EQ(messages(), QStringList{QStringLiteral(
                              "删除帐套后，该帐套所包含的数据也将一起被删除，\r\n\r\n确定要删除所选的帐套信息吗？")});
    EXPECT_TRUE(QFile::exists(dataPath(QStringLiteral("jxc_100003.mdb"))));
    // The row is still selected after the refusal, so a second click with the answer yes deletes
    // the same set. Row and file go together, and the list falls from three sets to two.
    answerQuestions(true);
    QTest::mouseClick(w.btn_Dele, Qt::LeftButton);
    EXPECT_EQ(regText("select count(*) from jxc_xtzt where zt_sn = '100003'"), QStringLiteral("0"));
    EXPECT_FALSE(QFile::exists(dataPath(QStringLiteral("jxc_100003.mdb"))));
    EXPECT_EQ(w.cxGrid1->visibleRowCount(), 2);

    // A registry row naming a file outside data/ loses its row, never that file.
    QFile outside(homePath() + QStringLiteral("/keep.mdb"));
    // The file lies in the home folder, one level above data/, which is where ../keep.mdb leads
    // when taken from data/.
    ASSERT_TRUE(outside.open(QIODevice::WriteOnly));
    outside.close();
    reg().exec(
        QStringLiteral("insert into jxc_xtzt (zt_sn, zt_name, zt_dbname) values ('100009', 'x', '../keep.mdb')"));
    // The row was inserted by SQL, so the window has to read the registry again before it can be
    // clicked.
    w.FormActivate();
    ui::clickRow(w.cxGrid1->view(), rowOf(w, "100009"));
    clearMessages();
    // Questions are still answered with yes from the step above, so the file survives because of
    // its path and not because the deletion was declined.
    QTest::mouseClick(w.btn_Dele, Qt::LeftButton);
    EXPECT_TRUE(QFile::exists(homePath() + QStringLiteral("/keep.mdb")));
    EXPECT_TRUE(messages().last().contains(QStringLiteral("没有删除"))) << messages().last().toStdString();
}

TEST_F(AccountSetTest, ACreationThatFailsLeavesNoRowAndNoFile)
{
    // A seed row that cannot be written makes create-all fail half-way through the new file.
    schema::registerSeedRows(QStringLiteral("jxc_bbgl"), [] {
        // No table has this column, so the insert fails and the column's name turns up in the
        // error text checked below.
        return QVector<schema::SeedRow>{{{QStringLiteral("no_such_column"), QStringLiteral("x")}}};
    });
    TF_Ztgl w;
    w.show();
    clearMessages();
    addSet(w, QStringLiteral("分店一"));
    ASSERT_FALSE(messages().isEmpty());
    EXPECT_TRUE(messages().last().contains(QStringLiteral("no_such_column"))) << messages().last().toStdString();
    // Only the built-in set remains: the row of the failed set was not kept.
    EXPECT_EQ(regText("select count(*) from jxc_xtzt"), QStringLiteral("1"));
    EXPECT_FALSE(QFile::exists(dataPath(QStringLiteral("jxc_100002.mdb"))));
    // SQLite keeps its write-ahead log in this side file. Left behind, it would lie beside the
    // next database created under the same name.
    EXPECT_FALSE(QFile::exists(dataPath(QStringLiteral("jxc_100002.mdb-wal"))));
    EXPECT_TRUE(db().path().endsWith(QStringLiteral("jxc.mdb")));
}

TEST_F(AccountSetTest, BackupAndRestoreOfASetGoThroughTheEngineAndAcceptOnlyOurFiles)
{
    TF_Ztgl w;
    w.show();
    addSet(w, QStringLiteral("分店一"));
    w.FormActivate();
    const qint64 id = reg().number(QStringLiteral("select id from jxc_xtzt where zt_sn = '100002'"));
    const QString folder = homePath() + QStringLiteral("/backups");
    QDir().mkpath(folder);

    TF_Ztgl_BackUp backup(id, &w);
    backup.show();
    EXPECT_EQ(backup.lblName->text(), QStringLiteral("分店一"));
    clearMessages();
    QTest::mouseClick(backup.btnOK, Qt::LeftButton);
    EXPECT_EQ(messages(), QStringList{QStringLiteral("备份路径必须填写！")});
    // The same dialog is used for all three attempts, so each refusal must leave it open and ready
    // for another path.
    backup.edtPath->setText(homePath() + QStringLiteral("/no/such/folder"));
    QTest::mouseClick(backup.btnOK, Qt::LeftButton);
    EXPECT_EQ(messages().last(), QStringLiteral("帐套备份失败，请检查备份位置是否可以写入！"));
    backup.edtPath->setText(folder);
    QTest::mouseClick(backup.btnOK, Qt::LeftButton);
    EXPECT_EQ(messages().last(), QStringLiteral("备份完成！"));
    const QStringList files = QDir(folder).entryList({QStringLiteral("*.DAT")});
    // Exactly one file means that the refused attempts left no backup in this folder.
    ASSERT_EQ(files.size(), 1);
    EXPECT_TRUE(files[0].startsWith(QStringLiteral("分店一")));

    // The set changes, then comes back from its backup.
    {
        // This row is written after the backup was taken, so it serves as the marker: it must be
        // gone once the restore is done. The block ends the use of this connection before the file
        // is restored.
        auto set = Database::open(dataPath(QStringLiteral("jxc_100002.mdb")));
        set->exec(QStringLiteral("insert into jxc_dw (dw_sn, dw_name) values ('100009', '桶')"));
    }
    TF_Ztgl_Restore restore(id, &w);
    restore.show();
    clearMessages();
    QTest::mouseClick(restore.btnOK, Qt::LeftButton);
    EXPECT_EQ(messages(), QStringList{QStringLiteral("恢复路径必须填写！")});
    // A file that exists but holds plain text, so the refusal rests on what the file is and not on
    // a missing path.
    QFile junk(folder + QStringLiteral("/notes.txt"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a database");
    junk.close();
    restore.edtPath->setText(junk.fileName());
    QTest::mouseClick(restore.btnOK, Qt::LeftButton);
    EXPECT_EQ(messages().last(), QStringLiteral("所选文件不是本系统的数据库备份文件，没有恢复！"));
    restore.edtPath->setText(folder + QLatin1Char('/') + files[0]);
    QTest::mouseClick(restore.btnOK, Qt::LeftButton);
    EXPECT_EQ(messages().last(), QStringLiteral("恢复完成！"));
    // Opened afresh to read the restored file. A count of 0 shows the contents went back to the
    // moment of the backup.
    auto set = Database::open(dataPath(QStringLiteral("jxc_100002.mdb")));
    EXPECT_EQ(set->text(QStringLiteral("select count(*) from jxc_dw where dw_sn = '100009'")), QStringLiteral("0"));

    // A name that would leave the chosen folder is refused.
    reg().exec(QStringLiteral("update jxc_xtzt set zt_name = '../up' where id = ?"), {id});
    // The set's name begins the backup's file name, so ../up would put the file beside the chosen
    // folder instead of in it. Calling the function directly shows the refusal as a result with ok
    // false and a message.
    const auto refused = accountsets::backupSet(reg(), id, folder);
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(refused.message, QStringLiteral("帐套名称“../up”不能用作备份文件名，请修改帐套名称后再备份！"));
}

TEST_F(AccountSetTest, TheSetInUseIsRestoredOnlyFromTheMaintenanceWindow)
{
    TF_Ztgl w;
    w.show();
    // 100001 is the set in use, because the main connection is on its database. The refusal must
    // come as soon as the menu entry is picked, as the only message.
    ui::clickRow(w.cxGrid1->view(), rowOf(w, "100001"));
    clearMessages();
    ASSERT_TRUE(ui::pickPopupEntry(w.btn_BackUp, QStringLiteral("从帐套备份文件恢复数据(Z)")));
    EXPECT_EQ(messages(),
              QStringList{QStringLiteral(
                  "该帐套为当前正在使用帐套，请在软件“系统维护”窗口，\r\n\r\n打开“备份恢复数据”窗口进行恢复操作！")});
}

TEST_F(AccountSetTest, TheWindowNeedsTheAccountSetRight)
{
    // The clerk gets right 18 and the keeper below gets 19, the one that opens this window. Using
    // neighbouring numbers makes the test fail if the check is off by one.
    addRole(QStringLiteral("200001"), {QStringLiteral("qtcz:18")});
    addOperator(QStringLiteral("100002"), QStringLiteral("clerk"), QStringLiteral("200001"), QString());
    signInAs(QStringLiteral("clerk"));
    clearMessages();
    EXPECT_FALSE(WindowRegistry::checkRight(QStringLiteral("Ztgl")));
    EXPECT_TRUE(messages().first().contains(QStringLiteral("帐套管理")));
    addRole(QStringLiteral("200002"), {QStringLiteral("qtcz:19")});
    addOperator(QStringLiteral("100003"), QStringLiteral("keeper"), QStringLiteral("200002"), QString());
    signInAs(QStringLiteral("keeper"));
    EXPECT_TRUE(WindowRegistry::checkRight(QStringLiteral("Ztgl")));
}
