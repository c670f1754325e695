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
#include <limits>
#include <thread>

namespace {
const Row &emptyRow()
{
    static const Row r;
    return r;
}
} // namespace

GoodsListModel::GoodsListModel(Database &db, QObject *parent) : QAbstractTableModel(parent), m_db(db) {}

GoodsListModel::~GoodsListModel() { stopIndex(); }

void GoodsListModel::setColumns(const QVector<QueryModel::Column> &columns)
{
    beginResetModel();
    m_columns = columns;
    endResetModel();
}

void GoodsListModel::stopIndex()
{
    if (m_worker) {
        m_worker->wait();
        delete m_worker;
        m_worker = nullptr;
    }
    m_pending.reset();
}

void GoodsListModel::dropRows()
{
    if (m_rows.size() > PageRows) {
        auto old = std::make_shared<Index>();
        old->rows.swap(m_rows);
        old->hay.swap(m_hay);
        std::thread([old = std::move(old)]() mutable { old.reset(); }).detach();
    }
    m_rows.clear();
    m_hay.clear();
}

void GoodsListModel::clear()
{
    stopIndex();
    beginResetModel();
    m_sql.clear();
    dropRows();
    m_matches.clear();
    m_filter.clear();
    m_complete = true;
    m_total = 0;
    m_shown = 0;
    endResetModel();
}

void GoodsListModel::setQuery(const QString &sql, const Params &params)
{
    stopIndex();
    beginResetModel();
    m_sql = sql;
    m_params = params;
    dropRows();
    m_matches.clear();
    m_complete = false;
    m_filter.clear();
    m_total = -1;
    readMore(PageRows);
    m_shown = std::min<int>(PageRows, m_rows.size());
    endResetModel();
    if (!m_complete)
        startIndex();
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

std::vector<QString> GoodsListModel::haystacks(const Rows &rows, const QStringList &fields)
{
    std::vector<QString> hay;
    hay.reserve(rows.size());
    for (const Row &r : rows) {
        QString h;
        for (const QString &f : fields) {
            h += r.text(f);
            h += QChar(0x1f); // a match never runs across two fields
        }
        hay.push_back(h.toUpper());
    }
    return hay;
}

void GoodsListModel::readMore(int n)
{
    if (m_complete)
        return;
    // A list never loaded (the category tab before its first choice) has nothing to read.
    if (m_sql.isEmpty()) {
        m_complete = true;
        m_total = int(m_rows.size());
        return;
    }
    Params p = m_params;
    p << n << qlonglong(m_rows.size());
    const Rows more = m_db.query(m_sql + QStringLiteral(" limit ? offset ?"), p);
    auto hay = haystacks(more, m_searchFields);
    for (int i = 0; i < more.size(); ++i) {
        m_rows.push_back(more.at(i));
        m_hay.push_back(std::move(hay[i]));
    }
    if (more.size() < n) {
        m_complete = true;
        m_total = int(m_rows.size());
    }
}

void GoodsListModel::startIndex()
{
    // The whole list is read on a connection of the worker's own (the database is in WAL
    // mode, so the reader sees the last committed state and blocks nobody).
    auto result = std::make_shared<Index>();
    m_pending = result;
    const QString path = m_db.path(), sql = m_sql;
    const Params params = m_params;
    const QStringList fields = m_searchFields;
    m_worker = QThread::create([result, path, sql, params, fields] {
        try {
            auto reader = Database::open(path);
            result->rows = reader->query(sql, params);
            result->hay = haystacks(result->rows, fields);
        } catch (const std::exception &) {
            result->rows.clear(); // the list then reads its pages on the window's connection
            result->hay.clear();
        }
    });
    connect(m_worker, &QThread::finished, this, [this, result] {
        if (m_pending == result)
            takeIndex(result);
    });
    m_worker->start();
}

void GoodsListModel::takeIndex(std::shared_ptr<Index> index)
{
    if (m_worker) {
        m_worker->wait();
        m_worker->deleteLater();
        m_worker = nullptr;
    }
    m_pending.reset();
    if (m_complete || index->rows.size() < m_rows.size())
        return; // read already, or the worker failed: the pages go on as they are
    m_rows = std::move(index->rows);
    m_hay = std::move(index->hay);
    m_complete = true;
    m_total = int(m_rows.size());
    emit totalCountChanged();
}

void GoodsListModel::completeIndex()
{
    if (m_complete)
        return;
    if (m_worker) {
        m_worker->wait();
        if (m_pending)
            takeIndex(m_pending);
    }
    while (!m_complete)
        readMore(10000);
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
                if (m_hay[i].contains(key))
                    matches.push_back(i);
        } else {
            for (int i = 0; i < int(m_hay.size()); ++i)
                if (m_hay[i].contains(key))
                    matches.push_back(i);
        }
        m_matches.swap(matches);
        m_shown = std::min<int>(PageRows, int(m_matches.size()));
    } else {
        m_matches.clear();
        m_shown = std::min<int>(PageRows, m_rows.size());
    }
    endResetModel();
}

int GoodsListModel::soleMatch(const QString &field, const QString &key) const
{
    const QString k = key.trimmed();
    if (m_filter.isEmpty() || k.isEmpty())
        return -1;
    if (m_matches.size() == 1)
        return 0;
    int found = -1;
    for (int i = 0; i < int(m_matches.size()); ++i)
        if (m_rows.at(m_matches[i]).text(field).trimmed().compare(k, Qt::CaseInsensitive) == 0) {
            if (found >= 0)
                return -1;
            found = i;
        }
    return found;
}

int GoodsListModel::shownLimit() const
{
    if (!m_filter.isEmpty())
        return int(m_matches.size());
    return m_complete ? int(m_rows.size()) : std::numeric_limits<int>::max();
}

const Row &GoodsListModel::rowAt(int row) const
{
    if (row < 0 || row >= m_shown)
        return emptyRow();
    return m_filter.isEmpty() ? m_rows.at(row) : m_rows.at(m_matches[row]);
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
    const int want = std::min(m_shown + PageRows, shownLimit());
    if (m_filter.isEmpty())
        while (int(m_rows.size()) < want && !m_complete)
            readMore(want - int(m_rows.size()));
    const int to = m_filter.isEmpty() ? std::min<int>(want, m_rows.size()) : want;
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

const Row *GoodsList::current() const
{
    const QModelIndex i = m_view->currentIndex();
    if (!i.isValid() || i.row() >= m_model->rowCount())
        return m_model->rowCount() ? &m_model->rowAt(0) : nullptr;
    return &m_model->rowAt(i.row());
}

QVector<const Row *> GoodsList::selectedRows() const
{
    QVector<const Row *> rows;
    for (const auto &i : m_view->selectionModel()->selectedRows())
        rows << &m_model->rowAt(i.row());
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
