// The cart line dialogs typed into: the member's price, the typed amount and the stock test.
#include "FrontDeskFixture.h"

#include "common/Session.h"
#include "common/SystemParams.h"
#include "database/DataModule.h"
#include "frontdesk/TF_Qtxs_Sele.h"
#include "UiDriver.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

namespace {

// Drives the cart line dialog as a cashier would, by typing into its fields and pressing F5, then
// reads both the widgets and the cart table. The dialog takes its input from shared globals, so
// SetUp fills them after the base fixture and before a dialog is constructed. A test that needs
// another stock limit changes ModeFlag before that point too.
class CartLineDialogTest : public FrontDeskTest {
protected:
    void SetUp() override
    {
        FrontDeskTest::SetUp();
        addGoods(QStringLiteral("G1"), 50, 10, QStringLiteral("纯棉毛巾"));
        addMember(QStringLiteral("200001"), QStringLiteral("VIP01"), 0);
        CurMemberLevelSn = QStringLiteral("200001");
        CurMemberDiscount = 0.9;
        SeleSn = QStringLiteral("G1");
        FormFlag = QStringLiteral("100001");
        ModeFlag = QStringLiteral("10");
        CallerFlag = QStringLiteral("qtxs_add2");
        F_DataModule->query(QStringLiteral("Q_Tempspxf"))->setSQL(QStringLiteral("select * from jxc_tempspxf"));
    }
    void retype(QLineEdit *e, const QString &text)
    {
        // Ctrl+A selects the old text, so the typed text replaces it.
        e->setFocus();
        QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
        ui::typeText(e, text);
    }
};

TEST_F(CartLineDialogTest, NewLineAtTheMemberPriceAndATypedAmountChangesRateOrQuantity)
{
    TF_Qtxs_Sele dialog;
    dialog.show();
    retype(dialog.tsl, QStringLiteral("2"));
    // 50 at the level rate of 0.9 gives 45, and two of them 90.00.
    EXPECT_EQ(dialog.lzhj->text(), QStringLiteral("45"));
    EXPECT_EQ(dialog.tzje->text(), QStringLiteral("90.00"));
    // With the box ticked the quantity stays at 2 and the rate gives way: 80 / (2 * 50) = 0.8.
    dialog.chkDz->setChecked(true);
    retype(dialog.tzje, QStringLiteral("80"));
    EXPECT_EQ(dialog.tdzl->text(), QStringLiteral("0.8"));
    // Unticked, the typed amount moves the quantity instead: at rate 1, 80 / 50 = 1.6.
    dialog.chkDz->setChecked(false);
    retype(dialog.tdzl, QStringLiteral("1"));
    retype(dialog.tzje, QStringLiteral("80"));
    EXPECT_EQ(dialog.tsl->text(), QStringLiteral("1.6"));
    ui::pressKey(&dialog, Qt::Key_F5);
    const auto row = db().one(QStringLiteral("select * from jxc_tempspxf"));
    ASSERT_TRUE(row);
    EXPECT_DOUBLE_EQ(row->num(QStringLiteral("ts_dj")), 50);
    EXPECT_DOUBLE_EQ(row->num(QStringLiteral("ts_sl")), 1.6);
    EXPECT_DOUBLE_EQ(row->num(QStringLiteral("ts_zje")), 80);
    EXPECT_DOUBLE_EQ(row->num(QStringLiteral("ts_taxdj")), 50);
    // The saved line carries no member yet.
    EXPECT_TRUE(row->text(QStringLiteral("hy_sn")).isEmpty());
    EXPECT_DOUBLE_EQ(CurMemberDiscount, 0.9); // the level rate is kept for the next line
}

TEST_F(CartLineDialogTest, NewLineAboveTheStockIsRefusedWithoutNegativeStockAndARateOfZeroAlways)
{
    // The goods have 10 in stock, yet "0" here makes the dialog refuse: its stock test goes by
    // ModeFlag.
    ModeFlag = QStringLiteral("0");
    TF_Qtxs_Sele dialog;
    dialog.show();
    ui::pressKey(&dialog, Qt::Key_F5);
    EXPECT_EQ(Messages::lastText(), QStringLiteral("库存数量小于销售数量，不能出库！"));
    // ModeFlag is still "0", but the last message is now about the rate.
    retype(dialog.tdzl, QStringLiteral("0"));
    ui::pressKey(&dialog, Qt::Key_F5);
    EXPECT_EQ(Messages::lastText(), QStringLiteral("打折率错误，重新输入！"));
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(db().number(QStringLiteral("select count(*) from jxc_tempspxf")), 0);
}

} // namespace
