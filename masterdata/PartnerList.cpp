// The shared part of the supplier and customer lists.
#include "masterdata/PartnerList.h"

#include "common/TextUtil.h"
#include "database/DataModule.h"
#include "frame/ListPrint.h"
#include "frame/ListWindow.h"
#include "platform/Messages.h"
#include "platform/WindowRegistry.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

// Builds a partner list window from a Config and runs its commands on one shared query. The
// constructor only ties the grid to that query; the rows come with reload, called by FormActivate
// and again after the add, change, import and copy windows. Deleting and disabling go through the
// functions in the Config and then refresh the query. Both searches work by setting a filter on
// the grid, without new SQL. Derived lists supply the add, change and search dialogs through the
// virtual methods, and done closes the query when the window ends.
PartnerListWindow::PartnerListWindow(const Config &config, QWidget *parent) : MasterDialog(parent), m_config(config)
{
    setWindowTitle(config.title);
    resize(1000, 600);

    auto *tools = new QHBoxLayout;
    // The buttons appear in the order of this list. 退出 calls reject, which ends in done and so
    // closes the query too.
    const QVector<QPair<QString, std::function<void()>>> buttons{
        {QStringLiteral("增加"), [this] { btnAddClick(); }},    {QStringLiteral("修改"), [this] { btnModiClick(); }},
        {QStringLiteral("删除"), [this] { btnDeleClick(); }},   {QStringLiteral("退出"), [this] { reject(); }},
        {QStringLiteral("打印"), [this] { btnPrinClick(); }},   {QStringLiteral("导入"), [this] { btnImportClick(); }},
        {QStringLiteral("查找"), [this] { btnSearchClick(); }}, {QStringLiteral("复制"), [this] { btnCopyClick(); }},
        {QStringLiteral("导出"), [this] { btnExportClick(); }}};
    for (const auto &b : buttons) {
        QPushButton *button = makeButton(b.first, b.second);
        button->setMinimumWidth(64);
        tools->addWidget(button);
    }
    tools->addStretch();

    tkey = new QLineEdit(this);
    ListKit::refuseTypedCharacters(tkey);
    auto *search = new QHBoxLayout;
    search->addWidget(new QLabel(config.searchLabel, this));
    search->addWidget(tkey, 1);
    search->addWidget(makeButton(QStringLiteral("查询(F2)"), [this] { searchKeys(); }));
    auto *note = new QLabel(config.forbidNote, this);
    note->setStyleSheet(QStringLiteral("color: #c83232;"));
    search->addWidget(note);

    m_grid = new ListGrid(F_DataModule->query(config.queryName), this);
    m_grid->setColumns(config.columns);
    // The prefix is captured by copy because the footer function is called long after the config
    // parameter is gone.
    const QString prefix = config.footerPrefix;
    m_grid->setFooter(config.footerField,
                      [prefix](const ListGrid &g) { return prefix + QString::number(g.visibleRowCount()); });
    // Widths belong to columns by position, so they are set after setColumns; columns beyond the
    // end of the list keep their default width.
    for (int i = 0; i < config.widths.size(); ++i)
        m_grid->view()->setColumnWidth(i, config.widths.at(i));
    connect(m_grid, &ListGrid::rowDoubleClicked, this, &PartnerListWindow::btnModiClick);

    m_popup = new QMenu(this);
    // value gives an empty caption when the Config lists fewer than four entries, where indexing
    // would be out of range.
    m_popup->addAction(config.popup.value(0), this, &PartnerListWindow::btnAddClick);
    m_popup->addAction(config.popup.value(1), this, &PartnerListWindow::btnModiClick);
    m_popup->addAction(config.popup.value(2), this, &PartnerListWindow::btnDeleClick);
    actForbid = m_popup->addAction(config.popup.value(3));
    actForbid->setCheckable(true);
    // triggered comes only from the user's choice, not from setChecked. With toggled, setting the
    // tick as the menu opens would already write to the database.
    connect(actForbid, &QAction::triggered, this, &PartnerListWindow::btnForbidClick);
    m_popup->addAction(QStringLiteral("查找(&X)"), this, &PartnerListWindow::btnSearchClick);
    m_popup->addAction(QStringLiteral("全部(&Y)"), this, &PartnerListWindow::btnAllClick);
    m_popup->addAction(QStringLiteral("打印(&Z)"), this, &PartnerListWindow::btnPrinClick);
    // One action serves all rows, so its tick is taken from the current row each time the menu
    // opens.
    connect(m_popup, &QMenu::aboutToShow, this,
            [this] { actForbid->setChecked(m_grid->query()->current().yes(m_config.forbidColumn)); });
    connect(m_grid, &ListGrid::rightButtonReleased, this, [this](const QPoint &at) { m_popup->exec(at); });

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(tools);
    layout->addLayout(search);
    layout->addWidget(m_grid, 1);
    bindKey(Qt::Key_F2, [this] { searchKeys(); });
}

void PartnerListWindow::FormActivate()
{
    applyFontSize();
    reload();
}

void PartnerListWindow::reload()
{
    // Every partner, disabled ones included; the grid filter of a search stays applied.
    SharedQuery *q = m_grid->query();
    q->setSQL(QStringLiteral("select * from ") + m_config.table + QStringLiteral(" order by id"));
    q->open();
}

void PartnerListWindow::searchKeys()
{
    // An empty key is the way back to the full list: btnAllClick and a filterBy without conditions
    // clear the box and then come here.
    const QString key = SafeSQLText(tkey->text().trimmed());
    m_grid->setFilter(ListKit::fieldsContain(m_config.quickFields, key));
}

void PartnerListWindow::filterBy(const QVector<QPair<QString, QString>> &conditions)
{
    bool any = false;
    for (const auto &c : conditions)
        any = any || !c.second.isEmpty();
    if (!any) {
        tkey->clear();
        searchKeys();
        return;
    }
    // The conditions are captured by copy because the grid keeps the filter after the search
    // dialog is gone. Empty fields are skipped: with the name "abc" and no phone, a row named "ABC
    // Trade" passes whatever its phone is.
    m_grid->setFilter([conditions](const Row &r) {
        for (const auto &c : conditions)
            if (!c.second.isEmpty() && !r.text(c.first).contains(c.second, Qt::CaseInsensitive))
                return false;
        return true;
    });
}

void PartnerListWindow::btnAddClick()
{
    addDialog();
    reload();
}

void PartnerListWindow::btnModiClick()
{
    // Visible rows count, not loaded ones: when a search hides everything there is no row the user
    // could mean.
    if (m_grid->visibleRowCount() == 0)
        return;
    modifyDialog();
    reload();
}

void PartnerListWindow::btnDeleClick()
{
    SharedQuery *q = m_grid->query();
    if (m_grid->visibleRowCount() == 0)
        return;
    // The code is read once, so the check and the deletion concern the same partner even though a
    // question comes in between.
    const QString sn = q->field(m_config.snColumn);
    // The refusal is tested before the question, so the user is not asked to confirm a deletion
    // that cannot be done.
    const QString refusal = m_config.deleteRefusal(MainDb(), sn);
    if (!refusal.isEmpty()) {
        Messages::info(refusal);
        return;
    }
    if (!Messages::ask(m_config.deleteQuestion))
        return;
    m_config.deleteRow(MainDb(), sn);
    q->refresh();
}

void PartnerListWindow::btnForbidClick()
{
    SharedQuery *q = m_grid->query();
    if (m_grid->visibleRowCount() == 0)
        return;
    // The tick has already changed when triggered arrives, so isChecked is the new state: for a
    // disabled row the menu opens ticked, the click clears the tick, and false is written.
    m_config.setForbidden(MainDb(), q->current().integer(QStringLiteral("id")), actForbid->isChecked());
    q->refresh();
}

void PartnerListWindow::btnSearchClick() { searchDialog(); }

void PartnerListWindow::btnAllClick()
{
    tkey->clear();
    searchKeys();
}

void PartnerListWindow::btnPrinClick() { ListKit::printList(*m_grid, m_config.reportTemplate, this); }

void PartnerListWindow::btnExportClick() { ListKit::exportWithDialog(*m_grid, this); }

void PartnerListWindow::btnImportClick()
{
    WindowRegistry::showModal(m_config.importWindow, this);
    // The imported partners were written outside this query, so it has to run again to show them.
    reload();
}

void PartnerListWindow::btnCopyClick()
{
    WindowRegistry::showModal(m_config.copyWindow, this);
    reload();
}

void PartnerListWindow::done(int r)
{
    // Accepting, rejecting and the window's close button all end here in Qt. The next FormActivate
    // opens the query again.
    m_grid->query()->close();
    MasterDialog::done(r);
}
