/*
 * Adds up statements, round trips and write-lock times in thread-local totals, one set per engine,
 * so counting needs no lock and a thread reads only its own work.
 */
#include "database/Traffic.h"
#include "database/Engine.h"

namespace {

thread_local DbTraffic sent[2];

DbTraffic &of(DatabaseEngine engine) { return sent[engine == DatabaseEngine::Postgres ? 1 : 0]; }

} // namespace

// Returns a copy, so a caller can subtract an earlier reading from a later one.
DbTraffic SentByThisThread(DatabaseEngine engine) { return of(engine); }

void dbengine::countSent(DatabaseEngine engine, int statements, int roundTrips)
{
    DbTraffic &t = of(engine);
    t.statements += statements;
    t.roundTrips += roundTrips;
}

void dbengine::countWriteLockWait(DatabaseEngine engine, qint64 waitedNs) { of(engine).writeLockWaitNs += waitedNs; }

void dbengine::countWriteLock(DatabaseEngine engine, qint64 heldNs)
{
    DbTraffic &t = of(engine);
    t.writeLockNs += heldNs;
    ++t.writeLocks;
}
