// Save of a front-desk return: the audited XT document, its posting (stock, ledger, cash,
// account, member) and its receipt, on a fresh database.
#include "FrontDeskFixture.h"

#include "common/PostingRefused.h"
#include "common/Receipt.h"
#include "common/Session.h"
#include "common/SystemParams.h"
#include "frontdesk/CounterReturn.h"
#include "frontdesk/CounterSale.h"

namespace {

// Fills the cart with two lines worth 15.50, posts them as a return and reads back the document,
// stock, ledger, cash journal, customer account, member and receipt. SetUp gives the member 100
// stored, 20 points and 200 spent, so a change shows as a difference from these. fillCart must
// come before postReturn, because input() carries the total and the document data but not the
// goods. One test runs for both ways of refunding; the others cover rounding, the walk-in member,
// refusals and the points label.
class CounterReturnTest : public FrontDeskTest {
protected:
    void SetUp() override
    {
        FrontDeskTest::SetUp();
        addGoods(QStringLiteral("G1"), 10, 3, QStringLiteral("纯棉毛巾"));
        addGoods(QStringLiteral("G2"), 5.5, 0, QStringLiteral("香皂"));
        addMember(QStringLiteral("200001"), QStringLiteral("VIP01"), 100);
        // addMember was given the stored value of 100; points and spending are put in here.
        db().exec(QStringLiteral("update jxc_hyxx set hy_jf = 20, hy_zjf = 20, hy_zje = 200 where hy_sn = '200001'"));
    }
    // The two confirmed cart lines of 10.00 and 5.50 of the member.
    void fillCart(const QString &member = QStringLiteral("200001"))
    {
        // The cost is a fifth of the amount: 2.00 and 1.10.
        for (const auto &[sn, amount] : {std::pair{"G1", 10.0}, std::pair{"G2", 5.5}})
            counter::appendPickedLine(db(), {.goodsSn = QString::fromLatin1(sn),
                                             .price = amount,
                                             .rate = 1,
                                             .qty = 1,
                                             .amount = amount,
                                             .retail = amount,
                                             .cost = amount / 5});
        // Appending only picks the lines; this step confirms them to the member, and the returns
        // are posted from that state.
        counter::confirmPicked(db(), member);
    }
    // The total is passed apart from the lines, so a test can send a bad one over a good cart. The
    // ASCII comma in the note is stored as a full-width one, as th_note shows.
    counter::ReturnInput input(bool toCard, double total = 15.5)
    {
        return {.memberSn = QStringLiteral("200001"),
                .warehouseSn = QStringLiteral("100001"),
                .handlerSn = QStringLiteral("100001"),
                .note = QStringLiteral("退回,破损"),
                .total = total,
                .toStoredValue = toCard};
    }
    // The column name goes into the SQL as it stands, so pass only a literal name. The member is
    // fixed to 200001, whoever the return was for.
    double member(const char *column)
    {
        return num(QStringLiteral("select ") + QString::fromLatin1(column)
                   + QStringLiteral(" from jxc_hyxx where hy_sn = '200001'"));
    }
};

// One way of refunding 15.50 and the figures it should leave. Amounts on the document are
// negative; storedAfter is the member's balance, which starts at 100.
struct TenderCase {
    const char *name;
    bool toCard;
    const char *zffs;
    double cash, card, storedAfter;
    double journal; // the cash row: what left the drawer
};
// Gives the TEST_P below the same SetUp and helpers as the plain tests.
class ReturnTenderTest : public CounterReturnTest, public ::testing::WithParamInterface<TenderCase> {};

TEST_P(ReturnTenderTest, HeaderLinesStockLedgerMoneyAndMember)
{
    const TenderCase &c = GetParam();
    fillCart();
    const QString bill = counter::postReturn(db(), input(c.toCard));
    EXPECT_TRUE(bill.startsWith(QLatin1String("XT")));
    // The first return on a fresh database ends in 10001; later ones count on from there.
    EXPECT_TRUE(bill.endsWith(QLatin1String("10001"))) << bill.toStdString();
    const auto h = db().one(QStringLiteral("select * from jxc_xsthd where gl_djh = ?"), {bill});
    ASSERT_TRUE(h);
    EXPECT_DOUBLE_EQ(h->num(QStringLiteral("th_yfje")), -15.5);
    EXPECT_DOUBLE_EQ(h->num(QStringLiteral("th_sfje")), -15.5);
    EXPECT_EQ(h->text(QStringLiteral("pos_zffs")), QString::fromLatin1(c.zffs));
    EXPECT_DOUBLE_EQ(h->num(QStringLiteral("pos_xj")), c.cash);
    EXPECT_DOUBLE_EQ(h->num(QStringLiteral("pos_czk")), c.card);
    EXPECT_EQ(h->integer(QStringLiteral("th_status")), 1);
    EXPECT_EQ(h->text(QStringLiteral("th_zt")), QStringLiteral("qtxs"));
    EXPECT_EQ(h->text(QStringLiteral("th_note")), QStringLiteral("退回，破损"));
    const Rows lines = db().query(QStringLiteral("select th_zje from jxc_xsthsp where gl_djh = ? order by id"), {bill});
    ASSERT_EQ(lines.size(), 2);
    EXPECT_DOUBLE_EQ(lines[0].num(QStringLiteral("th_zje")), 10);
    EXPECT_DOUBLE_EQ(lines[1].num(QStringLiteral("th_zje")), 5.5);
    // Goods back into stock (the sold-out one too), one "xt" ledger row a line.
    EXPECT_DOUBLE_EQ(num(QStringLiteral("select kc_sl from jxc_kcsp where g_sn = 'G1'")), 4);
    // From 0 to 1, as G1 went from 3 to 4.
    EXPECT_DOUBLE_EQ(num(QStringLiteral("select kc_sl from jxc_kcsp where g_sn = 'G2'")), 1);
    EXPECT_DOUBLE_EQ(num(QStringLiteral("select g_kc from jxc_goods where g_sn = 'G2'")), 1);
    EXPECT_EQ(num(QStringLiteral("select count(*) from jxc_goodslist where gl_djh = ? and gl_flag = 'xt'"), {bill}), 2);
    // Returned quantities are negative in the ledger, one piece a line.
    EXPECT_DOUBLE_EQ(num(QStringLiteral("select sum(gl_sl) from jxc_goodslist where gl_djh = ?"), {bill}), -2);
    // Cash journal and customer account carry the refund.
    EXPECT_EQ(num(QStringLiteral("select count(*) from jxc_xjyh where gl_djh = ?"), {bill}), 1);
    // The row is there for either tender; a stored-value refund enters 0, as no cash leaves the
    // drawer.
    EXPECT_DOUBLE_EQ(num(QStringLiteral("select xj_je from jxc_xjyh where gl_djh = ?"), {bill}), c.journal);
    EXPECT_EQ(num(QStringLiteral("select count(*) from jxc_ysyfk where gl_djh = ?"), {bill}), 1);
    // Spending, points (15.5 at 10 a point: one point, as the posting rounds) and card.
    EXPECT_DOUBLE_EQ(member("hy_zje"), 184.5);
    // The points are read from the document, and abs makes the balance check independent of the
    // sign kept there. The check for non-zero is needed because 0 would also satisfy the balance
    // while no points were taken back.
    const double pointsBack = num(QStringLiteral("select pos_sdjf from jxc_xsthd where gl_djh = ?"), {bill});
    EXPECT_DOUBLE_EQ(member("hy_jf"), 20 - std::abs(pointsBack));
    EXPECT_NE(pointsBack, 0);
    EXPECT_DOUBLE_EQ(member("hy_zhje"), c.storedAfter);
    // The receipt names the tender and prints the lines as returned.
    const Receipt::SaleReceipt r = Receipt::prepareReturnReceipt(db(), bill);
    EXPECT_EQ(r.variable(QStringLiteral("zffs")), c.toCard ? QStringLiteral("储值卡结账") : QStringLiteral("现金结账"));
    EXPECT_EQ(r.variable(QStringLiteral("yfje")), QStringLiteral("-15.5"));
    EXPECT_EQ(r.variable(QStringLiteral("hybh")), QStringLiteral("VIP01"));
    ASSERT_EQ(r.lines.size(), 2);
    EXPECT_EQ(r.lines[1].text(QStringLiteral("g_name")), QStringLiteral("香皂"));
    // Receipt lines are positive although the receipt's total is negative.
    EXPECT_DOUBLE_EQ(r.lines[1].num(QStringLiteral("pos_zje")), 5.5);
}

// Cash takes 15.50 from the drawer and leaves the card at 100; the stored-value refund leaves the
// drawer alone and lifts the card to 115.50. The names become part of the test names, so they must
// be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(Tenders, ReturnTenderTest,
                         ::testing::Values(TenderCase{"Cash", false, "1", -15.5, 0, 100, -15.5},
                                           TenderCase{"StoredValue", true, "2", 0, -15.5, 115.5, 0}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(CounterReturnTest, TotalsOnTheirOwnDecimalsRoundTheHeaderButNotTheLines)
{
    fillCart();
    // With no decimals for totals 15.5 becomes 16, so the header says -16 while the lines still
    // add up to 15.5.
    TotalDecimalsOn = QStringLiteral("True");
    TotalDecimals = QStringLiteral("0");
    const QString bill = counter::postReturn(db(), input(false));
    EXPECT_DOUBLE_EQ(num(QStringLiteral("select th_yfje from jxc_xsthd where gl_djh = ?"), {bill}), -16);
    EXPECT_DOUBLE_EQ(num(QStringLiteral("select pos_xj from jxc_xsthd where gl_djh = ?"), {bill}), -16);
    EXPECT_DOUBLE_EQ(num(QStringLiteral("select sum(th_zje) from jxc_xsthsp where gl_djh = ?"), {bill}), 15.5);
}

TEST_F(CounterReturnTest, WalkInMemberTakesBackSpendingOnlyAndGetsNoCardRefund)
{
    fillCart(WalkInMemberSn);
    auto in = input(true);
    in.memberSn = WalkInMemberSn;
    // A walk-in has no card to refund to. The refusal leaves no document, and the same cart then
    // serves the cash return.
    EXPECT_THROW(counter::postReturn(db(), in), PostingRefused);
    EXPECT_EQ(num(QStringLiteral("select count(*) from jxc_xsthd")), 0);
    in.toStoredValue = false;
    const QString bill = counter::postReturn(db(), in);
    EXPECT_DOUBLE_EQ(num(QStringLiteral("select pos_sdjf from jxc_xsthd where gl_djh = ?"), {bill}), 0);
    // This reads 200001, so it shows that a walk-in's return leaves that member's points alone.
    EXPECT_DOUBLE_EQ(member("hy_jf"), 20);
}

TEST_F(CounterReturnTest, RefusedTotalsAndAFailedPostingLeaveNothingAndKeepTheCart)
{
    fillCart();
    // Not a number, infinity, and a finite but far too large amount. NaN needs its own care,
    // because it compares false with any limit.
    for (double bad : {std::nan(""), HUGE_VAL, 1e20})
        EXPECT_THROW(counter::postReturn(db(), input(false, bad)), PostingRefused);
    // Here the total is good and the posting itself refuses, so the counts below show that no
    // half-written document stays behind.
    auto in = input(false);
    in.warehouseSn = QStringLiteral("999999"); // no such warehouse: the posting refuses
    EXPECT_THROW(counter::postReturn(db(), in), PostingRefused);
    EXPECT_EQ(num(QStringLiteral("select count(*) from jxc_xsthd")), 0);
    EXPECT_EQ(num(QStringLiteral("select count(*) from jxc_xsthsp")), 0);
    EXPECT_EQ(num(QStringLiteral("select count(*) from jxc_goodslist")), 0);
    // Both lines are still in the cart, so the return can be tried again without picking them
    // anew.
    EXPECT_EQ(counter::cartLineCount(db()), 2);
    // The day's second return counts on from the first.
    const QString first = counter::postReturn(db(), input(false));
    fillCart();
    const QString second = counter::postReturn(db(), input(false));
    // Compared with the first number and not with a fixed one, so only the step of 1 matters.
    EXPECT_EQ(second.right(5).toInt(), first.right(5).toInt() + 1);
}

TEST_F(CounterReturnTest, PointsLabelTruncates)
{
    // 25 / 10 = 2.5 is cut to 2, and 0.999 to 0, which still gives a label.
    EXPECT_EQ(counter::returnPointsText(25, 10), QStringLiteral("本次退货共退2分"));
    EXPECT_EQ(counter::returnPointsText(9.99, 10), QStringLiteral("本次退货共退0分"));
    // There is no label for a total of zero, nor for zero money per point, where a division would
    // have no result.
    EXPECT_EQ(counter::returnPointsText(0, 10), QString());
    EXPECT_EQ(counter::returnPointsText(25, 0), QString());
}

} // namespace
