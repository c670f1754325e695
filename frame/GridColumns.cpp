// Column visibility of grids.
#include "frame/GridColumns.h"

#include "frame/ListWindow.h"

#include <QTableView>

void showGridColumns(ListGrid &grid, const QStringList &fields, bool shown)
{
    const QVector<QueryModel::Column> &columns = grid.query()->model()->columns();
    for (int i = 0; i < columns.size(); ++i)
        if (fields.contains(columns.at(i).field))
            grid.view()->setColumnHidden(i, !shown);
}

void applyColumnVisibility(QTableView *view, const QVector<QueryModel::Column> &columns)
{
    for (int i = 0; i < columns.size(); ++i)
        view->setColumnHidden(i, !columns.at(i).visible);
}
