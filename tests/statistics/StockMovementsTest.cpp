// The purchase-sale-stock detail (one row per ledger row on its side, by kind, at sale price
// or cost), the opening entries and the summary per goods with its differences.
#include "StatisticsFixture.h"

#include "frame/DateRange.h"
#include "statistics/StockMovements.h"

namespace {

using statistics::MovementFilter;

MovementFilter march()
{
    MovementFilter f;
    f.from = QStringLiteral("2024-03-01");
    f.to = rangeEndText(QDate(2024, 3, 31));
    return f;
}

// ---------------------------------------------------------------- detail kinds

struct KindCase {
    const char *flag;
    double qty;
    const char *label;
    bool incoming;
    double price, shownQty, amount;        // at sale price
    double costPrice, costQty, costAmount; // at cost
};

class KindTest : public StatisticsTest, public ::testing::WithParamInterface<KindCase> {};

// A row of price 2, cost 1.5, with amounts that tell the columns apart: gl_je 5, gl_zje 7,
// gl_zcb 4.5, each signed as the quantity.
TEST_P(KindTest, ShowsTheRowOnItsSideWithItsLabelAndSigns)
{
    const KindCase &c = GetParam();
    const double s = c.qty < 0 ? -1 : 1;
    addGoods(QStringLiteral("10000001"), QStringLiteral("铅笔"));
    ledger({.flag = QString::fromLatin1(c.flag),
            .date = QStringLiteral("2024-03-05"),
            .qty = c.qty,
            .price = 2,
            .amount = 5 * s,
            .gross = 7 * s,
            .cost = 1.5,
            .totalCost = 4.5 * s});
    for (const bool atCost : {false, true}) {
        SCOPED_TRACE(atCost ? "at cost" : "at sale price");
        MovementFilter f = march();
        f.atCost = atCost;
        Params params;
        const Rows rows = db().query(statistics::movementDetailSql(f, params), params);
        ASSERT_EQ(rows.size(), 1);
        const Row &r = rows[0];
        EXPECT_EQ(r.text("dnote"), QString::fromUtf8(c.label));
        const char *shown[] = {c.incoming ? "rkdj" : "ckdj", c.incoming ? "rksl" : "cksl",
                               c.incoming ? "rkje" : "ckje"};
        const char *other[] = {c.incoming ? "ckdj" : "rkdj", c.incoming ? "cksl" : "rksl",
                               c.incoming ? "ckje" : "rkje"};
        const double want[] = {atCost ? c.costPrice : c.price, atCost ? c.costQty : c.shownQty,
                               atCost ? c.costAmount : c.amount};
        for (int i = 0; i < 3; ++i) {
            EXPECT_DOUBLE_EQ(r.num(shown[i]), want[i]) << shown[i];
            EXPECT_DOUBLE_EQ(r.num(other[i]), 0) << other[i];
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Flags, KindTest,
                         ::testing::Values(KindCase{"qc", 3, "期初数", true, 2, 3, 7, 2, 3, 7},
                                           KindCase{"cj", 3, "采购入库单", true, 2, 3, 5, 2, 3, 5},
                                           KindCase{"ct", -3, "采购退货单", false, 2, 3, 5, 2, 3, 5},
                                           KindCase{"xs", 3, "商品销售单", false, 2, 3, 5, 1.5, 3, 4.5},
                                           KindCase{"xs", -3, "顾客退货单", true, 2, 3, 5, 1.5, 3, 4.5},
                                           KindCase{"xt", -3, "顾客退货单", true, 2, 3, 5, 1.5, 3, 4.5},
                                           KindCase{"pd", 3, "库存盘点单", true, 2, 3, 7, 2, 3, 7},
                                           KindCase{"pd", -3, "库存盘点单", false, 2, 3, 7, 2, 3, 7},
                                           KindCase{"db", 3, "库存调拨入库", true, 2, 3, 7, 2, 3, 7},
                                           KindCase{"db", -3, "库存调拨出库", false, 2, 3, 7, 2, 3, 7},
                                           KindCase{"bs", -3, "商品报损", false, 2, 3, 7, 2, 3, 7},
                                           KindCase{"by", 3, "商品报溢", true, 2, 3, 7, 2, 3, 7},
                                           KindCase{"cf", -3, "被拆分出库", false, 2, 3, 7, 2, 3, 7},
                                           KindCase{"cf", 3, "拆分入库", true, 2, 3, 7, 2, 3, 7},
                                           KindCase{"kb", -3, "被捆绑出库", false, 2, 3, 7, 2, 3, 7},
                                           KindCase{"kb", 3, "捆绑入库", true, 2, 3, 7, 2, 3, 7},
                                           KindCase{"dh", 3, "积分换赠品", false, 2, 3, 5, 2, 3, 5}),
                         [](const ::testing::TestParamInfo<KindCase> &i) {
                             return caseName({QString::fromLatin1(i.param.flag), casePart(i.param.qty)});
                         });

// ---------------------------------------------------------------- detail filters

TEST_F(StatisticsTest, DetailKeepsTheWholeLastDayAndLeavesOutRowsOfNoKind)
{
    addGoods(QStringLiteral("10000001"), QStringLiteral("铅笔"));
    ledger({.flag = "cj", .date = QStringLiteral("2024-02-29 23:59:59"), .qty = 1}); // before
    ledger({.flag = "cj", .date = QStringLiteral("2024-03-01"), .qty = 2});
    ledger({.flag = "cj", .date = QStringLiteral("2024-03-31 23:59:30"), .qty = 3}); // the end day's last minute
    ledger({.flag = "qc", .date = QStringLiteral("2024-03-10"), .qty = 0});          // an empty opening row
    ledger({.flag = "db", .date = QStringLiteral("2024-03-10"), .qty = 0});          // neither in nor out
    ledger({.flag = "cj", .date = QStringLiteral("2024-04-01"), .qty = 4});          // after
    Params params;
    const Rows rows = db().query(statistics::movementDetailSql(march(), params), params);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_DOUBLE_EQ(rows[0].num("rksl"), 2);
    EXPECT_DOUBLE_EQ(rows[1].num("rksl"), 3);
}

TEST_F(StatisticsTest, DetailFiltersByGoodsTextCategoryWarehouseAndBinding)
{
    addGoods(QStringLiteral("10000001"), QStringLiteral("铅笔"), QStringLiteral("1000"));
    addGoods(QStringLiteral("10000002"), QStringLiteral("铅笔_红"), QStringLiteral("2000"));
    addGoods(QStringLiteral("10000003"), QStringLiteral("橡皮"), QStringLiteral("1000"));
    bindWarehouse(QStringLiteral("100001"), QStringLiteral("100001,"));
    bindWarehouse(QStringLiteral("100002"), QStringLiteral("100007,"));
    for (const char *g : {"10000001", "10000002", "10000003"})
        for (const char *w : {"100001", "100002"})
            ledger({.flag = "cj",
                    .date = QStringLiteral("2024-03-05"),
                    .goods = QLatin1String(g),
                    .warehouse = QLatin1String(w),
                    .qty = 1});
    struct Case {
        const char *name;
        MovementFilter f;
        int rows;
    };
    const auto with = [](auto change) {
        MovementFilter f = march();
        change(f);
        return f;
    };
    const Case cases[] = {
        {"all", march(), 6},
        {"text", with([](MovementFilter &f) { f.goodsText = QStringLiteral("铅笔"); }), 4},
        // "_" stands for itself, not for any character.
        {"underscore", with([](MovementFilter &f) { f.goodsText = QStringLiteral("笔_"); }), 2},
        {"exact", with([](MovementFilter &f) {
             f.goodsText = QStringLiteral("铅笔");
             f.exact = true;
         }),
         2},
        {"category", with([](MovementFilter &f) { f.categorySn = QStringLiteral("2"); }), 2},
        {"warehouse", with([](MovementFilter &f) { f.warehouseSn = QStringLiteral("100002"); }), 3},
        {"binding", with([](MovementFilter &f) { f.boundOperator = QStringLiteral("100001"); }), 3},
        // An operator code that only begins another's is not that operator.
        {"bindingOther", with([](MovementFilter &f) { f.boundOperator = QStringLiteral("10000"); }), 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Params params;
        const Rows rows = db().query(statistics::movementDetailSql(c.f, params), params);
        EXPECT_EQ(rows.size(), c.rows);
        if (QLatin1String(c.name) == QLatin1String("binding"))
            for (const Row &r : rows)
                EXPECT_EQ(r.text("ck_name"), QStringLiteral("主仓库"));
    }
}

TEST_F(StatisticsTest, OpeningEntriesOfAnyDateWithoutTheEmptyOnesOnRequest)
{
    addGoods(QStringLiteral("10000001"), QStringLiteral("铅笔"));
    ledger({.flag = "qc", .date = QStringLiteral("2020-01-01"), .qty = 5, .price = 2, .gross = 10});
    ledger({.flag = "qc", .date = QStringLiteral("2024-05-01"), .qty = 0});
    ledger({.flag = "cj", .date = QStringLiteral("2024-03-01"), .qty = 5});
    MovementFilter f = march();
    Params params;
    Rows rows = db().query(statistics::openingEntriesSql(f, params), params);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].text("dnote"), QStringLiteral("期初数"));
    EXPECT_DOUBLE_EQ(rows[0].num("rksl"), 5);
    EXPECT_DOUBLE_EQ(rows[0].num("rkje"), 10);
    f.nonZeroOnly = true;
    params.clear();
    rows = db().query(statistics::openingEntriesSql(f, params), params);
    EXPECT_EQ(rows.size(), 1);
}

// ---------------------------------------------------------------- summary

class SummaryTest : public StatisticsTest {
protected:
    void SetUp() override
    {
        StatisticsTest::SetUp();
        addGoods(QStringLiteral("10000001"), QStringLiteral("铅笔"));
        pencilsBoughtAndSold(10);
        // Rubbers: 4 at 5 in January, nothing since.
        addGoods(QStringLiteral("10000002"), QStringLiteral("橡皮"));
        ledger({.flag = "cj",
                .date = QStringLiteral("2024-01-05"),
                .goods = QStringLiteral("10000002"),
                .qty = 4,
                .price = 5,
                .amount = 20,
                .gross = 20,
                .stock = 4,
                .average = 5});
    }
    Rows summary(bool atCost, bool periodOnly)
    {
        MovementFilter f = march();
        f.atCost = atCost;
        f.periodOnly = periodOnly;
        return statistics::movementSummary(db(), f, CurAdminName);
    }
    static const Row *goods(const Rows &rows, const char *sn)
    {
        for (const Row &r : rows)
            if (r.text("g_sn") == QLatin1String(sn))
                return &r;
        return nullptr;
    }
};

TEST_F(SummaryTest, AtCostOpeningPlusReceiptsLessIssuesIsTheClosing)
{
    const Rows rows = summary(true, true);
    ASSERT_EQ(rows.size(), 1);
    const Row &r = rows[0];
    const struct {
        const char *field;
        double want;
    } figures[] = {{"gl_kc", 10}, {"gl_kczje", 100}, {"rksl", 5},      {"rkzje", 50}, {"cksl", 3},
                   {"ckzje", 30}, {"glkc", 12},      {"glkczje", 120}, {"cesl", 0},   {"ceje", 0}};
    for (const auto &fig : figures)
        EXPECT_DOUBLE_EQ(r.num(fig.field), fig.want) << fig.field;
    // A goods first bought in the period opens at 0, not at nothing.
    addGoods(QStringLiteral("10000004"), QStringLiteral("卷尺"));
    ledger({.flag = "cj",
            .date = QStringLiteral("2024-03-07"),
            .goods = QStringLiteral("10000004"),
            .qty = 2,
            .price = 3,
            .amount = 6,
            .gross = 6,
            .stock = 2,
            .average = 3});
    const Row fresh = summary(true, true).last();
    EXPECT_FALSE(fresh.isNull("gl_kczje"));
    EXPECT_FALSE(fresh.isNull("ceje"));
    EXPECT_DOUBLE_EQ(fresh.num("ceje"), 0);
}

TEST_F(SummaryTest, AtSalePriceTheIssueValueIsTheSaleAmount)
{
    const Rows rows = summary(false, true);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_DOUBLE_EQ(rows[0].num("ckzje"), 45);
    EXPECT_DOUBLE_EQ(rows[0].num("cksl"), 3);
}

TEST_F(SummaryTest, AGoodsThatDidNotMoveIsListedOnlyOutsideThePeriodView)
{
    EXPECT_EQ(goods(summary(true, true), "10000002"), nullptr);
    const Rows all = summary(true, false);
    const Row *still = goods(all, "10000002");
    ASSERT_NE(still, nullptr);
    EXPECT_DOUBLE_EQ(still->num("gl_kc"), 4);
    EXPECT_DOUBLE_EQ(still->num("glkc"), 4);
    EXPECT_DOUBLE_EQ(still->num("gl_kczje"), 20);
    EXPECT_DOUBLE_EQ(still->num("glkczje"), 20);
    EXPECT_DOUBLE_EQ(still->num("rksl") + still->num("cksl"), 0);
}

TEST_F(SummaryTest, ANegativeSaleIsAReceiptAtBothValuations)
{
    ledger({.flag = "xs",
            .date = QStringLiteral("2024-03-12"),
            .qty = -2,
            .price = 15,
            .amount = -30,
            .gross = -30,
            .cost = 10,
            .totalCost = -20,
            .stock = 14,
            .average = 10});
    const Row atCost = summary(true, true)[0];
    EXPECT_DOUBLE_EQ(atCost.num("rksl"), 7);
    EXPECT_DOUBLE_EQ(atCost.num("rkzje"), 70);
    EXPECT_DOUBLE_EQ(atCost.num("ceje"), 0);
    const Row atSale = summary(false, true)[0];
    EXPECT_DOUBLE_EQ(atSale.num("rksl"), 7);
    EXPECT_DOUBLE_EQ(atSale.num("rkzje"), 80);
}

TEST_F(SummaryTest, TheBalanceIsTheHighestIdOfTheLatestDay)
{
    // Rows of one goods in the order they were posted: the latest day is the 25th, and of its
    // two rows the later posted one holds the balance.
    addGoods(QStringLiteral("10000003"), QStringLiteral("尺子"));
    const QString g = QStringLiteral("10000003");
    ledger({.flag = "cj", .date = QStringLiteral("2024-02-25"), .goods = g, .qty = 4, .stock = 4, .average = 1});
    ledger({.flag = "cj", .date = QStringLiteral("2024-02-20"), .goods = g, .qty = 4, .stock = 8, .average = 1});
    ledger({.flag = "cj", .date = QStringLiteral("2024-02-25"), .goods = g, .qty = 2, .stock = 6, .average = 1});
    ledger({.flag = "cj", .date = QStringLiteral("2024-02-20"), .goods = g, .qty = 1, .stock = 9, .average = 1});
    const Rows rows = summary(true, false);
    const Row *r = goods(rows, "10000003");
    ASSERT_NE(r, nullptr);
    EXPECT_DOUBLE_EQ(r->num("gl_kc"), 6);
    EXPECT_DOUBLE_EQ(r->num("glkc"), 6);
}

TEST_F(SummaryTest, TheDiscountGoodsCarriesValuesOnlyAndAnotherOperatorsRowsStay)
{
    ledger({.flag = "cj", .date = QStringLiteral("2024-03-05"), .goods = DiscountGoodsSn, .qty = 0, .amount = -0.5});
    db().insert(QStringLiteral("jxc_jxchz"), {{QStringLiteral("g_sn"), QStringLiteral("10000001")},
                                              {QStringLiteral("hz_rksl"), 99},
                                              {QStringLiteral("a_name"), QStringLiteral("other")}});
    const Rows rows = summary(true, true);
    const Row *d = goods(rows, "00000000");
    ASSERT_NE(d, nullptr);
    EXPECT_DOUBLE_EQ(d->num("rksl"), 0);
    EXPECT_DOUBLE_EQ(d->num("rkzje"), -0.5);
    EXPECT_DOUBLE_EQ(d->num("glkczje"), -0.5);
    EXPECT_DOUBLE_EQ(goods(rows, "10000001")->num("rksl"), 5);
    EXPECT_EQ(db().number(QStringLiteral("select count(*) from jxc_jxchz where a_name = 'other'")), 1);
}

} // namespace
