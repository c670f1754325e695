// Showing and hiding the columns of grids by field, for rights and settings.
#pragma once
#include "database/SharedQuery.h"

#include <QStringList>
#include <QVector>

class ListGrid;
class QTableView;

// Shows (or hides) every column of the grid whose field is among the fields.
void showGridColumns(ListGrid &grid, const QStringList &fields, bool shown);

// Hides every column of the view that its description marks not shown (the operator's
// rights or a setting forbid it) and shows the others. Every grid of the frame shows its
// columns through this, whatever its model: a column a right forbids is never on screen,
// and the exports, which write the shown columns only, never write it either.
void applyColumnVisibility(QTableView *view, const QVector<QueryModel::Column> &columns);
