// Filters kept for later searches.
#include "frame/QueryFilters.h"

#include <QHash>

namespace QueryFilters {
namespace {

// Values sit in a two-level hash, query then name, built on first use; value() adds no entry for
// an unknown name, while set() creates missing levels.
QHash<QString, QHash<QString, QString>> &store()
{
    static QHash<QString, QHash<QString, QString>> values;
    return values;
}

} // namespace

QString value(const QString &query, const QString &name) { return store().value(query).value(name); }

void set(const QString &query, const QString &name, const QString &value) { store()[query][name] = value; }

void clear(const QString &query) { store().remove(query); }

} // namespace QueryFilters
