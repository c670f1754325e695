// A text that a statement computes (a date's day cut from a longer date, say), compared with a
// key column as a bound value is: by the column's rule and through the column's index. The
// server's key columns compare case-insensitively by a type of their own, and a computed text
// would take the comparison to its plain text rule, where no index of the column serves; on
// SQLite the column's collation decides either way.
#pragma once
#include "database/Database.h"

inline QString KeyText(const Database &db, const QString &expr)
{
    return db.engine() == DatabaseEngine::Postgres ? QStringLiteral("cast(%1 as citext)").arg(expr) : expr;
}
