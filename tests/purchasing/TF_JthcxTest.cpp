// "进退货查询" under the offscreen platform, driven by clicks and keys: the three views with
// their lower grids and colours, the advanced search whose warehouse outlives the window,
// cancel-all, and the whole-document return both from the query and from the return window.
#include "ReturnSupport.h"
#include "UiDriver.h"

#include "accounts/TF_LedgerWindows.h"

#include "frame/ListPrint.h"
#include "frame/ListWindow.h"
#include "frame/QueryFilters.h"
#include "frame/QueryViews.h"
#include "common/Session.h"
#include "common/SystemParams.h"
#include "platform/AppHome.h"
#include "platform/Report.h"
#include "platform/WindowRegistry.h"
#include "purchasing/PurchasingModules.h"
#include "purchasing/TF_Cgth.h"
#include "purchasing/TF_Cgth_Zdth_Search.h"
#include "purchasing/TF_Jthcx.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

using namespace purchasing;

namespace {

// Seeds three audited documents straight through the purchasing calls, then lets each test open
// the window on them and work it by clicks and keys. One receipt and the return share a goods, so
// cancelling the one depends on the other, while the second receipt lies in another warehouse and
// can be singled out by the warehouse search. Dialogs are answered by handlers queued before the
// click that opens them, and refusals are read from the collected messages. The tests call open()
// themselves, because settings and rows they change must be in place before the window reads them.
class JthcxWindowTest : public ReturnTest {
protected:
    void SetUp() override
    {
        ReturnTest::SetUp();
        // The advanced search's warehouse outlives the window, so one left by an earlier test
        // would shorten the lists here.
        QueryFilters::clear(QStringLiteral("Jthcx"));
        registerPurchasingWindows();
        // Not the default warehouse, so the receipt below that names no warehouse stays out of it.
        db().insert(QStringLiteral("jxc_ckxx"), {{QStringLiteral("ck_sn"), QStringLiteral("100002")},
                                                 {QStringLiteral("ck_name"), QStringLiteral("二号库")},
                                                 {QStringLiteral("ck_asn"), QString()},
                                                 {QStringLiteral("ck_default"), 0}});
        // 10 pieces come in at 8 and 3 go back further down, which leaves 7 in stock and 24 to be
        // refunded; several tests count on these numbers.
        receive(QStringLiteral("10000001"), 10, 8);
        receive(QStringLiteral("10000002"), 4, 2.5, QStringLiteral("100002"));
        r2 = db().text(QStringLiteral("select j_sn from jxc_jhd order by id desc limit 1"));
        // No order is needed: the table holds two receipts at this point, so leaving out r2 leaves
        // one.
        r1 = db().text(QStringLiteral("select j_sn from jxc_jhd where j_sn <> ? limit 1"), {r2});
        // A refund of 0 keeps the whole 24 open, which gives the return its red amount and
        // something to pay later.
        t1 = pendingReturn(QStringLiteral("10000001"), 3, 8, 0);
        EXPECT_TRUE(auditReturn(db(), t1, returnSettings()).ok());
    }
    // Queued handlers are dropped first so that none is left for the next test, and the window is
    // destroyed before the registry and the base fixture are taken down.
    void TearDown() override
    {
        ui::forgetDialogs();
        window.reset();
        WindowRegistry::clear();
        QueryFilters::clear(QStringLiteral("Jthcx"));
        ReturnTest::TearDown();
    }
    // The new window is constructed before the pointer lets go of an old one, so a test that
    // reopens resets the pointer first.
    void open()
    {
        window = std::make_unique<TF_Jthcx>();
        window->resize(1200, 700);
        window->show();
        ui::settle();
    }
    // Keeps the order of the rows on screen, so a comparison with it checks the sorting as well as
    // the content.
    QStringList listed() const
    {
        QStringList out;
        for (const Row &r : window->views->gridDjb->visibleRows())
            out << r.text(QStringLiteral("djh"));
        return out;
    }
    // A screenshot of the window for looking at, when a folder is named.
    void shot(const char *name)
    {
        const QString dir = qEnvironmentVariable("STORLANE_SHOTS");
        if (!dir.isEmpty())
            window->grab().save(dir + QLatin1Char('/') + QString::fromLatin1(name) + QStringLiteral(".png"));
    }
    // The mouse event is delivered synchronously: when it opens a modal dialog, this returns after
    // the dialog has closed, and what the dialog's handler noted can be checked on the following
    // line.
    void click(QWidget *w)
    {
        QTest::mouseClick(w, Qt::LeftButton);
        ui::settle();
    }

    QString r1, r2, t1;
    std::unique_ptr<TF_Jthcx> window;
};

} // namespace

TEST_F(JthcxWindowTest, ThreeViewsWithLowerGridsFootersAndColours)
{
    // The flag is set by hand before the window opens, so r2 shows as returned without a fourth
    // document in the list.
    db().exec(QStringLiteral("update jxc_jhd set j_th = 1 where j_sn = ?"), {r2});
    open();
    // Receipts come newest first, the return after them; the row numbers used below rest on this
    // order.
    EXPECT_EQ(listed(), (QStringList{r2, r1, t1}));
    ListGrid *list = window->views->gridDjb;
    EXPECT_EQ(list->footerText(QStringLiteral("djh")), QStringLiteral("记录数：3"));
    // The returned receipt's type in red, the return's open refund in red, none in blue.
    const int type = ui::columnOf(list->view(), QStringLiteral("gtype"));
    const int owed = ui::columnOf(list->view(), QStringLiteral("wfje"));
    // A cell without a colour of its own yields an empty variant and hence an invalid QColor,
    // which is how "no colour" is told from black.
    const auto colour = [&](int row, int col) {
        return list->view()->model()->index(row, col).data(Qt::ForegroundRole).value<QColor>();
    };
    EXPECT_EQ(colour(0, type), QColor(Qt::red));
    EXPECT_FALSE(colour(1, type).isValid());
    EXPECT_EQ(colour(2, owed), QColor(Qt::red));
    // The lower grid follows the clicked document.
    ui::clickRow(list->view(), 1);
    EXPECT_EQ(window->views->gridDjb2->visibleRows().first().text(QStringLiteral("gl_djh")), r1);
    EXPECT_TRUE(window->ghsname->text().startsWith(r1));
    shot("jthcx-djb");
    // The list prints through its shipped template, its rows under the template's dataset.
    QDir().mkpath(AppHome::path(QStringLiteral("report")));
    // The copy needs the folder made just before, since QFile::copy creates none, and the template
    // has to lie there before the report is prepared.
    QFile::copy(sourcePath(QStringLiteral("resources/report/jthcxdjb.json")),
                AppHome::path(QStringLiteral("report/jthcxdjb.json")));
    report::Report rep;
    ASSERT_TRUE(ListKit::prepareListReport(rep, *list, QStringLiteral("jthcxdjb.fr3")));
    rep.setDataset(QStringLiteral("jthcxdjb"), ListKit::datasetOfRows(list->visibleRows()));
    const QString shots = qEnvironmentVariable("STORLANE_SHOTS");
    const QString pdf = (shots.isEmpty() ? AppHome::path(QString()) : shots) + QStringLiteral("/jthcxdjb.pdf");
    EXPECT_TRUE(rep.exportPdf(pdf));
    // The size floor catches a file that was created but got no page content.
    EXPECT_GT(QFileInfo(pdf).size(), 1000);

    click(window->views->rbHzb);
    ListGrid *summary = window->views->gridHzb;
    // The three documents cover two goods: the receipt and the return of the same goods fall into
    // one row.
    ASSERT_EQ(summary->visibleRowCount(), 2);
    // 10 received less 3 returned.
    EXPECT_DOUBLE_EQ(summary->visibleRows().first().num(QStringLiteral("sl")), 7);
    EXPECT_EQ(window->views->gridHzb2->visibleRowCount(), 2); // the receipt and the return of the goods
    EXPECT_EQ(window->gname->text(), QStringLiteral("铅笔"));
    shot("jthcx-hzb");

    click(window->views->rbMxb);
    // One row per line of goods, and the three documents have one line each.
    EXPECT_EQ(window->views->gridMxb->visibleRowCount(), 3);
    EXPECT_EQ(window->views->gridMxb->footerText(QStringLiteral("gl_djh")), QStringLiteral("记录数：3"));
    shot("jthcx-mxb");

    // "数据过滤" → "退货单" in the detail view; the cancel of one outside the list is refused.
    ASSERT_TRUE(ui::pickPopupEntry(window->btnFilter, QStringLiteral("退货单(Y)")));
    EXPECT_EQ(window->views->gridMxb->visibleRowCount(), 1);
    clearMessages();
    click(window->btn_UnChk);
    EXPECT_EQ(messages(), QStringList{QStringLiteral("取消审核操作只能在“单据表”进行。")});
}

// The choice is made in one window and must still narrow the list of the next one, until another
// search replaces it.
TEST_F(JthcxWindowTest, AdvancedSearchWarehouseStaysAfterTheWindowIsReopened)
{
    open();
    ui::onNextDialog([](QDialog *d) {
        auto *search = qobject_cast<TF_Cgth_Zdth_Search *>(d);
        // An unexpected dialog is rejected rather than left open, because the click that opened it
        // would otherwise not return.
        if (!search)
            return d->reject();
        search->comCk->setCurrentIndex(search->comCk->findText(QStringLiteral("二号库")));
        ui::pressKey(search, Qt::Key_F5);
    });
    click(window->btn_ChaZhao);
    // r1 and its return belong to the default warehouse, so the second receipt remains alone.
    EXPECT_EQ(listed(), QStringList{r2});
    window.reset();
    open();
    EXPECT_EQ(listed(), QStringList{r2});
    // The next advanced search with "所有仓库" lifts it.
    ui::onNextDialog([](QDialog *d) { ui::pressKey(d, Qt::Key_F5); });
    click(window->btn_ChaZhao);
    EXPECT_EQ(listed(), (QStringList{r2, r1, t1}));
}

// One dialog opens from another here: the window's click opens the search, whose button opens the
// supplier picker. The typed 8888 lies in the middle of 0755-88886666, so a match on the beginning
// of the number would not find it.
TEST_F(JthcxWindowTest, TheSupplierPickerFindsBySomeDigitsOfTheTelephone)
{
    db().insert(QStringLiteral("jxc_ghsxx"), {{QStringLiteral("ghs_sn"), QStringLiteral("100002")},
                                              {QStringLiteral("ghs_name"), QStringLiteral("文具批发")},
                                              {QStringLiteral("ghs_tele"), QStringLiteral("0755-88886666")},
                                              {QStringLiteral("ghs_forbid"), 0},
                                              {QStringLiteral("ghs_default"), 0}});
    open();
    QString picked;
    // Starts at a value that no row count can have, so a picker that never opened fails the check
    // instead of passing as an empty list.
    int shown = -1;
    ui::onNextDialog([&](QDialog *d) {
        auto *search = qobject_cast<TF_Cgth_Zdth_Search *>(d);
        if (!search)
            return d->reject();
        // Queued from inside the outer handler, before the button is clicked, so it meets the
        // picker and not the search dialog.
        ui::onNextDialog([&](QDialog *picker) {
            auto *key = picker->findChild<QLineEdit *>();
            QTest::keyClicks(key, QStringLiteral("8888"));
            shown = picker->findChild<QTableView *>()->model()->rowCount();
            ui::pressKey(picker, Qt::Key_F5);
        });
        click(search->btnGhs);
        picked = search->tghs->text();
        ui::pressKey(search, Qt::Key_F5);
    });
    click(window->btn_ChaZhao);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(picked, QStringLiteral("文具批发"));
    EXPECT_TRUE(listed().isEmpty()); // that supplier supplied nothing yet
}

// Of the three documents, r2 and the return can be cancelled. Taking back r1 would remove 10
// pieces while 7 are in stock, so it is refused and stays as the single row.
TEST_F(JthcxWindowTest, CancelAllByClickShowsTheCountsAndEmptiesTheList)
{
    open();
    clearMessages();
    click(window->btn_UnChkAll);
    ASSERT_FALSE(messages().isEmpty());
    // The first receipt cannot go while the return of its goods still holds: refused by stock.
    EXPECT_TRUE(messages().last().startsWith(QStringLiteral("取消审核完成，共 3 个单据，\r\n\r\n取消审核 2 个单据，")));
    EXPECT_EQ(listed(), QStringList{r1});
    // The cancelled return is not deleted but goes back to status 0, which also takes it off this
    // list.
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_thd where th_status = 0")), 1);
}

// Both ways to the same result: the query opens a return window filled from the selected receipt,
// or the return window opens the query and takes the receipt chosen there. The first way saves;
// the second stops at the filled window to check the refusal.
TEST_F(JthcxWindowTest, WholeDocumentReturnFromTheQueryAndFromTheReturnWindow)
{
    open();
    ui::clickRow(window->views->gridDjb->view(), 0); // r2
    QString saved;
    ui::onNextDialog([&](QDialog *d) {
        auto *ret = qobject_cast<TF_Cgth *>(d);
        if (!ret)
            return d->reject();
        EXPECT_EQ(ret->cxGridView->rowCount(), 1);
        EXPECT_EQ(ret->tghs->text(), QStringLiteral("普通供货商"));
        EXPECT_FALSE(ret->comCk->isEnabled());
        // Noted while the dialog is alive, since the checks after the click can no longer reach
        // it.
        saved = ret->billNo();
        ui::pressKey(ret, Qt::Key_F5); // save
        ret->reject();
    });
    click(window->btn_Zdth);
    ASSERT_FALSE(saved.isEmpty());
    // Saving marks the receipt as returned, and the next check finds the return's line pointing
    // back at it; the mark is what the second attempt runs into.
    EXPECT_EQ(db().number(QStringLiteral("select j_th from jxc_jhd where j_sn = ?"), {r2}), 1);
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_thsp where gl_djh2 = ?"), {r2}), 1);
    // A second time is refused; a return is refused.
    ui::clickRow(window->views->gridDjb->view(), 0);
    clearMessages();
    click(window->btn_Zdth);
    ui::clickRow(window->views->gridDjb->view(), 2);
    click(window->btn_Zdth);
    // Both refusals are collected in the order of the clicks. Row 2 is still t1, so the return
    // just saved, not yet audited, has not shifted the list.
    EXPECT_EQ(messages(),
              (QStringList{QStringLiteral("该单据已经进行过整单退货，不能重复退货！"),
                           QStringLiteral("单据") + t1 + QStringLiteral("不能退货，只有“CJ”开头的单据才能退货！")}));
    window.reset();
    receive(QStringLiteral("10000003"), 2, 4);
    // The highest id is the receipt just made, which also puts it on row 0 of the query opened
    // below.
    const QString r3 = db().text(QStringLiteral("select j_sn from jxc_jhd order by id desc limit 1"));

    // From the return window: the query in return mode fills it.
    TF_Cgth ret;
    ret.resize(1180, 700);
    ret.show();
    ui::settle();
    ui::onNextDialog([&](QDialog *d) {
        auto *query = qobject_cast<TF_Jthcx *>(d);
        if (!query)
            return d->reject();
        ui::clickRow(query->views->gridDjb->view(), 0); // r3, not returned yet
        ui::clickButton(query, QStringLiteral("整单退货"));
    });
    ui::clickButton(&ret, QStringLiteral("整单退货"));
    EXPECT_EQ(ret.cxGridView->rowCount(), 1);
    // The global carries the number of the chosen receipt from the query to the return window.
    EXPECT_EQ(ReturnSourceBillNo, r3);
    // With lines keyed the return window refuses another whole-document return.
    clearMessages();
    ui::clickButton(&ret, QStringLiteral("整单退货"));
    EXPECT_EQ(messages(), QStringList{QStringLiteral("请先保存本次的退货单据！")});
    ui::forgetDialogs();
    // The line is still unsaved, so a question asked on closing gets a no.
    answerQuestions(false);
    ret.close();
}

// A receipt due 30.50 and paid 10 returned as a whole: the return proposes the 10 paid as
// its refund, from the query and from the return window alike, and saves it; a line
// changed afterwards makes the refund follow the amount due again.
TEST_F(JthcxWindowTest, WholeDocumentReturnKeepsTheReceiptsPaidAmount)
{
    PurchasePaidDefault = QStringLiteral("0"); // the refund follows the amount due
    // Due is 5 × 4.1 + 4 × 2.5 = 30.50, of which 10 is paid and 20.50 stays owed. The lines are
    // keyed under the number before the receipt is saved, and the audit puts the goods into stock
    // so that they can be returned.
    const auto paidReceipt = [this] {
        const QString n = newNumber();
        key(n, QStringLiteral("10000003"), 5, 4.1);
        key(n, QStringLiteral("10000002"), 4, 2.5);
        purchasing::saveReceipt(db(), header(n, 10, 1), settings()); // the rest owed
        EXPECT_TRUE(purchasing::auditReceipt(db(), n, settings()).ok);
        return n;
    };
    const QString r3 = paidReceipt();
    open();
    // Looks the row up by number because the list also holds the fixture's documents; -1 means not
    // listed, which is asserted before the click.
    const auto rowOf = [this](const QString &number) {
        const Rows rows = window->views->gridDjb->visibleRows();
        for (int i = 0; i < rows.size(); ++i)
            if (rows.at(i).text(QStringLiteral("djh")) == number)
                return i;
        return -1;
    };
    ASSERT_GE(rowOf(r3), 0);
    ui::clickRow(window->views->gridDjb->view(), rowOf(r3));
    QString saved;
    ui::onNextDialog([&](QDialog *d) {
        auto *ret = qobject_cast<TF_Cgth *>(d);
        if (!ret)
            return d->reject();
        EXPECT_DOUBLE_EQ(ret->tyfje->text().toDouble(), 30.5);
        EXPECT_DOUBLE_EQ(ret->tsfje->text().toDouble(), 10);
        saved = ret->billNo();
        ui::pressKey(ret, Qt::Key_F5);
        ret->reject();
    });
    click(window->btn_Zdth);
    ASSERT_FALSE(saved.isEmpty());
    // The window shows the amounts as positive numbers, while a return is stored with negative
    // ones: 10 becomes -10 and 30.50 becomes -30.50.
    EXPECT_DOUBLE_EQ(db().number(QStringLiteral("select th_sfje from jxc_thd where gl_djh = ?"), {saved}), -10);
    EXPECT_DOUBLE_EQ(db().number(QStringLiteral("select th_yfje from jxc_thd where gl_djh = ?"), {saved}), -30.5);
    window.reset();

    // From the return window in return mode, then one line deleted.
    const QString r4 = paidReceipt();
    TF_Cgth ret;
    ret.resize(1180, 700);
    ret.show();
    ui::settle();
    ui::onNextDialog([&](QDialog *d) {
        auto *query = qobject_cast<TF_Jthcx *>(d);
        if (!query)
            return d->reject();
        const Rows rows = query->views->gridDjb->visibleRows();
        for (int i = 0; i < rows.size(); ++i)
            if (rows.at(i).text(QStringLiteral("djh")) == r4)
                ui::clickRow(query->views->gridDjb->view(), i);
        ui::clickButton(query, QStringLiteral("整单退货"));
    });
    ui::clickButton(&ret, QStringLiteral("整单退货"));
    ASSERT_EQ(ret.cxGridView->rowCount(), 2);
    EXPECT_DOUBLE_EQ(ret.tyfje->text().toDouble(), 30.5);
    EXPECT_DOUBLE_EQ(ret.tsfje->text().toDouble(), 10);
    // The second line keyed, 4 × 2.5; without it 5 × 4.1 = 20.50 is left.
    ui::clickRow(ret.cxGridView->view(), 1); // the rubbers, 10.00
    answerQuestions(true);
    ui::clickButton(&ret, QStringLiteral("删除"));
    ASSERT_EQ(ret.cxGridView->rowCount(), 1);
    EXPECT_DOUBLE_EQ(ret.tyfje->text().toDouble(), 20.5);
    // No longer the 10 taken over from the receipt: after the change the refund equals the new
    // amount due.
    EXPECT_DOUBLE_EQ(ret.tsfje->text().toDouble(), 20.5);
    ui::forgetDialogs();
    answerQuestions(false);
    ret.close();
}

// The list's order is not relied on here: rows are found by number. The steps build on each other,
// as the return paid in the middle is the settled document refused afterwards.
TEST_F(JthcxWindowTest, PaysAnOwedDocumentFromTheListAndRefusesASettledOne)
{
    registerLedgerWindows();
    // Set before the window is built, since the button, the column and the menu entry are checked
    // right after opening.
    BillPaymentOn = QStringLiteral("1");
    open();
    ASSERT_FALSE(window->btn_Fukuan->isHidden());
    ListGrid *list = window->views->gridDjb;
    EXPECT_FALSE(list->view()->isColumnHidden(ui::columnOf(list->view(), QStringLiteral("hkje"))));
    EXPECT_TRUE(window->payItem->isEnabled());

    // The receipt was paid in full when it was saved.
    ui::clickRow(list->view(), int(listed().indexOf(r1)));
    clearMessages();
    // Stays false when the refusal comes first; a message alone would not prove that no dialog
    // followed it.
    bool opened = false;
    ui::onNextDialog([&opened](QDialog *d) {
        opened = true;
        d->reject();
    });
    click(window->btn_Fukuan);
    EXPECT_EQ(messages(), QStringList{QStringLiteral("该单据不需要付款！")});
    EXPECT_FALSE(opened);
    // The handler above was never used and would otherwise catch the payment dialog opened next.
    ui::forgetDialogs();

    // The return's refund is still open: its payment, from the list's menu, proposes it and
    // the list read again shows it paid.
    const int row = int(listed().indexOf(t1));
    QString proposed, shownNumber;
    ui::onNextDialog([&](QDialog *d) {
        auto *pay = qobject_cast<TF_Yfkgl_Fk *>(d);
        ASSERT_NE(pay, nullptr);
        shownNumber = pay->lblNo->text();
        proposed = pay->edtAmount->text();
        pay->comAccount->setCurrentIndex(pay->comAccount->findText(QStringLiteral("现金")));
        ui::pressKey(pay, Qt::Key_F5);
    });
    ASSERT_TRUE(ui::pickRightClickEntry(list->view(), row, QStringLiteral("单据付款(Z)")));
    EXPECT_EQ(shownNumber, t1);
    EXPECT_EQ(proposed, QStringLiteral("-24.00"));
    // 3 × 8 = 24, negative because the money comes back from the supplier.
    EXPECT_DOUBLE_EQ(db().number(QStringLiteral("select th_hkje from jxc_thd where gl_djh = ?"), {t1}), -24);
    ASSERT_EQ(list->query()->field(QStringLiteral("djh")), t1); // still on the paid document
    EXPECT_DOUBLE_EQ(list->query()->current().num(QStringLiteral("hkje")), -24);
    // Due -24, refunded 0 at saving, -24 paid later: nothing remains.
    EXPECT_DOUBLE_EQ(list->query()->current().num(QStringLiteral("wfje")), 0);
    shot("jthcx-payment");

    // Paid now: a second payment is refused; outside the list nothing is paid.
    clearMessages();
    click(window->btn_Fukuan);
    EXPECT_EQ(messages(), QStringList{QStringLiteral("该单据不需要付款！")});
    click(window->views->rbHzb);
    clearMessages();
    click(window->btn_Fukuan);
    EXPECT_EQ(messages(), QStringList{QStringLiteral("付款只能在“单据表”进行！")});
}

TEST_F(JthcxWindowTest, PaymentStaysHiddenWithoutTheSettingOrTheRight)
{
    registerLedgerWindows();
    // Runs the same checks with one condition missing at a time. The window is dropped at the end
    // so that the next run builds it anew under the changed setting or right.
    const auto check = [this](const char *setting, bool withRight) {
        SCOPED_TRACE(setting);
        BillPaymentOn = QString::fromLatin1(setting);
        if (!withRight)
            db().exec(QStringLiteral("update jxc_role set wlzk = '111100000000000'"));
        open();
        ListGrid *list = window->views->gridDjb;
        EXPECT_TRUE(window->btn_Fukuan->isHidden());
        EXPECT_TRUE(list->view()->isColumnHidden(ui::columnOf(list->view(), QStringLiteral("hkje"))));
        EXPECT_FALSE(window->payItem->isEnabled());
        EXPECT_FALSE(ui::pickRightClickEntry(list->view(), 0, QStringLiteral("单据付款(Z)")));
        window.reset();
    };
    check("0", true);
    // Comes last because the update of the role stays in the database for the rest of the test.
    check("1", false);
}
