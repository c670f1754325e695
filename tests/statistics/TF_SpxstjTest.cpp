// The sales statistics window under the offscreen platform, driven as an operator would:
// the filter dialog and its lasting values, the member chosen on the member page and the
// filter dialog that clears it, the analysis opened by a double click beside a front-desk
// cart, the chart, the supplier page, printing, and the front desk's side door with its right.
#include "StatisticsFixture.h"
#include "UiDriver.h"

#include "database/DataModule.h"
#include "frontdesk/TF_Qtxs.h"
#include "frame/ListWindow.h"
#include "frame/PartnerPickPanel.h"
#include "platform/AppHome.h"
#include "platform/Clock.h"
#include "platform/ReportPreview.h"
#include "platform/WindowRegistry.h"
#include "statistics/StatisticsModules.h"
#include "statistics/TF_Spxstj.h"
#include "statistics/TF_Spxstj_Cx.h"
#include "statistics/TF_Spxstj_Fx.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTest>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>
#include <QtCharts/QPieSeries>
#include <QtCharts/QXYSeries>

namespace {

// Drives the sales statistics window through its pages, views, filter dialogs and pick panels, and
// compares the grids, chart and preview with sales whose figures are worked out by hand. The
// fixture supplies two goods, two members and a clock fixed at 2024-03-31; sold() adds ledger
// rows, and open() then shows the window, which lists them at once. The filter values outlive a
// window, so the teardown clears them as well as the window itself. Handlers for dialogs are
// registered before the click that opens the dialog.
class SpxstjWindowTest : public StatisticsTest {
protected:
    // The base comes first because the inserts need its database. The two rights are shared flags
    // and are switched on so that amounts and costs show. Goods and members must exist before
    // sold() runs, as it looks their names up.
    void SetUp() override
    {
        StatisticsTest::SetUp();
        Clock::setToday(QDate(2024, 3, 31));
        RightSeeCost = true;
        RightSeeSalePrice = true;
        addGoods(QStringLiteral("10000001"), QStringLiteral("铅笔"));
        addGoods(QStringLiteral("10000002"), QStringLiteral("橡皮"));
        for (const auto &[sn, card, name] : {std::tuple{"200001", "8801", "张三"}, std::tuple{"200002", "8802", "李四"}})
            db().insert(QStringLiteral("jxc_hyxx"), {{QStringLiteral("hy_sn"), QLatin1String(sn)},
                                                     {QStringLiteral("hy_bh"), QLatin1String(card)},
                                                     {QStringLiteral("hy_name"), QString::fromUtf8(name)},
                                                     {QStringLiteral("hy_jm"), QString()},
                                                     {QStringLiteral("hy_status"), 1},
                                                     {QStringLiteral("hl_sn"), QStringLiteral("100001")}});
    }
    // The window goes first, while the database and the registry are still there. The filter
    // values are kept outside the window, so without forgetting them a test that ends with a
    // filter in force would narrow the lists of the next one.
    void TearDown() override
    {
        window.reset();
        ui::forgetDialogs();
        WindowRegistry::clear();
        TF_Spxstj::forgetFilterDialogValues();
        Clock::setToday(QDate());
        StatisticsTest::TearDown();
    }
    // Writes one ledger row, as a return when the quantity is negative and as a sale otherwise.
    // Cost is set to half the price: -2 pieces at 10 give an amount of -20, a cost of 5 and a
    // total cost of -10. A quantity of zero would count as a sale.
    void sold(const char *goods, const char *date, double qty, double price, const char *memberSn)
    {
        const qint64 id = ledger({.flag = qty < 0 ? "xt" : "xs",
                                  .date = QLatin1String(date),
                                  .goods = QLatin1String(goods),
                                  .qty = qty,
                                  .price = price,
                                  .amount = qty * price,
                                  .gross = qty * price,
                                  .cost = price / 2,
                                  .totalCost = qty * price / 2});
        // The ledger's ghs_sn and ghs_name hold the buying member here, not a supplier. Names are
        // read from the member and goods tables, so an unknown number would leave a null name. The
        // id keeps the update to the row just written.
        db().exec(QStringLiteral("update jxc_goodslist set ghs_sn = ?, ghs_name = (select hy_name from jxc_hyxx where "
                                 "hy_sn = ?), g_name = (select g_name from jxc_goods where g_sn = ?) where id = ?"),
                  {QLatin1String(memberSn), QLatin1String(memberSn), QLatin1String(goods), id});
    }
    // The assignment builds the new window before it deletes an old one, so a test that reopens
    // has to reset the pointer first.
    void open()
    {
        window = std::make_unique<TF_Spxstj>();
        window->resize(1280, 680);
        window->show();
        ui::settle();
    }
    // Goes through a click on the tab, and settles so that the new page or view has its rows
    // before they are checked.
    void clickTab(QTabWidget *tabs, int index)
    {
        QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(index).center());
        ui::settle();
    }
    // The field's texts in the order the grid shows them, so comparing the list checks the rows,
    // their number and their order together.
    QStringList shown(ListGrid *grid, const char *field) const
    {
        QStringList out;
        for (const Row &r : grid->visibleRows())
            out << r.text(QLatin1String(field));
        return out;
    }
    // Does nothing unless STORLANE_SHOTS is set and not empty, so the checks do not depend on it.
    void shoot(QWidget *w, const QString &name)
    {
        const QString shots = qEnvironmentVariable("STORLANE_SHOTS");
        if (!shots.isEmpty())
            w->grab().save(shots + QLatin1Char('/') + name + QStringLiteral(".png"));
    }
    std::unique_ptr<TF_Spxstj> window;
};

TEST_F(SpxstjWindowTest, TheFilterDialogsReturnsLeaveNegativeRowsAndStayInForceAfterReopening)
{
    sold("10000001", "2024-03-05", 5, 10, "200001");
    sold("10000001", "2024-03-06", -2, 10, "200001");
    open();
    EXPECT_EQ(window->cxGrid1->visibleRowCount(), 2);
    // Opens the filter dialog, picks a document kind by its index and confirms. The first entries
    // of the warehouse and staff lists are checked on each use, so the "all" choices have to stay
    // at index 0.
    const auto filter = [this](int kind) {
        ui::onNextDialog([kind](QDialog *d) {
            auto *cx = qobject_cast<TF_Spxstj_Cx *>(d);
            ASSERT_NE(cx, nullptr);
            EXPECT_EQ(cx->comCk->itemText(0), QStringLiteral("所有仓库"));
            EXPECT_EQ(cx->comUser->itemText(0), QStringLiteral("所有员工"));
            cx->comDj->setCurrentIndex(kind);
            ui::clickButton(d, QStringLiteral("确定(F5)"));
        });
        QTest::mouseClick(window->btnFilter, Qt::LeftButton);
        ui::settle();
    };
    filter(2); // "退货单"
    EXPECT_EQ(shown(window->cxGrid1, "gl_sl"), QStringList{QStringLiteral("-2")});
    // Amounts show the currency symbol of the settings, the minus before it.
    QTableView *detail = window->cxGrid1->view();
    const int amount = ui::columnOf(detail, QStringLiteral("gl_zje"));
    const auto *drawn = qobject_cast<QStyledItemDelegate *>(detail->itemDelegateForColumn(amount));
    ASSERT_NE(drawn, nullptr);
    EXPECT_EQ(drawn->displayText(detail->model()->index(0, amount).data(), QLocale()), QStringLiteral("-￥20.00"));
    clickTab(window->views, TF_Spxstj::SummaryView);
    ASSERT_EQ(window->cxGrid2->visibleRowCount(), 1);
    // Only the return is left, so the summary has one row of -20. Had the filter not reached this
    // view, it would show 50 - 20 = 30.
    EXPECT_DOUBLE_EQ(window->cxGrid2->visibleRows()[0].num("zje"), -20);

    // Closed and opened again, as a new window: the returns filter still holds.
    window.reset();
    open();
    // The window was closed on the summary but opens on the detail: the chosen view is not kept,
    // the filter is.
    EXPECT_EQ(window->views->currentIndex(), int(TF_Spxstj::DetailView));
    EXPECT_EQ(shown(window->cxGrid1, "gl_sl"), QStringList{QStringLiteral("-2")});
    filter(0); // "所有单据" again
    EXPECT_EQ(window->cxGrid1->visibleRowCount(), 2);
}

TEST_F(SpxstjWindowTest, AMemberChosenOnTheMemberPageRestrictsTheNextSalesSearchUntilTheFilterDialogOpens)
{
    // Each member buys different goods, so the goods number in a row tells whose sale it is.
    sold("10000001", "2024-03-05", 5, 10, "200001");
    sold("10000002", "2024-03-06", 3, 2, "200002");
    open();
    EXPECT_EQ(window->cxGrid1->visibleRowCount(), 2);
    clickTab(window->pages, TF_Spxstj::MemberPage);
    EXPECT_TRUE(window->btnFilter->isHidden());
    // Entering a name opens the panel with the matching members, and F5 in its grid takes the
    // current one. The panel then closes and the name stays in the field.
    ui::commitText(window->tkh, QStringLiteral("李四"));
    ui::settle();
    ASSERT_FALSE(window->memberPanel->isHidden());
    ASSERT_EQ(window->memberPanel->grid()->visibleRowCount(), 1);
    ui::pressKey(window->memberPanel->grid()->view(), Qt::Key_F5);
    ui::settle();
    EXPECT_TRUE(window->memberPanel->isHidden());
    EXPECT_EQ(window->tkh->text(), QStringLiteral("李四"));
    shoot(window.get(), QStringLiteral("spxstj-members"));

    clickTab(window->pages, TF_Spxstj::SalesPage);
    // The member applies from the next search, so the search button is pressed before the rows are
    // compared. Only the sale to 李四 may remain.
    QTest::mouseClick(window->btnSearch1, Qt::LeftButton);
    EXPECT_EQ(shown(window->cxGrid1, "g_sn"), QStringList{QStringLiteral("10000002")});
    // Opening the filter dialog forgets the member, even when the dialog is left.
    ui::onNextDialog([](QDialog *d) { ui::pressKey(d, Qt::Key_Escape); });
    // The dialog is left with Escape, so nothing in it is confirmed. The search by F2 still brings
    // back both sales, which shows that opening it was enough to drop the member.
    QTest::mouseClick(window->btnFilter, Qt::LeftButton);
    ui::settle();
    QTest::keyClick(window.get(), Qt::Key_F2);
    EXPECT_EQ(window->cxGrid1->visibleRowCount(), 2);
}

TEST_F(SpxstjWindowTest, ADoubleClickAnalysesTheGoodsAndLeavesAFrontDeskCartAlone)
{
    // A cart line of the front desk under the same operator, its discount rate 5 like a row number.
    db().insert(QStringLiteral("jxc_tempspxf"), {{QStringLiteral("g_sn"), QStringLiteral("10000002")},
                                                 {QStringLiteral("ts_dzl"), 5},
                                                 {QStringLiteral("ts_sl"), 1},
                                                 {QStringLiteral("a_name"), CurAdminName}});
    // Taken after the cart line is stored and before the window opens. The same dump is compared
    // at the end, so a changed, added or deleted row in that table would show.
    const QStringList cart = dumpRows(db()).filter(QStringLiteral("jxc_tempspxf"));
    // A sales document dated on the clock's today, with 4 pieces for 40 in its line, the same
    // figures as the ledger row of the 31st below.
    db().insert(QStringLiteral("jxc_lsxsd"), {{QStringLiteral("gl_djh"), QStringLiteral("XS2403310001")},
                                              {QStringLiteral("ls_xsrq"), QStringLiteral("2024-03-31")},
                                              {QStringLiteral("ls_status"), 1}});
    db().insert(QStringLiteral("jxc_lsxssp"), {{QStringLiteral("gl_djh"), QStringLiteral("XS2403310001")},
                                               {QStringLiteral("g_sn"), QStringLiteral("10000001")},
                                               {QStringLiteral("ls_sl"), 4},
                                               {QStringLiteral("ls_zje"), 40}});
    // 3, 10 and 31 all leave 3 when divided by 7, so each day sells 3 + 1 = 4 pieces at 10. The
    // day is padded to two digits, 3 becoming 03, to match the other dates.
    for (int day : {3, 10, 31})
        sold("10000001", qPrintable(QStringLiteral("2024-03-%1").arg(day, 2, 10, QLatin1Char('0'))), day % 7 + 1, 10,
             "200001");
    open();
    QStringList labels;
    // Stays at -1 if the dialog has no chart or an empty one, so that case cannot pass for a
    // series without points.
    int points = -1;
    // All reading from the analysis happens inside the handler, while the dialog is open. Labels
    // and the point count are copied out, because the checks on them run after it has been closed.
    ui::onNextDialog([&](QDialog *d) {
        auto *fx = qobject_cast<TF_Spxstj_Fx *>(d);
        ASSERT_NE(fx, nullptr);
        EXPECT_EQ(fx->spmc->text(), QStringLiteral("铅笔"));
        for (int i = 0; i < fx->cxGrid1->rowCount(); ++i)
            labels << fx->cxGrid1->item(i, 0)->text();
        EXPECT_EQ(fx->cxGrid1->item(0, 3)->text(), QStringLiteral("4.00")); // sold today
        shoot(fx, QStringLiteral("spxstj-analysis"));
        // The chart is on the second tab, so that is opened and settled before its points are
        // counted.
        QTest::mouseClick(fx->pages->tabBar(), Qt::LeftButton, {}, fx->pages->tabBar()->tabRect(1).center());
        ui::settle();
        if (fx->chart->chart() && !fx->chart->chart()->series().isEmpty())
            points = int(static_cast<QXYSeries *>(fx->chart->chart()->series().first())->count());
        shoot(fx, QStringLiteral("spxstj-analysis-chart"));
        ui::clickButton(d, QStringLiteral("退出"));
    });
    QTableView *view = window->cxGrid1->view();
    // The row is made current by a click before the double click falls on the same cell.
    ui::clickRow(view, 0);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->model()->index(0, 0)).center());
    ui::settle();
    ASSERT_EQ(labels.size(), 9);
    EXPECT_EQ(labels.first(), QStringLiteral("销售数量"));
    EXPECT_EQ(labels.at(6), QStringLiteral("销售毛利(元)"));
    EXPECT_EQ(labels.last(), QStringLiteral("销售成本(元)"));
    EXPECT_EQ(points, 3); // one a day of the ledger
    EXPECT_EQ(dumpRows(db()).filter(QStringLiteral("jxc_tempspxf")), cart);
}

TEST_F(SpxstjWindowTest, TheChartShowsTheCategoryTotalsAsBarsOrPieAndPrintsNothing)
{
    sold("10000001", "2024-03-05", 5, 10, "200001");
    sold("10000002", "2024-03-06", 3, 2, "200002");
    // Only the second goods changes class; the first stays in 默认类别. That gives the two categories
    // the chart and its grid have to show.
    db().exec(QStringLiteral("update jxc_goods set gc_sn = '2000' where g_sn = '10000002'"));
    db().insert(QStringLiteral("jxc_goodsclass"), {{QStringLiteral("gc_sn"), QStringLiteral("2000")},
                                                   {QStringLiteral("gc_name"), QStringLiteral("文具")},
                                                   {QStringLiteral("gc_key"), 3},
                                                   {QStringLiteral("gc_pid"), 1}});
    open();
    shoot(window.get(), QStringLiteral("spxstj-detail"));
    clickTab(window->views, TF_Spxstj::ChartView);
    QChart *chart = window->chart->chart();
    ASSERT_NE(chart, nullptr);
    // The period in the title follows from the fixed clock: the month of 2024-03-31 up to that
    // day.
    EXPECT_EQ(chart->title(), QStringLiteral("分类销售额(2024-03-01至2024-03-31) 统计仓库：所有仓库"));
    EXPECT_EQ(window->cxGrid3->visibleRowCount(), 2);
    shoot(window.get(), QStringLiteral("spxstj-chart"));
    QTest::mouseClick(window->rbPie, Qt::LeftButton);
    // value(0) gives null for an empty list where first() would not be allowed, so a chart without
    // series fails at the assertion below. The chart is fetched afresh after the switch to the
    // pie.
    auto *pie = qobject_cast<QPieSeries *>(window->chart->chart()->series().value(0));
    ASSERT_NE(pie, nullptr);
    // The default category sold 5 × 10 = 50 and the other 3 × 2 = 6, so its share is 50 / 56, or
    // 89.29 percent.
    EXPECT_EQ(pie->slices().at(0)->label(), QStringLiteral("默认类别 89.29%"));
    // No export and no print on the chart.
    QTest::mouseClick(window->btn_Export, Qt::LeftButton);
    // Neither button may leave a modal dialog open, be it a file choice, a preview or a message.
    QTest::mouseClick(window->btn_Prin, Qt::LeftButton);
    ui::settle();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(SpxstjWindowTest, PrintingTheSummaryPreviewsItsTemplateWithTheTotals)
{
    QDir().mkpath(AppHome::path(QStringLiteral("report")));
    // The copy needs the directory made above. The printed texts come from this template, so the
    // test stops here if it cannot be put in place.
    ASSERT_TRUE(QFile::copy(sourcePath(QStringLiteral("resources/report/spxstjhzb.json")),
                            AppHome::path(QStringLiteral("report/spxstjhzb.json"))));
    db().insert(QStringLiteral("jxc_ghsxx"), {{QStringLiteral("ghs_sn"), QStringLiteral("300001")},
                                              {QStringLiteral("ghs_name"), QStringLiteral("晨光文具")}});
    // Every goods gets the supplier, so its name has to appear among the printed texts.
    db().exec(QStringLiteral("update jxc_goods set ghs_sn = '300001'"));
    // These rows give the printed totals, with the return deducted: 5 - 2 + 3 = 6.00 pieces and 50
    // - 20 + 6 = 36.00 in sales.
    sold("10000001", "2024-03-05", 5, 10, "200001");
    sold("10000001", "2024-03-06", -2, 10, "200001");
    sold("10000002", "2024-03-06", 3, 2, "200002");
    open();
    clickTab(window->views, TF_Spxstj::SummaryView);
    shoot(window.get(), QStringLiteral("spxstj-summary"));
    QStringList texts;
    // The texts are copied before the preview is rejected, and joined afterwards so that each
    // wanted piece can be looked for in one string.
    ui::onNextDialog([&](QDialog *d) {
        auto *preview = qobject_cast<report::ReportPreview *>(d);
        ASSERT_NE(preview, nullptr);
        texts = preview->document().texts();
        const QString shots = qEnvironmentVariable("STORLANE_SHOTS");
        if (!shots.isEmpty())
            preview->exportPdfTo(shots + QStringLiteral("/spxstjhzb.pdf"));
        d->reject();
    });
    QTest::mouseClick(window->btn_Prin, Qt::LeftButton);
    ui::settle();
    const QString printed = texts.join(QLatin1Char('|'));
    for (const char *want : {"销售商品汇总表", "晨光文具", "铅笔", "橡皮", "统计仓库：所有仓库", "总数量：6.00", "总销售额：36.00"})
        EXPECT_TRUE(printed.contains(QString::fromUtf8(want))) << want << " in " << printed.toStdString();
}

TEST_F(SpxstjWindowTest, TheSupplierPageListsEverySupplierItsRowsBelowAndNarrowsByRegion)
{
    // Existing suppliers are removed first, since the list is later compared in full with just the
    // two added here.
    db().exec(QStringLiteral("delete from jxc_ghsxx"));
    db().exec(QStringLiteral("insert into jxc_zone (z_sn, z_name) values ('100001', '华东'), ('100002', '华北')"));
    for (const auto &[sn, name, zone] : {std::tuple{"300001", "甲供货商", "华东"}, std::tuple{"300002", "乙供货商", "华北"}})
        db().insert(QStringLiteral("jxc_ghsxx"), {{QStringLiteral("ghs_sn"), QLatin1String(sn)},
                                                  {QStringLiteral("ghs_name"), QString::fromUtf8(name)},
                                                  {QStringLiteral("ghs_jm"), QString()},
                                                  {QStringLiteral("ghs_forbid"), 0},
                                                  {QStringLiteral("z_name"), QString::fromUtf8(zone)}});
    // The supplier is set on the goods, as sold() fills the ledger's own ghs_sn with the member.
    db().exec(QStringLiteral("update jxc_goods set ghs_sn = '300001' where g_sn = '10000001'"));
    db().exec(QStringLiteral("update jxc_goods set ghs_sn = '300002' where g_sn = '10000002'"));
    // One row for the first supplier and two for the second, so the count below tells whose rows
    // are shown.
    sold("10000001", "2024-03-05", 5, 10, "200001");
    sold("10000002", "2024-03-06", 3, 2, "200002");
    sold("10000002", "2024-03-07", 1, 2, "200002");
    open();
    clickTab(window->pages, TF_Spxstj::SupplierPage);
    EXPECT_FALSE(window->btnAdvanced->isHidden());
    EXPECT_EQ(window->tghs->text(), QStringLiteral("全部供货商"));
    EXPECT_EQ(shown(window->cxGrid21, "ghs_name"), (QStringList{"甲供货商", "乙供货商"}));
    EXPECT_EQ(window->cxGrid22->visibleRowCount(), 1); // the first supplier's rows
    // Clicking the second supplier has to refresh both the rows below and the name in the heading
    // above them.
    ui::clickRow(window->cxGrid21->view(), 1);
    EXPECT_EQ(window->cxGrid22->visibleRowCount(), 2);
    EXPECT_EQ(window->labSupplier->text(), QStringLiteral("供货商商品销售明细：乙供货商"));
    shoot(window.get(), QStringLiteral("spxstj-suppliers"));
    ui::onNextDialog([](QDialog *d) {
        auto *ghs = qobject_cast<TF_Spxstj_Ghs *>(d);
        ASSERT_NE(ghs, nullptr);
        // The zone names stored above are what the region list is searched for. 华北 belongs to the
        // second supplier alone, so one row has to remain.
        ghs->comDq->setCurrentIndex(ghs->comDq->findText(QStringLiteral("华北")));
        ui::clickButton(d, QStringLiteral("确定(F5)"));
    });
    QTest::mouseClick(window->btnAdvanced, Qt::LeftButton);
    ui::settle();
    EXPECT_EQ(shown(window->cxGrid21, "ghs_name"), QStringList{QStringLiteral("乙供货商")});
    // Picking a supplier in the panel narrows to that one.
    clickTab(window->pages, TF_Spxstj::SalesPage);
    // 甲供货商 lies in 华东, so with the region 华北 still in force it could not be listed below.
    clickTab(window->pages, TF_Spxstj::SupplierPage); // entering again forgets the region
    window->tghs->setFocus();
    // Selecting all lets the typed character replace the text in the field. Added to it instead, 甲
    // would not be the search text and the panel would not come down to one supplier.
    QTest::keyClick(window->tghs, Qt::Key_A, Qt::ControlModifier); // "全部供货商" typed over
    ui::commitText(window->tghs, QStringLiteral("甲"));
    ui::settle();
    ASSERT_FALSE(window->supplierPanel->isHidden());
    ASSERT_EQ(window->supplierPanel->grid()->visibleRowCount(), 1);
    ui::pressKey(window->supplierPanel->grid()->view(), Qt::Key_F5);
    ui::settle();
    EXPECT_EQ(shown(window->cxGrid21, "ghs_name"), QStringList{QStringLiteral("甲供货商")});
}

TEST_F(SpxstjWindowTest, TheFrontDesksSideDoorOpensTheWindowUnderTheRightOfTheStatisticsButton)
{
    // The desk's button and showModal() reach the window through the registry, so it has to be
    // registered before either is used.
    registerStatisticsWindows();
    {
        TF_Qtxs desk;
        desk.show();
        ui::settle();
        QString opened;
        // The title is noted while the dialog is open, and the dialog is rejected so that the
        // click can finish.
        ui::onNextDialog([&opened](QDialog *d) {
            opened = d->windowTitle();
            d->reject();
        });
        QTest::mouseClick(desk.btnSpxstj, Qt::LeftButton);
        ui::settle();
        EXPECT_EQ(opened, QStringLiteral("商品销售统计"));
        // Clears the window opened from the desk while the desk still exists, so the second half
        // starts without a leftover instance.
        WindowRegistry::destroyInstances();
    }
    // All nineteen positions are set to 0, so the outcome does not depend on which of them stands
    // for this window. The change applies to the role of the current operator.
    db().exec(QStringLiteral("update jxc_role set tjgl = ? where r_sn = ?"), {QString(19, QLatin1Char('0')), CurRoleSn});
    // A refusal has two signs: false as the result, and a message that names the window.
    EXPECT_FALSE(WindowRegistry::showModal(QStringLiteral("Spxstj")));
    EXPECT_TRUE(Messages::lastText().contains(QStringLiteral("商品销售统计！"))) << Messages::lastText().toStdString();
}

} // namespace
