// A right click on a list grid's row, as every list takes it before it shows its menu.
#pragma once

#include <QItemSelectionModel>
#include <QMouseEvent>
#include <QTableView>
#include <optional>

// For a right button released over `view`'s viewport: makes the row under it current (a row of
// a multi-row selection keeps the selection; another row becomes the selection) and gives the
// point on the screen where the menu goes. Nothing for any other event.
inline std::optional<QPoint> RightClickOnRow(QTableView *view, QObject *watched, QEvent *event)
{
    if (watched != view->viewport() || event->type() != QEvent::MouseButtonRelease)
        return std::nullopt;
    auto *e = static_cast<QMouseEvent *>(event);
    if (e->button() != Qt::RightButton)
        return std::nullopt;
    const QModelIndex index = view->indexAt(e->position().toPoint());
    if (index.isValid() && view->selectionModel()->isSelected(index))
        view->selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    else if (index.isValid())
        view->setCurrentIndex(index);
    return e->globalPosition().toPoint();
}
