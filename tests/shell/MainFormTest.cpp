// The main window: rights-gated buttons, panels, keys, start tasks and exit.
#include "FakeMailServer.h"
#include "ShellFixture.h"

#include "common/SystemParams.h"
#include "database/EditionParams.h"
#include "platform/Application.h"
#include "platform/PictureButton.h"
#include "platform/WindowRegistry.h"
#include "shell/TF_Login.h"
#include "shell/TF_MainForm.h"
#include "shell/TF_Skin.h"
#include "shell/TF_Xtsd.h"
#include "statistics/StatisticsModules.h"
#include "statistics/TF_SendMail.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>

// Works the main window on a new database, with stub windows in place of the modules, and checks
// what its controls open, refuse or write. Many tests call FormActivate() and the key or timer
// handlers directly and so avoid show() with its modal sign-in; those that do show the window
// first queue a zero-delay timer that answers the dialog. Stubs count how often they are created
// and shown, operatorWith() decides the rights, and refusals are read from the message history.
// That history grows through a test, so it is cleared where only later messages matter.
class MainFormTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        // The global and the fixture's member point to the same window; the fixture keeps
        // ownership and deletes it in TearDown().
        F_MainForm = form = new TF_MainForm;
    }
    void TearDown() override
    {
        // The window goes before the base class tears down what it works with.
        delete form;
        ShellTest::TearDown();
    }
    StubLog &stub(const QString &module) { return stubWindow(module); }
    // Signs in an operator of a role holding exactly these rights.
    void operatorWith(const QStringList &rights)
    {
        addRole(QStringLiteral("200001"), rights);
        addOperator(QStringLiteral("100002"), QStringLiteral("clerk"), QStringLiteral("200001"), QString());
        // Comes last, because the role and the operator must exist before anybody can be signed in
        // as the clerk.
        signInAs(QStringLiteral("clerk"));
    }
    // Shows the window at that size as the first showing does, signed in through the dialog;
    // the start tasks are left out.
    void showSignedIn(const QSize &size)
    {
        // Has to be queued before show(): the sign-in is modal and show() does not return until it
        // is answered, while its event loop lets this timer fire. The password is cleared because
        // the operator offered, admin, has an empty one.
        QTimer::singleShot(0, [] {
            if (auto *login = qobject_cast<TF_Login *>(QApplication::activeModalWidget())) {
                login->tpwd->clear();
                login->btnOKClick();
            }
        });
        // Without this a maximised window would take the size of the screen and not the one asked
        // for.
        form->setWindowState(Qt::WindowNoState);
        form->resize(size);
        form->show();
        // Stopped before the wait below processes events, so it cannot tick and open windows over
        // the form.
        form->Timer1->stop();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
    }
    static QString refusal(const QString &function)
    {
        return QStringLiteral("您没有权限进行") + function + QStringLiteral("\r\n\r\n或者没有可用的仓库。");
    }

    TF_MainForm *form = nullptr;
};

TEST_F(MainFormTest, RefusedButtonOpensNothing)
{
    StubLog &log = stub(QStringLiteral("Cgjh"));
    // A right of the same group but another number, to show that the group alone does not open the
    // receipt.
    operatorWith({QStringLiteral("cggl:2")});
    form->FormActivate();
    form->button(QStringLiteral("btn_Menu1_Btn1"))->click();
    EXPECT_EQ(Messages::lastText(), refusal(QStringLiteral("采购进货！")));
    EXPECT_EQ(Messages::history().last().title, QStringLiteral("系统提示"));
    // The refusal comes before the window is built, not merely before it is shown.
    EXPECT_EQ(log.created, 0);
    // A side door tests the same right.
    clearMessages();
    // Opening through the registry skips the button, so the test of the right cannot live in the
    // button alone.
    EXPECT_FALSE(WindowRegistry::showModal(QStringLiteral("Cgjh")));
    EXPECT_EQ(Messages::lastText(), refusal(QStringLiteral("采购进货！")));
    EXPECT_EQ(log.created, 0);
}

TEST_F(MainFormTest, AuditRightAloneOpensThePurchaseReceipt)
{
    StubLog &log = stub(QStringLiteral("Cgjh"));
    operatorWith({QStringLiteral("cggl:6")});
    form->FormActivate();
    // Leaves panel 1 first; otherwise the later check that closing a module brings it back would
    // hold without anything having happened.
    form->menu3_btnClick();
    form->runControl(QStringLiteral("btn_Menu1_Btn1"));
    EXPECT_TRUE(Messages::history().isEmpty());
    EXPECT_EQ(log.shown, 1);
    // The stub notes the flag while it is open, since the global is already empty again by the
    // time the control returns.
    EXPECT_EQ(log.openFlagSeen, QStringLiteral("0"));
    EXPECT_TRUE(OpenFlag.isEmpty());    // cleared by the activation after it closed
    EXPECT_EQ(form->currentPanel(), 1); // closing a module brings back panel 1
    form->runControl(QStringLiteral("btn_Menu1_Btn1"));
    EXPECT_EQ(log.created, 1); // kept between openings
    EXPECT_EQ(log.shown, 2);
    EXPECT_TRUE(WindowRegistry::checkRight(QStringLiteral("Cgjh")));
}

TEST_F(MainFormTest, AllowedButAbsentWindowOpensNothingQuietly)
{
    form->FormActivate();
    // Anything the activation may have said is dropped, so the history holds only what the control
    // adds.
    clearMessages();
    form->runControl(QStringLiteral("btn_Menu8_Btn1"));
    EXPECT_TRUE(Messages::history().isEmpty());
}

// One way into a module: the control to run, the single right the operator is given, and the
// module whose window must open.
struct DoorCase {
    const char *control;
    const char *right;
    const char *module;
};
// Builds on the fixture above, so each case gets a new main window and an operator with just its
// own right.
class WarehouseDoorTest : public MainFormTest, public ::testing::WithParamInterface<DoorCase> {};

TEST_P(WarehouseDoorTest, EachPictureButtonTestsItsOwnRight)
{
    StubLog &log = stub(QString::fromLatin1(GetParam().module));
    operatorWith({QString::fromLatin1(GetParam().right)});
    form->FormActivate();
    form->runControl(QString::fromLatin1(GetParam().control));
    EXPECT_EQ(log.shown, 1) << GetParam().control;
    // Every other picture button refuses this operator.
    int refused = 0;
    // Rights are compared rather than names, because two controls may share one. In the
    // img_Menu8_Cangku case img_Menu3_Cangku is skipped, as both go by kcgl:6, and four refusals
    // remain; for btn_Xsfx all five refuse.
    for (const char *other :
         {"img_Menu1_Cangku", "img_Menu2_Cangku", "img_Menu3_Cangku", "img_Menu4_Cangku", "img_Menu5_Cangku"})
        if (form->buttonSpec(QLatin1String(other))->rights
            != form->buttonSpec(QString::fromLatin1(GetParam().control))->rights) {
            form->runControl(QLatin1String(other));
            ++refused;
        }
    EXPECT_EQ(log.shown, 1);
    // One message for each refusal and none from the permitted opening; a second message for the
    // same refusal would fail here.
    EXPECT_EQ(Messages::history().size(), refused);
}

// Six of these doors lead to the same module by five different rights, so a test of the right tied
// to the module instead of the control would fail.
INSTANTIATE_TEST_SUITE_P(
    Kccx, WarehouseDoorTest,
    ::testing::Values(DoorCase{"img_Menu1_Cangku", "cggl:5", "Kccx"}, DoorCase{"img_Menu2_Cangku", "xsgl:5", "Kccx"},
                      DoorCase{"img_Menu3_Cangku", "kcgl:6", "Kccx"}, DoorCase{"img_Menu8_Cangku", "kcgl:6", "Kccx"},
                      DoorCase{"img_Menu4_Cangku", "tjgl:7", "Kccx"}, DoorCase{"img_Menu5_Cangku", "rcgl:10", "Kccx"},
                      DoorCase{"btn_Menu1_Right1", "qtcz:1", "Spxxgl"}, DoorCase{"btn_Xsfx", "tjgl:9", "Yyfx"},
                      DoorCase{"btn_Poslsz", "tjgl:13", "Posxs_Lsz"}),
    [](const auto &info) { return caseName({info.param.control}); });

TEST_F(MainFormTest, SupplierAccountsGetTheirCaptionAndFreedWindowsAreMadeAgain)
{
    StubLog &accounts = stub(QStringLiteral("WlzwGhs"));
    StubLog &alarm = stub(QStringLiteral("Kcbj"));
    form->FormActivate();
    form->runControl(QStringLiteral("btn_Menu1_Btn3"));
    EXPECT_EQ(accounts.titleSeen, QStringLiteral("往来账务(供货商)"));
    form->runControl(QStringLiteral("btn_Menu3_Btn6"));
    form->runControl(QStringLiteral("btn_Menu3_Btn6"));
    // Two openings made two windows, and none is left afterwards. The purchase receipt behaves the
    // other way: it is created once and kept.
    EXPECT_EQ(alarm.created, 2);
    EXPECT_EQ(WindowRegistry::existing(QStringLiteral("Kcbj")), nullptr);
}

TEST_F(MainFormTest, SeparateReceiptSwitchShowsItsButtonAtTheNextActivation)
{
    form->FormActivate();
    EXPECT_FALSE(form->button(QStringLiteral("btn_Menu1_Btn6"))->isVisible());
    // Changing the table has no effect by itself; the switches reach the buttons through
    // LoadSystemParams() and the next activation.
    db().exec(QStringLiteral("update jxc_xtcs set cs_sprk=1, cs_wxzf=1"));
    LoadSystemParams(); // as the settings window does after saving
    form->FormActivate();
    EXPECT_TRUE(form->button(QStringLiteral("btn_Menu1_Btn6"))->isVisible());
    form->menu4_btnClick();
    EXPECT_TRUE(form->button(QStringLiteral("btn_Menu4_BtnC"))->isVisible());
    // With the switches on, panel 4 shows btn_Menu4_BtnC and not btn_Menu4_Btn5.
    EXPECT_FALSE(form->button(QStringLiteral("btn_Menu4_Btn5"))->isVisible());
    EXPECT_TRUE(form->panel(4)->isVisible());
    EXPECT_FALSE(form->panel(1)->isVisible());
}

TEST_F(MainFormTest, ActivationWritesShiftRowCaptionAndStatus)
{
    form->FormActivate();
    EXPECT_EQ(db().number(QStringLiteral("select count(*) from jxc_jbgl2 where a_name='admin'")), 1);
    // The short name is read from the database, so the expected caption does not depend on what a
    // new database holds.
    const QString shortName = db().text(QStringLiteral("select c_jc from jxc_company"));
    EXPECT_EQ(form->windowTitle(),
              EditionBrand + QStringLiteral("Storlane管理系统 [") + shortName + QStringLiteral("] ") + EditionVersion);
    EXPECT_EQ(form->statusPane(QStringLiteral("RzStatusPane_Help"))->text(),
              QStringLiteral("按F1键查看帮助文档  ") + EditionWebAddress + QStringLiteral("        专注完美 近乎苛求"));
    EXPECT_EQ(form->statusPane(QStringLiteral("RzStatusPane_Btns"))->text(), QStringLiteral("按F2键锁定屏幕"));
    EXPECT_FALSE(form->TimerBackUp->isActive());
    // The settings row is replaced so that only the new one can be read: back_auto 1 turns the
    // timer on and back_sj 2 is a number of hours, giving 2 * 3600000 = 7200000 milliseconds.
    db().exec(QStringLiteral("delete from jxc_backup"));
    db().exec(QStringLiteral(
        "insert into jxc_backup (back_auto, back_sj, back_days, back_path, back_exit) values (1, 2, 15, '', 0)"));
    // The backup settings are read again at activation; the timer does not react to the table
    // alone.
    form->FormActivate();
    EXPECT_TRUE(form->TimerBackUp->isActive());
    EXPECT_EQ(form->TimerBackUp->interval(), 2 * 3600000);
}

TEST_F(MainFormTest, FirstShowingSignsInAndShowsPanelOne)
{
    QTimer::singleShot(0, [] {
        auto *login = qobject_cast<TF_Login *>(QApplication::activeModalWidget());
        // Reports a sign-in dialog that is not the active modal window, rather than calling into a
        // null pointer.
        ASSERT_NE(login, nullptr);
        login->tpwd->clear();
        login->btnOKClick();
    });
    form->show();
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->statusPane(QStringLiteral("RzStatusPane_Admin"))->text(), QStringLiteral("操作员：admin"));
    EXPECT_EQ(form->statusPane(QStringLiteral("RzStatusPane_Rj"))->text(), QStringLiteral("当前帐套:Storlane"));
    EXPECT_EQ(logRows(QStringLiteral("登录系统")), 1);
    // The start tasks are still waiting for this timer; they are not part of the first showing.
    EXPECT_TRUE(form->Timer1->isActive());
    EXPECT_EQ(form->currentPanel(), 1);
    EXPECT_EQ(terminated, 0);
}

TEST_F(MainFormTest, AbandonedFirstSignInEndsTheProgramUnshown)
{
    QTimer::singleShot(0, [] {
        if (auto *login = qobject_cast<TF_Login *>(QApplication::activeModalWidget()))
            login->btnCancelClick();
    });
    form->show();
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(terminated, 1);
}

TEST_F(MainFormTest, StartTasksPurgeLogRowsOlderThanAHundredDays)
{
    // The start tasks open these two windows, so stubs stand ready to count them.
    StubLog &tips = stub(QStringLiteral("Mryt"));
    StubLog &reminders = stub(QStringLiteral("Sjtx"));
    const QDate today = QDate::currentDate();
    // The ages lie on both sides of the limit, and each row carries its age as its note, so the
    // survivors name themselves. A row exactly 100 days old stays; 101 is the first to go.
    for (int days : {99, 100, 101, 150})
        db().exec(QStringLiteral("insert into jxc_log (log_time, a_name, log_note) values (?, 'admin', ?)"),
                  {today.addDays(-days).toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 09:30:00"),
                   QString::number(days)});
    form->FormActivate();
    form->Timer1Timer();
    QStringList left;
    for (const Row &r : db().query(QStringLiteral("select log_note from jxc_log order by id")))
        left << r.text(0);
    EXPECT_EQ(left, (QStringList{QStringLiteral("99"), QStringLiteral("100")}));
    EXPECT_EQ(tips.shown, 1); // t_mryt is "1" in a new database
    EXPECT_EQ(reminders.shown, 1);
    EXPECT_EQ(WindowRegistry::existing(QStringLiteral("Mryt")), nullptr); // freed after use
}

TEST_F(MainFormTest, EscAsksAndNoLeavesEverything)
{
    form->FormActivate();
    // The answer is set beforehand, because the question is asked and answered inside
    // FormKeyDown().
    answerQuestions(false);
    // The key counts as handled even though the answer leaves everything as it was.
    EXPECT_TRUE(form->FormKeyDown(Qt::Key_Escape));
    EXPECT_EQ(Messages::lastText(), QStringLiteral("是否要退出系统？"));
    EXPECT_EQ(Messages::history().last().title, QStringLiteral("信息提醒"));
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(logRows(QStringLiteral("退出系统")), 0);
    EXPECT_EQ(terminated, 0);
}

TEST_F(MainFormTest, ExitWithBothSwitchesOffResetsTheSettingsAndBacksUp)
{
    if (db().engine() == DatabaseEngine::Postgres)
        GTEST_SKIP() << "the backup of a server database is the server's own dump, not a file copy";
    form->FormActivate();
    form->close();
    EXPECT_EQ(logRows(QStringLiteral("退出系统")), 1);
    // One log row and one termination: closing must not run the exit work twice.
    EXPECT_EQ(terminated, 1);
    const auto row = db().one(QStringLiteral("select * from jxc_backup"));
    ASSERT_TRUE(row.has_value());
    // With both switches off the exit writes the settings anew: no timed backup, 12 hours, 15
    // days, backup on exit, and a folder below the home. The backup then goes to that folder in
    // the same exit.
    EXPECT_EQ(row->integer(QStringLiteral("back_auto")), 0);
    EXPECT_EQ(row->integer(QStringLiteral("back_sj")), 12);
    EXPECT_EQ(row->integer(QStringLiteral("back_days")), 15);
    EXPECT_EQ(row->integer(QStringLiteral("back_exit")), 1);
    const QString folder = homePath() + QStringLiteral("/数据备份/");
    EXPECT_EQ(row->text(QStringLiteral("back_path")), folder);
    const QStringList files = QDir(folder).entryList({QStringLiteral("*.DAT")}, QDir::Files);
    // Asserted because files[0] is read next. One file only, named after the account set.
    ASSERT_EQ(files.size(), 1);
    EXPECT_TRUE(files[0].startsWith(QStringLiteral("Storlane")));
}

TEST_F(MainFormTest, F2LocksUntilThePasswordIsTyped)
{
    form->FormActivate();
    // Proves that the lambda ran; without it a lock that never appeared would go unnoticed.
    bool sawLock = false;
    // Queued first, because the lock is modal and FormKeyDown() returns only when it is released.
    QTimer::singleShot(0, [&sawLock] {
        auto *lock = qobject_cast<TF_Xtsd *>(QApplication::activeModalWidget());
        ASSERT_NE(lock, nullptr);
        sawLock = true;
        lock->reject(); // Esc and the like do not unlock
        EXPECT_TRUE(lock->isVisible());
        // The signed-in admin has an empty password, so an empty field is the right answer.
        lock->tpwd->setText(QString());
        lock->btnOKClick();
    });
    EXPECT_TRUE(form->FormKeyDown(Qt::Key_F2));
    EXPECT_TRUE(sawLock);
    // One row comes from the activation at the start and one from the activation after unlocking.
    EXPECT_EQ(db().number(QStringLiteral("select count(*) from jxc_jbgl2")), 2); // activated again
}

TEST_F(MainFormTest, F1ShowsTheHelpPage)
{
    QFile page(homePath() + QStringLiteral("/readme.htm"));
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.write("<html><head><title>帮助</title></head><body><p>操作说明</p></body></html>");
    // Closed before the key press, so the text is on disk when the browser reads the page.
    page.close();
    form->FormActivate();
    EXPECT_TRUE(form->FormKeyDown(Qt::Key_F1));
    auto *browser = form->findChild<QTextBrowser *>(QStringLiteral("helpBrowser"));
    ASSERT_NE(browser, nullptr);
    EXPECT_TRUE(browser->toPlainText().contains(QStringLiteral("操作说明")));
}

TEST_F(MainFormTest, TheHelpButtonShowsTheShippedGuideOrSaysWhereItLookedForIt)
{
    form->FormActivate();
    // The home has no guide yet at this point, so the first press must name the file and the full
    // path where it was expected.
    form->button(QStringLiteral("btn_Help"))->click();
    auto *browser = form->findChild<QTextBrowser *>(QStringLiteral("helpBrowser"));
    ASSERT_NE(browser, nullptr);
    EXPECT_TRUE(browser->toPlainText().contains(QStringLiteral("没有找到帮助文件 readme2.htm")));
    EXPECT_TRUE(browser->toPlainText().contains(QDir::toNativeSeparators(homePath() + QStringLiteral("/readme2.htm"))));

    // The pages as the home preparation copies them, with their one style sheet: each has its
    // own title, and every link between them names a shipped file.
    const QStringList pages{QStringLiteral("readme.htm"), QStringLiteral("readme2.htm"), QStringLiteral("readme3.htm")};
    const QStringList shipped = pages + QStringList{QStringLiteral("readme.css")};
    // QFile::copy() does not overwrite, so this also fails if the home already had the file.
    ASSERT_TRUE(QFile::copy(sourcePath(QStringLiteral("resources/readme.css")), homePath() + QStringLiteral("/readme.css")));
    for (const QString &page : pages) {
        ASSERT_TRUE(QFile::copy(sourcePath(QStringLiteral("resources/") + page), homePath() + QLatin1Char('/') + page))
            << page.toStdString();
        QFile file(homePath() + QLatin1Char('/') + page);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QString html = QString::fromUtf8(file.readAll());
        // Quotes, # and colons are excluded and a closing quote must follow, so only plain file
        // names match. Anchors such as "#top" and addresses with a scheme are passed over, and so
        // is a file name with an anchor behind it.
        static const QRegularExpression link(QStringLiteral("href=\"([^\"#:]+)\""));
        // The loop has no step of its own; m.next() inside the check moves it on.
        for (auto m = link.globalMatch(html); m.hasNext();)
            EXPECT_TRUE(shipped.contains(m.next().captured(1))) << page.toStdString();
    }
    form->button(QStringLiteral("btn_Help"))->click();
    // The browser found after the first press is used again, so the second press must load the
    // guide into that same window.
    EXPECT_EQ(browser->documentTitle(), QStringLiteral("Storlane管理系统 业务操作指南"));
    EXPECT_EQ(browser->window()->windowTitle(), QStringLiteral("Storlane管理系统 业务操作指南"));
    EXPECT_TRUE(browser->toPlainText().contains(QStringLiteral("收银前台 Tillmark")));
    QDir().mkpath(buildPath(QStringLiteral("screenshots")));
    browser->window()->grab().save(buildPath(QStringLiteral("screenshots/help_readme2.png")));
}

// The window at the screen sizes of the shops: every tile of every panel shows its picture
// and its name inside the window. Kept for a look: <build>/screenshots/mainform-<size>.png
class MainFormLookTest : public MainFormTest, public ::testing::WithParamInterface<QSize> {};

TEST_P(MainFormLookTest, EveryPanelShowsItsPictureTilesWithinTheWindow)
{
    const QSize size = GetParam();
    // Applied before the window is shown, so the sizes measured below belong to the look the shops
    // see.
    prepareApplicationLook();
    showSignedIn(size);
    QDir().mkpath(buildPath(QStringLiteral("screenshots")));
    // These are the numbers in the button names, not positions: 8 stands between 3 and 4, and 7
    // does not occur.
    for (int n : {1, 2, 3, 8, 4, 5, 6}) {
        QTest::mouseClick(form->button(QStringLiteral("menu%1_btn").arg(n)), Qt::LeftButton);
        // Lets pending layout work finish, so the tiles have their final places before they are
        // measured.
        QApplication::processEvents();
        // Asserted, because the tiles of a panel that is not in front would give meaningless
        // positions.
        ASSERT_EQ(form->currentPanel(), n);
        for (auto *tile : form->panel(n)->findChildren<PictureButton *>()) {
            SCOPED_TRACE(tile->objectName().toStdString());
            EXPECT_FALSE(tile->picture().isNull());
            EXPECT_FALSE(tile->text().isEmpty());
            // A tile's position is relative to its parent, so its corner is mapped to the window
            // first; a tile cut off at any edge then fails the check below.
            const QRect shown(tile->mapTo(form, QPoint(0, 0)), tile->size());
            EXPECT_TRUE(form->rect().contains(shown));
            // A tile smaller than its size hint has less room than it asks for its picture and
            // name.
            EXPECT_GE(tile->width(), tile->sizeHint().width());
            EXPECT_GE(tile->height(), tile->sizeHint().height());
        }
        const QImage image = form->grab().toImage();
        // The grabbed image is measured in device pixels: at a ratio of 2, a window of 1366 by 768
        // gives 2732 by 1536.
        EXPECT_EQ(image.size(), size * image.devicePixelRatio());
        image.save(buildPath(
            QStringLiteral("screenshots/mainform-%1x%2-panel%3.png").arg(size.width()).arg(size.height()).arg(n)));
    }
    EXPECT_EQ(form->button(QStringLiteral("btn_Menu1_Btn1"))->text(), QStringLiteral("采购进货"));
    for (const char *name : {"btn_Tcxt", "menu1_btn", "img_Menu1_Cangku"}) {
        auto *b = qobject_cast<PictureButton *>(form->button(QLatin1String(name)));
        ASSERT_TRUE(b) << name;
        EXPECT_FALSE(b->picture().isNull()) << name;
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, MainFormLookTest, ::testing::Values(QSize(1366, 768), QSize(1600, 1000)),
                         [](const auto &info) {
                             // GoogleTest wants test names that are unique and made of letters,
                             // digits or underscores, so the suffix is built from the width and
                             // the height.
                             return caseName({casePart(info.param.width()), "by", casePart(info.param.height())});
                         });

TEST_F(MainFormTest, TileFaceIsHotUnderTheMouseAndDownWhilePressed)
{
    showSignedIn(QSize(1366, 768));
    auto *tile = qobject_cast<PictureButton *>(form->button(QStringLiteral("btn_Menu1_Btn1")));
    ASSERT_TRUE(tile);
    auto *other = form->button(QStringLiteral("btn_Menu1_Btn2"));
    // Parks the mouse on another tile first, so the starting face does not depend on where the
    // pointer happened to be.
    QTest::mouseMove(other);
    EXPECT_EQ(tile->face(), QIcon::Normal);
    QTest::mouseMove(tile);
    QApplication::processEvents();
    EXPECT_EQ(tile->face(), QIcon::Active);
    // Pressed but not yet released, which holds the down face for the checks that follow.
    QTest::mousePress(tile, Qt::LeftButton);
    EXPECT_EQ(tile->face(), QIcon::Selected);
    // The three faces differ: the hot one is lighter and the down one darker than the up one.
    const QSize at = tile->iconSize();
    // Adds up grey value times opacity, so transparent pixels count as nothing: grey 200 at full
    // opacity 255 adds 51000. All faces are taken at the same size, which makes the sums
    // comparable.
    const auto brightness = [&](QIcon::Mode mode) {
        const QImage im = tile->picture().pixmap(at, mode).toImage();
        // Wide enough for large tiles: 256 by 256 opaque white pixels already give 4261478400,
        // more than a 32-bit integer holds.
        qint64 sum = 0;
        for (int y = 0; y < im.height(); ++y)
            for (int x = 0; x < im.width(); ++x)
                sum += qint64(qGray(im.pixel(x, y))) * qAlpha(im.pixel(x, y));
        return sum;
    };
    EXPECT_GT(brightness(QIcon::Active), brightness(QIcon::Normal));
    EXPECT_LT(brightness(QIcon::Selected), brightness(QIcon::Normal));
    // Let go beside the tile: no click, the face is up again.
    QTest::mouseRelease(tile, Qt::LeftButton, {}, QPoint(-4, -4));
    // The pointer has to leave the tile as well, or the hot face could remain after the release.
    QTest::mouseMove(other);
    EXPECT_EQ(tile->face(), QIcon::Normal);
}

TEST_F(MainFormTest, ADueDailyMailGoesOutAtTheMailTimersTickAndIsNotDueAgain)
{
    // The real mail window is wanted here and not a stub; only its transport is replaced.
    registerStatisticsWindows();
    auto fake = std::make_unique<FakeMailServer>();
    // Kept because ownership moves to the mail window in the next line. The pointer is of use only
    // until the transport is replaced at the end of the test.
    FakeMailServer *server = fake.get();
    F_SendMail().setTransport(std::move(fake));
    // A daily mail that is switched on and has no sending date yet is due; the single switch e_fj1
    // accounts for the one attachment expected below.
    db().exec(QStringLiteral("update jxc_email set e_lx = 1, e_email = 'boss@example.com', e_smtp = "
                             "'smtp.example.com', e_sqpwd = 'pw', e_send = 1, e_date = '', e_fj1 = 1"));
    form->FormActivate();
    ASSERT_TRUE(form->Timeremail->isActive());
    // The first tick is due two minutes after the activation.
    EXPECT_EQ(form->Timeremail->interval(), 120000);
    form->TimeremailTimer(); // the timer's tick: no control leads there
    // The tick stops its own timer, so the mail is not tried again every two minutes.
    EXPECT_FALSE(form->Timeremail->isActive());
    // Asserted, since first() needs an element.
    ASSERT_EQ(server->sent.size(), 1);
    EXPECT_EQ(server->sent.first().message.attachments.size(), 1);
    EXPECT_EQ(db().text(QStringLiteral("select e_date from jxc_email")),
              QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
    // Today's date is now stored, so a further activation finds nothing due and leaves the timer
    // idle.
    form->FormActivate();
    EXPECT_FALSE(form->Timeremail->isActive());
    // Puts the real transport back, so the fake does not stay behind in the mail window; server
    // must not be used after this.
    F_SendMail().setTransport(net::makeCurlMail());
}
