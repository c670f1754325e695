// The sales ranking: the statements on a small ledger and the window as an operator uses it.
#include "StatisticsFixture.h"
#include "UiDriver.h"

#include "frame/GoodsPickPanel.h"
#include "frame/ListWindow.h"
#include "platform/Clock.h"
#include "statistics/SalesRanking.h"
#include "statistics/TF_Spxsph.h"

#include <QChartView>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <QtCharts/QChart>

namespace {

// Checks the ranking statements by writing a few ledger rows for goods and customers set up
// beforehand, running each statement over March 2024 and comparing order, quantities and rates. A
// test writes its rows with row() and stock(), then run() lets a statement fill its parameters and
// executes it with march() as the period. The last test opens the real window over the same
// database instead. The clock and the two viewing rights are shared by the whole program, so SetUp
// sets them before a statement or window is built.
class SalesRankingTest : public StatisticsTest {
protected:
    void SetUp() override
    {
        StatisticsTest::SetUp();
        // A fixed day keeps the results independent of when the tests run; row() dates its rows in
        // the same month.
        Clock::setToday(QDate(2024, 3, 31));
        RightSeeCost = true;
        RightSeeSalePrice = true;
        for (const auto &[sn, name] : {std::pair{"G1", "铅笔"}, std::pair{"G2", "橡皮"}, std::pair{"G3", "尺子"},
                                       std::pair{"G4", "胶水"}})
            addGoods(QString::fromLatin1(sn), QString::fromUtf8(name));
        db().exec(QStringLiteral("insert into jxc_khxx (kh_sn, kh_name, kt_name, z_name) values "
                                 "('K1', '一中', '学校', '东区'), ('K2', '二中', '学校', '西区')"));
    }
    void TearDown() override
    {
        // Takes the fixed day off again, so that 31 March is not carried into the next test.
        Clock::setToday(QDate());
        StatisticsTest::TearDown();
    }
    // A ledger row of the flag: sales and returns carry the customer, returns negative.
    void row(const QString &flag, const QString &goods, double qty, double amount, const QString &customer = {},
             const QString &date = QStringLiteral("2024-03-10"))
    {
        // Callers pass positive figures and the flag decides the sign: an "xt" of 3 for 30 is
        // stored as -3 and -30, with a profit of -7.5.
        const double sign = (flag == QLatin1String("xt") || flag == QLatin1String("ct")) ? -1 : 1;
        // Profit is a quarter of the amount, so a margin comes out as 25 unless a test rewrites
        // it. The customer's name is built from the code and differs from the one in jxc_khxx,
        // which shows in the results that the ledger's own name is used.
        db().insert(QStringLiteral("jxc_goodslist"),
                    {{QStringLiteral("gl_flag"), flag},
                     {QStringLiteral("gl_djh"), flag.toUpper() + QString::number(++m_count)},
                     {QStringLiteral("gl_kdrq"), date},
                     {QStringLiteral("g_sn"), goods},
                     {QStringLiteral("g_name"), db().text(QStringLiteral("select g_name from jxc_goods where g_sn = ?"), {goods})},
                     {QStringLiteral("ck_sn"), QStringLiteral("100001")},
                     {QStringLiteral("ghs_sn"), customer},
                     {QStringLiteral("ghs_name"), customer.isEmpty() ? QString() : QStringLiteral("客户") + customer},
                     {QStringLiteral("gl_sl"), sign * qty},
                     {QStringLiteral("gl_zje"), sign * amount},
                     {QStringLiteral("gl_je"), sign * amount},
                     {QStringLiteral("gl_lr"), sign * amount / 4},
                     {QStringLiteral("gl_taxje"), 0}});
    }
    void stock(const QString &goods, double qty)
    {
        db().exec(QStringLiteral("update jxc_goods set g_kc = ? where g_sn = ?"), {qty, goods});
    }
    Rows run(const std::function<QString(Params &)> &statement)
    {
        Params params;
        // The statement appends its parameters while it is built, so it must be complete before
        // params is handed to the query.
        const QString sql = statement(params);
        return db().query(sql, params);
    }
    statistics::RankingFilter march(const QString &text = {}) const
    {
        // The end carries the last second of the day, so rows stamped during 31 March count and
        // one of 1 April does not.
        return {.from = QStringLiteral("2024-03-01"), .to = QStringLiteral("2024-03-31 23:59:59"), .goodsText = text};
    }
};

TEST_F(SalesRankingTest, SlowMoversAreRankedByTurnoverAmongGoodsBothBoughtAndSold)
{
    row("cj", "G1", 10, 50);
    row("xs", "G1", 5, 40, "K1");
    stock("G1", 10); // 5 × 100 / (10 + 10)
    row("cj", "G2", 10, 50); // bought, never sold: not a slow mover here
    stock("G2", 10);
    row("cj", "G3", 10, 50);
    // Net purchases are 10 - 10 = 0 and the stock is 0, so the divisor is 0 + 0; the goods must
    // still be listed, with a rate of 0, and so comes first.
    row("ct", "G3", 10, 50); // bought back in full, no stock left
    row("xs", "G3", 2, 10, "K1");
    stock("G3", 0);
    const Rows r = run([&](Params &p) { return statistics::slowMoversSql(march(), p); });
    // Asserted rather than expected, because the lines below index both rows.
    ASSERT_EQ(r.size(), 2);
    EXPECT_EQ(r[0].text("g_sn"), QStringLiteral("G3"));
    EXPECT_EQ(r[0].num("zzbl"), 0);
    EXPECT_EQ(r[1].text("g_sn"), QStringLiteral("G1"));
    EXPECT_DOUBLE_EQ(r[1].num("zzbl"), 25);
}

TEST_F(SalesRankingTest, GoodsRankByNetQuantityAndAFullReturnKeepsItsPlace)
{
    row("xs", "G1", 4, 40, "K1");
    row("xs", "G2", 7, 35, "K2");
    row("xs", "G3", 3, 30, "K1");
    row("xt", "G3", 3, 30, "K1"); // sold and fully returned
    row("xs", "G4", 1, 10, "K1", QStringLiteral("2024-04-01")); // outside the period
    // Its quantity of 9 would put it first if it were ranked.
    row("xs", "00000000", 9, -5); // the discount goods never ranks
    const Rows r = run([&](Params &p) { return statistics::goodsRankingSql(march(), p); });
    QStringList order;
    for (const Row &x : r)
        order << x.text("g_sn");
    // The net quantities are 7, 4 and 3 - 3 = 0.
    EXPECT_EQ(order, (QStringList{"G2", "G1", "G3"}));
    EXPECT_EQ(r[2].num("xssl"), 0);
    EXPECT_DOUBLE_EQ(r[1].num("lrl"), 25);
}

// Whole-number quantities and amounts are stored as integers by the embedded engine: a rate of
// them must still divide with its decimals (100 / 3 is 33.33, not 33).
TEST_F(SalesRankingTest, RatesOfWholeNumbersKeepTheirDecimals)
{
    row("cj", "G1", 2, 20);
    row("xs", "G1", 1, 3, "K1");
    stock("G1", 1); // 1 × 100 / (2 + 1)
    // row() stored a profit of 0.75, which would give 25; a profit of 1 on an amount of 3 gives a
    // rate that does not divide evenly.
    db().exec(QStringLiteral("update jxc_goodslist set gl_lr = 1 where gl_flag = 'xs'")); // 1 of 3
    struct Case {
        const char *what, *column;
        std::function<QString(Params &)> statement;
    };
    const Case cases[] = {
        {"slow movers", "zzbl", [&](Params &p) { return statistics::slowMoversSql(march(), p); }},
        {"goods", "lrl", [&](Params &p) { return statistics::goodsRankingSql(march(), p); }},
        {"customers", "lrl", [&](Params &p) { return statistics::customerRankingSql(march(), p); }},
        {"one goods by customer", "lrl",
         [&](Params &p) { return statistics::goodsByCustomerSql(march(QStringLiteral("G1")), statistics::CustomerView::Name, p); }},
    };
    for (const Case &c : cases) {
        const Rows r = run(c.statement);
        ASSERT_EQ(r.size(), 1) << c.what;
        // The narrow tolerance also checks the rounding: an unrounded 33.3333 would fail.
        EXPECT_NEAR(r[0].num(QLatin1String(c.column)), 33.33, 1e-9) << c.what;
    }
}

// Equal figures rank in one order on either engine, the one the embedded engine has always
// given: goods by code, customers by code from the last. The rows are written in another order,
// so that the order of writing cannot give the answer.
TEST_F(SalesRankingTest, EqualFiguresRankInOneOrder)
{
    db().exec(QStringLiteral("insert into jxc_khxx (kh_sn, kh_name, kt_name, z_name) values "
                             "('K3', '三中', '中学', '北区'), ('K0', '小学', '小学', '南区')"));
    for (const char *goods : {"G3", "G1", "G2"}) {
        row("cj", QLatin1String(goods), 4, 40);
        stock(QLatin1String(goods), 0);
    }
    // G1 and G3 each sell 2 + 1 = 3, and K1, K2 and K3 each buy 2, which makes the ties among
    // goods and among customers.
    for (const auto &[goods, customer] : {std::pair{"G3", "K2"}, std::pair{"G1", "K3"}, std::pair{"G2", "K1"}}) {
        row("xs", QLatin1String(goods), 2, 20, QLatin1String(customer));
        row("xs", QLatin1String(goods), 1, 10, QStringLiteral("K0"));
    }
    // Lifts G2 to 4 sold and K0 to 4 bought, and within G2 ties K0 with K1 at 2 each.
    row("xs", "G2", 1, 10, QStringLiteral("K0"));
    const auto column = [&](const char *name, const std::function<QString(Params &)> &statement) {
        QStringList values;
        for (const Row &r : run(statement))
            values << r.text(QLatin1String(name));
        return values;
    };
    struct Case {
        const char *what, *column;
        std::function<QString(Params &)> statement;
        QStringList order;
    };
    // Slow movers run upwards: G1 and G3 turn over 3 × 100 / 4 = 75 and G2 reaches 100. In the
    // other rankings the larger figure leads, and the code settles ties.
    const Case cases[] = {
        {"goods", "g_sn", [&](Params &p) { return statistics::goodsRankingSql(march(), p); }, {"G2", "G1", "G3"}},
        {"slow movers", "g_sn", [&](Params &p) { return statistics::slowMoversSql(march(), p); }, {"G1", "G3", "G2"}},
        {"customers", "khname", [&](Params &p) { return statistics::customerRankingSql(march(), p); },
         {"客户K0", "客户K3", "客户K2", "客户K1"}},
        {"one goods by customer", "khname",
         [&](Params &p) { return statistics::goodsByCustomerSql(march(QStringLiteral("G2")), statistics::CustomerView::Name, p); },
         {"客户K1", "客户K0"}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(column(c.column, c.statement), c.order) << c.what;
}

TEST_F(SalesRankingTest, TheWalkInMemberRanksByNameButNotByTypeOrRegion)
{
    row("xs", "G1", 4, 40, "K1");
    row("xs", "G1", 2, 20, "K2");
    row("xs", "G1", 6, 60, "200001"); // a member without a customer record
    const auto view = [&](statistics::CustomerView v) {
        return run([&](Params &p) { return statistics::goodsByCustomerSql(march(QStringLiteral("铅笔")), v, p); });
    };
    // K1 and K2 share one type, so their 4 + 2 make a single row of 6; the member's own 6 has no
    // type to fall under and is left out.
    const Rows byType = view(statistics::CustomerView::Type);
    ASSERT_EQ(byType.size(), 1);
    EXPECT_EQ(byType[0].text("kt_name"), QStringLiteral("学校"));
    EXPECT_EQ(byType[0].num("xssl"), 6);
    EXPECT_EQ(view(statistics::CustomerView::Region).size(), 2);
    const Rows byName = view(statistics::CustomerView::Name);
    ASSERT_EQ(byName.size(), 3);
    EXPECT_EQ(byName[0].text("khname"), QStringLiteral("客户200001"));
    Params none;
    // Without a goods text there is no goods to break down, and the builder returns an empty
    // statement that must not be run.
    EXPECT_TRUE(statistics::goodsByCustomerSql(march(), statistics::CustomerView::Name, none).isEmpty());
}

TEST_F(SalesRankingTest, TheWindowRanksChartsAndTakesAPickedGoodsOntoTheDetailPage)
{
    row("xs", "G1", 4, 40, "K1");
    row("xs", "G2", 7, 35, "K2");
    TF_Spxsph w;
    w.resize(1100, 700);
    w.show();
    // No search is started by hand: the first page already holds its ranking once the window is
    // shown.
    ASSERT_EQ(w.cxGrid1->visibleRowCount(), 2);
    EXPECT_EQ(w.cxGrid1->query()->rows().at(0).text("g_sn"), QStringLiteral("G2"));
    w.view1->setCurrentIndex(1);
    ASSERT_TRUE(w.chart1->chart());
    EXPECT_EQ(w.chart1->chart()->series().size(), 1);

    w.PageControl1->setCurrentIndex(2); // 商品明细排行 takes the pick list's current goods
    EXPECT_EQ(w.gSn->text(), QStringLiteral("G1"));
    ASSERT_EQ(w.cxGrid31->visibleRowCount(), 1);
    w.tkey->clear();
    w.tkey->setFocus();
    ui::typeText(w.tkey, QStringLiteral("G2"));
    // Waits with the event loop running, as the pick list need not be open yet when the typing
    // returns.
    QTRY_VERIFY(!w.RzPanel_Goods->isHidden());
    EXPECT_EQ(w.RzPanel_Goods->grid()->visibleRowCount(), 1);
    // F5 takes the listed goods: the panel closes, the code goes to gSn, and the search box shows
    // the name in place of the typed code.
    QTest::keyClick(&w, Qt::Key_F5);
    EXPECT_TRUE(w.RzPanel_Goods->isHidden());
    EXPECT_EQ(w.gSn->text(), QStringLiteral("G2"));
    EXPECT_EQ(w.tkey->text(), QStringLiteral("橡皮"));
    w.view3->setCurrentIndex(2);
    // The page now follows the newly picked G2, whose single sale went to K2.
    ASSERT_EQ(w.cxGrid33->visibleRowCount(), 1);
    EXPECT_EQ(w.cxGrid33->query()->rows().at(0).text("khname"), QStringLiteral("客户K2"));

    w.PageControl1->setCurrentIndex(4);
    EXPECT_TRUE(w.tkey->text().isEmpty());
    // Turnover needs a purchase as well as a sale, and this test wrote sales alone.
    EXPECT_EQ(w.cxGrid5->visibleRowCount(), 0); // nothing bought in the period
}

} // namespace
