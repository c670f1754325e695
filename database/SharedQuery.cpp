// Shared queries and their grid model.
#include "database/SharedQuery.h"

// Runs one statement at a time, keeps its rows with a current index, and serves them to grids
// through a table model that reads the same rows. setSQL only stores a statement and closes the
// query; open fetches the rows and then emits reset, which makes the model reload, followed by
// currentChanged. The connection is asked for at each open, so no database pointer is kept between
// runs.
SharedQuery::SharedQuery(const QString &name, std::function<Database *()> connection, const QString &defaultSql,
                         QObject *parent)
    : QObject(parent), m_connection(std::move(connection)), m_defaultSql(defaultSql)
{
    setObjectName(name);
}

void SharedQuery::setSQL(const QString &sql, const Params &params, Arrange arrange)
{
    close();
    m_sql = sql;
    m_params = params;
    m_arrange = std::move(arrange);
}

void SharedQuery::open()
{
    Database *db = m_connection();
    if (!db)
        throw DatabaseError(DbFault::NotConnected, QStringLiteral("数据库未连接"), QStringLiteral("jxc.mdb"));
    // The bound values belong to the statement set, so the default statement runs with none. If
    // the query throws, the rows and current index held so far are untouched.
    Rows rows = db->query(sql(), m_sql.isEmpty() ? Params{} : m_params);
    if (m_arrange && !m_sql.isEmpty())
        m_arrange(rows);
    // Rows and index are in place before the signals go out, since listeners read them back from
    // here.
    m_rows = std::move(rows);
    m_open = true;
    m_current = m_rows.isEmpty() ? -1 : 0;
    emit reset();
    emit currentChanged(m_current);
}

void SharedQuery::refresh()
{
    // open moves to the first row, so the index is saved first. It is a position, not a key: index
    // 5 with only 3 rows returned stays at 0.
    const int keep = m_current;
    open();
    if (keep >= 0 && keep < m_rows.size())
        setCurrentIndex(keep);
}

void SharedQuery::close()
{
    // Closing an already closed, empty query emits nothing.
    if (!m_open && m_rows.isEmpty())
        return;
    m_open = false;
    m_rows.clear();
    m_current = -1;
    emit reset();
}

void SharedQuery::setCurrentIndex(int i)
{
    // -1 is accepted and means no current row.
    if (i < -1 || i >= m_rows.size() || i == m_current)
        return;
    m_current = i;
    emit currentChanged(i);
}

const Row &SharedQuery::current() const
{
    // Static, because a reference to it is returned.
    static const Row empty;
    return m_current >= 0 && m_current < m_rows.size() ? m_rows.at(m_current) : empty;
}

bool SharedQuery::locate(const QString &column, const QVariant &value)
{
    // Compares as text, ignoring case; the first match becomes current, and without one the
    // current row stays.
    const QString wanted = valueText(value);
    for (int i = 0; i < m_rows.size(); ++i)
        if (m_rows.at(i).text(column).compare(wanted, Qt::CaseInsensitive) == 0) {
            setCurrentIndex(i);
            return true;
        }
    return false;
}

QueryModel *SharedQuery::model()
{
    if (!m_model)
        m_model = new QueryModel(this);
    return m_model;
}

// ---------------------------------------------------------------- QueryModel

QueryModel::QueryModel(SharedQuery *query) : QAbstractTableModel(query), m_query(query)
{
    connect(query, &SharedQuery::reset, this, [this] {
        beginResetModel();
        endResetModel();
    });
}

void QueryModel::setColumns(const QVector<Column> &columns)
{
    beginResetModel();
    m_columns = columns;
    endResetModel();
}

QString QueryModel::fieldAt(int column) const
{
    if (!m_columns.isEmpty())
        return m_columns.value(column).field;
    return m_query->rows().isEmpty() ? QString() : m_query->rows().first().columnName(column);
}

int QueryModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : m_query->recordCount(); }

int QueryModel::columnCount(const QModelIndex &parent) const
{
    if (parent.isValid())
        return 0;
    if (!m_columns.isEmpty())
        return m_columns.size();
    // Without chosen columns the layout comes from the first row, so an empty result shows no
    // columns.
    return m_query->rows().isEmpty() ? 0 : m_query->rows().first().columnCount();
}

QVariant QueryModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_query->recordCount())
        return {};
    const Row &row = m_query->rows().at(index.row());
    if (m_columns.isEmpty()) {
        if (role == Qt::DisplayRole)
            return row.text(index.column());
        return {};
    }
    const Column &c = m_columns.value(index.column());
    if (role == Qt::DisplayRole) {
        // With decimals 2, 3.5 shows as "3.50"; a null takes the text form below instead of
        // becoming "0.00".
        if (c.decimals >= 0 && !row.isNull(c.field))
            return QString::number(row.num(c.field), 'f', c.decimals);
        return row.text(c.field);
    }
    if (role == Qt::TextAlignmentRole && c.decimals >= 0)
        return int(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

QVariant QueryModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (!m_columns.isEmpty())
        return m_columns.value(section).caption;
    return m_query->rows().isEmpty() ? QVariant() : QVariant(m_query->rows().first().columnName(section));
}
