// What this thread has sent to its databases, by engine: the statements run, and the round trips
// to the server they took (one trip may carry several statements, preparing one costs a trip of its
// own; the embedded engine makes calls, no trips). Counted always, at the cost of an addition;
// a benchmark reads the difference over one document. A writer on the server holds the one write
// lock while its transaction runs, so the time it holds it is counted too, and the time it waited
// for it.
#pragma once
#include "database/Database.h"

struct DbTraffic {
    qint64 statements = 0;
    qint64 roundTrips = 0;
    // On the server: how long the transactions held the write lock, from the answer of the round
    // trip that took it to the end of the commit or rollback, and how many took it.
    qint64 writeLockNs = 0;
    qint64 writeLocks = 0;
    // How long the round trips that took the lock took: the wait for it, and their statements.
    qint64 writeLockWaitNs = 0;
};

DbTraffic SentByThisThread(DatabaseEngine engine);
