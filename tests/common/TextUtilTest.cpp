// Text clean-up, amounts in capitals and PosN.
#include "common/TextUtil.h"

#include <gtest/gtest.h>

TEST(SafeText, MapsPunctuationAsTheStoredDataExpects)
{
    EXPECT_EQ(SafeSQLText(QStringLiteral("O'Neil (50%)")), QStringLiteral("O‘Neil （50％）"));
    EXPECT_EQ(SafeNameText(QStringLiteral("O'Neil (50%)")), QStringLiteral("O‘Neil (50％)"));
    EXPECT_EQ(SafeSQLText(QStringLiteral("a^b`c")), QStringLiteral("abc"));
    EXPECT_EQ(SafeSQLText(QStringLiteral("#*")), QStringLiteral("#*"));
    EXPECT_EQ(SafeSQLText(QStringLiteral("!$&,+-/@~\"?")), QStringLiteral("！￥＆，＋－／＠～“？"));
    EXPECT_EQ(SafeNameText(QStringLiteral("!$&,+-/@~\"?^")), QStringLiteral("！￥＆，+-/＠～“？"));
    EXPECT_EQ(SafeSQLTextShort(QStringLiteral("'?%!$&,()@^~`\"")), QStringLiteral("‘？％!$&,()@^~\""));
}

struct CapitalCase {
    const char *amount;
    const char *capital;
};
class CapitalTest : public ::testing::TestWithParam<CapitalCase> {};

TEST_P(CapitalTest, AmountInCapitals)
{
    EXPECT_EQ(AmountToCapital(QString::fromUtf8(GetParam().amount)), QString::fromUtf8(GetParam().capital));
}

INSTANTIATE_TEST_SUITE_P(
    Amounts, CapitalTest,
    ::testing::Values(CapitalCase{"0", "零元整"}, CapitalCase{"0.00", "零元整"}, CapitalCase{"1", "壹元整"},
                      CapitalCase{"12.5", "壹拾贰元伍角"}, CapitalCase{"12.05", "壹拾贰元零伍分"},
                      CapitalCase{"0.5", "伍角"}, CapitalCase{"0.05", "零伍分"}, CapitalCase{"1001.5", "壹仟零壹元伍角"},
                      CapitalCase{"10050", "壹万零伍拾元整"}, CapitalCase{"1000000", "壹佰万元整"},
                      CapitalCase{"100000001", "壹亿零壹元整"},
                      CapitalCase{"20300405.6", "贰仟零叁拾万零肆佰零伍元陆角"},
                      CapitalCase{"-12.5", "负壹拾贰元伍角"}, CapitalCase{"123.456", "壹佰贰拾叁元肆角伍分"},
                      CapitalCase{"1,234.50", ""}, CapitalCase{"+5", ""}, CapitalCase{"12.", "壹拾贰元整"},
                      CapitalCase{"0.1", "壹角"}, CapitalCase{"1.2.3", ""}));

TEST(Capitals, DigitsAndUnits)
{
    EXPECT_EQ(DigitToCapital(QStringLiteral("0")), QStringLiteral("零"));
    EXPECT_EQ(DigitToCapital(QStringLiteral("9")), QStringLiteral("玖"));
    EXPECT_EQ(DigitToCapital(QStringLiteral(".")), QString());
    EXPECT_EQ(UnitToCapital(1), QStringLiteral("分"));
    EXPECT_EQ(UnitToCapital(3), QString());
    EXPECT_EQ(UnitToCapital(8), QStringLiteral("拾"));
    EXPECT_EQ(UnitToCapital(10), QStringLiteral("仟"));
    EXPECT_EQ(UnitToCapital(15), QStringLiteral("万亿"));
    EXPECT_EQ(UnitToCapital(29), QStringLiteral("佰"));
}

TEST(PosN, NthOccurrenceOrTheLastFound)
{
    EXPECT_EQ(PosN(QStringLiteral(","), QStringLiteral("a,b,c"), 2), 4);
    EXPECT_EQ(PosN(QStringLiteral(","), QStringLiteral("a,b,c"), 5), 4);
    EXPECT_EQ(PosN(QStringLiteral(","), QStringLiteral("abc"), 1), 0);
    EXPECT_EQ(PosN(QStringLiteral("aa"), QStringLiteral("aaa"), 2), 2); // overlapping occurrences count
}

TEST(SqlName, RefusesAnythingButAPlainName)
{
    EXPECT_EQ(SqlName(QStringLiteral("jxc_goods")), QStringLiteral("jxc_goods"));
    EXPECT_THROW(SqlName(QStringLiteral("a; drop table x")), std::invalid_argument);
    EXPECT_THROW(SqlName(QString()), std::invalid_argument);
}
