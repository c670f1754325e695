// Creation of the tables from the catalogue, create-all and the clearing of business data.
#include "database/Schema.h"

#include "database/Catalog.h"
#include "database/DataModule.h"
#include "database/Database.h"
#include "database/GoodsSearchIndex.h"

namespace {

const schema::TableDef &tableOrThrow(Database &db, const QString &name)
{
    const schema::TableDef *t = schema::findTable(name);
    if (!t)
        throw DatabaseError(DbFault::Statement, QStringLiteral("没有这个数据表：") + name, db.path());
    return *t;
}

void writeSeedRows(Database &db, const schema::TableDef &t)
{
    for (const schema::SeedRow &row : t.seedRows()) {
        QStringList names;
        QStringList marks;
        Params values;
        for (const auto &[column, value] : row) {
            const schema::ColumnDef *c = t.column(column);
            if (!c)
                throw DatabaseError(DbFault::Statement, QStringLiteral("数据表 %1 没有字段 %2").arg(t.name, column),
                                    db.path());
            names << c->name;
            marks << QStringLiteral("?");
            values << schema::seedValue(*c, value);
        }
        db.exec(QStringLiteral("insert into %1 (%2) values (%3)")
                    .arg(t.name, names.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
                values);
    }
}

// Throws the table away with all its rows, makes it afresh and writes its seed rows.
void createTable(Database &db, const schema::TableDef &t)
{
    Transaction tx(db);
    // The snapshots that still wait for the stock as it stands take it before it goes.
    const bool stock = t.name == QLatin1String("jxc_kcsp");
    if (stock && db.tableExists(QStringLiteral("jxc_kcjs")) && db.tableExists(QStringLiteral("jxc_kcsp"))
        && db.columns(QStringLiteral("jxc_kcjs")).contains(QStringLiteral("js_stale")))
        StockSnapshotMarks::takeSums(db);
    // The name is a table, or the view of a table kept in two parts (either may be found
    // in a database made before or after the split).
    if (db.isView(t.name))
        db.execScript(QStringLiteral("drop view ") + t.name);
    // On the server the parts are views of the table, made again with it.
    if (t.split && db.engine() == DatabaseEngine::Postgres)
        db.execScript(QStringLiteral("drop view if exists ") + t.runTable() + QStringLiteral(", ") + t.dataTable());
    db.execScript(QStringLiteral("drop table if exists ") + t.name);
    if (t.split && db.engine() == DatabaseEngine::Sqlite) {
        db.execScript(QStringLiteral("drop table if exists ") + t.dataTable());
        db.execScript(QStringLiteral("drop table if exists ") + t.runTable());
    }
    for (const QString &sql : t.createSql(db.engine()))
        db.execScript(sql);
    for (const QString &sql : t.indexSql(db.engine()))
        db.execScript(sql);
    writeSeedRows(db, t);
    // Seed rows that give their ids leave the identity behind them.
    if (db.engine() == DatabaseEngine::Postgres && t.column(QStringLiteral("id")))
        db.query(QStringLiteral("select setval(pg_get_serial_sequence('%1', 'id'), coalesce(max(id), 1), max(id) is "
                                "not null) from %1")
                     .arg(t.name));
    // A goods table made afresh lost the search index's triggers, a stock table the snapshots'.
    if (t.name == QLatin1String("jxc_goods") && db.tableExists(QStringLiteral("pos_goods_search")))
        GoodsSearchIndex::create(db);
    if (stock && db.tableExists(QStringLiteral("jxc_kcjs")))
        StockSnapshotMarks::create(db);
    tx.commit();
}

// The discount goods "00000000" carries document round-offs and needs a stock row in
// every warehouse; the posting side adds missing ones at each posting, a new database
// starts with them.
void writeDiscountGoodsStock(Database &db)
{
    db.exec(
        QStringLiteral("insert into jxc_kcsp (g_sn, ck_sn, kc_sl, kc_cbj, kc_xssl, kc_zsl) "
                       "select '00000000', ck_sn, 0, 0, 0, 0 from jxc_ckxx c "
                       "where not exists (select 1 from jxc_kcsp k where k.g_sn = '00000000' and k.ck_sn = c.ck_sn) "
                       "order by c.id"));
}

} // namespace

namespace StockSnapshotMarks {

namespace {

// The snapshot's two sums of the warehouse's stock rows, unrounded, into its rows marked 1.
QString takeSumsSql(const QString &warehouses)
{
    return QStringLiteral("update jxc_kcjs set js_sl = (select coalesce(sum(kc_sl), 0) from jxc_kcsp k "
                          "where k.ck_sn = jxc_kcjs.ck_sn), js_zje = (select coalesce(sum(coalesce(kc_sl, 0) * "
                          "coalesce(kc_cbj, 0)), 0) from jxc_kcsp k where k.ck_sn = jxc_kcjs.ck_sn), js_stale = 3 "
                          "where js_stale = 1")
           + (warehouses.isEmpty() ? QString() : QStringLiteral(" and ck_sn in (") + warehouses + QLatin1Char(')'));
}

// On the server one trigger function serves the three events: it takes the sums of the marked
// rows of the warehouses the change touches, before the change, as the embedded triggers do.
void createOnServer(Database &db)
{
    db.execScript(QStringLiteral(
        "create or replace function jxc_kcsp_snapshot() returns trigger language plpgsql as $f$ "
        "declare touched text[]; "
        "begin "
        "if tg_op = 'INSERT' then touched := array[new.ck_sn::text]; "
        "elsif tg_op = 'DELETE' then touched := array[old.ck_sn::text]; "
        "else touched := array[old.ck_sn::text, new.ck_sn::text]; end if; "
        "if exists (select 1 from jxc_kcjs j where j.js_stale = 1 and j.ck_sn = any (touched)) then "
        "update jxc_kcjs set js_sl = (select coalesce(sum(kc_sl), 0) from jxc_kcsp k where k.ck_sn = jxc_kcjs.ck_sn), "
        "js_zje = (select coalesce(sum(coalesce(kc_sl, 0) * coalesce(kc_cbj, 0)), 0) from jxc_kcsp k "
        "where k.ck_sn = jxc_kcjs.ck_sn), js_stale = 3 where js_stale = 1 and ck_sn = any (touched); "
        "end if; "
        "if tg_op = 'DELETE' then return old; end if; return new; "
        "end $f$"));
    db.execScript(QStringLiteral("drop trigger if exists jxc_kcsp_snapshot on jxc_kcsp"));
    db.execScript(QStringLiteral("create trigger jxc_kcsp_snapshot before insert or delete or update of kc_sl, "
                                 "kc_cbj, ck_sn on jxc_kcsp for each row execute function jxc_kcsp_snapshot()"));
}

} // namespace

void create(Database &db)
{
    Transaction tx(db);
    if (db.engine() == DatabaseEngine::Postgres) {
        createOnServer(db);
        tx.commit();
        return;
    }
    const struct {
        const char *name, *event, *warehouses;
    } triggers[] = {
        {"jxc_kcsp_snapshot_insert", "before insert", "new.ck_sn"},
        {"jxc_kcsp_snapshot_delete", "before delete", "old.ck_sn"},
        {"jxc_kcsp_snapshot_update", "before update of kc_sl, kc_cbj, ck_sn", "old.ck_sn, new.ck_sn"},
    };
    for (const auto &t : triggers) {
        const QString name = QString::fromLatin1(t.name), warehouses = QString::fromLatin1(t.warehouses);
        db.execScript(QStringLiteral("drop trigger if exists ") + name);
        db.execScript(QStringLiteral("create trigger ") + name + QLatin1Char(' ') + QString::fromLatin1(t.event)
                      + QStringLiteral(" on jxc_kcsp when exists (select 1 from jxc_kcjs j where j.js_stale = 1 and "
                                       "j.ck_sn in (")
                      + warehouses + QStringLiteral(")) begin ") + takeSumsSql(warehouses) + QStringLiteral("; end"));
    }
    tx.commit();
}

void takeSums(Database &db) { db.exec(takeSumsSql(QString())); }

} // namespace StockSnapshotMarks

void CreateTable(Database &db, const QString &table) { createTable(db, tableOrThrow(db, table)); }

void CreateRegistryTables(Database &db) { createTable(db, schema::registryTable()); }

void CreateAllTables(Database &db)
{
    Transaction tx(db);
    for (const schema::TableDef &t : schema::allTables())
        if (t.inCreateAll)
            createTable(db, t);
    writeDiscountGoodsStock(db);
    GoodsSearchIndex::create(db);
    StockSnapshotMarks::create(db);
    tx.commit();
}

void ClearBusinessData(Database &db)
{
    Transaction tx(db);
    db.exec(QStringLiteral("update jxc_goods set g_kc=0,ghs_sn='100001'"));
    for (const schema::TableDef &t : schema::allTables())
        if (t.inCreateAll && t.clearedWithBusinessData)
            createTable(db, t);
    tx.commit();
}

void ClearAllBusinessData(Database &db)
{
    Transaction tx(db);
    ClearBusinessData(db);
    CreateTable(db, QStringLiteral("jxc_kcsp"));
    tx.commit();
}

void CreateAllTables() { CreateAllTables(MainDb()); }
void ClearBusinessData() { ClearBusinessData(MainDb()); }
void ClearAllBusinessData() { ClearAllBusinessData(MainDb()); }
void CreateTable(const QString &table) { CreateTable(MainDb(), table); }
