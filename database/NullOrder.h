// Where the engine's own order puts NULL, for a statement that reads a sorted list on from
// where it stopped and so must pass the NULLs exactly where the order does.
#pragma once
#include "database/Database.h"

// Whether an ascending order puts NULL before every value (SQLite) or after them all
// (PostgreSQL); a descending order puts them at the other end.
inline bool NullsSortFirst(const Database &db) { return db.engine() == DatabaseEngine::Sqlite; }
