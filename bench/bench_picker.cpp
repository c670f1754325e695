// The goods picker's list at 10^4 and 10^5 goods: opening it (the first page of 400 rows)
// against a floor reading that page by index on the C API, reading its search index (done by
// a worker while the window opens) with the memory it holds, a column sorted while that index
// is read, one typed key, and scrolling.
#include "BenchFloor.h"
#include "database/Database.h"
#include "database/Schema.h"
#include "frame/BackgroundWork.h"
#include "frame/GoodsList.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <map>

namespace {

// The receipt picker's plain list (all goods, by purchase count then code).
const QString listSql =
    QStringLiteral("select g.*, g.g_kc as kc_sl from jxc_goods g where g.g_jy = 0 and g.g_sn <> '00000000' "
                   "order by g.g_cgpl desc, g.g_sn");

struct Shop {
    QTemporaryDir dir;
    std::unique_ptr<Database> db;
    sqlite3 *floor = nullptr;
    explicit Shop(int goods)
    {
        db = Database::open(dir.path() + QStringLiteral("/jxc.mdb"), true);
        CreateAllTables(*db);
        Transaction tx(*db);
        db->exec(QStringLiteral(
                     "with recursive n(i) as (select 1 union all select i + 1 from n where i < ?) "
                     "insert into jxc_goods (g_sn, g_name, g_jm, g_sptm, gg_name, color_name, dw_name, g_jj, g_kc, "
                     "g_cgpl, g_jy) select printf('%08d', 10000000 + i), '商品名称' || i || '号', 'SPMC' || i, "
                     "printf('69%011d', i), '规格' || (i % 50), '颜色' || (i % 20), '件', 1, 0, i % 7, 0 from n"),
                 {goods});
        tx.commit();
        floor = openFloorDatabase(db->path());
    }
    ~Shop() { sqlite3_close(floor); }
};

Shop &shop(int goods)
{
    static std::map<int, std::unique_ptr<Shop>> shops;
    auto &s = shops[goods];
    if (!s)
        s = std::make_unique<Shop>(goods);
    return *s;
}

void setUpList(GoodsListModel &m)
{
    m.setColumns({{QStringLiteral("g_sn"), QStringLiteral("商品编号")},
                  {QStringLiteral("g_name"), QStringLiteral("商品名称")},
                  {QStringLiteral("g_jj"), QStringLiteral("参考进价"), 2},
                  {QStringLiteral("kc_sl"), QStringLiteral("库存数"), 2}});
    m.setSearchFields({QStringLiteral("g_name"), QStringLiteral("g_jm"), QStringLiteral("g_sn"),
                       QStringLiteral("g_sptm"), QStringLiteral("gg_name"), QStringLiteral("color_name")});
}

// The floor of the first page: the same 400 rows by the picker's index, every column read.
int floorFirstPage(sqlite3 *db)
{
    static sqlite3_stmt *s = nullptr;
    if (!s)
        s = prepareFloor(db, "select g.*, g.g_kc as kc_sl from jxc_goods g where g.g_jy = 0 and g.g_sn <> '00000000' "
                             "order by g.g_cgpl desc, g.g_sn limit 400");
    return readEveryRow(s);
}

// The process's resident memory now, in MB.
double residentMb()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024;
    return 0;
}

void BM_OpenPicker(benchmark::State &state)
{
    Shop &s = shop(int(state.range(0)));
    GoodsListModel m(*s.db);
    setUpList(m);
    double project = 0, floor = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        m.setQuery(listSql, {});
        benchmark::DoNotOptimize(m.data(m.index(0, 1), Qt::DisplayRole));
        project += t.nsecsElapsed() / 1e6;
        state.PauseTiming();
        m.completeIndex(); // the worker of this opening ends before the next one
        m.clear();
        state.ResumeTiming();
        t.restart();
        benchmark::DoNotOptimize(floorFirstPage(s.floor));
        floor += t.nsecsElapsed() / 1e6;
    }
    const double n = double(state.iterations());
    state.counters["project_ms"] = project / n;
    state.counters["floor_ms"] = floor / n;
    state.counters["ratio"] = project / floor;
}
BENCHMARK(BM_OpenPicker)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(20);

// The whole index, and the memory the list holds with it (the heap in use) and after it is
// closed (the heap in use and the process's resident memory, against the figures before).
double heapMb()
{
    const struct mallinfo2 mi = mallinfo2();
    return double(mi.uordblks + mi.hblkhd) / (1024 * 1024);
}

void BM_BuildSearchIndex(benchmark::State &state)
{
    Shop &s = shop(int(state.range(0)));
    GoodsListModel m(*s.db);
    setUpList(m);
    double held = 0, heapClosed = 0, rssClosed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        malloc_trim(0);
        const double heap = heapMb(), rss = residentMb();
        state.ResumeTiming();
        m.setQuery(listSql, {});
        m.completeIndex();
        state.PauseTiming();
        held = std::max(held, heapMb() - heap);
        m.clear();
        QThread::msleep(200); // a list may give its rows to a thread to free
        heapClosed = heapMb() - heap;
        rssClosed = residentMb() - rss;
        state.ResumeTiming();
    }
    state.counters["held_mb"] = held;
    state.counters["closed_heap_mb"] = heapClosed;
    state.counters["closed_rss_mb"] = rssClosed;
}
BENCHMARK(BM_BuildSearchIndex)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);

// A column header clicked as soon as the list shows: the sorted list's first page, while the
// worker still reads the index of the list before (dropped, never waited for), against the
// floor reading that page on the C API; and the heap left once every read has ended and the
// list is closed, against the heap before (the dropped reads' rows freed).
void BM_SortWhileIndexed(benchmark::State &state)
{
    Shop &s = shop(int(state.range(0)));
    GoodsListModel m(*s.db);
    setUpList(m);
    sqlite3_stmt *floorSorted =
        prepareFloor(s.floor, "select g.*, g.g_kc as kc_sl from jxc_goods g where g.g_jy = 0 and g.g_sn <> '00000000' "
                              "order by g.g_sn desc limit 400");
    malloc_trim(0);
    const double heap = heapMb();
    double project = 0, floor = 0, left = 0;
    for (auto _ : state) {
        state.PauseTiming();
        m.setQuery(listSql, {});
        state.ResumeTiming();
        QElapsedTimer t;
        t.start();
        m.sortBy(QStringLiteral("g.g_sn desc"));
        benchmark::DoNotOptimize(m.data(m.index(0, 1), Qt::DisplayRole));
        project += t.nsecsElapsed() / 1e6;
        state.PauseTiming();
        m.completeIndex();
        m.clear();
        BackgroundWork::waitForAll();
        QCoreApplication::sendPostedEvents(); // and what the list posted to itself
        malloc_trim(0);
        left = std::max(left, heapMb() - heap);
        state.ResumeTiming();
        t.restart();
        benchmark::DoNotOptimize(readEveryRow(floorSorted));
        floor += t.nsecsElapsed() / 1e6;
    }
    sqlite3_finalize(floorSorted);
    const double n = double(state.iterations());
    state.counters["project_ms"] = project / n;
    state.counters["floor_ms"] = floor / n;
    state.counters["ratio"] = project / floor;
    state.counters["left_heap_mb"] = left;
}
BENCHMARK(BM_SortWhileIndexed)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(10);

// One keystroke's filter: typing "12345" key by key, then keys that start afresh.
void BM_FilterKeystroke(benchmark::State &state)
{
    GoodsListModel m(*shop(int(state.range(0))).db);
    setUpList(m);
    m.setQuery(listSql, {});
    m.completeIndex();
    const QStringList keys = {QStringLiteral("1"),      QStringLiteral("12"),    QStringLiteral("123"),
                              QStringLiteral("1234"),   QStringLiteral("12345"), QStringLiteral("商品"),
                              QStringLiteral("spmc99"), QStringLiteral("颜色7")};
    int i = 0;
    for (auto _ : state) {
        m.setFilter(keys.at(i++ % keys.size()));
        benchmark::DoNotOptimize(m.rowCount());
        benchmark::DoNotOptimize(m.data(m.index(0, 1), Qt::DisplayRole));
    }
}
BENCHMARK(BM_FilterKeystroke)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// One page further down the list, as the operator scrolls: its rows shown.
void BM_ScrollPage(benchmark::State &state)
{
    GoodsListModel m(*shop(int(state.range(0))).db);
    setUpList(m);
    m.setQuery(listSql, {});
    m.completeIndex();
    for (auto _ : state) {
        if (!m.canFetchMore({})) {
            state.PauseTiming();
            m.setFilter(QStringLiteral("x"));
            m.setFilter(QString());
            state.ResumeTiming();
        }
        m.fetchMore({});
        for (int r = m.rowCount() - GoodsListModel::PageRows; r < m.rowCount(); r += 20)
            benchmark::DoNotOptimize(m.data(m.index(r, 1), Qt::DisplayRole));
    }
}
BENCHMARK(BM_ScrollPage)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
