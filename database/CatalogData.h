// Raw data behind the table catalogue (Catalog.h); only the catalogue reads it.
#pragma once
#include "database/Catalog.h"

#include <QHash>

namespace schema::data {

struct RawTable {
    const char *name;
    const char *columns; // "g_sn varchar(32), g_name nvarchar(128), ..." after "id"
};

extern const RawTable tables[];
extern const int tableCount;
// The one table of the account-set registry file (data/codeinfo.dll).
extern const RawTable registry;

// Built-in seed rows by table name (tables without seed rows are absent).
const QHash<QString, SeedProvider> &seedProviders();

} // namespace schema::data
