// The goods list of a picker. It shows the first 400 rows of its query at once and the
// next 400 as the operator scrolls down; the footer counts the whole query. A typed filter
// runs over a search index of the whole list, which a worker reads on a connection of its
// own while the window opens (the first key typed before it is complete waits for it).
#pragma once
#include "database/SharedQuery.h"

#include <QAbstractTableModel>
#include <QThread>
#include <memory>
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
    // Opens the statement (ordered, without a limit): the first page; the rest is read by a worker.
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

    const Row &rowAt(int row) const;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    bool canFetchMore(const QModelIndex &parent) const override;
    void fetchMore(const QModelIndex &parent) override;

signals:
    void totalCountChanged();

private:
    struct Index {
        Rows rows;
        std::vector<QString> hay;
    };
    // The search texts of rows, upper-cased, fields kept apart.
    static std::vector<QString> haystacks(const Rows &rows, const QStringList &fields);
    // Reads up to n more rows of the query (the pages shown before the index is complete).
    void readMore(int n);
    void startIndex();
    void takeIndex(std::shared_ptr<Index> index);
    void stopIndex();
    // Lets go of the rows read (a whole list takes a while to free: a worker does it).
    void dropRows();
    int shownLimit() const;

    Database &m_db;
    QVector<QueryModel::Column> m_columns;
    QStringList m_searchFields;
    QString m_sql;
    Params m_params;
    Rows m_rows;                // the query's rows read so far, in its order
    std::vector<QString> m_hay; // their search texts, upper-cased
    bool m_complete = false;
    int m_total = 0;
    QString m_filter;
    std::vector<int> m_matches; // rows that pass the filter
    int m_shown = 0;            // rows (or matches) shown
    QThread *m_worker = nullptr;
    std::shared_ptr<Index> m_pending; // the worker's result, once it is done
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
    int shownRowCount() const { return m_model->rowCount(); }
    // The current row (nullptr when none).
    const Row *current() const;
    // Rows of the selection in the order they were selected.
    QVector<const Row *> selectedRows() const;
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
};
