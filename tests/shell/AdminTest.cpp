// Operators and roles, driven as an administrator does: the list, its dialogs by keys
// and clicks, the copy buffer through the context menu, and the role editor's tree.
#include "ShellFixture.h"
#include "UiDriver.h"
#include "WhenShown.h"

#include "common/Rights.h"
#include "frame/ListWindow.h"
#include "platform/WindowRegistry.h"
#include "shell/OperatorPassword.h"
#include "shell/TF_Admin.h"
#include "shell/TF_Role.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

namespace {

// Runs act on the modal dialog that the next step opens, once it is up.
template <class Dialog>
void whenOpen(std::function<void(Dialog *)> act)
{
    whenShown<Dialog>([act](Dialog *d) {
        act(d);
        // A dialog a failed check kept open is closed, so the test goes on.
        if (d->isVisible())
            d->reject();
    });
}

QPushButton *button(QWidget *w, const QString &caption)
{
    for (QPushButton *b : w->findChildren<QPushButton *>())
        if (b->text() == caption)
            return b;
    return nullptr;
}

void retype(QLineEdit *edit, const QString &text)
{
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    if (!text.isEmpty())
        ui::commitText(edit, text);
}

// Clicks the box itself (a wide check box takes clicks on its box and text only).
void tick(QCheckBox *box) { QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2)); }

// Right-clicks the row of the list grid, as the operator does, and lists the entries of the
// menu that pops up (disabled ones marked "-"), or picks one of them.
QStringList gridMenu(QTableView *view, int row)
{
    ui::clickRow(view, row);
    return ui::rightClickEntries(view, row);
}

bool pickFromGridMenu(QTableView *view, int row, const QString &caption)
{
    ui::clickRow(view, row);
    return ui::pickRightClickEntry(view, row, caption);
}

void chooseRole(QComboBox *roles, const QString &name)
{
    roles->setFocus();
    QTest::keyClick(roles, Qt::Key_Home);
    while (roles->currentText() != name && roles->currentIndex() < roles->count() - 2)
        QTest::keyClick(roles, Qt::Key_Down);
}

} // namespace

class AdminTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        addRole(QStringLiteral("200001"), {QStringLiteral("qtcz:6"), QStringLiteral("xsgl:1")});
        db().exec(QStringLiteral("update jxc_role set r_name='收银员' where r_sn='200001'"));
        list = std::make_unique<TF_Admin>();
        list->show();
        QTest::qWait(10);
    }
    void TearDown() override
    {
        list.reset();
        ShellTest::TearDown();
    }
    std::optional<Row> op(const QString &name)
    {
        return db().one(QStringLiteral("select * from jxc_admin where a_name=?"), {name});
    }
    int rowOf(const QString &name)
    {
        const Rows rows = list->grid()->visibleRows();
        for (int i = 0; i < rows.size(); ++i)
            if (rows[i].text(QStringLiteral("a_name")) == name)
                return i;
        return -1;
    }
    std::unique_ptr<TF_Admin> list;
};

TEST_F(AdminTest, OperatorRoundTrip)
{
    db().exec(QStringLiteral("update jxc_ckxx set ck_aname='admin,clerk,'"));
    whenOpen<TF_Admin_Add>([](TF_Admin_Add *d) {
        ui::commitText(d->edtName, QStringLiteral("clerk"));
        chooseRole(d->comRole, QStringLiteral("收银员"));
        ui::typeText(d->edtPwd, QStringLiteral("abc1"));
        ui::typeText(d->edtPwd2, QStringLiteral("abc1"));
        retype(d->edtZero, QStringLiteral("1.5"));
        tick(d->chkPos);
        QTest::keyClick(d, Qt::Key_F5);
    });
    QTest::mouseClick(button(list.get(), QStringLiteral("增加")), Qt::LeftButton);
    auto added = op(QStringLiteral("clerk"));
    ASSERT_TRUE(added) << messages().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(added->text(QStringLiteral("a_sn")), QStringLiteral("100002"));
    EXPECT_EQ(added->text(QStringLiteral("r_sn")), QStringLiteral("200001"));
    EXPECT_TRUE(OperatorPassword::isHash(added->text(QStringLiteral("a_pwd"))));
    EXPECT_TRUE(OperatorPassword::matches(added->text(QStringLiteral("a_pwd")), QStringLiteral("abc1")));
    EXPECT_DOUBLE_EQ(added->num(QStringLiteral("a_zreoje")), 1.5);
    EXPECT_EQ(added->text(QStringLiteral("a_pos")), QStringLiteral("True"));
    EXPECT_EQ(added->integer(QStringLiteral("a_jyt")), 0);
    ASSERT_GE(rowOf(QStringLiteral("clerk")), 0); // the list was reopened

    // Renamed and disabled; the password fields left empty keep the password.
    ui::clickRow(list->grid()->view(), rowOf(QStringLiteral("clerk")));
    whenOpen<TF_Admin_Modi>([](TF_Admin_Modi *d) {
        EXPECT_EQ(d->edtName->text(), QStringLiteral("clerk"));
        EXPECT_TRUE(d->edtPwd->text().isEmpty());
        retype(d->edtName, QStringLiteral("cashier"));
        tick(d->chkJy);
        QTest::keyClick(d, Qt::Key_F5);
    });
    QTest::mouseClick(button(list.get(), QStringLiteral("修改")), Qt::LeftButton);
    auto changed = op(QStringLiteral("cashier"));
    ASSERT_TRUE(changed) << messages().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(changed->text(QStringLiteral("a_jy")), QStringLiteral("True"));
    EXPECT_EQ(changed->integer(QStringLiteral("a_jyt")), 1);
    EXPECT_TRUE(OperatorPassword::matches(changed->text(QStringLiteral("a_pwd")), QStringLiteral("abc1")));
    EXPECT_EQ(db().text(QStringLiteral("select ck_aname from jxc_ckxx")), QStringLiteral("admin,cashier,"));

    // Copied and pasted under the next code, with the same role, password and allowance.
    QTableView *view = list->grid()->view();
    EXPECT_TRUE(gridMenu(view, rowOf(QStringLiteral("cashier"))).contains(QStringLiteral("-粘贴操作员(Z)")));
    ASSERT_TRUE(pickFromGridMenu(view, rowOf(QStringLiteral("cashier")), QStringLiteral("复制操作员(Y)")));
    ASSERT_TRUE(pickFromGridMenu(view, rowOf(QStringLiteral("cashier")), QStringLiteral("粘贴操作员(Z)")));
    auto pasted = op(QStringLiteral("复制 cashier100003"));
    ASSERT_TRUE(pasted) << messages().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(pasted->text(QStringLiteral("r_sn")), QStringLiteral("200001"));
    EXPECT_EQ(pasted->text(QStringLiteral("a_pwd")), changed->text(QStringLiteral("a_pwd")));
    EXPECT_DOUBLE_EQ(pasted->num(QStringLiteral("a_zreoje")), 1.5);

    QDir().mkpath(buildPath(QStringLiteral("screenshots")));
    list->grab().save(buildPath(QStringLiteral("screenshots/operator_list.png")));

    // Deleted after the question; the built-in administrator never.
    ui::clickRow(view, rowOf(QStringLiteral("复制 cashier100003")));
    QTest::mouseClick(button(list.get(), QStringLiteral("删除")), Qt::LeftButton);
    EXPECT_EQ(Messages::history().last().text, QStringLiteral("您确定要删除当前操作员吗！"));
    EXPECT_FALSE(op(QStringLiteral("复制 cashier100003")));
    ui::clickRow(view, rowOf(QStringLiteral("admin")));
    QTest::mouseClick(button(list.get(), QStringLiteral("删除")), Qt::LeftButton);
    EXPECT_EQ(Messages::lastText(), QStringLiteral("内置系统管理员不能删除！"));
    EXPECT_TRUE(op(QStringLiteral("admin")));
}

TEST_F(AdminTest, RefusalsOfTheOperatorDialogs)
{
    addOperator(QStringLiteral("100002"), QStringLiteral("clerk"), QStringLiteral("200001"), QString());
    list->FormActivate();
    const QStringList typed[] = {{"", "x", "x"}, {"mary", "a", "b"}, {"clerk", "", ""}};
    const char *wanted[] = {"用户名称必须填写！", "两次密码输入不一致！", "用户名称不能重复！"};
    for (int i = 0; i < 3; ++i) {
        whenOpen<TF_Admin_Add>([&](TF_Admin_Add *d) {
            if (!typed[i][0].isEmpty())
                ui::commitText(d->edtName, typed[i][0]);
            ui::typeText(d->edtPwd, typed[i][1]);
            ui::typeText(d->edtPwd2, typed[i][2]);
            QTest::keyClick(d, Qt::Key_F5);
            EXPECT_TRUE(d->isVisible()); // stays open with its input
        });
        QTest::mouseClick(button(list.get(), QStringLiteral("增加")), Qt::LeftButton);
        EXPECT_EQ(Messages::lastText(), QString::fromUtf8(wanted[i]));
    }
    EXPECT_EQ(db().number(QStringLiteral("select count(*) from jxc_admin")), 2);
    // Deleting an operator who saved a document is refused.
    db().exec(QStringLiteral("insert into jxc_jhd (j_sn, a_name) values ('JH001', 'clerk')"));
    ui::clickRow(list->grid()->view(), rowOf(QStringLiteral("clerk")));
    QTest::mouseClick(button(list.get(), QStringLiteral("删除")), Qt::LeftButton);
    EXPECT_EQ(Messages::lastText(), QStringLiteral("该操作员已发生过业务，不能删除！"));
    // The built-in operator: its role and "停用" are locked, its name may change.
    ui::clickRow(list->grid()->view(), rowOf(QStringLiteral("admin")));
    whenOpen<TF_Admin_Modi>([](TF_Admin_Modi *d) {
        EXPECT_FALSE(d->comRole->isEnabled());
        EXPECT_FALSE(d->chkJy->isEnabled());
    });
    QTest::mouseClick(button(list.get(), QStringLiteral("修改")), Qt::LeftButton);
}

TEST_F(AdminTest, OnlyTheAdministratorRoleGivesItsRole)
{
    addOperator(QStringLiteral("100002"), QStringLiteral("clerk"), QStringLiteral("200001"), QString());
    signInAs(QStringLiteral("clerk"));
    list->FormActivate();
    const QString refusal = QStringLiteral("只有系统管理员才能设置系统管理员角色的操作员！");
    whenOpen<TF_Admin_Add>([](TF_Admin_Add *d) {
        ui::commitText(d->edtName, QStringLiteral("boss"));
        chooseRole(d->comRole, QStringLiteral("系统管理员"));
        QTest::keyClick(d, Qt::Key_F5);
    });
    QTest::mouseClick(button(list.get(), QStringLiteral("增加")), Qt::LeftButton);
    EXPECT_EQ(Messages::lastText(), refusal);
    EXPECT_FALSE(op(QStringLiteral("boss")));

    // Nor changes, copies or pastes an operator who holds it.
    ui::clickRow(list->grid()->view(), rowOf(QStringLiteral("admin")));
    whenOpen<TF_Admin_Modi>([](TF_Admin_Modi *d) {
        retype(d->edtName, QStringLiteral("owned"));
        QTest::keyClick(d, Qt::Key_F5);
    });
    QTest::mouseClick(button(list.get(), QStringLiteral("修改")), Qt::LeftButton);
    EXPECT_EQ(Messages::lastText(), refusal);
    EXPECT_TRUE(op(QStringLiteral("admin")));
    clearMessages();
    ASSERT_TRUE(
        pickFromGridMenu(list->grid()->view(), rowOf(QStringLiteral("admin")), QStringLiteral("复制操作员(Y)")));
    EXPECT_EQ(Messages::lastText(), refusal);
    EXPECT_TRUE(gridMenu(list->grid()->view(), 0).contains(QStringLiteral("-粘贴操作员(Z)")));

    // The role list behind "增加新角色..." is the administrator's, as on the maintenance hub.
    clearMessages();
    whenOpen<TF_Admin_Add>([](TF_Admin_Add *d) {
        // Keyed down to the last entry, which opens the role list when allowed.
        d->comRole->setFocus();
        for (int i = 0; i < d->comRole->count(); ++i)
            QTest::keyClick(d->comRole, Qt::Key_Down);
        EXPECT_NE(d->comRole->currentText(), QStringLiteral("增加新角色...")); // back on a role
    });
    QTest::mouseClick(button(list.get(), QStringLiteral("增加")), Qt::LeftButton);
    EXPECT_EQ(Messages::lastText(), QStringLiteral("只有系统管理员才能使用此功能！"));
    EXPECT_FALSE(WindowRegistry::showModal(QStringLiteral("Role")));
}

TEST_F(AdminTest, RoleEditorBuildsTheFlagsFromTheCatalogueTree)
{
    TF_Role roles;
    roles.show();
    QTest::qWait(10);
    whenOpen<TF_Role_Add>([](TF_Role_Add *d) {
        ASSERT_EQ(d->tree->topLevelItemCount(), RightsCatalogue().size());
        EXPECT_EQ(d->tree->topLevelItem(1)->text(0), QStringLiteral("销售管理"));
        EXPECT_TRUE(d->chkSele->isChecked()); // a new role starts with every right
        ui::commitText(d->edtName, QStringLiteral("店长"));
        // The third right of "销售管理" cleared with the space key, as on a check list.
        QTreeWidgetItem *right = d->tree->topLevelItem(1)->child(2);
        d->tree->setFocus();
        d->tree->setCurrentItem(right);
        QTest::keyClick(d->tree->viewport(), Qt::Key_Space);
        EXPECT_EQ(right->checkState(0), Qt::Unchecked);
        QDir().mkpath(buildPath(QStringLiteral("screenshots")));
        d->grab().save(buildPath(QStringLiteral("screenshots/role_editor.png")));
        QTest::keyClick(d, Qt::Key_F5);
    });
    QTest::mouseClick(button(&roles, QStringLiteral("增加")), Qt::LeftButton);
    const auto role = db().one(QStringLiteral("select * from jxc_role where r_name='店长'"));
    ASSERT_TRUE(role) << messages().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(role->text(QStringLiteral("xsgl")), QStringLiteral("110111111111111111"));
    EXPECT_EQ(role->text(QStringLiteral("cggl")), QString(15, QLatin1Char('1')));
    EXPECT_EQ(role->text(QStringLiteral("r_sn")), QStringLiteral("200002"));

    // The administrator role is neither changed nor deleted; a role in use is not deleted.
    ui::clickRow(roles.grid()->view(), 0);
    QTest::mouseClick(button(&roles, QStringLiteral("修改")), Qt::LeftButton);
    EXPECT_EQ(Messages::lastText(), QStringLiteral("系统管理员不能修改！"));
    QTest::mouseClick(button(&roles, QStringLiteral("删除")), Qt::LeftButton);
    EXPECT_EQ(Messages::lastText(), QStringLiteral("该角色已在使用，不能删除！"));
}
