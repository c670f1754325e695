// The sales slip import on the benchmark shop (1,000 goods, a 1,000,000-row ledger): 5,000
// sheet rows judged into the scratch rows (goods look-up, proposed price, cost at the slip's
// date) and then written as lines of one slip.
#include "sales/SlipImport.h"

#include "bench/BenchSettings.h"
#include "bench/BenchShop.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// Five passes over the 1,000 goods, as the sheet takes its codes from i % 1000. The loop reports
// an error unless exactly this many lines are imported.
constexpr int Rows = 5000;

void BM_SlipImport(benchmark::State &state)
{
    useBenchSettings();
    QTemporaryDir dir;
    auto db = makeShop(dir.path() + QStringLiteral("/jxc.mdb"), 1000, 1000);
    // Empties the write-ahead log, so that the timed writes do not start with what making the shop
    // left in it.
    db->exec(QStringLiteral("pragma wal_checkpoint(truncate)"));
    workbook::Sheet sheet;
    sheet.rows << QStringList{"商品编号", "商品名称", "单价", "折扣率", "数量", "批号或备注"};
    // Every third row leaves its price empty, so that given and missing prices are both judged:
    // row 3 has no price and quantity 4, row 4 has price 16 and quantity 1.
    for (int i = 0; i < Rows; ++i)
        sheet.rows << QStringList{goodsCode(i % 1000), QStringLiteral("G%1").arg(i % 1000),
                                  i % 3 == 0 ? QString() : QString::number(12 + i % 5), QStringLiteral("0.95"),
                                  QString::number(1 + i % 4), QStringLiteral("P%1").arg(i)};
    const sales::SlipSettings s = sales::currentSlipSettings();
    const QString date = day(999);
    double judge = 0, write = 0;
    int n = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        const auto read = sales::readSlipSheet(*db, sheet, QStringLiteral("100001"), date, s);
        judge += t.nsecsElapsed() / 1e6;
        t.restart();
        // The judged rows reach this call through the database, not as an argument, so
        // readSlipSheet must run first. The rising n gives each iteration a slip number of its
        // own, from XS25052610001 on.
        const auto w = sales::importSlipLines(*db, QStringLiteral("XS250526%1").arg(10001 + n++), date, s);
        write += t.nsecsElapsed() / 1e6;
        if (read.refused != 0 || w.imported != Rows)
            state.SkipWithError("rows refused");
    }
    const double iterations = double(state.iterations());
    state.counters["judge_ms"] = judge / iterations;
    state.counters["write_ms"] = write / iterations;
}
BENCHMARK(BM_SlipImport)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
