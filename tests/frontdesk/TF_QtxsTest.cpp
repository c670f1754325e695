// The front desk driven as an operator does: card number, checkout, goods picker, line
// dialog, payment dialog; and what the sale leaves in the books.
#include "FrontDeskFixture.h"
#include "HeldLock.h"

#include "common/DocumentData.h"
#include "common/CashJournal.h"
#include "common/Session.h"
#include "common/SessionMark.h"
#include "common/TextUtil.h"
#include "frame/GoodsList.h"
#include "frame/ListWindow.h"
#include "frame/MemberPickPanel.h"
#include "frontdesk/CounterSale.h"
#include "frontdesk/TF_Posxs_HyPwd.h"
#include "frontdesk/TF_Qtxs.h"
#include "frontdesk/TF_Qtxs_Add.h"
#include "frontdesk/TF_Qtxs_Add2.h"
#include "frontdesk/TF_Qtxs_Fk.h"
#include "frontdesk/TF_Qtxs_Sele.h"
#include "UiDriver.h"

#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

namespace {

// Operates the front-desk window with keys and clicks and then checks the books. A test finds a
// member, and ringUpTwoTowels goes through checkout, picker, line dialog and payment. Since those
// dialogs are modal, what to do in each is registered with whenShown before the key that opens it.
// Other tests cover refusals, a locked database, a member password, two desks with one operator,
// card top-ups and the sorting of the picker.
void retype(QLineEdit *edit, const QString &text)
{
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_Delete);
    ui::typeText(edit, text);
}

// Sends a single click before the double click, as a real mouse does, so the row is current when
// the double click arrives. The row must be scrolled into view, or its rectangle is empty.
void doubleClickRow(QTableView *view, int row)
{
    const QRect r = view->visualRect(view->model()->index(row, 1));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
}

// Adds an open front-desk window to the fixture, with towels G1 at 50 and a member who has 100 on
// the card.
class FrontDeskWindowTest : public FrontDeskTest {
protected:
    void SetUp() override
    {
        FrontDeskTest::SetUp();
        addGoods(QStringLiteral("G1"), 50, 10, QStringLiteral("纯棉毛巾"));
        addMember(QStringLiteral("200001"), QStringLiteral("VIP01"), 100);
        // Created after the goods and the member, because showing the window reads the member
        // list.
        window = std::make_unique<TF_Qtxs>();
        window->show();
        QTest::qWaitForWindowExposed(window.get());
    }
    void TearDown() override
    {
        // The window must be gone before the base class takes down the windows and the database.
        window.reset();
        FrontDeskTest::TearDown();
    }
    // Types into the window's own box and searches with Return, so the member becomes the current
    // one in the same way as for an operator.
    void findMember(const QString &card)
    {
        ui::typeText(window->tbh, card);
        ui::pressKey(window->tbh, Qt::Key_Return);
    }
    // Opens the checkout with F4 and, in it, picks two units of G1 through the picker and the
    // new-line dialog, then confirms with F5 and runs `pay` in the payment dialog.
    void ringUpTwoTowels(std::function<void(TF_Qtxs_Fk *)> pay, QString *priceShown = nullptr)
    {
        // The handlers are nested in the order the dialogs open. Each is registered before the key
        // press that opens its dialog, because that key press returns only when the dialog has
        // closed.
        whenShown<TF_Qtxs_Add>([=](TF_Qtxs_Add *checkout) {
            whenShown<TF_Qtxs_Add2>([=](TF_Qtxs_Add2 *picker) {
                whenShown<TF_Qtxs_Sele>([=](TF_Qtxs_Sele *line) {
                    // Read before the quantity is typed, so it shows what the dialog proposes. The
                    // pointer is copied into the handler but used before this method returns, so a
                    // caller's local variable will do.
                    if (priceShown)
                        *priceShown = line->tgsj->text() + QLatin1Char('|') + line->tdzl->text() + QLatin1Char('|')
                                      + line->tzje->text();
                    retype(line->tsl, QStringLiteral("2"));
                    ui::pressKey(line, Qt::Key_F5);
                });
                // Row 0 is G1 here. The double click opens the line dialog; F5 then confirms the
                // picker.
                doubleClickRow(picker->allGoods()->view(), 0);
                ui::pressKey(picker, Qt::Key_F5);
            });
            ui::pressKey(checkout, Qt::Key_F8);
            // Registered only now, when the picker has closed and the cart is filled.
            whenShown<TF_Qtxs_Fk>(pay);
            ui::pressKey(checkout, Qt::Key_F5);
            // After a refused or cancelled payment the checkout is still open; without closing it
            // the F4 press below wouldn't return.
            if (checkout->isVisible())
                checkout->reject();
        });
        ui::pressKey(window->tbh, Qt::Key_F4);
    }
    std::unique_ptr<TF_Qtxs> window;
};

// The full path with figures that can be traced: 2 towels at 45 make 90, paid with 60 from the
// card and 50 in cash, which gives 20 back.
TEST_F(FrontDeskWindowTest, CheckoutWithTwoTendersPostsSaleStockStoredValuePointsAndJournal)
{
    findMember(QStringLiteral("VIP01"));
    ASSERT_EQ(window->FrontDeskMemberSn, QStringLiteral("200001"));
    EXPECT_EQ(window->memberLabel(QStringLiteral("hy_name"))->text(), QStringLiteral("王芳"));
    EXPECT_DOUBLE_EQ(CurMemberDiscount, 0.9);

    QString priceShown;
    ringUpTwoTowels(
        [](TF_Qtxs_Fk *pay) {
            // Balance 100 covers the due of 90: the dialog proposes stored value; the member
            // pays 60 from the card and 50 in cash, 20 back.
            EXPECT_EQ(pay->tczk->text(), QStringLiteral("90.00"));
            retype(pay->tczk, QStringLiteral("60"));
            retype(pay->txj, QStringLiteral("50"));
            EXPECT_EQ(pay->zlje->text(), QStringLiteral("20.00"));
            ui::pressKey(pay, Qt::Key_F5);
        },
        &priceShown);
    // The level rate is in the proposed price: 50 at 0.9 for 45 a towel.
    EXPECT_EQ(priceShown, QStringLiteral("50.00|0.9|45.00"));

    const auto sale = db().one(QStringLiteral("select * from jxc_lsxsd where hy_sn = '200001'"));
    // On failure prints the messages shown so far, which tell where the checkout stopped.
    ASSERT_TRUE(sale) << messages().join(QLatin1Char('\n')).toStdString();
    const QString bill = sale->text(QStringLiteral("gl_djh"));
    EXPECT_TRUE(bill.startsWith(QLatin1String("XS")));
    EXPECT_EQ(sale->text(QStringLiteral("ls_zt")), QStringLiteral("qtxs"));
    EXPECT_EQ(sale->integer(QStringLiteral("ls_status")), 1);
    EXPECT_DOUBLE_EQ(sale->num(QStringLiteral("ls_yfje")), 90);
    // What was received less the change: 110 - 20.
    EXPECT_DOUBLE_EQ(sale->num(QStringLiteral("ls_sfje")), 90);
    EXPECT_DOUBLE_EQ(sale->num(QStringLiteral("pos_czk")), 60);
    EXPECT_DOUBLE_EQ(sale->num(QStringLiteral("pos_xj")), 50);
    EXPECT_DOUBLE_EQ(sale->num(QStringLiteral("pos_zlje")), 20);
    // One point for each 10 of the 90 paid.
    EXPECT_DOUBLE_EQ(sale->num(QStringLiteral("pos_sdjf")), 9);
    EXPECT_DOUBLE_EQ(num(QStringLiteral("select ls_zje from jxc_lsxssp where gl_djh = ? and g_sn = 'G1'"), {bill}), 90);
    // Stock, ledger, member and cash journal.
    EXPECT_DOUBLE_EQ(num(QStringLiteral("select kc_sl from jxc_kcsp where g_sn = 'G1' and ck_sn = '100001'")), 8);
    EXPECT_DOUBLE_EQ(num(QStringLiteral("select gl_sl from jxc_goodslist where gl_djh = ? and g_sn = 'G1'"), {bill}),
                     2);
    // Only the 60 taken from the card comes off the 100.
    EXPECT_DOUBLE_EQ(num(QStringLiteral("select hy_zhje from jxc_hyxx where hy_sn = '200001'")), 40);
    EXPECT_DOUBLE_EQ(num(QStringLiteral("select hy_jf from jxc_hyxx where hy_sn = '200001'")), 9);
    // The member's spending grows by the amount due and not by the 110 handed over.
    EXPECT_DOUBLE_EQ(num(QStringLiteral("select hy_zje from jxc_hyxx where hy_sn = '200001'")), 90);
    EXPECT_EQ(num(QStringLiteral("select count(*) from jxc_xjyh where gl_djh = ?"), {bill}), 1);
    EXPECT_EQ(num(QStringLiteral("select count(*) from jxc_tempspxf")), 0);
    // The history shows the sale and the member panel the new balance.
    EXPECT_EQ(window->history()->visibleRowCount(), 1);
    EXPECT_EQ(window->memberLabel(QStringLiteral("hy_zhje"))->text(), QStringLiteral("40"));

    // Only keeps a picture of the window; nothing is checked from here on.
    QDir().mkpath(buildPath(QStringLiteral("screens")));
    window->resize(1280, 720);
    window->grab().save(buildPath(QStringLiteral("screens/frontdesk.png")));
}

TEST_F(FrontDeskWindowTest, StoredValueAboveTheDueIsRefusedAndNothingIsWritten)
{
    findMember(QStringLiteral("VIP01"));
    ringUpTwoTowels([this](TF_Qtxs_Fk *pay) {
        // The whole card balance of 100 against 90 due. Change can't be paid out of a card, so the
        // excess is refused.
        retype(pay->tczk, QStringLiteral("100"));
        // Cash is set to 0 so that only the card amount is left to object to.
        retype(pay->txj, QStringLiteral("0"));
        ui::pressKey(pay, Qt::Key_F5);
        // The dialog stays open for a correction, and Escape then leaves it without a sale.
        EXPECT_TRUE(pay->isVisible());
        EXPECT_EQ(Messages::lastText(), QStringLiteral("储值卡付款不能超过应付金额（扣除抹零），储值卡不能找零！"));
        ui::pressKey(pay, Qt::Key_Escape);
    });
    EXPECT_EQ(num(QStringLiteral("select count(*) from jxc_lsxsd")), 0);
    EXPECT_EQ(num(QStringLiteral("select count(*) from jxc_lsxssp")), 0);
    EXPECT_DOUBLE_EQ(num(QStringLiteral("select hy_zhje from jxc_hyxx where hy_sn = '200001'")), 100);
    EXPECT_DOUBLE_EQ(num(QStringLiteral("select kc_sl from jxc_kcsp where g_sn = 'G1'")), 10);
}

// Another place holds the database when the checkout is confirmed: the cashier reads why in
// Chinese, nothing of the sale is written, the card keeps its balance and the cart its goods.
TEST_F(FrontDeskWindowTest, ALockedDatabaseAtTheCheckoutIsShownByItsKindAndChangesNothing)
{
    findMember(QStringLiteral("VIP01"));
    // Declared out here so that the lock lasts beyond the payment handler, until the checkout has
    // given up.
    std::unique_ptr<HeldWriteLock> other;
    QStringList before;
    ringUpTwoTowels([&](TF_Qtxs_Fk *pay) {
        retype(pay->tczk, QStringLiteral("90"));
        // Taken when the cart is filled but before the lock, so a later difference can only come
        // from the failed checkout.
        before = dumpRows(db());
        other = holdWriteLock(db());
        // Makes sure the message checked below comes from this key press.
        clearMessages();
        ui::pressKey(pay, Qt::Key_F5);
    });
    // The other holder lets go before the database is examined.
    other.reset();
    EXPECT_EQ(Messages::lastText(), LockedText);
    // A transaction left open would block later postings on this connection.
    EXPECT_FALSE(db().inTransaction());
    EXPECT_EQ(dumpRows(db()), before);
    EXPECT_EQ(num(QStringLiteral("select count(*) from jxc_lsxsd")), 0);
    EXPECT_DOUBLE_EQ(num(QStringLiteral("select hy_zhje from jxc_hyxx where hy_sn = '200001'")), 100);
    // The cart line is still there, so the cashier can simply try again.
    EXPECT_EQ(num(QStringLiteral("select count(*) from jxc_tempspxf")), 1);
}

TEST_F(FrontDeskWindowTest, EmptyBoxFindsTheWalkInMemberAtFullPriceAndUnknownCardsAreRefused)
{
    // Return in an empty box selects the walk-in customer, whose rate is 1.
    ui::pressKey(window->tbh, Qt::Key_Return);
    EXPECT_EQ(window->FrontDeskMemberSn, WalkInMemberSn);
    EXPECT_DOUBLE_EQ(CurMemberDiscount, 1);
    findMember(QStringLiteral("NOPE"));
    EXPECT_EQ(Messages::lastText(), QStringLiteral("会员不存在，请重新查询！"));
    // A failed search also drops the member found before, so that a sale can't go to the wrong
    // one; F4 is then refused.
    EXPECT_TRUE(window->FrontDeskMemberSn.isEmpty());
    ui::pressKey(window->tbh, Qt::Key_F4);
    EXPECT_EQ(Messages::lastText(), QStringLiteral("请先选择会员，再添加消费！"));
}

TEST_F(FrontDeskWindowTest, ListedMemberWithPasswordNeedsItAndAnOldClearPasswordIsUpgraded)
{
    // Added when the window is already open, so its list doesn't know the member yet.
    addMember(QStringLiteral("200002"), QStringLiteral("VIP02"), 0, QStringLiteral("8888"));
    window->hide(); // showing the window again reads the member list afresh
    window->show();
    ui::typeText(window->tbh, QStringLiteral("VIP02"));
    // Typing alone opens the list of matches, before any key confirms the choice.
    ASSERT_FALSE(window->searchPanel()->isHidden());
    ASSERT_EQ(window->searchPanel()->grid()->visibleRowCount(), 1);
    // A wrong password gives a message and leaves the prompt open; the right one then closes it.
    // Both are tried in the same prompt.
    whenShown<TF_Posxs_HyPwd>([](TF_Posxs_HyPwd *prompt) {
        ui::typeText(prompt->tpwd, QStringLiteral("1234"));
        ui::pressKey(prompt, Qt::Key_F5);
        EXPECT_EQ(Messages::lastText(), QStringLiteral("会员不存在，请重新输入！"));
        EXPECT_TRUE(prompt->isVisible());
        retype(prompt->tpwd, QStringLiteral("8888"));
        ui::pressKey(prompt, Qt::Key_F5);
    });
    // F5 takes the listed member, which brings up the password prompt.
    ui::pressKey(window->tbh, Qt::Key_F5);
    EXPECT_EQ(window->FrontDeskMemberSn, QStringLiteral("200002"));
    // The clear password is replaced by its Argon2 hash once it has been entered correctly.
    EXPECT_TRUE(db().text(QStringLiteral("select hy_mm from jxc_hyxx where hy_sn = '200002'"))
                    .startsWith(QLatin1String("$argon2")));
}

// One operator at two desks (two programs on one database): desk A rings up two towels for
// the member, desk B one soap for the walk-in customer; B confirms its picker, a back-office
// picker at a third place empties its own rows; A checks out, then B. Each sale takes only its
// own desk's cart.
TEST_F(FrontDeskWindowTest, TwoDesksOfOneOperatorKeepTheirCartsApart)
{
    addGoods(QStringLiteral("G2"), 20, 10, QStringLiteral("香皂"));
    // Switches the session mark, which lets this one process play several desks in turn. Cart rows
    // are told apart by this mark, since the operator is the same throughout.
    const auto at = [](const char *place) { StartSessionMark(QString::fromLatin1(place)); };
    // The checkout of a desk for a member, with `qty` of the goods in the picker's row.
    const auto openCheckout = [](const QString &member, double rate) {
        CurMemberLevelSn = member;
        CurMemberDiscount = rate;
        EditFlag = member;
        auto checkout = std::make_unique<TF_Qtxs_Add>();
        checkout->show();
        EditFlag.clear();
        return checkout;
    };
    // Works like the picker part of ringUpTwoTowels, with a free choice of row and quantity.
    const auto pick = [](TF_Qtxs_Add *checkout, int row, const QString &qty) {
        whenShown<TF_Qtxs_Add2>([=](TF_Qtxs_Add2 *picker) {
            whenShown<TF_Qtxs_Sele>([=](TF_Qtxs_Sele *line) {
                retype(line->tsl, qty);
                ui::pressKey(line, Qt::Key_F5);
            });
            doubleClickRow(picker->allGoods()->view(), row);
            ui::pressKey(picker, Qt::Key_F5);
        });
        ui::pressKey(checkout, Qt::Key_F8);
    };
    // Pays the exact amount due in cash. The card amount is set to 0 first, because the dialog may
    // propose stored value.
    const auto checkOut = [](TF_Qtxs_Add *checkout) {
        whenShown<TF_Qtxs_Fk>([](TF_Qtxs_Fk *pay) {
            retype(pay->tczk, QStringLiteral("0"));
            retype(pay->txj, pay->tyfje->text());
            ui::pressKey(pay, Qt::Key_F5);
        });
        ui::pressKey(checkout, Qt::Key_F5);
    };

    at("desk-A");
    auto deskA = openCheckout(QStringLiteral("200001"), 0.9);
    pick(deskA.get(), 0, QStringLiteral("2"));
    at("desk-B");
    auto deskB = openCheckout(WalkInMemberSn, 1);
    // Row 1 is the soap G2.
    pick(deskB.get(), 1, QStringLiteral("1"));
    at("office");
    // Clears rows under the office mark. If this went by operator alone, it would empty both
    // desks' carts.
    documents::clearScratch(db(), CurAdminName);
    ClearTempSpxf(db());

    at("desk-A");
    // Counts this desk's line only, although the table holds a line of each desk.
    EXPECT_EQ(counter::cartLineCount(db()), 1);
    // Member and rate are globals of the process and still hold desk B's values, so they are set
    // again before each checkout.
    CurMemberLevelSn = QStringLiteral("200001");
    CurMemberDiscount = 0.9;
    checkOut(deskA.get());
    at("desk-B");
    EXPECT_EQ(counter::cartLineCount(db()), 1);
    CurMemberLevelSn = WalkInMemberSn;
    CurMemberDiscount = 1;
    checkOut(deskB.get());
    // Ends the play with marks before the results are read.
    StartSessionMark({});

    const QString saleOf = QStringLiteral("select gl_djh from jxc_lsxsd where hy_sn = ? and ls_zt = 'qtxs'");
    const QString saleA = db().text(saleOf, {QStringLiteral("200001")});
    const QString saleB = db().text(saleOf, {WalkInMemberSn});
    ASSERT_FALSE(saleA.isEmpty()) << messages().join(QLatin1Char('\n')).toStdString();
    ASSERT_FALSE(saleB.isEmpty()) << messages().join(QLatin1Char('\n')).toStdString();
    // Two sales under one operator must still get different bill numbers.
    EXPECT_NE(saleA, saleB);
    const QString lines = QStringLiteral("select g_sn, ls_sl from jxc_lsxssp where gl_djh = ? order by id");
    const Rows a = db().query(lines, {saleA}), b = db().query(lines, {saleB});
    // One line in each sale shows that neither took the other's goods.
    ASSERT_EQ(a.size(), 1);
    EXPECT_EQ(a[0].text(0), QStringLiteral("G1"));
    EXPECT_DOUBLE_EQ(a[0].num(QStringLiteral("ls_sl")), 2);
    ASSERT_EQ(b.size(), 1);
    EXPECT_EQ(b[0].text(0), QStringLiteral("G2"));
    EXPECT_DOUBLE_EQ(b[0].num(QStringLiteral("ls_sl")), 1);
    // Stock and the member's spending as rung up once.
    EXPECT_DOUBLE_EQ(num(QStringLiteral("select kc_sl from jxc_kcsp where g_sn = 'G1' and ck_sn = '100001'")), 8);
    EXPECT_DOUBLE_EQ(num(QStringLiteral("select kc_sl from jxc_kcsp where g_sn = 'G2' and ck_sn = '100001'")), 9);
    // 2 x 50 at the rate 0.9; the soap of desk B doesn't count towards this member.
    EXPECT_DOUBLE_EQ(num(QStringLiteral("select hy_zje from jxc_hyxx where hy_sn = '200001'")), 90);
    EXPECT_DOUBLE_EQ(num(QStringLiteral("select ls_yfje from jxc_lsxsd where gl_djh = ?"), {saleB}), 20);
    // Both carts are used up. The count covers the whole table and so all marks.
    EXPECT_EQ(num(QStringLiteral("select count(*) from jxc_tempspxf")), 0);
}

} // namespace

#include "members/MembersModules.h"
#include "members/TF_Hygl_Sf.h"
#include "members/TF_Hyxf.h"

namespace {

// Tops up 50 on a card of 100 through the dialogs opened from the front desk, then checks the
// member panel for 150.
TEST_F(FrontDeskWindowTest, TopUpFromTheFrontDeskShowsTheNewBalance)
{
    registerMembersWindows();
    window->hide(); // the top-up button shows once its window is registered
    window->show();
    ASSERT_FALSE(window->btnTopup->isHidden());
    findMember(QStringLiteral("VIP01"));
    whenShown<TF_Hyxf>([](TF_Hyxf *topup) {
        retype(topup->txfje, QStringLiteral("50"));
        // The payment dialog opens from within the top-up, so its handler is registered there,
        // before F5.
        whenShown<TF_Hygl_Sf>([](TF_Hygl_Sf *pay) { ui::pressKey(pay, Qt::Key_F5); });
        ui::pressKey(topup, Qt::Key_F5);
    });
    ui::pressKey(window->tbh, Qt::Key_F7);
    EXPECT_EQ(window->memberLabel(QStringLiteral("hy_zhje"))->text(), QStringLiteral("150"));
    // These globals pass values between windows; left set, they could mislead the next window that
    // reads them.
    EXPECT_TRUE(EditFlag.isEmpty());
    EXPECT_TRUE(CallerFlag.isEmpty());
}


// Money paid in at a top-up is cash once: spending it from the card moves only the card.
TEST_F(FrontDeskWindowTest, CardMoneyToppedUpInCashIsNotBookedAsCashAgainWhenSpent)
{
    registerMembersWindows();
    addMember(QStringLiteral("200003"), QStringLiteral("VIP03"), 0);
    // The rate of 1 and the price of 15 make two towels cost exactly 30.
    db().exec(QStringLiteral("update jxc_hyfl set hl_zk = 1 where hl_sn = '100003'"));
    db().exec(QStringLiteral("update jxc_goods set g_sj = 15, g_lsj = 15 where g_sn = 'G1'"));
    window->hide(); // the top-up button shows once its window is registered
    window->show();
    // Reads the cash account each time it is called; the checks compare with the opening balance,
    // so they don't depend on what that is.
    const auto cash = [this] { return GetAccountBalance(db(), QStringLiteral("现金")).toDouble(); };
    const double opening = cash();
    findMember(QStringLiteral("VIP03"));
    ASSERT_EQ(window->FrontDeskMemberSn, QStringLiteral("200003"));
    whenShown<TF_Hyxf>([](TF_Hyxf *topup) {
        retype(topup->txfje, QStringLiteral("100"));
        whenShown<TF_Hygl_Sf>([](TF_Hygl_Sf *pay) { ui::pressKey(pay, Qt::Key_F5); });
        ui::pressKey(topup, Qt::Key_F5);
    });
    ui::pressKey(window->tbh, Qt::Key_F7);
    // The top-up is booked as cash at once, in full.
    ASSERT_DOUBLE_EQ(cash(), opening + 100);

    // 30 paid 20 from the card and 10 in cash: the drawer holds 110.
    ringUpTwoTowels([](TF_Qtxs_Fk *pay) {
        // 20 from the card and 10 in cash cover the 30 without change.
        retype(pay->tczk, QStringLiteral("20"));
        retype(pay->txj, QStringLiteral("10"));
        ui::pressKey(pay, Qt::Key_F5);
    });
    const QString first = db().text(QStringLiteral("select gl_djh from jxc_lsxsd where hy_sn = '200003'"));
    ASSERT_FALSE(first.isEmpty()) << messages().join(QLatin1Char('\n')).toStdString();
    EXPECT_DOUBLE_EQ(num(QStringLiteral("select pos_czk from jxc_lsxsd where gl_djh = ?"), {first}), 20);
    // The journal row holds only the cash part. Booking all 30 would count the 20 from the card
    // twice.
    EXPECT_DOUBLE_EQ(num(QStringLiteral("select xj_je from jxc_xjyh where gl_djh = ?"), {first}), 10);
    EXPECT_DOUBLE_EQ(cash(), opening + 110);
    EXPECT_DOUBLE_EQ(num(QStringLiteral("select hy_zhje from jxc_hyxx where hy_sn = '200003'")), 80);

    // Wholly from the card: a cash row of 0, the drawer unchanged.
    ringUpTwoTowels([](TF_Qtxs_Fk *pay) {
        retype(pay->tczk, QStringLiteral("30"));
        retype(pay->txj, QStringLiteral("0"));
        ui::pressKey(pay, Qt::Key_F5);
    });
    // Leaves out the first sale, as the member now has two.
    const QString second =
        db().text(QStringLiteral("select gl_djh from jxc_lsxsd where hy_sn = '200003' and gl_djh <> ?"), {first});
    ASSERT_FALSE(second.isEmpty()) << messages().join(QLatin1Char('\n')).toStdString();
    const Rows rows = db().query(QStringLiteral("select xj_je from jxc_xjyh where gl_djh = ?"), {second});
    // A sale without cash still writes its journal row, with an amount of 0.
    ASSERT_EQ(rows.size(), 1);
    EXPECT_DOUBLE_EQ(rows[0].num(QStringLiteral("xj_je")), 0);
    EXPECT_DOUBLE_EQ(cash(), opening + 110);
    // 100 topped up, less 20 and then 30.
    EXPECT_DOUBLE_EQ(num(QStringLiteral("select hy_zhje from jxc_hyxx where hy_sn = '200003'")), 50);
}

} // namespace

// Checks that a click on a header reads the goods again from the database instead of sorting the
// rows already loaded.
TEST_F(FrontDeskWindowTest, PickerListIsReadAgainInTheOrderOfAClickedHeader)
{
    addGoods(QStringLiteral("G2"), 20, 3, QStringLiteral("毛巾架"));
    addGoods(QStringLiteral("G3"), 30, 7, QStringLiteral("浴巾"));
    db().exec(QStringLiteral("update jxc_goods set g_xspl = 5 where g_sn = 'G2'")); // the best seller
    // The picker takes the warehouse from FormFlag and the member from EditFlag, so both are set
    // before it is created.
    FormFlag = QStringLiteral("100001");
    EditFlag = QStringLiteral("200001");
    TF_Qtxs_Add2 picker;
    picker.show();
    ui::settle();
    GoodsList *list = picker.allGoods();
    const auto codes = [list] {
        QStringList out;
        for (int r = 0; r < list->shownRowCount(); ++r)
            out << list->model()->rowAt(r).text(QStringLiteral("g_sn"));
        return out;
    };
    // The best seller comes first.
    EXPECT_EQ(codes(), (QStringList{QStringLiteral("G2"), QStringLiteral("G1"), QStringLiteral("G3")}));
    // The stock changes behind the list: a click on "库存数" reads it again, ascending, then descending.
    db().exec(QStringLiteral("update jxc_kcsp set kc_sl = 1 where g_sn = 'G3'"));
    QHeaderView *header = list->view()->horizontalHeader();
    int stock = 0;
    // Finds the column by its field name, so the test still works when columns are moved. The
    // field must be in the list, as the loop has no other end.
    while (list->model()->columns().at(stock).field != QLatin1String("kc_sl"))
        ++stock;
    const auto clickHeader = [header, stock] {
        // Clicks the middle of the section, away from its edges, where a press would resize the
        // column.
        QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier,
                          QPoint(header->sectionViewportPosition(stock) + header->sectionSize(stock) / 2,
                                 header->height() / 2));
        ui::settle();
    };
    clickHeader();
    // Ascending by stock: G3 with 1, G2 with 3, G1 with 10. With the old stock of 7 for G3 the
    // order would start with G2.
    EXPECT_EQ(codes(), (QStringList{QStringLiteral("G3"), QStringLiteral("G2"), QStringLiteral("G1")}));
    EXPECT_DOUBLE_EQ(list->model()->rowAt(0).num(QStringLiteral("kc_sl")), 1);
    // Saves a picture only when the variable names a folder; a normal run skips it.
    if (qEnvironmentVariableIsSet("STORLANE_SHOTS"))
        picker.grab().save(qEnvironmentVariable("STORLANE_SHOTS") + QStringLiteral("/qtxs-add2-sorted.png"));
    clickHeader();
    EXPECT_EQ(codes(), (QStringList{QStringLiteral("G1"), QStringLiteral("G2"), QStringLiteral("G3")}));
    // No column sorted any more: the order by sales count again.
    clickHeader();
    EXPECT_EQ(codes(), (QStringList{QStringLiteral("G2"), QStringLiteral("G1"), QStringLiteral("G3")}));
    // Clears the globals the picker was opened with, so that they don't reach a later test.
    FormFlag.clear();
    EditFlag.clear();
}
