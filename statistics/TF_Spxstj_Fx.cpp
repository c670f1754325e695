// The single-goods analysis of the sales statistics.
#include "statistics/TF_Spxstj_Fx.h"

#include "common/SystemParams.h"
#include "database/DataModule.h"
#include "database/ErrorText.h"
#include "frame/ChartBuilder.h"
#include "platform/Clock.h"
#include "platform/Messages.h"
#include "statistics/SalesStatistics.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QtCharts/QChartView>

// Shows one goods' sales as a table of totals for the year, the month and the day, and as a line
// chart of quantities over a chosen span. FormActivate fills the table once per activation and
// then starts the chart by day. showDaily and showMonthly each swap the input panel, set a default
// span and call runChart, which reads the span back from the widgets. The radio buttons thus carry
// the mode: runChart looks only at rbDay, so it must be in its right state before the call.
// Database errors are reported to the user and leave the form open.
TF_Spxstj_Fx::TF_Spxstj_Fx(const QString &goodsSn, const QString &goodsName, QWidget *parent)
    : MasterDialog(parent), m_goods(goodsSn)
{
    setObjectName(QStringLiteral("F_Spxstj_Fx"));
    setWindowTitle(QStringLiteral("单品分析"));
    spmc = new QLabel(goodsName, this);
    auto *btnExit = makeButton(QStringLiteral("退出"), [this] { reject(); });
    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("商品名称："), this));
    top->addWidget(spmc, 1);
    top->addWidget(btnExit);

    pages = new QTabWidget(this);
    cxGrid1 = new QTableWidget(0, 4, this);
    cxGrid1->setHorizontalHeaderLabels(
        {QStringLiteral("分析项目"), QStringLiteral("全年合计"), QStringLiteral("当月合计"), QStringLiteral("当日合计")});
    cxGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    cxGrid1->verticalHeader()->hide();
    cxGrid1->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    pages->addTab(cxGrid1, QStringLiteral("表格显示"));

    auto *chartPage = new QWidget(this);
    // Both radio buttons have chartPage as their parent, which makes them exclude each other;
    // checking one unchecks the other without further code.
    rbDay = new QRadioButton(QStringLiteral("按日分析"), chartPage);
    rbMonth = new QRadioButton(QStringLiteral("按月分析"), chartPage);
    panelDay = new QWidget(chartPage);
    date1 = new QDateEdit(panelDay);
    date2 = new QDateEdit(panelDay);
    for (QDateEdit *d : {date1, date2}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    }
    auto *dayBar = new QHBoxLayout(panelDay);
    dayBar->setContentsMargins(0, 0, 0, 0);
    dayBar->addWidget(new QLabel(QStringLiteral("查询日期："), panelDay));
    dayBar->addWidget(date1);
    dayBar->addWidget(new QLabel(QStringLiteral("至"), panelDay));
    dayBar->addWidget(date2);
    auto *searchDay = new QPushButton(QStringLiteral("查询"), panelDay);
    dayBar->addWidget(searchDay);
    panelMonth = new QWidget(chartPage);
    // Makes a year box for 4 digits and a month box for any other count. The validator refuses a
    // typed month above 12, and the length limit keeps the text at two characters, so both "3" and
    // "03" can be entered.
    const auto box = [this](int digits) {
        auto *e = new QLineEdit(panelMonth);
        e->setValidator(new QIntValidator(0, digits == 4 ? 9999 : 12, e));
        e->setMaxLength(digits);
        e->setMaximumWidth(digits == 4 ? 60 : 36);
        return e;
    };
    year1 = box(4);
    month1 = box(2);
    year2 = box(4);
    month2 = box(2);
    auto *monthBar = new QHBoxLayout(panelMonth);
    monthBar->setContentsMargins(0, 0, 0, 0);
    monthBar->addWidget(new QLabel(QStringLiteral("统计月份："), panelMonth));
    for (auto [edit, unit] : {std::pair{year1, "年"}, std::pair{month1, "月"}}) {
        monthBar->addWidget(edit);
        monthBar->addWidget(new QLabel(QString::fromUtf8(unit), panelMonth));
    }
    monthBar->addWidget(new QLabel(QStringLiteral("至"), panelMonth));
    for (auto [edit, unit] : {std::pair{year2, "年"}, std::pair{month2, "月"}}) {
        monthBar->addWidget(edit);
        monthBar->addWidget(new QLabel(QString::fromUtf8(unit), panelMonth));
    }
    auto *searchMonth = new QPushButton(QStringLiteral("查询"), panelMonth);
    monthBar->addWidget(searchMonth);
    chart = new QChartView(chartPage);
    chart->setRenderHint(QPainter::Antialiasing);
    auto *bar = new QHBoxLayout;
    bar->addWidget(rbDay);
    bar->addWidget(rbMonth);
    bar->addWidget(panelDay);
    bar->addWidget(panelMonth);
    bar->addStretch();
    auto *chartLay = new QVBoxLayout(chartPage);
    chartLay->addLayout(bar);
    chartLay->addWidget(chart, 1);
    pages->addTab(chartPage, QStringLiteral("图表显示"));

    auto *lay = new QVBoxLayout(this);
    lay->addLayout(top);
    lay->addWidget(pages, 1);
    resize(760, 520);

    // Bringing either page into view starts the chart over by day.
    connect(pages, &QTabWidget::currentChanged, this, [this] { showDaily(); });
    // clicked fires on the user's click but not on setChecked(), so showDaily can check rbDay
    // itself without being called again through this connection.
    connect(rbDay, &QRadioButton::clicked, this, &TF_Spxstj_Fx::showDaily);
    connect(rbMonth, &QRadioButton::clicked, this, &TF_Spxstj_Fx::showMonthly);
    connect(searchDay, &QPushButton::clicked, this, &TF_Spxstj_Fx::runChart);
    connect(searchMonth, &QPushButton::clicked, this, &TF_Spxstj_Fx::runChart);
}

void TF_Spxstj_Fx::FormActivate()
{
    applyFontSize();
    // Declared outside the try block so that a failed analysis leaves it empty: the table is then
    // cleared to zero rows and the form goes on to the chart.
    QVector<salesstats::AnalysisRow> rows;
    try {
        rows = salesstats::shownAnalysisRows(salesstats::analyseGoods(MainDb(), m_goods, Clock::today()));
    } catch (const DatabaseError &e) {
        Messages::error(DatabaseErrorText(e));
    }
    cxGrid1->setRowCount(int(rows.size()));
    for (int i = 0; i < rows.size(); ++i) {
        const salesstats::AnalysisRow &r = rows.at(i);
        // The table owns its items and deletes the old one when a cell is set again, so repeated
        // activation needs no clean-up.
        cxGrid1->setItem(i, 0, new QTableWidgetItem(r.label));
        int c = 1;
        // The order year, month, day must match the header labels set in the constructor; c runs
        // through columns 1 to 3, after the label in column 0.
        for (double v : {r.year, r.month, r.day}) {
            auto *item = new QTableWidgetItem(QString::number(v, 'f', 2));
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            cxGrid1->setItem(i, c++, item);
        }
    }
    pages->setCurrentIndex(0);
    // Needed although a page change also calls showDaily: when the first page is already in view,
    // setCurrentIndex(0) emits no signal and the chart would not be drawn.
    showDaily();
}

void TF_Spxstj_Fx::showDaily()
{
    panelDay->show();
    panelMonth->hide();
    const QDate today = Clock::today();
    // The default span runs from the first of the current month to today, for example 2024-05-01
    // to 2024-05-17 when today is 2024-05-17.
    date1->setDate(QDate(today.year(), today.month(), 1));
    date2->setDate(today);
    // Must come before runChart(), which would otherwise build the monthly query if rbMonth was
    // still checked from earlier.
    rbDay->setChecked(true);
    runChart();
}

// Sets January to December of the current year and draws at once. It does not check rbMonth
// itself: it runs from that button's click, when the button is already checked. A call from
// elsewhere would have to check it first, or runChart would take the daily branch.
void TF_Spxstj_Fx::showMonthly()
{
    panelDay->hide();
    panelMonth->show();
    const QString year = QString::number(Clock::today().year());
    year1->setText(year);
    year2->setText(year);
    month1->setText(QStringLiteral("01"));
    month2->setText(QStringLiteral("12"));
    runChart();
}

void TF_Spxstj_Fx::runChart()
{
    const bool daily = rbDay->isChecked();
    Params params;
    QString sql;
    if (daily) {
        const QString fmt = QStringLiteral("yyyy-MM-dd");
        // The end date gets the last second of its day, so an end of 2024-05-17 becomes
        // "2024-05-17 23:59:59" and documents made during that day still count.
        sql = salesstats::dailyQuantitiesSql(m_goods, date1->date().toString(fmt),
                                             date2->date().toString(fmt) + QStringLiteral(" 23:59:59"), params);
    } else {
        // A month typed as "3" means "03".
        const auto month = [](QLineEdit *y, QLineEdit *m) {
            // Gives year and month as one text, for example "2024" and "3" as "2024-03". The
            // padding keeps the month at two digits.
            return y->text().trimmed() + QLatin1Char('-') + m->text().trimmed().rightJustified(2, QLatin1Char('0'));
        };
        sql = salesstats::monthlyQuantitiesSql(m_goods, month(year1, month1), month(year2, month2), params);
    }
    // Filled completely before the chart is touched. If the query fails, the method returns early
    // and the chart drawn before stays in view.
    QVector<ChartPoint> points;
    try {
        for (const Row &r : MainDb().query(sql, params))
            points << ChartPoint{r.text(QStringLiteral("kdrq")), r.num(QStringLiteral("sl"))};
    } catch (const DatabaseError &e) {
        Messages::error(DatabaseErrorText(e));
        return;
    }
    ChartBuilder()
        .kind(ChartBuilder::Kind::Line)
        .marks(ChartBuilder::Marks::Values)
        .colourPerPoint(true)
        .legend(false)
        .lineWidth(2)
        .decimals(QtyDecimals)
        .title(daily ? QStringLiteral("按日分析") : QStringLiteral("按月分析"))
        .show(chart, points);
}
