// Today's reminders under the offscreen platform on a fixed Sunday, 2025-03-09: opened from
// the main window's button, its tabs, the reminder dialogs driven by keys and clicks,
// printing, export and the start-up switch. Kept for a look: <build>/screenshots/sjtx-*.png
// and the printed lists sjtxsp.pdf and sjtxkc.pdf.
#include "ReminderRows.h"
#include "ShellFixture.h"
#include "UiDriver.h"

#include "common/SystemParams.h"
#include "frame/DateRange.h"
#include "frame/ListWindow.h"
#include "platform/AppHome.h"
#include "platform/Clock.h"
#include "platform/ReportPreview.h"
#include "platform/WindowRegistry.h"
#include "platform/Workbook.h"
#include "shell/Reminders.h"
#include "shell/TF_MainForm.h"
#include "shell/TF_Sjtx.h"
#include "shell/TF_Sjtxgl_Add.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

#include <cmath>

namespace {

// Drives the reminder window with clicks and keys and compares what it shows with the rows in the
// test database. SetUp fixes the day, fills a second warehouse and three goods and copies the
// report templates; a test then adds reminders, opens TF_Sjtx and reads grids, labels and tables
// back. Modal dialogs hold up the click that opens them, so their handlers are given to
// ui::onNextDialog beforehand. The fixed day decides which reminders are due, and the stock
// quantities decide which goods raise an alarm.
const QDate Sunday(2025, 3, 9);

class SjtxTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        // Set before any window is created, since the windows take their default dates and the due
        // reminders from this clock.
        Clock::setToday(Sunday);
        // The stock footer is checked as "5.00", which needs two decimals here.
        QtyDecimals = 2;
        AmountDecimals = 2;
        CompanyName = QStringLiteral("好邻居文具店");
        db().insert(QStringLiteral("jxc_ckxx"), {{QStringLiteral("ck_sn"), QStringLiteral("100002")},
                                                 {QStringLiteral("ck_name"), QStringLiteral("二号仓库")},
                                                 {QStringLiteral("ck_asn"), QStringLiteral("100002,")},
                                                 {QStringLiteral("ck_default"), 0},
                                                 {QStringLiteral("ck_pos"), 0}});
        // Below their minimum: pencils (only in the first warehouse) 3 of 10, erasers 1 + 1 of 5.
        goods(QStringLiteral("10000001"), QStringLiteral("铅笔"), QStringLiteral("QB"), 10, 3, std::nan(""));
        goods(QStringLiteral("10000002"), QStringLiteral("橡皮"), QStringLiteral("XP"), 5, 1, 1);
        // With a minimum of 0 the rulers raise no alarm, even with an empty second warehouse; they
        // show that the alarm list leaves goods out.
        goods(QStringLiteral("10000003"), QStringLiteral("尺子"), QStringLiteral("CZ"), 0, 6, 0);
        // The folder comes first because QFile::copy does not create it. The print test needs both
        // templates in the home.
        QDir().mkpath(AppHome::path(QStringLiteral("report")));
        for (const char *t : {"sjtxsp.json", "sjtxkc.json"})
            QFile::copy(sourcePath(QStringLiteral("resources/report/") + QString::fromLatin1(t)),
                        AppHome::path(QStringLiteral("report/") + QString::fromLatin1(t)));
        QDir().mkpath(buildPath(QStringLiteral("screenshots")));
    }
    // Dialog handlers and the fixed day are not tied to the test object. Both are reset here so
    // that an unused handler or the Sunday does not carry over into the next test.
    void TearDown() override
    {
        ui::forgetDialogs();
        Clock::setToday({});
        ShellTest::TearDown();
    }
    // Adds one article and its stock per warehouse. NaN for a quantity means no stock row at all,
    // which differs from a row holding 0; g_kc gets the total. Erasers with 1 and 1 get g_kc 2 and
    // two rows, pencils with 3 and NaN get g_kc 3 and one row.
    void goods(const QString &sn, const QString &name, const QString &pinyin, int minimum, double first,
               double second)
    {
        db().insert(QStringLiteral("jxc_goods"), {{QStringLiteral("g_sn"), sn},
                                                  {QStringLiteral("g_name"), name},
                                                  {QStringLiteral("g_jm"), pinyin},
                                                  {QStringLiteral("dw_name"), QStringLiteral("支")},
                                                  {QStringLiteral("gg_name"), QStringLiteral("HB")},
                                                  {QStringLiteral("g_zdkc"), minimum},
                                                  {QStringLiteral("g_jy"), 0},
                                                  {QStringLiteral("g_kc"), first + (std::isnan(second) ? 0 : second)}});
        // The test for NaN keeps the missing quantity out of the table; comparing with == would
        // not work, as NaN is unequal even to itself.
        for (const auto &[warehouse, qty] : {std::pair{"100001", first}, std::pair{"100002", second}})
            if (!std::isnan(qty))
                db().insert(QStringLiteral("jxc_kcsp"), {{QStringLiteral("g_sn"), sn},
                                                     {QStringLiteral("ck_sn"), QString::fromLatin1(warehouse)},
                                                     {QStringLiteral("kc_sl"), qty},
                                                     {QStringLiteral("kc_zsl"), qty}});
    }
    // The form of the text in when depends on the mode: weekdays as in "每周6,7", a two-digit day as
    // in "每月09日", a date, or the fixed text "程序启动时" for daily. The last argument "-1" addresses
    // everybody and is shown as "全体人员".
    void reminder(int mode, const QString &when, const QString &note, const QString &goods = "10000001")
    {
        insertReminder(db(), mode, when, note, goods, QStringLiteral("-1"));
    }
    // The fixture of the issue: weekly, monthly, one-time and daily reminders.
    void dueReminders()
    {
        reminder(reminders::Weekly, QStringLiteral("每周6,7"), QStringLiteral("周末盘点"));
        reminder(reminders::Weekly, QStringLiteral("每周1,5"), QStringLiteral("周一周五进货"));
        reminder(reminders::Monthly, QStringLiteral("每月09日"), QStringLiteral("九号对账"));
        reminder(reminders::Monthly, QStringLiteral("每月15日"), QStringLiteral("十五号结款"));
        reminder(reminders::Once, QStringLiteral("2025-03-09"), QStringLiteral("今天到货"));
        reminder(reminders::Once, QStringLiteral("2025-03-10"), QStringLiteral("明天促销"), QStringLiteral("10000002"));
        reminder(reminders::Daily, QStringLiteral("程序启动时"), QStringLiteral("每天检查价签"));
    }
    // Reads the visible rows from top to bottom, so a comparison with a list checks the order as
    // well as the content.
    static QStringList column(const ListGrid *grid, const QString &field)
    {
        QStringList out;
        for (const Row &r : grid->visibleRows())
            out << r.text(field);
        return out;
    }
    static int rowOf(const ListGrid *grid, const QString &field, const QString &value)
    {
        return int(column(grid, field).indexOf(value));
    }
    // Pending events are handled first so that the picture shows the finished layout and not a
    // half-painted window.
    void shoot(QWidget *w, const QString &name)
    {
        QApplication::processEvents();
        w->grab().save(buildPath(QStringLiteral("screenshots/sjtx-") + name + QStringLiteral(".png")));
    }
    // Finds the reminder by its note, so a test must use each note once. The note is bound as a
    // parameter; a column name cannot be bound and is put into the statement text, which is why it
    // should come only from literals in the tests.
    QString stored(const QString &note, const char *column = "tx_sj")
    {
        return db().text(QStringLiteral("select ") + QLatin1String(column) + QStringLiteral(" from jxc_tx where tx_note = ?"),
                         {note});
    }
};

TEST_F(SjtxTest, OpensFromTheMainWindowButtonOnTheEventsTabWithTheCountsOfToday)
{
    dueReminders();
    auto *form = new TF_MainForm;
    F_MainForm = form;
    form->FormActivate();
    form->Timer1->stop(); // the start tasks are another test's
    // The first click is on the menu button, the later one on the entry of that menu which opens
    // the reminders.
    QTest::mouseClick(form->button(QStringLiteral("menu5_btn")), Qt::LeftButton);
    // Set inside the handler and checked after the click: if no dialog came up, none of the
    // expectations in the handler would run and the test would otherwise pass unnoticed.
    bool seen = false;
    ui::onNextDialog([&](QDialog *d) {
        auto *w = qobject_cast<TF_Sjtx *>(d);
        ASSERT_NE(w, nullptr);
        seen = true;
        EXPECT_EQ(w->windowTitle(), QStringLiteral("今日事件提醒"));
        EXPECT_EQ(w->cxPage->currentWidget(), w->cxTab2);
        // The order is by kind: weekly, monthly, one-time, daily. The footer and the label sptx
        // count the same four rows.
        EXPECT_EQ(column(w->cxGrid2, QStringLiteral("tx_note")),
                  (QStringList{"周末盘点", "九号对账", "今天到货", "每天检查价签"}));
        EXPECT_EQ(column(w->cxGrid2, QStringLiteral("txdx")).first(), QStringLiteral("全体人员"));
        EXPECT_EQ(w->cxGrid2->footerText(QStringLiteral("g_name")), QStringLiteral("4"));
        EXPECT_EQ(w->sptx->text(), QStringLiteral("4 条"));
        EXPECT_EQ(w->kctx->text(), QStringLiteral("2 条")); // pencils and erasers below their minimum
        EXPECT_EQ(w->qktx->text(), QString());
        EXPECT_TRUE(w->cxPage->isTabVisible(w->cxPage->indexOf(w->cxTab1))); // the administrator has "wlzk" 3
        shoot(w, QStringLiteral("events"));
        ui::pressKey(w, Qt::Key_Escape);
    });
    QTest::mouseClick(form->button(QStringLiteral("btn_Menu5_Btn6")), Qt::LeftButton);
    EXPECT_TRUE(seen);
    EXPECT_EQ(WindowRegistry::existing(QStringLiteral("Sjtx")), nullptr); // freed after use
    delete form;
    // The global must not keep pointing at the deleted form, as later tests share it.
    F_MainForm = nullptr;
}

TEST_F(SjtxTest, StartTaskOpensItWhileTheSwitchIsOffAndNotOnceTicked)
{
    db().exec(QStringLiteral("update jxc_txdisp set t_mryt = '0'")); // no tip of the day in between
    auto *form = new TF_MainForm;
    F_MainForm = form;
    form->FormActivate();
    // The timer is stopped and its handler called directly further down, so the start tasks run
    // exactly when the test wants them and not a second time from the event loop.
    form->Timer1->stop();
    int opened = 0;
    ui::onNextDialog([&opened](QDialog *d) {
        auto *w = qobject_cast<TF_Sjtx *>(d);
        ASSERT_NE(w, nullptr);
        ++opened;
        // The point near the left edge hits the tick box itself; the middle of a wide check box
        // can lie beyond its text, where a click does nothing.
        QTest::mouseClick(w->chkTc, Qt::LeftButton, {}, QPoint(4, w->chkTc->height() / 2));
        QTest::mouseClick(w->btn_Exit2, Qt::LeftButton);
    });
    form->Timer1Timer();
    EXPECT_EQ(opened, 1);
    // Leaving the window has already stored the tick, so the second Timer1Timer call reads it from
    // the database.
    EXPECT_TRUE(reminders::startupSuppressed(db()));
    ui::forgetDialogs();
    // This handler is expected to stay unused. Should the window open all the same, opened becomes
    // 2 and reject() closes it, so the test fails instead of hanging.
    ui::onNextDialog([&opened](QDialog *d) {
        ++opened;
        d->reject();
    });
    form->Timer1Timer(); // the next sign-in: nothing opens
    EXPECT_EQ(opened, 1);
    delete form;
    F_MainForm = nullptr;
}

TEST_F(SjtxTest, PresetsOfTheDateMenuBringEveryWeeklyThenEveryMonthlyReminder)
{
    dueReminders();
    TF_Sjtx w;
    w.show();
    // The range now starts on 2 March and takes in a Monday and a Friday, so "每周1,5" joins the
    // list. The 15th lies outside it, and so does the reminder dated 10 March.
    ASSERT_TRUE(ui::pickPopupEntry(w.tdate2->btnPreset, QStringLiteral("最近七天(W)")));
    EXPECT_EQ(w.tdate2->dateFrom->date(), QDate(2025, 3, 2));
    EXPECT_EQ(column(w.cxGrid2, QStringLiteral("tx_note")),
              (QStringList{"周末盘点", "周一周五进货", "九号对账", "今天到货", "每天检查价签"}));
    // From 1 February on the range includes a 15th, so the second monthly reminder appears too.
    // The one for 10 March still lies in the future.
    ASSERT_TRUE(ui::pickPopupEntry(w.tdate2->btnPreset, QStringLiteral("最近一月(X)")));
    EXPECT_EQ(w.tdate2->dateFrom->date(), QDate(2025, 2, 1));
    EXPECT_EQ(column(w.cxGrid2, QStringLiteral("tx_note")),
              (QStringList{"周末盘点", "周一周五进货", "九号对账", "十五号结款", "今天到货", "每天检查价签"}));
    // The keyword narrows the one-time reminders only; F2 searches.
    ui::commitText(w.tname2, QStringLiteral("促销"));
    ui::pressKey(w.tname2, Qt::Key_F2);
    EXPECT_EQ(column(w.cxGrid2, QStringLiteral("tx_note")),
              (QStringList{"周末盘点", "周一周五进货", "九号对账", "十五号结款", "每天检查价签"}));
    // The footer counts stay those of the opening.
    EXPECT_EQ(w.sptx->text(), QStringLiteral("4 条"));
}

// One opening situation: whether a reminder is due, whether goods are below their minimum, and the
// tab and the two count labels that must follow.
struct TabCase {
    const char *name;
    bool events, alarms;
    int tab; // 0 events, 1 stock alarm
    const char *sptx, *kctx;
};
class SjtxFirstTabTest : public SjtxTest, public ::testing::WithParamInterface<TabCase> {};

TEST_P(SjtxFirstTabTest, OpensOnTheEventsWhenDueElseOnTheStockAlarm)
{
    const TabCase &c = GetParam();
    if (c.events)
        reminder(reminders::Daily, QStringLiteral("程序启动时"), QStringLiteral("每天检查价签"));
    // Taking the minimum away from all goods ends the alarms without touching the stock rows.
    if (!c.alarms)
        db().exec(QStringLiteral("update jxc_goods set g_zdkc = 0"));
    TF_Sjtx w;
    w.show();
    EXPECT_EQ(w.cxPage->currentIndex(), c.tab);
    EXPECT_EQ(w.sptx->text(), QString::fromUtf8(c.sptx));
    EXPECT_EQ(w.kctx->text(), QString::fromUtf8(c.kctx));
}

// The stock tab comes first only when it alone has something to show; with nothing on either side
// the window stays on the events. The alarm count is 2 for pencils and erasers or 0.
INSTANTIATE_TEST_SUITE_P(Opening, SjtxFirstTabTest,
                         ::testing::Values(TabCase{"Both", true, true, 0, "1 条", "2 条"},
                                           TabCase{"EventsOnly", true, false, 0, "1 条", "0 条"},
                                           TabCase{"AlarmsOnly", false, true, 1, "0 条", "2 条"},
                                           TabCase{"Neither", false, false, 0, "0 条", "0 条"}),
                         [](const ::testing::TestParamInfo<TabCase> &info) { return std::string(info.param.name); });

TEST_F(SjtxTest, StockAlarmOverAllWarehousesOrOneAndOnlyTheOperatorsUnderBinding)
{
    TF_Sjtx w;
    w.show();
    // No reminder was added, so the window opens on the stock alarm without a click on its tab.
    ASSERT_EQ(w.cxPage->currentWidget(), w.cxTab3);
    EXPECT_EQ(w.comCk->itemText(0), QStringLiteral("所有仓库"));
    // Three entries: "所有仓库" and the two warehouses.
    EXPECT_EQ(w.comCk->count(), 3);
    EXPECT_EQ(column(w.cxGrid3, QStringLiteral("g_sn")), (QStringList{"10000002", "10000001"}));
    EXPECT_EQ(w.cxGrid3->footerText(QStringLiteral("g_sn")), QStringLiteral("商品合计："));
    EXPECT_EQ(w.cxGrid3->footerText(QStringLiteral("g_name")), QStringLiteral("2"));
    // Over all warehouses the stock of an article is summed: pencils 3 and erasers 1 + 1 give
    // 5.00.
    EXPECT_EQ(w.cxGrid3->footerText(QStringLiteral("kc")), QStringLiteral("5.00"));
    shoot(&w, QStringLiteral("stock"));
    // The second warehouse: its own stock, erasers 1 of 5; the pencils have no stock row there.
    ui::pressKey(w.comCk, Qt::Key_Down);
    // The first key moves from "所有仓库" to the first warehouse, this one to the second.
    ui::pressKey(w.comCk, Qt::Key_Down);
    ASSERT_EQ(w.comCk->currentText(), QStringLiteral("二号仓库"));
    EXPECT_EQ(column(w.cxGrid3, QStringLiteral("g_sn")), QStringList{"10000002"});
    EXPECT_EQ(column(w.cxGrid3, QStringLiteral("kc")), QStringList{"1"});
    w.reject();

    // Bound to the second warehouse, a clerk sees only it and no "所有仓库".
    WarehouseBindingOn = QStringLiteral("1");
    addRole(QStringLiteral("200001"), {QStringLiteral("rcgl:4")});
    addOperator(QStringLiteral("100002"), QStringLiteral("clerk"), QStringLiteral("200001"), QString());
    signInAs(QStringLiteral("clerk"));
    TF_Sjtx bound;
    bound.show();
    ASSERT_EQ(bound.comCk->count(), 1);
    EXPECT_EQ(bound.comCk->currentText(), QStringLiteral("二号仓库"));
    EXPECT_EQ(column(bound.cxGrid3, QStringLiteral("g_sn")), QStringList{"10000002"});
    // The label obeys the binding as well: only the erasers count, where the administrator saw two
    // goods.
    EXPECT_EQ(bound.kctx->text(), QStringLiteral("1 条"));
    EXPECT_TRUE(!bound.cxPage->isTabVisible(bound.cxPage->indexOf(bound.cxTab1))); // no "wlzk" 3
}

TEST_F(SjtxTest, CustomerTabShownOnlyWithTheRightAndSearchedWhenChosen)
{
    db().insert(QStringLiteral("jxc_hyxx"), {{QStringLiteral("hy_sn"), QStringLiteral("200001")},
                                             {QStringLiteral("hy_name"), QStringLiteral("张三")},
                                             {QStringLiteral("hy_mobile"), QStringLiteral("13800000001")},
                                             {QStringLiteral("hy_status"), 1}});
    // Two entries for the same customer on the same day. The list must show one row with the later
    // balance, 80.5, and not the sum of 200.5.
    for (double balance : {120.0, 80.5})
        db().insert(QStringLiteral("jxc_ysyfk"), {{QStringLiteral("k_ghskh"), QStringLiteral("200001")},
                                                  {QStringLiteral("k_type"), QStringLiteral("kh")},
                                                  {QStringLiteral("k_rq"), QStringLiteral("2025-03-01")},
                                                  {QStringLiteral("gl_djh"), QStringLiteral("XS25030110001")},
                                                  {QStringLiteral("k_ljje"), balance},
                                                  {QStringLiteral("k_djtxt"), QStringLiteral("商品销售单")},
                                                  {QStringLiteral("u_sn"), QStringLiteral("100001")}});
    // The role needs "wlzk:3" for the customer tab; the clerk of the warehouse test has only
    // "rcgl:4" and does not see it.
    addRole(QStringLiteral("200001"), {QStringLiteral("rcgl:4"), QStringLiteral("wlzk:3")});
    addOperator(QStringLiteral("100002"), QStringLiteral("clerk"), QStringLiteral("200001"), QString());
    signInAs(QStringLiteral("clerk"));
    TF_Sjtx w;
    w.show();
    const int tab = w.cxPage->indexOf(w.cxTab1);
    ASSERT_TRUE(w.cxPage->isTabVisible(tab));
    EXPECT_TRUE(w.cxGrid1->visibleRows().isEmpty()); // not searched on opening
    // Choosing the tab starts the search, which is why the grid is empty just before this click
    // and filled right after it.
    QTest::mouseClick(w.cxPage->tabBar(), Qt::LeftButton, {}, w.cxPage->tabBar()->tabRect(tab).center());
    ASSERT_EQ(w.cxPage->currentWidget(), w.cxTab1);
    EXPECT_EQ(column(w.cxGrid1, QStringLiteral("k_ljje")), QStringList{"80.5"});
    EXPECT_EQ(w.cxGrid1->footerText(QStringLiteral("hy_name")), QStringLiteral("记录数：1"));
    EXPECT_EQ(w.qktx->text(), QStringLiteral("1 条"));
    shoot(&w, QStringLiteral("customers"));
    // Neither the name nor the mobile number, which begins with 138, contains "139". The label
    // qktx follows this search down to 0, whereas the events label keeps its count from the
    // opening.
    ui::typeText(w.tKhName, QStringLiteral("139"));
    ui::pressKey(w.tKhName, Qt::Key_F2);
    EXPECT_TRUE(w.cxGrid1->visibleRows().isEmpty());
    EXPECT_EQ(w.qktx->text(), QStringLiteral("0 条"));
}

TEST_F(SjtxTest, AddAndModifyRoundTripThroughTheDialogs)
{
    TF_Sjtx w;
    w.show();
    // The reminder made below is for days 1, 3 and 5 and later for the 5th, none of which falls on
    // the fixed Sunday. Without the wider range the list would stay empty and there would be no
    // row to modify.
    ASSERT_TRUE(ui::pickPopupEntry(w.tdate2->btnPreset, QStringLiteral("最近一月(X)")));

    // Adding: the goods from the panel that typing opens, three weekdays.
    ui::onNextDialog([&](QDialog *d) {
        auto *add = qobject_cast<TF_Sjtxgl_Add *>(d);
        ASSERT_NE(add, nullptr);
        EXPECT_EQ(add->windowTitle(), QStringLiteral("添加商品提醒"));
        EXPECT_EQ(add->comAdmin->currentText(), QStringLiteral("全体人员"));
        EXPECT_EQ(add->tdate->date(), Sunday);
        // Nothing keyed: the goods is asked for first, and the dialog stays.
        QTest::mouseClick(add->btnOK, Qt::LeftButton);
        EXPECT_EQ(Messages::lastText(), QStringLiteral("提醒商品必须填写！"));
        ASSERT_TRUE(add->isVisible());
        // One character is enough to open the goods panel, and only the erasers match it, so row 0
        // is certain to be the right article.
        ui::commitText(add->tname, QStringLiteral("橡"));
        ASSERT_FALSE(add->RzPanel_Goods->isHidden());
        EXPECT_EQ(add->goodsGrid->visibleRowCount(), 1);
        shoot(add, QStringLiteral("add-goods"));
        ui::clickRow(add->goodsGrid->view(), 0);
        QTest::mouseClick(add->btnGoodsOK, Qt::LeftButton);
        EXPECT_TRUE(add->RzPanel_Goods->isHidden());
        EXPECT_EQ(add->tname->text(), QStringLiteral("橡皮"));
        // F5 does the same as the OK button. The goods is filled in by now, so the check gets as
        // far as the missing note and the dialog stays open.
        ui::pressKey(add, Qt::Key_F5);
        EXPECT_EQ(Messages::lastText(), QStringLiteral("提醒内容必须填写！"));
        ui::commitText(add->tnote, QStringLiteral("补货"));
        ui::pressKey(add->comTxfs, Qt::Key_Down);
        ui::pressKey(add->comTxfs, Qt::Key_Down);
        ASSERT_EQ(add->comTxfs->currentText(), QStringLiteral("每周提醒"));
        // The boxes are indexed from 0 for Monday while the stored days count from 1: indices 0, 2
        // and 4 become "每周1,3,5".
        for (int day : {0, 2, 4})
            QTest::mouseClick(add->chk[day], Qt::LeftButton, {}, QPoint(4, add->chk[day]->height() / 2));
        shoot(add, QStringLiteral("add"));
        QTest::mouseClick(add->btnOK, Qt::LeftButton);
    });
    QTest::mouseClick(w.btn_Add, Qt::LeftButton);
    EXPECT_EQ(stored(QStringLiteral("补货")), QStringLiteral("每周1,3,5"));
    // The article is stored by its number, although the dialog shows and searches it by name.
    EXPECT_EQ(stored(QStringLiteral("补货"), "g_sn"), QStringLiteral("10000002"));
    EXPECT_EQ(stored(QStringLiteral("补货"), "tx_tjsj"), QStringLiteral("2025-03-09"));
    ASSERT_EQ(column(w.cxGrid2, QStringLiteral("tx_note")), QStringList{"补货"}); // reloaded

    // Modifying: the dialog reads the row back, then the mode becomes monthly on the 5th.
    ui::clickRow(w.cxGrid2->view(), 0);
    ui::onNextDialog([&](QDialog *d) {
        auto *modi = qobject_cast<TF_Sjtxgl_Modi *>(d);
        ASSERT_NE(modi, nullptr);
        EXPECT_EQ(modi->windowTitle(), QStringLiteral("修改商品提醒"));
        EXPECT_EQ(modi->tname->text(), QStringLiteral("橡皮"));
        EXPECT_EQ(modi->comTxfs->currentText(), QStringLiteral("每周提醒"));
        // Collecting the captions of the ticked boxes checks both directions at once: the three
        // stored days are ticked and the other four are not.
        QStringList ticked;
        for (QCheckBox *c : modi->chk)
            if (c->isChecked())
                ticked << c->text();
        EXPECT_EQ(ticked, (QStringList{"周一", "周三", "周五"}));
        ui::pressKey(modi->comTxfs, Qt::Key_Down);
        ASSERT_EQ(modi->comTxfs->currentText(), QStringLiteral("每月提醒"));
        // Four steps down from "01" reach "05". The two digits go into the stored text unchanged,
        // giving "每月05日".
        for (int i = 0; i < 4; ++i)
            ui::pressKey(modi->comYue, Qt::Key_Down);
        ASSERT_EQ(modi->comYue->currentText(), QStringLiteral("05"));
        ui::pressKey(modi, Qt::Key_F5);
    });
    QTest::mouseClick(w.btnModi2, Qt::LeftButton);
    EXPECT_EQ(stored(QStringLiteral("补货")), QStringLiteral("每月05日"));

    // From the list's menu, to daily.
    ui::onNextDialog([&](QDialog *d) {
        auto *modi = qobject_cast<TF_Sjtxgl_Modi *>(d);
        ASSERT_NE(modi, nullptr);
        EXPECT_EQ(modi->comYue->currentText(), QStringLiteral("05"));
        // Daily, weekly and monthly follow one another in this list, so two steps up lead from
        // monthly to daily.
        ui::pressKey(modi->comTxfs, Qt::Key_Up);
        ui::pressKey(modi->comTxfs, Qt::Key_Up);
        ASSERT_EQ(modi->comTxfs->currentText(), QStringLiteral("每日提醒"));
        QTest::mouseClick(modi->btnOK, Qt::LeftButton);
    });
    ASSERT_TRUE(ui::pickRightClickEntry(w.cxGrid2->view(), 0, QStringLiteral("修改(X)")));
    // A daily reminder keeps no day of its own; the fixed text replaces "每月05日".
    EXPECT_EQ(stored(QStringLiteral("补货")), QStringLiteral("程序启动时"));
    EXPECT_EQ(stored(QStringLiteral("补货"), "tx_tjsj"), QStringLiteral("2025-03-09"));

    // Deleting asks first; No keeps the reminder.
    answerQuestions(false);
    QTest::mouseClick(w.btn_Dele, Qt::LeftButton);
    EXPECT_EQ(Messages::lastText(), QStringLiteral("您确定要删除该提醒信息吗！"));
    EXPECT_EQ(db().number(QStringLiteral("select count(*) from jxc_tx")), 1);
    answerQuestions(true);
    QTest::mouseClick(w.btn_Dele, Qt::LeftButton);
    EXPECT_EQ(db().number(QStringLiteral("select count(*) from jxc_tx")), 0);
    EXPECT_TRUE(w.cxGrid2->visibleRows().isEmpty());
}

TEST_F(SjtxTest, PrintsBothListsAndExportsTheVisibleColumns)
{
    dueReminders();
    TF_Sjtx w;
    w.show();
    QStringList printed;
    // The inner handler runs after previewNext has returned, so it holds its own copy of pdf. It
    // refers to printed, which belongs to the test and lives long enough; the texts are copied
    // before the preview closes.
    const auto previewNext = [&printed](const QString &pdf) {
        ui::onNextDialog([&printed, pdf](QDialog *d) {
            auto *preview = qobject_cast<report::ReportPreview *>(d);
            ASSERT_NE(preview, nullptr);
            EXPECT_EQ(preview->pageCount(), 1);
            printed = preview->document().texts();
            preview->exportPdfTo(buildPath(QStringLiteral("screenshots/") + pdf));
            d->reject();
        });
    };
    previewNext(QStringLiteral("sjtxsp.pdf"));
    QTest::mouseClick(w.btn_Prin1, Qt::LeftButton);
    // Without a preset the range starts and ends on the fixed day, and the printed heading shows
    // it.
    EXPECT_TRUE(printed.contains(QStringLiteral("提醒时间：2025-03-09 至 2025-03-09"))) << printed.join('|').toStdString();
    EXPECT_TRUE(printed.contains(QStringLiteral("九号对账")));
    EXPECT_TRUE(printed.contains(QStringLiteral("全体人员")));

    // The list's columns as the grid shows them, into an .xlsx workbook.
    const QString file = homePath() + QStringLiteral("/提醒.xlsx");
    ui::onNextDialog([file](QDialog *d) {
        auto *chooser = qobject_cast<QFileDialog *>(d);
        ASSERT_NE(chooser, nullptr);
        // "fileNameEdit" is the object name inside Qt's own file dialog; a native dialog of the
        // platform would have no such child. Return in this field accepts the typed path.
        auto *name = chooser->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(name, nullptr);
        name->setText(file);
        QTest::keyClick(name, Qt::Key_Return);
    });
    QTest::mouseClick(w.btn_Export2, Qt::LeftButton);
    const auto sheet = workbook::readFirstSheet(file);
    ASSERT_TRUE(sheet);
    // Five rows: the headings and the four reminders due on the fixed day.
    ASSERT_EQ(sheet->rows.size(), 5);
    EXPECT_EQ(sheet->rows.first(), (QStringList{"商品编号", "商品名称", "单位", "规格型号", "颜色", "提醒时间",
                                                "提醒对象", "提醒内容"}));
    // Row 0 holds the headings, so row 1 is the first reminder; column 5 is "提醒时间", the sixth
    // heading.
    EXPECT_EQ(sheet->rows.at(1).at(5), QStringLiteral("每周6,7"));

    // The stock alarm: the company header and the warehouse, from the list's menu.
    QTest::mouseClick(w.cxPage->tabBar(), Qt::LeftButton, {},
                      w.cxPage->tabBar()->tabRect(w.cxPage->indexOf(w.cxTab3)).center());
    previewNext(QStringLiteral("sjtxkc.pdf"));
    ASSERT_TRUE(ui::pickRightClickEntry(w.cxGrid3->view(), 0, QStringLiteral("打印(Z)")));
    EXPECT_TRUE(printed.contains(QStringLiteral("好邻居文具店")));
    EXPECT_TRUE(printed.contains(QStringLiteral("仓库：所有仓库")));
    EXPECT_TRUE(printed.contains(QStringLiteral("橡皮")));
}

TEST_F(SjtxTest, ClosingWritesTheStartUpSwitch)
{
    {
        TF_Sjtx w;
        w.show();
        EXPECT_FALSE(w.chkTc->isChecked());
        QTest::mouseClick(w.chkTc, Qt::LeftButton, {}, QPoint(4, w.chkTc->height() / 2));
        // Esc goes to the grid and not to the window, yet it must close the window and store the
        // switch just as the exit button does below.
        ui::pressKey(w.cxGrid2->view(), Qt::Key_Escape);
        EXPECT_FALSE(w.isVisible());
    }
    EXPECT_EQ(db().text(QStringLiteral("select t_sjtx from jxc_txdisp")), QStringLiteral("1"));
    TF_Sjtx again;
    again.show();
    EXPECT_TRUE(again.chkTc->isChecked());
    // Unticking has to be written back as well: the stored value goes from "1" to "0", which lets
    // the window open at the start again.
    QTest::mouseClick(again.chkTc, Qt::LeftButton, {}, QPoint(4, again.chkTc->height() / 2));
    QTest::mouseClick(again.btn_Exit2, Qt::LeftButton);
    EXPECT_EQ(db().text(QStringLiteral("select t_sjtx from jxc_txdisp")), QStringLiteral("0"));
}

} // namespace
