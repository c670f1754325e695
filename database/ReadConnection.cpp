// The second connection of a worker's read.
#include "database/ReadConnection.h"

#include <sqlite3.h>

namespace {
int stopRequested(void *stop) { return static_cast<const std::atomic_bool *>(stop)->load() ? 1 : 0; }
} // namespace

ConnectionOpener SecondConnection(const Database &db)
{
    if (db.engine() == DatabaseEngine::Postgres) {
        // The connection the program opened from the settings file (dbname@host).
        const auto server = ServerSettings::fromSettings();
        if (!server || server->dbname + QStringLiteral("@") + server->host != db.path())
            return {};
        return [settings = *server] { return Database::openServer(settings); };
    }
    const char *file = db.handle() ? sqlite3_db_filename(db.handle(), "main") : nullptr;
    if (!file || !*file)
        return {}; // in memory
    const QString path = QString::fromUtf8(file);
    return [path] { return Database::open(path); };
}

void StopWhenSet(Database &db, const std::atomic_bool &stop)
{
    // Asked every thousand steps of the statement; a nonzero answer ends it as interrupted.
    if (sqlite3 *handle = db.handle())
        sqlite3_progress_handler(handle, 1000, stopRequested, const_cast<std::atomic_bool *>(&stop));
}
