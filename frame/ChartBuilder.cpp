// Building the charts of the query and statistics windows.
#include "frame/ChartBuilder.h"

#include <QtCharts/QBarCategoryAxis>
#include <QtCharts/QBarSet>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>
#include <QtCharts/QLineSeries>
#include <QtCharts/QPieSeries>
#include <QtCharts/QStackedBarSeries>
#include <QtCharts/QValueAxis>
#include <QPen>
#include <algorithm>
#include <cmath>

// Each setter assigns and then, through the comma operator, yields the builder itself, so calls
// can be chained. Nothing is drawn until build() reads the settings.
ChartBuilder &ChartBuilder::kind(Kind k) { return m_kind = k, *this; }
ChartBuilder &ChartBuilder::marks(Marks m) { return m_marks = m, *this; }
ChartBuilder &ChartBuilder::colourPerPoint(bool on) { return m_colourPerPoint = on, *this; }
ChartBuilder &ChartBuilder::legend(bool shown) { return m_legend = shown, *this; }
ChartBuilder &ChartBuilder::axisTitle(const QString &title) { return m_axisTitle = title, *this; }
ChartBuilder &ChartBuilder::title(const QString &title) { return m_title = title, *this; }
// The number is forced into 0 to 8: 12 becomes 8 and -1 becomes 0.
ChartBuilder &ChartBuilder::decimals(int n) { return m_decimals = std::clamp(n, 0, 8), *this; }
// A negative width becomes 0, which build() takes as "leave the series' pen alone".
ChartBuilder &ChartBuilder::lineWidth(int width) { return m_lineWidth = std::max(0, width), *this; }

QColor ChartBuilder::colourOf(int index)
{
    static const QColor palette[] = {QColor(0x41, 0x69, 0xe1), QColor(0xdc, 0x14, 0x3c), QColor(0x2e, 0x8b, 0x57),
                                     QColor(0xff, 0x8c, 0x00), QColor(0x8a, 0x2b, 0xe2), QColor(0x00, 0x8b, 0x8b),
                                     QColor(0xb8, 0x86, 0x0b), QColor(0xc7, 0x15, 0x85), QColor(0x55, 0x6b, 0x2f),
                                     QColor(0x46, 0x82, 0xb4)};
    const int n = int(std::size(palette));
    // The double remainder keeps negative indexes inside the table of ten: 12 gives 2, and -1
    // gives (-1 + 10) % 10 = 9.
    return palette[((index % n) + n) % n];
}

QString ChartBuilder::markOf(double value, double total) const
{
    // A percent mark has two decimals whatever decimals() was set to: 25 of a total of 200 gives
    // "12.50%". A total of 0 gives "0.00%" instead of a division by zero.
    if (m_marks == Marks::Percent)
        return QString::number(total == 0 ? 0.0 : value * 100 / total, 'f', 2) + QLatin1Char('%');
    return QString::number(value, 'f', m_decimals);
}

namespace {

// The value axis from the lowest to the highest value, 0 always inside.
QValueAxis *valueAxis(const QVector<ChartPoint> &points, const QString &title)
{
    // Both ends start at 0, so the base line stays in range when the values are all positive or
    // all negative.
    double low = 0, high = 0;
    for (const ChartPoint &p : points) {
        low = std::min(low, p.value);
        high = std::max(high, p.value);
    }
    // The ends are equal only when there are no points or all of them are 0; the axis then runs
    // from 0 to 1, since a range of no height cannot be drawn.
    if (low == high)
        high = low + 1;
    auto *axis = new QValueAxis;
    // A tenth of the span is added above the highest value as room for marks: -50 to 150 becomes
    // -50 to 170. applyNiceNumbers then rounds these ends, so the range has to be set before it.
    axis->setRange(low, high + (high - low) * 0.1);
    axis->setTitleText(title);
    axis->applyNiceNumbers();
    return axis;
}

} // namespace

// One pass collects the total and the labels, then the branch for the kind adds its series and
// axes. The chart owns whatever is added to it, so deleting the chart frees them too.
QChart *ChartBuilder::build(const QVector<ChartPoint> &points) const
{
    auto *chart = new QChart;
    chart->setTitle(m_title);
    chart->setAnimationOptions(QChart::NoAnimation);
    double total = 0;
    QStringList labels;
    for (const ChartPoint &p : points) {
        // The total must be complete before the pie branch, whose percent marks divide by it.
        total += p.value;
        labels << p.label;
    }
    const bool marked = m_marks != Marks::None;
    if (m_kind == Kind::Pie) {
        auto *series = new QPieSeries;
        for (int i = 0; i < points.size(); ++i) {
            QPieSlice *slice = series->append(points[i].label, points[i].value);
            if (m_colourPerPoint)
                slice->setBrush(colourOf(i));
            if (marked) {
                // The mark is joined to the label, as in "A 12.50%", because a slice has a single
                // text.
                slice->setLabel(points[i].label + QLatin1Char(' ') + markOf(points[i].value, total));
                slice->setLabelVisible(true);
            }
        }
        chart->addSeries(series);
    } else if (m_kind == Kind::Line) {
        auto *series = new QLineSeries;
        // The index serves as x, so points stand at 0, 1, 2 in the order given.
        for (int i = 0; i < points.size(); ++i)
            series->append(i, points[i].value);
        series->setPointsVisible(true);
        if (m_lineWidth > 0) {
            QPen pen = series->pen();
            pen.setWidth(m_lineWidth);
            series->setPen(pen);
        }
        if (m_colourPerPoint)
            for (int i = 0; i < points.size(); ++i)
                series->setPointConfiguration(i, QXYSeries::PointConfiguration::Color, colourOf(i));
        if (marked) {
            series->setPointLabelsVisible(true);
            series->setPointLabelsFormat(QStringLiteral("@yPoint"));
            // Without this the labels of points near the edge of the plot would be cut off.
            series->setPointLabelsClipping(false);
        }
        chart->addSeries(series);
        auto *x = new QValueAxis;
        // Half a unit on either side puts each point in the middle of its category: three points
        // give -0.5 to 2.5, split into three parts centred on 0, 1 and 2. With no points the range
        // is still -0.5 to 0.5, not an empty one.
        x->setRange(-0.5, std::max<qsizetype>(points.size(), 1) - 0.5);
        x->setTickCount(std::max<int>(2, int(points.size()) + 1));
        x->setLabelsVisible(false);
        x->setGridLineVisible(false);
        // This axis only shows the labels below the plot; the series is placed by the hidden
        // numeric axis x.
        auto *categories = new QBarCategoryAxis;
        categories->append(labels);
        chart->addAxis(categories, Qt::AlignBottom);
        chart->addAxis(x, Qt::AlignTop);
        x->hide();
        QValueAxis *y = valueAxis(points, m_axisTitle);
        chart->addAxis(y, Qt::AlignLeft);
        // Attaching works only once both the series and the axis belong to the chart, hence after
        // addSeries and addAxis.
        series->attachAxis(x);
        series->attachAxis(y);
    } else {
        // One set per point, stacked: every bar stands alone in its category and has its own colour.
        auto *series = new QStackedBarSeries;
        const int n = int(points.size());
        for (int i = 0; i < (m_colourPerPoint ? n : std::min(n, 1)); ++i) {
            auto *set = new QBarSet(m_colourPerPoint ? points[i].label : m_axisTitle);
            // With a colour per point, set i holds its own value and 0 elsewhere: points 5 and 8
            // give the sets (5, 0) and (0, 8), which stack to bars of 5 and 8. Otherwise a single
            // set holds every value, and no points give no set.
            for (int j = 0; j < n; ++j)
                *set << (!m_colourPerPoint || j == i ? points[j].value : 0.0);
            set->setColor(colourOf(i));
            set->setLabelColor(Qt::black);
            series->append(set);
        }
        if (marked) {
            series->setLabelsVisible(true);
            series->setLabelsPosition(QAbstractBarSeries::LabelsOutsideEnd);
            // Qt's default of six significant digits would turn larger amounts into exponent
            // notation.
            series->setLabelsPrecision(12);
        }
        chart->addSeries(series);
        auto *categories = new QBarCategoryAxis;
        categories->append(labels);
        chart->addAxis(categories, Qt::AlignBottom);
        series->attachAxis(categories);
        QValueAxis *y = valueAxis(points, m_axisTitle);
        chart->addAxis(y, Qt::AlignLeft);
        series->attachAxis(y);
    }
    chart->legend()->setVisible(m_legend);
    return chart;
}

void ChartBuilder::show(QChartView *view, const QVector<ChartPoint> &points) const
{
    // setChart hands ownership of the previous chart back to the caller, so it is deleted here,
    // after the view has let go of it.
    QChart *old = view->chart();
    view->setChart(build(points));
    delete old;
}
