// A running balance rewritten in one walk of its run part.
#pragma once
#include "database/Database.h"

#include <QStringList>
#include <functional>

// Walks the rows of a split table's run part that `where` selects (with `params`), in the order
// of the part's key, handing each row's `read` columns, in that order, to `each`. It returns
// whether the row takes new values for the `write` columns, put in `values` (one a column, in
// that order); a row it returns false for is left as it is. Returns the number of rows written.
// On SQLite one statement walks and rewrites the rows in one pass, with no second seek of a
// row; elsewhere the rows are read and written one by one. `each` may read other tables but
// never writes the run part. What `each` throws is thrown on, and the caller's transaction
// rolls back what the walk had written.
using RunRewrite = std::function<bool(const RowView &row, double *values)>;
int RewriteRun(Database &db, const QString &table, const QStringList &read, const QStringList &write,
               const QString &where, const Params &params, const RunRewrite &each);
