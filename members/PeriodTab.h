// A history tab of the member windows: "查询时间：" with its preset menu, "会员卡号或姓名：",
// the tab's own buttons after them and its grid below; a preset runs the tab's query.
#pragma once
#include <QWidget>
#include <functional>

class DateRangeBar;
class ListGrid;
class QHBoxLayout;
class QLineEdit;
class SharedQuery;

struct PeriodTab {
    QWidget *tab = nullptr;
    DateRangeBar *dates = nullptr;
    QLineEdit *key = nullptr;
    ListGrid *grid = nullptr;
    QHBoxLayout *row = nullptr; // the search row, for the tab's buttons
};

PeriodTab makePeriodTab(QWidget *parent, SharedQuery *query, const std::function<void()> &run);
