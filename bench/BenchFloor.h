// What a floor does on the bare SQLite C API: open the file durably as the programs do, prepare
// a statement (a fault ends the benchmark), bind a text and step a statement once.
#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <sqlite3.h>

// The file opened as the programs open it: WAL, every commit flushed, 32 MB of pages.
inline sqlite3 *openFloorDatabase(const QString &path)
{
    sqlite3 *db = nullptr;
    sqlite3_open(path.toUtf8().constData(), &db);
    sqlite3_exec(db, "pragma journal_mode=wal; pragma synchronous=full; pragma cache_size=-32768", nullptr, nullptr,
                 nullptr);
    return db;
}

inline sqlite3_stmt *prepareFloor(sqlite3 *db, const char *sql)
{
    sqlite3_stmt *s = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) != SQLITE_OK)
        qFatal("%s: %s", sql, sqlite3_errmsg(db));
    return s;
}

inline void bindText(sqlite3_stmt *s, int i, const QByteArray &v)
{
    sqlite3_bind_text(s, i, v.constData(), int(v.size()), SQLITE_TRANSIENT);
}

// Returns whether the statement gave a row, and resets it.
inline bool stepOnce(sqlite3_stmt *s)
{
    const bool row = sqlite3_step(s) == SQLITE_ROW;
    sqlite3_reset(s);
    return row;
}
