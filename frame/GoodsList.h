// The goods list of a picker. It shows the first 400 rows of its query at once and the
// next 400 as the operator scrolls down; the footer counts the whole query. A typed filter
// runs over a search index of the whole list, which a worker reads on a connection of its
// own while the window opens (the first key typed before it is complete waits for it); a
// list opened again or sorted meanwhile drops that read and starts its own at once.
// The index holds only each row's id and its search texts: the rows shown are read again
// page by page by their ids, and only a few pages of them are kept.
#pragma once
#include "database/SharedQuery.h"
#include "frame/BackgroundWork.h"

#include <QAbstractTableModel>
#include <QHash>
#include <atomic>
#include <memory>
#include <optional>
#include <QWidget>
#include <vector>

class QLabel;
class QTableView;

class GoodsListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int PageRows = 400;

    explicit GoodsListModel(Database &db, QObject *parent = nullptr);

    void setColumns(const QVector<QueryModel::Column> &columns);
    const QVector<QueryModel::Column> &columns() const { return m_columns; }
    // The fields a typed filter looks into.
    void setSearchFields(const QStringList &fields) { m_searchFields = fields; }
    // Opens the statement (ordered, without a limit, selecting the row's "id"): the first
    // page; the search index is read by a worker.
    void setQuery(const QString &sql, const Params &params);
    void clear();
    ~GoodsListModel() override;
    // Re-runs the statement ordered by the expression instead of its own order (the column
    // header's sort); the typed filter stays.
    void sortBy(const QString &orderExpression);
    // Keeps the rows containing the text (upper-cased) in one of the search fields; empty shows all.
    void setFilter(const QString &text);
    QString filter() const { return m_filter; }
    // The row a typed key stands for: under a filter, the only row it lets through, else
    // the only one whose field holds exactly the key (a scanned barcode that is also part
    // of longer ones); -1 when there is none or more than one.
    int soleMatch(const QString &field, const QString &key) const;

    // The whole query's row count (-1 until the worker has read the list), and whether the
    // search index is complete.
    int totalCount() const { return m_total; }
    bool indexComplete() const { return m_complete; }
    // Reads the rest of the list now.
    void completeIndex();

    // A shown row; valid until the next row of another page is read (copy it to keep it).
    const Row &rowAt(int row) const;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    bool canFetchMore(const QModelIndex &parent) const override;
    void fetchMore(const QModelIndex &parent) override;

    // Rows read and kept for the pages shown, at most a few pages of them.
    static constexpr int KeptRows = 4 * PageRows;
    int keptRowCount() const { return int(m_kept.size()); }

signals:
    void totalCountChanged();

private:
    // The list's ids in its order, and their search texts, upper-cased, fields kept apart,
    // one after another in one text (row i from starts[i] to starts[i + 1]).
    struct Index {
        std::vector<qint64> ids;
        QString text;
        std::vector<qsizetype> starts{0};
        void add(qint64 id, const QStringList &fields);
        QStringView hay(int i) const { return QStringView(text).mid(starts[i], starts[i + 1] - starts[i]); }
    };
    // Where the id and the search fields are in the statement's rows.
    struct Columns {
        int id = -1;
        QVector<int> fields;
    };
    Columns columnsOf(const Row &sample) const;
    // Streams the whole statement into the index; a worker's read ends, throwing, once its
    // flag is set.
    static void readIndex(Database &db, const QString &sql, const Params &params, const Columns &columns, Index &into,
                          const std::atomic_bool *stop = nullptr);
    void startIndex(const Row &sample);
    void takeIndex(Index &&index);
    void stopIndex();
    void reset();
    int shownLimit() const;
    qint64 idAt(int row) const;
    // Reads the page of shown rows holding the row, by the ids of that page.
    void readPage(int row) const;

    Database &m_db;
    QVector<QueryModel::Column> m_columns;
    QStringList m_searchFields;
    QString m_sql;
    Params m_params;
    Index m_index;          // the whole list once complete, else its first page's ids
    bool m_complete = true; // a list never loaded has nothing to read
    int m_total = 0;
    QString m_filter;
    std::vector<int> m_matches;        // rows that pass the filter
    int m_shown = 0;                   // rows (or matches) shown
    mutable QHash<qint64, Row> m_kept; // rows read, by id
    std::shared_ptr<Index> m_pending;  // what the pending read fills: the GUI thread's once it is done
    BackgroundWork m_read;
};

// The view of a goods list with its footer.
class GoodsList : public QWidget {
    Q_OBJECT
public:
    explicit GoodsList(QWidget *parent = nullptr);

    GoodsListModel *model() const { return m_model; }
    QTableView *view() const { return m_view; }
    void setFooterPrefix(const QString &prefix)
    {
        m_prefix = prefix;
        refreshFooter();
    }
    void refreshFooter();
    // A third click on a sorted column header asks for the list's own order again (an
    // empty field) instead of turning the order once more.
    void setOwnOrderOnThirdClick(bool on) { m_ownOrderOnThirdClick = on; }
    int shownRowCount() const { return m_model->rowCount(); }
    // The current row (none when the list is empty).
    std::optional<Row> current() const;
    // Rows of the selection in the order they were selected.
    Rows selectedRows() const;
    bool locate(const QString &field, const QVariant &value);
    void selectRow(int row);

signals:
    void rowDoubleClicked();
    // A click on a column header: the list is to be sorted by the field, descending or not.
    void sortRequested(const QString &field, bool descending);

private:
    GoodsListModel *m_model;
    QTableView *m_view;
    QLabel *m_footer;
    QString m_prefix;
    int m_sortSection = -1;
    bool m_sortDescending = false;
    bool m_ownOrderOnThirdClick = false;
};
