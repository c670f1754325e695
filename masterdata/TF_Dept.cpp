// The department dialog and its add/rename dialog.
#include "masterdata/TF_Dept.h"

#include "common/Session.h"
#include "database/DataModule.h"
#include "frame/CallerTargets.h"
#include "frame/ListWindow.h"
#include "masterdata/DepartmentData.h"
#include "platform/Messages.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// Shows the departments through the query Q_Dept, which the list window and the name dialog both
// look up by name, so the row current in the list is the row the name dialog renames. The list
// window opens the query on activation and closes it in done(), and it writes through the
// departments functions and then refreshes. The mode passes to the name dialog in EditFlag, which
// must be set before that dialog runs.
TF_Dept *F_Dept = nullptr;

TF_Dept::TF_Dept(QWidget *parent) : MasterDialog(parent)
{
    F_Dept = this;
    setWindowTitle(QStringLiteral("部门管理"));
    resize(420, 380);
    auto *bar = new QHBoxLayout;
    bar->addWidget(btnAdd = makeButton(QStringLiteral("增加"), [this] { btnAddClick(); }));
    bar->addWidget(btn_Modi = makeButton(QStringLiteral("修改"), [this] { btn_ModiClick(); }));
    bar->addWidget(btnDele = makeButton(QStringLiteral("删除"), [this] { btnDeleClick(); }));
    bar->addWidget(btnOK = makeButton(QStringLiteral("确定"), [this] { btnOKClick(); }));
    bar->addWidget(btnExit = makeButton(QStringLiteral("退出"), [this] { reject(); }));
    bar->addStretch();
    m_grid = new ListGrid(F_DataModule->query(QStringLiteral("Q_Dept")), this);
    m_grid->setColumns({{QStringLiteral("de_sn"), QStringLiteral("部门编号")},
                        {QStringLiteral("de_name"), QStringLiteral("部门名称")}});
    m_grid->view()->horizontalHeader()->setStretchLastSection(true);
    connect(m_grid, &ListGrid::rowDoubleClicked, this, &TF_Dept::btn_ModiClick);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(m_grid, 1);
}

TF_Dept::~TF_Dept()
{
    // A later window overwrites F_Dept in its constructor, so the pointer is cleared only while it
    // still names this one.
    if (F_Dept == this)
        F_Dept = nullptr;
}

void TF_Dept::FormActivate()
{
    applyFontSize();
    SharedQuery *q = m_grid->query();
    // The grid shows de_sn and de_name, but deleting and renaming also need the id, hence all
    // columns.
    q->setSQL(QStringLiteral("select * from jxc_dept order by id"));
    q->open();
}

void TF_Dept::edit(const QString &mode)
{
    // The caller's own EditFlag is saved by the caller around this dialog.
    EditFlag = mode;
    {
        // The block destroys the dialog before EditFlag is cleared, because both its activation
        // and its save read the flag. The refresh that follows also runs after a cancelled dialog.
        TF_Dept_Sele dialog(this);
        dialog.exec();
    }
    EditFlag.clear();
    m_grid->query()->refresh();
}

void TF_Dept::btnAddClick() { edit(QStringLiteral("add")); }

void TF_Dept::btn_ModiClick()
{
    // Renaming needs a current row, so on an empty list the button does nothing.
    if (!m_grid->query()->isEmpty())
        edit(QStringLiteral("modi"));
}

void TF_Dept::btnDeleClick()
{
    SharedQuery *q = m_grid->query();
    if (q->isEmpty())
        return;
    const qint64 id = q->current().integer(QStringLiteral("id"));
    // An empty text means the delete may go ahead. Checking before the question spares the user
    // from confirming a delete that is then refused.
    const QString refusal = departments::deleteRefusal(MainDb(), id);
    if (!refusal.isEmpty()) {
        Messages::info(refusal);
        return;
    }
    if (!Messages::ask(QStringLiteral("您确定要删除该部门信息吗！")))
        return;
    departments::deleteDepartment(MainDb(), id);
    q->refresh();
}

void TF_Dept::btnOKClick()
{
    // An unknown caller code writes nothing.
    if (departments::callerCodes().contains(CallerFlag)) {
        if (QComboBox *combo = CallerTargets::comboTarget(CallerFlag, departments::ComboKind)) {
            departments::fillDepartmentCombo(combo);
            // The combo is refilled first because findText() searches the new items. A name that
            // is not among them gives -1, which leaves the combo without a selection.
            combo->setCurrentIndex(combo->findText(m_grid->query()->field(QStringLiteral("de_name"))));
        }
    }
    // accept() ends in done(), which closes the query, so the department name has to be read
    // before this.
    accept();
}

void TF_Dept::done(int r)
{
    // Both accept() and reject() come through here, so the query is closed whichever way the
    // window is left.
    m_grid->query()->close();
    MasterDialog::done(r);
}

TF_Dept_Sele::TF_Dept_Sele(QWidget *parent) : MasterDialog(parent)
{
    setWindowTitle(QStringLiteral("部门信息"));
    tname = new QLineEdit(this);
    ListKit::limitTyping(tname, 32);
    ListKit::refuseTypedCharacters(tname);
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("部门名称："), this));
    row->addWidget(tname, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnSave = makeButton(QStringLiteral("保存(F5)"), [this] { btnSaveClick(); }));
    buttons->addWidget(btnExit = makeButton(QStringLiteral("退出(Esc)"), [this] { reject(); }));
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addLayout(buttons);
    bindKey(Qt::Key_F5, [this] { btnSaveClick(); });
    resize(360, 100);
}

void TF_Dept_Sele::FormActivate()
{
    applyFontSize();
    if (EditFlag == QLatin1String("modi"))
        tname->setText(F_DataModule->query(QStringLiteral("Q_Dept"))->field(QStringLiteral("de_name")));
    else
        tname->clear();
    tname->setFocus();
}

bool TF_Dept_Sele::btnSaveClick()
{
    // The same check serves adding and renaming. A refusal is shown, returns false and leaves the
    // dialog open with the typed text.
    const QString refusal = departments::nameRefusal(tname->text());
    if (!refusal.isEmpty()) {
        Messages::info(refusal);
        return false;
    }
    if (EditFlag == QLatin1String("modi"))
        departments::renameDepartment(
            MainDb(), F_DataModule->query(QStringLiteral("Q_Dept"))->current().integer(QStringLiteral("id")),
            tname->text());
    else if (EditFlag == QLatin1String("add"))
        departments::addDepartment(MainDb(), tname->text());
    accept();
    return true;
}
