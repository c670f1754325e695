// Number formats for the configured decimals, and the rounding they show.
#include "common/NumberFormat.h"
#include "common/SystemParams.h"
#include "database/Rounding.h"

#include <gtest/gtest.h>

#include "TestSupport.h"

// Runs values through FormatNumber, the format builders and R, and compares the results with fixed
// expectations. FormatNumber and R are table-driven: each row of a case struct becomes one test
// through GetParam. The format builders read global settings such as CurrencySymbol and
// AmountDecimals, so their fixture resets those around each test.
struct ShowCase {
    double value;
    const char *format;
    const char *shown;
};
class FormatNumberTest : public ::testing::TestWithParam<ShowCase> {};

TEST_P(FormatNumberTest, ShowsValueInFormat)
{
    EXPECT_EQ(FormatNumber(GetParam().value, QString::fromUtf8(GetParam().format)),
              QString::fromUtf8(GetParam().shown));
}

// The section after the semicolon serves negatives and supplies its own minus sign: -0.5 under
// "-.00" shows "-.50", without a leading zero. With "#0" alone, -3 still gets its sign. A lone "#"
// shows zero as empty text. 2.675 is stored slightly below that value as a double, yet must show
// 2.68.
INSTANTIATE_TEST_SUITE_P(
    Formats, FormatNumberTest,
    ::testing::Values(ShowCase{0.5, "#0.00;-#.00", "0.50"}, ShowCase{-0.5, "#0.00;-#.00", "-.50"},
                      ShowCase{0, "#;-#", ""}, ShowCase{0, "#0;-#0", "0"}, ShowCase{-0.25, "#0.00;-#.00", "-.25"},
                      ShowCase{0.25, "#0.00;-#.00", "0.25"}, ShowCase{1234.5, "￥,0;-￥,0", "￥1,235"},
                      ShowCase{-1234.5, "￥,0.00;-￥,0.00", "-￥1,234.50"},
                      ShowCase{1234567.891, "#,0.00;-#,0.00", "1,234,567.89"}, ShowCase{0, "#,0.00;-#,0.00", "0.00"},
                      ShowCase{2.675, "#0.00", "2.68"}, ShowCase{-3, "#0", "-3"}, ShowCase{1.5, "0.0#", "1.5"},
                      ShowCase{1.25, "0.0#", "1.25"}),
    [](const auto &info) {
        // GoogleTest needs unique names within a suite, so a new row needs shown text that yields
        // a different name.
        return caseName({"shows", QString::fromUtf8(info.param.shown)});
    });

class FamilyTest : public ::testing::Test {
protected:
    // Clearing on both sides keeps settings left by another test out, and this test's own from
    // leaking onward.
    void SetUp() override { ClearSystemParams(); }
    void TearDown() override { ClearSystemParams(); }
};

TEST_F(FamilyTest, FormatsOfEachFamily)
{
    CurrencySymbol = QStringLiteral("￥");
    EXPECT_EQ(MoneyFormat(2), QStringLiteral("￥,0.00;-￥,0.00"));
    EXPECT_EQ(MoneyFormat(0), QStringLiteral("￥,0;-￥,0"));
    // Without a symbol, "#" takes its place in both sections.
    CurrencySymbol.clear();
    EXPECT_EQ(MoneyFormat(2), QStringLiteral("#,0.00;-#,0.00"));
    EXPECT_EQ(TotalFormat(4), QStringLiteral("#,0.0000;-#,0.0000"));
    EXPECT_EQ(QtyFormat(2), QStringLiteral("#0.00;-#.00"));
    EXPECT_EQ(QtyFormat(0), QStringLiteral("#0;-#0"));
    EXPECT_EQ(QtyShortFormat(0), QStringLiteral("#;-#"));
    EXPECT_EQ(QtyShortFormat(8), QStringLiteral("#0.00000000;-#.00000000"));
    EXPECT_EQ(MoneyFormat(9), QString());
}

TEST_F(FamilyTest, TotalDecimalsOfTheirOwnOnlyInTheTotalColumn)
{
    AmountDecimals = 2;
    // Held as text, unlike AmountDecimals; here 4 wins over 2 in the column footer, while the
    // banded footer stays at 2.
    TotalDecimals = QStringLiteral("4");
    ColumnFormat total, banded;
    SetColumnTotalFormat(total);
    SetBandedTotalFormat(banded);
    EXPECT_EQ(total.footerFormat, QStringLiteral("#,0.0000;-#,0.0000"));
    EXPECT_EQ(banded.footerFormat, QStringLiteral("#,0.00;-#,0.00"));
}

struct RoundCase {
    double x;
    int n;
    double want;
};
class RoundingShownTest : public ::testing::TestWithParam<RoundCase> {};

// Ties move toward positive infinity: 2.5 gives 3 but -2.5 gives -2.
TEST_P(RoundingShownTest, HalvesGoUpForBothSigns) { EXPECT_DOUBLE_EQ(R(GetParam().x, GetParam().n), GetParam().want); }

INSTANTIATE_TEST_SUITE_P(Amounts, RoundingShownTest,
                         ::testing::Values(RoundCase{0.125, 2, 0.13}, RoundCase{-0.125, 2, -0.12},
                                           RoundCase{2.675, 2, 2.68}, RoundCase{2.5, 0, 3}, RoundCase{-2.5, 0, -2},
                                           RoundCase{1.005, 2, 1.01}, RoundCase{-1.005, 2, -1.00}),
                         [](const auto &info) {
                             return caseName({casePart(info.param.x), "places", casePart(info.param.n)});
                         });
