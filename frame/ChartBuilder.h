// The charts of the query and statistics windows, on Qt Charts: one series over labelled
// points drawn as bars, a pie or a line, with value or percent marks, one colour per point,
// the legend shown or hidden and the value axis titled. Every chart window builds here.
#pragma once
#include <QColor>
#include <QString>
#include <QVector>

class QChart;
class QChartView;

struct ChartPoint {
    QString label;
    double value = 0;
};

class ChartBuilder {
public:
    enum class Kind { Bars, Pie, Line };
    enum class Marks { None, Values, Percent };

    ChartBuilder &kind(Kind k);
    ChartBuilder &marks(Marks m);
    ChartBuilder &colourPerPoint(bool on);
    ChartBuilder &legend(bool shown);
    ChartBuilder &axisTitle(const QString &title);
    ChartBuilder &title(const QString &title);
    ChartBuilder &decimals(int n);
    // The pen width of a line chart (0: the chart's own).
    ChartBuilder &lineWidth(int width);

    // A chart of the points; the caller owns it.
    QChart *build(const QVector<ChartPoint> &points) const;
    // Shows a chart of the points in the view, which takes it over (the one before goes).
    void show(QChartView *view, const QVector<ChartPoint> &points) const;

    // The colour of the point at the index (a fixed palette, repeated).
    static QColor colourOf(int index);
    // The mark of a point: its value, or its share of the total in percent.
    QString markOf(double value, double total) const;

private:
    Kind m_kind = Kind::Bars;
    Marks m_marks = Marks::None;
    bool m_colourPerPoint = false;
    bool m_legend = false;
    QString m_axisTitle, m_title;
    int m_decimals = 2;
    int m_lineWidth = 0;
};
