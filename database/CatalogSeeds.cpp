// Seed rows of the tables, in the order each table lists them.
#include "database/CatalogData.h"

namespace schema::data {

const QHash<QString, SeedProvider> &seedProviders()
{
    static const QHash<QString, SeedProvider> map;
    return map;
}

} // namespace schema::data
