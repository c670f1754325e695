// The stock query "库存查询" on shops of 10,000 and 100,000 goods in 50 categories (ten ledger
// rows a goods: 100,000 and 1,000,000 rows), every goods in warehouse 100001 and every other
// one in 100002 too: the list of every warehouse, a keyword that finds one goods, and the
// stock of warehouse 100001 at the end of a past day. Beside each, the same program computes
// the same rows on the bare SQLite C API on the same file, the floor: the goods in code order
// with their stock rows by index (the category names read once) and the list's figures computed
// from them (a counter tells that they sum to the list's), for the keyword the goods that
// the trigram indexes of the goods offer, tested, and one seek per goods into the clustered run
// part of the ledger.
#include "common/SystemParams.h"
#include "stock/StockQuery.h"

#include "bench/BenchFloor.h"
#include "bench/BenchSettings.h"
#include "bench/BenchShop.h"

#include <QElapsedTimer>
#include <QHash>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <map>

namespace {

constexpr int Days = 10;
constexpr int Categories = 50;

struct Shop {
    std::unique_ptr<Database> db;
    sqlite3 *bare = nullptr;
};
std::map<int, Shop> shops;
QTemporaryDir *home = nullptr;

Shop &shopOf(int goods)
{
    Shop &s = shops[goods];
    if (s.db)
        return s;
    const QString path = home->path() + QStringLiteral("/shop%1.db").arg(goods);
    s.db = makeShop(path, goods, Days);
    Transaction tx(*s.db);
    s.db->exec(QStringLiteral("insert into jxc_ckxx (ck_sn, ck_name, ck_asn, ck_default, ck_pos) "
                              "values ('100002', '二号仓库', '', 0, 0)"));
    s.db->exec(QStringLiteral("with recursive n(i) as (select 0 union all select i + 1 from n where i < ?) "
                              "insert into jxc_goodsclass (gc_name, gc_jm, gc_key, gc_pid, gc_cid, gc_sn) "
                              "select '类别' || i, 'LB' || i, 1000 + i, 1, 1000 + i, printf('%04d', 1001 + i) from n"),
               {Categories - 1});
    s.db->exec(QStringLiteral("update jxc_goods set gc_sn = printf('%04d', 1001 + id % ?), g_sj = 15, g_scjj = 10, "
                              "g_jm = 'SP' || id, dw_name = '件', gg_name = '', color_name = '', g_sccs = '厂家', "
                              "g_zdkc = 0"),
               {Categories});
    s.db->exec(QStringLiteral("insert into jxc_kcsp (g_sn, ck_sn, kc_sl, kc_zsl, kc_cbj, kc_xssl) "
                              "select g_sn, '100002', 3, 3, 12, 1 from jxc_goods where id % 2 = 0"));
    tx.commit();
    s.db->exec(QStringLiteral("analyze"));
    s.bare = openFloorDatabase(path);
    return s;
}

double msSince(const QElapsedTimer &t) { return double(t.nsecsElapsed()) / 1e6; }

// The rows both sides gave, the floor's milliseconds and the ratio of the two.
void report(benchmark::State &state, int rows, int floorRows, double ms, double floorMs)
{
    state.counters["rows"] = rows;
    state.counters["floor_rows"] = floorRows;
    state.counters["floor_ms"] = floorMs / double(state.iterations());
    state.counters["ratio"] = floorMs > 0 ? ms / floorMs : 0;
}

constexpr int ListColumns = 18;
constexpr int DayEndColumns = 9;

// Reads every column of every row as a grid does.
int readRows(const std::function<void(const std::function<void(const RowView &)> &)> &forEach, int columns)
{
    int n = 0;
    forEach([&](const RowView &r) {
        for (int c = 0; c < columns; ++c)
            benchmark::DoNotOptimize(r.value(c));
        ++n;
    });
    return n;
}

// Streams the statement's rows through the access layer.
int readAll(Database &db, const QString &sql, const Params &params, int columns)
{
    return readRows([&](const auto &each) { db.forEach(sql, params, each); }, columns);
}

QHash<QByteArray, QByteArray> categoryNames(sqlite3 *db)
{
    QHash<QByteArray, QByteArray> names;
    sqlite3_stmt *s = prepareFloor(db, "select gc_sn, gc_name from jxc_goodsclass");
    while (sqlite3_step(s) == SQLITE_ROW)
        names.insert(reinterpret_cast<const char *>(sqlite3_column_text(s, 0)),
                     reinterpret_cast<const char *>(sqlite3_column_text(s, 1)));
    sqlite3_finalize(s);
    return names;
}

// Rounds to n decimals, halves away from zero, a double's last-place error below a half taken
// as the half it stands for, as the list's round() does.
double rounded(double x, int n)
{
    static const double scale[] = {1, 10, 100, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8};
    const double s = scale[std::clamp(n, 0, 8)];
    const double v = std::fabs(x) * s;
    return std::copysign(std::floor(v + 0.5 + v * 3e-16) / s, x);
}

// The figures both sides computed, summed over the rows, to tell that they gave the same.
struct ListSums {
    double cost = 0, saleValue = 0, stockValue = 0;
    bool operator==(const ListSums &) const = default;
};

// The list's floor: the goods in code order joined to their stock rows by index, summed per
// goods as they come, the cost price the average weighted by the book quantities, rounded,
// (the goods' own average when they sum to 0), the sale value and the rounded stock value. A
// keyword takes the goods whose indexed columns hold its phrase, and tests them.
int listFloor(sqlite3 *db, const char *keywordPattern, const char *keywordPhrase, ListSums &sums)
{
    const int priceDecimals = AmountDecimals;
    const int totalDecimals = IsTrue(TotalDecimalsOn) ? TotalDecimals.toInt() : AmountDecimals;
    const QHash<QByteArray, QByteArray> names = categoryNames(db);
    QByteArray sql = "select g.g_sn, g.g_name, g.gc_sn, g.g_scjj, g.g_sj, g.g_pjjj, g.dw_name, g.gg_name, "
                     "g.color_name, g.g_sccs, g.g_jy, g.g_bz, g.g_zdkc, k.kc_sl, k.kc_zsl, k.kc_xssl, k.kc_cbj "
                     "from jxc_goods g join jxc_kcsp k on k.g_sn = g.g_sn where g.g_sn <> '00000000' and g.g_jy = 0";
    if (keywordPattern)
        sql += " and (g.g_sn like ?1 or g.g_jm like ?1 or g.g_name like ?1 or g.g_sccs like ?1 or g.gg_name like ?1 "
               "or g.g_sptm like ?1 or g.color_name like ?1) and g.id in (select rowid from pos_goods_search "
               "where pos_goods_search match ?2 union select rowid from goods_detail_search "
               "where goods_detail_search match ?2)";
    sql += " order by g.g_sn";
    sqlite3_stmt *s = prepareFloor(db, sql.constData());
    if (keywordPattern) {
        sqlite3_bind_text(s, 1, keywordPattern, -1, SQLITE_STATIC);
        sqlite3_bind_text(s, 2, keywordPhrase, -1, SQLITE_STATIC);
    }
    int rows = 0;
    QByteArray current;
    double qty = 0, book = 0, sold = 0, cost = 0, price = 0, average = 0;
    sums = {};
    const auto finishGoods = [&] {
        if (current.isEmpty())
            return;
        const double cbjj = book != 0 ? std::fabs(rounded(cost / book, priceDecimals)) : average;
        const double saleValue = price * qty, stockValue = rounded(cbjj * qty, totalDecimals);
        benchmark::DoNotOptimize(cbjj);
        benchmark::DoNotOptimize(saleValue);
        benchmark::DoNotOptimize(stockValue);
        benchmark::DoNotOptimize(qty);
        benchmark::DoNotOptimize(book);
        benchmark::DoNotOptimize(sold);
        sums.cost += cbjj;
        sums.saleValue += saleValue;
        sums.stockValue += stockValue;
        ++rows;
    };
    while (sqlite3_step(s) == SQLITE_ROW) {
        const QByteArray sn(reinterpret_cast<const char *>(sqlite3_column_text(s, 0)));
        if (sn != current) {
            finishGoods();
            current = sn;
            qty = book = sold = cost = 0;
            for (int c = 1; c < 13; ++c)
                benchmark::DoNotOptimize(sqlite3_column_text(s, c));
            price = sqlite3_column_double(s, 4);
            average = sqlite3_column_double(s, 5);
            benchmark::DoNotOptimize(names.value(reinterpret_cast<const char *>(sqlite3_column_text(s, 2))));
        }
        const double bookQty = sqlite3_column_double(s, 14);
        qty += sqlite3_column_double(s, 13);
        book += bookQty;
        sold += sqlite3_column_double(s, 15);
        cost += bookQty * sqlite3_column_double(s, 16);
    }
    finishGoods();
    sqlite3_finalize(s);
    return rows;
}

stock::CurrentStockFilter everyWarehouse()
{
    stock::CurrentStockFilter f;
    return f;
}

// The list's figures summed, read once more untimed.
ListSums listSums(const stock::CurrentStockPages &list)
{
    ListSums sums;
    list.forEach([&](const RowView &r) {
        sums.cost += r.num(7);
        sums.saleValue += r.num(9);
        sums.stockValue += r.num(10);
    });
    return sums;
}

void measureList(benchmark::State &state, const stock::CurrentStockFilter &f, const char *floorPattern,
                 const char *floorPhrase)
{
    Shop &shop = shopOf(int(state.range(0)));
    // The whole list as the window's export reads it (its paging is measured elsewhere).
    const stock::CurrentStockPages list(*shop.db, f);
    int rows = 0, floorRows = 0;
    double ms = 0, floorMs = 0;
    ListSums floorSums;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        rows = readRows([&](const auto &each) { list.forEach(each); }, ListColumns);
        ms += msSince(t);
        state.PauseTiming();
        t.start();
        floorRows = listFloor(shop.bare, floorPattern, floorPhrase, floorSums);
        floorMs += msSince(t);
        state.ResumeTiming();
    }
    report(state, rows, floorRows, ms, floorMs);
    // 1 when the floor's cost prices, sale and stock values sum to the list's.
    state.counters["same_figures"] = listSums(list) == floorSums;
}

void BM_ListEveryWarehouse(benchmark::State &state) { measureList(state, everyWarehouse(), nullptr, nullptr); }
BENCHMARK(BM_ListEveryWarehouse)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(5);

// A code only one goods contains: 12345 in a shop of 100,000 (its barcode ends in it too).
void BM_KeywordOneGoods(benchmark::State &state)
{
    stock::CurrentStockFilter f = everyWarehouse();
    f.keyword = state.range(0) >= 100000 ? QStringLiteral("012345") : QStringLiteral("001234");
    const QByteArray pattern = "%" + f.keyword.toUtf8() + "%";
    const QByteArray phrase = '"' + f.keyword.toUtf8() + '"';
    measureList(state, f, pattern.constData(), phrase.constData());
}
BENCHMARK(BM_KeywordOneGoods)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(5);

// The day-end floor: for every stock row of the warehouse, the latest date up to the cut-off
// by one seek into the run part, the highest id of that day's rows, and that row's figures.
int dayEndFloor(sqlite3 *db, const QByteArray &day)
{
    const QByteArray cutOff = day + " 23:59:59";
    sqlite3_stmt *goods = prepareFloor(db, "select g_sn from jxc_kcsp where ck_sn = '100001' order by g_sn");
    sqlite3_stmt *last = prepareFloor(db, "select max(gl_kdrq) from jxc_goodslist_run "
                                          "where g_sn = ?1 and ck_sn = '100001' and gl_kdrq <= ?2");
    sqlite3_stmt *row = prepareFloor(db, "select id, gl_pjjj, gl_kc, gl_kczje from jxc_goodslist_run "
                                         "where g_sn = ?1 and ck_sn = '100001' and gl_kdrq >= ?2 and gl_kdrq <= ?3 "
                                         "order by id desc limit 1");
    sqlite3_stmt *shown = prepareFloor(db, "select g_name, gc_sn, dw_name, gg_name, color_name from jxc_goods "
                                           "where g_sn = ?1");
    int rows = 0;
    while (sqlite3_step(goods) == SQLITE_ROW) {
        sqlite3_bind_value(last, 1, sqlite3_column_value(goods, 0));
        bindText(last, 2, cutOff);
        if (sqlite3_step(last) == SQLITE_ROW && sqlite3_column_type(last, 0) != SQLITE_NULL) {
            const QByteArray latestDay(reinterpret_cast<const char *>(sqlite3_column_text(last, 0)), 10);
            sqlite3_bind_value(row, 1, sqlite3_column_value(goods, 0));
            bindText(row, 2, latestDay);
            bindText(row, 3, cutOff);
            if (sqlite3_step(row) == SQLITE_ROW) {
                sqlite3_bind_value(shown, 1, sqlite3_column_value(goods, 0));
                rows += readEveryRow(shown) > 0;
                for (int c = 0; c < 4; ++c)
                    benchmark::DoNotOptimize(sqlite3_column_double(row, c));
            }
            sqlite3_reset(row);
        }
        sqlite3_reset(last);
    }
    for (sqlite3_stmt *s : {goods, last, row, shown})
        sqlite3_finalize(s);
    return rows;
}

void BM_DayEndStock(benchmark::State &state)
{
    Shop &shop = shopOf(int(state.range(0)));
    stock::HistoryFilter f;
    f.warehouseSn = QStringLiteral("100001");
    f.day = day(Days / 2);
    int rows = 0, floorRows = 0;
    double floorMs = 0;
    double ms = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        Params params;
        const QString sql = stock::historyStockSql(*shop.db, f, CurAdminName, params);
        rows = readAll(*shop.db, sql, params, DayEndColumns);
        ms += msSince(t);
        state.PauseTiming();
        t.start();
        floorRows = dayEndFloor(shop.bare, f.day.toUtf8());
        floorMs += msSince(t);
        state.ResumeTiming();
    }
    report(state, rows, floorRows, ms, floorMs);
}
BENCHMARK(BM_DayEndStock)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir dir;
    home = &dir;
    useBenchSettings();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (auto &[n, s] : shops)
        sqlite3_close(s.bare);
    shops.clear();
    home = nullptr;
    return 0;
}
