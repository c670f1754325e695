// Change marks and indexes set aside, on either engine.
#include "database/BulkChange.h"

#include "database/Database.h"
#include "database/SqlName.h"

#include <QScopeGuard>

qint64 CommittedChangeMark(Database &db)
{
    if (db.engine() == DatabaseEngine::Sqlite)
        return db.scalar(QStringLiteral("pragma data_version")).toLongLong();
    // The server's write-ahead position moves with every commit of any connection (its own
    // as well): a conservative mark, which at worst makes the caller prepare again.
    return db.scalar(QStringLiteral("select (pg_current_wal_insert_lsn() - '0/0'::pg_lsn)::bigint")).toLongLong();
}

void ReadThenWrite(Database &db, const std::function<void()> &body)
{
    if (db.engine() == DatabaseEngine::Sqlite) {
        body();
        return;
    }
    // A streamed read holds the transaction open around `body`.
    db.forEach(QStringLiteral("select 1"), {}, [&](const RowView &) { body(); });
}

IndexesSetAside::IndexesSetAside(Database &db, const QString &table) : m_db(db)
{
    if (db.engine() != DatabaseEngine::Sqlite)
        return;
    // Automatic indexes (a key, a unique constraint) have no statement and cannot be dropped.
    const Rows indexes = db.query(QStringLiteral("select name, sql from sqlite_master where type = 'index' and "
                                                 "tbl_name = ? collate nocase and sql is not null order by name"),
                                  {table});
    // Where deleted content is overwritten (a build's default), a dropped index would write
    // every one of its pages again, zeroed: the index is made again from the rows left, so
    // its pages are freed as they are.
    const qint64 secureDelete = db.scalar(QStringLiteral("pragma secure_delete")).toLongLong();
    if (secureDelete == 1)
        db.exec(QStringLiteral("pragma secure_delete = fast"));
    const auto overwriteAgain = qScopeGuard([&] {
        if (secureDelete != 1)
            return;
        try {
            db.exec(QStringLiteral("pragma secure_delete = on"));
        } catch (const DatabaseError &) {
            // Only on the way out of a failed drop, which the caller's rollback undoes.
        }
    });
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
