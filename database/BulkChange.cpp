// Change marks and indexes set aside, on either engine.
#include "database/BulkChange.h"

#include "database/Database.h"
#include "database/SqlName.h"

qint64 CommittedChangeMark(Database &db)
{
    if (db.engine() == DatabaseEngine::Sqlite)
        return db.scalar(QStringLiteral("pragma data_version")).toLongLong();
    // The server's write-ahead position moves with every commit of any connection (its own
    // as well): a conservative mark, which at worst makes the caller prepare again.
    return db.scalar(QStringLiteral("select (pg_current_wal_insert_lsn() - '0/0'::pg_lsn)::bigint")).toLongLong();
}

IndexesSetAside::IndexesSetAside(Database &db, const QString &table) : m_db(db)
{
    if (db.engine() != DatabaseEngine::Sqlite)
        return;
    // Automatic indexes (a key, a unique constraint) have no statement and cannot be dropped.
    const Rows indexes = db.query(QStringLiteral("select name, sql from sqlite_master where type = 'index' and "
                                                 "tbl_name = ? collate nocase and sql is not null order by name"),
                                  {table});
    for (const Row &r : indexes) {
        db.exec(QStringLiteral("drop index ") + SqlName(r.text(0)));
        m_create << r.text(1);
    }
}

void IndexesSetAside::restore()
{
    for (const QString &sql : m_create)
        m_db.exec(sql);
    m_create.clear();
}
