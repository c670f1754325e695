// Supplier types and regions.
#include "masterdata/TF_Ghsgl_Type.h"

#include "frame/Combos.h"
#include "common/Session.h"
#include "common/TextUtil.h"
#include "database/DataModule.h"
#include "frame/CallerTargets.h"
#include "frame/ListWindow.h"
#include "platform/Messages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

// Shows one list of names (supplier types, customer types or regions) in a grid and edits it
// through a panel under the grid. The ListKind supplies table and columns, so the derived windows
// add only captions, grid columns, a search box or a different way of leaving. FormActivate sets
// the SQL and opens the query. 添加 and 修改 set m_mode and show the panel, whose 确定 saves by that
// mode and reopens the query, while 删除 works directly on the grid's current row. Whatever a
// derived window needs from the grid it must read before closing, because done closes the query.
BasicListWindow::BasicListWindow(const partnerlists::ListKind &kind, const QString &queryName,
                                 const QString &tabCaption, const QString &nameLabel, int maxLength, QWidget *parent)
    : MasterDialog(parent), m_kind(kind)
{
    setWindowTitle(QStringLiteral("基本资料设置"));
    resize(460, 420);
    auto *tabs = new QTabWidget(this);
    auto *page = new QWidget(tabs);
    tabs->addTab(page, tabCaption);
    m_top = new QVBoxLayout(page);
    m_grid = new ListGrid(F_DataModule->query(queryName), page);
    // A double click reaches btnModiClick without passing through btnModi, so the button's
    // disabled state does not stop it; the slot checks for an open panel itself.
    connect(m_grid, &ListGrid::rowDoubleClicked, this, &BasicListWindow::btnModiClick);
    m_top->addWidget(m_grid);

    m_panel = new QFrame(page);
    m_panel->setFrameShape(QFrame::StyledPanel);
    tname = new QLineEdit(m_panel);
    tname->setMaxLength(maxLength);
    // Applies to all lists at first; TF_Zone takes the filter off again by removing the validator.
    ListKit::refuseTypedCharacters(tname);
    chkDefault = new QCheckBox(QStringLiteral("默认选择"), m_panel);
    auto *panelLayout = new QHBoxLayout(m_panel);
    panelLayout->addWidget(new QLabel(nameLabel, m_panel));
    panelLayout->addWidget(tname, 1);
    panelLayout->addWidget(chkDefault);
    auto *ok = new QPushButton(QStringLiteral("确定"), m_panel);
    auto *exit = new QPushButton(QStringLiteral("退出"), m_panel);
    panelLayout->addWidget(ok);
    panelLayout->addWidget(exit);
    connect(ok, &QPushButton::clicked, this, &BasicListWindow::btnPanelOKClick);
    connect(exit, &QPushButton::clicked, this, &BasicListWindow::btnPanelExitClick);
    m_top->addWidget(m_panel);
    m_panel->hide();

    btnAdd = makeButton(QStringLiteral("添加"), [this] { btnAddClick(); });
    btnModi = makeButton(QStringLiteral("修改"), [this] { btnModiClick(); });
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnAdd);
    buttons->addWidget(btnModi);
    buttons->addWidget(makeButton(QStringLiteral("删除"), [this] { btnDeleClick(); }));
    // btnExitClick is virtual, so this button runs the override of the type windows, which hands
    // the type back before closing.
    buttons->addWidget(makeButton(QStringLiteral("退出"), [this] { btnExitClick(); }));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(tabs);
    layout->addLayout(buttons);
}

// isHidden reports the panel's own state. isVisible would also be false whenever the window around
// it is not on screen.
bool BasicListWindow::isPanelShown() const { return !m_panel->isHidden(); }

void BasicListWindow::showPanel(bool on)
{
    // While the panel is open neither 添加 nor 修改 can be pressed, so m_mode keeps the value the
    // panel was opened with until it is closed.
    m_panel->setVisible(on);
    btnAdd->setEnabled(!on);
    btnModi->setEnabled(!on);
    if (on)
        tname->setFocus();
}

void BasicListWindow::FormActivate()
{
    applyFontSize();
    // An earlier, unfinished edit must not carry over: the mode is emptied and the panel closed
    // before the list is read.
    m_mode.clear();
    showPanel(false);
    SharedQuery *q = m_grid->query();
    // The order matters to btnPanelOKClick, which looks for a newly added entry in the last row.
    q->setSQL(QStringLiteral("select * from %1 order by id").arg(m_kind.table));
    q->open();
}

void BasicListWindow::btnAddClick()
{
    m_mode = QStringLiteral("Add");
    tname->clear();
    chkDefault->setChecked(false);
    showPanel(true);
}

void BasicListWindow::btnModiClick()
{
    // Without a current row there is nothing to load, and with the panel open a double click would
    // overwrite what is being typed.
    if (m_grid->query()->isEmpty() || isPanelShown())
        return;
    m_mode = QStringLiteral("Modi");
    tname->setText(m_grid->query()->field(m_kind.nameColumn));
    chkDefault->setChecked(m_grid->query()->current().yes(m_kind.defaultColumn));
    showPanel(true);
}

void BasicListWindow::btnPanelOKClick()
{
    // A name of blanks only counts as empty. The panel stays open after the message, so the entry
    // can be completed.
    if (tname->text().trimmed().isEmpty()) {
        Messages::info(emptyNameMessage());
        return;
    }
    SharedQuery *q = m_grid->query();
    // Id 0 stands for a new entry. In mode "Modi" the id comes from the current row; in mode "Add"
    // it stays 0 whatever row the grid stands on.
    const qint64 id = m_mode == QLatin1String("Modi") ? q->current().integer(QStringLiteral("id")) : 0;
    // A modification without a valid row would otherwise be passed on with id 0 and be taken for a
    // new entry.
    if (m_mode == QLatin1String("Modi") && id == 0)
        return;
    partnerlists::saveEntry(MainDb(), m_kind, id, tname->text(), chkDefault->isChecked());
    q->open();
    // Reopening the query can move the grid's position. A changed entry is found again by its id,
    // while for a new one no id is known here, so the last visible row is chosen.
    if (id != 0)
        m_grid->locate(QStringLiteral("id"), id);
    else
        m_grid->selectRow(m_grid->visibleRowCount() - 1);
    showPanel(false);
}

void BasicListWindow::btnPanelExitClick() { showPanel(false); }

void BasicListWindow::btnDeleClick()
{
    SharedQuery *q = m_grid->query();
    if (q->isEmpty())
        return;
    // Partners refer to these entries by name, so the check takes the name, while the deletion
    // below goes by id. An empty text means there is no objection; otherwise the text is shown and
    // the user is not asked at all.
    const QString refusal = partnerlists::deleteRefusal(MainDb(), m_kind, q->field(m_kind.nameColumn));
    if (!refusal.isEmpty()) {
        Messages::info(refusal);
        return;
    }
    // The two type lists share one wording; only the table jxc_zone gets the question about a
    // region.
    const QString question = m_kind.table == QLatin1String("jxc_zone") ? QStringLiteral("您确定要删除当前地区吗！")
                                                                       : QStringLiteral("您确定要删除当前类型吗！");
    if (!Messages::ask(question, QStringLiteral("系统提示")))
        return;
    partnerlists::deleteEntry(MainDb(), m_kind, q->current().integer(QStringLiteral("id")));
    q->open();
}

void BasicListWindow::btnExitClick() { reject(); }

void BasicListWindow::handTypeBack(const QStringList &callers)
{
    // Only 退出 hands the type back; Esc leaves the caller as it was.
    if (!callers.contains(CallerFlag))
        return;
    // The calling dialog registers its comType under its own code. For example, CustomerDialog
    // sets CallerFlag to "khgl_add", and that code leads here to its combo box; with no registered
    // box nothing is filled.
    if (QComboBox *combo = CallerTargets::comboTarget(CallerFlag, QStringLiteral("comType"))) {
        FillCxComboFromTable(combo, m_kind.table, m_kind.nameColumn, QStringLiteral("id"), QStringLiteral("1"),
                             QString());
        // Filling comes first, since a type added in this window is not in the caller's old list.
        // A name that is not found gives index -1 and leaves nothing selected.
        combo->setCurrentIndex(combo->findText(m_grid->query()->field(m_kind.nameColumn)));
    }
}

void BasicListWindow::done(int r)
{
    // Both accept and reject end in done, so the query is closed however the window is left, Esc
    // included.
    m_grid->query()->close();
    MasterDialog::done(r);
}

// ---------------------------------------------------------------- supplier types

TF_Ghsgl_Type::TF_Ghsgl_Type(QWidget *parent)
    : BasicListWindow(partnerlists::supplierTypes(), QStringLiteral("Q_GhsType"), QStringLiteral("供货商类型设置"),
                      QStringLiteral("供货商类型："), 32, parent)
{
    m_grid->setColumns({{QStringLiteral("gt_sn"), QStringLiteral("编号")},
                        {QStringLiteral("gt_name"), QStringLiteral("供货商类型")},
                        {QStringLiteral("gt_default"), QStringLiteral("默认选择")}});
}

void TF_Ghsgl_Type::btnExitClick()
{
    // The hand-back must come before reject: it reads the type from the grid's current row, and
    // reject closes the query through done.
    handTypeBack({QStringLiteral("ghsgl_add"), QStringLiteral("ghsgl_modi")});
    reject();
}

// ---------------------------------------------------------------- customer types

TF_Khgl_Type::TF_Khgl_Type(QWidget *parent)
    : BasicListWindow(partnerlists::customerTypes(), QStringLiteral("Q_Khtype"), QStringLiteral("客户类型设置"),
                      QStringLiteral("客户类型："), 32, parent)
{
    m_grid->setColumns({{QStringLiteral("kt_sn"), QStringLiteral("编号")},
                        {QStringLiteral("kt_name"), QStringLiteral("客户类型")},
                        {QStringLiteral("kt_default"), QStringLiteral("默认选择")}});
}

void TF_Khgl_Type::btnExitClick()
{
    handTypeBack({QStringLiteral("khgl_add"), QStringLiteral("khgl_modi")});
    reject();
}

// ---------------------------------------------------------------- regions

TF_Zone::TF_Zone(QWidget *parent)
    : BasicListWindow(partnerlists::zones(), QStringLiteral("Q_Zone"), QStringLiteral("所属地区设置"),
                      QStringLiteral("所属地区："), 16, parent)
{
    m_grid->setColumns({{QStringLiteral("z_sn"), QStringLiteral("编号")},
                        {QStringLiteral("z_name"), QStringLiteral("所属地区")},
                        {QStringLiteral("z_jm"), QStringLiteral("简码")},
                        {QStringLiteral("z_default"), QStringLiteral("默认选择")}});
    tname->setValidator(nullptr); // region names are not filtered as typed
    tKey = new QLineEdit(this);
    auto *search = new QHBoxLayout;
    search->addWidget(new QLabel(QStringLiteral("输入地区信息查询："), this));
    search->addWidget(tKey, 1);
    // The base constructor has already put the grid and the panel into m_top, so position 0 places
    // the search row above them.
    m_top->insertLayout(0, search);
    connect(tKey, &QLineEdit::textChanged, this, &TF_Zone::tKeyChange);
}

void TF_Zone::FormActivate()
{
    {
        // Clearing the box would otherwise fire tKeyChange while the list is not yet loaded; the
        // filter is set explicitly once the query is open.
        const QSignalBlocker block(tKey);
        tKey->clear();
    }
    BasicListWindow::FormActivate();
    tKeyChange();
}

void TF_Zone::tKeyChange()
{
    const QString key = SafeSQLText(tKey->text().trimmed()).toUpper();
    // The key is captured by value because the grid keeps the filter after this method has
    // returned. A row stays if its code, name or short code contains the key.
    m_grid->setFilter([key](const Row &r) {
        return ListKit::anyFieldContains(r, {QStringLiteral("z_sn"), QStringLiteral("z_name"), QStringLiteral("z_jm")},
                                         key);
    });
}
