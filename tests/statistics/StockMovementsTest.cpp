// The purchase-sale-stock detail (one row per ledger row on its side, by kind, at sale price
// or cost), the opening entries and the summary per goods with its differences.
#include "StatisticsFixture.h"

#include "frame/DateRange.h"
#include "database/LikePattern.h"
#include "statistics/StockMovements.h"

namespace {

using statistics::MovementFilter;

// The bounds are compared with gl_kdrq as text. A plain "2024-03-31" as the end would lose
// "2024-03-31 23:59:30", since the longer text sorts after it, so the end comes from rangeEndText.
// The other fields keep their defaults, and the tests change them on the returned copy.
MovementFilter march()
{
    MovementFilter f;
    f.from = QStringLiteral("2024-03-01");
    f.to = rangeEndText(QDate(2024, 3, 31));
    return f;
}

// ---------------------------------------------------------------- detail kinds

struct KindCase {
    // The quantity is signed as in the ledger, while shownQty and the amounts are what the report
    // shows, without a sign. The label is UTF-8 text.
    const char *flag;
    double qty;
    const char *label;
    bool incoming;
    double price, shownQty, amount;        // at sale price
    double costPrice, costQty, costAmount; // at cost
};

// Each case runs as a test of its own with a new database, so the report can be expected to hold
// exactly one row.
class KindTest : public StatisticsTest, public ::testing::WithParamInterface<KindCase> {};

// A row of price 2, cost 1.5, with amounts that tell the columns apart: gl_je 5, gl_zje 7,
// gl_zcb 4.5, each signed as the quantity.
TEST_P(KindTest, ShowsTheRowOnItsSideWithItsLabelAndSigns)
{
    const KindCase &c = GetParam();
    // The amounts follow the sign of the quantity, so a case such as ct with -3 stores -5 and
    // shows that the report turns it into 5.
    const double s = c.qty < 0 ? -1 : 1;
    addGoods(QStringLiteral("10000001"), QStringLiteral("铅笔"));
    // Price times quantity would be 6, which is none of the stored amounts, so an amount worked
    // out from the price would fail as surely as one read from the wrong column.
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
        // Built anew for each valuation, because the SQL and its placeholder values are made
        // together and must match.
        Params params;
        const Rows rows = db().query(statistics::movementDetailSql(f, params), params);
        // Stops the test here when the count is wrong, since rows[0] below needs a row.
        ASSERT_EQ(rows.size(), 1);
        const Row &r = rows[0];
        EXPECT_EQ(r.text("dnote"), QString::fromUtf8(c.label));
        // The rk columns are the incoming side and the ck columns the outgoing one; the case
        // decides which three must be filled.
        const char *shown[] = {c.incoming ? "rkdj" : "ckdj", c.incoming ? "rksl" : "cksl",
                               c.incoming ? "rkje" : "ckje"};
        const char *other[] = {c.incoming ? "ckdj" : "rkdj", c.incoming ? "cksl" : "rksl",
                               c.incoming ? "ckje" : "rkje"};
        const double want[] = {atCost ? c.costPrice : c.price, atCost ? c.costQty : c.shownQty,
                               atCost ? c.costAmount : c.amount};
        // The opposite side must read 0, or the row would count both as a receipt and as an issue.
        for (int i = 0; i < 3; ++i) {
            EXPECT_DOUBLE_EQ(r.num(shown[i]), want[i]) << shown[i];
            EXPECT_DOUBLE_EQ(r.num(other[i]), 0) << other[i];
        }
    }
}

// For xs, pd, db, cf and kb the sign of the quantity picks the side and the label, whereas dh is
// an issue although its quantity is positive. An amount of 5 shows that gl_je is used, as for cj,
// ct, xs, xt and dh, and 7 that gl_zje is. Only xs and xt change with the valuation: at cost they
// show 1.5 and 4.5 in place of 2 and 5.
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
                             // The quantity is part of the name because one flag can appear with
                             // both signs, and names within a suite must be unique.
                             return caseName({QString::fromLatin1(i.param.flag), casePart(i.param.qty)});
                         });

// ---------------------------------------------------------------- detail filters

TEST_F(StatisticsTest, DetailKeepsTheWholeLastDayAndLeavesOutRowsOfNoKind)
{
    // The quantities differ from row to row, so the two that remain can be told apart by quantity
    // alone.
    addGoods(QStringLiteral("10000001"), QStringLiteral("铅笔"));
    ledger({.flag = "cj", .date = QStringLiteral("2024-02-29 23:59:59"), .qty = 1}); // before
    ledger({.flag = "cj", .date = QStringLiteral("2024-03-01"), .qty = 2});
    ledger({.flag = "cj", .date = QStringLiteral("2024-03-31 23:59:30"), .qty = 3}); // the end day's last minute
    ledger({.flag = "qc", .date = QStringLiteral("2024-03-10"), .qty = 0});          // an empty opening row
    ledger({.flag = "db", .date = QStringLiteral("2024-03-10"), .qty = 0});          // neither in nor out
    ledger({.flag = "cj", .date = QStringLiteral("2024-04-01"), .qty = 4});          // after
    Params params;
    // The rows are expected in date order, 1 March before 31 March.
    const Rows rows = db().query(statistics::movementDetailSql(march(), params), params);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_DOUBLE_EQ(rows[0].num("rksl"), 2);
    EXPECT_DOUBLE_EQ(rows[1].num("rksl"), 3);
}

// Three goods in two warehouses give six rows, one for each pair, so every expected count below is
// the number of matching goods times the number of matching warehouses.
TEST_F(StatisticsTest, DetailFiltersByGoodsTextCategoryWarehouseAndBinding)
{
    addGoods(QStringLiteral("10000001"), QStringLiteral("铅笔"), QStringLiteral("1000"));
    // Shares its first two characters with the first goods, so that the contained and the exact
    // text search give different counts, and lies in another category.
    addGoods(QStringLiteral("10000002"), QStringLiteral("铅笔_红"), QStringLiteral("2000"));
    addGoods(QStringLiteral("10000003"), QStringLiteral("橡皮"), QStringLiteral("1000"));
    // Each warehouse is bound to a different operator, so the binding filter can pick out one of
    // them.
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
    // Applies one change to a new March filter, so that no case inherits a setting from another.
    const auto with = [](auto change) {
        MovementFilter f = march();
        change(f);
        return f;
    };
    // The text finds two goods in two warehouses, so 4 rows, and a category of 2 finds the goods
    // of 2000. The operator 10000 finds nothing: those digits do occur in "100001,", but "10000,"
    // with its comma does not.
    const Case cases[] = {
        {"all", march(), 6},
        {"text", with([](MovementFilter &f) { f.goodsText = QStringLiteral("铅笔"); }), 4},
        // "_" stands for itself, not for any character.
        {"underscore", with([](MovementFilter &f) { f.goodsText = QStringLiteral("笔_"); }), 2},
        {"exact", with([](MovementFilter &f) {
             // As an exact text this no longer finds the second goods, whose name goes on after
             // it, so 2 rows remain of the 4.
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
        // The warehouse and the binding case both give 3 rows, so the count alone cannot show that
        // the right warehouse was chosen; the name can. QLatin1String compares the characters,
        // where == on the two char pointers would compare addresses.
        if (QLatin1String(c.name) == QLatin1String("binding"))
            for (const Row &r : rows)
                EXPECT_EQ(r.text("ck_name"), QStringLiteral("主仓库"));
    }
}

// The two opening rows lie outside March on either side and are still listed, while the purchase
// inside March is not: this list goes by kind and not by period.
TEST_F(StatisticsTest, OpeningEntriesOfAnyDateWithoutTheEmptyOnesOnRequest)
{
    addGoods(QStringLiteral("10000001"), QStringLiteral("铅笔"));
    // Only gross is given and amount stays 0, so the 10 expected in rkje has to come from gl_zje.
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
    // The same Params is used again, and values left from the first statement would no longer fit
    // the placeholders of the second.
    params.clear();
    rows = db().query(statistics::openingEntriesSql(f, params), params);
    // The row of quantity 0 drops out and the one of 5 stays.
    EXPECT_EQ(rows.size(), 1);
}

// ---------------------------------------------------------------- summary

class SummaryTest : public StatisticsTest {
protected:
    // The base SetUp has to run first, since it makes the database that the goods and rows go
    // into.
    void SetUp() override
    {
        StatisticsTest::SetUp();
        addGoods(QStringLiteral("10000001"), QStringLiteral("铅笔"));
        // A sale cost equal to the average of 10 leaves opening, movements and closing in
        // agreement, so the tests can expect differences of 0.
        pencilsBoughtAndSold(10);
        // Rubbers: 4 at 5 in January, nothing since.
        addGoods(QStringLiteral("10000002"), QStringLiteral("橡皮"));
        // Its balance of 4 worth 20 falls before the period and does not change in it, which makes
        // this the goods that only the full view lists.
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
    // Each call computes the summary again for the signed-in administrator, so a test can add rows
    // and call it once more to see their effect.
    Rows summary(bool atCost, bool periodOnly)
    {
        MovementFilter f = march();
        f.atCost = atCost;
        f.periodOnly = periodOnly;
        return statistics::movementSummary(db(), f, CurAdminName);
    }
    // The pointer refers into the given rows, so they must outlive it: keep the summary in a
    // variable before reading through the result. Returns nullptr when the goods is not listed,
    // which some tests expect.
    static const Row *goods(const Rows &rows, const char *sn)
    {
        for (const Row &r : rows)
            if (r.text("g_sn") == QLatin1String(sn))
                return &r;
        return nullptr;
    }
};

// In quantity 10 + 5 - 3 = 12, and in value 100 + 50 - 30 = 120, so both differences, cesl and
// ceje, are 0.
TEST_F(SummaryTest, AtCostOpeningPlusReceiptsLessIssuesIsTheClosing)
{
    const Rows rows = summary(true, true);
    // Only the pencils are listed, because the rubbers did not move in March and the period view
    // is asked for.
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
    // Read with last(), which relies on the goods 10000004 being listed after the pencils.
    const Row fresh = summary(true, true).last();
    // No ledger row precedes the period, so there is no opening balance to find. The field must
    // still hold a value, or the difference built from it would be empty too; here it is 0 + 6 - 6
    // = 0.
    EXPECT_FALSE(fresh.isNull("gl_kczje"));
    EXPECT_FALSE(fresh.isNull("ceje"));
    EXPECT_DOUBLE_EQ(fresh.num("ceje"), 0);
}

// The three pencils are worth 3 * 15 = 45 here and 30 at cost, while the quantity is the same
// under both valuations.
TEST_F(SummaryTest, AtSalePriceTheIssueValueIsTheSaleAmount)
{
    const Rows rows = summary(false, true);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_DOUBLE_EQ(rows[0].num("ckzje"), 45);
    EXPECT_DOUBLE_EQ(rows[0].num("cksl"), 3);
}

TEST_F(SummaryTest, AGoodsThatDidNotMoveIsListedOnlyOutsideThePeriodView)
{
    // Reading through this pointer would not be allowed, as the summary it points into is a
    // temporary; it is only compared with nullptr.
    EXPECT_EQ(goods(summary(true, true), "10000002"), nullptr);
    // Kept in a variable because still points into it.
    const Rows all = summary(true, false);
    const Row *still = goods(all, "10000002");
    ASSERT_NE(still, nullptr);
    // The January row is the latest both before the period and up to its end, so it serves as
    // opening and as closing balance.
    EXPECT_DOUBLE_EQ(still->num("gl_kc"), 4);
    EXPECT_DOUBLE_EQ(still->num("glkc"), 4);
    EXPECT_DOUBLE_EQ(still->num("gl_kczje"), 20);
    EXPECT_DOUBLE_EQ(still->num("glkczje"), 20);
    EXPECT_DOUBLE_EQ(still->num("rksl") + still->num("cksl"), 0);
}

TEST_F(SummaryTest, ANegativeSaleIsAReceiptAtBothValuations)
{
    // Two pencils come back, which raises the stock from 12 to 14 at an unchanged average.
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
    // The receipts are 5 bought and 2 returned. At cost their value is 50 + 20 = 70, and 100 + 70
    // - 30 equals the closing 140, so no difference arises.
    EXPECT_DOUBLE_EQ(atCost.num("rksl"), 7);
    EXPECT_DOUBLE_EQ(atCost.num("rkzje"), 70);
    EXPECT_DOUBLE_EQ(atCost.num("ceje"), 0);
    const Row atSale = summary(false, true)[0];
    EXPECT_DOUBLE_EQ(atSale.num("rksl"), 7);
    // At sale price the return counts with its sale amount, 50 + 30 = 80.
    EXPECT_DOUBLE_EQ(atSale.num("rkzje"), 80);
}

TEST_F(SummaryTest, TheBalanceIsTheHighestIdOfTheLatestDay)
{
    // Rows of one goods in the order they were posted: the latest day is the 25th, and of its
    // two rows the later posted one holds the balance.
    addGoods(QStringLiteral("10000003"), QStringLiteral("尺子"));
    const QString g = QStringLiteral("10000003");
    // The stock figures 4, 8, 6 and 9 are all different, so the result shows which row was taken.
    // The highest id alone would give 9, and the first row of the latest day 4.
    ledger({.flag = "cj", .date = QStringLiteral("2024-02-25"), .goods = g, .qty = 4, .stock = 4, .average = 1});
    ledger({.flag = "cj", .date = QStringLiteral("2024-02-20"), .goods = g, .qty = 4, .stock = 8, .average = 1});
    ledger({.flag = "cj", .date = QStringLiteral("2024-02-25"), .goods = g, .qty = 2, .stock = 6, .average = 1});
    ledger({.flag = "cj", .date = QStringLiteral("2024-02-20"), .goods = g, .qty = 1, .stock = 9, .average = 1});
    // Needs the view that is not limited to the period, because all four rows are from February.
    const Rows rows = summary(true, false);
    const Row *r = goods(rows, "10000003");
    ASSERT_NE(r, nullptr);
    // Nothing follows in March, so the same row is the opening and the closing balance.
    EXPECT_DOUBLE_EQ(r->num("gl_kc"), 6);
    EXPECT_DOUBLE_EQ(r->num("glkc"), 6);
}

TEST_F(SummaryTest, TheDiscountGoodsCarriesValuesOnlyAndAnotherOperatorsRowsStay)
{
    // The quantity is 0 and the amount negative, so the report has to keep the sign of the value
    // for this goods, where a purchase of others is counted without it.
    ledger({.flag = "cj", .date = QStringLiteral("2024-03-05"), .goods = DiscountGoodsSn, .qty = 0, .amount = -0.5});
    // A result row left by someone else. Its 99 must not be added to this operator's figures,
    // which stay at 5, and recomputing must not delete it.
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

// ---------------------------------------------------------------- summary against the statements it replaced

// The summary as three statements computed it before it was counted in the ledger's order (the
// figures summed by flag and sign, then the closing and opening balances), kept here as the
// reference the counted summary must give again.
void referenceSummaryRows(Database &db, const MovementFilter &f, const QString &op)
{
    // Results are kept by operator name, so only this operator's earlier rows are removed.
    db.exec(QStringLiteral("delete from jxc_jxchz where a_name = ?"), {op});
    // Returns the conditions and appends their values to params in the same order. Placeholders
    // are bound by position, so it must be called just when the values before it have been added.
    // Both calls below pass false for withCategory, so the category does not narrow the rows
    // written here.
    const auto goodsConditions = [&f](bool withCategory, Params &params) {
        QString sql;
        if (!f.goodsText.isEmpty()) {
            QStringList parts;
            for (const char *column : {"g.g_sn", "g.g_jm", "g.g_name", "g.gg_name"}) {
                // The exact form ignores case by lowering both sides; either form adds the text
                // once for each of the four columns.
                if (f.exact) {
                    parts << QStringLiteral("lower(") + QLatin1String(column) + QStringLiteral(") = lower(?)");
                    params << f.goodsText;
                } else {
                    parts << QLatin1String(column) + QStringLiteral(" like ? escape '\\'");
                    params << LikeContains(f.goodsText);
                }
            }
            // The brackets keep the alternatives together, as the conditions around them are
            // joined with and.
            sql += QStringLiteral(" and (") + parts.join(QStringLiteral(" or ")) + QLatin1Char(')');
        }
        if (withCategory && !f.categorySn.isEmpty()) {
            sql += QStringLiteral(" and g.gc_sn like ? escape '\\'");
            params << LikeContains(f.categorySn).mid(1);
        }
        // A chosen warehouse takes precedence, and the binding is looked at only when none is
        // chosen.
        if (!f.warehouseSn.isEmpty()) {
            sql += QStringLiteral(" and c.ck_sn = ?");
            params << f.warehouseSn;
        } else if (!f.boundOperator.isEmpty()) {
            sql += QStringLiteral(" and c.ck_asn like ? escape '\\'");
            // The added comma closes the code, so operator 10000 is not found in "100001,".
            params << LikeContains(f.boundOperator + QLatin1Char(','));
        }
        return sql;
    };
    // In these conditions m.f is the flag and m.sg the sign of the quantity. An xt row is a return
    // whatever its sign, an xs row only when negative.
    const QString customerReturn = QStringLiteral("(m.f = 'xt' or (m.f = 'xs' and m.sg < 0))");
    // The first list counts as receipts with either sign; db, cf, kb and bh only when the quantity
    // is positive.
    const QString receipt = QStringLiteral("(m.f in ('cj', 'lt', 'sc', 'jg', 'ws', 'by', 'hh') "
                                           "or (m.f in ('db', 'cf', 'kb', 'bh') and m.sg > 0))");
    // These are summed with their sign, unlike the other receipts, so an opening row of -1 lowers
    // the received quantity. A count of 0 belongs here too and may still carry a value.
    const QString gain = QStringLiteral("((m.f = 'pd' and m.sg >= 0) or m.f = 'qc')");
    const QString issue =
        QStringLiteral("(m.f in ('ct', 'ly', 'st', 'pl', 'wp', 'bs', 'wt', 'dh', 'bf', 'jh') "
                       "or (m.f in ('db', 'pd', 'cf', 'kb') and m.sg < 0)")
        + (f.atCost ? QStringLiteral(" or (m.f = 'bh' and m.sg < 0) or m.f = 'xh')") : QStringLiteral(")"));
    const QString sale = QStringLiteral("(m.f = 'xs' and m.sg > 0)");
    // Only sales and customer returns use this value; the other kinds take gl_je under both
    // valuations.
    const QString value = f.atCost ? QStringLiteral("m.azcb") : QStringLiteral("m.aje");
    // Tested first in each sum, so that the discount goods never reaches the rules for ordinary
    // goods.
    const QString d = QStringLiteral("m.g_sn = '00000000'");
    // In the order of the placeholders: the operator stands in the outer select list, ahead of the
    // dates in the inner query.
    Params params{op, f.from, f.to};
    // The inner query adds up the ledger by goods, warehouse, flag and sign, and the outer one
    // sorts those groups into receipts and issues. For the pencils at cost, the cj group gives 5
    // worth 50 received and the xs group 3 worth 30 issued. hz_glkczje is filled here for the
    // discount goods alone, as it has no stock balance to read.
    QString sql =
        QStringLiteral("insert into jxc_jxchz (g_sn, ck_sn, hz_rksl, hz_rkzje, hz_cksl, hz_ckzje, hz_glkczje, a_name) "
                       "select m.g_sn, m.ck_sn, sum(case when ")
        + d + QStringLiteral(" then 0 when ") + receipt + QStringLiteral(" or ") + customerReturn
        + QStringLiteral(" then m.asl when ") + gain + QStringLiteral(" then m.sl else 0 end), sum(case when ") + d
        + QStringLiteral(" then (case when m.f = 'cj' then m.je else 0 end) when ") + receipt
        + QStringLiteral(" then m.aje when ") + customerReturn + QStringLiteral(" then ") + value
        + QStringLiteral(" when ") + gain + QStringLiteral(" then m.je else 0 end), sum(case when ") + d
        + QStringLiteral(" then 0 when ") + issue + QStringLiteral(" or ") + sale
        + QStringLiteral(" then m.asl else 0 end), sum(case when ") + d
        + QStringLiteral(" then (case when m.f = 'xs' then m.je else 0 end) when ") + issue
        + QStringLiteral(" then m.aje when ") + sale + QStringLiteral(" then ") + value
        + QStringLiteral(" else 0 end), sum(case when m.g_sn <> '00000000' then 0 when m.f = 'cj' then m.je "
                         "when m.f = 'xs' then m.aje else 0 end), ? from (select l.g_sn, l.ck_sn, l.gl_flag f, "
                         "case when l.gl_sl > 0 then 1 when l.gl_sl < 0 then -1 else 0 end sg, sum(l.gl_sl) sl, "
                         "sum(abs(l.gl_sl)) asl, sum(l.gl_je) je, sum(abs(l.gl_je)) aje, ")
        + (f.atCost ? QStringLiteral("sum(abs(l.gl_zcb))") : QStringLiteral("0"))
        + QStringLiteral(" azcb from jxc_goods g cross join jxc_ckxx c cross join jxc_goodslist l "
                         "where l.g_sn = g.g_sn and l.ck_sn = c.ck_sn and l.gl_kdrq >= ? and l.gl_kdrq <= ?")
        + goodsConditions(false, params)
        + QStringLiteral(" group by l.g_sn, l.ck_sn, l.gl_flag, sg) m group by m.g_sn, m.ck_sn");
    db.exec(sql, params);
    // The closing has to be written before the opening: in the period view the opening is limited
    // to goods that already have rows in the result table.
    for (const bool closing : {true, false}) {
        QString bounds;
        Params boundParams;
        if (closing) {
            // In the period view the closing row must also lie in the period, so a goods and
            // warehouse without movement there get no closing balance.
            bounds = QStringLiteral(" and x.gl_kdrq <= ?");
            boundParams << f.to;
            if (f.periodOnly) {
                bounds += QStringLiteral(" and x.gl_kdrq >= ?");
                boundParams << f.from;
            }
        } else {
            // Strictly before the first day, so that a row dated on that day counts as a movement
            // and not as opening.
            bounds = QStringLiteral(" and x.gl_kdrq < ?");
            boundParams << f.from;
        }
        // Reads one column of the latest ledger row of a goods in a warehouse, by date and then by
        // id. The three calls share bounds and order, so the id, the stock and its value come from
        // the same row.
        const auto latest = [&bounds](const char *column) {
            return QStringLiteral("(select x.") + QLatin1String(column)
                   + QStringLiteral(" from jxc_goodslist x where x.g_sn = g.g_sn and x.ck_sn = c.ck_sn") + bounds
                   + QStringLiteral(" order by x.gl_kdrq desc, x.id desc limit 1)");
        };
        params = {op};
        // The date bounds stand in each of the three subselects, so their values are repeated
        // three times, after the operator and before the goods conditions.
        for (int i = 0; i < 3; ++i)
            params += boundParams;
        // The discount goods is left out, as its closing value was written with the movements.
        // Opening and closing go into rows of their own, so one goods can have several rows for
        // the reader to bring together.
        sql = QStringLiteral("insert into jxc_jxchz (g_sn, ck_sn, ")
              + (closing ? QStringLiteral("hz_glkc, hz_glkczje") : QStringLiteral("hz_kc, hz_kczje"))
              + QStringLiteral(", a_name) select p.g_sn, p.ck_sn, p.kc, p.kczje, ? from (select g.g_sn, ")
              + (closing ? QStringLiteral("c.ck_sn") : QStringLiteral("''")) + QStringLiteral(" ck_sn, ") + latest("id")
              + QStringLiteral(" rid, ") + latest("gl_kc") + QStringLiteral(" kc, ") + latest("gl_kczje")
              + QStringLiteral(" kczje from jxc_goods g cross join jxc_ckxx c where g.g_sn <> '00000000'")
              + goodsConditions(false, params);
        // Keeps the opening of every warehouse for a goods that moved in any of those selected,
        // even where the warehouse itself had no movement.
        if (!closing && f.periodOnly) {
            sql += QStringLiteral(" and g.g_sn in (select h.g_sn from jxc_jxchz h where h.a_name = ?)");
            params << op;
        }
        // A pair without a ledger row in the bounds is dropped. The test is on the id because the
        // stock itself can be null in a row that does exist.
        db.exec(sql + QStringLiteral(") p where p.rid is not null"), params);
    }
}

// Goods keyed in either case, kinds of every sort in either case, rows on the first day, on the
// last second of the last day and just outside, a warehouse with only an opening, the discount
// goods, a row of no kind and rows without amounts.
TEST_F(SummaryTest, GivesWhatTheStatementsItReplacedGave)
{
    // The goods is stored in lower case, while every third ledger row below spells it AB01, so
    // both spellings have to come together as one goods.
    addGoods(QStringLiteral("ab01"), QStringLiteral("刀"), QStringLiteral("2000"));
    addGoods(QStringLiteral("10000003"), QStringLiteral("尺子_红"), QStringLiteral("2000"));
    // Flag and signed quantity. Kinds that depend on the sign appear with both signs, pd also with
    // 0, and zz belongs to no kind.
    const char *kinds[][2] = {{"qc", "3"},  {"CJ", "4"},  {"ct", "-1"}, {"xs", "2"},  {"Xs", "-1"}, {"xt", "-1"},
                              {"pd", "2"},  {"pd", "0"},  {"PD", "-2"}, {"db", "3"},  {"db", "-3"}, {"bs", "-1"},
                              {"by", "1"},  {"cf", "-2"}, {"cf", "2"},  {"kb", "-1"}, {"kb", "1"},  {"dh", "1"},
                              {"bh", "2"},  {"bh", "-2"}, {"xh", "1"},  {"lt", "1"},  {"sc", "1"},  {"jg", "1"},
                              {"ws", "1"},  {"hh", "1"},  {"ly", "1"},  {"st", "-1"}, {"pl", "-1"}, {"wp", "-1"},
                              {"wt", "-1"}, {"bf", "1"},  {"jh", "1"},  {"zz", "5"},  {"qc", "-1"}};
    int i = 0;
    for (const auto &k : kinds) {
        const double q = QByteArray(k[1]).toDouble();
        const double s = q < 0 ? -1 : 1;
        const QString goods = i % 3 == 0 ? QStringLiteral("AB01") : QStringLiteral("ab01");
        // The days run from 01 to 31 and start again, so the row at i = 31 is dated 1 March
        // although it is posted after the others. Ids and dates therefore do not run in step.
        const QString day = QStringLiteral("2024-03-%1").arg(1 + i % 31, 2, 10, QLatin1Char('0'));
        // Every seventh row falls on the last second of the period. The three amounts differ
        // within a row and grow with i, so a row put into the wrong column or left out changes a
        // total.
        ledger({.flag = QString::fromLatin1(k[0]),
                .date = i % 7 == 6 ? QStringLiteral("2024-03-31 23:59:59") : day,
                .goods = goods,
                .warehouse = i % 2 ? QStringLiteral("100002") : QStringLiteral("100001"),
                .qty = q,
                .price = 1.1 + i,
                .amount = (1.3 + i) * s,
                .gross = (1.7 + i) * s,
                .cost = 0.9 + i,
                .totalCost = (0.7 + i) * s,
                .stock = 20.0 + i,
                .average = 1.25 + i * 0.1});
        ++i;
    }
    const QString knife = QStringLiteral("ab01");
    // One second before the period, so it supplies the opening balance of 7 worth 21 and must not
    // count as a receipt.
    ledger({.flag = "cj",
            .date = QStringLiteral("2024-02-29 23:59:59"),
            .goods = knife,
            .qty = 2,
            .stock = 7,
            .average = 3});
    // The day after the period. Were it taken in, its stock of 99 would show up as the closing
    // balance.
    ledger({.flag = "cj", .date = QStringLiteral("2024-04-01"), .goods = knife, .qty = 9, .stock = 99, .average = 4});
    // Rulers: an opening in the second warehouse, a move in the first only.
    const QString ruler = QStringLiteral("10000003");
    // Opens with 6 worth 15 and does not move. In the period view this warehouse adds to the
    // opening but has no closing balance; in the full view it has both.
    ledger({.flag = "qc",
            .date = QStringLiteral("2023-12-31"),
            .goods = ruler,
            .warehouse = QStringLiteral("100002"),
            .qty = 6,
            .stock = 6,
            .average = 2.5});
    // Leaves a negative stock, -1 at 2, so a balance below 0 has to come through with its sign.
    ledger({.flag = "xs",
            .date = QStringLiteral("2024-03-31 23:59:59"),
            .goods = ruler,
            .qty = 1,
            .amount = 3,
            .totalCost = 2,
            .stock = -1,
            .average = 2});
    // With the row below, the discount goods gets -0.2 received and -0.3 issued. The reference
    // adds the purchase with its sign and the sale without, so its closing value is -0.2 + 0.3 =
    // 0.1.
    ledger({.flag = "xs", .date = QStringLiteral("2024-03-02"), .goods = DiscountGoodsSn, .amount = -0.3});
    ledger({.flag = "cj", .date = QStringLiteral("2024-03-03"), .goods = DiscountGoodsSn, .amount = -0.2});
    // Sales posted last but dated early in the period, one of them without its cost: the costs
    // are read by id, whatever the order of the ids and dates.
    for (const double cost : {4.5, 0.0})
        ledger({.flag = "xs",
                .date = QStringLiteral("2024-03-01"),
                .goods = knife,
                .qty = 1,
                .amount = 6,
                .totalCost = cost,
                .stock = 1,
                .average = 4});
    // Takes the cost from the sale posted last. The Entry fields are plain doubles and cannot
    // express a null, so it is set in the table afterwards.
    db().exec(QStringLiteral("update jxc_goodslist_data set gl_zcb = null where id = (select max(id) from "
                             "jxc_goodslist_data)"));
    // Here a movement loses its amount and its balance, which both computations have to treat
    // alike.
    db().exec(QStringLiteral("update jxc_goodslist_run set gl_je = null, gl_kc = null where gl_flag = 'bs'"));
    bindWarehouse(QStringLiteral("100002"), QStringLiteral("100009,"));

    const auto with = [](auto change) {
        MovementFilter f = march();
        change(f);
        return f;
    };
    // Each filter is used under both valuations and both views. In noRows nothing moves, but the
    // full view still has balances from before. In reversed the period ends before it begins, so
    // no row is a movement, while the opening is read up to 20 March and the closing up to the
    // 10th.
    const struct {
        const char *name;
        MovementFilter f;
    } cases[] = {
        {"march", march()},
        {"text", with([](MovementFilter &f) { f.goodsText = QStringLiteral("AB"); })},
        {"exact", with([](MovementFilter &f) {
             f.goodsText = QStringLiteral("AB01");
             f.exact = true;
         })},
        {"category", with([](MovementFilter &f) { f.categorySn = QStringLiteral("2"); })},
        {"warehouse", with([](MovementFilter &f) { f.warehouseSn = QStringLiteral("100002"); })},
        {"binding", with([](MovementFilter &f) { f.boundOperator = QStringLiteral("100009"); })},
        {"lastDay", with([](MovementFilter &f) { f.from = QStringLiteral("2024-03-31"); })},
        {"noRows", with([](MovementFilter &f) {
             f.from = QStringLiteral("2025-01-01");
             f.to = QStringLiteral("2025-01-31 23:59:59");
         })},
        {"reversed", with([](MovementFilter &f) {
             f.from = QStringLiteral("2024-03-20");
             f.to = QStringLiteral("2024-03-10 23:59:59");
         })},
    };
    // Reads the stored result rows through the production query, so the reference and the summary
    // are compared in the same shape and differ only in how the rows were computed.
    const auto read = [this](const MovementFilter &f) {
        Params params;
        const QString sql = statistics::summaryResultSql(f, CurAdminName, params);
        return db().query(sql, params);
    };
    for (const auto &c : cases)
        for (const bool atCost : {false, true})
            for (const bool periodOnly : {true, false}) {
                // With this many combinations, a failure would not otherwise show which filter,
                // valuation and view it belongs to.
                SCOPED_TRACE(QStringLiteral("%1 %2 %3")
                                 .arg(QLatin1String(c.name),
                                      atCost ? QStringLiteral("at cost") : QStringLiteral("sale"),
                                      periodOnly ? QStringLiteral("period") : QStringLiteral("all"))
                                 .toStdString());
                MovementFilter f = c.f;
                f.atCost = atCost;
                f.periodOnly = periodOnly;
                Rows want;
                {
                    // The reference rows are read while this transaction is open, and the block
                    // ends it before the summary writes its own rows for the same operator.
                    Transaction tx(db());
                    referenceSummaryRows(db(), f, CurAdminName);
                    want = read(f);
                }
                const Rows got = statistics::movementSummary(db(), f, CurAdminName);
                // Stops on a different number of rows, since the loop uses one index for both
                // results.
                ASSERT_EQ(got.size(), want.size());
                for (int r = 0; r < got.size(); ++r) {
                    // Case is ignored because the ledger spells the same goods in two ways, and
                    // either spelling may end up in the result.
                    EXPECT_EQ(got[r].text("g_sn").toLower(), want[r].text("g_sn").toLower());
                    // The figures are compared by position under a small tolerance: the two ways
                    // add the same doubles in a different order, which can change the last digits.
                    for (int col = 6; col < want[r].columnCount(); ++col)
                        EXPECT_NEAR(got[r].value(col).toDouble(), want[r].value(col).toDouble(), 1e-9)
                            << want[r].text("g_sn").toStdString() << " " << want[r].columnName(col).toStdString();
                }
            }
}

} // namespace
