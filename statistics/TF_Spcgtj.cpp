// The purchase statistics window.
#include "statistics/TF_Spcgtj.h"

#include "common/SystemParams.h"
#include "database/DataModule.h"
#include "database/ErrorText.h"
#include "frame/ChartBuilder.h"
#include "frame/ListWindow.h"
#include "platform/Messages.h"
#include "statistics/TF_Spcgtj_Cx.h"

#include <QChartView>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

// Runs the purchase statistics window, whose five tabs show four grids and one chart. A search
// copies the filters with currentFilter, picks the SQL by tab index and opens it on the query of
// the grid that gridInView names. The chart tab has no query of its own: it loads the class totals
// into gridFl and draws from those rows. m_classSn stays in force until resetFilters, while m_once
// serves a single search. A tab change, a picked class and a confirmed search dialog all end in
// btnSearch1Click.
TF_Spcgtj *F_Spcgtj = nullptr;

namespace {

using C = StatisticsColumn;

StatisticsDescription description()
{
    StatisticsDescription d;
    d.caption = QStringLiteral("商品采购统计");
    d.searchCaption = QStringLiteral("统计(F2)");
    d.periodCaption = QStringLiteral("采购时间：");
    d.goodsCaption = QStringLiteral("商品名称或编号：");
    d.warehouse = false;
    d.documents = true;
    return d;
}

} // namespace

TF_Spcgtj::TF_Spcgtj(QWidget *parent) : StatisticsWindow(description(), parent)
{
    F_Spcgtj = this;
    setObjectName(QStringLiteral("F_Spcgtj"));
    btn_UnChk->hide(); // the window only reads
    tsplb = new QLineEdit(this);
    tsplb->setReadOnly(true);
    tsplb->setMaximumWidth(140);
    // The field is read-only, so a mouse press is its only use here; eventFilter catches it and
    // opens the class tree.
    tsplb->installEventFilter(this);
    RzPanel_GClass = new CategoryPickPanel(this);
    // The panel belongs to no layout, so it gets its size here and its place in eventFilter each
    // time it opens.
    RzPanel_GClass->resize(260, 360);
    RzPanel_GClass->hide();
    btnFind = new QPushButton(QStringLiteral("高级查找"), this);
    btnFind->setAutoDefault(false);
    filterBar()->insertWidget(filterBar()->count(), new QLabel(QStringLiteral("商品类别："), this));
    filterBar()->insertWidget(filterBar()->count(), tsplb);
    buttonBar()->insertWidget(buttonBar()->indexOf(btnChakan2), btnFind);

    PageControl1 = new QTabWidget(this);
    // Each call appends a tab, so the order of the calls fixes the page numbers: 0 detail, 1
    // summary, 2 classes, 3 chart, 4 price comparison. btnSearch1Click, gridInView, printTemplate
    // and btn_ExportClick test these numbers, and a tab put in between would shift them.
    const auto grid = [this](const char *query, const QString &caption) {
        auto *g = new ListGrid(F_DataModule->query(QLatin1String(query)), PageControl1);
        PageControl1->addTab(g, caption);
        ListKit::offerExportMenu(*g, this);
        return g;
    };
    gridMx = grid("Q_GList10", QStringLiteral("商品采购明细表"));
    gridHz = grid("Q_GHZ", QStringLiteral("商品采购汇总表"));
    gridFl = grid("Q_GHZ2", QStringLiteral("商品采购分类统计表"));
    auto *chartPage = new QWidget(PageControl1);
    chart = new QChartView(chartPage);
    rZhu = new QRadioButton(QStringLiteral("柱状显示"), chartPage);
    rBing = new QRadioButton(QStringLiteral("饼状显示"), chartPage);
    rZhu->setChecked(true);
    auto *chartLay = new QVBoxLayout(chartPage);
    auto *choice = new QHBoxLayout;
    choice->addWidget(rZhu);
    choice->addWidget(rBing);
    choice->addStretch();
    chartLay->addLayout(choice);
    chartLay->addWidget(chart, 1);
    PageControl1->addTab(chartPage, QStringLiteral("商品采购额分类图表显示"));
    gridBj = grid("Q_Cwbb5", QStringLiteral("商品进货比价"));
    body()->addWidget(PageControl1);

    ListKit::countAndSumFooters(*gridMx, QStringLiteral("gl_kdrq"),
                                {QStringLiteral("gl_sl"), QStringLiteral("gl_zje"), QStringLiteral("gl_je"),
                                 QStringLiteral("gl_taxje")});
    // Caption and count sit in neighbouring cells: with 12 visible rows the footer shows "合计数："
    // under gl_djh and 12 under gl_kdrq.
    gridMx->setFooter(QStringLiteral("gl_djh"), [](const ListGrid &) { return QStringLiteral("合计数："); });
    gridMx->setFooter(QStringLiteral("gl_kdrq"), [](const ListGrid &g) { return QString::number(g.visibleRowCount()); });
    ListKit::countAndSumFooters(*gridHz, QStringLiteral("g_name"),
                                {QStringLiteral("gl_sl"), QStringLiteral("gl_zje"), QStringLiteral("gl_je"),
                                 QStringLiteral("gl_taxje")});
    gridHz->setFooter(QStringLiteral("g_sn"), [](const ListGrid &) { return QStringLiteral("品种合计："); });
    gridHz->setFooter(QStringLiteral("g_name"), [](const ListGrid &g) { return QString::number(g.visibleRowCount()); });
    ListKit::countAndSumFooters(*gridFl, QString(), {QStringLiteral("gl_je"), QStringLiteral("gl_taxje"), QStringLiteral("zje")});
    // This grid gets a row count and no sums, as adding up unit prices of different goods gives no
    // useful figure.
    gridBj->setFooter(QStringLiteral("g_sn"),
                      [](const ListGrid &g) { return QStringLiteral("记录数：") + QString::number(g.visibleRowCount()); });

    // currentChanged also fires when code moves the tab, as resetFilters does. While activating()
    // is true no search is run.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this] {
        if (!activating())
            btnSearch1Click();
    });
    // clicked is emitted for the user's click and not for setChecked, so resetFilters can select
    // the bars without causing a redraw.
    for (QRadioButton *r : {rZhu, rBing})
        connect(r, &QRadioButton::clicked, this, &TF_Spcgtj::drawChart);
    connect(btnFind, &QPushButton::clicked, this, &TF_Spcgtj::btnFindClick);
    connect(gridMx, &ListGrid::rowDoubleClicked, this, &TF_Spcgtj::btnChakan2Click);
    // The class code goes into the filter and the name is for display only. Both must be set
    // before the search starts, because currentFilter reads m_classSn.
    connect(RzPanel_GClass, &CategoryPickPanel::picked, this, [this] {
        m_classSn = RzPanel_GClass->currentSn();
        tsplb->setText(RzPanel_GClass->currentName());
        btnSearch1Click();
    });
}

// Called from resetFilters, so the columns are built again at every reset. The field names must
// match those of the query behind the grid. The total is called gl_zje in the detail and summary
// grids but zje in the class grid, and drawChart reads zje by that name.
void TF_Spcgtj::applyColumns()
{
    gridMx->setColumns(StatisticsColumns({{"gl_djh", "单号"},
                                        {"gl_kdrq", "日期"},
                                        {"ghs_name", "供货商"},
                                        {"g_sn", "商品编号"},
                                        {"g_name", "商品名称"},
                                        {"ck_name", "仓库"},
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
                                        {"u_name", "经办人"},
                                        {"gl_bz", "备注"}}));
    gridHz->setColumns(StatisticsColumns({{"g_sn", "商品编号"},
                                        {"g_name", "商品名称"},
                                        {"dw_name", "单位"},
                                        {"gg_name", "规格型号"},
                                        {"color_name", "颜色"},
                                        {"gl_sl", "数量", C::Quantity},
                                        {"gl_je", "金额", C::Amount, C::TaxAndCost},
                                        {"gl_taxje", "税额", C::Amount, C::TaxAndCost},
                                        {"gl_zje", "总金额", C::Amount, C::SeeCost},
                                        {"ghs_name", "供货商名称"}}));
    gridFl->setColumns(StatisticsColumns({{"gc_sn", "类别编号"},
                                        {"gcname", "商品类别"},
                                        {"gl_sl", "数量", C::Quantity},
                                        {"gl_je", "金额", C::Amount, C::TaxAndCost},
                                        {"gl_taxje", "税额", C::Amount, C::TaxAndCost},
                                        {"zje", "总采购额", C::Amount, C::SeeCost}}));
    gridBj->setColumns(StatisticsColumns({{"g_sn", "商品编号"},
                                        {"g_name", "商品名称"},
                                        {"ghs_name", "供货商名称"},
                                        {"dw_name", "单位"},
                                        {"gg_name", "规格型号"},
                                        {"color_name", "颜色"},
                                        {"dj", "单价", C::Amount, C::SeeCost}}));
}

// The one-time filters and the class are emptied before the tab is moved back, so nothing that
// reacts to the tab change can pick up old values.
void TF_Spcgtj::resetFilters()
{
    m_once = {};
    m_classSn.clear();
    tsplb->setText(QStringLiteral("所有类别"));
    RzPanel_GClass->hide();
    RzPanel_GClass->reload();
    rZhu->setChecked(true);
    PageControl1->setCurrentIndex(0);
    applyColumns();
    btn_Prin->setEnabled(RightSeeCost);
    btnChakan2->setEnabled(true);
}

// Starts from a copy of m_once to keep the dialog's choices, then sets the fields that come from
// the window itself. It leaves m_once as it is; btnSearch1Click empties it.
statistics::PurchaseFilter TF_Spcgtj::currentFilter() const
{
    statistics::PurchaseFilter f = m_once;
    f.from = startBound();
    f.to = endBound();
    f.goodsText = goodsText();
    f.classSn = m_classSn;
    f.boundOperator = boundOperator();
    return f;
}

void TF_Spcgtj::btnSearch1Click()
{
    // The copy must be taken before m_once is emptied. If the dialog chose "退货单", this search is
    // limited to returns and the next press of F2 covers every kind again. The filters are used up
    // even when the query fails.
    const statistics::PurchaseFilter f = currentFilter();
    m_once = {};
    const int page = PageControl1->currentIndex();
    Params params;
    QString sql;
    ListGrid *grid = gridInView();
    // Pages 2 and 3 run the same class SQL, which matches gridInView returning gridFl for both.
    if (page == 0)
        sql = statistics::purchaseDetailSql(f, params);
    else if (page == 1)
        sql = statistics::purchaseSummarySql(f, params);
    else if (page == 2 || page == 3)
        sql = statistics::purchaseClassSql(f, params);
    else
        sql = statistics::priceComparisonSql(f, params);
    try {
        // On a database error the method reports it and returns before drawChart, so the chart is
        // not redrawn from a failed search.
        grid->query()->setSQL(sql, params);
        grid->query()->open();
    } catch (const DatabaseError &e) {
        Messages::error(DatabaseErrorText(e));
        return;
    }
    if (page == 3)
        drawChart();
}

// Draws from the rows gridFl already holds, so switching between bars and pie needs no new query.
// Bars are marked with amounts, a pie with percentages.
void TF_Spcgtj::drawChart()
{
    QVector<ChartPoint> points;
    for (const Row &r : gridFl->query()->rows())
        points.append({r.text(QStringLiteral("gcname")), r.num(QStringLiteral("zje"))});
    const bool bars = rZhu->isChecked();
    ChartBuilder()
        .kind(bars ? ChartBuilder::Kind::Bars : ChartBuilder::Kind::Pie)
        .marks(bars ? ChartBuilder::Marks::Values : ChartBuilder::Marks::Percent)
        .colourPerPoint(true)
        .legend(false)
        .axisTitle(QStringLiteral("采购额(元)"))
        .title(QStringLiteral("分类采购额(") + tdate1->date().toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral("至")
               + tdate2->date().toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(")"))
        .show(chart, points);
}

void TF_Spcgtj::btnFindClick()
{
    // The dialog serves the detail and the summary only; on the other three pages the button does
    // nothing.
    const int page = PageControl1->currentIndex();
    if (page != 0 && page != 1)
        return;
    // The dialog lives on the stack until the method ends, so its choices can still be read after
    // exec returns.
    TF_Spcgtj_Cx dialog(this);
    dialog.exec();
    if (!dialog.confirmed())
        return;
    // m_once is filled only after confirmation, and the search that follows consumes it at once.
    // Leaving the dialog without confirming therefore changes no filter.
    m_once.supplierSn = dialog.supplierSn();
    m_once.supplierText = dialog.supplierText();
    m_once.handler = dialog.handler();
    m_once.kind = dialog.kind();
    m_once.warehouseSn = dialog.warehouseSn();
    btnSearch1Click();
}

// Any index other than 0 to 3 gives gridBj, so callers always get one of the four grids.
ListGrid *TF_Spcgtj::gridInView() const
{
    switch (PageControl1->currentIndex()) {
    case 0:
        return gridMx;
    case 1:
        return gridHz;
    case 2:
    case 3:
        return gridFl;
    default:
        return gridBj;
    }
}

// Only the detail grid has the document number gl_djh; rows of the other pages are totals or
// prices and name no single document.
bool TF_Spcgtj::documentsInView() const { return PageControl1->currentIndex() == 0; }

// The chart and the price comparison have no template and return an empty name.
QString TF_Spcgtj::printTemplate() const
{
    switch (PageControl1->currentIndex()) {
    case 0:
        return QStringLiteral("spcgtjmxb.fr3");
    case 1:
        return QStringLiteral("spcgtjhzb.fr3");
    case 2:
        return QStringLiteral("spcgtjflb.fr3");
    default:
        return {};
    }
}

QString TF_Spcgtj::printDataset() const { return QStringLiteral("frxDBDataset1"); }

void TF_Spcgtj::btn_ExportClick()
{
    if (PageControl1->currentIndex() == 3)
        return; // the chart exports nothing
    StatisticsWindow::btn_ExportClick();
}

bool TF_Spcgtj::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == tsplb && event->type() == QEvent::MouseButtonPress) {
        // Puts the panel's top left corner at the bottom left corner of the field. A field 24
        // pixels high at (300, 40) in the window opens the panel at (300, 64).
        RzPanel_GClass->move(tsplb->mapTo(this, QPoint(0, tsplb->height())));
        RzPanel_GClass->show();
        RzPanel_GClass->raise();
        RzPanel_GClass->DBTreeView->setFocus();
        // The press ends here, so the field does not handle it after the tree has been given the
        // focus.
        return true;
    }
    return StatisticsWindow::eventFilter(watched, event);
}
