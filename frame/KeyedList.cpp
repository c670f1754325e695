// Lists read page by page by their key.
#include "frame/KeyedList.h"

#include "frame/GridColumns.h"
#include "platform/Workbook.h"

#include <QHeaderView>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace {
const QString KeyColumn = QStringLiteral("list_key_");
} // namespace

KeyedPages::KeyedPages(Database &db, KeyedStatement statement) : m_db(db), m_s(std::move(statement)) {}

QString KeyedPages::select() const
{
    // The key is read with each row: the next page starts after the last row's key.
    QString sql = QStringLiteral("select ") + m_s.columns;
    if (!m_s.key.isEmpty())
        sql += QStringLiteral(", ") + m_s.key + QStringLiteral(" as ") + KeyColumn;
    return sql + QStringLiteral(" from ") + m_s.from;
}

QString KeyedPages::condition(const QString &more) const
{
    QStringList parts;
    if (!m_s.where.trimmed().isEmpty())
        parts << QStringLiteral("(") + m_s.where + QStringLiteral(")");
    if (!more.isEmpty())
        parts << more;
    return parts.isEmpty() ? QString() : QStringLiteral(" where ") + parts.join(QStringLiteral(" and "));
}

QString KeyedPages::idOrder() const { return m_s.id + (m_s.descending ? QStringLiteral(" desc") : QString()); }

Rows KeyedPages::keyed(const QVariant &afterKey, std::optional<qint64> afterId, int n) const
{
    Params p = m_s.params;
    QString more;
    if (m_s.key.isEmpty()) {
        if (afterId) {
            more = m_s.id + (m_s.descending ? QStringLiteral(" < ?") : QStringLiteral(" > ?"));
            p << *afterId;
        }
        p << n;
        return m_db.query(
            select() + condition(more) + QStringLiteral(" order by ") + idOrder() + QStringLiteral(" limit ?"), p);
    }
    // A row value compares as the index orders (the key's own collation, then the id); a
    // row without a key never passes it, and is read in its own part of the list.
    if (afterId) {
        more = QStringLiteral("(") + m_s.key + QStringLiteral(", ") + m_s.id
               + (m_s.descending ? QStringLiteral(") < (?, ?)") : QStringLiteral(") > (?, ?)"));
        p << afterKey << *afterId;
    } else {
        more = m_s.key + QStringLiteral(" is not null");
    }
    p << n;
    const QString dir = m_s.descending ? QStringLiteral(" desc") : QString();
    return m_db.query(select() + condition(more) + QStringLiteral(" order by ") + m_s.key + dir + QStringLiteral(", ")
                          + m_s.id + dir + QStringLiteral(" limit ?"),
                      p);
}

Rows KeyedPages::unkeyed(std::optional<qint64> afterId, int n) const
{
    Params p = m_s.params;
    QString more = m_s.key + QStringLiteral(" is null");
    if (afterId) {
        more += QStringLiteral(" and ") + m_s.id + (m_s.descending ? QStringLiteral(" < ?") : QStringLiteral(" > ?"));
        p << *afterId;
    }
    p << n;
    return m_db.query(
        select() + condition(more) + QStringLiteral(" order by ") + idOrder() + QStringLiteral(" limit ?"), p);
}

namespace {
// Appends the second part of a page to its first.
Rows joined(Rows first, const Rows &rest)
{
    for (const Row &r : rest)
        first << r;
    return first;
}
} // namespace

Rows KeyedPages::first(int n) const
{
    if (n <= 0)
        return {};
    if (m_s.key.isEmpty())
        return keyed({}, std::nullopt, n);
    // Ascending: the rows without a key, then those with one; descending the other way round.
    if (!m_s.descending) {
        const Rows head = unkeyed(std::nullopt, n);
        return head.size() < n ? joined(head, keyed({}, std::nullopt, n - int(head.size()))) : head;
    }
    const Rows head = keyed({}, std::nullopt, n);
    return head.size() < n ? joined(head, unkeyed(std::nullopt, n - int(head.size()))) : head;
}

Rows KeyedPages::after(const Row &last, int n) const
{
    if (n <= 0)
        return {};
    const qint64 id = last.integer(QStringLiteral("id"));
    if (m_s.key.isEmpty())
        return keyed({}, id, n);
    const QVariant key = last.value(KeyColumn);
    if (key.isNull()) {
        const Rows head = unkeyed(id, n);
        if (m_s.descending || head.size() >= n)
            return head;
        return joined(head, keyed({}, std::nullopt, n - int(head.size())));
    }
    const Rows head = keyed(key, id, n);
    if (!m_s.descending || head.size() >= n)
        return head;
    return joined(head, unkeyed(std::nullopt, n - int(head.size())));
}

void KeyedPages::forEach(const std::function<void(const RowView &)> &each) const
{
    QString order;
    if (m_s.key.isEmpty()) {
        order = idOrder();
    } else {
        // The rows without a key where a page reads them: first ascending, last descending.
        const QString dir = m_s.descending ? QStringLiteral(" desc") : QString();
        order = QStringLiteral("case when ") + m_s.key + QStringLiteral(" is null then ")
                + (m_s.descending ? QStringLiteral("1") : QStringLiteral("0")) + QStringLiteral(" else ")
                + (m_s.descending ? QStringLiteral("0") : QStringLiteral("1")) + QStringLiteral(" end, ") + m_s.key
                + dir + QStringLiteral(", ") + m_s.id + dir;
    }
    m_db.forEach(select() + condition({}) + QStringLiteral(" order by ") + order, m_s.params, each);
}

Row KeyedPages::aggregate(const QString &expressions) const
{
    const Rows rows = m_db.query(
        QStringLiteral("select ") + expressions + QStringLiteral(" from ") + m_s.from + condition({}), m_s.params);
    return rows.isEmpty() ? Row() : rows.first();
}

std::optional<int> KeyedPages::positionOf(qint64 id) const
{
    Params p = m_s.params;
    p << id;
    const Rows rows = m_db.query(select() + condition(m_s.id + QStringLiteral(" = ?")), p);
    if (rows.isEmpty())
        return std::nullopt;
    // The rows before it: by the id alone, among the rows without a key, or with a key.
    const QString before = m_s.descending ? QStringLiteral(" > ?") : QStringLiteral(" < ?");
    QString more;
    p = m_s.params;
    const QVariant key = m_s.key.isEmpty() ? QVariant() : rows.first().value(KeyColumn);
    if (m_s.key.isEmpty()) {
        more = m_s.id + before;
        p << id;
    } else if (key.isNull()) {
        more = QStringLiteral("(") + m_s.key + QStringLiteral(" is null and ") + m_s.id + before + QStringLiteral(")");
        p << id;
        if (m_s.descending)
            more = QStringLiteral("(") + m_s.key + QStringLiteral(" is not null or ") + more + QStringLiteral(")");
    } else {
        more = QStringLiteral("(") + m_s.key + QStringLiteral(", ") + m_s.id + QStringLiteral(")")
               + (m_s.descending ? QStringLiteral(" > (?, ?)") : QStringLiteral(" < (?, ?)"));
        p << key << id;
        if (!m_s.descending)
            more = QStringLiteral("(") + m_s.key + QStringLiteral(" is null or ") + more + QStringLiteral(")");
    }
    return int(m_db.number(QStringLiteral("select count(*) from ") + m_s.from + condition(more), p));
}

// ---------------------------------------------------------------------------------------

KeyedListModel::KeyedListModel(Database &db, QObject *parent) : QAbstractTableModel(parent), m_db(db) {}

void KeyedListModel::setColumns(const QVector<QueryModel::Column> &columns)
{
    beginResetModel();
    m_columns = columns;
    endResetModel();
}

void KeyedListModel::clear()
{
    beginResetModel();
    m_pages.reset();
    m_lastOfPage.clear();
    m_kept.clear();
    m_keptOrder.clear();
    m_shown = 0;
    m_atEnd = true;
    endResetModel();
}

void KeyedListModel::setStatement(const KeyedStatement &statement)
{
    // Read before the reset: a statement the database refuses leaves the list as it was.
    KeyedPages pages(m_db, statement);
    Rows first = pages.first(PageRows);
    beginResetModel();
    m_pages.emplace(std::move(pages));
    m_lastOfPage.clear();
    m_kept.clear();
    m_keptOrder.clear();
    m_shown = int(first.size());
    m_atEnd = first.size() < PageRows;
    if (!first.isEmpty())
        m_lastOfPage.push_back(first.last());
    keep(0, std::move(first));
    endResetModel();
}

void KeyedListModel::keep(int p, Rows rows) const
{
    if (!m_kept.contains(p)) {
        if (int(m_keptOrder.size()) >= KeptPages) {
            m_kept.remove(m_keptOrder.front());
            m_keptOrder.erase(m_keptOrder.begin());
        }
        m_keptOrder.push_back(p);
    }
    m_kept.insert(p, std::move(rows));
}

const Rows &KeyedListModel::page(int p) const
{
    auto it = m_kept.constFind(p);
    if (it != m_kept.constEnd())
        return it.value();
    // A page scrolled away from, read again after the last row of the page before it.
    keep(p, p == 0 ? m_pages->first(PageRows) : m_pages->after(m_lastOfPage[p - 1], PageRows));
    return m_kept[p];
}

Row KeyedListModel::rowAt(int row) const
{
    if (!m_pages || row < 0 || row >= m_shown)
        return {};
    const Rows &rows = page(row / PageRows);
    const int at = row % PageRows;
    return at < rows.size() ? rows.at(at) : Row();
}

int KeyedListModel::keptRowCount() const
{
    int n = 0;
    for (const Rows &rows : m_kept)
        n += int(rows.size());
    return n;
}

int KeyedListModel::seek(qint64 id)
{
    if (!m_pages)
        return -1;
    const std::optional<int> at = m_pages->positionOf(id);
    if (!at)
        return -1;
    while (*at >= m_shown && canFetchMore({}))
        fetchMore({});
    if (*at >= m_shown)
        return -1;
    // The count and the pages agree unless the list changed meanwhile: look around the place.
    if (rowAt(*at).integer(QStringLiteral("id")) == id)
        return *at;
    for (int r = 0; r < m_shown; ++r)
        if (rowAt(r).integer(QStringLiteral("id")) == id)
            return r;
    return -1;
}

int KeyedListModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : m_shown; }

int KeyedListModel::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : m_columns.size(); }

QVariant KeyedListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::TextAlignmentRole))
        return {};
    const auto &c = m_columns.at(index.column());
    if (role == Qt::TextAlignmentRole)
        return c.decimals >= 0 ? QVariant(Qt::AlignRight | Qt::AlignVCenter) : QVariant();
    const Row r = rowAt(index.row());
    if (c.decimals >= 0) {
        if (r.value(c.field).isNull())
            return QString();
        return QString::number(r.num(c.field), 'f', c.decimals);
    }
    return r.text(c.field);
}

QVariant KeyedListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section < m_columns.size())
        return m_columns.at(section).caption;
    return QAbstractTableModel::headerData(section, orientation, role);
}

bool KeyedListModel::canFetchMore(const QModelIndex &parent) const { return !parent.isValid() && m_pages && !m_atEnd; }

void KeyedListModel::fetchMore(const QModelIndex &parent)
{
    if (!canFetchMore(parent) || m_lastOfPage.empty())
        return;
    const int p = int(m_lastOfPage.size());
    Rows rows = m_pages->after(m_lastOfPage.back(), PageRows);
    m_atEnd = rows.size() < PageRows;
    if (rows.isEmpty())
        return;
    beginInsertRows({}, m_shown, m_shown + int(rows.size()) - 1);
    m_shown += int(rows.size());
    m_lastOfPage.push_back(rows.last());
    keep(p, std::move(rows));
    endInsertRows();
}

bool KeyedListModel::exportXlsx(const QVector<QueryModel::Column> &columns, const QString &path,
                                const QString &sheetName) const
{
    if (!m_pages)
        return false;
    QStringList captions;
    for (const auto &c : columns)
        captions << c.caption;
    // The columns' places are found by name in the first row, before the stream starts (one
    // statement at a time on a connection).
    const Rows probe = m_pages->first(1);
    QVector<int> at;
    QVector<bool> bit;
    for (const auto &c : columns) {
        at << (probe.isEmpty() ? -1 : probe.first().indexOf(c.field));
        bit << (at.last() >= 0 && probe.first().isBit(at.last()));
    }
    return workbook::writeSheetStreamed(path, sheetName, captions, [&](const workbook::RowPut &put) {
        QVariantList line;
        m_pages->forEach([&](const RowView &r) {
            line.clear();
            for (int i = 0; i < columns.size(); ++i) {
                const int c = at.at(i);
                if (c < 0 || r.isNull(c))
                    line << QString();
                else if (bit.at(i))
                    line << (r.integer(c) != 0 ? QStringLiteral("√") : QString()); // as the grid shows it
                else if (columns.at(i).decimals >= 0)
                    line << r.num(c);
                else
                    line << r.text(c);
            }
            put(line);
        });
    });
}

// ---------------------------------------------------------------------------------------

KeyedGrid::KeyedGrid(Database &db, QWidget *parent) : QWidget(parent)
{
    m_model = new KeyedListModel(db, this);
    m_view = new QTableView(this);
    m_view->setModel(m_model);
    setUpListView(m_view);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
    // The column widths and hidden columns are set again after each reset of the model.
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] {
        applyColumnVisibility(m_view, m_model->columns());
        if (m_model->rowCount() > 0)
            m_view->setCurrentIndex(m_model->index(0, 0));
    });
}

void KeyedGrid::setColumns(const QVector<QueryModel::Column> &columns)
{
    m_model->setColumns(columns);
    sizeColumnsToUsualWidth(m_view, columns);
    applyColumnVisibility(m_view, columns);
}

void KeyedGrid::setStatement(const KeyedStatement &statement)
{
    m_model->setStatement(statement);
    // A list shorter than a page is counted by its page.
    m_count = m_model->canFetchMore({})
                  ? int(m_model->pages()->aggregate(QStringLiteral("count(*) as n")).integer(QStringLiteral("n")))
                  : m_model->rowCount();
}

Row KeyedGrid::current() const
{
    const QModelIndex i = m_view->currentIndex();
    return m_model->rowAt(i.isValid() ? i.row() : 0);
}
