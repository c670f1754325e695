// The salesperson window and its log dialogs.
#include "masterdata/TF_Ywygl.h"

#include "common/NumberFormat.h"
#include "common/Session.h"
#include "common/SystemParams.h"
#include "database/DataModule.h"
#include "frame/BillPreview.h"
#include "frame/ListWindow.h"
#include "masterdata/SalespersonData.h"
#include "platform/Messages.h"
#include "platform/WindowRegistry.h"

#include <QDate>
#include <QDateEdit>
#include <QFormLayout>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

// Shows one staff member at a time with documents, document lines, totals, remark and log, all but
// the remark and totals read through shared queries fetched by name from F_DataModule.
// FormActivate resets the window, sets the columns, opens the staff list and hands over to
// chooseSalesperson, which copies the person's id and code into m_staffId and m_staffSn. The
// documents and log are then looked up by the code and the remark by the id. Moving in the
// document grid reopens the line grid, while the remark and log wait until their tab is opened.
// The two log dialogs share one OK path and differ in how they fill their fields and save.
TF_Ywygl *F_Ywygl = nullptr;

namespace {

// The same registry names decide whether a menu item is shown and which window it opens, so both
// uses must keep to these constants.
const QString PurchaseStatsWindow = QStringLiteral("Ywycgtj");
const QString SalesStatsWindow = QStringLiteral("Ywyxstj");

// Replaces both the SQL and the parameters before opening, so a shared query keeps nothing of the
// statement it ran before.
void openStatement(SharedQuery *q, const salesperson::Statement &s)
{
    q->setSQL(s.sql, s.params);
    q->open();
}

// The sum of a column over the rows a grid shows, in the amount or quantity format.
ListGrid::FooterText sumFooter(const QString &field, bool quantity = false)
{
    // Field and flag are captured by value because the grid keeps this function and calls it long
    // after sumFooter has returned.
    return [field, quantity](const ListGrid &g) {
        double total = 0;
        // Rows hidden by the grid's filter are left out of the sum.
        for (const Row &r : g.visibleRows())
            total += r.num(field);
        // The decimals are read each time the footer is worked out, so the current settings apply
        // without rebuilding the grid.
        return quantity ? FormatNumber(total, QtyFormat(QtyDecimals))
                        : FormatNumber(total, TotalFormat(AmountDecimals));
    };
}

ListGrid::FooterText countFooter()
{
    return [](const ListGrid &g) { return QStringLiteral("记录数：") + QString::number(g.visibleRowCount()); };
}

} // namespace

// Builds the widgets once. Data, and the columns that depend on rights and decimals, wait for
// FormActivate, which can run again on the same window.
TF_Ywygl::TF_Ywygl(QWidget *parent) : MasterDialog(parent)
{
    F_Ywygl = this;
    setWindowTitle(QStringLiteral("业务员管理"));
    resize(1100, 640);

    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("输入业务员姓名："), this));
    tkey = new QLineEdit(this);
    tkey->setFixedWidth(160);
    ListKit::refuseTypedCharacters(tkey);
    // textEdited reports typing by the user but not changes made by code, so clearing the box in
    // FormActivate does not pop up the picker.
    connect(tkey, &QLineEdit::textEdited, this, &TF_Ywygl::tkeyChanged);
    top->addWidget(tkey);
    top->addWidget(btnSearch = makeButton(QStringLiteral("查询"), [this] { btnSearchClick(); }));
    top->addWidget(btnYwygl = makeButton(QStringLiteral("业务员管理"), [this] { btnYwyglClick(); }));
    top->addWidget(btnYwyyj = makeButton(QStringLiteral("业务员业绩"), [this] { btnYwyyjClick(); }));
    top->addWidget(btnExit = makeButton(QStringLiteral("退出"), [this] { reject(); }));
    top->addStretch();
    m_performance = new QMenu(this);
    m_purchaseStats = m_performance->addAction(QStringLiteral("采购业绩 (&Y)"), this, &TF_Ywygl::btnYCgClick);
    m_salesStats = m_performance->addAction(QStringLiteral("销售业绩(&Z)"), this, &TF_Ywygl::btnYXsClick);

    auto *info = new QGroupBox(this);
    auto *grid = new QGridLayout(info);
    const auto value = [this] {
        auto *l = new QLabel(this);
        l->setMinimumWidth(160);
        return l;
    };
    // Each caption is paired with the address of a label member, so the loop below can create the
    // label and store it in that member.
    const QList<QPair<QString, QLabel **>> fields{
        {QStringLiteral("员工姓名："), &u_name}, {QStringLiteral("员工职务："), &u_duty},
        {QStringLiteral("联系电话："), &u_tele}, {QStringLiteral("联系地址："), &u_address},
        {QStringLiteral("采购金额："), &cgje},   {QStringLiteral("销售金额："), &xsje}};
    for (int i = 0; i < fields.size(); ++i) {
        *fields.at(i).second = value();
        // Three caption and value pairs fill one row. For i = 4 the caption goes to row 1, column
        // 2, and its value to column 3.
        grid->addWidget(new QLabel(fields.at(i).first, info), i / 3, (i % 3) * 2);
        grid->addWidget(*fields.at(i).second, i / 3, (i % 3) * 2 + 1);
    }
    // Column 5 is the last value column and takes the spare width.
    grid->setColumnStretch(5, 1);

    cxPage = new QTabWidget(this);
    cxPage->addTab(buildDocumentsTab(), QStringLiteral("单据记录"));
    cxPage->addTab(buildLogTab(), QStringLiteral("备注/日志"));
    // Index 1 is the remark and log tab, loaded on the switch to it. Selecting a tab that is
    // already current sends no signal, which is why chooseSalesperson goes back to tab 0.
    connect(cxPage, &QTabWidget::currentChanged, this, [this](int index) {
        if (index == 1)
            cxPageChange();
    });

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(info);
    layout->addWidget(cxPage, 1);
    buildPicker();

    // Esc hides the picker when it is shown, otherwise closes; F5 picks while it is shown.
    bindKey(Qt::Key_Escape, [this] {
        if (pickerShown())
            btnGhs1ExitClick();
        else
            reject();
    });
    bindKey(Qt::Key_F5, [this] {
        if (pickerShown())
            btnGhs1OKClick();
    });
}

TF_Ywygl::~TF_Ywygl()
{
    // A window created later may have taken over the global pointer, so it is cleared only while
    // it still points here.
    if (F_Ywygl == this)
        F_Ywygl = nullptr;
}

// Binds the two grids to their queries and sets the footers. Their columns are left to
// FormActivate because they depend on settings and rights.
QWidget *TF_Ywygl::buildDocumentsTab()
{
    auto *split = new QSplitter(this);
    cxGrid11 = new ListGrid(F_DataModule->query(QStringLiteral("Q_Ywygl1")), split);
    cxGrid11->setFooter(QStringLiteral("djh"), countFooter());
    cxGrid11->setFooter(QStringLiteral("yfje"), sumFooter(QStringLiteral("yfje")));
    cxGrid11->setFooter(QStringLiteral("sfje"), sumFooter(QStringLiteral("sfje")));
    cxGrid12 = new ListGrid(F_DataModule->query(QStringLiteral("Q_Ywygl2")), split);
    cxGrid12->setFooter(QStringLiteral("zje"), sumFooter(QStringLiteral("zje")));
    cxGrid12->setFooter(QStringLiteral("sl"), sumFooter(QStringLiteral("sl"), true));
    cxGrid12->setFooter(QStringLiteral("je"), sumFooter(QStringLiteral("je")));
    cxGrid12->setFooter(QStringLiteral("taxje"), sumFooter(QStringLiteral("taxje")));
    split->setSizes({520, 560});

    // A click or a move by the keys shows the lines of the document.
    connect(cxGrid11->query(), &SharedQuery::currentChanged, this, [this] { cxGrid11ViewCellClick(); });
    connect(cxGrid11, &ListGrid::rowDoubleClicked, this, &TF_Ywygl::btnChaKanClick);
    m_popup = new QMenu(this);
    m_popup->addAction(QStringLiteral("查看单据(&Z)"), this, &TF_Ywygl::btnChaKanClick);
    // The right button chooses the row under it, then the menu.
    QTableView *view = cxGrid11->view();
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(view, &QWidget::customContextMenuRequested, this, [this, view](const QPoint &pos) {
        // The position arrives in viewport coordinates, which is what indexAt expects and why the
        // menu below is mapped from the viewport and not from the view.
        const QModelIndex index = view->indexAt(pos);
        // A click below the last row leaves the current row alone, and the menu still opens for
        // it.
        if (index.isValid())
            view->setCurrentIndex(index);
        m_popup->exec(view->viewport()->mapToGlobal(pos));
    });
    return split;
}

// Lays out the remark on the left and the log on the right, in a 2 to 3 width ratio. Nothing is
// loaded here; cxPageChange does that.
QWidget *TF_Ywygl::buildLogTab()
{
    auto *page = new QWidget(this);
    auto *left = new QVBoxLayout;
    tnote = new QPlainTextEdit(page);
    left->addWidget(tnote, 1);
    auto *saveRow = new QHBoxLayout;
    saveRow->addStretch();
    saveRow->addWidget(btnSave = makeButton(QStringLiteral("保存"), [this] { btnSaveClick(); }));
    left->addLayout(saveRow);
    auto *right = new QVBoxLayout;
    cxGridRz = new ListGrid(F_DataModule->query(QStringLiteral("Q_Ywyrz")), page);
    cxGridRz->setColumns(
        {{QStringLiteral("rz_rq"), QStringLiteral("日期")}, {QStringLiteral("rz_note"), QStringLiteral("内容")}});
    cxGridRz->setFooter(QStringLiteral("rz_rq"), countFooter());
    cxGridRz->view()->setColumnWidth(0, 100);
    cxGridRz->view()->horizontalHeader()->setStretchLastSection(true);
    connect(cxGridRz, &ListGrid::rowDoubleClicked, this, &TF_Ywygl::btnModiClick);
    right->addWidget(cxGridRz, 1);
    auto *logButtons = new QHBoxLayout;
    logButtons->addStretch();
    logButtons->addWidget(btnAdd = makeButton(QStringLiteral("增加"), [this] { btnAddClick(); }));
    logButtons->addWidget(btnModi = makeButton(QStringLiteral("修改"), [this] { btnModiClick(); }));
    logButtons->addWidget(btnDele = makeButton(QStringLiteral("删除"), [this] { btnDeleClick(); }));
    right->addLayout(logButtons);
    auto *layout = new QHBoxLayout(page);
    layout->addLayout(left, 2);
    layout->addLayout(right, 3);
    return page;
}

// The panel is a child of the window but belongs to no layout, so it floats over the other
// controls at a fixed place until it is hidden again.
void TF_Ywygl::buildPicker()
{
    pnlYwy = new QFrame(this);
    pnlYwy->setFrameShape(QFrame::Box);
    pnlYwy->setAutoFillBackground(true);
    // Q_User is shared with the staff dialogs, which work on its current row, so moving in this
    // grid moves the row they would see too.
    cxGridYwy = new ListGrid(F_DataModule->query(QStringLiteral("Q_User")), pnlYwy);
    cxGridYwy->setColumns({{QStringLiteral("u_name"), QStringLiteral("员工姓名")},
                           {QStringLiteral("u_duty"), QStringLiteral("职务")},
                           {QStringLiteral("u_tele"), QStringLiteral("联系电话")},
                           {QStringLiteral("u_address"), QStringLiteral("联系地址")}});
    cxGridYwy->view()->horizontalHeader()->setStretchLastSection(true);
    connect(cxGridYwy, &ListGrid::rowDoubleClicked, this, &TF_Ywygl::btnGhs1OKClick);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnGhs1OK = makeButton(QStringLiteral("确定(F5)"), [this] { btnGhs1OKClick(); }));
    buttons->addWidget(btnGhs1Exit = makeButton(QStringLiteral("退出(Esc)"), [this] { btnGhs1ExitClick(); }));
    auto *layout = new QVBoxLayout(pnlYwy);
    layout->addWidget(cxGridYwy, 1);
    layout->addLayout(buttons);
    pnlYwy->setGeometry(130, 40, 560, 300);
    pnlYwy->hide();
}

// isHidden reflects the panel's own state. isVisible would also be false whenever the window
// itself is not on screen.
bool TF_Ywygl::pickerShown() const { return !pnlYwy->isHidden(); }

// Brings the window back to its starting state, also after the staff list or a statistics window
// has been closed. The columns must be set and the staff list opened before chooseSalesperson
// fills the grids.
void TF_Ywygl::FormActivate()
{
    applyFontSize();
    cxPage->setCurrentIndex(0);
    tkey->clear();
    for (QLabel *l : {u_name, u_duty, u_tele, u_address, cgje, xsje})
        l->clear();
    tnote->clear();
    // The performance items appear once the statistics windows are built.
    m_purchaseStats->setVisible(WindowRegistry::hasWindow(PurchaseStatsWindow));
    m_salesStats->setVisible(WindowRegistry::hasWindow(SalesStatsWindow));
    // With neither statistics window registered the menu would be empty, so its button goes as
    // well.
    btnYwyyj->setVisible(m_purchaseStats->isVisible() || m_salesStats->isVisible());

    // Amounts at the decimals of the settings loaded.
    cxGrid11->setColumns({{QStringLiteral("djh"), QStringLiteral("单据号")},
                          {QStringLiteral("ck_name"), QStringLiteral("仓库名称")},
                          {QStringLiteral("yfje"), QStringLiteral("应付金额"), AmountDecimals},
                          {QStringLiteral("sfje"), QStringLiteral("实付金额"), AmountDecimals},
                          {QStringLiteral("u_name"), QStringLiteral("经办人")},
                          {QStringLiteral("zflx"), QStringLiteral("单据类型")}});
    // Prices and tax columns by the rights and the tax setting.
    const bool prices = RightSeeCost && RightSeeSalePrice;
    // Both price rights are required for any price, and the tax columns need the tax setting on
    // top of them.
    const bool tax = prices && CanSeePrice(TaxOn, QStringLiteral("all"));
    // The last value of an entry decides whether the column shows. Without price rights four
    // columns remain: code, name, unit and quantity. With prices but no tax, dj and zje join them,
    // making six; with tax all ten are shown.
    cxGrid12->setColumns({{QStringLiteral("g_sn"), QStringLiteral("商品编号")},
                          {QStringLiteral("g_name"), QStringLiteral("商品名称")},
                          {QStringLiteral("dw_name"), QStringLiteral("单位")},
                          {QStringLiteral("dj"), QStringLiteral("单价"), AmountDecimals, prices},
                          {QStringLiteral("sl"), QStringLiteral("数量"), QtyDecimals},
                          {QStringLiteral("je"), QStringLiteral("金额"), AmountDecimals, tax},
                          {QStringLiteral("tax"), QStringLiteral("税率"), 2, tax},
                          {QStringLiteral("taxdj"), QStringLiteral("含税单价"), AmountDecimals, tax},
                          {QStringLiteral("taxje"), QStringLiteral("税额"), AmountDecimals, tax},
                          {QStringLiteral("zje"), QStringLiteral("总金额"), AmountDecimals, prices}});
    // Without the tax columns the few that remain share the whole width; with them the user can
    // drag the widths.
    cxGrid12->view()->horizontalHeader()->setSectionResizeMode(tax ? QHeaderView::Interactive : QHeaderView::Stretch);
    const QVector<int> widths{100, 80, 80, 80, 60, 70};
    // Widths go by position, so they must follow the order of the document columns set above.
    for (int i = 0; i < widths.size(); ++i)
        cxGrid11->view()->setColumnWidth(i, widths.at(i));

    // A filter left from an earlier search would otherwise still narrow the list while the search
    // box is already empty.
    cxGridYwy->clearFilter();
    // The query is opened afresh because done() closes it and other staff windows use it too.
    openStatement(cxGridYwy->query(), salesperson::staffStatement());
    chooseSalesperson();
}

// Each edit opens the picker and filters the rows already loaded, so typing does not run the staff
// statement again.
void TF_Ywygl::tkeyChanged()
{
    showPicker();
    const QString key = tkey->text().trimmed();
    cxGridYwy->setFilter(
        ListKit::fieldsContain({QStringLiteral("u_name"), QStringLiteral("u_jm"), QStringLiteral("u_sn")}, key));
}

// Leaves the filter as it is, so a key typed earlier still narrows the list.
void TF_Ywygl::btnSearchClick() { showPicker(); }

void TF_Ywygl::showPicker()
{
    pnlYwy->show();
    pnlYwy->raise();
}

// The button, F5 and a double click all end here. On success chooseSalesperson hides the panel.
void TF_Ywygl::btnGhs1OKClick()
{
    // An empty choice (a search that found no one) keeps the salesperson shown.
    if (cxGridYwy->visibleRowCount() == 0 || cxGridYwy->query()->isEmpty())
        return;
    chooseSalesperson();
}

void TF_Ywygl::btnGhs1ExitClick() { pnlYwy->hide(); }

// Makes the current row of the picker the person shown. Id and code are stored first because the
// statements that follow, and later the remark and log, depend on them.
void TF_Ywygl::chooseSalesperson()
{
    cxPage->setCurrentIndex(0);
    const Row &staff = cxGridYwy->query()->current();
    m_staffId = staff.integer(QStringLiteral("id"));
    m_staffSn = staff.text(QStringLiteral("u_sn"));
    SeleSn = m_staffSn;
    u_name->setText(staff.text(QStringLiteral("u_name")));
    u_duty->setText(staff.text(QStringLiteral("u_duty")));
    u_tele->setText(staff.text(QStringLiteral("u_tele")));
    u_address->setText(staff.text(QStringLiteral("u_address")));
    // The zeros stand if the person has no documents, as the early return below skips the totals;
    // the figures of the previous person must not remain.
    cgje->setText(QStringLiteral("0"));
    xsje->setText(QStringLiteral("0"));
    pnlYwy->hide();
    openStatement(cxGrid11->query(), salesperson::documentsStatement(m_staffSn));
    if (cxGrid11->query()->isEmpty()) {
        cxGrid12->query()->close(); // no lines of the salesperson shown before
        return;
    }
    cxGrid11->selectRow(0);
    // Loads the lines directly, so they do not depend on the selection sending currentChanged.
    cxGrid11ViewCellClick();
    const auto totals = salesperson::totals(MainDb(), m_staffSn);
    cgje->setText(salesperson::totalText(totals.purchase));
    xsje->setText(salesperson::totalText(totals.sales));
    // With the focus here the arrow keys step through the documents and their lines follow.
    cxGrid11->view()->setFocus();
}

// Runs on every change of the current document and opens its lines by document number. An empty
// list has no number to look up, hence the early return.
void TF_Ywygl::cxGrid11ViewCellClick()
{
    SharedQuery *documents = cxGrid11->query();
    if (documents->isEmpty())
        return;
    openStatement(cxGrid12->query(), salesperson::linesStatement(documents->field(QStringLiteral("djh"))));
}

void TF_Ywygl::btnChaKanClick()
{
    // The context menu opens even over an empty grid, so the check for a document is made here.
    if (cxPage->currentIndex() != 0 || cxGrid11->query()->isEmpty())
        return;
    previewStoredDocument(cxGrid11->query()->field(QStringLiteral("djh")), this);
}

// Fills the tab on each switch to it. The remark is read from the table again, so text typed but
// not saved is replaced.
void TF_Ywygl::cxPageChange()
{
    // The remark of the salesperson shown, not of the row the picker was last moved to.
    tnote->setPlainText(MainDb().text(QStringLiteral("select u_note from jxc_user where id = ?"), {m_staffId}));
    openLog();
}

// Also called after each log dialog and deletion, so the grid shows the stored entries.
void TF_Ywygl::openLog() { openStatement(cxGridRz->query(), salesperson::logStatement(m_staffSn)); }

void TF_Ywygl::btnSaveClick()
{
    // An id of 0 means no salesperson has been chosen, so there is no record to write to.
    if (m_staffId == 0)
        return;
    salesperson::saveRemark(MainDb(), m_staffId, tnote->toPlainText());
    // The picker's rows were read before the save. Reading them again does not change the person
    // shown, since id and code are kept as copies.
    cxGridYwy->query()->refresh();
}

void TF_Ywygl::btnAddClick()
{
    if (m_staffSn.isEmpty())
        return;
    {
        // The dialog gets the staff code when it is built, and the block destroys it before the
        // log is read again.
        TF_Ywyrz_Add dialog(m_staffSn, this);
        dialog.exec();
    }
    openLog();
}

void TF_Ywygl::btnModiClick()
{
    // The dialog takes its entry from the current row of this same query, so it may be opened only
    // when there is one.
    if (cxGridRz->query()->isEmpty())
        return;
    {
        TF_Ywyrz_Modi dialog(this);
        dialog.exec();
    }
    openLog();
}

void TF_Ywygl::btnDeleClick()
{
    SharedQuery *log = cxGridRz->query();
    // The empty test comes first, so no question is asked when there is nothing to delete.
    if (log->isEmpty() || !Messages::ask(QStringLiteral("您确定要删除该日志信息吗！")))
        return;
    salesperson::deleteLogEntry(MainDb(), log->current().integer(QStringLiteral("id")));
    openLog();
}

void TF_Ywygl::btnYwyglClick()
{
    // Through the registry, which tests the staff list's own right.
    WindowRegistry::showModal(QStringLiteral("User"), this);
    // Staff may have been added, changed or deleted meanwhile, so everything is loaded again, and
    // the person shown before may give way to another.
    FormActivate();
}

// The menu opens 5 pixels left of the button and 28 pixels below its top edge.
void TF_Ywygl::btnYwyyjClick() { m_performance->exec(btnYwyyj->mapToGlobal(QPoint(-5, 28))); }

void TF_Ywygl::btnYCgClick() { openStatistics(PurchaseStatsWindow); }

void TF_Ywygl::btnYXsClick() { openStatistics(SalesStatsWindow); }

// The name is passed through the global KeyFlag, which must be set before the window opens and
// stay set while it is up.
void TF_Ywygl::openStatistics(const QString &window)
{
    // The statistics window preselects this staff member by name.
    KeyFlag = u_name->text();
    WindowRegistry::showModal(window, this);
    // Cleared so that the next window to read KeyFlag does not pick up this name.
    KeyFlag.clear();
    FormActivate();
}

// Accepting, rejecting and closing a QDialog all pass through done, so the shared queries are
// released whichever way the window ends.
void TF_Ywygl::done(int r)
{
    for (const char *q : {"Q_User", "Q_Ywygl1", "Q_Ywygl2"})
        F_DataModule->query(QString::fromLatin1(q))->close();
    MasterDialog::done(r);
}

// ---------------------------------------------------------------- log dialogs

YwyrzDialog::YwyrzDialog(QWidget *parent) : MasterDialog(parent)
{
    setWindowTitle(QStringLiteral("业务员日志"));
    tdate = new QDateEdit(this);
    tdate->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    tdate->setCalendarPopup(true);
    tnote = new QPlainTextEdit(this);
    auto *dateRow = new QHBoxLayout;
    dateRow->addWidget(new QLabel(QStringLiteral("日志日期："), this));
    dateRow->addWidget(tdate);
    dateRow->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(dateRow);
    layout->addWidget(new QLabel(QStringLiteral("日志内容"), this));
    layout->addWidget(tnote, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOk = makeButton(QStringLiteral("确定(F5)"), [this] { btnOkClick(); }));
    buttons->addWidget(btnExit = makeButton(QStringLiteral("退出(Esc)"), [this] { reject(); }));
    layout->addLayout(buttons);
    bindKey(Qt::Key_F5, [this] { btnOkClick(); });
    resize(420, 300);
}

// The OK path of both dialogs: check the text, save through the subclass, then close. A refusal
// returns false and leaves the dialog open with the text intact.
bool YwyrzDialog::btnOkClick()
{
    const QString refusal = salesperson::logRefusal(tnote->toPlainText());
    if (!refusal.isEmpty()) {
        Messages::info(refusal);
        return false;
    }
    // The date is passed on as text with the year first and zero padding, month 3 as 03.
    // TF_Ywyrz_Modi parses the same format, so the two must change together.
    save(tdate->date().toString(QStringLiteral("yyyy-MM-dd")), tnote->toPlainText());
    accept();
    return true;
}

TF_Ywyrz_Add::TF_Ywyrz_Add(const QString &staffSn, QWidget *parent) : YwyrzDialog(parent), m_staffSn(staffSn) {}

void TF_Ywyrz_Add::FormActivate()
{
    applyFontSize();
    tdate->setDate(QDate::currentDate());
    tnote->clear();
    tnote->setFocus();
}

void TF_Ywyrz_Add::save(const QString &date, const QString &content)
{
    salesperson::addLogEntry(MainDb(), m_staffSn, date, content);
}

TF_Ywyrz_Modi::TF_Ywyrz_Modi(QWidget *parent) : YwyrzDialog(parent) {}

// Loads the entry to edit and must run before save, because m_id is 0 until then.
void TF_Ywyrz_Modi::FormActivate()
{
    applyFontSize();
    const Row &entry = F_DataModule->query(QStringLiteral("Q_Ywyrz"))->current();
    // The id is copied, so saving reaches this entry whatever row the shared query is on by then.
    m_id = entry.integer(QStringLiteral("id"));
    // Text that does not fit the format gives an invalid date, which QDateEdit ignores, keeping
    // the date it had.
    tdate->setDate(QDate::fromString(entry.text(QStringLiteral("rz_rq")), QStringLiteral("yyyy-MM-dd")));
    tnote->setPlainText(entry.text(QStringLiteral("rz_note")));
    tnote->setFocus();
}

void TF_Ywyrz_Modi::save(const QString &date, const QString &content)
{
    salesperson::modifyLogEntry(MainDb(), m_id, date, content);
}
