// The front-desk return driven as an operator does: F6 in the sale window, the return picker,
// the line dialog, the tender choice and F5; then the books, the history and the receipt.
#include "FrontDeskFixture.h"

#include "common/Receipt.h"
#include "common/Session.h"
#include "frame/GoodsList.h"
#include "frame/ListWindow.h"
#include "frontdesk/FrontdeskModules.h"
#include "frontdesk/TF_Qtxs.h"
#include "frontdesk/TF_Qtxs_Sele.h"
#include "frontdesk/TF_Qtxs_Th.h"
#include "platform/Report.h"
#include "UiDriver.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

namespace {

void retype(QLineEdit *edit, const QString &text)
{
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_Delete);
    ui::typeText(edit, text);
}

void doubleClickRow(QTableView *view, int row)
{
    const QRect r = view->visualRect(view->model()->index(row, 1));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
}

class ReturnWindowTest : public FrontDeskTest {
protected:
    void SetUp() override
    {
        FrontDeskTest::SetUp();
        registerFrontdeskWindows();
        db().exec(QStringLiteral("update jxc_hyfl set hl_zk = 1"));
        addGoods(QStringLiteral("G1"), 10, 3, QStringLiteral("纯棉毛巾"));
        addGoods(QStringLiteral("G2"), 5.5, 0, QStringLiteral("香皂")); // sold out
        addGoods(QStringLiteral("G3"), 8, 5, QStringLiteral("牙刷"));  // never bought at the front desk
        addMember(QStringLiteral("200001"), QStringLiteral("VIP01"), 100);
        db().exec(QStringLiteral("update jxc_hyxx set hy_jf = 20, hy_zjf = 20, hy_zje = 200 where hy_sn = '200001'"));
        // An earlier front-desk sale of G1 and G2 to the member.
        db().exec(QStringLiteral("insert into jxc_lsxsd (gl_djh, hy_sn, kh_sn, ls_zt, ls_status, ls_xsrq) values "
                                 "('XS202601010001', '200001', '200001', 'qtxs', 1, '2026-01-01')"));
        db().exec(QStringLiteral("insert into jxc_lsxssp (gl_djh, g_sn, ls_sl, ls_zje) values "
                                 "('XS202601010001', 'G1', 1, 10), ('XS202601010001', 'G2', 1, 5.5)"));
        window = std::make_unique<TF_Qtxs>();
        window->show();
        QTest::qWaitForWindowExposed(window.get());
        ui::typeText(window->tbh, QStringLiteral("VIP01"));
        ui::pressKey(window->tbh, Qt::Key_Return);
    }
    void TearDown() override
    {
        window.reset();
        FrontDeskTest::TearDown();
    }
    // In the return window: both goods the member bought, one unit each, through the picker's
    // line dialog; then `act` with the window.
    void returnBothGoods(std::function<void(TF_Qtxs_Th *)> act)
    {
        whenShown<TF_Qtxs_Th>([=](TF_Qtxs_Th *ret) {
            EXPECT_EQ(ret->windowTitle(), QStringLiteral(" 会员退货"));
            EXPECT_TRUE(ret->comCk->isEnabled());
            whenShown<TF_Qtxs_Th_Add>([=](TF_Qtxs_Th_Add *picker) {
                EXPECT_EQ(picker->allGoods()->shownRowCount(), 2); // G3 was never bought
                EXPECT_TRUE(picker->chkKh->isHidden());
                for (int row = 0; row < 2; ++row) {
                    whenShown<TF_Qtxs_Sele>([](TF_Qtxs_Sele *line) {
                        retype(line->tsl, QStringLiteral("1"));
                        ui::pressKey(line, Qt::Key_F5);
                    });
                    doubleClickRow(picker->allGoods()->view(), row);
                }
                EXPECT_EQ(picker->chosen()->visibleRowCount(), 2);
                ui::clickButton(picker, QStringLiteral("确定(F5)"));
            });
            ui::pressKey(ret, Qt::Key_F8);
            EXPECT_EQ(ret->cart()->visibleRowCount(), 2);
            EXPECT_EQ(ret->thjje->text(), QStringLiteral("15.50"));
            EXPECT_FALSE(ret->comCk->isEnabled()); // locked while lines exist
            act(ret);
            if (ret->isVisible())
                ret->reject();
        });
        ui::pressKey(window.get(), Qt::Key_F6);
    }
    std::unique_ptr<TF_Qtxs> window;
};

TEST_F(ReturnWindowTest, RefundOntoTheCardPostsStockLedgerAndMemberAndShowsInTheHistory)
{
    ASSERT_EQ(window->FrontDeskMemberSn, QStringLiteral("200001"));
    ASSERT_EQ(window->memberLabel(QStringLiteral("hy_zhje"))->text(), QStringLiteral("100"));
    ASSERT_EQ(window->memberLabel(QStringLiteral("hy_zje"))->text(), QStringLiteral("200"));
    returnBothGoods([this](TF_Qtxs_Th *ret) {
        EXPECT_TRUE(ret->rXj->isChecked());
        QDir().mkpath(buildPath(QStringLiteral("screens")));
        ret->grab().save(buildPath(QStringLiteral("screens/frontdesk-return.png")));
        QTest::mouseClick(ret->rCzk, Qt::LeftButton);
        ui::pressKey(ret, Qt::Key_F5);
    });
    // The sold-out goods was taken back without a stock question.
    EXPECT_TRUE(messages().isEmpty()) << messages().join(QLatin1Char('\n')).toStdString();
    const auto h = db().one(QStringLiteral("select * from jxc_xsthd where hy_sn = '200001'"));
    ASSERT_TRUE(h);
    const QString bill = h->text(QStringLiteral("gl_djh"));
    EXPECT_DOUBLE_EQ(h->num(QStringLiteral("pos_czk")), -15.5);
    EXPECT_EQ(h->text(QStringLiteral("pos_zffs")), QStringLiteral("2"));
    EXPECT_DOUBLE_EQ(num(QStringLiteral("select kc_sl from jxc_kcsp where g_sn = 'G2'")), 1);
    EXPECT_DOUBLE_EQ(num(QStringLiteral("select kc_sl from jxc_kcsp where g_sn = 'G1'")), 4);
    EXPECT_EQ(num(QStringLiteral("select count(*) from jxc_goodslist where gl_djh = ? and gl_flag = 'xt'"), {bill}), 2);
    EXPECT_DOUBLE_EQ(num(QStringLiteral("select hy_zhje from jxc_hyxx where hy_sn = '200001'")), 115.5);
    EXPECT_DOUBLE_EQ(num(QStringLiteral("select hy_zje from jxc_hyxx where hy_sn = '200001'")), 184.5);
    // The refund went onto the card: the drawer gave nothing, the cash row says 0.
    const Rows cash = db().query(QStringLiteral("select xj_je from jxc_xjyh where gl_djh = ?"), {bill});
    ASSERT_EQ(cash.size(), 1);
    EXPECT_DOUBLE_EQ(cash[0].num(QStringLiteral("xj_je")), 0);
    // The member panel reads the member again: the cashier tells the customer the new balance.
    EXPECT_EQ(window->memberLabel(QStringLiteral("hy_zhje"))->text(), QStringLiteral("115.5"));
    EXPECT_EQ(window->memberLabel(QStringLiteral("hy_zje"))->text(), QStringLiteral("184.5"));
    // The history shows the return; its receipt on the 80 mm template.
    bool listed = false;
    for (const Row &r : window->history()->visibleRows())
        listed = listed || r.text(QStringLiteral("gl_djh")) == bill;
    EXPECT_TRUE(listed);
    installReceiptTemplates();
    report::Report rep;
    ASSERT_TRUE(Receipt::applyTo(rep, Receipt::prepareReturnReceipt(db(), bill)));
    EXPECT_TRUE(rep.prepare().texts().join(QString()).contains(QStringLiteral("储值卡结账")));
    EXPECT_TRUE(rep.exportPdf(buildPath(QStringLiteral("screens/return-receipt.pdf"))));
}

TEST_F(ReturnWindowTest, DeletingTheLastLineUnlocksTheWarehouseAndTheWalkInMemberIsOfferedCashOnly)
{
    // Deleting both lines unlocks the warehouse box; nothing is saved.
    returnBothGoods([](TF_Qtxs_Th *ret) {
        ui::pressKey(ret, Qt::Key_Delete);
        ui::pressKey(ret, Qt::Key_Delete);
        EXPECT_EQ(ret->cart()->visibleRowCount(), 0);
        EXPECT_TRUE(ret->comCk->isEnabled());
        ui::pressKey(ret, Qt::Key_F5);
        EXPECT_TRUE(ret->isVisible());
    });
    EXPECT_EQ(num(QStringLiteral("select count(*) from jxc_xsthd")), 0);

    // The walk-in member: the card tender is not offered; the points label follows the total.
    window->lookUpWalkIn();
    ASSERT_EQ(window->FrontDeskMemberSn, WalkInMemberSn);
    whenShown<TF_Qtxs_Th>([](TF_Qtxs_Th *ret) {
        EXPECT_FALSE(ret->rCzk->isEnabled());
        EXPECT_TRUE(ret->rXj->isChecked());
        retype(ret->thjje, QStringLiteral("25"));
        retype(ret->tjf, QStringLiteral("10"));
        EXPECT_EQ(ret->labelJf->text(), QStringLiteral("本次退货共退2分"));
        ret->reject();
    });
    ui::pressKey(window.get(), Qt::Key_F6);
}

} // namespace
