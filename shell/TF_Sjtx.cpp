// Today's reminders window.
#include "shell/TF_Sjtx.h"

#include "frame/Combos.h"
#include "common/NumberFormat.h"
#include "common/Rights.h"
#include "common/Session.h"
#include "common/StockAlarm.h"
#include "common/SystemParams.h"
#include "common/TextUtil.h"
#include "database/DataModule.h"
#include "database/LikePattern.h"
#include "frame/DateRange.h"
#include "frame/ListPrint.h"
#include "frame/ListWindow.h"
#include "platform/Clock.h"
#include "platform/Messages.h"
#include "platform/WindowRegistry.h"
#include "shell/Reminders.h"
#include "shell/TF_Sjtxgl_Add.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Shows the day's reminders on three tabs: goods events, stock below its minimum, and customers'
// debts. Each tab has its own shared query, grid and search method; a search builds SQL with its
// parameters, hands both to the query and opens it. FormActivate runs the first two searches and
// picks the tab to show, while the debts are read when their tab is opened or searched. m_quiet
// holds back the tab and warehouse signals while the code itself changes those controls. Closing
// saves the start-up choice and closes the queries.
QString countText(int n) { return QString::number(n) + QStringLiteral(" 条"); }

// Sums the visible rows only, so a footer total agrees with what the grid shows.
double columnSum(const ListGrid &g, const QString &field)
{
    double sum = 0;
    for (const Row &r : g.visibleRows())
        sum += r.num(field);
    return sum;
}

// Sets widths by column position, so it has to follow setColumns: a width for a column that does
// not exist yet is ignored. The callers give one width fewer than there are columns, such as 7 for
// the 8 event columns, and the last column stretches over the rest.
void setWidths(ListGrid *grid, const QVector<int> &widths)
{
    for (int i = 0; i < widths.size(); ++i)
        grid->view()->setColumnWidth(i, widths.at(i));
    grid->view()->horizontalHeader()->setStretchLastSection(true);
}

// The two search boxes of the goods tabs drop the characters a search refuses.
QLineEdit *searchBox(QWidget *parent, bool refusing)
{
    auto *e = new QLineEdit(parent);
    e->setMinimumWidth(160);
    if (refusing)
        ListKit::refuseTypedCharacters(e);
    return e;
}

} // namespace

TF_Sjtx::TF_Sjtx(QWidget *parent) : MasterDialog(parent)
{
    setObjectName(QStringLiteral("F_Sjtx"));
    setWindowTitle(QStringLiteral("今日事件提醒"));
    // The queries belong to the data module and are fetched by name. This window only borrows
    // them, which is why it closes them and does not delete them.
    m_events = F_DataModule->query(QStringLiteral("Q_Sjtxsp"));
    m_stock = F_DataModule->query(QStringLiteral("Q_Sjtxkc"));
    m_debts = F_DataModule->query(QStringLiteral("Q_Sjtxkh"));

    cxPage = new QTabWidget(this);

    // The goods reminders.
    cxTab2 = new QWidget(cxPage);
    tdate2 = new DateRangeBar(QStringLiteral("提醒时间："), cxTab2);
    tname2 = searchBox(cxTab2, true);
    btnSearch2 = makeButton(QStringLiteral("查询(F2)"), [this] { btnSearch2Click(); });
    btn_Add = makeButton(QStringLiteral("增加"), [this] { btn_AddClick(); });
    btnModi2 = makeButton(QStringLiteral("修改"), [this] { btnModi2Click(); });
    btn_Dele = makeButton(QStringLiteral("删除"), [this] { btn_DeleClick(); });
    btn_Export2 = makeButton(QStringLiteral("导出"), [this] { btnExportClick(); });
    btn_Prin1 = makeButton(QStringLiteral("打印"), [this] { btn_Prin1Click(); });
    btn_Exit2 = makeButton(QStringLiteral("退出"), [this] { reject(); });
    cxGrid2 = new ListGrid(m_events, cxTab2);
    cxGrid2->setColumns({{QStringLiteral("g_sn"), QStringLiteral("商品编号")},
                         {QStringLiteral("g_name"), QStringLiteral("商品名称")},
                         {QStringLiteral("dw_name"), QStringLiteral("单位")},
                         {QStringLiteral("gg_name"), QStringLiteral("规格型号")},
                         {QStringLiteral("color_name"), QStringLiteral("颜色")},
                         {QStringLiteral("tx_sj"), QStringLiteral("提醒时间")},
                         {QStringLiteral("txdx"), QStringLiteral("提醒对象")},
                         {QStringLiteral("tx_note"), QStringLiteral("提醒内容")}});
    setWidths(cxGrid2, {90, 150, 50, 90, 60, 110, 90});
    cxGrid2->setFooter(QStringLiteral("g_sn"), [](const ListGrid &) { return QStringLiteral("记录数："); });
    cxGrid2->setFooter(QStringLiteral("g_name"),
                       [](const ListGrid &g) { return QString::number(g.visibleRowCount()); });
    popEvents = new QMenu(this);
    popEvents->addAction(QStringLiteral("增加(&W)"), this, &TF_Sjtx::btn_AddClick);
    popEvents->addAction(QStringLiteral("修改(&X)"), this, &TF_Sjtx::btnModi2Click);
    popEvents->addAction(QStringLiteral("删除(&Y)"), this, &TF_Sjtx::btn_DeleClick);
    popEvents->addAction(QStringLiteral("导出到Excel(&E)"), this, &TF_Sjtx::btnExportClick);
    popEvents->addAction(QStringLiteral("打印(&Z)"), this, &TF_Sjtx::btn_Prin1Click);
    // QMenu::exec expects a global position, so rightButtonReleased has to deliver one.
    connect(cxGrid2, &ListGrid::rightButtonReleased, this, [this](const QPoint &at) { popEvents->exec(at); });
    // A chosen preset searches at once; dates set by hand wait for the button or F2.
    connect(tdate2, &DateRangeBar::presetChosen, this, &TF_Sjtx::btnSearch2Click);
    auto *eventsTop = new QHBoxLayout;
    eventsTop->addWidget(tdate2);
    eventsTop->addSpacing(12);
    eventsTop->addWidget(new QLabel(QStringLiteral("输入商品或事件信息进行查询："), cxTab2));
    eventsTop->addWidget(tname2, 1);
    eventsTop->addWidget(btnSearch2);
    auto *eventsButtons = new QHBoxLayout;
    for (QPushButton *b : {btn_Add, btnModi2, btn_Dele, btn_Export2, btn_Prin1, btn_Exit2})
        eventsButtons->addWidget(b);
    eventsButtons->addStretch();
    auto *eventsLayout = new QVBoxLayout(cxTab2);
    eventsLayout->addLayout(eventsTop);
    eventsLayout->addLayout(eventsButtons);
    eventsLayout->addWidget(cxGrid2, 1);

    // The stock alarm.
    cxTab3 = new QWidget(cxPage);
    tkey = searchBox(cxTab3, true);
    comCk = new QComboBox(cxTab3);
    comCk->setMinimumWidth(130);
    btnSearch3 = makeButton(QStringLiteral("查询(F2)"), [this] { btnSearch3Click(); });
    btn_Export3 = makeButton(QStringLiteral("导出"), [this] { btnExportClick(); });
    btn_Prin3 = makeButton(QStringLiteral("打印"), [this] { btn_Prin3Click(); });
    btn_Exit3 = makeButton(QStringLiteral("退出"), [this] { reject(); });
    cxGrid3 = new ListGrid(m_stock, cxTab3);
    cxGrid3->setColumns({{QStringLiteral("g_sn"), QStringLiteral("商品编号")},
                         {QStringLiteral("g_name"), QStringLiteral("商品名称")},
                         {QStringLiteral("dw_name"), QStringLiteral("单位")},
                         {QStringLiteral("gg_name"), QStringLiteral("规格型号")},
                         {QStringLiteral("color_name"), QStringLiteral("颜色")},
                         {QStringLiteral("kc"), QStringLiteral("当前库存"), QtyDecimals},
                         {QStringLiteral("g_zdkc"), QStringLiteral("最低库存"), 0}});
    setWidths(cxGrid3, {90, 200, 60, 110, 80, 100});
    cxGrid3->setFooter(QStringLiteral("g_sn"), [](const ListGrid &) { return QStringLiteral("商品合计："); });
    cxGrid3->setFooter(QStringLiteral("g_name"),
                       [](const ListGrid &g) { return QString::number(g.visibleRowCount()); });
    // Quantities are added up across goods whatever their unit, and the total is shown with the
    // same number of decimals as the column.
    cxGrid3->setFooter(QStringLiteral("kc"), [](const ListGrid &g) {
        return FormatNumber(columnSum(g, QStringLiteral("kc")), QtyFormat(QtyDecimals));
    });
    popStock = new QMenu(this);
    popStock->addAction(QStringLiteral("导出到Excel(&E)"), this, &TF_Sjtx::btnExportClick);
    popStock->addAction(QStringLiteral("打印(&Z)"), this, &TF_Sjtx::btn_Prin3Click);
    connect(cxGrid3, &ListGrid::rightButtonReleased, this, [this](const QPoint &at) { popStock->exec(at); });
    // Filling the box changes its index as well. The flag keeps those changes from starting a
    // search, so only a choice by the user gets through.
    connect(comCk, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_quiet)
            btnSearch3Click();
    });
    auto *stockTop = new QHBoxLayout;
    stockTop->addWidget(new QLabel(QStringLiteral("输入商品相关信息进行查询："), cxTab3));
    stockTop->addWidget(tkey, 1);
    stockTop->addWidget(new QLabel(QStringLiteral("当前仓库："), cxTab3));
    stockTop->addWidget(comCk);
    stockTop->addWidget(btnSearch3);
    auto *stockButtons = new QHBoxLayout;
    for (QPushButton *b : {btn_Export3, btn_Prin3, btn_Exit3})
        stockButtons->addWidget(b);
    stockButtons->addStretch();
    auto *stockLayout = new QVBoxLayout(cxTab3);
    stockLayout->addLayout(stockTop);
    stockLayout->addLayout(stockButtons);
    stockLayout->addWidget(cxGrid3, 1);

    // The customers who owe money.
    cxTab1 = new QWidget(cxPage);
    // This box passes false and so takes all characters; the two goods boxes filter theirs while
    // typing.
    tKhName = searchBox(cxTab1, false);
    btnSearch1 = makeButton(QStringLiteral("查询(F2)"), [this] { btnSearch1Click(); });
    btn_Export1 = makeButton(QStringLiteral("导出"), [this] { btnExportClick(); });
    btn_Exit1 = makeButton(QStringLiteral("退出"), [this] { reject(); });
    cxGrid1 = new ListGrid(m_debts, cxTab1);
    cxGrid1->setColumns({{QStringLiteral("hy_name"), QStringLiteral("客户名称")},
                         {QStringLiteral("gl_djh"), QStringLiteral("单据号")},
                         {QStringLiteral("k_rq"), QStringLiteral("开单日期")},
                         {QStringLiteral("k_ljje"), QStringLiteral("欠款金额"), AmountDecimals},
                         {QStringLiteral("k_fkfs"), QStringLiteral("收款方式")},
                         {QStringLiteral("u_name"), QStringLiteral("经办人")},
                         {QStringLiteral("k_djtxt"), QStringLiteral("单据类型")},
                         {QStringLiteral("k_note"), QStringLiteral("备注")}});
    setWidths(cxGrid1, {110, 130, 140, 100, 90, 80, 90});
    cxGrid1->setFooter(QStringLiteral("hy_name"), [](const ListGrid &g) {
        return QStringLiteral("记录数：") + QString::number(g.visibleRowCount());
    });
    cxGrid1->setFooter(QStringLiteral("k_ljje"), [](const ListGrid &g) {
        return FormatNumber(columnSum(g, QStringLiteral("k_ljje")), MoneyFormat(AmountDecimals));
    });
    auto *debtsTop = new QHBoxLayout;
    debtsTop->addWidget(new QLabel(QStringLiteral("会员编号/名称/手机："), cxTab1));
    debtsTop->addWidget(tKhName, 1);
    debtsTop->addWidget(btnSearch1);
    debtsTop->addWidget(btn_Export1);
    debtsTop->addWidget(btn_Exit1);
    auto *debtsLayout = new QVBoxLayout(cxTab1);
    debtsLayout->addLayout(debtsTop);
    debtsLayout->addWidget(cxGrid1, 1);

    cxPage->addTab(cxTab2, QStringLiteral("商品事件提醒"));
    cxPage->addTab(cxTab3, QStringLiteral("商品库存量报警"));
    cxPage->addTab(cxTab1, QStringLiteral("我方收款提醒"));
    // Connected after the tabs are added, because the first addTab makes its page current and
    // would already emit currentChanged.
    connect(cxPage, &QTabWidget::currentChanged, this, &TF_Sjtx::cxPageChange);

    sptx = new QLabel(this);
    kctx = new QLabel(this);
    qktx = new QLabel(this);
    chkTc = new QCheckBox(QStringLiteral("程序启动时不再弹出本窗口"), this);
    auto *foot = new QHBoxLayout;
    foot->addWidget(new QLabel(QStringLiteral("商品提醒："), this));
    foot->addWidget(sptx);
    foot->addSpacing(16);
    foot->addWidget(new QLabel(QStringLiteral("库存提醒："), this));
    foot->addWidget(kctx);
    foot->addSpacing(16);
    foot->addWidget(new QLabel(QStringLiteral("欠款提醒："), this));
    foot->addWidget(qktx);
    foot->addStretch();
    foot->addWidget(chkTc);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(cxPage, 1);
    layout->addLayout(foot);

    // One key serves the three buttons marked F2, since searchShownTab picks the search by the tab
    // in front.
    bindKey(Qt::Key_F2, [this] { searchShownTab(); });
    resize(920, 580);
}

// done closes the queries too, but it does not run when the window is destroyed without being
// closed as a dialog.
TF_Sjtx::~TF_Sjtx()
{
    for (SharedQuery *q : {m_events, m_stock, m_debts})
        q->close();
}

// Brings the window to its starting state: today's range, empty stock and debt search texts, and
// fresh event and stock lists. Range and warehouses have to be set before the searches, which read
// them from the controls.
void TF_Sjtx::FormActivate()
{
    // Held until the end, because setCurrentWidget and the filling of the warehouse box would
    // otherwise start searches of their own.
    m_quiet = true;
    applyFontSize();
    Database &db = MainDb();
    chkTc->setChecked(reminders::startupSuppressed(db));
    cxPage->setCurrentWidget(cxTab2);
    fillWarehouses();
    tkey->clear();
    tKhName->clear();
    const QDate today = Clock::today();
    tdate2->setRange(today, today);
    btnSearch2Click();
    btnSearch3Click();
    // Zero is the default for both counts; the tests below overwrite it only for a list that has
    // rows.
    kctx->setText(countText(0));
    sptx->setText(countText(0));
    // The debts are not searched here, so their count stays blank until btnSearch1Click has run.
    qktx->clear();
    // The events tab wins when both lists have rows.
    if (!m_stock->isEmpty()) {
        kctx->setText(countText(m_stock->recordCount()));
        cxPage->setCurrentWidget(cxTab3);
    }
    // Comes after the stock test so that its setCurrentWidget is the last one. With 5 stock rows
    // and 3 events the labels read "5 条" and "3 条" and the events tab is in front; with no events
    // the stock tab stays.
    if (!m_events->isEmpty()) {
        sptx->setText(countText(m_events->recordCount()));
        cxPage->setCurrentWidget(cxTab2);
    }
    // The debts tab shows only with this right. One of the other two tabs is current by now, so
    // hiding it does not move the selection.
    cxPage->setTabVisible(cxPage->indexOf(cxTab1), HasRight(QStringLiteral("wlzk"), 3));
    m_quiet = false;
}

// Fills the warehouse box according to the operator. Without warehouse binding, or for the
// administrator role, the whole table is offered together with the entry "所有仓库"; otherwise only
// warehouses whose ck_asn contains the operator's number, with no entry for all.
void TF_Sjtx::fillWarehouses()
{
    // The old value is remembered because FormActivate calls this with the flag already set.
    // Ending with a plain false would let its later tab changes start searches.
    const bool wasQuiet = m_quiet;
    m_quiet = true;
    if (WarehouseBindingOn != QLatin1String("1") || CurRoleSn == AdminRoleSn)
        FillWarehouseCombo(comCk, QStringLiteral("jxc_ckxx"), QStringLiteral("ck_name"), QStringLiteral("ck_sn"),
                           QStringLiteral("id"), QString(), {}, QStringLiteral("所有仓库"));
    else
        FillWarehouseCombo(comCk, QStringLiteral("jxc_ckxx"), QStringLiteral("ck_name"), QStringLiteral("ck_sn"),
                           QStringLiteral("id"), QStringLiteral("where ck_asn like ? escape '\\'"),
                           {LikeContains(CurAdminSn)}, QString());
    // An operator bound to no warehouse leaves the box empty and the index at -1; btnSearch3Click
    // then returns without a search.
    comCk->setCurrentIndex(comCk->count() ? 0 : -1);
    m_quiet = wasQuiet;
}

// Runs when the user changes tabs. The stock tab gets its warehouses filled again, which puts the
// choice back on the first entry, and then one search. The debts tab is searched each time it
// opens, while the events tab keeps the rows of its last search.
void TF_Sjtx::cxPageChange()
{
    if (m_quiet)
        return;
    if (cxPage->currentWidget() == cxTab3) {
        fillWarehouses();
        btnSearch3Click();
    } else if (cxPage->currentWidget() == cxTab1) {
        btnSearch1Click();
    }
}

void TF_Sjtx::searchShownTab()
{
    if (cxPage->currentWidget() == cxTab2)
        btnSearch2Click();
    else if (cxPage->currentWidget() == cxTab3)
        btnSearch3Click();
    else
        btnSearch1Click();
}

// Falls back to the debts grid when neither goods tab is in front, the same order of tests as in
// searchShownTab.
ListGrid *TF_Sjtx::shownGrid() const
{
    if (cxPage->currentWidget() == cxTab2)
        return cxGrid2;
    return cxPage->currentWidget() == cxTab3 ? cxGrid3 : cxGrid1;
}

void TF_Sjtx::btnSearch2Click()
{
    // Today's date goes into the filter apart from the chosen range, so eventsSql has both at
    // hand.
    reminders::EventFilter f;
    f.today = Clock::today();
    f.from = tdate2->dateFrom->date();
    f.to = tdate2->dateTo->date();
    f.keyword = SafeSQLText(tname2->text().trimmed());
    Params params;
    // eventsSql fills params while it builds the text, so the two belong together and go to setSQL
    // in one call.
    const QString sql = reminders::eventsSql(f, params);
    m_events->setSQL(sql, params);
    m_events->open();
}

void TF_Sjtx::btnSearch3Click()
{
    if (comCk->count() == 0)
        return;
    StockAlarm::Filter f;
    // An index of -1 is raised to 0, so the code of the first entry is used when nothing is
    // selected; the return above makes sure that entry exists.
    f.warehouseSn = GetCxComboCode(comCk, qMax(0, comCk->currentIndex()));
    f.keyword = SafeSQLText(tkey->text().trimmed());
    Params params;
    const QString sql = StockAlarm::belowMinimumSql(f, params);
    m_stock->setSQL(sql, params);
    m_stock->open();
}

void TF_Sjtx::btnSearch1Click()
{
    Params params;
    const QString sql = reminders::debtsSql(tKhName->text().trimmed(), params);
    m_debts->setSQL(sql, params);
    m_debts->open();
    // The only place that fills this count, so it follows the search text: a search that finds 2
    // debts shows "2 条".
    qktx->setText(countText(m_debts->recordCount()));
}

// The list is refreshed however the dialog ended. SeleSn is shared with other code and is emptied,
// so that no selection from the dialog lingers.
void TF_Sjtx::btn_AddClick()
{
    TF_Sjtxgl_Add dialog(this);
    dialog.exec();
    SeleSn.clear();
    m_events->refresh();
}

void TF_Sjtx::btnModi2Click()
{
    // An open list can still have no current row, so both conditions are tested before current()
    // is used.
    if (m_events->isEmpty() || m_events->currentIndex() < 0)
        return;
    TF_Sjtxgl_Modi dialog(m_events->current(), this);
    dialog.exec();
    SeleSn.clear();
    m_events->refresh();
}

void TF_Sjtx::btn_DeleClick()
{
    if (m_events->isEmpty() || m_events->currentIndex() < 0)
        return;
    if (!Messages::ask(QStringLiteral("您确定要删除该提醒信息吗！")))
        return;
    // Deletes by the id of the current row, read only after the user has agreed, and then
    // refreshes so that the row leaves the grid.
    reminders::deleteReminder(MainDb(), m_events->current().integer(QStringLiteral("id")));
    m_events->refresh();
}

void TF_Sjtx::btn_Prin1Click()
{
    // Prints the events grid. The two dates shown in the range bar go along as text in the
    // variables date1 and date2, which the template has to know by these names.
    ListKit::printList(*cxGrid2, QStringLiteral("sjtxsp.fr3"), QStringLiteral("sjtxsp"),
                       {{QStringLiteral("date1"), tdate2->dateFrom->date().toString(QStringLiteral("yyyy-MM-dd"))},
                        {QStringLiteral("date2"), tdate2->dateTo->date().toString(QStringLiteral("yyyy-MM-dd"))}},
                       this);
}

void TF_Sjtx::btn_Prin3Click()
{
    // ckName carries the warehouse as the box shows it, so with all warehouses selected it is that
    // entry's caption.
    ListKit::printList(*cxGrid3, QStringLiteral("sjtxkc.fr3"), QStringLiteral("sjtxkc"),
                       {{QStringLiteral("ckName"), comCk->currentText()}}, this);
}

// Serves the export buttons of all three tabs and both context menus, so the grid is taken from
// the tab in front. An empty list ends here without a dialog.
void TF_Sjtx::btnExportClick()
{
    const ListGrid *grid = shownGrid();
    if (grid->query()->isEmpty())
        return;
    ListKit::exportWithDialog(*grid, this);
}

// Accept, reject, Esc and the title bar's close button all end here, so the check box is saved
// however the window closes; there is no way to leave and discard the change. FormActivate reads
// the same setting back.
void TF_Sjtx::done(int result)
{
    reminders::setStartupSuppressed(MainDb(), chkTc->isChecked());
    for (SharedQuery *q : {m_events, m_stock, m_debts})
        q->close();
    // The base class comes last, because it hides the window and ends exec.
    MasterDialog::done(result);
}

// Ties the name "Sjtx" to a factory. Nothing is built here; the window comes into being when the
// registry calls the factory with a parent, so this has to run before the window is asked for by
// name.
void registerReminderWindow()
{
    WindowRegistry::registerWindow(QStringLiteral("Sjtx"), [](QWidget *parent) { return new TF_Sjtx(parent); });
}
