// The commission grids of the salesperson statistics and of the counter-sale commissions:
// their columns in the decimals in force, with the footers of counts and sums.
#pragma once
#include "database/SharedQuery.h"
#include "statistics/Commission.h"

#include <QStringList>

class ListGrid;

// The columns, those among hidden not shown and those among costly only with RightSeeCost.
QVector<QueryModel::Column> CommissionGridColumns(const QVector<commission::Column> &columns,
                                                  const QStringList &hidden = {}, const QStringList &costly = {});
// Widths of the columns named (by field) that would otherwise cut their texts.
void SetColumnWidths(ListGrid &grid, const QVector<QPair<const char *, int>> &widths);
// "记录数:" and the count under the first column, the sums under the amount and quantity columns.
void CommissionFooters(ListGrid &grid, const QVector<commission::Column> &columns);
