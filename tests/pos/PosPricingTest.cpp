// The checkout's pure rules: pricing of a picked and a weighed goods, scale barcodes, the
// amount due, the key filter and the hot-key table.
#include "pos/PosDevices.h"
#include "pos/PosKeys.h"
#include "pos/PosSale.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

namespace {

// Table-driven tests of rules that need no database: plain values go in and results are compared.
// A price case runs the same input through picking by code and through the scale path, so a row
// shows where the two differ. Scale cases give the reader a barcode, a goods price and a factor,
// and check the line that comes out. The remaining tests call one function at a time with literal
// input.
struct PriceCase {
    // Used as the test name by the suite below, so it must be unique there and hold only letters
    // and digits.
    const char *name;
    pos::PricingInput in;
    double price, rate;           // picked by code
    double scalePrice, scaleRate; // read from a scale barcode
};

pos::PricingInput goods(double price)
{
    pos::PricingInput in;
    in.price = price;
    return in;
}
// Takes the input by value, so the caller's copy is not changed; when calls are nested, the inner
// edit runs first.
pos::PricingInput with(pos::PricingInput in, std::function<void(pos::PricingInput &)> f)
{
    f(in);
    return in;
}

class PriceTest : public ::testing::TestWithParam<PriceCase> {};

TEST_P(PriceTest, PriceAndFactorFollowTheRules)
{
    const PriceCase &c = GetParam();
    const pos::LinePrice picked = pos::pickPrice(c.in);
    EXPECT_DOUBLE_EQ(picked.price, c.price);
    EXPECT_DOUBLE_EQ(picked.rate, c.rate);
    const pos::LinePrice weighed = pos::scalePrice(c.in);
    EXPECT_DOUBLE_EQ(weighed.price, c.scalePrice);
    EXPECT_DOUBLE_EQ(weighed.rate, c.scaleRate);
}

const auto member = [](pos::PricingInput &in) {
    in.realMember = true;
    in.levelRate = QStringLiteral("0.9");
};

// The rows state the precedence. An item discount of 0.7 beats the level's 0.9, which beats the
// goods' own 0.8. A promotion swaps the price for 6, or 5 for members, at factor 1, yet gives way
// to an item discount. With memberDayRate set the two paths part: outside member days picking
// gives factor 1, the scale path still 0.8.
INSTANTIATE_TEST_SUITE_P(
    Checkout, PriceTest,
    ::testing::Values(
        PriceCase{"WalkInPaysThePresetPrice", goods(12), 12, 1, 12, 1},
        PriceCase{"MemberGetsTheLevelDiscount", with(goods(12), member), 12, 0.9, 12, 0.9},
        PriceCase{"GoodsRateWhereTheLevelGivesNone", with(goods(10), [](auto &in) { in.goodsRate = 0.8; }), 10, 0.8, 10,
                  0.8},
        PriceCase{"GoodsRateYieldsToTheLevel", with(with(goods(10), member), [](auto &in) { in.goodsRate = 0.8; }), 10,
                  0.9, 10, 0.9},
        PriceCase{"MemberDayRateGoodsKeepFullPriceOutsideMemberDays",
                  with(goods(10), [](auto &in) { in.goodsRate = 0.8, in.memberDayRate = true; }), 10, 1, 10, 0.8},
        PriceCase{"ItemDiscountWins", with(with(goods(10), member), [](auto &in) { in.itemDiscount = 0.7; }), 10, 0.7,
                  10, 0.7},
        PriceCase{"WalkInOnPromotionPaysTheSpecialPrice",
                  with(goods(10), [](auto &in) { in.onPromotion = true, in.specialPrice = 6, in.memberPrice = 5; }), 6,
                  1, 6, 1},
        PriceCase{"MemberOnPromotionPaysTheMemberPrice",
                  with(with(goods(10), member),
                       [](auto &in) { in.onPromotion = true, in.specialPrice = 6, in.memberPrice = 5; }),
                  5, 1, 5, 1},
        PriceCase{"PromotionYieldsToAnItemDiscount",
                  with(goods(10), [](auto &in) { in.onPromotion = true, in.specialPrice = 6, in.itemDiscount = 0.95; }),
                  10, 0.95, 10, 0.95},
        PriceCase{"MemberDayWalkInKeepsFullPriceAndNoSpecial",
                  with(goods(10),
                       [](auto &in) {
                           // On a member day a walk-in customer gets neither the 0.85 nor the
                           // special price of 6: the price stays at 10.
                           in.memberDay = true, in.memberDayDiscount = 0.85, in.onPromotion = true, in.specialPrice = 6;
                       }),
                  10, 1, 10, 1},
        PriceCase{"MemberDayMemberGetsTheDayDiscount",
                  with(with(goods(10), member), [](auto &in) { in.memberDay = true, in.memberDayDiscount = 0.85; }), 10,
                  0.85, 10, 0.85},
        PriceCase{"MemberDayGoodsWithTheirOwnRate",
                  with(with(goods(10), member),
                       [](auto &in) {
                           // With its own rate flagged for member days, the goods is picked at
                           // 0.6; the scale path takes the day's 0.85 instead.
                           in.memberDay = true, in.memberDayDiscount = 0.85, in.goodsRate = 0.6,
                           in.memberDayRate = true;
                       }),
                  10, 0.6, 10, 0.85}),
    [](const auto &info) { return std::string(info.param.name); });

struct ScaleCase {
    const char *name;
    int type;
    const char *code;
    double price, rate;
    double qty, linePrice, lineRate, amount;
};
class ScaleTest : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(ScaleTest, BarcodeGivesQuantityPriceAndAmount)
{
    const ScaleCase &c = GetParam();
    pos::PosParams p;
    p.scaleType = c.type;
    p.weighPrefix = QStringLiteral("24");
    p.countPrefix = QStringLiteral("25");
    p.weightDecimals = 3;
    p.amountDecimals = 2;
    p.priceDecimals = 2;
    const QString code = QString::fromLatin1(c.code);
    ASSERT_TRUE(pos::isScaleBarcode(code, p));
    // The goods key is the five characters after the two-character prefix, leading zeros kept.
    EXPECT_EQ(pos::scaleGoodsKey(code), QStringLiteral("00042"));
    const pos::ScaleLine l = pos::readScaleBarcode(code, p, {c.price, c.rate});
    // Narrow enough to show rounding: 10 / 3 must come out as 3.333, not 3.3333.
    EXPECT_NEAR(l.qty, c.qty, 1e-9);
    EXPECT_NEAR(l.price, c.linePrice, 1e-9);
    EXPECT_NEAR(l.rate, c.lineRate, 1e-9);
    EXPECT_NEAR(l.amount, c.amount, 1e-9);
}

// After prefix and goods key come one or two five-digit values. Type 1 reads 00125 as 0.125 and
// charges 0.125 x 12 = 1.5. Type 2 reads 01000 as the amount 10.00 and sets the factor to 1,
// although 0.9 was passed. Type 3 reads 00500 and 01234 as 0.5 and 12.34, so the price is 12.34 /
// 0.5 = 24.68. Type 5 has the amount first; with a weight of 0 the amount becomes the price. Type
// 6 gives 35 x 1.5 x 0.8 = 42.
INSTANTIATE_TEST_SUITE_P(
    Kinds, ScaleTest,
    ::testing::Values(ScaleCase{"WeightTimesPrice", 1, "2400042001250", 12, 1, 0.125, 12, 1, 1.5},
                      ScaleCase{"WeightWithTheMemberFactor", 1, "2400042010000", 10, 0.9, 1, 10, 0.9, 9},
                      ScaleCase{"AmountDividedByPrice", 2, "2400042010000", 3, 0.9, 3.333, 3, 1, 10},
                      ScaleCase{"AmountWithoutPriceIsOneUnit", 2, "2500042010000", 0, 1, 1, 0, 1, 10},
                      ScaleCase{"WeightAndAmount", 3, "240004200500012345", 9, 0.9, 0.5, 24.68, 1, 12.34},
                      ScaleCase{"WeightAndUnitPrice", 4, "240004202000035000", 9, 1, 2, 35, 1, 70},
                      ScaleCase{"AmountAndWeight", 5, "240004201234000000", 9, 1, 0, 12.34, 1, 12.34},
                      ScaleCase{"UnitPriceAndWeight", 6, "240004203500015000", 9, 0.8, 1.5, 35, 0.8, 42}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(ScaleBarcode, OnlyPrefixedCodesOfThirteenOrEighteenCharactersAreRead)
{
    pos::PosParams p;
    p.scaleType = 1;
    p.weighPrefix = QStringLiteral("24");
    p.countPrefix = QStringLiteral("25");
    EXPECT_TRUE(pos::isScaleBarcode(QStringLiteral("2500042001250"), p));
    EXPECT_FALSE(pos::isScaleBarcode(QStringLiteral("6900042001250"), p));
    EXPECT_FALSE(pos::isScaleBarcode(QStringLiteral("240004200125"), p));
    // The code below is accepted under type 1; type 0 alone turns scale reading off.
    p.scaleType = 0;
    EXPECT_FALSE(pos::isScaleBarcode(QStringLiteral("2400042001250"), p));
    EXPECT_DOUBLE_EQ(pos::scaleDigits(QStringLiteral("00125"), 2), 1.25);
}

struct DueCase {
    const char *total, *decimals, *due;
};
class DueTest : public ::testing::TestWithParam<DueCase> {};
TEST_P(DueTest, TotalIsCutNotRounded)
{
    EXPECT_EQ(pos::amountDue(QString::fromLatin1(GetParam().total), QString::fromLatin1(GetParam().decimals)),
              QString::fromLatin1(GetParam().due));
}
// Cutting shows in 123.99 at no decimals, which gives 123 and not 124. A whole total gets no
// padding (25 stays 25), and an empty one counts as 0.
INSTANTIATE_TEST_SUITE_P(
    PayDecimals, DueTest,
    ::testing::Values(DueCase{"123.45", "1", "123.4"}, DueCase{"123.45", "0", "123"}, DueCase{"123.45", "2", "123.45"},
                      DueCase{"123.99", "0", "123"}, DueCase{"25", "1", "25"}, DueCase{"", "2", "0"}),
    [](const auto &info) {
        // 123.45 appears three times, so the decimals are needed in the name to keep it unique.
        return caseName({QString::fromLatin1(info.param.total), QString::fromLatin1(info.param.decimals)});
    });

TEST(EntryField, SwallowsPunctuationAndCapitalises)
{
    EXPECT_EQ(pos::filterTyped(QStringLiteral("ab'c,d=%e&f!g\"h?i@j[k\\l]m^n"), true),
              QStringLiteral("ABCDEFGHIJKLMN"));
    EXPECT_EQ(pos::filterTyped(QStringLiteral("13a9'0"), false), QStringLiteral("13a90"));
    EXPECT_EQ(pos::filterTyped(QStringLiteral("毛巾-1#"), true), QStringLiteral("毛巾-1#"));
}

TEST(HotKeys, StoredCodesMapToQtKeysKeypadApart)
{
    // The second argument tells the keypad from the main block: plus is 187 on the main block and
    // 107 on the keypad, so the two stay distinct.
    EXPECT_EQ(pos::virtualKeyCode(Qt::Key_Equal, false), 187);
    EXPECT_EQ(pos::virtualKeyCode(Qt::Key_Plus, false), 187); // Shift is not looked at
    EXPECT_EQ(pos::virtualKeyCode(Qt::Key_Plus, true), 107);
    EXPECT_EQ(pos::virtualKeyCode(Qt::Key_Slash, false), 191);
    EXPECT_EQ(pos::virtualKeyCode(Qt::Key_Slash, true), 111);
    EXPECT_EQ(pos::virtualKeyCode(Qt::Key_Minus, true), 109);
    EXPECT_EQ(pos::virtualKeyCode(Qt::Key_Minus, false), 189);
    EXPECT_EQ(pos::virtualKeyCode(Qt::Key_F5, false), 116);
    EXPECT_EQ(pos::virtualKeyCode(Qt::Key_F12, false), 123);
    EXPECT_EQ(pos::virtualKeyCode(Qt::Key_PageDown, false), 34);
    EXPECT_EQ(pos::virtualKeyCode(Qt::Key_Delete, false), 46);
    EXPECT_EQ(pos::virtualKeyCode(Qt::Key_Insert, true), 45);
    EXPECT_EQ(pos::KeyCodeToName(187), QStringLiteral("="));
    EXPECT_EQ(pos::KeyCodeToName(34), QStringLiteral("Page Down"));
    EXPECT_EQ(pos::KeyCodeToName(220), QStringLiteral("\\"));
    EXPECT_TRUE(pos::KeyCodeToName(38).isEmpty());
    EXPECT_TRUE(pos::KeyCodeToName(0).isEmpty());
}

TEST(Devices, DisplayAndDrawerBytes)
{
    EXPECT_EQ(pos::displayBytes(QStringLiteral("25")).toHex(' '), QByteArray("0c 1b 73 32 1b 51 41 32 35 0d"));
    // An empty amount is shown as 0.00. The s and Q after \x1B are not hex digits, so the escapes
    // end where they should.
    EXPECT_EQ(pos::displayBytes(QString()), QByteArray("\x0C\x1Bs2\x1BQA0.00\r"));
    // Compared as hex because the bytes include 00, where a QByteArray made from a plain literal
    // would end.
    EXPECT_EQ(pos::drawerBytes().toHex(' '), QByteArray("1b 70 00 3f 3f"));
}

} // namespace
