// The pieces of an insert statement written out of a row's values, for a statement that adds
// something of its own to them: a column the statement computes, or a returning list.
#pragma once
#include "database/Database.h"

#include <QPair>
#include <QStringList>
#include <QVector>

struct InsertParts {
    QString columns; // "a,b,c"
    QString marks;   // "?,?,?"
    Params params;
};

// The columns, marks and values of `values` in their order, leaving out the column `skip`.
inline InsertParts InsertPartsOf(const QVector<QPair<QString, QVariant>> &values, const QString &skip = {})
{
    QStringList columns, marks;
    InsertParts parts;
    for (const auto &[column, value] : values) {
        if (!skip.isEmpty() && column == skip)
            continue;
        columns << column;
        marks << QStringLiteral("?");
        parts.params << value;
    }
    parts.columns = columns.join(QLatin1Char(','));
    parts.marks = marks.join(QLatin1Char(','));
    return parts;
}
