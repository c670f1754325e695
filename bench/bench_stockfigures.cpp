// The stock figures on the 1,000,000-row benchmark ledger (1,000 goods x 1,000 days): the
// recalculation from the ledger's last month and from its first date (also on 100,000 rows,
// 1,000 goods x 100 days, where the last month re-runs as many rows), the stock check, and
// opening the opening-stock window's two lists on 10,000 goods. Beside each figure the same
// program does the bare work with the SQLite C API on the same file, the floor: for the
// recalculation the deletion of the carried-over opening rows by their index, the re-run of
// the running quantity and value over the same rows and the one pass over the ledger that
// compares every stock row's sold quantity; one statement for the check; stepping the two
// lists' rows.
#include "common/Session.h"
#include "database/DataModule.h"
#include "frame/ListWindow.h"
#include "stock/OpeningEntries.h"
#include "stock/StockFigures.h"
#include "stock/TF_Qcjz.h"

#include "bench/BenchSettings.h"
#include "bench/BenchShop.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cmath>
#include <map>

namespace {

struct Bare {
    explicit Bare(const QString &path) { sqlite3_open(path.toUtf8().constData(), &db); }
    ~Bare() { sqlite3_close(db); }
    // Steps every row of the statement; returns the milliseconds taken.
    double run(const char *sql, const QByteArray &a = {}, const QByteArray &b = {})
    {
        QElapsedTimer t;
        t.start();
        sqlite3_stmt *s = nullptr;
        sqlite3_prepare_v2(db, sql, -1, &s, nullptr);
        if (!a.isEmpty())
            sqlite3_bind_text(s, 1, a.constData(), -1, SQLITE_TRANSIENT);
        if (!b.isEmpty())
            sqlite3_bind_text(s, 2, b.constData(), -1, SQLITE_TRANSIENT);
        while (sqlite3_step(s) == SQLITE_ROW) {
        }
        sqlite3_finalize(s);
        return t.nsecsElapsed() / 1e6;
    }
    // The opening rows carried over or synchronised deleted from both parts, the running
    // quantity and value of every row from the date re-computed in goods order and written
    // back by id where the quantity differs, and the sold quantity of every stock row
    // compared with its ledger's, in one transaction.
    double rerun(const QString &from)
    {
        QElapsedTimer t;
        t.start();
        sqlite3_exec(db, "begin immediate", nullptr, nullptr, nullptr);
        sqlite3_exec(db,
                     "delete from jxc_goodslist_data where id in (select id from jxc_goodslist_run where gl_flag = "
                     "'qc') and ghs_name in ('期初结转', '库存同步'); delete from jxc_goodslist_run where gl_flag = 'qc' "
                     "and not exists (select 1 from jxc_goodslist_data d where d.id = jxc_goodslist_run.id)",
                     nullptr, nullptr, nullptr);
        sqlite3_stmt *read = nullptr, *write = nullptr;
        sqlite3_prepare_v2(db,
                           "select id, g_sn, gl_sl, gl_je, gl_sqsl, gl_kc from jxc_goodslist_run where ck_sn = '100001' and "
                           "gl_kdrq >= ? order by g_sn, ck_sn, gl_kdrq, id",
                           -1, &read, nullptr);
        sqlite3_prepare_v2(db, "update jxc_goodslist_run set gl_kc = ?, gl_kczje = ? where id = ?", -1, &write,
                           nullptr);
        const QByteArray d = from.toUtf8();
        sqlite3_bind_text(read, 1, d.constData(), -1, SQLITE_TRANSIENT);
        QByteArray goods;
        double q = 0, v = 0;
        while (sqlite3_step(read) == SQLITE_ROW) {
            const QByteArray g(reinterpret_cast<const char *>(sqlite3_column_text(read, 1)));
            if (g != goods) {
                goods = g;
                q = sqlite3_column_double(read, 4); // the quantity before the first row re-run
                v = 0;
            }
            q += sqlite3_column_double(read, 2);
            v += sqlite3_column_double(read, 3);
            if (std::abs(q - sqlite3_column_double(read, 5)) < 1e-9)
                continue;
            sqlite3_bind_double(write, 1, q);
            sqlite3_bind_double(write, 2, v);
            sqlite3_bind_int64(write, 3, sqlite3_column_int64(read, 0));
            sqlite3_step(write);
            sqlite3_reset(write);
        }
        sqlite3_finalize(read);
        sqlite3_finalize(write);
        sqlite3_prepare_v2(db,
                           "select k.id from jxc_kcsp k left join (select g_sn, ck_sn, sum(gl_sl) q from "
                           "jxc_goodslist_run where gl_flag in ('xs', 'xt') group by g_sn, ck_sn) s on s.g_sn = k.g_sn "
                           "and s.ck_sn = k.ck_sn where abs(k.kc_xssl - coalesce(s.q, 0)) > 1e-9",
                           -1, &read, nullptr);
        while (sqlite3_step(read) == SQLITE_ROW) {
        }
        sqlite3_finalize(read);
        sqlite3_exec(db, "commit", nullptr, nullptr, nullptr);
        return t.nsecsElapsed() / 1e6;
    }
    sqlite3 *db = nullptr;
};

struct Shop {
    QTemporaryDir dir;
    QString file;
    std::unique_ptr<Database> db;
    Shop(int goods, int days)
    {
        useBenchSettings();
        file = dir.path() + QStringLiteral("/jxc.mdb");
        db = makeShop(file, goods, days);
        db->exec(QStringLiteral("pragma wal_checkpoint(truncate)"));
    }
};

// Argument 0: from the ledger's last month (its last 30 days), 1: from its first date;
// argument 1: the days of the ledger (x 1,000 goods = its rows).
void BM_Recalculation(benchmark::State &state)
{
    // Made once per size: a recalculation leaves the settled ledger as it found it.
    static std::map<int, std::unique_ptr<Shop>> shops;
    const int days = int(state.range(1));
    auto &made = shops[days];
    if (!made)
        made = std::make_unique<Shop>(1000, days);
    Shop &shop = *made;
    const QString from = state.range(0) == 0 ? day(days - 30) : day(0);
    Bare bare(shop.file);
    double project = 0, floor = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        stock::recalculateStock(*shop.db, from, QStringLiteral("100001"));
        project += t.nsecsElapsed() / 1e6;
        state.PauseTiming();
        floor += bare.rerun(from);
        state.ResumeTiming();
    }
    const double n = double(state.iterations());
    state.counters["project_ms"] = project / n;
    state.counters["floor_ms"] = floor / n;
    state.counters["ratio"] = project / floor;
}
BENCHMARK(BM_Recalculation)
    ->ArgsProduct({{0, 1}, {100, 1000}})
    ->ArgNames({"from_first", "days"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

void BM_StockCheck(benchmark::State &state)
{
    Shop shop(1000, 1000);
    shop.db->exec(QStringLiteral("update jxc_kcsp set kc_sl = kc_sl + 1 where g_sn like '%7'")); // 100 mismatches
    Bare bare(shop.file);
    double project = 0, floor = 0;
    size_t listed = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        listed = stock::stockMismatches(*shop.db, QStringLiteral("-1"), QString()).size();
        project += t.nsecsElapsed() / 1e6;
        state.PauseTiming();
        floor += bare.run("select k.g_sn from jxc_kcsp k where k.kc_sl <> (select l.gl_kc from jxc_goodslist_run l "
                          "where l.g_sn = k.g_sn and l.ck_sn = k.ck_sn order by l.gl_kdrq desc, l.id desc limit 1)");
        state.ResumeTiming();
    }
    const double n = double(state.iterations());
    state.counters["listed"] = double(listed);
    state.counters["project_ms"] = project / n;
    state.counters["floor_ms"] = floor / n;
    state.counters["ratio"] = project / floor;
}
BENCHMARK(BM_StockCheck)->Unit(benchmark::kMillisecond)->Iterations(5);

// The window opened on 10,000 goods, half of them with an opening entry.
void BM_OpenOpeningStockWindow(benchmark::State &state)
{
    Shop shop(10000, 1);
    shop.db->exec(QStringLiteral("delete from jxc_kcsp where cast(g_sn as integer) % 2 = 1"));
    shop.db.reset();
    TF_DataModule dm;
    dm.openMain(shop.file);
    Bare bare(shop.file);
    double project = 0, floor = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        {
            TF_Qcjz window;
            window.show();
            QApplication::processEvents();
            benchmark::DoNotOptimize(window.spGrid->visibleRowCount());
        }
        project += t.nsecsElapsed() / 1e6;
        state.PauseTiming();
        Params p;
        floor += bare.run(stock::openingEntriesSql(QStringLiteral("100001"), p).toUtf8().constData(), "100001",
                          "100001");
        floor += bare.run(stock::openingGoodsSql(QStringLiteral("100001"), p).toUtf8().constData(), "100001");
        state.ResumeTiming();
    }
    const double n = double(state.iterations());
    state.counters["project_ms"] = project / n;
    state.counters["floor_ms"] = floor / n;
    state.counters["ratio"] = project / floor;
}
BENCHMARK(BM_OpenOpeningStockWindow)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
