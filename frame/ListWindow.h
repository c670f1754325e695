// What every list window shares: the search box that refuses the characters of a search,
// the grid over a shared query with its row filter and footers, the .xlsx export of the
// visible columns and the hand-off to the list report. Each window configures them.
#pragma once
#include "database/SharedQuery.h"
#include "frame/DatabaseSort.h"

#include <QColor>
#include <QHash>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QWidget>
#include <functional>

class FooterBar;
class QHeaderView;
class QLineEdit;

namespace ListKit {

// The characters that search and name boxes drop as they are typed: ! " % & ' , = ? @ [ \ ] ^
QString refusedCharacters();
QString dropRefused(const QString &text);
// Makes the box drop the refused characters, typed or pasted.
void refuseTypedCharacters(QLineEdit *edit);
// A character limit on what is typed only: a longer text that was loaded stays whole
// (QLineEdit::setMaxLength would cut it) and may be shortened, but not lengthened.
void limitTyping(QLineEdit *edit, int maxLength);

// True when one of the fields of the row contains the key, ignoring case; an empty key matches.
bool anyFieldContains(const Row &row, const QStringList &fields, const QString &key);
// The same as a grid filter that finds the fields' positions once, for long lists.
std::function<bool(const Row &)> fieldsContain(const QStringList &fields, const QString &key);

// The searched fields of every row of a long list, joined and upper-cased once, so that a
// typed search looks at one text per row. Rebuilt after the query is run again.
class SearchIndex {
public:
    void rebuild(const Rows &rows, const QStringList &fields);
    void clear()
    {
        m_texts.clear();
        m_built = false;
    }
    bool isBuilt() const { return m_built; }
    // Whether the row (by its position in the query) contains the key, ignoring case.
    bool matches(int sourceRow, const QString &key) const;

private:
    QVector<QString> m_texts;
    bool m_built = false;
};

} // namespace ListKit

// The grid's own filter: a predicate over the rows the query has loaded (the query is not re-run).
class RowFilterModel : public QSortFilterProxyModel {
    Q_OBJECT
public:
    using Predicate = std::function<bool(const Row &)>;
    // The same by the row's position in the query (for filters that keep their own index).
    using PositionPredicate = std::function<bool(int sourceRow)>;
    explicit RowFilterModel(QObject *parent = nullptr) : QSortFilterProxyModel(parent) {}
    void setPredicate(Predicate predicate);
    void setPositionPredicate(PositionPredicate predicate);
    bool hasPredicate() const { return bool(m_predicate) || bool(m_positionPredicate); }
    // Text shown after the value of a column ("%" for rates).
    void setSuffix(int column, const QString &suffix) { m_suffixes.insert(column, suffix); }
    // The text colour of a row (an invalid colour: the grid's own).
    using RowColour = std::function<QColor(const Row &)>;
    void setRowColour(RowColour colour) { m_rowColour = std::move(colour); }
    // The text colour of one column's cells, over the row's colour.
    void setCellColour(int column, const RowColour &colour) { m_cellColours.insert(column, colour); }
    QVariant data(const QModelIndex &index, int role) const override;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;

private:
    Predicate m_predicate;
    PositionPredicate m_positionPredicate;
    RowColour m_rowColour;
    QHash<int, RowColour> m_cellColours;
    QHash<int, QString> m_suffixes;
};

// A read-only grid on a shared query, with a footer line under its columns.
class ListGrid : public QWidget {
    Q_OBJECT
public:
    explicit ListGrid(SharedQuery *query, QWidget *parent = nullptr);

    void setColumns(const QVector<QueryModel::Column> &columns);
    // Replaces the grid filter; an empty predicate shows every row.
    void setFilter(RowFilterModel::Predicate predicate);
    void setPositionFilter(RowFilterModel::PositionPredicate predicate);
    void clearFilter() { setFilter({}); }
    bool isFiltered() const { return m_proxy->hasPredicate(); }

    // Footer of a column (by field): the text is recomputed whenever the rows shown change.
    using FooterText = std::function<QString(const ListGrid &)>;
    void setFooter(const QString &field, const FooterText &text);
    // Text shown after the values of a column (the stored number stays as it is).
    void setSuffix(const QString &field, const QString &suffix);
    // Draws rows in the colour the function gives for them (warnings in red).
    void setRowColour(RowFilterModel::RowColour colour);
    // Draws the cells of one column in the colour the function gives for their row
    // (e.g. an outstanding amount in red).
    void setCellColour(const QString &field, const RowFilterModel::RowColour &colour);
    QString footerText(const QString &field) const;
    // Draws a column's footer in the colour (the red footer style of money sums).
    void setFooterColour(const QString &field, const QColor &colour);
    QColor footerColour(const QString &field) const; // invalid: the window's own

    SharedQuery *query() const { return m_query; }
    QTableView *view() const { return m_view; }
    // Several rows may be selected (with Ctrl and Shift).
    void setMultiSelect(bool on);
    // The selected rows in the order they were selected; the current row when none is.
    Rows selectedRows() const;
    // Sorting in the database: a click on a column header asks for ascending, then
    // descending, then the list's own order (Qt::SortOrder -1 as int) again; the window
    // re-runs its statement. The header shows the sort.
    using SortRequest = DatabaseSort::Request;
    void setDatabaseSort(SortRequest request);
    QString sortField() const { return m_sort.field(); }
    int sortOrder() const { return m_sort.order(); }
    void clearSort();
    int visibleRowCount() const { return m_proxy->rowCount(); }
    // The query rows the filter lets through, in grid order.
    Rows visibleRows() const;
    // Visible columns (those not hidden), in grid order.
    QVector<QueryModel::Column> visibleColumns() const;
    // Text of a cell as the grid shows it.
    QString cellText(int visibleRow, int column) const;
    // Moves the grid (and the query's current row) to the first shown row whose field has the value.
    bool locate(const QString &field, const QVariant &value);
    // Selects a shown row by position; the query follows.
    void selectRow(int visibleRow);

signals:
    void rowDoubleClicked();
    void rightButtonReleased(const QPoint &globalPos);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    // The query's model is shared by every grid on it: a grid shown again puts its own columns back.
    void ensureColumns();
    void syncCurrent();
    void refreshFooter();

    SharedQuery *m_query;
    RowFilterModel *m_proxy;
    QTableView *m_view;
    FooterBar *m_footer;
    QHash<QString, FooterText> m_footers;
    QHash<QString, QColor> m_footerColours;
    QVector<QueryModel::Column> m_columns;
    DatabaseSort m_sort;
};

namespace ListKit {

// Writes the shown rows and visible columns of the grid as an .xlsx workbook; false on failure.
bool exportXlsx(const ListGrid &grid, const QString &path, const QString &sheetName = QStringLiteral("Sheet1"));
// The export button: a save dialog for .xlsx, then the export; tells the operator the outcome.
void exportWithDialog(const ListGrid &grid, QWidget *parent);
// The save dialog of an export: the chosen path ending in ".xlsx", or "" when cancelled.
QString chooseXlsxPath(QWidget *parent);
// The sort a click on a column header asks for: ascending on another column than the sorted
// one, then descending, then the list's own order (-1) again.
int nextSortOrder(const QString &field, const QString &sortedField, int order);
// Shows the sort on the header (no indicator for the list's own order).
void showSort(QHeaderView *header, int section, int order);
// A right click on the grid offers "导出为Excel(&E)", which exports it as the export button does.
void offerExportMenu(ListGrid &grid, QWidget *parent);

// The footers of a query grid: "记录数：" with the shown rows under the count field, and the
// sums of the shown rows under each of the sum fields, in their columns' decimals.
void countAndSumFooters(ListGrid &grid, const QString &countField, const QStringList &sumFields);

// The red footer style the grids draw their money sums in.
QColor redFooterColour();
void showFootersInRed(ListGrid &grid, const QStringList &fields);

} // namespace ListKit
