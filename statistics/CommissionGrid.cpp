// Columns and footers of the commission grids.
#include "statistics/CommissionGrid.h"

#include "common/SystemParams.h"
#include "frame/ListWindow.h"

// Turns the commission column lists into grid columns, and sets widths and footers by matching
// field names, so each step relies on the same field texts. Widths and footers work on a grid that
// already exists.
QVector<QueryModel::Column> CommissionGridColumns(const QVector<commission::Column> &columns,
                                                  const QStringList &hidden, const QStringList &costly)
{
    QVector<QueryModel::Column> out;
    for (const commission::Column &c : columns) {
        const QString field = QLatin1String(c.field);
        const int decimals = c.kind == commission::Column::Quantity ? QtyDecimals
                             : c.kind == commission::Column::Amount || c.kind == commission::Column::Price
                                 ? AmountDecimals
                             : c.kind == commission::Column::Rate   ? 4
                                                                    : -1;
        // Being in hidden wins: a field in both lists stays out of sight even with RightSeeCost.
        const bool visible = !hidden.contains(field) && (RightSeeCost || !costly.contains(field));
        // A column not shown is still appended, so positions match those in the source list.
        // Captions need UTF-8 decoding because they may hold Chinese text.
        out << QueryModel::Column{field, QString::fromUtf8(c.caption), decimals, visible};
    }
    return out;
}

void SetColumnWidths(ListGrid &grid, const QVector<QPair<const char *, int>> &widths)
{
    const auto &columns = grid.query()->model()->columns();
    // A name that matches no column is skipped silently, and matching is case-sensitive.
    for (const auto &[field, width] : widths)
        for (int i = 0; i < columns.size(); ++i)
            if (columns.at(i).field == QLatin1String(field))
                grid.view()->setColumnWidth(i, width);
}

void CommissionFooters(ListGrid &grid, const QVector<commission::Column> &columns)
{
    QStringList sums;
    // Rates are left out like prices, since adding 0.05 and 0.03 over two rows gives no meaningful
    // total.
    for (const commission::Column &c : columns)
        if (c.kind == commission::Column::Amount || c.kind == commission::Column::Quantity)
            sums << QLatin1String(c.field);
    // Calling first() requires a non-empty column list.
    ListKit::countAndSumFooters(grid, QLatin1String(columns.first().field), sums);
    // The grid comes in as an argument, so the lambda captures nothing that could outlive its
    // owner.
    grid.setFooter(QLatin1String(columns.first().field), [](const ListGrid &g) {
        return QStringLiteral("记录数:") + QString::number(g.visibleRowCount());
    });
}
