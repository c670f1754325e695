// The table catalogue: every table of the shop database with its columns, indexes and
// seed rows, written once as data. Create-all, clearing and the schema checks all read it.
#pragma once
#include "database/Database.h"

#include <QPair>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <functional>
#include <optional>

namespace schema {

struct ColumnDef {
    QString name;
    // The type word as the table declares it: "counter" (the id), "varchar", "nvarchar",
    // "numeric", "int", "integer", "bit" or "text".
    QString type;
    // The declared type as the engine reports it ("varchar(32)", "numeric(28,8)", "bit").
    QString declared;
    int width = 0;        // characters of a varchar/nvarchar column; 0 for the others
    bool notNull = false; // yes/no columns are never NULL either (see isBit)

    bool isKey() const { return type == QLatin1String("counter"); }
    bool isBit() const { return type == QLatin1String("bit"); }
    bool isText() const;   // varchar, nvarchar or text
    bool isNumber() const; // numeric, int, integer or bit
    bool nullable() const { return !notNull && !isBit() && !isKey(); }
    // The column clause of the create statement.
    QString definition(DatabaseEngine engine = DatabaseEngine::Sqlite) const;
};

struct IndexDef {
    QString name;
    QStringList columns;
    // Of a partial index: the condition of the rows it holds (on columns of the same part).
    QString where;
};

// One seed row: column → value, in the order the row names them. Columns it does not
// name stay NULL (yes/no columns 0).
using SeedRow = QVector<QPair<QString, QVariant>>;
using SeedProvider = std::function<QVector<SeedRow>()>;

// A ledger-like table kept in two parts behind a view of its own name, so that one
// account's (one goods-and-warehouse's) rows stay on neighbouring pages however the shop
// keeps posting: `<name>_run`, WITHOUT ROWID and clustered on `key` (ending in id), holds
// the key and the `running` columns a re-run reads and rewrites; `<name>_data`, a rowid
// table whose id is drawn once and never reused, holds every other column. The view
// joins them in the catalogue's column order; writes through it are carried to the parts
// by triggers, and Database::insert writes the parts itself (and returns the id).
struct SplitDef {
    QStringList key;     // clustering key of the run part, id last; never NULL ('' instead)
    QStringList running; // further columns of the run part
    // Of `running`, the running values a re-run writes again. On the server they stay out of
    // the re-run index, so that rewriting them changes no index: the server then keeps the new
    // version of the row on its page and writes no index entry (a "HOT" update), where an
    // indexed value would have it add an entry to every index of the table.
    QStringList rewritten;
    // `key` and `running` lower-cased, so that the part of a column is found without comparing
    // it with each of them (an insert asks it of every column it writes).
    QSet<QString> runNames;
    bool inRun(const QString &column) const;
};

// On the server a split table leaves a tenth of each page free, room for the new versions of
// the rows a re-run rewrites.
constexpr int RerunFillFactor = 90;

struct TableDef {
    QString name;
    QVector<ColumnDef> columns; // "id" first
    QVector<IndexDef> indexes;
    // Part of the list that create-all runs (every table of the catalogue is).
    bool inCreateAll = true;
    // Recreated by ClearBusinessData; master data, operators, members and settings are not.
    bool clearedWithBusinessData = true;

    // Set for the tables kept in two parts (the stock ledger, the partner accounts, the
    // invoice register and the cash journal).
    std::optional<SplitDef> split;
    QString runTable() const { return name + QStringLiteral("_run"); }
    QString dataTable() const { return name + QStringLiteral("_data"); }
    // The run part as the target of an update that names a whole key: the planner would
    // otherwise find the row through the index on id and then again through the key.
    QString runByKey(const Database &db) const;

    const ColumnDef *column(const QString &name) const;
    QStringList columnNames() const;
    // The create statements (for a split table: both parts, the view and its triggers)
    // and the index statements. On PostgreSQL a split table is one plain table with an index
    // in its re-run order that also holds the running columns a re-run reads but never writes.
    QStringList createSql(DatabaseEngine engine = DatabaseEngine::Sqlite) const;
    // Of a split table on PostgreSQL: that index.
    QString rerunIndexSql() const;
    QStringList indexSql(DatabaseEngine engine = DatabaseEngine::Sqlite) const;
    // Of a split table: the view and its triggers alone (made again after a part is rebuilt).
    QStringList viewSql() const;
    // The seed rows as they are written now (some carry today's date or edition texts).
    QVector<SeedRow> seedRows() const;
};

// Every table, in the order create-all makes them.
const QVector<TableDef> &allTables();
// jxc_xtzt, the one table of the account-set registry file: outside create-all and the
// clearing routines, and not found by findTable.
const TableDef &registryTable();
// The table of that name (case-insensitive), or nullptr.
const TableDef *findTable(const QString &name);
QStringList tableNames();

// Adds rows that another part of the program owns (the report catalogue "jxc_bbgl");
// they are written after the table's own seed rows whenever the table is created.
// Register before the first creation; a second call for the table replaces the first,
// an empty provider removes it.
void registerSeedRows(const QString &table, SeedProvider provider);

// The value a seed text takes in a column of that type (number columns get numbers).
QVariant seedValue(const ColumnDef &column, const QVariant &value);

} // namespace schema
