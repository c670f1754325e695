// The maintenance windows driven as an operator does: the rights of the hub's buttons,
// the clean-up's two pages, the guide's five pages and their side-door rights, the tip of
// the day, the notes pad, the log view, the branch settings and the help hub. Screenshots
// are kept for a look: <build>/screenshots/maintenance-*.png
#include "ShellFixture.h"
#include "UiDriver.h"
#include "WhenShown.h"

#include "frame/DateRange.h"
#include "frame/ListWindow.h"
#include "platform/AppHome.h"
#include "platform/Clock.h"
#include "platform/WindowRegistry.h"
#include "shell/DatabaseBackup.h"
#include "shell/TF_Backup2.h"
#include "shell/TF_Bqjl.h"
#include "shell/TF_Fdsz.h"
#include "shell/TF_Guide.h"
#include "shell/TF_MainForm.h"
#include "shell/TF_Mryt.h"
#include "shell/TF_Rjbz.h"
#include "shell/TF_Sjql.h"
#include "shell/TF_ViewLog.h"
#include "shell/TF_Xtwh.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTest>
#include <QTextBrowser>
#include <QTextEdit>
#include <QToolButton>

namespace {

// The folder is made first because saving a picture does not create missing folders. A failed save
// is not reported and does not fail the test.
void saveLook(QWidget *w, const char *name)
{
    QDir().mkpath(buildPath(QStringLiteral("screenshots")));
    w->grab().save(buildPath(QStringLiteral("screenshots/maintenance-%1.png").arg(QLatin1String(name))));
}

// Clicks a choice on its round indicator (a wide button takes clicks only on its text).
void choose(QAbstractButton *choice) { QTest::mouseClick(choice, Qt::LeftButton, {}, QPoint(8, choice->height() / 2)); }

// The refusal expected from each of the guide's three clean-up choices when the operator is not
// the administrator.
const QString kAdminOnly = QStringLiteral("只有系统管理员才能使用此功能！");

} // namespace

class MaintenanceWindowsTest : public ShellTest {
protected:
    // Signs in an operator of a role holding exactly these rights.
    void clerkWith(const QStringList &rights)
    {
        // The role comes first, then the operator who refers to it, and the sign-in last, so the
        // session starts with these rights. An empty list gives an operator without any right.
        addRole(QStringLiteral("200001"), rights);
        addOperator(QStringLiteral("100002"), QStringLiteral("clerk"), QStringLiteral("200001"), QString());
        signInAs(QStringLiteral("clerk"));
    }
};

// ---- The hub ----

struct HubCase {
    // Looked up first as a button of the hub, then as an entry of its drop-down menu. The captions
    // with an ampersand are written as the menu entries spell them.
    const char *caption;
    const char *window; // registry name of the window it opens
    const char *right;  // "qtcz:13"; "admin" for the administrator role; "" for none
    // Compared with the whole list of messages, so a refusal must show exactly this one text.
    // Empty where no right is tested.
    const char *refusal;
};

// Each button is run twice, the flag telling whether the operator holds what the button asks for.
class HubRightsTest : public MaintenanceWindowsTest, public ::testing::WithParamInterface<std::tuple<HubCase, bool>> {};

TEST_P(HubRightsTest, ButtonOpensItsWindowOnlyWithItsRightOrRole)
{
    const auto &[c, granted] = GetParam();
    const QString right = QString::fromLatin1(c.right);
    // The built-in administrator for a granted administrator button, else a clerk whose role
    // holds the button's right or nothing.
    const bool administrator = right == QLatin1String("admin");
    // The granted administrator case keeps the operator the fixture signed in. In the other cases
    // a clerk signs in, with the button's right only if it was granted and is a real right code.
    if (!(administrator && granted))
        clerkWith(granted && !administrator && !right.isEmpty() ? QStringList{right} : QStringList{});
    // The stub takes the place of the real window, so the test counts openings without needing
    // that window. It must be registered before the click.
    StubLog &log = stubWindow(QString::fromLatin1(c.window));
    TF_Xtwh hub;
    hub.show();
    const QString caption = QString::fromUtf8(c.caption);
    // Only a visible button can be clicked as an operator would. A hidden or missing one is
    // reached through its menu entry or, failing that, by running its caption directly.
    if (QToolButton *b = hub.button(caption); b && !b->isHidden()) {
        QTest::mouseClick(b, Qt::LeftButton);
    } else {
        // Entries of the hidden buttons, reached as their drop-down or button would.
        QAction *entry = nullptr;
        for (QAction *a : hub.menuFdgl->actions())
            if (a->text() == caption)
                entry = a;
        if (entry)
            entry->trigger();
        else
            hub.run(caption);
    }
    // A button without a right opens in both passes. For the others the flag decides between one
    // opening without a message and no opening with the refusal.
    const bool opens = granted || right.isEmpty();
    EXPECT_EQ(log.shown, opens ? 1 : 0);
    EXPECT_EQ(messages(), opens ? QStringList{} : QStringList{QString::fromUtf8(c.refusal)});
    EXPECT_EQ(WindowRegistry::existing(QString::fromLatin1(c.window)), nullptr); // freed after use
}

const HubCase hubCases[] = {
    {"备份/恢复数据", "Backup", "qtcz:13", "您没有权限进行备份/恢复数据库！"},
    {"软件数据清理", "Sjql", "admin", "只有系统管理员才能使用此功能！"},
    {"修改密码", "PwdModi", "", ""},
    {"报表设计", "Bbsj", "qtcz:17", "您没有权限进行报表设计！"},
    {"查看日志", "ViewLog", "qtcz:14", "您没有权限进行查看日志！"},
    {"期初建账", "Qcjz", "qtcz:16", "您没有权限进行期初建账！"},
    {"帐套管理", "Ztgl", "qtcz:19", "您没有权限进行帐套管理！"},
    {"条码打印", "Tmdy", "qtcz:18", "您没有权限进行条码打印！"},
    {"分店名设置(&Y)", "Fdsz", "admin", "只有系统管理员才能使用此功能！"},
    {"本店数据导出(&Z)", "FdExport", "admin", "只有系统管理员才能使用此功能！"},
    {"数据结算", "Nzjs", "admin", "只有系统管理员才能使用此功能！"},
    {"角色管理", "Role", "admin", "只有系统管理员才能使用此功能！"},
};

// Twelve rows with two flags give 24 cases. The suffix names the pass and not the outcome: the
// password window opens under "refused" too, since it asks for no right.
INSTANTIATE_TEST_SUITE_P(Buttons, HubRightsTest, ::testing::Combine(::testing::ValuesIn(hubCases), ::testing::Bool()),
                         [](const ::testing::TestParamInfo<std::tuple<HubCase, bool>> &i) {
                             return caseName(
                                 {QString::fromLatin1(std::get<0>(i.param).window),
                                  std::get<1>(i.param) ? QStringLiteral("granted") : QStringLiteral("refused")});
                         });

TEST_F(MaintenanceWindowsTest, HubHidesAccountSetsAndBranchesClosesOnAnyKeyAndOpensFromTheMainWindowWithoutARight)
{
    clerkWith({});
    auto *form = new TF_MainForm;
    // The global has to point to the form while it runs and is set back to null after the delete,
    // so later tests do not meet a dangling pointer.
    F_MainForm = form;
    bool sawHub = false;
    // Set up before the hub is opened, because the checks and the closing key have to run while it
    // is on screen. sawHub then proves that they ran at all.
    whenShown<TF_Xtwh>([&](TF_Xtwh *hub) {
        sawHub = true;
        EXPECT_EQ(hub->windowTitle(), QStringLiteral("系统维护"));
        EXPECT_TRUE(hub->button(QStringLiteral("帐套管理"))->isHidden());
        EXPECT_TRUE(hub->button(QStringLiteral("分店管理"))->isHidden());
        EXPECT_FALSE(hub->button(QStringLiteral("备份/恢复数据"))->isHidden());
        saveLook(hub, "hub");
        // An ordinary letter without a shortcut of its own stands for any key. It closes the hub,
        // and the registry must no longer know the window afterwards.
        QTest::keyClick(hub, Qt::Key_Q);
    });
    form->runControl(QStringLiteral("btn_Menu6_Btn9"));
    EXPECT_TRUE(sawHub);
    EXPECT_TRUE(messages().isEmpty());
    EXPECT_EQ(WindowRegistry::existing(QStringLiteral("Xtwh")), nullptr);
    delete form;
    F_MainForm = nullptr;
}

TEST_F(MaintenanceWindowsTest, OpeningStockWithItsRightOpensNothingUntilItsWindowIsBuilt)
{
    clerkWith({QStringLiteral("qtcz:16")});
    TF_Xtwh hub;
    hub.show();
    // The test means something only while no window is registered under this name, so it stops
    // here as soon as one is.
    ASSERT_FALSE(WindowRegistry::hasWindow(QStringLiteral("Qcjz")));
    QTest::mouseClick(hub.button(QStringLiteral("期初建账")), Qt::LeftButton);
    // The right is held, so no refusal may appear, and the hub has to stay open although there was
    // nothing to show.
    EXPECT_TRUE(messages().isEmpty());
    EXPECT_TRUE(hub.isVisible());
}

// ---- The clean-up ----

class SjqlTest : public MaintenanceWindowsTest {
protected:
    void SetUp() override
    {
        MaintenanceWindowsTest::SetUp();
        CurAccountSetName = QStringLiteral("Storlane");
        db().insert(QStringLiteral("jxc_goods"), {{"g_sn", "10000001"}, {"g_name", "可乐"}, {"g_kc", 12}});
        // One sale is enough to tell the outcomes apart: its count is 0 after a clean-up and 1
        // where nothing was deleted.
        db().insert(QStringLiteral("jxc_lsxsd"), {{"gl_djh", "XS2612010001"}, {"ls_xsrq", "2026-12-01"}});
    }
    void TearDown() override
    {
        // One test points the home folder to a missing place. It is put back before the base class
        // tears down, even when that test fails early.
        AppHome::setDir(homePath());
        MaintenanceWindowsTest::TearDown();
    }
    // Goes to the second page as the operator does and runs the clean-up by F6.
    void cleanUp(TF_Sjql &w, bool deleteAll)
    {
        // The window must start with the guide chosen and, on the second page, with keeping the
        // basics chosen. The tests rely on both defaults, so they are checked on the way.
        w.show();
        EXPECT_TRUE(w.rbGuide->isChecked());
        choose(w.rbManual);
        QTest::keyClick(&w, Qt::Key_F5);
        // Page indexes start at 0, so 1 is the second page.
        EXPECT_EQ(w.pages->currentIndex(), 1);
        EXPECT_TRUE(w.rbKeep->isChecked());
        if (deleteAll)
            choose(w.rbDeleteAll);
        saveLook(&w, "cleanup-page2");
        QTest::keyClick(&w, Qt::Key_F6);
    }
    int count(const char *table)
    {
        return int(db().number(QStringLiteral("select count(*) from ") + QLatin1String(table)));
    }
};

TEST_F(SjqlTest, SecondPageBacksUpThenKeepsTheBasicsAfterTheQuestions)
{
    if (db().engine() == DatabaseEngine::Postgres)
        GTEST_SKIP() << "the backup of a server database is the server's own dump, not a file copy";
    TF_Sjql w;
    cleanUp(w, false);
    const QStringList shown = messages();
    // The messages must come in this order: backup question, backup result, delete question,
    // completion. The size is asserted first because the lines below index into the list.
    ASSERT_EQ(shown.size(), 4);
    EXPECT_EQ(shown[0], QStringLiteral("系统初始化之前建议先备份数据库，现在是否备份数据库？"));
    EXPECT_TRUE(shown[1].startsWith(QStringLiteral("备份成功！备份文件保存在") + QDir::toNativeSeparators(homePath())));
    EXPECT_EQ(shown[2], QStringLiteral("是否要删除所有营业数据？"));
    EXPECT_EQ(shown[3], QStringLiteral("删除完成！"));
    // The file name holds the time of the run, so it is matched by its prefix. Exactly one file
    // proves that the backup ran once.
    EXPECT_EQ(QDir(homePath()).entryList({QStringLiteral("Storlane*.DAT")}, QDir::Files).size(), 1);
    EXPECT_EQ(count("jxc_goods"), 2); // the discount goods and ours
    EXPECT_EQ(count("jxc_lsxsd"), 0);
    EXPECT_EQ(w.result(), int(QDialog::Accepted));
}

TEST_F(SjqlTest, FailedBackupChangesNothingAndNoOnTheQuestionClosesWithoutAChange)
{
    // A home folder that does not exist makes the backup fail. Questions are answered yes here, so
    // only the failed backup can stop the clean-up.
    AppHome::setDir(homePath() + QStringLiteral("/not-there"));
    TF_Sjql w;
    cleanUp(w, true);
    const QStringList shown = messages();
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[0], QStringLiteral("系统初始化之前建议先备份数据库，现在是否备份数据库？"));
    if (BooksOnServer(db())) // no file to copy: the shop is told how the server is backed up
        EXPECT_TRUE(shown[1].startsWith(ServerCopyText(db())) && shown[1].contains(QStringLiteral("数据清理没有进行")))
            << shown[1].toStdString();
    else
        EXPECT_EQ(shown[1], QStringLiteral("数据库备份失败，数据清理没有进行，数据没有任何改动！"));
    EXPECT_EQ(count("jxc_lsxsd"), 1);
    EXPECT_EQ(count("jxc_goods"), 2);

    // The folder is valid again and the answers turn to no, so this half tests the refusal alone.
    // The message list is emptied to count only the new ones.
    AppHome::setDir(homePath());
    clearMessages();
    answerQuestions(false);
    // A new window is needed, as cleanUp expects the default choice on the first page.
    TF_Sjql again;
    cleanUp(again, true);
    // Two messages remain: the backup question and the delete question, both answered no.
    // Declining the backup alone does not end the run.
    EXPECT_EQ(messages().size(), 2);
    EXPECT_EQ(count("jxc_lsxsd"), 1);
    EXPECT_EQ(again.result(), int(QDialog::Rejected));
}

TEST_F(SjqlTest, FirstPageHandsOverToTheGuide)
{
    StubLog &guide = stubWindow(QStringLiteral("Guide"));
    TF_Sjql w;
    w.show();
    // The guide is the default choice on page one, so confirming at once opens it, closes this
    // window and leaves the data alone.
    ui::clickButton(&w, QStringLiteral("确定(F5)"));
    EXPECT_EQ(guide.shown, 1);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(count("jxc_lsxsd"), 1);
}

// ---- The guide ----

class GuideTest : public MaintenanceWindowsTest {
protected:
    // Walks pages one and two and checks the way the company name is demanded. It leaves the
    // result of the last click to the caller, because one test expects to be held on page two.
    void toPage3(TF_Guide &g, const QString &company)
    {
        g.show();
        EXPECT_EQ(g.page(), 1);
        choose(g.rbFormal);
        EXPECT_EQ(g.btnNext1->text(), QStringLiteral("下一步"));
        QTest::mouseClick(g.btnNext1, Qt::LeftButton);
        // A failed ASSERT leaves only this helper and not the test that called it, so the callers
        // check the page again themselves.
        ASSERT_EQ(g.page(), 2);
        g.edtName->clear();
        QTest::mouseClick(g.btnNext2, Qt::LeftButton);
        EXPECT_EQ(g.page(), 2); // an empty full name keeps the page, without a message
        EXPECT_TRUE(messages().isEmpty());
        ui::commitText(g.edtName, company);
        QTest::mouseClick(g.btnNext2, Qt::LeftButton);
    }
};

TEST_F(GuideTest, WalksItsFivePagesAndTheFirstCleanUpRemakesTheCompanyWrittenOnPageTwo)
{
    StubLog &purchase = stubWindow(QStringLiteral("Cgjh"));
    StubLog &goods = stubWindow(QStringLiteral("Spxxgl"));
    TF_Guide g;
    toPage3(g, QStringLiteral("测试商贸公司"));
    ASSERT_EQ(g.page(), 3);
    // The name is already stored when page two is left, not only when the guide finishes.
    EXPECT_EQ(db().text(QStringLiteral("select c_name from jxc_company")), QStringLiteral("测试商贸公司"));
    EXPECT_TRUE(g.rbCreateAll->isChecked());
    saveLook(&g, "guide-page3");
    QTest::mouseClick(g.btnNext3, Qt::LeftButton);
    EXPECT_EQ(Messages::lastText(), QStringLiteral("您确定要进行数据清理操做吗？"));
    ASSERT_EQ(g.page(), 4);
    // The clean-up remakes the company table as well, so the name written a page earlier is gone.
    // This is why the test compares with "not equal" here.
    EXPECT_NE(db().text(QStringLiteral("select c_name from jxc_company")), QStringLiteral("测试商贸公司"));
    // Page 4: a registered window opens and is freed; one not built yet keeps its step closed.
    ui::clickButton(&g, QStringLiteral("（6）设置商品信息"));
    EXPECT_EQ(goods.shown, 1);
    EXPECT_EQ(WindowRegistry::existing(QStringLiteral("Spxxgl")), nullptr);
    // Here only the shell's windows and the goods stub are registered.
    const QStringList registered = {QStringLiteral("Admin"), QStringLiteral("Spxxgl"), QStringLiteral("Xtcs")};
    for (const auto &[button, window] : std::as_const(g.masterButtons))
        EXPECT_EQ(button->isEnabled(), registered.contains(window)) << window.toStdString();
    QTest::mouseClick(g.btnNext4, Qt::LeftButton);
    ASSERT_EQ(g.page(), 5);
    EXPECT_TRUE(g.rbPurchase->isChecked());
    // The purchase choice is the default, so finishing opens the purchase stub registered at the
    // top and closes the guide as accepted.
    QTest::mouseClick(g.btnFinish, Qt::LeftButton);
    EXPECT_EQ(purchase.shown, 1);
    EXPECT_EQ(g.result(), int(QDialog::Accepted));
}

TEST_F(GuideTest, EachStepTestsTheRightOfItsMenuEntry)
{
    // This right is enough to store the company data on page two, but neither for a clean-up nor
    // for the backup.
    clerkWith({QStringLiteral("qtcz:12")});
    StubLog &backup = stubWindow(QStringLiteral("Backup2"));
    TF_Guide g;
    toPage3(g, QStringLiteral("测试商贸公司"));
    ASSERT_EQ(g.page(), 3);
    // The walk to page three may leave messages, and the list below has to hold the three refusals
    // and nothing else.
    clearMessages();
    for (QRadioButton *choice : {g.rbCreateAll, g.rbKeepGoods, g.rbKeepPartners}) {
        choose(choice);
        QTest::mouseClick(g.btnNext3, Qt::LeftButton);
        EXPECT_EQ(g.page(), 3);
    }
    EXPECT_EQ(messages(), (QStringList{kAdminOnly, kAdminOnly, kAdminOnly}));
    // A clean-up would have remade the company table, so the name still being there proves that
    // none of the three choices ran.
    EXPECT_EQ(db().text(QStringLiteral("select c_name from jxc_company")), QStringLiteral("测试商贸公司"));
    clearMessages();
    // The link's signal is sent directly, which avoids having to hit the link text with the mouse.
    emit g.lnkBackup->linkActivated(QStringLiteral("backup"));
    EXPECT_EQ(messages(), QStringList{QStringLiteral("您没有权限进行备份/恢复数据库！")});
    EXPECT_EQ(backup.shown, 0);
    // Going on without deleting needs no administrator: it only asks for confirmation and then
    // moves to page four.
    choose(g.rbSkip);
    QTest::mouseClick(g.btnNext3, Qt::LeftButton);
    EXPECT_EQ(Messages::lastText(), QStringLiteral("您确定不清除任何数据，准备进行下一步吗？"));
    EXPECT_EQ(g.page(), 4);
}

TEST_F(GuideTest, CompanyDataNeedsTheRightOfTheSettingsWindow)
{
    clerkWith({});
    TF_Guide g;
    toPage3(g, QStringLiteral("测试商贸公司"));
    // The refusal holds the guide on page two, and the company name typed there is not stored.
    EXPECT_EQ(g.page(), 2);
    EXPECT_EQ(Messages::lastText(), QStringLiteral("您没有权限进行系统设置！\r\n\r\n或者没有可用的仓库。"));
    EXPECT_NE(db().text(QStringLiteral("select c_name from jxc_company")), QStringLiteral("测试商贸公司"));
}

TEST_F(GuideTest, BackupLinkOpensTheGuidesBackupWhichSwitchesTheAutomaticBackupOff)
{
    if (db().engine() == DatabaseEngine::Postgres)
        GTEST_SKIP() << "the backup of a server database is the server's own dump, not a file copy";
    clerkWith({QStringLiteral("qtcz:13")});
    CurAccountSetName = QStringLiteral("Storlane");
    // Starts with the automatic backup on, 7 days and no backup on exit, so each value the window
    // rewrites differs from its starting value.
    db().insert(QStringLiteral("jxc_backup"),
                {{"back_auto", 1}, {"back_sj", 3}, {"back_days", 7}, {"back_exit", 0}, {"back_path", homePath()}});
    const QString folder = homePath() + QStringLiteral("/bak");
    QDir().mkpath(folder);
    bool sawBackup = false;
    // Registered before the link is activated, because the steps inside run while the backup
    // window is open. The Escape at the end closes it again.
    whenShown<TF_Backup2>([&](TF_Backup2 *w) {
        sawBackup = true;
        EXPECT_EQ(w->edtPath->text(), homePath());
        // An empty path is refused with a message and the window stays open, so the same window
        // can then be given a real folder.
        w->edtPath->clear();
        QTest::keyClick(w, Qt::Key_F5);
        EXPECT_EQ(Messages::lastText(), QStringLiteral("备份路径必须填写！"));
        ui::commitText(w->edtPath, folder);
        choose(w->chkExit);
        QTest::keyClick(w, Qt::Key_F5);
        EXPECT_EQ(Messages::lastText(), QStringLiteral("备份完成！"));
        QTest::keyClick(w, Qt::Key_Escape);
    });
    TF_Guide g;
    g.show();
    emit g.lnkBackup->linkActivated(QStringLiteral("backup"));
    EXPECT_TRUE(sawBackup);
    EXPECT_EQ(QDir(folder).entryList({QStringLiteral("Storlane*.DAT")}, QDir::Files).size(), 1);
    // The columns are joined in this order: automatic 0, days 0, on exit 1, then the path. So
    // "001" shows the automatic backup switched off and the ticked exit option stored.
    EXPECT_EQ(db().text(QStringLiteral("select back_auto || back_days || back_exit || back_path from jxc_backup")),
              QStringLiteral("001") + folder);
    EXPECT_EQ(WindowRegistry::existing(QStringLiteral("Backup2")), nullptr);
}

// ---- Tip of the day ----

TEST_F(MaintenanceWindowsTest, TipShowsTheSecondSeedTipAndUntickingStopsItAtTheNextSignIn)
{
    // Takes the nth tip text in id order, counted from 1, so the window is compared with the seed
    // data and not with fixed texts.
    const auto tip = [this](int n) {
        return db().text(QStringLiteral("select mr_ts from jxc_mryt order by id limit 1 offset ?"), {n - 1});
    };
    TF_Mryt w;
    w.show();
    // Opening the window already moves on from the first tip, so the second one is shown before
    // any button is used.
    EXPECT_EQ(w.lblTip->text(), tip(2));
    EXPECT_TRUE(w.chkDisp->isChecked());
    QTest::mouseClick(w.btnNext, Qt::LeftButton);
    EXPECT_EQ(w.lblTip->text(), tip(3));
    // Two steps back from the third tip lead over the second to the first.
    QTest::mouseClick(w.btnPrev, Qt::LeftButton);
    QTest::mouseClick(w.btnPrev, Qt::LeftButton);
    EXPECT_EQ(w.lblTip->text(), tip(1));
    choose(w.chkDisp);
    QTest::mouseClick(w.btnExit, Qt::LeftButton);
    // The tick is written when the window closes. The stored 0 is what keeps the tip from
    // appearing at the next sign-in.
    EXPECT_EQ(db().text(QStringLiteral("select t_mryt from jxc_txdisp")), QStringLiteral("0"));
}

// ---- Notes pad ----

TEST_F(MaintenanceWindowsTest, NotesPadKeepsOneFormattedNoteAndFindsTextAfterTheFirstCharacter)
{
    TF_Bqjl w;
    w.show();
    // Closing with an empty pad still stores a row, holding a placeholder text instead of nothing.
    w.bqNote->clear();
    QTest::keyClick(&w, Qt::Key_Escape);
    EXPECT_EQ(db().text(QStringLiteral("select count(*) from jxc_bqjl")), QStringLiteral("1"));
    EXPECT_TRUE(db().text(QStringLiteral("select bq_txt from jxc_bqjl")).contains(QStringLiteral("无内容")));

    w.show();
    // The placeholder is loaded again when the window is shown, so everything is selected for the
    // typed text to replace it.
    w.bqNote->selectAll();
    ui::commitText(w.bqNote, QStringLiteral("进货提醒 明天进货"));
    ui::commitText(w.tword, QStringLiteral("提醒"));
    QTest::keyClick(&w, Qt::Key_F5);
    // The word is found at index 2, but only its first character is selected.
    EXPECT_EQ(w.bqNote->textCursor().selectedText(), QStringLiteral("提"));
    EXPECT_EQ(w.bqNote->textCursor().selectionStart(), 2);
    // A text that stands only at the very start is not found: the selection stays.
    w.tword->clear();
    ui::commitText(w.tword, QStringLiteral("进货提"));
    QTest::keyClick(&w, Qt::Key_F5);
    EXPECT_EQ(w.bqNote->textCursor().selectionStart(), 2);
    // Bold on the selection, then off again.
    QTextCursor c = w.bqNote->textCursor();
    // Selects the first two characters, from position 0 to 2, so the bold button has a range to
    // work on.
    c.setPosition(0);
    c.setPosition(2, QTextCursor::KeepAnchor);
    w.bqNote->setTextCursor(c);
    QTest::mouseClick(w.btnBold, Qt::LeftButton);
    EXPECT_EQ(w.bqNote->textCursor().charFormat().fontWeight(), QFont::Bold);
    saveLook(&w, "notes");
    QTest::keyClick(&w, Qt::Key_Escape);
    const QString stored = db().text(QStringLiteral("select bq_txt from jxc_bqjl"));
    // The weight in the stored text proves that the note is saved with its formatting and not as
    // plain text.
    EXPECT_TRUE(stored.contains(QStringLiteral("font-weight")));
    EXPECT_TRUE(stored.contains(QStringLiteral("明天进货")));
    EXPECT_EQ(db().text(QStringLiteral("select count(*) from jxc_bqjl")), QStringLiteral("1"));
}

// ---- Log view ----

class ViewLogTest : public MaintenanceWindowsTest {
protected:
    void SetUp() override
    {
        MaintenanceWindowsTest::SetUp();
        // A fixed day makes the default period and the presets give the same dates on every run.
        Clock::setToday(QDate(2026, 12, 16));
        db().exec(QStringLiteral("delete from jxc_log"));
        const QDate today = Clock::today();
        const auto add = [this](const QDate &day, const char *time, const char *who, const char *note) {
            db().exec(QStringLiteral("insert into jxc_log (log_time, a_name, log_note) values (?, ?, ?)"),
                      {day.toString(QStringLiteral("yyyy-MM-dd ")) + QLatin1String(time), QString::fromUtf8(who),
                       QString::fromUtf8(note)});
        };
        // The rows are added out of time order, so the expected lists also prove the sorting. The
        // half minute before midnight tests the end of a day, the year-old row lies outside the
        // default period.
        add(today.addDays(-1), "23:59:30", "clerk", "审核采购单");
        add(today, "09:00:00", "admin", "登录系统");
        add(today.addYears(-1), "10:00:00", "admin", "去年的记录");
    }
    void TearDown() override
    {
        // The fixed day outlives the test object, so a null date takes it back before the next
        // test.
        Clock::setToday(QDate());
        MaintenanceWindowsTest::TearDown();
    }
    QStringList notes(TF_ViewLog &w)
    {
        QStringList out;
        // Reads the rows as the grid shows them, in their order, so filter and sorting are tested
        // together.
        for (const Row &r : w.cxGrid1->visibleRows())
            out << r.text(QStringLiteral("log_note"));
        return out;
    }
};

TEST_F(ViewLogTest, SearchesByTextAndByThePresetsOfTheOneDateRangeMenu)
{
    TF_ViewLog w;
    w.show();
    // The period starts on the first of the current month and ends today, which hides last year's
    // record until the preset for all time is chosen.
    EXPECT_EQ(w.period->dateFrom->date(), QDate(2026, 12, 1));
    EXPECT_EQ(w.period->dateTo->date(), QDate(2026, 12, 16));
    EXPECT_EQ(notes(w), (QStringList{QStringLiteral("登录系统"), QStringLiteral("审核采购单")}));
    EXPECT_EQ(w.cxGrid1->footerText(QStringLiteral("log_time")),
              QStringLiteral("记录数：") + QString::number(w.cxGrid1->visibleRowCount()));
    // "昨天": the whole of yesterday, its last half minute included.
    ASSERT_TRUE(ui::pickPopupEntry(w.period->btnPreset, QStringLiteral("昨天(U)")));
    EXPECT_EQ(notes(w), QStringList{QStringLiteral("审核采购单")});
    ASSERT_TRUE(ui::pickPopupEntry(w.period->btnPreset, QStringLiteral("所有时间(A)")));
    EXPECT_EQ(notes(w).size(), 3);
    // The period still covers all three rows, so the name alone narrows the list. The capitals
    // match the operator clerk, whose name does not occur in the note.
    ui::commitText(w.tname, QStringLiteral("CLERK"));
    QTest::keyClick(&w, Qt::Key_F2);
    EXPECT_EQ(notes(w), QStringList{QStringLiteral("审核采购单")});
    saveLook(&w, "log");
}

TEST_F(ViewLogTest, ClearingNeedsItsRightAndEmptiesTheWholeLog)
{
    // This right opens the log view but does not allow clearing it.
    clerkWith({QStringLiteral("qtcz:14")});
    TF_ViewLog refused;
    refused.show();
    EXPECT_TRUE(refused.btn_Dele->isHidden());
    refused.btn_DeleClick(); // no control reaches it while hidden
    EXPECT_EQ(Messages::lastText(), QStringLiteral("您没有权限进行清除日志！"));
    EXPECT_EQ(db().number(QStringLiteral("select count(*) from jxc_log")), 3);

    // The administrator gets a newly built window, and its clear button must be visible before it
    // can be clicked.
    signInAs(QStringLiteral("admin"));
    TF_ViewLog w;
    w.show();
    ASSERT_FALSE(w.btn_Dele->isHidden());
    // Narrows the list to today's single row before clearing, so the zero below shows that the
    // chosen period does not limit what is deleted.
    ui::pickPopupEntry(w.period->btnPreset, QStringLiteral("今天(T)"));
    QTest::mouseClick(w.btn_Dele, Qt::LeftButton);
    EXPECT_EQ(Messages::lastText(), QStringLiteral("将清除所有日志，并不能恢复，确认清除吗？"));
    EXPECT_EQ(db().number(QStringLiteral("select count(*) from jxc_log")), 0); // outside the period too
    EXPECT_EQ(w.cxGrid1->visibleRowCount(), 0);
}

// ---- Branch settings ----

TEST_F(MaintenanceWindowsTest, BranchCodeDropsTheRefusedCharactersAsTheyAreTyped)
{
    TF_Fdsz w;
    w.show();
    EXPECT_EQ(w.edtSn->text(), QStringLiteral("100001"));
    w.edtSn->clear();
    // Typed key by key because the characters are refused during input: the quote and the comma
    // drop out and A'B,1 becomes AB1.
    ui::typeText(w.edtSn, QStringLiteral("A'B,1"));
    EXPECT_EQ(w.edtSn->text(), QStringLiteral("AB1"));
    // With a valid code in place, the empty name is the only reason left for the refusal. Nothing
    // is reported as saved until it is filled in.
    w.edtName->clear();
    QTest::keyClick(&w, Qt::Key_F5);
    EXPECT_EQ(Messages::lastText(), QStringLiteral("分店名称不能为空，请重新输入！"));
    ui::commitText(w.edtName, QStringLiteral("东门店"));
    QTest::keyClick(&w, Qt::Key_F5);
    EXPECT_EQ(Messages::lastText(), QStringLiteral("保存成功！"));
    EXPECT_EQ(db().text(QStringLiteral("select fd_sn || '|' || fd_name from jxc_fd")), QStringLiteral("AB1|东门店"));
}

// ---- Help hub ----

TEST_F(MaintenanceWindowsTest, HelpHubShowsTheHelpPageAndOpensTheTipAndTheGuide)
{
    // The help page has to lie in the home folder before the window is shown, since its text is
    // checked right after.
    QFile page(homePath() + QStringLiteral("/readme.htm"));
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.write("<html><body><p>使用说明</p><a href=\"https://example.invalid\">官网</a></body></html>");
    page.close();
    // Stubs stand in for both windows, so each click has to count as one opening and the hub stays
    // free to be closed by Escape.
    StubLog &tip = stubWindow(QStringLiteral("Mryt"));
    StubLog &guide = stubWindow(QStringLiteral("Guide"));
    TF_Rjbz w;
    w.show();
    EXPECT_EQ(w.pages->tabText(0), QStringLiteral("在线帮助"));
    // The plain text of the browser is compared, so the page must have been loaded and parsed as
    // HTML and not just found.
    EXPECT_TRUE(w.web->toPlainText().contains(QStringLiteral("使用说明")));
    QTest::mouseClick(w.btnMryt, Qt::LeftButton);
    QTest::mouseClick(w.btnGuide, Qt::LeftButton);
    EXPECT_EQ(tip.shown, 1);
    EXPECT_EQ(guide.shown, 1);
    QTest::keyClick(&w, Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
}
