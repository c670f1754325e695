// A named query of the data module: a statement with bound values and a snapshot of
// its rows with a current row, shared by a window, its grid and its dialogs.
#pragma once
#include "database/Database.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QObject>

class QueryModel;

class SharedQuery : public QObject {
    Q_OBJECT
public:
    // connection() gives the database the query runs on at the moment (it may be reopened).
    SharedQuery(const QString &name, std::function<Database *()> connection, const QString &defaultSql = {},
                QObject *parent = nullptr);

    QString name() const { return objectName(); }
    // What puts the rows of a statement in the order shown, where the caller orders them with
    // less work than the engine would (an order over many wide rows, which the engine sorts
    // row by row with every column).
    using Arrange = std::function<void(Rows &)>;
    // Closes the query and sets the next statement (and what orders its rows); does not open it.
    void setSQL(const QString &sql, const Params &params = {}, Arrange arrange = {});
    QString sql() const { return m_sql.isEmpty() ? m_defaultSql : m_sql; }
    // Runs the last statement set (or the default one) and keeps its rows.
    void open();
    // Runs again, keeping the current row where it can.
    void refresh();
    void close();
    bool isOpen() const { return m_open; }

    int recordCount() const { return m_rows.size(); }
    bool isEmpty() const { return m_rows.isEmpty(); }
    const Rows &rows() const { return m_rows; }
    int currentIndex() const { return m_current; }
    void setCurrentIndex(int i);
    // The current row; an empty row when there is none.
    const Row &current() const;
    QString field(const QString &column) const { return current().text(column); }
    QVariant value(const QString &column) const { return current().value(column); }
    bool locate(const QString &column, const QVariant &value);

    QueryModel *model();

signals:
    void reset();
    void currentChanged(int index);

private:
    std::function<Database *()> m_connection;
    QString m_defaultSql;
    QString m_sql;
    Params m_params;
    Arrange m_arrange;
    Rows m_rows;
    int m_current = -1;
    bool m_open = false;
    QueryModel *m_model = nullptr;
};

// The one table model through which grids show a shared query. Columns are the
// query's columns unless the window chooses some with captions.
class QueryModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit QueryModel(SharedQuery *query);

    struct Column {
        QString field;
        QString caption;
        int decimals = -1; // -1: text form; otherwise a number with this many decimals
        bool visible = true;
    };
    void setColumns(const QVector<Column> &columns);
    const QVector<Column> &columns() const { return m_columns; }
    QString fieldAt(int column) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    SharedQuery *query() const { return m_query; }

private:
    SharedQuery *m_query;
    QVector<Column> m_columns;
};
