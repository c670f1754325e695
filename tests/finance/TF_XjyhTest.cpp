// The cash and bank journal window and its dialogs under the offscreen platform, driven as
// an operator would: both pages, keying and auditing documents, the refusals, the
// recalculation, the vouchers and the accounts window.
#include "CashFixture.h"
#include "UiDriver.h"

#include "common/CashDocuments.h"
#include "common/CashJournal.h"
#include "frame/NumberEdit.h"
#include "common/SystemParams.h"
#include "finance/FinanceModules.h"
#include "finance/TF_Xjyh.h"
#include "finance/TF_Xjyh_Entry.h"
#include "finance/TF_Yhzh.h"
#include "frame/DateRange.h"
#include "frame/ListWindow.h"
#include "platform/ReportPreview.h"
#include "platform/WindowRegistry.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTableView>
#include <QTest>

namespace {

// Types an amount into a money box as an operator does: in, select what is there, type.
void typeAmount(CurrencyEdit *edit, const QString &amount)
{
    // Callers pass the result of findChild, which is null when the dialog has no such box. The
    // check then leaves this helper before the pointer is used.
    ASSERT_TRUE(edit);
    edit->setFocus();
    ui::settle(); // what the box does on gaining the focus has run
    // Selecting comes after the events of the focus change, which could otherwise undo the
    // selection and leave old digits in the box.
    edit->selectAll();
    ui::typeText(edit, amount);
}

// A window of the kind shown on a fresh database, closed at the end.
template <class Window>
class CashWindowTest : public CashTest {
protected:
    // The window is destroyed before the base fixture is taken down, so it does not outlive the
    // database it reads.
    void TearDown() override
    {
        window.reset();
        ui::forgetDialogs();
        CashTest::TearDown();
    }
    // Called by each test once its documents are in place, so the window's first load already sees
    // them.
    void open()
    {
        window = std::make_unique<Window>();
        window->show();
        ui::settle();
    }
    std::unique_ptr<Window> window;
};

// Fixture for the journal window, where tab 0 holds the documents waiting for audit and tab 1 the
// audited ones. The helpers work on what the grids display, so the checks cover filters and order
// as well as the stored data.
class XjyhWindowTest : public CashWindowTest<TF_Xjyh> {
protected:
    void clickTab(int index)
    {
        QTest::mouseClick(window->PageControl1, Qt::LeftButton, Qt::NoModifier,
                          window->PageControl1->tabRect(index).center());
        ui::settle();
    }
    // Returns the texts of one field from top to bottom. The field name is read as Latin-1, which
    // suits the plain column names.
    QStringList column(ListGrid *grid, const char *field) const
    {
        QStringList out;
        for (const Row &r : grid->visibleRows())
            out << r.text(QLatin1String(field));
        return out;
    }
    // Selects the row of the grid whose number is billNo (first such row).
    void selectNumber(ListGrid *grid, const QString &billNo)
    {
        const int row = column(grid, "gl_djh").indexOf(billNo);
        // indexOf gives -1 when the number is not listed; without this check the helper would go
        // on to click a row that does not exist.
        ASSERT_GE(row, 0) << billNo.toStdString();
        ui::clickRow(grid->view(), row);
    }
    // Keys an amount into an entry dialog that opens next and saves it with F5.
    void keyNextEntry(const QString &amount)
    {
        // The amount is captured by value because the handler runs after this function has
        // returned, when the caller's string may be gone.
        ui::onNextDialog([amount](QDialog *d) {
            // The box is found by its type, so the same helper serves the cash-in and the cash-out
            // dialog.
            typeAmount(d->findChild<CurrencyEdit *>(), amount);
            ui::pressKey(d, Qt::Key_F5);
        });
    }
    static QString today() { return QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")); }
    void shipVoucher()
    {
        QDir(homePath()).mkpath(QStringLiteral("report"));
        // QFile::copy does not overwrite and returns false if the target exists, so a test can
        // ship the template once unless it removes it again.
        ASSERT_TRUE(QFile::copy(sourcePath(QStringLiteral("resources/report/xjyhd.json")),
                                homePath() + QStringLiteral("/report/xjyhd.json")));
    }
};

// Two audited documents on two accounts and one pending document are enough to tell the page's
// rows, running balances and summary apart.
TEST_F(XjyhWindowTest, OpensOnTheAuditedDetailOfThisMonthAndSummarisesEachAccount)
{
    AuditCashDocument(db(), cashIn(100, today()));
    AuditCashDocument(db(), cashOut(30, today(), QStringLiteral("工行帐号")));
    cashOut(5, today()); // pending: on the other page only
    open();
    EXPECT_EQ(window->PageControl1->currentIndex(), 1);
    EXPECT_TRUE(window->rMxb->isChecked());
    // The period starts on the first day of the current month.
    EXPECT_EQ(window->tdate21->date(), QDate(QDate::currentDate().year(), QDate::currentDate().month(), 1));
    EXPECT_EQ(window->comYhzh2->currentText(), QStringLiteral("全部账户"));
    EXPECT_FALSE(window->btnRecalc->isHidden());
    EXPECT_TRUE(window->btnCk->isHidden());
    // Opening rows and the two audited documents, by account.
    EXPECT_EQ(column(window->gridDetail, "xj_kmmc").join(QLatin1Char(',')),
              QStringLiteral("工行帐号,工行帐号,建行帐号,现金,现金"));
    // Running balances for each account: 0 then -30 for the first, 0 for the second, 0 then 100
    // for cash. The pending 5 is left out; with it cash would end at 95.
    EXPECT_EQ(column(window->gridDetail, "xj_ljje").join(QLatin1Char(',')), QStringLiteral("0,-30,0,0,100"));
    EXPECT_EQ(window->gridDetail->footerText(QStringLiteral("xj_rq")), QStringLiteral("记录数：5"));

    QTest::mouseClick(window->rHzb, Qt::LeftButton);
    ui::settle();
    EXPECT_EQ(column(window->gridSummary, "xj_kmmc").join(QLatin1Char(',')), QStringLiteral("工行帐号,建行帐号,现金"));
    // The summary gives one row for each account with its last running balance from the detail
    // above.
    EXPECT_EQ(column(window->gridSummary, "ljje").join(QLatin1Char(',')), QStringLiteral("-30,0,100"));

    // The account combo keeps to one account.
    window->comYhzh2->setCurrentIndex(window->comYhzh2->findText(QStringLiteral("现金")));
    ui::settle();
    EXPECT_EQ(column(window->gridSummary, "sfje").join(QLatin1Char(',')), QStringLiteral("100"));
}

TEST_F(XjyhWindowTest, TheMainWindowsButtonNeedsTheRightAndTheAccountsOpenFromThePendingPage)
{
    registerFinanceWindows();
    // The seventh flag alone is off here and alone is on in the second string, so the pair shows
    // that this flag decides and the others do not matter.
    setRights(QStringLiteral("111111011111"));
    EXPECT_FALSE(WindowRegistry::checkRight(QStringLiteral("Xjyh")));
    // value(0) yields an empty string when no message was shown, so the check fails cleanly
    // instead of reading past the end.
    EXPECT_TRUE(messages().value(0).startsWith(QStringLiteral("您没有权限进行现金银行！")));
    setRights(QStringLiteral("000000100000"));
    EXPECT_TRUE(WindowRegistry::checkRight(QStringLiteral("Xjyh")));
    EXPECT_TRUE(qobject_cast<TF_Xjyh *>(WindowRegistry::instance(QStringLiteral("Xjyh"))));

    // A window of the fixture's own, separate from the one the registry has just handed out.
    open();
    clickTab(0);
    QString caption;
    ui::onNextDialog([&caption](QDialog *d) {
        caption = d->windowTitle();
        d->reject();
    });
    ui::clickButton(window.get(), QStringLiteral("期初建账"));
    EXPECT_EQ(caption, QStringLiteral("现金银行期初建账"));
}

// The same kind of entry is made under both values of the setting: first it waits for an audit by
// hand, then it is audited on saving and skips the pending list.
TEST_F(XjyhWindowTest, KeyedDocumentsWaitForAuditUnlessTheSettingAuditsThemAtOnce)
{
    open();
    clickTab(0);
    ASSERT_FALSE(window->btnCk->isHidden());
    keyNextEntry(QStringLiteral("250"));
    ui::clickButton(window.get(), QStringLiteral("出款"));
    ui::settle();
    const QString yymmdd = QDate::currentDate().toString(QStringLiteral("yyMMdd"));
    // The number is XC, the day as yyMMdd and 10001 for the first one; on 1 March 2024 it would be
    // XC24030110001.
    EXPECT_EQ(column(window->gridPending, "gl_djh"), QStringList{QStringLiteral("XC") + yymmdd + QStringLiteral("10001")});
    // 250 was keyed; a cash-out is stored with a negative sign.
    EXPECT_EQ(column(window->gridPending, "xj_je"), QStringList{QStringLiteral("-250")});

    // Audited from the list after its question.
    ui::clickRow(window->gridPending->view(), 0);
    ui::clickButton(window.get(), QStringLiteral("审核"));
    ui::settle();
    EXPECT_TRUE(messages().contains(QStringLiteral("您确定要审核当前信息吗！")));
    EXPECT_EQ(window->gridPending->visibleRowCount(), 0);
    // chain() gives the account's running balances in order: the opening 0, then -250 once the
    // document is audited.
    EXPECT_EQ(chain(QStringLiteral("现金")), QStringLiteral("0,-250"));

    // Changed while the window is open, so the new value must be picked up without building the
    // window again.
    AuditOnSave = QStringLiteral("1");
    keyNextEntry(QStringLiteral("80"));
    ui::clickButton(window.get(), QStringLiteral("进款"));
    ui::settle();
    EXPECT_EQ(window->gridPending->visibleRowCount(), 0);
    // The pending list stays empty and the balance moves at once: -250 + 80 = -170.
    EXPECT_EQ(chain(QStringLiteral("现金")), QStringLiteral("0,-250,-170"));
}

TEST_F(XjyhWindowTest, EntryChecksKeepTheDialogOpenAndWriteNothing)
{
    // Puts 100 on the cash account, the limit the transfer below has to exceed.
    AuditCashDocument(db(), cashIn(100, today()));
    open();
    clickTab(0);
    // The count is taken after the preparation and includes the rows it wrote; the refusals must
    // leave it unchanged.
    const int before = int(db().number(QStringLiteral("select count(*) from jxc_xjyh")));
    QStringList shown;
    ui::onNextDialog([&shown](QDialog *d) {
        ui::pressKey(d, Qt::Key_F5); // amount 0
        // Records "1" while the dialog is still open after F5, which is how a refused save shows
        // itself.
        shown << QString::number(d->isVisible());
        d->reject();
    });
    ui::clickButton(window.get(), QStringLiteral("出款"));
    ui::onNextDialog([&shown](QDialog *d) {
        auto *zz = qobject_cast<TF_Xjyh_Zz *>(d);
        ASSERT_TRUE(zz);
        zz->comYhzh1->setCurrentIndex(zz->comYhzh1->findText(QStringLiteral("工行帐号")));
        // One cent more than the 100 available, so the limit is tested right at its edge.
        typeAmount(zz->tfyje, QStringLiteral("100.01"));
        ui::pressKey(d, Qt::Key_F5);
        shown << QString::number(d->isVisible());
        d->reject();
    });
    ui::clickButton(window.get(), QStringLiteral("银行转账"));
    EXPECT_EQ(shown, (QStringList{QStringLiteral("1"), QStringLiteral("1")}));
    // Filtering on the full-width exclamation mark picks out the refusals, in the order they came.
    EXPECT_EQ(messages().filter(QStringLiteral("！")),
              (QStringList{QStringLiteral("金额必须填写！"), QStringLiteral("转出的金额不能大于出款账户中的金额！")}));
    EXPECT_EQ(db().number(QStringLiteral("select count(*) from jxc_xjyh")), before);
}

TEST_F(XjyhWindowTest, ATransferIsDeletedWholeButNeverChanged)
{
    AuditCashDocument(db(), cashIn(100, today()));
    QString billNo;
    // transfer() returns the refusal text, and an empty string means it was written. The 100
    // audited above covers the 60.
    ASSERT_EQ(transfer(QStringLiteral("现金"), QStringLiteral("工行帐号"), 60, today(), &billNo), QString());
    const QString out = cashOut(10, today());
    open();
    clickTab(0);
    // A transfer is two rows under one number, one for each account; with the cash-out that makes
    // three.
    EXPECT_EQ(window->gridPending->visibleRowCount(), 3);
    selectNumber(window->gridPending, billNo);
    ui::clickButton(window.get(), QStringLiteral("修改"));
    EXPECT_EQ(messages().value(0), QStringLiteral("只能修改出款和入款信息！"));

    // A cash out opens its dialog on the row, with the amount as keyed.
    selectNumber(window->gridPending, out);
    QString amount;
    ui::onNextDialog([&amount](QDialog *d) {
        amount = QString::number(d->findChild<CurrencyEdit *>()->value());
        d->reject();
    });
    // The double click lands on the current cell, which selectNumber has just set to the cash-out.
    QTest::mouseDClick(window->gridPending->view()->viewport(), Qt::LeftButton, Qt::NoModifier,
                       window->gridPending->view()->visualRect(window->gridPending->view()->currentIndex()).center());
    ui::settle();
    // The dialog shows the amount without the sign it is stored with.
    EXPECT_EQ(amount, QStringLiteral("10"));

    selectNumber(window->gridPending, billNo);
    ui::clickButton(window.get(), QStringLiteral("删除"));
    // One row was selected, but both rows of the transfer are gone. Deleting one alone would leave
    // money taken from one account and not received by the other.
    EXPECT_EQ(db().number(QStringLiteral("select count(*) from jxc_xjyh where gl_djh = ?"), {billNo}), 0);
    EXPECT_EQ(column(window->gridPending, "gl_djh"), QStringList{out});
}

TEST_F(XjyhWindowTest, OnlyCashDocumentsHaveTheirAuditCancelledHere)
{
    const QString in = cashIn(40, today());
    AuditCashDocument(db(), in);
    // A sale is written straight into the journal, as a row that does not come from this window's
    // documents. Its audit must not be cancelled here, while that of the cash-in next to it can
    // be.
    CashJournalRow sale;
    sale.date = today();
    sale.billNo = QStringLiteral("XS2401010001");
    sale.kind = QStringLiteral("商品销售");
    sale.amount = 12;
    sale.account = QStringLiteral("现金");
    AddCashJournalRow(db(), sale);
    // Adding the row does not work out its running balance, so the account is recalculated to give
    // a proper chain before the window opens.
    RecalcAccountBalances(db(), QStringLiteral("现金"), today());
    open();
    selectNumber(window->gridDetail, sale.billNo);
    ui::clickButton(window.get(), QStringLiteral("取消审核"));
    EXPECT_EQ(messages(), QStringList{QStringLiteral("只能取消审核出款、入款和转账信息！")});
    // The refusal changed nothing: 40 from the cash-in, then 40 + 12 = 52 after the sale.
    EXPECT_EQ(chain(QStringLiteral("现金")), QStringLiteral("0,40,52"));

    clearMessages();
    selectNumber(window->gridDetail, in);
    ASSERT_TRUE(ui::pickRightClickEntry(window->gridDetail->view(),
                                        column(window->gridDetail, "gl_djh").indexOf(in), QStringLiteral("取消审核(Z)")));
    ui::settle();
    EXPECT_EQ(messages(), QStringList{QStringLiteral("您确定要取消审核当前信息吗！")});
    // With the cash-in out of the journal, the balance of the sale behind it was worked out again:
    // 0 + 12 = 12.
    EXPECT_EQ(chain(QStringLiteral("现金")), QStringLiteral("0,12"));
    EXPECT_EQ(column(window->gridDetail, "gl_djh").indexOf(in), -1);
}

TEST_F(XjyhWindowTest, WithoutTheAuditRightNeitherAuditNorCancelIsOffered)
{
    // In this window the last flag governs both the audit and its cancelling.
    setRights(QStringLiteral("111111111110"));
    open();
    EXPECT_FALSE(window->btn_UnChk->isEnabled());
    EXPECT_FALSE(window->btnChk->isEnabled());
    EXPECT_FALSE(window->actChk->isEnabled());
    setRights(QStringLiteral("111111111111"));
    // Hiding and showing the window makes it read the rights again; setting them alone is not
    // enough.
    window->hide();
    window->show();
    EXPECT_TRUE(window->btnChk->isEnabled());
}

TEST_F(XjyhWindowTest, RecalculationRepairsEveryAccountFromTheStartDate)
{
    AuditCashDocument(db(), cashIn(100, today()));
    AuditCashDocument(db(), cashIn(9, today(), QStringLiteral("建行帐号")));
    // Spoils every balance, opening rows included, so that any value left at 555 was not
    // recalculated.
    db().exec(QStringLiteral("update jxc_xjyh set xj_ljje = 555"));
    // A row whose account has no record keeps its balance.
    CashJournalRow orphan;
    orphan.date = today();
    orphan.kind = QStringLiteral("收款单");
    orphan.amount = 3;
    orphan.account = QStringLiteral("旧账户");
    // Added after the update, so this row starts with a balance of 0 and not 555.
    AddCashJournalRow(db(), orphan);
    open();
    ui::clickButton(window.get(), QStringLiteral("重新计算"));
    // Two messages: the question with the account and start date, then the notice that it is done.
    ASSERT_EQ(messages().size(), 2);
    EXPECT_TRUE(messages().at(0).startsWith(QStringLiteral("当前账户：全部账户，开始计算日期：")
                                            + window->tdate21->date().toString(QStringLiteral("yyyy-MM-dd"))));
    EXPECT_EQ(messages().at(1), QStringLiteral("重新计算完成！"));
    EXPECT_EQ(chain(QStringLiteral("现金")), QStringLiteral("0,100"));
    EXPECT_EQ(chain(QStringLiteral("建行帐号")), QStringLiteral("0,9"));
    // Still 0 although the row's amount is 3: accounts without a record are passed over.
    EXPECT_EQ(chain(QStringLiteral("旧账户")), QStringLiteral("0"));
    EXPECT_EQ(column(window->gridDetail, "xj_ljje").contains(QStringLiteral("555")), false);
}

// The list's voucher button and the entry dialog treat a missing template differently: the first
// reports it, the second prints a layout of its own.
TEST_F(XjyhWindowTest, TheVoucherOfARowNeedsItsTemplateTheDialogsFallBackOnTheirOwn)
{
    cashIn(1234.5, today());
    open();
    clickTab(0);
    ui::clickRow(window->gridPending->view(), 0);
    ui::clickButton(window.get(), QStringLiteral("查看单据"));
    // One message naming the template, and no preview, since no handler was set for one.
    ASSERT_EQ(messages().size(), 1);
    EXPECT_TRUE(messages().at(0).contains(QStringLiteral("xjyhd"))) << messages().at(0).toStdString();

    shipVoucher();
    QStringList texts;
    ui::onNextDialog([&texts](QDialog *d) {
        texts = qobject_cast<report::ReportPreview *>(d)->document().texts();
        d->reject();
    });
    ui::clickButton(window.get(), QStringLiteral("查看单据"));
    // 1234.5 spelled out in capital numerals: one thousand, two hundred, thirty, four yuan and
    // five jiao.
    EXPECT_TRUE(texts.contains(QStringLiteral("金额大写：壹仟贰佰叁拾肆元伍角"))) << texts.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(texts.contains(QStringLiteral("￥")));

    // The cash-out dialog prints its own voucher when the home has none.
    QFile::remove(homePath() + QStringLiteral("/report/xjyhd.json"));
    // Emptied so that the texts of the first voucher cannot satisfy the check on the second.
    texts.clear();
    ui::onNextDialog([&texts](QDialog *d) {
        typeAmount(d->findChild<CurrencyEdit *>(), QStringLiteral("-80"));
        ui::onNextDialog([&texts](QDialog *preview) {
            texts = qobject_cast<report::ReportPreview *>(preview)->document().texts();
            preview->reject();
        });
        ui::pressKey(d, Qt::Key_F4);
        d->reject();
    });
    ui::clickButton(window.get(), QStringLiteral("出款"));
    // The keyed minus sign is spelled out as well, and a whole amount ends in 整.
    EXPECT_TRUE(texts.contains(QStringLiteral("金额大写：负捌拾元整"))) << texts.join(QLatin1Char('|')).toStdString();
}

TEST_F(XjyhWindowTest, TheListPrintsCarryThePeriodAndTheSums)
{
    AuditCashDocument(db(), cashIn(100, today()));
    AuditCashDocument(db(), cashOut(30, today(), QStringLiteral("工行帐号")));
    open();
    QStringList texts;
    // A handler serves one dialog, so capture() is called again before each print.
    const auto capture = [&texts] {
        ui::onNextDialog([&texts](QDialog *d) {
            texts = qobject_cast<report::ReportPreview *>(d)->document().texts();
            d->reject();
        });
    };
    capture();
    ui::clickButton(window.get(), QStringLiteral("打印"));
    EXPECT_TRUE(texts.contains(QStringLiteral("现金银行明细表")));
    // 100 in and 30 out make 70.00 over both accounts.
    EXPECT_TRUE(texts.contains(QStringLiteral("70.00"))) << texts.join(QLatin1Char('|')).toStdString(); // the sum of xj_je
    QTest::mouseClick(window->rHzb, Qt::LeftButton);
    capture();
    ui::clickButton(window.get(), QStringLiteral("打印"));
    EXPECT_TRUE(texts.contains(QStringLiteral("现金及银行存款")));
    // The summary's printout must name the same period as the two date boxes of the page.
    EXPECT_TRUE(texts.contains(QStringLiteral("统计日期：") + window->tdate21->date().toString(QStringLiteral("yyyy-MM-dd"))
                               + QStringLiteral("至") + window->tdate22->date().toString(QStringLiteral("yyyy-MM-dd"))));
}

// Run by hand (--gtest_also_run_disabled_tests, CASH_SHOTS=<folder>): both pages as PNG and
// the voucher as PDF, to be looked at.
TEST_F(XjyhWindowTest, DISABLED_WritesScreenshotsForALook)
{
    // Falls back on the system's temporary folder when the variable is not set.
    const QString dir = qEnvironmentVariable("CASH_SHOTS", QDir::tempPath());
    AuditCashDocument(db(), cashIn(12345.6, today()));
    AuditCashDocument(db(), cashOut(230, today(), QStringLiteral("工行帐号")));
    QString billNo;
    transfer(QStringLiteral("现金"), QStringLiteral("建行帐号"), 1000, today(), &billNo);
    cashOut(88.5, today());
    shipVoucher();
    open();
    window->resize(1280, 640);
    ui::settle();
    window->grab().save(dir + QStringLiteral("/xjyh_statistics.png"));
    QTest::mouseClick(window->rHzb, Qt::LeftButton);
    ui::onNextDialog([dir](QDialog *d) {
        qobject_cast<report::ReportPreview *>(d)->exportPdfTo(dir + QStringLiteral("/xjyhhzb.pdf"));
        d->reject();
    });
    ui::clickButton(window.get(), QStringLiteral("打印"));
    clickTab(0);
    window->grab().save(dir + QStringLiteral("/xjyh_pending.png"));
    // Picks the row of the transfer's receiving account, so the voucher is printed for one side of
    // a transfer.
    ui::clickRow(window->gridPending->view(), column(window->gridPending, "xj_kmmc").indexOf(QStringLiteral("建行帐号")));
    ui::onNextDialog([dir](QDialog *d) {
        qobject_cast<report::ReportPreview *>(d)->exportPdfTo(dir + QStringLiteral("/xjyhd.pdf"));
        d->reject();
    });
    ui::clickButton(window.get(), QStringLiteral("查看单据"));
    ui::onNextDialog([dir](QDialog *d) {
        d->grab().save(dir + QStringLiteral("/xjyh_ck.png"));
        d->reject();
    });
    ui::clickButton(window.get(), QStringLiteral("出款"));
}

// Fixture for the accounts window, opened directly and not through the journal window.
class YhzhWindowTest : public CashWindowTest<TF_Yhzh> {
protected:
    // Gives the row as displayed, ready for clickRow, or -1 when no account has that name.
    int rowOfAccount(const QString &name)
    {
        const Rows rows = window->grid->visibleRows();
        for (int i = 0; i < rows.size(); ++i)
            if (rows[i].text(QStringLiteral("yh_name")) == name)
                return i;
        return -1;
    }
};

TEST_F(YhzhWindowTest, AddsAnAccountWithItsOpeningRowAndGuardsTheCashAccount)
{
    open();
    // The footer counts the accounts, three on a fresh database.
    EXPECT_EQ(window->grid->footerText(QStringLiteral("yh_type")), QStringLiteral("3"));
    ui::clickRow(window->grid->view(), rowOfAccount(QStringLiteral("现金")));
    ui::clickButton(window.get(), QStringLiteral("修改"));
    ui::clickButton(window.get(), QStringLiteral("删除"));
    // The cash account is refused for both buttons, and no dialog opens for either.
    EXPECT_EQ(messages(), (QStringList{QStringLiteral("“现金”不能修改！"), QStringLiteral("“现金”不能删除！")}));

    ui::onNextDialog([](QDialog *d) {
        auto *add = qobject_cast<TF_Yhzh_Add *>(d);
        ASSERT_TRUE(add);
        ui::commitText(add->ttype, QStringLiteral("招行合计"));
        ui::commitText(add->tname, QStringLiteral("招行帐号"));
        typeAmount(add->tzje, QStringLiteral("300"));
        ui::pressKey(d, Qt::Key_F5);
    });
    ui::clickButton(window.get(), QStringLiteral("增加"));
    ui::settle();
    EXPECT_EQ(window->grid->footerText(QStringLiteral("yh_type")), QStringLiteral("4"));
    // The new account gets the next number, 100004, and keeps its opening amount of 300.
    EXPECT_EQ(joinedRows(db(), QStringLiteral("select yh_sn, yh_zje from jxc_yhzh where yh_name = '招行帐号'")),
              QStringLiteral("100004/300"));
    // Saving the account also wrote its opening row to the journal, so its chain starts at 300.
    EXPECT_EQ(chain(QStringLiteral("招行帐号")), QStringLiteral("300"));
}

TEST_F(YhzhWindowTest, TheOpeningAmountOfAnAccountWithBusinessAsksFirstAndTheChangeHidesIt)
{
    // An audited document gives the account business of its own, which is what the hidden box and
    // the question depend on.
    AuditCashDocument(db(), cashIn(50, CashTest::day(1), QStringLiteral("工行帐号")));
    open();
    ui::clickRow(window->grid->view(), rowOfAccount(QStringLiteral("工行帐号")));
    bool amountHidden = false;
    ui::onNextDialog([&amountHidden](QDialog *d) {
        // isHidden() tells that the box itself was hidden; isVisible() would also be false merely
        // because its dialog is not on screen.
        amountHidden = qobject_cast<TF_Yhzh_Modi *>(d)->tzje->isHidden();
        d->reject();
    });
    ui::clickButton(window.get(), QStringLiteral("修改"));
    EXPECT_TRUE(amountHidden);

    // Answering no ends it with the question, so no handler is set for this click. The second
    // click answers yes and reaches the dialog.
    answerQuestions(false);
    ui::clickButton(window.get(), QStringLiteral("期初金额"));
    EXPECT_EQ(messages(), QStringList{QStringLiteral("该银行账户已有业务发生，\r\n\r\n建立期初帐将会改变该账户的余额，\r\n\r\n是否继续？")});
    answerQuestions(true);
    ui::onNextDialog([](QDialog *d) {
        auto *q = qobject_cast<TF_Yhzh_Qcjz *>(d);
        typeAmount(q->tfyje, QStringLiteral("100"));
        ui::pressKey(d, Qt::Key_F5);
    });
    ui::clickButton(window.get(), QStringLiteral("期初金额"));
    // The new opening amount carries through to later rows: 100, then 100 + 50 = 150.
    EXPECT_EQ(chain(QStringLiteral("工行帐号")), QStringLiteral("100,150"));
}

} // namespace
