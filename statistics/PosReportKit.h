// What the counter-sale report windows share: a grid on a shared query with its columns,
// opening a statement on it (a database error shown, the grid left empty), the filter of a
// date pair and the binding, and a page of filters above a grid.
#pragma once
#include "frame/ListWindow.h"
#include "frame/StatisticsWindow.h"
#include "statistics/PosReports.h"

class DateRangeBar;
class QBoxLayout;

namespace poskit {

// A column shown with two decimals whatever the settings say (the journal's fixed money display).
StatisticsColumn fixedMoney(const char *field, const char *caption,
                            StatisticsColumn::Right right = StatisticsColumn::Anyone);
// The grid columns: fixed money columns keep two decimals, the others as the settings give them.
QVector<QueryModel::Column> columnsOf(const QVector<StatisticsColumn> &columns, const QStringList &fixedFields = {});

// A grid over the data module's shared query.
ListGrid *grid(const QString &query, QWidget *parent);
// Runs the statement on the grid's query; false (the error shown, the query closed) on a database error.
bool open(ListGrid *grid, const QString &sql, const Params &params);
// The bounds of the date pair (the whole last day) and the operator's binding.
posreports::PosFilter periodFilter(const DateRangeBar *dates);
// "记录数：" (or another label) with the count under the count field, sums under the sum fields.
void footers(ListGrid &grid, const QString &countField, const QStringList &sumFields,
             const QString &countLabel = QStringLiteral("记录数："));
// Applies the window's font size (UiFontSize) to the widget.
void applyFontSize(QWidget *w);

} // namespace poskit
