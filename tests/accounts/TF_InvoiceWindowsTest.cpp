// The invoice windows driven as an operator does: pick the partner by typing, add and audit a
// manual invoice, register an invoice on a receipt, set a row aside, recalculate, print; and
// the refusals of the two tabs.
#include "InvoiceFixture.h"

#include "UiDriver.h"
#include "accounts/InvoiceDialogs.h"
#include "accounts/TF_AccountWindows.h"
#include "common/NumberFormat.h"
#include "common/SystemParams.h"
#include "frame/DateRange.h"
#include "frame/ListWindow.h"
#include "frame/PartnerPickPanel.h"
#include "platform/Clock.h"
#include "platform/Report.h"
#include "platform/WindowRegistry.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

using namespace invoices;

namespace {

// Adds the registered invoice windows, a fixed day and the report templates to the register
// fixture. Documents are posted underneath, the windows are worked by clicks and keys, and the
// chain from the register shows what the clicks did.
class InvoiceWindowTest : public InvoiceTest {
protected:
    void SetUp() override
    {
        InvoiceTest::SetUp();
        // The fixed day decides the default date range, the first invoice number offered and the
        // audit dates, so the expected texts below depend on it.
        Clock::setToday(QDate(2025, 3, 20));
        registerAccountsWindows();
        QDir().mkpath(homePath() + QStringLiteral("/report"));
        for (const char *side : {"cg", "xs"})
            for (const char *name : {"dshmxb", "dshhzb", "mxb", "hzb"}) {
                // Two sides and four lists give eight templates, such as fpcgmxb.json and
                // fpxsdshhzb.json.
                const QString file = QStringLiteral("fp%1%2.json").arg(QLatin1String(side), QLatin1String(name));
                QFile::copy(sourcePath(QStringLiteral("resources/report/") + file),
                            homePath() + QStringLiteral("/report/") + file);
            }
        // The receipt preview has a template of its own beside the eight lists.
        QFile::copy(sourcePath(QStringLiteral("resources/report/cgjh.json")),
                    homePath() + QStringLiteral("/report/cgjh.json"));
    }
    void TearDown() override
    {
        ui::forgetDialogs();
        // The day is set through a static call, so it would otherwise stay fixed for the tests
        // that follow.
        Clock::setToday({});
        InvoiceTest::TearDown();
    }

    // Leaves the date range as the window sets it, so test documents need dates that suit it. The
    // cast is unchecked: the name must be that of an invoice window.
    InvoiceWindow *open(const QString &name)
    {
        auto *w = static_cast<InvoiceWindow *>(WindowRegistry::instance(name));
        w->show();
        ui::settle();
        return w;
    }
    void showTab(InvoiceWindow *w, int index)
    {
        // A real click in the middle of the tab is used instead of setting the index, so the tab
        // bar takes part as it does for an operator.
        QTest::mouseClick(w->tabs->tabBar(), Qt::LeftButton, {}, w->tabs->tabBar()->tabRect(index).center());
        ui::settle();
    }
    // Types into the tab's partner box as an input method commits it and confirms with F5.
    void pick(InvoiceWindow *w, InvoiceTab &tab, const QString &typed, const QString &name)
    {
        // Both tabs have a name box and a panel of their own, so the tab is passed in and no other
        // one is touched.
        ui::commitText(tab.edtName, typed);
        ASSERT_FALSE(tab.pickPanel->isHidden());
        ASSERT_EQ(tab.pickPanel->grid()->visibleRowCount(), 1);
        ui::pressKey(tab.edtName, Qt::Key_F5);
        EXPECT_TRUE(tab.pickPanel->isHidden());
        EXPECT_EQ(tab.edtName->text(), name);
    }
    // Looks through the visible rows, so -1 means the row is filtered out or gone; an empty number
    // finds the first opening row.
    int rowOfNumber(ListGrid *grid, const QString &number)
    {
        const Rows rows = grid->visibleRows();
        for (int i = 0; i < rows.size(); ++i)
            if (rows[i].text("gl_djh") == number)
                return i;
        return -1;
    }
    void typeAmount(InvoiceEntryDialog *d, const QString &amount)
    {
        d->edtAmount->setFocus();
        // Without the selection the digits would be added to the amount already shown.
        d->edtAmount->selectAll();
        ui::typeText(d->edtAmount, amount);
    }
};

} // namespace

// Runs the purchase window through a whole working sequence. The steps build on each other: the
// row audited on the first tab, the registration and the row set aside on the second all appear in
// the later running amounts.
TEST_F(InvoiceWindowTest, PurchaseInvoicesAreAddedAuditedRegisteredAndSetAside)
{
    post("CJ", "CJ1", "2025-03-02", 300);
    // The return is stored negated, so the supplier stands at 300 - 50 = 250.
    post("CT", "CT1", "2025-03-05", 50);
    auto *w = open(QStringLiteral("Fpcg"));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("进货发票管理"));
    EXPECT_EQ(w->tabs->currentIndex(), 0);
    // The range opens on the first day of the fixed month.
    EXPECT_EQ(w->pending.dateBar->dateFrom->date(), QDate(2025, 3, 1));
    pick(w, w->pending, QStringLiteral("华联"), QStringLiteral("华联供货"));

    // Queued before the button is clicked, since the click brings up the dialog.
    ui::onNextDialog([this](QDialog *d) {
        auto *dlg = static_cast<InvoiceEntryDialog *>(d);
        EXPECT_EQ(dlg->windowTitle(), QStringLiteral("增加进货发票"));
        EXPECT_EQ(dlg->lblName->text(), QStringLiteral("华联供货"));
        EXPECT_EQ(dlg->lblBalance->text(), QStringLiteral("250"));
        // Offered for the fixed day, 250320; it changes below when the date does.
        EXPECT_EQ(dlg->lblNo->text(), QStringLiteral("CP25032010001"));
        EXPECT_EQ(dlg->focusWidget(), dlg->edtInvoiceNo); // the focus it asks for, which a loaded machine may not give
        ui::typeText(dlg->edtInvoiceNo, QStringLiteral("NO7"));
        clearMessages();
        // Refused for the zero amount, and the dialog stays open. With 80 typed, the second F5
        // gets past the amount and stops at the missing handler, so the two messages come in this
        // order.
        ui::pressKey(dlg, Qt::Key_F5);
        typeAmount(dlg, QStringLiteral("80"));
        ui::pressKey(dlg, Qt::Key_F5);
        EXPECT_EQ(messages(), QStringList({QStringLiteral("开票金额不能为0！"), QStringLiteral("经办人不能为空！")}));
        dlg->comHandler->setCurrentIndex(dlg->comHandler->findText(QStringLiteral("默认员工")));
        dlg->dateEdit->setDate(QDate(2025, 3, 4));
        // The number is drawn anew when the date changes: 250304 for 4 March.
        EXPECT_EQ(dlg->lblNo->text(), QStringLiteral("CP25030410001"));
        ui::clickButton(dlg, QStringLiteral("确定(F5)"));
    });
    ui::clickButton(w, QStringLiteral("增加"));
    // The pending list has been refreshed and shows the new invoice alone; the two posted
    // documents already count and belong to the other tab.
    ASSERT_EQ(w->pending.detail->visibleRowCount(), 1);
    EXPECT_EQ(w->pending.detail->query()->field("gl_djh"), QStringLiteral("CP25030410001"));
    EXPECT_EQ(w->pending.detail->footerText("fp_kpje"), FormatNumber(80, MoneyFormat(2)));
    EXPECT_EQ(w->pending.detail->footerColour("fp_kpje"), QColor(Qt::red));
    const QString shots = qEnvironmentVariable("ACCOUNT_SHOTS");
    if (!shots.isEmpty()) {
        w->resize(1250, 360);
        ui::settle();
        w->grab().save(shots + QStringLiteral("/fpcg_pending.png"));
    }
    ASSERT_TRUE(ui::pickRightClickEntry(w->pending.detail->view(), 0, QStringLiteral("单据审核(W)")));
    EXPECT_EQ(Messages::lastText(), QStringLiteral("您确定要审核当前选中的单据吗！"));
    // Once audited, the row leaves the pending list and enters the ledger.
    EXPECT_EQ(w->pending.detail->visibleRowCount(), 0);
    // Dated 4 March, the invoice falls between the two documents: 300 - 80 = 220, then 220 - 50 =
    // 170.
    EXPECT_EQ(chain("ghs"), QStringList({"CJ1=300", "CP25030410001=220", "CT1=170"}));

    showTab(w, 1);
    ListGrid *ledger = w->ledger.detail;
    ASSERT_EQ(ledger->visibleRowCount(), 3); // filtered on the supplier picked on the other tab
    // Rows are found by number, so the test does not rest on the order of the ledger.
    const int ct = rowOfNumber(ledger, "CT1");
    ui::clickRow(ledger->view(), ct);
    clearMessages();
    ui::clickButton(w, QStringLiteral("发票登记"));
    // The refusal is the one message, and no dialog is queued because none is expected for a
    // return.
    EXPECT_EQ(messages(), QStringList{QStringLiteral("只能登记采购单的发票信息！")});

    // Back to the receipt, the one kind of purchase row that takes a registration.
    ui::clickRow(ledger->view(), rowOfNumber(ledger, "CJ1"));
    ui::onNextDialog([this](QDialog *d) {
        auto *dlg = static_cast<InvoiceEntryDialog *>(d);
        EXPECT_EQ(dlg->windowTitle(), QStringLiteral("采购发票设置"));
        EXPECT_EQ(dlg->lblDocDate->text(), QStringLiteral("2025-03-02"));
        // The amount offered is the receipt's due amount in full.
        EXPECT_EQ(dlg->edtAmount->value(), 300);
        EXPECT_EQ(dlg->comHandler->currentText(), QStringLiteral("默认员工"));
        ui::typeText(dlg->edtInvoiceNo, QStringLiteral("FP9"));
        // The invoice date, 16 days after the receipt. It is stored as such and does not move the
        // receipt's row.
        dlg->dateEdit->setDate(QDate(2025, 3, 18));
        ui::pressKey(dlg, Qt::Key_F5);
    });
    ui::clickButton(w, QStringLiteral("发票登记"));
    // The receipt is invoiced in full, and the change runs through the later rows: 300 - 300 = 0,
    // 0 - 80 = -80, -80 - 50 = -130.
    EXPECT_EQ(chain("ghs"), QStringList({"CJ1=0", "CP25030410001=-80", "CT1=-130"}));
    // The list was read again, yet the selection is still on the registered row, which the next
    // click relies on.
    EXPECT_EQ(ledger->query()->field("gl_djh"), QStringLiteral("CJ1"));
    EXPECT_EQ(ledger->query()->field("fp_kprq"), QStringLiteral("2025-03-18"));
    // A second registration on an invoiced row asks first; No leaves it.
    answerQuestions(false);
    clearMessages();
    ui::clickButton(w, QStringLiteral("发票登记"));
    // After No, the question is the one message, and the entry dialog does not open.
    EXPECT_EQ(messages(), QStringList{QStringLiteral("该单据发票已开，需要继续开票吗？")});
    // Back to yes, because the later steps ask questions that have to be accepted.
    answerQuestions(true);

    // A non-zero closing amount is drawn red, zero in the grid's own colour.
    const int cj = rowOfNumber(ledger, "CJ1");
    // The column is found by its field name, so a change of column order does not break the check.
    const int closing = ui::columnOf(ledger->view(), "fp_ljje");
    // Reads the colour from the model as the view would. A cell without a colour of its own
    // returns an empty value, which becomes an invalid QColor.
    const auto colour = [&](int row) {
        return ledger->view()->model()->index(row, closing).data(Qt::ForegroundRole).value<QColor>();
    };
    EXPECT_FALSE(colour(cj).isValid());
    EXPECT_EQ(colour(rowOfNumber(ledger, "CT1")), QColor(Qt::red));

    // Pictures for a person to look at, skipped unless the variable names a directory.
    if (!shots.isEmpty()) {
        w->resize(1250, 480);
        ui::settle();
        w->grab().save(shots + QStringLiteral("/fpcg_ledger.png"));
        report::Report list;
        ASSERT_TRUE(prepareInvoiceList(list, *w, true));
        list.exportPdf(shots + QStringLiteral("/fpcgmxb.pdf"));
    }

    // "查看单据" previews the receipt on its own template.
    ui::clickRow(ledger->view(), cj);
    // Filled by the handler, which then closes the preview. It stays empty if no dialog opened,
    // and the check after the click would fail.
    QString previewed;
    ui::onNextDialog([&previewed](QDialog *d) {
        previewed = d->windowTitle();
        d->reject();
    });
    ui::clickButton(w, QStringLiteral("查看单据"));
    EXPECT_FALSE(previewed.isEmpty());

    ASSERT_TRUE(ui::pickRightClickEntry(ledger->view(), rowOfNumber(ledger, "CT1"), QStringLiteral("排除单据(Z)")));
    EXPECT_EQ(Messages::lastText(),
              QStringLiteral("该单据不开发票或发票不正确，从列表中排除，\n\n转到发票管理中等待处理，继续吗？"));
    // The row has left the ledger, not merely changed in it.
    EXPECT_EQ(rowOfNumber(ledger, "CT1"), -1);
    // CT1 was the last row by date, so nothing after it had to be recalculated.
    EXPECT_EQ(chain("ghs"), QStringList({"CJ1=0", "CP25030410001=-80"}));

    // The ledger list prints with its own range and the company values.
    CompanyName = QStringLiteral("华联超市");
    report::Report list;
    ASSERT_TRUE(prepareInvoiceList(list, *w, true));
    // The start date printed is the one set on the ledger tab.
    EXPECT_EQ(list.variable("date1"), QStringLiteral("2025-03-01"));
    EXPECT_EQ(list.variable("comName"), QStringLiteral("华联超市"));
    const QStringList texts = list.prepare().texts();
    EXPECT_TRUE(texts.contains(QStringLiteral("进货发票明细表")));
    EXPECT_TRUE(texts.contains(QStringLiteral("CP25030410001")));

    // Recalculation: the shown date and partner, the question, the result.
    db().exec("update jxc_fpdjb set fp_ljje = 7");
    // The steps for the recalculation dialog; the question about changed amounts comes after its
    // F5.
    ui::onNextDialog([](QDialog *d) {
        auto *dlg = static_cast<InvoiceRecalcDialog *>(d);
        EXPECT_EQ(dlg->windowTitle(), QStringLiteral("重新计算发票数据"));
        EXPECT_EQ(dlg->lblDate->text(), QStringLiteral("2025-03-01"));
        EXPECT_EQ(dlg->lblPartner->text(), QStringLiteral("所有供货商")); // the ledger tab's box is empty
        ui::pressKey(dlg, Qt::Key_F5);
    });
    clearMessages();
    ui::clickButton(w, QStringLiteral("重新计算"));
    // The question first, then the report of completion; an extra message in between would fail
    // the comparison.
    EXPECT_EQ(messages(),
              QStringList({QStringLiteral("重新计算可能会修改期末应开发票金额，\n\n并且不可恢复。现在是否重新计算？"),
                           QStringLiteral("重新计算完成！")}));
    // The overwritten 7 is gone: the amounts are built again from due and invoiced figures. The
    // pending CT1 is not part of it.
    EXPECT_EQ(chain("ghs"), QStringList({"CJ1=0", "CP25030410001=-80"}));

    // The set-aside return waits on the pending tab; audited there it counts again.
    showTab(w, 0);
    // The range and the supplier of this tab have not changed, and the return dated 5 March fits
    // both.
    ASSERT_EQ(w->pending.detail->visibleRowCount(), 1);
    clearMessages();
    ui::clickButton(w, QStringLiteral("审核全部"));
    EXPECT_EQ(messages(),
              QStringList{QStringLiteral(
                  "您的操作将审核当前列表中所有未审核的单据，确认吗？\n\n（如需审核某个单据，请按右键！）")});
    // The return takes its old place by date: -80 - 50 = -130.
    EXPECT_EQ(chain("ghs"), QStringList({"CJ1=0", "CP25030410001=-80", "CT1=-130"}));
    // The audit date is the fixed day, though the document is from 5 March.
    EXPECT_EQ(text("select fp_chkrq from jxc_fpdjb where gl_djh = 'CT1'"), QStringLiteral("2025-03-20"));
}

// One refused action: the clicks that lead to it and the one message it must give.
struct InvoiceRefusalCase {
    const char *name;
    std::function<void(InvoiceWindow *)> act;
    const char *message;
};
namespace {

// Goes to the second tab by itself, because the test cases are built outside the fixture and
// cannot call its protected helpers. An empty number selects the opening row, whose number is
// empty.
void onLedger(InvoiceWindow *w, const char *number, const char *button)
{
    QTest::mouseClick(w->tabs->tabBar(), Qt::LeftButton, {}, w->tabs->tabBar()->tabRect(1).center());
    ui::settle();
    const Rows rows = w->ledger.detail->visibleRows();
    // The loop does not stop at a match, so with several rows of one number the last one stays
    // selected.
    for (int i = 0; i < rows.size(); ++i)
        if (rows[i].text("gl_djh") == QLatin1String(number))
            ui::clickRow(w->ledger.detail->view(), i);
    ui::clickButton(w, QString::fromUtf8(button));
}

} // namespace

// The window fixture is already a test class, so just the parameter interface is added;
// TestWithParam would bring in the test base a second time.
class InvoiceRefusals : public InvoiceWindowTest, public ::testing::WithParamInterface<InvoiceRefusalCase> {};

// A receipt before the range (its supplier's opening row) and a return inside it.
TEST_P(InvoiceRefusals, AreShownAndChangeNothing)
{
    // Dated before March, it shows in the ledger as the supplier's opening row and not as a
    // receipt.
    post("CJ", "CJ0", "2025-02-01", 120);
    post("CT", "CT1", "2025-03-05", 50);
    // Kept to prove after the refusal that no amount has moved.
    const QStringList before = chain("ghs");
    auto *w = open(QStringLiteral("Fpcg"));
    // Done after the window has opened, so the comparison holds for the messages of the action
    // alone.
    clearMessages();
    GetParam().act(w);
    EXPECT_EQ(messages(), QStringList{QString::fromUtf8(GetParam().message)});
    EXPECT_EQ(chain("ghs"), before);
}
// Each case reaches its refusal by another way: no partner picked, the wrong list, a row that is
// no receipt, a row without a number, and an entry with neither amount nor handler.
INSTANTIATE_TEST_SUITE_P(
    Window, InvoiceRefusals,
    ::testing::Values(InvoiceRefusalCase{"AddWithoutSupplier",
                                         [](InvoiceWindow *w) { ui::clickButton(w, QStringLiteral("增加")); },
                                         "请选择供货商！"},
                      InvoiceRefusalCase{"ModifyOnSummary",
                                         [](InvoiceWindow *w) {
                                             // Switching to the summary takes the single rows
                                             // away, and modifying needs one of them.
                                             QTest::mouseClick(w->pending.rbHzb, Qt::LeftButton);
                                             ui::clickButton(w, QStringLiteral("修改"));
                                         },
                                         "修改操作只能在“明细表”进行。"},
                      InvoiceRefusalCase{"RegisterOnOpeningRow", [](InvoiceWindow *w) { onLedger(w, "", "发票登记"); },
                                         "只能登记采购单的发票信息！"},
                      InvoiceRefusalCase{"RegisterOnReturn", [](InvoiceWindow *w) { onLedger(w, "CT1", "发票登记"); },
                                         "只能登记采购单的发票信息！"},
                      InvoiceRefusalCase{"SetAsideOpeningRow", [](InvoiceWindow *w) { onLedger(w, "", "排除单据"); },
                                         "单据号为空不能排除！"},
                      InvoiceRefusalCase{"ZeroAmountBeforeHandler",
                                         [](InvoiceWindow *w) {
                                             // The supplier has to be picked first, or the click
                                             // would end at the request for one, as in the first
                                             // case.
                                             ui::commitText(w->pending.edtName, QStringLiteral("华联"));
                                             ui::pressKey(w->pending.edtName, Qt::Key_F5);
                                             ui::onNextDialog([](QDialog *d) {
                                                 ui::pressKey(d, Qt::Key_F5);
                                                 // The refused dialog stays open, so it is closed
                                                 // here to let the click return.
                                                 d->reject();
                                             });
                                             ui::clickButton(w, QStringLiteral("增加"));
                                         },
                                         "开票金额不能为0！"}),
    [](const auto &info) { return std::string(info.param.name); });

// The number is the same on both rows, so an audit from the menu must go by the id of the clicked
// row.
TEST_F(InvoiceWindowTest, OfTwoPendingRowsOfOneNumberTheChosenOneIsAudited)
{
    const qint64 first = addRow("ghs", "CP25030110001", "2025-03-01", 0, 30, false, "CP");
    const qint64 second = addRow("ghs", "CP25030110001", "2025-03-02", 0, 40, false, "CP");
    auto *w = open(QStringLiteral("Fpcg"));
    ASSERT_EQ(w->pending.detail->visibleRowCount(), 2);
    // Newest first: row 1 is the first one written, the one a search by number would find.
    ASSERT_TRUE(ui::pickRightClickEntry(w->pending.detail->view(), 0, QStringLiteral("单据审核(W)")));
    // Grid row 0 is the newer one, dated 2 March, and it is the one audited.
    EXPECT_EQ(num("select fp_check from jxc_fpdjb where id = ?", {second}), 1);
    EXPECT_EQ(num("select fp_check from jxc_fpdjb where id = ?", {first}), 0);
    // The other row is still waiting under the same number.
    EXPECT_EQ(w->pending.detail->visibleRowCount(), 1);
}

// Works the sales window on its second tab, with a sale before the range and one inside it, of
// which most is invoiced.
TEST_F(InvoiceWindowTest, SalesWindowPicksMembersOnEitherTabAndShowsTheInvoiceDates)
{
    post("XS", "XS0", "2025-02-20", 120);
    post("XS", "XS1", "2025-03-02", 500, 0, 200);
    // Raises the invoiced amount from 200 to 450, leaving 500 - 450 = 50 open on this sale.
    registerInvoice(db(), salesSide(), input(rowOf("XS1"), 450, "2025-03-15"));
    auto *w = open(QStringLiteral("Fpxs"));
    EXPECT_EQ(w->tabs->tabText(1), QStringLiteral("销售发票统计"));
    // The name box of the second tab has its own object name, which tells it apart from the box on
    // the first.
    EXPECT_EQ(w->ledger.edtName->objectName(), QStringLiteral("tKhName1"));
    showTab(w, 1);
    ui::commitText(w->ledger.edtName, QStringLiteral("8001")); // the card number
    ASSERT_FALSE(w->ledger.pickPanel->isHidden());
    // Typing on one tab must not open the panel of the other.
    EXPECT_TRUE(w->pending.pickPanel->isHidden());
    ASSERT_EQ(w->ledger.pickPanel->grid()->visibleRowCount(), 1);
    ui::pressKey(w->ledger.edtName, Qt::Key_F5);
    EXPECT_EQ(w->ledger.edtName->text(), QStringLiteral("张三丰"));
    ListGrid *ledger = w->ledger.detail;
    // The sale of February is folded into the opening row; XS1 is the other one.
    ASSERT_EQ(ledger->visibleRowCount(), 2);
    EXPECT_EQ(ledger->visibleRows()[0].text("fp_djtxt"), QStringLiteral("期初应开"));
    EXPECT_EQ(ledger->visibleRows()[1].text("fp_kprq"), QStringLiteral("2025-03-15"));
    // The count stands under the partner column and includes the opening row.
    EXPECT_EQ(ledger->footerText("fp_ghskh"), QStringLiteral("记录数：2"));
    // A partner text typed but not picked keeps the last pick.
    ui::commitText(w->ledger.edtName, QStringLiteral("无此人"));
    ui::pressKey(w->ledger.edtName, Qt::Key_Escape);
    ui::pressKey(w->ledger.edtName, Qt::Key_F2);
    // Had the unknown text been used as a filter, the reload by F2 would have emptied the list.
    EXPECT_EQ(ledger->visibleRowCount(), 2);

    QTest::mouseClick(w->ledger.rbHzb, Qt::LeftButton);
    ASSERT_EQ(w->ledger.summary->visibleRowCount(), 1);
    // The opening 120 plus the 50 still open on XS1.
    EXPECT_DOUBLE_EQ(w->ledger.summary->visibleRows()[0].num("wfje"), 170);
    clearMessages();
    ui::clickButton(w, QStringLiteral("排除单据"));
    // The summary has no single document to set aside, so the click ends in this one message and
    // changes nothing.
    EXPECT_EQ(messages(), QStringList{QStringLiteral("排除发票只能在明细表进行！")});
    const QString shots = qEnvironmentVariable("ACCOUNT_SHOTS");
    if (!shots.isEmpty()) {
        // Back to the detail list for the picture, since the summary is still showing.
        QTest::mouseClick(w->ledger.rbMxb, Qt::LeftButton);
        w->resize(1250, 420);
        ui::settle();
        w->grab().save(shots + QStringLiteral("/fpxs_ledger.png"));
        showTab(w, 0);
        // These writes change the register, which is why they stand at the end, after the checks.
        setAside(db(), salesSide(), rowOf("XS1"));
        addManualInvoice(db(), salesSide(), input(0, 66, "2025-03-19"));
        // The rows were written behind the window's back, so the list is loaded again before the
        // picture.
        ui::pressKey(w, Qt::Key_F2);
        w->grab().save(shots + QStringLiteral("/fpxs_pending.png"));
    }
}

// The two invoice windows hang on different positions of the rights string: with one granted, the
// other stays closed and names the right it lacks.
TEST_F(InvoiceWindowTest, EachWindowNeedsItsOwnRight)
{
    setRights(QStringLiteral("000000000001")); // wlzk 12 only
    EXPECT_TRUE(WindowRegistry::checkRight(QStringLiteral("Fpcg")));
    clearMessages();
    EXPECT_FALSE(WindowRegistry::checkRight(QStringLiteral("Fpxs")));
    EXPECT_TRUE(Messages::lastText().contains(QStringLiteral("销售发票！")));
    // Without the audit right "审核全部" and the menu's audit are off.
    auto *w = open(QStringLiteral("Fpcg"));
    // The right to open the window does not bring the right to audit with it.
    EXPECT_FALSE(w->btnCheckAll->isEnabled());
}
