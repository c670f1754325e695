// Showing and hiding the columns of a list grid by field, for rights and settings; the
// widths the columns open with.
#pragma once
#include "database/SharedQuery.h"

#include <QStringList>
#include <QVector>

class ListGrid;
class QTableView;

// Sets a list's view as every list of the frame looks and behaves: read-only whole rows, one
// chosen at a time, alternate shading, rows as high as their text, no row numbers.
void setUpListView(QTableView *view);

// Shows (or hides) every column of the grid whose field is among the fields.
void showGridColumns(ListGrid &grid, const QStringList &fields, bool shown);

// Hides every column of the view that its description marks not shown (the operator's
// rights or a setting forbid it) and shows the others. Every grid of the frame shows its
// columns through this, whatever its model: a column a right forbids is never on screen,
// and the exports, which write the shown columns only, never write it either.
void applyColumnVisibility(QTableView *view, const QVector<QueryModel::Column> &columns);

// Draws the numbers of the field's column in the display format ("￥,0.00;-￥,0.00").
void showColumnInFormat(ListGrid &grid, const QString &field, const QString &format);
void showColumnInFormat(QTableView *view, const QVector<QueryModel::Column> &columns, const QString &field,
                        const QString &format);

// Opens every column as wide as its caption or as the usual content of its field (a whole
// document number, a date), whichever is wider; never narrower than the view's default.
void sizeColumnsToUsualWidth(QTableView *view, const QVector<QueryModel::Column> &columns);
