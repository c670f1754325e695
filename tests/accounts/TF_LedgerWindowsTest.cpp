// The ledger windows driven as an operator does: paying a purchase return from the payable
// ledger's document view, the refusals of "采购付款", the views and check boxes, and the
// recalculation through its dialog.
#include "AccountsFixture.h"

#include "UiDriver.h"
#include "accounts/TF_AccountWindows.h"
#include "accounts/TF_LedgerWindows.h"
#include "common/Accounts.h"
#include "common/Session.h"
#include "common/SystemParams.h"
#include "frame/DateRange.h"
#include "frame/ListWindow.h"
#include "frame/QueryViews.h"
#include "platform/AppHome.h"
#include "platform/Clock.h"
#include "platform/ReportPreview.h"
#include "platform/WindowRegistry.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

// The open return of the tests: -100 due with -20 already refunded, so -80 is still to settle. The
// second return that returns() writes next to it has nothing open.
const QString ReturnNo = QStringLiteral("CT25030110001");

// Each test seeds ledger rows and documents straight into the database, opens a window through the
// registry and works it with simulated clicks and keys. Dialogs run modally inside the click that
// opens them, so the handler that checks and closes a dialog has to be queued with
// ui::onNextDialog before that click.
class LedgerWindowTest : public AccountsTest {
protected:
    void SetUp() override
    {
        AccountsTest::SetUp();
        // The fixed day shows up in expected values: the payment number FK25032010001, the payment
        // date in the document's note and the date range 2025-03-01 to 2025-03-20. Moving it means
        // changing those as well.
        Clock::setToday(QDate(2025, 3, 20));
        registerAccountsWindows();
        // The payable window shows its payment button under this setting. One test switches it to
        // "0", so it is set again for each test.
        BillPaymentOn = QStringLiteral("1");
    }
    void TearDown() override
    {
        // A handler that no dialog used up would otherwise stay queued and take the first dialog
        // of the next test.
        ui::forgetDialogs();
        Clock::setToday(QDate());
        AccountsTest::TearDown();
    }

    // An entry of the account of partner 100002 by the default handler, its balances re-run.
    void entry(const QString &type, const QString &date, const QString &billNo, const QString &kind,
               const QString &kindText, double due, double paid)
    {
        AccountRow r;
        r.partnerSn = QStringLiteral("100002");
        r.type = type;
        r.date = date;
        r.billNo = billNo;
        r.kindCode = kind;
        r.kindText = kindText;
        r.due = due;
        r.paid = paid;
        r.handlerSn = QStringLiteral("100001");
        // The row has to be stored before the balances are re-run. The run starts at 2000-01-01,
        // before any date used here, so entries may be added out of date order, as the February
        // entry added after the March ones is.
        AddAccountRow(db(), r);
        RecalcBalances(db(), r.partnerSn, type, QStringLiteral("2000-01-01"));
    }

    // A posted purchase return of 100 with 20 refunded, and a paid-up one.
    void returns()
    {
        // Amounts of a return are negative, and the open amount is due less paid: -100 - (-20) =
        // -80 for the first one, -100 - (-100) = 0 for the second.
        for (const auto &[number, paid] : {std::pair{ReturnNo, -20.0}, std::pair{QStringLiteral("CT25030210001"), -100.0}}) {
            db().insert(QStringLiteral("jxc_thd"), {{"gl_djh", number},
                                                    {"ghs_sn", QStringLiteral("100002")},
                                                    {"th_thrq", QStringLiteral("2025-03-01")},
                                                    {"th_yfje", -100.0},
                                                    {"th_sfje", paid},
                                                    {"th_hkje", 0.0},
                                                    {"u_sn", QStringLiteral("100001")},
                                                    {"th_kmmc", QStringLiteral("现金")}});
            // The ledger row repeats number, due and paid of the document, since the tests look at
            // both sides. The different dates fix the order of the two rows, and their running
            // balances come to -80 and -80.
            entry(QStringLiteral("ghs"), number == ReturnNo ? QStringLiteral("2025-03-01") : QStringLiteral("2025-03-02"),
                  number, QStringLiteral("CT"), QStringLiteral("采购退货单"), -100, paid);
        }
    }

    TF_Yfkgl *openPayable()
    {
        // The cast is unchecked and relies on registerAccountsWindows() in SetUp having registered
        // this name with this type. Rows are best seeded before the call, so that the first load
        // already finds them.
        auto *w = static_cast<TF_Yfkgl *>(WindowRegistry::instance(QStringLiteral("Yfkgl")));
        w->show();
        ui::settle();
        return w;
    }
    int rowOf(ListGrid *grid, const QString &number)
    {
        // The index counts the visible rows, which is also how ui::clickRow addresses them. It is
        // -1 for a number not in the list, and it is looked up anew for each click because a
        // payment reloads the list.
        const Rows rows = grid->visibleRows();
        for (int i = 0; i < rows.size(); ++i)
            if (rows.at(i).text("gl_djh") == number)
                return i;
        return -1;
    }
};

// Pays the open return through button and dialog, then follows the amount into the payment
// document, the return's own row and the reloaded list.
TEST_F(LedgerWindowTest, PurchaseReturnIsPaidFromTheDocumentView)
{
    returns();
    auto *w = openPayable();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("应付款管理"));
    EXPECT_FALSE(w->btnPay->isHidden());
    EXPECT_TRUE(w->chkAll->isHidden());
    ListGrid *grid = w->views->gridDjb;
    ASSERT_EQ(grid->visibleRowCount(), 2);
    // A closing balance that is not 0 is drawn red.
    const int kljje = ui::columnOf(grid->view(), QStringLiteral("k_ljje"));
    // Row 0 is the open return of 1 March, whose running balance is -80.
    EXPECT_EQ(grid->view()->model()->index(0, kljje).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));

    // The paid-up return is refused.
    ui::clickRow(grid->view(), rowOf(grid, QStringLiteral("CT25030210001")));
    // Due and paid are both -100, so the refusal comes before any dialog and no handler is queued
    // for it.
    ui::clickButton(w, QStringLiteral("采购付款"));
    EXPECT_EQ(Messages::lastText(), QStringLiteral("该单据不欠款，不需要付款！"));

    ui::clickRow(grid->view(), rowOf(grid, ReturnNo));
    // The checks inside the handler would be skipped silently if no dialog came up, so the flag is
    // tested after the click.
    bool shown = false;
    ui::onNextDialog([&](QDialog *d) {
        shown = true;
        auto *dlg = static_cast<TF_Yfkgl_Fk *>(d);
        EXPECT_EQ(dlg->windowTitle(), QStringLiteral("单据付款"));
        EXPECT_EQ(dlg->lblNo->text(), ReturnNo);
        EXPECT_EQ(dlg->lblName->text(), QStringLiteral("华联供货"));
        // The proposal is the open amount, -100 - (-20) = -80, and not the full -100.
        EXPECT_EQ(dlg->edtAmount->text(), QStringLiteral("-80.00"));
        // The account is the one named in the return's th_kmmc.
        EXPECT_EQ(dlg->comAccount->currentText(), QStringLiteral("现金"));
        EXPECT_EQ(dlg->comHandler->currentText(), QStringLiteral("默认员工"));
        EXPECT_TRUE(dlg->dateEdit->isEnabled()); // the role may change the date
        // F5 saves the dialog with its proposed values unchanged.
        ui::pressKey(dlg, Qt::Key_F5);
    });
    ui::clickButton(w, QStringLiteral("采购付款"));
    EXPECT_TRUE(shown);
    // One payment document is written, and gl_djh2 ties it to the return.
    EXPECT_EQ(fields("select k_sfje, k_djtxt, gl_djh2, k_check from jxc_ysyfk_dj"),
              QStringLiteral("-80/单据付款/CT25030110001/0"));
    // The later payment is kept in th_hkje: -20 refunded at first and -80 now make up the -100
    // due.
    EXPECT_EQ(num("select th_hkje from jxc_thd where gl_djh = ?", {ReturnNo}), -80);
    EXPECT_TRUE(text("select th_note from jxc_thd where gl_djh = ?", {ReturnNo})
                    .startsWith(QStringLiteral("  付款:FK25032010001金额:-80，付款日期：2025-03-20")));
    // The ledger leaves no amount behind in this global, unlike the call with a number in SeleSn
    // in the last test, which hands the saved amount back through it.
    EXPECT_TRUE(PayAmount.isEmpty());
    EXPECT_EQ(grid->query()->field(QStringLiteral("gl_djh")), ReturnNo); // the list was read again
}

TEST_F(LedgerWindowTest, PaymentIsOnlyForPurchaseDocumentsInTheDocumentView)
{
    returns();
    const QString yf = QStringLiteral("YF25030310001");
    // This entry has 30 open, so it is refused for its kind and not for a lack of debt.
    entry(QStringLiteral("ghs"), QStringLiteral("2025-03-03"), yf, QStringLiteral("YF"), QStringLiteral("增加应付款"), 30, 0);
    auto *w = openPayable();
    ListGrid *grid = w->views->gridDjb;
    ASSERT_EQ(grid->visibleRowCount(), 3);
    ui::clickRow(grid->view(), rowOf(grid, yf));
    // The context menu does not let the entry be picked on such a row, while the button stays
    // clickable and answers with a message.
    EXPECT_FALSE(ui::pickRightClickEntry(grid->view(), rowOf(grid, yf), QStringLiteral("单据付款(Z)")));
    ui::clickButton(w, QStringLiteral("采购付款"));
    EXPECT_EQ(Messages::lastText(), QStringLiteral("只能对采购单或采购退货单进行付款！"));

    QTest::mouseClick(w->views->rbHzb, Qt::LeftButton);
    // The check box that the document view hides appears in the summary view.
    EXPECT_FALSE(w->chkAll->isHidden());
    // The three entries belong to the same partner and fold into one row.
    ASSERT_EQ(w->views->gridHzb->visibleRowCount(), 1);
    EXPECT_EQ(w->views->gridHzb->query()->field(QStringLiteral("wfje")).toDouble(), -50); // -80 + 0 + 30
    ui::clickButton(w, QStringLiteral("采购付款"));
    EXPECT_EQ(Messages::lastText(), QStringLiteral("付款只能在“单据表”进行！"));
    // Neither refusal may leave a payment document behind.
    EXPECT_EQ(num("select count(*) from jxc_ysyfk_dj"), 0);

    // Without the setting the button is hidden.
    BillPaymentOn = QStringLiteral("0");
    // The changed setting takes effect when the window is shown, so it is hidden and shown again.
    w->hide();
    w->show();
    ui::settle();
    EXPECT_TRUE(w->btnPay->isHidden());
}

// Spoils the stored balances and expects the recalculation to restore them in the ledger rows, in
// the supplier's own balance and in the open window.
TEST_F(LedgerWindowTest, RecalculationThroughItsDialogRepairsTheBalances)
{
    returns();
    // Each running balance becomes 5, a value that neither row can have, so a row passed over by
    // the repair would stand out.
    db().exec(QStringLiteral("update jxc_ysyfk set k_ljje = 5"));
    auto *w = openPayable();
    // With the range set to all dates, the dialog offers 2000-01-01 as its start, which covers
    // both returns.
    ASSERT_TRUE(ui::pickPopupEntry(w->dateRange->btnPreset, QStringLiteral("所有时间(A)")));
    ui::settle();
    bool shown = false;
    ui::onNextDialog([&](QDialog *d) {
        shown = true;
        EXPECT_EQ(d->windowTitle(), QStringLiteral("重新计算应付款"));
        // No supplier was picked in the window, so the run is for all of them.
        EXPECT_EQ(static_cast<LedgerRecalcDialog *>(d)->lblAccount->text(), QStringLiteral("所有供货商"));
        EXPECT_EQ(static_cast<LedgerRecalcDialog *>(d)->lblDate->text(), QStringLiteral("2000-01-01"));
        ui::clickButton(d, QStringLiteral("确定(F5)"));
    });
    ui::clickButton(w, QStringLiteral("重新计算"));
    EXPECT_TRUE(shown);
    // The question comes before the run and the completion message after it, so the question is
    // looked for in the whole list of messages and not as the last one.
    EXPECT_TRUE(messages().contains(QStringLiteral("重新计算可能会修改期末应付金额，\r\n\r\n并且不可恢复。现在是否重新计算？")));
    EXPECT_EQ(Messages::lastText(), QStringLiteral("重新计算完成！"));
    // The first row gives -100 - (-20) = -80, and the second adds -100 - (-100) = 0 and stays at
    // -80.
    EXPECT_EQ(joinedRows(db(), "select k_ljje from jxc_ysyfk order by k_rq, id"), QStringLiteral("-80,-80"));
    EXPECT_EQ(num("select ghs_lwje from jxc_ghsxx where ghs_sn = '100002'"), -80);
    // The document view shows the repaired balances at once.
    EXPECT_EQ(w->views->gridDjb->visibleRows().last().num("k_ljje"), -80);
}

TEST_F(LedgerWindowTest, ReceivableLedgerOffersNoCollectionFromItsMenu)
{
    entry(QStringLiteral("kh"), QStringLiteral("2025-03-04"), QStringLiteral("XS25030410001"), QStringLiteral("XS"),
          QStringLiteral("商品销售单"), 60, 0);
    // The detail view takes goods name and quantity from this row, which shares the document
    // number with the ledger entry. The customer's number stands in ghs_sn here too.
    db().insert(QStringLiteral("jxc_goodslist"), {{"gl_flag", QStringLiteral("xs")},
                                                  {"gl_djh", QStringLiteral("XS25030410001")},
                                                  {"gl_kdrq", QStringLiteral("2025-03-04 09:30:00")},
                                                  {"g_sn", QStringLiteral("10010001")},
                                                  {"g_name", QStringLiteral("红茶")},
                                                  {"gl_sl", 3.0},
                                                  {"gl_zje", 60.0},
                                                  {"ghs_sn", QStringLiteral("100002")}});
    auto *w = static_cast<TF_Yskgl *>(WindowRegistry::instance(QStringLiteral("Yskgl")));
    w->show();
    ui::settle();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("应收款管理"));
    // The button is hidden although SetUp turned BillPaymentOn on, so in this ledger the setting
    // does not bring it up.
    EXPECT_TRUE(w->btnPay->isHidden());
    ASSERT_EQ(w->views->gridDjb->visibleRowCount(), 1);
    EXPECT_FALSE(ui::pickRightClickEntry(w->views->gridDjb->view(), 0, QStringLiteral("单据收款(Z)")));
    QTest::mouseClick(w->views->rbMxb, Qt::LeftButton);
    EXPECT_TRUE(w->chkZero->isHidden());
    QStringList rows;
    for (const Row &r : w->views->gridMxb->visibleRows())
        rows << r.text("djlx") + '|' + r.text("g_name") + '|' + r.text("gl_zje");
    // The sale's goods line comes first, then the closing line, which has no goods name and so
    // leaves an empty middle part.
    EXPECT_EQ(rows, QStringList({"商品销售|红茶|60", "期末应收||60"}));
    // The footer sums the quantities: 3 from the goods line and nothing from the closing line.
    EXPECT_EQ(w->views->gridMxb->footerText(QStringLiteral("gl_sl")), QStringLiteral("3.00"));
}

TEST_F(LedgerWindowTest, ViewDocumentPreviewsReceiptsAfterTheStyleChoiceAndReturnsAtOnce)
{
    returns();
    db().insert(QStringLiteral("jxc_jhd"), {{"j_sn", QStringLiteral("CJ25030510001")},
                                            {"ghs_sn", QStringLiteral("100002")},
                                            {"ck_sn", QStringLiteral("100001")},
                                            {"u_sn", QStringLiteral("100001")},
                                            {"j_jhrq", QStringLiteral("2025-03-05")},
                                            {"j_yfje", 40.0},
                                            {"j_sfje", 40.0}});
    const QString cj = QStringLiteral("CJ25030510001");
    // The purchase is fully paid, 40 against 40; viewing a document does not depend on an open
    // amount.
    entry(QStringLiteral("ghs"), QStringLiteral("2025-03-05"), cj, QStringLiteral("CJ"), QStringLiteral("采购进货单"), 40, 40);
    // An earlier registration: the document view opens with a row without number.
    entry(QStringLiteral("ghs"), QStringLiteral("2025-02-01"), QStringLiteral("YF25020110001"), QStringLiteral("YF"),
          QStringLiteral("增加应付款"), 40, 0);
    QStringList styles;
    // A bare dialog stands in for the style choice and notes on closing which style flag it was
    // asked for, so the test can tell whether the choice was offered and for which report.
    WindowRegistry::registerWindow(QStringLiteral("PrinSele"), [&styles](QWidget *parent) {
        auto *d = new QDialog(parent);
        QObject::connect(d, &QDialog::finished, d, [&styles] { styles << PrintStyleFlag; });
        return d;
    });
    ChoosePurchasePrintStyle = QStringLiteral("1");
    // QFile::copy does not create directories, so the target folder has to exist before the
    // templates are copied.
    QDir().mkpath(AppHome::path(QStringLiteral("report")));
    for (const char *t : {"cgjh.json", "cgth.json", "cgth2.json"})
        QFile::copy(sourcePath(QStringLiteral("resources/report/") + QString::fromLatin1(t)),
                    AppHome::path(QStringLiteral("report/") + QString::fromLatin1(t)));
    auto *w = openPayable();
    ListGrid *grid = w->views->gridDjb;
    QStringList previewed;
    // A queued handler serves a single dialog. If the style choice comes first, a second handler
    // is queued for the preview before the choice is closed, because the preview opens right after
    // it. Rejecting the choice does not stop the preview.
    const auto previewNext = [&previewed] {
        ui::onNextDialog([&previewed](QDialog *d) {
            if (!qobject_cast<report::ReportPreview *>(d)) { // the style choice comes first
                ui::onNextDialog([&previewed](QDialog *preview) {
                    previewed << QString::number(qobject_cast<report::ReportPreview *>(preview)->pageCount());
                    preview->reject();
                });
                return d->reject();
            }
            previewed << QString::number(static_cast<report::ReportPreview *>(d)->pageCount());
            d->reject();
        });
    };
    previewNext();
    ui::clickRow(grid->view(), rowOf(grid, cj));
    ui::clickButton(w, QStringLiteral("查看单据"));
    ui::settle();
    // The purchase asks for the style once and then previews a single page.
    EXPECT_EQ(styles, QStringList{QStringLiteral("cgjh")});
    EXPECT_EQ(previewed, QStringList{QStringLiteral("1")});
    previewNext();
    ui::clickRow(grid->view(), rowOf(grid, ReturnNo));
    ui::clickButton(w, QStringLiteral("查看单据"));
    ui::settle();
    // The return goes straight to its preview, so the list of styles does not grow.
    EXPECT_EQ(styles.size(), 1);
    EXPECT_EQ(previewed, QStringList({QStringLiteral("1"), QStringLiteral("1")}));
    ui::forgetDialogs();
    // The opening row has no number: nothing is shown.
    ui::clickRow(grid->view(), 0);
    // Makes sure that the clicked row really is the opening row; otherwise the check below would
    // prove nothing.
    ASSERT_TRUE(grid->query()->field(QStringLiteral("gl_djh")).isEmpty());
    ui::clickButton(w, QStringLiteral("查看单据"));
    EXPECT_EQ(previewed.size(), 2);
}

// Printing an empty list gives nothing in the payable ledger but a headed report in the receivable
// one; afterwards the detail view is printed with an entry in it.
TEST_F(LedgerWindowTest, PrintsTheViewShownAndAnEmptyListOnlyInTheReceivableLedger)
{
    QDir().mkpath(AppHome::path(QStringLiteral("report")));
    for (const char *t : {"yskglhzb", "yskglmxb", "yfkmxb"})
        QFile::copy(sourcePath(QStringLiteral("resources/report/%1.json").arg(QLatin1String(t))),
                    AppHome::path(QStringLiteral("report/%1.json").arg(QLatin1String(t))));
    QStringList printed;
    const auto previewNext = [&printed] {
        ui::onNextDialog([&printed](QDialog *d) {
            // The texts of the previewed report are joined into one string, so the checks can
            // search for a heading without knowing its place.
            printed << qobject_cast<report::ReportPreview *>(d)->document().texts().join(QLatin1Char('|'));
            d->reject();
        });
    };
    auto *payable = openPayable();
    // The handler is queued although no preview is expected: should one open, it would be recorded
    // and closed instead of blocking the test.
    previewNext();
    ui::clickButton(payable, QStringLiteral("打印"));
    ui::settle();
    EXPECT_TRUE(printed.isEmpty()); // nothing of an empty payable list
    // The handler was not used and would otherwise still be waiting when the receivable window
    // prints.
    ui::forgetDialogs();
    payable->close();

    auto *w = static_cast<TF_Yskgl *>(WindowRegistry::instance(QStringLiteral("Yskgl")));
    w->show();
    ui::settle();
    QTest::mouseClick(w->views->rbHzb, Qt::LeftButton);
    previewNext();
    ui::clickButton(w, QStringLiteral("打印"));
    ui::settle();
    ASSERT_EQ(printed.size(), 1);
    EXPECT_TRUE(printed.first().contains(QStringLiteral("应收款汇总表")));
    EXPECT_TRUE(printed.first().contains(QStringLiteral("统计日期：2025-03-01 至 2025-03-20")));

    // The entry is added while the window is open; switching to the detail view reads it in.
    entry(QStringLiteral("kh"), QStringLiteral("2025-03-04"), QStringLiteral("YS25030410001"), QStringLiteral("YS"),
          QStringLiteral("增加应收款"), 25, 0);
    QTest::mouseClick(w->views->rbMxb, Qt::LeftButton);
    // One entry makes two rows, since the view ends with a closing line.
    ASSERT_EQ(w->views->gridMxb->visibleRowCount(), 2);
    previewNext();
    ui::clickButton(w, QStringLiteral("打印"));
    ui::settle();
    ASSERT_EQ(printed.size(), 2);
    EXPECT_TRUE(printed.last().contains(QStringLiteral("客户：所有客户")));
    EXPECT_TRUE(printed.last().contains(QStringLiteral("张三丰")));
}

// Runs both settlement dialogs without a ledger window, passing data through globals: SeleSn names
// the document and PayAmount returns the saved amount. The first saves a payment document, the
// second clears the debt without one.
TEST_F(LedgerWindowTest, RegisteredSettlementDialogsCollectASalesReturnAndClearADebt)
{
    returns();
    // Nothing is paid yet, so -50 is open. The account name matches no entry of the dialog's list,
    // which forces the empty choice tested below.
    db().insert(QStringLiteral("jxc_xsthd"), {{"gl_djh", QStringLiteral("XT25030110001")},
                                              {"kh_sn", QStringLiteral("100002")},
                                              {"th_yfje", -50.0},
                                              {"th_sfje", 0.0},
                                              {"th_hkje", 0.0},
                                              {"u_sn", QStringLiteral("100001")},
                                              {"th_kmmc", QStringLiteral("不存在的账户")}});
    // The sales document query's way in: the number in SeleSn, the saved amount out.
    SeleSn = QStringLiteral("XT25030110001");
    // Emptied first, so that a value found afterwards can only come from this dialog.
    PayAmount.clear();
    auto *sk = qobject_cast<QDialog *>(WindowRegistry::instance(QStringLiteral("Yskgl_Sk")));
    ASSERT_NE(sk, nullptr);
    ui::onNextDialog([](QDialog *d) {
        auto *dlg = static_cast<TF_Yskgl_Sk *>(d);
        EXPECT_EQ(dlg->windowTitle(), QStringLiteral("单据收款"));
        EXPECT_EQ(dlg->edtAmount->text(), QStringLiteral("-50.00"));
        EXPECT_EQ(dlg->comAccount->currentIndex(), -1); // the document's account is not in the list
        dlg->edtAmount->selectAll();
        ui::typeText(dlg->edtAmount, QStringLiteral("10"));
        QTest::mouseClick(dlg->chkClear, Qt::LeftButton);
        EXPECT_EQ(dlg->edtAmount->text(), QStringLiteral("-50.00")); // the box proposes the open amount again
        // The second click takes the tick off again, so that F5 saves an ordinary collection and
        // not a clearing; the SK document checked below depends on it.
        QTest::mouseClick(dlg->chkClear, Qt::LeftButton);
        // The refused save leaves the dialog open, so the same handler can choose an account and
        // press F5 again.
        ui::pressKey(dlg, Qt::Key_F5);
        EXPECT_EQ(Messages::lastText(), QStringLiteral("收款账户不能为空！"));
        dlg->comAccount->setCurrentIndex(dlg->comAccount->findText(QStringLiteral("现金")));
        ui::pressKey(dlg, Qt::Key_F5);
    });
    sk->exec();
    // The amount comes back as a plain number, "-50", and not in the "-50.00" form of the edit
    // field.
    EXPECT_EQ(PayAmount, QStringLiteral("-50"));
    EXPECT_EQ(fields("select k_djlx, k_sfje, gl_djh2 from jxc_ysyfk_dj"), QStringLiteral("SK/-50/XT25030110001"));
    EXPECT_EQ(num("select th_hkje from jxc_xsthd"), -50);

    // Clearing the debt of the purchase return: no document, the return settled.
    SeleSn = ReturnNo;
    PayAmount.clear();
    auto *fk = qobject_cast<QDialog *>(WindowRegistry::instance(QStringLiteral("Yfkgl_Fk")));
    ASSERT_NE(fk, nullptr);
    ui::onNextDialog([](QDialog *d) {
        auto *dlg = static_cast<TF_Yfkgl_Fk *>(d);
        // With the box ticked, F5 writes off the proposed -80 instead of paying it.
        QTest::mouseClick(dlg->chkClear, Qt::LeftButton);
        ui::pressKey(dlg, Qt::Key_F5);
    });
    fk->exec();
    EXPECT_EQ(PayAmount, QStringLiteral("-80"));
    EXPECT_EQ(SelSupplierSn, QStringLiteral("100002"));
    // The one document is still the collection saved above; the clearing shows in th_hkje and in
    // the return's note.
    EXPECT_EQ(num("select count(*) from jxc_ysyfk_dj"), 1);
    EXPECT_EQ(num("select th_hkje from jxc_thd where gl_djh = ?", {ReturnNo}), -80);
    EXPECT_TRUE(text("select th_note from jxc_thd where gl_djh = ?", {ReturnNo}).contains(QStringLiteral("单据清款:-80")));
    // These globals outlive the test, and the first test expects PayAmount to be empty after its
    // payment.
    SeleSn.clear();
    PayAmount.clear();
}

} // namespace
