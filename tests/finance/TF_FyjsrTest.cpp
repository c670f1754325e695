// The expense and income register and its entry dialogs driven as an operator does: keying
// an entry, changing a waiting one, auditing it from the right-click menu and taking the
// audit back, the audit on saving, and the department added from the dialog.
#include "ExpenseFixture.h"

#include "UiDriver.h"
#include "common/ExpensePosting.h"
#include "common/Session.h"
#include "common/SystemParams.h"
#include "finance/ExpenseModules.h"
#include "finance/TF_Fyjsr.h"
#include "finance/TF_Fyjsr_Add.h"
#include "finance/TF_Fylx.h"
#include "frame/DateRange.h"
#include "frame/ListWindow.h"
#include "masterdata/MasterdataModules.h"
#include "masterdata/TF_Dept.h"
#include "platform/ReportPreview.h"
#include "platform/WindowRegistry.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

namespace {

using expenses::ExpenseSide;
using expenses::IncomeSide;

// Fixture for the register's tests. Every dialog is handled the same way: a handler is given to
// ui::onNextDialog first, and the click that opens the dialog comes after it. The handler has run
// by the time the click returns, so the lines below the click can check what it collected in local
// variables.
class FyjsrWindowTest : public ExpenseTest {
protected:
    // The base fixture goes first. The windows are registered after it so that open() can ask the
    // registry for the register by its key.
    void SetUp() override
    {
        ExpenseTest::SetUp();
        registerExpenseWindows();
    }
    void TearDown() override
    {
        ui::forgetDialogs();
        ExpenseTest::TearDown();
    }

    // Goes the way of the main window's button: the right is tested through the registry, which
    // then hands out the window. The tests do not delete the pointer, and it can be shown again
    // after close().
    TF_Fyjsr *open()
    {
        EXPECT_TRUE(WindowRegistry::checkRight(QStringLiteral("Fyjsr")));
        auto *w = static_cast<TF_Fyjsr *>(WindowRegistry::instance(QStringLiteral("Fyjsr")));
        w->show();
        ui::settle();
        return w;
    }
    // Turns to the waiting page and widens its period to all time.
    void toWaitingPage(TF_Fyjsr *w)
    {
        QTabBar *tabs = w->cxPage->tabBar();
        // A real click in the middle of the first tab, rather than setCurrentIndex, so the page
        // change runs as it does for an operator.
        QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, tabs->tabRect(0).center());
        ui::settle();
        ASSERT_EQ(w->cxPage->currentWidget(), w->cxTab1);
        // Several tests add entries dated March 2024. Without the widest period the list would
        // depend on the day the tests run.
        ASSERT_TRUE(ui::pickPopupEntry(w->dateBar1->btnPreset, QStringLiteral("所有时间(A)")));
    }
    // Empties the box before typing. Otherwise the new digits would join the old ones: 90 keyed
    // into a box showing "80.00" must give 90, not a mixture of both.
    static void typeAmount(ExpenseEntryDialog *d, const QString &amount)
    {
        d->tfyje->selectAll();
        QTest::keyClick(d->tfyje, Qt::Key_Backspace);
        ui::typeText(d->tfyje, amount);
    }
};

// Two entries of today, one audited and one left waiting, show which of them the audited page
// counts. The second half tests the audit right on a later showing of the same window.
TEST_F(FyjsrWindowTest, OpensOnTheAuditedDetailOfThisMonthWithTheAuditRightTested)
{
    // add() returns the number of the new entry, which is what the audit takes.
    AuditExpenseEntry(db(), add(ExpenseSide(), 10, QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"))));
    add(ExpenseSide(), 20, QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
    TF_Fyjsr *w = open();
    EXPECT_EQ(w->cxPage->currentWidget(), w->cxTab2);
    EXPECT_TRUE(w->rMxb->isChecked());
    EXPECT_FALSE(w->cxGrid1->isHidden());
    EXPECT_TRUE(w->cxGrid3->isHidden());
    EXPECT_EQ(w->cxGrid1->visibleRowCount(), 1);
    // The expense was added as 10 and is listed as -10.00, since expenses are held with a negative
    // sign. Had the waiting entry been counted, the sum would be -30.00.
    EXPECT_EQ(w->cxGrid1->footerText(QStringLiteral("fy_je")), QStringLiteral("-10.00"));
    // The other radio button swaps the detail grid for the summary grid. The two are separate
    // widgets, so both their visibility and the new row count are checked.
    QTest::mouseClick(w->rHzb, Qt::LeftButton);
    ui::settle();
    EXPECT_TRUE(w->cxGrid1->isHidden());
    EXPECT_EQ(w->cxGrid3->visibleRowCount(), 1);
    EXPECT_TRUE(w->btnUnCheck->isEnabled());
    w->close();

    setRights(QStringLiteral("111111111100")); // without the eleventh flag
    // The same window object is shown again, so the disabled controls prove that the rights are
    // read when the window is shown and not just when it is built.
    w->show();
    ui::settle();
    EXPECT_FALSE(w->btnUnCheck->isEnabled());
    EXPECT_FALSE(w->btnCheckAll->isEnabled());
    EXPECT_FALSE(w->actCheck->isEnabled());
}

// One parameter set for the tests that must hold for expenses and income alike. The texts are
// UTF-8 literals and go through QString::fromUtf8 before they are used or compared.
struct SideCase {
    // Becomes the last part of the test's name, so GoogleTest accepts letters, digits and
    // underscores here and each case needs a different one.
    const char *name;
    bool income;
    const char *button;
    // The refusal expected when no expense or income kind is chosen; its wording differs between
    // the two sides.
    const char *noKind;
};

// Runs each TEST_P below once for each SideCase, with the register's fixture underneath. The
// parameter picks the button to press, the message to expect and the side whose rules apply.
class EntryDialogTest : public FyjsrWindowTest, public ::testing::WithParamInterface<SideCase> {
protected:
    // The side carries what differs in the data: fx marks its kinds, sign turns a keyed amount
    // into the stored one, and noAccount is its refusal text.
    const expenses::Side &side() const { return GetParam().income ? IncomeSide() : ExpenseSide(); }
};

// Proves the order of the checks by making two of them fail together. The first F5 meets a zero
// amount and a missing kind and must name the amount; once 5 is keyed, the second F5 must name the
// kind.
TEST_P(EntryDialogTest, AZeroAmountIsRefusedBeforeAnyOtherCheck)
{
    db().exec(QStringLiteral("delete from jxc_fylx where fy_fx = ?"), {side().fx}); // no kind to choose either
    TF_Fyjsr *w = open();
    toWaitingPage(w);
    QStringList shown;
    ui::onNextDialog([&](QDialog *d) {
        auto *dialog = qobject_cast<ExpenseEntryDialog *>(d);
        // An ASSERT inside a handler leaves the lambda, not the test, so the checks after the
        // click still run.
        ASSERT_TRUE(dialog);
        EXPECT_EQ(dialog->tfyje->text(), QStringLiteral("0"));
        ui::pressKey(dialog, Qt::Key_F5);
        // The message is copied at once because the next F5 replaces the last text.
        shown << Messages::lastText();
        typeAmount(dialog, QStringLiteral("5"));
        ui::pressKey(dialog, Qt::Key_F5);
        shown << Messages::lastText();
        EXPECT_TRUE(dialog->isVisible());
        // Both saves were refused and the dialog is still open, so the handler has to close it
        // itself.
        dialog->reject();
    });
    ui::clickButton(w, QString::fromUtf8(GetParam().button));
    EXPECT_EQ(shown, (QStringList{QStringLiteral("金额必须填写！"), QString::fromUtf8(GetParam().noKind)}));
    EXPECT_EQ(db().number(QStringLiteral("select count(*) from jxc_yyfy")), 0);
}

// The stored amount is signed but the dialog works with the keyed one. An expense of 80 is stored
// as -80, opens as "80.00", and after 90 is keyed it is stored as -90.
TEST_P(EntryDialogTest, ChangingAWaitingEntryShowsTheKeyedAmountAndKeepsItsNumber)
{
    const QString number = add(side(), 80, QStringLiteral("2024-03-01"));
    TF_Fyjsr *w = open();
    toWaitingPage(w);
    ASSERT_EQ(w->cxGrid2->visibleRowCount(), 1);
    // The change button works on the selected row, so the row is clicked first.
    ui::clickRow(w->cxGrid2->view(), 0);
    ui::onNextDialog([&](QDialog *d) {
        auto *dialog = qobject_cast<ExpenseEntryDialog *>(d);
        ASSERT_TRUE(dialog);
        EXPECT_EQ(dialog->tfyje->text(), QStringLiteral("80.00"));
        EXPECT_EQ(dialog->comYhzh->currentText(), QStringLiteral("现金"));
        EXPECT_EQ(dialog->comDept->currentText(), QStringLiteral("默认部门"));
        typeAmount(dialog, QStringLiteral("90"));
        dialog->dateCg->setDate(QDate(2024, 4, 5));
        ui::pressKey(dialog, Qt::Key_F5);
    });
    ui::clickButton(w, QStringLiteral("修改"));
    const auto row = db().one(QStringLiteral("select * from jxc_yyfy"));
    ASSERT_TRUE(row);
    // Amount and date have both changed, but the entry keeps its number, and fy_chk "0" shows that
    // saving a change does not audit it.
    EXPECT_EQ(row->text("gl_djh"), number);
    EXPECT_DOUBLE_EQ(row->num("fy_je"), 90.0 * side().sign);
    EXPECT_EQ(row->text("fy_rq"), QStringLiteral("2024-04-05"));
    EXPECT_EQ(row->text("fy_chk"), QStringLiteral("0"));
}

// The entry names an account that the dialog's list does not hold. The combo then stands on no
// entry instead of slipping to another account, and saving is refused until one is chosen.
TEST_P(EntryDialogTest, AnEntryWhoseAccountIsGoneIsRefused)
{
    add(side(), 80, QStringLiteral("2024-03-01"), QStringLiteral("旧账户"));
    TF_Fyjsr *w = open();
    toWaitingPage(w);
    ui::clickRow(w->cxGrid2->view(), 0);
    ui::onNextDialog([&](QDialog *d) {
        auto *dialog = qobject_cast<ExpenseEntryDialog *>(d);
        ASSERT_TRUE(dialog);
        EXPECT_EQ(dialog->comYhzh->currentIndex(), -1);
        ui::pressKey(dialog, Qt::Key_F5);
        EXPECT_EQ(Messages::lastText(), side().noAccount);
        dialog->reject();
    });
    ui::clickButton(w, QStringLiteral("修改"));
    // The refused save left the row as it was, old account name included.
    EXPECT_EQ(db().text(QStringLiteral("select fy_kmmc from jxc_yyfy")), QStringLiteral("旧账户"));
}

// The generator at the end names the cases, so a test reads
// Sides/EntryDialogTest.AnEntryWhoseAccountIsGoneIsRefused/Income and can be picked with a filter.
INSTANTIATE_TEST_SUITE_P(Sides, EntryDialogTest,
                         ::testing::Values(SideCase{"Expense", false, "增加费用", "请选择费用类型！"},
                                           SideCase{"Income", true, "增加收入", "请选择收入类型！"}),
                         [](const auto &info) { return std::string(info.param.name); });

// Follows one entry all the way round: keyed, audited from the waiting list, found on the audited
// page and taken back. The journal must gain one row under the entry's number and lose it again.
TEST_F(FyjsrWindowTest, AKeyedExpenseIsAuditedFromTheMenuAndTakenBack)
{
    TF_Fyjsr *w = open();
    toWaitingPage(w);
    ui::onNextDialog([&](QDialog *d) {
        auto *dialog = qobject_cast<ExpenseEntryDialog *>(d);
        ASSERT_TRUE(dialog);
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("费用信息"));
        EXPECT_EQ(dialog->comFy->currentText(), QStringLiteral("费用"));
        // A kind other than the one preselected is chosen, so the combo is really used.
        dialog->comFy->setCurrentIndex(dialog->comFy->findText(QStringLiteral("运费")));
        typeAmount(dialog, QStringLiteral("123.45"));
        ui::commitText(dialog->tnote, QStringLiteral("快递"));
        ui::pressKey(dialog, Qt::Key_F5);
    });
    ui::clickButton(w, QStringLiteral("增加费用"));
    ASSERT_EQ(w->cxGrid2->visibleRowCount(), 1);
    const QString number = db().text(QStringLiteral("select gl_djh from jxc_yyfy"));
    // Keyed as 123.45 and stored with the expense's negative sign.
    EXPECT_DOUBLE_EQ(db().number(QStringLiteral("select fy_je from jxc_yyfy")), -123.45);
    EXPECT_EQ(db().text(QStringLiteral("select fy_note from jxc_yyfy")), QStringLiteral("快递"));

    ASSERT_TRUE(ui::pickRightClickEntry(w->cxGrid2->view(), 0, QStringLiteral("审核(Z)")));
    // The last message is the question itself. The audit goes through afterwards, so the question
    // was answered with yes.
    EXPECT_EQ(Messages::lastText(), QStringLiteral("您确定要审核当前信息吗！"));
    EXPECT_EQ(w->cxGrid2->visibleRowCount(), 0);
    EXPECT_EQ(journalRows(number), 1);

    QTabBar *tabs = w->cxPage->tabBar();
    // No period is picked on this page: the dialog's date was left as it opened, and the page's
    // starting period must include it.
    QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, tabs->tabRect(1).center());
    ui::settle();
    ASSERT_EQ(w->cxGrid1->visibleRowCount(), 1);
    ASSERT_TRUE(ui::pickRightClickEntry(w->cxGrid1->view(), 0, QStringLiteral("取消审核(Z)")));
    EXPECT_EQ(w->cxGrid1->visibleRowCount(), 0);
    EXPECT_EQ(journalRows(number), 0);
    // Taking the audit back removes the journal row but keeps the entry, which is waiting again.
    EXPECT_EQ(db().text(QStringLiteral("select fy_chk from jxc_yyfy")), QStringLiteral("0"));
}

// The setting and the right are set against each other: auditing by hand is barred, yet a save
// with AuditOnSave at "1" audits the entry.
TEST_F(FyjsrWindowTest, WithAuditOnSavingANewEntryIsAuditedAtOnceWithoutTheAuditRight)
{
    AuditOnSave = QStringLiteral("1");
    setRights(QStringLiteral("111111111100"));
    TF_Fyjsr *w = open();
    toWaitingPage(w);
    ui::onNextDialog([&](QDialog *d) {
        auto *dialog = qobject_cast<ExpenseEntryDialog *>(d);
        ASSERT_TRUE(dialog);
        typeAmount(dialog, QStringLiteral("200"));
        dialog->comYhzh->setCurrentIndex(dialog->comYhzh->findText(QStringLiteral("工行帐号")));
        ui::pressKey(dialog, Qt::Key_F5);
    });
    ui::clickButton(w, QStringLiteral("增加收入"));
    EXPECT_EQ(Messages::lastText(), QStringLiteral("数据审核结束，在费用及收入统计界面查询！"));
    EXPECT_EQ(db().text(QStringLiteral("select fy_chk from jxc_yyfy")), QStringLiteral("1"));
    // The journal row is found by the SR at the start of its number and must carry the account
    // chosen in the dialog.
    EXPECT_EQ(db().text(QStringLiteral("select xj_kmmc from jxc_xjyh where gl_djh like 'SR%'")), QStringLiteral("工行帐号"));
    EXPECT_EQ(w->cxGrid2->visibleRowCount(), 0);
}

// F4 is tried twice, under both values of the setting. The first time it saves one entry and opens
// the preview; the second time the button is hidden and the key must do nothing either.
TEST_F(FyjsrWindowTest, PrintSavesAndPreviewsTheVoucherUnlessPrintingBeforeSavingIsOff)
{
    TF_Fyjsr *w = open();
    toWaitingPage(w);
    QString previewed;
    ui::onNextDialog([&](QDialog *d) {
        auto *dialog = qobject_cast<ExpenseEntryDialog *>(d);
        ASSERT_TRUE(dialog);
        EXPECT_FALSE(dialog->btnPrin->isHidden());
        typeAmount(dialog, QStringLiteral("66"));
        // Set from inside the entry dialog's handler, just before F4, so that the next dialog it
        // meets is the preview.
        ui::onNextDialog([&](QDialog *preview) {
            // The class name from the meta object includes the namespace, hence
            // "report::ReportPreview" below.
            previewed = preview->metaObject()->className();
            preview->reject();
        });
        ui::pressKey(dialog, Qt::Key_F4);
    });
    ui::clickButton(w, QStringLiteral("增加费用"));
    EXPECT_EQ(previewed, QStringLiteral("report::ReportPreview"));
    EXPECT_EQ(db().number(QStringLiteral("select count(*) from jxc_yyfy")), 1);

    NoPrintBeforeSave = QStringLiteral("1");
    ui::onNextDialog([&](QDialog *d) {
        auto *dialog = qobject_cast<ExpenseEntryDialog *>(d);
        ASSERT_TRUE(dialog);
        EXPECT_TRUE(dialog->btnPrin->isHidden());
        typeAmount(dialog, QStringLiteral("66"));
        ui::pressKey(dialog, Qt::Key_F4);
        EXPECT_TRUE(dialog->isVisible());
        dialog->reject();
    });
    ui::clickButton(w, QStringLiteral("增加费用"));
    // Still the one entry from the first half: F4 saved nothing this time.
    EXPECT_EQ(db().number(QStringLiteral("select count(*) from jxc_yyfy")), 1);
}

TEST_F(FyjsrWindowTest, CheckAllAuditsEveryListedEntry)
{
    for (double amount : {10.0, 20.0, 30.0})
        add(ExpenseSide(), amount, QStringLiteral("2024-03-01"));
    // An income without an account must be audited with the others, yet must not move the balance
    // of an account.
    add(IncomeSide(), 5, QStringLiteral("2024-03-02"), NoAccountText);
    TF_Fyjsr *w = open();
    toWaitingPage(w);
    ui::clickButton(w, QStringLiteral("审核全部"));
    EXPECT_EQ(w->cxGrid2->visibleRowCount(), 0);
    EXPECT_EQ(db().number(QStringLiteral("select count(*) from jxc_yyfy where fy_chk = '1'")), 4);
    // The expenses take 10 + 20 + 30 = 60 off the cash account and leave 440. If the income of 5
    // had been booked on cash, the balance would be 445.
    EXPECT_DOUBLE_EQ(balanceOf(QStringLiteral("现金"), QStringLiteral("later")), 440);
}

// Three dialogs are nested here: the entry dialog, the department window its combo opens, and the
// form for the new department. Each handler is set inside the one before it, right before the step
// that opens its dialog.
TEST_F(FyjsrWindowTest, ADepartmentAddedFromTheDialogIsChosenInIt)
{
    // The department window belongs to the master data module, so that module's windows are
    // registered as well.
    registerMasterdataWindows();
    TF_Fyjsr *w = open();
    toWaitingPage(w);
    ui::onNextDialog([&](QDialog *d) {
        auto *dialog = qobject_cast<ExpenseEntryDialog *>(d);
        ASSERT_TRUE(dialog);
        EXPECT_EQ(dialog->comDept->itemText(dialog->comDept->count() - 1), QStringLiteral("添加新部门..."));
        ui::onNextDialog([&](QDialog *deptWindow) {
            auto *dept = qobject_cast<TF_Dept *>(deptWindow);
            ASSERT_TRUE(dept);
            ui::onNextDialog([&](QDialog *sele) {
                ui::commitText(static_cast<TF_Dept_Sele *>(sele)->tname, QStringLiteral("后勤部"));
                ui::pressKey(sele, Qt::Key_F5);
            });
            ui::clickButton(dept, QStringLiteral("增加"));
            // Puts the list on the new department, because the confirm button hands back the
            // current row.
            dept->grid()->locate(QStringLiteral("de_name"), QStringLiteral("后勤部"));
            ui::clickButton(dept, QStringLiteral("确定"));
        });
        // The last item is not a department but the command to add one. Choosing it opens the
        // department window, and the combo must end up on the department picked there.
        dialog->comDept->setCurrentIndex(dialog->comDept->count() - 1);
        ui::settle();
        EXPECT_EQ(dialog->comDept->currentText(), QStringLiteral("后勤部"));
        typeAmount(dialog, QStringLiteral("7"));
        ui::pressKey(dialog, Qt::Key_F5);
    });
    ui::clickButton(w, QStringLiteral("增加费用"));
    // The entry holds the department's key, so the name is read through a join; this shows that
    // the right key was saved.
    EXPECT_EQ(db().text(QStringLiteral("select d.de_name from jxc_yyfy y join jxc_dept d on d.de_sn = y.de_sn")),
              QStringLiteral("后勤部"));
    EXPECT_TRUE(CallerFlag.isEmpty());
}

// Opened from the income dialog, the kinds window lists income kinds. The test adds one, tries a
// name that is taken on the expense side, and tries to delete a built-in kind.
TEST_F(FyjsrWindowTest, AKindAddedFromTheIncomeDialogIsAnIncomeKindAndNamesStayUnique)
{
    TF_Fyjsr *w = open();
    toWaitingPage(w);
    QStringList shown;
    ui::onNextDialog([&](QDialog *d) {
        auto *dialog = qobject_cast<ExpenseEntryDialog *>(d);
        ASSERT_TRUE(dialog);
        ui::onNextDialog([&](QDialog *k) {
            auto *kinds = qobject_cast<TF_Fylx *>(k);
            ASSERT_TRUE(kinds);
            EXPECT_EQ(kinds->grid()->visibleRowCount(), 1); // "收入" only
            // The first name is new and is accepted. The second is an expense kind that this list
            // does not show, and its refusal proves that names are unique across both sides.
            for (const char *name : {"利息", "费用"}) {
                ui::onNextDialog([&](QDialog *sele) {
                    ui::commitText(static_cast<TF_Fylx_Sele *>(sele)->tname, QString::fromUtf8(name));
                    ui::pressKey(sele, Qt::Key_F5);
                    // An accepted name closes the form. A form still open was refused, so its
                    // message is kept and it is closed here.
                    if (sele->isVisible()) {
                        shown << Messages::lastText();
                        sele->reject();
                    }
                });
                ui::clickButton(kinds, QStringLiteral("增加"));
            }
            // One kind at the start plus the accepted one; the refused name added nothing.
            EXPECT_EQ(kinds->grid()->visibleRowCount(), 2);
            ui::clickRow(kinds->grid()->view(), 0);
            ui::clickButton(kinds, QStringLiteral("删除"));
            shown << Messages::lastText();
            ui::pressKey(kinds, Qt::Key_Escape);
        });
        QTest::mouseClick(dialog->btnType, Qt::LeftButton);
        ui::settle();
        // The entry dialog is still the same one, so finding the new kind shows that its combo was
        // reloaded after the kinds window closed.
        EXPECT_GE(dialog->comFy->findText(QStringLiteral("利息")), 0);
        dialog->reject();
    });
    ui::clickButton(w, QStringLiteral("增加收入"));
    EXPECT_EQ(shown, (QStringList{QStringLiteral("类型已经存在，不能加入！"), QStringLiteral("系统内置类型，不能删除！")}));
    EXPECT_EQ(db().text(QStringLiteral("select fy_fx from jxc_fylx where fy_lx = '利息'")), QStringLiteral("1"));
}

} // namespace
