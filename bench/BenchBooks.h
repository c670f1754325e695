// The main of a benchmark over books of its own: a fresh database in a temporary home,
// filled once by `make`, handed to the benchmarks through `db` while they run.
#pragma once
#include "database/Database.h"
#include "database/Schema.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

inline int runOnFreshBooks(int argc, char **argv, void (*make)(Database &), Database *&db)
{
    QTemporaryDir home;
    auto d = Database::open(home.path() + QStringLiteral("/jxc.mdb"), true);
    CreateAllTables(*d);
    make(*d);
    db = d.get();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    db = nullptr;
    return 0;
}
