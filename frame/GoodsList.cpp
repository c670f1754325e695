// The paged goods list of the pickers.
#include "frame/GoodsList.h"

#include "database/DataModule.h"
#include "frame/DocumentGrid.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QTableView>
#include <QVBoxLayout>

namespace {
const Row &emptyRow()
{
    static const Row r;
    return r;
}
// Rows read per idle step while the search index is built.
constexpr int IndexStepRows = 2000;
} // namespace

GoodsListModel::GoodsListModel(Database &db, QObject *parent) : QAbstractTableModel(parent), m_db(db)
{
    m_idle.setInterval(0);
    connect(&m_idle, &QTimer::timeout, this, &GoodsListModel::indexStep);
}

void GoodsListModel::setColumns(const QVector<QueryModel::Column> &columns)
{
    beginResetModel();
    m_columns = columns;
    endResetModel();
}

void GoodsListModel::clear()
{
    m_idle.stop();
    beginResetModel();
    m_sql.clear();
    m_rows.clear();
    m_hay.clear();
    m_matches.clear();
    m_complete = true;
    m_total = 0;
    m_shown = 0;
    endResetModel();
}

void GoodsListModel::setQuery(const QString &sql, const Params &params)
{
    m_idle.stop();
    beginResetModel();
    m_sql = sql;
    m_params = params;
    m_rows.clear();
    m_hay.clear();
    m_matches.clear();
    m_complete = false;
    m_filter.clear();
    m_total = int(m_db.number(QStringLiteral("select count(*) from (") + sql + QStringLiteral(") q"), params));
    readMore(PageRows);
    m_shown = std::min<int>(PageRows, m_rows.size());
    endResetModel();
    if (!m_complete)
        m_idle.start();
}

void GoodsListModel::readMore(int n)
{
    if (m_complete)
        return;
    Params p = m_params;
    p << n << qlonglong(m_rows.size());
    const Rows more = m_db.query(m_sql + QStringLiteral(" limit ? offset ?"), p);
    for (const Row &r : more) {
        QString hay;
        for (const QString &f : m_searchFields) {
            hay += r.text(f);
            hay += QChar(0x1f); // a match never runs across two fields
        }
        m_hay.push_back(hay.toUpper());
        m_rows.push_back(r);
    }
    if (more.size() < n)
        m_complete = true;
}

void GoodsListModel::indexStep()
{
    readMore(IndexStepRows);
    if (m_complete)
        m_idle.stop();
}

void GoodsListModel::completeIndex()
{
    while (!m_complete)
        readMore(IndexStepRows * 5);
    m_idle.stop();
}

void GoodsListModel::setFilter(const QString &text)
{
    const QString key = text.trimmed().toUpper();
    beginResetModel();
    m_filter = key;
    m_matches.clear();
    if (!key.isEmpty()) {
        completeIndex();
        for (int i = 0; i < int(m_hay.size()); ++i)
            if (m_hay[i].contains(key))
                m_matches.push_back(i);
        m_shown = std::min<int>(PageRows, int(m_matches.size()));
    } else {
        m_shown = std::min<int>(PageRows, m_rows.size());
    }
    endResetModel();
}

int GoodsListModel::shownLimit() const { return m_filter.isEmpty() ? (m_complete ? int(m_rows.size()) : m_total) : int(m_matches.size()); }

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
    connect(m_model, &QAbstractItemModel::modelReset, this, &GoodsList::refreshFooter);
}

void GoodsList::refreshFooter()
{
    const int n = m_model->filter().isEmpty() ? m_model->totalCount() : m_model->rowCount();
    m_footer->setText(m_prefix + QString::number(n));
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
    if (row < 0 || row >= m_model->rowCount())
        return;
    m_view->setCurrentIndex(m_model->index(row, 0));
    m_view->selectRow(row);
}
