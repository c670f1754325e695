// Creating a full shop database: every table with its seed rows, in memory and on disk.
#include "database/Catalog.h"
#include "database/Database.h"
#include "database/EditionParams.h"
#include "database/Schema.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

static void BM_CreateAllTablesInMemory(benchmark::State &state)
{
    InitEditionParams();
    for (auto _ : state) {
        auto db = Database::openMemory();
        CreateAllTables(*db);
    }
    state.SetLabel(QStringLiteral("%1 tables").arg(schema::allTables().size()).toStdString());
}
BENCHMARK(BM_CreateAllTablesInMemory)->Unit(benchmark::kMillisecond);

// A new data file, as the installation and a new account set make it.
static void BM_CreateAllTablesNewFile(benchmark::State &state)
{
    InitEditionParams();
    QTemporaryDir dir;
    int n = 0;
    for (auto _ : state) {
        auto db = Database::open(dir.filePath(QStringLiteral("jxc%1.mdb").arg(++n)), true);
        CreateAllTables(*db);
    }
}
BENCHMARK(BM_CreateAllTablesNewFile)->Unit(benchmark::kMillisecond);

// Create-all over a database that already holds every table (the clean-up's wipe).
static void BM_CreateAllTablesAgain(benchmark::State &state)
{
    InitEditionParams();
    auto db = Database::openMemory();
    CreateAllTables(*db);
    for (auto _ : state)
        CreateAllTables(*db);
}
BENCHMARK(BM_CreateAllTablesAgain)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
