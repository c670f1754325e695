// The checkout driven as a cashier does: sign-in, scanner and keyboard only; a member by card,
// payment with two tenders, a held sale, and what the sale leaves in the books, on the
// customer display and at the drawer.
#include "PosFixture.h"

#include "common/CashJournal.h"
#include "common/Password.h"
#include "common/Session.h"
#include "common/SystemParams.h"
#include "frame/ListWindow.h"
#include "frame/MemberPickPanel.h"
#include "frame/StatisticsWindow.h"
#include "frontdesk/FrontdeskModules.h"
#include "frontdesk/TF_Posxs_HyPwd.h"
#include "members/StoredValue.h"
#include "platform/AppSettings.h"
#include "pos/PosModules.h"
#include "pos/TF_PosMainForm.h"
#include "pos/TF_PosKey.h"
#include "pos/TF_Posxs_Hb.h"
#include "pos/TF_Posxs_Jg.h"
#include "pos/TF_Posxs_Rk.h"
#include "pos/TF_Posxs_Th.h"
#include "pos/TF_Posxs_Thje.h"
#include "pos/TF_Posxs_Fk.h"
#include "pos/TF_Posxs_Login.h"
#include "shell/TF_Login.h"
#include "shell/Termination.h"
#include "UiDriver.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QHeaderView>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimeEdit>
#include <QDateEdit>
#include <QCheckBox>
#include <QItemSelectionModel>

#include <fcntl.h>
#include <pty.h>
#include <unistd.h>

namespace {

// Ctrl+A followed by Backspace empties the field, so the new text replaces the old one instead of
// being appended to it. Key events are used rather than setText because setText does not emit
// textEdited, and a dialog that reacts to typing would then miss the change. Focus is set first,
// since some payment fields also react to being entered.
void retype(QLineEdit *edit, const QString &text)
{
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_Backspace);
    ui::typeText(edit, text);
}

// Fixture for tests that drive the whole checkout window. A test prepares its rows in the database
// first, then calls start(), then works through scan() and press(). Until start() has run, window
// is null, so none of the helpers that use it may be called earlier.
class CheckoutWindowTest : public PosTest {
protected:
    void SetUp() override
    {
        PosTest::SetUp();
        // Ending the program is replaced by setting a flag, so a refused sign-in can be checked
        // without ending the test process. The handler captures this, which is why TearDown has to
        // clear it again.
        setTerminateProgram([this] { terminated = true; });
        // The settings of the till as the database holds them (the window loads them itself).
        db().exec(QStringLiteral("update jxc_xtcs set cs_kc = 0, cs_possk = 0, cs_posfkws = 2, cs_zjews = 0"));
        db().exec(QStringLiteral("update jxc_posprint set pp_zjdy = 0"));
    }
    void TearDown() override
    {
        // The window goes first, while the termination handler and everything the base fixture set
        // up still exist for its destructor. The base TearDown comes last for the same reason.
        window.reset();
        setTerminateProgram(nullptr);
        PosTest::TearDown();
    }
    // Shows the window and signs in as admin (no password) in the sign-in dialog.
    void start()
    {
        // The handler is registered before the window is created, because the sign-in dialog
        // appears while the window starts and needs someone to answer it.
        whenShown<TF_Login>([](TF_Login *login) {
            login->comAdmin->setCurrentIndex(login->comAdmin->findText(QStringLiteral("admin")));
            ui::pressKey(login->tpwd, Qt::Key_Return);
        });
        window = std::make_unique<TF_PosMainForm>();
        window->show();
        // Either outcome ends the wait. Without the second condition, a sign-in that ends the
        // program would run into the five-second timeout.
        QTRY_VERIFY_WITH_TIMEOUT(window->activated() || terminated, 5000);
        // QApplication::focusWidget() follows the active window, and the sign-in dialog was active
        // until now. Without this line press() could miss the field the checkout has focused.
        QApplication::setActiveWindow(window.get());
    }
    // Works like a keyboard scanner: the code arrives as typed characters, closed by Enter. The
    // focus is put into the goods field first, so a scan does not depend on where the previous
    // step left it.
    void scan(const QString &code)
    {
        window->tbh->setFocus();
        ui::typeText(window->tbh, code);
        ui::pressKey(window->tbh, Qt::Key_Return);
    }
    // Falls back to the window itself when no widget has the focus, so a hot key still reaches the
    // checkout.
    QWidget *focused() { return QApplication::focusWidget() ? QApplication::focusWidget() : window.get(); }
    // The key goes to whatever has the focus, as with a real keyboard. A sequence of presses
    // therefore also checks that the window moved the focus where the cashier expects it.
    void press(int key, Qt::KeyboardModifiers m = Qt::NoModifier) { QTest::keyClick(focused(), Qt::Key(key), m); }

    std::unique_ptr<TF_PosMainForm> window;
    // Set by the handler from SetUp; it also releases the wait in start().
    bool terminated = false;
};

// Follows one sale from the first scan to the books. The order matters: the goods are scanned
// before the member is chosen, so the test also covers repricing lines that are already in the
// cart.
TEST_F(CheckoutWindowTest, ACashierRingsUpAMemberSaleAndPaysWithTwoTenders)
{
    start();
    ASSERT_TRUE(window->activated());
    EXPECT_EQ(window->pos_Name->text(), QStringLiteral("admin"));
    EXPECT_EQ(window->keyLabel(QStringLiteral("挂单"))->text(), QStringLiteral("F8"));
    // The pay key the shop set, with F5 that always pays beside it.
    EXPECT_EQ(window->keyLabel(QStringLiteral("付款结账"))->text(), QStringLiteral("="));
    const QLabel *fixedPayKey = window->RzPanel_Bottom2->findChild<QLabel *>(QStringLiteral("fkFixed"));
    ASSERT_TRUE(fixedPayKey);
    EXPECT_EQ(fixedPayKey->text(), QStringLiteral("F5"));
    EXPECT_FALSE(fixedPayKey->isHidden());
    EXPECT_EQ(window->pos_Status->text(), QStringLiteral("待销售状态"));
    // Kept now, because paying starts a new sale and window->sale() then carries another number.
    const QString number = window->sale().saleNo;
    ASSERT_TRUE(number.startsWith(QStringLiteral("XS")));

    scan(QStringLiteral("6901234567890")); // the towel's barcode: one goods, added at once
    scan(QStringLiteral("g2"));            // typed in lower case, searched in capitals
    EXPECT_EQ(window->cxGrid2->visibleRowCount(), 2);
    // One towel at 50 and one toothbrush at 12.
    EXPECT_EQ(window->hjje->text(), QStringLiteral("62"));
    EXPECT_EQ(window->pos_Status->text(), QStringLiteral("销售状态"));
    // Once the cart has lines, this choice is locked.
    EXPECT_FALSE(window->comCk->isEnabled());
    // A total of 62 shows 6 points; the remainder does not appear as a fraction.
    EXPECT_EQ(window->labelJf->text(), QStringLiteral("本次消费共积6分"));

    press(Qt::Key_F2); // 选择会员
    ASSERT_EQ(QApplication::focusWidget(), window->hy_bh);
    ui::typeText(window->hy_bh, QStringLiteral("VIP01"));
    press(Qt::Key_Return);
    EXPECT_EQ(window->sale().memberSn, QStringLiteral("200001"));
    // Choosing the member reprices the lines already in the cart: 50 × 0.9 = 45 and 12 × 0.9 =
    // 10.8, together 55.8.
    EXPECT_EQ(window->hjje->text(), QStringLiteral("55.8")); // 0.9 for the gold card
    EXPECT_EQ(window->cxGrid2->cellText(0, 0), QStringLiteral("G1"));

    // The expectations in the dialog run inside a callback. If the dialog did not appear they
    // would be skipped silently, so the flag proves that they ran.
    bool paid = false;
    // Registered before the pay key is pressed. The press returns after the dialog has been dealt
    // with, so a handler set afterwards would come too late.
    whenShown<TF_Posxs_Fk>([&](TF_Posxs_Fk *fk) {
        EXPECT_EQ(fk->yfje->text(), QStringLiteral("55.80"));
        // The card's balance, of which 30 is spent below.
        EXPECT_EQ(fk->zhje->text(), QStringLiteral("100"));
        EXPECT_EQ(fk->tczk->text(), QStringLiteral("￥55.80")); // the stored value covers it, shown as money
        EXPECT_FALSE(fk->chkXp->isChecked());
        QTest::keyClick(fk->tfkje, Qt::Key_F8); // combined payment
        EXPECT_TRUE(fk->chkLh->isChecked());
        // The two tenders together exceed the amount due: 30 from the card and 30 in cash make 60,
        // and 60 − 55.80 leaves 4.20 in change.
        retype(fk->tczk, QStringLiteral("30"));
        retype(fk->tfkje, QStringLiteral("30"));
        EXPECT_EQ(fk->zlje->text(), QStringLiteral("4.20"));
        QTest::keyClick(fk->tfkje, Qt::Key_F5);
        paid = true;
    });
    press(Qt::Key_Equal); // 付款结账
    ASSERT_TRUE(paid);

    const auto h = db().one(QStringLiteral("select * from jxc_lsxsd where gl_djh = ?"), {number});
    ASSERT_TRUE(h);
    EXPECT_EQ(h->text(QStringLiteral("ls_zt")), QStringLiteral("pos"));
    EXPECT_DOUBLE_EQ(h->num(QStringLiteral("pos_czk")), 30);
    // The cash column holds what was handed over, not what stays in the drawer. The change is kept
    // beside it: 30 + 30 − 4.2 = 55.8, the amount due.
    EXPECT_DOUBLE_EQ(h->num(QStringLiteral("pos_xj")), 30);
    EXPECT_DOUBLE_EQ(h->num(QStringLiteral("pos_zlje")), 4.2);
    EXPECT_DOUBLE_EQ(h->num(QStringLiteral("ls_yfje")), 55.8);
    EXPECT_EQ(h->text(QStringLiteral("hy_sn")), QStringLiteral("200001"));
    EXPECT_EQ(num(QStringLiteral("select count(*) from jxc_lsxssp where gl_djh = ?"), {number}), 2);
    // Each of the two lines also leaves a goods movement of kind 'xs' under the sale's number.
    EXPECT_EQ(num(QStringLiteral("select count(*) from jxc_goodslist where gl_djh = ? and gl_flag = 'xs' and "
                                 "gl_fdmc = '99'"),
                  {number}),
              2);
    // One towel sold from a stock of 10.
    EXPECT_DOUBLE_EQ(num(QStringLiteral("select kc_sl from jxc_kcsp where g_sn = 'G1'")), 9);
    // The card loses exactly its own tender, 100 − 30 = 70. The change is not credited to it.
    EXPECT_DOUBLE_EQ(num(QStringLiteral("select hy_zhje from jxc_hyxx where hy_sn = '200001'")), 70);
    // A new sale has started for the walk-in customer.
    EXPECT_NE(window->sale().saleNo, number);
    EXPECT_EQ(window->sale().memberSn, QStringLiteral("100001"));
    EXPECT_EQ(window->cxGrid2->visibleRowCount(), 0);
    EXPECT_TRUE(window->hy_bh->text().isEmpty());
    EXPECT_TRUE(window->tbh->text().isEmpty()); // the pay key typed nothing

    // Taken when the variable names a directory. It comes after all the checks because it scans
    // goods into the new sale, which would spoil the expectation of an empty cart.
    if (const QByteArray dir = qgetenv("STORLANE_SCREENSHOT_DIR"); !dir.isEmpty()) {
        scan(QStringLiteral("G1"));
        scan(QStringLiteral("G2"));
        window->grab().save(QString::fromLocal8Bit(dir) + QStringLiteral("/checkout.png"));
    }
}

// Money paid in at a top-up is cash once: spending it from the card moves only the card.
TEST_F(CheckoutWindowTest, CardMoneyToppedUpInCashIsNotBookedAsCashAgainWhenSpent)
{
    // With the balance at zero, everything on the card comes from the cash top-up below.
    db().exec(QStringLiteral("update jxc_hyxx set hy_zhje = 0 where hy_sn = '200001'"));
    // Reads the balance from the database on every call, so the same expression serves before and
    // after each step.
    const auto cash = [this] { return GetAccountBalance(db(), QStringLiteral("现金")).toDouble(); };
    // The later checks are relative to this figure, so they hold whatever cash balance the fixture
    // begins with.
    const double opening = cash();
    storedvalue::postTopup(db(), {.memberSn = QStringLiteral("200001"), .amount = 100, .tendered = {.cash = 100}});
    ASSERT_DOUBLE_EQ(cash(), opening + 100);
    start();
    ASSERT_TRUE(window->activated());
    const QString number = window->sale().saleNo;
    scan(QStringLiteral("G1"));
    press(Qt::Key_F2);
    ui::typeText(window->hy_bh, QStringLiteral("VIP01"));
    press(Qt::Key_Return);
    // One towel at the member price, 50 × 0.9 = 45.
    ASSERT_EQ(window->hjje->text(), QStringLiteral("45"));

    bool paid = false;
    whenShown<TF_Posxs_Fk>([&](TF_Posxs_Fk *fk) {
        QTest::keyClick(fk->tfkje, Qt::Key_F8); // combined payment
        // 20 from the card and 25 in cash add up to exactly 45, so there is no change to blur the
        // cash figures.
        retype(fk->tczk, QStringLiteral("20"));
        retype(fk->tfkje, QStringLiteral("25"));
        EXPECT_EQ(fk->zlje->text(), QStringLiteral("0.00"));
        QTest::keyClick(fk->tfkje, Qt::Key_F5);
        paid = true;
    });
    press(Qt::Key_Equal); // 付款结账
    ASSERT_TRUE(paid);
    EXPECT_DOUBLE_EQ(num(QStringLiteral("select pos_czk from jxc_lsxsd where gl_djh = ?"), {number}), 20);
    // The journal row of the sale carries the cash tender of 25, not the total of 45.
    EXPECT_DOUBLE_EQ(num(QStringLiteral("select xj_je from jxc_xjyh where gl_djh = ?"), {number}), 25);
    // 100 from the top-up plus 25 from the sale. Booking the whole sale as cash would give opening
    // + 145 and count the 20 from the card twice.
    EXPECT_DOUBLE_EQ(cash(), opening + 125);
    // 100 topped up less 20 spent.
    EXPECT_DOUBLE_EQ(num(QStringLiteral("select hy_zhje from jxc_hyxx where hy_sn = '200001'")), 80);
}

// Covers a search text that fits several members. The list appears instead of a guess, and the
// choice made there has the same effect on prices as a unique card number.
TEST_F(CheckoutWindowTest, PartOfAMobileShowsTheChoiceAndTheChosenMemberPricesTheCart)
{
    insertShopMember(db(), QStringLiteral("200002"), QStringLiteral("VIP02"), 0);
    // The second member's mobile also begins with 1390000, so the typed part fits both members and
    // the list has two rows.
    db().exec(QStringLiteral("update jxc_hyxx set hy_mobile = '13900002222', hl_sn = '100002' where hy_sn = '200002'"));
    start();
    scan(QStringLiteral("G1"));
    window->hy_bh->setFocus();
    ui::typeText(window->hy_bh, QStringLiteral("1390000"));
    press(Qt::Key_Return);
    // An ASSERT, because the clicks below need the panel to be open.
    ASSERT_FALSE(window->RzPanel_Hy->isHidden());
    EXPECT_EQ(window->RzPanel_Hy->grid()->visibleRowCount(), 2);
    ui::clickRow(window->RzPanel_Hy->grid()->view(), 0);
    // findChildren returns the buttons in the order of the object tree, so index 0 depends on how
    // the panel builds its buttons. Putting another button first would break this click.
    QTest::mouseClick(window->RzPanel_Hy->findChildren<QPushButton *>().at(0), Qt::LeftButton);
    EXPECT_TRUE(window->RzPanel_Hy->isHidden());
    EXPECT_EQ(window->hy_bh->text(), QStringLiteral("VIP01"));
    EXPECT_EQ(window->hjje->text(), QStringLiteral("45"));
    press(Qt::Key_F2);
    // A text that fits nobody gives a message and leaves both the chosen member and the sale
    // alone.
    ui::typeText(window->hy_bh, QStringLiteral("X"));
    press(Qt::Key_Return);
    EXPECT_EQ(Messages::lastText(), QStringLiteral("会员信息不存在！"));
    EXPECT_EQ(window->sale().memberSn, QStringLiteral("200001")); // the sale keeps its member
}

// Tries the same member twice: the password prompt is first cancelled, then answered. The sale may
// change customer and prices in the second case alone.
TEST_F(CheckoutWindowTest, AMemberPasswordNotConfirmedLeavesTheWalkInCustomer)
{
    // Makes the member password prompt available to the checkout, which has to open it when the
    // card is entered.
    registerFrontdeskWindows();
    // The column holds the form produced by MemberPassword::stored, not the typed text. Writing
    // 8888 directly would not test the comparison the till makes.
    db().exec(QStringLiteral("update jxc_hyxx set hy_mm = ? where hy_sn = '200001'"),
              {MemberPassword::stored(QStringLiteral("8888"))});
    start();
    scan(QStringLiteral("G1"));
    press(Qt::Key_F2);
    // Set up before the card number is confirmed, since the prompt appears during that Enter.
    whenShown<TF_Posxs_HyPwd>([](TF_Posxs_HyPwd *prompt) { QTest::keyClick(prompt->tpwd, Qt::Key_Escape); });
    ui::typeText(window->hy_bh, QStringLiteral("VIP01"));
    press(Qt::Key_Return);
    EXPECT_EQ(window->sale().memberSn, QStringLiteral("100001"));
    // Still the full price of the towel, so the discount was not applied ahead of the
    // confirmation.
    EXPECT_EQ(window->hjje->text(), QStringLiteral("50"));

    // A second handler for the second prompt; the first one answered with Escape.
    whenShown<TF_Posxs_HyPwd>([](TF_Posxs_HyPwd *prompt) {
        ui::typeText(prompt->tpwd, QStringLiteral("8888"));
        QTest::keyClick(prompt->tpwd, Qt::Key_F5);
    });
    // The prompt took the activation. The checkout has to be active again, or the following key
    // presses would not reach its fields.
    QApplication::setActiveWindow(window.get());
    press(Qt::Key_F2);
    ui::typeText(window->hy_bh, QStringLiteral("VIP01"));
    press(Qt::Key_Return);
    EXPECT_EQ(window->sale().memberSn, QStringLiteral("200001"));
    EXPECT_EQ(window->hjje->text(), QStringLiteral("45"));
}

// Moving into the bank card field shifts the whole amount due from cash to the card without any
// typing. The books must then show 12 by card and 0 in cash.
TEST_F(CheckoutWindowTest, EnteringTheBankCardFieldPaysAllByCard)
{
    start();
    scan(QStringLiteral("G2"));
    const QString number = window->sale().saleNo;
    whenShown<TF_Posxs_Fk>([](TF_Posxs_Fk *fk) {
        // Makes the dialog active so that focusWidget() reports its fields; the focus checks below
        // depend on it.
        QApplication::setActiveWindow(fk);
        // The focus may arrive a little after the dialog is shown, so this is polled rather than
        // compared once.
        QTRY_COMPARE(QApplication::focusWidget(), fk->tfkje);
        QTest::qWait(20);                    // the dialog is up: entering a field now is the cashier's
        EXPECT_FALSE(fk->tczk->isEnabled()); // the walk-in customer has no stored value
        EXPECT_EQ(fk->tfkje->text(), QStringLiteral("12.00"));
        QTest::keyClick(fk->tfkje, Qt::Key_Return); // on to the bank card
        EXPECT_EQ(QApplication::focusWidget(), fk->tyhk);
        EXPECT_EQ(fk->tyhk->text(), QStringLiteral("12.00"));
        EXPECT_EQ(fk->tfkje->text(), QStringLiteral("￥0.00")); // left: shown as money
        retype(fk->tmlje, QStringLiteral("5")); // more than the operator may round off: capped at 0
        EXPECT_EQ(fk->tmlje->text(), QStringLiteral("0.00"));
        QTest::keyClick(fk->tyhk, Qt::Key_F5);
    });
    // Pays with the fixed key; the first test uses the one set by the shop, so both ways into the
    // payment dialog are covered.
    press(Qt::Key_F5);
    EXPECT_DOUBLE_EQ(num(QStringLiteral("select pos_yhk from jxc_lsxsd where gl_djh = ?"), {number}), 12);
    EXPECT_DOUBLE_EQ(num(QStringLiteral("select pos_xj from jxc_lsxsd where gl_djh = ?"), {number}), 0);
}

// Runs the cart keys one after another on one sale, each step building on the cart the previous
// one left. The totals go from 62 to 162 to 12.
TEST_F(CheckoutWindowTest, HotKeysEditTheCartAndHoldTheSale)
{
    start();
    scan(QStringLiteral("G2"));
    scan(QStringLiteral("G1"));
    EXPECT_EQ(window->hjje->text(), QStringLiteral("62"));

    press(Qt::Key_Slash); // 修改数量 on the current (last) row
    ASSERT_FALSE(window->RzPanel_Spsl->isHidden());
    EXPECT_FALSE(window->spdj->isEnabled());
    // The panel's price field is disabled here, so the quantity is the one thing to retype.
    retype(window->xsl, QStringLiteral("3"));
    press(Qt::Key_Return); // Enter in the quantity confirms
    EXPECT_TRUE(window->RzPanel_Spsl->isHidden());
    // 3 × 50 for the towels plus 12 for the toothbrush.
    EXPECT_EQ(window->hjje->text(), QStringLiteral("162"));
    // The slash worked as a hot key and left no character in the goods field.
    EXPECT_TRUE(window->tbh->text().isEmpty());

    press(Qt::Key_F4); // 设为赠品: the towels become a gift
    // A gift line counts as zero in the total but stays in the cart, so the toothbrush's 12
    // remains.
    EXPECT_EQ(window->hjje->text(), QStringLiteral("12"));
    EXPECT_EQ(window->cxGrid2->cellText(1, 1), QStringLiteral("纯棉毛巾(赠品)"));

    // 修改单价 asks a supervisor when the till may not change prices itself.
    db().exec(QStringLiteral("update jxc_admin set a_pwd = '' where a_name = 'admin'"));
    // Set while the window is already open; the next F3 follows it.
    PosAllowPriceEdit = QStringLiteral("False");
    // The supervisor's prompt is left with Escape, so the price panel must stay closed.
    whenShown<TF_Posxs_Login>([](TF_Posxs_Login *auth) {
        EXPECT_EQ(auth->windowTitle(), QStringLiteral("修改售价-柜长授权"));
        EXPECT_EQ(auth->comAdmin->currentText(), QStringLiteral("admin"));
        QTest::keyClick(auth->tpwd, Qt::Key_Escape);
    });
    // The toothbrush, because the towels in the other row have become a gift.
    window->cxGrid2->selectRow(0);
    press(Qt::Key_F3);
    EXPECT_TRUE(window->RzPanel_Spsl->isHidden()); // nobody authorised
    // Gives the activation back after the supervisor's prompt, so that F8 below goes to the goods
    // field.
    QApplication::setActiveWindow(window.get());
    ASSERT_EQ(QApplication::focusWidget(), window->tbh);

    press(Qt::Key_F8); // 挂单
    EXPECT_EQ(Messages::lastText(), QStringLiteral("挂单成功！"));
    // Holding moves the sale to the held tables: one head marked 'gd' for this cashier, and its
    // two lines, while the cart on screen is emptied.
    EXPECT_EQ(num(QStringLiteral("select count(*) from jxc_posxsd where pos_note = 'gd' and a_name = 'admin'")), 1);
    EXPECT_EQ(num(QStringLiteral("select count(*) from jxc_posxssp")), 2);
    EXPECT_EQ(window->cxGrid2->visibleRowCount(), 0);
    press(Qt::Key_F9); // 解挂 with an empty cart: the take-back dialog is not built, nothing happens
    // The last message is still the one from holding the sale, which shows that F9 added none.
    EXPECT_EQ(Messages::lastText(), QStringLiteral("挂单成功！"));
}

// Each edit is made on a row other than the one a careless default would take: first the last row,
// then the first, then the last again. After every step the highlight must still be on the line
// just worked on.
TEST_F(CheckoutWindowTest, TheLineKeysActOnTheHighlightedCartRowAndTheArrowsMoveIt)
{
    start();
    PosAllowPriceEdit = QStringLiteral("True"); // F3 without a supervisor
    scan(QStringLiteral("G2"));
    scan(QStringLiteral("G1"));
    QTableView *view = window->cxGrid2->view();
    // The row the cashier sees highlighted (-1 when the current row is not the selected one).
    const auto highlighted = [view] {
        const int row = view->currentIndex().row();
        return view->selectionModel()->isRowSelected(row, {}) ? row : -1;
    };
    // Reads the quantity from jxc_lsxssp instead of the grid, so an edit shown on screen but not
    // stored would fail.
    const auto lineQty = [this](const char *goods) {
        return num(QStringLiteral("select ls_sl from jxc_lsxssp where g_sn = ?"), {QString::fromLatin1(goods)});
    };
    ASSERT_EQ(window->cxGrid2->cellText(0, 1), QStringLiteral("牙刷"));
    EXPECT_EQ(highlighted(), 1); // the line just added

    press(Qt::Key_F4); // 设为赠品 on the towels; the highlight stays with them
    EXPECT_EQ(window->cxGrid2->cellText(1, 1), QStringLiteral("纯棉毛巾(赠品)"));
    EXPECT_EQ(highlighted(), 1);
    // With price changes allowed, the panel opens directly and no supervisor prompt comes between.
    press(Qt::Key_F3); // 修改单价 on the highlighted row
    ASSERT_FALSE(window->RzPanel_Spsl->isHidden());
    EXPECT_EQ(window->spsl_gname->text(), QStringLiteral("纯棉毛巾(赠品)"));
    press(Qt::Key_Escape);
    // Closing the panel with Escape returns the focus to the goods field, where the next arrow key
    // is pressed.
    ASSERT_EQ(QApplication::focusWidget(), window->tbh);

    press(Qt::Key_Up);
    EXPECT_EQ(highlighted(), 0);
    press(Qt::Key_Up); // no row above the first
    EXPECT_EQ(highlighted(), 0);
    // The name in the panel tells which line the key took: the highlighted first row, not the line
    // added last.
    press(Qt::Key_Slash); // 修改数量 on the toothbrush
    EXPECT_EQ(window->spsl_gname->text(), QStringLiteral("牙刷"));
    retype(window->xsl, QStringLiteral("2"));
    press(Qt::Key_Return);
    EXPECT_DOUBLE_EQ(lineQty("G2"), 2);
    EXPECT_EQ(highlighted(), 0); // the edited line

    press(Qt::Key_Down);
    // Two presses from row 0: the first reaches row 1, the second has nowhere to go and must
    // neither wrap round nor drop the highlight.
    press(Qt::Key_Down); // no row below the last
    EXPECT_EQ(highlighted(), 1);
    press(Qt::Key_Slash); // on the last row: it stays highlighted after the edit
    EXPECT_EQ(window->spsl_gname->text(), QStringLiteral("纯棉毛巾(赠品)"));
    retype(window->xsl, QStringLiteral("3"));
    press(Qt::Key_Return);
    EXPECT_DOUBLE_EQ(lineQty("G1"), 3);
    EXPECT_EQ(highlighted(), 1);
    EXPECT_TRUE(window->tbh->text().isEmpty()); // the arrows typed nothing

    // Moves off the last row on purpose; otherwise deleting the highlighted line and deleting the
    // last line would look the same.
    press(Qt::Key_Up);
    press(Qt::Key_Delete); // 删除当前 takes the highlighted toothbrush, not the last row
    ASSERT_EQ(window->cxGrid2->visibleRowCount(), 1);
    EXPECT_EQ(window->cxGrid2->cellText(0, 1), QStringLiteral("纯棉毛巾(赠品)"));
    EXPECT_EQ(highlighted(), 0);
    // The toothbrushes are gone, so the total quantity is that of the 3 towels.
    EXPECT_EQ(window->hjsl->text(), QStringLiteral("3"));
}

// Measures the cart grid instead of comparing pictures: goods names must fit their column,
// captions must fit theirs, and all visible columns together must fit the viewport.
TEST_F(CheckoutWindowTest, TheCartShowsItsNamesWholeAndFitsA1366WideScreen)
{
    insertShopGoods(db(), QStringLiteral("G3"), 3.7, 10, QStringLiteral("可口可乐"));
    // A long name, to put the name column under pressure while the discount columns also take up
    // room.
    insertShopGoods(db(), QStringLiteral("G4"), 9.9, 10, QStringLiteral("洁柔抽纸三层加厚装"));
    db().exec(QStringLiteral("update jxc_xtcs set cs_posdj = 1")); // the discount columns shown too
    start();
    window->resize(1366, 768);
    scan(QStringLiteral("G3"));
    scan(QStringLiteral("G4"));
    QTableView *view = window->cxGrid2->view();
    // The resize reaches the grid through the layout, which may run later. Measuring before that
    // would use the old widths.
    QTRY_VERIFY(view->viewport()->width() > 1000);
    // A cell shows its text whole when the text fits inside the cell's margins.
    const int margins = 2 * (view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1);
    // Found by field name, so the check does not depend on the column order.
    const int name = ui::columnOf(view, QStringLiteral("g_name"));
    for (int row = 0; row < 2; ++row) {
        const QString shown = window->cxGrid2->cellText(row, name);
        EXPECT_LE(view->fontMetrics().horizontalAdvance(shown) + margins, view->columnWidth(name)) << shown.toStdString();
    }
    // Every column, each as wide as its caption, on the screen at once.
    int width = 0;
    for (int c = 0; c < view->model()->columnCount(); ++c) {
        // Hidden columns take no room on screen and would falsify the sum.
        if (view->isColumnHidden(c))
            continue;
        width += view->columnWidth(c);
        const QString caption = view->model()->headerData(c, Qt::Horizontal).toString();
        EXPECT_LE(view->horizontalHeader()->fontMetrics().horizontalAdvance(caption), view->columnWidth(c))
            << caption.toStdString();
    }
    // A wider sum would bring up horizontal scrolling and push some columns out of sight.
    EXPECT_LE(width, view->viewport()->width());
    // Saving a picture does not create missing directories, so the directory has to be made first.
    QDir().mkpath(buildPath(QStringLiteral("screens")));
    window->grab().save(buildPath(QStringLiteral("screens/pos-checkout-1366.png")));
}

// KKKL is the whole short code of one goods and the beginning of the other's. The exact match gets
// no priority: both are offered and the cashier chooses.
TEST_F(CheckoutWindowTest, ATextOfSeveralGoodsShowsThePickerAndEnterAddsTheOneChosen)
{
    insertShopGoods(db(), QStringLiteral("G3"), 3.7, 10, QStringLiteral("可口可乐"));
    insertShopGoods(db(), QStringLiteral("G4"), 4.5, 6, QStringLiteral("可口可乐零度"));
    db().exec(QStringLiteral("update jxc_goods set g_jm = 'KKKL' where g_sn = 'G3'"));
    // G4 gets a value in every optional column, so that a swapped or missing column in the picker
    // shows up.
    db().exec(QStringLiteral("update jxc_goods set g_jm = 'KKKLLD', gg_name = '330ml', color_name = '红', "
                             "g_sccs = '中粮' where g_sn = 'G4'"));
    start();
    scan(QStringLiteral("kkkl"));
    ASSERT_FALSE(window->RzPanel_Goods->isHidden());
    ASSERT_EQ(window->cxGrid1->visibleRowCount(), 2);
    QStringList shown;
    // Reads the second row, G4, from left to right. The list below therefore fixes both the column
    // order and the two-decimal form of price 4.5 and quantity 6.
    for (int c = 0; c < 8; ++c)
        shown << window->cxGrid1->cellText(1, c);
    EXPECT_EQ(shown, (QStringList{QStringLiteral("G4"), QStringLiteral("可口可乐零度"), QStringLiteral("条"),
                                  QStringLiteral("330ml"), QStringLiteral("红"), QStringLiteral("中粮"),
                                  QStringLiteral("4.50"), QStringLiteral("6.00")}));
    // The picker opens on the first row, so one Down leads to G4. The keys work without a click
    // because the picker has taken the focus.
    press(Qt::Key_Down);
    press(Qt::Key_Return);
    EXPECT_TRUE(window->RzPanel_Goods->isHidden());
    // The cart table holds the chosen goods; the other match was not added.
    EXPECT_EQ(db().text(QStringLiteral("select g_sn from jxc_lsxssp")), QStringLiteral("G4"));
}

TEST_F(CheckoutWindowTest, WithoutTheRightToSellTheProgramEnds)
{
    // SQLite's substr counts from 1, so this keeps the first 17 characters of the rights string
    // and writes 0 as the 18th, the one that decides here. Anything behind it is cut off.
    db().exec(QStringLiteral("update jxc_role set xsgl = substr(xsgl, 1, 17) || '0' where r_sn = '100001'"));
    // Returns through the terminated flag; the window is not activated in this case.
    start();
    EXPECT_TRUE(terminated);
    EXPECT_EQ(Messages::lastText(), QStringLiteral("您没有使用POS系统的权限，系统将退出！"));
}

// Replaces both devices by things a test can read: a pseudo-terminal for the serial customer
// display and an ordinary file for the printer port that opens the drawer.
TEST_F(CheckoutWindowTest, TheDisplayShowsTheTotalAndTheDrawerOpens)
{
    int master = -1, slave = -1;
    char name[128] = {};
    // The till opens the slave side by its path, as it would a serial port, and the test reads
    // what was sent from the master side.
    ASSERT_EQ(openpty(&master, &slave, name, nullptr, nullptr), 0);
    AppSettings::setValue(QStringLiteral("Devices/COM3"), QString::fromLatin1(name));
    const QString drawer = homePath() + QStringLiteral("/lpt1");
    // The device settings are written before start(), so that the window finds them when it opens
    // its devices.
    AppSettings::setValue(QStringLiteral("Devices/LPT1"), drawer);
    db().exec(QStringLiteral("update jxc_poscs set pos_kxjk = 3, pos_qxjk = 2, pos_dkqx = 0"));
    start();
    auto drain = [master] {
        QByteArray got;
        char buf[256];
        // Non-blocking, so the loop ends when nothing is left to read. With a blocking descriptor
        // the last read would wait for output that is not coming.
        fcntl(master, F_SETFL, O_NONBLOCK);
        for (ssize_t n; (n = ::read(master, buf, sizeof buf)) > 0;)
            got.append(buf, n);
        return got;
    };
    // Throws away whatever was sent during start-up, so the next drain covers the two scans.
    drain();
    scan(QStringLiteral("G2"));
    scan(QStringLiteral("G2"));
    // Two toothbrushes at 12 make 24. Just the end is compared, because the first scan also sends
    // its own message ahead of this one.
    EXPECT_TRUE(drain().endsWith(QByteArray("\x0C\x1Bs2\x1BQA24\r")));
    QFile device(drawer); // a device file exists; the writer never creates one
    ASSERT_TRUE(device.open(QIODevice::WriteOnly | QIODevice::Truncate));
    device.close();
    press(Qt::Key_F6); // 打开钱箱
    QFile f(drawer);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Compared in hex because the command contains a zero byte, which is hard to see in a plain
    // text comparison.
    EXPECT_EQ(f.readAll().toHex(' '), QByteArray("1b 70 00 3f 3f"));
    ::close(master);
    ::close(slave);
}

// Leaves twice with the same cart. Declining the second question keeps the window and the cart;
// accepting it closes the window and discards the unsaved lines.
TEST_F(CheckoutWindowTest, LeavingWithACartAsksToSaveThenToQuit)
{
    start();
    scan(QStringLiteral("G2"));
    QStringList asked;
    // Notes each question in the order it is asked and refuses both. This handler refers to the
    // local list, so the list has to outlive its use.
    Messages::setResponder([&](const Messages::Shown &s) {
        asked << s.text;
        if (s.text == QStringLiteral("所选商品还未保存，是否保存？"))
            return Messages::Cancel;
        return Messages::No;
    });
    press(Qt::Key_Escape);
    // The order is part of the check: saving is asked about before quitting.
    EXPECT_EQ(asked,
              (QStringList{QStringLiteral("所选商品还未保存，是否保存？"), QStringLiteral("是否要退出POS系统？")}));
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->cxGrid2->visibleRowCount(), 1);
    // Replaces the first responder. Saving is still refused, and this time quitting is confirmed.
    Messages::setResponder([](const Messages::Shown &s) {
        return s.kind == Messages::Kind::Question && s.text == QStringLiteral("是否要退出POS系统？") ? Messages::Yes
                                                                                                     : Messages::Cancel;
    });
    press(Qt::Key_Escape);
    EXPECT_FALSE(window->isVisible());
    // The lines of the abandoned sale are removed and do not wait in the table for the next one.
    EXPECT_EQ(num(QStringLiteral("select count(*) from jxc_lsxssp")), 0);
    // One entry after two attempts: the refused exit left none.
    EXPECT_EQ(num(QStringLiteral("select count(*) from jxc_log where log_note = '退出POS系统'")), 1);
}

// The entry of that caption in the settings or the function menu, as the cashier picks it.
void pick(TF_PosMainForm &w, const QString &caption)
{
    // Searches the settings menu and then the function menu, and takes the first entry whose
    // caption matches, including its accelerator part such as (&Y). The entry is triggered
    // directly, without opening the menu, so handlers for the dialogs it opens must be registered
    // beforehand.
    for (QAction *a : w.PopupMenu_Set->actions() + w.PopupMenu_Fun->actions())
        if (a->text() == caption) {
            // A cashier cannot pick a hidden entry, so the test fails here instead of triggering
            // it.
            ASSERT_TRUE(a->isVisible()) << caption.toStdString();
            a->trigger();
            return;
        }
    // Reached when no entry matched, so a renamed caption shows up as a clear failure rather than
    // as a dialog that did not appear.
    ADD_FAILURE() << "no menu entry " << caption.toStdString();
}

// Holding and taking back must be a complete round trip: number, member, lines and member prices
// return, and the held copy disappears.
TEST_F(CheckoutWindowTest, AHeldSaleComesBackWithItsMemberUnderItsNumber)
{
    // Makes the take-back dialog available; without this F9 has no dialog to open.
    registerPosWindows();
    start();
    scan(QStringLiteral("G1"));
    scan(QStringLiteral("G2"));
    press(Qt::Key_F2);
    ui::typeText(window->hy_bh, QStringLiteral("VIP01"));
    press(Qt::Key_Return);
    // Kept because holding starts a new sale, whose number must give way to this one later.
    const QString held = window->sale().saleNo;
    press(Qt::Key_F8);
    ASSERT_EQ(window->cxGrid2->visibleRowCount(), 0);
    EXPECT_NE(window->sale().memberSn, QStringLiteral("200001"));

    // The dialog lists the one held sale with its two lines and the member's card; F5 takes it
    // back.
    whenShown<TF_Posxs_Jg>([](TF_Posxs_Jg *jg) {
        EXPECT_EQ(jg->cxGrid1->visibleRowCount(), 1);
        EXPECT_EQ(jg->cxGrid2->visibleRowCount(), 2);
        EXPECT_EQ(jg->cxGrid1->cellText(0, 2), QStringLiteral("VIP01"));
        QTest::keyClick(jg, Qt::Key_F5);
    });
    press(Qt::Key_F9);
    EXPECT_EQ(window->sale().saleNo, held);
    EXPECT_EQ(window->sale().memberSn, QStringLiteral("200001"));
    EXPECT_EQ(window->cxGrid2->visibleRowCount(), 2);
    // 45 + 10.8 again, so the member's prices came back together with the member.
    EXPECT_EQ(window->hjje->text(), QStringLiteral("55.8"));
    // Both held tables are empty afterwards, so the same sale cannot be taken back a second time.
    EXPECT_EQ(num(QStringLiteral("select count(*) from jxc_posxsd")), 0);
    EXPECT_EQ(num(QStringLiteral("select count(*) from jxc_posxssp")), 0);
}

// One cash sale of 50 and a pay-out of 30 leave 20 to hand over; the cashier counts 18. The
// handover must record the expected and the counted amount separately.
TEST_F(CheckoutWindowTest, CashPaidOutShowsInTheHandoverThatClosesTheCheckout)
{
    registerPosWindows();
    // An empty password lets the supervisor's prompt be confirmed with Enter alone.
    db().exec(QStringLiteral("update jxc_admin set a_pwd = '' where a_name = 'admin'"));
    // A finished cash sale from a minute ago, written directly. It is older than the start of this
    // window, yet the handover has to include it.
    db().exec(QStringLiteral("insert into jxc_lsxsd (gl_djh, ls_xsrq, ls_yfje, ls_sfje, ls_yhje, pos_xj, ls_zt, a_name) "
                             "values ('XS0', ?, 50, 50, 0, 50, 'pos', 'admin')"),
              {QDateTime::currentDateTime().addSecs(-60).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))});
    start();
    whenShown<TF_Posxs_Login>([](TF_Posxs_Login *auth) {
        EXPECT_EQ(auth->windowTitle(), QStringLiteral("出款-柜长授权"));
        // Nested, because the pay-out window follows the authorisation. The inner handler must be
        // in place before Enter confirms the prompt, since that key opens the next window.
        whenShown<TF_Posxs_Ck>([](TF_Posxs_Ck *ck) {
            EXPECT_TRUE(ck->gldjh->text().startsWith(QStringLiteral("CK")));
            ui::typeText(ck->tje, QStringLiteral("30"));
            QTest::keyClick(ck->tje, Qt::Key_Return); // Enter records it at once
        });
        QTest::keyClick(auth->tpwd, Qt::Key_Return);
    });
    pick(*window, QStringLiteral("出款(&W)"));
    ASSERT_EQ(num(QStringLiteral("select count(*) from jxc_crk where crk_flag = 'c' and crk_je = 30")), 1);

    // Says yes to the questions that follow: the handover itself and leaving the program.
    answerQuestions(true);
    whenShown<TF_Posxs_Hb>([](TF_Posxs_Hb *hb) {
        EXPECT_EQ(hb->aname->text(), QStringLiteral("admin"));
        EXPECT_EQ(hb->total(QStringLiteral("xsje"))->text(), QStringLiteral("50"));
        EXPECT_EQ(hb->total(QStringLiteral("ckje"))->text(), QStringLiteral("30"));
        // Cash sales of 50 less the 30 paid out.
        EXPECT_EQ(hb->total(QStringLiteral("yjje"))->text(), QStringLiteral("20"));
        EXPECT_EQ(hb->tsjje->selectedText(), QStringLiteral("20.00")); // preset and selected for typing over
        ui::typeText(hb->tsjje, QStringLiteral("18"));
        QTest::keyClick(hb, Qt::Key_F5);
    });
    pick(*window, QStringLiteral("换班(&Y)"));
    EXPECT_TRUE(messages().contains(QStringLiteral("您确认要换班吗？")));
    // The stored row keeps both figures, 20 due and 18 handed over, so the shortage of 2 can still
    // be seen.
    EXPECT_EQ(joinedRows(db(), QStringLiteral("select a_name, jb_xsje, jb_ckje, jb_yjje, jb_sjje from jxc_poshb"), {},
                         QStringLiteral("|")),
              QStringLiteral("admin|50|30|20|18"));
    // With the questions answered yes, the checkout closes by itself, possibly after a delay,
    // hence the long wait.
    QTRY_VERIFY_WITH_TIMEOUT(!window->isVisible(), 10000);
}

// The cashier hands over and stays at the till. The second handover must start where the first
// ended, without its sales and without anything typed into its form.
TEST_F(CheckoutWindowTest, ASecondHandoverInOneRunCountsOnlyWhatWasSoldSinceTheFirst)
{
    registerPosWindows();
    insertShopGoods(db(), QStringLiteral("G3"), 3.7, 10, QStringLiteral("矿泉水"));
    start();
    // Sells one piece for its full price in cash by confirming the payment dialog unchanged. The
    // empty cart at the end shows that the sale went through and the next can begin.
    const auto sell = [this](const char *goods) {
        scan(QString::fromLatin1(goods));
        whenShown<TF_Posxs_Fk>([](TF_Posxs_Fk *fk) { QTest::keyClick(fk->tfkje, Qt::Key_F5); });
        press(Qt::Key_F5);
        ASSERT_EQ(window->cxGrid2->visibleRowCount(), 0);
    };
    sell("G1");
    sell("G2");
    // Saved with the day alone, as a new database saves counter sales.
    ASSERT_EQ(text(QStringLiteral("select group_concat('' || length(ls_xsrq)) from jxc_lsxsd")), QStringLiteral("10,10"));

    // Handed over, and the cashier stays at the till.
    Messages::setResponder([](const Messages::Shown &s) {
        // Declining just the quit question keeps the window open for the second shift; the
        // handover itself is confirmed.
        return s.text == QStringLiteral("是否要退出POS系统？") ? Messages::No : Messages::Yes;
    });
    QString firstStart;
    whenShown<TF_Posxs_Hb>([&](TF_Posxs_Hb *hb) {
        // 50 + 12 from the first two sales.
        EXPECT_EQ(hb->total(QStringLiteral("xsje"))->text(), QStringLiteral("62"));
        // A start the cashier set by hand: the next handover must not show it again.
        hb->tsdate->setDate(QDate::currentDate().addDays(-1));
        hb->tstime->setTime(QTime(8, 0));
        firstStart = QDate::currentDate().addDays(-1).toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 08:00:00");
        ui::commitText(hb->tnote, QStringLiteral("短款"));
        // F4 ticks the print box, another setting that must not carry over to the next handover.
        QTest::keyClick(hb, Qt::Key_F4);
        EXPECT_TRUE(hb->chkPrin->isChecked());
        QTest::keyClick(hb, Qt::Key_F5);
    });
    pick(*window, QStringLiteral("换班(&Y)"));
    ASSERT_TRUE(window->isVisible());
    // The start of the new shift as the window now holds it; it is compared with the second form
    // and with the second stored row.
    const QString handedOverAt = window->PosShiftStart;
    ASSERT_EQ(num(QStringLiteral("select count(*) from jxc_poshb")), 1);

    QApplication::setActiveWindow(window.get());
    sell("G3");
    // Tells whether the second dialog appeared at all, since its checks sit in the callback.
    bool shown = false;
    whenShown<TF_Posxs_Hb>([&](TF_Posxs_Hb *hb) {
        shown = true;
        // Its own start, the end of the first shift; nothing of the first handover's entries.
        EXPECT_EQ(hb->tsdate->date().toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char(' ')
                      + hb->tstime->time().toString(QStringLiteral("HH:mm:ss")),
                  handedOverAt);
        EXPECT_TRUE(hb->tnote->text().isEmpty());
        EXPECT_FALSE(hb->chkPrin->isChecked());
        // Just the third sale. Counting the whole day again would give 65.7.
        EXPECT_EQ(hb->total(QStringLiteral("xsje"))->text(), QStringLiteral("3.7"));
        EXPECT_EQ(hb->total(QStringLiteral("xj"))->text(), QStringLiteral("3.7"));
        EXPECT_EQ(hb->total(QStringLiteral("yjje"))->text(), QStringLiteral("3.7"));
        QTest::keyClick(hb, Qt::Key_F5);
    });
    pick(*window, QStringLiteral("换班(&Y)"));
    ASSERT_TRUE(shown);
    const Rows rows = db().query(QStringLiteral("select jb_begintime, jb_xsje, jb_note from jxc_poshb order by id"));
    ASSERT_EQ(rows.size(), 2);
    // The start set by hand was stored for the first handover, which makes it clearly different
    // from the one in the second row.
    EXPECT_EQ(rows[0].text(0), firstStart);
    EXPECT_DOUBLE_EQ(rows[0].num(QStringLiteral("jb_xsje")), 62);
    EXPECT_EQ(rows[0].text(2), QStringLiteral("短款"));
    EXPECT_EQ(rows[1].text(0), handedOverAt);
    EXPECT_DOUBLE_EQ(rows[1].num(QStringLiteral("jb_xsje")), 3.7);
    EXPECT_EQ(rows[1].text(2), QString());
}

// Opens the handover window by itself, without the checkout, and checks two things on its second
// page: which cashiers' rows are listed, and that each band sits exactly above its group of
// columns.
TEST_F(CheckoutWindowTest, TheHandoverHistoryGroupsItsColumnsUnderFourBands)
{
    const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    // Two handovers that differ in the cashier alone, so the row count shows whether the filter
    // works.
    for (const char *cashier : {"admin", "other"})
        db().exec(QStringLiteral("insert into jxc_poshb (jb_begintime, jb_endtime, a_name, jb_xjje, jb_xjje2, jb_yjje, "
                                 "jb_sjje, jb_note) values (?, ?, ?, 20, 100, 120, 118, '短款')"),
                  {today + QStringLiteral(" 08:00:00"), today + QStringLiteral(" 12:00:00"), QString::fromLatin1(cashier)});
    TF_Posxs_Hb hb;
    hb.resize(1366, 700);
    hb.show();
    // Positions and column widths are final once the window has really been shown; the geometry
    // checks below rely on that.
    QTest::qWaitForWindowExposed(&hb);
    QTabBar *tabs = hb.pages->tabBar();
    QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, tabs->tabRect(1).center());
    ASSERT_EQ(hb.pages->currentIndex(), 1);
    EXPECT_EQ(hb.comAdmin->currentText(), QStringLiteral("admin"));
    EXPECT_EQ(hb.cxGrid->visibleRowCount(), 1); // his own first
    // The administrator may see every cashier's.
    ASSERT_EQ(hb.comAdmin->itemText(0), QStringLiteral("所有操作员"));
    // The choice is made with the keyboard, and the list is read again when the query button is
    // pressed.
    hb.comAdmin->setFocus();
    QTest::keyClick(hb.comAdmin, Qt::Key_Home); // the first entry
    ASSERT_EQ(hb.comAdmin->currentIndex(), 0);
    ui::clickButton(&hb, QStringLiteral("查询(F2)"));
    EXPECT_EQ(hb.cxGrid->visibleRowCount(), 2);
    EXPECT_EQ(hb.bands->captions(),
              (QStringList{QStringLiteral("交班时间"), QStringLiteral("销售信息"), QStringLiteral("会员充值情况"),
                           QStringLiteral("交款情况")}));
    // Each band stands over exactly its columns, which carry the captions of their band.
    QTableView *view = hb.cxGrid->view();
    QHeaderView *header = view->horizontalHeader();
    // Both the column edges and the band edges are converted to coordinates of the window, because
    // the grid and the band strip are separate widgets with their own origins. The left edge must
    // match exactly.
    const auto over = [&](const QString &band, const char *first, const char *last) {
        const int a = ui::columnOf(view, QString::fromLatin1(first)), b = ui::columnOf(view, QString::fromLatin1(last));
        const int left = view->viewport()->mapTo(&hb, QPoint(header->sectionViewportPosition(a), 0)).x();
        const int right =
            view->viewport()->mapTo(&hb, QPoint(header->sectionViewportPosition(b) + header->sectionSize(b), 0)).x();
        const QRect r = hb.bands->bandRect(band);
        EXPECT_EQ(hb.bands->mapTo(&hb, r.topLeft()).x(), left) << band.toStdString();
        EXPECT_NEAR(hb.bands->mapTo(&hb, r.topRight()).x(), right, 2) << band.toStdString(); // its frame's pixel
    };
    over(QStringLiteral("交班时间"), "a_name", "jb_endtime");
    over(QStringLiteral("销售信息"), "jb_xjje", "jb_zlje");
    over(QStringLiteral("会员充值情况"), "jb_xjje2", "jb_xfje");
    over(QStringLiteral("交款情况"), "jb_yjje", "jb_note");
    // Looks up a caption by field name, so that similar fields of different bands can be told
    // apart.
    const auto caption = [&](const char *field) {
        return view->model()->headerData(ui::columnOf(view, QString::fromLatin1(field)), Qt::Horizontal).toString();
    };
    EXPECT_EQ(caption("jb_xjje"), QStringLiteral("现金"));
    // Cash appears in the sales band and again in the top-up band, and the two captions must
    // differ.
    EXPECT_EQ(caption("jb_xjje2"), QStringLiteral("现金金额"));
    EXPECT_EQ(caption("jb_wxje2"), QStringLiteral("微信"));
    EXPECT_EQ(caption("jb_yjje"), QStringLiteral("应交金额"));
    QDir().mkpath(buildPath(QStringLiteral("screens")));
    hb.grab().save(buildPath(QStringLiteral("screens/pos-handover-history.png")));
    hb.pages->setCurrentIndex(0);
    hb.grab().save(buildPath(QStringLiteral("screens/pos-handover.png")));
}

// A member bought 3 towels for cash, and one comes back with the refund going onto the card. The
// dialogs open one inside another, so the handlers are nested in the same order: supervisor,
// return, refund.
TEST_F(CheckoutWindowTest, AReturnAfterTheSupervisorTakesBackPartOfASaleOntoTheCard)
{
    registerPosWindows();
    db().exec(QStringLiteral("update jxc_admin set a_pwd = '' where a_name = 'admin'"));
    // Repeated goods are added up in one line, so the return window shows a single row of 3
    // towels.
    ScanAccumulate = QStringLiteral("True");
    pos::Sale sale = memberSale();
    for (int i = 0; i < 3; ++i)
        pos::addGoods(db(), sale, QStringLiteral("G1")); // 3 × 45
    // The sale is saved through the pos functions before the window exists. It was paid wholly in
    // cash, so the card still has its full 100.
    pos::saveSale(db(), sale, {.due = 135, .split = {.cash = 135}, .handlerSn = QStringLiteral("100001")});
    start();
    EXPECT_FALSE(window->btnFun->isHidden());
    EXPECT_EQ(window->PopupMenu_Fun->actions().last()->text(), QStringLiteral("客显设置(&V)"));

    QString firstNo;
    whenShown<TF_Posxs_Login>([&](TF_Posxs_Login *auth) {
        EXPECT_EQ(auth->windowTitle(), QStringLiteral("退货-柜长授权"));
        whenShown<TF_Posxs_Th>([&](TF_Posxs_Th *th) {
            // Noted on opening, because a finished return gives the window a new number.
            firstNo = th->gldjh->text();
            // A number that does not exist first: it gives a message and empties the field, so the
            // next number can be typed straight away.
            ui::typeText(th->txsdh, QStringLiteral("XS404"));
            QTest::keyClick(th->txsdh, Qt::Key_Return);
            EXPECT_EQ(Messages::lastText(), QStringLiteral("该销售单不存在！"));
            EXPECT_TRUE(th->txsdh->text().isEmpty());
            ui::typeText(th->txsdh, sale.saleNo);
            QTest::keyClick(th->txsdh, Qt::Key_Return);
            ASSERT_EQ(th->cxGridView->visibleRowCount(), 1);
            EXPECT_EQ(th->hy_bh->text(), QStringLiteral("VIP01"));
            QTest::keyClick(th, Qt::Key_F4);
            ASSERT_FALSE(th->RzPanel_Sl->isHidden());
            // One more than was sold. The entry is refused and the panel stays open for a
            // corrected quantity.
            retype(th->txsl, QStringLiteral("4"));
            QTest::keyClick(th->txsl, Qt::Key_F7);
            EXPECT_EQ(Messages::lastText(), QStringLiteral("退货数量不能大于销售数量！"));
            retype(th->txsl, QStringLiteral("1"));
            QTest::keyClick(th->txsl, Qt::Key_F7);
            EXPECT_TRUE(th->RzPanel_Sl->isHidden());
            // Registered here because F5 in the return window, a few lines below, opens the refund
            // dialog.
            whenShown<TF_Posxs_Thje>([](TF_Posxs_Thje *je) {
                EXPECT_EQ(je->posyfje->text(), QStringLiteral("45.00"));
                EXPECT_TRUE(je->tczk->isEnabled());
                // The refund is one towel at the member price, 45; the 80 typed is cut down to
                // that.
                retype(je->tczk, QStringLiteral("80"));
                EXPECT_EQ(je->tczk->text(), QStringLiteral("45.00")); // no more than the refund
                retype(je->tfkje, QStringLiteral("0"));
                EXPECT_EQ(je->zlje->text(), QStringLiteral("0.00"));
                QTest::keyClick(je, Qt::Key_F5);
            });
            // Returns once the refund dialog has been confirmed, so the checks that follow see the
            // next, empty return.
            QTest::keyClick(th, Qt::Key_F5);
            EXPECT_NE(th->gldjh->text(), firstNo); // a new return, empty
            EXPECT_EQ(th->cxGridView->visibleRowCount(), 0);
            QTest::keyClick(th, Qt::Key_Escape);
        });
        QTest::keyClick(auth->tpwd, Qt::Key_Return);
    });
    pick(*window, QStringLiteral("退货(&Y)"));
    EXPECT_EQ(num(QStringLiteral("select count(*) from jxc_xsthd where gl_djh = ? and th_status = 1"), {firstNo}), 1);
    // A return is booked with its amounts negative: −45 from the card means 45 put onto it.
    EXPECT_DOUBLE_EQ(num(QStringLiteral("select pos_czk from jxc_posxsd where gl_djh = ?"), {firstNo}), -45);
    // 100 + 45, the refund being added to the untouched balance.
    EXPECT_DOUBLE_EQ(num(QStringLiteral("select hy_zhje from jxc_hyxx where hy_sn = '200001'")), 145);
    // All onto the card: nothing left the drawer, and the cash row says so.
    const Rows cash = db().query(QStringLiteral("select xj_je from jxc_xjyh where gl_djh = ?"), {firstNo});
    ASSERT_EQ(cash.size(), 1);
    EXPECT_DOUBLE_EQ(cash[0].num(QStringLiteral("xj_je")), 0);
    // 10 in stock, 3 sold and 1 taken back.
    EXPECT_DOUBLE_EQ(num(QStringLiteral("select kc_sl from jxc_kcsp where g_sn = 'G1'")), 8);
}

// Assigns a new key while a sale is open. The change must reach the database, the label on the
// screen and the key handling of the running window without a restart.
TEST_F(CheckoutWindowTest, AKeySetInTheSettingsWorksInTheCheckoutAtOnce)
{
    registerPosWindows();
    start();
    scan(QStringLiteral("G2"));
    QStringList shown;
    whenShown<TF_PosKey>([&](TF_PosKey *keys) {
        QLineEdit *quantity = keys->edit(QStringLiteral("修改数量"));
        EXPECT_EQ(quantity->text(), QStringLiteral("/"));
        // The fields are locked until the button that starts the setting is clicked.
        EXPECT_FALSE(quantity->isEnabled());
        ui::clickButton(keys, QStringLiteral("单击该按钮开始设置快捷键"));
        quantity->setFocus();
        // Empties the list first, so the check after the next key concerns that key alone.
        Messages::clearHistory();
        QTest::keyClick(quantity, Qt::Key_A); // a letter: nothing, no message
        EXPECT_TRUE(Messages::history().isEmpty());
        // F5 is refused because it always pays, although the key listed for paying is the equals
        // sign.
        QTest::keyClick(quantity, Qt::Key_F5);
        EXPECT_EQ(Messages::lastText(), QStringLiteral("该键已设置为 “付款结账” 的快捷键，\n\n请选择其它键！"));
        QTest::keyClick(quantity, Qt::Key_F7);
        EXPECT_EQ(quantity->text(), QStringLiteral("F7"));
        ui::clickButton(keys, QStringLiteral("确定"));
    });
    pick(*window, QStringLiteral("快捷键设置(&N)"));
    // F7 is stored as the number 118, not as the text shown in the field.
    EXPECT_EQ(num(QStringLiteral("select gn_jz from jxc_gnb where gn_name = '修改数量'")), 118);
    EXPECT_EQ(window->keyLabel(QStringLiteral("修改数量"))->text(), QStringLiteral("F7"));
    // Changing one key leaves the others, including the fixed pay key, as they were.
    EXPECT_EQ(window->keyLabel(QStringLiteral("付款结账"))->text(), QStringLiteral("="));
    EXPECT_EQ(window->RzPanel_Bottom2->findChild<QLabel *>(QStringLiteral("fkFixed"))->text(), QStringLiteral("F5"));
    QApplication::setActiveWindow(window.get());
    window->tbh->setFocus();
    // The new key opens the quantity panel for the line scanned before the change.
    press(Qt::Key_F7);
    EXPECT_FALSE(window->RzPanel_Spsl->isHidden());
}

} // namespace
