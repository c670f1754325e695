// The amount and quantity editors dressed for the configured decimals.
#include "frame/NumberEdit.h"
#include "common/SystemParams.h"

#include <gtest/gtest.h>

#include "TestSupport.h"

// The decimals and the currency symbol are shared settings that outlive a test, so they are
// cleared before and after each one; a value such as AmountDecimals = 9 would otherwise reach the
// next test.
class NumberEditTest : public ::testing::Test {
protected:
    void SetUp() override { ClearSystemParams(); }
    void TearDown() override { ClearSystemParams(); }
};

TEST_F(NumberEditTest, MoneyEditWithoutDecimalsShowsRoundedAmount)
{
    CurrencySymbol = QStringLiteral("￥");
    AmountDecimals = 0;
    CurrencyEdit edit;
    SetEditMoneyFormat(&edit);
    edit.setValue(1234.5);
    // 1234.5 lies halfway between two whole amounts and must go up; rounding halves to the even
    // digit would give 1,234.
    EXPECT_EQ(edit.text(), QStringLiteral("￥1,235"));
    EXPECT_EQ(edit.maxLength(), 13);
}

TEST_F(NumberEditTest, QuantityZeroDecimalsEditEmptyColumnZero)
{
    QtyDecimals = 0;
    CurrencyEdit edit;
    SetEditQtyFormat(&edit);
    edit.setValue(0);
    EXPECT_EQ(edit.text(), QString());
    ColumnFormat column;
    SetColumnQtyFormat(column);
    EXPECT_TRUE(column.currencyEditor);
    EXPECT_EQ(FormatNumber(0, column.displayFormat), QStringLiteral("0"));
}

TEST_F(NumberEditTest, DecimalsOutOfRangeChangeNothingButEditLength)
{
    AmountDecimals = 9;
    ColumnFormat column;
    SetColumnMoneyFormat(column);
    EXPECT_FALSE(column.currencyEditor);
    EXPECT_TRUE(column.displayFormat.isEmpty());
    CurrencyEdit edit;
    // A format set beforehand shows that the call leaves it alone.
    edit.setDisplayFormat(QStringLiteral("#0.0"));
    SetEditMoneyFormat(&edit);
    EXPECT_EQ(edit.decimalPlaces(), 9);
    // Nine more than the 13 expected for zero decimals: 13 + 9 = 22.
    EXPECT_EQ(edit.maxLength(), 22);
    EXPECT_EQ(edit.displayFormat(), QStringLiteral("#0.0"));
}
