// The financial statements window under the offscreen platform, driven as an operator would:
// the partner table and one partner's lines with the debt filter, the statement with the
// lines behind a figure, the balance sheet at a date, the pies and the monthly charts, and
// the printed statement. With STORLANE_SHOTS set every page and the printout are written there.
#include "FinanceFixture.h"
#include "UiDriver.h"
#include "WhenShown.h"

#include "finance/TF_Cwbb.h"
#include "frame/DateRange.h"
#include "frame/ListWindow.h"
#include "platform/ReportPreview.h"
#include "platform/Workbook.h"
#include "platform/WindowRegistry.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>
#include <QtCharts/QAbstractSeries>

namespace {

// Drives the real window with clicks and keys over a small set of seeded books, and checks what
// the grids, labels and charts then show. The tables are filled before open() creates the window,
// so its first page already has data to load. Tests move between pages by tab position: partners
// 0, statement 1, balance sheet 2, charts 3. Grid contents are read through column() and rowOf(),
// which look at the visible rows. Dialogs are answered by handlers that are set up before the
// click that opens them.
class CwbbWindowTest : public FinanceTest {
protected:
    // The base fixture comes first, since the helpers below write to its database. Partner
    // balances match their account rows: 100 - 40 = 60 for the customer and 200 - 80 = 120 for the
    // supplier.
    void SetUp() override
    {
        FinanceTest::SetUp();
        customer(QStringLiteral("110001"), QStringLiteral("华联超市"), QStringLiteral("HLCS"), 60);
        supplier(QStringLiteral("120001"), QStringLiteral("家电厂"), QStringLiteral("JDC"), 120);
        account(QStringLiteral("kh"), QStringLiteral("110001"), QStringLiteral("2024-03-02"), 0, QStringLiteral("XS"),
                100, 100, QStringLiteral("XS24030210001"));
        account(QStringLiteral("kh"), QStringLiteral("110001"), QStringLiteral("2024-03-05"), 60, QStringLiteral("XS"),
                100, 40, QStringLiteral("XS24030510001"));
        account(QStringLiteral("ghs"), QStringLiteral("120001"), QStringLiteral("2024-03-04"), 120, QStringLiteral("YF"),
                200, 80, QStringLiteral("YF24030410001"));
        // Expense in March and income in February, so the statement has one kind inside the
        // default period and one outside it.
        entry(QStringLiteral("2024-03-05"), QStringLiteral("运费"), QStringLiteral("费用"), -300);
        entry(QStringLiteral("2024-02-05"), QStringLiteral("房租"), QStringLiteral("收入"), 500);
        saleRow(QStringLiteral("xs"), QStringLiteral("2024-02-10"), 400, 250, 150);
        saleRow(QStringLiteral("xs"), QStringLiteral("2024-03-10"), 200, 120, 80);
        journal(QStringLiteral("现金"), QStringLiteral("2024-03-01"), 1000);
        journal(QStringLiteral("银行A"), QStringLiteral("2024-03-01"), 2000);
        // A sale header for the income pie, which reads this table; the statement's revenue comes
        // from the account rows instead.
        db().exec(QStringLiteral("insert into jxc_lsxsd (gl_djh, ls_xsrq, ls_yfje) values ('XS24031010001', "
                                 "'2024-03-10 09:30:00', 1200)"));
    }
    // The window goes before the base fixture is torn down, because it works on that fixture's
    // database. Leftover dialogs and the window registry are cleared so that the next test starts
    // without them.
    void TearDown() override
    {
        window.reset();
        ui::forgetDialogs();
        WindowRegistry::clear();
        FinanceTest::TearDown();
    }
    void open()
    {
        window = std::make_unique<TF_Cwbb>();
        // A fixed size keeps the layout, and with it click positions and pictures, the same from
        // run to run.
        window->resize(1200, 720);
        window->show();
        ui::settle();
    }
    // Clicks the middle of the tab instead of setting the index, so the page changes the way it
    // does for an operator.
    void turnTo(int page)
    {
        QTabBar *bar = window->cxPage->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(page).center());
        ui::settle();
    }
    // Does nothing unless the variable is set. The result of the save is not checked, so a
    // directory that does not exist gives no picture and no failure.
    void shoot(const QString &name)
    {
        if (const QString shots = qEnvironmentVariable("STORLANE_SHOTS"); !shots.isEmpty())
            window->grab().save(shots + QLatin1Char('/') + name + QStringLiteral(".png"));
    }
    static QStringList column(const ListGrid *grid, const char *field)
    {
        QStringList out;
        for (const Row &r : grid->visibleRows())
            out << r.text(QLatin1String(field));
        return out;
    }
    // Gives -1 for a caption that is not shown, so a result must be checked before it is used as
    // an index. Captions are compared with their indent.
    int rowOf(const ListGrid *grid, const QString &caption) const
    {
        return int(column(grid, "ts_note").indexOf(caption));
    }
    // Empty until open(), which lets a test or SetUp add rows before the window exists.
    std::unique_ptr<TF_Cwbb> window;
};

TEST_F(CwbbWindowTest, ThePartnerTableShowsEachPartnersLinesFilteredByDebt)
{
    open();
    EXPECT_EQ(window->cxPage->currentIndex(), 0);
    // Supplier before customer, the same order that the partner query gives.
    EXPECT_EQ(column(window->cxGrid11, "dwname"), (QStringList{"家电厂", "华联超市"}));
    EXPECT_EQ(window->cxGrid11->footerText(QStringLiteral("yfje")), QStringLiteral("120.00"));
    // The first partner's lines come with the table.
    EXPECT_EQ(window->ysyfmx->text(), QStringLiteral("家电厂"));
    EXPECT_EQ(column(window->cxGrid12, "djh"), QStringList{"YF24030410001"});
    // The second row is the customer, and selecting it replaces the lines below, newest first.
    ui::clickRow(window->cxGrid11->view(), 1);
    EXPECT_EQ(window->ysyfmx->text(), QStringLiteral("华联超市"));
    EXPECT_EQ(column(window->cxGrid12, "djh"), (QStringList{"XS24030510001", "XS24030210001"}));
    // Changing the filter is enough to refresh the lines, with no search click: the settled
    // document goes and the one with 60 open stays.
    window->comGl->setCurrentIndex(1); // "仅欠款单据"
    EXPECT_EQ(column(window->cxGrid12, "djh"), QStringList{"XS24030510001"});
    shoot(QStringLiteral("cwbb-partners"));
    QStringList printed;
    // Must be in place before the click, because a modal dialog holds the click until it is
    // closed. The handler rejects whatever dialog comes up, so the test cannot hang on it; if it
    // is not a preview, printed stays empty and the checks below fail.
    ui::onNextDialog([&](QDialog *d) {
        if (auto *preview = qobject_cast<report::ReportPreview *>(d))
            printed = preview->document().texts();
        d->reject();
    });
    QTest::mouseClick(window->btnDy, Qt::LeftButton);
    ui::settle();
    EXPECT_TRUE(printed.contains(QStringLiteral("应收应付明细表"))) << printed.join(QLatin1Char('|')).toStdString();
    // Joined without a separator, so the heading is found even if it is split over several text
    // items.
    EXPECT_TRUE(printed.join(QString()).contains(QStringLiteral("往来单位：华联超市")));
    // A key keeps the partners whose code, name or pinyin code begins with it.
    ui::typeText(window->tkey, QStringLiteral("hl"));
    QTest::mouseClick(window->btnSearch1b, Qt::LeftButton);
    EXPECT_EQ(column(window->cxGrid11, "dwname"), QStringList{"华联超市"});
}

TEST_F(CwbbWindowTest, TheStatementShowsTheLinesBehindAFigure)
{
    open();
    turnTo(1);
    const ListGrid *lines = window->cxGrid21;
    // The period starts on the first of the current month; the fixture's today is 15 March 2024.
    EXPECT_EQ(window->tdate21->date(), QDate(2024, 3, 1));
    const int kind = rowOf(lines, QStringLiteral("    运费"));
    ASSERT_GE(kind, 0);
    EXPECT_DOUBLE_EQ(lines->visibleRows()[kind].num("ts_dj"), 300);
    const int rent = rowOf(lines, QStringLiteral("    房租"));
    ASSERT_GE(rent, 0);
    EXPECT_DOUBLE_EQ(lines->visibleRows()[rent].num("ts_zje"), 500);
    // The February income shows 500 over all time and 0 in the period, which the quick period
    // later turns into 500.
    EXPECT_DOUBLE_EQ(lines->visibleRows()[rent].num("ts_dj"), 0);

    ui::clickRow(window->cxGrid21->view(), kind);
    // The figure above reads 300, while the entry behind it keeps its stored minus.
    EXPECT_EQ(column(window->cxGrid22, "je"), QStringList{"-300"});
    ui::clickRow(window->cxGrid21->view(), rowOf(lines, QStringLiteral("  销售成本")));
    // Amount less profit for the March sale, 200 - 80 = 120; February's 250 belongs to the
    // all-time column.
    EXPECT_EQ(column(window->cxGrid22, "je"), QStringList{"120"});
    // A total line leaves the lines below as they were.
    ui::clickRow(window->cxGrid21->view(), rowOf(lines, QStringLiteral("[支出类]")));
    // Still the sales cost rows from the click before, as the class line has no detail query of
    // its own.
    EXPECT_EQ(column(window->cxGrid22, "je"), QStringList{"120"});
    shoot(QStringLiteral("cwbb-statement"));

    // The quick period "所有时间" draws the statement again.
    ASSERT_TRUE(ui::pickPopupEntry(window->range2->btnPreset, QStringLiteral("所有时间(A)")));
    ui::settle();
    // The row is looked up again because the statement was redrawn. With an unlimited period both
    // columns agree.
    EXPECT_DOUBLE_EQ(lines->visibleRows()[rowOf(lines, QStringLiteral("    房租"))].num("ts_dj"), 500);
}

TEST_F(CwbbWindowTest, TheBalanceSheetTakesTheChosenDate)
{
    open();
    turnTo(2);
    const ListGrid *sheet = window->cxGrid2;
    // The label shows the bound in use, today with its last second, so entries made later in the
    // day are included.
    EXPECT_EQ(window->zcfzr->text(), QStringLiteral("2024-03-15 23:59:59"));
    EXPECT_DOUBLE_EQ(sheet->visibleRows()[rowOf(sheet, QStringLiteral("    银行A"))].num("ts_zje"), 2000);
    EXPECT_DOUBLE_EQ(sheet->visibleRows()[rowOf(sheet, QStringLiteral("  应收款合计"))].num("ts_zje"), 60);
    shoot(QStringLiteral("cwbb-balance"));
    window->tdate31->setFocus();
    window->tdate31->setDate(QDate(2024, 2, 29));
    // F2 draws the sheet for the date just set.
    QTest::keyClick(window.get(), Qt::Key_F2);
    EXPECT_EQ(window->zcfzr->text(), QStringLiteral("2024-02-29 23:59:59"));
    // The bank's first journal row is dated 1 March, so the day before it has no line. Cash starts
    // on the same day but is a fixed line and shows 0.
    EXPECT_EQ(rowOf(sheet, QStringLiteral("    银行A")), -1);
    EXPECT_DOUBLE_EQ(sheet->visibleRows()[rowOf(sheet, QStringLiteral("  现金"))].num("ts_zje"), 0);
}

TEST_F(CwbbWindowTest, TheChartPageDrawsThePiesAndTheMonthlyCharts)
{
    open();
    turnTo(3);
    // isHidden reports the panel's own state, whatever its parents do, so it shows which of the
    // two chart panels was chosen.
    EXPECT_FALSE(window->RzPanel_Tjh->isHidden());
    EXPECT_TRUE(window->RzPanel_Tjt->isHidden());
    EXPECT_EQ(window->DBChart_Tjh->chart()->title(), QStringLiteral("收入类饼图"));
    // Exactly one series: a redraw must replace the pie, not add another to it.
    ASSERT_EQ(window->DBChart_Tjh->chart()->series().size(), 1);
    EXPECT_EQ(window->DBChart_Tjh->chart()->series().first()->type(), QAbstractSeries::SeriesTypePie);
    // Without a chosen item the pie panel's button redraws the income pie.
    QTest::mouseClick(window->btnSearch41, Qt::LeftButton);
    EXPECT_EQ(window->DBChart_Tjh->chart()->title(), QStringLiteral("收入类饼图"));
    shoot(QStringLiteral("cwbb-pie"));
    // Item rectangles are given in the viewport's coordinates, so the click goes to the viewport
    // and not to the tree itself.
    const auto clickItem = [&](int i) {
        QTreeWidget *tree = window->xmTreeView;
        const QRect r = tree->visualItemRect(tree->topLevelItem(i));
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, r.center());
        ui::settle();
    };
    clickItem(1);
    EXPECT_EQ(window->DBChart_Tjh->chart()->title(), QStringLiteral("支出类饼图"));

    clickItem(2);
    EXPECT_TRUE(window->RzPanel_Tjh->isHidden());
    EXPECT_FALSE(window->RzPanel_Tjt->isHidden());
    // Read from the view again after each change, since a redraw may put a new chart in place of
    // the old one.
    QChart *chart = window->DBChart1->chart();
    EXPECT_EQ(chart->title(), QStringLiteral("按月的利润图"));
    // Bars, one colour per month: the builder stacks one set per bar.
    EXPECT_EQ(chart->series().first()->type(), QAbstractSeries::SeriesTypeStackedBar);
    shoot(QStringLiteral("cwbb-monthly"));
    // Switches the style alone: the title stays and the series turns from bars to a line.
    QTest::mouseClick(window->rQxt, Qt::LeftButton);
    chart = window->DBChart1->chart();
    EXPECT_EQ(chart->title(), QStringLiteral("按月的利润图"));
    EXPECT_EQ(chart->series().first()->type(), QAbstractSeries::SeriesTypeLine);
    clickItem(3);
    // Choosing another item goes back to bars, although the line style was picked for the previous
    // one.
    EXPECT_TRUE(window->rZxt->isChecked());
    EXPECT_EQ(window->DBChart1->chart()->title(), QStringLiteral("按月的费用图"));
}

TEST_F(CwbbWindowTest, PrintingTheStatementUsesItsTemplateWithThePeriod)
{
    open();
    turnTo(1);
    QStringList texts;
    // The texts are copied out while the preview is open, because the dialog is closed at the end
    // of the handler. The PDF is written when the variable for pictures is set.
    ui::onNextDialog([&](QDialog *d) {
        auto *preview = qobject_cast<report::ReportPreview *>(d);
        if (preview) {
            texts = preview->document().texts();
            if (const QString shots = qEnvironmentVariable("STORLANE_SHOTS"); !shots.isEmpty())
                preview->exportPdfTo(shots + QStringLiteral("/cwbbjyqkb.pdf"));
        }
        d->reject();
    });
    QTest::mouseClick(window->btn_Prin, Qt::LeftButton);
    ui::settle();
    const QString printed = texts.join(QLatin1Char('|'));
    EXPECT_TRUE(printed.contains(QStringLiteral("经营情况表"))) << printed.toStdString();
    // The printed period runs from the first of the month to today and leaves out the time of the
    // end bound.
    EXPECT_TRUE(printed.contains(QStringLiteral("统计日期：2024-03-01 至 2024-03-15")));
    EXPECT_TRUE(printed.contains(QStringLiteral("    运费")) || printed.contains(QStringLiteral("运费")));
    // The chart page prints nothing.
    turnTo(3);
    // Emptied first, so that the check below concerns this click and nothing earlier.
    clearMessages();
    QTest::mouseClick(window->btn_Prin, Qt::LeftButton);
    ui::settle();
    EXPECT_TRUE(messages().isEmpty());
}

TEST_F(CwbbWindowTest, TheExportWritesTheBalanceSheetInViewAndTheChartPageNothing)
{
    open();
    turnTo(2);
    const QString path = homePath() + QStringLiteral("/资产负债表.xlsx");
    // Set up before the click, since the save dialog is modal. The path is captured by value
    // because the callback runs later. The field is looked up by the object name in Qt's own
    // dialog, so a native dialog would fail the assertion.
    whenShown<QFileDialog>([path](QFileDialog *d) {
        auto *name = d->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(name, nullptr);
        name->setText(path);
        QTest::keyClick(name, Qt::Key_Return);
    });
    QTest::mouseClick(window->btn_Export, Qt::LeftButton);
    ui::settle();
    QString error;
    const auto sheet = workbook::readFirstSheet(path, &error);
    ASSERT_TRUE(sheet.has_value()) << error.toStdString();
    // One heading row and nine lines: the eight fixed ones and the single bank with a balance.
    ASSERT_EQ(sheet->rows.size(), 10);
    EXPECT_EQ(sheet->rows[0], (QStringList{"科目名称", "期末金额"}));
    EXPECT_EQ(sheet->rows[1][0], QStringLiteral("[资产合计]"));
    // Nothing is exported from the charts: no save dialog opens.
    turnTo(3);
    QTest::mouseClick(window->btn_Export, Qt::LeftButton);
    ui::settle();
    // A save dialog would be modal and show up here as the active modal widget.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// The lines live in a database table and outlast the window unless closing removes them.
TEST_F(CwbbWindowTest, ClosingTheWindowClearsTheOperatorsLines)
{
    open();
    turnTo(1);
    // Makes sure there is something to clear; otherwise the zero after closing would prove
    // nothing.
    EXPECT_GT(db().number(QStringLiteral("select count(*) from jxc_tempspxf where a_name = 'admin'")), 0);
    // Escape closes the window the way an operator would, so the clearing is tested through the
    // window and not by calling clearStatementLines.
    QTest::keyClick(window.get(), Qt::Key_Escape);
    ui::settle();
    EXPECT_EQ(db().number(QStringLiteral("select count(*) from jxc_tempspxf where a_name = 'admin'")), 0);
}

} // namespace
