// "供货商管理" under the offscreen platform: the documents an operator bound to one warehouse
// sees against the whole account balance, contacts whose staff member is gone, and a
// contact added after the statement opened from here changed the global supplier.
#include "TestSupport.h"
#include "UiDriver.h"

#include "common/Session.h"
#include "common/SystemParams.h"
#include "frame/ListWindow.h"
#include "frame/PartnerPickPanel.h"
#include "masterdata/MasterdataModules.h"
#include "masterdata/TF_GhsZhgl.h"
#include "masterdata/TF_Ghslx_Add.h"
#include "platform/WindowRegistry.h"
#include "purchasing/PurchasingModules.h"
#include "purchasing/TF_WlzwGhs.h"

#include <QDate>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

namespace {

// Drives the supplier window through simulated typing, clicks and keys, then compares what its
// grids and labels show with rows the tests put into the database. The tests share one path: set
// the session globals if needed, open() the window, let showX() pick the supplier, then work on
// its tabs. Dialog handlers are queued before the click that opens the dialog. Operator, role,
// warehouse binding and chosen supplier are process-wide globals, so the fixture sets them before
// each test and resets them after it.
const QString X = QStringLiteral("100002");

// Holds the one window under test, the running supplier balance and the binding value found at the
// start. Expected numbers in the tests depend on the rows seeded in SetUp.
class GhsZhglTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // Kept so TearDown can put it back, because one test sets this global to "1".
        m_binding = WarehouseBindingOn;
        CurAdminSn = QStringLiteral("100001");
        CurAdminName = QStringLiteral("admin");
        CurRoleSn = QStringLiteral("100001");
        LoadSystemParams(db(), QDate::currentDate());
        registerMasterdataWindows();
        registerPurchasingWindows();
        // The search code WJPF matters: showX() finds this supplier by entering its first two
        // letters.
        db().insert(QStringLiteral("jxc_ghsxx"), {{QStringLiteral("ghs_sn"), X},
                                                  {QStringLiteral("ghs_name"), QStringLiteral("文具批发")},
                                                  {QStringLiteral("ghs_jm"), QStringLiteral("WJPF")},
                                                  {QStringLiteral("ghs_lxr"), QStringLiteral("张三")},
                                                  {QStringLiteral("ghs_forbid"), 0},
                                                  {QStringLiteral("ghs_default"), 0}});
        // ck_asn is a comma-terminated list of operators. Only 100009 is in it, so a test must
        // become that operator to be bound to this warehouse.
        db().insert(QStringLiteral("jxc_ckxx"), {{QStringLiteral("ck_sn"), QStringLiteral("100002")},
                                                 {QStringLiteral("ck_name"), QStringLiteral("二号库")},
                                                 {QStringLiteral("ck_asn"), QStringLiteral("100009,")},
                                                 {QStringLiteral("ck_default"), 0}});
        // The lines written by receipt() refer to this goods number, and the document test expects
        // its name in the lower grid.
        insertShopGoods(db(), QStringLiteral("10010001"), 10, 0, QStringLiteral("红塔山"));
        // The second staff member, chosen by index 1 in the contact dialog and later deleted to
        // leave a contact without its staff row.
        db().insert(QStringLiteral("jxc_user"), {{QStringLiteral("u_sn"), QStringLiteral("100002")},
                                                 {QStringLiteral("u_name"), QStringLiteral("李四")},
                                                 {QStringLiteral("u_jy"), 0}});
    }
    void TearDown() override
    {
        ui::forgetDialogs();
        // The window goes before the registry and before the base TearDown, so it is destroyed
        // while the database set-up it reads from still exists.
        window.reset();
        WindowRegistry::destroyInstances();
        WindowRegistry::clear();
        // The statement test leaves 100001 in this global, and without the reset the next test
        // would start with that supplier selected.
        SelSupplierSn.clear();
        KeyFlag.clear();
        WarehouseBindingOn = m_binding;
        CurAdminSn = QStringLiteral("100001");
        CurRoleSn = QStringLiteral("100001");
        DbTest::TearDown();
    }
    // An audited receipt of supplier X into the warehouse: due, paid.
    void receipt(const QString &number, const QString &warehouse, double due, double paid)
    {
        // The header carries the warehouse number, which decides whether a bound operator sees the
        // document.
        db().insert(QStringLiteral("jxc_jhd"), {{QStringLiteral("j_sn"), number},
                                                {QStringLiteral("ghs_sn"), X},
                                                {QStringLiteral("ck_sn"), warehouse},
                                                {QStringLiteral("u_sn"), QStringLiteral("100001")},
                                                {QStringLiteral("j_jhrq"), QStringLiteral("2026-11-02")},
                                                {QStringLiteral("j_yfje"), due},
                                                {QStringLiteral("j_sfje"), paid},
                                                {QStringLiteral("j_status"), 1}});
        // A single line of 5 pieces priced at due / 5, so that the line total equals the header:
        // for 100 it is 5 pieces at 20.
        db().insert(QStringLiteral("jxc_jhsp"), {{QStringLiteral("j_sn"), number},
                                                 {QStringLiteral("g_sn"), QStringLiteral("10010001")},
                                                 {QStringLiteral("jh_dj"), due / 5},
                                                 {QStringLiteral("jh_sl"), 5},
                                                 {QStringLiteral("jh_zje"), due}});
        // The ledger row stores the balance after this document, so the order of calls counts.
        // Receipts of 100 with 40 paid and 50 with 0 paid store 60, then 110. No warehouse is
        // written here, so the account covers all of them.
        db().insert(QStringLiteral("jxc_ysyfk"), {{QStringLiteral("k_type"), QStringLiteral("ghs")},
                                                  {QStringLiteral("k_ghskh"), X},
                                                  {QStringLiteral("k_rq"), QStringLiteral("2026-11-02")},
                                                  {QStringLiteral("gl_djh"), number},
                                                  {QStringLiteral("k_ljje"), balance += due - paid}});
    }
    // Tests that need another operator, role or binding set those globals before calling this, so
    // the window is built under them.
    void open()
    {
        window = std::make_unique<TF_GhsZhgl>();
        window->resize(1100, 680);
        window->show();
        ui::settle();
    }
    // Picks the supplier as an operator would: a search text opens the pick panel and F5 takes the
    // entry. A failed ASSERT leaves only this helper, so the calling test still continues with its
    // own checks.
    void showX()
    {
        ui::commitText(window->tkey, QStringLiteral("WJ"));
        ui::settle();
        ASSERT_FALSE(window->ghsPanel->isHidden());
        ui::pressKey(window->tkey, Qt::Key_F5);
        ui::settle();
        ASSERT_EQ(window->shownSupplierSn(), X);
    }
    // Clicks the middle of the tab instead of setting the index. tabRect() is in the tab bar's own
    // coordinates, so the click has to go to the bar and not to the tab widget.
    void chooseTab(QTabWidget *tabs, int index)
    {
        QTabBar *bar = tabs->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
        ui::settle();
    }
    void shot(const char *name)
    {
        // Saving a pixmap does not create missing folders, so the folder is made first.
        QDir().mkpath(buildPath(QStringLiteral("screenshots")));
        window->grab().save(buildPath(QStringLiteral("screenshots/")) + QString::fromLatin1(name)
                            + QStringLiteral(".png"));
    }
    // Returns the notes in grid order, so comparing the list checks the order and the number of
    // rows as well as their text.
    QStringList contactNotes() const
    {
        QStringList out;
        for (const Row &r : window->cxGrid3->visibleRows())
            out << r.text(QStringLiteral("lx_note"));
        return out;
    }

    // Running total used by receipt(). It starts at 0 for each test because the framework builds a
    // new fixture object every time.
    double balance = 0;
    QString m_binding;
    // Empty until open() is called; TearDown releases it.
    std::unique_ptr<TF_GhsZhgl> window;
};

} // namespace

TEST_F(GhsZhglTest, BoundOperatorSeesOnlyHisWarehouseWhileTheDebtIsTheWholeAccount)
{
    // Owes 60 in warehouse 100001, which the operator below must not see. The next receipt owes 50
    // in warehouse 100002, which he may see.
    receipt(QStringLiteral("CJ2611020001"), QStringLiteral("100001"), 100, 40);
    receipt(QStringLiteral("CJ2611020002"), QStringLiteral("100002"), 50, 0);
    // The binding alone is not enough for this test: the operator must also be one who is missing
    // from the first warehouse's list.
    WarehouseBindingOn = QStringLiteral("1");
    CurAdminSn = QStringLiteral("100009"); // listed only for the second warehouse
    CurRoleSn = QStringLiteral("100002");
    open();
    showX();
    EXPECT_EQ(window->lName->text(), QStringLiteral("文具批发"));
    EXPECT_EQ(window->lLxr->text(), QStringLiteral("张三"));
    // Two receipts exist, so a count of 1 shows that the warehouse filter was applied.
    ASSERT_EQ(window->cxGrid1->visibleRowCount(), 1);
    EXPECT_EQ(window->cxGrid1->visibleRows().first().text(QStringLiteral("djh")), QStringLiteral("CJ2611020002"));
    ASSERT_EQ(window->cxGrid2->visibleRowCount(), 1); // the lines of the first document
    EXPECT_EQ(window->cxGrid2->visibleRows().first().text(QStringLiteral("g_name")), QStringLiteral("红塔山"));
    // The due and paid labels add up the visible document only: 50 and 0. With the hidden receipt
    // they would be 150 and 40.
    EXPECT_EQ(window->lYfje->text(), QStringLiteral("50"));
    EXPECT_EQ(window->lSfje->text(), QStringLiteral("0.00"));
    // The debt is 60 + 50 = 110 from the ledger. Taking the two labels above would give 50, so
    // this value proves that the debt ignores the warehouse filter.
    EXPECT_EQ(window->lQkje->text(), QStringLiteral("110"));
    shot("ghszhgl-documents");
}

TEST_F(GhsZhglTest, ContactOfADeletedStaffMemberLeavesTheListButStaysInTheTable)
{
    open();
    showX();
    chooseTab(window->cxPage, 1);
    // The number is the index in the staff box. The two contacts need different staff, since
    // deleting one of them must hide exactly one contact.
    for (const auto &contact : {std::pair{0, "谈价格"}, std::pair{1, "约送货"}}) {
        const int staff = contact.first;
        const QString note = QString::fromUtf8(contact.second);
        ui::onNextDialog([staff, note](QDialog *d) {
            auto *add = qobject_cast<TF_Ghslx_Add *>(d);
            // The cast gives null when some other dialog opened, and the check stops the handler
            // before the pointer is used.
            ASSERT_NE(add, nullptr);
            add->comUser->setCurrentIndex(staff);
            ui::commitText(add->tnote, note);
            ui::pressKey(add, Qt::Key_F5);
        });
        QTest::mouseClick(window->btnAdd, Qt::LeftButton);
        ui::settle();
    }
    EXPECT_EQ(contactNotes(), (QStringList{QStringLiteral("谈价格"), QStringLiteral("约送货")}));
    // An empty text is refused and writes nothing.
    clearMessages();
    // The refused F5 leaves the dialog open, so reject() is needed to end it and let the test go
    // on.
    ui::onNextDialog([](QDialog *d) {
        ui::pressKey(d, Qt::Key_F5);
        d->reject();
    });
    QTest::mouseClick(window->btnAdd, Qt::LeftButton);
    ui::settle();
    EXPECT_EQ(messages(), QStringList{QStringLiteral("联系内容必须填写！")});
    // 修改 opens on the current record with its staff member.
    ui::clickRow(window->cxGrid3->view(), 0);
    // Filled inside the handler and compared after it. It stays empty if the dialog never opens,
    // and then the comparison fails.
    QString staffShown;
    ui::onNextDialog([&staffShown](QDialog *d) {
        auto *modi = qobject_cast<TF_Ghslx_Modi *>(d);
        ASSERT_NE(modi, nullptr);
        staffShown = modi->comUser->currentText();
        // Moves the cursor behind the existing text so that the new words are appended; the list
        // is later expected to show both parts joined.
        QTest::keyClick(modi->tnote, Qt::Key_End, Qt::ControlModifier);
        ui::commitText(modi->tnote, QStringLiteral("，已谈妥"));
        ui::pressKey(modi, Qt::Key_F5);
    });
    QTest::mouseClick(window->btnModi, Qt::LeftButton);
    ui::settle();
    EXPECT_EQ(staffShown, QStringLiteral("默认员工"));
    EXPECT_EQ(contactNotes(), (QStringList{QStringLiteral("谈价格，已谈妥"), QStringLiteral("约送货")}));
    // Removes only the staff row. The contact that refers to it is left in jxc_ghslx.
    db().exec(QStringLiteral("delete from jxc_user where u_sn = '100002'"));
    // Leaving the tab and returning makes the list load again, which is when the missing staff
    // member takes effect.
    chooseTab(window->cxPage, 0);
    chooseTab(window->cxPage, 1);
    EXPECT_EQ(contactNotes(), QStringList{QStringLiteral("谈价格，已谈妥")});
    // Both contacts are still stored although only one is listed, so the row is hidden by the
    // query and not deleted.
    EXPECT_EQ(db().number(QStringLiteral("select count(*) from jxc_ghslx where ghs_sn = ?"), {X}), 2);
    // 删除 asks, then removes the record.
    clearMessages();
    QTest::mouseClick(window->btnDel, Qt::LeftButton);
    ui::settle();
    EXPECT_EQ(messages(), QStringList{QStringLiteral("您确定要删除该联系信息吗！")});
    EXPECT_TRUE(contactNotes().isEmpty());
    // The count goes from 2 to 1: the listed contact is removed, while the hidden one of the
    // deleted staff member must survive.
    EXPECT_EQ(db().number(QStringLiteral("select count(*) from jxc_ghslx where ghs_sn = ?"), {X}), 1);
}

TEST_F(GhsZhglTest, ContactAfterTheStatementsSalesTabIsStoredUnderTheShownSupplier)
{
    open();
    showX();
    bool salesShown = false;
    // The handler works inside the statement dialog while it is open. Its third tab shows another
    // supplier, and this is what changes SelSupplierSn.
    ui::onNextDialog([&salesShown](QDialog *d) {
        auto *statement = qobject_cast<TF_WlzwGhs *>(d);
        ASSERT_NE(statement, nullptr);
        EXPECT_EQ(statement->tGhsName->text(), QStringLiteral("文具批发"));
        QTabBar *bar = statement->cxPage->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(2).center());
        ui::settle();
        // Recorded here and checked after the dialog has closed, so a dialog that never appeared
        // also fails the test.
        salesShown = statement->tGhsName3->text() == QStringLiteral("普通供货商");
        d->reject();
    });
    QTest::mouseClick(window->btnWlzw, Qt::LeftButton);
    ui::settle();
    EXPECT_TRUE(salesShown);
    EXPECT_EQ(SelSupplierSn, QStringLiteral("100001")); // the statement's sales tab moved the global
    // From here the global names 100001 while the window still shows supplier X. Any save that
    // took its supplier from the global would now write to the wrong one.
    EXPECT_EQ(window->lName->text(), QStringLiteral("文具批发"));
    chooseTab(window->cxPage, 1);
    ui::onNextDialog([](QDialog *d) {
        auto *add = qobject_cast<TF_Ghslx_Add *>(d);
        ASSERT_NE(add, nullptr);
        ui::commitText(add->tnote, QStringLiteral("对账"));
        ui::pressKey(add, Qt::Key_F5);
    });
    QTest::mouseClick(window->btnAdd, Qt::LeftButton);
    ui::settle();
    // The query has no condition on the supplier, so a contact stored under 100001 would be read
    // here and fail the comparison.
    EXPECT_EQ(db().text(QStringLiteral("select ghs_sn from jxc_ghslx")), X);
    EXPECT_EQ(contactNotes(), QStringList{QStringLiteral("对账")});
    shot("ghszhgl-contacts");
    // The note goes to the shown supplier too.
    window->tnote->setPlainText(QStringLiteral("月底结账"));
    QTest::mouseClick(window->btnSave, Qt::LeftButton);
    // Reads the note back by the number of the shown supplier; a note saved under the global's
    // supplier would leave this field without the text.
    EXPECT_EQ(db().text(QStringLiteral("select ghs_note from jxc_ghsxx where ghs_sn = ?"), {X}),
              QStringLiteral("月底结账"));
}

TEST_F(GhsZhglTest, SideDoorsToTheSupplierListAndTheStatementTestTheirOwnRights)
{
    // Each rights string is filled with one digit, so the outcome does not depend on which
    // position a button tests. The two refused groups are all 0, while rcgl is all 1 and must not
    // open the doors.
    const QString none(30, QLatin1Char('0'));
    db().insert(QStringLiteral("jxc_role"), {{QStringLiteral("r_sn"), QStringLiteral("100002")},
                                             {QStringLiteral("r_name"), QStringLiteral("采购员")},
                                             {QStringLiteral("cggl"), none},
                                             {QStringLiteral("qtcz"), none},
                                             {QStringLiteral("rcgl"), QString(30, QLatin1Char('1'))}});
    // Set before open(), so the window is built and used under the restricted role.
    CurRoleSn = QStringLiteral("100002");
    open();
    showX();
    clearMessages();
    // The order of the two buttons fixes the order of the messages compared below. No dialog
    // handler is queued, as neither click may open a dialog.
    for (QPushButton *door : {window->btnGhsgl, window->btnWlzw}) {
        QTest::mouseClick(door, Qt::LeftButton);
        ui::settle();
    }
    const QStringList shown = messages();
    ASSERT_EQ(shown.size(), 2);
    // Only the start is compared, so the remaining wording of the refusal may change without
    // breaking the test.
    EXPECT_TRUE(shown.at(0).startsWith(QStringLiteral("您没有权限进行供货商设置"))) << shown.at(0).toStdString();
    EXPECT_TRUE(shown.at(1).startsWith(QStringLiteral("您没有权限进行往来账务"))) << shown.at(1).toStdString();
    // A refused click must not disturb the window: the same supplier stays selected.
    EXPECT_EQ(window->shownSupplierSn(), X);
}
