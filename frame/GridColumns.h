// Showing and hiding the columns of a list grid by field, for rights and settings; the
// widths the columns open with.
#pragma once
#include "database/SharedQuery.h"

#include <QStringList>

class ListGrid;
class QTableView;

// Shows (or hides) every column of the grid whose field is among the fields.
void showGridColumns(ListGrid &grid, const QStringList &fields, bool shown);
// Draws the numbers of the field's column in the display format ("￥,0.00;-￥,0.00").
void showColumnInFormat(ListGrid &grid, const QString &field, const QString &format);

// Opens every column as wide as its caption or as the usual content of its field (a whole
// document number, a date), whichever is wider; never narrower than the view's default.
void sizeColumnsToUsualWidth(QTableView *view, const QVector<QueryModel::Column> &columns);
