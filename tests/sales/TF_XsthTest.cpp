// The customer return window and the sales query under the offscreen platform, driven as an
// operator would: the member taken in the member panel, goods through the picker and the line
// editor, the paid amount, save, the audit from the pending list's menu, the books; then the
// audit cancelled from "销售退货查询"; and a sale returned as a whole from the query.
#include "ReturnFixture.h"
#include "UiDriver.h"

#include "common/Accounts.h"
#include "frame/DateRange.h"
#include "frame/GoodsList.h"
#include "frame/ListWindow.h"
#include "frame/Panels.h"
#include "frame/QueryFilters.h"
#include "frame/QueryViews.h"
#include "masterdata/MasterdataModules.h"
#include "masterdata/TF_Khgl_Add.h"
#include "platform/AppHome.h"
#include "platform/Report.h"
#include "platform/WindowRegistry.h"
#include "sales/SalesModules.h"
#include "sales/TF_Xsdjcx.h"
#include "sales/TF_Xsth.h"
#include "sales/TF_Xsth_Search.h"
#include "sales/TF_Xsth_Add.h"
#include "sales/TF_Xsth_Sele.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QRadioButton>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

using namespace sales;

namespace {

// Goods code of the one item these tests trade. Its stock stands at 94 once SetUp has sold six,
// which is the base for the later stock figures.
const QString Pencil = QStringLiteral("10000001");

// Shared state for the window tests: one audited-looking starting point of a six-pencil sale, plus
// an optional return window. Each test decides for itself when to call open(), because what is
// registered or stored beforehand changes what the window shows.
class XsthWindowTest : public ReturnTest {
protected:
    // The base fixture goes first, since everything after it, the sale above all, works on the
    // database and settings it prepares. The sales windows are left unregistered on purpose of the
    // first test, which expects the whole-slip button hidden; the test that needs it registers
    // them itself.
    void SetUp() override
    {
        ReturnTest::SetUp();
        registerMasterdataWindows();
        // The directory has to exist before the copies, because QFile::copy does not create
        // missing directories.
        QDir().mkpath(AppHome::path(QStringLiteral("report")));
        for (const char *t : {"xsth.json", "xsth2.json", "xsth4.json", "xsthdsh.json", "spxs.json"})
            QFile::copy(sourcePath(QStringLiteral("resources/report/") + QString::fromLatin1(t)),
                        AppHome::path(QStringLiteral("report/") + QString::fromLatin1(t)));
        // These settings are globals held as text, so they are set again before each test and must
        // be in place before a window reads them.
        CashBankOn = QStringLiteral("1");
        ReturnOnlySoldGoods = QStringLiteral("1");
        DiscountOn = QStringLiteral("1");
        sale = sold(6); // 60 spent: six points
    }
    // The reverse of SetUp: pending dialog handlers are dropped first, as they capture locals of a
    // test that has ended, then the window goes while the registry and the base fixture still
    // stand.
    void TearDown() override
    {
        ui::forgetDialogs();
        window.reset();
        WindowRegistry::clear();
        ReturnTest::TearDown();
    }
    void open()
    {
        window = std::make_unique<TF_Xsth>();
        window->setGeometry(40, 40, 1180, 700);
        window->show();
        ui::settle();
    }
    // Selecting everything first makes the typed text replace the old value instead of being added
    // to it.
    static void retype(QLineEdit *e, const QString &text)
    {
        e->setFocus();
        e->selectAll();
        ui::typeText(e, text);
    }
    static void click(QWidget *w)
    {
        QTest::mouseClick(w, Qt::LeftButton);
        ui::settle();
    }
    // Looks a document number up among the visible rows and gives its index there, which the tests
    // pass to clickRow as the view row. A number that is not listed gives -1.
    static int rowOf(ListGrid *grid, const QString &number)
    {
        const Rows rows = grid->visibleRows();
        for (int i = 0; i < rows.size(); ++i)
            if (rows[i].text(QStringLiteral("gl_djh")) == number)
                return i;
        return -1;
    }
    // For select count(*) queries: value() delivers the number and the cast makes it comparable
    // with whole numbers.
    int count(const QString &sql, const Params &p = {}) { return int(value(sql, p)); }
    // Account balance of customer 200001 under the partner kind "kh". It is negative when the shop
    // owes the customer, as after a return that was not fully refunded.
    double balance() { return GetCurrentBalance(db(), QStringLiteral("200001"), QStringLiteral("kh")).toDouble(); }

    QString sale;
    std::unique_ptr<TF_Xsth> window;
};

} // namespace

TEST_F(XsthWindowTest, ReturnRoadToTheBooksAndItsCancellationFromTheQuery)
{
    open();
    EXPECT_TRUE(window->RzPanel_Tm->isHidden());
    EXPECT_TRUE(window->btnWhole->isHidden()); // until the sales query is registered
    // The member: "张" typed opens the member panel, F5 takes him.
    window->tkh->setFocus();
    window->tkh->selectAll();
    ui::commitText(window->tkh, QStringLiteral("张"));
    ASSERT_FALSE(window->RzPanelGhs->isHidden());
    // F5 depends on the window's state: with the member panel open it takes the member, while
    // further down, with the panel gone, the same key saves the return.
    ui::pressKey(window.get(), Qt::Key_F5);
    EXPECT_EQ(window->tkh->text(), QStringLiteral("张三"));

    // Three pencils through the picker (only the goods he bought here are listed) and the editor.
    bool pickerSeen = false, editorSeen = false;
    // The handler is set before F2 is pressed, because the dialog runs and closes within that key
    // press. An ASSERT inside the lambda leaves only the lambda, so the two flags tell the test
    // body whether both dialogs really came up.
    ui::onNextDialog([&](QDialog *d) {
        auto *picker = qobject_cast<TF_Xsth_Add *>(d);
        pickerSeen = picker;
        // An unexpected dialog is rejected so that it cannot keep the test waiting; the flag stays
        // false and the ASSERT after F2 reports it.
        if (!picker)
            return d->reject();
        EXPECT_EQ(picker->windowTitle(), QStringLiteral("增加商品(销售退货)"));
        ASSERT_EQ(picker->goodsList->shownRowCount(), 1);
        // The footer is found by its text among all labels of the goods list, so the check does
        // not depend on where the label sits.
        QStringList footers;
        for (const QLabel *l : picker->goodsList->findChildren<QLabel *>())
            footers << l->text();
        EXPECT_TRUE(footers.contains(QStringLiteral("商品数：1"))) << footers.join(QLatin1Char('|')).toStdString();
        ui::clickRow(picker->goodsList->view(), 0);
        // Nested handler for the editor, which F8 in the picker opens on the row clicked just
        // before. It too must be set before the key that opens its dialog.
        ui::onNextDialog([&](QDialog *e) {
            auto *editor = qobject_cast<TF_Xsth_Sele *>(e);
            editorSeen = editor;
            if (!editor)
                return e->reject();
            EXPECT_EQ(editor->windowTitle(), QStringLiteral("商品信息(销售退货)"));
            EXPECT_EQ(editor->tdj->text(), QStringLiteral("10.00"));
            // The member's discount rate: the list price of 10.00 stays in its own field and 10.00
            // × 0.9 gives the 9.00 charged per pencil.
            EXPECT_EQ(editor->tdzl->text(), QStringLiteral("0.9000"));
            EXPECT_TRUE(editor->tzje->isHidden());
            // Retail prices are off: the field goes with its caption.
            EXPECT_TRUE(editor->tlsj->isHidden());
            for (const QLabel *l : editor->findChildren<QLabel *>())
                if (l->text() == QStringLiteral("零售价："))
                    EXPECT_TRUE(l->isHidden());
            // A zero quantity is refused and the editor stays open, so the same dialog can be
            // corrected and confirmed afterwards.
            retype(editor->tsl, QStringLiteral("0"));
            // Messages pile up, so they are emptied before the key to let the comparison demand
            // exactly this one.
            clearMessages();
            ui::pressKey(editor, Qt::Key_F5);
            EXPECT_EQ(messages(), QStringList{QStringLiteral("数量不能为0或负数，重新输入！")});
            retype(editor->tsl, QStringLiteral("3"));
            editor->grab().save(buildPath(QStringLiteral("xsth-editor.png")));
            ui::pressKey(editor, Qt::Key_F5);
        });
        // F8 returns only after the editor has closed, so the line it produced can be counted in
        // the picker right away.
        ui::pressKey(picker, Qt::Key_F8);
        EXPECT_EQ(picker->cxGrid1View->rowCount(), 1);
        picker->grab().save(buildPath(QStringLiteral("xsth-picker.png")));
        ui::pressKey(picker, Qt::Key_F5);
    });
    ui::pressKey(window.get(), Qt::Key_F2);
    ASSERT_TRUE(pickerSeen);
    ASSERT_TRUE(editorSeen);
    // The number is kept now because saving empties the window, and the later checks still look
    // the return up by it.
    const QString number = window->billNo();
    ASSERT_EQ(window->cxGridView->rowCount(), 1);
    // The line is already in the table before the return is saved; the picker's confirmation alone
    // has written it.
    const auto line = db().one(QStringLiteral("select * from jxc_xsthsp where gl_djh = ?"), {number});
    ASSERT_TRUE(line);
    // Three pencils at 10 × 0.9 make 27. The cost is taken at 6 each without the discount, so the
    // total cost is 3 × 6 = 18.
    EXPECT_DOUBLE_EQ(line->num(QStringLiteral("th_zje")), 27);
    EXPECT_DOUBLE_EQ(line->num(QStringLiteral("th_cbj")), 6);
    EXPECT_DOUBLE_EQ(line->num(QStringLiteral("th_zcb")), 18);
    EXPECT_EQ(window->tyfje->text(), QStringLiteral("27.00"));
    // The paid amount starts out equal to the amount due, so a full refund needs no typing.
    EXPECT_EQ(window->tsfje->text(), QStringLiteral("27.00"));
    // Once the return holds a line, customer and warehouse are locked, since the line was priced
    // and chosen for them.
    EXPECT_FALSE(window->tkh->isEnabled());
    EXPECT_FALSE(window->comCk->isEnabled());
    // 20 paid back, the rest to his account.
    retype(window->tsfje, QStringLiteral("20"));
    EXPECT_FALSE(window->RzPanel_Yhzh->isHidden());
    window->grab().save(buildPath(QStringLiteral("xsth-window.png")));
    {
        report::Report rep;
        window->setPrinPara(number, QStringLiteral("1"), rep);
        EXPECT_EQ(rep.variable(QStringLiteral("hyname")), QStringLiteral("张三"));
        const QString pdf = buildPath(QStringLiteral("xsth-return.pdf"));
        ASSERT_TRUE(rep.exportPdf(pdf));
        // The page image is only for looking at. The exit code is ignored, so a machine without
        // pdftoppm still passes.
        QProcess::execute(QStringLiteral("pdftoppm"),
                          {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("80"),
                           QStringLiteral("-singlefile"), pdf, buildPath(QStringLiteral("xsth-return"))});
    }

    // Saved pending (F5), then audited from the pending list's menu.
    ui::pressKey(window.get(), Qt::Key_F5);
    EXPECT_TRUE(messages().join(QLatin1Char('|')).contains(QStringLiteral("处于“未审核”状态的退货单")));
    EXPECT_EQ(window->cxGridView->rowCount(), 0);
    // The window shows positive amounts, but the return's head stores them negated: 20 paid back
    // is kept as -20.
    EXPECT_DOUBLE_EQ(head(number, "th_sfje"), -20);
    window->tabs()->setCurrentIndex(1);
    ASSERT_EQ(window->cxGrid2View->rowCount(), 1);
    EXPECT_EQ(window->labPendingPartner->text(), QStringLiteral("张三"));
    // What is still owed back: the due less the paid, both negated, and its sum.
    QTableView *pendingView = window->cxGrid2View->view();
    const int owed = ui::columnOf(pendingView, QStringLiteral("wfje"));
    ASSERT_GE(owed, 0);
    EXPECT_FALSE(pendingView->isColumnHidden(owed));
    EXPECT_EQ(pendingView->model()->headerData(owed, Qt::Horizontal).toString(), QStringLiteral("欠款金额"));
    // Due -27 less paid -20 leaves -7. The column's sum is the same because the list holds this
    // one return.
    EXPECT_DOUBLE_EQ(window->cxGrid2View->query()->current().num(QStringLiteral("wfje")), -7);
    EXPECT_DOUBLE_EQ(window->cxGrid2View->sum(QStringLiteral("wfje")), -7);
    window->grab().save(buildPath(QStringLiteral("xsth-pending.png")));
    // Auditing is what posts the return to the books, and it also takes the document off the
    // pending list.
    EXPECT_TRUE(ui::pickContextMenuEntry(window->cxGrid2View->view(), 0, QStringLiteral("审核单据(W)")));
    EXPECT_EQ(window->cxGrid2View->rowCount(), 0);

    // The books: negative "xt" rows, the stock back up, the account and the cash with the
    // return's negative amounts, the member's total and points taken back.
    EXPECT_DOUBLE_EQ(head(number, "th_status"), 1);
    const auto ledger = db().one(QStringLiteral("select * from jxc_goodslist where gl_djh = ?"), {number});
    ASSERT_TRUE(ledger);
    EXPECT_EQ(ledger->text(QStringLiteral("gl_flag")), QStringLiteral("xt"));
    // A return is booked as a negative sale, so quantity and amount are both below zero: -3 pieces
    // and -27.
    EXPECT_DOUBLE_EQ(ledger->num(QStringLiteral("gl_sl")), -3);
    EXPECT_DOUBLE_EQ(ledger->num(QStringLiteral("gl_zje")), -27);
    // 94 were left after the sale and three came back, which makes 97.
    EXPECT_DOUBLE_EQ(stock(Pencil), 97);
    // Of the 27 due, 20 went out as cash; the remaining 7 is credited to the customer.
    EXPECT_DOUBLE_EQ(balance(), -7);
    EXPECT_DOUBLE_EQ(value(QStringLiteral("select sum(xj_je) from jxc_xjyh where gl_djh = ?"), {number}), -20);
    // The member had spent 60, and 60 - 27 leaves 33. For the points the test asks only that they
    // fell below the six earned, not for an exact figure.
    EXPECT_DOUBLE_EQ(member("hy_zje"), 33);
    EXPECT_LT(member("hy_jf"), 6);

    // Cancelled from the query: the return's row, "取消审核", and everything is back.
    window.reset();
    TF_Xsdjcx query;
    query.resize(1180, 700);
    query.show();
    ui::settle();
    const int row = rowOf(query.views->gridDjb, number);
    ASSERT_GE(row, 0);
    // The query lists the sale and the audited return. After the cancellation one row is left,
    // because a return that is pending again is not shown here.
    EXPECT_EQ(query.views->gridDjb->visibleRowCount(), 2);
    query.grab().save(buildPath(QStringLiteral("xsdjcx-documents.png")));
    ui::clickRow(query.views->gridDjb->view(), row);
    click(query.btn_UnChk);
    EXPECT_EQ(query.views->gridDjb->visibleRowCount(), 1);
    EXPECT_DOUBLE_EQ(head(number, "th_status"), 0);
    // Cancelling removes the ledger and cash rows instead of adding opposite ones, so both counts
    // drop to zero.
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_goodslist where gl_djh = ?"), {number}), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_xjyh where gl_djh = ?"), {number}), 0);
    // Stock, balance, total and points return to their values right after the sale, so the
    // cancellation undid each of the audit's effects checked above.
    EXPECT_DOUBLE_EQ(stock(Pencil), 94);
    EXPECT_DOUBLE_EQ(balance(), 0);
    EXPECT_DOUBLE_EQ(member("hy_zje"), 60);
    EXPECT_DOUBLE_EQ(member("hy_jf"), 6);
}

TEST_F(XsthWindowTest, WholeSlipReturnFromTheQueryMarksTheSaleOnce)
{
    // Has to come before open(): the whole-slip button is visible only if the sales query is
    // registered when the window is built.
    registerSalesWindows();
    open();
    ASSERT_FALSE(window->btnWhole->isHidden());
    // From the return window: the query in return mode fills it with the sale's lines.
    ui::onNextDialog([&](QDialog *d) {
        auto *query = qobject_cast<TF_Xsdjcx *>(d);
        if (!query)
            return d->reject();
        ui::clickRow(query->views->gridDjb->view(), rowOf(query->views->gridDjb, sale));
        // In return mode this button hands the sale to the waiting return window and ends the
        // dialog, which lets the click on btnWhole below return.
        click(query->btn_Zdth);
    });
    click(window->btnWhole);
    ASSERT_EQ(window->cxGridView->rowCount(), 1);
    // This global carries the number of the sale being returned from the query to the save, which
    // clears it again.
    EXPECT_EQ(ReturnSourceBillNo, sale);
    EXPECT_EQ(window->tkh->text(), QStringLiteral("张三"));
    EXPECT_FALSE(window->tkh->isEnabled());
    const QString number = window->billNo();
    const auto line = db().one(QStringLiteral("select * from jxc_xsthsp where gl_djh = ?"), {number});
    const auto saleLine = db().one(QStringLiteral("select * from jxc_lsxssp where gl_djh = ?"), {sale});
    ASSERT_TRUE(line && saleLine);
    // The return line points back to its origin by the sale's number and by the id2 of the sale
    // line.
    EXPECT_EQ(line->text(QStringLiteral("gl_djh2")), sale);
    EXPECT_EQ(line->text(QStringLiteral("id2")), saleLine->text(QStringLiteral("id2")));
    // The whole sale at the price it was sold for: 6 × 10 = 60, without the 0.9 rate of a
    // hand-picked return.
    EXPECT_EQ(window->tyfje->text(), QStringLiteral("60.00"));

    // Saving marks the sale; the query shows it red and refuses a second whole return.
    ui::pressKey(window.get(), Qt::Key_F5);
    // The mark is set as soon as the return is saved, before any audit, and ls_fdmc records which
    // return holds the sale.
    EXPECT_DOUBLE_EQ(saleMark(sale), 1);
    EXPECT_EQ(db().text(QStringLiteral("select ls_fdmc from jxc_lsxsd where gl_djh = ?"), {sale}), number);
    EXPECT_TRUE(ReturnSourceBillNo.isEmpty());
    {
        TF_Xsdjcx query;
        query.resize(1180, 700);
        query.show();
        ui::settle();
        ui::clickRow(query.views->gridDjb->view(), rowOf(query.views->gridDjb, sale));
        clearMessages();
        click(query.btn_Zdth);
        EXPECT_EQ(messages(), QStringList{QStringLiteral("该单据已经进行过整单退货，不能重复退货！")});
    }

    // Deleting the pending return releases the sale.
    window->tabs()->setCurrentIndex(1);
    ASSERT_EQ(window->cxGrid2View->rowCount(), 1);
    click(window->btnDelDoc);
    EXPECT_EQ(window->cxGrid2View->rowCount(), 0);
    EXPECT_DOUBLE_EQ(saleMark(sale), 0);
}

TEST_F(XsthWindowTest, TheDailyChartDrawsBarsOrALineOfTheChosenContent)
{
    // Five sold a week ago, three three days ago; today six sold and two back.
    const QDate today = QDate::currentDate();
    // The pair is quantity and days back. Both the sale's head and its ledger rows are moved to
    // the earlier day, so that the two agree on the date.
    for (const auto &[q, back] : {std::pair{5, 7}, std::pair{3, 3}}) {
        const QString n = sold(q);
        const QString day = today.addDays(-back).toString(QStringLiteral("yyyy-MM-dd"));
        db().exec(QStringLiteral("update jxc_lsxsd set ls_xsrq = ? where gl_djh = ?"), {day, n});
        db().exec(QStringLiteral("update jxc_goodslist set gl_kdrq = ? where gl_djh = ?"), {day, n});
    }
    const QString n = pendingReturn(2, 20);
    ASSERT_TRUE(auditReturn(db(), n, settings()).ok());
    TF_Xsdjcx query;
    query.resize(1180, 700);
    query.show();
    ui::settle();
    // The range must reach back past the sale of seven days ago, and it is set before the chart is
    // chosen.
    query.dateRange->setRange(today.addDays(-10), today);
    click(query.views->rbChart);
    ASSERT_EQ(query.views->view(), QueryViews::Chart);
    // Eleven days are in range but only three have trade; days without any get no entry. The
    // entries run from the oldest to the newest.
    ASSERT_EQ(query.chartDays().size(), 3);
    EXPECT_DOUBLE_EQ(query.chartDays().at(0).quantity, 5);
    EXPECT_DOUBLE_EQ(query.chartDays().at(1).quantity, 3);
    // Today's six sold less two returned give 4, and 60 - 20 gives the amount of 40.
    EXPECT_DOUBLE_EQ(query.chartDays().at(2).quantity, 4);
    EXPECT_DOUBLE_EQ(query.chartDays().at(2).amount, 40);
    EXPECT_EQ(query.comContent->currentText(), QStringLiteral("销售总数量"));
    query.grab().save(buildPath(QStringLiteral("xsdjcx-chart-bars.png")));
    // The amounts as a line.
    query.comContent->setCurrentIndex(0);
    click(query.rbLine);
    query.drawChart();
    query.grab().save(buildPath(QStringLiteral("xsdjcx-chart-line.png")));
    clearMessages();
    // A whole return needs a document row to work on, so in the chart view the button answers with
    // a message.
    click(query.btn_Zdth);
    EXPECT_EQ(messages(), QStringList{QStringLiteral("整单退货不能在统计图界面完成！")});
}

// The summary view: one row per goods with the period's sales less its returns, and below it
// the documents that hold the goods chosen above.
TEST_F(XsthWindowTest, TheSummaryListsEachGoodsWithItsSalesLessReturnsAndItsDocumentsBelow)
{
    // Two pencils returned with the full 20 paid back, then audited, so that the period holds a
    // sale and a return of the same goods.
    const QString n = pendingReturn(2, 20);
    ASSERT_TRUE(auditReturn(db(), n, settings()).ok());
    TF_Xsdjcx query;
    query.resize(1180, 700);
    query.show();
    ui::settle();
    query.dateRange->setRange(QDate::currentDate().addDays(-1), QDate::currentDate());
    click(query.views->rbHzb);
    ASSERT_EQ(query.views->view(), QueryViews::Summary);
    const Rows goods = query.views->gridHzb->visibleRows();
    // Sale and return fall together into one row per goods: 6 - 2 = 4 pieces and 60 - 20 = 40.
    ASSERT_EQ(goods.size(), 1);
    EXPECT_EQ(goods[0].text(QStringLiteral("g_sn")), Pencil);
    EXPECT_DOUBLE_EQ(goods[0].num(QStringLiteral("sl")), 4);
    EXPECT_DOUBLE_EQ(goods[0].num(QStringLiteral("zje")), 40);
    // Clicking the goods fills the lower grid with both documents, the sale and the return, not
    // just the sales.
    ui::clickRow(query.views->gridHzb->view(), 0);
    EXPECT_EQ(query.views->gridHzb2->visibleRowCount(), 2);
    EXPECT_GE(rowOf(query.views->gridHzb2, sale), 0);
    EXPECT_GE(rowOf(query.views->gridHzb2, n), 0);
    query.grab().save(buildPath(QStringLiteral("xsdjcx-summary.png")));
}

TEST_F(XsthWindowTest, TheAdvancedSearchFindsCustomersAsTypedAndItsWarehouseStays)
{
    // Chosen for the search text "138": the first has it in the telephone number, the second in
    // the code, and the third nowhere.
    const struct {
        const char *sn, *name, *tele;
    } customers[] = {{"300001", "华联超市", "0755-1381234"},
                     {"300138", "文具店", "020-5550000"},
                     {"300002", "百货公司", "021-6660000"}};
    for (const auto &c : customers)
        db().insert(QStringLiteral("jxc_khxx"), {{QStringLiteral("kh_sn"), QString::fromUtf8(c.sn)},
                                                 {QStringLiteral("kh_name"), QString::fromUtf8(c.name)},
                                                 {QStringLiteral("kh_tele"), QString::fromUtf8(c.tele)},
                                                 {QStringLiteral("kh_forbid"), 0}});
    db().insert(QStringLiteral("jxc_ckxx"), {{QStringLiteral("ck_sn"), QStringLiteral("100002")},
                                             {QStringLiteral("ck_name"), QStringLiteral("二号库")},
                                             {QStringLiteral("ck_asn"), QString()},
                                             {QStringLiteral("ck_default"), 0}});
    // The conditions are stored under this key beyond the life of a window, so leftovers are
    // removed before the first query is built.
    QueryFilters::clear(QStringLiteral("Xsdjcx"));
    auto query = std::make_unique<TF_Xsdjcx>();
    query->resize(1180, 700);
    query->show();
    ui::settle();
    ASSERT_EQ(query->views->gridDjb->visibleRowCount(), 1);
    // Starts at -1 so that a picker that never opened cannot be mistaken for one that found
    // nothing.
    int shown = -1;
    QString picked;
    ui::onNextDialog([&](QDialog *d) {
        auto *search = qobject_cast<TF_Xsth_Search *>(d);
        if (!search)
            return d->reject();
        EXPECT_EQ(search->comCk->itemText(0), QStringLiteral("所有仓库"));
        ui::onNextDialog([&](QDialog *p) {
            auto *picker = qobject_cast<TF_Xsth_Search_KhSele *>(p);
            if (!picker)
                return p->reject();
            EXPECT_FALSE(picker->btnModi->isHidden());
            QTest::keyClicks(picker->tKey, QStringLiteral("138"));
            shown = picker->grid->visibleRowCount();
            ui::pressKey(picker, Qt::Key_F5);
        });
        click(search->btnPartner);
        picked = search->tkh->text();
        // Only the second warehouse, which sold nothing.
        search->comCk->setCurrentIndex(search->comCk->findText(QStringLiteral("二号库")));
        // The picked customer is removed again, leaving the warehouse as the only condition that
        // can empty the list.
        search->tkh->clear();
        ui::pressKey(search, Qt::Key_F5);
    });
    click(query->btn_ChaZhao);
    EXPECT_EQ(shown, 2); // by telephone and by code
    EXPECT_EQ(picked, QStringLiteral("华联超市"));
    EXPECT_EQ(query->views->gridDjb->visibleRowCount(), 0);
    // The warehouse stays for the window opened again.
    query.reset();
    // A new window takes up the stored conditions by itself; no search dialog is opened before the
    // count of zero is checked.
    query = std::make_unique<TF_Xsdjcx>();
    query->show();
    ui::settle();
    EXPECT_EQ(query->views->gridDjb->visibleRowCount(), 0);
    // Only the stored copy is cleared here. The open window goes on with its own conditions, which
    // is why it still shows no rows after Esc.
    QueryFilters::clear(QStringLiteral("Xsdjcx"));
    // Cancelling the dialog (Esc) leaves the conditions as they are.
    ui::onNextDialog([](QDialog *d) { ui::pressKey(d, Qt::Key_Escape); });
    click(query->btn_ChaZhao);
    EXPECT_EQ(query->views->gridDjb->visibleRowCount(), 0);
    // This drops the window's conditions, and the sale is listed again.
    query->btnSearch2Click();
    EXPECT_EQ(query->views->gridDjb->visibleRowCount(), 1);
}

TEST_F(XsthWindowTest, CollectionOpensTheSettlementDialogOnlyOnWhatIsStillOwed)
{
    BillCollectionOn = QStringLiteral("1");
    // A plain dialog under the name the query looks up is enough, since the test is about when it
    // opens and which globals pass through it.
    WindowRegistry::registerWindow(QStringLiteral("Yskgl_Sk"), [](QWidget *parent) { return new QDialog(parent); });
    // Two pencils are worth 20 and 5 was paid back, which leaves 15.
    const QString owed = pendingReturn(2, 5); // 15 still to refund
    ASSERT_TRUE(auditReturn(db(), owed, settings()).ok());
    TF_Xsdjcx query;
    query.resize(1180, 700);
    query.show();
    ui::settle();
    ASSERT_FALSE(query.btn_Sk->isHidden());
    // The sale was paid in full.
    ui::clickRow(query.views->gridDjb->view(), rowOf(query.views->gridDjb, sale));
    clearMessages();
    click(query.btn_Sk);
    EXPECT_EQ(messages(), QStringList{QStringLiteral("该单据不需要收款！")});
    QString asked;
    ui::onNextDialog([&](QDialog *d) {
        // SeleSn tells the dialog which document to settle, and PayAmount brings the settled sum
        // back, negative for a return. Copying SeleSn here is necessary because both globals are
        // emptied once the dialog has closed.
        asked = SeleSn;
        PayAmount = QStringLiteral("-15");
        d->accept();
    });
    ui::clickRow(query.views->gridDjb->view(), rowOf(query.views->gridDjb, owed));
    click(query.btn_Sk);
    EXPECT_EQ(asked, owed);
    EXPECT_TRUE(SeleSn.isEmpty());
    EXPECT_TRUE(PayAmount.isEmpty());
}

TEST_F(XsthWindowTest, TheCustomerPickerChangesTheCurrentCustomerByF9AndListsItChanged)
{
    db().insert(QStringLiteral("jxc_khxx"), {{QStringLiteral("kh_sn"), QStringLiteral("300001")},
                                             {QStringLiteral("kh_name"), QStringLiteral("华联超市")},
                                             {QStringLiteral("kh_tele"), QStringLiteral("0755-1381234")},
                                             {QStringLiteral("kh_forbid"), 0}});
    TF_Xsth_Search search;
    search.show();
    ui::settle();
    QString editing;
    QStringList listedAfter;
    ui::onNextDialog([&](QDialog *p) {
        auto *picker = qobject_cast<TF_Xsth_Search_KhSele *>(p);
        if (!picker)
            return p->reject();
        ASSERT_FALSE(picker->btnModi->isHidden());
        // Makes the new customer the current row, which is the one F9 will edit.
        ASSERT_TRUE(picker->grid->locate(QStringLiteral("kh_sn"), QStringLiteral("300001")));
        ui::onNextDialog([&](QDialog *d) {
            auto *modi = qobject_cast<TF_Khgl_Modi *>(d);
            if (!modi)
                return d->reject();
            editing = modi->kh_name->text();
            // Selects the old name so that the committed text replaces it.
            ui::pressKey(modi->kh_name, Qt::Key_A, Qt::ControlModifier);
            ui::commitText(modi->kh_name, QStringLiteral("华联超市南山店"));
            QTest::keyClick(modi, Qt::Key_F5);
        });
        // F9 comes back after the edit dialog has closed, so the rows read next show what the
        // picker lists after the change.
        ui::pressKey(picker, Qt::Key_F9);
        for (const Row &r : picker->grid->visibleRows())
            listedAfter << r.text(QStringLiteral("kh_name"));
        // The row is located again because the list was reloaded; F5 then takes this customer
        // whatever row the reload left current.
        picker->grid->locate(QStringLiteral("kh_sn"), QStringLiteral("300001"));
        ui::pressKey(picker, Qt::Key_F5);
    });
    click(search.btnPartner);
    EXPECT_EQ(editing, QStringLiteral("华联超市"));
    EXPECT_EQ(db().text(QStringLiteral("select kh_name from jxc_khxx where kh_sn = '300001'")),
              QStringLiteral("华联超市南山店"));
    EXPECT_TRUE(listedAfter.contains(QStringLiteral("华联超市南山店"))); // the list was read again
    EXPECT_EQ(search.tkh->text(), QStringLiteral("华联超市南山店"));
}
