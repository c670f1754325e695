// A wholesale sale line on each road the slip keeps apart: a grid cell, a basket cell, a
// scan (new and repeated), a basket row, and the line editor's live values and checks.
#include "sales/SaleLines.h"

#include <gtest/gtest.h>

using namespace sales;

namespace {

// A is the decimals for amounts, T those for totals. A negative T switches rounding of totals off,
// so decimals(2) rounds by A alone, while decimals(0, 2) has the two differ.
SlipSettings decimals(int A, int T = -1)
{
    SlipSettings s;
    s.amountDecimals = A;
    s.totalDecimalsOn = T >= 0;
    s.totalDecimals = T >= 0 ? T : 2;
    return s;
}

// A line as stored: price dj at tax rate and discount, quantity sl, cost 4.
SaleLine stored(double dj, double sl, double tax = 0, double dzl = 1)
{
    SaleLine l;
    l.dj = dj;
    l.sl = sl;
    l.tax = tax;
    l.dzl = dzl;
    // Nothing is rounded here: 10 at 13 % gives 11.3, and two pieces at 0.9 give je 18, zje 20.34
    // and taxje 2.34.
    l.taxdj = dj * (1 + tax / 100);
    l.je = dj * dzl * sl;
    l.zje = l.taxdj * dzl * sl;
    l.taxje = l.zje - l.je;
    l.cbj = 4;
    l.zcb = 4 * sl;
    // Set as if goods issue were off, with the whole quantity issued by the sale itself. Tests
    // that turn goods issue on start from this value.
    l.cksl = sl;
    return l;
}

// The values a case checks, in one line of the table: dj, sl, taxdj, dzl, je, taxje, zje.
struct Expect {
    // The tables fill these by position, so reordering them would silently change what the rows
    // expect.
    double dj, sl, taxdj, dzl, je, taxje, zje;
};

// The tolerance absorbs binary floating-point noise but still tells a rounded amount from an
// unrounded one. Costs, cksl and lsj are not compared here, so tests that care check them
// separately.
void expectLine(const SaleLine &l, const Expect &e)
{
    EXPECT_NEAR(l.dj, e.dj, 1e-9);
    EXPECT_NEAR(l.sl, e.sl, 1e-9);
    EXPECT_NEAR(l.taxdj, e.taxdj, 1e-9);
    EXPECT_NEAR(l.dzl, e.dzl, 1e-9);
    EXPECT_NEAR(l.je, e.je, 1e-9);
    EXPECT_NEAR(l.taxje, e.taxje, 1e-9);
    EXPECT_NEAR(l.zje, e.zje, 1e-9);
}

} // namespace

// --- typed cells -----------------------------------------------------------------------

struct CellCase {
    const char *name;
    // Selects the rounding of the discounted unit price, the one point on which the two roads
    // differ in this table.
    CellRoad road;
    SaleLine before;
    const char *field, *text;
    SlipSettings s;
    Expect want;
    // Defaults to false, so only the row that expects the warning has to spell it out.
    bool belowMinimum = false;
};
class SaleCellTest : public ::testing::TestWithParam<CellCase> {};

// Each row types one cell into a stored line and compares the whole line, so a field that should
// have stayed put is checked along with those that are recalculated.
TEST_P(SaleCellTest, RoundsPerUnitThenPerLine)
{
    const CellCase &c = GetParam();
    const CellEdit e = editCell(c.before, QString::fromLatin1(c.field), QString::fromLatin1(c.text), c.road, c.s);
    expectLine(e.line, c.want);
    EXPECT_EQ(e.belowMinimum, c.belowMinimum);
}

// The decimals keep their defaults. The minimum is held as text, and the editor's message further
// down quotes it as written.
SlipSettings withMinimum(const char *m)
{
    SlipSettings s;
    s.minDiscount = QString::fromLatin1(m);
    return s;
}

// Input that makes no sense is replaced, not rejected: a price of -5 becomes 0, a quantity of 0 or
// nothing becomes 1, a discount of 0 becomes 1. A discount of 0.79 under a minimum of 0.8 also
// becomes 1 but raises the flag, while 0.8 itself passes. A typed gross price is divided back,
// 11.3 / 1.13 = 10, whereas a typed tax rate keeps the net price and raises the gross. In the last
// rounding pair, 5.5 * 3 = 16.5 and 6 * 3 = 18.
INSTANTIATE_TEST_SUITE_P(
    Roads, SaleCellTest,
    ::testing::Values(
        // 10 at 13 % and 0.9, three pieces: 9.00 + 1.17 tax a piece.
        CellCase{"PriceWithTaxAndDiscount",
                 CellRoad::SlipGrid,
                 stored(8, 3, 13, 0.9),
                 "dj",
                 "10",
                 decimals(2),
                 {10, 3, 11.3, 0.9, 27, 3.51, 30.51}},
        CellCase{
            "NegativePriceIsZero", CellRoad::SlipGrid, stored(8, 3), "dj", "-5", decimals(2), {0, 3, 0, 1, 0, 0, 0}},
        CellCase{"GrossPriceGivesNet",
                 CellRoad::SlipGrid,
                 stored(8, 2, 13),
                 "taxdj",
                 "11.3",
                 decimals(2),
                 {10, 2, 11.3, 1, 20, 2.6, 22.6}},
        CellCase{"TaxRateKeepsTheNetAmount",
                 CellRoad::SlipGrid,
                 stored(10, 2),
                 "tax",
                 "13",
                 decimals(2),
                 {10, 2, 11.3, 1, 20, 2.6, 22.6}},
        CellCase{
            "ZeroQuantityIsOne", CellRoad::SlipGrid, stored(10, 2), "sl", "0", decimals(2), {10, 1, 10, 1, 10, 0, 10}},
        CellCase{
            "EmptyQuantityIsOne", CellRoad::Basket, stored(10, 2), "sl", "", decimals(2), {10, 1, 10, 1, 10, 0, 10}},
        CellCase{"ZeroDiscountIsNone",
                 CellRoad::SlipGrid,
                 stored(10, 2, 0, 0.5),
                 "dzl",
                 "0",
                 decimals(2),
                 {10, 2, 10, 1, 20, 0, 20}},
        CellCase{"DiscountBelowTheMinimumIsNone",
                 CellRoad::Basket,
                 stored(10, 2),
                 "dzl",
                 "0.79",
                 withMinimum("0.8"),
                 {10, 2, 10, 1, 20, 0, 20},
                 true},
        CellCase{"DiscountAtTheMinimumPasses",
                 CellRoad::SlipGrid,
                 stored(10, 2),
                 "dzl",
                 "0.8",
                 withMinimum("0.8"),
                 {10, 2, 10, 0.8, 16, 0, 16}},
        // A = 0, T = 2: the grid rounds the discounted unit (5.5) to T, the basket to A (6).
        CellCase{"GridDiscountUnitsRoundToTotals",
                 CellRoad::SlipGrid,
                 stored(10, 3),
                 "dzl",
                 "0.55",
                 decimals(0, 2),
                 {10, 3, 10, 0.55, 16.5, 0, 16.5}},
        CellCase{"BasketDiscountUnitsRoundToAmounts",
                 CellRoad::Basket,
                 stored(10, 3),
                 "dzl",
                 "0.55",
                 decimals(0, 2),
                 {10, 3, 10, 0.55, 18, 0, 18}},
        CellCase{"UnknownFieldChangesNothing",
                 CellRoad::SlipGrid,
                 stored(10, 3),
                 "lsj",
                 "7",
                 decimals(2),
                 {10, 3, 10, 1, 30, 0, 30}}),
    [](const auto &info) { return std::string(info.param.name); });

// With goods issue off, cksl follows the typed quantity, and the cost is 5 * 4 = 20. With it on,
// the edit sets cksl to 0, because separate issues will supply the goods.
TEST(SaleCellQuantity, IssuesTheQuantityUnlessGoodsIssueIsOnAndCostsIt)
{
    SlipSettings s;
    EXPECT_DOUBLE_EQ(
        editCell(stored(10, 2), QStringLiteral("sl"), QStringLiteral("5"), CellRoad::SlipGrid, s).line.cksl, 5);
    EXPECT_DOUBLE_EQ(editCell(stored(10, 2), QStringLiteral("sl"), QStringLiteral("5"), CellRoad::SlipGrid, s).line.zcb,
                     20);
    s.goodsIssue = true;
    EXPECT_DOUBLE_EQ(
        editCell(stored(10, 2), QStringLiteral("sl"), QStringLiteral("5"), CellRoad::SlipGrid, s).line.cksl, 0);
}

// --- scans and basket rows ---------------------------------------------------------------

TEST(SaleScan, NetAmountFromTheUnroundedPriceGrossFromTheRoundedOne)
{
    SlipSettings s = decimals(2);
    s.taxRate = 13;
    // In order: price, discount, cost and lsj. The price has three decimals on purpose, so that
    // the rounded and unrounded paths give different results.
    const Proposal p{10.005, 0.9, 4.2, 15};
    SaleLine l = scannedLine(p, s);
    // The stored price is 10.01, but je comes from 10.005 and is 9.0045, while tax and gross come
    // from 10.01 and are 1.17117 and 10.18017. Net plus tax therefore does not equal the gross on
    // a scanned line.
    expectLine(l, {10.01, 1, 11.31, 0.9, 10.005 * 0.9, 10.01 * 0.9 * 0.13, 10.01 * 0.9 * 1.13});
    EXPECT_DOUBLE_EQ(l.cbj, 4.2);
    EXPECT_DOUBLE_EQ(l.zcb, 4.2);
    EXPECT_DOUBLE_EQ(l.cksl, 1);
    EXPECT_DOUBLE_EQ(l.lsj, 15);

    s.totalDecimalsOn = true; // the four amounts round to T only then
    // Each amount is rounded on its own: 9.0045 to 9, 1.17117 to 1.17 and 10.18017 to 10.18. The
    // gross is not the sum of the other two, which would be 10.17.
    expectLine(scannedLine(p, s), {10.01, 1, 11.31, 0.9, 9, 1.17, 10.18});
    s.goodsIssue = true;
    EXPECT_DOUBLE_EQ(scannedLine(p, s).cksl, 0);
}

// The quantity goes from 1 to 2 and the amounts are worked out again for both pieces: net 18, tax
// 1.3 * 0.9 * 2 = 2.34, gross 20.34, cost 2 * 4 = 8.
TEST(SaleScan, ASecondScanAddsOnePieceToTheLine)
{
    SlipSettings s = decimals(2);
    SaleLine l = scannedAgain(stored(10, 1, 13, 0.9), s);
    expectLine(l, {10, 2, 11.3, 0.9, 18, (11.3 - 10) * 0.9 * 2, 10 * 0.9 * 1.13 * 2});
    EXPECT_DOUBLE_EQ(l.zcb, 8);
    EXPECT_DOUBLE_EQ(l.cksl, 2);
    s.goodsIssue = true;
    // The stored line already had 1 in cksl. With goods issue on, a repeated scan leaves that
    // value alone, unlike a typed quantity, which sets it to 0.
    EXPECT_DOUBLE_EQ(scannedAgain(stored(10, 1), s).cksl, 1);
}

// The tax rate comes from the settings and the rest from the proposal: net 100 * 0.9 * 2 = 180,
// gross 113 * 0.9 * 2 = 203.4, tax 23.4, cost 60 * 2 = 120.
TEST(SaleBasketRow, ValuesTheDefaultQuantityAtTheProposal)
{
    SlipSettings s = decimals(2);
    s.taxRate = 13;
    const SaleLine l = basketRow({100, 0.9, 60, 120}, 2, s);
    expectLine(l, {100, 2, 113, 0.9, 180, 23.4, 203.4});
    EXPECT_DOUBLE_EQ(l.zcb, 120);
    EXPECT_DOUBLE_EQ(basketRow({100, 1, 0, 0}, 0, s).sl, 1); // a quantity of 0 or less adds one
}

// --- the line editor -----------------------------------------------------------------------

class SaleEditorTest : public ::testing::Test {
protected:
    // Sets only the four inputs. The gross price and the amounts stay unset, so what the tests
    // read after load() was derived by the editor.
    SaleLine line(double dj, double sl, double tax, double dzl)
    {
        SaleLine l;
        l.dj = dj;
        l.sl = sl;
        l.tax = tax;
        l.dzl = dzl;
        return l;
    }
};

TEST_F(SaleEditorTest, ShowsTheTotalAndStoresTheRoundedLine)
{
    // The second argument says whether the discount is in use, which decides what a typed total
    // adjusts.
    SaleLineEditor e(decimals(2), true);
    e.load(line(10, 3, 13, 0.9));
    EXPECT_DOUBLE_EQ(e.line().taxdj, 11.3);
    EXPECT_DOUBLE_EQ(e.discountedPrice(), 9);
    // 11.3 * 0.9 = 10.17 a piece, times 3. The net amount 27 and the tax 3.51 are checked on the
    // line confirm() returns, and they add up to this total.
    EXPECT_DOUBLE_EQ(e.line().zje, 30.51);
    const SaleLine l = e.confirm();
    EXPECT_DOUBLE_EQ(l.je, 27);
    EXPECT_DOUBLE_EQ(l.taxje, 3.51);
    EXPECT_DOUBLE_EQ(l.zje, 30.51);
    EXPECT_DOUBLE_EQ(l.cksl, 3);
}

// The price times the quantity is 30 * 4 = 120. With discounts in use, a typed 100 becomes the
// discount 100 / 120 and the price stays. Without them, the price becomes 100 / 4 = 25.
TEST_F(SaleEditorTest, ATypedTotalGivesTheDiscountOrThePrice)
{
    SaleLineEditor withDiscount(decimals(2), true);
    withDiscount.load(line(30, 4, 0, 1));
    withDiscount.typeTotal(100);
    // The discount is kept unrounded. Cut to two decimals, 0.83 would give 99.60 and no longer
    // match the typed 100.
    EXPECT_DOUBLE_EQ(withDiscount.line().dzl, 100.0 / 120);
    EXPECT_DOUBLE_EQ(withDiscount.line().zje, 100); // the field keeps what was typed

    SaleLineEditor withoutDiscount(decimals(2), false);
    withoutDiscount.load(line(30, 4, 0, 1));
    withoutDiscount.typeTotal(100);
    EXPECT_DOUBLE_EQ(withoutDiscount.line().dj, 25);
    EXPECT_DOUBLE_EQ(withoutDiscount.line().taxdj, 25);
}

// With a price of 0 no discount can produce the total, so the saved line takes 100 / 4 = 25 as
// both net and gross price. The 0.9 discount and the 13 % tax are dropped, or they would change
// the total again.
TEST_F(SaleEditorTest, ATotalWithoutAPriceIsSavedAsThePrice)
{
    SaleLineEditor e(decimals(2), true);
    e.load(line(0, 4, 13, 0.9));
    e.typeTotal(100);
    const SaleLine l = e.confirm();
    EXPECT_DOUBLE_EQ(l.dj, 25);
    EXPECT_DOUBLE_EQ(l.taxdj, 25);
    EXPECT_DOUBLE_EQ(l.dzl, 1);
    EXPECT_DOUBLE_EQ(l.tax, 0);
    EXPECT_DOUBLE_EQ(l.zje, 100);
}

// Each step builds on the line the previous one left, so the order matters. 22.6 / 1.13 gives net
// 20 and a total of 45.2. A tax rate of 0 then keeps the net and lowers the gross to 20, for a
// total of 40.
TEST_F(SaleEditorTest, TheGrossPriceDrivesTheNetPriceAndTheTaxRateTheGross)
{
    SaleLineEditor e(decimals(2), false);
    e.load(line(10, 2, 13, 1));
    e.typeTaxPrice(22.6);
    EXPECT_DOUBLE_EQ(e.line().dj, 20);
    EXPECT_DOUBLE_EQ(e.line().zje, 45.2);
    e.setTaxRate(0);
    EXPECT_DOUBLE_EQ(e.line().taxdj, 20);
    EXPECT_DOUBLE_EQ(e.line().zje, 40);
    e.setQuantity(3);
    EXPECT_DOUBLE_EQ(e.line().zje, 60);
    // History replaces both price and quantity, so the total is 5 * 4 = 20 and nothing of the
    // earlier 60 remains.
    e.takeHistory(5, 4);
    EXPECT_DOUBLE_EQ(e.line().zje, 20);
}

// Discount, quantity and stock are what varies; the price is fixed in the test. The stock figure
// matters only in rows whose input passes.
struct EditorCheckCase {
    const char *name;
    double dzl, sl, stock;
    bool negativeAllowed;
    SaleLineEditor::Verdict verdict;
    const char *message;
};
class SaleEditorCheckTest : public ::testing::TestWithParam<EditorCheckCase> {};

// Stock is looked at only once the input check has passed, so each case reports the first failure
// alone.
TEST_P(SaleEditorCheckTest, RefusesOrAsksInOrder)
{
    const auto &c = GetParam();
    SlipSettings s = withMinimum("0.8");
    s.allowNegativeStock = c.negativeAllowed;
    SaleLineEditor e(s, true);
    SaleLine l;
    l.dj = 10;
    l.dzl = c.dzl;
    l.sl = c.sl;
    e.load(l);
    auto check = e.checkInput();
    if (check.verdict == SaleLineEditor::Verdict::Ok)
        check = e.checkStock(c.stock);
    EXPECT_EQ(check.verdict, c.verdict);
    EXPECT_EQ(check.message, QString::fromUtf8(c.message));
}

using V = SaleLineEditor::Verdict;
// The first row is wrong in discount, quantity and stock alike, which pins the discount as the
// first check. The two short-stock rows share 5 wanted against 3 in stock: the setting alone turns
// the refusal into a question.
INSTANTIATE_TEST_SUITE_P(
    Checks, SaleEditorCheckTest,
    ::testing::Values(EditorCheckCase{"ZeroDiscountFirst", 0, 0, 0, false, V::Refuse, "打折率错误，重新输入！"},
                      EditorCheckCase{"ZeroQuantity", 1, 0, 9, false, V::Refuse, "数量不能为0或负数，重新输入！"},
                      EditorCheckCase{"BelowTheMinimum", 0.79, 1, 9, false, V::Refuse,
                                      "商品的最低折扣为：“0.8”，\r\n\r\n打折率不能低于最低折扣！"},
                      EditorCheckCase{"AtTheMinimum", 0.8, 1, 9, false, V::Ok, ""},
                      EditorCheckCase{"ShortStockRefused", 1, 5, 3, false, V::Refuse,
                                      "库存数量小于销售数量，不能出库！"},
                      EditorCheckCase{"ShortStockAsked", 1, 5, 3, true, V::Ask,
                                      "库存数量小于销售数量，销售后将产生负库存，继续销售吗?"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(SaleEditorTest, AsksBelowThePurchasePriceAndBelowTheCost)
{
    SaleLineEditor e(decimals(2), true);
    SaleLine l = line(10, 1, 0, 0.5);
    // The cost has to be set before load(), because checkCost() takes no argument and compares
    // against the loaded line.
    l.cbj = 6;
    e.load(l);
    EXPECT_EQ(e.checkPurchasePrice(4).verdict, V::Ok);
    EXPECT_EQ(e.checkPurchasePrice(5.01).message, QStringLiteral("打折后售价小于进价，继续销售吗?"));
    EXPECT_EQ(e.checkCost().message, QStringLiteral("该商品销售价格低于其成本价格，是否继续销售?"));
    e.setDiscount(0.6);
    EXPECT_EQ(e.checkCost().verdict, V::Ok);
}
