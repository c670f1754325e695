// A second connection to the books, for a long read on a worker thread that must hold neither
// the window's connection nor anyone else: the same file (in WAL mode a reader sees the last
// commit and blocks nobody) or the same server database. Each connection is used by the one
// thread that opened it.
#pragma once
#include "database/Database.h"

#include <atomic>
#include <functional>
#include <memory>

// How to open such a connection on any thread, taken on the thread of `db` (a server's
// settings are read there). Empty when the books cannot be opened twice: an in-memory
// database, or a server database the settings file does not name.
using ConnectionOpener = std::function<std::unique_ptr<Database>()>;
ConnectionOpener SecondConnection(const Database &db);

// Makes a statement of the connection stop, throwing, once `stop` is set (from any thread);
// the flag outlives the connection. On a server the statement runs to its end.
void StopWhenSet(Database &db, const std::atomic_bool &stop);
