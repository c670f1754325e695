// The points, gift and gift-query tabs of the member-card settings, and what the rules give.
#include "TestSupport.h"
#include "WhenShown.h"

#include "common/Session.h"
#include "common/SystemParams.h"
#include "frame/ListWindow.h"
#include "frontdesk/CounterSale.h"
#include "members/HykszTabs.h"
#include "members/PointsRules.h"
#include "members/TF_Hyksz.h"
#include "members/TF_Hyksz_Add.h"
#include "UiDriver.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>

namespace {

// Searches the whole widget tree below w and returns the first button whose caption equals text
// exactly, or nullptr if none does. The tests pass the result straight to QTest::mouseClick, so
// the captions they give must match the window's to the character.
QPushButton *button(QWidget *w, const QString &text)
{
    for (QPushButton *b : w->findChildren<QPushButton *>())
        if (b->text() == text)
            return b;
    return nullptr;
}

// Ctrl+A selects whatever the field already holds, so the typed text replaces it instead of being
// added to it. The tests need this because the fields may come filled from the loaded settings.
void retype(QLineEdit *e, const QString &text)
{
    e->setFocus();
    QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
    ui::typeText(e, text);
}

class PointsTabTest : public DbTest {
protected:
    // The order matters. Globals are cleared before they are set, system parameters are loaded
    // before the decimals are overridden, and the goods and stock are in the tables before the
    // window is built, so its lists can find them.
    void SetUp() override
    {
        DbTest::SetUp();
        ClearSessionGlobals();
        CurAdminName = QStringLiteral("admin");
        LoadSystemParams(db(), QDate::currentDate());
        // Set after LoadSystemParams, so these values win over whatever the load put there.
        // TotalDecimals is text, unlike the other two.
        AmountDecimals = QtyDecimals = 2;
        TotalDecimals = QStringLiteral("2");
        // Three goods with 50 pieces each in warehouse 100001, the warehouse the checkout below
        // sells from. The prices 95, 10 and 20 let the points of G1 and G2 be told apart in one
        // sale.
        for (const auto &[sn, name, price] :
             {std::tuple{"G1", "香皂", 95.0}, std::tuple{"G2", "牙刷", 10.0}, std::tuple{"G3", "毛巾", 20.0}}) {
            db().insert(QStringLiteral("jxc_goods"), {{QStringLiteral("g_sn"), QString::fromLatin1(sn)},
                                                      {QStringLiteral("g_name"), QString::fromUtf8(name)},
                                                      {QStringLiteral("g_sj"), price},
                                                      {QStringLiteral("g_jy"), 0},
                                                      {QStringLiteral("gc_sn"), QStringLiteral("1001")}});
            db().insert(QStringLiteral("jxc_kcsp"), {{QStringLiteral("g_sn"), QString::fromLatin1(sn)},
                                                     {QStringLiteral("ck_sn"), QStringLiteral("100001")},
                                                     {QStringLiteral("kc_sl"), 50},
                                                     {QStringLiteral("kc_zsl"), 50},
                                                     {QStringLiteral("kc_cbj"), 1}});
        }
        window = std::make_unique<TF_Hyksz>();
        window->show();
        auto *tabs = window->cxPage;
        // Each test starts with the second tab (index 1) open, reached by a real click on the tab
        // bar. A test for another tab moves on from there or drives its tab object directly.
        QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, Qt::NoModifier, tabs->tabBar()->tabRect(1).center());
    }
    void TearDown() override
    {
        // The window goes first, while the parameters, the session globals and the database it
        // works with are still there.
        window.reset();
        ClearSystemParams();
        ClearSessionGlobals();
        DbTest::TearDown();
    }
    std::unique_ptr<TF_Hyksz> window;
};

TEST_F(PointsTabTest, SavedRulesAndSpecialGoodsGiveThePointsOfASale)
{
    PointsTab *tab = window->pointsTab();
    tab->comJfgz->setCurrentIndex(1);
    retype(tab->tmfje, QStringLiteral("10"));
    tab->comHyr->setCurrentIndex(1);
    retype(tab->thyrzk, QStringLiteral("0")); // no rate: no member day is saved
    QTest::mouseClick(button(tab, QStringLiteral("保存")), Qt::LeftButton);
    EXPECT_EQ(Messages::lastText(), QStringLiteral("保存成功！"));
    EXPECT_EQ(db().number(QStringLiteral("select jf_hyr from jxc_jfsz")), 0);
    // Saving must also update the value in memory: the checkout below runs in the same process,
    // with no reload of the parameters in between.
    EXPECT_EQ(MoneyPerPoint, QStringLiteral("10"));

    // G2 earns 2 points a piece.
    ASSERT_EQ(tab->allGoods()->visibleRowCount(), 3);
    // The handler is set up before the click that opens the dialog. A refused F5 must leave the
    // dialog open, since the second retype and F5 act on the same d: -1 gives the message, then 2
    // is accepted.
    whenShown<TF_Hyksz_Add>([](TF_Hyksz_Add *d) {
        retype(d->tjf, QStringLiteral("-1"));
        ui::pressKey(d, Qt::Key_F5);
        EXPECT_EQ(Messages::lastText(), QStringLiteral("积分不能为负数！"));
        retype(d->tjf, QStringLiteral("2"));
        ui::pressKey(d, Qt::Key_F5);
    });
    // Row 1 is the second row of the list. The g_sn check after the add proves that it was G2.
    ui::clickRow(tab->allGoods()->view(), 1);
    QTest::mouseClick(button(tab, QStringLiteral("添加")), Qt::LeftButton);
    ASSERT_EQ(tab->specialGoods()->visibleRowCount(), 1);
    EXPECT_EQ(tab->specialGoods()->query()->field(QStringLiteral("g_sn")), QStringLiteral("G2"));

    // 95 of ordinary goods and 3 special pieces: 9 + 6 points.
    db().insert(QStringLiteral("jxc_hyxx"), {{QStringLiteral("hy_sn"), QStringLiteral("200001")},
                                             {QStringLiteral("hy_name"), QStringLiteral("甲")},
                                             {QStringLiteral("hl_sn"), QStringLiteral("100002")},
                                             {QStringLiteral("hh_sn"), QStringLiteral("100001")},
                                             {QStringLiteral("hy_jf"), 0},
                                             {QStringLiteral("hy_zjf"), 0},
                                             {QStringLiteral("hy_sj"), 0}});
    // The sale follows the counter's own path: lines are picked, confirmed for the member, then
    // posted. The amounts are 1 × 95 and 3 × 10, which is why the cash split is 125.
    counter::appendPickedLine(db(), {.goodsSn = QStringLiteral("G1"), .price = 95, .qty = 1, .amount = 95});
    counter::appendPickedLine(db(), {.goodsSn = QStringLiteral("G2"), .price = 10, .qty = 3, .amount = 30});
    counter::confirmPicked(db(), QStringLiteral("200001"));
    const auto sale = counter::postCheckout(db(), {.memberSn = QStringLiteral("200001"),
                                                   .warehouseSn = QStringLiteral("100001"),
                                                   .handlerSn = QStringLiteral("100001"),
                                                   .split = {.cash = 125}});
    // G1 gives 95 / 10 = 9.5, cut to 9, and G2 gives 3 × 2 = 6, together 15. The 30 paid for G2
    // must not count as ordinary money too: 125 / 10 would give 12, and 18 with the special
    // points.
    EXPECT_EQ(sale.points, QStringLiteral("15"));
    // QPixmap::save does not create folders, so the path has to exist before the picture is
    // written.
    QDir().mkpath(buildPath(QStringLiteral("screens")));
    window->resize(1100, 700);
    window->grab().save(buildPath(QStringLiteral("screens/points-tab.png")));
}

TEST_F(PointsTabTest, SeveralSelectedGoodsBecomeGiftsTogetherAndAreClearedTogether)
{
    auto *tabs = window->cxPage;
    QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, Qt::NoModifier, tabs->tabBar()->tabRect(2).center());
    GiftTab *tab = window->giftTab();
    QTableView *view = tab->allGoods()->view();
    ui::clickRow(view, 0);
    // Control-click adds row 2 to the selection that the plain click on row 0 began. Row 1 stays
    // out, so the count of 2 below also shows that the goods between them were not taken along.
    const QRect second = view->visualRect(view->model()->index(2, 1));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::ControlModifier, second.center());
    // The dialog is answered once with 300, and that one figure must reach both selected goods.
    whenShown<TF_Hyksz_ZpplAdd>([](TF_Hyksz_ZpplAdd *d) {
        retype(d->tjf, QStringLiteral("300"));
        ui::pressKey(d, Qt::Key_F5);
    });
    QTest::mouseClick(button(tab, QStringLiteral("添加")), Qt::LeftButton);
    // The warehouse 100001 is part of the condition although the test never picks one, so the add
    // has to fill it in by itself.
    EXPECT_EQ(db().number(QStringLiteral(
                  "select count(*) from jxc_goods where g_iszp = 1 and g_zpjf = 300 and g_zpck = '100001'")),
              2);
    ASSERT_EQ(tab->gifts()->visibleRowCount(), 2);
    // One delete has to handle the whole selection. The count that follows covers the entire goods
    // table, not just the rows in the grid.
    tab->gifts()->view()->selectAll();
    QTest::mouseClick(button(tab, QStringLiteral("删除")), Qt::LeftButton);
    EXPECT_EQ(db().number(QStringLiteral("select count(*) from jxc_goods where g_iszp = 1")), 0);
}

TEST_F(PointsTabTest, GiftQueryListsTheRedemptionsOfTheDay)
{
    db().insert(QStringLiteral("jxc_hyxx"),
                {{QStringLiteral("hy_sn"), QStringLiteral("200001")}, {QStringLiteral("hy_bh"), QStringLiteral("K1")}});
    const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    // The redemption carries a time of 10:00:00, while both date fields below hold the bare day.
    // The end of the range must therefore reach past midnight of that day, or the row would be
    // lost.
    db().insert(QStringLiteral("jxc_hyzp"), {{QStringLiteral("hy_sn"), QStringLiteral("200001")},
                                             {QStringLiteral("g_sn"), QStringLiteral("G3")},
                                             {QStringLiteral("hz_sl"), 1},
                                             {QStringLiteral("hz_rq"), today + QStringLiteral(" 10:00:00")},
                                             {QStringLiteral("hz_dhjf"), 30}});
    GiftQueryTab *tab = window->giftQueryTab();
    tab->date1->setDate(QDate::currentDate());
    tab->date2->setDate(QDate::currentDate());
    QTest::mouseClick(button(tab, QStringLiteral("查询")), Qt::LeftButton);
    EXPECT_EQ(tab->grid()->visibleRowCount(), 1);
    // 牙刷 is the name of G2, which exists but was not redeemed; the only redemption is of G3. The
    // empty result shows that the key filters on the redeemed goods.
    ui::commitText(tab->tkey, QStringLiteral("牙刷"));
    QTest::mouseClick(button(tab, QStringLiteral("查询")), Qt::LeftButton);
    EXPECT_EQ(tab->grid()->visibleRowCount(), 0);
}

} // namespace
