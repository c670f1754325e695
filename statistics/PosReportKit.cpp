// Shared pieces of the counter-sale report windows.
#include "statistics/PosReportKit.h"

#include "common/SystemParams.h"
#include "database/DataModule.h"
#include "database/ErrorText.h"
#include "frame/DateRange.h"
#include "platform/Messages.h"

#include <QDateEdit>

namespace poskit {

// Gives the report windows their grids and runs their statements. A window makes a grid over a
// named query, shapes its columns with columnsOf and hands open a statement with its values, for
// which periodFilter supplies the bounds and the binding. The footers then count and sum what the
// grid holds.
StatisticsColumn fixedMoney(const char *field, const char *caption, StatisticsColumn::Right right)
{
    return {QString::fromUtf8(field), QString::fromUtf8(caption), StatisticsColumn::Amount, right};
}

QVector<QueryModel::Column> columnsOf(const QVector<StatisticsColumn> &columns, const QStringList &fixedFields)
{
    QVector<QueryModel::Column> out = StatisticsColumns(columns);
    // Overrides the decimals after StatisticsColumns has set them; in the other order the settings
    // would win.
    for (QueryModel::Column &c : out)
        if (fixedFields.contains(c.field))
            c.decimals = 2;
    return out;
}

ListGrid *grid(const QString &query, QWidget *parent) { return new ListGrid(F_DataModule->query(query), parent); }

bool open(ListGrid *grid, const QString &sql, const Params &params)
{
    SharedQuery *q = grid->query();
    try {
        q->setSQL(sql, params);
        q->open();
    } catch (const DatabaseError &e) {
        // Closed before the message, so no rows of an earlier statement stay behind it.
        q->close();
        Messages::error(DatabaseErrorText(e));
        return false;
    }
    // Dates with their time and document numbers read whole.
    const auto &columns = q->model()->columns();
    for (int i = 0; i < columns.size(); ++i)
        if (columns.at(i).field.endsWith(QLatin1String("rq")) || columns.at(i).field == QLatin1String("gl_djh"))
            grid->view()->setColumnWidth(i, columns.at(i).field == QLatin1String("gl_djh") ? 112 : 140);
    return true;
}

posreports::PosFilter periodFilter(const DateRangeBar *dates)
{
    posreports::PosFilter f;
    f.from = dates->startText();
    f.to = dates->endText();
    f.boundOperator = StatisticsWindow::boundOperator();
    return f;
}

void footers(ListGrid &grid, const QString &countField, const QStringList &sumFields, const QString &countLabel)
{
    ListKit::countAndSumFooters(grid, countField, sumFields);
    // Replaces only the count footer set just above; the sums stay. The label is captured by value
    // because the footer is worked out after this call has returned.
    if (countLabel != QLatin1String("记录数："))
        grid.setFooter(countField, [countLabel](const ListGrid &g) {
            return countLabel + QString::number(g.visibleRowCount());
        });
}

void applyFontSize(QWidget *w)
{
    // Zero or less leaves the widget's font alone, as QFont accepts only point sizes above zero.
    if (UiFontSize <= 0)
        return;
    QFont f = w->font();
    f.setPointSize(UiFontSize);
    w->setFont(f);
}

} // namespace poskit
