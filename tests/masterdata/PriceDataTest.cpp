// Price management's data functions: the change description, saving an adjustment, item
// discounts and the two price tables by customer class.
#include "PriceFixture.h"

#include "masterdata/PriceData.h"

#include <cmath>
#include <limits>

using prices::PriceFields;

namespace {

// Checks the price functions in three groups. The description tests compare two PriceFields values
// in memory and need no database; the adjustment tests save through the database and read back the
// goods row and the log; the table tests fill the operator's temporary rows and look at the one of
// a customer class. This function gives the first group and the refusal checks their common start:
// purchase price 6, sale price 10 and rate 1, to which a case applies its own change.
PriceFields plainGoods()
{
    PriceFields f;
    f.purchasePrice = 6;
    f.salePrice = 10;
    f.discountRate = 1;
    return f;
}

// One change and its exact log text. The function may edit both states, since switching something
// off needs an old state that had it on. An empty itemDiscount means that no item discount is
// given, an empty want that nothing is described.
struct DescriptionCase {
    const char *name;
    std::function<void(PriceFields &old, PriceFields &now)> change;
    const char *itemDiscount;
    const char *want;
};

class ChangeDescriptionTest : public ::testing::TestWithParam<DescriptionCase> {};

TEST_P(ChangeDescriptionTest, NamesWhatChangedInTheLogsWords)
{
    // Both states start out equal, so only what the case alters can appear in the text.
    PriceFields old = plainGoods(), now = plainGoods();
    GetParam().change(old, now);
    EXPECT_EQ(prices::changeDescription(old, now, QString::fromUtf8(GetParam().itemDiscount)),
              QString::fromUtf8(GetParam().want));
}

// Sets the flag together with both prices, in the order special price, member price.
void special(PriceFields &f, double tj, double hyj)
{
    f.special = true;
    f.specialPrice = tj;
    f.memberPrice = hyj;
}

// The wanted texts fix order and punctuation as well as wording. Each part ends in a semicolon,
// the period in a full stop, and the parts follow one another without a space. An item discount
// comes first and has no separator after it, so "0.8" runs straight into the sale price part.
INSTANTIATE_TEST_SUITE_P(
    Changes, ChangeDescriptionTest,
    ::testing::Values(DescriptionCase{"SalePriceOnly", [](PriceFields &, PriceFields &n) { n.salePrice = 12; }, "",
                                      R"("预设售价"由"10"调为"12";)"},
                      DescriptionCase{"PurchasePriceAndRate",
                                      [](PriceFields &, PriceFields &n) {
                                          // The purchase price is named before the rate, and the
                                          // numbers appear without padding zeros, as "6.5" and
                                          // "0.95".
                                          n.purchasePrice = 6.5;
                                          n.discountRate = 0.95;
                                      },
                                      "", R"("预设进价"由"6"调为"6.5";"折扣率"由"1"调为"0.95";)"},
                      DescriptionCase{"SpecialOn", [](PriceFields &, PriceFields &n) { special(n, 8, 7.5); }, "",
                                      R"(调为"特价商品";"商品特价"由"0"调为"8";"会员价"由"0"调为"7.5";)"},
                      DescriptionCase{"SpecialOff", [](PriceFields &o, PriceFields &) { special(o, 8, 7.5); }, "",
                                      R"(调为"非特价商品";)"},
                      DescriptionCase{"SpecialPriceWhileFlagStays",
                                      [](PriceFields &o, PriceFields &n) {
                                          // The special prices differ here, 8 against 7 and 7.5
                                          // against 6, yet the text is empty: they are described
                                          // when the flag is switched on, not while it stays on.
                                          special(o, 8, 7.5);
                                          special(n, 7, 6);
                                      },
                                      "", ""},
                      DescriptionCase{"MemberDayFlag", [](PriceFields &, PriceFields &n) { n.memberDay = true; }, "",
                                      ""},
                      DescriptionCase{"Disabled", [](PriceFields &, PriceFields &n) { n.disabled = true; }, "",
                                      R"(由"使用"调为"停止使用";)"},
                      DescriptionCase{"InUseAgain", [](PriceFields &o, PriceFields &) { o.disabled = true; }, "",
                                      R"(由"停止使用"调为"使用";)"},
                      DescriptionCase{"PeriodOn",
                                      [](PriceFields &o, PriceFields &n) {
                                          // Both states are special at the same price, so the
                                          // period is the only difference left to describe.
                                          special(o, 8, 0);
                                          special(n, 8, 0);
                                          n.period = true;
                                          n.start = QStringLiteral("2026-12-01 00:00:00");
                                          n.end = QStringLiteral("2026-12-31 23:59:00");
                                      },
                                      "", R"(调为"有特价期限";期限从"2026-12-01 00:00:00"至"2026-12-31 23:59:00".)"},
                      DescriptionCase{"PeriodOff",
                                      [](PriceFields &o, PriceFields &n) {
                                          // Ending a period names no dates, unlike starting one.
                                          special(o, 8, 0);
                                          o.period = true;
                                          special(n, 8, 0);
                                      },
                                      "", R"(调为"无特价期限";)"},
                      DescriptionCase{"ItemDiscountFirst", [](PriceFields &, PriceFields &n) { n.salePrice = 12; },
                                      "0.8", R"(商品单项打折，单项折扣调整为：0.8"预设售价"由"10"调为"12";)"},
                      DescriptionCase{"Nothing", [](PriceFields &, PriceFields &) {}, "", ""}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace

class AdjustmentTest : public PriceTest {
protected:
    int logRows() { return count(QStringLiteral("select count(*) from jxc_sptjb")); }
};

TEST_F(AdjustmentTest, SavingWithoutAChangeWritesTheGoodsRowButNoLogRow)
{
    // Moves both columns away from 6 beforehand, so finding 6 in them afterwards proves that the
    // goods row was written although nothing was logged.
    db().exec(QStringLiteral("update jxc_goods set g_scjj = 5, g_pjjj = 4.5 where g_sn = ?"), {PricedGoods});
    PriceFields f = *prices::storedPrices(db(), PricedGoods);
    prices::saveAdjustment(db(), PricedGoods, f, QString(), CurAdminName);
    EXPECT_EQ(logRows(), 0);
    EXPECT_EQ(goodsField(QStringLiteral("g_scjj")), QStringLiteral("6"));
    EXPECT_EQ(goodsField(QStringLiteral("g_pjjj")), QStringLiteral("6"));
}

TEST_F(AdjustmentTest, AChangeIsLoggedOnceWithDateAndOperatorAndSpecialPricesFollowTheFlag)
{
    PriceFields f = *prices::storedPrices(db(), PricedGoods);
    f.salePrice = 12;
    f.special = true;
    f.specialPrice = 0;
    f.memberPrice = 5; // one special price above 0 is enough
    f.period = true;
    f.start = QStringLiteral("2026-12-01 00:00:00");
    f.end = QStringLiteral("2026-12-31 23:59:00");
    // The refusal check is a separate call, made here before the save.
    ASSERT_EQ(prices::adjustmentRefusal(f), QString());
    // The date is passed in, so the logged day does not depend on when the test runs.
    prices::saveAdjustment(db(), PricedGoods, f, QString(), CurAdminName, QDate(2026, 12, 16));
    const auto log = db().one(QStringLiteral("select * from jxc_sptjb"));
    ASSERT_TRUE(log);
    EXPECT_EQ(logRows(), 1);
    EXPECT_EQ(log->text(QStringLiteral("g_sn")), PricedGoods);
    EXPECT_EQ(log->text(QStringLiteral("tj_rq")), QStringLiteral("2026-12-16"));
    EXPECT_EQ(log->text(QStringLiteral("a_name")), QStringLiteral("admin"));
    // The special price stays at 0 and is therefore not mentioned; only the member price, from 0
    // to 5, follows the flag.
    EXPECT_EQ(log->text(QStringLiteral("tj_nr")),
              QStringLiteral(R"("预设售价"由"10"调为"12";调为"特价商品";"会员价"由"0"调为"5";)"
                             R"(调为"有特价期限";期限从"2026-12-01 00:00:00"至"2026-12-31 23:59:00".)"));
    EXPECT_EQ(goodsField(QStringLiteral("g_ks")), QStringLiteral("2026-12-01 00:00:00"));

    // Unticking the special flag stores both special prices as 0 and drops the period.
    f.special = false;
    // Only the flag is cleared: f still holds the member price 5, the period and its dates, so the
    // zeros and the null date below come from the save itself.
    prices::saveAdjustment(db(), PricedGoods, f, QString(), CurAdminName);
    EXPECT_EQ(goodsField(QStringLiteral("g_tj")), QStringLiteral("0"));
    EXPECT_EQ(goodsField(QStringLiteral("g_hyj")), QStringLiteral("0"));
    EXPECT_EQ(goodsField(QStringLiteral("g_tjqx")), QStringLiteral("False"));
    EXPECT_TRUE(db().one(QStringLiteral("select g_js from jxc_goods where g_sn = ?"), {PricedGoods})
                    ->isNull(QStringLiteral("g_js")));
    // Newest first, since the log now holds two rows and the text of the latest is wanted.
    EXPECT_EQ(db().text(QStringLiteral("select tj_nr from jxc_sptjb order by id desc")),
              QStringLiteral(R"(调为"非特价商品";调为"无特价期限";)"));
}

TEST_F(AdjustmentTest, ALongDescriptionKeepsItsFirst255Characters)
{
    PriceFields f = *prices::storedPrices(db(), PricedGoods);
    f.salePrice = 12;
    // The 300 nines stand in for an item discount, only to make the description too long.
    prices::saveAdjustment(db(), PricedGoods, f, QString(300, QLatin1Char('9')), CurAdminName);
    // The introduction takes 15 characters, which leaves 255 - 15 = 240 nines; the sale price part
    // that would follow is cut off entirely. The limit counts characters, not bytes.
    EXPECT_EQ(db().text(QStringLiteral("select tj_nr from jxc_sptjb")),
              QStringLiteral("商品单项打折，单项折扣调整为：") + QString(255 - 15, QLatin1Char('9')));
}

TEST_F(AdjustmentTest, RefusalsOfTheSave)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Each call starts from fresh plain goods, so a refusal has just the one change as its cause.
    const auto refusal = [](std::function<void(PriceFields &)> change) {
        PriceFields f = plainGoods();
        change(f);
        return prices::adjustmentRefusal(f);
    };
    const QString badNumber = QStringLiteral("输入的数值不正确，请重新输入！");
    EXPECT_EQ(refusal([nan](PriceFields &f) { f.salePrice = nan; }), badNumber);
    EXPECT_EQ(refusal([inf](PriceFields &f) { f.purchasePrice = inf; }), badNumber);
    // The number is finite but still refused, so the check has an upper limit as well.
    EXPECT_EQ(refusal([](PriceFields &f) { f.salePrice = 1e21; }), badNumber);
    // Text that is no number becomes NaN, which the refusal above then reports; a blank entry
    // counts as 0.
    EXPECT_TRUE(std::isnan(prices::typedValue(QStringLiteral("12x"))));
    EXPECT_EQ(prices::typedValue(QStringLiteral(" ")), 0);
    EXPECT_EQ(refusal([](PriceFields &f) { f.discountRate = 0; }), QStringLiteral("商品折扣必须大于0！"));
    // Refused because neither special price is above 0; with a member price of 5 the next case
    // passes, although the special price is again 0.
    EXPECT_EQ(refusal([](PriceFields &f) { special(f, 0, -1); }), QStringLiteral("商品特价不能为0或负数！"));
    EXPECT_EQ(refusal([](PriceFields &f) { special(f, 0, 5); }), QString());
}

TEST_F(AdjustmentTest, AnItemDiscountReplacesThePairsRowAndNothingRemovesIt)
{
    EXPECT_EQ(prices::itemDiscountRefusal(0), QStringLiteral("单项折扣必须大于0！"));
    EXPECT_EQ(prices::itemDiscountRefusal(-0.5), QStringLiteral("单项折扣必须大于0！"));
    EXPECT_EQ(prices::itemDiscountRefusal(std::numeric_limits<double>::infinity()),
              QStringLiteral("输入的数值不正确，请重新输入！"));
    // A row belongs to a pair of goods and customer. The second call for the same pair replaces
    // 0.9 by 0.8, and the empty customer code forms a pair of its own, so three calls leave two
    // rows.
    prices::setItemDiscount(db(), PricedGoods, QStringLiteral("200001"), 0.9);
    prices::setItemDiscount(db(), PricedGoods, QStringLiteral("200001"), 0.8);
    prices::setItemDiscount(db(), PricedGoods, QString(), 0.7);
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_dxdz")), 2);
    EXPECT_EQ(prices::itemDiscount(db(), PricedGoods, QStringLiteral("200001")), 0.8);
    EXPECT_EQ(prices::itemDiscount(db(), PricedGoods, QString()), 0.7);
    // Passing no value deletes the row of this pair; the one with the empty customer code stays.
    prices::setItemDiscount(db(), PricedGoods, QStringLiteral("200001"), std::nullopt);
    EXPECT_FALSE(prices::itemDiscount(db(), PricedGoods, QStringLiteral("200001")).has_value());
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_dxdz")), 1);
}

// ---------------------------------------------------------------- the two price tables

namespace {

enum class Table { Register, ItemDialog };
struct ClassCase {
    const char *name;
    Table table;
    bool special; // g_tjsp with g_tj 7, g_hyj 0 (and a period long past)
    const char *className;
    const char *itemText; // 单项折扣
    double classRate;     // 顾客折扣
    double finalRate;     // 最终折扣
    const char *specialText;
    double finalPrice;
};

// PriceTest already brings the test base class, so the parameter comes in through
// WithParamInterface; TestWithParam would add that base a second time.
class PriceTableTest : public PriceTest, public ::testing::WithParamInterface<ClassCase> {};

TEST_P(PriceTableTest, ClassRowShowsThePriceTheClassGets)
{
    const ClassCase &c = GetParam();
    // The empty customer code stands for ordinary customers: their row shows 0.8, the other
    // classes show "无".
    prices::setItemDiscount(db(), PricedGoods, QString(), 0.8);
    // The period ended in 2020, yet the expected rows still apply the special price, so these
    // tables do not look at the dates.
    if (c.special)
        db().exec(QStringLiteral("update jxc_goods set g_tjsp = 1, g_tj = 7, g_hyj = 0, g_tjqx = 1, "
                                 "g_ks = '2020-01-01 00:00:00', g_js = '2020-01-31 23:59:00' where g_sn = ?"),
                  {PricedGoods});
    if (c.table == Table::Register)
        prices::fillPriceDetail(db(), PricedGoods, CurAdminName);
    else
        prices::fillItemDiscountRows(db(), PricedGoods, CurAdminName);
    const Row r = classRow(QString::fromUtf8(c.className));
    EXPECT_EQ(r.text(QStringLiteral("sp_dxdz")), QString::fromUtf8(c.itemText));
    EXPECT_DOUBLE_EQ(r.num(QStringLiteral("sp_zk")), c.classRate);
    EXPECT_DOUBLE_EQ(r.num(QStringLiteral("sp_zzzk")), c.finalRate);
    EXPECT_DOUBLE_EQ(r.num(QStringLiteral("sp_zzdj")), c.finalPrice);
    // The item dialog's cases leave specialText empty, as this column is compared for the register
    // alone.
    if (c.table == Table::Register)
        EXPECT_EQ(r.text(QStringLiteral("sp_tjsp")), QString::fromUtf8(c.specialText));
}

// The prices follow from a sale price of 10: 10 × 0.8 = 8 by item discount and 10 × 0.9 = 9 by
// level rate. For a class rate of 1 the register takes 0.95 and shows 9.5, while the dialog keeps
// 1 and shows 10. On special goods ordinary customers pay 7 at a final rate of 1, so their 0.8 is
// not applied; with a member price of 0 the levels keep their usual prices and show "否".
INSTANTIATE_TEST_SUITE_P(
    Classes, PriceTableTest,
    ::testing::Values(ClassCase{"RegisterItemDiscount", Table::Register, false, "普通顾客", "0.8", 1, 0.8, "否", 8},
                      ClassCase{"RegisterLevelRate", Table::Register, false, "金卡", "无", 0.9, 0.9, "否", 9},
                      ClassCase{"RegisterGoodsRateForOne", Table::Register, false, "普卡", "无", 1, 0.95, "否", 9.5},
                      ClassCase{"DialogItemDiscount", Table::ItemDialog, false, "普通顾客", "0.8", 1, 0.8, "", 8},
                      ClassCase{"DialogLevelRate", Table::ItemDialog, false, "金卡", "无", 0.9, 0.9, "", 9},
                      ClassCase{"DialogOneStaysOne", Table::ItemDialog, false, "普卡", "无", 1, 1, "", 10},
                      ClassCase{"SpecialOrdinary", Table::Register, true, "普通顾客", "0.8", 1, 1, "是", 7},
                      ClassCase{"SpecialGoldWithoutMemberPrice", Table::Register, true, "金卡", "无", 0.9, 0.9, "否",
                                9},
                      ClassCase{"SpecialCommon", Table::Register, true, "普卡", "无", 1, 0.95, "否", 9.5}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace

TEST_F(PriceTest, ThePriceDetailOfNoGoodsIsEmptyAndBelongsToTheOperator)
{
    // Ordinary customers and every level.
    const int classes = 1 + count(QStringLiteral("select count(*) from jxc_hyfl"));
    // Another operator's rows are filled first, so that the two calls for the signed-in one would
    // show if they touched them.
    prices::fillPriceDetail(db(), PricedGoods, QStringLiteral("other"));
    prices::fillPriceDetail(db(), PricedGoods, CurAdminName);
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_sptjtmp where a_name = ?"), {CurAdminName}), classes);
    // An empty goods code removes the operator's earlier rows and adds none.
    prices::fillPriceDetail(db(), QString(), CurAdminName);
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_sptjtmp where a_name = ?"), {CurAdminName}), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_sptjtmp where a_name = 'other'")), classes);
}
