// The counter-sale ranking.
#include "statistics/TF_Posxs_Ph.h"

#include "common/SystemParams.h"
#include "frame/CashierCombo.h"
#include "frame/ChartBuilder.h"
#include "frame/DateRange.h"
#include "frame/ListPrint.h"
#include "platform/Clock.h"
#include "statistics/PosReportKit.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QtCharts/QChartView>

// Ranks counter sales by goods, cashier or category on three tabs that share one Page structure
// and one set of routines. buildPage() creates the table and chart of a Page, search() fills its
// grid and drawChart() plots the rows that grid holds. The Ranking value in a Page selects its
// columns, query name and filter, while the tab index selects the Page, so tab order and Page
// order must agree. The goods page borrows the frame's period and text box, and the other two have
// date bars of their own.
TF_Posxs_Ph *F_Posxs_Ph = nullptr;

namespace {

using C = StatisticsColumn;

// The code field must stay first, because buildPage() takes the first column as the one its footer
// starts from. The numeric fields after it are the same for all three rankings, which lets
// drawChart() use one field list.
QVector<StatisticsColumn> rankingColumns(const char *codeField, const char *codeCaption, const char *nameField,
                                         const char *nameCaption)
{
    return {{QString::fromUtf8(codeField), QString::fromUtf8(codeCaption)},
            {QString::fromUtf8(nameField), QString::fromUtf8(nameCaption)},
            {"sl", "销售数量", C::Quantity},
            {"zje", "总销售额", C::Amount, C::SeeSalePrice},
            {"lr", "毛利", C::Amount, C::SeeSalePrice},
            {"lrl", "毛利率(%)", C::Amount, C::SeeSalePrice}};
}

// The profit and its rate need the cost right as well.
QVector<QueryModel::Column> columnsWithProfitRight(const QVector<StatisticsColumn> &columns)
{
    // columnsOf() runs first and the loop then overrides the visibility of two columns. With
    // RightSeeSalePrice set but RightSeeCost not set, "lr" and "lrl" are hidden while "zje" keeps
    // what columnsOf() gave it.
    QVector<QueryModel::Column> out = poskit::columnsOf(columns, {QStringLiteral("lrl")});
    for (QueryModel::Column &c : out)
        if (c.field == QLatin1String("lr") || c.field == QLatin1String("lrl"))
            c.visible = RightSeeSalePrice && RightSeeCost;
    return out;
}

const QVector<StatisticsColumn> &columnsOf(posreports::Ranking by)
{
    // The lists are static, so the returned reference stays valid and each is built once. They
    // hold no outcome of a rights check; columnsWithProfitRight() applies the rights whenever the
    // columns are set.
    static const QVector<StatisticsColumn> goods = rankingColumns("g_sn", "商品编号", "gname", "商品名称");
    static const QVector<StatisticsColumn> cashiers = rankingColumns("a_sn", "操作员编号", "a_name", "操作员姓名");
    static const QVector<StatisticsColumn> categories = rankingColumns("gc_sn", "类别编号", "gcname", "类别名称");
    return by == posreports::Ranking::Goods ? goods : by == posreports::Ranking::Cashiers ? cashiers : categories;
}

StatisticsDescription description()
{
    StatisticsDescription d;
    d.caption = QStringLiteral("POS 销售排行");
    d.goodsCaption.clear();
    d.warehouse = false;
    return d;
}

} // namespace

TF_Posxs_Ph::TF_Posxs_Ph(QWidget *parent) : StatisticsWindow(description(), parent)
{
    F_Posxs_Ph = this;
    // Sets the ranking and the label field and leaves the pointers null. This has to come before
    // buildPage(), which reads the ranking to choose the query name and the columns.
    goods = {posreports::Ranking::Goods, QStringLiteral("gname")};
    cashiers = {posreports::Ranking::Cashiers, QStringLiteral("a_name")};
    categories = {posreports::Ranking::Categories, QStringLiteral("gcname")};
    pages = new QTabWidget(this);

    // Goods: the frame's period and goods text.
    tKey = tkey;
    ListKit::limitTyping(tKey, 32);
    // Takes both widgets out of the frame's layout without deleting them, so they can be placed in
    // the filter row of the goods page.
    filterBar()->removeWidget(dateRange);
    filterBar()->removeWidget(tkey);
    goods.dates = dateRange;
    auto *goodsFilters = new QWidget(this);
    auto *gf = new QHBoxLayout(goodsFilters);
    gf->setContentsMargins(0, 0, 0, 0);
    gf->addWidget(dateRange);
    gf->addWidget(new QLabel(QStringLiteral("商品名称："), goodsFilters));
    gf->addWidget(tKey, 1);
    tKey->setHidden(false);
    // buildPage() appends a tab, so the order of its three calls gives goods index 0, cashiers 1
    // and categories 2. pageInView(), printTemplate() and the tab handler depend on these numbers.
    buildPage(goods, QStringLiteral("商品销售排行"), goodsFilters);

    cashiers.dates = new DateRangeBar(QStringLiteral("统计日期："), this);
    comAdmin = new QComboBox(this);
    comAdmin->setMinimumWidth(110);
    auto *cashierFilters = new QWidget(this);
    auto *cf = new QHBoxLayout(cashierFilters);
    cf->setContentsMargins(0, 0, 0, 0);
    cf->addWidget(cashiers.dates);
    cf->addWidget(new QLabel(QStringLiteral("收银员名称："), cashierFilters));
    cf->addWidget(comAdmin);
    cf->addStretch();
    buildPage(cashiers, QStringLiteral("收银员销售排行"), cashierFilters);

    categories.dates = new DateRangeBar(QStringLiteral("统计日期："), this);
    tsplb = new QLineEdit(this);
    tsplb->setReadOnly(true);
    tsplb->setMaximumWidth(160);
    // The box is read-only and serves as a button: eventFilter() catches the mouse press and opens
    // the category panel below it.
    tsplb->installEventFilter(this);
    auto *categoryFilters = new QWidget(this);
    auto *kf = new QHBoxLayout(categoryFilters);
    kf->setContentsMargins(0, 0, 0, 0);
    kf->addWidget(categories.dates);
    kf->addWidget(new QLabel(QStringLiteral("类别名称："), categoryFilters));
    kf->addWidget(tsplb);
    kf->addStretch();
    buildPage(categories, QStringLiteral("商品类别销售排行"), categoryFilters);

    body()->addWidget(pages, 1);
    body()->addWidget(new QLabel(QStringLiteral("说明：查询显示的总金额不包括优惠金额"), this));
    RzPanel_GClass = new CategoryPickPanel(this);
    RzPanel_GClass->resize(260, 360);
    // The code is stored before the search because search() filters by m_categorySn, not by the
    // name shown in the box.
    connect(RzPanel_GClass, &CategoryPickPanel::picked, this, [this] {
        m_categorySn = RzPanel_GClass->currentSn();
        tsplb->setText(RzPanel_GClass->currentName());
        search(categories);
    });

    for (Page *p : {&goods, &cashiers, &categories}) {
        // "最近一月" ranks finished days: it ends yesterday.
        p->dates->lastMonthEndsYesterday = true;
        // The goods page uses the frame's own bar, so it is left out here. The lambda keeps a
        // pointer to a member Page, which lives as long as the window.
        if (p->dates != dateRange)
            connect(p->dates, &DateRangeBar::presetChosen, this, [this, p] { search(*p); });
    }
    // Pages 2 and 3 start afresh each time they are shown; page 1 keeps what it shows.
    connect(pages, &QTabWidget::currentChanged, this, [this](int index) {
        if (activating() || index == 0)
            return;
        Page &p = index == 1 ? cashiers : categories;
        // The reset goes first so that the search uses the fresh period. It covers the dates, the
        // chart choices and the table view; the chosen cashier or category stays as it was.
        resetPage(p);
        search(p);
    });
}

// Fills in everything of a Page except its dates, ranking and label field, which the constructor
// sets. The filter row is built by the caller because it differs from page to page.
void TF_Posxs_Ph::buildPage(Page &p, const QString &caption, QWidget *filters)
{
    p.widget = new QWidget(pages);
    p.views = new QTabWidget(p.widget);
    const QString query = p.by == posreports::Ranking::Goods      ? QStringLiteral("Q_Posxsph1")
                          : p.by == posreports::Ranking::Cashiers ? QStringLiteral("Q_Posxsph2")
                                                                  : QStringLiteral("Q_Posxsph3");
    p.grid = poskit::grid(query, p.views);
    p.views->addTab(p.grid, QStringLiteral("表格显示"));
    auto *chartPage = new QWidget(p.views);
    p.rBar = new QRadioButton(QStringLiteral("柱状显示"), chartPage);
    p.rPie = new QRadioButton(QStringLiteral("饼状显示"), chartPage);
    p.comContent = new QComboBox(chartPage);
    p.comContent->addItems({QStringLiteral("总销售额"), QStringLiteral("销售数量"), QStringLiteral("销售毛利"),
                            QStringLiteral("销售毛利率")});
    p.chart = new QChartView(chartPage);
    p.chart->setRenderHint(QPainter::Antialiasing);
    auto *choices = new QHBoxLayout;
    choices->addWidget(p.rBar);
    choices->addWidget(p.rPie);
    choices->addWidget(new QLabel(QStringLiteral("显示内容："), chartPage));
    choices->addWidget(p.comContent);
    choices->addStretch();
    auto *chartLay = new QVBoxLayout(chartPage);
    chartLay->addLayout(choices);
    chartLay->addWidget(p.chart, 1);
    p.views->addTab(chartPage, QStringLiteral("图形显示"));
    auto *lay = new QVBoxLayout(p.widget);
    lay->addWidget(filters);
    lay->addWidget(p.views, 1);
    pages->addTab(p.widget, caption);

    const QString code = columnsOf(p.by).first().field;
    p.grid->setColumns(columnsWithProfitRight(columnsOf(p.by)));
    // Quantity, amount and profit get totals. The rate "lrl" gets none, since percentages of
    // single rows do not add up.
    poskit::footers(*p.grid, code, {QStringLiteral("sl"), QStringLiteral("zje"), QStringLiteral("lr")});

    // The lambda outlives this call, and capturing p itself by value would copy the whole Page. A
    // pointer to the member keeps it working on the live one.
    Page *page = &p;
    const auto redraw = [this, page] {
        if (!activating())
            drawChart(*page);
    };
    connect(p.views, &QTabWidget::currentChanged, this, [redraw](int index) {
        if (index == 1)
            redraw();
    });
    // clicked comes from the user and not from setChecked(), so resetPage() can select the bar
    // chart without a redraw from here.
    connect(p.rBar, &QRadioButton::clicked, this, redraw);
    connect(p.rPie, &QRadioButton::clicked, this, redraw);
    // Unlike clicked, this signal also fires when code changes the index. Outside activation
    // resetPage() can therefore redraw the old rows once before the new search replaces them.
    connect(p.comContent, &QComboBox::currentIndexChanged, this, redraw);
}

bool TF_Posxs_Ph::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == tsplb && event->type() == QEvent::MouseButtonPress) {
        RzPanel_GClass->showBelow(tsplb);
        // Returning true ends the press here, so the line edit does not handle it as well. Other
        // events go on to the base class.
        return true;
    }
    return StatisticsWindow::eventFilter(watched, event);
}

void TF_Posxs_Ph::resetPage(Page &p)
{
    const QDate today = Clock::today();
    p.dates->setRange(QDate(today.year(), today.month(), 1), today);
    p.comContent->setCurrentIndex(0);
    p.rBar->setChecked(true);
    p.views->setCurrentIndex(0);
}

void TF_Posxs_Ph::resetFilters()
{
    RzPanel_GClass->hide();
    FillCashierCombo(comAdmin);
    // If this changes the tab, the handler sees index 0 and returns, so no search starts.
    pages->setCurrentIndex(0);
    // Only the goods page is reset here; the tab handler resets the other two when they are shown.
    resetPage(goods);
    RzPanel_GClass->reload();
    // Read after reload(), so the stored code and the name in the box both describe the panel's
    // current entry.
    m_categorySn = RzPanel_GClass->currentSn();
    tsplb->setText(RzPanel_GClass->currentName());
    applyColumns();
}

void TF_Posxs_Ph::applyColumns()
{
    for (Page *p : {&goods, &cashiers, &categories})
        p->grid->setColumns(columnsWithProfitRight(columnsOf(p->by)));
}

const TF_Posxs_Ph::Page &TF_Posxs_Ph::pageInView() const
{
    const int i = pages->currentIndex();
    // An index other than 1 or 2, including -1 for no tab, falls back to goods, so a valid Page is
    // always returned.
    return i == 1 ? cashiers : i == 2 ? categories : goods;
}

// Reuses the const overload so that the index mapping exists once. Removing const is legal because
// this overload is called on a non-const window.
TF_Posxs_Ph::Page &TF_Posxs_Ph::pageInView() { return const_cast<Page &>(std::as_const(*this).pageInView()); }

void TF_Posxs_Ph::btnSearch1Click()
{
    if (activating())
        return;
    search(pageInView());
}

void TF_Posxs_Ph::search(Page &p)
{
    posreports::PosFilter f = poskit::periodFilter(p.dates);
    // One filter field is set according to the ranking, so a choice made on another tab does not
    // affect this query.
    if (p.by == posreports::Ranking::Goods)
        f.key = goodsText();
    else if (p.by == posreports::Ranking::Cashiers)
        f.cashier = ChosenCashier(comAdmin);
    else
        f.categorySn = m_categorySn;
    Params params;
    const QString sql = posreports::rankingSql(p.by, f, params);
    poskit::open(p.grid, sql, params);
    // Redraws even when the table is in view, which keeps the chart in step with the rows just
    // loaded.
    drawChart(p);
}

void TF_Posxs_Ph::drawChart(Page &p)
{
    const Rows &rows = p.grid->query()->rows();
    if (rows.isEmpty())
        return;
    // The order must match the entries of comContent. Index 2, for example, is "销售毛利" there and
    // "lr" here.
    static const char *values[] = {"zje", "sl", "lr", "lrl"};
    // An empty selection gives -1, which is raised to 0 so that the array is not read out of
    // bounds.
    const int content = std::max(0, p.comContent->currentIndex());
    QVector<ChartPoint> points;
    for (const Row &r : rows)
        points.append({r.text(p.labelField), r.num(QLatin1String(values[content]))});
    const bool pie = p.rPie->isChecked();
    // A pie needs the legend to name its slices, while bars have their labels on the axis. Content
    // 1 is the quantity and uses QtyDecimals; the money values and the rate use 2.
    ChartBuilder()
        .kind(pie ? ChartBuilder::Kind::Pie : ChartBuilder::Kind::Bars)
        .marks(ChartBuilder::Marks::Values)
        .colourPerPoint(true)
        .legend(pie)
        .axisTitle(p.comContent->currentText())
        .decimals(content == 1 ? QtyDecimals : 2)
        .show(p.chart, points);
}

ListGrid *TF_Posxs_Ph::gridInView() const { return pageInView().grid; }

QString TF_Posxs_Ph::printTemplate() const
{
    const int i = pages->currentIndex();
    return i == 1 ? QStringLiteral("posxsph2.fr3") : i == 2 ? QStringLiteral("posxsph3.fr3")
                                                            : QStringLiteral("posxsph1.fr3");
}

void TF_Posxs_Ph::btn_PrinClick()
{
    // The page prints its own period.
    const ListGrid *grid = gridInView();
    // An empty grid or a disabled print button ends the call before any printing starts.
    if (!btn_Prin->isEnabled() || grid->visibleRowCount() == 0)
        return;
    const Page &p = pageInView();
    const QString fmt = QStringLiteral("yyyy-MM-dd");
    ListKit::printList(*grid, printTemplate(), printDataset(),
                       {{QStringLiteral("date1"), p.dates->dateFrom->date().toString(fmt)},
                        {QStringLiteral("date2"), p.dates->dateTo->date().toString(fmt)}},
                       this);
}
