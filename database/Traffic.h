// What this thread has sent to its databases, by engine: the statements run, and the round trips
// to the server they took (one trip may carry several statements, preparing one costs a trip of its
// own; the embedded engine makes calls, no trips). Counted always, at the cost of an addition;
// a benchmark reads the difference over one document.
#pragma once
#include "database/Database.h"

struct DbTraffic {
    qint64 statements = 0;
    qint64 roundTrips = 0;
};

DbTraffic SentByThisThread(DatabaseEngine engine);
