// Counter returns on a fresh database: the refund rounding, the refusals, and a sale returned
// in two parts with the rows, the posting, the mark and the card checked.
#include "PosFixture.h"

#include "common/BillNo.h"
#include "common/PostingRefused.h"
#include "common/Session.h"
#include "common/SessionMark.h"
#include "common/SystemParams.h"
#include "common/Tenders.h"
#include "pos/PosReturn.h"

#include <QDate>
#include <tuple>

namespace {

// Exercises counter returns end to end: a sale is saved, loaded into a working return, given
// quantities and saved, and the written rows are read back. The load copies the open sale lines
// into jxc_xsthsp and hands back a return number with the sale, or a refusal. Later calls must use
// the number it gives, and the save may file the return under yet another. Working lines belong to
// the session mark, which the two-till test switches by hand.
struct RoundUpCase {
    const char *name;
    double total;
    const char *decimals;
    double want;
};
class RefundRoundingTest : public ::testing::TestWithParam<RoundUpCase> {};
TEST_P(RefundRoundingTest, RoundsUpByOneUnitOfTheLastPlaceKept)
{
    EXPECT_DOUBLE_EQ(Tenders::roundRefundUp(GetParam().total, QString::fromLatin1(GetParam().decimals)),
                     GetParam().want);
}
// Anything beyond the kept places lifts the last one: 12.345 becomes 12.4 at one place and 13 at
// none. Exact amounts must not move, so 12.30 at two places stays 12.30 and does not become 12.31.
INSTANTIATE_TEST_SUITE_P(Refunds, RefundRoundingTest,
                         ::testing::Values(RoundUpCase{"TwoPlaces", 12.345, "2", 12.35},
                                           RoundUpCase{"OnePlace", 12.345, "1", 12.4},
                                           RoundUpCase{"Whole", 12.345, "0", 13},
                                           RoundUpCase{"ExactTwoPlaces", 12.30, "2", 12.30},
                                           RoundUpCase{"ExactWhole", 12, "0", 12},
                                           RoundUpCase{"ThreePlaces", 12.3451, "3", 12.346}),
                         [](const auto &info) { return std::string(info.param.name); });

class PosReturnTest : public PosTest {
protected:
    // Sells three G1 (45 each for the member) and returns the sale number.
    QString sellThree(bool member = true)
    {
        // Three scans then add up to one sale line of 3 pieces, which firstLine and the quantity
        // checks rest on.
        ScanAccumulate = QStringLiteral("True");
        pos::Sale s = member ? memberSale() : walkInSale();
        for (int i = 0; i < 3; ++i)
            pos::addGoods(db(), s, QStringLiteral("G1"));
        // 3 x 50 = 150, or 3 x 45 = 135 at the member's 0.9, paid wholly in cash so that the card
        // balance stays as it was.
        const double due = member ? 135 : 150;
        pos::saveSale(db(), s, {.due = due, .split = {.cash = due}, .handlerSn = QStringLiteral("100001")});
        return s.saleNo;
    }
    QString newReturnNo() { return GetNextSalesReturnNo(db()); }
    qint64 firstLine(const QString &no)
    {
        // The sales here have one line, so the lowest id under the number is that line.
        return qint64(db().number(QStringLiteral("select min(id) from jxc_xsthsp where gl_djh = ?"), {no}));
    }
};

TEST_F(PosReturnTest, UnknownAndBonusPaidSalesAreRefusedAndNothingIsCopied)
{
    const QString sale = sellThree();
    EXPECT_EQ(pos::loadSaleForReturn(db(), QStringLiteral("XS000"), newReturnNo()).refusal,
              QStringLiteral("该销售单不存在！"));
    // The bonus payment is set directly in the sale head; the refusal goes by ls_zftype.
    db().exec(QStringLiteral("update jxc_lsxsd set ls_zftype = '1' where gl_djh = ?"), {sale});
    EXPECT_EQ(pos::loadSaleForReturn(db(), sale, newReturnNo()).refusal,
              QStringLiteral("该销售单使用了消费赠送金额，不能退货！"));
    EXPECT_EQ(num(QStringLiteral("select count(*) from jxc_xsthsp")), 0);
}

TEST_F(PosReturnTest, QuantitiesAreBoundByWhatIsLeftOfTheSaleLine)
{
    const pos::ReturnLoad load = pos::loadSaleForReturn(db(), sellThree(), newReturnNo());
    ASSERT_TRUE(load.refusal.isEmpty());
    EXPECT_EQ(load.sale.cardNo, QStringLiteral("VIP01"));
    const qint64 line = firstLine(load.returnNo);
    EXPECT_EQ(pos::setReturnQty(db(), line, 0), QStringLiteral("数量必须大于0！"));
    // Three were sold, so 4 is too many. Setting 1 and then 2 works because the limit is the sale
    // line, not the quantity entered before.
    EXPECT_EQ(pos::setReturnQty(db(), line, 4), QStringLiteral("退货数量不能大于销售数量！"));
    EXPECT_EQ(pos::setReturnQty(db(), line, 1), QString());
    EXPECT_EQ(pos::setReturnQty(db(), line, 2), QString());
    EXPECT_DOUBLE_EQ(pos::returnTotal(db(), load.returnNo), 90);
}

TEST_F(PosReturnTest, TendersBelowTheRefundAndTheHeldSaleNoteAreRefused)
{
    const pos::ReturnLoad load = pos::loadSaleForReturn(db(), sellThree(), newReturnNo());
    pos::ReturnSave in{.returnNo = load.returnNo, .sale = load.sale, .refund = 135, .split = {.cash = 100}};
    // Caught by hand to compare the message; FAIL ends the test if the save goes through with 100
    // against 135.
    try {
        pos::saveReturn(db(), in);
        FAIL();
    } catch (const PostingRefused &e) {
        EXPECT_EQ(e.text(), QStringLiteral("付款金额不足，不能保存！"));
    }
    // The tenders now cover the refund, so only the note can cause the refusal; it is recognised
    // with blanks around it.
    in.split.cash = 135;
    in.note = QStringLiteral(" GD ");
    EXPECT_THROW(pos::saveReturn(db(), in), PostingRefused);
    EXPECT_EQ(num(QStringLiteral("select count(*) from jxc_xsthd")), 0);
    EXPECT_EQ(num(QStringLiteral("select count(*) from jxc_posxsd")), 0);
}

TEST_F(PosReturnTest, ASaleIsReturnedInTwoPartsAndThenRefused)
{
    const QString sale = sellThree();
    pos::ReturnLoad load = pos::loadSaleForReturn(db(), sale, newReturnNo());
    pos::setReturnQty(db(), firstLine(load.returnNo), 1);
    // Another till takes the number meanwhile: the return moves to a fresh one.
    db().exec(QStringLiteral("insert into jxc_xsthd (gl_djh, th_status) values (?, 0)"), {load.returnNo});
    const QString first = pos::saveReturn(db(), {.returnNo = load.returnNo,
                                                 .sale = load.sale,
                                                 .refund = 45,
                                                 .split = {.cash = 20, .storedValue = 25},
                                                 .note = QStringLiteral("破损")});
    EXPECT_NE(first, load.returnNo);
    EXPECT_TRUE(first.startsWith(QStringLiteral("XT") + QDate::currentDate().toString(QStringLiteral("yyMMdd"))));

    const auto pos = db().one(QStringLiteral("select * from jxc_posxssp where gl_djh = ?"), {first});
    ASSERT_TRUE(pos);
    // A return is booked in the sales tables as a negative sale: -1 piece, -45 in money, -10 in
    // cost.
    EXPECT_DOUBLE_EQ(pos->num(QStringLiteral("pos_sl")), -1);
    EXPECT_DOUBLE_EQ(pos->num(QStringLiteral("pos_zje")), -45);
    EXPECT_DOUBLE_EQ(pos->num(QStringLiteral("pos_zcb")), -10);
    const auto posHead = db().one(QStringLiteral("select * from jxc_posxsd where gl_djh = ?"), {first});
    ASSERT_TRUE(posHead);
    // The refund of 45 splits into 20 cash and 25 back to the card, both negative as well.
    EXPECT_DOUBLE_EQ(posHead->num(QStringLiteral("pos_yfje")), -45);
    EXPECT_DOUBLE_EQ(posHead->num(QStringLiteral("pos_xj")), -20);
    EXPECT_DOUBLE_EQ(posHead->num(QStringLiteral("pos_czk")), -25);
    EXPECT_EQ(posHead->text(QStringLiteral("pos_note")), QStringLiteral("破损"));

    const auto head = db().one(QStringLiteral("select * from jxc_xsthd where gl_djh = ?"), {first});
    ASSERT_TRUE(head);
    const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    // Saving also posts: the return is marked and dated under the signed-in user in the same call.
    EXPECT_EQ(head->integer(QStringLiteral("th_status")), 1);
    EXPECT_EQ(head->text(QStringLiteral("th_checker")), QStringLiteral("admin"));
    EXPECT_EQ(head->text(QStringLiteral("th_chkrq")), today);
    EXPECT_EQ(head->text(QStringLiteral("th_xsrq")), today);
    EXPECT_DOUBLE_EQ(head->num(QStringLiteral("th_yfje")), -45);

    // 10 in stock less 3 sold plus 1 returned.
    EXPECT_DOUBLE_EQ(num(QStringLiteral("select kc_sl from jxc_kcsp where g_sn = 'G1'")), 8);
    EXPECT_EQ(num(QStringLiteral("select count(*) from jxc_goodslist where gl_djh = ? and gl_flag = 'xt' and "
                                 "gl_fdmc = '99'"),
                  {first}),
              1);
    // The sale was paid in cash, so the card held 100 until the 25 came back.
    EXPECT_DOUBLE_EQ(num(QStringLiteral("select hy_zhje from jxc_hyxx where hy_sn = '200001'")), 125);

    // The rest: two left, refunded to the cent of what the sale line still holds.
    load = pos::loadSaleForReturn(db(), sale, newReturnNo());
    ASSERT_TRUE(load.refusal.isEmpty());
    // th_zhje holds the pieces still open, 3 - 1 = 2, which give the refund of 2 x 45 = 90.
    EXPECT_DOUBLE_EQ(num(QStringLiteral("select th_zhje from jxc_xsthsp where gl_djh = ?"), {load.returnNo}), 2);
    EXPECT_DOUBLE_EQ(pos::returnTotal(db(), load.returnNo), 90);
    pos::saveReturn(db(), {.returnNo = load.returnNo, .sale = load.sale, .refund = 90, .split = {.cash = 90}});
    EXPECT_DOUBLE_EQ(num(QStringLiteral("select kc_sl from jxc_kcsp where g_sn = 'G1'")), 10);

    load = pos::loadSaleForReturn(db(), sale, newReturnNo());
    EXPECT_EQ(load.refusal, QStringLiteral("该销售单的商品已全部退货，不能再退货！"));
    EXPECT_EQ(num(QStringLiteral("select count(*) from jxc_xsthsp where gl_djh = ?"), {load.returnNo}), 0);
}

TEST_F(PosReturnTest, UnderFirstInFirstOutALineKeepsItsSaleLineAndCost)
{
    // Set before the sale, so that sale and return both run under this cost method.
    CostMethod = QStringLiteral("1");
    const QString sale = sellThree(false);
    // A cost on the sale line that the return costing would not find anywhere else.
    db().exec(QStringLiteral("update jxc_lsxssp set ls_cbj = 7, ls_zcb = 21 where gl_djh = ?"), {sale});
    const pos::ReturnLoad load = pos::loadSaleForReturn(db(), sale, newReturnNo());
    pos::setReturnQty(db(), firstLine(load.returnNo), 1);
    const QString no =
        pos::saveReturn(db(), {.returnNo = load.returnNo, .sale = load.sale, .refund = 50, .split = {.cash = 50}});
    const auto line = db().one(QStringLiteral("select * from jxc_xsthsp where gl_djh = ?"), {no});
    ASSERT_TRUE(line);
    // The return line keeps the sale number and id2, the link back to the very line sold.
    EXPECT_EQ(line->text(QStringLiteral("gl_djh2")), sale);
    EXPECT_EQ(line->integer(QStringLiteral("id2")),
              qint64(num(QStringLiteral("select id2 from jxc_lsxssp where gl_djh = ?"), {sale})));
    // The return takes back the unit cost of the sale line, here the 7 written above.
    EXPECT_DOUBLE_EQ(line->num(QStringLiteral("th_cbj")), 7);
    EXPECT_DOUBLE_EQ(num(QStringLiteral("select kc_sl from jxc_kcsp where g_sn = 'G1'")), 8);
}

} // namespace

// Two tills of one cashier take back two sales at once under the same proposed number: each
// till keeps its own lines, the second load leaves the first till's lines alone, and each
// return refunds exactly its own sale.
TEST_F(PosReturnTest, TwoTillsOfOneCashierEachReturnTheirOwnSale)
{
    // Different totals, 135 and 150, make a mix-up of the two sales visible.
    const QString saleA = sellThree();
    const QString saleB = sellThree(false);
    const QString proposed = newReturnNo();
    // StartSessionMark makes this one process act as one till or the other. It has to come before
    // the calls of that till, since the working lines are kept apart by the mark.
    StartSessionMark(QStringLiteral("till-A"));
    const pos::ReturnLoad a = pos::loadSaleForReturn(db(), saleA, proposed);
    StartSessionMark(QStringLiteral("till-B"));
    const pos::ReturnLoad b = pos::loadSaleForReturn(db(), saleB, proposed);
    ASSERT_TRUE(a.refusal.isEmpty() && b.refusal.isEmpty());
    EXPECT_NE(a.returnNo, b.returnNo);
    EXPECT_DOUBLE_EQ(pos::returnTotal(db(), b.returnNo), 150);
    // Back to the first till to see that the second load left its line and its 135 alone.
    StartSessionMark(QStringLiteral("till-A"));
    EXPECT_DOUBLE_EQ(pos::returnTotal(db(), a.returnNo), 135);
    const QString savedA =
        pos::saveReturn(db(), {.returnNo = a.returnNo, .sale = a.sale, .refund = 135, .split = {.cash = 135}});
    StartSessionMark(QStringLiteral("till-B"));
    const QString savedB =
        pos::saveReturn(db(), {.returnNo = b.returnNo, .sale = b.sale, .refund = 150, .split = {.cash = 150}});
    StartSessionMark({});
    for (const auto &[saved, sale, refund] :
         {std::tuple{savedA, saleA, -135.0}, std::tuple{savedB, saleB, -150.0}}) {
        EXPECT_EQ(num(QStringLiteral("select count(*) from jxc_xsthsp where gl_djh = ?"), {saved}), 1);
        EXPECT_EQ(db().text(QStringLiteral("select gl_djh2 from jxc_xsthsp where gl_djh = ?"), {saved}), sale);
        // Once saved, the lines carry SavedLinesMark in place of the till's own mark.
        EXPECT_EQ(db().text(QStringLiteral("select a_mark from jxc_xsthsp where gl_djh = ?"), {saved}),
                  SavedLinesMark);
        EXPECT_DOUBLE_EQ(num(QStringLiteral("select th_yfje from jxc_xsthd where gl_djh = ?"), {saved}), refund);
        // Three pieces per return; with both sales' lines under one number it would be 6.
        EXPECT_DOUBLE_EQ(num(QStringLiteral("select sum(abs(gl_sl)) from jxc_goodslist where gl_djh = ?"), {saved}), 3);
    }
}
