// The shared list-window pieces: refused characters, row filter, footers, export.
#include "frame/ListWindow.h"

#include "frame/FooterBar.h"
#include "frame/GridColumns.h"
#include "frame/RightClick.h"
#include "platform/Messages.h"
#include "platform/Workbook.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QFileDialog>
#include <QMenu>
#include <QHeaderView>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QValidator>

namespace ListKit {

QString refusedCharacters() { return QStringLiteral("!\"%&',=?@[\\]^"); }

// Builds a new string in the original order and leaves the argument alone; "a,b=c" comes back as
// "abc".
QString dropRefused(const QString &text)
{
    const QString refused = refusedCharacters();
    QString out;
    out.reserve(text.size());
    for (const QChar c : text)
        if (!refused.contains(c))
            out.append(c);
    return out;
}

namespace {
// Drops the refused characters from whatever reaches the box, so typing one has no effect.
class RefusingValidator : public QValidator {
public:
    using QValidator::QValidator;
    // The answer is Acceptable whatever was typed, because the input has already been rewritten in
    // place: the box takes the cleaned text instead of refusing the whole edit. A paste that mixes
    // good and refused characters therefore keeps the good ones.
    State validate(QString &input, int &pos) const override
    {
        const QString cleaned = dropRefused(input);
        // Comparing lengths is enough, since dropRefused only removes characters. The cursor moves
        // back by the number removed: "ab," with the cursor at 3 becomes "ab" with the cursor at
        // 2.
        if (cleaned.size() != input.size()) {
            pos = qMax(0, pos - int(input.size() - cleaned.size()));
            input = cleaned;
        }
        return Acceptable;
    }
};
} // namespace

// The validator has the box as its parent, because setValidator does not take ownership. A box
// holds one validator, so this replaces any set earlier.
void refuseTypedCharacters(QLineEdit *edit) { edit->setValidator(new RefusingValidator(edit)); }

namespace {
// Swallows typed, committed or pasted text that would make the box longer than the limit.
class TypingLimit : public QObject {
public:
    // Being a child of the box, the filter is destroyed with it, which keeps m_edit valid for as
    // long as events arrive.
    TypingLimit(QLineEdit *edit, int maxLength) : QObject(edit), m_edit(edit), m_max(maxLength) {}

protected:
    // Looks at input before the box sees it and works out what would be inserted. Returning true
    // swallows the event; Backspace, arrows and other keys without printable text leave inserted
    // empty and pass through.
    bool eventFilter(QObject *, QEvent *event) override
    {
        QString inserted;
        if (event->type() == QEvent::KeyPress) {
            auto *key = static_cast<QKeyEvent *>(event);
            if (key->matches(QKeySequence::Paste))
                inserted = QGuiApplication::clipboard()->text();
            else if (!key->text().isEmpty() && key->text().at(0).isPrint())
                inserted = key->text();
        } else if (event->type() == QEvent::InputMethod) {
            inserted = static_cast<QInputMethodEvent *>(event)->commitString();
        }
        if (inserted.isEmpty())
            return false;
        // Selected text is replaced by the insertion, so it is subtracted first. With a limit of
        // 10 and a loaded text of 15, typing one character over 3 selected ones gives 13 and
        // passes, as it is shorter than before; adding one without a selection gives 16 and is
        // swallowed.
        const qsizetype after = m_edit->text().size() - m_edit->selectedText().size() + inserted.size();
        return after > m_max && after > m_edit->text().size();
    }

private:
    QLineEdit *m_edit;
    int m_max;
};
} // namespace

void limitTyping(QLineEdit *edit, int maxLength)
{
    // Puts back QLineEdit's default limit, so that a smaller one set earlier cannot cut a text
    // being loaded. From here on only the event filter enforces maxLength.
    edit->setMaxLength(32767);
    edit->installEventFilter(new TypingLimit(edit, maxLength));
}

bool anyFieldContains(const Row &row, const QStringList &fields, const QString &key)
{
    // Tested before the loop so that an empty key matches even when the list of fields is empty.
    if (key.isEmpty())
        return true;
    for (const QString &f : fields)
        if (row.text(f).contains(key, Qt::CaseInsensitive))
            return true;
    return false;
}

std::function<bool(const Row &)> fieldsContain(const QStringList &fields, const QString &key)
{
    // Rows of one query share their column names: the positions are looked up on the first row.
    auto positions = std::make_shared<QVector<int>>();
    // The cache sits behind shared pointers because std::function copies its target: every copy of
    // the filter then shares one lookup, and the lambda can fill it although its call operator is
    // const. The positions belong to one column layout, so a query with other columns needs a new
    // filter.
    auto resolved = std::make_shared<bool>(false);
    return [fields, key, positions, resolved](const Row &row) {
        if (key.isEmpty())
            return true;
        if (!*resolved) {
            for (const QString &f : fields)
                positions->append(row.indexOf(f));
            *resolved = true;
        }
        // A field that was not found has a negative position and is skipped, so it never matches
        // and does no harm to the other fields.
        for (int i : std::as_const(*positions))
            if (i >= 0 && row.text(i).contains(key, Qt::CaseInsensitive))
                return true;
        return false;
    };
}

// Makes one entry per row in query order, so an entry's position is the source row number that
// matches() receives. Any change to the rows or their order calls for another rebuild.
void SearchIndex::rebuild(const Rows &rows, const QStringList &fields)
{
    m_texts.clear();
    m_texts.reserve(rows.size());
    QVector<int> positions;
    if (!rows.isEmpty())
        for (const QString &f : fields)
            positions << rows.first().indexOf(f);
    for (const Row &r : rows) {
        QString joined;
        for (int i : std::as_const(positions))
            if (i >= 0) {
                joined += r.text(i);
                joined += QChar(0x1F); // keeps a key from matching across two fields
            }
        // The upper-casing is paid for here once per row; matches() then only has to upper-case
        // the key.
        m_texts << joined.toUpper();
    }
    m_built = true;
}

bool SearchIndex::matches(int sourceRow, const QString &key) const
{
    if (key.isEmpty())
        return true;
    // A row beyond the indexed ones does not match, so rows loaded after the last rebuild stay
    // hidden while a key is set.
    return sourceRow >= 0 && sourceRow < m_texts.size() && m_texts.at(sourceRow).contains(key.toUpper());
}

} // namespace ListKit

// ---------------------------------------------------------------- RowFilterModel

void RowFilterModel::setPredicate(Predicate predicate)
{
    // Only one of the two predicates is kept at a time. filterAcceptsRow asks the position
    // predicate first, so one left over here would override the new row predicate.
    m_positionPredicate = {};
    m_predicate = std::move(predicate);
    invalidateFilter();
}

// The predicate receives source row numbers, not positions in the filtered grid, which is what
// SearchIndex::matches expects.
void RowFilterModel::setPositionPredicate(PositionPredicate predicate)
{
    m_predicate = {};
    m_positionPredicate = std::move(predicate);
    invalidateFilter();
}

bool RowFilterModel::filterAcceptsRow(int sourceRow, const QModelIndex &) const
{
    if (m_positionPredicate)
        return m_positionPredicate(sourceRow);
    if (!m_predicate)
        return true;
    auto *model = qobject_cast<QueryModel *>(sourceModel());
    // Guards the access to rows() below: a row the query does not count, or a source that is not a
    // QueryModel, is shown rather than filtered.
    if (!model || sourceRow >= model->query()->recordCount())
        return true;
    return m_predicate(model->query()->rows().at(sourceRow));
}

// Decorates what the source model returns without changing stored values. For the text colour the
// column's function is asked first, then the row's, then the source model; an invalid colour
// passes the question on to the next.
QVariant RowFilterModel::data(const QModelIndex &index, int role) const
{
    if (role == Qt::ForegroundRole && m_cellColours.contains(index.column())) {
        const auto *source = qobject_cast<const QueryModel *>(sourceModel());
        // The index belongs to the filtered grid, so it must be mapped before it can address the
        // query's rows. Columns are not filtered, so the column number is the same on both sides.
        const int row = mapToSource(index).row();
        if (source && row >= 0 && row < source->query()->rows().size()) {
            const QColor c = m_cellColours.value(index.column())(source->query()->rows().at(row));
            if (c.isValid())
                return c;
        }
    }
    if (role == Qt::ForegroundRole && m_rowColour) {
        const auto *source = qobject_cast<const QueryModel *>(sourceModel());
        const int row = mapToSource(index).row();
        if (source && row >= 0 && row < source->query()->rows().size()) {
            const QColor c = m_rowColour(source->query()->rows().at(row));
            if (c.isValid())
                return c;
        }
    }
    QVariant v = QSortFilterProxyModel::data(index, role);
    // An empty cell stays empty instead of showing a lone suffix; with "%" a value of 12.5 shows
    // as "12.5%".
    if (role == Qt::DisplayRole && m_suffixes.contains(index.column()) && !v.toString().isEmpty())
        return v.toString() + m_suffixes.value(index.column());
    // Yes/no columns show a tick, not the stored "True"/"False".
    if (role == Qt::DisplayRole && v.typeId() == QMetaType::QString) {
        const QString s = v.toString();
        if (s == QLatin1String("True"))
            return QStringLiteral("√");
        if (s == QLatin1String("False"))
            return QString();
    }
    if (role == Qt::TextAlignmentRole && !v.isValid()) {
        // Asks the base class for the text, because this class's own data() has already turned
        // "True" into the tick and the comparison would fail. An alignment given by the source
        // model takes precedence over the centring.
        const QString s = QSortFilterProxyModel::data(index, Qt::DisplayRole).toString();
        if (s == QLatin1String("True") || s == QLatin1String("False"))
            return int(Qt::AlignCenter);
    }
    return v;
}

// ---------------------------------------------------------------- ListGrid

ListGrid::ListGrid(SharedQuery *query, QWidget *parent) : QWidget(parent), m_query(query)
{
    m_proxy = new RowFilterModel(this);
    m_proxy->setSourceModel(query->model());
    m_view = new QTableView(this);
    // The view gets its selection model from setModel, so this has to come before the connection
    // to selectionModel() below.
    m_view->setModel(m_proxy);
    setUpListView(m_view);
    // Mouse events of a table view go to its viewport, so the filter for right clicks has to sit
    // there and not on the view.
    m_view->viewport()->installEventFilter(this);
    m_footer = new FooterBar(m_view, this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_view);
    layout->addWidget(m_footer);

    connect(m_view->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { syncCurrent(); });
    connect(m_view, &QTableView::doubleClicked, this, [this](const QModelIndex &index) {
        if (index.isValid())
            emit rowDoubleClicked();
    });
    // After the query is re-run or the filter changes, the grid stands on its first row.
    auto toFirst = [this] {
        // A current row that is still valid is left alone, so the operator keeps their place; the
        // first row is chosen only when there is none.
        if (m_proxy->rowCount() > 0 && !m_view->currentIndex().isValid())
            m_view->setCurrentIndex(m_proxy->index(0, 0));
        syncCurrent();
        refreshFooter();
    };
    connect(m_proxy, &QAbstractItemModel::modelReset, this, toFirst);
    connect(m_proxy, &QAbstractItemModel::layoutChanged, this, toFirst);
    connect(m_proxy, &QAbstractItemModel::rowsInserted, this, toFirst);
    connect(m_proxy, &QAbstractItemModel::rowsRemoved, this, toFirst);
}

void ListGrid::setColumns(const QVector<QueryModel::Column> &columns)
{
    // Kept as this grid's own copy, against which ensureColumns later checks the shared model.
    m_columns = columns;
    m_query->model()->setColumns(columns);
    sizeColumnsToUsualWidth(m_view, columns);
    applyColumnVisibility(m_view, columns);
    refreshFooter();
}

// Columns count as unchanged when their number, order, fields and captions agree; decimals and
// other properties are not compared. A grid that was never given columns leaves the model as it
// is.
void ListGrid::ensureColumns()
{
    const auto &current = m_query->model()->columns();
    bool same = current.size() == m_columns.size();
    for (int i = 0; same && i < current.size(); ++i)
        same = current.at(i).field == m_columns.at(i).field && current.at(i).caption == m_columns.at(i).caption;
    if (!same && !m_columns.isEmpty())
        setColumns(m_columns);
}

void ListGrid::showEvent(QShowEvent *event)
{
    ensureColumns();
    QWidget::showEvent(event);
}

// Filtering can remove the current row. The grid then moves to its first row, the query follows,
// and the footers are computed last so that they see the new rows.
void ListGrid::setFilter(RowFilterModel::Predicate predicate)
{
    m_proxy->setPredicate(std::move(predicate));
    if (m_proxy->rowCount() > 0 && !m_view->currentIndex().isValid())
        m_view->setCurrentIndex(m_proxy->index(0, 0));
    syncCurrent();
    refreshFooter();
}

void ListGrid::setPositionFilter(RowFilterModel::PositionPredicate predicate)
{
    m_proxy->setPositionPredicate(std::move(predicate));
    if (m_proxy->rowCount() > 0 && !m_view->currentIndex().isValid())
        m_view->setCurrentIndex(m_proxy->index(0, 0));
    syncCurrent();
    refreshFooter();
}

// A second footer for the same field replaces the first. The function is called at once if the
// column exists, and again on later refreshes, so whatever it captures must live as long as the
// grid.
void ListGrid::setFooter(const QString &field, const FooterText &text)
{
    m_footers.insert(field, text);
    refreshFooter();
}

void ListGrid::setRowColour(RowFilterModel::RowColour colour)
{
    m_proxy->setRowColour(std::move(colour));
    m_view->viewport()->update();
}

void ListGrid::setCellColour(const QString &field, const RowFilterModel::RowColour &colour)
{
    // The field is turned into a column position now, so the columns must be set before the
    // colour. setSuffix works the same way.
    const auto &cols = m_query->model()->columns();
    for (int i = 0; i < cols.size(); ++i)
        if (cols.at(i).field == field)
            m_proxy->setCellColour(i, colour);
    m_view->viewport()->update();
}

void ListGrid::setSuffix(const QString &field, const QString &suffix)
{
    const auto &cols = m_query->model()->columns();
    for (int i = 0; i < cols.size(); ++i)
        if (cols.at(i).field.compare(field, Qt::CaseInsensitive) == 0)
            m_proxy->setSuffix(i, suffix);
}

// Gives the text of the last refresh without computing it again; it is empty for an unknown field
// or a column without a footer.
QString ListGrid::footerText(const QString &field) const
{
    const auto &cols = m_query->model()->columns();
    for (int i = 0; i < cols.size(); ++i)
        if (cols.at(i).field.compare(field, Qt::CaseInsensitive) == 0)
            return m_footer->texts.value(i);
    return {};
}

void ListGrid::setFooterColour(const QString &field, const QColor &colour)
{
    m_footerColours.insert(field, colour);
    refreshFooter();
}

QColor ListGrid::footerColour(const QString &field) const { return m_footerColours.value(field); }

// Rebuilds texts and colours from the field-keyed settings, so footers follow their columns when
// the order changes. Settings for fields not among the columns are kept but not drawn. A footer
// function must not call setFooter or setFooterColour, as both come back here and would recurse.
void ListGrid::refreshFooter()
{
    m_footer->texts.clear();
    m_footer->colours.clear();
    const auto &cols = m_query->model()->columns();
    for (int i = 0; i < cols.size(); ++i) {
        const auto it = m_footers.constFind(cols.at(i).field);
        if (it != m_footers.constEnd())
            m_footer->texts.insert(i, it.value()(*this));
        if (const auto c = m_footerColours.constFind(cols.at(i).field); c != m_footerColours.constEnd())
            m_footer->colours.insert(i, c.value());
    }
    m_footer->update();
}

Rows ListGrid::visibleRows() const
{
    Rows rows;
    for (int r = 0; r < m_proxy->rowCount(); ++r) {
        const int source = m_proxy->mapToSource(m_proxy->index(r, 0)).row();
        if (source >= 0 && source < m_query->recordCount())
            rows << m_query->rows().at(source);
    }
    return rows;
}

QVector<QueryModel::Column> ListGrid::visibleColumns() const
{
    QVector<QueryModel::Column> out;
    const auto &cols = m_query->model()->columns();
    for (int i = 0; i < cols.size(); ++i)
        if (!m_view->isColumnHidden(i))
            out << cols.at(i);
    return out;
}

QString ListGrid::cellText(int visibleRow, int column) const
{
    return m_proxy->data(m_proxy->index(visibleRow, column), Qt::DisplayRole).toString();
}

// Compares the whole text, ignoring case, and only among shown rows. When nothing matches, the
// grid and the query stay where they were.
bool ListGrid::locate(const QString &field, const QVariant &value)
{
    const QString wanted = valueText(value);
    const Rows rows = visibleRows();
    for (int r = 0; r < rows.size(); ++r)
        if (rows.at(r).text(field).compare(wanted, Qt::CaseInsensitive) == 0) {
            selectRow(r);
            return true;
        }
    return false;
}

void ListGrid::selectRow(int visibleRow)
{
    if (visibleRow < 0 || visibleRow >= m_proxy->rowCount())
        return;
    m_view->setCurrentIndex(m_proxy->index(visibleRow, 0));
    // Needed even though a row change already triggers it: if the grid stands on this row already,
    // no signal comes, while another user of the shared query may have moved its current row.
    syncCurrent();
}

// Carries the grid's position over to the query, translated to source rows: if the filter shows
// query rows 2 and 5, standing on the second shown row makes 5 current. Without a current cell the
// query takes the first shown row, or -1 when none is shown.
void ListGrid::syncCurrent()
{
    const QModelIndex current = m_view->currentIndex();
    if (!current.isValid()) {
        m_query->setCurrentIndex(m_proxy->rowCount() > 0 ? m_proxy->mapToSource(m_proxy->index(0, 0)).row() : -1);
        return;
    }
    m_query->setCurrentIndex(m_proxy->mapToSource(current).row());
}

void ListGrid::setMultiSelect(bool on)
{
    m_view->setSelectionMode(on ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
}

Rows ListGrid::selectedRows() const
{
    Rows rows;
    QList<int> seen;
    for (const QModelIndex &index : m_view->selectionModel()->selectedIndexes()) {
        const int source = m_proxy->mapToSource(index).row();
        // The selection lists cells, so a row selected across four columns turns up four times;
        // seen keeps the first.
        if (source < 0 || source >= m_query->recordCount() || seen.contains(source))
            continue;
        seen << source;
        rows << m_query->rows().at(source);
    }
    // The fallback needs at least one shown row, so a grid filtered down to nothing returns no
    // rows even if the query still has a current one.
    if (rows.isEmpty() && m_query->currentIndex() >= 0 && m_proxy->rowCount() > 0)
        rows << m_query->current();
    return rows;
}

void ListGrid::setDatabaseSort(SortRequest request)
{
    // The field is looked up at each click, so sorting keeps working after the columns are
    // replaced.
    m_sort.attach(
        m_view, [this](int section) { return m_query->model()->fieldAt(section); }, std::move(request));
}

// Forgets the sort and hides the arrow but does not request a new query run; that is left to the
// caller.
void ListGrid::clearSort() { m_sort.clear(m_view->horizontalHeader()); }

bool ListGrid::eventFilter(QObject *watched, QEvent *event)
{
    if (const auto at = RightClickOnRow(m_view, watched, event)) {
        emit rightButtonReleased(*at);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// ---------------------------------------------------------------- export

namespace ListKit {

// Column positions are collected once and used for both captions and cells, which keeps them
// aligned. The row number r addresses both visibleRows() and the grid's own rows, so the two must
// stay in the same order.
bool exportXlsx(const ListGrid &grid, const QString &path, const QString &sheetName)
{
    const auto &all = grid.query()->model()->columns();
    QVector<int> shown;
    QStringList captions;
    for (int i = 0; i < all.size(); ++i)
        if (!grid.view()->isColumnHidden(i)) {
            shown << i;
            captions << all.at(i).caption;
        }
    const Rows rows = grid.visibleRows();
    QVector<QVariantList> cells;
    cells.reserve(rows.size());
    for (int r = 0; r < rows.size(); ++r) {
        QVariantList line;
        for (const int c : shown) {
            const auto &col = all.at(c);
            // Columns with decimals are written as numbers from the row, without rounding or
            // suffix, so the sheet can calculate with them. Nulls and other columns are written as
            // the text the grid shows.
            if (col.decimals >= 0 && !rows.at(r).isNull(col.field))
                line << rows.at(r).num(col.field);
            else
                line << grid.cellText(r, c);
        }
        cells << line;
    }
    return workbook::writeSheet(path, sheetName, captions, cells);
}

void countAndSumFooters(ListGrid &grid, const QString &countField, const QStringList &sumFields)
{
    grid.setFooter(countField, [](const ListGrid &g) {
        return QStringLiteral("记录数：") + QString::number(g.visibleRowCount());
    });
    // These are set after the count footer, so a field that is also the count field ends up with
    // the sum.
    for (const QString &field : sumFields)
        grid.setFooter(field, [field](const ListGrid &g) {
            // Two decimals apply unless the column states its own. Rounding happens once, on the
            // total: 0.126 + 0.126 gives 0.25, where adding rounded values would give 0.26.
            int decimals = 2;
            for (const auto &c : g.query()->model()->columns())
                if (c.field == field && c.decimals >= 0)
                    decimals = c.decimals;
            double sum = 0;
            for (const Row &r : g.visibleRows())
                sum += r.num(field);
            return QString::number(sum, 'f', decimals);
        });
}

void offerExportMenu(ListGrid &grid, QWidget *parent)
{
    QObject::connect(&grid, &ListGrid::rightButtonReleased, parent, [&grid, parent](const QPoint &at) {
        QMenu menu(parent);
        menu.addAction(QStringLiteral("导出为Excel(&E)"), parent, [&grid, parent] { exportWithDialog(grid, parent); });
        // exec() blocks until the menu closes, so the menu can live on the stack and the export
        // runs before it goes.
        menu.exec(at);
    });
}

QString chooseXlsxPath(QWidget *parent)
{
    QString path = QFileDialog::getSaveFileName(parent, QString(), QString(), QStringLiteral("(*.xlsx)"));
    // "stock" becomes "stock.xlsx", while "stock.XLSX" is left as typed. A cancelled dialog's
    // empty path must not gain the ending, since callers take empty to mean cancelled.
    if (!path.isEmpty() && !path.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive))
        path += QStringLiteral(".xlsx");
    return path;
}

void exportWithDialog(const ListGrid &grid, QWidget *parent)
{
    const QString path = chooseXlsxPath(parent);
    // Only a failed write brings a message; cancelling and succeeding are both silent.
    if (!path.isEmpty() && !exportXlsx(grid, path))
        Messages::error(QStringLiteral("导出失败：") + path);
}

int nextSortOrder(const QString &field, const QString &sortedField, int order)
{
    if (field != sortedField)
        return Qt::AscendingOrder;
    // Repeated clicks on one column give 0, 1, -1 and then 0 again, the first two being Qt's
    // ascending and descending values.
    return order == Qt::AscendingOrder    ? int(Qt::DescendingOrder)
           : order == Qt::DescendingOrder ? -1
                                          : int(Qt::AscendingOrder);
}

void showSort(QHeaderView *header, int section, int order)
{
    header->setSortIndicatorShown(order >= 0);
    // The cast is valid only for 0 and 1, so -1 must not reach it.
    if (order >= 0)
        header->setSortIndicator(section, Qt::SortOrder(order));
}

} // namespace ListKit

// Call this once per header: a second call adds another handler, and each click would then advance
// the order twice. The handler uses this object, which must outlive the view's connection.
void DatabaseSort::attach(QTableView *view, std::function<QString(int section)> fieldAt, Request request)
{
    m_request = std::move(request);
    QHeaderView *header = view->horizontalHeader();
    header->setSectionsClickable(true);
    QObject::connect(header, &QHeaderView::sectionClicked, view, [this, header, fieldAt = std::move(fieldAt)](int section) {
        const QString field = fieldAt(section);
        if (field.isEmpty() || !m_request)
            return;
        // The order is worked out before m_field changes, because it depends on the previously
        // sorted field. Going back to the list's own order empties the field, and the request
        // comes last so that it finds the new state in place.
        m_order = ListKit::nextSortOrder(field, m_field, m_order);
        m_field = m_order < 0 ? QString() : field;
        ListKit::showSort(header, section, m_order);
        m_request(m_field, m_order);
    });
}

void DatabaseSort::clear(QHeaderView *header)
{
    m_field.clear();
    m_order = -1;
    header->setSortIndicatorShown(false);
}

namespace ListKit {

QColor redFooterColour() { return QColor(Qt::red); }

void showFootersInRed(ListGrid &grid, const QStringList &fields)
{
    for (const QString &field : fields)
        grid.setFooterColour(field, redFooterColour());
}

} // namespace ListKit
