// A list read page by page in the order of one key, then the row id: each page starts after
// the last row of the one before (`(key, id) > (last key, last id) … limit n`), so an index
// on the key serves every page at the same cost however deep the operator scrolls. Rows
// without a key come first in an ascending order and last in a descending one, on either
// engine. Only the last key of each page read and a few pages of rows are kept: the memory
// does not grow with the list. The whole list is met only by one aggregate statement (the
// footer's count and sums) and by reading the statement once as it goes (the export).
#pragma once
#include "database/RowPage.h"
#include "database/SharedQuery.h"
#include "frame/BackgroundRead.h"
#include "frame/DatabaseSort.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QHash>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class FooterBar;
class QTableView;

// The list's statement in its parts. The bound values are those of columns, then those of
// from and where, in that order; the key and the id are expressions without bound values.
struct KeyedStatement {
    QString columns;     // the select list; it names the row id "id"
    QString from;        // the tables and their joins
    QString where;       // the list's condition ("" for none)
    Params params;       // values bound in from and where
    Params columnParams; // values bound in columns (an aggregate does not read the columns)
    QString id = QStringLiteral("id");
    QString key; // the sort key; "" sorts by the id alone
    bool descending = false;
};

// A list of another shape (rows that are groups, an order of several keys) reads itself by
// statements of its own: it overrides every reading below (each one the model asks for, the
// rows before a row and the last ones as well as those after), and the model and grid serve
// it alike.
class KeyedPages {
public:
    KeyedPages(Database &db, KeyedStatement statement);
    virtual ~KeyedPages() = default;

    const KeyedStatement &statement() const { return m_s; }
    // The first n rows of the list, and the n after a row of it (one these functions read).
    virtual RowPage first(int n) const;
    virtual RowPage after(const Row &last, int n) const;
    // The n rows before a row of the list (one these functions read), in the list's order.
    virtual RowPage before(const Row &first, int n) const;
    // The last n rows of the list, in its order.
    virtual RowPage last(int n) const;
    // Every row in order, by one statement read as it goes.
    virtual void forEach(const std::function<void(const RowView &)> &each) const;
    // Every row in order, read at once: for a report over the whole list.
    virtual Rows all() const;
    // The one row of aggregates ("count(*), sum(a.g_kc)") over the whole list; the values
    // bound in the expressions come first. Its statement and values, to run elsewhere (on a
    // worker's connection).
    Row aggregate(const QString &expressions, const Params &expressionParams = {}) const;
    virtual QPair<QString, Params> aggregateStatement(const QString &expressions,
                                                      const Params &expressionParams = {}) const;
    // Where the row with the id stands in the list; nothing when the list does not hold it.
    std::optional<int> positionOf(qint64 id) const;
    // The row with the id as a page reads it; nothing when the list does not hold it.
    virtual std::optional<Row> rowWithId(qint64 id) const;
    // Where a row of the list (one these functions read) stands in it.
    virtual int positionOf(const Row &row) const;

private:
    // A page of the rows with a key (after the key and id when given), or of those without
    // one (after the id when given).
    RowPage keyed(const QVariant &afterKey, std::optional<qint64> afterId, int n) const;
    RowPage unkeyed(std::optional<qint64> afterId, int n) const;
    QString select() const;
    Params rowParams() const; // the values a statement through select() binds first
    QString condition(const QString &more) const;
    QString idOrder() const;
    QString wholeOrder() const; // the pages' order over the whole list

    Database &m_db;
    KeyedStatement m_s;
};

// A table model over keyed pages: the rows read so far are shown, the next page is read as
// the operator scrolls down, and a page scrolled away from is read again by its key.
class KeyedListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int PageRows = 400;
    static constexpr int KeptPages = 4;

    explicit KeyedListModel(Database &db, QObject *parent = nullptr);

    void setColumns(const QVector<QueryModel::Column> &columns);
    const QVector<QueryModel::Column> &columns() const { return m_columns; }
    // Opens the list: its first page.
    void setStatement(const KeyedStatement &statement);
    // The same for a list that reads itself.
    void setPages(std::unique_ptr<KeyedPages> pages);
    void clear();
    bool isOpen() const { return bool(m_pages); }
    const KeyedPages *pages() const { return m_pages.get(); }
    // The text colour of a row (an invalid colour: the view's own), as a list grid draws it.
    using RowColour = std::function<QColor(const Row &)>;
    void setRowColour(RowColour colour) { m_rowColour = std::move(colour); }

    // A shown row (an empty row out of range, or for a row deleted since its page was read).
    Row rowAt(int row) const;
    // Shows the row with the id, reading its own page (the pages before it are read when
    // scrolled to); its position, or -1.
    int seek(qint64 id);
    // Shows the list's last page (Ctrl+End), reading only it.
    void showEnd();
    // Rows read and kept now.
    int keptRowCount() const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    // The horizontal header shows the captions and names each column's field in Qt::UserRole.
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    bool canFetchMore(const QModelIndex &parent) const override;
    void fetchMore(const QModelIndex &parent) override;

    // Writes the whole list as an .xlsx sheet, the columns given under their captions (numbers
    // as numeric cells), from one statement read as it goes: no row is held beyond its line.
    bool exportXlsx(const QVector<QueryModel::Column> &columns, const QString &path,
                    const QString &sheetName = QStringLiteral("Sheet1")) const;

private:
    const RowPage &page(int p) const;
    RowPage readPage(int p) const;
    void keep(int p, RowPage rows) const;
    void remember(int p, const RowPage &rows) const;
    bool showPageOf(int at, const Row &row);
    // Where each column's field is in the rows read (every page of a list has the same columns).
    void placeColumns(const RowPage &rows) const;

    Database &m_db;
    QVector<QueryModel::Column> m_columns;
    std::unique_ptr<KeyedPages> m_pages;
    RowColour m_rowColour;
    // The first and last row of each page read (their keys and ids); an empty row for a page
    // not read yet, between the pages read from the start and a row sought beyond them.
    mutable std::vector<Row> m_firstOfPage;
    mutable std::vector<Row> m_lastOfPage;
    int m_shown = 0;
    bool m_atEnd = true;
    mutable QHash<int, RowPage> m_kept;
    mutable std::vector<int> m_keptOrder; // pages kept, the oldest first
    mutable QVector<int> m_at;            // by column: its field's place in a row; empty until placed
    // The last row the colour was asked for, whole: a view asks for each of its cells in turn.
    mutable int m_colourRow = -1;
    mutable QColor m_colour;
};

// A read-only grid over a keyed list: the pages as the operator scrolls, the whole list's
// count and the footers by aggregate statements read on a worker's connection while the first
// page is shown, sorting by a click on a column header in the database.
class KeyedGrid : public QWidget {
    Q_OBJECT
public:
    explicit KeyedGrid(Database &db, QWidget *parent = nullptr);
    ~KeyedGrid() override;

    KeyedListModel *model() const { return m_model; }
    QTableView *view() const { return m_view; }
    void setColumns(const QVector<QueryModel::Column> &columns);
    // Opens the list on its first page. The count, the totals and the footers over the whole
    // list follow, read on a connection of their own on a worker thread (a long list's
    // aggregate reads every row it holds), or at once when one of them is asked for; until
    // then the footers show nothing. A list opened meanwhile drops the figures of the one before.
    void setStatement(const KeyedStatement &statement);
    // The same for a list that reads itself.
    void setPages(std::unique_ptr<KeyedPages> pages);
    void setRowColour(KeyedListModel::RowColour colour) { m_model->setRowColour(std::move(colour)); }
    // The rows of the whole list (not only those read so far).
    int visibleRowCount() const
    {
        countList();
        return m_count;
    }
    // The current row; an empty row when the list is empty.
    Row current() const;
    // Several rows may be selected (with Ctrl and Shift).
    void setMultiSelect(bool on);
    // The selected rows in the order they were selected; the current row when none is.
    Rows selectedRows() const;
    // Makes the row with the id current, reading its own page (see KeyedListModel::seek);
    // false when the list does not hold it.
    bool locate(qint64 id);
    // The shown columns, in grid order.
    QVector<QueryModel::Column> visibleColumns() const;
    // Writes the whole list's shown columns as an .xlsx sheet, read as it goes.
    bool exportXlsx(const QString &path) const;

    // Totals over the whole list, read by the one aggregate statement that counts it when
    // the list is opened: their select expressions ("sum(a.g_kc) as kc") and bound values.
    using Totals = std::function<QPair<QString, Params>()>;
    void setTotals(Totals totals);
    const Row &totals() const
    {
        countList();
        return m_totals;
    }
    // Totals under conditions of their own, not the list's (a statement whose one row they
    // are), read with the count.
    void setSeparateTotals(Totals statement) { m_separateOf = std::move(statement); }
    const Row &separateTotals() const
    {
        countList();
        return m_separate;
    }
    // Whether the count and totals of the list opened are known (counted() has been emitted).
    bool isCounted() const { return m_counted; }
    // Makes them known now, as anything that asks for them does (a print, an export, a test):
    // the worker's answer waited for, or read on the window's connection.
    void countNow();

    // A footer under a column (by field), computed when the list is opened: a text over the
    // whole list, from the count or the totals, never from the rows read.
    using FooterText = std::function<QString(const KeyedGrid &)>;
    void setFooter(const QString &field, const FooterText &text);
    QString footerText(const QString &field) const;

    // Sorting in the database as a list grid does (ascending, descending, the list's own
    // order again); the window opens its statement again with the clicked field.
    using SortRequest = DatabaseSort::Request;
    void setDatabaseSort(SortRequest request);
    QString sortField() const { return m_sort.field(); }
    int sortOrder() const { return m_sort.order(); }
    void clearSort();

signals:
    void rowDoubleClicked();
    void rightButtonReleased(const QPoint &globalPos);
    // The count and totals of the list opened are known, the footers show them.
    void counted();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void opened(); // starts the count of the list just opened
    void refreshFooter();
    void countList() const { const_cast<KeyedGrid *>(this)->countNow(); }
    Rows readHere() const; // the count's statements on the window's connection
    void take(const Rows &rows);

    Database &m_db;
    KeyedListModel *m_model;
    QTableView *m_view;
    FooterBar *m_footer;
    QHash<QString, FooterText> m_footers;
    Totals m_totalsOf;
    Totals m_separateOf;
    // The statements of the list opened: its count with the totals (unless a list within its
    // first page is counted by the page), then the separate totals; where each answer is.
    QVector<BackgroundRead::Statement> m_asked;
    int m_countAt = -1;
    int m_separateAt = -1;
    int m_openings = 0; // lists opened so far: a count left for later is of the last one only
    BackgroundRead m_read;
    Row m_totals;
    Row m_separate;
    DatabaseSort m_sort;
    int m_count = 0;
    bool m_counted = true;
};

namespace ListKit {
// The export button of a keyed list: a save dialog for .xlsx, then the export.
void exportWithDialog(const KeyedGrid &grid, QWidget *parent);
} // namespace ListKit
