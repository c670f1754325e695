// The stock-in report, the document query, the business analysis and the stock cost figures:
// the statements on small fixtures and the windows through their controls.
#include "StatisticsFixture.h"
#include "UiDriver.h"

#include "frame/MonthRange.h"
#include "frame/ListWindow.h"
#include "platform/Clock.h"
#include "platform/WindowRegistry.h"
#include "statistics/BusinessReports.h"
#include "statistics/YwySales.h"
#include "statistics/TF_Kccb.h"
#include "statistics/TF_Yyfx.h"

#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>

namespace {

// Runs each report statement against a handful of rows inserted by the test itself and compares
// the result with figures worked out by hand. Ledger rows go in through receipt(), documents and
// month snapshots through plain SQL, and run() turns a statement builder into rows. The set-up
// supplies the goods G1 and the supplier 300001 that these rows refer to, and pins the day,
// because the windows derive their default periods from it.
class BusinessReportsTest : public StatisticsTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first because the lines below already use db() and addGoods().
        StatisticsTest::SetUp();
        Clock::setToday(QDate(2024, 3, 31));
        RightSeeCost = true;
        RightSeeSalePrice = true;
        addGoods(QStringLiteral("G1"), QStringLiteral("铅笔"));
        db().exec(QStringLiteral("insert into jxc_ghsxx (ghs_sn, ghs_name, ghs_forbid) values ('300001', '文具厂', 0)"));
    }
    void TearDown() override
    {
        // The registry and the clock are reached through static calls and outlive the fixture, so
        // a window registered by one test or the pinned day would otherwise carry over into the
        // next.
        WindowRegistry::clear();
        Clock::setToday(QDate());
        StatisticsTest::TearDown();
    }
    // Writes one ledger row, for sales ("xs") as well as receipts ("cj"). Callers pass positive
    // figures and the flag decides the sign, so a "ct" of 4 for 32 is stored as -4 and -32.
    void receipt(const QString &flag, const QString &date, double qty, double amount,
                 const QString &warehouse = QStringLiteral("100001"))
    {
        const double sign = flag == QLatin1String("ct") || flag == QLatin1String("xt") ? -1 : 1;
        // The counter gives each row its own document number, such as CJ1 and then CT2. Flags
        // starting with x get a fifth of the amount as profit, so a sale of 50 carries 10; other
        // rows carry 0. The tests' margin figures rest on that fifth.
        db().insert(QStringLiteral("jxc_goodslist"), {{QStringLiteral("gl_flag"), flag},
                                                     {QStringLiteral("gl_djh"), flag.toUpper() + QString::number(++m_count)},
                                                     {QStringLiteral("gl_kdrq"), date},
                                                     {QStringLiteral("g_sn"), QStringLiteral("G1")},
                                                     {QStringLiteral("g_name"), QStringLiteral("铅笔")},
                                                     {QStringLiteral("ck_sn"), warehouse},
                                                     {QStringLiteral("ghs_sn"), QStringLiteral("300001")},
                                                     {QStringLiteral("ghs_name"), QStringLiteral("文具厂")},
                                                     {QStringLiteral("gl_sl"), sign * qty},
                                                     {QStringLiteral("gl_je"), sign * amount},
                                                     {QStringLiteral("gl_zje"), sign * amount},
                                                     {QStringLiteral("gl_lr"), flag.startsWith(QLatin1Char('x')) ? sign * amount / 5 : 0},
                                                     {QStringLiteral("gl_zcb"), 0},
                                                     {QStringLiteral("gl_taxje"), 0}});
    }
    // The builder adds its bound values to params while it composes the text. Keeping the text in
    // a variable makes sure the builder has finished before the query is given the values.
    Rows run(const std::function<QString(Params &)> &statement)
    {
        Params params;
        const QString sql = statement(params);
        return db().query(sql, params);
    }
};

// The daily statement gives one row per day, latest first, with returns already taken off: 10 - 4
// = 6 pieces and 80 - 32 = 48 on the 5th. On the 6th everything goes back, and the day must still
// be listed.
TEST_F(BusinessReportsTest, ReceiptsNetTheDaysReturnsAndATypedSupplierNeedsAPick)
{
    receipt("cj", "2024-03-05", 10, 80);
    receipt("ct", "2024-03-05", 4, 32);
    receipt("cj", "2024-03-06", 3, 24);
    receipt("ct", "2024-03-06", 3, 24);
    statistics::StockInFilter f{.from = "2024-03-01", .to = "2024-03-31 23:59:59", .fromMonth = "2024-03", .toMonth = "2024-03"};
    Rows r = run([&](Params &p) { return statistics::stockInDailySql(f, p); });
    ASSERT_EQ(r.size(), 2);
    EXPECT_EQ(r[0].text("gl_kdrq"), QStringLiteral("2024-03-06"));
    EXPECT_EQ(r[0].num("sl"), 0); // a row of zeros
    EXPECT_EQ(r[0].num("zje"), 0);
    EXPECT_EQ(r[1].num("sl"), 6);
    EXPECT_EQ(r[1].num("zje"), 48);
    r = run([&](Params &p) { return statistics::stockInMonthlySql(f, p); });
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r[0].text("tjrq"), QStringLiteral("2024-03"));
    // The month adds up both days: 6 from the 5th and 0 from the 6th.
    EXPECT_EQ(r[0].num("sl"), 6);
    // The rows behind a day are not netted, so the receipt and its return on the 5th appear
    // separately.
    EXPECT_EQ(run([&](Params &p) { return statistics::stockInRowsSql("文具厂", "G1", "2024-03-05", {}, p); }).size(), 2);
    // a name typed with nothing picked finds nothing; the supplier picked last filters
    f.supplierTyped = true;
    EXPECT_TRUE(run([&](Params &p) { return statistics::stockInDailySql(f, p); }).empty());
    // supplierTyped stays true here; the code being filled in is what brings both days back.
    f.supplierSn = QStringLiteral("300001");
    EXPECT_EQ(run([&](Params &p) { return statistics::stockInDailySql(f, p); }).size(), 2);
}

TEST_F(BusinessReportsTest, TheDocumentQueryListsAuditedDocumentsByNumberOrRemark)
{
    // The two receipts differ in j_status: 1 for the one that must be listed, 0 for the one that
    // must not. Only the first has a remark to search for.
    db().exec(QStringLiteral("insert into jxc_jhd (j_sn, ghs_sn, ck_sn, j_jhrq, j_yfje, j_sfje, u_sn, j_status, j_note, a_name) "
                             "values ('CJ2403050001', '300001', '100001', '2024-03-05', 80, 80, '100001', 1, '春季备货', 'admin'), "
                             "('CJ2403060001', '300001', '100001', '2024-03-06', 10, 0, '100001', 0, '', 'admin')"));
    // This line links the listed receipt to G1, so the later search for the goods name has
    // something it could wrongly match. It is also the single row expected from documentLinesSql.
    db().exec(QStringLiteral("insert into jxc_jhsp (j_sn, g_sn, jh_sl) values ('CJ2403050001', 'G1', 10)"));
    db().exec(QStringLiteral("insert into jxc_kcdbd (gl_djh, ck_out, ck_in, db_dbrq, db_status, u_sn, db_note, a_name) values "
                             "('DB2403070001', '100002', '100001', '2024-03-07', 1, '100001', '', 'admin')"));
    db().exec(QStringLiteral("insert into jxc_dhd (gl_djh, hy_sn, dh_dhrq, dh_sl, dh_jf, dh_note, a_name, ck_sn) values "
                             "('DH2403080001', '100001', '2024-03-08', 1, 0, '', 'admin', '100001')"));
    // Returns the document numbers in the order of the rows, so the comparisons below check the
    // order as well as the selection.
    const auto list = [&](const QString &text, const QString &bound = {}) {
        QStringList numbers;
        for (const Row &r : run([&](Params &p) {
                 return statistics::documentQuerySql("2024-03-01", "2024-03-31 23:59:59", text, bound, p);
             }))
            numbers << r.text("djh");
        return numbers;
    };
    // the pending receipt is absent, the gift redemption listed whatever its state
    EXPECT_EQ(list({}), (QStringList{"CJ2403050001", "DB2403070001", "DH2403080001"}));
    EXPECT_EQ(list(QStringLiteral("春季")), QStringList{"CJ2403050001"});
    EXPECT_TRUE(list(QStringLiteral("铅笔")).isEmpty()); // a goods name finds nothing
    // under binding a transfer goes by its issuing warehouse
    bindWarehouse(QStringLiteral("100002"), QStringLiteral("100009,"));
    bindWarehouse(QStringLiteral("100001"), QStringLiteral("100007,"));
    EXPECT_EQ(list({}, QStringLiteral("100009")), QStringList{"DB2403070001"});
    const Rows all = run([&](Params &q) { return statistics::documentQuerySql("2024-03-01", "2024-03-31 23:59:59", {}, {}, q); });
    EXPECT_EQ(all[0].num("yfje"), 80);
    EXPECT_EQ(all[1].num("sfje"), 0);
    Params p;
    EXPECT_EQ(db().query(statistics::documentLinesSql("CJ2403050001", p), p).size(), 1);
    Params none;
    // For a GF number the builder returns an empty text instead of a statement, so a caller has to
    // check for that before querying.
    EXPECT_TRUE(statistics::documentLinesSql("GF2403050001", none).isEmpty());
}

// The summary is a map from figure name to finished display text, so the tests compare strings.
// The form of zero depends on the figure: "0", "0元", "0.00", "0.00元" or "0%".
TEST_F(BusinessReportsTest, TheSummaryShowsZerosAsThePageDoesAndCountsATransferBothWays)
{
    auto s = statistics::businessSummary(db(), "2024-03-01", "2024-03-31 23:59:59", {});
    EXPECT_EQ(s["cgds"], QStringLiteral("0"));
    EXPECT_EQ(s["cgje"], QStringLiteral("0元"));
    EXPECT_EQ(s["cgzje"], QStringLiteral("0.00"));
    EXPECT_EQ(s["yfghs"], QStringLiteral("0.00元"));
    EXPECT_EQ(s["xsmll"], QStringLiteral("0%"));

    // One transfer of 5 pieces from 100001 to 100002. Without a warehouse filter it is one
    // document, yet its 5 pieces count both as issued and as received.
    db().exec(QStringLiteral("insert into jxc_kcdbd (gl_djh, ck_out, ck_in, db_dbrq, db_status, u_sn, a_name) values "
                             "('DB2403070001', '100001', '100002', '2024-03-07', 1, '100001', 'admin')"));
    db().exec(QStringLiteral("insert into jxc_dbsp (gl_djh, g_sn, db_sl) values ('DB2403070001', 'G1', 5)"));
    db().exec(QStringLiteral("insert into jxc_ysyfk (gl_djh, k_rq, k_yfje, k_sfje, k_type, k_djlx, k_ghskh) values "
                             "('FK1', '2024-03-09', 0, 30, 'ghs', 'FK', '300001')"));
    // The helper gives this sale of 50 a profit of 10, hence the margin of 10 / 50 = 20%.
    receipt("xs", "2024-03-10", 2, 50);
    s = statistics::businessSummary(db(), "2024-03-01", "2024-03-31 23:59:59", {});
    EXPECT_EQ(s["djzs"], QStringLiteral("1"));
    EXPECT_EQ(s["dczl"], QStringLiteral("5"));
    EXPECT_EQ(s["drzl"], QStringLiteral("5"));
    EXPECT_EQ(s["sfghs"], QStringLiteral("30.00元"));
    EXPECT_EQ(s["xslr"], QStringLiteral("10元"));
    EXPECT_EQ(s["xsmll"], QStringLiteral("20%"));
    // another warehouse: the accounts stay, the transfer and the ledger go
    const auto other = statistics::businessSummary(db(), "2024-03-01", "2024-03-31 23:59:59", QStringLiteral("100002"));
    EXPECT_EQ(other["sfghs"], QStringLiteral("30.00元"));
    EXPECT_EQ(other["ghsds"], s["ghsds"]);
    EXPECT_EQ(other["djzs"], QStringLiteral("0"));
    EXPECT_EQ(other["xslr"], QStringLiteral("0元"));
}

TEST_F(BusinessReportsTest, MonthsAreThoseOfTheSnapshotPaddedAndDefaultToTheWholeYear)
{
    EXPECT_EQ(MonthText(2024, 3), QStringLiteral("2024-03"));
    receipt("cj", "2024-02-10", 10, 80);
    receipt("xs", "2024-03-10", 4, 60);
    receipt("cj", "2024-04-02", 1, 8); // a month without a snapshot row: not listed
    // March has a snapshot row in each of two warehouses, which the unfiltered statement merges: 6
    // + 1 = 7 pieces. The odd 48.004 checks rounding, since the total must come out as 49 and not
    // 49.004.
    db().exec(QStringLiteral("insert into jxc_kcjs (js_rq, js_sl, js_zje, ck_sn) values ('2024-02', 10, 80, '100001'), "
                             "('2024-03', 6, 48.004, '100001'), ('2024-03', 1, 1, '100002')"));
    // beforeDate is the first day after the last month, so a period ending in 2024-12 takes
    // 2025-01-01.
    statistics::MonthFilter f{.fromMonth = "2024-01", .toMonth = "2024-12", .fromDate = "2024-01-01", .beforeDate = "2025-01-01"};
    Rows r = run([&](Params &p) { return statistics::monthlyStockSql(f, p); });
    ASSERT_EQ(r.size(), 2);
    EXPECT_EQ(r[0].text("js_rq"), QStringLiteral("2024-03"));
    EXPECT_EQ(r[0].num("sl"), 7);
    EXPECT_DOUBLE_EQ(r[0].num("zje"), 49);
    EXPECT_EQ(r[0].num("xssl"), 4);
    // The sale of 60 carries a profit of 12, and 12 / 60 is 20%.
    EXPECT_DOUBLE_EQ(r[0].num("lrl"), 20);
    EXPECT_EQ(r[1].num("cgsl"), 10);
    f.warehouseSn = QStringLiteral("100002");
    r = run([&](Params &p) { return statistics::monthlyStockSql(f, p); });
    ASSERT_EQ(r.size(), 1);
    // 100002 has a March snapshot but no ledger row, and the sales quantity is then null, which
    // num() alone would not tell from a zero.
    EXPECT_TRUE(r[0].isNull("xssl")); // no movement there that month

    TF_Kccb w;
    w.show();
    // With the day pinned to 2024-03-31 the window must open on January to December of 2024, not
    // on the current month.
    EXPECT_EQ(w.months->startMonth(), QStringLiteral("2024-01"));
    EXPECT_EQ(w.months->endMonth(), QStringLiteral("2024-12"));
    EXPECT_EQ(w.cxGrid1->visibleRowCount(), 2);
    w.months->yue1->setValue(3);
    w.months->yue2->setValue(3);
    // F2 runs the query again with the changed months; both snapshot rows of March then show as
    // one row labelled for all warehouses.
    QTest::keyClick(&w, Qt::Key_F2);
    ASSERT_EQ(w.cxGrid1->visibleRowCount(), 1);
    EXPECT_EQ(w.cxGrid1->query()->rows().at(0).text("ckname"), QStringLiteral("所有仓库"));
}

// A profit of 1 on sales of 3, both whole numbers (stored as integers by the embedded engine):
// the day's, the month's and the salesperson's line rates keep their decimals.
TEST_F(BusinessReportsTest, ARateOfWholeNumbersKeepsItsDecimals)
{
    receipt("xs", "2024-03-10", 1, 3);
    // The helper would have stored a profit of 3 / 5 = 0.6, so it is overwritten with a whole 1.
    // Dividing 1 by 3 as integers would give a rate of 0.
    db().exec(QStringLiteral("update jxc_goodslist set gl_lr = 1"));
    // The monthly statement lists only months that have a snapshot row, so without this one it
    // would return nothing to check.
    db().exec(QStringLiteral("insert into jxc_kcjs (js_rq, js_sl, js_zje, ck_sn) values ('2024-03', 1, 1, '100001')"));
    const Rows daily =
        run([&](Params &p) { return statistics::businessDailySql(QStringLiteral("2024-03-01"), QStringLiteral("2024-03-31 23:59:59"), p); });
    ASSERT_EQ(daily.size(), 1);
    // The tolerance is tight enough to demand a rate rounded to two decimals: 33.3333 would fail.
    EXPECT_NEAR(daily[0].num("lrl"), 33.33, 1e-9);
    const statistics::MonthFilter f{.fromMonth = "2024-03", .toMonth = "2024-03", .fromDate = "2024-03-01", .beforeDate = "2024-04-01"};
    const Rows monthly = run([&](Params &p) { return statistics::monthlyStockSql(f, p); });
    ASSERT_EQ(monthly.size(), 1);
    EXPECT_NEAR(monthly[0].num("lrl"), 33.33, 1e-9);
    const ywysales::Filter lines{.from = QStringLiteral("2024-03-01"), .to = QStringLiteral("2024-03-31 23:59:59")};
    const Rows salesperson = run([&](Params &p) { return ywysales::goodsDetailSql(lines, p); });
    ASSERT_EQ(salesperson.size(), 1);
    EXPECT_NEAR(salesperson[0].num("lrl"), 33.33, 1e-9);
}

TEST_F(BusinessReportsTest, ALinkWithoutItsRightGivesTheMainWindowsRefusal)
{
    WindowRegistry::registerWindow(QStringLiteral("Spcgtj"), [](QWidget *parent) { return new QDialog(parent); });
    // tjgl holds one character per right. This replaces the first with '0' and keeps the rest, and
    // the window must still open and fill its labels.
    db().exec(QStringLiteral("update jxc_role set tjgl = '0' || substr(tjgl, 2) where r_sn = '100001'"));
    TF_Yyfx w;
    w.show();
    EXPECT_EQ(w.labels.value("cgds")->text(), QStringLiteral("0"));
    // substr counts from 1, so this keeps the first character, sets the second to '0' and appends
    // the rest from the third.
    db().exec(QStringLiteral("update jxc_role set tjgl = substr(tjgl, 1, 1) || '0' || substr(tjgl, 3) where r_sn = '100001'"));
    ui::clickButton(&w, QStringLiteral("采购情况"));
    EXPECT_EQ(Messages::lastText(), QStringLiteral("您没有权限进行商品采购统计！\r\n\r\n或者没有可用的仓库。"));
    // Called directly, the link reports the refusal through its return value as well as the
    // message.
    EXPECT_FALSE(w.openLink(QStringLiteral("采购情况")));
    // the monthly page lists the snapshot months of this year
    db().exec(QStringLiteral("insert into jxc_kcjs (js_rq, js_sl, js_zje, ck_sn) values ('2024-03', 6, 48, '100001')"));
    w.PageControl1->setCurrentIndex(2);
    EXPECT_EQ(w.cxGrid2->visibleRowCount(), 1);
    w.PageControl1->setCurrentIndex(1);
    // The snapshot row does not feed this page, and the test has written no ledger rows, so it
    // stays empty.
    EXPECT_EQ(w.cxGrid1->visibleRowCount(), 0);
}

} // namespace
