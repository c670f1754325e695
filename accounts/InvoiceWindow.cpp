// The invoice window of both sides.
#include "accounts/InvoiceWindow.h"

#include "accounts/InvoiceDialogs.h"

#include "accounts/AccountDocs.h"
#include "accounts/GuardedChange.h"
#include "common/BillNo.h"
#include "common/MasterRecords.h"
#include "frame/NumberEdit.h"
#include "common/PrintPrep.h"
#include "common/Rights.h"
#include "common/Session.h"
#include "common/SystemParams.h"
#include "database/DataModule.h"
#include "frame/DateRange.h"
#include "frame/ListPrint.h"
#include "frame/ListWindow.h"
#include "frame/Panels.h"
#include "frame/PartnerPickPanel.h"
#include "frame/StoredBillView.h"
#include "platform/Clock.h"
#include "platform/Messages.h"
#include "platform/Report.h"
#include "platform/WindowRegistry.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

using accounts::guarded;

namespace {

// Builds the two-tab invoice window that both sides share; an InvoiceWindowTexts supplies the
// wording, the rights and the InvoiceSide. Both tabs hold a detail and a summary grid, and a
// search turns the tab's boxes into an InvoiceFilter, takes the statement from the invoices
// functions and opens it on the grid in view. Actions that change an existing row fetch it through
// detailRow, test it, change the register and then search again. m_pickedSn, the code of the last
// picked partner, is shared by both tabs. FormActivate brings the window to its starting state and
// loads the pending list.
QString u(const char *text) { return QString::fromUtf8(text); }
QString day(const QDate &d) { return d.toString(QStringLiteral("yyyy-MM-dd")); }

QString moneyText(double v) { return FormatNumber(v, MoneyFormat(AmountDecimals)); }

// Footers: "记录数：" under the code column (when counted), money sums in red under the amounts.
void footers(ListGrid *grid, const QString &countField, const QStringList &sums)
{
    // An empty countField leaves the record count out. The footer functions read the visible rows
    // each time they are called, so the figures follow what the grid shows.
    if (!countField.isEmpty())
        grid->setFooter(countField,
                        [](const ListGrid &g) { return u("记录数：") + QString::number(g.visibleRowCount()); });
    for (const QString &field : sums) {
        grid->setFooter(field, [field](const ListGrid &g) {
            double s = 0;
            for (const Row &r : g.visibleRows())
                s += r.num(field);
            return moneyText(s);
        });
        grid->setFooterColour(field, ListKit::redFooterColour());
    }
}

// The money display format on the amount columns, as the settings give it now.
void moneyColumns(ListGrid *grid, const QStringList &fields)
{
    ColumnFormat f;
    SetColumnMoneyFormat(f);
    // Columns are matched by field name in the grid's model, so setColumns must have run before.
    // The view does not own its delegates, which is why they are given it as parent.
    const auto &columns = grid->query()->model()->columns();
    for (int i = 0; i < columns.size(); ++i)
        if (fields.contains(columns.at(i).field))
            grid->view()->setItemDelegateForColumn(i, new ColumnFormatDelegate(f, grid->view()));
}

// Room for a whole document number.
void widen(ListGrid *grid, const QString &field)
{
    const auto &columns = grid->query()->model()->columns();
    for (int i = 0; i < columns.size(); ++i)
        if (columns.at(i).field == field)
            grid->view()->setColumnWidth(i, grid->view()->fontMetrics().horizontalAdvance(u("CP2503041000188")));
}

QColor redWhenNotZero(const Row &r, const char *field) { return r.num(field) != 0 ? QColor(Qt::red) : QColor(); }

} // namespace

// ---- descriptions of the two windows ----

const InvoiceWindowTexts &purchaseInvoiceTexts()
{
    // Built once and kept until the program ends, which the dialogs rely on, since they hold a
    // reference to it. openRight and auditRight are numbers within the right group wlzk, and they
    // differ from the sales side's 13 and 15.
    static const InvoiceWindowTexts t{.side = &invoices::purchaseSide(),
                                      .caption = u("进货发票管理"),
                                      .pendingTab = u("进货发票管理"),
                                      .ledgerTab = u("进货发票统计"),
                                      .openRight = 12,
                                      .auditRight = 14,
                                      .partnerLabel = u("供货商名称："),
                                      .codeColumn = u("供货商编号"),
                                      .nameColumn = u("供货商名称"),
                                      .manualNote = u("注：修改、删除功能只对单据号以“CP”开头的单据起作用。"),
                                      .addTitle = u("增加进货发票"),
                                      .modifyTitle = u("修改进货发票"),
                                      .group = u("供货商信息"),
                                      .partnerCaption = u("供货商名称："),
                                      .noPartner = u("请选择供货商！"),
                                      .registerRefusal = u("只能登记采购单的发票信息！"),
                                      .registerTitle = u("采购发票设置"),
                                      .documentDate = u("采购日期："),
                                      .auditItem = u("单据审核(&W)"),
                                      .asideItem = u("排除单据(&Z)"),
                                      .pendingSummaryCount = true};
    return t;
}

const InvoiceWindowTexts &salesInvoiceTexts()
{
    // pendingSummaryCount is false here, so the sales summary gets no record count under its code
    // column.
    static const InvoiceWindowTexts t{.side = &invoices::salesSide(),
                                      .caption = u("销售发票管理"),
                                      .pendingTab = u("销售发票管理"),
                                      .ledgerTab = u("销售发票统计"),
                                      .openRight = 13,
                                      .auditRight = 15,
                                      .partnerLabel = u("客户名称："),
                                      .codeColumn = u("客户编号"),
                                      .nameColumn = u("客户名称"),
                                      .manualNote = u("注：修改、删除功能只对单据号以“XP”开头的单据起作用。"),
                                      .addTitle = u("增加销售发票"),
                                      .modifyTitle = u("修改销售发票"),
                                      .group = u("客户信息"),
                                      .partnerCaption = u("客户名称："),
                                      .noPartner = u("请选择客户！"),
                                      .registerRefusal = u("只能登记销售单的发票信息！"),
                                      .registerTitle = u("销售发票设置"),
                                      .documentDate = u("销售日期："),
                                      .auditItem = u("审核单据(&W)"),
                                      .asideItem = u("单据排除(&Z)"),
                                      .pendingSummaryCount = false};
    return t;
}

bool InvoiceTab::isDetail() const { return rbMxb->isChecked(); }
// This follows the radio button and not the stack, so whoever changes the button without its
// signal must also switch the stack, as FormActivate does.
ListGrid *InvoiceTab::shown() const { return isDetail() ? detail : summary; }

// ---- the window ----

InvoiceWindow::InvoiceWindow(const InvoiceWindowTexts &texts, QWidget *parent) : MasterDialog(parent), m_t(texts)
{
    setWindowTitle(texts.caption);
    tabs = new QTabWidget(this);
    auto *page1 = new QWidget(tabs);
    auto *page2 = new QWidget(tabs);
    tabs->addTab(page1, texts.pendingTab);
    tabs->addTab(page2, texts.ledgerTab);
    const bool sales = texts.side->type == QLatin1String("kh");
    const QString prefix = sales ? u("Q_Kh") : u("Q_Ghs");

    // The pending detail queries are spelled out because the purchase one, Q_Shdj, does not follow
    // the prefix that the other names are built from. The queries come from the shared data
    // module, so hideEvent closes them when the window goes.
    pending.detail = new ListGrid(F_DataModule->query(sales ? u("Q_KhShdj") : u("Q_Shdj")), page1);
    pending.summary = new ListGrid(F_DataModule->query(prefix + u("Shdj2")), page1);
    ledger.detail = new ListGrid(F_DataModule->query(prefix + u("FP")), page2);
    ledger.summary = new ListGrid(F_DataModule->query(prefix + u("FP2")), page2);
    const QString name = texts.side->partnerName;
    pending.detail->setColumns({{u("gl_djh"), u("单据号")},
                                {u("fp_rq"), u("开单日期")},
                                {u("fp_no"), u("发票号码")},
                                {u("fp_yfje"), u("应开票金额"), 2},
                                {u("fp_kpje"), u("已开票金额"), 2},
                                {u("fp_djtxt"), u("单据类型")},
                                {name, texts.nameColumn},
                                {u("u_name"), u("经办人")},
                                {u("a_name"), u("操作员")},
                                {u("fp_note"), u("备注")}});
    footers(pending.detail, u("gl_djh"), {u("fp_yfje"), u("fp_kpje")});
    pending.summary->setColumns(
        {{u("fp_ghskh"), texts.codeColumn}, {name, texts.nameColumn}, {u("wkje"), u("未开票金额"), 2}});
    footers(pending.summary, texts.pendingSummaryCount ? u("fp_ghskh") : QString(), {u("wkje")});
    ledger.detail->setColumns({{u("fp_ghskh"), texts.codeColumn},
                               {name, texts.nameColumn},
                               {u("fp_rq"), u("开单日期")},
                               {u("gl_djh"), u("单据号")},
                               {u("fp_no"), u("发票号码")},
                               {u("fp_qcje"), u("期初应开"), 2},
                               {u("fp_yfje"), u("本期应开"), 2},
                               {u("fp_kpje"), u("本期已开"), 2},
                               {u("fp_ljje"), u("期末应开金额"), 2},
                               {u("fp_djtxt"), u("单据类型")},
                               {u("fp_kprq"), u("开票日期")},
                               {u("u_name"), u("经办人")},
                               {u("a_name"), u("操作员")},
                               {u("fp_note"), u("备注")}});
    footers(ledger.detail, u("fp_ghskh"), {u("fp_qcje"), u("fp_yfje"), u("fp_kpje")});
    ledger.detail->setCellColour(u("fp_ljje"), [](const Row &r) { return redWhenNotZero(r, "fp_ljje"); });
    ledger.summary->setColumns({{u("fp_ghskh"), texts.codeColumn},
                                {name, texts.nameColumn},
                                {u("qcje"), u("期初应开"), 2},
                                {u("yfje"), u("本期应开"), 2},
                                {u("kpje"), u("本期已开"), 2},
                                {u("wfje"), u("期末应开票金额"), 2}});
    // Each partner has one row here, so its closing balance can be added up, whereas the detail
    // grid leaves fp_ljje without a sum.
    footers(ledger.summary, u("fp_ghskh"), {u("qcje"), u("yfje"), u("kpje"), u("wfje")});
    ledger.summary->setCellColour(u("wfje"), [](const Row &r) { return redWhenNotZero(r, "wfje"); });

    widen(pending.detail, u("gl_djh"));
    widen(ledger.detail, u("gl_djh"));
    // The grids must exist by now, since buildTab puts them into the stack, and it installs the
    // page layout that the button rows are inserted into below.
    buildTab(pending, page1, false);
    buildTab(ledger, page2, true);

    // Pending tab buttons.
    btnAdd = makeButton(u("增加"), [this] { btnAddClick(); });
    btnModi = makeButton(u("修改"), [this] { btnModiClick(); });
    btnDel = makeButton(u("删除"), [this] { btnDelClick(); });
    btnCheckAll = makeButton(u("审核全部"), [this] { btnCheckAllClick(); });
    btnPrint1 = makeButton(u("打印"), [this] { btnPrintClick(); });
    btnExport1 = makeButton(u("导出"), [this] { btnExportClick(); });
    btnExit1 = makeButton(u("退出"), [this] { close(); });
    auto *row1 = new QHBoxLayout;
    for (QPushButton *b : {btnAdd, btnModi, btnDel, btnCheckAll, btnPrint1, btnExport1, btnExit1})
        row1->addWidget(b);
    auto *note = new QLabel(texts.manualNote, page1);
    note->setStyleSheet(u("color: blue;"));
    row1->addWidget(note);
    row1->addStretch();
    // The cast holds because buildTab gave the page a QVBoxLayout. Index 1 puts the buttons
    // between the search bar and the stacked grids.
    static_cast<QVBoxLayout *>(page1->layout())->insertLayout(1, row1);

    // Ledger tab buttons.
    btnRegister = makeButton(u("发票登记"), [this] { btnRegisterClick(); });
    btnAside = makeButton(u("排除单据"), [this] { btnAsideClick(); });
    btnView = makeButton(u("查看单据"), [this] { btnViewClick(); });
    btnRecalc = makeButton(u("重新计算"), [this] { btnRecalcClick(); });
    btnPrint2 = makeButton(u("打印"), [this] { btnPrintClick(); });
    btnExport2 = makeButton(u("导出"), [this] { btnExportClick(); });
    btnExit2 = makeButton(u("退出"), [this] { close(); });
    auto *row2 = new QHBoxLayout;
    for (QPushButton *b : {btnRegister, btnAside, btnView, btnRecalc, btnPrint2, btnExport2, btnExit2})
        row2->addWidget(b);
    row2->addStretch();
    static_cast<QVBoxLayout *>(page2->layout())->insertLayout(1, row2);

    // The menu entries call the same handlers as the buttons, so the checks on the current row
    // live in the handlers and not in the menu.
    m_pendingMenu = new QMenu(this);
    actCheck = m_pendingMenu->addAction(texts.auditItem, this, [this] { checkOneClick(); });
    actAdd = m_pendingMenu->addAction(u("增加(&X)"), this, [this] { btnAddClick(); });
    actModi = m_pendingMenu->addAction(u("修改(&Y)"), this, [this] { btnModiClick(); });
    actDel = m_pendingMenu->addAction(u("删除(&Z)"), this, [this] { btnDelClick(); });
    m_ledgerMenu = new QMenu(this);
    actAside = m_ledgerMenu->addAction(texts.asideItem, this, [this] { btnAsideClick(); });
    connect(pending.detail, &ListGrid::rightButtonReleased, this, [this](const QPoint &at) { pendingMenu(at); });
    connect(ledger.detail, &ListGrid::rightButtonReleased, this, [this](const QPoint &at) { ledgerMenu(at); });
    connect(pending.detail, &ListGrid::rowDoubleClicked, this, [this] { btnModiClick(); });

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(tabs);
    // Connected after the pages were added, because adding the first tab already emits
    // currentChanged and hidePanels needs the panels created below.
    connect(tabs, &QTabWidget::currentChanged, this, [this] {
        hidePanels();
        search();
    });
    // Each tab's partner box has its panel over the one pick list; a pick is the window's.
    for (InvoiceTab *t : {&pending, &ledger}) {
        t->pickPanel = new PartnerPickPanel(sales ? PartnerKind::Member : PartnerKind::Supplier, this);
        t->pickPanel->hide();
        t->pickPanel->attach(t->edtName, t->btnPick);
        // The code goes to the window and the name to the tab's own box. Both must be set before
        // the search, since filterOf takes the partner from the one and the decision to filter
        // from the other.
        connect(t->pickPanel, &PartnerPickPanel::picked, this, [this, t](const QString &code, const QString &picked) {
            m_pickedSn = code;
            t->edtName->setText(picked);
            search();
        });
    }
    bindKey(Qt::Key_F2, [this] {
        // While a pick panel is open, F2 starts no search.
        if (pending.pickPanel->isHidden() && ledger.pickPanel->isHidden())
            search();
    });
    resize(1100, 600);
}

void InvoiceWindow::buildTab(InvoiceTab &tab, QWidget *page, bool isLedger)
{
    tab.dateBar = new DateRangeBar(page);
    tab.edtName = new QLineEdit(page);
    tab.edtName->setPlaceholderText(u("回车键开始查询"));
    tab.edtName->setObjectName(isLedger ? (m_t.side->type == QLatin1String("kh") ? u("tKhName1") : u("tkey"))
                                        : u("tkey21"));
    tab.btnPick = new QToolButton(page);
    tab.btnPick->setText(u("…"));
    tab.edtKey = new QLineEdit(page);
    tab.edtKey->setObjectName(isLedger ? u("tkey2") : u("tkey22"));
    ListKit::refuseTypedCharacters(tab.edtKey);
    auto *btnSearch = new QPushButton(u("查询(F2)"), page);
    tab.rbHzb = new QRadioButton(u("汇总表"), page);
    tab.rbMxb = new QRadioButton(u("明细表"), page);
    auto *group = new QButtonGroup(page);
    group->addButton(tab.rbHzb);
    group->addButton(tab.rbMxb);
    // Set before buttonToggled is connected, so building the tab starts no search.
    tab.rbMxb->setChecked(true);
    auto *bar = new QHBoxLayout;
    bar->addWidget(tab.dateBar);
    bar->addWidget(new QLabel(m_t.partnerLabel, page));
    bar->addWidget(tab.edtName);
    bar->addWidget(tab.btnPick);
    bar->addWidget(new QLabel(u("单据号/备注："), page));
    bar->addWidget(tab.edtKey);
    bar->addWidget(btnSearch);
    bar->addWidget(tab.rbHzb);
    bar->addWidget(tab.rbMxb);
    bar->addStretch();
    tab.stack = new QStackedWidget(page);
    tab.stack->addWidget(tab.detail);
    tab.stack->addWidget(tab.summary);
    auto *l = new QVBoxLayout(page);
    l->addLayout(bar);
    l->addWidget(tab.stack, 1);

    // The lambda below outlives this call, so it captures a pointer to the window's own tab and
    // not the reference parameter, which a capture by value would copy.
    InvoiceTab *t = &tab;
    connect(btnSearch, &QPushButton::clicked, this, [this] { search(); });
    connect(tab.edtName, &QLineEdit::returnPressed, this, [this] { search(); });
    connect(tab.edtKey, &QLineEdit::returnPressed, this, [this] { search(); });
    connect(tab.dateBar, &DateRangeBar::presetChosen, this, [this] { search(); });
    connect(group, &QButtonGroup::buttonToggled, this, [this, t](QAbstractButton *, bool on) {
        // A switch emits the signal twice, for the button going off and for the one coming on;
        // acting on the second avoids a double query. m_setting marks changes made by
        // FormActivate, which runs its own search.
        if (!on || m_setting)
            return;
        t->stack->setCurrentWidget(t->isDetail() ? t->detail : t->summary);
        search();
    });
}

void InvoiceWindow::hidePanels()
{
    pending.pickPanel->hide();
    ledger.pickPanel->hide();
}

void InvoiceWindow::FormActivate()
{
    applyFontSize();
    // A partner picked during an earlier visit must not carry over, since btnAddClick would take
    // it for a new invoice.
    m_pickedSn.clear();
    hidePanels();
    const QDate today = Clock::today();
    for (InvoiceTab *t : {&pending, &ledger}) {
        // From the first of the month to today: on 2025-03-18 the range is 2025-03-01 to
        // 2025-03-18.
        t->dateBar->setRange(QDate(today.year(), today.month(), 1), today);
        t->edtName->clear();
        t->edtKey->clear();
        // With m_setting on, the toggle handler returns at once, so the stack has to be switched
        // by hand below.
        m_setting = true;
        t->rbMxb->setChecked(true);
        m_setting = false;
        t->stack->setCurrentWidget(t->detail);
    }
    {
        // Without the blocker, coming back from the ledger tab would trigger a search here in
        // addition to the one at the end.
        const QSignalBlocker block(tabs);
        tabs->setCurrentIndex(0);
    }
    pending.pickPanel->openList();
    // pendingMenu reads the state of this button for its audit entry, so the right is looked up
    // once per activation.
    btnCheckAll->setEnabled(HasRight(u("wlzk"), m_t.auditRight));
    // The formats are set on activation and not in the constructor, so changed settings show the
    // next time the window is activated.
    moneyColumns(pending.detail, {u("fp_yfje"), u("fp_kpje")});
    moneyColumns(pending.summary, {u("wkje")});
    moneyColumns(ledger.detail, {u("fp_qcje"), u("fp_yfje"), u("fp_kpje"), u("fp_ljje")});
    moneyColumns(ledger.summary, {u("qcje"), u("yfje"), u("kpje"), u("wfje")});
    searchPending();
}

// The index follows the order of the addTab calls in the constructor: 0 is pending, 1 the ledger.
InvoiceTab &InvoiceWindow::activeTab() { return tabs->currentIndex() == 1 ? ledger : pending; }

invoices::InvoiceFilter InvoiceWindow::filterOf(const InvoiceTab &tab) const
{
    invoices::InvoiceFilter f;
    f.from = tab.dateBar->startText();
    f.to = tab.dateBar->endText();
    // The text in the box decides just whether to filter; the typed name is not compared. The
    // partner is the last one picked, on either tab, so a blank box lifts the partner filter even
    // while m_pickedSn is set.
    f.byPartner = !tab.edtName->text().trimmed().isEmpty();
    f.partnerSn = m_pickedSn;
    f.key = tab.edtKey->text();
    return f;
}

void InvoiceWindow::search()
{
    if (tabs->currentIndex() == 1)
        searchLedger();
    else
        searchPending();
}

void InvoiceWindow::searchPending()
{
    Params params;
    const auto f = filterOf(pending);
    const QString sql = pending.isDetail() ? invoices::pendingDetailSql(*m_t.side, f, params)
                                           : invoices::pendingSummarySql(*m_t.side, f, params);
    // Just the grid in view is loaded; the other gets its data when its radio button is chosen,
    // because that handler searches again.
    guarded([&] {
        pending.shown()->query()->setSQL(sql, params);
        pending.shown()->query()->open();
    });
}

void InvoiceWindow::searchLedger()
{
    Params params;
    const auto f = filterOf(ledger);
    const QString sql = ledger.isDetail() ? invoices::ledgerDetailSql(*m_t.side, f, params)
                                          : invoices::ledgerSummarySql(*m_t.side, f, params);
    guarded([&] {
        ledger.shown()->query()->setSQL(sql, params);
        ledger.shown()->query()->open();
    });
}

void InvoiceWindow::hideEvent(QHideEvent *event)
{
    // Closing the window closes its lists and the pick list.
    for (ListGrid *g : {pending.detail, pending.summary, ledger.detail, ledger.summary, pending.pickPanel->grid(),
                        ledger.pickPanel->grid()})
        g->query()->close();
    MasterDialog::hideEvent(event);
}

// ---- pending tab ----

void InvoiceWindow::btnAddClick()
{
    if (m_pickedSn.isEmpty()) {
        Messages::info(m_t.noPartner);
        return;
    }
    InvoiceEntryDialog dialog(m_t, InvoiceEntryMode::Add, nullptr, m_pickedSn, this);
    dialog.exec();
    if (!dialog.savedBillNo().isEmpty())
        searchPending();
}

std::optional<Row> InvoiceWindow::detailRow(const InvoiceTab &tab, const QString &outsideDetail) const
{
    if (!tab.isDetail()) {
        // An empty text makes the refusal silent, as btnViewClick wants it.
        if (!outsideDetail.isEmpty())
            Messages::info(outsideDetail);
        return std::nullopt;
    }
    const SharedQuery *q = tab.detail->query();
    if (q->isEmpty())
        return std::nullopt;
    // The row is returned by value, so the handlers can still use its id after a search has
    // replaced the query's rows.
    return q->current();
}

// The number's prefix decides, for example CP2503041000188 on the purchase side.
// modifyManualInvoice and deleteManualInvoice test fp_djlx again in the database.
bool InvoiceWindow::isManual(const Row &row) const { return row.text("gl_djh").startsWith(m_t.side->manualKind); }

bool InvoiceWindow::runEntry(InvoiceEntryMode mode, const Row &row)
{
    InvoiceEntryDialog dialog(m_t, mode, &row, {}, this);
    dialog.exec();
    if (dialog.savedBillNo().isEmpty())
        return false;
    search();
    return true;
}

void InvoiceWindow::btnModiClick()
{
    const auto row = detailRow(pending, u("修改操作只能在“明细表”进行。"));
    // Rows of other kinds end here without a message, also on a double click. Saving reloads the
    // list, so the row is then found again by its id.
    if (row && isManual(*row) && runEntry(InvoiceEntryMode::Modify, *row))
        pending.detail->locate(u("id"), row->integer("id"));
}

void InvoiceWindow::btnDelClick()
{
    const auto row = detailRow(pending, u("删除操作只能在“明细表”进行。"));
    if (!row || !isManual(*row) || !Messages::ask(u("您确定要删除该发票信息吗！")))
        return;
    // The result is not used: if the row was audited in the meantime nothing is deleted, and the
    // new search shows its present state.
    guarded([&] { invoices::deleteManualInvoice(MainDb(), *m_t.side, row->integer("id")); });
    searchPending();
}

void InvoiceWindow::checkOneClick()
{
    const auto row = detailRow(pending, u("审核操作只能在“明细表”进行。"));
    if (!row || !Messages::ask(u("您确定要审核当前选中的单据吗！")))
        return;
    // The chosen row, by its id: two rows may share a number.
    guarded([&] { invoices::auditRow(MainDb(), *m_t.side, row->integer("id")); });
    searchPending();
}

bool InvoiceWindow::checkDj(const QString &billNo)
{
    // Stays false when the call does not finish, so the caller gets true only after an audit took
    // place.
    bool done = false;
    guarded([&] { done = invoices::checkDj(MainDb(), *m_t.side, billNo); });
    searchPending();
    return done;
}

void InvoiceWindow::btnCheckAllClick()
{
    SharedQuery *q = pending.shown()->query();
    if (!pending.isDetail() || q->isEmpty())
        return;
    if (!Messages::ask(u("您的操作将审核当前列表中所有未审核的单据，确认吗？\n\n（如需审核某个单据，请按右键！）")))
        return;
    // The rows are taken before the first audit and are those the grid shows, not the whole
    // pending list. auditRow commits row by row, so an error partway leaves the earlier rows
    // audited; a row no longer pending is passed over.
    const Rows rows = pending.detail->visibleRows();
    guarded([&] {
        for (const Row &r : rows)
            invoices::auditRow(MainDb(), *m_t.side, r.integer("id"));
    });
    searchPending();
}

void InvoiceWindow::pendingMenu(const QPoint &at)
{
    const SharedQuery *q = pending.detail->query();
    // The empty test must come first, since there is no current row to read on an empty list. The
    // menu still opens then, as adding needs no row.
    const bool manual = !q->isEmpty() && isManual(q->current());
    actCheck->setEnabled(btnCheckAll->isEnabled());
    actModi->setEnabled(manual);
    actDel->setEnabled(manual);
    m_pendingMenu->exec(at);
}

// ---- ledger tab ----

void InvoiceWindow::btnRegisterClick()
{
    const auto row = detailRow(ledger, u("发票登记只能在“明细表”进行！"));
    if (!row)
        return;
    // Opening rows have an empty number and are turned away here too, as are returns and manual
    // invoices.
    if (!row->text("gl_djh").startsWith(m_t.side->documentKind)) {
        Messages::info(m_t.registerRefusal);
        return;
    }
    // Asked because registering replaces the amount already on the row.
    if (row->num("fp_kpje") != 0 && !Messages::ask(u("该单据发票已开，需要继续开票吗？")))
        return;
    if (runEntry(InvoiceEntryMode::Register, *row))
        ledger.detail->locate(u("gl_djh"), row->text("gl_djh"));
}

void InvoiceWindow::btnAsideClick()
{
    const auto row = detailRow(ledger, u("排除发票只能在明细表进行！"));
    if (!row)
        return;
    // This keeps opening rows out. They carry the id of a real earlier row, whose stored number
    // can be filled, so invoices::setAside would accept that id and move a document dated before
    // the range shown.
    if (row->text("gl_djh").isEmpty()) {
        Messages::info(u("单据号为空不能排除！"));
        return;
    }
    if (!Messages::ask(u("该单据不开发票或发票不正确，从列表中排除，\n\n转到发票管理中等待处理，继续吗？")))
        return;
    guarded([&] { invoices::setAside(MainDb(), *m_t.side, row->integer("id")); });
    searchLedger();
}

void InvoiceWindow::btnViewClick()
{
    const auto row = detailRow(ledger, {});
    // Without a detail row the number is empty, no prefix matches and nothing opens. The same goes
    // for manual invoices.
    const QString number = row ? row->text("gl_djh") : QString();
    // Sales offer the print style first, and purchase receipts by the same setting pair.
    if (number.startsWith(m_t.side->documentKind) || number.startsWith(m_t.side->returnKind))
        previewStoredBill(number, this);
}

void InvoiceWindow::btnRecalcClick()
{
    // EditFlag is shared state: a 1 left over from elsewhere would pass for a finished
    // recalculation, and one left behind could mislead the next reader, so it is cleared before
    // and after.
    EditFlag.clear();
    // A blank box hands over an empty code, which stands for every partner of the side. m_pickedSn
    // may still hold the last pick at that point, so it is passed on just when the box has text.
    InvoiceRecalcDialog dialog(m_t, ledger.dateBar->dateFrom->date(), ledger.edtName->text().trimmed(),
                               ledger.edtName->text().trimmed().isEmpty() ? QString() : m_pickedSn, this);
    dialog.exec();
    if (EditFlag == QLatin1String("1"))
        searchLedger();
    EditFlag.clear();
}

void InvoiceWindow::ledgerMenu(const QPoint &at)
{
    // The one entry needs a row, so an empty list gets no menu.
    if (ledger.detail->query()->isEmpty())
        return;
    m_ledgerMenu->exec(at);
}

// ---- both tabs ----

bool prepareInvoiceList(report::Report &report, const InvoiceWindow &window, bool ledgerTab)
{
    const InvoiceTab &tab = ledgerTab ? window.ledger : window.pending;
    const invoices::InvoiceSide &s = *window.texts().side;
    const QString name = ledgerTab ? (tab.isDetail() ? s.ledgerDetailReport : s.ledgerSummaryReport)
                                   : (tab.isDetail() ? s.pendingDetailReport : s.pendingSummaryReport);
    // One name serves for both the template file and the dataset: fpcgmxb loads fpcgmxb.fr3 and
    // fills the dataset fpcgmxb, so the two must be renamed together.
    if (!ListKit::prepareListReport(report, *tab.shown(), name + u(".fr3")))
        return false;
    report.setDataset(name, ListKit::datasetOfRows(tab.shown()->visibleRows()));
    report.setVariable(u("date1"), day(tab.dateBar->dateFrom->date()));
    report.setVariable(u("date2"), day(tab.dateBar->dateTo->date()));
    return true;
}

void InvoiceWindow::btnPrintClick()
{
    const bool onLedger = tabs->currentIndex() == 1;
    if (activeTab().shown()->visibleRowCount() == 0)
        return;
    report::Report rep;
    if (!prepareInvoiceList(rep, *this, onLedger)) {
        rep.checkLoaded();
        return;
    }
    rep.showPreview(this);
}

void InvoiceWindow::btnExportClick()
{
    if (activeTab().shown()->visibleRowCount() == 0)
        return;
    ListKit::exportWithDialog(*activeTab().shown(), this);
}

// ---- registration ----

class TF_Fpcg : public InvoiceWindow {
public:
    explicit TF_Fpcg(QWidget *parent) : InvoiceWindow(purchaseInvoiceTexts(), parent) {}
};
class TF_Fpxs : public InvoiceWindow {
public:
    explicit TF_Fpxs(QWidget *parent) : InvoiceWindow(salesInvoiceTexts(), parent) {}
};

void registerInvoiceWindows()
{
    WindowRegistry::registerWindow(u("Fpcg"), [](QWidget *parent) { return new TF_Fpcg(parent); });
    // The right is looked up when the function is called, not at registration, so it reflects the
    // rights held at that moment. The name has to match the one given to registerWindow.
    WindowRegistry::registerRight(
        u("Fpcg"), [] { return HasRight(u("wlzk"), purchaseInvoiceTexts().openRight); }, u("进货发票！"));
    WindowRegistry::registerWindow(u("Fpxs"), [](QWidget *parent) { return new TF_Fpxs(parent); });
    WindowRegistry::registerRight(
        u("Fpxs"), [] { return HasRight(u("wlzk"), salesInvoiceTexts().openRight); }, u("销售发票！"));
}
