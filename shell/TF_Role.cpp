// Role list and role editor.
#include "shell/TF_Role.h"

#include "common/Rights.h"
#include "common/Session.h"
#include "database/DataModule.h"
#include "frame/ListWindow.h"
#include "platform/Messages.h"
#include "shell/OperatorAdmin.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
// Lists the roles and edits one role's name and rights. List and editor share the query Q_Role:
// the list opens it, and the editor reads the role to change from its current row. The global
// EditFlag carries the mode, so openEditor sets it before the editor runs and clears it
// afterwards. The editor turns each group of the rights catalogue into a tree node and, on
// confirmation, turns the nodes back into one string of 1 and 0 per group.
SharedQuery *roleQuery() { return F_DataModule->query(QStringLiteral("Q_Role")); }
} // namespace

TF_Role::TF_Role(QWidget *parent) : AdminList(parent)
{
    setWindowTitle(QStringLiteral("角色管理"));
    resize(520, 420);
    auto *tools = editButtons();
    m_grid = new ListGrid(roleQuery(), this);
    m_grid->setColumns(
        {{QStringLiteral("r_sn"), QStringLiteral("角色编号")}, {QStringLiteral("r_name"), QStringLiteral("角色名称")}});
    m_grid->setFooter(QStringLiteral("r_sn"), [](const ListGrid &g) {
        return QStringLiteral("记录数：") + QString::number(g.visibleRowCount());
    });
    connect(m_grid, &ListGrid::rowDoubleClicked, this, &TF_Role::btn_ModiClick);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(tools);
    layout->addWidget(m_grid, 1);
}

void TF_Role::FormActivate()
{
    applyFontSize();
    SharedQuery *q = roleQuery();
    q->setSQL(QStringLiteral("select * from jxc_role order by id"));
    q->open();
}

// The flag has to be set before exec, because the editor's FormActivate, setChkTree and btnOKClick
// all test it. The inner block destroys the editor before the flag is cleared and the list
// refreshed, and the refresh follows a cancelled edit too.
void TF_Role::openEditor(const QString &mode)
{
    EditFlag = mode;
    {
        TF_Role_Add editor(this);
        editor.exec();
    }
    EditFlag.clear();
    roleQuery()->refresh();
}

void TF_Role::btn_AddClick() { openEditor(QStringLiteral("add")); }

void TF_Role::btn_ModiClick()
{
    if (m_grid->visibleRowCount() == 0)
        return;
    // The administrator role is refused here, before the editor opens; a double click on the row
    // takes the same path.
    if (roleQuery()->field(QStringLiteral("r_sn")) == admin::kAdministrator) {
        Messages::info(QStringLiteral("系统管理员不能修改！"));
        return;
    }
    openEditor(QStringLiteral("modi"));
}

void TF_Role::btn_DeleClick()
{
    if (m_grid->visibleRowCount() == 0)
        return;
    const QString sn = roleQuery()->field(QStringLiteral("r_sn"));
    // The refusal is looked up before the question, so the user is not asked to confirm a deletion
    // that cannot happen. An empty text means the role may go.
    if (const QString refusal = admin::deleteRoleRefusal(MainDb(), sn); !refusal.isEmpty()) {
        Messages::info(refusal);
        return;
    }
    if (!Messages::ask(QStringLiteral("您确定要删除选中的角色吗？")))
        return;
    admin::deleteRole(MainDb(), sn);
    roleQuery()->refresh();
}

void TF_Role::done(int result)
{
    // Read while the query is still open, since currentRoleSn is asked for after the list has
    // closed.
    m_currentRole = roleQuery()->field(QStringLiteral("r_sn"));
    roleQuery()->close();
    MasterDialog::done(result);
}

// ---------------------------------------------------------------- editor

TF_Role_Add::TF_Role_Add(QWidget *parent) : MasterDialog(parent)
{
    setWindowTitle(QStringLiteral("增加角色"));
    resize(420, 560);
    edtName = new QLineEdit(this);
    edtName->setMaxLength(16);
    tree = new QTreeWidget(this);
    tree->setHeaderLabel(QStringLiteral("操作权限"));
    chkSele = new QCheckBox(QStringLiteral("全选"), this);
    // clicked comes from the user only, not from setChecked, so FormActivate has to call
    // chkSeleClick itself.
    connect(chkSele, &QCheckBox::clicked, this, &TF_Role_Add::chkSeleClick);
    // A group node ticks or clears all its rights; the rights tick their group when all are on.
    connect(tree, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem *item, int) {
        // The check states set below would emit itemChanged again and re-enter this slot. Only the
        // tree's own signals are blocked; its model still tells the view to repaint.
        const QSignalBlocker quiet(tree);
        if (item->childCount() > 0) {
            for (int i = 0; i < item->childCount(); ++i)
                item->child(i)->setCheckState(0, item->checkState(0));
        } else if (QTreeWidgetItem *group = item->parent()) {
            int on = 0;
            for (int i = 0; i < group->childCount(); ++i)
                on += group->child(i)->checkState(0) == Qt::Checked;
            // With 4 rights in the group, 4 ticked give Checked, 0 give Unchecked, and 1 to 3 give
            // PartiallyChecked.
            group->setCheckState(0, on == group->childCount() ? Qt::Checked
                                    : on == 0                 ? Qt::Unchecked
                                                              : Qt::PartiallyChecked);
        }
    });
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("角色名称："), edtName);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(chkSele);
    buttons->addStretch();
    buttons->addWidget(makeButton(QStringLiteral("确定(F5)"), [this] { btnOKClick(); }));
    buttons->addWidget(makeButton(QStringLiteral("取消(Esc)"), [this] { reject(); }));
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(tree, 1);
    layout->addLayout(buttons);
    bindKey(Qt::Key_F5, [this] { btnOKClick(); });
}

void TF_Role_Add::FormActivate()
{
    applyFontSize();
    edtName->clear();
    setChkTree();
    if (EditFlag == QLatin1String("add")) {
        chkSele->setChecked(true); // a new role starts with every right
        chkSeleClick();
    }
}

// Rebuilds the tree from the catalogue. Mode "modi" fills name, id and ticks from the current
// role; in any other mode all rights start unticked, and for "add" FormActivate ticks them
// afterwards.
void TF_Role_Add::setChkTree()
{
    // Keeps the itemChanged slot from recounting groups that are only half built.
    const QSignalBlocker quiet(tree);
    tree->clear();
    const bool modify = EditFlag == QLatin1String("modi");
    const Row &role = roleQuery()->current();
    if (modify) {
        // Kept for btnOKClick, which passes it to modifyRole to say which role is meant.
        m_id = role.integer(QStringLiteral("id"));
        edtName->setText(role.text(QStringLiteral("r_name")));
    }
    // One catalogue, read here as by every rights test.
    for (const RightGroup &g : RightsCatalogue()) {
        auto *group = new QTreeWidgetItem(tree, {g.caption});
        group->setFlags(group->flags() | Qt::ItemIsUserCheckable);
        const QString flags = modify ? role.text(g.column) : QString();
        int on = 0;
        for (int i = 0; i < g.rights.size(); ++i) {
            auto *right = new QTreeWidgetItem(group, {g.rights[i]});
            right->setFlags(right->flags() | Qt::ItemIsUserCheckable);
            // A right beyond the end of the stored string counts as not granted. With 5 rights and
            // "101", the first and third are ticked, on ends at 2 and the group shows
            // PartiallyChecked; saving then writes "10100".
            const bool ticked = i < flags.size() && flags[i] == QLatin1Char('1');
            right->setCheckState(0, ticked ? Qt::Checked : Qt::Unchecked);
            on += ticked;
        }
        group->setCheckState(0, on == g.rights.size() ? Qt::Checked : on == 0 ? Qt::Unchecked : Qt::PartiallyChecked);
    }
    tree->expandAll();
}

void TF_Role_Add::chkSeleClick()
{
    // Groups and rights are all set here, so the slot that would pass a group's state down or
    // recount it is not needed.
    const QSignalBlocker quiet(tree);
    const Qt::CheckState state = chkSele->isChecked() ? Qt::Checked : Qt::Unchecked;
    for (int g = 0; g < tree->topLevelItemCount(); ++g) {
        QTreeWidgetItem *group = tree->topLevelItem(g);
        group->setCheckState(0, state);
        for (int i = 0; i < group->childCount(); ++i)
            group->child(i)->setCheckState(0, state);
    }
}

void TF_Role_Add::btnOKClick()
{
    admin::RoleFlags flags;
    // Strings and characters follow the tree's order, which setChkTree took from the catalogue.
    // Sorting the tree would assign ticks to the wrong rights.
    for (int g = 0; g < tree->topLevelItemCount(); ++g) {
        QString f;
        QTreeWidgetItem *group = tree->topLevelItem(g);
        for (int i = 0; i < group->childCount(); ++i)
            f += group->child(i)->checkState(0) == Qt::Checked ? QLatin1Char('1') : QLatin1Char('0');
        flags << f;
    }
    const QString refusal = EditFlag == QLatin1String("modi")
                                ? admin::modifyRole(MainDb(), m_id, edtName->text(), flags)
                                : admin::addRole(MainDb(), edtName->text(), flags);
    // A refusal leaves the editor open with name and ticks as entered, so the user can correct
    // them and confirm again.
    if (!refusal.isEmpty()) {
        Messages::info(refusal);
        return;
    }
    accept();
}
