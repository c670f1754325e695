// Helpers for a long change of the books (the period settlement): telling whether anyone
// else committed while it prepared outside the write lock, and removing most rows of a big
// table without keeping its indexes row by row.
#pragma once
#include <QString>
#include <QStringList>

#include <functional>

class Database;

// A number that moves whenever another connection commits to the database (the connection's
// own commits leave it). The same number twice: nobody else committed in between, so every
// read made between the two saw the same books.
qint64 CommittedChangeMark(Database &db);

// Runs a long change that reads the books outside the write lock, writing scratch rows of its
// own (temporary tables), then writes them inside a Transaction after checking the mark. On a
// server its own commits would move the mark too, so the reading runs in one open transaction
// that the Transaction joins (it takes the write lock as a savepoint of it) and that commits
// when `body` returns; a failure rolls all of it back. On SQLite `body` simply runs.
void ReadThenWrite(Database &db, const std::function<void()> &body);

// The secondary indexes of a table, dropped so that a deletion of most of its rows removes
// them from the table alone, and made again from the rows left: one sort per index instead
// of an index deletion per row. Use inside a transaction: a rollback brings back the indexes
// as they were. On a server the indexes stay (its deletions keep them as they go).
class IndexesSetAside {
public:
    IndexesSetAside(Database &db, const QString &table);
    IndexesSetAside(const IndexesSetAside &) = delete;
    IndexesSetAside &operator=(const IndexesSetAside &) = delete;
    // Makes the indexes again, under their names and definitions.
    void restore();

private:
    Database &m_db;
    QStringList m_create;
};
