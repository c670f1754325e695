// The price register.
#include "masterdata/TF_Sptj.h"

#include "common/Session.h"
#include "common/SystemParams.h"
#include "database/DataModule.h"
#include "frame/DateRange.h"
#include "frame/ListPrint.h"
#include "frame/ListWindow.h"
#include "masterdata/CategoryTree.h"
#include "masterdata/GoodsData.h"
#include "masterdata/GoodsList.h"
#include "masterdata/PriceData.h"
#include "masterdata/TF_Spxxgl_Tj.h"
#include "platform/Report.h"

#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QResizeEvent>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

// Shows the goods with the price each customer class gets, opens the price adjustment for one of
// them and lists the price changes of a period. On the first tab the tree, the search box and the
// popup toggles each set the one filter of cxGrid, and whatever changes the list or its current
// row ends in setGridMx, which works out the detail grid again. The second tab runs its own query
// when it is opened or searched. m_keep carries a goods name from the first tab to the second.
TF_Sptj *F_Sptj = nullptr;

TF_Sptj::TF_Sptj(QWidget *parent) : MasterDialog(parent)
{
    F_Sptj = this;
    setWindowTitle(QStringLiteral("商品调价"));
    resize(1100, 680);
    cxPage = new QTabWidget(this);

    // ---- "调价管理": category tree, goods list, price detail
    auto *manage = new QWidget(cxPage);
    tname = new QLineEdit(manage);
    ListKit::refuseTypedCharacters(tname);
    DBTreeView = new CategoryTree(manage);
    // The tree serves only to choose a category here: its popup and in-place renaming are both
    // switched off.
    DBTreeView->setPopupEnabled(false);
    DBTreeView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    auto *left = new QWidget(manage);
    auto *leftLay = new QVBoxLayout(left);
    leftLay->setContentsMargins(0, 0, 0, 0);
    auto *classSearch = new QHBoxLayout;
    classSearch->addWidget(new QLabel(QStringLiteral("类别名称："), left));
    classSearch->addWidget(tname, 1);
    leftLay->addLayout(classSearch);
    leftLay->addWidget(DBTreeView, 1);

    tkey = new QLineEdit(manage);
    ListKit::refuseTypedCharacters(tkey);
    auto *search = new QHBoxLayout;
    search->addWidget(new QLabel(QStringLiteral("输入商品相关信息进行查询(F6)："), manage));
    search->addWidget(tkey, 1);
    search->addWidget(makeButton(QStringLiteral("商品调价(F2)"), [this] { btnTjClick(); }));
    search->addWidget(makeButton(QStringLiteral("退出"), [this] { reject(); }));

    cxGrid = new ListGrid(F_DataModule->query(QStringLiteral("Q_Sptj")), manage);
    cxGrid->setFooter(QStringLiteral("g_sn"), [](const ListGrid &) { return QStringLiteral("商品合计:"); });
    cxGrid->setFooter(QStringLiteral("g_name"), [](const ListGrid &g) { return QString::number(g.visibleRowCount()); });
    connect(cxGrid, &ListGrid::rowDoubleClicked, this, &TF_Sptj::btnTjClick);
    // Moving to another row refreshes the price detail. Filters may change the rows without
    // changing the current one, so the filter methods call setGridMx themselves as well.
    connect(cxGrid->query(), &SharedQuery::currentChanged, this, &TF_Sptj::setGridMx);

    groupMx = new QGroupBox(manage);
    cxGridMx = new ListGrid(F_DataModule->query(QStringLiteral("Q_Sptjmx")), groupMx);
    auto *mxLay = new QVBoxLayout(groupMx);
    mxLay->setContentsMargins(2, 2, 2, 2);
    mxLay->addWidget(cxGridMx);

    auto *right = new QWidget(manage);
    auto *rightLay = new QVBoxLayout(right);
    rightLay->setContentsMargins(0, 0, 0, 0);
    rightLay->addLayout(search);
    rightLay->addWidget(cxGrid, 1);
    rightLay->addWidget(groupMx);
    auto *split = new QSplitter(manage);
    split->addWidget(left);
    split->addWidget(right);
    split->setStretchFactor(1, 1);
    split->setSizes({220, 880});
    auto *manageLay = new QVBoxLayout(manage);
    manageLay->addWidget(split);
    cxPage->addTab(manage, QStringLiteral("调价管理"));

    m_popup = new QMenu(this);
    m_popup->addAction(QStringLiteral("该商品调价记录(&X)"), this, &TF_Sptj::btnTjjlClick);
    actTjsp = m_popup->addAction(QStringLiteral("只显示特价商品(&Y)"));
    actJysp = m_popup->addAction(QStringLiteral("只显示禁用商品(&Z)"));
    for (QAction *a : {actTjsp, actJysp})
        a->setCheckable(true);
    // triggered fires on a user's choice but not on setChecked, so setToggles can move the check
    // marks without setting off another filter.
    connect(actTjsp, &QAction::triggered, this, &TF_Sptj::btnTjspClick);
    connect(actJysp, &QAction::triggered, this, &TF_Sptj::btnJyspClick);
    connect(cxGrid, &ListGrid::rightButtonReleased, this, [this](const QPoint &at) { m_popup->exec(at); });

    // ---- "调价查询": the price changes of a period
    auto *query = new QWidget(cxPage);
    dateRange = new DateRangeBar(query);
    tgkey = new QLineEdit(query);
    ListKit::refuseTypedCharacters(tgkey);
    auto *top = new QHBoxLayout;
    top->addWidget(dateRange);
    top->addWidget(new QLabel(QStringLiteral("商品信息："), query));
    top->addWidget(tgkey, 1);
    top->addWidget(makeButton(QStringLiteral("查询(F2)"), [this] { btnSearch1Click(); }));
    top->addWidget(makeButton(QStringLiteral("打印"), [this] { btn_PrinClick(); }));
    top->addWidget(makeButton(QStringLiteral("导出"), [this] { btn_ExportClick(); }));
    top->addWidget(makeButton(QStringLiteral("退出"), [this] { reject(); }));
    cxGridCx = new ListGrid(F_DataModule->query(QStringLiteral("Q_Sptjcx")), query);
    cxGridCx->setColumns({{QStringLiteral("tj_rq"), QStringLiteral("调价时间")},
                          {QStringLiteral("g_sn"), QStringLiteral("商品编号")},
                          {QStringLiteral("g_name"), QStringLiteral("商品名称")},
                          {QStringLiteral("tj_nr"), QStringLiteral("调价内容")},
                          {QStringLiteral("a_name"), QStringLiteral("操作员")}});
    // One width for each of the five columns set above; a column added there needs its width and
    // the loop limit changed here.
    for (int i = 0; i < 5; ++i)
        cxGridCx->view()->setColumnWidth(i, QVector<int>{90, 90, 160, 520, 80}.at(i));
    auto *queryLay = new QVBoxLayout(query);
    queryLay->addLayout(top);
    queryLay->addWidget(cxGridCx, 1);
    cxPage->addTab(query, QStringLiteral("调价查询"));

    auto *lay = new QVBoxLayout(this);
    lay->addWidget(cxPage);

    connect(DBTreeView, &QTreeWidget::itemClicked, this, &TF_Sptj::DBTreeViewClick);
    // textEdited leaves out changes made by code, which is why FormActivate can clear tname
    // without a blocker while tkey, on textChanged, needs one.
    connect(tname, &QLineEdit::textEdited, this, &TF_Sptj::tnameKeyPress);
    connect(tkey, &QLineEdit::textChanged, this, &TF_Sptj::tkeyChange);
    connect(tgkey, &QLineEdit::returnPressed, this, &TF_Sptj::btnSearch1Click);
    connect(dateRange, &DateRangeBar::presetChosen, this, &TF_Sptj::btnSearch1Click);
    connect(cxPage, &QTabWidget::currentChanged, this, &TF_Sptj::cxPageChange);
    // F2 belongs to the tab in front: the adjustment on the first, the query on the second. F6
    // acts on the first tab only.
    bindKey(Qt::Key_F2, [this] {
        if (cxPage->currentIndex() == 0)
            btnTjClick();
        else
            btnSearch1Click();
    });
    bindKey(Qt::Key_F6, [this] {
        if (cxPage->currentIndex() == 0)
            tkey->setFocus();
    });
}

TF_Sptj::~TF_Sptj()
{
    // Clears the global only if it still points here, so that a window opened later is not
    // unregistered by the end of an earlier one.
    if (F_Sptj == this)
        F_Sptj = nullptr;
}

// Called on each activation and not from the constructor, so that the price columns take the value
// AmountDecimals has at that moment.
void TF_Sptj::setMoneyColumns()
{
    const int a = AmountDecimals;
    cxGrid->setColumns({{QStringLiteral("g_sn"), QStringLiteral("商品编号")},
                        {QStringLiteral("g_name"), QStringLiteral("商品名称")},
                        {QStringLiteral("gc_name"), QStringLiteral("商品类别")},
                        {QStringLiteral("dw_name"), QStringLiteral("单位")},
                        {QStringLiteral("gg_name"), QStringLiteral("规格型号")},
                        {QStringLiteral("color_name"), QStringLiteral("颜色")},
                        {QStringLiteral("g_jj"), QStringLiteral("预设进价"), a},
                        {QStringLiteral("g_sj"), QStringLiteral("预设售价"), a},
                        {QStringLiteral("g_dzll"), QStringLiteral("商品折扣")},
                        {QStringLiteral("g_tjsp"), QStringLiteral("特价商品")},
                        {QStringLiteral("g_tj"), QStringLiteral("商品特价"), a},
                        {QStringLiteral("g_hyj"), QStringLiteral("会员特价"), a},
                        {QStringLiteral("g_sptm"), QStringLiteral("商品条码")},
                        {QStringLiteral("id"), QStringLiteral("id"), -1, false},
                        {QStringLiteral("g_jm"), QStringLiteral("g_jm"), -1, false},
                        {QStringLiteral("color_jm"), QStringLiteral("color_jm"), -1, false},
                        {QStringLiteral("g_jy"), QStringLiteral("g_jy"), -1, false},
                        {QStringLiteral("gc_sn"), QStringLiteral("gc_sn"), -1, false}});
    // The 13 widths match the first 13 columns. The last five (id, g_jm, color_jm, g_jy, gc_sn)
    // are flagged not to be shown but must stay in the list; gc_sn and g_jy, for instance, are
    // read by the filters.
    const QVector<int> widths{80, 180, 90, 50, 90, 60, 70, 70, 60, 60, 70, 70, 110};
    for (int i = 0; i < widths.size(); ++i)
        cxGrid->view()->setColumnWidth(i, widths.at(i));
    cxGridMx->setColumns({{QStringLiteral("hl_name"), QStringLiteral("顾客分类")},
                          {QStringLiteral("g_name"), QStringLiteral("商品名称")},
                          {QStringLiteral("sp_sj"), QStringLiteral("零售单价"), a},
                          {QStringLiteral("sp_dzll"), QStringLiteral("商品折扣")},
                          {QStringLiteral("sp_zk"), QStringLiteral("顾客折扣")},
                          {QStringLiteral("sp_dxdz"), QStringLiteral("单项折扣")},
                          {QStringLiteral("sp_zzzk"), QStringLiteral("最终折扣")},
                          {QStringLiteral("sp_tjsp"), QStringLiteral("特价商品")},
                          {QStringLiteral("sp_tj"), QStringLiteral("顾客特价"), a},
                          {QStringLiteral("sp_zzdj"), QStringLiteral("最终单价"), a}});
    const QVector<int> detailWidths{90, 130, 72, 72, 72, 72, 72, 72, 72, 72};
    for (int i = 0; i < detailWidths.size(); ++i)
        cxGridMx->view()->setColumnWidth(i, detailWidths.at(i));
}

// Brings the window back to its starting state: first tab, no filter, no toggle, root category.
// The goods are read before setGridMx, because the detail is worked out from the list's current
// row.
void TF_Sptj::FormActivate()
{
    applyFontSize();
    m_keep = QStringLiteral("0");
    {
        const QSignalBlocker block(cxPage);
        cxPage->setCurrentIndex(0);
    }
    setMoneyColumns();
    setToggles(false, false);
    {
        // Without the blocker, clearing the box would run tkeyChange, which sets a filter and
        // fills the price detail before the goods have been read again.
        const QSignalBlocker block(tkey);
        tkey->clear();
    }
    tname->clear();
    cxGrid->clearFilter();
    DBTreeView->reload();
    DBTreeView->collapseAll();
    DBTreeView->selectKey(goods::RootClassKey);
    // collapseAll has closed every branch; opening the root again leaves its direct children in
    // view.
    if (QTreeWidgetItem *root = DBTreeView->currentItem())
        root->setExpanded(true);
    readGoods();
    setGridMx();
}

// Only reads the goods again. The filter, the current row and the detail are left to the caller,
// as btnTjClick shows with its locate and setGridMx.
void TF_Sptj::readGoods()
{
    SharedQuery *list = cxGrid->query();
    list->setSQL(prices::goodsListStatement());
    list->open();
}

void TF_Sptj::setToggles(bool special, bool disabled)
{
    actTjsp->setChecked(special);
    actJysp->setChecked(disabled);
}

// An empty code, as the root gives, means no restriction. Otherwise a goods stays when its gc_sn
// lies in the branch of classSn. The check marks are cleared because the category filter takes the
// place of the one they stood for; the text in tkey is left as it is.
void TF_Sptj::filterGoods(const QString &classSn)
{
    setToggles(false, false);
    if (classSn.isEmpty())
        cxGrid->clearFilter();
    else
        cxGrid->setFilter(
            [classSn](const Row &r) { return goods::inBranch(r.text(QStringLiteral("gc_sn")), classSn); });
    // The filter may have hidden the row the detail belonged to, or all rows, so the detail is
    // worked out again.
    setGridMx();
}

void TF_Sptj::DBTreeViewClick() { filterGoods(DBTreeView->currentSn()); }

void TF_Sptj::tnameKeyPress(const QString &text)
{
    // selectNamed moves the selection by code, which does not emit itemClicked, so the list is
    // filtered here directly. When no category is found the list keeps its filter.
    if (DBTreeView->selectNamed(goods::categoryNameByPrefix(MainDb(), text)))
        filterGoods(DBTreeView->currentSn());
}

// Searches all goods read, not just those of the category selected in the tree, since the text
// filter is set without the branch test.
void TF_Sptj::tkeyChange()
{
    setToggles(false, false);
    cxGrid->setFilter(ListKit::fieldsContain(prices::goodsSearchFields(), tkey->text().trimmed()));
    setGridMx();
}

// At most one toggle is on: choosing g_jy while g_tjsp is checked gives setToggles(false, true).
// Switching a toggle off shows all goods and does not bring back an earlier category or text
// filter.
void TF_Sptj::showOnly(const QString &flag, bool on)
{
    setToggles(on && flag == QLatin1String("g_tjsp"), on && flag == QLatin1String("g_jy"));
    if (on)
        cxGrid->setFilter([flag](const Row &r) { return r.yes(flag); });
    else
        cxGrid->clearFilter();
    setGridMx();
}

void TF_Sptj::btnTjspClick(bool on) { showOnly(QStringLiteral("g_tjsp"), on); }

void TF_Sptj::btnJyspClick(bool on) { showOnly(QStringLiteral("g_jy"), on); }

// Works in two steps that must keep their order: fillPriceDetail prepares the prices of the
// current goods for this operator, then the detail query reads the operator's rows. With an empty
// list the code passed is empty, so the detail does not go on showing the goods selected before.
void TF_Sptj::setGridMx()
{
    const bool any = cxGrid->visibleRowCount() > 0;
    prices::fillPriceDetail(MainDb(), any ? cxGrid->query()->field(QStringLiteral("g_sn")) : QString(), CurAdminName);
    const auto [sql, params] = prices::classRowsStatement(CurAdminName);
    SharedQuery *detail = cxGridMx->query();
    // Both the fill above and this statement are given CurAdminName; they have to agree, or the
    // grid would read another operator's rows.
    detail->setSQL(sql, params);
    detail->open();
}

void TF_Sptj::btnTjClick()
{
    if (cxGrid->visibleRowCount() == 0)
        return;
    // The code is copied before the dialog opens, because reading the list again afterwards can
    // move the current row.
    const QString sn = cxGrid->query()->field(QStringLiteral("g_sn"));
    // SeleSn is a global that holds the chosen code only while the dialog is open; it is emptied
    // again below.
    SeleSn = sn;
    {
        TF_Spxxgl_Tj dialog(this);
        dialog.exec();
    }
    readGoods();
    // Goes back to the goods just adjusted. The closing setGridMx is still needed: its prices may
    // have changed although the row is the same.
    cxGrid->locate(QStringLiteral("g_sn"), sn);
    SeleSn.clear();
    setGridMx();
}

void TF_Sptj::btnTjjlClick()
{
    if (cxGrid->visibleRowCount() == 0)
        return;
    tgkey->setText(cxGrid->query()->field(QStringLiteral("g_name")));
    // Must be set before the tab is switched, since setCurrentIndex runs cxPageChange at once.
    // That method then keeps the goods name put into tgkey, uses it for the search and sets the
    // flag back to "0".
    m_keep = QStringLiteral("1");
    cxPage->setCurrentIndex(1);
}

// Runs each time the query tab comes to the front and starts a fresh search there; returning to
// the first tab does nothing. Only a switch made through btnTjjlClick keeps the search text.
void TF_Sptj::cxPageChange(int index)
{
    if (index != 1)
        return;
    if (m_keep != QLatin1String("1"))
        tgkey->clear();
    const QDate today = QDate::currentDate();
    // The period is the current month so far: on 15 March it runs from 1 to 15 March, on the first
    // of a month it is that single day.
    dateRange->setRange(QDate(today.year(), today.month(), 1), today);
    // The flag holds for one switch, so the next ordinary visit to the tab starts with an empty
    // search box.
    m_keep = QStringLiteral("0");
    btnSearch1Click();
}

void TF_Sptj::btnSearch1Click()
{
    // The parameters come back with the statement and must be set together with it, because their
    // number and order belong to that text.
    const auto [sql, params] = prices::changeLogStatement(dateRange->startText(), dateRange->endText(), tgkey->text());
    SharedQuery *changes = cxGridCx->query();
    changes->setSQL(sql, params);
    changes->open();
}

// Returns false when the list report could not be prepared, before any variable is set. The two
// dates are those standing in the range bar at this moment, which may have been changed since the
// list was last queried.
bool TF_Sptj::prepareChangeReport(report::Report &report)
{
    if (!ListKit::prepareListReport(report, *cxGridCx, QStringLiteral("sptjb.fr3")))
        return false;
    report.setVariable(QStringLiteral("date1"), dateRange->dateFrom->date().toString(QStringLiteral("yyyy-MM-dd")));
    report.setVariable(QStringLiteral("date2"), dateRange->dateTo->date().toString(QStringLiteral("yyyy-MM-dd")));
    return true;
}

void TF_Sptj::btn_PrinClick()
{
    // An empty change list is neither previewed nor exported; both buttons then do nothing.
    if (cxGridCx->visibleRowCount() == 0)
        return;
    report::Report report;
    if (prepareChangeReport(report))
        report.showPreview(this);
    else
        report.checkLoaded(); // names the missing template
}

void TF_Sptj::btn_ExportClick()
{
    if (cxGridCx->visibleRowCount() > 0)
        ListKit::exportWithDialog(*cxGridCx, this);
}

void TF_Sptj::resizeEvent(QResizeEvent *event)
{
    MasterDialog::resizeEvent(event);
    // Gives the goods list more room in a low window: at a height of 650 the detail gets 120, from
    // 651 on it gets 200.
    groupMx->setFixedHeight(event->size().height() <= 650 ? 120 : 200);
}

void TF_Sptj::done(int r)
{
    // cxGrid is closed first: should that report a change of the current row, setGridMx would open
    // the detail again, and the next step closes it.
    for (ListGrid *g : {cxGrid, cxGridMx, cxGridCx})
        g->query()->close();
    DBTreeView->clear();
    MasterDialog::done(r);
}
