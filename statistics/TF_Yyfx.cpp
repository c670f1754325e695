// The business analysis window.
#include "statistics/TF_Yyfx.h"

#include "common/Ledger.h"
#include "common/Rights.h"
#include "common/Session.h"
#include "common/SystemParams.h"
#include "database/DataModule.h"
#include "database/ErrorText.h"
#include "frame/ChartBuilder.h"
#include "frame/DateRange.h"
#include "frame/ListWindow.h"
#include "frame/MonthRange.h"
#include "platform/Clock.h"
#include "platform/Messages.h"
#include "platform/Report.h"
#include "platform/WindowRegistry.h"
#include "statistics/BusinessReports.h"

#include <QChartView>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTime>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QVBoxLayout>

// Gathers business figures into a tabbed window: one tab fills labels from a map of values, the
// other two load SQL results into a grid that can also be drawn as bars. The current index of
// PageControl1 is the state the rest depends on: it picks the filters, the query, the grid, the
// chart and the print template. Changing tab runs enterPage, which sets a default period and
// starts btnSearch1Click. That search ends in drawChart, which reads the rows back from the query
// of the grid in view. The constructor has to create the labels and grids before a search or
// resetFilters can use them.
TF_Yyfx *F_Yyfx = nullptr;

namespace {

using C = StatisticsColumn;

// A free function, because its result is passed to the base class constructor, when no member of
// the window exists yet.
StatisticsDescription description()
{
    StatisticsDescription d;
    d.caption = QStringLiteral("营业分析");
    d.searchCaption = QStringLiteral("统计(F2)");
    d.periodCaption = QStringLiteral("统计时间：");
    d.goodsCaption.clear();
    d.allWarehousesUnderBinding = false;
    return d;
}

// The values are the tab indexes, so they must follow the order in which the constructor adds the
// tabs.
enum Page { Summary, Daily, Monthly };

// The summary's sections: the title and its labels (name, caption).
struct Section {
    // Also a key: openLink looks the clicked title up in linkTable, so both tables must spell it
    // exactly alike.
    const char16_t *title;
    // The name is the key in `labels`. It must equal the key businessSummary returns for the
    // figure, and it becomes the variable name in the printed report.
    std::vector<std::pair<const char *, const char16_t *>> values;
};
const std::vector<Section> &sections()
{
    // The order here is the order on screen, since the constructor places the boxes one after
    // another, two to a row.
    static const std::vector<Section> s{
        {u"采购情况",
         {{"cgds", u"采购单数："}, {"cgsl", u"采购数量："}, {"cgje", u"采购金额："}, {"cgthds", u"退货单数："},
          {"cgthsl", u"退货数量："}, {"cgthje", u"退货金额："}, {"cgzsl", u"合计 总数量："}, {"cgzje", u"总金额："}}},
        {u"销售情况",
         {{"xsds", u"销售单数："}, {"xssl", u"销售数量："}, {"xsje", u"销售金额："}, {"xsthds", u"退货单数："},
          {"xsthsl", u"退货数量："}, {"xsthje", u"退货金额："}, {"xszsl", u"合计 总数量："}, {"xszje", u"总金额："}}},
        {u"库存调拨情况", {{"djzs", u"单据总数："}, {"dczl", u"调出总量："}, {"drzl", u"调入总量："}}},
        {u"报损报溢情况",
         {{"bsds", u"报损单数："}, {"bssl", u"报损数量："}, {"bsje", u"报损金额："}, {"byds", u"报溢单数："},
          {"bysl", u"报溢数量："}, {"byje", u"报溢金额："}}},
        {u"库存状况", {{"kczl", u"库存总量："}, {"kczj", u"库存总价："}}},
        {u"付款收款情况",
         {{"ghsds", u"向供货商付款单数："}, {"yfghs", u"应付供货商："}, {"sfghs", u"实付供货商："},
          {"khds", u"向客户收款单数："}, {"yskh", u"应收客户："}, {"sskh", u"实收客户："}}},
        {u"财务分析", {{"xscb", u"销售成本："}, {"xslr", u"销售毛利："}, {"xsmll", u"销售毛利率："}}}};
    return s;
}

// The window a section title opens, and the main-window rights that open it.
struct Link {
    // Compared with the button's text in openLink; a section title without an entry here would
    // open nothing.
    const char16_t *title;
    const char *window;
    // Each pair holds the two arguments of one HasRight call.
    std::vector<std::pair<const char *, int>> rights; // any of them
    // The text handed to showRefusal when none of the rights is held.
    const char16_t *function;
};
const std::vector<Link> &linkTable()
{
    static const std::vector<Link> l{
        {u"采购情况", "Spcgtj", {{"tjgl", 2}}, u"商品采购统计！"},
        {u"销售情况", "Spxstj", {{"tjgl", 5}}, u"商品销售统计！"},
        {u"库存调拨情况", "Kcdb", {{"kcgl", 1}, {"kcgl", 8}, {"kcgl", 12}}, u"库存调拨！"},
        {u"报损报溢情况", "Bsby", {{"kcgl", 3}, {"kcgl", 10}, {"kcgl", 14}}, u"库存报损报溢！"},
        {u"库存状况", "Kccx", {{"tjgl", 7}}, u"库存变动查询！"},
        {u"付款收款情况", "Cwbb", {{"rcgl", 9}}, u"财务报表！"},
        {u"财务分析", "Spxsph", {{"tjgl", 10}}, u"商品销售排行！"}};
    return l;
}

// The position carries the meaning: drawChart takes index 1 as quantity, 2 as profit and anything
// else as the sales total. Reordering the texts needs the same change there.
const QStringList kShowChoices{"销售金额", "销售数量", "销售毛利"};

QString weekday(const QDate &d)
{
    // Sunday stands first because Qt numbers Monday 1 to Sunday 7: 7 % 7 gives 0 for Sunday, while
    // Wednesday stays 3.
    static const QStringList names{"星期日", "星期一", "星期二", "星期三", "星期四", "星期五", "星期六"};
    return names.at(d.dayOfWeek() % 7);
}

} // namespace

TF_Yyfx::TF_Yyfx(QWidget *parent) : StatisticsWindow(description(), parent)
{
    F_Yyfx = this;
    setObjectName(QStringLiteral("F_Yyfx"));
    btnToday = new QPushButton(QStringLiteral("今日统计(F3)"), this);
    // Otherwise Enter pressed elsewhere in a dialog could trigger this button.
    btnToday->setAutoDefault(false);
    buttonBar()->insertWidget(1, btnToday);
    months = new MonthRangeBar(QStringLiteral("统计月份："), this);
    // Takes the place of the date range on the monthly page only; enterPage swaps the two.
    months->hide();
    filterBar()->insertWidget(1, months);
    auto *warehouseLabel = new QLabel(QStringLiteral("仓库："), this);
    // enterPage finds the label by this name and uses the result directly, so the name must be the
    // same in both places.
    warehouseLabel->setObjectName(QStringLiteral("warehouseLabel"));
    // Inserting at the combo box's own index pushes the box one place on, which leaves the caption
    // right in front of it.
    filterBar()->insertWidget(filterBar()->indexOf(comCk), warehouseLabel);
    filterBar()->addStretch(1);

    PageControl1 = new QTabWidget(this);
    // summary
    auto *summary = new QGroupBox(QStringLiteral("营业分析"), PageControl1);
    auto *grid = new QGridLayout(summary);
    auto *head = new QHBoxLayout;
    // The heading values join the same map as the figures, so btn_PrinClick can pass all of them
    // to the report in one loop.
    for (const char *name : {"date1", "date2", "date3", "week"}) {
        auto *l = new QLabel(summary);
        l->setObjectName(QString::fromLatin1(name));
        labels.insert(QString::fromLatin1(name), l);
    }
    head->addWidget(new QLabel(QStringLiteral("统计时间："), summary));
    head->addWidget(labels.value(QStringLiteral("date1")));
    head->addWidget(new QLabel(QStringLiteral("至"), summary));
    head->addWidget(labels.value(QStringLiteral("date2")));
    head->addSpacing(20);
    head->addWidget(new QLabel(QStringLiteral("当前时间："), summary));
    head->addWidget(labels.value(QStringLiteral("date3")));
    head->addWidget(labels.value(QStringLiteral("week")));
    head->addStretch();
    grid->addLayout(head, 0, 0, 1, 2);
    int at = 0;
    for (const Section &s : sections()) {
        auto *box = new QGroupBox(summary);
        auto *lay = new QGridLayout(box);
        const QString title = QString::fromUtf16(s.title);
        auto *link = new QPushButton(title, box);
        link->setFlat(true);
        link->setAutoDefault(false);
        link->setCursor(Qt::PointingHandCursor);
        link->setStyleSheet(QStringLiteral("color: #0000c0; font-weight: bold; text-decoration: underline; text-align: left"));
        // The title is captured by value, as the loop's variable is gone by the time of the click.
        connect(link, &QPushButton::clicked, this, [this, title] { openLink(title); });
        links.insert(title, link);
        lay->addWidget(link, 0, 0, 1, 6);
        int k = 0;
        for (const auto &[name, caption] : s.values) {
            auto *value = new QLabel(box);
            value->setObjectName(QString::fromLatin1(name));
            value->setStyleSheet(QStringLiteral("color: #c00000"));
            value->setMinimumWidth(90);
            labels.insert(QString::fromLatin1(name), value);
            // Three caption and value pairs share a row, below the title in row 0. The fifth value
            // (k = 4) gets row 2, with its caption in column 2 and its text in column 3.
            lay->addWidget(new QLabel(QString::fromUtf16(caption), box), 1 + k / 3, (k % 3) * 2);
            lay->addWidget(value, 1 + k / 3, (k % 3) * 2 + 1);
            ++k;
        }
        // Row 0 holds the heading, so the fourth section (at = 3) lands in row 2, column 1.
        grid->addWidget(box, 1 + at / 2, at % 2);
        ++at;
    }
    // rowCount() is the index just after the last used row. Stretching that empty row keeps the
    // boxes together at the top.
    grid->setRowStretch(grid->rowCount(), 1);
    PageControl1->addTab(summary, QStringLiteral("综合分析"));

    // Builds one table-and-chart page. The widgets are returned through references to the member
    // pointers, so each call fills its own set of members.
    const auto seriesPage = [this](const char *query, const QString &caption, const QString &showCaption,
                                   ListGrid *&g, QChartView *&chart, QRadioButton *&table, QRadioButton *&graph,
                                   QComboBox *&show) {
        auto *page = new QWidget(PageControl1);
        table = new QRadioButton(QStringLiteral("表格显示"), page);
        graph = new QRadioButton(QStringLiteral("图表显示"), page);
        // Matches the stack, which starts on its first widget, the grid. The two buttons exclude
        // each other because they share a parent.
        table->setChecked(true);
        show = new QComboBox(page);
        show->addItems(kShowChoices);
        auto *bar = new QHBoxLayout;
        bar->addWidget(table);
        bar->addWidget(graph);
        bar->addSpacing(20);
        bar->addWidget(new QLabel(showCaption, page));
        bar->addWidget(show);
        bar->addStretch();
        auto *stack = new QStackedWidget(page);
        g = new ListGrid(F_DataModule->query(QLatin1String(query)), stack);
        chart = new QChartView(stack);
        // showView relies on this order, grid at 0 and chart at 1, and on the stack being the
        // grid's parent.
        stack->addWidget(g);
        stack->addWidget(chart);
        auto *lay = new QVBoxLayout(page);
        lay->addLayout(bar);
        lay->addWidget(stack, 1);
        PageControl1->addTab(page, caption);
        connect(table, &QRadioButton::clicked, this, &TF_Yyfx::showView);
        connect(graph, &QRadioButton::clicked, this, &TF_Yyfx::showView);
        // Connected after the choices were added, so filling the box does not call drawChart on a
        // half-built page.
        connect(show, &QComboBox::currentIndexChanged, this, &TF_Yyfx::drawChart);
        ListKit::offerExportMenu(*g, this);
    };
    seriesPage("Q_Yyfx1", QStringLiteral("按日分析"), QStringLiteral("显示内容："), cxGrid1, chart1, rTable1, rChart1,
               comShow1);
    seriesPage("Q_Yyfx2", QStringLiteral("按月分析"), QStringLiteral("统计内容："), cxGrid2, chart2, rTable2, rChart2,
               comShow2);
    body()->addWidget(PageControl1);

    // The profit rate lrl is left out, since percentages of single days do not add up to a
    // meaningful total.
    const QStringList dailySums{"cgsl", "cgje", "cgtaxje", "cgzje", "xssl", "xsje", "xstaxje", "xszje", "xscb", "xslr"};
    ListKit::countAndSumFooters(*cxGrid1, QStringLiteral("gl_kdrq"), dailySums);
    const QStringList monthlySums{"cgsl", "cgje3", "cgtaxje3", "cgje", "xssl", "xsje3", "xstaxje3", "xsje", "xscb", "xslr"};
    ListKit::countAndSumFooters(*cxGrid2, QStringLiteral("js_rq"), monthlySums);
    // The stock column shows the number of visible rows instead of a sum: goods still held a month
    // later would be counted again. For the same reason sl and zje are not in monthlySums.
    cxGrid2->setFooter(QStringLiteral("sl"), [](const ListGrid &g) { return QString::number(g.visibleRowCount()); });

    connect(btnToday, &QPushButton::clicked, this, &TF_Yyfx::btnTodayClick);
    // Connected last, because adding the first tab already emits currentChanged and would run
    // enterPage during construction.
    connect(PageControl1, &QTabWidget::currentChanged, this, &TF_Yyfx::enterPage);
}

void TF_Yyfx::resetFilters()
{
    const QDate today = Clock::today();
    dateRange->setRange(today, today);
    // Emits currentChanged only if another tab was open, so the filters of the summary are also
    // set by hand below.
    PageControl1->setCurrentIndex(Summary);
    comCk->show();
    dateRange->show();
    months->hide();
    const bool cost = RightSeeCost;
    const bool tax = IsTrue(TaxOn);
    QVector<QueryModel::Column> daily = StatisticsColumns({{"gl_kdrq", "日期"},
                                                           {"cgsl", "采购数量", C::Quantity},
                                                           {"cgje", "采购金额", C::Amount},
                                                           {"cgtaxje", "采购税额", C::Amount},
                                                           {"cgzje", "采购总金额", C::Amount},
                                                           {"xssl", "销售数量", C::Quantity},
                                                           {"xsje", "销售金额", C::Amount},
                                                           {"xstaxje", "销售税额", C::Amount},
                                                           {"xszje", "销售总金额", C::Amount},
                                                           {"xscb", "销售成本", C::Amount},
                                                           {"xslr", "销售毛利", C::Amount},
                                                           {"lrl", "毛利率(%)", C::Amount}});
    for (QueryModel::Column &c : daily) {
        // Profit figures and the purchase total depend on the cost right; the net purchase amount
        // also needs tax to be on, as without tax only the total column is wanted. With cost but
        // no tax, purchases show cgzje and not cgje. Fields in none of the branches keep the
        // visibility StatisticsColumns gave them.
        if (QStringList{"xscb", "xslr", "lrl", "cgzje"}.contains(c.field))
            c.visible = cost;
        else if (QStringList{"cgje", "cgtaxje", "xstaxje"}.contains(c.field))
            c.visible = tax && cost;
        else if (c.field == QLatin1String("xsje"))
            c.visible = tax;
    }
    cxGrid1->setColumns(daily);
    // Some names mean something else than on the daily page: here cgje and xsje are the totals,
    // and cgje3 and xsje3 the amounts before tax. The daily query calls its totals cgzje and
    // xszje, so the two column lists and their rules cannot be shared.
    QVector<QueryModel::Column> monthly = StatisticsColumns({{"js_rq", "统计月份"},
                                                             {"sl", "库存数量", C::Quantity},
                                                             {"zje", "库存总金额", C::Amount},
                                                             {"cgsl", "采购数量", C::Quantity},
                                                             {"cgje3", "采购金额", C::Amount},
                                                             {"cgtaxje3", "采购税额", C::Amount},
                                                             {"cgje", "采购总金额", C::Amount},
                                                             {"xssl", "销售数量", C::Quantity},
                                                             {"xsje3", "销售金额", C::Amount},
                                                             {"xstaxje3", "销售税额", C::Amount},
                                                             {"xsje", "销售总金额", C::Amount},
                                                             {"xscb", "销售成本", C::Amount},
                                                             {"xslr", "销售毛利", C::Amount},
                                                             {"lrl", "毛利率(%)", C::Amount}});
    for (QueryModel::Column &c : monthly) {
        if (QStringList{"xscb", "xslr", "lrl", "zje", "cgje"}.contains(c.field))
            c.visible = cost;
        else if (c.field == QLatin1String("cgje3"))
            c.visible = tax && cost;
        else if (QStringList{"cgtaxje3", "xsje3", "xstaxje3"}.contains(c.field))
            c.visible = tax;
    }
    cxGrid2->setColumns(monthly);
    btn_Prin->setEnabled(true);
}

// Runs on each change of tab. It first arranges the filter bar, and only then, for the two series
// pages, resets the period and searches.
void TF_Yyfx::enterPage(int page)
{
    comCk->setVisible(page == Summary);
    findChild<QLabel *>(QStringLiteral("warehouseLabel"))->setVisible(page == Summary);
    dateRange->setVisible(page != Monthly);
    months->setVisible(page == Monthly);
    // Export works on a grid, and the summary has only labels.
    btn_Export->setEnabled(page != Summary);
    btnToday->setVisible(page == Summary);
    // While the window is being activated only the filters are arranged, without a query. Going
    // back to the summary does not search either: its labels keep the last result until the user
    // asks again.
    if (activating() || page == Summary)
        return;
    const QDate today = Clock::today();
    if (page == Daily) {
        // From the first of the month up to today: on 17 May this is 1 May to 17 May.
        dateRange->setRange(QDate(today.year(), today.month(), 1), today);
        rTable1->setChecked(true);
    } else {
        months->setRange(today.year(), 1, today.year(), 12);
        rTable2->setChecked(true);
    }
    // setChecked does not emit clicked, so the stack has to be turned back to the table here.
    showView();
    btnSearch1Click();
}

void TF_Yyfx::btnTodayClick()
{
    const QDate today = Clock::today();
    dateRange->setRange(today, today);
    btnSearch1Click();
}

// Reads the period and filters for the tab in view and loads its data. The summary is written
// straight into labels; the other pages run their SQL through the query behind the grid and then
// refresh the chart.
void TF_Yyfx::btnSearch1Click()
{
    const int page = PageControl1->currentIndex();
    try {
        if (page == Summary) {
            const QMap<QString, QString> values =
                statistics::businessSummary(MainDb(), startBound(), endBound(), warehouseCode());
            // A returned key without a label is skipped, and a label whose key is not returned
            // keeps its former text.
            for (auto it = values.cbegin(); it != values.cend(); ++it)
                if (QLabel *l = labels.value(it.key()))
                    l->setText(it.value());
            // Without the right the values are still written and only their labels hidden, so code
            // that reads the texts has to check the right itself.
            const bool cost = RightSeeCost;
            for (const char *name : {"xscb", "xslr", "xsmll"})
                labels.value(QString::fromLatin1(name))->setVisible(cost);
            // Copied at the time of the search, so the heading still describes the figures after
            // the user changes the filter.
            labels.value(QStringLiteral("date1"))->setText(tdate1->date().toString(QStringLiteral("yyyy-MM-dd")));
            labels.value(QStringLiteral("date2"))->setText(tdate2->date().toString(QStringLiteral("yyyy-MM-dd")));
            labels.value(QStringLiteral("date3"))->setText(
                QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
            labels.value(QStringLiteral("week"))->setText(weekday(Clock::today()));
            return;
        }
        Params params;
        QString sql;
        if (page == Daily) {
            sql = statistics::businessDailySql(startBound(), endBound(), params);
        } else {
            statistics::MonthFilter f;
            f.fromMonth = months->startMonth();
            f.toMonth = months->endMonth();
            f.fromDate = months->startDate();
            f.beforeDate = months->endExclusiveDate();
            f.boundOperator = boundOperator();
            // The month snapshots that postings only marked are set before they are read.
            SettleStockSnapshots(MainDb());
            sql = statistics::monthlyStockSql(f, params);
        }
        // The builder appended the parameters in the order of its placeholders, so the SQL and its
        // list must be passed on together and unchanged.
        gridInView()->query()->setSQL(sql, params);
        gridInView()->query()->open();
    } catch (const DatabaseError &e) {
        // Leaving here skips drawChart, so a chart on screen stays as it was when the query fails.
        Messages::error(DatabaseErrorText(e));
        return;
    }
    drawChart();
}

void TF_Yyfx::showView()
{
    const int page = PageControl1->currentIndex();
    if (page == Summary)
        return;
    ListGrid *g = page == Daily ? cxGrid1 : cxGrid2;
    // No member is kept for the stack; it is reached as the parent the constructor gave the grid.
    auto *stack = qobject_cast<QStackedWidget *>(g->parentWidget());
    const bool chart = (page == Daily ? rChart1 : rChart2)->isChecked();
    stack->setCurrentIndex(chart ? 1 : 0);
    drawChart();
}

// Draws from the rows already loaded, without a new query. It returns at once unless the chart is
// chosen, so it can be called after any search, switch or change of field.
void TF_Yyfx::drawChart()
{
    const int page = PageControl1->currentIndex();
    if (page == Summary || !(page == Daily ? rChart1 : rChart2)->isChecked())
        return;
    const QComboBox *show = page == Daily ? comShow1 : comShow2;
    // Index 0, or no selection, falls through to the sales total, which is xszje per day but xsje
    // per month.
    const QString field = show->currentIndex() == 1   ? QStringLiteral("xssl")
                          : show->currentIndex() == 2 ? QStringLiteral("xslr")
                          : page == Daily             ? QStringLiteral("xszje")
                                                      : QStringLiteral("xsje");
    const QString label = page == Daily ? QStringLiteral("gl_kdrq") : QStringLiteral("js_rq");
    QVector<ChartPoint> points;
    for (const Row &r : gridInView()->query()->rows())
        points.append({r.text(label), r.num(field)});
    ChartBuilder()
        .kind(ChartBuilder::Kind::Bars)
        .marks(ChartBuilder::Marks::Values)
        .colourPerPoint(true)
        .legend(false)
        .axisTitle(show->currentText())
        .show(page == Daily ? chart1 : chart2, points);
}

// Looks up the title, checks the rights and then blocks until the opened window closes. The result
// is also false for an unknown title or a window that is not registered.
bool TF_Yyfx::openLink(const QString &caption)
{
    for (const Link &l : linkTable()) {
        if (QString::fromUtf16(l.title) != caption)
            continue;
        bool allowed = false;
        // One right is enough: the transfer window opens with kcgl 1, 8 or 12.
        for (const auto &[group, index] : l.rights)
            allowed = allowed || HasRight(QString::fromLatin1(group), index);
        if (!allowed) {
            WindowRegistry::showRefusal(QString::fromUtf16(l.function));
            return false;
        }
        const QString window = QString::fromLatin1(l.window);
        // Tested before CallerFlag or a window title is changed, so this exit has nothing to
        // restore.
        if (!WindowRegistry::hasWindow(window))
            return false;
        // These two windows are opened with CallerFlag set. The flag is global and must hold only
        // while the modal window is open.
        const bool flagged = window == QLatin1String("Kcdb") || window == QLatin1String("Bsby");
        if (flagged)
            CallerFlag = QStringLiteral("yyfx");
        // the stock query is kept by the registry: its own caption comes back afterwards
        QWidget *query = window == QLatin1String("Kccx") ? WindowRegistry::instance(window, this) : nullptr;
        // Hides the parameter of the same name from here on: this one is the window's own title,
        // kept to be put back.
        const QString caption = query ? query->windowTitle() : QString();
        if (query)
            query->setWindowTitle(QStringLiteral("库存商品变动查询"));
        WindowRegistry::showModal(window, this);
        if (query)
            query->setWindowTitle(caption);
        if (flagged)
            CallerFlag.clear();
        return true;
    }
    return false;
}

// The summary has no grid and gets the daily one, so callers that need the right rows must rule
// that page out first.
ListGrid *TF_Yyfx::gridInView() const { return PageControl1->currentIndex() == Monthly ? cxGrid2 : cxGrid1; }

QString TF_Yyfx::printTemplate() const
{
    switch (PageControl1->currentIndex()) {
    case Daily:
        return QStringLiteral("yyfxar.fr3");
    case Monthly:
        return QStringLiteral("yyfxay.fr3");
    default:
        return QStringLiteral("yyfxzh.fr3");
    }
}

QVector<report::ReportVariable> TF_Yyfx::morePrintVariables() const
{
    // The monthly period comes from the month bar and not from the date range, so its bounds are
    // supplied separately.
    if (PageControl1->currentIndex() == Monthly)
        return {{QStringLiteral("date1"), months->startText()}, {QStringLiteral("date2"), months->endText()}};
    return {};
}

void TF_Yyfx::btn_PrinClick()
{
    // The two series pages print their grid's data through the base class.
    if (PageControl1->currentIndex() != Summary) {
        StatisticsWindow::btn_PrinClick();
        return;
    }
    // the summary prints its labels
    report::Report report;
    if (!report.loadFromFile(printTemplate())) {
        report.checkLoaded();
        return;
    }
    for (auto it = labels.cbegin(); it != labels.cend(); ++it) {
        // The label may hold a cost figure that is merely hidden on screen, so without the right
        // an empty text is printed. The variable is still set, and the template finds every name
        // it may use.
        const bool costValue = it.key() == QLatin1String("xscb") || it.key() == QLatin1String("xslr")
                               || it.key() == QLatin1String("xsmll");
        report.setVariable(it.key(), costValue && !RightSeeCost ? QString() : it.value()->text());
    }
    report.setVariable(QStringLiteral("aName"), CurAdminName);
    report.showPreview(this);
}

void TF_Yyfx::keyPressEvent(QKeyEvent *event)
{
    // Limited to the summary, like the button itself, which is hidden on the other pages; there F3
    // goes to the base class.
    if (event->key() == Qt::Key_F3 && PageControl1->currentIndex() == Summary) {
        btnTodayClick();
        return;
    }
    StatisticsWindow::keyPressEvent(event);
}
