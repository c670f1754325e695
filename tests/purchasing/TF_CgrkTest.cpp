// The goods receipt window under the offscreen platform, driven as an operator would: a
// purchase awaiting its goods, a receipt keyed by barcode and the line editor, saved and
// audited from the pending tab, the rest written off on the fourth tab, and the cancel of
// the receipt's audit refused until the write-off's return is cancelled.
#include "ReceiptSupport.h"
#include "UiDriver.h"

#include "common/CancelAudit.h"
#include "frame/DateRange.h"
#include "frame/GoodsList.h"
#include "frame/ListPrint.h"
#include "frame/ListWindow.h"
#include "frame/Panels.h"
#include "frame/QueryViews.h"
#include "platform/AppHome.h"
#include "platform/Report.h"
#include "purchasing/TF_Cgrk.h"
#include "purchasing/TF_Cgrk_Add.h"

#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

using namespace purchasing;

namespace {

class CgrkWindowTest : public GoodsReceiptTest {
protected:
    void SetUp() override
    {
        GoodsReceiptTest::SetUp();
        QDir().mkpath(AppHome::path(QStringLiteral("report")));
        for (const char *t : {"cgrk.json", "cgrkdsh.json", "cgrkdjb.json", "cgrkhzb.json", "cgrkmxb.json"})
            QFile::copy(sourcePath(QStringLiteral("resources/report/") + QString::fromLatin1(t)),
                        AppHome::path(QStringLiteral("report/") + QString::fromLatin1(t)));
    }
    void TearDown() override
    {
        ui::forgetDialogs();
        window.reset();
        GoodsReceiptTest::TearDown();
    }
    void open()
    {
        window = std::make_unique<TF_Cgrk>();
        window->resize(1180, 700);
        window->show();
        ui::settle();
    }
    void showTab(int i)
    {
        QTabBar *bar = window->tabs()->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(i).center());
        ui::settle();
    }
    void click(QPushButton *b)
    {
        QTest::mouseClick(b, Qt::LeftButton);
        ui::settle();
    }
    static void retype(QLineEdit *e, const QString &text)
    {
        e->setFocus();
        e->selectAll();
        ui::typeText(e, text);
    }
    void shot(const char *name) { window->grab().save(buildPath(QString::fromLatin1(name))); }

    std::unique_ptr<TF_Cgrk> window;
};

} // namespace

TEST_F(CgrkWindowTest, ReceiptWriteOffAndCancelAlongTheRoad)
{
    const QString p = purchase(QStringLiteral("10000001"), 10, 8);
    EXPECT_DOUBLE_EQ(bookStock(QStringLiteral("10000001")), 10);
    EXPECT_DOUBLE_EQ(stock(QStringLiteral("10000001")), 0);
    open();

    // Tab 4 lists the purchase with 10 to come.
    showTab(3);
    ASSERT_EQ(window->cxGrid41View->visibleRowCount(), 1);
    EXPECT_EQ(window->cxGrid41View->query()->field(QStringLiteral("j_sn")), p);
    ASSERT_EQ(window->cxGrid42View->visibleRowCount(), 1);
    EXPECT_DOUBLE_EQ(window->cxGrid42View->query()->current().num("dsl"), 10);
    shot("cgrk-tab4.png");

    // Tab 1: the barcode takes the purchase line once; the editor makes it 6.
    showTab(0);
    ui::typeText(window->tSptm, QStringLiteral("6901"));
    ui::pressKey(window->tSptm, Qt::Key_Return);
    ASSERT_EQ(window->cxGridView->rowCount(), 1);
    EXPECT_FALSE(window->comCk->isEnabled());
    clearMessages();
    ui::typeText(window->tSptm, QStringLiteral("6901"));
    ui::pressKey(window->tSptm, Qt::Key_Return);
    EXPECT_EQ(messages(),
              QStringList{QStringLiteral("该商品已添加，不能重复添加，\r\n\r\n可以修改已添加商品的数量！")});
    bool edited = false;
    ui::onNextDialog([&](QDialog *d) {
        auto *editor = qobject_cast<TF_Cgrk_Sele *>(d);
        if (!editor)
            return d->reject();
        EXPECT_EQ(editor->tjhsl->text(), QStringLiteral("10.00"));
        EXPECT_EQ(editor->tgldjh->text(), p);
        clearMessages();
        retype(editor->tsl, QStringLiteral("11"));
        ui::pressKey(editor, Qt::Key_F5);
        EXPECT_EQ(messages(), QStringList{QStringLiteral("入库数量不能大于进货数量！")});
        retype(editor->tsl, QStringLiteral("0"));
        ui::pressKey(editor, Qt::Key_F5);
        EXPECT_EQ(messages().last(), QStringLiteral("数量不能为0！"));
        retype(editor->tsl, QStringLiteral("6"));
        editor->grab().save(buildPath(QStringLiteral("cgrk-line-editor.png")));
        edited = true;
        ui::pressKey(editor, Qt::Key_F5);
    });
    click(window->btnModi);
    ASSERT_TRUE(edited);
    EXPECT_EQ(window->trksl->text(), QStringLiteral("6.00"));
    shot("cgrk-tab1.png");
    const QString rk = window->billNo();
    ui::pressKey(window.get(), Qt::Key_F5);
    EXPECT_EQ(db().text(QStringLiteral("select rk_status from jxc_rkd where gl_djh = ?"), {rk}), QStringLiteral("0"));

    // Tab 2: "审核全部" posts it into physical stock and the purchase line.
    showTab(1);
    ASSERT_EQ(window->cxGrid2View->rowCount(), 1);
    EXPECT_EQ(window->labPendingPartner->text(), QStringLiteral("仓库：主仓库"));
    shot("cgrk-tab2.png");
    click(window->btnCheckAll);
    EXPECT_DOUBLE_EQ(stock(QStringLiteral("10000001")), 6);
    EXPECT_DOUBLE_EQ(goodsValue(QStringLiteral("10000001"), "g_kc"), 6);
    EXPECT_DOUBLE_EQ(lineValue(p, "jh_rksl"), 6);
    EXPECT_EQ(complete(p), 0);
    EXPECT_TRUE(logTexts().contains(QStringLiteral("审核入库单") + rk + QStringLiteral("，共1种商品")));

    // Tab 4: "取消入库" writes the other 4 off through an audited return.
    const double balance = supplierBalance();
    showTab(3);
    click(window->btn_Qxck);
    EXPECT_DOUBLE_EQ(lineValue(p, "jh_qxsl"), 4);
    EXPECT_EQ(complete(p), 1);
    const QString ct = db().text(QStringLiteral("select gl_djh from jxc_thd order by id desc limit 1"));
    EXPECT_DOUBLE_EQ(returnValue(ct, "th_yfje"), -32);
    EXPECT_DOUBLE_EQ(returnValue(ct, "th_sfje"), 0);
    EXPECT_DOUBLE_EQ(returnValue(ct, "th_status"), 1);
    const auto line = db().one(QStringLiteral("select th_sl, id2 from jxc_thsp where gl_djh = ?"), {ct});
    ASSERT_TRUE(line);
    EXPECT_DOUBLE_EQ(line->num("th_sl"), 4);
    EXPECT_EQ(line->integer("id2"), purchaseLine(p));
    EXPECT_DOUBLE_EQ(bookStock(QStringLiteral("10000001")), 6);
    EXPECT_DOUBLE_EQ(stock(QStringLiteral("10000001")), 6);
    EXPECT_DOUBLE_EQ(supplierBalance(), balance - 32);
    EXPECT_TRUE(logTexts().contains(QStringLiteral("增加采购退货单") + ct + QStringLiteral("，共1种商品")));
    EXPECT_EQ(window->cxGrid41View->visibleRowCount(), 0);

    // Tab 3: the receipt's audit cannot be cancelled while the return stands.
    showTab(2);
    ASSERT_EQ(window->views->gridDjb->visibleRowCount(), 1);
    shot("cgrk-tab3.png");
    clearMessages();
    click(window->btn_UnChk);
    EXPECT_EQ(messages(), QStringList{QStringLiteral("入库单：") + rk
                                      + QStringLiteral("，至少有一种商品做了取消入库，\r\n\r\n请先取消审核退货单：")
                                      + ct + QStringLiteral("，\r\n\r\n然后才能取消审核该入库单！")});
    EXPECT_DOUBLE_EQ(stock(QStringLiteral("10000001")), 6);

    // Once the return is cancelled the written-off quantity is free and the cancel goes through.
    CancelPurchaseReturnAudit(db(), ct);
    EXPECT_DOUBLE_EQ(lineValue(p, "jh_qxsl"), 0);
    EXPECT_EQ(complete(p), 0);
    EXPECT_DOUBLE_EQ(bookStock(QStringLiteral("10000001")), 10);
    EXPECT_DOUBLE_EQ(stock(QStringLiteral("10000001")), 6);
    EXPECT_DOUBLE_EQ(goodsValue(QStringLiteral("10000001"), "g_cgpl"), 1);
    click(window->btn_UnChk);
    EXPECT_DOUBLE_EQ(stock(QStringLiteral("10000001")), 0);
    EXPECT_DOUBLE_EQ(lineValue(p, "jh_rksl"), 0);
    EXPECT_EQ(db().text(QStringLiteral("select rk_status from jxc_rkd where gl_djh = ?"), {rk}), QStringLiteral("0"));
    EXPECT_TRUE(logTexts().contains(QStringLiteral("取消审核商品入库单：") + rk));
}

// The picker lists the purchase's outstanding lines; "整单入库" takes them all at their
// remaining quantities, and the selected rows of a bulk add skip a line already taken.
// The switch counts as off only as "0" or "False": an empty one audits the receipt as it is saved.
TEST_F(CgrkWindowTest, AnEmptyAuditOnSaveSettingAuditsTheReceiptAtOnce)
{
    purchase(QStringLiteral("10000001"), 10, 8);
    for (const char *setting : {"0", ""}) {
        SCOPED_TRACE(setting);
        AuditOnSave = QString::fromLatin1(setting);
        open();
        showTab(0);
        ui::typeText(window->tSptm, QStringLiteral("6901"));
        ui::pressKey(window->tSptm, Qt::Key_Return);
        ASSERT_EQ(window->cxGridView->rowCount(), 1);
        const QString rk = window->billNo();
        ui::pressKey(window.get(), Qt::Key_F5);
        EXPECT_EQ(db().text(QStringLiteral("select rk_status from jxc_rkd where gl_djh = ?"), {rk}),
                  QLatin1String(*setting ? "0" : "1"));
        db().exec(QStringLiteral("delete from jxc_rksp where gl_djh = ?"), {rk});
        db().exec(QStringLiteral("delete from jxc_rkd where gl_djh = ?"), {rk});
        window.reset();
    }
}

TEST_F(CgrkWindowTest, PickerTakesOutstandingLines)
{
    const QString p = purchase(QStringLiteral("10000002"), 5, 2.5);
    const QString q = purchase(QStringLiteral("10000003"), 3, 4);
    open();
    bool seen = false;
    ui::onNextDialog([&](QDialog *d) {
        auto *picker = qobject_cast<TF_Cgrk_Add *>(d);
        if (!picker)
            return d->reject();
        seen = true;
        EXPECT_EQ(picker->windowTitle(), QStringLiteral("增加商品(商品入库)"));
        ASSERT_EQ(picker->goodsList->shownRowCount(), 2);
        EXPECT_FALSE(picker->btnZdrk->isHidden());
        picker->grab().save(buildPath(QStringLiteral("cgrk-picker.png")));
        ui::clickRow(picker->goodsList->view(), 1);
        click(picker->btnZdrk);
    });
    ui::pressKey(window.get(), Qt::Key_F2);
    ASSERT_TRUE(seen);
    ASSERT_EQ(window->cxGridView->rowCount(), 1);
    EXPECT_EQ(window->cxGridView->query()->field(QStringLiteral("j_sn")), q);
    EXPECT_DOUBLE_EQ(window->cxGridView->query()->current().num("rk_sl"), 3);

    // With a line on the receipt the button is gone; both rows added at once skip the one taken.
    seen = false;
    ui::onNextDialog([&](QDialog *d) {
        auto *picker = qobject_cast<TF_Cgrk_Add *>(d);
        if (!picker)
            return d->reject();
        seen = true;
        EXPECT_TRUE(picker->btnZdrk->isHidden());
        auto *list = picker->goodsList->view();
        list->selectAll();
        clearMessages();
        ui::pressKey(picker, Qt::Key_F8);
        EXPECT_EQ(messages(),
                  QStringList{QStringLiteral("该商品已添加，不能重复添加，\r\n\r\n可以修改已添加商品的数量！")});
        EXPECT_EQ(picker->cxGrid1View->rowCount(), 1);
        ui::pressKey(picker, Qt::Key_F5);
    });
    ui::pressKey(window.get(), Qt::Key_F2);
    ASSERT_TRUE(seen);
    EXPECT_EQ(window->cxGridView->rowCount(), 2);
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_rksp where j_sn = ? and rk_sl = 5"), {p}), 1);
}

// The printed receipt: preview of a saved one, written to PDF.
TEST_F(CgrkWindowTest, SavedReceiptPrints)
{
    const QString p = purchase(QStringLiteral("10000001"), 10, 8);
    const QString rk = pendingReceipt(p, 6);
    open();
    report::Report rep;
    window->setPrinPara(rk, QStringLiteral("2"), rep);
    ASSERT_TRUE(rep.isLoaded());
    EXPECT_EQ(rep.variable(QStringLiteral("ghsName")), QStringLiteral("普通供货商"));
    EXPECT_EQ(rep.variable(QStringLiteral("chkName")), QString());
    EXPECT_TRUE(rep.exportPdf(buildPath(QStringLiteral("cgrk-print.pdf"))));

    // The document list of the query tab under its own template and dataset.
    auditGoodsReceipt(db(), rk);
    showTab(2);
    report::Report list;
    ASSERT_TRUE(ListKit::prepareListReport(list, *window->views->gridDjb, QStringLiteral("cgrkdjb.fr3")));
    list.setDataset(QStringLiteral("cgrkdjb"), ListKit::datasetOfRows(window->views->gridDjb->visibleRows()));
    EXPECT_TRUE(list.exportPdf(buildPath(QStringLiteral("cgrkdjb-print.pdf"))));
}

// "整单入库" on the fourth tab replaces the lines keyed so far by every outstanding line of the
// purchase and takes its supplier, warehouse and handler; a bound operator sees only the
// purchases of his warehouses there.
TEST_F(CgrkWindowTest, WholePurchaseFromTheAwaitingTab)
{
    db().exec(QStringLiteral("insert into jxc_ckxx (ck_sn, ck_name, ck_asn) values ('100002', '二号库', '')"));
    db().exec(QStringLiteral("update jxc_ckxx set ck_asn = '100001,' where ck_sn = '100001'"));
    const QString p = purchase(QStringLiteral("10000002"), 5, 2.5);
    purchase(QStringLiteral("10000003"), 3, 4);
    db().exec(QStringLiteral("update jxc_jhd set ck_sn = '100002' where j_sn <> ?"), {p});
    open();
    ui::typeText(window->tSptm, QStringLiteral("6902"));
    ui::pressKey(window->tSptm, Qt::Key_Return);
    ASSERT_EQ(window->cxGridView->rowCount(), 1);
    showTab(3);
    ASSERT_EQ(window->cxGrid41View->visibleRowCount(), 2);
    ASSERT_TRUE(window->cxGrid41View->locate(QStringLiteral("j_sn"), p));
    click(window->btn_Zdrk4);
    EXPECT_EQ(window->tabs()->currentIndex(), 0);
    ASSERT_EQ(window->cxGridView->rowCount(), 1);
    EXPECT_DOUBLE_EQ(window->cxGridView->query()->current().num("rk_sl"), 5);
    EXPECT_EQ(window->comCk->currentText(), QStringLiteral("主仓库"));
    EXPECT_FALSE(window->comCk->isEnabled());

    WarehouseBindingOn = QStringLiteral("1");
    CurRoleSn = QStringLiteral("100002");
    db().exec(QStringLiteral("insert into jxc_role (r_sn, r_name, cggl) values ('100002', '仓管', '11111111111111')"));
    showTab(3);
    EXPECT_EQ(window->cxGrid41View->visibleRowCount(), 1);
    WarehouseBindingOn = QStringLiteral("0");
}
