// Showing and hiding the columns of a list grid by field, for rights and settings.
#pragma once
#include <QStringList>

class ListGrid;

// Shows (or hides) every column of the grid whose field is among the fields.
void showGridColumns(ListGrid &grid, const QStringList &fields, bool shown);
