// The catalogue of each engine: SQLite's sqlite_master and pragmas, the server's pg_catalog.
#include "database/StoredSchema.h"

#include "database/Database.h"

namespace stored {

namespace {

// The four functions below choose their catalogue queries by this test; an engine other than
// Postgres gets the SQLite statements.
bool onServer(Database &db) { return db.engine() == DatabaseEngine::Postgres; }

} // namespace

// The kind's number picks the entry in both arrays, so each must keep the order of Kind: Index is
// 2 and picks "index" here and the relkind 'i' query there. A new kind needs an entry in both, or
// the lookup runs past the end.
QStringList names(Database &db, Kind kind)
{
    static const char *const sqliteTypes[] = {"table", "view", "index", "trigger"};
    // Each query keeps to current_schema(), so tables of the same name in other schemas stay out.
    // Relkind 'p' adds partitioned tables to the plain ones, and tgisinternal drops the triggers
    // the server makes itself for constraints such as foreign keys.
    static const char *const serverSql[] = {
        "select c.relname::text from pg_catalog.pg_class c join pg_catalog.pg_namespace n on n.oid = "
        "c.relnamespace where n.nspname = current_schema() and c.relkind in ('r', 'p') order by 1",
        "select c.relname::text from pg_catalog.pg_class c join pg_catalog.pg_namespace n on n.oid = "
        "c.relnamespace where n.nspname = current_schema() and c.relkind = 'v' order by 1",
        "select c.relname::text from pg_catalog.pg_class c join pg_catalog.pg_namespace n on n.oid = "
        "c.relnamespace where n.nspname = current_schema() and c.relkind = 'i' order by 1",
        "select t.tgname::text from pg_catalog.pg_trigger t join pg_catalog.pg_class c on c.oid = t.tgrelid join "
        "pg_catalog.pg_namespace n on n.oid = c.relnamespace where n.nspname = current_schema() and not "
        "t.tgisinternal order by 1",
    };
    // An underscore matches any character in LIKE, so it is escaped: only names that begin with
    // "sqlite_" are hidden, while a table called "sqlitedata" is still listed.
    const Rows rows = onServer(db)
                          ? db.query(QString::fromLatin1(serverSql[int(kind)]))
                          : db.query(QStringLiteral("select name from sqlite_master where type = ? and name not like "
                                                    "'sqlite!_%' escape '!' order by name"),
                                     {QString::fromLatin1(sqliteTypes[int(kind)])});
    QStringList list;
    for (const Row &r : rows)
        list << r.text(0);
    return list;
}

// The table name matches in any case on either engine, and an unknown table gives an empty list.
// The server query skips system columns (attnum below 1) and dropped ones, which keep their
// catalogue row. A default is the column's own first, then its domain's, then "".
QVector<Column> columns(Database &db, const QString &table)
{
    // On the server a yes/no column's rule and default are its domain's.
    const Rows rows =
        onServer(db)
            ? db.query(
                QStringLiteral(
                    "select a.attname::text, lower(pg_catalog.format_type(a.atttypid, a.atttypmod)), case when "
                    "a.attnotnull or t.typnotnull then 1 else 0 end, case when exists (select 1 from "
                    "pg_catalog.pg_index i where i.indrelid = c.oid and i.indisprimary and a.attnum = "
                    "any(i.indkey)) then 1 else 0 end, coalesce(pg_catalog.pg_get_expr(d.adbin, d.adrelid), "
                    "t.typdefault, '') from pg_catalog.pg_attribute a join pg_catalog.pg_class c on c.oid = "
                    "a.attrelid join pg_catalog.pg_namespace n on n.oid = c.relnamespace join pg_catalog.pg_type t "
                    "on t.oid = a.atttypid left join pg_catalog.pg_attrdef d on d.adrelid = a.attrelid and "
                    "d.adnum = a.attnum where n.nspname = current_schema() and lower(c.relname) = lower(?) and "
                    "a.attnum > 0 and not a.attisdropped order by a.attnum"),
                {table})
            : db.query(QStringLiteral("select name, lower(type), \"notnull\", pk, coalesce(dflt_value, '') from "
                                      "pragma_table_info(?)"),
                       {table});
    QVector<Column> list;
    // SQLite's pk is the column's place in the primary key, not a flag: the second column of a
    // two-column key reports 2. Testing against 0 therefore marks every key column, and suits the
    // server's 1 or 0 as well.
    for (const Row &r : rows)
        list.append({r.text(0), r.text(1), r.value(2).toLongLong() != 0, r.value(3).toLongLong() != 0, r.text(4)});
    return list;
}

// Both branches order the indexes by name and keep the columns of each in key order, since an
// index on (a, b) is not the same as one on (b, a).
QVector<Index> indexes(Database &db, const QString &table)
{
    QVector<Index> list;
    if (onServer(db)) {
        // One query returns an index per row, its key columns joined by spaces: "g_sn id" becomes
        // the two entries g_sn and id. Counting only to indnkeyatts leaves out columns that are
        // merely included. The query selects unique before the columns while Index holds it after
        // them, hence value 1 after text 2.
        for (const Row &r : db.query(
                 QStringLiteral(
                     "select x.relname::text, case when i.indisunique then 1 else 0 end, array_to_string(array(select "
                     "pg_catalog.pg_get_indexdef(i.indexrelid, k, true) from generate_series(1, i.indnkeyatts) k "
                     "order by k), ' ') from pg_catalog.pg_index i join pg_catalog.pg_class x on x.oid = "
                     "i.indexrelid join pg_catalog.pg_class c on c.oid = i.indrelid join pg_catalog.pg_namespace n on "
                     "n.oid = c.relnamespace where n.nspname = current_schema() and lower(c.relname) = lower(?) "
                     "order by 1"),
                 {table}))
            list.append(
                {r.text(0), r.text(2).split(QLatin1Char(' '), Qt::SkipEmptyParts), r.value(1).toLongLong() != 0});
        return list;
    }
    // A table whose key is SQLite's own row id (integer primary key) has no index for that key, so
    // none appears here for it.
    for (const Row &r :
         db.query(QStringLiteral("select name, \"unique\" from pragma_index_list(?) order by name"), {table})) {
        Index ix{r.text(0), {}, r.value(1).toLongLong() != 0};
        for (const Row &c : db.query(QStringLiteral("select name from pragma_index_info(?) order by seqno"), {ix.name}))
            ix.columns << c.text(0);
        list.append(ix);
    }
    return list;
}

// The definitions are in each engine's own wording, so the result serves to compare two states on
// the same engine, not one engine with the other.
QStringList schema(Database &db)
{
    QStringList lines;
    if (!onServer(db)) {
        // Indexes that SQLite makes for a key or unique rule have a null sql, which coalesce turns
        // into an empty definition. Unlike names(), this keeps them in the list. The order by
        // makes the result independent of the order in which things were created.
        for (const Row &r :
             db.query(QStringLiteral("select type, name, coalesce(sql, '') from sqlite_master order by type, name")))
            lines << r.text(0) + QLatin1Char(' ') + r.text(1) + QLatin1Char(' ') + r.text(2);
        return lines;
    }
    // The columns, checks, indexes, views and triggers of the books' schema.
    for (const Row &r : db.query(QStringLiteral(
             "select 'table ' || c.relname || ' ' || string_agg(a.attname || ' ' || "
             "pg_catalog.format_type(a.atttypid, a.atttypmod) || case when a.attnotnull then ' not null' else '' end "
             "|| coalesce(' default ' || pg_catalog.pg_get_expr(d.adbin, d.adrelid), '') || case when a.attidentity "
             "<> '' then ' identity' else '' end, ', ' order by a.attnum) from pg_catalog.pg_class c join "
             "pg_catalog.pg_namespace n on n.oid = c.relnamespace join pg_catalog.pg_attribute a on a.attrelid = "
             "c.oid and a.attnum > 0 and not a.attisdropped left join pg_catalog.pg_attrdef d on d.adrelid = "
             "a.attrelid and d.adnum = a.attnum where n.nspname = current_schema() and c.relkind in ('r', 'p') group "
             "by c.relname "
             "union all select 'constraint ' || c.relname || '.' || k.conname || ' ' || "
             "pg_catalog.pg_get_constraintdef(k.oid) from pg_catalog.pg_constraint k join pg_catalog.pg_class c on "
             "c.oid = k.conrelid join pg_catalog.pg_namespace n on n.oid = c.relnamespace where n.nspname = "
             "current_schema() "
             "union all select 'index ' || indexname || ' ' || indexdef from pg_catalog.pg_indexes where schemaname = "
             "current_schema() "
             "union all select 'view ' || viewname || ' ' || definition from pg_catalog.pg_views where schemaname = "
             "current_schema() "
             "union all select 'trigger ' || t.tgname || ' ' || pg_catalog.pg_get_triggerdef(t.oid) from "
             "pg_catalog.pg_trigger t join pg_catalog.pg_class c on c.oid = t.tgrelid join pg_catalog.pg_namespace n "
             "on n.oid = c.relnamespace where n.nspname = current_schema() and not t.tgisinternal")))
        lines << r.text(0);
    // A union all promises no order, so the lines are sorted here; otherwise two equal schemas
    // could compare as different. The leading word groups them: constraint, index, table, trigger,
    // view.
    lines.sort();
    return lines;
}

} // namespace stored
