// The counter-sale report windows under the offscreen platform, driven as an operator would:
// the journal's two pages with their own periods and its print, the goods detail handed the
// period and goods, the cashier views with the documents of a clicked operator, the member
// documents with their lines, and the ranking's periods, chart and print.
#include "PosReportFixture.h"
#include "UiDriver.h"

#include "common/Session.h"
#include "frame/DateRange.h"
#include "frame/ListWindow.h"
#include "platform/AppHome.h"
#include "platform/Clock.h"
#include "platform/ReportPreview.h"
#include "platform/WindowRegistry.h"
#include "statistics/StatisticsModules.h"
#include "statistics/TF_Posxs_Hy.h"
#include "statistics/TF_Posxs_Lsz.h"
#include "statistics/TF_Posxs_Ph.h"
#include "statistics/TF_Posxs_Sytj.h"
#include "statistics/TF_Posxs_Tj.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimeEdit>
#include <QToolButton>
#include <QTreeWidget>
#include <QtCharts/QAbstractBarSeries>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>
#include <QtCharts/QLegend>
#include <QtCharts/QPieSeries>

namespace {

// Drives the counter-sale report windows with mouse clicks, key presses and typed text, and checks
// what their grids, labels, charts and print previews then show. The fixture pins the clock to
// 2024-03-31, so default and quick periods give fixed dates, and afterwards clears the state the
// tests share: pending dialog handlers, the window registry, the clock and SeleSn. A test stores
// its sales before it calls open(), because the windows already show results once they are shown.
// Dialogs are met by a handler registered before the click that opens them, which copies out what
// later checks need.
class PosReportWindowTest : public PosReportTest {
protected:
    void SetUp() override
    {
        PosReportTest::SetUp();
        Clock::setToday(QDate(2024, 3, 31));
    }
    // Pending dialog handlers go first, then the windows the registry holds, then the
    // registrations; the base teardown comes last. The clock and SeleSn are shared by the tests,
    // so a value left in them would reach the next one.
    void TearDown() override
    {
        ui::forgetDialogs();
        WindowRegistry::destroyInstances();
        WindowRegistry::clear();
        Clock::setToday(QDate());
        SeleSn.clear();
        PosReportTest::TearDown();
    }
    // The caller owns the window, so it is destroyed when the test body ends, before TearDown()
    // runs. settle() follows show() so that the checks after open() see the rows of the first
    // search.
    template <class W> std::unique_ptr<W> open()
    {
        auto w = std::make_unique<W>();
        w->resize(1280, 640);
        w->show();
        ui::settle();
        return w;
    }
    // Saves a picture only when STORLANE_SHOTS is set and not empty; otherwise the call does
    // nothing, so no check may rely on it.
    void shoot(QWidget *w, const QString &name)
    {
        const QString shots = qEnvironmentVariable("STORLANE_SHOTS");
        if (!shots.isEmpty())
            w->grab().save(shots + QLatin1Char('/') + name + QStringLiteral(".png"));
    }
    // The texts of the print preview the button opens ("" when none opens).
    QString printed(QPushButton *button, const QString &shot)
    {
        QStringList texts;
        // The handler has to be in place before the click below. It copies the texts while the
        // preview still exists and then rejects the dialog whatever its type, so a dialog that is
        // not a preview gives an empty result.
        ui::onNextDialog([&](QDialog *d) {
            if (auto *preview = qobject_cast<report::ReportPreview *>(d)) {
                texts = preview->document().texts();
                const QString shots = qEnvironmentVariable("STORLANE_SHOTS");
                if (!shots.isEmpty())
                    preview->exportPdfTo(shots + QLatin1Char('/') + shot + QStringLiteral(".pdf"));
            }
            d->reject();
        });
        QTest::mouseClick(button, Qt::LeftButton);
        ui::settle();
        return texts.join(QLatin1Char('|'));
    }
    // The directory is made first because QFile::copy creates none. The copy also refuses to
    // overwrite, so a template can be shipped once per home directory. A failed ASSERT_TRUE leaves
    // only this helper, and the test body goes on.
    void shipTemplates(std::initializer_list<const char *> names)
    {
        QDir().mkpath(AppHome::path(QStringLiteral("report")));
        for (const char *t : names)
            ASSERT_TRUE(QFile::copy(sourcePath(QStringLiteral("resources/report/") + QLatin1String(t) + ".json"),
                                    AppHome::path(QStringLiteral("report/") + QLatin1String(t) + ".json")));
    }
    // findText compares the whole text by default, so "王" does not pick "王芳". A missing entry
    // gives -1, and the assertion returns before setCurrentIndex(-1) could clear the selection.
    static void choose(QComboBox *combo, const QString &text)
    {
        const int i = combo->findText(text);
        ASSERT_GE(i, 0) << text.toStdString();
        combo->setCurrentIndex(i);
    }
    // Clicks the middle of the tab instead of setting the index, so the page changes the way it
    // does for an operator. Events are settled before the caller counts rows.
    static void showTab(QTabWidget *tabs, int index)
    {
        QTabBar *bar = tabs->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
        ui::settle();
    }
};

TEST_F(PosReportWindowTest, TheCounterSaleMenuItemsOpenTheirWindows)
{
    registerStatisticsWindows();
    const std::pair<const char *, const char *> windows[] = {{"Posxs_Lsz", "POS销售流水账"},
                                                             {"Posxs_Tj", "POS 商品销售统计"},
                                                             {"Posxs_Ph", "POS 销售排行"},
                                                             {"Posxs_Hy", "会员消费统计"},
                                                             {"Posxs_Sytj", "收银员收银统计"}};
    // Each name has to give a window whose title equals the caption exactly, including the blank
    // after POS where there is one. These windows stay with the registry until TearDown() destroys
    // them.
    for (const auto &[name, caption] : windows) {
        QWidget *w = WindowRegistry::instance(QLatin1String(name));
        ASSERT_NE(w, nullptr) << name;
        EXPECT_EQ(w->windowTitle(), QString::fromUtf8(caption));
    }
}

TEST_F(PosReportWindowTest, TheJournalsPagesKeepTheirOwnPeriodsAndPrintTheirTemplates)
{
    shipTemplates({"poslsz", "posmxb"});
    const ThreeOrigins sale = threeOrigins();
    auto w = open<TF_Posxs_Lsz>();
    EXPECT_EQ(w->gridDocuments->visibleRowCount(), 3);
    // The other cashier, 王芳, has a name that begins with the same character. One remaining row
    // therefore shows that whole names are compared; a match on part of the name would keep all
    // three documents.
    choose(w->comAdmin, QStringLiteral("王"));
    QTest::keyClick(w.get(), Qt::Key_F2);
    ASSERT_EQ(w->gridDocuments->visibleRowCount(), 1);
    EXPECT_EQ(w->gridDocuments->visibleRows().first().text("gl_djh"), sale.wholesale);
    choose(w->comAdmin, QStringLiteral("所有收银员"));
    QTest::mouseClick(w->btnSearch1, Qt::LeftButton);
    shoot(w.get(), QStringLiteral("poslsz-documents"));
    QString text = printed(w->btn_Prin, QStringLiteral("poslsz"));
    EXPECT_TRUE(text.contains(QStringLiteral("POS销售流水账")));
    EXPECT_TRUE(text.contains(sale.frontDesk));
    EXPECT_TRUE(text.contains(QStringLiteral("2024-03-01")));

    // The lines page is searched as it is shown; its own quick period leaves page 1's alone.
    showTab(w->pages, 1);
    // The three documents hold four lines between them, so the count also tells this list from the
    // one on page 1.
    EXPECT_EQ(w->gridLines->visibleRowCount(), 4);
    // With today at 2024-03-31, last month starts on 2024-02-01 and holds none of the sales. The
    // entry searches by itself: neither the button nor F2 follows it.
    ASSERT_TRUE(ui::pickPopupEntry(w->dates2->btnPreset, QStringLiteral("上月(Z)")));
    EXPECT_EQ(w->tdate3->date(), QDate(2024, 2, 1));
    EXPECT_EQ(w->gridLines->visibleRowCount(), 0);
    // The period goes back to March first, otherwise G2 would be looked for in February and
    // nothing found.
    ASSERT_TRUE(ui::pickPopupEntry(w->dates2->btnPreset, QStringLiteral("本月(Y)")));
    ui::typeText(w->tkey, QStringLiteral("G2"));
    QTest::keyClick(w.get(), Qt::Key_F2);
    EXPECT_EQ(w->gridLines->visibleRowCount(), 2);
    shoot(w.get(), QStringLiteral("poslsz-lines"));
    text = printed(w->btn_Prin, QStringLiteral("posmxb"));
    EXPECT_TRUE(text.contains(QStringLiteral("牙刷")));
    showTab(w->pages, 0);
    EXPECT_EQ(w->tdate1->date(), QDate(2024, 3, 1));
    EXPECT_EQ(w->gridDocuments->visibleRowCount(), 3);
}

TEST_F(PosReportWindowTest, GoodsDetailReceivesThePeriodAndGoodsAndEmptiesSeleSnAfterwards)
{
    shipTemplates({"postj"});
    threeOrigins();
    auto w = open<TF_Posxs_Tj>();
    ASSERT_EQ(w->gridTotals->visibleRowCount(), 2);
    EXPECT_TRUE(printed(w->btn_Prin, QStringLiteral("postj")).contains(QStringLiteral("纯棉毛巾")));
    // The start moves off its default of 2024-03-01, so the 2nd found in the detail can only have
    // come from this window and not from a default of the dialog's own.
    w->tdate1->setDate(QDate(2024, 3, 2));
    QTest::mouseClick(w->btnSearch1, Qt::LeftButton);
    ui::clickRow(w->gridTotals->view(), 0);
    QDate from, to;
    QString goods, label;
    // Stays at -1 when the dialog never opens, which tells that case from a detail without lines.
    int lines = -1;
    ui::onNextDialog([&](QDialog *d) {
        auto *detail = qobject_cast<TF_Posxs_Tjmx *>(d);
        ASSERT_NE(detail, nullptr);
        from = detail->tdate1->date();
        to = detail->tdate2->date();
        // SeleSn has to be read while the detail is open, as it is already empty by the check
        // after the click.
        goods = SeleSn;
        label = detail->g_name->text();
        lines = detail->gridLines->visibleRowCount();
        EXPECT_TRUE(detail->btn_Prin->isHidden());
        d->reject();
    });
    QTest::mouseClick(w->btn_Mx, Qt::LeftButton);
    ui::settle();
    EXPECT_EQ(from, QDate(2024, 3, 2));
    EXPECT_EQ(to, QDate(2024, 3, 31));
    EXPECT_EQ(goods, QStringLiteral("G1"));
    EXPECT_EQ(label, QStringLiteral("纯棉毛巾"));
    EXPECT_EQ(lines, 1);
    EXPECT_TRUE(SeleSn.isEmpty());
    EXPECT_EQ(F_Posxs_Tjmx, nullptr);

    // On an empty list it opens nothing.
    ASSERT_TRUE(ui::pickPopupEntry(w->dateRange->btnPreset, QStringLiteral("今天(T)")));
    ASSERT_EQ(w->gridTotals->visibleRowCount(), 0);
    bool opened = false;
    ui::onNextDialog([&](QDialog *d) {
        opened = true;
        d->reject();
    });
    QTest::mouseClick(w->btn_Mx, Qt::LeftButton);
    ui::settle();
    // The handler has not fired. It is dropped here, or it would answer a later dialog and write
    // to a local variable of this test.
    ui::forgetDialogs();
    EXPECT_FALSE(opened);

    // Without the sale-price right the amounts are hidden and nothing prints.
    RightSeeSalePrice = false;
    // Changing the flag alone does not reach the open window; it is hidden and shown again so that
    // the columns and the print button take up the right.
    w->hide();
    w->show();
    ui::settle();
    EXPECT_FALSE(w->btn_Prin->isEnabled());
    for (const QueryModel::Column &c : w->gridTotals->visibleColumns())
        EXPECT_NE(c.field, QStringLiteral("zje"));
}

TEST_F(PosReportWindowTest, TheCashierViewsShowLinesOrTakingsWithTheClickedOperatorsDocuments)
{
    shipTemplates({"possytj1", "possytj2"});
    const ThreeOrigins sale = threeOrigins();
    auto w = open<TF_Posxs_Sytj>();
    // The end time starts at the last second of the day and endSecond() joins it to the end date,
    // so the sales of 2024-03-31 are counted in full.
    EXPECT_EQ(w->ttime2->time(), QTime(23, 59, 59));
    EXPECT_EQ(w->endSecond(), QStringLiteral("2024-03-31 23:59:59"));
    EXPECT_FALSE(w->panelDetail->isHidden());
    EXPECT_EQ(w->gridDetail->visibleRowCount(), 2);
    shoot(w.get(), QStringLiteral("possytj-detail"));
    EXPECT_TRUE(printed(w->btn_Prin, QStringLiteral("possytj2")).contains(QStringLiteral("纯棉毛巾")));

    // The summary takes the place of the goods lines, so the detail panel has to be hidden and not
    // merely emptied.
    QTest::mouseClick(w->rHzb, Qt::LeftButton);
    ui::settle();
    EXPECT_TRUE(w->panelDetail->isHidden());
    ASSERT_EQ(w->gridSummary->visibleRowCount(), 2);
    const Rows summary = w->gridSummary->visibleRows();
    // The order of the two cashiers is not assumed. If 王 stands in row 1, wang is 1 and the later
    // click on 1 - wang goes to row 0, the other cashier.
    const int wang = summary[0].text("a_name") == QStringLiteral("王") ? 0 : 1;
    ui::clickRow(w->gridSummary->view(), wang);
    EXPECT_EQ(w->lMsg->text(), QStringLiteral("王"));
    ASSERT_EQ(w->gridDocuments->visibleRowCount(), 1);
    EXPECT_EQ(w->gridDocuments->visibleRows().first().text("gl_djh"), sale.wholesale);
    ui::clickRow(w->gridSummary->view(), 1 - wang);
    EXPECT_EQ(w->gridDocuments->visibleRowCount(), 2);
    shoot(w.get(), QStringLiteral("possytj-summary"));
    EXPECT_TRUE(printed(w->btn_Prin, QStringLiteral("possytj1")).contains(QStringLiteral("王芳")));

    // Working to the second: a start one second after the counter sale leaves it out.
    w->tdate1->setDate(QDate(2024, 3, 10));
    w->ttime1->setTime(QTime(10, 0, 1));
    QTest::keyClick(w.get(), Qt::Key_F2);
    double due = 0;
    for (const Row &r : w->gridSummary->visibleRows())
        due += r.num("yfje");
    EXPECT_DOUBLE_EQ(due, 50 + 60);
}

TEST_F(PosReportWindowTest, AClickedMemberDocumentShowsItsLinesBelow)
{
    const QString sale =
        posSale(QStringLiteral("王芳"), QStringLiteral("200001"), {"G1", "G2"}, QStringLiteral("2024-03-10 10:00:00"));
    auto w = open<TF_Posxs_Hy>();
    ASSERT_EQ(w->gridDocuments->visibleRowCount(), 1);
    // Nothing has been clicked yet. The only document becomes current with the first search, and
    // that already fills lMsg and the lines below.
    EXPECT_EQ(w->lMsg->text(), sale);
    EXPECT_EQ(w->gridLines->visibleRowCount(), 2);
    EXPECT_TRUE(w->btn_Prin->isHidden());
    showTab(w->pages, 1);
    EXPECT_EQ(w->gridGoods->visibleRowCount(), 2);
    // The buyer is not of this level, so the search takes both goods off the list.
    choose(w->comLb, QStringLiteral("初级会员"));
    QTest::keyClick(w.get(), Qt::Key_F2);
    EXPECT_EQ(w->gridGoods->visibleRowCount(), 0);
    shoot(w.get(), QStringLiteral("poshy"));
}

TEST_F(PosReportWindowTest, TheRankingsLastMonthEndsYesterdayAndItsChartFollowsTheChoices)
{
    shipTemplates({"posxsph1", "posxsph2"});
    // On this day the quick period chosen below runs from the first of the previous month to the
    // day before, 2024-04-01 to 2024-05-14. The second sale lies on its last day, so an end one
    // day early would lose it.
    Clock::setToday(QDate(2024, 5, 15));
    // Gives the category page's tree an entry to pick and the category ranking a name to show.
    db().insert(QStringLiteral("jxc_goodsclass"), {{QStringLiteral("gc_sn"), QStringLiteral("1001")},
                                                   {QStringLiteral("gc_name"), QStringLiteral("日用品")},
                                                   {QStringLiteral("gc_key"), 7},
                                                   {QStringLiteral("gc_pid"), 1}});
    posSale(QStringLiteral("王芳"), QStringLiteral("100001"), {"G1", "G1", "G2"}, QStringLiteral("2024-04-10 10:00:00"));
    posSale(QStringLiteral("王"), QStringLiteral("100001"), {"G2"}, QStringLiteral("2024-05-14 10:00:00"));
    auto w = open<TF_Posxs_Ph>();
    ASSERT_TRUE(ui::pickPopupEntry(w->goods.dates->btnPreset, QStringLiteral("最近一月(X)")));
    EXPECT_EQ(w->goods.dates->dateFrom->date(), QDate(2024, 4, 1));
    EXPECT_EQ(w->goods.dates->dateTo->date(), QDate(2024, 5, 14));
    EXPECT_EQ(w->goods.grid->visibleRowCount(), 2);
    const QString text = printed(w->btn_Prin, QStringLiteral("posxsph1"));
    EXPECT_TRUE(text.contains(QStringLiteral("纯棉毛巾"))) << text.toStdString();

    // The cashier page starts at this month and ranks by rate.
    showTab(w->pages, 1);
    // May holds only the sale of 2024-05-14, so one cashier is ranked. The quick period below
    // brings in the April sale and with it the second cashier.
    EXPECT_EQ(w->cashiers.dates->dateFrom->date(), QDate(2024, 5, 1));
    EXPECT_EQ(w->cashiers.grid->visibleRowCount(), 1);
    ASSERT_TRUE(ui::pickPopupEntry(w->cashiers.dates->btnPreset, QStringLiteral("最近一月(X)")));
    ASSERT_EQ(w->cashiers.grid->visibleRowCount(), 2);
    showTab(w->cashiers.views, 1);
    QChart *chart = w->cashiers.chart->chart();
    ASSERT_EQ(chart->series().size(), 1);
    auto *bars = qobject_cast<QAbstractBarSeries *>(chart->series().first());
    ASSERT_NE(bars, nullptr);
    EXPECT_FALSE(chart->legend()->isVisible());
    shoot(w.get(), QStringLiteral("posxsph-bars"));
    QTest::mouseClick(w->cashiers.rPie, Qt::LeftButton);
    choose(w->cashiers.comContent, QStringLiteral("销售数量"));
    // The chart is taken from the view again, because the two choices may have put a new one in
    // place of the chart held above.
    chart = w->cashiers.chart->chart();
    auto *pie = qobject_cast<QPieSeries *>(chart->series().first());
    ASSERT_NE(pie, nullptr);
    ASSERT_EQ(pie->count(), 2);
    // 王芳 sold three pieces and 王 one, so the slices add up to 4. The sum holds whatever order the
    // slices come in.
    double pieces = 0;
    for (const QPieSlice *s : pie->slices())
        pieces += s->value();
    EXPECT_DOUBLE_EQ(pieces, 4);
    EXPECT_TRUE(chart->legend()->isVisible());
    shoot(w.get(), QStringLiteral("posxsph-pie"));

    // The category page lists the class picked in its tree.
    showTab(w->pages, 2);
    QTest::mouseClick(w->tsplb, Qt::LeftButton);
    ASSERT_FALSE(w->RzPanel_GClass->isHidden());
    // Without MatchRecursive only top-level items would be searched. The flag still compares the
    // whole text, since Qt::MatchExactly is zero.
    const QList<QTreeWidgetItem *> found =
        w->RzPanel_GClass->DBTreeView->findItems(QStringLiteral("日用品"), Qt::MatchRecursive);
    ASSERT_EQ(found.size(), 1);
    w->RzPanel_GClass->DBTreeView->setCurrentItem(found.first());
    QTest::mouseClick(w->RzPanel_GClass->btnOk2, Qt::LeftButton);
    EXPECT_TRUE(w->RzPanel_GClass->isHidden());
    EXPECT_EQ(w->tsplb->text(), QStringLiteral("日用品"));
    ASSERT_EQ(w->categories.grid->visibleRowCount(), 1);
    EXPECT_EQ(w->categories.grid->visibleRows().first().text("gcname"), QStringLiteral("日用品"));

    // Without the cost right the profit and its rate are hidden and nothing prints.
    RightSeeCost = false;
    // Shown again so that the changed right takes effect. The category page is the current one
    // here, yet the grid of the goods page must have lost its columns too.
    w->hide();
    w->show();
    ui::settle();
    const QVector<QueryModel::Column> shown = w->goods.grid->visibleColumns();
    for (const QueryModel::Column &c : shown)
        EXPECT_TRUE(c.field != QLatin1String("lr") && c.field != QLatin1String("lrl")) << c.field.toStdString();
    EXPECT_FALSE(w->btn_Prin->isEnabled());
}

} // namespace
