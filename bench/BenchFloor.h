// What a floor does on the bare SQLite C API: open the file durably as the programs do, prepare
// a statement (a fault ends the benchmark), bind a text, step a statement once or read all it gives.
#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <benchmark/benchmark.h>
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

// Reads every row with the text of every column, as a list shows them; returns the rows and
// resets the statement.
inline int readEveryRow(sqlite3_stmt *s)
{
    int rows = 0;
    const int columns = sqlite3_column_count(s);
    while (sqlite3_step(s) == SQLITE_ROW) {
        for (int c = 0; c < columns; ++c)
            benchmark::DoNotOptimize(sqlite3_column_text(s, c));
        ++rows;
    }
    sqlite3_reset(s);
    return rows;
}
