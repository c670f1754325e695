// The purchase-sale-stock statistics under the offscreen platform, driven as an operator
// would: the quick periods, the warehouse binding, the export read back, rows of an unknown
// kind, the summary's difference band with its check, and the stock query's side door.
#include "StatisticsFixture.h"
#include "UiDriver.h"
#include "WhenShown.h"

#include "common/PostPurchase.h"
#include "database/DataModule.h"
#include "frame/DateRange.h"
#include "frame/ListWindow.h"
#include "platform/AppHome.h"
#include "platform/Clock.h"
#include "platform/ReportPreview.h"
#include "platform/Workbook.h"
#include "platform/WindowRegistry.h"
#include "statistics/CostSyncDialogs.h"
#include "statistics/StatisticsModules.h"
#include "statistics/TF_Jxctj.h"
#include "stock/StockModules.h"
#include "frame/KeyedList.h"
#include "stock/TF_Kccx.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QTreeWidget>
#include <QToolButton>

namespace {

// Each test seeds ledger rows and global settings first, then creates the window, drives it with
// simulated clicks and reads back its grids, the exported workbook or the database. SetUp pins
// today and grants the price rights before a test body runs. TearDown destroys the window before
// the base fixture is taken down. Handlers for modal dialogs are installed ahead of the click that
// opens them, because that click does not return until the dialog has closed.
class JxctjWindowTest : public StatisticsTest {
protected:
    void SetUp() override
    {
        StatisticsTest::SetUp();
        // The expected periods are worked out from this day. The current month starts on
        // 2024-03-01, the previous month has to end on the 29th although today is the 31st, and
        // seven days back is 2024-03-24.
        Clock::setToday(QDate(2024, 3, 31));
        // The rights are globals, so they are set again for each test. The export test turns the
        // cost right off, and that must not carry over into the next one.
        RightSeeCost = true;
        RightSeeSalePrice = true;
        addGoods(QStringLiteral("10000001"), QStringLiteral("铅笔"));
        addGoods(QStringLiteral("10000002"), QStringLiteral("橡皮"));
    }
    void TearDown() override
    {
        // The window goes first, while the database and settings of the base fixture still exist.
        // The base TearDown runs last for the same reason.
        window.reset();
        ui::forgetDialogs();
        WindowRegistry::clear();
        // A null date replaces the pinned day, so 2024-03-31 does not carry over into other
        // fixtures.
        Clock::setToday(QDate());
        StatisticsTest::TearDown();
    }
    // Call this after the ledger rows and settings are in place. The tests press no refresh button
    // after it, so what they expect in the grid is what the window loads while opening.
    void open()
    {
        window = std::make_unique<TF_Jxctj>();
        window->show();
        ui::settle();
    }
    // Returns one entry per visible detail row, in grid order and with duplicates kept. Comparing
    // it with a one-element list therefore checks the number of rows as well as the value.
    QStringList shown(const char *field) const
    {
        QStringList out;
        for (const Row &r : window->gridMx->visibleRows())
            out << r.text(QLatin1String(field));
        return out;
    }
    std::unique_ptr<TF_Jxctj> window;
};

TEST_F(JxctjWindowTest, QuickPeriodsSetTheRangeOnTheLastOfMarchAndKeepTheWholeLastDay)
{
    // The four rows sit on the edges of the periods: the last minute of February, the first second
    // of March, the last second before the seven-day range, and a bare date on its first day.
    // March therefore holds three of them, and the quantities 1 to 4 tell them apart.
    ledger({.flag = "cj", .date = QStringLiteral("2024-02-29 23:59:30"), .qty = 1});
    ledger({.flag = "cj", .date = QStringLiteral("2024-03-01 00:00:00"), .qty = 2});
    ledger({.flag = "cj", .date = QStringLiteral("2024-03-23 23:59:59"), .qty = 3});
    ledger({.flag = "cj", .date = QStringLiteral("2024-03-24"), .qty = 4});
    open();
    // The month so far when it opens.
    EXPECT_EQ(window->tdate1->date(), QDate(2024, 3, 1));
    EXPECT_EQ(window->tdate2->date(), QDate(2024, 3, 31));
    EXPECT_EQ(window->gridMx->visibleRowCount(), 3);
    struct Case {
        const char *item;
        QDate from, to;
        int rows;
    };
    // For the seven-day case the row of 03-23 23:59:59 misses the start by one second, so only the
    // row of 03-24 remains. The open-ended period takes in all four rows.
    const Case cases[] = {
        {"上月(Z)", QDate(2024, 2, 1), QDate(2024, 2, 29), 1}, // its last row at 23:59:30 is inside
        {"最近七天(W)", QDate(2024, 3, 24), QDate(2024, 3, 31), 1},
        {"所有时间(A)", QDate(2000, 1, 1), QDate(9999, 12, 31), 4},
    };
    // The entries are picked one after another in the same window, so each pick has to replace
    // both dates left by the one before and reload the rows by itself.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.item);
        // A failed pick ends the test here, since the checks below would otherwise compare against
        // the previous period.
        ASSERT_TRUE(ui::pickPopupEntry(window->dateRange->btnPreset, QString::fromUtf8(c.item)));
        EXPECT_EQ(window->tdate1->date(), c.from);
        EXPECT_EQ(window->tdate2->date(), c.to);
        EXPECT_EQ(window->gridMx->visibleRowCount(), c.rows);
    }
}

TEST_F(JxctjWindowTest, TheCategoryChosenInTheTreePanelFiltersTheRows)
{
    db().insert(QStringLiteral("jxc_goodsclass"), {{QStringLiteral("gc_sn"), QStringLiteral("2000")},
                                                   {QStringLiteral("gc_name"), QStringLiteral("文具")},
                                                   {QStringLiteral("gc_key"), 3},
                                                   {QStringLiteral("gc_pid"), 1},
                                                   {QStringLiteral("gc_cid"), 3}});
    // Only 10000002 is moved into the new category. Both goods get a purchase row below, so the
    // unfiltered count is 2 and a working filter leaves exactly one.
    db().exec(QStringLiteral("update jxc_goods set gc_sn = '2000' where g_sn = '10000002'"));
    for (const char *g : {"10000001", "10000002"})
        ledger({.flag = "cj", .date = QStringLiteral("2024-03-05"), .goods = QLatin1String(g), .qty = 1});
    open();
    EXPECT_EQ(window->gridMx->visibleRowCount(), 2);
    EXPECT_TRUE(window->RzPanel_GClass->isHidden());
    QTest::mouseClick(window->tsplb, Qt::LeftButton);
    ASSERT_FALSE(window->RzPanel_GClass->isHidden());
    QTreeWidget *tree = window->RzPanel_GClass->DBTreeView;
    // By default findItems looks at top-level items only. The recursive flag also finds a category
    // nested under a parent, and with no other flag the text must match exactly.
    const QList<QTreeWidgetItem *> found = tree->findItems(QStringLiteral("文具"), Qt::MatchRecursive);
    ASSERT_EQ(found.size(), 1);
    // The item rectangle is in viewport coordinates, so the click goes to the viewport and not to
    // the tree. An item inside a collapsed branch has no valid rectangle and could not be hit this
    // way.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(found.first()).center());
    // Confirming the panel hides it, puts the category name on the button and filters the rows
    // without a further query click.
    QTest::mouseClick(window->RzPanel_GClass->btnOk2, Qt::LeftButton);
    EXPECT_TRUE(window->RzPanel_GClass->isHidden());
    EXPECT_EQ(window->tsplb->text(), QStringLiteral("文具"));
    EXPECT_EQ(shown("g_sn"), QStringList{QStringLiteral("10000002")});
}

TEST_F(JxctjWindowTest, ABoundOperatorSeesOnlyTheRowsOfHisWarehouses)
{
    // Binding and operator are set before the window opens, because the warehouse list and the
    // first load both depend on them.
    WarehouseBindingOn = QStringLiteral("1");
    CurAdminSn = QStringLiteral("100002");
    CurRoleSn = QStringLiteral("100002");
    // The two bindings are crossed on purpose: operator 100002 is left with warehouse 100001
    // alone, while the other warehouse exists and has rows but is not his.
    bindWarehouse(QStringLiteral("100001"), QStringLiteral("100002,"));
    bindWarehouse(QStringLiteral("100002"), QStringLiteral("100001,"));
    ledger({.flag = "cj", .date = QStringLiteral("2024-03-05"), .warehouse = QStringLiteral("100001"), .qty = 1});
    ledger({.flag = "cj", .date = QStringLiteral("2024-03-05"), .warehouse = QStringLiteral("100002"), .qty = 2});
    open();
    // The list holds the entry for all warehouses plus the single bound one. That first entry
    // stays selected, so the checks below show that even "all" is limited to the operator's own.
    ASSERT_EQ(window->comCk->count(), 2);
    EXPECT_EQ(window->comCk->itemText(0), QStringLiteral("所有仓库"));
    EXPECT_EQ(window->comCk->itemText(1), QStringLiteral("主仓库"));
    EXPECT_EQ(shown("ck_name"), QStringList{QStringLiteral("主仓库")});
    QTest::mouseClick(window->rHzb, Qt::LeftButton);
    ASSERT_EQ(window->gridHz->visibleRowCount(), 1);
    // The summary must apply the same limit. Without it the incoming quantity would be 1 + 2 = 3
    // instead of 1.
    EXPECT_DOUBLE_EQ(window->gridHz->visibleRows()[0].num("rksl"), 1);
}

TEST_F(JxctjWindowTest, TheExportHoldsTheVisibleColumnsOnlyAndReadsBack)
{
    RightSeeCost = false; // the cost columns are hidden and never reach the file
    // Five are bought at 10 for 50, then two are sold at 15 for 30, which leaves a stock of 3 at
    // an average of 10.
    ledger({.flag = "cj",
            .date = QStringLiteral("2024-03-05"),
            .qty = 5,
            .price = 10,
            .amount = 50,
            .stock = 5,
            .average = 10});
    ledger({.flag = "xs",
            .date = QStringLiteral("2024-03-06"),
            .qty = 2,
            .price = 15,
            .amount = 30,
            .stock = 3,
            .average = 10});
    open();
    EXPECT_TRUE(window->chkCbj->isHidden());
    const QString path = homePath() + QStringLiteral("/进销存.xlsx");
    // The handler is installed before the export click because the file dialog blocks it. The
    // field is looked up by the object name Qt gives it in its own dialog, and Return then accepts
    // the path. A failed ASSERT leaves only the lambda, not the test.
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
    // One caption row and one row for each of the two ledger entries, with no total row.
    ASSERT_EQ(sheet->rows.size(), 3);
    const QStringList captions = sheet->rows[0];
    EXPECT_EQ(captions.size(), window->gridMx->visibleColumns().size());
    EXPECT_EQ(captions.count(QStringLiteral("单价")), 1); // the outgoing price only
    EXPECT_FALSE(captions.contains(QStringLiteral("颜色")));
    // The column is found by its caption, since its position depends on which columns are visible.
    // indexOf gives -1 for a missing caption, and the ASSERT stops that from being used as an
    // index.
    const int kind = int(captions.indexOf(QStringLiteral("单据类型")));
    ASSERT_GE(kind, 0);
    EXPECT_EQ(sheet->rows[1][kind], QStringLiteral("采购入库单"));
    EXPECT_EQ(sheet->rows[2][kind], QStringLiteral("商品销售单"));
    EXPECT_TRUE(sheet->rows[2].contains(QStringLiteral("30")));
}

TEST_F(JxctjWindowTest, ARowOfAnUnknownKindOpensAndCancelsNothing)
{
    // The flag is the ordinary one for a purchase; what sets this row apart is the bill number
    // beginning with ZZ.
    ledger({.flag = "cj", .date = QStringLiteral("2024-03-05"), .qty = 1, .billNo = QStringLiteral("ZZ2403050001")});
    open();
    ASSERT_EQ(window->gridMx->visibleRowCount(), 1);
    // A row has to be current first. Otherwise the two buttons could stay quiet merely because
    // nothing was selected.
    ui::clickRow(window->gridMx->view(), 0);
    QTest::mouseClick(window->btnChakan2, Qt::LeftButton);
    QTest::mouseClick(window->btn_UnChk, Qt::LeftButton);
    ui::settle();
    // Both buttons must do nothing and say nothing: no message appears, and the row is still there
    // in the grid and in the database.
    EXPECT_TRUE(messages().isEmpty()) << messages().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(window->gridMx->visibleRowCount(), 1);
    EXPECT_EQ(db().number(QStringLiteral("select count(*) from jxc_goodslist")), 1);
    // Outside the detail the cancel button only says where it works.
    QTest::mouseClick(window->rHzb, Qt::LeftButton);
    QTest::mouseClick(window->btn_UnChk, Qt::LeftButton);
    EXPECT_EQ(Messages::lastText(), QStringLiteral("取消审核操作只能在“明细表”进行。"));
}

TEST_F(JxctjWindowTest, CancellingTheAuditOfARowsDocumentTakesItsRowsAway)
{
    // A purchase receipt of 5 pencils at 10, audited through the posting engine.
    const QString number = QStringLiteral("CJ2403050001");
    {
        // The document and its posting are written in one transaction, which is committed and out
        // of scope before the window reads the ledger. The rows come from real posting because
        // cancelling needs a stored document behind the ledger row, which a bare ledger entry
        // would not give.
        Transaction tx(db());
        // j_status goes in as 1 and must be 0 after the cancellation. The amount of 50 agrees with
        // the single line below, 5 at 10.
        db().insert(QStringLiteral("jxc_jhd"), {{"j_sn", number},
                                                {"ghs_sn", "100001"},
                                                {"ck_sn", "100001"},
                                                {"j_jhrq", "2024-03-05"},
                                                {"j_yfje", 50.0},
                                                {"j_sfje", 50.0},
                                                {"u_sn", "100001"},
                                                {"a_name", "admin"},
                                                {"j_status", 1},
                                                {"j_jsfs", 0},
                                                {"j_kmmc", "现金"},
                                                {"j_fpje", 0.0}});
        db().insert(QStringLiteral("jxc_jhsp"), {{"j_sn", number},
                                                 {"g_sn", "10000001"},
                                                 {"jh_dj", 10.0},
                                                 {"jh_sl", 5.0},
                                                 {"jh_je", 50.0},
                                                 {"jh_taxdj", 10.0},
                                                 {"jh_zje", 50.0},
                                                 {"jh_rksl", 5.0},
                                                 {"jh_dzl", 1.0},
                                                 {"a_name", "admin"}});
        // Posting is given only the bill number, so the header and the line have to be inserted
        // before it.
        PostPurchaseReceipt(db(), number);
        tx.commit();
    }
    open();
    ASSERT_EQ(window->gridMx->visibleRowCount(), 1);
    EXPECT_EQ(window->gridMx->visibleRows()[0].text("dnote"), QStringLiteral("采购入库单"));
    // A double click previews the receipt in its bill template.
    QDir().mkpath(AppHome::path(QStringLiteral("report")));
    // QFile::copy does not overwrite and returns false if the target exists, so this relies on a
    // home directory that does not yet hold the template.
    ASSERT_TRUE(QFile::copy(sourcePath(QStringLiteral("resources/report/cgjh.json")),
                            AppHome::path(QStringLiteral("report/cgjh.json"))));
    QStringList printed;
    // Whatever dialog appears is rejected, so an unexpected one cannot hang the test. In that case
    // printed stays empty, and the check below fails with the collected messages in its output.
    ui::onNextDialog([&printed](QDialog *d) {
        if (auto *preview = qobject_cast<report::ReportPreview *>(d))
            printed = preview->document().texts();
        d->reject();
    });
    QTableView *view = window->gridMx->view();
    const QPoint cell = view->visualRect(view->model()->index(0, 0)).center();
    ui::clickRow(view, 0);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, cell);
    ui::settle();
    EXPECT_TRUE(printed.join(QString()).contains(number))
        << printed.join(QLatin1Char('|')).toStdString() << messages().join(QLatin1Char('|')).toStdString();
    ui::clickRow(window->gridMx->view(), 0);
    QTest::mouseClick(window->btn_UnChk, Qt::LeftButton);
    ui::settle();
    // Cancelling resets the document and takes its posting back. The grid is then expected to be
    // empty without reopening the window or querying again.
    EXPECT_EQ(db().number(QStringLiteral("select j_status from jxc_jhd where j_sn = ?"), {number}), 0)
        << messages().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(window->gridMx->visibleRowCount(), 0);
}

TEST_F(JxctjWindowTest, TheDifferenceBandShowsAtCostAndItsCheckRewritesTheCosts)
{
    ShowSummaryDifference = QStringLiteral("1");
    // The helper returns the id of the sale row, so its stored cost can be read straight from the
    // database once the check has run.
    const qint64 sale = saleBeforeBackDatedPurchase();
    open();
    QTest::mouseClick(window->rHzb, Qt::LeftButton);
    EXPECT_FALSE(window->chkBq->isHidden());
    EXPECT_TRUE(window->chkQcjz->isHidden());
    // The setting alone does not show the band. The summary opens at sale price, and the band
    // appears only once the cost box is ticked.
    EXPECT_TRUE(window->bandsHz->isBandHidden(QStringLiteral("差额")));
    QTest::mouseClick(window->chkCbj, Qt::LeftButton);
    EXPECT_FALSE(window->bandsHz->isBandHidden(QStringLiteral("差额")));
    ASSERT_EQ(window->gridHz->visibleRowCount(), 1);
    EXPECT_DOUBLE_EQ(window->gridHz->visibleRows()[0].num("ceje"), 6);
    // The check works on the current summary row. Its goods number, name and difference of 6
    // reappear in the dialog's text.
    ui::clickRow(window->gridHz->view(), 0);

    // The dialog takes over the window's period start, March 1st. The check is started by sending
    // F5 to the dialog itself, not through a button.
    ui::onNextDialog([](QDialog *d) {
        auto *check = qobject_cast<TF_Jxctj_Cehd *>(d);
        ASSERT_NE(check, nullptr);
        EXPECT_EQ(check->tmsg->text(), QStringLiteral("当前商品：10000001  铅笔，差额：6"));
        EXPECT_EQ(check->tdate1->date(), QDate(2024, 3, 1));
        QTest::keyClick(check, Qt::Key_F5);
    });
    QTest::mouseClick(window->btn_Jgtb, Qt::LeftButton);
    ui::settle();
    EXPECT_EQ(Messages::lastText(), QStringLiteral("单价同步完成！"));
    EXPECT_DOUBLE_EQ(db().number(QStringLiteral("select gl_cbj from jxc_goodslist where id = ?"), {sale}), 13);
    // The summary was computed again: nothing is left over.
    EXPECT_DOUBLE_EQ(window->gridHz->visibleRows()[0].num("ceje"), 0);

    // At sale price the check is not offered.
    QTest::mouseClick(window->chkCbj, Qt::LeftButton);
    EXPECT_TRUE(window->bandsHz->isBandHidden(QStringLiteral("差额")));
    // The same button acts by view: in the detail it opens the synchronisation dialog, in the
    // summary at cost it opens the difference check, and in the summary at sale price it only
    // points to the detail.
    QTest::mouseClick(window->btn_Jgtb, Qt::LeftButton);
    EXPECT_EQ(Messages::lastText(), QStringLiteral("价格同步作只能在“明细表”进行。"));
}

TEST_F(JxctjWindowTest, TheSynchronisationAnsweredNoChangesNothing)
{
    // The sale carries a cost of 10, 20 in total for two pieces, against an average of 13. A
    // synchronisation would thus have something to change, and an unchanged 10 at the end really
    // comes from the refusal.
    const qint64 sale = ledger({.flag = "xs",
                                .date = QStringLiteral("2024-03-10"),
                                .qty = 2,
                                .price = 15,
                                .amount = 30,
                                .cost = 10,
                                .totalCost = 20,
                                .average = 13});
    open();
    answerQuestions(false);
    // Records that the dialog came up. Without it the test would also pass if the button did
    // nothing, because the cost would still be 10. Within this test the name hides the fixture's
    // shown().
    bool shown = false;
    ui::onNextDialog([&shown](QDialog *d) {
        auto *sync = qobject_cast<TF_Jxctj_Tb *>(d);
        ASSERT_NE(sync, nullptr);
        shown = true;
        // This dialog starts at the first day of the previous month, not at the window's own start
        // of March 1st.
        EXPECT_EQ(sync->tdate1->date(), QDate(2024, 2, 1));
        EXPECT_EQ(sync->comCk->currentText(), QStringLiteral("所有仓库"));
        QTest::mouseClick(sync->btnSave, Qt::LeftButton);
    });
    QTest::mouseClick(window->btn_Jgtb, Qt::LeftButton);
    ui::settle();
    EXPECT_TRUE(shown);
    EXPECT_DOUBLE_EQ(db().number(QStringLiteral("select gl_cbj from jxc_goodslist where id = ?"), {sale}), 10);
}

// Printing previews the view's template with the period, the warehouse and its rows; with
// STORLANE_SHOTS set the window and the printed pages are also written there to look at.
TEST_F(JxctjWindowTest, PrintingPreviewsTheTemplateOfTheViewWithThePeriodAndItsRows)
{
    // The preview reads its templates from the report folder in the application home, so both are
    // copied there before anything is printed.
    QDir().mkpath(AppHome::path(QStringLiteral("report")));
    for (const char *t : {"jxctjmxb.json", "jxctjhzb.json"})
        ASSERT_TRUE(QFile::copy(sourcePath(QStringLiteral("resources/report/") + QLatin1String(t)),
                                AppHome::path(QStringLiteral("report/") + QLatin1String(t))));
    ShowSummaryDifference = QStringLiteral("1");
    pencilsBoughtAndSold(9); // a cost below the average: the difference band has something to show
    // One eraser is written off at 2, giving -2 and leaving 4 in stock. This row supplies the loss
    // caption looked for in the detail printout and the second goods looked for in the summary.
    ledger({.flag = "bs",
            .date = QStringLiteral("2024-03-12"),
            .goods = QStringLiteral("10000002"),
            .qty = -1,
            .price = 2,
            .gross = -2,
            .stock = 4,
            .average = 2});
    open();
    window->resize(1280, 640);
    // An unset variable yields an empty string, which is what switches off both the screenshots
    // and the PDF files.
    const QString shots = qEnvironmentVariable("STORLANE_SHOTS");
    const auto shoot = [&](const QString &name) {
        if (!shots.isEmpty())
            window->grab().save(shots + QLatin1Char('/') + name + QStringLiteral(".png"));
    };
    // Returns the texts of the preview joined by a bar, or an empty string if no preview came up.
    // The handler may capture locals by reference because it runs before this lambda returns. The
    // name serves only for the PDF file; the template follows from the view that is active.
    const auto print = [&](const QString &name) {
        QStringList texts;
        // The ASSERT has to stand in this inner lambda, which returns nothing. The outer one
        // returns a string, and a fatal assertion does not compile there.
        ui::onNextDialog([&](QDialog *d) {
            auto *preview = qobject_cast<report::ReportPreview *>(d);
            ASSERT_NE(preview, nullptr);
            texts = preview->document().texts();
            if (!shots.isEmpty())
                preview->exportPdfTo(shots + QLatin1Char('/') + name + QStringLiteral(".pdf"));
            d->reject();
        });
        QTest::mouseClick(window->btn_Prin, Qt::LeftButton);
        ui::settle();
        return texts.join(QLatin1Char('|'));
    };
    shoot(QStringLiteral("jxctj-detail"));
    QString printed = print(QStringLiteral("jxctjmxb"));
    EXPECT_TRUE(printed.contains(QStringLiteral("进销存统计明细表")));
    EXPECT_TRUE(printed.contains(QStringLiteral("2024-03-01")));
    EXPECT_TRUE(printed.contains(QStringLiteral("所有仓库")));
    EXPECT_TRUE(printed.contains(QStringLiteral("商品报损")));

    QTest::mouseClick(window->rHzb, Qt::LeftButton);
    // Switching to cost brings up the difference band, so the second picture and printout include
    // it.
    QTest::mouseClick(window->chkCbj, Qt::LeftButton);
    ui::settle();
    shoot(QStringLiteral("jxctj-summary"));
    printed = print(QStringLiteral("jxctjhzb"));
    EXPECT_TRUE(printed.contains(QStringLiteral("进销存统计汇总表")));
    EXPECT_TRUE(printed.contains(QStringLiteral("橡皮")));
}

TEST_F(JxctjWindowTest, TheStockQuerysDetailOpensTheWindowForThatGoodsOnly)
{
    // The detail button opens a window of another module through the registry, so both sets are
    // registered before the stock query is used. TearDown clears the registry again.
    registerStockWindows();
    registerStatisticsWindows();
    // Both goods get a stock record and a ledger row, so a detail window that ignored the chosen
    // goods would list two rows instead of one.
    for (const char *g : {"10000001", "10000002"}) {
        db().insert(QStringLiteral("jxc_kcsp"), {{QStringLiteral("g_sn"), QLatin1String(g)},
                                                 {QStringLiteral("ck_sn"), QStringLiteral("100001")},
                                                 {QStringLiteral("kc_sl"), 1},
                                                 {QStringLiteral("kc_zsl"), 1},
                                                 {QStringLiteral("kc_cbj"), 1}});
        ledger({.flag = "cj", .date = QStringLiteral("2024-03-05"), .goods = QLatin1String(g), .qty = 1});
    }
    TF_Kccx stock;
    stock.show();
    ui::settle();
    ASSERT_FALSE(stock.btnMx->isHidden());
    const KeyedListModel *listed = stock.cxGrid1->model();
    // The row is searched by goods number so that the test does not depend on the order of the
    // list. If it is missing, the index ends equal to the row count and the ASSERT below stops the
    // test.
    int rubber = 0;
    while (rubber < listed->rowCount() && listed->rowAt(rubber).text(QStringLiteral("g_sn")) != QLatin1String("10000002"))
        ++rubber;
    ASSERT_LT(rubber, listed->rowCount());
    ui::clickRow(stock.cxGrid1->view(), rubber);
    QString caption;
    QStringList goods;
    // The caption and goods are copied out while the detail window is still open and compared
    // after it has closed. Rejecting it lets the click on the button return.
    ui::onNextDialog([&](QDialog *d) {
        auto *w = qobject_cast<TF_Jxctj *>(d);
        ASSERT_NE(w, nullptr);
        caption = w->windowTitle();
        for (const Row &r : w->gridMx->visibleRows())
            goods << r.text(QStringLiteral("g_sn"));
        EXPECT_TRUE(w->chkJq->isChecked());
        d->reject();
    });
    QTest::mouseClick(stock.btnMx, Qt::LeftButton);
    ui::settle();
    EXPECT_EQ(caption, QStringLiteral("商品库存明细表(橡皮)"));
    EXPECT_EQ(goods, QStringList{QStringLiteral("10000002")});
    // The goods key is a shared global. It must be empty again afterwards, so that the choice made
    // here does not stay behind for a later opening.
    EXPECT_TRUE(DetailGoodsKey.isEmpty());
    // Closed, the window leaves its shared query closed for the next one.
    EXPECT_FALSE(F_DataModule->query(QStringLiteral("Q_Jxcmx"))->isOpen());
}

} // namespace
