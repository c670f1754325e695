// Operator list and operator dialogs.
#include "shell/TF_Admin.h"

#include "common/Session.h"
#include "common/TextUtil.h"
#include "database/DataModule.h"
#include "frame/ListWindow.h"
#include "platform/Messages.h"
#include "platform/WindowRegistry.h"
#include "shell/TF_Role.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleValidator>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Runs the operator list and the dialogs that add or modify an operator, all on the one shared
// query Q_Admin. The modify dialog takes its values from that query's current row, so the row
// selected when it opens decides who is edited. Changes go through the admin functions; those that
// can refuse return a text to show, and an empty text means the change was made. After a
// successful change the query is reopened so the list shows it.
SharedQuery *adminQuery() { return F_DataModule->query(QStringLiteral("Q_Admin")); }

// Sets the SQL again before each open, so the list does not depend on the text the shared query
// held before.
void reopenAdminList()
{
    SharedQuery *q = adminQuery();
    q->setSQL(admin::operatorListSql());
    q->open();
}

// Stands last in the role box and carries no role number. It is recognised by its text, so filling
// and comparing must use this same constant.
const QString kNewRole = QStringLiteral("增加新角色...");

} // namespace

TF_Admin::TF_Admin(QWidget *parent) : AdminList(parent)
{
    setWindowTitle(QStringLiteral("操作员设置"));
    resize(760, 480);
    auto *tools = editButtons();
    tkey = new QLineEdit(this);
    ListKit::refuseTypedCharacters(tkey);
    tools->addWidget(new QLabel(QStringLiteral("用户名称或编号："), this));
    tools->addWidget(tkey);
    tools->addWidget(makeButton(QStringLiteral("查询(F2)"), [this] { btnSearch2Click(); }));

    m_grid = new ListGrid(adminQuery(), this);
    m_grid->setColumns({{QStringLiteral("a_sn"), QStringLiteral("编号")},
                        {QStringLiteral("a_name"), QStringLiteral("用户名称")},
                        {QStringLiteral("r_name"), QStringLiteral("所属角色")},
                        {QStringLiteral("a_zreoje"), QStringLiteral("最多抹零金额"), 2},
                        {QStringLiteral("a_pos"), QStringLiteral("POS柜长")},
                        {QStringLiteral("a_jy"), QStringLiteral("停用")}});
    // Counts the visible rows, so the figure follows the search filter and not the whole table.
    m_grid->setFooter(QStringLiteral("a_sn"), [](const ListGrid &g) {
        return QStringLiteral("数量：") + QString::number(g.visibleRowCount());
    });
    connect(m_grid, &ListGrid::rowDoubleClicked, this, &TF_Admin::btn_ModiClick);

    m_popup = new QMenu(this);
    m_popup->addAction(QStringLiteral("增加(&V)"), this, &TF_Admin::btn_AddClick);
    m_popup->addAction(QStringLiteral("修改(&W)"), this, &TF_Admin::btn_ModiClick);
    m_popup->addAction(QStringLiteral("删除(&X)"), this, &TF_Admin::btn_DeleClick);
    m_popup->addAction(QStringLiteral("复制操作员(&Y)"), this, &TF_Admin::btnRCopyClick);
    actPaste = m_popup->addAction(QStringLiteral("粘贴操作员(&Z)"), this, &TF_Admin::btnRPasteClick);
    connect(m_grid, &ListGrid::rightButtonReleased, this, [this](const QPoint &at) {
        // Paste is switched on or off just before the menu opens, by whether an operator has been
        // copied since the last activation.
        actPaste->setEnabled(m_copy.taken);
        m_popup->exec(at);
    });
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(tools);
    layout->addWidget(m_grid, 1);
    bindKey(Qt::Key_F2, [this] { btnSearch2Click(); });
}

// Starts afresh on each activation: rows are read again, the search filter is dropped and a copied
// operator is forgotten.
void TF_Admin::FormActivate()
{
    applyFontSize();
    reopenAdminList();
    m_grid->clearFilter();
    m_copy = {};
}

// Reads the query's current row, so callers first check that the grid shows at least one row.
QString TF_Admin::currentSn() const { return m_grid->query()->field(QStringLiteral("a_sn")); }

// Filters the rows already loaded, without a new query; a row stays if its name or its number
// contains the key. The lambda holds its own copy of the key because the grid goes on using the
// filter after this method returns.
void TF_Admin::btnSearch2Click()
{
    const QString key = SafeSQLText(tkey->text().trimmed());
    m_grid->setFilter([key](const Row &r) {
        return ListKit::anyFieldContains(r, {QStringLiteral("a_name"), QStringLiteral("a_sn")}, key);
    });
}

void TF_Admin::btn_AddClick()
{
    TF_Admin_Add dialog(this);
    dialog.exec();
}

void TF_Admin::btn_ModiClick()
{
    // Covers an empty table as well as a filter that hides every row; the dialog would otherwise
    // have no visible operator to load.
    if (m_grid->visibleRowCount() == 0)
        return;
    TF_Admin_Modi dialog(this);
    dialog.exec();
}

void TF_Admin::btn_DeleClick()
{
    if (m_grid->visibleRowCount() == 0)
        return;
    // Taken once, so the operator that was checked and asked about is the one deleted. The refusal
    // comes before the question, so the user is not asked to confirm something that cannot be
    // done.
    const QString sn = currentSn();
    if (const QString refusal = admin::deleteOperatorRefusal(MainDb(), sn); !refusal.isEmpty()) {
        Messages::info(refusal);
        return;
    }
    if (!Messages::ask(QStringLiteral("您确定要删除当前操作员吗！")))
        return;
    admin::deleteOperator(MainDb(), sn);
    reopenAdminList();
}

void TF_Admin::btnRCopyClick()
{
    if (m_grid->visibleRowCount() == 0)
        return;
    if (const QString refusal = admin::copyOperator(MainDb(), currentSn(), CurRoleSn, m_copy); !refusal.isEmpty())
        Messages::info(refusal);
}

// Needs no selected row, since what it inserts comes from m_copy alone; it therefore also works
// while a filter hides the whole list.
void TF_Admin::btnRPasteClick()
{
    if (const QString refusal = admin::pasteOperator(MainDb(), m_copy, CurRoleSn); !refusal.isEmpty()) {
        Messages::info(refusal);
        return;
    }
    reopenAdminList();
}

// ---------------------------------------------------------------- dialogs

AdminDialog::AdminDialog(const QString &caption, QWidget *parent) : MasterDialog(parent)
{
    setWindowTitle(caption);
    setEnterMovesFocus(true);
    edtName = new QLineEdit(this);
    edtName->setMaxLength(16);
    comRole = new QComboBox(this);
    edtPwd = new QLineEdit(this);
    edtPwd2 = new QLineEdit(this);
    for (QLineEdit *e : {edtPwd, edtPwd2}) {
        e->setMaxLength(16);
        e->setEchoMode(QLineEdit::Password);
    }
    edtZero = formattedMoneyBox(this, 6, 0);
    chkPos = new QCheckBox(QStringLiteral("POS柜长"), this);
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("用户名称："), edtName);
    form->addRow(QStringLiteral("所属角色："), comRole);
    form->addRow(QStringLiteral("用户密码："), edtPwd);
    form->addRow(QStringLiteral("再次输入密码："), edtPwd2);
    form->addRow(QStringLiteral("抹零金额："), edtZero);
    form->addRow(QString(), chkPos);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(makeButton(QStringLiteral("确定(F5)"), [this] { saveValue(); }));
    buttons->addWidget(makeButton(QStringLiteral("取消(Esc)"), [this] { reject(); }));
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    bindKey(Qt::Key_F5, [this] { saveValue(); });
    // The activated signal comes from a user's choice only, so the selections made by fillRoles do
    // not open the role window. It also comes when the same entry is picked again.
    connect(comRole, &QComboBox::activated, this, [this] { comRolePropertiesChange(); });
}

// Reads the roles anew on each call, so one just added in the role window appears. A roleSn not in
// the list selects the first entry; with no roles at all, that is the new-role entry and
// m_lastRole becomes empty.
void AdminDialog::fillRoles(const QString &roleSn)
{
    const QSignalBlocker quiet(comRole);
    comRole->clear();
    for (const Row &r : MainDb().query(QStringLiteral("select r_sn, r_name from jxc_role order by id")))
        comRole->addItem(r.text(QStringLiteral("r_name")), r.text(QStringLiteral("r_sn")));
    comRole->addItem(kNewRole);
    const int at = comRole->findData(roleSn);
    comRole->setCurrentIndex(at >= 0 ? at : 0);
    m_lastRole = comRole->currentData().toString();
}

// Hands the fields over as typed: nothing is trimmed and the two passwords are not compared here.
// The add dialog has no chkJy, so disabled is false there.
admin::OperatorInput AdminDialog::input() const
{
    admin::OperatorInput in;
    in.name = edtName->text();
    in.roleSn = comRole->currentData().toString();
    in.password = edtPwd->text();
    in.password2 = edtPwd2->text();
    in.zeroAmount = edtZero->value();
    in.posChief = chkPos->isChecked();
    in.disabled = chkJy && chkJy->isChecked();
    return in;
}

// The subclass's write() decides between insert and update. On a refusal the dialog stays open
// with the input intact; on success the list is reloaded before the dialog closes.
void AdminDialog::saveValue()
{
    if (const QString refusal = write(input()); !refusal.isEmpty()) {
        Messages::info(refusal);
        return;
    }
    reopenAdminList();
    accept();
}

// An ordinary role is just remembered in m_lastRole. The new-role entry opens the role window and
// then selects the role chosen there, or goes back to the remembered one: with m_lastRole "03" and
// an empty answer, "03" is selected again.
void AdminDialog::comRolePropertiesChange()
{
    if (comRole->currentText() != kNewRole) {
        m_lastRole = comRole->currentData().toString();
        return;
    }
    // Names the calling dialog while the right is checked and the role window is open; it is
    // cleared on the way out whether or not the right was granted.
    CallerFlag = callerCode();
    QString chosen = m_lastRole;
    // The same right as the maintenance hub's "角色管理".
    if (WindowRegistry::checkRight(QStringLiteral("Role"))) {
        TF_Role roles(this);
        roles.exec();
        chosen = roles.currentRoleSn();
    }
    CallerFlag.clear();
    // Needed even when the right is refused, because the box still stands on the new-role entry,
    // which is not a role that can be saved.
    fillRoles(chosen.isEmpty() ? m_lastRole : chosen);
}

TF_Admin_Add::TF_Admin_Add(QWidget *parent) : AdminDialog(QStringLiteral("增加操作员"), parent) {}

void TF_Admin_Add::FormActivate()
{
    applyFontSize();
    for (QLineEdit *e : {edtName, edtPwd, edtPwd2})
        e->clear();
    fillRoles(QString());
    edtZero->setValue(0);
    chkPos->setChecked(false);
    edtName->setFocus();
}

QString TF_Admin_Add::write(const admin::OperatorInput &in) { return admin::addOperator(MainDb(), in, CurRoleSn); }

TF_Admin_Modi::TF_Admin_Modi(QWidget *parent) : AdminDialog(QStringLiteral("修改操作员"), parent)
{
    chkJy = new QCheckBox(QStringLiteral("停用"), this);
    // Places the box between the form (index 0) and the buttons. The unchecked cast relies on
    // AdminDialog's constructor installing a QVBoxLayout; change both together.
    static_cast<QVBoxLayout *>(layout())->insertWidget(1, chkJy);
}

void TF_Admin_Modi::FormActivate()
{
    applyFontSize();
    const Row &r = adminQuery()->current();
    // Kept for write(), so the save addresses the row that was loaded here.
    m_id = r.integer(QStringLiteral("id"));
    edtName->setText(r.text(QStringLiteral("a_name")));
    fillRoles(r.text(QStringLiteral("r_sn")));
    edtZero->setValue(r.num(QStringLiteral("a_zreoje")));
    chkPos->setChecked(r.yes(QStringLiteral("a_pos")));
    chkJy->setChecked(r.yes(QStringLiteral("a_jy")));
    edtPwd->clear();
    edtPwd2->clear();
    // The built-in administrator's role and disabled mark are locked, while name, passwords and
    // amount stay editable. input() still reads the locked controls, so their loaded values are
    // passed on with the save.
    const bool builtIn = r.text(QStringLiteral("a_sn")) == admin::kAdministrator;
    comRole->setEnabled(!builtIn);
    chkJy->setEnabled(!builtIn);
    edtName->setFocus();
}

QString TF_Admin_Modi::write(const admin::OperatorInput &in)
{
    return admin::modifyOperator(MainDb(), m_id, in, CurRoleSn);
}
