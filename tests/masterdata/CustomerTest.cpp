// Customers: the list window driven by keys and clicks, the add and modify dialogs with their
// salespersons, deleting, the customer types and the copy between suppliers and customers.
#include "MasterdataFixture.h"
#include "UiDriver.h"

#include "common/Session.h"
#include "frame/ListPrint.h"
#include "frame/ListWindow.h"
#include "masterdata/CustomerData.h"
#include "masterdata/MasterdataModules.h"
#include "masterdata/TF_Ghsgl_Type.h"
#include "masterdata/TF_Khgl.h"
#include "masterdata/TF_Khgl_Add.h"
#include "masterdata/TF_PartnerCopy.h"
#include "platform/Report.h"
#include "platform/WindowRegistry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTextEdit>
#include <QTreeWidget>

namespace {

// Ticks a staff member in the salesperson tree as an operator does: a click on the name, Space.
void tickStaff(QTreeWidget *tree, const QString &name)
{
    // Exactly one match is required, because the click below goes to the first item found and a
    // second staff member of the same name would make the target ambiguous. A failed ASSERT leaves
    // only this helper; the calling test goes on.
    const auto items = tree->findItems(name, Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_EQ(items.size(), 1) << name.toStdString();
    // visualItemRect gives viewport coordinates, so the click has to go to the viewport and not to
    // the tree itself. It makes the item current, which Space then needs. Space toggles, so
    // calling this for a name that is already ticked would untick it and fail the check below.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, tree->visualItemRect(items.first()).center());
    QTest::keyClick(tree, Qt::Key_Space);
    EXPECT_EQ(items.first()->checkState(0), Qt::Checked) << name.toStdString();
}

} // namespace

// Shared base of the customer tests: the seeded database plus two more staff, and shortcuts for
// rows that a test needs but does not examine how they come about. The expected codes in the tests
// count on the seed: customer 100001 exists, so the first one added gets 100002.
class CustomerTest : public MasterdataTest {
protected:
    // The base has to run first, since the inserts go through db(). With the seeded 默认员工 under
    // 100001 there are three staff, and the expected name and code lists in the tests are built on
    // exactly these codes.
    void SetUp() override
    {
        MasterdataTest::SetUp();
        // Staff in tree order: 默认员工 (seed), 李四, 张三.
        for (const auto &[sn, name] : {std::pair{"100002", "李四"}, std::pair{"100003", "张三"}})
            db().insert(QStringLiteral("jxc_user"), {{QStringLiteral("u_sn"), QString::fromUtf8(sn)},
                                                     {QStringLiteral("u_name"), QString::fromUtf8(name)}});
    }
    // Windows and registry go before the base teardown, so that the windows are destroyed while
    // the fixture they were opened on is still up. A new fixture step that windows depend on
    // belongs after these calls.
    void TearDown() override
    {
        ui::forgetDialogs();
        WindowRegistry::destroyInstances();
        WindowRegistry::clear();
        MasterdataTest::TearDown();
    }
    // Stores a customer without a dialog and returns its new code. Fields other than name and
    // salespersons keep the defaults of CustomerInput, so a test that needs a contact, type or
    // zone fills its own input instead.
    QString addCustomer(const QString &name, const QStringList &staff = {})
    {
        customers::CustomerInput in;
        in.name = name;
        in.salespersons = staff;
        return customers::addCustomer(db(), in);
    }
    // A ledger and a cash-journal row of a partner code under a name.
    void ledgerAndCashRows(const QString &sn, const QString &name)
    {
        // Both tables keep the partner's name beside the code, in the same ghs_ columns even when
        // the partner is a customer. That copy is what a rename has to carry along.
        db().insert(QStringLiteral("jxc_goodslist"),
                    {{QStringLiteral("ghs_sn"), sn}, {QStringLiteral("ghs_name"), name}});
        db().insert(QStringLiteral("jxc_xjyh"), {{QStringLiteral("ghs_sn"), sn}, {QStringLiteral("ghs_name"), name}});
    }
    // Reads one name per table, the ledger first and the cash journal second. The result therefore
    // has two entries, and a complete rename shows as the same new name twice.
    QStringList namesOfCode(const QString &sn)
    {
        QStringList out;
        for (const char *table : {"jxc_goodslist", "jxc_xjyh"})
            out << db().text(QStringLiteral("select ghs_name from ") + QLatin1String(table)
                                 + QStringLiteral(" where ghs_sn = ?"),
                             {sn});
        return out;
    }
};

TEST_F(CustomerTest, OperatorAddsModifiesFindsAndDisablesACustomerByKeysAndClicks)
{
    registerMasterdataWindows();
    // The list has no menu button: an operator without any right opens it from the registry.
    CurRoleSn = QStringLiteral("100002");
    // The second check is the control: the same role is turned down for Ghsgl_Import, so the first
    // result cannot come from a role that may open everything.
    EXPECT_TRUE(WindowRegistry::checkRight(QStringLiteral("Khgl")));
    EXPECT_FALSE(WindowRegistry::checkRight(QStringLiteral("Ghsgl_Import")));
    clearMessages();
    // Another customer's ledger and cash rows carry the old name too; they keep it.
    ledgerAndCashRows(QStringLiteral("100099"), QStringLiteral("华联超市"));

    // Set on the last line of the handler. An ASSERT inside a lambda leaves just that lambda, and
    // a list that never opened would run no check at all, so the flag is what tells a complete run
    // from an empty one.
    bool driven = false;
    // A handler must be in place before the call that opens its dialog, because that call does not
    // come back until the dialog is closed. The same holds for the handlers nested inside: each is
    // set just before the click that opens its window.
    ui::onNextDialog([&](QDialog *d) {
        auto *list = qobject_cast<TF_Khgl *>(d);
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->grid()->footerText(QStringLiteral("kh_name")), QStringLiteral("合计：1"));

        // 增加: name and contact in Chinese, the phone typed, type and region from their lists,
        // two salespersons ticked in the opposite order of the tree.
        ui::onNextDialog([&](QDialog *d2) {
            auto *add = qobject_cast<TF_Khgl_Add *>(d2);
            ASSERT_NE(add, nullptr);
            EXPECT_EQ(add->windowTitle(), QStringLiteral("增加客户"));
            ui::commitText(add->kh_name, QStringLiteral("华联超市"));
            ui::commitText(add->kh_lxr, QStringLiteral("王经理"));
            ui::typeText(add->kh_tele, QStringLiteral("0571-8888"));
            // The combo needs the focus for the key to count. One Down moves one entry on from the
            // preset choice, so the type and region expected in the stored row depend on the order
            // of these lists.
            add->comType->setFocus();
            QTest::keyClick(add->comType, Qt::Key_Down); // 零售客户
            add->comZone->setFocus();
            QTest::keyClick(add->comZone, Qt::Key_Down); // 省会地区
            // The field already holds a preset amount; selecting it makes the typed 120 replace
            // that text instead of joining it.
            add->kh_lwje->selectAll();
            ui::typeText(add->kh_lwje, QStringLiteral("120"));
            tickStaff(add->chkTree, QStringLiteral("张三"));
            tickStaff(add->chkTree, QStringLiteral("李四"));
            ui::commitText(add->kh_note, QStringLiteral("老客户"));
            QTest::keyClick(add, Qt::Key_F5);
        });
        // This click runs the handler above to its end, F5 included, so the footer and the
        // database can be checked right after it.
        ui::clickButton(list, QStringLiteral("增加"));
        EXPECT_EQ(list->grid()->footerText(QStringLiteral("kh_name")), QStringLiteral("合计：2"));
        const QString sn = QStringLiteral("100002");
        const auto added = db().one(QStringLiteral("select * from jxc_khxx where kh_sn = ?"), {sn});
        ASSERT_TRUE(added);
        EXPECT_EQ(added->text(QStringLiteral("kh_name")), QStringLiteral("华联超市"));
        // The short code is made from the name by the save, one initial for each character: 华联超市
        // becomes HLCS. Nothing was typed for it.
        EXPECT_EQ(added->text(QStringLiteral("kh_jm")), QStringLiteral("HLCS"));
        EXPECT_EQ(added->text(QStringLiteral("kh_lxr")), QStringLiteral("王经理"));
        EXPECT_EQ(added->text(QStringLiteral("kh_tele")), QStringLiteral("0571-8888"));
        EXPECT_EQ(added->text(QStringLiteral("kt_name")), QStringLiteral("零售客户"));
        // The type is recorded by its name alone; the code column stays empty even though a type
        // was chosen.
        EXPECT_EQ(added->text(QStringLiteral("kt_sn")), QString());
        EXPECT_EQ(added->text(QStringLiteral("z_name")), QStringLiteral("省会地区"));
        EXPECT_EQ(added->num(QStringLiteral("kh_lwje")), 120);
        EXPECT_EQ(added->text(QStringLiteral("kh_uname")), QStringLiteral("李四,张三,")); // tree order
        EXPECT_EQ(added->text(QStringLiteral("kh_usn")), QStringLiteral("100002,100003,"));
        EXPECT_EQ(added->text(QStringLiteral("ck_sn")), QStringLiteral("-1"));
        EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_ysyfk")), 0); // on the record only
        ledgerAndCashRows(sn, QStringLiteral("华联超市"));

        // 修改 with a new name: its salespersons are ticked, the receivable shown but fixed.
        ui::clickRow(list->grid()->view(), 1);
        ui::onNextDialog([&](QDialog *d2) {
            // The dialog must show the customer of the row clicked above, index 1, which is the
            // new one below the seeded customer.
            auto *modi = qobject_cast<TF_Khgl_Modi *>(d2);
            ASSERT_NE(modi, nullptr);
            EXPECT_FALSE(modi->kh_lwje->isEnabled());
            EXPECT_EQ(modi->kh_lwje->text(), QStringLiteral("￥120.00")); // shown as money
            EXPECT_EQ(modi->comZone->currentText(), QStringLiteral("省会地区"));
            // input() collects what a save would store at this moment. Read before anything is
            // touched, it shows which boxes the dialog ticked by itself when it loaded the record.
            const auto ticked = modi->input().salespersons;
            EXPECT_EQ(ticked, (QStringList{QStringLiteral("李四"), QStringLiteral("张三")}));
            // Ctrl+A selects the old name, so that the committed text takes its place rather than
            // being added to it.
            ui::pressKey(modi->kh_name, Qt::Key_A, Qt::ControlModifier);
            ui::commitText(modi->kh_name, QStringLiteral("华联超市西湖店"));
            tickStaff(modi->chkTree, QStringLiteral("默认员工"));
            QTest::keyClick(modi, Qt::Key_F5);
        });
        ui::clickButton(list, QStringLiteral("修改"));
        EXPECT_EQ(db().text(QStringLiteral("select kh_name from jxc_khxx where kh_sn = ?"), {sn}),
                  QStringLiteral("华联超市西湖店"));
        // 默认员工 was ticked last but comes first, because the list is gathered by walking the tree
        // and not in the order of the clicks. Every code is followed by a comma, the last one too.
        EXPECT_EQ(db().text(QStringLiteral("select kh_usn from jxc_khxx where kh_sn = ?"), {sn}),
                  QStringLiteral("100001,100002,100003,"));
        EXPECT_EQ(db().number(QStringLiteral("select kh_lwje from jxc_khxx where kh_sn = ?"), {sn}), 120);
        // The rename has to go by code and not by name. Both rows of 100002 take the new name,
        // while those of 100099, which carried the very same old name, keep it.
        EXPECT_EQ(namesOfCode(sn), QStringList(2, QStringLiteral("华联超市西湖店")));
        EXPECT_EQ(namesOfCode(QStringLiteral("100099")), QStringList(2, QStringLiteral("华联超市")));

        // Quick search by the short code, then by a Chinese word of the address-less name.
        ui::typeText(list->tkey, QStringLiteral("hlcs"));
        // The short code is stored in capitals and searched in small letters, so the match must
        // ignore case. It must also still find the customer after the rename.
        QTest::keyClick(list, Qt::Key_F2);
        ASSERT_EQ(list->grid()->visibleRowCount(), 1);
        EXPECT_EQ(list->grid()->footerText(QStringLiteral("kh_name")), QStringLiteral("合计：1"));
        // Without clearing, the next word would be added to hlcs and the search would find
        // nothing.
        list->tkey->clear();
        ui::commitText(list->tkey, QStringLiteral("普通"));
        ui::clickButton(list, QStringLiteral("查询(F2)"));
        ASSERT_EQ(list->grid()->visibleRowCount(), 1);
        EXPECT_EQ(list->grid()->visibleRows().first().text(QStringLiteral("kh_sn")), QStringLiteral("100001"));
        // Back to the full list of two, so that the search dialog that follows starts from all
        // customers and not from the single row just found.
        EXPECT_TRUE(ui::pickRightClickEntry(list->grid()->view(), 0, QStringLiteral("全部(Y)")));
        EXPECT_EQ(list->grid()->visibleRowCount(), 2);

        // "客户查找": AND over the boxes.
        ui::onNextDialog([&](QDialog *d2) {
            auto *search = qobject_cast<TF_Khgl_Search *>(d2);
            ASSERT_NE(search, nullptr);
            // Both boxes fit the same customer, 华联 in the name and 王 in the contact 王经理. One row
            // of the two is left.
            ui::commitText(search->tname, QStringLiteral("华联"));
            ui::commitText(search->tlxr, QStringLiteral("王"));
            QTest::keyClick(search, Qt::Key_F5);
        });
        ui::clickButton(list, QStringLiteral("查找"));
        ASSERT_EQ(list->grid()->visibleRowCount(), 1);

        // "禁用(&W)" on the shown row; the disabled customer stays listed.
        EXPECT_TRUE(ui::pickRightClickEntry(list->grid()->view(), 0, QStringLiteral("禁用(W)")));
        EXPECT_TRUE(db().one(QStringLiteral("select kh_forbid from jxc_khxx where kh_sn = ?"), {sn})
                        ->yes(QStringLiteral("kh_forbid")));
        EXPECT_EQ(list->grid()->visibleRowCount(), 1);
        // Escape closes the list, which lets the showModal call below return.
        QTest::keyClick(list, Qt::Key_Escape);
        driven = true;
    });
    WindowRegistry::showModal(QStringLiteral("Khgl"));
    EXPECT_TRUE(driven);
}

// One dialog object goes through all the attempts, so every refusal must leave it open and usable
// for the next one. The customer added at the start goes in directly and provides the name to
// collide with.
TEST_F(CustomerTest, EmptyAndDuplicateNamesStopTheSave)
{
    addCustomer(QStringLiteral("大众"));
    TF_Khgl_Add add;
    add.show();
    EXPECT_FALSE(add.btnOKClick());
    EXPECT_EQ(Messages::lastText(), QStringLiteral("客户名称必须填写！"));
    // The question is answered No first. The name is entered with blanks around it and still
    // counts as a duplicate, so it is trimmed before the comparison; the count of 1 then shows
    // that No stored nothing.
    answerQuestions(false);
    ui::commitText(add.kh_name, QStringLiteral(" 大众 "));
    EXPECT_FALSE(add.btnOKClick());
    EXPECT_EQ(Messages::lastText(), QStringLiteral("客户已经存在，确认重复添加吗？"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_khxx where kh_name = '大众'")), 1);
    // No salesperson ticked: both lists stay empty.
    answerQuestions(true);
    EXPECT_TRUE(add.btnOKClick());
    // Joining both columns checks them in one read, and more strictly than two reads would: in SQL
    // a NULL on either side makes the whole result NULL, so a bare "|" proves that both hold empty
    // text.
    EXPECT_EQ(
        db().text(QStringLiteral("select kh_uname || '|' || kh_usn from jxc_khxx where kh_sn = ?"), {add.addedSn()}),
        QStringLiteral("|"));
}

// Names are turned into codes by lookup, which is ambiguous once two staff share a name. The rule
// kept here is that the earlier staff member wins: the second 李四, 100004, never appears and the
// code stays 100002.
TEST_F(CustomerTest, SalespersonCodesFollowTheTreeAndTheFirstStaffOfAName)
{
    db().insert(QStringLiteral("jxc_user"), {{QStringLiteral("u_sn"), QStringLiteral("100004")},
                                             {QStringLiteral("u_name"), QStringLiteral("李四")}});
    const auto s = customers::collectSalespersons(db(), {QStringLiteral("李四"), QStringLiteral("张三")});
    EXPECT_EQ(s.names, QStringLiteral("李四,张三,"));
    EXPECT_EQ(s.codes, QStringLiteral("100002,100003,"));
    // A stored name no staff member has any more is not ticked; saving drops it.
    const QString sn = addCustomer(QStringLiteral("丙"), {QStringLiteral("王五"), QStringLiteral("张三")});
    TF_Khgl list;
    list.show();
    // The modify dialog is built without an argument, so the open list has to stand on the wanted
    // customer before the dialog is created.
    ASSERT_TRUE(list.grid()->locate(QStringLiteral("kh_sn"), sn));
    TF_Khgl_Modi modi;
    modi.show();
    EXPECT_EQ(modi.input().salespersons, QStringList{QStringLiteral("张三")});
    ASSERT_TRUE(modi.btnOKClick());
    EXPECT_EQ(db().text(QStringLiteral("select kh_uname from jxc_khxx where kh_sn = ?"), {sn}),
              QStringLiteral("张三,"));
}

// One deletion attempt. Unused strings are "" and must not be null, since the test looks at their
// first character to see whether they are set. An empty refusal means that the deletion has to
// succeed.
struct DeleteCase {
    const char *name;
    const char *table; // a sale carrying the code, or "" for none
    const char *sn;    // "" for the new customer
    const char *refusal;
};

// WithParamInterface adds just the parameter, because CustomerTest already brings the gtest base
// class.
class CustomerDeleteTest : public CustomerTest, public ::testing::WithParamInterface<DeleteCase> {};

TEST_P(CustomerDeleteTest, RefusesBusyAndBuiltInCustomers)
{
    const auto &c = GetParam();
    // An empty code stands for a customer created for this case; the built-in case names the
    // seeded 100001 instead. The code is settled first because the sale row below has to carry it.
    const QString sn = *c.sn ? QString::fromLatin1(c.sn) : addCustomer(QStringLiteral("丁"));
    if (*c.table)
        db().insert(QString::fromLatin1(c.table),
                    {{QStringLiteral("gl_djh"), QStringLiteral("XS26010110001")}, {QStringLiteral("kh_sn"), sn}});
    TF_Khgl list;
    list.show();
    ASSERT_TRUE(list.grid()->locate(QStringLiteral("kh_sn"), sn));
    clearMessages();
    // No answer is set here, so the Free case relies on the fixture's default of confirming
    // questions. Without that, the row would survive and the count below would not be 0.
    ui::clickButton(&list, QStringLiteral("删除"));
    const QString refusal = QString::fromUtf8(c.refusal);
    // The last message tells the paths apart: in the Free case it is the confirmation question, in
    // the others the reason for refusing. The row count then has to agree with it.
    EXPECT_EQ(Messages::lastText(), refusal.isEmpty() ? QStringLiteral("您确定要删除当前客户吗！") : refusal);
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_khxx where kh_sn = ?"), {sn}), refusal.isEmpty() ? 0 : 1);
}

// The two sale tables are separate cases because a row in either one alone must block the
// deletion. BuiltIn has no sale at all, so only the customer being built in can be the reason
// there.
INSTANTIATE_TEST_SUITE_P(Customers, CustomerDeleteTest,
                         ::testing::Values(DeleteCase{"SalesSlip", "jxc_lsxsd", "", "该客户已发生过业务，不能删除！"},
                                           DeleteCase{"PosSale", "jxc_posxsd", "", "该客户已发生过业务，不能删除！"},
                                           DeleteCase{"BuiltIn", "", "100001", "该客户为系统内置客户，不能删除！"},
                                           DeleteCase{"Free", "", "", ""}),
                         [](const auto &info) { return caseName({QString::fromLatin1(info.param.name)}); });

// Customers and members number independently, so one code can belong to both. A customer's
// deletion must therefore remove its own record and leave the account and cash rows, which the
// code alone does not assign to either side.
TEST_F(CustomerTest, DeletingLeavesTheAccountAndCashRowsOfTheMemberWithTheSameCode)
{
    const QString sn = addCustomer(QStringLiteral("戊")); // 100002, also a member's code
    db().insert(QStringLiteral("jxc_ysyfk"), {{QStringLiteral("k_type"), QStringLiteral("kh")},
                                              {QStringLiteral("k_ghskh"), sn},
                                              {QStringLiteral("gl_djh"), QStringLiteral("SK26010110001")}});
    db().insert(QStringLiteral("jxc_ysyfk_dj"), {{QStringLiteral("k_type"), QStringLiteral("kh")},
                                                 {QStringLiteral("k_ghskh"), sn},
                                                 {QStringLiteral("gl_djh"), QStringLiteral("SK26010110001")}});
    db().insert(QStringLiteral("jxc_xjyh"),
                {{QStringLiteral("ghs_sn"), sn}, {QStringLiteral("gl_djh"), QStringLiteral("SK26010110001")}});
    // These rows do not count as business of the customer: the empty text means that nothing
    // stands against deleting it.
    EXPECT_TRUE(customers::deleteRefusal(db(), sn).isEmpty());
    customers::deleteCustomer(db(), sn);
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_khxx where kh_sn = ?"), {sn}), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_ysyfk where k_ghskh = ?"), {sn}), 1);
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_ysyfk_dj where k_ghskh = ?"), {sn}), 1);
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_xjyh where ghs_sn = ?"), {sn}), 1);
}

// First the type window is opened from the add dialog and hands its new type back, then it is
// opened on its own for the refusals. The customer saved in between is what makes the new type one
// in use.
TEST_F(CustomerTest, TypeWindowNumbersFromTheFourDigitCodesAndHandsTheTypeBack)
{
    TF_Khgl_Add add;
    add.show();
    ui::onNextDialog([&](QDialog *d) {
        auto *types = qobject_cast<TF_Khgl_Type *>(d);
        ASSERT_NE(types, nullptr);
        ui::clickButton(types, QStringLiteral("添加"));
        ui::commitText(types->tname, QStringLiteral("批发客户"));
        ui::clickButton(types, QStringLiteral("确定"));
        // The next code carries on from the highest seeded four-digit code, so 1006 changes if the
        // seed gains or loses types.
        EXPECT_EQ(db().text(QStringLiteral("select kt_sn from jxc_khtype where kt_name = '批发客户'")),
                  QStringLiteral("1006"));
        ui::clickButton(types, QStringLiteral("退出"));
    });
    QTest::mouseClick(add.btnType, Qt::LeftButton);
    // The new type is selected in the dialog without a further choice, and the save below stores
    // it with the customer.
    EXPECT_EQ(add.comType->currentText(), QStringLiteral("批发客户"));
    ui::commitText(add.kh_name, QStringLiteral("己"));
    ASSERT_TRUE(add.btnOKClick());

    TF_Khgl_Type types;
    types.show();
    ASSERT_TRUE(types.grid()->locate(QStringLiteral("kt_name"), QStringLiteral("批发客户")));
    types.btnDeleClick();
    EXPECT_EQ(Messages::lastText(), QStringLiteral("该类型客户在使用，不能删除！"));
    // Adding opens the entry with an empty name, and confirming it at once must stop at the name
    // check.
    types.btnAddClick();
    types.btnPanelOKClick();
    EXPECT_EQ(Messages::lastText(), QStringLiteral("客户类型名称必须填写！"));
}

// Copies are matched by name: one succeeds when the other side does not have the name and is
// refused with a message when it does. The codes are not carried over; each side numbers for
// itself.
TEST_F(CustomerTest, CopyGoesBothWaysOnceAndThenNamesTheTakenSide)
{
    customers::CustomerInput in;
    in.name = QStringLiteral("华联");
    in.contact = QStringLiteral("王五");
    in.type = QStringLiteral("一级");
    in.zone = QStringLiteral("省会地区");
    in.openingReceivable = 300;
    // This customer is added first and so takes 100002, which gives 华联 100003. The customer copied
    // from the supplier at the end therefore gets 100004.
    addCustomer(QStringLiteral("禁用的客户"));
    db().exec(QStringLiteral("update jxc_khxx set kh_forbid = 1 where kh_name = '禁用的客户'"));
    customers::addCustomer(db(), in);

    // Customer to supplier, through the window: the disabled customer is not offered.
    for (int run = 0; run < 2; ++run) {
        // Each run opens a new window on the same customers. The first copies 华联, and the second
        // finds the supplier that the first one left behind.
        TF_Ghsgl_Copy copy;
        copy.show();
        EXPECT_EQ(copy.grid()->visibleRowCount(), 2); // 普通客户 and 华联
        // Entering the text narrows the grid by itself, with no search key. One row is left, which
        // F5 then copies.
        ui::commitText(copy.tkey, QStringLiteral("华联"));
        ASSERT_EQ(copy.grid()->visibleRowCount(), 1);
        clearMessages();
        QTest::keyClick(&copy, Qt::Key_F5);
        // Rejected is also the result of a dialog that was never finished, so for the second run
        // this says just that the copy was not accepted. The message checked after the loop gives
        // the reason.
        EXPECT_EQ(copy.result(), run == 0 ? int(QDialog::Accepted) : int(QDialog::Rejected));
    }
    EXPECT_EQ(Messages::lastText(), QStringLiteral("供货商已经存在！"));
    const auto supplier = db().one(QStringLiteral("select * from jxc_ghsxx where ghs_name = '华联'"));
    ASSERT_TRUE(supplier);
    // The supplier gets 100002, the next number after the seeded supplier, although the customer
    // it came from is 100003.
    EXPECT_EQ(supplier->text(QStringLiteral("ghs_sn")), QStringLiteral("100002"));
    EXPECT_EQ(supplier->text(QStringLiteral("ghs_jm")), QStringLiteral("HL"));
    EXPECT_EQ(supplier->text(QStringLiteral("ghs_lxr")), QStringLiteral("王五"));
    EXPECT_EQ(supplier->text(QStringLiteral("gt_name")), QStringLiteral("一级")); // no such supplier type
    // The opening receivable of 300 stays with the customer. The supplier starts at 0, and no
    // account row is written for it either.
    EXPECT_EQ(supplier->num(QStringLiteral("ghs_lwje")), 0);
    EXPECT_EQ(supplier->text(QStringLiteral("ck_name")), QStringLiteral("所有仓库"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_ysyfk")), 0);

    // Supplier to customer: 普通供货商 is new on the customer side, 华联 is taken.
    EXPECT_EQ(customers::copyToCustomer(
                  db(), db().number(QStringLiteral("select id from jxc_ghsxx where ghs_sn = '100001'"))),
              QString());
    const auto customer = db().one(QStringLiteral("select * from jxc_khxx where kh_name = '普通供货商'"));
    ASSERT_TRUE(customer);
    EXPECT_EQ(customer->text(QStringLiteral("kh_sn")), QStringLiteral("100004"));
    EXPECT_EQ(customer->text(QStringLiteral("kh_uname")), QString());
    EXPECT_EQ(customer->text(QStringLiteral("kt_sn")), QString());
    // The source is the seeded supplier, but its copy must not become a default customer.
    EXPECT_FALSE(customer->yes(QStringLiteral("kh_default")));
    // An empty string means copied and a text is the refusal. Here the supplier made above goes
    // back to the side it came from, where its name is taken.
    EXPECT_EQ(customers::copyToCustomer(db(), supplier->integer(QStringLiteral("id"))),
              QStringLiteral("客户已经存在！"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_khxx where kh_name = '华联'")), 1);
}

TEST_F(CustomerTest, PrintedListAndScreenshots)
{
    customers::CustomerInput in;
    in.name = QStringLiteral("华联超市有限公司");
    in.contact = QStringLiteral("王经理");
    in.tele = QStringLiteral("0571-88886666");
    in.type = QStringLiteral("一级");
    in.zone = QStringLiteral("省会地区");
    in.address = QStringLiteral("西湖区文三路100号");
    in.salespersons = {QStringLiteral("李四"), QStringLiteral("张三")};
    customers::addCustomer(db(), in);
    // The layout has to be in the home folder before the report is prepared, and QFile::copy does
    // not create folders, so the path is made first.
    QDir().mkpath(homePath() + QStringLiteral("/report"));
    ASSERT_TRUE(QFile::copy(sourcePath(QStringLiteral("resources/report/khgl.json")),
                            homePath() + QStringLiteral("/report/khgl.json")));
    TF_Khgl list;
    list.show();
    report::Report report;
    // The layout is asked for as khgl.fr3 although the file copied above is khgl.json; the call
    // has to find the one for the other.
    ASSERT_TRUE(ListKit::prepareListReport(report, *list.grid(), QStringLiteral("khgl.fr3")));
    const QStringList texts = report.prepare().texts();
    EXPECT_TRUE(texts.contains(QStringLiteral("华联超市有限公司")));
    EXPECT_TRUE(texts.contains(QStringLiteral("李四,张三,")));

    QDir().mkpath(buildPath(QStringLiteral("screenshots")));
    // The images are there to be looked at. Whether they could be saved is not checked, so a
    // failed write does not fail the test.
    list.grab().toImage().save(buildPath(QStringLiteral("screenshots/customer_list.png")));
    ASSERT_TRUE(list.grid()->locate(QStringLiteral("kh_name"), QStringLiteral("华联超市有限公司")));
    TF_Khgl_Modi modi;
    modi.show();
    modi.grab().toImage().save(buildPath(QStringLiteral("screenshots/customer_modify.png")));
}
