// The account-document windows driven as an operator does: pick a member by typing, add a
// collection in the entry dialog, audit it from the right-click menu and take the audit back.
#include "AccountsFixture.h"

#include "UiDriver.h"
#include "accounts/TF_AccountWindows.h"
#include "common/Accounts.h"
#include "frame/DateRange.h"
#include "frame/ListWindow.h"
#include "frame/PartnerPickPanel.h"
#include "platform/Report.h"
#include "platform/WindowRegistry.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace {

// Adds the registered account windows, their report templates and a few operator steps to the
// account fixture. The steps go through the visible widgets, so shortcuts, panels and menus are
// tested together with the documents they write.
class AccountWindowTest : public AccountsTest {
protected:
    void SetUp() override
    {
        AccountsTest::SetUp();
        // The windows are looked up by name in the registry, so they must be registered before
        // open is called.
        registerAccountsWindows();
        // QFile::copy does not create directories, so the target has to exist first.
        QDir().mkpath(homePath() + QStringLiteral("/report"));
        for (const char *name : {"ysyfskd", "ysksk", "ysyfysk", "yskdj"})
            QFile::copy(sourcePath(QStringLiteral("resources/report/%1.json").arg(QLatin1String(name))),
                        homePath() + QStringLiteral("/report/%1.json").arg(QLatin1String(name)));
    }
    void TearDown() override
    {
        // Clears the dialog state of the driver before the base fixture is taken down, so that it
        // does not reach into the next test.
        ui::forgetDialogs();
        AccountsTest::TearDown();
    }

    // The static_cast is unchecked: the name must belong to an account document window.
    AccountDocumentWindow *open(const QString &name)
    {
        auto *w = static_cast<AccountDocumentWindow *>(WindowRegistry::instance(name));
        w->show();
        ui::settle();
        // The tests use fixed dates in March 2025. Choosing all dates keeps those rows listed
        // whatever day the test runs on.
        EXPECT_TRUE(ui::pickPopupEntry(w->dateBar->btnPreset, QStringLiteral("所有时间(A)")));
        ui::settle();
        return w;
    }

    // Types the member's name, as an input method commits it, and confirms the pick with F5.
    void pickMember(AccountDocumentWindow *w, const QString &typed)
    {
        ui::commitText(w->edtName, typed);
        ASSERT_FALSE(w->pickPanel->isHidden());
        // One match exactly, so F5 can confirm no other row. A failure here leaves the helper but
        // not the test that called it.
        ASSERT_EQ(w->pickPanel->grid()->visibleRowCount(), 1);
        ui::pressKey(w->edtName, Qt::Key_F5);
        EXPECT_TRUE(w->pickPanel->isHidden());
        // The full name replaces the typed part; this ties the helper to the one member the tests
        // use.
        EXPECT_EQ(w->edtName->text(), QStringLiteral("张三丰"));
    }

    // Lists the posted account in date and id order as "number=running amount". Pending documents
    // are kept in jxc_ysyfk_dj and do not show here.
    QStringList balances()
    {
        QStringList out;
        for (const Row &r : db().query(QStringLiteral("select gl_djh, k_ljje from jxc_ysyfk where k_ghskh = '100002' "
                                                      "order by k_rq, id")))
            out << r.text(0) + QLatin1Char('=') + r.text(1);
        return out;
    }
};

} // namespace

// Takes one collection of 95 with 5 rounded off through its whole life: entry, audit, taking the
// audit back, printing. The records the audit wrote must be gone afterwards while the document
// itself remains.
TEST_F(AccountWindowTest, CollectionWithRoundOffIsAddedAuditedAndTakenBack)
{
    setRights(QStringLiteral("11000011001")); // wlzk 1, 2, 7, 8, 11
    // Gives the member an open balance of 100, which the collection and its round-off clear
    // exactly.
    const QString ys = saveAudited(ReceivableKind(), QStringLiteral("2025-03-01"), 100);
    auto *w = open(QStringLiteral("Ysksk"));
    pickMember(w, QStringLiteral("张三"));

    // The steps are handed over before the button is clicked, because it is the click that brings
    // up the dialog they work on.
    ui::onNextDialog([](QDialog *d) {
        auto *dlg = static_cast<AccountDocumentDialog *>(d);
        EXPECT_EQ(dlg->windowTitle(), QStringLiteral("增加收款"));
        EXPECT_EQ(dlg->lblBalance->text(), QStringLiteral("100"));
        EXPECT_TRUE(dlg->dateEdit->isEnabled());
        ui::clickButton(dlg, QStringLiteral("确定(F5)")); // amount 0: refused, the dialog stays
        EXPECT_EQ(Messages::lastText(), QStringLiteral("收款不能为0！"));
        dlg->dateEdit->setFocus();
        // The day goes in first. The 5th exists in every month, so the later change of month and
        // year cannot shift it.
        dlg->dateEdit->setSelectedSection(QDateTimeEdit::DaySection);
        ui::typeText(dlg->dateEdit, QStringLiteral("05"));
        dlg->dateEdit->setSelectedSection(QDateTimeEdit::MonthSection);
        ui::typeText(dlg->dateEdit, QStringLiteral("03"));
        dlg->dateEdit->setSelectedSection(QDateTimeEdit::YearSection);
        ui::typeText(dlg->dateEdit, QStringLiteral("2025"));
        EXPECT_EQ(dlg->dateEdit->date(), QDate(2025, 3, 5));
        // The number has followed the date typed in: 250305 stands for 5 March 2025.
        EXPECT_EQ(dlg->lblNo->text(), QStringLiteral("SK25030510001"));
        // Selecting the content first makes the typed digits replace the present amount instead of
        // joining it.
        dlg->edtAmount->selectAll();
        ui::typeText(dlg->edtAmount, QStringLiteral("95"));
        dlg->edtRoundOff->selectAll();
        ui::typeText(dlg->edtRoundOff, QStringLiteral("5"));
        EXPECT_EQ(dlg->comAccount->currentText(), QStringLiteral("现金"));
        ui::pressKey(dlg, Qt::Key_F5);
    });
    ui::clickButton(w, QStringLiteral("增加"));
    ASSERT_EQ(w->grid->visibleRowCount(), 1);
    const QString sk = QStringLiteral("SK25030510001");
    EXPECT_EQ(w->grid->query()->field(QStringLiteral("gl_djh")), sk);
    // The round-off is kept in a column of its own and not added to the 95 collected.
    EXPECT_EQ(w->grid->footerText(QStringLiteral("k_mlje")), QStringLiteral("5.00"));

    // The confirmation is answered with yes by the fixture, so the audit goes through at once.
    ASSERT_TRUE(ui::pickRightClickEntry(w->grid->view(), 0, QStringLiteral("审核(Z)")));
    EXPECT_TRUE(messages().contains(QStringLiteral("您确定要审核该收款信息吗！")));
    // The collection takes 95 off: 100 - 95 = 5. A separate row for the round-off takes the last 5
    // and brings the account to 0.
    EXPECT_EQ(balances(), QStringList({ys + "=100", sk + "=5", "YS25030510001=0"}));
    EXPECT_EQ(text("select k_note from jxc_ysyfk where gl_djh = 'YS25030510001'"),
              QStringLiteral("收款单抹零登记：SK25030510001"));
    // The cash record holds the 95 received, without the round-off.
    EXPECT_EQ(fields("select xj_dlx, xj_je from jxc_xjyh where gl_djh = ?", {sk}), QStringLiteral("收款单/95"));
    // The 5 given up is booked as a loss: minus 5 in both the amount and the profit column, under
    // a goods number of its own.
    EXPECT_EQ(fields("select g_sn, gl_je, gl_lr from jxc_goodslist"), QStringLiteral("00000000/-5/-5"));
    EXPECT_EQ(text("select k_check || '/' || k_checker from jxc_ysyfk_dj where gl_djh = ?", {sk}), "1/admin");
    EXPECT_EQ(text("select log_note from jxc_log order by id desc limit 1"), QStringLiteral("审核收款，客户：张三丰，金额：95"));
    // The list has been read again, so the row in the grid already shows the audited state.
    EXPECT_EQ(w->grid->query()->current().integer("k_check"), 1);

    // Emptied so that the next check can compare the whole list of messages and not just look for
    // one.
    clearMessages();
    ASSERT_TRUE(ui::pickRightClickEntry(w->grid->view(), 0, QStringLiteral("取消审核(Z)")));
    EXPECT_EQ(messages(), QStringList{QStringLiteral("您确定要取消审核该收款信息吗！")});
    // Both rows of the audit are gone, the collection and its round-off, and the account is back
    // at 100.
    EXPECT_EQ(balances(), QStringList{ys + "=100"});
    EXPECT_EQ(num("select count(*) from jxc_xjyh where gl_djh = ?", {sk}), 0);
    EXPECT_EQ(num("select count(*) from jxc_goodslist"), 0);
    // The document survives as unaudited. A null in either column would make the whole text null,
    // so both must hold empty text.
    EXPECT_EQ(text("select k_check || '/' || k_checker || '/' || k_chkrq from jxc_ysyfk_dj where gl_djh = ?", {sk}),
              "0//");
    EXPECT_EQ(text("select log_note from jxc_log order by id desc limit 1"),
              QStringLiteral("取消审核收款，单据号：SK25030510001，客户：张三丰，金额：95"));

    // The note and the list, as "查看单据" and "打印" print them.
    report::Report note;
    // The note can be printed from the document although its audit has just been taken back.
    ASSERT_TRUE(prepareAccountNote(note, CollectionKind(), sk));
    const QStringList texts = note.prepare().texts();
    EXPECT_TRUE(texts.contains(QStringLiteral("收  款  单")));
    EXPECT_TRUE(texts.contains(QStringLiteral("收款单号：SK25030510001")));
    // The amount in words for 95 may stand as a text of its own or inside a longer one; either is
    // accepted.
    EXPECT_TRUE(texts.contains(QStringLiteral("玖拾伍元整")) || texts.join(' ').contains(QStringLiteral("玖拾伍")));
    report::Report list;
    ASSERT_TRUE(prepareAccountList(list, CollectionKind(), *w->grid, "2025-03-01", "2025-03-31"));
    EXPECT_TRUE(list.prepare().texts().contains(QStringLiteral("收款登记表")));
    const QString shots = qEnvironmentVariable("ACCOUNT_SHOTS");
    // Pictures and PDF files are written only when the environment variable names a directory; a
    // normal run skips the block.
    if (!shots.isEmpty()) {
        w->resize(1100, 500);
        ui::settle();
        w->grab().save(shots + QStringLiteral("/ysksk.png"));
        note.exportPdf(shots + QStringLiteral("/ysyfskd.pdf"));
        list.exportPdf(shots + QStringLiteral("/ysksk.pdf"));
        // The path is captured by value, and rejecting the dialog lets the click return with the
        // document unchanged.
        ui::onNextDialog([shots](QDialog *d) {
            d->grab().save(shots + QStringLiteral("/ysksk_sele.png"));
            d->reject();
        });
        ui::clickButton(w, QStringLiteral("修改"));
    }
}

// One audited and two pending registrations make the two figures in the closing message differ.
TEST_F(AccountWindowTest, AuditAllCountsTheListAndWhatItAudited)
{
    saveAudited(ReceivableKind(), QStringLiteral("2025-03-01"), 10);
    save(ReceivableKind(), QStringLiteral("2025-03-02"), 20);
    save(ReceivableKind(), QStringLiteral("2025-03-03"), 30);
    auto *w = open(QStringLiteral("Yskdj"));
    ASSERT_EQ(w->grid->visibleRowCount(), 3);
    clearMessages();
    ui::clickButton(w, QStringLiteral("审核全部"));
    // 3 is the number of rows listed, 2 the number that were still pending.
    EXPECT_EQ(Messages::lastText(), QStringLiteral("审核完成，共 3 个单据，\n\n审核成功 2 个单据。"));
    // 10 + 20 + 30: the audited rows have now entered the balance.
    EXPECT_EQ(GetCurrentBalance(db(), "100002", "kh"), "60");
    // Modify and delete of an audited row are refused, add without a picked member too.
    ui::clickButton(w, QStringLiteral("修改"));
    EXPECT_EQ(Messages::lastText(), QStringLiteral("该单据已审核，不能修改！"));
    ui::clickButton(w, QStringLiteral("删除"));
    EXPECT_EQ(Messages::lastText(), QStringLiteral("该单据已审核，不能删除！"));
    ui::clickButton(w, QStringLiteral("增加"));
    EXPECT_EQ(Messages::lastText(), QStringLiteral("请选择客户！"));
    // A registration held unaudited is only refreshed by the un-audit, without a question.
    db().exec(QStringLiteral("update jxc_ysyfk_dj set k_check = 0"));
    clearMessages();
    // The grid was loaded before the update and still holds the row as audited. The silence shows
    // that the stored state is looked at, not the one displayed.
    w->unCheck();
    EXPECT_TRUE(messages().isEmpty());
}

TEST_F(AccountWindowTest, WithoutTheAuditRightAuditAllIsOff)
{
    // Two positions are enough to open the window, but the string ends before the audit right.
    setRights(QStringLiteral("11"));
    auto *w = open(QStringLiteral("Ysksk"));
    EXPECT_FALSE(w->btnCheckAll->isEnabled());
}

TEST_F(AccountWindowTest, SupplierIsPickedForAPaymentAndTheButtonNeedsItsRight)
{
    // The same panel serves suppliers when the window is a payment window.
    auto *w = open(QStringLiteral("Yfkfk"));
    ui::commitText(w->edtName, QStringLiteral("华联"));
    ASSERT_FALSE(w->pickPanel->isHidden());
    ASSERT_EQ(w->pickPanel->grid()->visibleRowCount(), 1);
    ui::pressKey(w->edtName, Qt::Key_F5);
    EXPECT_EQ(w->edtName->text(), QStringLiteral("华联供货"));
    // Esc on the panel hides it and leaves the window open.
    QTest::mouseClick(w->btnPick, Qt::LeftButton);
    ASSERT_FALSE(w->pickPanel->isHidden());
    // The key is sent to the name box while the panel is open, so the panel takes it before the
    // window can close on it.
    ui::pressKey(w->edtName, Qt::Key_Escape);
    EXPECT_TRUE(w->pickPanel->isHidden());
    EXPECT_FALSE(w->isHidden());

    setRights(QStringLiteral("11110")); // no right 5
    clearMessages();
    EXPECT_FALSE(WindowRegistry::checkRight(QStringLiteral("Yfkfk")));
    EXPECT_TRUE(Messages::lastText().contains(QStringLiteral("付款登记！")));
    // The same rights string still admits the registration window, so the refusal belongs to the
    // payment window and not to account windows in general.
    EXPECT_TRUE(WindowRegistry::checkRight(QStringLiteral("Yskdj")));
}
