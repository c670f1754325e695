// The stock cost statistics window.
#include "statistics/TF_Kccb.h"

#include "common/Ledger.h"
#include "common/Rights.h"
#include "common/SystemParams.h"
#include "database/DataModule.h"
#include "database/ErrorText.h"
#include "frame/ChartBuilder.h"
#include "frame/DateRange.h"
#include "frame/ListWindow.h"
#include "frame/MonthRange.h"
#include "platform/Clock.h"
#include "platform/Messages.h"

#include <QChartView>
#include <QComboBox>
#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

// Shows stock quantity and value month by month beside purchases and sales, as a table or as a bar
// chart. The month bar and the warehouse combo feed currentFilter, and btnSearch1Click wraps the
// resulting statement, settles the snapshots and opens the query of cxGrid1. The chart is drawn
// from those same rows, but only while its tab is in front. Changing the tab therefore searches
// again, which is what brings the chart up to date. Which columns appear is decided in
// resetFilters from the cost right and the tax setting.
TF_Kccb *F_Kccb = nullptr;

namespace {

using C = StatisticsColumn;

StatisticsDescription description()
{
    StatisticsDescription d;
    d.caption = QStringLiteral("库存成本统计");
    d.goodsCaption.clear();
    d.allWarehousesUnderBinding = false;
    return d;
}

} // namespace

TF_Kccb::TF_Kccb(QWidget *parent) : StatisticsWindow(description(), parent)
{
    F_Kccb = this;
    setObjectName(QStringLiteral("F_Kccb"));
    // The day range of the base class gives way to the month bar, from which currentFilter takes
    // both months and dates.
    dateRange->hide();
    months = new MonthRangeBar(QStringLiteral("统计月份："), this);
    filterBar()->insertWidget(0, months);
    // The position is looked up after the month bar went in, so that the label lands directly
    // before the combo.
    filterBar()->insertWidget(filterBar()->indexOf(comCk), new QLabel(QStringLiteral("仓库名称："), this));
    filterBar()->addStretch(1);
    cxPage = new QTabWidget(this);
    cxGrid1 = new ListGrid(F_DataModule->query(QStringLiteral("Q_Kcjs")), cxPage);
    DBChart_Kccbtj = new QChartView(cxPage);
    cxPage->addTab(cxGrid1, QStringLiteral("表格显示"));
    cxPage->addTab(DBChart_Kccbtj, QStringLiteral("图形显示"));
    body()->addWidget(cxPage);
    // The stock columns sl and zje are left out of the sums: they are month-end states, and adding
    // several months would count the same stock repeatedly.
    ListKit::countAndSumFooters(*cxGrid1, QStringLiteral("ckname"),
                                {"cgsl", "cgje", "xssl", "xsje", "xslr", "cgje3", "cgtaxje3", "xsje3", "xstaxje3"});
    cxGrid1->setFooter(QStringLiteral("js_rq"), [](const ListGrid &) { return QStringLiteral("记录数："); });
    cxGrid1->setFooter(QStringLiteral("ckname"), [](const ListGrid &g) { return QString::number(g.visibleRowCount()); });
    // Connected after the tabs are added, because adding the first tab already changes the current
    // page and would start a search during construction. The activating test does the same for
    // changes made while the window is being activated.
    connect(cxPage, &QTabWidget::currentChanged, this, [this] {
        if (!activating())
            btnSearch1Click();
    });
}

void TF_Kccb::resetFilters()
{
    const int year = Clock::today().year();
    // Starts with the whole current year, January to December.
    months->setRange(year, 1, year, 12);
    cxPage->setCurrentIndex(0);
    const bool cost = HasRight(QStringLiteral("qtcz"), 7);
    const bool tax = IsTrue(TaxOn);
    QVector<QueryModel::Column> columns = StatisticsColumns({{"js_rq", "结算月份"},
                                                             {"ckname", "仓库名称"},
                                                             {"sl", "库存数量", C::Quantity},
                                                             {"zje", "库存总成本", C::Amount},
                                                             {"cgsl", "进货数量", C::Quantity},
                                                             {"cgje3", "进货金额", C::Amount},
                                                             {"cgtaxje3", "进货税额", C::Amount},
                                                             {"cgje", "进货总金额", C::Amount},
                                                             {"xssl", "销售数量", C::Quantity},
                                                             {"xsje3", "销售金额", C::Amount},
                                                             {"xstaxje3", "销售税额", C::Amount},
                                                             {"xsje", "销售总金额", C::Amount},
                                                             {"xslr", "销售毛利", C::Amount},
                                                             {"zcb", "销售成本", C::Amount, C::Never}});
    // Purchase columns and the margin need the cost right, the tax split needs the tax setting,
    // and the split of purchases needs both. With the right but without tax, cgje shows and cgje3
    // does not; with tax but without the right, xsje3 shows and cgje3 does not. Fields named in
    // none of the lists, such as xsje, keep the visibility they came with.
    for (QueryModel::Column &c : columns) {
        if (QStringList{"zje", "cgsl", "cgje", "xslr"}.contains(c.field))
            c.visible = cost;
        if (QStringList{"cgje3", "cgtaxje3"}.contains(c.field))
            c.visible = tax && cost;
        if (QStringList{"xsje3", "xstaxje3"}.contains(c.field))
            c.visible = tax;
    }
    cxGrid1->setColumns(columns);
    // Printing follows the cost right, as the cost columns do.
    btn_Prin->setEnabled(cost);
}

statistics::MonthFilter TF_Kccb::currentFilter() const
{
    statistics::MonthFilter f;
    f.fromMonth = months->startMonth();
    f.toMonth = months->endMonth();
    f.fromDate = months->startDate();
    f.beforeDate = months->endExclusiveDate();
    f.warehouseSn = warehouseCode();
    return f;
}

void TF_Kccb::btnSearch1Click()
{
    Params params;
    const QString sql = QStringLiteral("select m.*, ? as ckname from (") + statistics::monthlyStockSql(currentFilter(), params)
                        + QStringLiteral(") m");
    // The placeholder for ckname stands before those of the inner statement, so its value must
    // come first. It is put in front once the builder has filled in the others: inner values a and
    // b become name, a, b.
    params.prepend(comCk->currentText());
    try {
        // The month snapshots that postings only marked are set before they are read.
        SettleStockSnapshots(MainDb());
        cxGrid1->query()->setSQL(sql, params);
        cxGrid1->query()->open();
    } catch (const DatabaseError &e) {
        Messages::error(DatabaseErrorText(e));
        // Leaves an earlier chart as it was, since there are no new rows to draw.
        return;
    }
    // Index 1 is the chart tab. With the table in front the drawing is skipped, and the later
    // change of tab searches again and draws it.
    if (cxPage->currentIndex() != 1)
        return;
    QVector<ChartPoint> points;
    // One bar per result row, labelled with its month and as high as the stock value.
    for (const Row &r : cxGrid1->query()->rows())
        points.append({r.text(QStringLiteral("js_rq")), r.num(QStringLiteral("zje"))});
    ChartBuilder()
        .kind(ChartBuilder::Kind::Bars)
        .marks(ChartBuilder::Marks::Values)
        .colourPerPoint(true)
        .legend(false)
        .title(QStringLiteral("库存成本统计"))
        .axisTitle(comCk->currentText() + QStringLiteral("库存成本"))
        .show(DBChart_Kccbtj, points);
}

QVector<report::ReportVariable> TF_Kccb::morePrintVariables() const
{
    // The period comes from the month bar as it stands when printing, not from the last search.
    return {{QStringLiteral("date1"), months->startText()},
            {QStringLiteral("date2"), months->endText()},
            {QStringLiteral("printTime"), QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))}};
}
