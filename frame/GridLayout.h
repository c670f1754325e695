// Column layouts of the large list grids, kept between runs in Layout/<name>.ini
// under the program's home: order, widths and hidden columns of the grid's columns.
// Names in use: "kccx", "spxxgl", "hygl", "hyglxs", "hyglxf", "xjyh", "xjyhtj",
// "gdzc", "yskgl", "yfkgl". LayoutFlag is "1" between the hint and the save.
#pragma once
#include <QString>

class QTableView;

// Shows the layout hint (window "GridMsg", which sets LayoutFlag when confirmed), then
// lets the user drag column widths.
void ShowLayoutHint(QTableView *view);
// Stores the view's layout (creating Layout/ when missing), says "布局调整成功！" and
// clears LayoutFlag.
void SaveGridLayout(const QString &name, QTableView *view);
// Clears LayoutFlag and restores the stored layout when there is one; otherwise the
// view keeps its design layout.
void LoadGridLayout(const QString &name, QTableView *view);
// The text of the grid pop-up menu's layout entry for the current LayoutFlag.
QString LayoutMenuText();
// Path of the layout file of a name ("" for a name that is not a plain file name).
QString GridLayoutFile(const QString &name);
