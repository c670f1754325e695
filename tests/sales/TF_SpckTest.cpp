// The goods issue window under the offscreen platform, driven as an operator would: a sale
// awaiting its goods, an issue keyed by barcode and the quantity dialog, saved and audited
// from the pending tab, the rest of the sale closed on the fourth tab, and the cancel of the
// issue's audit refused until the closing return is cancelled.
#include "IssueFixture.h"
#include "UiDriver.h"

#include "common/CancelAudit.h"
#include "frame/GoodsList.h"
#include "frame/ListPrint.h"
#include "frame/ListWindow.h"
#include "frame/QueryViews.h"
#include "platform/AppHome.h"
#include "platform/Report.h"
#include "sales/TF_Spck.h"
#include "sales/TF_Spck_Add.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

using namespace sales;

namespace {

// Each test prepares its sales and settings first and then calls open() itself, so the window
// starts on data that is already in the database. Until open() runs, window is null, and every
// helper except retype() needs it.
class SpckWindowTest : public GoodsIssueTest {
protected:
    void SetUp() override
    {
        GoodsIssueTest::SetUp();
        // QFile::copy creates no directories, so the report folder must exist before the templates
        // are copied. The copy results are not checked here; the printing test notices a missing
        // template through isLoaded() and prepareListReport().
        QDir().mkpath(AppHome::path(QStringLiteral("report")));
        for (const char *t : {"spck.json", "spckdsh.json", "spckdjb.json", "spckhzb.json", "spckmxb.json"})
            QFile::copy(sourcePath(QStringLiteral("resources/report/") + QString::fromLatin1(t)),
                        AppHome::path(QStringLiteral("report/") + QString::fromLatin1(t)));
    }
    void TearDown() override
    {
        // The dialog handlers capture locals of the test by reference, so they are dropped before
        // anything else goes. The window follows while the base fixture is still set up.
        ui::forgetDialogs();
        window.reset();
        GoodsIssueTest::TearDown();
    }
    void open()
    {
        window = std::make_unique<TF_Spck>();
        window->resize(1180, 700);
        window->show();
        ui::settle();
    }
    void showTab(int i)
    {
        // tabRect() gives coordinates within the bar, which is what mouseClick expects as its
        // position. Indexes count from 0, so showTab(3) opens the fourth tab.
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
        // Typing goes in at the cursor; with everything selected it replaces the old text, so "11"
        // does not end up joined to the quantity already in the box.
        e->setFocus();
        e->selectAll();
        ui::typeText(e, text);
    }
    void shot(const char *name) { window->grab().save(buildPath(QString::fromLatin1(name))); }

    std::unique_ptr<TF_Spck> window;
};

} // namespace

TEST_F(SpckWindowTest, IssueCloseTheRestAndCancelAlongTheRoad)
{
    // The sale of 10 pencils at 10 lowers kc_zsl at once, from 100 to 90, while the physical stock
    // stays at 100 until an issue is audited. The returned id names the sale line in the line()
    // checks below.
    const qint64 id2 = sell(Pencil, 10, 10);
    EXPECT_DOUBLE_EQ(stock(Pencil, "kc_zsl"), 90);
    EXPECT_DOUBLE_EQ(stock(Pencil), 100);
    open();

    showTab(3);
    // The row counts are asserted because the checks after them read the current row, which an
    // empty grid does not have.
    ASSERT_EQ(window->cxGrid41View->visibleRowCount(), 1);
    EXPECT_EQ(window->cxGrid41View->query()->field(QStringLiteral("gl_djh")), m_sale);
    ASSERT_EQ(window->cxGrid42View->visibleRowCount(), 1);
    EXPECT_DOUBLE_EQ(window->cxGrid42View->query()->current().num("dsl"), 10);
    shot("spck-tab4.png");

    // The barcode takes the sale line once; the quantity dialog makes it 6.
    showTab(0);
    ui::typeText(window->tSptm, QStringLiteral("6901"));
    ui::pressKey(window->tSptm, Qt::Key_Return);
    ASSERT_EQ(window->cxGridView->rowCount(), 1);
    EXPECT_FALSE(window->comCk->isEnabled());
    bool edited = false;
    // The handler has to be registered before the click that opens the dialog. A dialog of another
    // type is rejected, so it cannot keep the test waiting, and edited then stays false.
    ui::onNextDialog([&](QDialog *d) {
        auto *editor = qobject_cast<TF_Spck_Sele *>(d);
        if (!editor)
            return d->reject();
        EXPECT_EQ(editor->windowTitle(), QStringLiteral("商品信息(商品出库)"));
        EXPECT_EQ(editor->tgldjh->text(), m_sale);
        // The list is emptied so that the next check can demand exactly one message: 11 is more
        // than the 10 sold. The refused F5 leaves the editor open, and the refusal of 0 is then
        // appended, hence last().
        clearMessages();
        retype(editor->tsl, QStringLiteral("11"));
        ui::pressKey(editor, Qt::Key_F5);
        EXPECT_EQ(messages(), QStringList{QStringLiteral("出库数量不能大于销售数量！")});
        retype(editor->tsl, QStringLiteral("0"));
        ui::pressKey(editor, Qt::Key_F5);
        EXPECT_EQ(messages().last(), QStringLiteral("数量必须大于0！"));
        retype(editor->tsl, QStringLiteral("6"));
        edited = true;
        ui::pressKey(editor, Qt::Key_F5);
    });
    click(window->btnModi);
    // Without this flag the test would pass over the checks in the handler unnoticed if the dialog
    // never appeared.
    ASSERT_TRUE(edited);
    EXPECT_EQ(window->tcksl->text(), QStringLiteral("6.00"));
    shot("spck-tab1.png");
    // The number is read before F5, so the later queries look for the saved issue whatever number
    // the window shows afterwards.
    const QString ck = window->billNo();
    ui::pressKey(window.get(), Qt::Key_F5);
    EXPECT_EQ(db().text(QStringLiteral("select ck_status from jxc_ckd where gl_djh = ?"), {ck}), QStringLiteral("0"));
    // coalesce lets a null kh_sn and an empty one pass alike.
    EXPECT_EQ(db().text(QStringLiteral("select coalesce(kh_sn, '') from jxc_ckd where gl_djh = ?"), {ck}), QString());

    // "审核全部" on the pending tab moves the physical stock only, and writes no ledger row.
    const double ledgerRows = value(QStringLiteral("select count(*) from jxc_goodslist"));
    showTab(1);
    ASSERT_EQ(window->cxGrid2View->rowCount(), 1);
    click(window->btnCheckAll);
    // 100 - 6 = 94. kc_zsl stays at 90 because the sale already took its 10 there, and the sale is
    // not complete with 6 of 10 issued.
    EXPECT_DOUBLE_EQ(stock(Pencil), 94);
    EXPECT_DOUBLE_EQ(stock(Pencil, "kc_zsl"), 90);
    EXPECT_DOUBLE_EQ(line("ls_cksl", id2), 6);
    EXPECT_EQ(saleComplete(), 0);
    EXPECT_EQ(value(QStringLiteral("select count(*) from jxc_goodslist")), ledgerRows);

    // "取消出库" closes the other 4 as an audited return.
    const double spent = member("hy_zje");
    showTab(3);
    click(window->btn_Qxck);
    // 6 issued and 4 cancelled make up the 10 sold, so the sale counts as complete and leaves the
    // fourth tab.
    EXPECT_DOUBLE_EQ(line("ls_qxsl", id2), 4);
    EXPECT_EQ(saleComplete(), 1);
    EXPECT_EQ(window->cxGrid41View->visibleRowCount(), 0);
    // The highest id is the newest return, the one the click has just written.
    const QString xt = db().text(QStringLiteral("select gl_djh from jxc_xsthd order by id desc limit 1"));
    // 4 pieces at 10 give -40. The return puts 4 back into kc_zsl, 90 + 4 = 94, which now equals
    // the physical stock; that one does not move, since these pieces never left.
    EXPECT_DOUBLE_EQ(value(QStringLiteral("select th_yfje from jxc_xsthd where gl_djh = ?"), {xt}), -40);
    EXPECT_DOUBLE_EQ(stock(Pencil, "kc_zsl"), 94);
    EXPECT_DOUBLE_EQ(stock(Pencil), 94);
    EXPECT_DOUBLE_EQ(member("hy_zje"), spent - 40);

    // The issue's audit cannot be cancelled while the return stands.
    showTab(2);
    ASSERT_EQ(window->views->gridDjb->visibleRowCount(), 1);
    shot("spck-tab3.png");
    clearMessages();
    click(window->btn_UnChk);
    EXPECT_EQ(messages(), QStringList{QStringLiteral("出库单：") + ck
                                      + QStringLiteral("，至少有一种商品做了取消出库，\r\n\r\n请先取消审核顾客退货单：")
                                      + xt + QStringLiteral("，\r\n\r\n然后才能取消审核该出库单！")});
    EXPECT_DOUBLE_EQ(stock(Pencil), 94);

    // The return is cancelled directly on the database, which reopens the 4 pieces and restores
    // the member's total. The same button then succeeds on the same issue: 94 + 6 = 100, and
    // ck_status goes back to 0.
    CancelSalesReturnAudit(db(), xt);
    EXPECT_DOUBLE_EQ(line("ls_qxsl", id2), 0);
    EXPECT_EQ(saleComplete(), 0);
    EXPECT_DOUBLE_EQ(member("hy_zje"), spent);
    click(window->btn_UnChk);
    EXPECT_DOUBLE_EQ(stock(Pencil), 100);
    EXPECT_DOUBLE_EQ(line("ls_cksl", id2), 0);
    EXPECT_EQ(db().text(QStringLiteral("select ck_status from jxc_ckd where gl_djh = ?"), {ck}), QStringLiteral("0"));
    EXPECT_TRUE(logTexts().contains(QStringLiteral("取消审核商品出库单：") + ck));
}

// The pick dialog offers sale lines of every customer; a quick add above the stock is refused
// even with negative stock allowed, a repeated line is told once per action, and "整单出库"
// is offered only while the document and the basket are empty.
// The switch counts as off only as "0" or "False": an empty one audits the issue as it is saved.
TEST_F(SpckWindowTest, AnEmptyAuditOnSaveSettingAuditsTheIssueAtOnce)
{
    sell(Pencil, 10, 10);
    for (const char *setting : {"0", ""}) {
        SCOPED_TRACE(setting);
        // The setting is in place before the window is built, and each pass gets a new window.
        AuditOnSave = QString::fromLatin1(setting);
        open();
        showTab(0);
        ui::typeText(window->tSptm, QStringLiteral("6901"));
        ui::pressKey(window->tSptm, Qt::Key_Return);
        ASSERT_EQ(window->cxGridView->rowCount(), 1);
        const QString ck = window->billNo();
        ui::pressKey(window.get(), Qt::Key_F5);
        // *setting is the first character; for the empty string it is the terminating zero, so
        // that pass expects "1".
        EXPECT_EQ(db().text(QStringLiteral("select ck_status from jxc_ckd where gl_djh = ?"), {ck}),
                  QLatin1String(*setting ? "0" : "1"));
        // Lines and head are removed so that the second pass starts with no issue left over from
        // the first.
        db().exec(QStringLiteral("delete from jxc_cksp where gl_djh = ?"), {ck});
        db().exec(QStringLiteral("delete from jxc_ckd where gl_djh = ?"), {ck});
        window.reset();
    }
}

TEST_F(SpckWindowTest, PickerTakesOutstandingSaleLines)
{
    AllowNegativeStock = QStringLiteral("True");
    sell(Pencil, 5, 10);
    // The second sell() puts its own number into m_sale, so the pencil sale's number is kept here.
    const QString first = m_sale;
    sell(Eraser, 3, 4);
    // With 2 erasers in stock against 3 sold, the eraser line must be refused, while the 5 pencils
    // are covered.
    db().exec(QStringLiteral("update jxc_kcsp set kc_sl = 2 where g_sn = ?"), {Eraser});
    open();
    bool seen = false;
    ui::onNextDialog([&](QDialog *d) {
        auto *picker = qobject_cast<TF_Spck_Add *>(d);
        if (!picker)
            return d->reject();
        seen = true;
        EXPECT_EQ(picker->windowTitle(), QStringLiteral("增加商品(商品出库)"));
        ASSERT_EQ(picker->goodsList->shownRowCount(), 2);
        EXPECT_FALSE(picker->btnZdrk->isHidden());
        EXPECT_EQ(picker->btnZdrk->text(), QStringLiteral("整单出库"));
        picker->grab().save(buildPath(QStringLiteral("spck-picker.png")));
        picker->goodsList->view()->selectAll();
        clearMessages();
        ui::pressKey(picker, Qt::Key_F8);
        // Both selected lines are tried in one F8: the eraser gives the single message and the
        // pencil lands in the basket as its only row.
        EXPECT_EQ(messages(), QStringList{QStringLiteral(
                                  "出库数量不能大于库存数量，请使用\r\n\r\n“加入所选商品”按钮，调整出库数量！")});
        EXPECT_EQ(picker->cxGrid1View->rowCount(), 1);
        EXPECT_TRUE(picker->btnZdrk->isHidden());
        clearMessages();
        ui::pressKey(picker, Qt::Key_F8);
        // The second F8 meets the eraser's refusal as well, so the repeated-line message is
        // counted instead of comparing the whole list.
        EXPECT_EQ(messages().count(
                      QStringLiteral("该商品已添加，不能重复添加，\r\n\r\n可以修改已添加商品的数量！")),
                  1);
        ui::pressKey(picker, Qt::Key_F5);
    });
    ui::pressKey(window.get(), Qt::Key_F2);
    ASSERT_TRUE(seen);
    ASSERT_EQ(window->cxGridView->rowCount(), 1);
    EXPECT_EQ(window->cxGridView->query()->field(QStringLiteral("gl_djh2")), first);
    EXPECT_DOUBLE_EQ(window->cxGridView->query()->current().num("ck_sl"), 5);
}

// The printed issue: preview of a saved one, written to PDF.
TEST_F(SpckWindowTest, SavedIssuePrints)
{
    const qint64 id2 = sell(Pencil, 10, 10);
    const QString ck = pendingIssue(Pencil, id2, 6);
    open();
    report::Report rep;
    window->setPrinPara(ck, QStringLiteral("2"), rep);
    ASSERT_TRUE(rep.isLoaded());
    EXPECT_EQ(rep.variable(QStringLiteral("ckName")), QStringLiteral("主仓库"));
    // The issue is saved but not audited yet, so no auditor's name is printed.
    EXPECT_EQ(rep.variable(QStringLiteral("chkName")), QString());
    EXPECT_TRUE(rep.exportPdf(buildPath(QStringLiteral("spck-print.pdf"))));

    // The audit comes before the third tab is shown, so that the list there has the issue to
    // print.
    auditGoodsIssue(db(), ck);
    showTab(2);
    report::Report list;
    ASSERT_TRUE(ListKit::prepareListReport(list, *window->views->gridDjb, QStringLiteral("spckdjb.fr3")));
    // The list report takes its rows from those visible in the grid, and they must be set before
    // the export.
    list.setDataset(QStringLiteral("spckdjb"), ListKit::datasetOfRows(window->views->gridDjb->visibleRows()));
    EXPECT_TRUE(list.exportPdf(buildPath(QStringLiteral("spckdjb-print.pdf"))));
}
