// Column visibility, display formats and opening widths of grid columns.
#include "frame/GridColumns.h"

#include "frame/NumberEdit.h"
#include "frame/ListWindow.h"

#include <QHash>
#include <QHeaderView>
#include <QStyle>
#include <QTableView>
#include <algorithm>

namespace {

// What a column of the field usually shows at its widest; "" when only its caption counts.
QString usualContent(const QString &field)
{
    static const QStringList numbers{QStringLiteral("gl_djh"), QStringLiteral("gl_djh2"), QStringLiteral("djh"),
                                     QStringLiteral("j_sn"), QStringLiteral("j_dhdid")};
    if (numbers.contains(field, Qt::CaseInsensitive))
        return QStringLiteral("CK26121610001"); // prefix, yymmdd and the daily counter
    if (field.endsWith(QLatin1String("rq"), Qt::CaseInsensitive))
        return QStringLiteral("2026-12-16");
    return {};
}

// The width of a text in a widget's font, measured once per font and text: the lists size
// their columns by their captions every time they open, and each measure shapes the text anew.
int textWidth(const QWidget *widget, const QString &text)
{
    static QHash<std::pair<QFont, QString>, int> widths;
    const std::pair<QFont, QString> key{widget->font(), text};
    if (const auto it = widths.constFind(key); it != widths.constEnd())
        return it.value();
    if (widths.size() > 4096)
        widths.clear();
    const int width = widget->fontMetrics().horizontalAdvance(text);
    widths.insert(key, width);
    return width;
}

} // namespace

void showGridColumns(ListGrid &grid, const QStringList &fields, bool shown)
{
    const QVector<QueryModel::Column> &columns = grid.query()->model()->columns();
    for (int i = 0; i < columns.size(); ++i)
        if (fields.contains(columns.at(i).field))
            grid.view()->setColumnHidden(i, !shown);
}

void applyColumnVisibility(QTableView *view, const QVector<QueryModel::Column> &columns)
{
    for (int i = 0; i < columns.size(); ++i)
        view->setColumnHidden(i, !columns.at(i).visible);
}

void showColumnInFormat(ListGrid &grid, const QString &field, const QString &format)
{
    showColumnInFormat(grid.view(), grid.query()->model()->columns(), field, format);
}

void showColumnInFormat(QTableView *view, const QVector<QueryModel::Column> &columns, const QString &field,
                        const QString &format)
{
    ColumnFormat f;
    f.displayFormat = format;
    for (int i = 0; i < columns.size(); ++i)
        if (columns.at(i).field == field) {
            // The view lets go of the one it had before that is deleted.
            auto *before = qobject_cast<ColumnFormatDelegate *>(view->itemDelegateForColumn(i));
            view->setItemDelegateForColumn(i, new ColumnFormatDelegate(f, view));
            delete before;
        }
}

void setUpListView(QTableView *view)
{
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setAlternatingRowColors(true);
    view->verticalHeader()->setDefaultSectionSize(view->fontMetrics().height() + 8);
    view->verticalHeader()->setVisible(false);
    view->horizontalHeader()->setHighlightSections(false);
}

void sizeColumnsToUsualWidth(QTableView *view, const QVector<QueryModel::Column> &columns)
{
    QHeaderView *header = view->horizontalHeader();
    const int headerMargin = 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    // Room for the sort arrow a database-sorted list draws beside the caption.
    const int arrow = header->style()->pixelMetric(QStyle::PM_HeaderMarkSize, nullptr, header);
    const int cellMargin = 2 * (view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1) + 8;
    for (int i = 0; i < columns.size() && i < header->count(); ++i) {
        const QueryModel::Column &c = columns.at(i);
        int width = textWidth(header, c.caption) + headerMargin + arrow;
        const QString usual = usualContent(c.field);
        if (!usual.isEmpty())
            width = std::max(width, textWidth(view, usual) + cellMargin);
        view->setColumnWidth(i, std::max(width, header->defaultSectionSize()));
    }
}
