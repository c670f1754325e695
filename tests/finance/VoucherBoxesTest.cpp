// The digit boxes and capitals of a printed voucher.
#include "finance/VoucherBoxes.h"

#include <gtest/gtest.h>

namespace {

// One amount and the figures expected for it. The boxes are written lowest unit first, and two
// neighbouring bars stand for an empty box.
struct BoxCase {
    const char *name;
    double amount;
    const char *boxes;      // fen .. shiyi joined by "|"
    const char *capitals;
};

class VoucherFiguresTest : public ::testing::TestWithParam<BoxCase> {};

TEST_P(VoucherFiguresTest, FillsTheBoxesFromTheUnitsUp)
{
    const BoxCase &c = GetParam();
    const finance::VoucherAmount v = finance::VoucherFigures(c.amount, QStringLiteral("￥"));
    QStringList joined;
    // Joining keeps empty boxes, so the comparison also checks that there are exactly twelve of
    // them and that the sign sits in the right one.
    for (const QString &b : v.boxes)
        joined << b;
    EXPECT_EQ(joined.join(QLatin1Char('|')), QString::fromUtf8(c.boxes));
    EXPECT_EQ(v.capitals, QString::fromUtf8(c.capitals));
}

// The currency sign takes the first box above the highest digit: for 1234.5 it follows the 1. It
// is left out for 0.5 and for nine or more digits, even though nine digits leave one box free. A
// negative amount shows its minus only in the capitals, as 负.
INSTANTIATE_TEST_SUITE_P(
    Amounts, VoucherFiguresTest,
    ::testing::Values(
        BoxCase{"Thousands", 1234.5, "0|5|4|3|2|1|￥|||||", "壹仟贰佰叁拾肆元伍角"},
        BoxCase{"BelowOne", 0.5, "0|5||||||||||", "伍角"},
        BoxCase{"NineDigits", 123456789, "0|0|9|8|7|6|5|4|3|2|1|", "壹亿贰仟叁佰肆拾伍万陆仟柒佰捌拾玖元整"},
        BoxCase{"TenDigits", 1234567890, "0|0|0|9|8|7|6|5|4|3|2|1", "壹拾贰亿叁仟肆佰伍拾陆万柒仟捌佰玖拾元整"},
        BoxCase{"Negative", -80, "0|0|0|8|￥|||||||", "负捌拾元整"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(VoucherFiguresTest, NamesTheBoxes)
{
    const finance::VoucherAmount v = finance::VoucherFigures(56.78, QStringLiteral("$"));
    EXPECT_EQ(v.box("fen"), QStringLiteral("8"));
    EXPECT_EQ(v.box("jiao"), QStringLiteral("7"));
    EXPECT_EQ(v.box("shi"), QStringLiteral("5"));
    // 56.78 ends at the tens, so the next box up, bai, holds the sign passed in.
    EXPECT_EQ(v.box("bai"), QStringLiteral("$"));
    // An unknown box name gives an empty string rather than an error.
    EXPECT_EQ(v.box("nope"), QString());
}

}  // namespace
