// The goods list "商品信息管理" over 10,000, 100,000 and 1,000,000 goods in 100 categories:
// opening the window (tree, first page and footers), one typed search and one header click,
// both read in the database, and the last goods made current. Beside the opening, the floor:
// the list's first page (400 rows, in code order by the code index, with the category names)
// read on the bare SQLite C API from the same file, and the memory the process holds with the
// list open. Runs offscreen.
// At 100,000 and 1,000,000 goods (each with a stock row): the window's list statement paged
// by key (its first page, a page half way down, and the first page sorted by barcode), its
// footers (the count and the stock total by one aggregate), and the stock window
// "当前库存查询" opening on its first page, each beside its floor reading the same by index,
// and that window's count and totals of the whole list, which follow the page; the longest
// stop of either window while they are read.
#include "common/Session.h"
#include "common/SystemParams.h"
#include "database/DataModule.h"
#include "database/Schema.h"
#include "frame/BackgroundWork.h"
#include "frame/KeyedList.h"
#include "frame/ListWindow.h"
#include "masterdata/GoodsList.h"
#include "masterdata/TF_Spxxgl.h"
#include "platform/AppHome.h"
#include "platform/Messages.h"
#include "stock/TF_Kccx.h"

#include "bench/BenchFloor.h"

#include <QApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <ctime>

namespace {

constexpr int Categories = 100;
constexpr int PageRows = 400;
TF_Spxxgl *window = nullptr;
sqlite3 *bare = nullptr;
int goodsMade = 0;

void makeCategories(Database &db)
{
    Transaction tx(db);
    // Categories "1001" .. under the root with keys 3.., skipping nothing (keys stay below the prefix clash).
    db.exec(QStringLiteral("with recursive n(i) as (select 0 union all select i + 1 from n where i < ?) "
                           "insert into jxc_goodsclass (gc_name, gc_jm, gc_key, gc_pid, gc_cid, gc_sn) "
                           "select '类别' || i, 'LB' || i, 1000 + i, 1, 1000 + i, printf('%04d', 1001 + i) from n"),
            {Categories - 1});
    tx.commit();
}

// Grows the shop to the given number of goods (the benchmarks run from the smaller shop up).
void growTo(benchmark::State &state, int goods)
{
    if (goods < goodsMade)
        state.SkipWithError("the shop is already larger");
    if (goods <= goodsMade)
        return;
    Database &db = MainDb();
    Transaction tx(db);
    db.exec(QStringLiteral(
                "with recursive n(i) as (select ? union all select i + 1 from n where i < ?) "
                "insert into jxc_goods (g_sn, g_name, g_jm, g_jj, g_sj, g_lsj, g_zdkc, g_kc, g_zhxs, dw_name, "
                "dw_name2, gg_name, color_name, g_sptm, g_jy, g_gdcbj, g_tc, gc_cid, gc_sn, g_sccs, g_bz) "
                "select printf('%08d', 10000001 + i), '商品' || i || '号', 'SP' || i, 10 + (i % 13), "
                "15 + (i % 17), 0, 5, i % 97, 1, '件', '件', (i % 50) || 'ml', '色' || (i % 9), "
                "printf('69%011d', i), 0, 0, 0, 1000 + (i % ?), printf('%04d', 1001 + (i % ?)), '厂家', '' from n"),
            {goodsMade, goods - 1, Categories, Categories});
    // One stock row per goods in the one warehouse, for the stock window.
    db.exec(QStringLiteral("with recursive n(i) as (select ? union all select i + 1 from n where i < ?) "
                           "insert into jxc_kcsp (g_sn, ck_sn, kc_sl, kc_zsl, kc_xssl, kc_cbj) "
                           "select printf('%08d', 10000001 + i), '001', i % 97, i % 97, i % 7, 10 + (i % 13) from n"),
            {goodsMade, goods - 1});
    tx.commit();
    db.exec(QStringLiteral("analyze"));
    goodsMade = goods;
}

// The floor's first page: the list's columns of the first 400 goods in code order.
int floorFirstPage()
{
    static sqlite3_stmt *s = nullptr;
    if (!s)
        s = prepareFloor(bare, "select a.*, b.gc_name from jxc_goods a indexed by idxgsngoods "
                               "left join jxc_goodsclass b on b.gc_sn = a.gc_sn "
                               "where a.g_jy = 0 and a.g_sn <> '00000000' order by a.g_sn limit 400");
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

// The processor time the process has used, in ms: beside the wall time on a loaded machine.
double cpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// The goods list window's statement, by code or sorted by a column.
KeyedStatement listStatement(const QString &sortField, bool descending)
{
    goods::ListQuery q;
    q.sortField = sortField;
    q.descending = descending;
    return goods::listStatement(MainDb(), q, 2);
}

// The floor of the footers: the listed goods counted and their enabled stock summed.
int floorFooters()
{
    static sqlite3_stmt *s = nullptr;
    if (!s)
        s = prepareFloor(bare, "select count(*), coalesce(sum(case when a.g_jy = 0 then a.g_kc else 0 end), 0) "
                               "from jxc_goods a left join jxc_goodsclass b on a.gc_sn = b.gc_sn "
                               "where a.g_jy = 0 and a.g_sn <> '00000000'");
    return readEveryRow(s);
}

// A floor's page: the list's columns of 400 goods after a code (or from the first), by the code index.
int floorPageAfter(const QByteArray &code)
{
    static sqlite3_stmt *s = nullptr;
    if (!s)
        s = prepareFloor(bare, "select a.*, b.gc_name from jxc_goods a indexed by idxgsngoods "
                               "left join jxc_goodsclass b on b.gc_sn = a.gc_sn "
                               "where a.g_jy = 0 and a.g_sn <> '00000000' and a.g_sn > ? order by a.g_sn limit 400");
    bindText(s, 1, code);
    return readEveryRow(s);
}

int floorByBarcodeDescending()
{
    static sqlite3_stmt *s = nullptr;
    if (!s)
        s = prepareFloor(bare, "select a.*, b.gc_name from jxc_goods a indexed by idx_goods_sptm "
                               "left join jxc_goodsclass b on b.gc_sn = a.gc_sn "
                               "where a.g_jy = 0 and a.g_sn <> '00000000' order by a.g_sptm desc limit 400");
    return readEveryRow(s);
}

// The stock window's first page by index: the goods in code order with their stock rows summed.
int floorStockFirstPage()
{
    static sqlite3_stmt *s = nullptr;
    if (!s)
        s = prepareFloor(bare, "select g.g_sn, g.g_name, c.gc_name, sum(k.kc_sl) kcsl, sum(k.kc_zsl), "
                               "sum(k.kc_xssl), g.g_scjj, round(sum(k.kc_zsl * k.kc_cbj) / sum(k.kc_zsl), 2), "
                               "g.g_sj, g.g_sj * sum(k.kc_sl), g.dw_name, g.gg_name, g.color_name, g.g_sccs, "
                               "g.g_jy, g.g_bz, g.g_zdkc from jxc_goods g indexed by idxgsngoods "
                               "left join jxc_goodsclass c on c.gc_sn = g.gc_sn join jxc_kcsp k on k.g_sn = g.g_sn "
                               "where g.g_jy = 0 and g.g_sn >= '' group by g.g_sn, g.id, c.id "
                               "order by g.g_sn, g.id, c.id limit 400");
    return readEveryRow(s);
}

// The floor of finding a goods far down the list: the goods before it counted by the code
// index, then its page (the 400 goods up to it) read by the same index.
int floorLocate(const QByteArray &code)
{
    static sqlite3_stmt *count = nullptr, *page = nullptr;
    if (!count) {
        count = prepareFloor(bare, "select count(*) from jxc_goods a indexed by idxgsngoods "
                                   "where a.g_jy = 0 and a.g_sn <> '00000000' and a.g_sn < ?");
        page = prepareFloor(bare, "select a.*, b.gc_name from jxc_goods a indexed by idxgsngoods "
                                  "left join jxc_goodsclass b on b.gc_sn = a.gc_sn "
                                  "where a.g_jy = 0 and a.g_sn <> '00000000' and a.g_sn <= ? "
                                  "order by a.g_sn desc limit 400");
    }
    bindText(count, 1, code);
    readEveryRow(count);
    bindText(page, 1, code);
    return readEveryRow(page);
}

// The list paged by key: 0 its first page, 1 the page after the middle goods, 2 the first page
// by barcode descending (its own index); beside the floor reading the same page.
void BM_KeyedPage(benchmark::State &state)
{
    growTo(state, int(state.range(0)));
    const int kind = int(state.range(1));
    const QByteArray middle = QByteArray::number(10000001 + goodsMade / 2);
    KeyedListModel model(MainDb());
    const KeyedPages middlePages(MainDb(), listStatement(QString(), false));
    Row middleRow = middlePages.first(1).first();
    middleRow.set(QStringLiteral("id"), MainDb().number(QStringLiteral("select id from jxc_goods where g_sn = ?"),
                                                        {QString::fromLatin1(middle)}));
    middleRow.set(QStringLiteral("list_key_"), QString::fromLatin1(middle));
    model.setColumns({{QStringLiteral("g_sn"), QStringLiteral("商品编号")}});
    // Both sides once before the timing: their statements prepared, the pages they read cached.
    if (kind == 1)
        benchmark::DoNotOptimize(middlePages.after(middleRow, PageRows));
    else
        model.setStatement(listStatement(kind == 2 ? QStringLiteral("g_sptm") : QString(), kind == 2));
    benchmark::DoNotOptimize(kind == 2 ? floorByBarcodeDescending()
                                       : floorPageAfter(kind == 1 ? middle : QByteArray()));
    double ms = 0, floorMs = 0;
    int rows = 0, floorRows = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        if (kind == 2) {
            model.setStatement(listStatement(QStringLiteral("g_sptm"), true));
            rows = model.rowCount();
        } else if (kind == 1) {
            // The page after the middle goods, as the list reads it when scrolled there.
            rows = int(middlePages.after(middleRow, PageRows).size());
        } else {
            model.setStatement(listStatement(QString(), false));
            rows = model.rowCount();
        }
        ms += double(t.nsecsElapsed()) / 1e6;
        state.PauseTiming();
        t.start();
        floorRows = kind == 2 ? floorByBarcodeDescending() : floorPageAfter(kind == 1 ? middle : QByteArray());
        floorMs += double(t.nsecsElapsed()) / 1e6;
        state.ResumeTiming();
    }
    state.counters["rows"] = rows;
    state.counters["floor_rows"] = floorRows;
    state.counters["floor_ms"] = floorMs / double(state.iterations());
    state.counters["ratio"] = floorMs > 0 ? ms / floorMs : 0;
    state.counters["rss_mb"] = residentMb();
}

// The window's footers over the whole list: its count and its stock total by one statement,
// beside the floor computing both by the same statement on the C API.
void BM_ListFooters(benchmark::State &state)
{
    growTo(state, int(state.range(0)));
    const KeyedPages pages(MainDb(), listStatement(QString(), false));
    double ms = 0, floorMs = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        const auto [stock, params] = goods::listedStock(QString());
        benchmark::DoNotOptimize(pages.aggregate(QStringLiteral("count(*) as n, ") + stock, params));
        ms += double(t.nsecsElapsed()) / 1e6;
        state.PauseTiming();
        t.start();
        benchmark::DoNotOptimize(floorFooters());
        floorMs += double(t.nsecsElapsed()) / 1e6;
        state.ResumeTiming();
    }
    state.counters["floor_ms"] = floorMs / double(state.iterations());
    state.counters["ratio"] = floorMs > 0 ? ms / floorMs : 0;
}

// The stock window "当前库存查询" opening on every warehouse, beside its first page by index.
void BM_OpenStockWindow(benchmark::State &state)
{
    growTo(state, int(state.range(0)));
    double ms = 0, floorMs = 0;
    int floorRows = 0;
    double cpu = 0, floorCpu = 0;
    TF_Kccx stockWindow;
    stockWindow.resize(1280, 720);
    // The window's first opening at this size, its statements prepared anew, timed apart; the
    // floor once too, so that both sides are timed with their statements prepared.
    QElapsedTimer first;
    first.start();
    stockWindow.FormActivate();
    const double firstMs = double(first.nsecsElapsed()) / 1e6;
    benchmark::DoNotOptimize(floorStockFirstPage());
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        double c = cpuMs();
        stockWindow.FormActivate();
        ms += double(t.nsecsElapsed()) / 1e6;
        cpu += cpuMs() - c;
        state.PauseTiming();
        BackgroundWork::waitForAll(); // the totals of this opening, read by the worker
        QCoreApplication::processEvents();
        t.start();
        c = cpuMs();
        floorRows = floorStockFirstPage();
        floorMs += double(t.nsecsElapsed()) / 1e6;
        floorCpu += cpuMs() - c;
        state.ResumeTiming();
    }
    state.counters["rows"] = stockWindow.cxGrid1->model()->rowCount();
    state.counters["kept_rows"] = stockWindow.cxGrid1->model()->keptRowCount();
    state.counters["floor_rows"] = floorRows;
    state.counters["floor_ms"] = floorMs / double(state.iterations());
    state.counters["ratio"] = floorMs > 0 ? ms / floorMs : 0;
    state.counters["cpu_ratio"] = floorCpu > 0 ? cpu / floorCpu : 0;
    state.counters["first_ms"] = firstMs;
    state.counters["rss_mb"] = residentMb();
}

// The floor of the stock window's count and totals: the listed goods counted, and their stock
// rows summed, each by one statement on the C API.
int floorStockTotals()
{
    static sqlite3_stmt *count = nullptr, *sums = nullptr;
    if (!count)
        count = prepareFloor(bare, "select count(*) from (select 1 from jxc_goods g "
                                   "left join jxc_goodsclass c on c.gc_sn = g.gc_sn join jxc_kcsp k on k.g_sn = g.g_sn "
                                   "where g.g_jy = 0 and g.g_sn >= '' and g.g_sn <> '00000000' group by g.g_sn, g.id, c.id)");
    if (!sums)
        sums = prepareFloor(bare, "select sum(k.kc_sl), sum(k.kc_zsl), sum(k.kc_xssl), sum(k.kc_sl * g.g_sj), "
                                  "sum(k.kc_sl * k.kc_cbj) from jxc_kcsp k join jxc_goods g on g.g_sn = k.g_sn "
                                  "where g.g_jy = 0 and g.g_sn <> '00000000'");
    return readEveryRow(count) + readEveryRow(sums);
}

// The stock window's count and totals of the whole list, which a worker reads while its first
// page is shown (waited for here), beside their floor.
void BM_StockTotals(benchmark::State &state)
{
    growTo(state, int(state.range(0)));
    double ms = 0, floorMs = 0, cpu = 0, floorCpu = 0;
    TF_Kccx stockWindow;
    stockWindow.resize(1280, 720);
    for (auto _ : state) {
        state.PauseTiming();
        stockWindow.FormActivate();
        state.ResumeTiming();
        QElapsedTimer t;
        t.start();
        double c = cpuMs();
        stockWindow.showTotals();
        ms += double(t.nsecsElapsed()) / 1e6;
        cpu += cpuMs() - c;
        state.PauseTiming();
        t.start();
        c = cpuMs();
        benchmark::DoNotOptimize(floorStockTotals());
        floorMs += double(t.nsecsElapsed()) / 1e6;
        floorCpu += cpuMs() - c;
        state.ResumeTiming();
    }
    state.counters["floor_ms"] = floorMs / double(state.iterations());
    state.counters["ratio"] = floorMs > 0 ? ms / floorMs : 0;
    state.counters["cpu_ratio"] = floorCpu > 0 ? cpu / floorCpu : 0;
}

// Opening the window on its first page, beside the floor reading that page; the footers'
// count and stock total over the whole list, which a worker reads meanwhile, are timed apart
// until they are known (footers_ms).
void BM_OpenList(benchmark::State &state)
{
    growTo(state, int(state.range(0)));
    double ms = 0, floorMs = 0, footersMs = 0;
    int floorRows = 0;
    // Both sides once before the timing, as in the stock window's: the window's first opening
    // at this size (timed apart), then the floor, its statement prepared.
    QElapsedTimer first;
    first.start();
    window->FormActivate();
    const double firstMs = double(first.nsecsElapsed()) / 1e6;
    QCoreApplication::processEvents();
    benchmark::DoNotOptimize(floorFirstPage());
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        window->FormActivate();
        ms += double(t.nsecsElapsed()) / 1e6;
        state.PauseTiming();
        // The count and footers arrive from the worker; the next opening starts once they
        // are in, as an operator's would, not beside a read it would drop.
        t.start();
        BackgroundWork::waitForAll();
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(window->grid()->visibleRowCount());
        footersMs += double(t.nsecsElapsed()) / 1e6;
        t.start();
        floorRows = floorFirstPage();
        floorMs += double(t.nsecsElapsed()) / 1e6;
        state.ResumeTiming();
    }
    state.counters["rows"] = window->grid()->model()->rowCount();
    state.counters["kept_rows"] = window->grid()->model()->keptRowCount();
    state.counters["floor_rows"] = floorRows;
    state.counters["floor_ms"] = floorMs / double(state.iterations());
    state.counters["footers_ms"] = footersMs / double(state.iterations());
    state.counters["first_ms"] = firstMs;
    state.counters["ratio"] = floorMs > 0 ? ms / floorMs : 0;
    state.counters["rss_mb"] = residentMb();
}

// A goods far down the list made current, as after adding one (the last code) or modifying
// one: the list read again first (not timed), then the goods found, its page read around it.
void BM_LocateLast(benchmark::State &state)
{
    growTo(state, int(state.range(0)));
    window->FormActivate();
    const QByteArray code = QByteArray::number(10000001 + goodsMade - 1);
    const qint64 id =
        qint64(MainDb().number(QStringLiteral("select id from jxc_goods where g_sn = ?"), {QString::fromLatin1(code)}));
    double ms = 0, floorMs = 0;
    bool found = false;
    for (auto _ : state) {
        state.PauseTiming();
        window->readList();
        state.ResumeTiming();
        QElapsedTimer t;
        t.start();
        found = window->grid()->locate(id);
        ms += double(t.nsecsElapsed()) / 1e6;
        state.PauseTiming();
        t.start();
        benchmark::DoNotOptimize(floorLocate(code));
        floorMs += double(t.nsecsElapsed()) / 1e6;
        state.ResumeTiming();
    }
    state.counters["found"] = found ? 1 : 0;
    state.counters["kept_rows"] = window->grid()->model()->keptRowCount();
    state.counters["floor_ms"] = floorMs / double(state.iterations());
    state.counters["ratio"] = floorMs > 0 ? ms / floorMs : 0;
}

void BM_TypedSearch(benchmark::State &state)
{
    growTo(state, int(state.range(0)));
    window->FormActivate();
    int n = 0;
    for (auto _ : state) {
        // One key more in the search box: the list is read again with it and the footers follow.
        window->tkey->setText(n++ % 2 ? QStringLiteral("商品9999") : QStringLiteral("商品1234"));
        benchmark::DoNotOptimize(window->grid()->visibleRowCount());
    }
    window->tkey->clear();
}

void BM_HeaderSort(benchmark::State &state)
{
    growTo(state, int(state.range(0)));
    window->FormActivate();
    QTableView *view = window->grid()->view();
    const int column = 1; // 商品名称
    for (auto _ : state) {
        // A header click: ascending, then descending, in the database; the footers with it.
        emit view->horizontalHeader()->sectionClicked(column);
        benchmark::DoNotOptimize(window->grid()->visibleRowCount());
    }
}
// The window's longest stop after its first page, while its count and totals are read (on a
// worker's connection): the event loop turns until the grid has them, and the longest time
// between two of its turns is the freeze the operator sees (block_ms), beside the time until
// the footers show (wait_ms) and the same figures read on the window's own thread at once
// (at_once_ms, what the window stopped for when it read them itself). Arg 1: 0 the goods
// list, 1 the stock window.
void BM_FreezeAfterFirstPage(benchmark::State &state)
{
    growTo(state, int(state.range(0)));
    TF_Kccx stockWindow;
    stockWindow.resize(1280, 720);
    const bool stock = state.range(1) == 1;
    KeyedGrid *grid = stock ? stockWindow.cxGrid1 : window->grid();
    const auto open = [&] {
        if (stock)
            stockWindow.FormActivate();
        else
            window->FormActivate();
    };
    double blockMs = 0, waitMs = 0, atOnceMs = 0;
    for (auto _ : state) {
        open();
        QElapsedTimer total, turn;
        total.start();
        turn.start();
        qint64 longest = 0;
        while (!grid->isCounted()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents);
            longest = std::max(longest, turn.nsecsElapsed());
            turn.start();
        }
        blockMs += double(longest) / 1e6;
        waitMs += double(total.nsecsElapsed()) / 1e6;
        state.PauseTiming();
        open();
        total.start();
        grid->countNow();
        atOnceMs += double(total.nsecsElapsed()) / 1e6;
        state.ResumeTiming();
    }
    state.counters["block_ms"] = blockMs / double(state.iterations());
    state.counters["wait_ms"] = waitMs / double(state.iterations());
    state.counters["at_once_ms"] = atOnceMs / double(state.iterations());
}

// The smaller shop's benchmarks first: the shop only grows.
BENCHMARK(BM_OpenList)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_HeaderSort)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(4);
BENCHMARK(BM_OpenList)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_TypedSearch)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_HeaderSort)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(4);
BENCHMARK(BM_LocateLast)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_KeyedPage)
    ->Args({100000, 0})
    ->Args({100000, 1})
    ->Args({100000, 2})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);
BENCHMARK(BM_ListFooters)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_OpenStockWindow)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_StockTotals)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_FreezeAfterFirstPage)->Args({100000, 0})->Args({100000, 1})->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_KeyedPage)
    ->Args({1000000, 0})
    ->Args({1000000, 1})
    ->Args({1000000, 2})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);
BENCHMARK(BM_ListFooters)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_OpenList)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_TypedSearch)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_HeaderSort)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(4);
BENCHMARK(BM_LocateLast)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_OpenStockWindow)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_StockTotals)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_FreezeAfterFirstPage)->Args({1000000, 0})->Args({1000000, 1})->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir home;
    AppHome::setDir(home.path());
    qputenv("STORLANE_SETTINGS", (home.path() + QStringLiteral("/storlane.ini")).toUtf8());
    Messages::setResponder([](const Messages::Shown &) { return Messages::Yes; });
    {
        auto db = Database::open(home.path() + QStringLiteral("/data/jxc.mdb"), true);
        CreateAllTables(*db);
        makeCategories(*db);
        db->exec(QStringLiteral("insert into jxc_ckxx (ck_sn, ck_name) values ('001', '主仓库')"));
    }
    TF_DataModule dm;
    dm.DataModuleCreate();
    CurAdminSn = QStringLiteral("100001");
    CurAdminName = QStringLiteral("admin");
    CurRoleSn = QStringLiteral("100001");
    LoadSystemParams(MainDb(), QDate::currentDate());
    bare = openFloorDatabase(home.path() + QStringLiteral("/data/jxc.mdb"));
    TF_Spxxgl w;
    w.resize(1280, 720);
    w.show();
    window = &w;

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    window = nullptr;
    sqlite3_close(bare);
    return 0;
}
