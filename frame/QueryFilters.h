// Filters a query window keeps for its later searches, also after the window was closed
// and opened again: named values per query, living as long as the program. A search
// dialog sets them; the window's defaults at activation leave them alone.
#pragma once
#include <QString>

namespace QueryFilters {

// The value kept under the name for the query ("" when none was set).
QString value(const QString &query, const QString &name);
void set(const QString &query, const QString &name, const QString &value);
// Forgets every value of the query (sign-out, tests).
void clear(const QString &query);

} // namespace QueryFilters
