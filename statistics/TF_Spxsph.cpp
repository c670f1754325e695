// The sales ranking window.
#include "statistics/TF_Spxsph.h"

#include "common/SystemParams.h"
#include "database/DataModule.h"
#include "database/ErrorText.h"
#include "frame/ChartBuilder.h"
#include "frame/DateRange.h"
#include "frame/GoodsPickPanel.h"
#include "frame/ListWindow.h"
#include "platform/Clock.h"
#include "platform/Messages.h"

#include <QChartView>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

// Runs the sales ranking window: five pages with seven grids and two charts. Searches go through
// btnSearch1Click, which takes the filters from currentFilter, picks the SQL by page and opens it
// on the grid named by gridInView; the charts draw from rows already loaded. Entering a page other
// than the first sets its filters and searches at once, and a goods picked in the panel does the
// same through takeGoods. While m_entering is set, enterPage and the handler of view3 return
// early, so resetFilters can move the tabs without searching.
TF_Spxsph *F_Spxsph = nullptr;

namespace {

using C = StatisticsColumn;

StatisticsDescription description()
{
    StatisticsDescription d;
    d.caption = QStringLiteral("商品销售排行");
    d.goodsCaption = QStringLiteral("商品名称：");
    d.allWarehousesUnderBinding = false;
    return d;
}

// The values are the tab indexes of PageControl1, so their order must stay that of the addTab
// calls in the constructor.
enum Page { Basic, Category, Detail, Customers, Slow };

// Profit columns need both price rights, sale amounts the sale-price right, the amount
// without tax and the tax also the tax setting.
QVector<QueryModel::Column> rankingColumns(const QVector<StatisticsColumn> &columns)
{
    // Each rule is joined to the present visibility with "and", so it can hide a column but not
    // bring back one that StatisticsColumns hid. A user with the cost right but without the
    // sale-price right loses xslr, lrl, je, taxje and xsje, and still sees the quantity xssl.
    QVector<QueryModel::Column> out = StatisticsColumns(columns);
    for (QueryModel::Column &c : out) {
        if (c.field == QLatin1String("xslr") || c.field == QLatin1String("lrl"))
            c.visible = c.visible && RightSeeCost && RightSeeSalePrice;
        else if (c.field == QLatin1String("je") || c.field == QLatin1String("taxje"))
            c.visible = c.visible && IsTrue(TaxOn) && RightSeeSalePrice;
        else if (c.field == QLatin1String("xsje"))
            c.visible = c.visible && RightSeeSalePrice;
    }
    return out;
}

// The order must match the cases of chosenField, which goes by index: 0 gives xsje, 1 xssl and 2
// xslr.
const QStringList kShowChoices{"销售金额", "销售数量", "销售毛利"};

// An index of -1, no selection, falls to the default and gives the sales amount like index 0.
QString chosenField(const QComboBox *combo)
{
    switch (combo->currentIndex()) {
    case 1:
        return QStringLiteral("xssl");
    case 2:
        return QStringLiteral("xslr");
    default:
        return QStringLiteral("xsje");
    }
}

// Points are made in the order of the query's rows, so the chart follows the order of the ranking.
// A search must have filled the query first.
QVector<ChartPoint> pointsOf(const ListGrid *grid, const QString &label, const QString &value)
{
    QVector<ChartPoint> points;
    for (const Row &r : grid->query()->rows())
        points.append({r.text(label), r.num(value)});
    return points;
}

// The query is looked up by name in the data module and not created here; btnSearch1Click later
// gives it its SQL through the grid.
ListGrid *makeGrid(const char *query, QWidget *parent)
{
    return new ListGrid(F_DataModule->query(QLatin1String(query)), parent);
}

} // namespace

TF_Spxsph::TF_Spxsph(QWidget *parent) : StatisticsWindow(description(), parent)
{
    F_Spxsph = this;
    setObjectName(QStringLiteral("F_Spxsph"));
    btnGoods = new QPushButton(QStringLiteral("…"), this);
    btnGoods->setAutoDefault(false);
    btnGoods->setMaximumWidth(28);
    // Puts the button directly behind the goods field, wherever that stands in the bar.
    filterBar()->insertWidget(filterBar()->indexOf(tkey) + 1, btnGoods);

    PageControl1 = new QTabWidget(this);
    // page 1: table and chart
    view1 = new QTabWidget(PageControl1);
    // Table and chart of this page share the rows of cxGrid1, so moving to the chart needs no
    // second query.
    cxGrid1 = makeGrid("Q_Xsph1", view1);
    view1->addTab(cxGrid1, QStringLiteral("表格显示"));
    auto *chartPage1 = new QWidget(view1);
    comShow1 = new QComboBox(chartPage1);
    comShow1->addItems(kShowChoices);
    rZhu = new QRadioButton(QStringLiteral("柱状显示"), chartPage1);
    rBing = new QRadioButton(QStringLiteral("饼状显示"), chartPage1);
    rZhu->setChecked(true);
    chart1 = new QChartView(chartPage1);
    auto *c1 = new QVBoxLayout(chartPage1);
    auto *c1bar = new QHBoxLayout;
    c1bar->addWidget(new QLabel(QStringLiteral("显示内容："), chartPage1));
    c1bar->addWidget(comShow1);
    c1bar->addWidget(rZhu);
    c1bar->addWidget(rBing);
    c1bar->addStretch();
    c1->addLayout(c1bar);
    c1->addWidget(chart1, 1);
    view1->addTab(chartPage1, QStringLiteral("图表显示"));
    PageControl1->addTab(view1, QStringLiteral("商品基本排行"));
    // page 2: category tree beside the ranking
    auto *page2 = new QSplitter(PageControl1);
    auto *treeBox = new QGroupBox(QStringLiteral("商品类别"), page2);
    DBTreeView = new QTreeWidget(treeBox);
    DBTreeView->setHeaderHidden(true);
    (new QVBoxLayout(treeBox))->addWidget(DBTreeView);
    auto *rankBox = new QGroupBox(QStringLiteral("商品排行"), page2);
    cxGrid2 = makeGrid("Q_Xsph2", rankBox);
    (new QVBoxLayout(rankBox))->addWidget(cxGrid2);
    page2->addWidget(treeBox);
    page2->addWidget(rankBox);
    // The splitter treats these as proportions when its width differs from their sum, which leaves
    // the tree about a fifth of the page.
    page2->setSizes({220, 900});
    PageControl1->addTab(page2, QStringLiteral("商品分类排行"));
    // page 3: one goods by customer
    auto *page3 = new QWidget(PageControl1);
    auto *info = new QGroupBox(page3);
    auto *infoLay = new QHBoxLayout(info);
    // Each pair holds a caption and the address of a label member, so the loop both creates the
    // label and stores it in the class. takeGoods fills these labels and morePrintVariables prints
    // them.
    for (auto [caption, label] : {std::pair{QStringLiteral("商品编号："), &gSn}, std::pair{QStringLiteral("商品名称："), &gName},
                                  std::pair{QStringLiteral("单位："), &dwName}, std::pair{QStringLiteral("规格型号："), &ggName}}) {
        *label = new QLabel(info);
        (*label)->setMinimumWidth(100);
        infoLay->addWidget(new QLabel(caption, info));
        infoLay->addWidget(*label);
    }
    infoLay->addStretch();
    view3 = new QTabWidget(page3);
    cxGrid31 = makeGrid("Q_Xsph3", view3);
    cxGrid32 = makeGrid("Q_Xsph4", view3);
    cxGrid33 = makeGrid("Q_Xsph5", view3);
    // The tab order is type, region, customer. btnSearch1Click casts this index to CustomerView
    // and gridInView picks the grid by it, so the three must keep the same order.
    view3->addTab(cxGrid31, QStringLiteral("该商品按客户类型排行"));
    view3->addTab(cxGrid32, QStringLiteral("该商品按客户地区排行"));
    view3->addTab(cxGrid33, QStringLiteral("该商品按客户名称排行"));
    auto *p3 = new QVBoxLayout(page3);
    p3->addWidget(info);
    p3->addWidget(view3, 1);
    PageControl1->addTab(page3, QStringLiteral("商品明细排行"));
    // page 4: customers, table and pie
    view4 = new QTabWidget(PageControl1);
    cxGrid4 = makeGrid("Q_Xsph6", view4);
    view4->addTab(cxGrid4, QStringLiteral("表格显示"));
    auto *chartPage4 = new QWidget(view4);
    comShow4 = new QComboBox(chartPage4);
    comShow4->addItems(kShowChoices);
    chart4 = new QChartView(chartPage4);
    auto *c4 = new QVBoxLayout(chartPage4);
    auto *c4bar = new QHBoxLayout;
    c4bar->addWidget(new QLabel(QStringLiteral("显示内容："), chartPage4));
    c4bar->addWidget(comShow4);
    c4bar->addStretch();
    c4->addLayout(c4bar);
    c4->addWidget(chart4, 1);
    view4->addTab(chartPage4, QStringLiteral("图表显示"));
    PageControl1->addTab(view4, QStringLiteral("商品销售客户排行"));
    // page 5
    cxGrid5 = makeGrid("Q_Xsph7", PageControl1);
    PageControl1->addTab(cxGrid5, QStringLiteral("滞销商品排行"));
    body()->addWidget(PageControl1);

    RzPanel_Goods = new GoodsPickPanel(F_DataModule->query(QStringLiteral("Q_Goods6")), this);
    RzPanel_Goods->attach(tkey, btnGoods);

    // The margin rate lrl is left out on purpose: rates do not add up, and 10% in one row and 30%
    // in another do not make 40% together.
    const QStringList moneySums{"xssl", "xsje", "xslr", "taxje", "je"};
    ListKit::countAndSumFooters(*cxGrid1, QStringLiteral("g_sn"), QStringList{"g_kc"} + moneySums);
    cxGrid1->setFooter(QStringLiteral("g_sn"),
                       [](const ListGrid &g) { return QStringLiteral("品种合计：") + QString::number(g.visibleRowCount()); });
    ListKit::countAndSumFooters(*cxGrid2, QStringLiteral("g_name"), QStringList{"g_kc"} + moneySums);
    cxGrid2->setFooter(QStringLiteral("g_sn"), [](const ListGrid &) { return QStringLiteral("品种合计："); });
    cxGrid2->setFooter(QStringLiteral("g_name"), [](const ListGrid &g) { return QString::number(g.visibleRowCount()); });
    // These two grids have no profit column, so xslr is missing from their sums, unlike in the
    // customer grid below.
    for (ListGrid *g : {cxGrid31, cxGrid32}) {
        ListKit::countAndSumFooters(*g, QStringLiteral("kt_name"), {"xssl", "xsje", "je", "taxje"});
        g->setFooter(QStringLiteral("kt_name"),
                     [](const ListGrid &v) { return QStringLiteral("合计：") + QString::number(v.visibleRowCount()); });
    }
    ListKit::countAndSumFooters(*cxGrid33, QStringLiteral("khname"), moneySums);
    cxGrid33->setFooter(QStringLiteral("khname"),
                        [](const ListGrid &v) { return QStringLiteral("合计：") + QString::number(v.visibleRowCount()); });
    ListKit::countAndSumFooters(*cxGrid4, QStringLiteral("khname"), moneySums);
    cxGrid4->setFooter(QStringLiteral("khname"),
                       [](const ListGrid &v) { return QStringLiteral("合计：") + QString::number(v.visibleRowCount()); });
    ListKit::countAndSumFooters(*cxGrid5, QStringLiteral("g_sn"), {"cgsl", "xssl", "g_kc"});
    cxGrid5->setFooter(QStringLiteral("g_sn"),
                       [](const ListGrid &g) { return QStringLiteral("品种合计：") + QString::number(g.visibleRowCount()); });

    // The signals are connected after the pages are built. A QTabWidget emits currentChanged when
    // its first tab is added, and an earlier connection would run the slots on a half-built
    // window.
    connect(PageControl1, &QTabWidget::currentChanged, this, &TF_Spxsph::enterPage);
    // Opening the chart starts again with bars and the sales amount. The direct call to drawChart1
    // is needed because the combo box emits nothing when it already stands at 0.
    connect(view1, &QTabWidget::currentChanged, this, [this](int i) {
        if (i == 1) {
            rZhu->setChecked(true);
            comShow1->setCurrentIndex(0);
            drawChart1();
        }
    });
    connect(comShow1, &QComboBox::currentIndexChanged, this, &TF_Spxsph::drawChart1);
    for (QRadioButton *r : {rZhu, rBing})
        connect(r, &QRadioButton::clicked, this, &TF_Spxsph::drawChart1);
    // Each customer view has a query of its own, so a change of tab needs a new search and not
    // just a redraw.
    connect(view3, &QTabWidget::currentChanged, this, [this] {
        if (!activating() && !m_entering)
            btnSearch1Click();
    });
    // The pie uses the rows of cxGrid4, which were loaded when the page was entered or last
    // searched, so drawing is enough.
    connect(view4, &QTabWidget::currentChanged, this, [this](int i) {
        if (i == 1)
            drawChart4();
    });
    connect(comShow4, &QComboBox::currentIndexChanged, this, &TF_Spxsph::drawChart4);
    // itemClicked comes only from the mouse, so the setCurrentItem in resetFilters starts no
    // search.
    connect(DBTreeView, &QTreeWidget::itemClicked, this, [this] { btnSearch1Click(); });
    connect(RzPanel_Goods, &GoodsPickPanel::picked, this, &TF_Spxsph::takeGoods);
}

// Runs at every reset, and rankingColumns reads the price rights and the tax setting during the
// call, so the columns follow the values in force at that moment.
void TF_Spxsph::applyColumns()
{
    cxGrid1->setColumns(rankingColumns({{"g_sn", "商品编号"},
                                        {"g_name", "商品名称"},
                                        {"g_kc", "当前库存量", C::Quantity},
                                        {"xssl", "销售数量", C::Quantity},
                                        {"je", "金额", C::Amount},
                                        {"taxje", "税额", C::Amount},
                                        {"xsje", "总销售额", C::Amount},
                                        {"xslr", "毛利", C::Amount},
                                        {"lrl", "毛利率(%)", C::Amount}}));
    cxGrid2->setColumns(rankingColumns({{"g_sn", "商品编号"},
                                        {"g_name", "商品名称"},
                                        {"gc_name", "商品分类"},
                                        {"xssl", "销售数量", C::Quantity},
                                        {"je", "金额", C::Amount},
                                        {"taxje", "税额", C::Amount},
                                        {"xsje", "总销售额", C::Amount},
                                        {"g_kc", "当前库存量", C::Quantity},
                                        {"xslr", "毛利", C::Amount},
                                        {"lrl", "毛利率(%)", C::Amount}}));
    const QVector<StatisticsColumn> zone{{"kt_name", "客户类型"},
                                         {"xssl", "销售数量", C::Quantity},
                                         {"je", "金额", C::Amount},
                                         {"taxje", "税额", C::Amount},
                                         {"xsje", "销售金额", C::Amount}};
    cxGrid31->setColumns(rankingColumns(zone));
    // The copy lets the region grid change its first caption while zone stays as it was. Both
    // grids read the same field kt_name, so only the heading differs.
    QVector<StatisticsColumn> region = zone;
    region[0].caption = QStringLiteral("地区名称");
    cxGrid32->setColumns(rankingColumns(region));
    cxGrid33->setColumns(rankingColumns({{"khname", "客户名称"},
                                         {"xssl", "销售数量", C::Quantity},
                                         {"je", "金额", C::Amount},
                                         {"taxje", "税额", C::Amount},
                                         {"xsje", "销售金额", C::Amount},
                                         {"xslr", "毛利", C::Amount},
                                         {"lrl", "毛利率(%)", C::Amount}}));
    cxGrid4->setColumns(rankingColumns({{"gsn", "商品编号", C::Text, C::Never},
                                        {"gname", "商品名称", C::Text, C::Never},
                                        {"khname", "客户名称"},
                                        {"xssl", "销售数量", C::Quantity},
                                        {"je", "金额", C::Amount},
                                        {"taxje", "税额", C::Amount},
                                        {"xsje", "销售金额", C::Amount},
                                        {"xslr", "销售毛利", C::Amount},
                                        {"lrl", "毛利率(%)", C::Amount}}));
    // No field of this grid falls under the rules of rankingColumns, so it looks the same whatever
    // price rights the user has. printTemplate makes the same exception for this page.
    cxGrid5->setColumns(rankingColumns({{"g_sn", "商品编号"},
                                        {"g_name", "商品名称"},
                                        {"cgsl", "采购数量", C::Quantity},
                                        {"xssl", "销售数量", C::Quantity},
                                        {"g_kc", "当前库存量", C::Quantity},
                                        {"zzbl", "周转比率", C::Amount}}));
}

void TF_Spxsph::resetFilters()
{
    // Must be set before the tabs are moved below. Otherwise the change to Basic could run
    // enterPage in the middle of the reset.
    m_entering = true;
    applyColumns();
    // The button stays enabled for everyone, as the rights are checked page by page in
    // printTemplate.
    btn_Prin->setEnabled(true);
    // Filling the tree anew loses the earlier selection, so the first node is made current and
    // currentFilter has a class to read. An empty tree has no current item, and the class filter
    // then stays empty.
    FillCategoryTree(DBTreeView, true);
    if (DBTreeView->topLevelItemCount())
        DBTreeView->setCurrentItem(DBTreeView->topLevelItem(0));
    // A failed goods list is reported and the reset goes on. If the exception left the method,
    // m_entering would stay true and enterPage would ignore each later change of page.
    try {
        RzPanel_Goods->openList();
    } catch (const DatabaseError &e) {
        Messages::error(DatabaseErrorText(e));
    }
    RzPanel_Goods->hide();
    PageControl1->setCurrentIndex(Basic);
    view1->setCurrentIndex(0);
    // Undoes what enterPage may have changed for another page, since it returns early while
    // m_entering is set.
    setGoodsCaption(QStringLiteral("商品名称："));
    comCk->setHidden(false);
    m_entering = false;
}

statistics::RankingFilter TF_Spxsph::currentFilter() const
{
    statistics::RankingFilter f;
    f.from = startBound();
    f.to = endBound();
    f.goodsText = goodsText();
    const int page = PageControl1->currentIndex();
    // A filter carries either a warehouse or the bound operator, not both. Detail and Customers go
    // by the operator because enterPage hides the warehouse box there.
    if (page == Basic || page == Category || page == Slow)
        f.warehouseSn = warehouseCode();
    else
        f.boundOperator = boundOperator();
    // Only the category page uses the tree. On the others a node that is still selected has no
    // effect on the search.
    if (page == Category && DBTreeView->currentItem())
        f.classSn = DBTreeView->currentItem()->data(0, Qt::UserRole).toString();
    return f;
}

void TF_Spxsph::btnSearch1Click()
{
    const statistics::RankingFilter f = currentFilter();
    const int page = PageControl1->currentIndex();
    Params params;
    QString sql;
    // Basic and Category use the same SQL builder. What separates them is the class in the filter
    // and the grid that receives the rows.
    if (page == Basic || page == Category)
        sql = statistics::goodsRankingSql(f, params);
    else if (page == Detail)
        sql = statistics::goodsByCustomerSql(f, statistics::CustomerView(view3->currentIndex()), params);
    else if (page == Customers)
        sql = statistics::customerRankingSql(f, params);
    else
        sql = statistics::slowMoversSql(f, params);
    // An empty SQL text on this page means there is nothing to run. The goods labels are cleared
    // and the method returns without opening a query.
    if (page == Detail && sql.isEmpty()) {
        for (QLabel *l : {gSn, gName, dwName, ggName})
            l->clear();
        return;
    }
    try {
        gridInView()->query()->setSQL(sql, params);
        gridInView()->query()->open();
    } catch (const DatabaseError &e) {
        // After an error the return skips the drawing, so the charts are not redrawn from a failed
        // search.
        Messages::error(DatabaseErrorText(e));
        return;
    }
    // A chart is redrawn only when it is in view; otherwise the handlers of view1 and view4 draw
    // it when its tab is opened.
    if (page == Basic && view1->currentIndex() == 1)
        drawChart1();
    if (page == Customers && view4->currentIndex() == 1)
        drawChart4();
}

// Prepares the filter bar for the new page and then searches. The first page is the exception: it
// gets its caption and warehouse box back but keeps the date range and the rows it had.
void TF_Spxsph::enterPage(int page)
{
    if (activating() || m_entering)
        return;
    m_entering = true;
    comCk->setHidden(page == Detail || page == Customers);
    setGoodsCaption(page == Detail ? QStringLiteral("商品编号名称：") : QStringLiteral("商品名称："));
    // The other pages start with the current month up to today: on 15 March the range is 1 to 15
    // March, and on the first of a month it is that one day.
    if (page != Basic) {
        const QDate today = Clock::today();
        dateRange->setRange(QDate(today.year(), today.month(), 1), today);
    }
    m_entering = false;
    switch (page) {
    case Category:
    case Slow:
        // Empties the goods field so that text left from another page does not narrow this
        // ranking.
        tkey->clear();
        btnSearch1Click();
        break;
    case Detail:
        view3->setCurrentIndex(0);
        // With a current row in the goods panel the page opens on that goods. An index below 0
        // means there is no row to take. Both branches end in a search, as takeGoods runs one
        // itself.
        if (RzPanel_Goods->grid()->query()->currentIndex() >= 0)
            takeGoods(RzPanel_Goods->grid()->query()->current());
        else
            btnSearch1Click();
        break;
    case Customers:
        tkey->clear();
        view4->setCurrentIndex(0);
        btnSearch1Click();
        break;
    default:
        break;
    }
}

// Called for a pick in the panel and by enterPage. The name goes into the search field on every
// page, the four labels are filled on the detail page only. The fields are set before the search
// because currentFilter reads the goods text, and because an empty result of the SQL builder
// clears the labels again.
void TF_Spxsph::takeGoods(const Row &goods)
{
    tkey->setText(goods.text(QStringLiteral("g_name")));
    if (PageControl1->currentIndex() == Detail) {
        gSn->setText(goods.text(QStringLiteral("g_sn")));
        gName->setText(goods.text(QStringLiteral("g_name")));
        dwName->setText(goods.text(QStringLiteral("dw_name")));
        ggName->setText(goods.text(QStringLiteral("gg_name")));
    }
    btnSearch1Click();
}

// Also runs for each change of the combo box or the radio buttons and uses the loaded rows. Bars
// show values and no legend, a pie shows percentages and a legend, and the axis title is the text
// of the chosen measure.
void TF_Spxsph::drawChart1()
{
    const bool bars = rZhu->isChecked();
    ChartBuilder()
        .kind(bars ? ChartBuilder::Kind::Bars : ChartBuilder::Kind::Pie)
        .marks(bars ? ChartBuilder::Marks::Values : ChartBuilder::Marks::Percent)
        .colourPerPoint(true)
        .legend(!bars)
        .axisTitle(comShow1->currentText())
        .show(chart1, pointsOf(cxGrid1, QStringLiteral("g_name"), chosenField(comShow1)));
}

// This page has no choice between bars and pie; the combo box changes only the field that is
// drawn.
void TF_Spxsph::drawChart4()
{
    ChartBuilder()
        .kind(ChartBuilder::Kind::Pie)
        .marks(ChartBuilder::Marks::Percent)
        .colourPerPoint(true)
        .legend(true)
        .show(chart4, pointsOf(cxGrid4, QStringLiteral("khname"), chosenField(comShow4)));
}

// Must agree with the SQL chosen in btnSearch1Click, which opens its text on the query of this
// grid. A mismatch would put rows under columns with other field names.
ListGrid *TF_Spxsph::gridInView() const
{
    switch (PageControl1->currentIndex()) {
    case Basic:
        return cxGrid1;
    case Category:
        return cxGrid2;
    case Detail:
        return view3->currentIndex() == 0 ? cxGrid31 : view3->currentIndex() == 1 ? cxGrid32 : cxGrid33;
    case Customers:
        return cxGrid4;
    default:
        return cxGrid5;
    }
}

QString TF_Spxsph::printTemplate() const
{
    const int page = PageControl1->currentIndex();
    // prints of the sale figures need both price rights; the slow movers print always
    if (page != Slow && !(RightSeeCost && RightSeeSalePrice))
        return {};
    switch (page) {
    case Basic:
        return QStringLiteral("spxsphjb.fr3");
    case Category:
        return QStringLiteral("spxsphfl.fr3");
    case Detail:
        // The views by type and by region share one template, and morePrintVariables supplies the
        // heading and column name that tell them apart. The view by customer has a template of its
        // own.
        return view3->currentIndex() == 2 ? QStringLiteral("spxsphkh.fr3") : QStringLiteral("spxsphzone.fr3");
    case Customers:
        return QStringLiteral("spxsphkhph.fr3");
    default:
        return QStringLiteral("spxsphzx.fr3");
    }
}

// Each name is that of the page's template without its ending: spxsphkh.fr3 goes with spxsphkh. A
// page added to one of the two methods needs its counterpart in the other. The price rights are
// checked in printTemplate only.
QString TF_Spxsph::printDataset() const
{
    switch (PageControl1->currentIndex()) {
    case Basic:
        return QStringLiteral("spxsphjb");
    case Category:
        return QStringLiteral("spxsphfl");
    case Detail:
        return view3->currentIndex() == 2 ? QStringLiteral("spxsphkh") : QStringLiteral("spxsphzone");
    case Customers:
        return QStringLiteral("spxsphkhph");
    default:
        return QStringLiteral("spxsphzx");
    }
}

QVector<report::ReportVariable> TF_Spxsph::morePrintVariables() const
{
    if (PageControl1->currentIndex() != Detail)
        return {};
    // The values come from the labels and not from the search field, so the print names the goods
    // shown above the grid even if the field has been edited since.
    QVector<report::ReportVariable> v{{QStringLiteral("gSn"), gSn->text()},
                                      {QStringLiteral("gName"), gName->text()},
                                      {QStringLiteral("dwName"), dwName->text()},
                                      {QStringLiteral("ggName"), ggName->text()}};
    // Only the two views that share a template get title and Lanmu; for the third view the list
    // ends with the four goods values.
    if (view3->currentIndex() == 0)
        v += {{QStringLiteral("title"), QStringLiteral("按客户类型统计")}, {QStringLiteral("Lanmu"), QStringLiteral("客户类型")}};
    else if (view3->currentIndex() == 1)
        v += {{QStringLiteral("title"), QStringLiteral("按所属地区统计")}, {QStringLiteral("Lanmu"), QStringLiteral("所属地区")}};
    return v;
}
