// The salesperson purchase statistics window.
#include "statistics/TF_Ywycgtj.h"

#include "frame/Combos.h"
#include "common/Session.h"
#include "common/SystemParams.h"
#include "database/DataModule.h"
#include "database/ErrorText.h"
#include "frame/ListWindow.h"
#include "platform/Messages.h"
#include "statistics/TF_Spcgtj_Cx.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTimer>
#include <QTableView>
#include <QVBoxLayout>

// Lets the user look through purchases by salesperson on three pages: documents with the lines of
// the current one, goods detail and goods summary. resetFilters prepares the combo, the columns
// and the first page; btnSearch1Click then collects the conditions through currentFilter, has the
// statement for the page in view built and opens it in that page's grid. On the document page each
// change of the current row leads to showLines, which loads the lower grid. Conditions come from
// the toolbar, from the choices kept by the search dialog and from m_supplierSn, which lasts for a
// shorter time. The page indexes 0, 1 and 2 are used throughout, so the order of the tabs must not
// change.
TF_Ywycgtj *F_Ywycgtj = nullptr;

namespace {

using C = StatisticsColumn;

// The search dialog's choices, kept while the program runs.
struct KeptFilters {
    // The dialog's supplier is left out on purpose of this set: it lives in m_supplierSn and is
    // dropped on a reset or a page change, while these three stay in force.
    QString handler, kind, warehouseSn;
};
// Returns a reference to a single static object made on the first call, so assigning to kept()
// changes the values for every later search, also from a window created anew.
KeptFilters &kept()
{
    static KeptFilters filters;
    return filters;
}

StatisticsDescription description()
{
    StatisticsDescription d;
    d.caption = QStringLiteral("业务员采购统计");
    d.searchCaption = QStringLiteral("统计(F2)");
    d.periodCaption = QStringLiteral("采购时间：");
    d.goodsCaption.clear();
    d.warehouse = false;
    d.documents = true;
    return d;
}

} // namespace

// Sets the three kept choices back to empty texts. The supplier and the toolbar's combo belong to
// the window and are not touched.
void TF_Ywycgtj::clearKeptFilters() { kept() = {}; }

TF_Ywycgtj::TF_Ywycgtj(QWidget *parent) : StatisticsWindow(description(), parent)
{
    F_Ywycgtj = this;
    setObjectName(QStringLiteral("F_Ywycgtj"));
    btn_UnChk->hide(); // the window only reads
    comUser = new QComboBox(this);
    comUser->setObjectName(QStringLiteral("comUser"));
    comUser->setMinimumWidth(120);
    btnFind = new QPushButton(QStringLiteral("查找"), this);
    btnFind->setAutoDefault(false);
    // The label goes in at position 1 and the combo at 2; they must be inserted in this order to
    // stand side by side behind the bar's first item.
    filterBar()->insertWidget(1, new QLabel(QStringLiteral("业务员名称："), this));
    filterBar()->insertWidget(2, comUser);
    filterBar()->addStretch(1);
    // The position is looked up from btnChakan2, so the find button lands directly before it
    // whatever else the bar holds.
    buttonBar()->insertWidget(buttonBar()->indexOf(btnChakan2), btnFind);

    PageControl1 = new QTabWidget(this);
    // Makes a grid on a named query of the data module and adds the export menu. The queries come
    // from F_DataModule, which must therefore exist before this window is built.
    const auto makeGrid = [this](const char *query, QWidget *parent) {
        auto *g = new ListGrid(F_DataModule->query(QLatin1String(query)), parent);
        ListKit::offerExportMenu(*g, this);
        return g;
    };
    auto *docs = new QSplitter(Qt::Vertical, PageControl1);
    gridDj = makeGrid("Q_Ywytj", docs);
    auto *linesPane = new QWidget(docs);
    labelDj = new QLabel(linesPane);
    labelDj->setStyleSheet(QStringLiteral("color: #0000c0; font-weight: bold"));
    // Built directly and not through makeGrid, so the lines grid does not get the export menu.
    gridDjmx = new ListGrid(F_DataModule->query(QStringLiteral("Q_Ywytj1")), linesPane);
    auto *linesLay = new QVBoxLayout(linesPane);
    linesLay->setContentsMargins(0, 0, 0, 0);
    linesLay->addWidget(labelDj);
    linesLay->addWidget(gridDjmx, 1);
    docs->addWidget(gridDj);
    docs->addWidget(linesPane);
    PageControl1->addTab(docs, QStringLiteral("业务员采购单据表"));
    gridMx = makeGrid("Q_Ywytj2", PageControl1);
    PageControl1->addTab(gridMx, QStringLiteral("商品明细表"));
    gridHz = makeGrid("Q_GHZ", PageControl1);
    PageControl1->addTab(gridHz, QStringLiteral("商品汇总表"));
    body()->addWidget(PageControl1);

    ListKit::countAndSumFooters(*gridDj, QStringLiteral("u_name"), {QStringLiteral("sfje"), QStringLiteral("yfje")});
    // The date column carries the caption and the name column the number, read as one phrase
    // across two cells. The count is asked of the grid each time the footer is worked out, so it
    // follows the rows shown.
    gridDj->setFooter(QStringLiteral("rq"), [](const ListGrid &) { return QStringLiteral("记录数："); });
    gridDj->setFooter(QStringLiteral("u_name"), [](const ListGrid &g) { return QString::number(g.visibleRowCount()); });
    ListKit::countAndSumFooters(*gridDjmx, QStringLiteral("g_sn"),
                                {QStringLiteral("zje"), QStringLiteral("sl"), QStringLiteral("taxje"), QStringLiteral("je")});
    ListKit::countAndSumFooters(*gridMx, QStringLiteral("gl_djh"),
                                {QStringLiteral("gl_zje"), QStringLiteral("gl_sl"), QStringLiteral("gl_je"),
                                 QStringLiteral("gl_taxje")});
    gridMx->setFooter(QStringLiteral("gl_djh"),
                      [](const ListGrid &g) { return QStringLiteral("记录数:") + QString::number(g.visibleRowCount()); });
    ListKit::countAndSumFooters(*gridHz, QStringLiteral("g_name"),
                                {QStringLiteral("gl_sl"), QStringLiteral("gl_zje"), QStringLiteral("gl_je"),
                                 QStringLiteral("gl_taxje")});
    gridHz->setFooter(QStringLiteral("g_sn"), [](const ListGrid &) { return QStringLiteral("品种合计："); });
    gridHz->setFooter(QStringLiteral("g_name"), [](const ListGrid &g) { return QString::number(g.visibleRowCount()); });

    connect(PageControl1, &QTabWidget::currentChanged, this, [this] {
        // A supplier chosen in the dialog holds only for the page it was searched on; clearing it
        // before the search makes the new page start without it.
        m_supplierSn.clear();
        // resetFilters also switches to the first page and can fire this signal; while
        // activating() holds, no query is run from it.
        if (!activating())
            btnSearch1Click();
    });
    connect(btnFind, &QPushButton::clicked, this, &TF_Ywycgtj::btnFindClick);
    // Keeps the lower grid in step with the selected document, whether the row changes by mouse,
    // by key or by code.
    connect(gridDj->query(), &SharedQuery::currentChanged, this, &TF_Ywycgtj::showLines);
    // The summary grid is left out, as its rows add up goods and stand for no single document.
    for (ListGrid *g : {gridDj, gridMx})
        connect(g, &ListGrid::rowDoubleClicked, this, &TF_Ywycgtj::btnChakan2Click);
}

// Brings the window to its starting state: no supplier, the combo filled afresh, the first page in
// view and the columns set. The choices in kept() are left alone and go on limiting the next
// search.
void TF_Ywycgtj::resetFilters()
{
    m_supplierSn.clear();
    FillUserCombo(comUser, QStringLiteral("u_cg"), QStringLiteral("所有业务员"));
    // KeyFlag may carry a salesperson's name to preselect. A name found at index 3 selects 3, an
    // unknown or empty one falls back to the first entry, and an empty list ends with -1.
    const int named = KeyFlag.isEmpty() ? -1 : comUser->findText(KeyFlag);
    comUser->setCurrentIndex(named >= 0 ? named : (comUser->count() ? 0 : -1));
    // Used up once, so that the next reset does not select the same person again.
    KeyFlag.clear();
    PageControl1->setCurrentIndex(0);
    gridDj->setColumns({{QStringLiteral("rq"), QStringLiteral("开单日期")},
                        {QStringLiteral("u_name"), QStringLiteral("业务员")},
                        {QStringLiteral("zflx"), QStringLiteral("业务类型")},
                        {QStringLiteral("djh"), QStringLiteral("单据号")},
                        {QStringLiteral("yfje"), QStringLiteral("应付金额"), AmountDecimals},
                        {QStringLiteral("sfje"), QStringLiteral("实付金额"), AmountDecimals},
                        {QStringLiteral("ck_name"), QStringLiteral("仓库名称")},
                        {QStringLiteral("ghs_name"), QStringLiteral("供货商")},
                        {QStringLiteral("a_name"), QStringLiteral("操作员")},
                        {QStringLiteral("dnote"), QStringLiteral("备注")}});
    // Unit price and grand total are marked C::SeeCost, while net amount, tax rate, taxed price
    // and tax are marked C::TaxAndCost. The two goods grids below split their fields the same way;
    // a new price column needs the matching mark in each grid.
    gridDjmx->setColumns(StatisticsColumns({{"g_sn", "商品编号"},
                                       {"g_name", "商品名称"},
                                       {"dw_name", "单位"},
                                       {"dj", "单价", C::Amount, C::SeeCost},
                                       {"sl", "数量", C::Quantity},
                                       {"je", "金额", C::Amount, C::TaxAndCost},
                                       {"tax", "税率", C::Amount, C::TaxAndCost},
                                       {"taxdj", "含税单价", C::Amount, C::TaxAndCost},
                                       {"taxje", "税额", C::Amount, C::TaxAndCost},
                                       {"zje", "总金额", C::Amount, C::SeeCost},
                                       {"gg_name", "规格型号"},
                                       {"color_name", "颜色"}}));
    gridMx->setColumns(StatisticsColumns({{"gl_djh", "单号"},
                                     {"gl_kdrq", "开单日期"},
                                     {"ghs_name", "供货商名称"},
                                     {"g_sn", "商品编号"},
                                     {"g_name", "商品名称"},
                                     {"ck_name", "仓库名称"},
                                     {"dw_name", "单位"},
                                     {"gl_dj", "单价", C::Amount, C::SeeCost},
                                     {"gl_sl", "数量", C::Quantity},
                                     {"gl_je", "金额", C::Amount, C::TaxAndCost},
                                     {"gl_tax", "税率", C::Amount, C::TaxAndCost},
                                     {"gl_taxdj", "含税单价", C::Amount, C::TaxAndCost},
                                     {"gl_taxje", "税额", C::Amount, C::TaxAndCost},
                                     {"gl_zje", "总金额", C::Amount, C::SeeCost},
                                     {"gg_name", "规格型号"},
                                     {"color_name", "颜色"},
                                     {"u_name", "经办人"}}));
    gridHz->setColumns(StatisticsColumns({{"g_sn", "商品编号"},
                                     {"g_name", "商品名称"},
                                     {"dw_name", "单位"},
                                     {"gg_name", "规格型号"},
                                     {"color_name", "颜色"},
                                     {"gl_sl", "数量", C::Quantity},
                                     {"gl_je", "金额", C::Amount, C::TaxAndCost},
                                     {"gl_taxje", "税额", C::Amount, C::TaxAndCost},
                                     {"gl_zje", "总金额", C::Amount, C::SeeCost},
                                     {"u_name", "业务员"},
                                     {"ghs_name", "供货商名称"}}));
    // Printing depends on the right to see cost and is set again on each reset.
    btn_Prin->setEnabled(RightSeeCost);
    btnChakan2->setEnabled(true);
}

// Gathers all conditions in one value, so the three pages are searched under the same rules. The
// toolbar's person and the dialog's handler are passed as separate conditions, neither replacing
// the other.
statistics::BuyerFilter TF_Ywycgtj::currentFilter() const
{
    statistics::BuyerFilter f;
    f.from = startBound();
    f.to = endBound();
    f.boundOperator = boundOperator();
    // The entry for everybody becomes an empty text. The literal must stay equal to the one given
    // to FillUserCombo in resetFilters, or it would be searched for as a person's name.
    f.toolbarHandler = comUser->currentText() == QStringLiteral("所有业务员") ? QString() : comUser->currentText();
    f.handler = kept().handler;
    f.kind = kept().kind;
    f.warehouseSn = kept().warehouseSn;
    f.supplierSn = m_supplierSn;
    return f;
}

void TF_Ywycgtj::btnSearch1Click()
{
    const statistics::BuyerFilter f = currentFilter();
    Params params;
    const int page = PageControl1->currentIndex();
    // The choice of statement must follow the same page order as gridInView(), because the result
    // is opened in the grid that method returns. The builder also fills params, so it has to run
    // before setSQL.
    const QString sql = page == 0   ? statistics::buyerDocumentsSql(f, params)
                        : page == 1 ? statistics::buyerGoodsDetailSql(f, params)
                                    : statistics::buyerGoodsSummarySql(f, params);
    try {
        gridInView()->query()->setSQL(sql, params);
        gridInView()->query()->open();
    } catch (const DatabaseError &e) {
        Messages::error(DatabaseErrorText(e));
        // Leaves before the lines are refreshed, as there is no new document list to follow.
        return;
    }
    if (page == 0) {
        // Called directly as well as through currentChanged, so the lower pane is brought up to
        // date, or emptied when no document was found, after each search.
        showLines();
        gridDj->view()->setFocus();
    }
}

void TF_Ywycgtj::showLines()
{
    SharedQuery *docs = gridDj->query();
    // Without an open list, a row in it or a current row there is no number to look up, so both
    // the lines and their heading are emptied; old lines would otherwise seem to belong to the new
    // result.
    if (!docs->isOpen() || docs->recordCount() == 0 || docs->currentIndex() < 0) {
        gridDjmx->query()->close();
        labelDj->clear();
        return;
    }
    const QString number = docs->field(QStringLiteral("djh"));
    labelDj->setText(number + QStringLiteral("  ") + docs->field(QStringLiteral("u_name")) + QStringLiteral("  ")
                     + docs->field(QStringLiteral("ghs_name")));
    Params params;
    const QString sql = statistics::buyerDocumentLinesSql(number, params);
    // An empty statement means there are no lines to fetch for this number: the lower grid is
    // closed, but the heading still names the document.
    if (sql.isEmpty()) {
        gridDjmx->query()->close();
        return;
    }
    try {
        gridDjmx->query()->setSQL(sql, params);
        gridDjmx->query()->open();
    } catch (const DatabaseError &e) {
        Messages::error(DatabaseErrorText(e));
    }
}

void TF_Ywycgtj::btnFindClick()
{
    // Cleared before the dialog opens, so leaving it without confirming also drops the supplier
    // from the next search. The kept choices change only after confirmation.
    m_supplierSn.clear();
    TF_Ywycgtj_Cx dialog(this);
    dialog.exec();
    if (!dialog.confirmed())
        return;
    // All three are replaced together, so a choice left blank in the dialog lifts the earlier
    // condition.
    kept() = {dialog.handler(), dialog.kind(), dialog.warehouseSn()};
    m_supplierSn = dialog.supplierSn();
    // Copies the position and not the name, which relies on both combos listing the same people in
    // the same order.
    comUser->setCurrentIndex(dialog.comUser->currentIndex());
    btnSearch1Click();
}

// The default branch serves the summary page, matching the last case of the statement choice in
// btnSearch1Click.
ListGrid *TF_Ywycgtj::gridInView() const
{
    switch (PageControl1->currentIndex()) {
    case 0:
        return gridDj;
    case 1:
        return gridMx;
    default:
        return gridHz;
    }
}

bool TF_Ywycgtj::documentsInView() const { return PageControl1->currentIndex() != 2; }

QString TF_Ywycgtj::currentNumber() const
{
    // The document page keeps its number in djh and is read directly, with an empty text when no
    // row is current. The other pages leave the answer to the base class.
    if (PageControl1->currentIndex() == 0)
        return gridDj->query()->currentIndex() < 0 ? QString() : gridDj->query()->field(QStringLiteral("djh"));
    return StatisticsWindow::currentNumber();
}

QString TF_Ywycgtj::printTemplate() const
{
    switch (PageControl1->currentIndex()) {
    case 0:
        return QStringLiteral("ywycgdjb.fr3");
    case 1:
        return QStringLiteral("ywycgmxb.fr3");
    default:
        return QStringLiteral("ywycghzb.fr3");
    }
}

QString TF_Ywycgtj::printDataset() const { return QStringLiteral("frxDBDataset1"); }

void TF_Ywycgtj::resizeEvent(QResizeEvent *event)
{
    StatisticsWindow::resizeEvent(event);
    // the lines pane: 245 pixels in a small window, else about a third of the height; set
    // once the pages have their new size
    QTimer::singleShot(0, this, [this] {
        // Relies on the splitter being the first tab; another widget there would make the cast
        // give null.
        auto *docs = qobject_cast<QSplitter *>(PageControl1->widget(0));
        // A height of 650 gives 245, while 800 gives (800 - 260) / 2 - 30 = 240 and 1000 gives
        // 340.
        const int pane = height() <= 650 ? 245 : (height() - 260) / 2 - 30;
        // The upper grid gets the rest, but at least 100: with a splitter 500 high and a pane of
        // 240 it asks for 260. If the two sizes exceed the space, the splitter scales them down in
        // proportion. Each resize sets the sizes again, so a divider moved by hand does not keep
        // its place.
        docs->setSizes({std::max(100, docs->height() - pane), pane});
    });
}
