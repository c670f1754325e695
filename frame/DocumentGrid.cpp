// The lines grid of a document.
#include "frame/DocumentGrid.h"

#include "database/DataModule.h"
#include "database/Rounding.h"
#include "frame/GridColumns.h"
#include "platform/Messages.h"

#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QVBoxLayout>
#include <xlsxwriter.h>

// Shows a document's lines in a table with a footer of row count and sums, and turns cell edits
// into signals instead of changing the data itself. The proxy model decides which cells open and
// refuses numbers that don't fit; an accepted edit travels as lineEdited through DocumentGrid to
// the window, which stores it and reloads. The query's current row and the view's selection follow
// each other in both directions. The column list set on the query's model also steers the footer
// captions and the workbook export.
EditableLinesModel::EditableLinesModel(QueryModel *source, QObject *parent) : QIdentityProxyModel(parent)
{
    setSourceModel(source);
}

QString EditableLinesModel::editKey(int column) const
{
    // The cast rests on the constructor, which accepts nothing but a QueryModel; a proxy given
    // another kind of source model would break here and in setData.
    const auto *source = static_cast<QueryModel *>(sourceModel());
    const QString field = source->fieldAt(column);
    for (const auto &e : m_editable)
        if (e.first.compare(field, Qt::CaseInsensitive) == 0)
            return e.second;
    // An empty key is the sign for "not editable" that flags, setData and the grid's double click
    // test.
    return {};
}

Qt::ItemFlags EditableLinesModel::flags(const QModelIndex &index) const
{
    auto f = QIdentityProxyModel::flags(index);
    if (!m_readOnly && index.isValid() && !editKey(index.column()).isEmpty())
        f |= Qt::ItemIsEditable;
    return f;
}

bool EditableLinesModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !index.isValid())
        return false;
    const QString key = editKey(index.column());
    if (key.isEmpty())
        return false;
    const auto *source = static_cast<QueryModel *>(sourceModel());
    const Rows &rows = source->query()->rows();
    if (index.row() >= rows.size())
        return false;
    // The id is read while the index still names the edited line; the queued call below carries
    // id, key and text and no row.
    const qint64 id = rows.at(index.row()).integer(QStringLiteral("id"));
    const QString text = value.toString();
    if (!TypedNumberFits(text)) {
        // Refused before anything is written: the cell shows the stored value again.
        Messages::info(NumberRefusedText());
        return false;
    }
    // The kind writes the edit to the database and reloads the grid; the model holds no copy.
    QMetaObject::invokeMethod(
        this, [this, id, key, text] { emit lineEdited(id, key, text); }, Qt::QueuedConnection);
    // True means the edit was accepted for sending. No dataChanged is emitted, so the cell shows
    // the new value once the window has reloaded the grid.
    return true;
}

// ---------------------------------------------------------------------------------------

bool TypedNumberFits(const QString &text)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    // Text that is no number at all is left to the field's own rule (empty gives its default).
    return !ok || FitsNumericColumn(v);
}

QString NumberRefusedText() { return QStringLiteral("输入的数值无效或超出范围，请重新输入！"); }

QLabel *StackGridWithFooter(QWidget *owner, QTableView *view)
{
    view->verticalHeader()->setDefaultSectionSize(22);
    view->horizontalHeader()->setStretchLastSection(true);
    auto *footer = new QLabel(owner);
    auto *lay = new QVBoxLayout(owner);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    lay->addWidget(view);
    lay->addWidget(footer);
    return footer;
}

DocumentGrid::DocumentGrid(const QString &name, QWidget *parent)
    : DocumentGrid(new SharedQuery(name, [] { return &MainDb(); }), parent)
{
    // The delegated constructor takes no ownership, so the query made here is parented to the grid
    // and goes with it; a query handed in from outside stays with its caller.
    m_query->setParent(this);
}

DocumentGrid::DocumentGrid(SharedQuery *query, QWidget *parent) : QWidget(parent), m_query(query)
{
    m_model = new EditableLinesModel(query->model(), this);
    m_view = new QTableView(this);
    m_view->setModel(m_model);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                            | QAbstractItemView::AnyKeyPressed);
    m_footer = StackGridWithFooter(this, m_view);
    connect(m_model, &EditableLinesModel::lineEdited, this, &DocumentGrid::lineEdited);
    connect(m_view, &QTableView::doubleClicked, this, [this](const QModelIndex &i) {
        // A double click on an editable cell opens its editor, so the row signal is kept for the
        // other cells.
        if (m_model->editKey(i.column()).isEmpty())
            emit rowDoubleClicked();
    });
    // A model reset drops the view's selection; the query's current row is put back here.
    connect(m_query, &SharedQuery::reset, this, [this] {
        refreshFooter();
        if (m_query->currentIndex() >= 0)
            m_view->selectRow(m_query->currentIndex());
    });
    connect(m_view->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) {
                if (!current.isValid())
                    return;
                // The comparison ends the echo: when the query moved first and the view follows,
                // the index is not set a second time.
                if (m_query->currentIndex() != current.row())
                    m_query->setCurrentIndex(current.row());
                emit currentRowChanged(current.row());
            });
}

void DocumentGrid::setColumns(const QVector<QueryModel::Column> &columns)
{
    m_query->model()->setColumns(columns);
    sizeColumnsToUsualWidth(m_view, columns);
    applyColumnVisibility(m_view, columns);
    refreshFooter();
}

void DocumentGrid::setColumnVisible(const QString &field, bool visible)
{
    auto columns = m_query->model()->columns();
    for (auto &c : columns)
        if (c.field.compare(field, Qt::CaseInsensitive) == 0)
            c.visible = visible;
    // Going through setColumns also sets the column widths to their usual values again, so widths
    // the operator dragged are lost.
    setColumns(columns);
}

double DocumentGrid::sum(const QString &field) const
{
    double total = 0;
    for (const auto &r : m_query->rows())
        total += r.num(field);
    return total;
}

QString DocumentGrid::footerText() const
{
    QStringList parts;
    parts << QStringLiteral("记录数：") + QString::number(m_query->recordCount());
    for (const auto &f : m_sums) {
        // A sum field without a matching column keeps its field name as caption and two decimals.
        QString caption = f;
        int decimals = 2;
        for (const auto &c : m_query->model()->columns())
            if (c.field.compare(f, Qt::CaseInsensitive) == 0) {
                if (!c.visible)
                    caption.clear(); // a hidden column shows no sum either
                else
                    caption = c.caption;
                // A negative count marks a column without decimals of its own and falls back to 2;
                // with 3 a total of 12.5 reads "12.500".
                decimals = c.decimals < 0 ? 2 : c.decimals;
            }
        if (!caption.isEmpty())
            parts << caption + QStringLiteral("：") + QString::number(sum(f), 'f', decimals);
    }
    return parts.join(QStringLiteral("    "));
}

void DocumentGrid::refreshFooter() { m_footer->setText(footerText()); }

bool DocumentGrid::locate(const QString &field, const QVariant &value)
{
    if (!m_query->locate(field, value))
        return false;
    m_view->selectRow(m_query->currentIndex());
    return true;
}

void DocumentGrid::reload()
{
    // The id is taken before the refresh replaces the rows. An empty grid gives an invalid one,
    // and no row is looked for afterwards.
    const QVariant id = m_query->isEmpty() ? QVariant() : m_query->value(QStringLiteral("id"));
    m_query->refresh();
    if (id.isValid())
        locate(QStringLiteral("id"), id);
    refreshFooter();
}

void DocumentGrid::selectRow(int row)
{
    // Callers pass rowCount() - 1 for the last row, which is -1 on an empty grid and is ignored
    // here.
    if (row < 0 || row >= m_query->recordCount())
        return;
    m_query->setCurrentIndex(row);
    m_view->selectRow(row);
}

//

bool DocumentGrid::exportXlsx(const QString &path) const
{
    lxw_workbook *book = workbook_new(QFile::encodeName(path).constData());
    if (!book)
        return false;
    lxw_worksheet *sheet = workbook_add_worksheet(book, "Sheet1");
    const auto &columns = m_query->model()->columns();
    int out = 0;
    for (int c = 0; c < columns.size(); ++c) {
        // Skipped columns don't advance `out`, so the sheet has no gaps: with the second of three
        // columns hidden, the third lands in sheet column 1.
        if (!columns.at(c).visible || m_view->isColumnHidden(c))
            continue;
        worksheet_write_string(sheet, 0, out, columns.at(c).caption.toUtf8().constData(), nullptr);
        for (int r = 0; r < m_query->recordCount(); ++r) {
            const Row &row = m_query->rows().at(r);
            // A decimals value of 0 or more marks a numeric column, written as a number so that
            // the spreadsheet can calculate with it.
            if (columns.at(c).decimals >= 0)
                worksheet_write_number(sheet, r + 1, out, row.num(columns.at(c).field), nullptr);
            else
                worksheet_write_string(sheet, r + 1, out, row.text(columns.at(c).field).toUtf8().constData(), nullptr);
        }
        ++out;
    }
    // workbook_close writes the file and frees the workbook, so a path that can't be written shows
    // up here.
    return workbook_close(book) == LXW_NO_ERROR;
}

void ExportGridAsked(DocumentGrid *grid, QWidget *parent)
{
    if (!grid->rowCount())
        return;
    // Only .xlsx is written, with the visible columns of the list.
    QString path = QFileDialog::getSaveFileName(parent, QString(), QString(), QStringLiteral("(*.xlsx)"));
    if (path.isEmpty())
        return;
    if (!path.endsWith(QStringLiteral(".xlsx"), Qt::CaseInsensitive))
        path += QStringLiteral(".xlsx");
    if (!grid->exportXlsx(path))
        Messages::error(QStringLiteral("导出失败：") + path);
}
