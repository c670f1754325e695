// Gift redemption at the front desk driven as an operator does: the gift tab's F4, the gift
// window with its exchange and modify dialogs, and the tab's own change and deletion.
#include "FrontDeskFixture.h"

#include "common/Session.h"
#include "common/SystemParams.h"
#include "frame/ListWindow.h"
#include "frontdesk/FrontdeskModules.h"
#include "frontdesk/TF_Qtxs.h"
#include "frontdesk/TF_Qtxs_ZpAdd.h"
#include "platform/Clock.h"
#include "UiDriver.h"

#include <QDir>
#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

namespace {

// Clears the field by keys, as an operator would, before typing. Without Ctrl+A and Delete the new
// digits would join the old text: a preset "1" and a typed "2" would not read "2".
void retype(QLineEdit *edit, const QString &text)
{
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_Delete);
    ui::typeText(edit, text);
}

// Aims at the middle of the cell in column 1. The clicks go to the viewport because visualRect
// gives viewport coordinates. The single click comes first, so the row is clicked once before the
// double click acts on it.
void doubleClickRow(QTableView *view, int row)
{
    const QRect r = view->visualRect(view->model()->index(row, 1));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
}

// Drives the sale window against one gift and one member whose numbers are chosen to meet exactly.
// G9 costs 50 points and the member has 100, so two pieces use up all the points. The tests act
// through keys and clicks, then compare the lists on screen with points() and stock(), which read
// the database anew on each call.
class GiftWindowTest : public FrontDeskTest {
protected:
    void SetUp() override
    {
        FrontDeskTest::SetUp();
        registerFrontdeskWindows();
        addGoods(QStringLiteral("G9"), 10, 5, QStringLiteral("保温杯"));
        // Only this update makes G9 a gift; G1 stays ordinary goods, so the gift list must show
        // one row.
        db().exec(QStringLiteral("update jxc_goods set g_iszp = 1, g_zpjf = 50, g_zpck = '100001' where g_sn = 'G9'"));
        addGoods(QStringLiteral("G1"), 10, 5, QStringLiteral("纯棉毛巾")); // not a gift
        addMember(QStringLiteral("200001"), QStringLiteral("VIP01"), 0);
        db().exec(QStringLiteral("update jxc_hyxx set hy_jf = 100 where hy_sn = '200001'"));
        window = std::make_unique<TF_Qtxs>();
        window->show();
        QTest::qWaitForWindowExposed(window.get());
    }
    void TearDown() override
    {
        // Done here rather than at the end of the test that pins the day, so that it also runs
        // when an assertion ends that test early.
        Clock::setToday(QDate());
        // The window goes before the base fixture is torn down. Left to the destructor, it would
        // outlive TearDown.
        window.reset();
        FrontDeskTest::TearDown();
    }
    // Looks the member up by card and opens the points exchange tab. The tab is found by its
    // caption, so its position may change.
    void findMember(const QString &card)
    {
        ui::typeText(window->tbh, card);
        ui::pressKey(window->tbh, Qt::Key_Return);
        QTabBar *bar = window->cxPage->tabBar();
        for (int i = 0; i < bar->count(); ++i)
            if (bar->tabText(i) == QStringLiteral("积分换商品"))
                QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(i).center());
    }
    double points() { return num(QStringLiteral("select hy_jf from jxc_hyxx where hy_sn = '200001'")); }
    double stock() { return num(QStringLiteral("select kc_sl from jxc_kcsp where g_sn = 'G9'")); }
    std::unique_ptr<TF_Qtxs> window;
};

TEST_F(GiftWindowTest, ExchangeAndChangeInTheGiftWindowThenDeleteFromTheTab)
{
    findMember(QStringLiteral("VIP01"));
    // Each dialog's handler is set before the key or click that opens the dialog, because that
    // call returns only after the dialog has closed.
    whenShown<TF_Qtxs_ZpAdd>([this](TF_Qtxs_ZpAdd *gifts) {
        EXPECT_EQ(gifts->giftList()->visibleRowCount(), 1);
        whenShown<TF_Qtxs_ZpSele>([](TF_Qtxs_ZpSele *sele) {
            EXPECT_EQ(sele->tsl->text(), QStringLiteral("1"));
            retype(sele->tsl, QStringLiteral("2"));
            ui::pressKey(sele, Qt::Key_F5);
        });
        doubleClickRow(gifts->giftList()->view(), 0);
        EXPECT_EQ(gifts->todayList()->visibleRowCount(), 1);
        // Two pieces at 50 points take 100 - 100 = 0, and the stock goes from 5 to 3. Both are
        // booked while the gift window is still open.
        EXPECT_DOUBLE_EQ(points(), 0);
        EXPECT_DOUBLE_EQ(stock(), 3);
        whenShown<TF_Qtxs_ZpModi>([](TF_Qtxs_ZpModi *modi) {
            EXPECT_EQ(modi->tsl->text(), QStringLiteral("2"));
            retype(modi->tsl, QStringLiteral("1"));
            ui::pressKey(modi, Qt::Key_F5);
        });
        ui::clickButton(gifts, QStringLiteral("修改"));
        // Going from two pieces to one gives 50 points back.
        EXPECT_DOUBLE_EQ(points(), 50);
        QDir().mkpath(buildPath(QStringLiteral("screens")));
        gifts->grab().save(buildPath(QStringLiteral("screens/frontdesk-gifts.png")));
        ui::clickButton(gifts, QStringLiteral("退出"));
    });
    ui::pressKey(window.get(), Qt::Key_F4);
    EXPECT_EQ(window->gifts()->visibleRowCount(), 1);
    // The tab shows one exchange, but the ledger holds two rows: the change added a row of its
    // own.
    EXPECT_EQ(num(QStringLiteral("select count(*) from jxc_goodslist where gl_flag = 'dh'")), 2);
    // F6 on the tab deletes the exchange: points and stock back, a third "dh" row.
    ui::pressKey(window.get(), Qt::Key_F6);
    EXPECT_TRUE(messages().contains(QStringLiteral("您确定要删除该赠品信息吗！")));
    EXPECT_DOUBLE_EQ(points(), 100);
    EXPECT_DOUBLE_EQ(stock(), 5);
    EXPECT_EQ(window->gifts()->visibleRowCount(), 0);
    EXPECT_EQ(num(QStringLiteral("select count(*) from jxc_goodslist where gl_flag = 'dh'")), 3);
}

TEST_F(GiftWindowTest, WalkInMemberAndTheWeeklyLimitAreRefusedBeforeTheWindowOpens)
{
    // No card is typed here: Home leaves the sale with the customer without a card, whom F4
    // refuses.
    ui::pressKey(window.get(), Qt::Key_Home);
    QTabBar *bar = window->cxPage->tabBar();
    for (int i = 0; i < bar->count(); ++i)
        if (bar->tabText(i) == QStringLiteral("积分换商品"))
            QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(i).center());
    ui::pressKey(window.get(), Qt::Key_F4);
    EXPECT_TRUE(messages().contains(QStringLiteral("无卡客户不能添加赠品！")));

    GiftRedeemRule = QStringLiteral("2");
    // A Saturday. The exchange inserted below is dated Sunday the 16th, so it counts as the same
    // week only if weeks run from Sunday to Saturday; with a Monday start it would fall in the
    // week before.
    Clock::setToday(QDate(2025, 3, 22));
    db().exec(QStringLiteral("insert into jxc_hyzp (hy_sn, g_sn, hz_sl, hz_dhjf, hz_rq, a_name) values "
                             "('200001', 'G9', 1, 50, '2025-03-16', 'admin')"));
    findMember(QStringLiteral("VIP01"));
    bool opened = false;
    // This one handler covers both F4 presses below. The first is refused and leaves it waiting;
    // the second opens the window and sets the flag.
    whenShown<TF_Qtxs_ZpAdd>([&](TF_Qtxs_ZpAdd *gifts) {
        opened = true;
        gifts->reject();
    });
    ui::pressKey(window.get(), Qt::Key_F4);
    EXPECT_FALSE(opened);
    EXPECT_TRUE(messages().contains(QStringLiteral("本周已经兑换过赠品，不能重复兑换，兑换日期【2025-03-16】")));
    // Sunday the 23rd begins a new week, so the exchange of the 16th no longer blocks.
    Clock::setToday(QDate(2025, 3, 23));
    ui::pressKey(window.get(), Qt::Key_F4);
    EXPECT_TRUE(opened);
}

} // namespace
