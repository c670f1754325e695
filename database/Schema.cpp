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
    // The name is a table, or the view of a table kept in two parts (either may be found
    // in a database made before or after the split).
    if (db.isView(t.name))
        db.execScript(QStringLiteral("drop view ") + t.name);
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
    // A goods table made afresh lost the search index's triggers.
    if (t.name == QLatin1String("jxc_goods") && db.tableExists(QStringLiteral("pos_goods_search")))
        GoodsSearchIndex::create(db);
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
