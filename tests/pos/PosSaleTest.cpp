// The checkout's data functions on a fresh database: lines priced into the cart, scale
// barcodes, re-pricing for a member, line edits, held sales, the start-up clean-up, the shift
// start and saving a paid sale into the books.
#include "FakeGateway.h"
#include "PosFixture.h"

#include "common/Accounts.h"
#include "common/CashJournal.h"
#include "common/PostingRefused.h"
#include "common/Session.h"
#include "common/SystemParams.h"
#include "database/GoodsSearchIndex.h"
#include "database/Rounding.h"

#include <QDate>
#include <algorithm>

namespace {

// Reads the raw rows stored under the sale's number, oldest first, so r[0] is the first line
// added. It filters by number alone, unlike pos::cart: rows of another operator under the same
// number come back too, and so do the lines of a sale already saved, when pos::cart is empty. Take
// it again after each change, as the result is a copy of that moment.
Rows lines(Database &db, const pos::Sale &s)
{
    return db.query(QStringLiteral("select * from jxc_lsxssp where gl_djh = ? order by id"), {s.saleNo});
}

// The basic path the later cases vary: G1 lists at 50, the member's level gives 0.9, so the line
// is sold at 50 x 0.9 = 45 while its cost stays 10. The list price, rate, discounted price and
// amount are checked apart, since a wrong rate could hide behind a right amount.
TEST_F(PosTest, APickedGoodsIsPricedForTheMemberAtItsCost)
{
    pos::Sale s = memberSale();
    pos::addGoods(db(), s, QStringLiteral("G1"));
    const Rows r = lines(db(), s);
    ASSERT_EQ(r.size(), 1);
    EXPECT_DOUBLE_EQ(r[0].num(QStringLiteral("ls_dj")), 50);
    EXPECT_DOUBLE_EQ(r[0].num(QStringLiteral("ls_dzl")), 0.9);
    EXPECT_DOUBLE_EQ(r[0].num(QStringLiteral("ls_dhdj")), 45);
    EXPECT_DOUBLE_EQ(r[0].num(QStringLiteral("ls_zje")), 45);
    EXPECT_DOUBLE_EQ(r[0].num(QStringLiteral("ls_cbj")), 10);
    EXPECT_DOUBLE_EQ(r[0].num(QStringLiteral("ls_lsj")), 50);
    EXPECT_EQ(pos::cart(db(), s).size(), 1);
    // The total comes back as text without trailing zeros, so the comparison is with the string 45
    // and not with a number.
    EXPECT_EQ(pos::refreshTotals(db(), s).amount, QStringLiteral("45"));
}

// The line's cost and discount, read with the goods: G2 sells at 12 and costs 2.4 on the goods
// and in the warehouse until a case says otherwise.
struct LineCostCase {
    // Becomes the last part of the test's name through the lambda at the end of the list, so it
    // has to be unique there and made of letters, digits or underscores.
    const char *name;
    // Several statements may stand in one string, parted by semicolons. The test splits on that
    // character without looking at quotes, so no literal in here may hold one.
    const char *setUp; // run before the scan; empty for none
    bool member;
    bool fixedCostRule;
    // What the line must show: cost is compared with both ls_cbj and ls_cbj2, rate with ls_dzl,
    // and the amount follows as 12 x rate.
    double cost, rate;
};
// Joins the shop fixture to the case table, which TEST_P needs; each case runs as a test of its
// own with its own fixture, so what one set-up changes is not there for the next.
class LineCostTest : public PosTest, public ::testing::WithParamInterface<LineCostCase> {};

// Pins the order in which a cost is looked for: the goods' fixed cost, the ledger's running
// average up to today, the warehouse's cost, the goods' own average and at last 0. With the
// fixed-cost rule on, the ledger step is passed over. Every source holds a different figure, so
// the cost on the line tells which one was used.
TEST_P(LineCostTest, TheLineTakesTheCostAndItemDiscountInTheirOrder)
{
    const LineCostCase &c = GetParam();
    UseFixedCost = c.fixedCostRule ? QStringLiteral("True") : QStringLiteral("False");
    // The two ledger rows differ only in date and average. A lookup that took the newest row
    // without regard to its date would give 8 where the cases expect 4.
    const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    // A ledger row of today at 4, and one of tomorrow at 8 that a sale of today does not see.
    for (const auto &[date, average] : {std::pair{today, 4.0}, std::pair{QDate::currentDate().addDays(1).toString(
                                                                             QStringLiteral("yyyy-MM-dd")),
                                                                         8.0}})
        db().insert(QStringLiteral("jxc_goodslist"), {{QStringLiteral("gl_flag"), QStringLiteral("cj")},
                                                      {QStringLiteral("gl_djh"), QStringLiteral("CJ1")},
                                                      {QStringLiteral("gl_kdrq"), date},
                                                      {QStringLiteral("g_sn"), QStringLiteral("G2")},
                                                      {QStringLiteral("ck_sn"), QStringLiteral("100001")},
                                                      {QStringLiteral("gl_sl"), 1.0},
                                                      {QStringLiteral("gl_dj"), average},
                                                      {QStringLiteral("gl_je"), average},
                                                      {QStringLiteral("gl_pjjj"), average}});
    // An empty string is skipped because splitting it still yields one empty piece, which would be
    // run as a statement. The set-up comes after the ledger rows are written and before the scan,
    // so a case can take those rows away again.
    if (*c.setUp)
        for (const QString &sql : QString::fromUtf8(c.setUp).split(QLatin1Char(';')))
            db().exec(sql);
    pos::Sale s = c.member ? memberSale() : walkInSale();
    pos::addGoods(db(), s, QStringLiteral("G2"));
    const Rows r = lines(db(), s);
    ASSERT_EQ(r.size(), 1);
    EXPECT_DOUBLE_EQ(r[0].num(QStringLiteral("ls_cbj")), c.cost);
    EXPECT_DOUBLE_EQ(r[0].num(QStringLiteral("ls_cbj2")), c.cost);
    EXPECT_DOUBLE_EQ(r[0].num(QStringLiteral("ls_dzl")), c.rate);
    // The discount acts on the amount only: at a rate of 0.7 the line comes to 8.4 while the cost
    // checked above remains 4.
    EXPECT_DOUBLE_EQ(r[0].num(QStringLiteral("ls_zje")), 12 * c.rate);
}

// Each case removes or overrides one source and expects the next. Emptying jxc_goodslist_run alone
// is enough to lose the ledger's average, so the lookup goes through that table and not through
// jxc_goodslist. In the two item discount cases the row that must not be used is inserted first,
// so taking whichever row comes first would fail. A discount for level 100009 leaves the member at
// 0.9.
INSTANTIATE_TEST_SUITE_P(
    Lines, LineCostTest,
    ::testing::Values(
        LineCostCase{"TheLedgerOfTheDay", "", false, false, 4, 1},
        LineCostCase{"AFixedCostFirst", "update jxc_goods set g_gdcbj = 1, g_jj = 3 where g_sn = 'G2'", false, false,
                     3, 1},
        LineCostCase{"AFixedCostWithoutAPriceFallsToTheLedger",
                     "update jxc_goods set g_gdcbj = 1, g_jj = null where g_sn = 'G2'", false, false, 4, 1},
        LineCostCase{"TheWarehouseWhereTheFixedCostIsTheRule", "", false, true, 2.4, 1},
        LineCostCase{"TheWarehouseWithoutALedgerRow", "delete from jxc_goodslist_run", false, false, 2.4, 1},
        LineCostCase{"TheGoodsAverageLast",
                     "delete from jxc_goodslist_run;update jxc_kcsp set kc_cbj = null where g_sn = 'G2';"
                     "update jxc_goods set g_pjjj = 1.5 where g_sn = 'G2'",
                     false, false, 1.5, 1},
        LineCostCase{"NothingIsNoCost",
                     "delete from jxc_goodslist_run;update jxc_kcsp set kc_cbj = null where g_sn = 'G2';"
                     "update jxc_goods set g_pjjj = null where g_sn = 'G2'",
                     false, false, 0, 1},
        LineCostCase{"TheWalkInsItemDiscount",
                     "insert into jxc_dxdz (g_sn, hl_sn, hl_dxzk) values ('G2', '100003', 0.8);"
                     "insert into jxc_dxdz (g_sn, hl_sn, hl_dxzk) values ('G2', '', 0.7)",
                     false, false, 4, 0.7},
        LineCostCase{"TheMembersLevelsItemDiscount",
                     "insert into jxc_dxdz (g_sn, hl_sn, hl_dxzk) values ('G2', '', 0.7);"
                     "insert into jxc_dxdz (g_sn, hl_sn, hl_dxzk) values ('G2', '100003', 0.8)",
                     true, false, 4, 0.8},
        LineCostCase{"AnotherLevelsItemDiscountIsTheMembersLevelRate",
                     "insert into jxc_dxdz (g_sn, hl_sn, hl_dxzk) values ('G2', '100009', 0.5)", true, false, 4, 0.9}),
    [](const ::testing::TestParamInfo<LineCostCase> &i) { return std::string(i.param.name); });

// The line's price and rate, read with the goods: G2 lists at 12 and retails at 15; a
// promotion's special price is 8, its member price 7. YESTERDAY and TOMORROW stand for those
// dates.
struct LinePriceCase {
    const char *name;
    // Must hold exactly one statement: this test runs the text as it is, without the splitting and
    // the check for an empty string that the cost cases have.
    const char *setUp;
    bool member;
    bool memberDay; // today a member day, at 0.95
    // The list or promotion price expected in ls_dj, before any discount, and the rate expected in
    // ls_dzl. A promotion therefore shows as a changed price at rate 1, and a discount as price 12
    // with a lower rate.
    double price, rate;
};
// Gives the price cases the same shop fixture as the cost cases but a parameter type of their own.
class LinePriceTest : public PosTest, public ::testing::WithParamInterface<LinePriceCase> {};

// Checks which price and which rate end up on the line when promotion, goods rate, member level
// and member day compete. The retail price recorded beside them stays 15 whichever of them wins.
TEST_P(LinePriceTest, TheLineTakesThePromotionAndTheRatesOfTheGoods)
{
    const LinePriceCase &c = GetParam();
    // List 12, retail 15, special 8 and member 7 are all different, so the price found on the line
    // names its source without doubt.
    db().exec(QStringLiteral("update jxc_goods set g_lsj = 15, g_tj = 8, g_hyj = 7 where g_sn = 'G2'"));
    const QDate today = QDate::currentDate();
    QString setUp = QString::fromUtf8(c.setUp);
    // The dates are filled in when the test runs, so a promotion that ends tomorrow or ended
    // yesterday keeps that relation to the clock on any day.
    setUp.replace(QStringLiteral("YESTERDAY"), today.addDays(-1).toString(QStringLiteral("yyyy-MM-dd")))
        .replace(QStringLiteral("TOMORROW"), today.addDays(1).toString(QStringLiteral("yyyy-MM-dd")));
    db().exec(setUp);
    MemberDayActive = c.memberDay ? QStringLiteral("1") : QString();
    // Set in every case, member day or not. The cases without a member day thus also show that the
    // 0.95 has no effect until the day itself is switched on.
    MemberDayDiscount = QStringLiteral("0.95");
    pos::Sale s = c.member ? memberSale() : walkInSale();
    pos::addGoods(db(), s, QStringLiteral("G2"));
    const Rows r = lines(db(), s);
    ASSERT_EQ(r.size(), 1);
    EXPECT_DOUBLE_EQ(r[0].num(QStringLiteral("ls_dj")), c.price);
    EXPECT_DOUBLE_EQ(r[0].num(QStringLiteral("ls_dzl")), c.rate);
    EXPECT_DOUBLE_EQ(r[0].num(QStringLiteral("ls_lsj")), 15);
}

// A running promotion replaces the price and sets the rate to 1: the member pays 7, not 7 x 0.9.
// Outside its dates the list price returns, for a member at the level's 0.9. On a member day a
// goods marked with g_hyrdz keeps its own 0.8, while an unmarked one takes the day's 0.95 even
// though its own rate is lower; on other days the marked goods' rate is ignored and the walk-in
// pays in full.
INSTANTIATE_TEST_SUITE_P(
    Lines, LinePriceTest,
    ::testing::Values(
        LinePriceCase{"AWalkInPaysTheSpecialPrice", "update jxc_goods set g_tjsp = 1, g_tjqx = 0 where g_sn = 'G2'",
                      false, false, 8, 1},
        LinePriceCase{"AMemberPaysTheMemberPrice", "update jxc_goods set g_tjsp = 1, g_tjqx = 0 where g_sn = 'G2'",
                      true, false, 7, 1},
        LinePriceCase{"APromotionHoldsToItsLastDay",
                      "update jxc_goods set g_tjsp = 1, g_tjqx = 1, g_ks = '2020-01-01', g_js = 'TOMORROW' "
                      "where g_sn = 'G2'",
                      false, false, 8, 1},
        LinePriceCase{"APromotionNotBegunIsTheListPrice",
                      "update jxc_goods set g_tjsp = 1, g_tjqx = 1, g_ks = 'TOMORROW', g_js = '2099-12-31' "
                      "where g_sn = 'G2'",
                      false, false, 12, 1},
        LinePriceCase{"AnEndedPromotionIsTheListPriceAtTheLevelsRate",
                      "update jxc_goods set g_tjsp = 1, g_tjqx = 1, g_ks = '2020-01-01', g_js = 'YESTERDAY' "
                      "where g_sn = 'G2'",
                      true, false, 12, 0.9},
        LinePriceCase{"TheGoodsRate", "update jxc_goods set g_dzll = 0.8 where g_sn = 'G2'", false, false, 12, 0.8},
        LinePriceCase{"TheGoodsRateOfAMemberDayGoodsWaitsForAMemberDay",
                      "update jxc_goods set g_dzll = 0.8, g_hyrdz = 1 where g_sn = 'G2'", false, false, 12, 1},
        LinePriceCase{"OnAMemberDayAMemberDayGoodsTakesItsRate",
                      "update jxc_goods set g_dzll = 0.8, g_hyrdz = 1 where g_sn = 'G2'", true, true, 12, 0.8},
        LinePriceCase{"OnAMemberDayOtherGoodsTakeTheDaysDiscount",
                      "update jxc_goods set g_dzll = 0.8, g_hyrdz = 0 where g_sn = 'G2'", true, true, 12, 0.95}),
    [](const ::testing::TestParamInfo<LinePriceCase> &i) { return std::string(i.param.name); });

// Without accumulation two scans make two lines; with it the second scan raises the first line to
// 2 pieces. Quantity, the second quantity column, amount and cost have to move together: 2 x 12 =
// 24 and 2 x 2.4 = 4.8.
TEST_F(PosTest, ScanningAgainAddsOneToTheLineOnlyWhenScansAccumulate)
{
    pos::Sale s = walkInSale();
    pos::addGoods(db(), s, QStringLiteral("G2"));
    pos::addGoods(db(), s, QStringLiteral("G2"));
    EXPECT_EQ(lines(db(), s).size(), 2);
    ScanAccumulate = QStringLiteral("True");
    pos::Sale t = walkInSale();
    // A number of its own keeps this cart apart from the two lines above, which are still stored
    // under the first number and would otherwise be counted or added to.
    t.saleNo = s.saleNo + QStringLiteral("9");
    pos::addGoods(db(), t, QStringLiteral("G2"));
    pos::addGoods(db(), t, QStringLiteral("G2"));
    const Rows r = lines(db(), t);
    ASSERT_EQ(r.size(), 1);
    EXPECT_DOUBLE_EQ(r[0].num(QStringLiteral("ls_sl")), 2);
    EXPECT_DOUBLE_EQ(r[0].num(QStringLiteral("ls_cksl")), 2);
    EXPECT_DOUBLE_EQ(r[0].num(QStringLiteral("ls_zje")), 24);
    EXPECT_DOUBLE_EQ(r[0].num(QStringLiteral("ls_zcb")), 4.8);
}

// addGoods may change the number inside the sale it is given. Callers have to read saleNo again
// after adding a line and must not keep a copy from before, which the test does on purpose to see
// the change.
TEST_F(PosTest, ANumberTakenByAHeldSaleIsDrawnAgainBeforeTheLine)
{
    pos::Sale s = walkInSale();
    db().exec(QStringLiteral("insert into jxc_posxssp (gl_djh, g_sn, a_name) values (?, 'G1', 'other')"), {s.saleNo});
    const QString taken = s.saleNo;
    pos::addGoods(db(), s, QStringLiteral("G2"));
    EXPECT_NE(s.saleNo, taken);
    EXPECT_EQ(lines(db(), s).size(), 1);
    // Another cashier keys under the next number: it is passed over too.
    pos::Sale t = walkInSale();
    db().exec(QStringLiteral("insert into jxc_lsxssp (gl_djh, g_sn, a_name) values (?, 'G1', 'other')"), {t.saleNo});
    const QString others = t.saleNo;
    pos::addGoods(db(), t, QStringLiteral("G2"));
    EXPECT_NE(t.saleNo, others);
    // Differing from the taken number is not enough: the replacement must also avoid the number
    // under which the first cart already has its line.
    EXPECT_NE(t.saleNo, s.saleNo);
}

// What under the sale's number, there before its first line, makes the line go under a new one.
struct TakenCase {
    const char *name;
    // Runs after the sale has drawn its number, so the clash arises too late for the draw to avoid
    // it and only addGoods can notice it.
    const char *sql; // ? is the sale's number
    bool taken;
};
// Runs one kind of conflicting row per test, so that a new number can be put down to that row
// alone.
class SaleNumberTest : public PosTest, public ::testing::WithParamInterface<TakenCase> {};

// Holds both directions: a number in use must be changed, and one that is free must be kept.
TEST_P(SaleNumberTest, ALineGoesUnderANewNumberOnlyWhenTheNumberIsTaken)
{
    pos::Sale s = walkInSale();
    const QString number = s.saleNo;
    db().exec(QString::fromUtf8(GetParam().sql), {number});
    pos::addGoods(db(), s, QStringLiteral("G2"));
    EXPECT_EQ(s.saleNo != number, GetParam().taken);
    // Whatever the number is now, the scanned goods has exactly one line under it. This catches a
    // line left behind under the old number or written twice while the number changed.
    EXPECT_EQ(num(QStringLiteral("select count(*) from jxc_lsxssp where gl_djh = ? and g_sn = 'G2'"), {s.saleNo}), 1);
}

// Saved headers, parked lines, held lines and foreign cart lines each take the number. The
// operator's own name is not enough to make lines the cart's own: admin's line with another a_mark
// counts as foreign, and so does one without an operator. A row in jxc_jhd does not matter, as
// that table is not among those compared.
INSTANTIATE_TEST_SUITE_P(
    Numbers, SaleNumberTest,
    ::testing::Values(
        TakenCase{"ASavedSale", "insert into jxc_lsxsd (gl_djh) values (?)", true},
        TakenCase{"ParkedLines", "insert into jxc_lsxssptemp (gl_djh, g_sn, a_name) values (?, 'G1', 'admin')", true},
        TakenCase{"HeldLines", "insert into jxc_posxssp (gl_djh, g_sn, a_name) values (?, 'G1', 'admin')", true},
        TakenCase{"TheOperatorsLinesAtAnotherPlace",
                  "insert into jxc_lsxssp (gl_djh, g_sn, a_name, a_mark) values (?, 'G1', 'admin', 'elsewhere')", true},
        TakenCase{"ALineWithoutOperator", "insert into jxc_lsxssp (gl_djh, g_sn) values (?, 'G1')", true},
        TakenCase{"ANumberOfAnotherKind", "insert into jxc_jhd (j_sn) values (?)", false}),
    [](const ::testing::TestParamInfo<TakenCase> &i) { return std::string(i.param.name); });

// The counterpart of the case of a line without operator: the same kind of row takes the number
// when it stands alone, but not once the cart has a line of its own there. Otherwise one sale
// would be split over two numbers halfway through.
TEST_F(PosTest, TheCartsOwnLinesKeepTheNumber)
{
    pos::Sale s = walkInSale();
    pos::addGoods(db(), s, QStringLiteral("G1"));
    const QString number = s.saleNo;
    // A line without operator beside the cart's own does not take the number from it.
    db().exec(QStringLiteral("insert into jxc_lsxssp (gl_djh, g_sn) values (?, 'G1')"), {number});
    pos::addGoods(db(), s, QStringLiteral("G2"));
    EXPECT_EQ(s.saleNo, number);
    // Three rows share the number: the cart's G1, the row put in by hand, and G2, which shows that
    // the second scan went under the old number.
    EXPECT_EQ(num(QStringLiteral("select count(*) from jxc_lsxssp where gl_djh = ?"), {number}), 3);
}

// Traces the barcode 2400042001250 with these settings: 24 is the prefix, 00042 finds the goods by
// its barcode column, 00125 with three decimals is 0.125, and the last digit is left over. The
// amount is then 0.125 x 12 = 1.5 and the cost 0.125 x 2.4 = 0.3.
TEST_F(PosTest, AScaleBarcodeAddsTheWeighedAmountOfTheGoodsWithStock)
{
    db().exec(QStringLiteral("update jxc_goods set g_sptm = '00042' where g_sn = 'G2'"));
    pos::PosParams p;
    p.scaleType = 1;
    p.weighPrefix = QStringLiteral("24");
    p.weightDecimals = 3;
    pos::Sale s = walkInSale();
    // The code 00099 belongs to no goods, so the call answers false and adds nothing; the single
    // line found further down confirms it.
    EXPECT_FALSE(pos::addScaleGoods(db(), s, QStringLiteral("2400099001250"), p));
    ASSERT_TRUE(pos::addScaleGoods(db(), s, QStringLiteral("2400042001250"), p));
    const Rows r = lines(db(), s);
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r[0].text(QStringLiteral("g_sn")), QStringLiteral("G2"));
    EXPECT_DOUBLE_EQ(r[0].num(QStringLiteral("ls_sl")), 0.125);
    EXPECT_DOUBLE_EQ(r[0].num(QStringLiteral("ls_zje")), 1.5);
    EXPECT_NEAR(r[0].num(QStringLiteral("ls_zcb")), 0.3, 1e-9);
    // The same barcode worked a moment ago, so the refusal that follows can only come from the
    // stock now being 0.
    db().exec(QStringLiteral("update jxc_kcsp set kc_sl = 0 where g_sn = 'G2'"));
    EXPECT_FALSE(pos::addScaleGoods(db(), s, QStringLiteral("2400042001250"), p));
}

// Re-pricing works on the lines already stored, not on the goods scanned afterwards. It must leave
// a gift at 0, though the gift has a list price from which a member price could be worked out.
TEST_F(PosTest, AMemberRepricesTheCartButGiftsStayFree)
{
    pos::Sale s = walkInSale();
    pos::addGoods(db(), s, QStringLiteral("G1"));
    // addGoods returns the id of the line it wrote; makeGift and applyLineEdit take that id to
    // find the line.
    const qint64 gift = pos::addGoods(db(), s, QStringLiteral("G2"));
    pos::makeGift(db(), gift);
    // The copy keeps the sale's number and so refers to the same stored lines. Only the member,
    // level and rate differ, as when a member is named after goods have been scanned.
    pos::Sale m = s;
    m.memberSn = QStringLiteral("200001");
    m.levelSn = QStringLiteral("100003");
    m.levelRate = QStringLiteral("0.9");
    pos::repriceForMember(db(), m);
    Rows r = lines(db(), m);
    EXPECT_DOUBLE_EQ(r[0].num(QStringLiteral("ls_zje")), 45);
    EXPECT_DOUBLE_EQ(r[1].num(QStringLiteral("ls_zje")), 0);
    EXPECT_EQ(r[1].text(QStringLiteral("t_zp")), QStringLiteral("(赠品)"));
    // The mark is kept in its own column of the line, and the cart joins it to the goods' name for
    // display.
    EXPECT_EQ(pos::cart(db(), m)[1].text(QStringLiteral("g_name")), QStringLiteral("牙刷(赠品)"));

    // A member day: only the factors change, to the day's discount.
    MemberDayActive = QStringLiteral("1");
    MemberDayDiscount = QStringLiteral("0.8");
    // The day's 0.8 takes the place of the level's 0.9 and is not multiplied with it: 50 x 0.8 =
    // 40, where both together would give 36.
    pos::repriceForMember(db(), m);
    r = lines(db(), m);
    EXPECT_DOUBLE_EQ(r[0].num(QStringLiteral("ls_dzl")), 0.8);
    EXPECT_DOUBLE_EQ(r[0].num(QStringLiteral("ls_zje")), 40);
    EXPECT_DOUBLE_EQ(r[1].num(QStringLiteral("ls_zje")), 0);
}

// applyLineEdit answers with the message to show, and an empty answer means the edit was stored.
// Its checks come before any write, so a refused edit leaves the line untouched.
TEST_F(PosTest, LineEditsAreCheckedThenStored)
{
    MinSaleDiscount = QStringLiteral("0.5");
    pos::Sale s = walkInSale();
    const qint64 a = pos::addGoods(db(), s, QStringLiteral("G2"));
    pos::addGoods(db(), s, QStringLiteral("G1"));
    EXPECT_DOUBLE_EQ(pos::unitPriceFor(0.8, 12.5), 10);
    EXPECT_EQ(pos::applyLineEdit(db(), s, a, {.qty = 0, .listPrice = 12, .rate = 1, .unitPrice = 12}),
              QStringLiteral("数量必须大于0，请重新输入！"));
    EXPECT_EQ(pos::applyLineEdit(db(), s, a, {.qty = 1, .listPrice = 12, .rate = 1, .unitPrice = -1}),
              QStringLiteral("单价不能为负数，请重新输入！"));
    // The unit price 4.8 agrees with 12 x 0.4, so the rate below the lowest allowed 0.5 is the one
    // thing wrong with this edit.
    EXPECT_EQ(pos::applyLineEdit(db(), s, a, {.qty = 1, .listPrice = 12, .rate = 0.4, .unitPrice = 4.8}),
              QStringLiteral("商品的最低折扣为：“0.5”，\r\n\r\n打折率不能低于最低折扣！"));
    // After three refused edits the line still has its first amount, 12 for one piece.
    EXPECT_DOUBLE_EQ(lines(db(), s)[0].num(QStringLiteral("ls_zje")), 12);

    // The edit changes quantity, list price and rate at once: 3 x 10 = 30, with the cost following
    // the quantity to 3 x 2.4 = 7.2. The flag wholeCart carries only the rate over to the other
    // line, which keeps its own list price and single piece and becomes 50 x 0.8 = 40.
    ASSERT_TRUE(
        pos::applyLineEdit(db(), s, a, {.qty = 3, .listPrice = 12.5, .rate = 0.8, .unitPrice = 10, .wholeCart = true})
            .isEmpty());
    const Rows r = lines(db(), s);
    EXPECT_DOUBLE_EQ(r[0].num(QStringLiteral("ls_dhdj")), 10);
    EXPECT_DOUBLE_EQ(r[0].num(QStringLiteral("ls_zje")), 30);
    EXPECT_DOUBLE_EQ(r[0].num(QStringLiteral("ls_zcb")), 7.2);
    EXPECT_DOUBLE_EQ(r[1].num(QStringLiteral("ls_dzl")), 0.8); // the whole cart at 0.8
    EXPECT_DOUBLE_EQ(r[1].num(QStringLiteral("ls_zje")), 40);

    // With permanentPrice the new list price is written to the goods record as well, so it
    // outlives this sale. The edit before it changed the list price to 12.5 without that flag.
    ASSERT_TRUE(
        pos::applyLineEdit(db(), s, a, {.qty = 1, .listPrice = 9, .rate = 1, .unitPrice = 9, .permanentPrice = true})
            .isEmpty());
    EXPECT_DOUBLE_EQ(num(QStringLiteral("select g_sj from jxc_goods where g_sn = 'G2'")), 9);
}

// Holding empties the cart and keeps its lines and header under the same number in the held
// tables. The two G2 scans stay two rows, hence three lines in all. The amount handed over, 66.6,
// is the member's total of 45 + 10.8 + 10.8.
TEST_F(PosTest, HoldingMovesTheCartIntoTheHeldTables)
{
    pos::Sale s = memberSale();
    for (const char *g : {"G1", "G2", "G2"})
        pos::addGoods(db(), s, QString::fromLatin1(g));
    pos::holdSale(db(), s, QStringLiteral("100001"), 66.6);
    EXPECT_TRUE(lines(db(), s).isEmpty());
    EXPECT_EQ(num(QStringLiteral("select count(*) from jxc_posxssp where gl_djh = ?"), {s.saleNo}), 3);
    const auto head = db().one(QStringLiteral("select * from jxc_posxsd where gl_djh = ?"), {s.saleNo});
    ASSERT_TRUE(head);
    EXPECT_EQ(head->text(QStringLiteral("pos_note")), QStringLiteral("gd"));
    EXPECT_EQ(head->text(QStringLiteral("hy_sn")), QStringLiteral("200001"));
    EXPECT_DOUBLE_EQ(head->num(QStringLiteral("pos_yfje")), 66.6);
    EXPECT_EQ(head->text(QStringLiteral("pos_xsrq")), QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
    // The next number comes after the held one.
    const pos::Sale next = walkInSale();
    // The cart's table is empty by now, so the draw must also look at the held sales. Numbers are
    // compared as text, which means that later ones have to sort after earlier ones as strings.
    EXPECT_GT(next.saleNo, s.saleNo);
}

// Two clean-ups that depend on the date. Of the three headers only XS1 is both marked gd and from
// an earlier day: XS2 is of today and XS3 has another mark, so both must survive.
TEST_F(PosTest, StartUpPurgesEarlierHeldSalesAndEndedPromotions)
{
    const QDate today = QDate::currentDate();
    const QString yesterday = today.addDays(-1).toString(QStringLiteral("yyyy-MM-dd"));
    db().exec(QStringLiteral("insert into jxc_posxsd (gl_djh, pos_xsrq, pos_note, a_name) values "
                             "('XS1', ?, 'gd', 'x'), ('XS2', ?, 'gd', 'y'), ('XS3', ?, 'th', 'x')"),
              {yesterday, today.toString(QStringLiteral("yyyy-MM-dd")), yesterday});
    db().exec(QStringLiteral("insert into jxc_posxssp (gl_djh, g_sn) values ('XS1', 'G1'), ('XS2', 'G1')"));
    // With the setting at 0 the purge does nothing, which the unchanged count of three shows; the
    // same call removes XS1 once the setting is cleared.
    PosHeldTodayOnly = QStringLiteral("0");
    pos::PurgeOldHeldSales(db(), today);
    EXPECT_EQ(num(QStringLiteral("select count(*) from jxc_posxsd")), 3);
    PosHeldTodayOnly = QString();
    pos::PurgeOldHeldSales(db(), today);
    EXPECT_EQ(text(QStringLiteral("select group_concat(gl_djh) from jxc_posxsd")), QStringLiteral("XS2,XS3"));
    // The held lines have to go with their header. XS1's line is gone and XS2's is kept; XS3 had
    // none from the start.
    EXPECT_EQ(text(QStringLiteral("select group_concat(gl_djh) from jxc_posxssp")), QStringLiteral("XS2"));

    db().exec(QStringLiteral("update jxc_goods set g_tjsp = 1, g_tjqx = 1, g_ks = '2020-01-01', g_js = ? "
                             "where g_sn = 'G1'"),
              {yesterday});
    db().exec(QStringLiteral("update jxc_goods set g_tjsp = 1, g_tjqx = 1, g_ks = '2020-01-01', g_js = ? "
                             "where g_sn = 'G2'"),
              {today.toString(QStringLiteral("yyyy-MM-dd"))});
    // A promotion still holds on its last day. G1's ended yesterday, so its flag is set to 0 and
    // its end date emptied, while G2's ends today and stays on.
    pos::ClearExpiredPromotions(db(), today);
    EXPECT_EQ(text(QStringLiteral("select g_tjsp || '/' || coalesce(g_js, 'null') from jxc_goods where g_sn = 'G1'")),
              QStringLiteral("0/null"));
    EXPECT_EQ(num(QStringLiteral("select g_tjsp from jxc_goods where g_sn = 'G2'")), 1);
}

// The shift begins at the cashier's first row after the last row of someone else. With admin at 8,
// another at 9 and admin again at 10 and 11 it starts at 10; without the other cashier it reaches
// back to 8. If no usable row is left, the moment passed in is the start.
TEST_F(PosTest, TheShiftStartsAtTheCashiersFirstRowAfterAnotherCashier)
{
    // One moment serves for the rows' day and for every call, so the test does not depend on the
    // clock moving on between them.
    const QDateTime now = QDateTime::currentDateTime();
    const QString day = now.date().toString(QStringLiteral("yyyy-MM-dd"));
    const QString nowText = now.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    EXPECT_EQ(pos::shiftStart(db(), QStringLiteral("admin"), now), nowText);
    db().exec(QStringLiteral("insert into jxc_posxsd (gl_djh, pos_xsrq, a_name) values "
                             "('A', ?, 'admin'), ('B', ?, 'other'), ('C', ?, 'admin'), ('D', ?, 'admin')"),
              {day + QStringLiteral(" 08:00:00"), day + QStringLiteral(" 09:00:00"), day + QStringLiteral(" 10:00:00"),
               day + QStringLiteral(" 11:00:00")});
    EXPECT_EQ(pos::shiftStart(db(), QStringLiteral("admin"), now), day + QStringLiteral(" 10:00:00"));
    db().exec(QStringLiteral("delete from jxc_posxsd where a_name = 'other'"));
    EXPECT_EQ(pos::shiftStart(db(), QStringLiteral("admin"), now), day + QStringLiteral(" 08:00:00"));
    db().exec(QStringLiteral("update jxc_posxsd set pos_xsrq = ?"), {day}); // held sales keep no time
    EXPECT_EQ(pos::shiftStart(db(), QStringLiteral("admin"), now), nowText);
}

// Uses a fixed date, since the month's end is the point. C is dated the next day and must not end
// admin's shift, which therefore starts at 07:00, and A of the evening before does not pull it
// back to 23:59:59.
TEST_F(PosTest, TheShiftCountsOnlyTodaysRowsToTheLastSecond)
{
    // The last day of a month: the day after it is the next month's first.
    const QDateTime now(QDate(2026, 3, 31), QTime(12, 0));
    // Puts in one header row with its date text exactly as given, so that a case can have a time
    // or leave it out.
    const auto add = [&](const char *no, const char *when, const char *cashier) {
        db().exec(QStringLiteral("insert into jxc_posxsd (gl_djh, pos_xsrq, a_name) values (?, ?, ?)"),
                  {QString::fromLatin1(no), QString::fromLatin1(when), QString::fromLatin1(cashier)});
    };
    add("A", "2026-03-30 23:59:59", "admin");
    add("B", "2026-03-31 07:00:00", "admin");
    add("C", "2026-04-01", "other"); // a day ahead, without a time
    EXPECT_EQ(pos::shiftStart(db(), QStringLiteral("admin"), now), QStringLiteral("2026-03-31 07:00:00"));
    add("D", "2026-03-31", "other"); // held today, without a time
    add("E", "2026-04-01 00:00:00", "admin");
    // D belongs to today and was entered after B, so it ends admin's run although its text sorts
    // before 07:00:00. E is admin's but falls in the first second of the next day and does not
    // count. With nothing left after D, the start is the given moment, 12:00.
    EXPECT_EQ(pos::shiftStart(db(), QStringLiteral("admin"), now), QStringLiteral("2026-03-31 12:00:00"));
}

// Follows one sale through all the books it touches: header, payment split, profit, stock, ledger,
// member and points. The member pays 45 + 10.8 = 55.8, here split into 20 in cash and 35.8 by bank
// card.
TEST_F(PosTest, APaidSaleIsSavedAuditedAndPostedOnce)
{
    pos::Sale s = memberSale();
    pos::addGoods(db(), s, QStringLiteral("G1")); // 45
    pos::addGoods(db(), s, QStringLiteral("G2")); // 10.8
    // The note holds an apostrophe on purpose: it would end a text literal early if it were pasted
    // into the SQL, and the save would fail.
    const pos::Payment pay{.due = 55.8,
                           .split = {.cash = 20, .bankCard = 35.8},
                           .change = 0,
                           .note = QStringLiteral("it's"),
                           .handlerSn = QStringLiteral("100001")};
    const pos::SaveResult saved = pos::saveSale(db(), s, pay);
    EXPECT_EQ(saved.billNo, s.saleNo);
    const auto h = db().one(QStringLiteral("select * from jxc_lsxsd where gl_djh = ?"), {s.saleNo});
    ASSERT_TRUE(h);
    EXPECT_EQ(h->text(QStringLiteral("ls_zt")), QStringLiteral("pos"));
    EXPECT_EQ(h->integer(QStringLiteral("ls_status")), 1);
    EXPECT_EQ(h->integer(QStringLiteral("ls_dhbz")), 1);
    EXPECT_EQ(h->text(QStringLiteral("hy_sn")), QStringLiteral("200001"));
    EXPECT_DOUBLE_EQ(h->num(QStringLiteral("pos_xj")), 20);
    EXPECT_DOUBLE_EQ(h->num(QStringLiteral("pos_yhk")), 35.8);
    EXPECT_DOUBLE_EQ(h->num(QStringLiteral("ls_yfje")), 55.8);
    EXPECT_DOUBLE_EQ(h->num(QStringLiteral("ls_sfje")), 55.8);
    // Profit is the amount paid less the cost of both lines: 55.8 - 10 - 2.4 = 43.4. It is
    // compared with a tolerance because the terms have no exact binary form.
    EXPECT_NEAR(h->num(QStringLiteral("ls_lr")), 55.8 - 10 - 2.4, 1e-9);
    // Stock, ledger with the point-of-sale mark, member spend and points.
    EXPECT_DOUBLE_EQ(num(QStringLiteral("select kc_sl from jxc_kcsp where g_sn = 'G1'")), 9);
    EXPECT_DOUBLE_EQ(num(QStringLiteral("select kc_sl from jxc_kcsp where g_sn = 'G2'")), 19);
    EXPECT_EQ(num(QStringLiteral("select count(*) from jxc_goodslist where gl_djh = ? and gl_fdmc = '99'"), {s.saleNo}),
              2);
    EXPECT_DOUBLE_EQ(num(QStringLiteral("select hy_zje from jxc_hyxx where hy_sn = '200001'")), 55.8);
    // One point for every full 10 spent: 55.8 gives 5, and the rest earns nothing.
    EXPECT_EQ(saved.points, QStringLiteral("5"));
    // The lines are the saved sale's now: the cart is empty and paying again adds nothing.
    EXPECT_TRUE(pos::cart(db(), s).isEmpty());
    // A second payment of the same sale must be refused and not write a second header, as when the
    // pay key is pressed twice.
    EXPECT_THROW(pos::saveSale(db(), s, pay), PostingRefused);
    EXPECT_EQ(num(QStringLiteral("select count(*) from jxc_lsxsd where gl_djh = ?"), {s.saleNo}), 1);
}

// Paying is refused, with nothing written, when another place saved a sale under the same number
// (its cart stays as it was) or when the cart holds no goods; a number taken is told first.
TEST_F(PosTest, PayingIsRefusedForANumberSavedElsewhereOrAnEmptyCart)
{
    const pos::Payment pay{.due = 45, .split = {.cash = 45}, .change = 0, .handlerSn = QStringLiteral("100001")};
    struct Case {
        bool numberTaken, withGoods;
        // A piece of the message expected, enough to tell the two refusals apart without fixing
        // the full wording. The middle case meets both reasons at once and expects the one about
        // the number.
        const char *told;
    };
    for (const Case &c :
         {Case{true, true, "已经存在"}, Case{true, false, "已经存在"}, Case{false, false, "没有商品"}}) {
        SCOPED_TRACE(c.told);
        pos::Sale s = memberSale();
        if (c.withGoods)
            pos::addGoods(db(), s, QStringLiteral("G1"));
        // The foreign header is put in after the goods. Had it been there before, addGoods would
        // have moved the sale to a new number and the clash would never reach saveSale.
        if (c.numberTaken)
            db().exec(
                QStringLiteral("insert into jxc_lsxsd (gl_djh, ls_xsrq, a_name) values (?, '2025-01-01', 'other')"),
                {s.saleNo});
        // Counted after the foreign header went in, so any increase later on would be a header
        // written by the refused payment.
        const qint64 headers = qint64(num(QStringLiteral("select count(*) from jxc_lsxsd")));
        // Caught by hand because the message has to be read. An exception of another type is not
        // caught here and fails the test.
        try {
            pos::saveSale(db(), s, pay);
            ADD_FAILURE() << "saved";
        } catch (const PostingRefused &e) {
            EXPECT_TRUE(e.text().contains(QString::fromUtf8(c.told))) << e.text().toStdString();
        }
        EXPECT_EQ(qint64(num(QStringLiteral("select count(*) from jxc_lsxsd"))), headers);
        // A refusal leaves the cart as it was: one line where goods were scanned, none where they
        // were not. Ledger and stock are checked next for the same reason.
        EXPECT_EQ(pos::cart(db(), s).size(), c.withGoods ? 1 : 0);
        EXPECT_EQ(num(QStringLiteral("select count(*) from jxc_goodslist where gl_djh = ?"), {s.saleNo}), 0);
        EXPECT_DOUBLE_EQ(num(QStringLiteral("select kc_sl from jxc_kcsp where g_sn = 'G1'")), 10);
        // The cases share one database, so the cart and the header under this number are cleared
        // away before the next one starts.
        pos::deleteCart(db(), s);
        db().exec(QStringLiteral("delete from jxc_lsxsd where gl_djh = ?"), {s.saleNo});
    }
}

// Sending must not hold the sale's transaction open, and a failed message must not undo the sale.
// The first request is answered with 500 and the second with 200; both sales are saved, but only
// one message is recorded.
TEST_F(PosTest, TheMembersMessageIsSentAfterTheSaleIsCommittedAndRecordedOnlyWhenTaken)
{
    FakeGateway *gateway = FakeGateway::install();
    SmsSpendTemplate = QStringLiteral("{hyname}消费{xfje}元");
    // Starts as true so that the check below fails if the hook is never called. Each request
    // overwrites it, so the value checked is that of the last one.
    bool inTransaction = true;
    gateway->onPost = [&] { inTransaction = db().inTransaction(); };
    gateway->statuses = {500, 200};
    const pos::Payment pay{.due = 45, .split = {.cash = 45}, .change = 0, .handlerSn = QStringLiteral("100001")};
    for (int i = 0; i < 2; ++i) {
        pos::Sale s = memberSale();
        pos::addGoods(db(), s, QStringLiteral("G1")); // 45
        pos::saveSale(db(), s, pay);
    }
    ASSERT_EQ(gateway->requests.size(), 2);
    EXPECT_FALSE(inTransaction);
    EXPECT_EQ(num(QStringLiteral("select count(*) from jxc_lsxsd where ls_zt = 'pos'")), 2);
    EXPECT_EQ(num(QStringLiteral("select count(*) from jxc_smshy")), 1); // the refused one is not recorded
    // The recorded text has the member's name and the amount filled in, and the shop's sign added
    // at the end, which the template does not contain.
    EXPECT_EQ(db().text(QStringLiteral("select sms_note from jxc_smshy")), QStringLiteral("王芳消费45元【小店】"));
    FakeGateway::remove();
}

// A failure in the middle of saving must take back everything written so far, and the same sale
// must then be payable without scanning again.
TEST_F(PosTest, ARoundOffIsSpreadAndAFailedPostingLeavesTheCart)
{
    pos::Sale s = walkInSale();
    pos::addGoods(db(), s, QStringLiteral("G2"));
    pos::addGoods(db(), s, QStringLiteral("G2"));
    // The two engines need different statements for one effect, an error at any update of the
    // stock table. The server wants a function and a trigger that calls it, hence a script of two
    // statements.
    if (db().engine() == DatabaseEngine::Postgres) {
        db().execScript(
            QStringLiteral("create function refuse() returns trigger language plpgsql as $$ begin "
                           "raise exception 'stock locked'; end $$; "
                           "create trigger refuse before update on jxc_kcsp for each row execute function refuse()"));
    } else {
        db().exec(QStringLiteral("create trigger refuse before update on jxc_kcsp begin "
                                 "select raise(abort, 'stock locked'); end"));
    }
    const pos::Payment pay{.due = 24, .split = {.cash = 23.5, .roundOff = 0.5}, .handlerSn = QStringLiteral("100001")};
    // Takes any exception, because the error comes from the database here and is not a refusal by
    // the posting code.
    EXPECT_ANY_THROW(pos::saveSale(db(), s, pay));
    EXPECT_EQ(num(QStringLiteral("select count(*) from jxc_lsxsd")), 0);
    // The cart still has both lines and the header count is 0, so the lines were not left attached
    // to a sale that does not exist.
    EXPECT_EQ(pos::cart(db(), s).size(), 2);
    EXPECT_DOUBLE_EQ(num(QStringLiteral("select kc_sl from jxc_kcsp where g_sn = 'G2'")), 20);
    db().exec(db().engine() == DatabaseEngine::Postgres ? QStringLiteral("drop trigger refuse on jxc_kcsp")
                                                        : QStringLiteral("drop trigger refuse"));
    // The same sale and payment go through once the trigger is gone, which shows that the failed
    // attempt left nothing under the number to block it.
    pos::saveSale(db(), s, pay);
    EXPECT_DOUBLE_EQ(num(QStringLiteral("select ls_sfje from jxc_lsxsd where gl_djh = ?"), {s.saleNo}), 23.5);
    EXPECT_DOUBLE_EQ(num(QStringLiteral("select pos_mlje from jxc_lsxsd where gl_djh = ?"), {s.saleNo}), 0.5);
    // The round-off is taken out of the lines as well: two lines of 12 make 24, and after saving
    // they add up to the 23.5 received. The sum is compared and not each line's share.
    EXPECT_NEAR(num(QStringLiteral("select sum(ls_zje) from jxc_lsxssp where gl_djh = ?"), {s.saleNo}), 23.5, 1e-6);
}

// Each running value of `sql`'s rows (the amounts the balance takes in, then the running value,
// in running order) as a recount from nothing gives it, amount by amount.
void expectRecounted(Database &db, const QString &sql, const Params &params, const std::vector<double> &signs)
{
    double balance = 0;
    int row = 0;
    for (const Row &r : db.query(sql, params)) {
        for (std::size_t i = 0; i < signs.size(); ++i)
            balance += signs[i] * r.value(int(i)).toDouble();
        balance = R(balance, 8);
        EXPECT_DOUBLE_EQ(r.value(int(signs.size())).toDouble(), balance) << "row " << row;
        ++row;
    }
    // Without this a query that finds no rows would pass, having compared nothing.
    EXPECT_GT(row, 0);
}

// A sale writes the month's snapshot rows only where the month lacks them (a warehouse opened
// since gets its own at the next sale, and every row of the month is then set afresh), and the
// money rows it adds carry the running balances a recount gives, whether the account and the
// customer have rows dated after today or not. The handler counts each sale twice and every
// line carries its posting marks.
TEST_F(PosTest, SalesKeepTheMonthRowsAndRunningBalancesARecountGives)
{
    const QString month = QDate::currentDate().toString(QStringLiteral("yyyy-MM"));
    const QString tomorrow = QDate::currentDate().addDays(1).toString(QStringLiteral("yyyy-MM-dd"));
    // Clears the rows a month and its empty stock entries may already have, so that the first step
    // really begins without them.
    db().exec(QStringLiteral("delete from jxc_kcjs where js_rq = ?"), {month});
    db().exec(QStringLiteral("delete from jxc_kcsp where g_sn = '00000000'"));
    const pos::Payment pay{.due = 45, .split = {.cash = 45}, .change = 0, .handlerSn = QStringLiteral("100001")};
    struct Step {
        const char *what;
        // The first two flags say what happens before the step's sale. The third is the
        // expectation: whether the sale has to add rows to the month.
        bool warehouseOpened, rowsAfterToday, monthTakesRows;
    };
    // The steps build on one another in a single database, so their order matters. The last one
    // has no set-up of its own: the rows dated tomorrow are still there from the step before, and
    // its sale must again fit in ahead of them.
    for (const Step &st :
         {Step{"a month without rows", false, false, true}, Step{"the month's rows there", false, false, false},
          Step{"a warehouse opened since", true, false, true}, Step{"rows dated after today", false, true, false},
          Step{"a sale before them again", false, false, false}}) {
        SCOPED_TRACE(st.what);
        // The month's rows as a settling leaves them.
        db().exec(QStringLiteral("update jxc_kcjs set js_stale = 0 where js_rq = ?"), {month});
        if (st.warehouseOpened)
            db().exec(QStringLiteral("insert into jxc_ckxx (ck_sn, ck_name) values ('100009', '新仓库')"));
        if (st.rowsAfterToday) {
            // A receipt of 7.25 dated tomorrow. Each later sale of today comes before it in
            // running order and must therefore raise the running balance this row already carries.
            CashJournalRow cash{.date = tomorrow,
                                .billNo = QStringLiteral("SK-L"),
                                .kind = QStringLiteral("收款单"),
                                .amount = 7.25,
                                .account = QStringLiteral("现金"),
                                .operatorName = QStringLiteral("admin")};
            AddCashJournalRow(db(), cash);
            // The row is added first and the balances are worked out afterwards, from its date on,
            // so that the sale meets a ledger that is right to begin with.
            RecalcAccountBalances(db(), cash.account, tomorrow);
            // The same for the customer's account: a payment of 3.5 dated tomorrow, recounted from
            // that day before the sale is made.
            AccountRow row{.partnerSn = QStringLiteral("200001"),
                           .type = QStringLiteral("kh"),
                           .date = tomorrow,
                           .billNo = QStringLiteral("SK-L"),
                           .kindCode = QStringLiteral("SK"),
                           .paid = 3.5};
            AddAccountRow(db(), row);
            RecalcBalances(db(), row.partnerSn, row.type, tomorrow);
        }
        // Read afresh in every step, as the figure grows with each sale; only the increase of 2 is
        // checked.
        const double counted = num(QStringLiteral("select u_xspl from jxc_user where u_sn = '100001'"));
        pos::Sale s = memberSale();
        pos::addGoods(db(), s, QStringLiteral("G1"));
        pos::saveSale(db(), s, pay);
        EXPECT_DOUBLE_EQ(num(QStringLiteral("select u_xspl from jxc_user where u_sn = '100001'")), counted + 2);
        // Counts the lines that break the rule, so the result must be 0: each line's id2 repeats
        // its own id, and ls_qxsl is 0 and not null.
        EXPECT_EQ(num(QStringLiteral("select count(*) from jxc_lsxssp where gl_djh = ? and (id2 is null or "
                                     "id2 <> id or ls_qxsl is null or ls_qxsl <> 0)"),
                      {s.saleNo}),
                  0);
        // One month row and one empty stock row per warehouse; the sale's warehouse row to be
        // set from the stock, and every row so when the month took a row.
        const double warehouses = num(QStringLiteral("select count(*) from jxc_ckxx"));
        EXPECT_EQ(num(QStringLiteral("select count(*) from jxc_kcjs where js_rq = ?"), {month}), warehouses);
        // An equal count alone could hide one warehouse with two rows and another with none.
        // Together with this check it means one row for each warehouse.
        EXPECT_EQ(num(QStringLiteral("select count(*) from jxc_ckxx c where not exists (select 1 from jxc_kcjs j "
                                     "where j.js_rq = ? and j.ck_sn = c.ck_sn)"),
                      {month}),
                  0);
        EXPECT_EQ(num(QStringLiteral("select count(*) from jxc_kcsp where g_sn = '00000000'")), warehouses);
        EXPECT_EQ(num(QStringLiteral("select js_stale from jxc_kcjs where js_rq = ? and ck_sn = '100001'"), {month}),
                  1);
        // All flags were set to 0 before the sale. If the month took rows, none may remain other
        // than 1; if not, the sale marks its own warehouse alone and the other rows, one fewer
        // than there are warehouses, stay untouched.
        EXPECT_EQ(num(QStringLiteral("select count(*) from jxc_kcjs where js_rq = ? and js_stale <> 1"), {month}),
                  st.monthTakesRows ? 0 : warehouses - 1);
        // The cash account has a single amount column that adds to the balance, hence the one
        // sign.
        expectRecounted(db(),
                        QStringLiteral("select xj_je, xj_ljje from jxc_xjyh where xj_kmmc = '现金' and xj_chk = '1' "
                                       "order by xj_rq, id"),
                        {}, {1});
        // Opening amount and amount due raise the customer's balance and the amount paid lowers
        // it, hence the signs 1, 1 and -1.
        expectRecounted(db(),
                        QStringLiteral("select k_qcje, k_yfje, k_sfje, k_ljje from jxc_ysyfk where k_type = 'kh' and "
                                       "k_ghskh = '200001' order by k_rq, id"),
                        {}, {1, 1, -1});
    }
    // The receipt dated tomorrow ends up after all five sales of 45: 225 + 7.25 = 232.25. The last
    // two sales were made after it was entered, so its stored balance had to be moved on twice.
    EXPECT_DOUBLE_EQ(num(QStringLiteral("select xj_ljje from jxc_xjyh where gl_djh = 'SK-L'")), 5 * 45 + 7.25);
}

// A member's sale at the till earns the points, level, stored value, cash-back and spend worked
// out by hand from the settings, the member and the lines (10 yuan a point, the member's price
// 45 for the towel G1 and 10.8 for the toothbrush G2, their costs 10 and 2.4); a member that is
// gone gets nothing and the header no points.
TEST_F(PosTest, AMembersSaleEarnsThePointsAndFiguresWorkedByHand)
{
    // Levels by points: 1 to 99, then 100 to 199; none above. A rule of 1.5 back for every 10.
    db().exec(QStringLiteral("update jxc_hyfl set hl_jfsx = 99 where hl_sn = '100002'"));
    // Starts where the level above it now ends, so 103 points fall into exactly one range and
    // 1,005 into none.
    db().exec(QStringLiteral("insert into jxc_hyfl (hl_sn, hl_name, hl_zk, hl_jfxx, hl_jfsx, hl_pfsp) values "
                             "('100004', '银卡', 1, 100, 199, 0)"));
    db().exec(QStringLiteral("insert into jxc_hyyh (hh_sn, hh_name, hh_zl, hh_yh1, hh_yh2, hh_yh3) values "
                             "('100009', '满十返', 2, 1, 10, 1.5)"));
    // The toothbrush earns 3 points a piece instead of its amount's.
    db().exec(QStringLiteral("update jxc_goods set g_tssp = 1, g_tsjf = 3 where g_sn = 'G2'"));
    const QString twoMonthsAgo = QDate::currentDate().addMonths(-2).toString(QStringLiteral("yyyy-MM-dd"));
    // The member before: points, remainder, total spend, automatic level, cash-back rule.
    struct Before {
        double points, remainder, spend;
        // Written to hy_sj. With 0 the level stays where it is: the first case ends with 4 points,
        // inside the range from 1 to 99, and still keeps 100003.
        int automatic;
        const char *rule;
    };
    // After: points earned, the member's points, level, stored value, spend and remainder, the
    // header's cash-back and profit.
    struct After {
        qint64 earned;
        double points;
        const char *level;
        // The stored value is the card's balance after everything the sale does to it: what was
        // paid from it, cash-back and any instalment. The cards start at 100 in each case.
        double stored, spend, remainder, cashBack, profit;
    };
    struct Case {
        const char *what, *member;
        QStringList goods;
        // The two ways of paying; together they must equal what the goods cost this buyer, since
        // the amount due is summed from the cart.
        double cash, storedValue;
        const char *pointsRule, *carry;
        bool instalmentDue;
        Before before;
        After after;
    };
    const QStringList towel{QStringLiteral("G1")};
    // In the first case 45 gives 4 points and the 5 left over is dropped, as carrying is off;
    // profit is 45 - 10 = 35. In the last the number 200404 has no member, so the towel sells at
    // the full 50 for a profit of 40, and the figures after it are those of member 200001, who
    // must not have been touched.
    const Case cases[] = {
        Case{"45 in cash", "200001", towel, 45, 0, "1", "False", false, Before{0, 0, 0, 0, "100001"},
             After{4, 4, "100003", 100, 45, 0, 0, 35}},
        // 45 less the 20 the card paid earns 2, the toothbrush 3: 103 points take the next level,
        // and 2 full tens of the base give 3 back onto the card.
        Case{"stored value on the top-up rule, a goods of fixed points, cash-back, the next level", "200001",
             towel + QStringList{QStringLiteral("G2")}, 35.8, 20, "0", "False", false, Before{98, 0, 0, 1, "100009"},
             After{5, 103, "100004", 100 - 20 + 3, 55.8, 0, 3, 55.8 - 10 - 2.4}},
        // 45 and the 7 carried earn 5; 1,005 points hold no level's range; 102 spent carries 2.
        Case{"the remainder carried, points beyond every level", "200001", towel, 45, 0, "1", "True", false,
             Before{1000, 7, 57, 1, "100001"}, After{5, 1005, "100001", 100, 102, 2, 0, 35}},
        // The month's instalment of 10 reaches the card before the points.
        Case{"a top-up bonus instalment due", "200001", towel, 45, 0, "1", "False", true, Before{0, 0, 0, 0, "100001"},
             After{4, 4, "100003", 110, 45, 0, 0, 35}},
        Case{"a member that is gone", "200404", towel, 50, 0, "1", "False", false, Before{0, 0, 0, 0, "100001"},
             After{0, 0, "100003", 100, 0, 0, 0, 40}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const Before &b = c.before;
        const After &a = c.after;
        PointsRule = QString::fromLatin1(c.pointsRule);
        CarryRemainder = QString::fromLatin1(c.carry);
        // The cases share one member, so every figure an earlier sale may have moved is set back
        // here: points, remainder, spend, level, rule and card balance.
        db().exec(QStringLiteral("update jxc_hyxx set hy_jf = ?, hy_zjf = ?, hy_ye = ?, hy_zje = ?, hy_sj = ?, "
                                 "hh_sn = ?, hl_sn = '100003', hy_zhje = 100 where hy_sn = '200001'"),
                  {b.points, b.points, b.remainder, b.spend, b.automatic, QString::fromLatin1(b.rule)});
        // Removes the top-up records left by earlier cases, so that an instalment can fall due
        // only where a case asks for it.
        db().exec(QStringLiteral("delete from jxc_hyxf"));
        // A top-up of two months ago with a bonus of 30 in parts of 10. The case expects the card
        // to grow from 100 to 110, by one part and not by the whole bonus.
        if (c.instalmentDue)
            db().exec(QStringLiteral("insert into jxc_hyxf (gl_djh, hy_sn, xf_rq, xf_zsrq, hs_zsfs, hs_myje, hs_zsje) "
                                     "values ('CZ1', '200001', ?, ?, 2, 10, 30)"),
                      {twoMonthsAgo, twoMonthsAgo});
        pos::Sale s = memberSale();
        s.memberSn = QString::fromLatin1(c.member);
        // A sale for a member that is gone gets the rate 1, so its towel costs 50, which is the
        // cash the case pays.
        if (s.memberSn != QLatin1String("200001")) {
            s.levelSn = QStringLiteral("100001");
            s.levelRate = QStringLiteral("1");
        }
        for (const QString &g : c.goods)
            pos::addGoods(db(), s, g);
        double due = 0;
        for (const Row &r : pos::cart(db(), s))
            due += r.num(QStringLiteral("ls_zje"));
        const pos::SaveResult saved = pos::saveSale(db(), s,
                                                    {.due = due,
                                                     .split = {.cash = c.cash, .storedValue = c.storedValue},
                                                     .handlerSn = QStringLiteral("100001")});
        EXPECT_EQ(saved.points, QString::number(a.earned));
        const auto h = db().one(QStringLiteral("select * from jxc_lsxsd where gl_djh = ?"), {s.saleNo});
        ASSERT_TRUE(h);
        EXPECT_EQ(h->integer(QStringLiteral("pos_sdjf")), a.earned);
        EXPECT_DOUBLE_EQ(h->num(QStringLiteral("pos_jfye")), a.cashBack);
        EXPECT_NEAR(h->num(QStringLiteral("ls_lr")), a.profit, 1e-9);
        // The header's mark must be there exactly when an instalment was paid out; a mark in any
        // other case fails too.
        EXPECT_EQ(h->text(QStringLiteral("ls_zftype")) == QLatin1String("1"), c.instalmentDue);
        // Looks at member 200001 in every case, also when the sale named another number, to see
        // that nothing was credited to the wrong person.
        const auto m = db().one(QStringLiteral("select * from jxc_hyxx where hy_sn = '200001'"));
        ASSERT_TRUE(m);
        EXPECT_DOUBLE_EQ(m->num(QStringLiteral("hy_zjf")), a.points);
        EXPECT_DOUBLE_EQ(m->num(QStringLiteral("hy_jf")), a.points);
        EXPECT_EQ(m->text(QStringLiteral("hl_sn")), QLatin1String(a.level));
        EXPECT_DOUBLE_EQ(m->num(QStringLiteral("hy_zhje")), a.stored);
        EXPECT_DOUBLE_EQ(m->num(QStringLiteral("hy_zje")), a.spend);
        EXPECT_DOUBLE_EQ(m->num(QStringLiteral("hy_ye")), a.remainder);
    }
}

// Two lines of one goods and a line of another: each line its ledger row in line order, the
// running values going on from the goods' last row (a sale before it; no receipt, so from the
// goods' average 10 and 0 in stock), the stock rows and goods moved by every line.
TEST_F(PosTest, TwoLinesOfOneGoodsTakeTheirLedgerAndStockRowsInTurn)
{
    const pos::Payment pay{.due = 50, .split = {.cash = 50}, .handlerSn = QStringLiteral("100001")};
    // This sale gives G1 a ledger row already, so the next sale has a last row to go on from and
    // does not start at 0.
    pos::Sale first = walkInSale();
    pos::addGoods(db(), first, QStringLiteral("G1"));
    pos::saveSale(db(), first, pay);
    // The order G1, G2, G1 puts another goods between the two equal ones. The second G1 line must
    // go on from the first one, not from the ledger row just before it, which is G2's.
    pos::Sale s = memberSale();
    for (const char *g : {"G1", "G2", "G1"})
        pos::addGoods(db(), s, QString::fromLatin1(g));
    pos::saveSale(db(), s, {.due = 100.8, .split = {.cash = 100.8}, .handlerSn = QStringLiteral("100001")});
    struct Expected {
        const char *goods;
        // The running state around each ledger row: quantity and value before it, the average,
        // then quantity and value after it. After is before less the quantity sold, valued at the
        // average.
        double qty, qtyBefore, valueBefore, average, stock, value;
    };
    // The ledger begins at 0 because no receipt was entered, although the stock table holds 10. It
    // therefore goes below zero: G1 runs -1, -2, -3 with values -10, -20, -30, while G2 starts a
    // count of its own at -1 and -2.4.
    const Expected rows[] = {{"G1", 1, 0, 0, 10, -1, -10},
                             {"G1", 1, -1, -10, 10, -2, -20},
                             {"G2", 1, 0, 0, 2.4, -1, -2.4},
                             {"G1", 1, -2, -20, 10, -3, -30}};
    const Rows ledger = db().query(QStringLiteral("select g_sn, gl_sl, gl_sqsl, gl_sqje, gl_pjjj, gl_kc, gl_kczje, "
                                                  "gl_fdmc, id2 from jxc_goodslist order by id"));
    // Stops here if the count differs, because the loop below uses the row number as an index into
    // the expected rows.
    ASSERT_EQ(ledger.size(), std::size(rows));
    const Rows saleLines = lines(db(), s);
    for (int i = 0; i < ledger.size(); ++i) {
        SCOPED_TRACE(i);
        const Row &r = ledger[i];
        EXPECT_EQ(r.text(QStringLiteral("g_sn")), QLatin1String(rows[i].goods));
        EXPECT_DOUBLE_EQ(r.num(QStringLiteral("gl_sl")), rows[i].qty);
        EXPECT_DOUBLE_EQ(r.num(QStringLiteral("gl_sqsl")), rows[i].qtyBefore);
        EXPECT_DOUBLE_EQ(r.num(QStringLiteral("gl_sqje")), rows[i].valueBefore);
        EXPECT_DOUBLE_EQ(r.num(QStringLiteral("gl_pjjj")), rows[i].average);
        EXPECT_DOUBLE_EQ(r.num(QStringLiteral("gl_kc")), rows[i].stock);
        EXPECT_DOUBLE_EQ(r.num(QStringLiteral("gl_kczje")), rows[i].value);
        EXPECT_EQ(r.text(QStringLiteral("gl_fdmc")), QStringLiteral("99"));
        // The first ledger row belongs to the earlier sale, so ledger row i matches line i - 1 of
        // this one. Its id2 must hold that line's id, which ties each of the two G1 rows to its
        // own line.
        if (i > 0)
            EXPECT_EQ(r.integer(QStringLiteral("id2")), saleLines[i - 1].integer(QStringLiteral("id")));
    }
    struct Stock {
        const char *goods;
        // Quantities after both sales: G1 was sold three times, 10 - 3 = 7, and G2 once, 20 - 1 =
        // 19. Warehouse row and goods record keep separate counters and have to agree.
        double physical, book, sold, goodsStock, goodsSales;
    };
    for (const Stock &st : {Stock{"G1", 7, 7, 3, 7, 3}, Stock{"G2", 19, 19, 1, 19, 1}}) {
        SCOPED_TRACE(st.goods);
        const auto k = db().one(QStringLiteral("select k.kc_sl, k.kc_zsl, k.kc_xssl, g.g_kc, g.g_xspl from jxc_kcsp k "
                                               "join jxc_goods g on g.g_sn = k.g_sn where k.g_sn = ? and k.ck_sn = "
                                               "'100001'"),
                                {QString::fromLatin1(st.goods)});
        ASSERT_TRUE(k);
        EXPECT_DOUBLE_EQ(k->num(QStringLiteral("kc_sl")), st.physical);
        EXPECT_DOUBLE_EQ(k->num(QStringLiteral("kc_zsl")), st.book);
        EXPECT_DOUBLE_EQ(k->num(QStringLiteral("kc_xssl")), st.sold);
        EXPECT_DOUBLE_EQ(k->num(QStringLiteral("g_kc")), st.goodsStock);
        EXPECT_DOUBLE_EQ(k->num(QStringLiteral("g_xspl")), st.goodsSales);
    }
}

} // namespace

namespace {

// Keeps the order and any repeats of the search result, so comparing two of these lists also
// compares the sorting and shows a goods offered twice.
QStringList codes(const Rows &rows)
{
    QStringList out;
    for (const Row &r : rows)
        out << r.text(QStringLiteral("g_sn"));
    return out;
}

TEST_F(PosTest, TheSearchIndexOffersExactlyTheGoodsOfThePlainSearch)
{
    // A new database has it, the file its search tables, a server its trigram index; without
    // it the search must give the same goods.
    const bool server = db().engine() == DatabaseEngine::Postgres;
    // Asserted first, since otherwise both halves of the test could run the plain search and agree
    // without the index having been used.
    ASSERT_TRUE(GoodsSearchIndex::ready(db()));
    insertShopGoods(db(), QStringLiteral("A100"), 5, 3, QStringLiteral("Apple 苹果汁"));
    insertShopGoods(db(), QStringLiteral("A200"), 5, 0, QStringLiteral("苹果"));
    // Renames a goods after it was indexed. The index has to follow the update: the new name and
    // pinyin code must find G1, and the old name nothing.
    db().exec(QStringLiteral("update jxc_goods set g_name = '纯棉浴巾', g_jm = 'cmyj' where g_sn = 'G1'"));
    // Covers capitals against small letters, Chinese text, pinyin codes, part of a barcode and
    // very short texts. The checks below refer to entries by position, so new ones belong at the
    // end.
    const QStringList texts = {QStringLiteral("APPLE"), QStringLiteral("苹果汁"), QStringLiteral("CMYJ"),
                               QStringLiteral("浴巾"),  QStringLiteral("毛巾"),   QStringLiteral("690123"),
                               QStringLiteral("A1"),    QStringLiteral("G")};
    QList<QStringList> indexed;
    for (const QString &t : texts)
        indexed << codes(pos::searchGoods(db(), QStringLiteral("100001"), t));
    EXPECT_EQ(indexed[0], QStringList{QStringLiteral("A100")});
    EXPECT_EQ(indexed[2], QStringList{QStringLiteral("G1")});
    EXPECT_TRUE(indexed[4].isEmpty()); // renamed
    EXPECT_TRUE(codes(pos::searchGoods(db(), QStringLiteral("100001"), QStringLiteral("苹果")))
                    .contains(QStringLiteral("A100"))); // A200 has no stock
    // Not ready: the plain search (on a server the same condition read from every goods).
    db().exec(server ? QStringLiteral("drop index goods_search_trgm")
                     : QStringLiteral("drop trigger pos_goods_search_au"));
    // Makes sure that dropping the index was noticed. If it still counted as ready, the loop below
    // would compare the indexed search with itself.
    ASSERT_FALSE(GoodsSearchIndex::ready(db()));
    for (int i = 0; i < texts.size(); ++i)
        EXPECT_EQ(codes(pos::searchGoods(db(), QStringLiteral("100001"), texts[i])), indexed[i])
            << texts[i].toStdString();
}

// Pins how stock rows turn into search rows: one for each distinct stock of the goods in the asked
// warehouse. Negative stock is allowed, so that rows without any quantity are offered too.
TEST_F(PosTest, TheSearchGivesAGoodsOnceForEachOfItsStocksInTheWarehouse)
{
    AllowNegativeStock = QStringLiteral("True");
    // Sorts the quantities, so the test depends on which rows are found and not on the order in
    // which equal codes come back.
    const auto found = [&](const QString &code) {
        QList<double> stocks;
        for (const Row &r : pos::searchGoods(db(), QStringLiteral("100001"), code))
            stocks << r.num(QStringLiteral("kc_sl"));
        std::sort(stocks.begin(), stocks.end());
        return stocks;
    };
    EXPECT_EQ(found(QStringLiteral("G2")), QList<double>{20});
    // A second row of the same stock is the same; one of another stock, or of another
    // warehouse's, is not; two rows without a stock are one.
    const QString stock = QStringLiteral("insert into jxc_kcsp (g_sn, ck_sn, kc_sl) values ('G2', ?, ?)");
    db().exec(stock, {QStringLiteral("100001"), 20});
    EXPECT_EQ(found(QStringLiteral("G2")), QList<double>{20});
    db().exec(stock, {QStringLiteral("100001"), 7});
    // Belongs to warehouse 100002 while the search asks for 100001, so its 9 must not show up in
    // the result.
    db().exec(stock, {QStringLiteral("100002"), 9});
    EXPECT_EQ(found(QStringLiteral("G2")), (QList<double>{7, 20}));
    // Two rows with a null quantity are merged into one, which reads as 0 here; hence 0, 7 and 20.
    db().exec(stock, {QStringLiteral("100001"), QVariant()});
    db().exec(stock, {QStringLiteral("100001"), QVariant()});
    EXPECT_EQ(found(QStringLiteral("G2")), (QList<double>{0, 7, 20}));
}

// A scanned barcode, and the goods whose code, barcode, name or pinyin code hold it.
struct ScanCase {
    const char *label;
    const char *text;
    // The goods codes in the order in which the search returns them; the lists are compared as
    // they are, without sorting.
    QStringList want;
};

class ScanTest : public PosTest, public ::testing::WithParamInterface<ScanCase> {
protected:
    // The base set-up has to come first, as it provides the shop and the database into which the
    // goods are put.
    void SetUp() override
    {
        PosTest::SetUp();
        // insertShopGoods takes code and name but not barcode or pinyin code, so those two are
        // added by an update, which the search index has to pick up.
        const auto goods = [&](const char *sn, const char *barcode, const char *name, const char *jm) {
            insertShopGoods(db(), QString::fromUtf8(sn), 5, 3, QString::fromUtf8(name));
            db().exec(QStringLiteral("update jxc_goods set g_sptm = ?, g_jm = ? where g_sn = ?"),
                      {QString::fromUtf8(barcode), QString::fromUtf8(jm), QString::fromUtf8(sn)});
        };
        // B1, B2, B4, B5 and the X goods each hold the bottle's number in another place: as the
        // barcode, inside a longer barcode, in the name, in the pinyin code and in the goods code.
        // B3 differs from it in the last digit alone and must not be found by it.
        goods("B1", "6901234567892", "矿泉水", "KQS");
        goods("B2", "16901234567892", "矿泉水箱", "KQSX"); // a case of 12: its code holds the bottle's
        goods("B3", "6901234567893", "矿泉水大瓶", "KQSDP");
        goods("B4", "2000000000017", "礼盒6901234567892装", "LH");
        goods("B5", "2000000000024", "茶叶", "CY6901234567892");
        goods("X6901234567892", "2000000000031", "散装", "SZ");
        goods("B7", "ab1234567890c", "手套", "ST");
        // Numbers longer than every code and barcode, in a name and in a pinyin code.
        goods("B8", "2000000000048", "套装777888999000111", "TZ");
        goods("B9", "2000000000055", "散件", "SJ555666777888999000");
    }
};

// The same goods whether the few longer codes are looked up by their length (or left alone where
// there are none) or the goods are narrowed by the index of every column (many longer codes),
// the names by their digits (or not at all where none holds as many) or (many names holding as
// many) by their trigrams, and without any index.
TEST_P(ScanTest, FindsEveryGoodsHoldingTheCodeWhicheverWayItNarrows)
{
    const QString text = QString::fromUtf8(GetParam().text);
    // Runs the search anew at each call, so the same question can be put after every change to the
    // goods.
    const auto found = [&] { return codes(pos::searchGoods(db(), QStringLiteral("100001"), text)); };
    EXPECT_EQ(found(), GetParam().want) << "few longer codes";
    // Adds 120 goods whose names hold 13 digits, as many as the bottle's number has. All these
    // numbers begin with 5 followed by zeros and contain none of the scanned texts, so the
    // expected goods stay the same.
    db().exec(QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 from n where i < 120) "
                             "insert into jxc_goods (g_sn, g_name, g_jm) select 'N' || (1000 + i), "
                             "'电池' || (5000000000000 + i), 'DC' || (5000000000000 + i) from n"));
    EXPECT_EQ(found(), GetParam().want) << "many names with as many digits";
    // Adds 120 barcodes of 18 digits, longer than every scanned text in the list. From here on no
    // text is longer than all the codes, so those cases are now answered in another way and must
    // give the same result.
    db().exec(QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 from n where i < 120) "
                             "insert into jxc_goods (g_sn, g_sptm) select 'L' || (1000 + i), "
                             "'6900000000000' || (10000 + i) from n"));
    EXPECT_EQ(found(), GetParam().want) << "many longer codes";
    db().exec(db().engine() == DatabaseEngine::Postgres ? QStringLiteral("drop index goods_search_trgm")
                                                        : QStringLiteral("drop trigger pos_goods_names_au"));
    // Guards the last comparison: it is worth something only if the search really has to do
    // without its index.
    ASSERT_FALSE(GoodsSearchIndex::ready(db()));
    EXPECT_EQ(found(), GetParam().want) << "no index";
}

// The bottle's number finds five goods and leaves out B3, while the shorter 0123456789 finds B3 as
// well, because the differing digit lies beyond it. It also finds G1 but not B7, whose digits run
// from 1 to 0. The text 169012345678921 is the case's barcode with one more digit and finds
// nothing, so a stored code that is merely a part of the scanned text does not count as a match.
INSTANTIATE_TEST_SUITE_P(
    Barcodes, ScanTest,
    ::testing::Values(ScanCase{"BottleFindsItsCaseNameCodeAndPinyin",
                               "6901234567892",
                               {QStringLiteral("B1"), QStringLiteral("B2"), QStringLiteral("B4"), QStringLiteral("B5"),
                                QStringLiteral("X6901234567892")}},
                      ScanCase{"CaseFindsItselfAlone", "16901234567892", {QStringLiteral("B2")}},
                      ScanCase{"LongerThanEveryCodeFindsNothing", "169012345678921", {}},
                      ScanCase{"LongerThanEveryCodeFindsTheNameHoldingIt", "777888999000111", {QStringLiteral("B8")}},
                      ScanCase{"LongerThanEveryCodeFindsThePinyinHoldingIt", "555666777888999",
                               {QStringLiteral("B9")}},
                      ScanCase{"CapitalsMatchSmallLetters", "AB1234567890C", {QStringLiteral("B7")}},
                      ScanCase{"SmallLettersMatchCapitals", "x6901234567892", {QStringLiteral("X6901234567892")}},
                      ScanCase{"PartOfTheCodes",
                               "0123456789",
                               {QStringLiteral("B1"), QStringLiteral("B2"), QStringLiteral("B3"), QStringLiteral("B4"),
                                QStringLiteral("B5"), QStringLiteral("G1"), QStringLiteral("X6901234567892")}}),
    [](const ::testing::TestParamInfo<ScanCase> &info) { return std::string(info.param.label); });

} // namespace
