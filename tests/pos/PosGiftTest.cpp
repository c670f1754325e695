// Gift redemption at the counter: points, the DH document, the "dh" ledger rows and the stock,
// by the data functions and through the window as a cashier keys it.
#include "PosFixture.h"

#include "common/BillNo.h"
#include "common/GiftExchange.h"
#include "common/PostingRefused.h"
#include "common/Session.h"
#include "database/DataModule.h"
#include "frame/ListWindow.h"
#include "pos/PosGift.h"
#include "pos/TF_Dhzp.h"
#include "UiDriver.h"
#include "common/Ledger.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

namespace {

// Tests redemption for one member with 100 points and two gifts costing 60 and 0 points. A test
// draws a working number, puts gift lines under it in jxc_dhzp and redeems; the outcome is read
// back from the head, the ledger, the stock and the points. A helper turns a refusal into text to
// compare with the expected message. Refused lines stay under their number and can be corrected
// and redeemed again.
class PosGiftTest : public PosTest {
protected:
    void SetUp() override
    {
        PosTest::SetUp();
        // a gift of 60 points, 5 in stock at a cost of 3; a free one of 0 points
        insertShopGoods(db(), QStringLiteral("Z1"), 15, 5, QStringLiteral("保温杯"));
        insertShopGoods(db(), QStringLiteral("Z0"), 5, 10, QStringLiteral("购物袋"));
        db().exec(QStringLiteral("update jxc_goods set g_iszp = 1, g_zpjf = 60, g_sptm = '6900000000601' where g_sn = 'Z1'"));
        db().exec(QStringLiteral("update jxc_goods set g_iszp = 1, g_zpjf = 0 where g_sn = 'Z0'"));
        db().exec(QStringLiteral("update jxc_kcsp set kc_cbj = 3 where g_sn = 'Z1'"));
        // 100 points cover one Z1 (60) but not two (120), which the refusal tests rest on.
        db().exec(QStringLiteral("update jxc_hyxx set hy_jf = 100 where hy_sn = '200001'"));
    }
    QString working() { return GiftExchange::nextRedemptionNo(db()); }
    // Looks the gift up in warehouse 100001 and adds it as one line. A failed ASSERT leaves only
    // this helper; the calling test runs on.
    void add(const QString &number, const QString &code, double qty = 1)
    {
        const auto gift = pos::findGift(db(), code, QStringLiteral("100001"));
        ASSERT_TRUE(gift);
        pos::addGiftLine(db(), number, *gift);
        if (qty != 1) {
            const qint64 id = qint64(num(QStringLiteral("select max(id) from jxc_dhzp")));
            ASSERT_EQ(pos::setGiftQty(db(), id, qty), QString());
        }
    }
    // Redeems for real: an empty result means the redemption went through. Only PostingRefused is
    // turned into text; another exception fails the test.
    QString refusal(const QString &number, const QString &memberSn)
    {
        try {
            GiftExchange::redeemAtCounter(db(), number, memberSn, QStringLiteral("100001"));
        } catch (const PostingRefused &e) {
            return e.text();
        }
        return {};
    }
};

TEST_F(PosGiftTest, AMemberExchangesPointsForOneGiftButNotForTwo)
{
    const QString number = working();
    EXPECT_EQ(number, QStringLiteral("DH") + QDate::currentDate().toString(QStringLiteral("yyMMdd")) + QStringLiteral("10001"));
    add(number, QStringLiteral("Z1"), 2);
    // Two Z1 need 2 x 60 = 120 points against 100. The refusal must leave no head in jxc_dhd and
    // the points untouched.
    EXPECT_EQ(refusal(number, QStringLiteral("200001")), QStringLiteral("积分不足，不能兑换！"));
    EXPECT_EQ(num(QStringLiteral("select count(*) from jxc_dhd")), 0);
    EXPECT_EQ(num(QStringLiteral("select hy_jf from jxc_hyxx where hy_sn = '200001'")), 100);

    // The refused line is still there, so the same document is brought down to one piece and
    // redeemed under its own number.
    const qint64 id = qint64(num(QStringLiteral("select max(id) from jxc_dhzp")));
    EXPECT_EQ(pos::setGiftQty(db(), id, 0), QStringLiteral("数量必须大于0！"));
    ASSERT_EQ(pos::setGiftQty(db(), id, 1), QString());
    EXPECT_EQ(GiftExchange::redeemAtCounter(db(), number, QStringLiteral("200001"), QStringLiteral("100001")), number);

    EXPECT_EQ(num(QStringLiteral("select hy_jf from jxc_hyxx where hy_sn = '200001'")), 40);
    const Row head = *db().one(QStringLiteral("select * from jxc_dhd where gl_djh = ?"), {number});
    EXPECT_EQ(head.text(QStringLiteral("hy_sn")), QStringLiteral("200001"));
    EXPECT_EQ(head.num(QStringLiteral("dh_sl")), 1);
    EXPECT_EQ(head.num(QStringLiteral("dh_jf")), 60);
    EXPECT_EQ(head.text(QStringLiteral("dh_dhrq")), QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
    const Rows ledger = db().query(QStringLiteral("select * from jxc_goodslist where gl_djh = ?"), {number});
    ASSERT_EQ(ledger.size(), 1);
    EXPECT_EQ(ledger[0].text(QStringLiteral("gl_flag")), QStringLiteral("dh"));
    // The ledger carries the gift at its stock cost of 3, as set in SetUp, with a positive
    // quantity although stock goes out.
    EXPECT_EQ(ledger[0].num(QStringLiteral("gl_dj")), 3);
    EXPECT_EQ(ledger[0].num(QStringLiteral("gl_sl")), 1);
    EXPECT_EQ(ledger[0].text(QStringLiteral("ghs_name")), QStringLiteral("王芳"));
    // One of five leaves, in the warehouse row and in the goods total alike, while kc_xssl stays
    // 0: a redemption does not count there.
    EXPECT_EQ(num(QStringLiteral("select kc_sl from jxc_kcsp where g_sn = 'Z1'")), 4);
    EXPECT_EQ(num(QStringLiteral("select kc_xssl from jxc_kcsp where g_sn = 'Z1'")), 0);
    EXPECT_EQ(num(QStringLiteral("select g_kc from jxc_goods where g_sn = 'Z1'")), 4);
    // Snapshots are settled first; then this month's row for the warehouse must equal the sum over
    // its stock rows.
    SettleStockSnapshots(db());
    EXPECT_EQ(num(QStringLiteral("select js_sl from jxc_kcjs where ck_sn = '100001' and js_rq = ?"),
                  {QDate::currentDate().toString(QStringLiteral("yyyy-MM"))}),
              num(QStringLiteral("select sum(kc_sl) from jxc_kcsp where ck_sn = '100001'")));
    // the next redemption of the day continues the sequence
    EXPECT_EQ(working().right(5), QStringLiteral("10002"));
}

TEST_F(PosGiftTest, AWalkInCustomerTakesOnlyFreeGiftsAndTheyLeaveTheStock)
{
    const QString number = working();
    add(number, QStringLiteral("Z1"));
    // An empty member number stands for the walk-in customer, who has no points to pay the 60
    // with.
    EXPECT_EQ(refusal(number, QString()), QStringLiteral("您只能兑换积分为0的商品！"));
    // Without this the 60-point line would still be on the document and the free gift would be
    // refused with it.
    pos::clearGiftLines(db(), number);
    add(number, QStringLiteral("Z0"), 2);
    EXPECT_EQ(refusal(number, QString()), QString());
    EXPECT_EQ(num(QStringLiteral("select count(*) from jxc_goodslist where gl_djh = ? and gl_flag = 'dh'"), {number}), 1);
    EXPECT_EQ(num(QStringLiteral("select kc_sl from jxc_kcsp where g_sn = 'Z0'")), 8);
    EXPECT_EQ(text(QStringLiteral("select hy_sn from jxc_dhd where gl_djh = ?"), {number}), QString());
}

TEST_F(PosGiftTest, ANumberTakenMeanwhileIsDrawnAgainAndTheLinesFollow)
{
    const QString number = working();
    add(number, QStringLiteral("Z0"));
    // another till writes a redemption under the same number first
    db().exec(QStringLiteral("insert into jxc_dhd (gl_djh, hy_sn, dh_sl, dh_jf, a_name) values (?, '', 1, 0, 'other')"),
              {number});
    // The proposed number is already in jxc_dhd, so the call returns another one. Callers must go
    // on with the returned number, since lines and ledger rows are filed under it.
    const QString written = GiftExchange::redeemAtCounter(db(), number, QString(), QStringLiteral("100001"));
    EXPECT_NE(written, number);
    EXPECT_EQ(num(QStringLiteral("select count(*) from jxc_dhzp where gl_djh = ?"), {written}), 1);
    EXPECT_EQ(num(QStringLiteral("select count(*) from jxc_goodslist where gl_djh = ?"), {written}), 1);
}

TEST_F(PosGiftTest, LooksUpEnabledMembersByCardOrMobileAndGiftsByCodeOrBarcode)
{
    EXPECT_TRUE(pos::findRedeemingMember(db(), QStringLiteral("13900001111")));
    EXPECT_TRUE(pos::findRedeemingMember(db(), QStringLiteral(" VIP01 ")));
    db().exec(QStringLiteral("update jxc_hyxx set hy_status = 0 where hy_sn = '200001'"));
    EXPECT_FALSE(pos::findRedeemingMember(db(), QStringLiteral("VIP01")));
    EXPECT_TRUE(pos::findGift(db(), QStringLiteral("6900000000601"), QStringLiteral("100001")));
    EXPECT_FALSE(pos::findGift(db(), QStringLiteral("G1"), QStringLiteral("100001"))); // not a gift
    EXPECT_FALSE(pos::findGift(db(), QStringLiteral("Z1"), QStringLiteral("100002"))); // no stock row there
}

TEST_F(PosGiftTest, TheCashierRedeemsThroughTheWindow)
{
    TF_Dhzp w;
    w.show();
    // Keyboard focus needs an active window, which setFocus below relies on.
    QApplication::setActiveWindow(&w);
    const QString first = w.gldjh->text();
    EXPECT_TRUE(first.startsWith(QStringLiteral("DH")));

    // a gift before any member
    w.tzpbh->setFocus();
    // One typed character is enough to be refused and wiped while no member is chosen.
    ui::typeText(w.tzpbh, QStringLiteral("Z"));
    EXPECT_EQ(Messages::lastText(), QStringLiteral("请先选择会员！"));
    EXPECT_TRUE(w.tzpbh->text().isEmpty());

    ui::typeText(w.thybh, QStringLiteral("13900001111"));
    QTest::keyClick(w.thybh, Qt::Key_Return);
    EXPECT_EQ(w.hy_bh->text(), QStringLiteral("VIP01"));
    EXPECT_EQ(w.hy_jf->text(), QStringLiteral("100"));
    ui::typeText(w.tzpbh, QStringLiteral("Z9"));
    QTest::keyClick(w.tzpbh, Qt::Key_Return);
    EXPECT_EQ(Messages::lastText(), QStringLiteral("没有该商品信息,请选择其他仓库,或重新你输入商品编号或条码！"));
    ui::typeText(w.tzpbh, QStringLiteral("Z1"));
    QTest::keyClick(w.tzpbh, Qt::Key_Return);
    QTest::keyClick(w.tzpbh, Qt::Key_Return); // the same gift again: a second line
    ASSERT_EQ(w.cxGridView->visibleRowCount(), 2);
    QTest::keyClick(&w, Qt::Key_F5);
    EXPECT_EQ(Messages::lastText(), QStringLiteral("积分不足，不能兑换！"));

    // From here questions are answered Yes. F3 takes away one of the two lines, so F5 then redeems
    // 60 of 100 points.
    Messages::setResponder([](const Messages::Shown &) { return Messages::Yes; });
    QTest::keyClick(&w, Qt::Key_F3);
    ASSERT_EQ(w.cxGridView->visibleRowCount(), 1);
    QTest::keyClick(&w, Qt::Key_F5);
    EXPECT_EQ(Messages::lastText(), QStringLiteral("赠品兑换成功！"));
    EXPECT_EQ(num(QStringLiteral("select hy_jf from jxc_hyxx where hy_sn = '200001'")), 40);
    // After a success the window is ready for the next customer: new number, no lines, no member.
    EXPECT_NE(w.gldjh->text(), first);
    EXPECT_EQ(w.cxGridView->visibleRowCount(), 0);
    EXPECT_TRUE(w.hy_bh->text().isEmpty());

    // a walk-in customer's free gift, left unsaved: closing asks and No drops the lines
    QTest::keyClick(&w, Qt::Key_F7);
    // F7 ticks the walk-in box and locks the member field, so a gift can be entered without a
    // member.
    EXPECT_TRUE(w.chkGk->isChecked());
    EXPECT_FALSE(w.thybh->isEnabled());
    ui::typeText(w.tzpbh, QStringLiteral("Z0"));
    QTest::keyClick(w.tzpbh, Qt::Key_Return);
    ASSERT_EQ(w.cxGridView->visibleRowCount(), 1);
    QStringList asked;
    Messages::setResponder([&](const Messages::Shown &s) {
        asked << s.text;
        return Messages::No;
    });
    QTest::keyClick(&w, Qt::Key_Escape);
    EXPECT_EQ(asked, QStringList{QStringLiteral("当前单据还未保存，是否保存？")});
    EXPECT_FALSE(w.isVisible());
    // The window object outlives its closing, so its number can still be used to see that No
    // deleted the lines.
    EXPECT_EQ(num(QStringLiteral("select count(*) from jxc_dhzp where gl_djh = ?"), {w.number()}), 0);
}

} // namespace
