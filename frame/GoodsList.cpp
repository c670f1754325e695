// The paged goods list of the pickers.
#include "frame/GoodsList.h"

#include "database/DataModule.h"
#include "frame/DocumentGrid.h"
#include "frame/GridColumns.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>
#include <limits>
#include <stdexcept>

namespace {
const Row &emptyRow()
{
    static const Row r;
    return r;
}
} // namespace

GoodsListModel::GoodsListModel(Database &db, QObject *parent) : QAbstractTableModel(parent), m_db(db), m_read(db) {}

GoodsListModel::~GoodsListModel() { stopIndex(); }

void GoodsListModel::setColumns(const QVector<QueryModel::Column> &columns)
{
    beginResetModel();
    m_columns = columns;
    endResetModel();
}

void GoodsListModel::Index::add(qint64 id, const QStringList &fields)
{
    ids.push_back(id);
    for (const QString &f : fields) {
        text += f.toUpper();
        text += QChar(0x1f); // a match never runs across two fields, nor two rows
    }
    starts.push_back(text.size());
}

GoodsListModel::Columns GoodsListModel::columnsOf(const Row &sample) const
{
    Columns c{sample.indexOf(QStringLiteral("id")), {}};
    for (const QString &f : m_searchFields)
        c.fields << sample.indexOf(f);
    return c;
}

void GoodsListModel::readIndex(Database &db, const QString &sql, const Params &params, const Columns &columns,
                               Index &into, const std::atomic_bool *stop)
{
    QStringList texts;
    db.forEach(sql, params, [&](const RowView &r) {
        // A server's rows come a batch at a time: a dropped read ends at the next one.
        if (stop && *stop)
            throw std::runtime_error("the read was dropped");
        texts.clear();
        for (int c : columns.fields)
            texts << (c < 0 ? QString() : r.text(c));
        into.add(columns.id < 0 ? 0 : r.integer(columns.id), texts);
    });
    into.text.squeeze();
}

void GoodsListModel::stopIndex()
{
    // The read of the list before is dropped, never waited for: it stops where its engine
    // lets it, and the rows it read are freed as it ends.
    m_read.drop();
    m_pending.reset();
}

void GoodsListModel::reset()
{
    // The index of a whole list is a few large blocks: freeing it gives the memory back at once.
    m_index = Index();
    m_kept.clear();
    m_kept.squeeze();
    m_matches.clear();
    m_matches.shrink_to_fit();
    m_filter.clear();
    m_shown = 0;
}

void GoodsListModel::clear()
{
    stopIndex();
    beginResetModel();
    m_sql.clear();
    m_params.clear();
    reset();
    m_complete = true;
    m_total = 0;
    endResetModel();
}

void GoodsListModel::setQuery(const QString &sql, const Params &params)
{
    stopIndex();
    beginResetModel();
    m_sql = sql;
    m_params = params;
    reset();
    Params p = params;
    p << PageRows;
    const Rows first = sql.isEmpty() ? Rows() : m_db.query(sql + QStringLiteral(" limit ?"), p);
    m_complete = first.size() < PageRows;
    // The rows share their columns: the id and search fields are found once, by name. A list
    // longer than its first page is filtered on the worker's index, which replaces this one
    // before any filter runs: its first page needs only its ids.
    const Columns columns = columnsOf(first.isEmpty() ? Row() : first.first());
    QStringList texts;
    for (const Row &r : first) {
        const qint64 id = columns.id < 0 ? 0 : r.value(columns.id).toLongLong();
        if (m_complete) {
            texts.clear();
            for (int c : columns.fields)
                texts << (c < 0 ? QString() : r.text(c));
            m_index.add(id, texts);
        } else {
            m_index.ids.push_back(id);
        }
        m_kept.insert(id, r);
    }
    m_total = m_complete ? int(first.size()) : -1;
    m_shown = int(first.size());
    endResetModel();
    if (!m_complete)
        startIndex(first.isEmpty() ? Row() : first.first());
}

void GoodsListModel::sortBy(const QString &orderExpression)
{
    if (m_sql.isEmpty())
        return;
    const int at = m_sql.lastIndexOf(QStringLiteral(" order by "), -1, Qt::CaseInsensitive);
    const QString sql = (at < 0 ? m_sql : m_sql.left(at)) + QStringLiteral(" order by ") + orderExpression;
    const QString filter = m_filter;
    setQuery(sql, m_params);
    if (!filter.isEmpty())
        setFilter(filter);
}

void GoodsListModel::startIndex(const Row &sample)
{
    // The whole list is read on a connection of the worker's own (the same file, whose
    // reader sees the last commit and blocks nobody, or the same server database). The rows
    // are streamed: only their ids and search texts are kept.
    auto result = std::make_shared<Index>();
    auto read = [result, sql = m_sql, params = m_params, columns = columnsOf(sample)](Database &reader,
                                                                                      const std::atomic_bool &stop) {
        readIndex(reader, sql, params, columns, *result, &stop);
    };
    const bool started = m_read.start(std::move(read), [this](bool ok) {
        const std::shared_ptr<Index> index = std::move(m_pending);
        if (ok)
            takeIndex(std::move(*index));
        // else the list reads its index on the window's connection when it needs it
    });
    if (started)
        m_pending = std::move(result);
}

void GoodsListModel::takeIndex(Index &&index)
{
    m_index = std::move(index);
    m_complete = true;
    m_total = int(m_index.ids.size());
    emit totalCountChanged();
}

void GoodsListModel::completeIndex()
{
    if (m_complete || m_sql.isEmpty())
        return;
    if (m_read.pending()) {
        const bool ok = m_read.wait();
        const std::shared_ptr<Index> index = std::move(m_pending);
        if (ok)
            return takeIndex(std::move(*index));
    }
    // No worker could read it (the books cannot be opened twice, or its read failed): read it here.
    Index index;
    readIndex(m_db, m_sql, m_params, columnsOf(m_kept.isEmpty() ? Row() : m_kept.begin().value()), index);
    takeIndex(std::move(index));
}

void GoodsListModel::setFilter(const QString &text)
{
    const QString key = text.trimmed().toUpper();
    beginResetModel();
    // A key typed on narrows the rows the shorter key let through.
    const bool narrowing = !m_filter.isEmpty() && key.contains(m_filter);
    m_filter = key;
    if (!key.isEmpty()) {
        completeIndex();
        std::vector<int> matches;
        if (narrowing) {
            for (int i : m_matches)
                if (m_index.hay(i).contains(key))
                    matches.push_back(i);
        } else {
            // One pass over the whole text; a hit skips to the next row.
            const QStringView all(m_index.text);
            const auto &starts = m_index.starts;
            for (qsizetype at = all.indexOf(key); at >= 0;) {
                const int row = int(std::upper_bound(starts.begin(), starts.end(), at) - starts.begin()) - 1;
                matches.push_back(row);
                at = all.indexOf(key, starts[row + 1]);
            }
        }
        m_matches.swap(matches);
        m_shown = std::min<int>(PageRows, int(m_matches.size()));
    } else {
        m_matches.clear();
        m_shown = std::min<int>(PageRows, int(m_index.ids.size()));
    }
    endResetModel();
}

int GoodsListModel::soleMatch(const QString &field, const QString &key) const
{
    const QString k = key.trimmed().toUpper();
    if (m_filter.isEmpty() || k.isEmpty())
        return -1;
    if (m_matches.size() == 1)
        return 0;
    const int f = int(m_searchFields.indexOf(field));
    if (f < 0)
        return -1;
    int found = -1;
    for (int i = 0; i < int(m_matches.size()); ++i) {
        // The field's text in the row's search text: the f-th of its parts.
        const QStringView hay = m_index.hay(m_matches[i]);
        qsizetype from = 0;
        for (int n = 0; n < f; ++n)
            from = hay.indexOf(QChar(0x1f), from) + 1;
        const QStringView text = hay.mid(from, hay.indexOf(QChar(0x1f), from) - from).trimmed();
        if (text == k) {
            if (found >= 0)
                return -1;
            found = i;
        }
    }
    return found;
}

int GoodsListModel::shownLimit() const
{
    if (!m_filter.isEmpty())
        return int(m_matches.size());
    return m_complete ? int(m_index.ids.size()) : std::numeric_limits<int>::max();
}

qint64 GoodsListModel::idAt(int row) const { return m_index.ids[m_filter.isEmpty() ? row : m_matches[row]]; }

void GoodsListModel::readPage(int row) const
{
    const int from = row - row % PageRows, to = std::min(from + PageRows, m_shown);
    if (m_kept.size() + (to - from) > KeptRows) {
        m_kept.clear();
        m_kept.squeeze();
    }
    // The statement without its order, limited to the page's ids.
    const int at = m_sql.lastIndexOf(QStringLiteral(" order by "), -1, Qt::CaseInsensitive);
    QString sql =
        QStringLiteral("select * from (") + (at < 0 ? m_sql : m_sql.left(at)) + QStringLiteral(") p where p.id in (?");
    Params p = m_params;
    p << idAt(from);
    for (int i = from + 1; i < to; ++i) {
        sql += QStringLiteral(",?");
        p << idAt(i);
    }
    sql += QStringLiteral(")");
    const Rows rows = m_db.query(sql, p);
    const int id = rows.isEmpty() ? -1 : rows.first().indexOf(QStringLiteral("id"));
    for (const Row &r : rows)
        m_kept.insert(id < 0 ? 0 : r.value(id).toLongLong(), r);
}

const Row &GoodsListModel::rowAt(int row) const
{
    if (row < 0 || row >= m_shown)
        return emptyRow();
    const qint64 id = idAt(row);
    auto it = m_kept.constFind(id);
    if (it == m_kept.constEnd()) {
        readPage(row);
        it = m_kept.constFind(id);
        if (it == m_kept.constEnd())
            return emptyRow(); // deleted since the list was read
    }
    return it.value();
}

int GoodsListModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : m_shown; }

int GoodsListModel::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : m_columns.size(); }

QVariant GoodsListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::TextAlignmentRole))
        return {};
    const auto &c = m_columns.at(index.column());
    if (role == Qt::TextAlignmentRole)
        return c.decimals >= 0 ? QVariant(Qt::AlignRight | Qt::AlignVCenter) : QVariant();
    const Row &r = rowAt(index.row());
    if (c.decimals >= 0) {
        if (r.value(c.field).isNull())
            return QString();
        return QString::number(r.num(c.field), 'f', c.decimals);
    }
    return r.text(c.field);
}

QVariant GoodsListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section < m_columns.size())
        return m_columns.at(section).caption;
    return QAbstractTableModel::headerData(section, orientation, role);
}

bool GoodsListModel::canFetchMore(const QModelIndex &parent) const
{
    return !parent.isValid() && m_shown < shownLimit();
}

void GoodsListModel::fetchMore(const QModelIndex &parent)
{
    if (parent.isValid())
        return;
    // The rows after the first page are known once the index is complete.
    completeIndex();
    const int to = std::min(m_shown + PageRows, shownLimit());
    if (to <= m_shown)
        return;
    beginInsertRows({}, m_shown, to - 1);
    m_shown = to;
    endInsertRows();
}

// ---------------------------------------------------------------------------------------

GoodsList::GoodsList(QWidget *parent) : QWidget(parent)
{
    m_model = new GoodsListModel(MainDb(), this);
    m_view = new QTableView(this);
    m_view->setModel(m_model);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_footer = StackGridWithFooter(this, m_view);
    connect(m_view, &QTableView::doubleClicked, this, &GoodsList::rowDoubleClicked);
    // A header click sorts by that column in the database; a second click turns the order.
    auto *header = m_view->horizontalHeader();
    header->setSectionsClickable(true);
    connect(header, &QHeaderView::sectionClicked, this, [this, header](int section) {
        if (section < 0 || section >= m_model->columns().size())
            return;
        if (m_ownOrderOnThirdClick && section == m_sortSection && m_sortDescending) {
            m_sortSection = -1;
            m_sortDescending = false;
            header->setSortIndicatorShown(false);
            emit sortRequested(QString(), false);
            return;
        }
        m_sortDescending = section == m_sortSection && !m_sortDescending;
        m_sortSection = section;
        header->setSortIndicatorShown(true);
        header->setSortIndicator(section, m_sortDescending ? Qt::DescendingOrder : Qt::AscendingOrder);
        emit sortRequested(m_model->columns().at(section).field, m_sortDescending);
    });
    // The columns are handed to the model (each opening of a picker, by the operator's
    // rights): the view shows only those allowed.
    connect(m_model, &QAbstractItemModel::modelReset, this,
            [this] { applyColumnVisibility(m_view, m_model->columns()); });
    connect(m_model, &QAbstractItemModel::modelReset, this, &GoodsList::refreshFooter);
    connect(m_model, &GoodsListModel::totalCountChanged, this, &GoodsList::refreshFooter);
}

void GoodsList::refreshFooter()
{
    // The count of the whole list is known once the worker has read it.
    const int n = m_model->filter().isEmpty() ? m_model->totalCount() : m_model->rowCount();
    m_footer->setText(m_prefix + (n < 0 ? QStringLiteral("…") : QString::number(n)));
}

std::optional<Row> GoodsList::current() const
{
    if (m_model->rowCount() == 0)
        return std::nullopt;
    const QModelIndex i = m_view->currentIndex();
    return m_model->rowAt(!i.isValid() || i.row() >= m_model->rowCount() ? 0 : i.row());
}

Rows GoodsList::selectedRows() const
{
    Rows rows;
    for (const auto &i : m_view->selectionModel()->selectedRows())
        rows << m_model->rowAt(i.row());
    return rows;
}

bool GoodsList::locate(const QString &field, const QVariant &value)
{
    for (int r = 0;; ++r) {
        while (r >= m_model->rowCount() && m_model->canFetchMore({}))
            m_model->fetchMore({});
        if (r >= m_model->rowCount())
            return false;
        if (m_model->rowAt(r).value(field) == value) {
            selectRow(r);
            return true;
        }
    }
}

void GoodsList::selectRow(int row)
{
    while (row >= m_model->rowCount() && m_model->canFetchMore({}))
        m_model->fetchMore({});
    if (row < 0 || row >= m_model->rowCount())
        return;
    m_view->setCurrentIndex(m_model->index(row, 0));
    m_view->selectRow(row);
}
