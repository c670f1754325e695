// Top-up bonus, the stored-value top-up through the charging window, and the instalments
// that a later sale and the monthly grant pay out of it.
#include "TestSupport.h"
#include "WhenShown.h"

#include "common/MemberEffects.h"
#include "common/Session.h"
#include "common/SystemParams.h"
#include "database/DataModule.h"
#include "frontdesk/CounterSale.h"
#include "members/StoredValue.h"
#include "members/TF_Hygl_Sf.h"
#include "members/TF_Hyxf.h"
#include "platform/Report.h"
#include "UiDriver.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

namespace {

// Replaces the content by keystrokes: Ctrl+A selects the old text and the first typed character
// overwrites it. The field's key handling and textEdited signal thus run as they would for a user,
// which setText would bypass.
void retype(QLineEdit *e, const QString &text)
{
    e->setFocus();
    QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
    ui::typeText(e, text);
}

class TopupTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        ClearSessionGlobals();
        CurAdminName = QStringLiteral("admin");
        LoadSystemParams(db(), QDate::currentDate());
        // Set after LoadSystemParams, so that the two decimals expected in texts such as "1000.00"
        // hold whatever the loaded parameters say.
        AmountDecimals = 2;
        QtyDecimals = 2;
        TotalDecimals = QStringLiteral("2");
        // One discount rule for each kind in hh_zl: 0 multiplies the deposit (here by 1.1), 1
        // turns spending into cash and 2 looks up the top-up bonus table filled below. Rule
        // 100001, used by some tests, is already in the database.
        db().exec(QStringLiteral("insert into jxc_hyyh (hh_sn, hh_name, hh_zl, hh_yh1, hh_yh2, hh_yh3) values "
                                 "('100002', '存一百送十', 0, 1.1, 0, 0), ('100003', '返现', 1, 1, 100, 5), "
                                 "('100004', '充值送', 2, 1, 0, 0)"));
        // One bonus rule per mode: 1 pays monthly, 2 pays along with purchases and 0 pays at once.
        // 300 at 100 a month and 150 at 50 both make three instalments.
        storedvalue::saveBonusRule(db(), 0, {.topup = 1000, .bonus = 300, .mode = 1, .monthly = 100});
        storedvalue::saveBonusRule(db(), 0, {.topup = 500, .bonus = 150, .mode = 2, .monthly = 50});
        storedvalue::saveBonusRule(db(), 0, {.topup = 200, .bonus = 20, .mode = 0});
    }
    void TearDown() override
    {
        ClearSystemParams();
        ClearSessionGlobals();
        DbTest::TearDown();
    }
    // Points and totals start at zero, so the tests can check absolute values. The rule code
    // decides which bonus a top-up earns.
    void addMember(const QString &sn, const QString &rule, double stored = 0)
    {
        db().insert(QStringLiteral("jxc_hyxx"), {{QStringLiteral("hy_sn"), sn},
                                                 {QStringLiteral("hy_bh"), QStringLiteral("C") + sn},
                                                 {QStringLiteral("hy_name"), QStringLiteral("李雷")},
                                                 {QStringLiteral("hy_status"), 1},
                                                 {QStringLiteral("hl_sn"), QStringLiteral("100002")},
                                                 {QStringLiteral("hh_sn"), rule},
                                                 {QStringLiteral("hy_zhje"), stored},
                                                 {QStringLiteral("hy_jf"), 0},
                                                 {QStringLiteral("hy_zjf"), 0},
                                                 {QStringLiteral("hy_zje"), 0},
                                                 {QStringLiteral("hy_sj"), 0}});
    }
    double balance(const QString &sn)
    {
        return db().number(QStringLiteral("select hy_zhje from jxc_hyxx where hy_sn = ?"), {sn});
    }
};

// One row of the bonus table. An empty credited leaves the sum to the rule, while a value stands
// for an amount typed by hand. The field dated tells whether a grant date is expected.
struct BonusCase {
    const char *name;
    const char *rule;
    double amount;
    std::optional<double> credited;
    double bonus;
    const char *mode;
    double monthly;
    bool dated;
    double creditedNow;
};
// WithParamInterface is used because TopupTest already derives from the test base class.
// TestWithParam would bring in that base a second time.
class DetermineTopupBonusTest : public TopupTest, public ::testing::WithParamInterface<BonusCase> {};

TEST_P(DetermineTopupBonusTest, BonusModeAndAmountCreditedNow)
{
    const BonusCase &c = GetParam();
    const auto b = storedvalue::DetermineTopupBonus(db(), QString::fromLatin1(c.rule), c.amount, c.credited);
    EXPECT_DOUBLE_EQ(b.bonus, c.bonus);
    EXPECT_EQ(b.mode, QString::fromLatin1(c.mode));
    EXPECT_DOUBLE_EQ(b.monthly, c.monthly);
    // The sides are opposites: a dated case expects a non-empty grant date.
    EXPECT_EQ(b.grantDate.isEmpty(), !c.dated);
    EXPECT_DOUBLE_EQ(b.creditedNow, c.creditedNow);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, DetermineTopupBonusTest,
    ::testing::Values(BonusCase{"DepositFactor", "100002", 100, std::nullopt, 10, "0", 0, false, 110},
                      BonusCase{"DepositTypedLower", "100002", 100, 95.0, -5, "0", 0, false, 95},
                      BonusCase{"NoDiscountRule", "100001", 100, std::nullopt, 0, "0", 0, false, 100},
                      BonusCase{"SpendToCashGivesNothing", "100003", 100, std::nullopt, 0, "0", 0, false, 100},
                      BonusCase{"MonthlyRule", "100004", 1000, std::nullopt, 300, "1", 100, true, 1000},
                      BonusCase{"MonthlyWithPurchase", "100004", 500, std::nullopt, 150, "2", 50, true, 500},
                      BonusCase{"AtOnce", "100004", 200, std::nullopt, 20, "0", 0, true, 220},
                      BonusCase{"AmountsMatchExactlyAbove", "100004", 1000.5, std::nullopt, 0, "0", 0, false, 1000.5},
                      BonusCase{"AmountsMatchExactlyBelow", "100004", 999, std::nullopt, 0, "0", 0, false, 999}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(TopupTest, TopUpThroughTheChargingWindowBooksAndLaterSaleAndMonthlyGrantPayTheInstalments)
{
    addMember(QStringLiteral("200001"), QStringLiteral("100004"));
    // EditFlag tells the window which member to charge, so it is set before the window is built.
    // The outcome comes back through CallerFlag.
    EditFlag = QStringLiteral("200001");
    TF_Hyxf topup;
    // The handlers are nested because the windows are: exec blocks until the top-up window closes,
    // and F5 inside it opens the charging window. Each handler must be in place before the call or
    // key that shows its window.
    whenShown<TF_Hyxf>([](TF_Hyxf *w) {
        retype(w->txfje, QStringLiteral("1000"));
        whenShown<TF_Hygl_Sf>([](TF_Hygl_Sf *pay) {
            EXPECT_EQ(pay->yfje->text(), QStringLiteral("1000.00"));
            EXPECT_TRUE(pay->chkXp->isHidden());
            // 500 against 1000 due is refused and the window stays open, so the same payment can
            // be completed below.
            retype(pay->tfkje, QStringLiteral("500"));
            ui::pressKey(pay, Qt::Key_F5);
            EXPECT_EQ(Messages::lastText(), QStringLiteral("付款金额不足，不能保存！"));
            // 500 cash, 400 and 150 make 1050 for a bill of 1000, which leaves 50 in change.
            retype(pay->twx, QStringLiteral("400"));
            retype(pay->tyhk, QStringLiteral("150"));
            EXPECT_EQ(pay->zlje->text(), QStringLiteral("50.00"));
            QDir().mkpath(buildPath(QStringLiteral("screens")));
            pay->grab().save(buildPath(QStringLiteral("screens/charging.png")));
            ui::pressKey(pay, Qt::Key_F5);
        });
        ui::pressKey(w, Qt::Key_F5);
    });
    topup.exec();
    EXPECT_EQ(CallerFlag, QStringLiteral("ok"));
    EXPECT_DOUBLE_EQ(balance(QStringLiteral("200001")), 1000); // mode 1: the bonus comes monthly
    const auto xf = db().one(QStringLiteral("select * from jxc_hyxf where hy_sn = '200001'"));
    ASSERT_TRUE(xf);
    const QString bill = xf->text(QStringLiteral("gl_djh"));
    EXPECT_TRUE(bill.startsWith(QLatin1String("XF")));
    EXPECT_DOUBLE_EQ(xf->num(QStringLiteral("xf_je")), 1000);
    // Nothing was credited beyond the paid 1000, so the bonus column is 0; the promised 300 is
    // kept in hs_zsje instead.
    EXPECT_DOUBLE_EQ(xf->num(QStringLiteral("xf_yhje")), 0);
    // Cash is recorded as handed over, before change: 500 + 400 + 150 - 50 gives the 1000 booked.
    EXPECT_DOUBLE_EQ(xf->num(QStringLiteral("xf_xj")), 500);
    EXPECT_DOUBLE_EQ(xf->num(QStringLiteral("xf_wxje")), 400);
    EXPECT_DOUBLE_EQ(xf->num(QStringLiteral("xf_xyk")), 150);
    EXPECT_DOUBLE_EQ(xf->num(QStringLiteral("xf_zlje")), 50);
    // These columns copy the bonus terms onto the bill: the mode, the instalment and the bonus
    // still to be paid. Later instalments are taken from hs_zsje, so it shrinks while hs_myje
    // stays the instalment size.
    EXPECT_EQ(xf->integer(QStringLiteral("hs_zsfs")), 1);
    EXPECT_DOUBLE_EQ(xf->num(QStringLiteral("hs_myje")), 100);
    EXPECT_DOUBLE_EQ(xf->num(QStringLiteral("hs_zsje")), 300);
    EXPECT_EQ(xf->text(QStringLiteral("xf_zsrq")), QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
    EXPECT_EQ(xf->text(QStringLiteral("xf_note")),
              QStringLiteral("充值1000元赠送300元，按月赠送，每月10日自动到账：100元"));
    const auto cash = db().one(QStringLiteral("select * from jxc_xjyh where gl_djh = ?"), {bill});
    ASSERT_TRUE(cash);
    // The cash journal carries the net 1000, not the 1050 tendered.
    EXPECT_DOUBLE_EQ(cash->num(QStringLiteral("xj_je")), 1000);
    EXPECT_EQ(cash->text(QStringLiteral("xj_kmmc")), QStringLiteral("现金"));
    EXPECT_EQ(cash->text(QStringLiteral("xj_dlx")), QStringLiteral("储值卡续费"));

    // A month later the grant at sign-in pays one instalment of the monthly bonus.
    QDate later = QDate::currentDate().addMonths(1);
    // The instalment falls due on the 10th, so an earlier day is moved up to it: the 5th becomes
    // the 10th, while the 25th stays. Without this the outcome would depend on the day the test
    // runs.
    if (later.day() < 10)
        later.setDate(later.year(), later.month(), 10);
    GrantMonthlyTopupGifts(db(), later);
    EXPECT_DOUBLE_EQ(balance(QStringLiteral("200001")), 1100);
    // The paid instalment is taken off the remainder: 300 - 100 = 200.
    EXPECT_DOUBLE_EQ(db().number(QStringLiteral("select hs_zsje from jxc_hyxf where gl_djh = ?"), {bill}), 200);

    // A bonus paid with purchases: the first sale of a later month pays one instalment.
    const auto second =
        storedvalue::postTopup(db(), {.memberSn = QStringLiteral("200001"), .amount = 500, .tendered = {.cash = 500}});
    // 1100 + 500, without the 150, because mode 2 holds the bonus back until purchases.
    EXPECT_DOUBLE_EQ(balance(QStringLiteral("200001")), 1600);
    // Dates the second bill's grant back a month, so that a sale today counts as one in a later
    // month. addMonths clips to the month's end (31 March becomes the last day of February), so
    // the result is always in the previous month.
    db().exec(QStringLiteral("update jxc_hyxf set xf_zsrq = ? where gl_djh = ? and hs_zsfs = 2"),
              {QDate::currentDate().addMonths(-1).toString(QStringLiteral("yyyy-MM-dd")), second.billNo});
    db().insert(QStringLiteral("jxc_goods"), {{QStringLiteral("g_sn"), QStringLiteral("G1")},
                                              {QStringLiteral("g_name"), QStringLiteral("毛巾")},
                                              {QStringLiteral("g_sj"), 30},
                                              {QStringLiteral("g_jy"), 0}});
    // The sale below takes one piece from this stock of five, at the same cost of 10.
    db().insert(QStringLiteral("jxc_kcsp"), {{QStringLiteral("g_sn"), QStringLiteral("G1")},
                                             {QStringLiteral("ck_sn"), QStringLiteral("100001")},
                                             {QStringLiteral("kc_sl"), 5},
                                             {QStringLiteral("kc_zsl"), 5},
                                             {QStringLiteral("kc_cbj"), 10}});
    // The order matters: the line is picked first, then confirmed for the member, and the checkout
    // posts what was confirmed. The stored-value share of 30 covers the line in full.
    counter::appendPickedLine(db(), {.goodsSn = QStringLiteral("G1"), .price = 30, .qty = 1, .amount = 30, .cost = 10});
    counter::confirmPicked(db(), QStringLiteral("200001"));
    counter::postCheckout(db(), {.memberSn = QStringLiteral("200001"),
                                 .warehouseSn = QStringLiteral("100001"),
                                 .handlerSn = QStringLiteral("100001"),
                                 .split = {.storedValue = 30}});
    // The sale takes 30 and releases one instalment of 50, giving 1620. The monthly bonus of the
    // first bill adds nothing here, as it doesn't depend on purchases.
    EXPECT_DOUBLE_EQ(balance(QStringLiteral("200001")), 1600 - 30 + 50);
    // 150 - 50 = 100 is left for later months.
    EXPECT_DOUBLE_EQ(
        db().number(QStringLiteral("select hs_zsje from jxc_hyxf where gl_djh = ? and hs_zsfs = 2"), {second.billNo}),
        100);
}

TEST_F(TopupTest, CancellingTheChargingWindowWritesNothingAndAZeroAmountIsRefused)
{
    // Rule 100002 with factor 1.1 gives a visible preview, and the opening balance of 20 would
    // expose any booking.
    addMember(QStringLiteral("200001"), QStringLiteral("100002"), 20);
    EditFlag = QStringLiteral("200001");
    TF_Hyxf topup;
    whenShown<TF_Hyxf>([](TF_Hyxf *w) {
        // F5 before an amount is entered: zero is refused and the window stays open for the next
        // steps.
        ui::pressKey(w, Qt::Key_F5);
        EXPECT_EQ(Messages::lastText(), QStringLiteral("储值金额不能为零！"));
        retype(w->txfje, QStringLiteral("100"));
        // The credited amount follows the typed one at once: 100 * 1.1 = 110.
        EXPECT_EQ(w->tsjje->text(), QStringLiteral("110.00"));
        whenShown<TF_Hygl_Sf>([](TF_Hygl_Sf *pay) { ui::pressKey(pay, Qt::Key_Escape); });
        ui::pressKey(w, Qt::Key_F5);
        // Escape closed just the charging window. The top-up window is still open and has to be
        // rejected, or exec would not return.
        EXPECT_TRUE(w->isVisible());
        w->reject();
    });
    topup.exec();
    // No bill, no cash entry and an unchanged balance: nothing is written until the payment is
    // confirmed.
    EXPECT_EQ(db().number(QStringLiteral("select count(*) from jxc_hyxf")), 0);
    EXPECT_EQ(db().number(QStringLiteral("select count(*) from jxc_xjyh where xj_dlx = '储值卡续费'")), 0);
    EXPECT_DOUBLE_EQ(balance(QStringLiteral("200001")), 20);
}

TEST_F(TopupTest, TopUpPointsFollowThePointsRule)
{
    // Rule 100001 gives no bonus, so the balance checked below is the plain sum of the amounts.
    addMember(QStringLiteral("200001"), QStringLiteral("100001"));
    PointsRule = QStringLiteral("0");
    MoneyPerPoint = QStringLiteral("10");
    // 95 / 10 = 9.5, and the fraction is dropped.
    EXPECT_EQ(storedvalue::postTopup(db(), {.memberSn = QStringLiteral("200001"), .amount = 95}).points, 9);
    // A negative top-up takes points back: -50 / 10 = -5.
    EXPECT_EQ(storedvalue::postTopup(db(), {.memberSn = QStringLiteral("200001"), .amount = -50}).points, -5);
    // The points add up on the member: 9 - 5 = 4, just as the balance becomes 95 - 50 = 45.
    EXPECT_DOUBLE_EQ(db().number(QStringLiteral("select hy_jf from jxc_hyxx where hy_sn = '200001'")), 4);
    EXPECT_DOUBLE_EQ(balance(QStringLiteral("200001")), 45);
    // Under rule "1" the same 95 that earned 9 points earns none.
    PointsRule = QStringLiteral("1");
    EXPECT_EQ(storedvalue::postTopup(db(), {.memberSn = QStringLiteral("200001"), .amount = 95}).points, 0);
}

} // namespace

namespace {

TEST_F(TopupTest, TopUpSlipPrintsTheMovementOnTheShippedTemplate)
{
    // The slip is printed from a template in the home folder, so the shipped one is copied there.
    // QFile::copy neither creates folders nor overwrites, so the folder comes first and a leftover
    // file would fail the assertion.
    QDir().mkpath(homePath() + QStringLiteral("/report"));
    ASSERT_TRUE(QFile::copy(sourcePath(QStringLiteral("resources/report/hyxf.json")),
                            homePath() + QStringLiteral("/report/hyxf.json")));
    addMember(QStringLiteral("200001"), QStringLiteral("100002"));
    const auto topup =
        storedvalue::postTopup(db(), {.memberSn = QStringLiteral("200001"), .amount = 100, .tendered = {.cash = 100}});
    report::Report slip;
    ASSERT_TRUE(prepareTopupSlip(slip, topup.billNo));
    // The separator keeps neighbouring texts apart, so a match can't arise from the end of one and
    // the start of the next.
    const QString text = slip.prepare().texts().join(QLatin1Char('|'));
    EXPECT_TRUE(text.contains(topup.billNo));
    EXPECT_TRUE(text.contains(QStringLiteral("李雷")));
    EXPECT_TRUE(text.contains(QStringLiteral("110.00"))); // the balance after the factor 1.1
    QDir().mkpath(buildPath(QStringLiteral("screens")));
    EXPECT_TRUE(slip.exportPdf(buildPath(QStringLiteral("screens/topup-slip.pdf"))));
}

} // namespace
