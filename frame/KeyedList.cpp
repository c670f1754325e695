// Lists read page by page by their key.
#include "frame/KeyedList.h"

#include "frame/FooterBar.h"
#include "frame/GridColumns.h"
#include "frame/ListWindow.h"
#include "frame/RightClick.h"
#include "platform/Messages.h"
#include "platform/Workbook.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace {
// Reads a SQL list page by page from a row already read instead of by an offset, and shows it in a
// grid. KeyedPages builds the SQL for the page after or before a row. KeyedListModel numbers the
// pages, holds a limited number of them and reads the others again from remembered end rows.
// KeyedGrid adds the view, the footer and a count asked for in the background. Opening a list goes
// through setPages and then opened(); further rows come through fetchMore or seek. The alias below
// carries a row's key from select() to after() and positionOf().
const QString KeyColumn = QStringLiteral("list_key_");
} // namespace

KeyedPages::KeyedPages(Database &db, KeyedStatement statement) : m_db(db), m_s(std::move(statement)) {}

QString KeyedPages::select() const
{
    // The key is read with each row: the next page starts after the last row's key.
    QString sql = QStringLiteral("select ") + m_s.columns;
    // Without a key expression the list is ordered by id alone, and no alias is selected. The
    // columns must yield a field named "id" in either case, as after() and positionOf() read it
    // from the row.
    if (!m_s.key.isEmpty())
        sql += QStringLiteral(", ") + m_s.key + QStringLiteral(" as ") + KeyColumn;
    return sql + QStringLiteral(" from ") + m_s.from;
}

// Placeholders are bound by position: those in the select list come before those of the where
// clause, and callers append the id, key and limit values last.
Params KeyedPages::rowParams() const { return m_s.columnParams + m_s.params; }

QString KeyedPages::condition(const QString &more) const
{
    QStringList parts;
    // The statement's own condition is bracketed so that an "or" inside it cannot swallow what is
    // added: "a = 1 or b = 2" becomes "(a = 1 or b = 2) and ...".
    if (!m_s.where.trimmed().isEmpty())
        parts << QStringLiteral("(") + m_s.where + QStringLiteral(")");
    if (!more.isEmpty())
        parts << more;
    return parts.isEmpty() ? QString() : QStringLiteral(" where ") + parts.join(QStringLiteral(" and "));
}

QString KeyedPages::idOrder() const { return m_s.id + (m_s.descending ? QStringLiteral(" desc") : QString()); }

// Reads the rows that have a key, or the whole list when the statement has no key expression.
// Without afterId it starts at the beginning of that part; with it, strictly after that row.
RowPage KeyedPages::keyed(const QVariant &afterKey, std::optional<qint64> afterId, int n) const
{
    Params p = rowParams();
    QString more;
    if (m_s.key.isEmpty()) {
        if (afterId) {
            more = m_s.id + (m_s.descending ? QStringLiteral(" < ?") : QStringLiteral(" > ?"));
            p << *afterId;
        }
        // The limit is bound last because its placeholder ends the SQL; the same n is also passed
        // to queryPage.
        p << n;
        return m_db.queryPage(
            select() + condition(more) + QStringLiteral(" order by ") + idOrder() + QStringLiteral(" limit ?"), p, n);
    }
    // A row value compares as the index orders (the key's own collation, then the id); a
    // row without a key never passes it, and is read in its own part of the list.
    if (afterId) {
        // The pair settles equal keys by id: ascending after ('B', 7), the row ('B', 9) passes and
        // ('B', 5) does not, so rows sharing a key are neither repeated nor skipped at a page's
        // edge.
        more = QStringLiteral("(") + m_s.key + QStringLiteral(", ") + m_s.id
               + (m_s.descending ? QStringLiteral(") < (?, ?)") : QStringLiteral(") > (?, ?)"));
        p << afterKey << *afterId;
    } else {
        // The first page has no pair to compare with, so the rows without a key have to be kept
        // out explicitly.
        more = m_s.key + QStringLiteral(" is not null");
    }
    p << n;
    const QString dir = m_s.descending ? QStringLiteral(" desc") : QString();
    return m_db.queryPage(select() + condition(more) + QStringLiteral(" order by ") + m_s.key + dir
                              + QStringLiteral(", ") + m_s.id + dir + QStringLiteral(" limit ?"),
                          p, n);
}

// Reads the rows whose key is null, which have only the id to order them. Callers use it only when
// the statement has a key expression.
RowPage KeyedPages::unkeyed(std::optional<qint64> afterId, int n) const
{
    Params p = rowParams();
    QString more = m_s.key + QStringLiteral(" is null");
    if (afterId) {
        more += QStringLiteral(" and ") + m_s.id + (m_s.descending ? QStringLiteral(" < ?") : QStringLiteral(" > ?"));
        p << *afterId;
    }
    p << n;
    return m_db.queryPage(
        select() + condition(more) + QStringLiteral(" order by ") + idOrder() + QStringLiteral(" limit ?"), p, n);
}

namespace {
// Appends the second part of a page to its first (often empty: then the page is the second).
RowPage joined(RowPage first, RowPage rest)
{
    // An empty first part is replaced by the second rather than appended to.
    if (first.isEmpty())
        return rest;
    first.append(rest);
    return first;
}
} // namespace

RowPage KeyedPages::first(int n) const
{
    if (n <= 0)
        return {};
    if (m_s.key.isEmpty())
        return keyed({}, std::nullopt, n);
    // Ascending: the rows without a key, then those with one; descending the other way round.
    if (!m_s.descending) {
        // A page may span both parts: with n = 100 and 30 rows without a key, the remaining 70 are
        // read from the start of the keyed rows.
        RowPage head = unkeyed(std::nullopt, n);
        const int more = n - head.size();
        if (more <= 0)
            return head;
        return joined(std::move(head), keyed({}, std::nullopt, more));
    }
    RowPage head = keyed({}, std::nullopt, n);
    const int more = n - head.size();
    if (more <= 0)
        return head;
    return joined(std::move(head), unkeyed(std::nullopt, more));
}

// Returns up to n rows following the given one, crossing from one part of the list to the other
// when the first runs out. The row must come from select(), which gives it the id and the key
// alias.
RowPage KeyedPages::after(const Row &last, int n) const
{
    if (n <= 0)
        return {};
    const qint64 id = last.integer(QStringLiteral("id"));
    if (m_s.key.isEmpty())
        return keyed({}, id, n);
    const QVariant key = last.value(KeyColumn);
    // The row lies among those without a key. Descending, that is the last part, so nothing
    // follows it; ascending, the keyed rows are still to come.
    if (key.isNull()) {
        RowPage head = unkeyed(id, n);
        if (m_s.descending || head.size() >= n)
            return head;
        const int more = n - head.size();
        return joined(std::move(head), keyed({}, std::nullopt, more));
    }
    // The mirror case: after a keyed row only a descending list goes on to the rows without a key.
    RowPage head = keyed(key, id, n);
    if (!m_s.descending || head.size() >= n)
        return head;
    const int more = n - head.size();
    return joined(std::move(head), unkeyed(std::nullopt, more));
}

RowPage KeyedPages::before(const Row &first, int n) const
{
    // The rows before it are those after it in the reversed order, read back.
    KeyedStatement reversed = m_s;
    // Reversing the direction also swaps which part comes first, so the reversed list is an exact
    // mirror, rows without a key included.
    reversed.descending = !m_s.descending;
    RowPage rows = KeyedPages(m_db, std::move(reversed)).after(first, n);
    rows.reverse();
    return rows;
}

RowPage KeyedPages::last(int n) const
{
    KeyedStatement reversed = m_s;
    reversed.descending = !m_s.descending;
    RowPage rows = KeyedPages(m_db, std::move(reversed)).first(n);
    // Read from the far end, the rows arrive last one first; turning them round restores the
    // list's own order.
    rows.reverse();
    return rows;
}

// Hands the rows to the callback in list order through a single statement, without a limit.
void KeyedPages::forEach(const std::function<void(const RowView &)> &each) const
{
    m_db.forEach(select() + condition({}) + QStringLiteral(" order by ") + wholeOrder(), rowParams(), each);
}

Rows KeyedPages::all() const
{
    return m_db.query(select() + condition({}) + QStringLiteral(" order by ") + wholeOrder(), rowParams());
}

QString KeyedPages::wholeOrder() const
{
    QString order;
    if (m_s.key.isEmpty()) {
        order = idOrder();
    } else {
        // The rows without a key where a page reads them: first ascending, last descending.
        const QString dir = m_s.descending ? QStringLiteral(" desc") : QString();
        // The case expression ranks the two parts before the key is compared: ascending gives null
        // 0 and the others 1, descending null 1 and the others 0. The order then matches the pages
        // without depending on where the database itself sorts nulls.
        order = QStringLiteral("case when ") + m_s.key + QStringLiteral(" is null then ")
                + (m_s.descending ? QStringLiteral("1") : QStringLiteral("0")) + QStringLiteral(" else ")
                + (m_s.descending ? QStringLiteral("0") : QStringLiteral("1")) + QStringLiteral(" end, ") + m_s.key
                + dir + QStringLiteral(", ") + m_s.id + dir;
    }
    return order;
}

Row KeyedPages::aggregate(const QString &expressions, const Params &expressionParams) const
{
    const auto [sql, params] = aggregateStatement(expressions, expressionParams);
    const Rows rows = m_db.query(sql, params);
    return rows.isEmpty() ? Row() : rows.first();
}

// Aggregates over the same rows as the list. The column parameters are left out because the list's
// columns are not selected here; the expressions' own parameters take their place ahead of the
// condition's.
QPair<QString, Params> KeyedPages::aggregateStatement(const QString &expressions, const Params &expressionParams) const
{
    return {QStringLiteral("select ") + expressions + QStringLiteral(" from ") + m_s.from + condition({}),
            expressionParams + m_s.params};
}

// Looks the id up under the list's own condition, so a row that exists but does not belong to the
// list gives nullopt.
std::optional<Row> KeyedPages::rowWithId(qint64 id) const
{
    Params p = rowParams();
    p << id;
    const Rows rows = m_db.query(select() + condition(m_s.id + QStringLiteral(" = ?")), p);
    if (rows.isEmpty())
        return std::nullopt;
    return rows.first();
}

std::optional<int> KeyedPages::positionOf(qint64 id) const
{
    const std::optional<Row> row = rowWithId(id);
    if (!row)
        return std::nullopt;
    return positionOf(*row);
}

// Returns the row's place counted from 0, which is the number of rows before it. Ascending, a
// keyed row with 2 rows without a key and 3 smaller (key, id) pairs before it is at 5. The
// comparisons have to mirror the order in keyed() and unkeyed(), or seek() would look on the wrong
// page.
int KeyedPages::positionOf(const Row &row) const
{
    // The rows before it: by the id alone, among the rows without a key, or with a key.
    const qint64 id = row.integer(QStringLiteral("id"));
    const QString before = m_s.descending ? QStringLiteral(" > ?") : QStringLiteral(" < ?");
    QString more;
    // Only the condition's parameters: count(*) replaces the select list, so the column parameters
    // have no placeholders here.
    Params p = m_s.params;
    const QVariant key = m_s.key.isEmpty() ? QVariant() : row.value(KeyColumn);
    if (m_s.key.isEmpty()) {
        more = m_s.id + before;
        p << id;
    } else if (key.isNull()) {
        more = QStringLiteral("(") + m_s.key + QStringLiteral(" is null and ") + m_s.id + before + QStringLiteral(")");
        p << id;
        // Descending, the keyed rows all come before a row without a key, so they are counted too.
        if (m_s.descending)
            more = QStringLiteral("(") + m_s.key + QStringLiteral(" is not null or ") + more + QStringLiteral(")");
    } else {
        more = QStringLiteral("(") + m_s.key + QStringLiteral(", ") + m_s.id + QStringLiteral(")")
               + (m_s.descending ? QStringLiteral(" > (?, ?)") : QStringLiteral(" < (?, ?)"));
        p << key << id;
        // Ascending, the rows without a key come first. They need their own test, since a null key
        // does not pass the pair comparison.
        if (!m_s.descending)
            more = QStringLiteral("(") + m_s.key + QStringLiteral(" is null or ") + more + QStringLiteral(")");
    }
    return int(m_db.number(QStringLiteral("select count(*) from ") + m_s.from + condition(more), p));
}

// ---------------------------------------------------------------------------------------

KeyedListModel::KeyedListModel(Database &db, QObject *parent) : QAbstractTableModel(parent), m_db(db) {}

void KeyedListModel::setColumns(const QVector<QueryModel::Column> &columns)
{
    // The same columns again (a window opened anew) leave the rows read as they are.
    const auto same = [](const QueryModel::Column &a, const QueryModel::Column &b) {
        return a.field == b.field && a.caption == b.caption && a.decimals == b.decimals && a.visible == b.visible;
    };
    if (std::equal(columns.begin(), columns.end(), m_columns.begin(), m_columns.end(), same))
        return;
    beginResetModel();
    m_columns = columns;
    // The places of the fields in a page belong to the old columns; emptied, they are found again
    // by placeColumns().
    m_at.clear();
    m_colourRow = -1;
    endResetModel();
}

void KeyedListModel::clear()
{
    beginResetModel();
    m_pages.reset();
    m_firstOfPage.clear();
    m_lastOfPage.clear();
    m_kept.clear();
    m_keptOrder.clear();
    m_at.clear();
    m_colourRow = -1;
    m_shown = 0;
    // With no list open there is nothing more to fetch, so canFetchMore() stays false.
    m_atEnd = true;
    endResetModel();
}

void KeyedListModel::setStatement(const KeyedStatement &statement)
{
    setPages(std::make_unique<KeyedPages>(m_db, statement));
}

// Opens a list and shows its first page. The previous pages, their end rows and the cached places
// are dropped together, as they describe the old statement's rows.
void KeyedListModel::setPages(std::unique_ptr<KeyedPages> pages)
{
    // Read before the reset: a statement the database refuses leaves the list as it was.
    RowPage first = pages->first(PageRows);
    beginResetModel();
    m_pages = std::move(pages);
    m_firstOfPage.clear();
    m_lastOfPage.clear();
    m_kept.clear();
    m_keptOrder.clear();
    m_at.clear();
    m_colourRow = -1;
    m_shown = int(first.size());
    // A short page means the end was reached. A list of exactly PageRows rows is not yet known to
    // be complete; the next fetch comes back empty and settles it.
    m_atEnd = first.size() < PageRows;
    // The end rows are taken before keep(), which moves the page away.
    remember(0, first);
    keep(0, std::move(first));
    endResetModel();
}

// Holds a page, dropping the one held longest once KeptPages are held. The order is that of
// reading, not of last use, and a page already held is replaced without taking another slot.
// References returned by page() should not be kept across a call to this.
void KeyedListModel::keep(int p, RowPage rows) const
{
    placeColumns(rows);
    // The cached colour was worked out from a row that the new page may have changed.
    m_colourRow = -1;
    if (!m_kept.contains(p)) {
        if (int(m_keptOrder.size()) >= KeptPages) {
            m_kept.remove(m_keptOrder.front());
            m_keptOrder.erase(m_keptOrder.begin());
        }
        m_keptOrder.push_back(p);
    }
    m_kept.insert(p, std::move(rows));
}

void KeyedListModel::placeColumns(const RowPage &rows) const
{
    // An empty page is passed over, so the places are taken from the first page that has rows. A
    // field not found there is stored as a negative index, which data() shows as an empty cell.
    if (!m_at.isEmpty() || rows.isEmpty())
        return;
    m_at.reserve(m_columns.size());
    for (const auto &c : m_columns)
        m_at << rows.indexOf(c.field);
}

// Stores a page's first and last rows, which remain after keep() has dropped the page itself and
// are what it is read again from. Pages skipped by a jump get empty rows as placeholders, and
// readPage() tells them by their column count of 0.
void KeyedListModel::remember(int p, const RowPage &rows) const
{
    if (rows.isEmpty())
        return;
    if (int(m_lastOfPage.size()) <= p) {
        m_firstOfPage.resize(p + 1);
        m_lastOfPage.resize(p + 1);
    }
    m_firstOfPage[p] = rows.first();
    m_lastOfPage[p] = rows.last();
}

// Reads page p from the nearest row known: the start, the end of the page before, or the beginning
// of the page after. Only when neither neighbour is known are the pages between read in turn.
RowPage KeyedListModel::readPage(int p) const
{
    const auto known = [](const std::vector<Row> &ends, int q) { return ends.at(q).columnCount() > 0; };
    const int pages = int(m_lastOfPage.size());
    if (p == 0)
        return m_pages->first(PageRows);
    if (known(m_lastOfPage, p - 1))
        return m_pages->after(m_lastOfPage[p - 1], PageRows);
    if (p + 1 < pages && known(m_firstOfPage, p + 1))
        return m_pages->before(m_firstOfPage[p + 1], PageRows);
    // A page between those read from the start and a row sought beyond them: the pages from
    // the nearer one read are read in turn up to it.
    int down = p - 1;
    // Stops at the first page to read going forwards. With pages 0 to 2 and 9 known and p = 5,
    // down becomes 3 and up becomes 9.
    while (down > 0 && !known(m_lastOfPage, down - 1))
        --down;
    int up = p + 1;
    while (up < pages && !known(m_firstOfPage, up))
        ++up;
    // The shorter way is taken, forwards on a tie. In that example p - down is 2 and up - p is 4,
    // so pages 3 and 4 are read first; for p = 7 the distances are 4 and 2, and page 8 is read
    // backwards from page 9.
    if (up >= pages || p - down <= up - p) {
        for (int q = down; q < p; ++q) {
            const RowPage rows = q == 0 ? m_pages->first(PageRows) : m_pages->after(m_lastOfPage[q - 1], PageRows);
            if (rows.isEmpty())
                return {}; // the list has shrunk since it was counted
            // Only the end rows of a page passed on the way are stored; its rows are not held, so
            // the walk does not push out pages in use.
            remember(q, rows);
        }
        return m_pages->after(m_lastOfPage[p - 1], PageRows);
    }
    // Each step needs the first row of the page after it, which the previous step or the known
    // page has just supplied.
    for (int q = up - 1; q > p; --q) {
        const RowPage rows = m_pages->before(m_firstOfPage[q + 1], PageRows);
        if (rows.isEmpty())
            return {};
        remember(q, rows);
    }
    return m_pages->before(m_firstOfPage[p + 1], PageRows);
}

// Returns the page from those held, or reads and holds it. The reference points into m_kept and is
// good only until another page is kept.
const RowPage &KeyedListModel::page(int p) const
{
    auto it = m_kept.constFind(p);
    if (it != m_kept.constEnd())
        return it.value();
    // A page scrolled away from, read again by the last row of the page before it or the
    // first row of the page after it.
    RowPage rows = readPage(p);
    remember(p, rows);
    keep(p, std::move(rows));
    return m_kept[p];
}

// A row outside the rows shown, or no open list, gives an empty Row, which callers recognise by
// its column count.
Row KeyedListModel::rowAt(int row) const
{
    if (!m_pages || row < 0 || row >= m_shown)
        return {};
    const RowPage &rows = page(row / PageRows);
    return rows.row(row % PageRows);
}

int KeyedListModel::keptRowCount() const
{
    int n = 0;
    for (const RowPage &rows : m_kept)
        n += rows.size();
    return n;
}

// Jumps straight to the page holding a row far down the list. With pages of 100 and at = 250, p is
// 2 and before is 50: 50 rows are read before the row and 49 after it, and 300 rows are then
// shown. Returns false when reading on in turn should do the work instead.
bool KeyedListModel::showPageOf(int at, const Row &row)
{
    // Its page is read around it: the rows before it on the page, then those after it.
    const int p = at / PageRows, before = at % PageRows;
    if (p <= int(m_lastOfPage.size()))
        return false; // the next page to read, or one read already
    RowPage rows = m_pages->before(row, before);
    if (rows.size() != before)
        return false; // the list changed since it was counted
    const RowPage after = m_pages->after(row, PageRows - 1 - before);
    rows.append(row);
    rows.append(after);
    // The insertion starts at the old end, so it also covers the pages jumped over. Their rows
    // count as shown at once and are read by readPage() when asked for.
    beginInsertRows({}, m_shown, p * PageRows + int(rows.size()) - 1);
    m_shown = p * PageRows + int(rows.size());
    // Fewer rows after it than asked for means the list ends on this page.
    m_atEnd = after.size() < PageRows - 1 - before;
    remember(p, rows);
    keep(p, std::move(rows));
    endInsertRows();
    return true;
}

// Finds the row with this id, showing more of the list as needed, and returns its row number or
// -1. The place is counted by the database first, so a distant row does not need the pages before
// it.
int KeyedListModel::seek(qint64 id)
{
    if (!m_pages)
        return -1;
    const std::optional<Row> row = m_pages->rowWithId(id);
    if (!row)
        return -1;
    const int at = m_pages->positionOf(*row);
    if (at >= m_shown && !m_atEnd)
        showPageOf(at, *row);
    // Covers a jump that was declined: pages are read on from the last one until the place is
    // shown or the list ends.
    while (at >= m_shown && canFetchMore({}))
        fetchMore({});
    if (at >= m_shown)
        return -1;
    // The count and the pages agree unless the list changed meanwhile: look around the place.
    if (rowAt(at).integer(QStringLiteral("id")) == id)
        return at;
    // Goes through the rows shown from the top, reading again any page not held, so it can cost
    // many reads on a long list.
    for (int r = 0; r < m_shown; ++r)
        if (rowAt(r).integer(QStringLiteral("id")) == id)
            return r;
    return -1;
}

// Shows the list up to its last row. That one row is read from the far end and then sought, so its
// page is reached without reading the ones between.
void KeyedListModel::showEnd()
{
    if (!m_pages || m_atEnd)
        return;
    const RowPage tail = m_pages->last(1);
    if (!tail.isEmpty())
        seek(tail.first().integer(QStringLiteral("id")));
}

int KeyedListModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : m_shown; }

int KeyedListModel::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : m_columns.size(); }

QVariant KeyedListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    if (role == Qt::ForegroundRole && m_rowColour) {
        // The view asks for the colour cell by cell, so the last row's colour is kept and the
        // callback runs once for a run of cells in the same row.
        if (m_colourRow != index.row()) {
            m_colour = m_rowColour(rowAt(index.row()));
            m_colourRow = index.row();
        }
        return m_colour.isValid() ? QVariant(m_colour) : QVariant();
    }
    if (role != Qt::DisplayRole && role != Qt::TextAlignmentRole)
        return {};
    const auto &c = m_columns.at(index.column());
    // Columns with a number of decimals, 0 included, are numeric and set to the right; a negative
    // value marks the others.
    if (role == Qt::TextAlignmentRole)
        return c.decimals >= 0 ? QVariant(Qt::AlignRight | Qt::AlignVCenter) : QVariant();
    if (!m_pages || index.row() >= m_shown)
        return QString();
    // The cell read from its page where it is held, not through a whole row.
    const RowPage &rows = page(index.row() / PageRows);
    placeColumns(rows);
    const int r = index.row() % PageRows, at = m_at.value(index.column(), -1);
    // A page read again can be shorter than when it was counted, if rows have gone since. Its
    // missing rows show as empty cells.
    if (r >= rows.size() || at < 0)
        return QString();
    if (c.decimals >= 0) {
        if (rows.isNull(r, at))
            return QString();
        return QString::number(rows.num(r, at), 'f', c.decimals);
    }
    const QString text = rows.text(r, at);
    // Yes/no columns show a tick, not the stored "True"/"False", as on a list grid.
    if (text == QLatin1String("True"))
        return QStringLiteral("√");
    if (text == QLatin1String("False"))
        return QString();
    return text;
}

QVariant KeyedListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section < m_columns.size())
        return m_columns.at(section).caption;
    // The field name behind a caption, for code that has only the header section.
    if (orientation == Qt::Horizontal && role == Qt::UserRole && section < m_columns.size())
        return m_columns.at(section).field;
    return QAbstractTableModel::headerData(section, orientation, role);
}

bool KeyedListModel::canFetchMore(const QModelIndex &parent) const { return !parent.isValid() && m_pages && !m_atEnd; }

// Appends the next page after the last one remembered. It runs only while the end is not reached,
// so the pages before it were full and row numbers keep matching page times PageRows.
void KeyedListModel::fetchMore(const QModelIndex &parent)
{
    if (!canFetchMore(parent) || m_lastOfPage.empty())
        return;
    const int p = int(m_lastOfPage.size());
    RowPage rows = m_pages->after(m_lastOfPage.back(), PageRows);
    // Set before the empty check, so an empty answer also ends the fetching; otherwise loops on
    // canFetchMore() would not stop.
    m_atEnd = rows.size() < PageRows;
    if (rows.isEmpty())
        return;
    beginInsertRows({}, m_shown, m_shown + int(rows.size()) - 1);
    m_shown += int(rows.size());
    remember(p, rows);
    keep(p, std::move(rows));
    endInsertRows();
}

// Writes the whole list, not just the rows shown, streaming it row by row through forEach()
// instead of holding it in memory. Returns false when no list is open.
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
    const RowPage probe = m_pages->first(1);
    QVector<int> at;
    QVector<bool> bit;
    for (const auto &c : columns) {
        // With an empty list there is no row to look in. The places stay -1 and only the captions
        // go out, as no rows follow.
        at << (probe.isEmpty() ? -1 : probe.indexOf(c.field));
        bit << (at.last() >= 0 && probe.isBit(at.last()));
    }
    return workbook::writeSheetStreamed(path, sheetName, captions, [&](const workbook::RowPut &put) {
        QVariantList line;
        m_pages->forEach([&](const RowView &r) {
            // One list is reused for the rows and refilled for each of them before it is put.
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

KeyedGrid::KeyedGrid(Database &db, QWidget *parent) : QWidget(parent), m_db(db), m_read(db)
{
    m_model = new KeyedListModel(db, this);
    m_view = new QTableView(this);
    m_view->setModel(m_model);
    setUpListView(m_view);
    // Key presses reach the view itself, while mouse events go to its viewport, so both are
    // watched.
    m_view->installEventFilter(this);
    m_view->viewport()->installEventFilter(this);
    m_footer = new FooterBar(m_view, this);
    m_footer->hide(); // until a footer is set
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_view);
    layout->addWidget(m_footer);
    // The header keeps its sections (hidden, moved, widths) through a reset that keeps the
    // columns: a layout the operator loaded stays; setColumns applies the descriptions.
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] {
        // A reset leaves the view without a current row; the first one is chosen so that a newly
        // opened list has one.
        if (m_model->rowCount() > 0)
            m_view->setCurrentIndex(m_model->index(0, 0));
    });
    connect(m_view, &QTableView::doubleClicked, this, [this](const QModelIndex &index) {
        if (index.isValid())
            emit rowDoubleClicked();
    });
}

// The model comes first, because widths and visibility are applied to sections that exist only
// once it has the columns.
void KeyedGrid::setColumns(const QVector<QueryModel::Column> &columns)
{
    m_model->setColumns(columns);
    sizeColumnsToUsualWidth(m_view, columns);
    applyColumnVisibility(m_view, columns);
    refreshFooter();
}

void KeyedGrid::setStatement(const KeyedStatement &statement)
{
    m_model->setStatement(statement);
    opened();
}

void KeyedGrid::setPages(std::unique_ptr<KeyedPages> pages)
{
    m_model->setPages(std::move(pages));
    opened();
}

KeyedGrid::~KeyedGrid() = default; // the pending count is dropped with m_read

// Starts the count and the totals for a list whose first page has just been read. A read still
// pending for the previous list is dropped first, and its figures are cleared, so the footer stays
// empty until take() brings the new ones.
void KeyedGrid::opened()
{
    m_read.drop();
    ++m_openings;
    m_counted = false;
    m_totals = Row();
    m_separate = Row();
    refreshFooter();
    // The statements are made here, on the window's connection; a worker only runs them.
    m_asked.clear();
    // The indexes say which answer belongs to which statement, as either may be missing; -1 means
    // not asked.
    m_countAt = m_separateAt = -1;
    // The count travels in the same statement as the totals, so both come from one pass over the
    // list. Without totals it is asked only when the first page did not reach the end.
    if (m_totalsOf) {
        const auto [expressions, params] = m_totalsOf();
        m_countAt = int(m_asked.size());
        m_asked << m_model->pages()->aggregateStatement(QStringLiteral("count(*) as n, ") + expressions, params);
    } else if (m_model->canFetchMore({})) {
        m_countAt = int(m_asked.size());
        m_asked << m_model->pages()->aggregateStatement(QStringLiteral("count(*) as n"));
    }
    if (m_separateOf) {
        m_separateAt = int(m_asked.size());
        m_asked << m_separateOf();
    }
    if (m_asked.isEmpty())
        return take({}); // a list within its first page, counted by its page
    // Runs from the event loop, where an exception must not escape into Qt, so a failed read is
    // reported here.
    const auto onAnswer = [this](BackgroundRead::Answer answer) {
        try {
            // A worker that failed leaves the figures to the window's connection.
            take(answer ? *answer : readHere());
        } catch (const std::exception &e) {
            Messages::error(QString::fromUtf8(e.what()));
        }
    };
    if (m_read.start(m_asked, onAnswer))
        return;
    // No second connection to these books (one in memory): the next turn of the event loop,
    // once the page is shown.
    QMetaObject::invokeMethod(
        this,
        [this, onAnswer, opening = m_openings] {
            // By that turn countNow() may have answered already, or another list may have been
            // opened; the opening number tells the second case, and the old request is then
            // ignored.
            if (!m_counted && m_openings == opening)
                onAnswer(std::nullopt);
        },
        Qt::QueuedConnection);
}

// For callers that need the figures at once: waits for the background read, or runs the statements
// here if it gave no answer. Errors from the database pass to the caller, unlike in onAnswer.
void KeyedGrid::countNow()
{
    if (m_counted || !m_model->isOpen())
        return;
    const BackgroundRead::Answer answer = m_read.wait();
    take(answer ? *answer : readHere());
}

Rows KeyedGrid::readHere() const
{
    Rows rows;
    for (const auto &[sql, params] : m_asked) {
        const Rows first = m_db.query(sql, params);
        // A statement without rows still adds an empty Row, so the answers keep the places stored
        // in m_countAt and m_separateAt.
        rows << (first.isEmpty() ? Row() : first.first());
    }
    return rows;
}

// Stores the answers and announces them. When no count was asked for, the rows shown are the whole
// list and their number is the count.
void KeyedGrid::take(const Rows &rows)
{
    const auto at = [&](int i) { return i >= 0 && i < rows.size() ? rows.at(i) : Row(); };
    m_count = m_countAt >= 0 ? int(at(m_countAt).integer(QStringLiteral("n"))) : m_model->rowCount();
    m_totals = m_totalsOf ? at(m_countAt) : Row();
    m_separate = at(m_separateAt);
    // Set before refreshFooter(), which leaves the footer empty while the list is uncounted.
    m_counted = true;
    refreshFooter();
    emit counted();
}

// Only stored: the totals are asked for when opened() next runs, so set them before the list.
void KeyedGrid::setTotals(Totals totals) { m_totalsOf = std::move(totals); }

// Without a current index this falls back to the first row, and on an empty list to an empty Row.
Row KeyedGrid::current() const
{
    const QModelIndex i = m_view->currentIndex();
    return m_model->rowAt(i.isValid() ? i.row() : 0);
}

void KeyedGrid::setMultiSelect(bool on)
{
    m_view->setSelectionMode(on ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
}

Rows KeyedGrid::selectedRows() const
{
    Rows rows;
    QList<int> seen;
    // The selection lists cells, so a row with several selected cells turns up several times and
    // is taken once.
    for (const QModelIndex &index : m_view->selectionModel()->selectedIndexes()) {
        if (seen.contains(index.row()))
            continue;
        seen << index.row();
        const Row r = m_model->rowAt(index.row());
        if (r.columnCount() > 0)
            rows << r;
    }
    // With nothing selected, the current row stands in for the selection.
    if (rows.isEmpty() && m_model->rowCount() > 0) {
        const Row r = current();
        if (r.columnCount() > 0)
            rows << r;
    }
    return rows;
}

// Makes the row with this id current and scrolls to it, which may show more of the list first.
// Returns false, leaving the current row alone, when the list does not have it.
bool KeyedGrid::locate(qint64 id)
{
    const int row = m_model->seek(id);
    if (row < 0)
        return false;
    m_view->setCurrentIndex(m_model->index(row, 0));
    m_view->scrollTo(m_view->currentIndex());
    return true;
}

// Goes by the model's columns, so sections moved in the header still come out, and are exported,
// in the order given to setColumns().
QVector<QueryModel::Column> KeyedGrid::visibleColumns() const
{
    QVector<QueryModel::Column> out;
    const auto &cols = m_model->columns();
    for (int i = 0; i < cols.size(); ++i)
        if (!m_view->isColumnHidden(i))
            out << cols.at(i);
    return out;
}

bool KeyedGrid::exportXlsx(const QString &path) const { return m_model->exportXlsx(visibleColumns(), path); }

void KeyedGrid::setFooter(const QString &field, const FooterText &text)
{
    m_footers.insert(field, text);
    m_footer->show();
    refreshFooter();
}

// Finds the column without regard to case and returns its footer text, or an empty string when the
// list has no such column.
QString KeyedGrid::footerText(const QString &field) const
{
    countList();
    const auto &cols = m_model->columns();
    for (int i = 0; i < cols.size(); ++i)
        if (cols.at(i).field.compare(field, Qt::CaseInsensitive) == 0)
            return m_footer->texts.value(i);
    return {};
}

// Rebuilds the footer from scratch, calling the text function of a column that has one. These
// functions receive the grid and run only once the list is counted, so they can rely on its count
// and totals.
void KeyedGrid::refreshFooter()
{
    m_footer->texts.clear();
    if (!m_model->isOpen() || m_footers.isEmpty() || !m_counted)
        return m_footer->update();
    const auto &cols = m_model->columns();
    for (int i = 0; i < cols.size(); ++i) {
        const auto it = m_footers.constFind(cols.at(i).field);
        if (it != m_footers.constEnd())
            m_footer->texts.insert(i, it.value()(*this));
    }
    m_footer->update();
}

void KeyedGrid::setDatabaseSort(SortRequest request)
{
    m_sort.attach(
        m_view,
        [this](int section) {
            // A section outside the columns gives an empty field name.
            const auto &cols = m_model->columns();
            return section >= 0 && section < cols.size() ? cols.at(section).field : QString();
        },
        std::move(request));
}

void KeyedGrid::clearSort() { m_sort.clear(m_view->horizontalHeader()); }

bool KeyedGrid::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_view && event->type() == QEvent::KeyPress) {
        // Ctrl+End goes to the list's last row, not the last one read: its page is read first.
        auto *e = static_cast<QKeyEvent *>(event);
        // Not consumed here: the event goes on to the view, which by then has the last row in its
        // model to move to.
        if (e->key() == Qt::Key_End && (e->modifiers() & Qt::ControlModifier))
            m_model->showEnd();
    }
    if (const auto at = RightClickOnRow(m_view, watched, event)) {
        emit rightButtonReleased(*at);
        // The event ends here, so the view does not handle it as well.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

namespace ListKit {

// An empty path means no file was chosen and ends the export without a message; a failed write is
// reported with the path.
void exportWithDialog(const KeyedGrid &grid, QWidget *parent)
{
    const QString path = chooseXlsxPath(parent);
    if (!path.isEmpty() && !grid.exportXlsx(path))
        Messages::error(QStringLiteral("导出失败：") + path);
}

} // namespace ListKit
