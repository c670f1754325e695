// The stock document query tab on audited transfers: every date preset picked from its
// menu as an operator does, the three views with their lower grids, and the cancel.
#include "StockFixture.h"
#include "UiDriver.h"

#include "common/DocumentKind.h"
#include "common/PostStock.h"
#include "frame/DateRange.h"
#include "frame/ListWindow.h"
#include "stock/StockDocumentQuery.h"

#include <QApplication>
#include <QMenu>
#include <QRadioButton>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace {

// Drives the query tab with mouse and keyboard over eight audited transfers and a pending one,
// then checks what its grids and the database hold. SetUp writes and audits the transfers before
// it builds the tab, and keeps the audited ones in docs, from which within works out the numbers a
// date range should list. listed reads the numbers the tab really shows. The parameterised tests
// compare the two for each preset, while the later tests rely on fixed counts: eight documents of
// two lines each.
struct Doc {
    QString number;
    QString date; // as stored
};

class QueryTabTest : public StockTest {
protected:
    void SetUp() override
    {
        StockTest::SetUp();
        addGoods(QStringLiteral("10000001"), QStringLiteral("铅笔"), 5, 8);
        addGoods(QStringLiteral("10000002"), QStringLiteral("橡皮"), 2, 3);
        // 100 of each is ample for the audits, which together move 16 of the first goods and 8 of
        // the second out of this warehouse.
        addStock(QStringLiteral("10000001"), QStringLiteral("100001"), 100, 5, 100);
        addStock(QStringLiteral("10000002"), QStringLiteral("100001"), 100, 2, 100);
        const QDate t = QDate::currentDate();
        const QDate monthStart(t.year(), t.month(), 1);
        const auto day = [](const QDate &d) { return d.toString(QStringLiteral("yyyy-MM-dd")); };
        // The dates sit on the edges of the presets: 7 days back is the first day of one range and
        // 8 days back falls just outside it. Some may share a day, as DB0002 and DB0007 do on the
        // first of a month; this does no harm, because the expected lists are worked out from the
        // dates.
        docs = {{QStringLiteral("DB0001"), day(t)},
                {QStringLiteral("DB0002"), day(t.addDays(-1))},
                {QStringLiteral("DB0003"), day(t.addDays(-2))},
                {QStringLiteral("DB0004"), day(t.addDays(-7))},
                {QStringLiteral("DB0005"), day(t.addDays(-8))},
                {QStringLiteral("DB0006"), day(monthStart.addMonths(-1))},
                // Late on the last day of the previous month: inside "上月".
                {QStringLiteral("DB0007"), day(monthStart.addDays(-1)) + QStringLiteral(" 23:59:30")},
                {QStringLiteral("DB0008"), QStringLiteral("2001-01-01")}};
        for (const Doc &d : docs) {
            transfer(d.number, d.date, {{QStringLiteral("10000001"), 2}, {QStringLiteral("10000002"), 1}});
            const StockAuditResult r = AuditStockDocument(db(), TransferKind(), d.number);
            // A failed audit ends SetUp here, before the tab exists, and the test body is then not
            // run.
            ASSERT_TRUE(r.ok) << r.message.toStdString();
        }
        // Dated today, so it is the missing audit and not the date that keeps it out of the lists.
        // It is not put in docs, and so within never expects it.
        transfer(QStringLiteral("DB0009"), day(t), {{QStringLiteral("10000001"), 1}}); // pending: never listed
        tab = std::make_unique<StockQueryTab>(TransferKind());
        tab->resize(1000, 600);
        tab->show();
        tab->enterTab();
        ui::settle();
    }
    void TearDown() override
    {
        // The tab goes before the base class tears down the database that it queries.
        tab.reset();
        StockTest::TearDown();
    }
    // Writes a pending transfer, status 0, from warehouse 100001 to 100002: one head row and one
    // row per line, joined by gl_djh. The price is 5 for whichever goods, so a line of 2 has the
    // amount 10.
    void transfer(const QString &number, const QString &date, const QVector<QPair<QString, double>> &lines)
    {
        db().insert(QStringLiteral("jxc_kcdbd"), {{"gl_djh", number},
                                                  {"db_dbrq", date},
                                                  {"db_status", 0},
                                                  {"ck_out", QStringLiteral("100001")},
                                                  {"ck_in", QStringLiteral("100002")},
                                                  {"u_sn", QStringLiteral("100001")},
                                                  {"a_name", QStringLiteral("admin")}});
        for (const auto &[goods, qty] : lines)
            db().insert(QStringLiteral("jxc_dbsp"), {{"gl_djh", number},
                                                     {"g_sn", goods},
                                                     {"db_sl", qty},
                                                     {"db_dj", 5.0},
                                                     {"db_sj", 8.0},
                                                     {"db_zje", qty * 5},
                                                     {"a_name", QStringLiteral("admin")}});
    }
    // Opens the preset menu with the mouse and picks the entry by its accelerator key.
    void pickPreset(Qt::Key key)
    {
        // The key press is handed over together with the click that opens the menu, so that it is
        // sent to the popup once that appears.
        ui::withNextPopup([key](QMenu *menu) { QTest::keyClick(menu, key); },
                          [this] { QTest::mouseClick(tab->dateRange->btnPreset, Qt::LeftButton); });
    }
    // Reads the rows behind the document grid and sorts the numbers, so that a comparison with
    // within does not depend on the grid's own order.
    QStringList listed() const
    {
        QStringList n;
        for (const Row &r : tab->views->gridDjb->query()->rows())
            n << r.text(QStringLiteral("gl_djh"));
        n.sort();
        return n;
    }
    QStringList within(const QDate &from, const QDate &to) const
    {
        QStringList n;
        for (const Doc &d : docs) {
            // Only the date part is compared, so DB0007, stored with 23:59:30, counts as a
            // document of its day. Both ends of the range are included.
            const QDate on = QDate::fromString(d.date.left(10), QStringLiteral("yyyy-MM-dd"));
            if (on >= from && on <= to)
                n << d.number;
        }
        n.sort();
        return n;
    }
    // The audited transfers only; within builds its expected lists from them.
    QVector<Doc> docs;
    std::unique_ptr<StockQueryTab> tab;
};

// The expected range is a function of today, so it is worked out when the test runs and not when
// the cases are registered. name becomes part of the test's name, so it has to be unique and made
// of letters, digits or underscores.
struct PresetCase {
    const char *name;
    Qt::Key key;
    std::function<DateRange(const QDate &)> expected;
};
class DatePresets : public QueryTabTest, public ::testing::WithParamInterface<PresetCase> {};

TEST_P(DatePresets, ListTheAuditedTransfersOfTheirRangeIncludingTheWholeLastDay)
{
    const PresetCase c = GetParam();
    pickPreset(c.key);
    const DateRange r = c.expected(QDate::currentDate());
    EXPECT_EQ(tab->dateRange->dateFrom->date(), r.from);
    EXPECT_EQ(tab->dateRange->dateTo->date(), r.to);
    // A range that stopped at midnight at the start of its last day would lose DB0007 under the
    // previous month's preset.
    EXPECT_EQ(listed(), within(r.from, r.to));
    EXPECT_FALSE(listed().contains(QStringLiteral("DB0009")));
}

// Going to the first day before stepping a month keeps the day at 1. Stepping back from 31 March
// directly would give the last day of February.
QDate first(const QDate &t) { return QDate(t.year(), t.month(), 1); }

INSTANTIATE_TEST_SUITE_P(Menu, DatePresets,
                         ::testing::Values(PresetCase{"Today", Qt::Key_T,
                                                      [](const QDate &t) {
                                                          return DateRange{t, t};
                                                      }},
                                           PresetCase{"Yesterday", Qt::Key_U,
                                                      [](const QDate &t) {
                                                          return DateRange{t.addDays(-1), t.addDays(-1)};
                                                      }},
                                           PresetCase{"DayBefore", Qt::Key_V,
                                                      [](const QDate &t) {
                                                          return DateRange{t.addDays(-2), t.addDays(-2)};
                                                      }},
                                           PresetCase{"LastSevenDays", Qt::Key_W,
                                                      [](const QDate &t) {
                                                          // Seven days back and today make eight dates: DB0004
                                                          // is in, DB0005 is out.
                                                          return DateRange{t.addDays(-7), t};
                                                      }},
                                           PresetCase{"LastMonth", Qt::Key_X,
                                                      [](const QDate &t) {
                                                          // Runs on to today, unlike PreviousMonth below: on
                                                          // 15 March it covers 1 February to 15 March.
                                                          return DateRange{first(t).addMonths(-1), t};
                                                      }},
                                           PresetCase{"ThisMonth", Qt::Key_Y,
                                                      [](const QDate &t) {
                                                          return DateRange{first(t), t};
                                                      }},
                                           PresetCase{
                                               "PreviousMonth", Qt::Key_Z,
                                               [](const QDate &t) {
                                                   // Ends on the day before this month's first,
                                                   // whatever the month's length: on 15 March it covers
                                                   // the whole of February.
                                                   return DateRange{first(t).addMonths(-1), first(t).addDays(-1)};
                                               }},
                                           PresetCase{"AllTime", Qt::Key_A,
                                                      [](const QDate &) {
                                                          // Starts before the oldest transfer, of 2001-01-01,
                                                          // so all eight are listed.
                                                          return DateRange{QDate(2000, 1, 1), QDate(9999, 12, 31)};
                                                      }}),
                         [](const ::testing::TestParamInfo<PresetCase> &i) { return std::string(i.param.name); });

TEST_F(QueryTabTest, EachViewListsItsRowsAndTheLowerGridsFollowTheCurrentRow)
{
    pickPreset(Qt::Key_A);
    // Eight and not nine, as DB0009 is pending. The checks below index into these rows, so a wrong
    // count stops the test.
    ASSERT_EQ(tab->views->gridDjb->query()->recordCount(), 8);
    // "单据表": newest number first; below, the lines of the selected document.
    EXPECT_EQ(tab->views->gridDjb->query()->rows().first().text(QStringLiteral("gl_djh")), QStringLiteral("DB0008"));
    // Rows count from 0 and the numbers descend, so row 2 follows DB0008 and DB0007 and is DB0006.
    ui::clickRow(tab->views->gridDjb->view(), 2);
    EXPECT_EQ(tab->views->gridDjb->query()->field(QStringLiteral("gl_djh")), QStringLiteral("DB0006"));
    SharedQuery *lines = tab->views->gridDjb2->query();
    // One line for each of the two goods that every transfer moves.
    ASSERT_EQ(lines->recordCount(), 2);
    EXPECT_EQ(lines->rows().first().text(QStringLiteral("gl_djh")), QStringLiteral("DB0006"));

    // "汇总表": one row per goods with the summed quantity; below, the documents of the goods.
    QTest::mouseClick(tab->views->rbHzb, Qt::LeftButton, {}, QPoint(4, tab->views->rbHzb->height() / 2));
    ASSERT_EQ(tab->views->view(), QueryViews::Summary);
    SharedQuery *sum = tab->views->gridHzb->query();
    ASSERT_EQ(sum->recordCount(), 2);
    // Eight documents of 2 each. The pending DB0009 would make it 17.
    EXPECT_DOUBLE_EQ(sum->rows().at(0).num(QStringLiteral("dbsl")), 16);
    // Eight documents of 1 each.
    EXPECT_DOUBLE_EQ(sum->rows().at(1).num(QStringLiteral("dbsl")), 8);
    ui::clickRow(tab->views->gridHzb->view(), 1);
    SharedQuery *holding = tab->views->gridHzb2->query();
    // Each of the eight audited transfers has one line of the second goods, the row clicked above.
    ASSERT_EQ(holding->recordCount(), 8);
    for (const Row &r : holding->rows())
        EXPECT_EQ(r.text(QStringLiteral("g_sn")), QStringLiteral("10000002"));

    // The cancel works only on "单据表".
    clearMessages();
    // The summary is still the current view here, so the click has to bring the message.
    QTest::mouseClick(tab->btnUnChk, Qt::LeftButton);
    EXPECT_EQ(messages(), QStringList{QStringLiteral("取消审核操作只能在“单据表”进行。")});

    // "明细表": every line.
    QTest::mouseClick(tab->views->rbMxb, Qt::LeftButton, {}, QPoint(4, tab->views->rbMxb->height() / 2));
    // Eight documents of two lines each.
    EXPECT_EQ(tab->views->gridMxb->query()->recordCount(), 16);
}

TEST_F(QueryTabTest, CancellingFromTheDocumentListTakesTheTransferBack)
{
    pickPreset(Qt::Key_T);
    // DB0001 is the only audited transfer dated today, so row 0 below is sure to be that document.
    ASSERT_EQ(listed(), QStringList{QStringLiteral("DB0001")});
    ui::clickRow(tab->views->gridDjb->view(), 0);
    QTest::mouseClick(tab->btnUnChk, Qt::LeftButton);
    // The list shows audited transfers only, so the document leaves it once its audit is
    // cancelled.
    EXPECT_TRUE(listed().isEmpty());
    // Status 0 is what transfer wrote before the audit, so the document itself remains and is
    // pending again.
    EXPECT_EQ(db().text(QStringLiteral("select db_status from jxc_kcdbd where gl_djh = 'DB0001'")),
              QStringLiteral("0"));
    // The cancel also has to leave no ledger rows under the document's number.
    EXPECT_EQ(db().number(QStringLiteral("select count(*) from jxc_goodslist where gl_djh = 'DB0001'")), 0);
}

} // namespace
