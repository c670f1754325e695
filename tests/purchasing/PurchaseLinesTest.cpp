// The arithmetic of a purchase line on each road: cell edit, barcode, picker, line editor.
#include "purchasing/PurchaseReceipt.h"

#include <gtest/gtest.h>

using namespace purchasing;

namespace {

// The defaults give amounts at two decimals, no separate rounding of totals and no goods receipt.
// T is passed on even when zjews is false. Settings not assigned here, such as priceProposal, keep
// their own defaults.
ReceiptSettings settings(int A = 2, bool zjews = false, int T = 2, bool sprk = false)
{
    ReceiptSettings s;
    s.amountDecimals = A;
    s.totalDecimalsOn = zjews;
    s.totalDecimals = T;
    s.goodsReceipt = sprk;
    return s;
}

LineValues line(double dj, double sl, double tax = 0, double dzl = 1)
{
    // A starting line with unrounded products: dj 10 at tax 13 gives taxdj 11.3. The discount does
    // not enter je or zje, so line(5, 2, 0, 0.5) starts with je 10, and taxje is left as
    // LineValues sets it.
    LineValues l;
    l.dj = dj;
    l.sl = sl;
    l.tax = tax;
    l.taxdj = dj * (1 + tax / 100);
    l.dzl = dzl;
    l.je = dj * sl;
    l.zje = l.taxdj * sl;
    l.rksl = sl;
    return l;
}

} // namespace

// --- cell edits in the entry grid and the pending lines -------------------------------

struct CellCase {
    const char *name;
    LineValues before;
    const char *field;
    // The text as typed into the cell, so empty and negative input can be tried as well.
    const char *value;
    ReceiptSettings s;
    // The expected line in the order the checks read it; taxje stands before zje here.
    double dj, sl, tax, taxdj, dzl, je, taxje, zje, rksl;
};
class CellEditTest : public ::testing::TestWithParam<CellCase> {};

// The fields the edit should leave alone are compared too, so an unwanted change shows up as well
// as a wrong result.
TEST_P(CellEditTest, StoresTheRoundedLine)
{
    const auto &c = GetParam();
    const auto l = applyCellEdit(c.before, QString::fromLatin1(c.field), QString::fromLatin1(c.value), c.s);
    EXPECT_DOUBLE_EQ(l.dj, c.dj);
    EXPECT_DOUBLE_EQ(l.sl, c.sl);
    EXPECT_DOUBLE_EQ(l.tax, c.tax);
    EXPECT_DOUBLE_EQ(l.taxdj, c.taxdj);
    EXPECT_DOUBLE_EQ(l.dzl, c.dzl);
    EXPECT_DOUBLE_EQ(l.je, c.je);
    EXPECT_DOUBLE_EQ(l.taxje, c.taxje);
    EXPECT_DOUBLE_EQ(l.zje, c.zje);
    EXPECT_DOUBLE_EQ(l.rksl, c.rksl);
}

// Refused input is replaced, not rejected: a negative or empty price becomes 0, a quantity or
// discount of 0 becomes 1. Amounts build on the discounted unit: 10 x 0.8 = 8 net and 11.3 x 0.8 =
// 9.04 gross, times 3 gives 24 and 27.12, with 3.12 tax between them.
INSTANTIATE_TEST_SUITE_P(
    Receipt, CellEditTest,
    ::testing::Values(
        // dj sl tax taxdj dzl | je taxje zje rksl
        CellCase{"NetAtTax13GivesGross", line(0, 1, 13), "dj", "10", settings(), 10, 1, 13, 11.3, 1, 10, 1.3, 11.3, 1},
        CellCase{"GrossBackToNet", line(0, 1, 13), "taxdj", "11.30", settings(), 10, 1, 13, 11.3, 1, 10, 1.3, 11.3, 1},
        CellCase{"NegativePriceIsZero", line(5, 2), "dj", "-3", settings(), 0, 2, 0, 0, 1, 0, 0, 0, 2},
        CellCase{"EmptyPriceIsZero", line(5, 2), "dj", "", settings(), 0, 2, 0, 0, 1, 0, 0, 0, 2},
        CellCase{"ZeroQuantityIsOne", line(5, 2), "sl", "0", settings(), 5, 1, 0, 5, 1, 5, 0, 5, 1},
        CellCase{"NegativeQuantityIsOne", line(5, 2), "sl", "-3", settings(), 5, 1, 0, 5, 1, 5, 0, 5, 1},
        CellCase{"QuantityWithGoodsReceiptLeavesNothingReceived", line(5, 2), "sl", "4", settings(2, false, 2, true), 5,
                 4, 0, 5, 1, 20, 0, 20, 0},
        CellCase{"ZeroDiscountIsOne", line(5, 2, 0, 0.5), "dzl", "0", settings(), 5, 2, 0, 5, 1, 10, 0, 10, 2},
        // Unit amount first: 1.005 -> 1.01, then 3 x 1.01 to no decimals.
        CellCase{"UnitAmountRoundedBeforeTotal", line(1.005, 1), "sl", "3", settings(2, true, 0), 1.005, 3, 0, 1.005, 1,
                 3, 0, 3, 3},
        // A tax-rate edit recomputes the gross side only; the net amount stays as stored.
        CellCase{"TaxRateKeepsNetAmount",
                 [] {
                     auto l = line(10, 2);
                     // One hundredth off 10 x 2, so a recalculated net amount would show as 20.
                     // The tax expected is 1.3 x 2 = 2.6, not the 2.61 that lies between 22.6 and
                     // the stored 19.99.
                     l.je = 19.99; // as stored earlier
                     return l;
                 }(),
                 "tax", "13", settings(), 10, 2, 13, 11.3, 1, 19.99, 2.6, 22.6, 2},
        CellCase{"DiscountOnGrossUnit", line(10, 3, 13), "dzl", "0.8", settings(), 10, 3, 13, 11.3, 0.8, 24, 3.12,
                 27.12, 3}),
    [](const auto &info) { return std::string(info.param.name); });

// --- barcode ----------------------------------------------------------------------------

TEST(BarcodeLine, NewLineIsOnePieceAtTheProposedPrice)
{
    auto s = settings();
    // "1" picks the first of the three prices, which is then rounded to the amount decimals:
    // 12.345 becomes 12.35.
    s.priceProposal = QStringLiteral("1");
    const double p = proposedPrice(12.345, 9, 8, s);
    EXPECT_DOUBLE_EQ(p, 12.35);
    const auto l = barcodeNewLine(p, s);
    EXPECT_DOUBLE_EQ(l.sl, 1);
    EXPECT_DOUBLE_EQ(l.zje, 12.35);
    EXPECT_DOUBLE_EQ(l.rksl, 1);
    // With goods receipt on, the same scan counts nothing as received yet.
    s.goodsReceipt = true;
    EXPECT_DOUBLE_EQ(barcodeNewLine(p, s).rksl, 0);
}

TEST(BarcodeLine, ProposalFollowsThePriceSetting)
{
    // With the test above, each of the three prices is picked once: "1" the first, "2" the second,
    // "0" the third.
    auto s = settings();
    s.priceProposal = QStringLiteral("2");
    EXPECT_DOUBLE_EQ(proposedPrice(1, 2, 3, s), 2);
    s.priceProposal = QStringLiteral("0");
    EXPECT_DOUBLE_EQ(proposedPrice(1, 2, 3, s), 3);
}

TEST(BarcodeLine, RepeatRoundsOnlyWithTotalDecimals)
{
    // 3 scans at 0.333 with 10 % tax: unrounded products without cs_zjews.
    auto s = settings(3);
    auto l = barcodeNewLine(0.333, s);
    // The new line is made without a tax rate, so rate and gross price are put in by hand; 0.366
    // is 0.3663 at three decimals.
    l.tax = 10;
    l.taxdj = 0.366;
    // The new line is the first scan, so two repeats make three pieces.
    l = barcodeRepeat(barcodeRepeat(l, s), s);
    EXPECT_DOUBLE_EQ(l.sl, 3);
    EXPECT_DOUBLE_EQ(l.je, 0.333 * 1 * 3);
    // The gross amount comes from net price and rate, 1.0989, not from the rounded gross price,
    // which would give 1.098.
    EXPECT_DOUBLE_EQ(l.zje, 0.333 * 1 * 1.1 * 3);
    EXPECT_DOUBLE_EQ(l.rksl, 3);

    auto t = settings(3, true, 2);
    auto m = barcodeNewLine(0.333, t);
    m.tax = 10;
    m.taxdj = 0.366;
    m = barcodeRepeat(barcodeRepeat(m, t), t);
    // With total decimals at 2, 0.999 becomes 1.00 and 1.0989 becomes 1.10, leaving 0.10 as tax.
    EXPECT_DOUBLE_EQ(m.je, 1.0);
    EXPECT_DOUBLE_EQ(m.zje, 1.1);
    EXPECT_DOUBLE_EQ(m.taxje, 0.1);

    t.goodsReceipt = true;
    auto r = barcodeNewLine(1, t);
    // A repeat raises the quantity but leaves the received quantity at 0 while goods receipt is
    // on.
    EXPECT_DOUBLE_EQ(barcodeRepeat(r, t).rksl, 0);
}

// --- picker rows -----------------------------------------------------------------------

struct PickerCase {
    const char *name;
    LineValues before;
    const char *field;
    const char *value;
    ReceiptSettings s;
    // The gross amount comes before the tax here, the reverse of CellCase, so rows cannot be
    // copied from one table to the other unchanged.
    double dj, sl, taxdj, dzl, je, zje, taxje;
};
class PickerEditTest : public ::testing::TestWithParam<PickerCase> {};

TEST_P(PickerEditTest, RewritesTheRow)
{
    const auto &c = GetParam();
    const auto r = pickerCellEdit(c.before, QString::fromLatin1(c.field), QString::fromLatin1(c.value), c.s);
    EXPECT_DOUBLE_EQ(r.dj, c.dj);
    EXPECT_DOUBLE_EQ(r.sl, c.sl);
    EXPECT_DOUBLE_EQ(r.taxdj, c.taxdj);
    EXPECT_DOUBLE_EQ(r.dzl, c.dzl);
    EXPECT_DOUBLE_EQ(r.je, c.je);
    EXPECT_DOUBLE_EQ(r.zje, c.zje);
    EXPECT_DOUBLE_EQ(r.taxje, c.taxje);
}

// Bad input is replaced as in the cell edits: quantity 0 and discount -1 become 1, price -1
// becomes 0. A gross price is divided back: 113 / 1.13 = 100, so two pieces give 200 net, 226
// gross and 26 tax.
INSTANTIATE_TEST_SUITE_P(
    Picker, PickerEditTest,
    ::testing::Values(
        // The unit amount 0.125 becomes 0.13 before it is multiplied: 1.30, not 1.25.
        PickerCase{"DiscountUnitRoundedFirst", line(0.25, 10), "dzl", "0.5", settings(), 0.25, 10, 0.25, 0.5, 1.3, 1.3,
                   0},
        PickerCase{"ZeroQuantityIsOne", line(2, 5), "sl", "0", settings(), 2, 1, 2, 1, 2, 2, 0},
        PickerCase{"NegativeDiscountIsOne", line(2, 5, 0, 0.5), "dzl", "-1", settings(), 2, 5, 2, 1, 10, 10, 0},
        PickerCase{"NegativePriceIsZero", line(2, 5), "dj", "-1", settings(), 0, 5, 0, 1, 0, 0, 0},
        PickerCase{"GrossGivesNet", line(0, 2, 13), "taxdj", "113", settings(), 100, 2, 113, 1, 200, 226, 26}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(PickerRow, DefaultQuantityTimesPriceRoundedOnlyWithTotalDecimals)
{
    auto r = pickerNewRow(0.333, 3, settings(3));
    // 0.999 stays as it is without total decimals; one total decimal makes it 1.0 below.
    EXPECT_DOUBLE_EQ(r.zje, 3 * 0.333);
    r = pickerNewRow(0.333, 3, settings(3, true, 1));
    EXPECT_DOUBLE_EQ(r.zje, 1.0);
}

// --- line editor ---------------------------------------------------------------------------

TEST(LineEditor, TaxRateAndGrossPriceKeepTheNetPriceInStep)
{
    LineEditorModel m(settings());
    // The gross price is worked out on loading, 100 x 1.13 = 113, although 0 is passed as the
    // fourth argument.
    m.load(1, 100, 13, 0, 1);
    EXPECT_DOUBLE_EQ(m.taxPrice(), 113);
    EXPECT_DOUBLE_EQ(m.total(), 113);
    // The rate stays at 13, so the net price follows: 226 / 1.13 = 200.
    m.typeTaxPrice(226);
    EXPECT_DOUBLE_EQ(m.netPrice(), 200);
    EXPECT_DOUBLE_EQ(m.total(), 226);
}

TEST(LineEditor, TypedTotalWithDiscountFunctionSetsTheDiscount)
{
    // The second argument turns the discount function on; it decides whether a typed total changes
    // the discount or the prices.
    LineEditorModel m(settings(), true);
    m.load(1, 100, 0, 100, 1);
    // The price of 100 is kept and the discount becomes 90 / 100 = 0.9.
    m.typeTotal(90);
    EXPECT_DOUBLE_EQ(m.discount(), 0.9);
    EXPECT_DOUBLE_EQ(m.total(), 90);
    const auto l = m.confirm();
    ASSERT_TRUE(l);
    EXPECT_DOUBLE_EQ(l->zje, 90);
    EXPECT_DOUBLE_EQ(l->je, 90);
}

TEST(LineEditor, TypedTotalWithoutDiscountFunctionSetsThePrices)
{
    LineEditorModel m(settings(), false);
    m.load(4, 0, 0, 0, 1);
    // Without the discount function the total is spread over the quantity: 10 / 4 = 2.5, the same
    // net and gross because the rate is 0.
    m.typeTotal(10);
    EXPECT_DOUBLE_EQ(m.netPrice(), 2.5);
    EXPECT_DOUBLE_EQ(m.taxPrice(), 2.5);
    EXPECT_DOUBLE_EQ(m.total(), 10);
}

TEST(LineEditor, TotalWithoutPriceGivesThePriceOnConfirmation)
{
    LineEditorModel m(settings(), true);
    m.load(3, 0, 0, 0, 1);
    // With no price there is nothing to take a discount from, even with the function on. The
    // discount stays 1 and confirm() derives the price, 12 / 3 = 4.
    m.typeTotal(12);
    const auto l = m.confirm();
    ASSERT_TRUE(l);
    EXPECT_DOUBLE_EQ(l->dj, 4);
    EXPECT_DOUBLE_EQ(l->taxdj, 4);
    EXPECT_DOUBLE_EQ(l->tax, 0);
    EXPECT_DOUBLE_EQ(l->dzl, 1);
    EXPECT_DOUBLE_EQ(l->zje, 12);
}

TEST(LineEditor, ZeroQuantityIsRefused)
{
    LineEditorModel m(settings());
    m.load(0, 5, 0, 5, 1);
    // The editor returns no line for quantity 0, where cell edits and picker rows put 1 in its
    // place.
    EXPECT_FALSE(m.confirm());
}

TEST(LineEditor, ConfirmationRoundsUnitsBeforeTheQuantity)
{
    // Net 0.125 at 10 %: gross shown as 0.14 (round0 of 0.1375); ND 0.13, GD 0.14.
    LineEditorModel m(settings(2, false, 2, true));
    m.load(10, 0.125, 10, 0, 1);
    EXPECT_DOUBLE_EQ(m.taxPrice(), 0.14);
    const auto l = m.confirm();
    ASSERT_TRUE(l);
    EXPECT_DOUBLE_EQ(l->dj, 0.13);
    // The rounded unit is multiplied, 0.13 x 10 = 1.3, not 0.125 x 10 = 1.25. Gross is likewise
    // 0.14 x 10 = 1.4, and the tax is the 0.1 between them.
    EXPECT_DOUBLE_EQ(l->je, 1.3);
    EXPECT_DOUBLE_EQ(l->taxje, 0.1);
    EXPECT_DOUBLE_EQ(l->zje, 1.4);
    EXPECT_DOUBLE_EQ(l->rksl, 0); // goods receipt function on
}

TEST(LineEditor, QuoteReplacesPriceAndTax)
{
    LineEditorModel m(settings());
    m.load(2, 10, 13, 0, 1);
    // The quote of 8 serves as both net and gross price because the rate of 13 is dropped to 0;
    // the quantity stays, so the total is 2 x 8 = 16.
    m.takeQuote(8);
    EXPECT_DOUBLE_EQ(m.netPrice(), 8);
    EXPECT_DOUBLE_EQ(m.taxRate(), 0);
    EXPECT_DOUBLE_EQ(m.taxPrice(), 8);
    EXPECT_DOUBLE_EQ(m.total(), 16);
}
