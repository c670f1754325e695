// "单据表" and "汇总表" of the sales and return query, for one month and for "所有时间", over
// a stock ledger of 1,000,000 sale and return rows (1,000 goods over two years, two
// warehouses) with their 100,000 audited documents. The summary's floor, in the same program on
// the bare SQLite C API on the same file: the range's sale and return rows read once by the
// ledger's date index and, those of warehouses that exist, summed per goods code in memory
// without regard to letter case; the sums of goods that exist are listed in the goods' order with
// what the summary shows of them and their category's name. The summary's ratio
// is given twice: of the wall times and of the thread's CPU times, which a loaded machine moves
// less; "same" is 1 when the summary lists the goods and sums the floor lists.
#include "database/Database.h"
#include "database/Schema.h"
#include "sales/SalesQuery.h"

#include "bench/BenchFloor.h"

#include <QElapsedTimer>
#include <QHash>
#include <QSet>

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <ctime>

namespace {

// SALESQUERY_ROWS=100000 makes it a ledger of 100,000 rows with their 10,000 documents.
const int LedgerRows = qEnvironmentVariableIntValue("SALESQUERY_ROWS") > 0
                           ? qEnvironmentVariableIntValue("SALESQUERY_ROWS")
                           : 1000000;
constexpr int GoodsCount = 1000;
constexpr int RowsPerDocument = 10;
Database *db = nullptr;

void makeBooks(Database &d)
{
    Transaction tx(d);
    // The main warehouse 100001 comes with the new database.
    d.exec(
        QStringLiteral("insert into jxc_ckxx (ck_sn, ck_name, ck_asn, ck_default) values ('100002', '二号库', '', 0)"));
    d.exec(QStringLiteral("insert into jxc_hyxx (hy_sn, hy_name, hy_jm) values ('200001', '张三', 'ZS')"));
    d.exec(QStringLiteral("with recursive n(i) as (select 0 union all select i + 1 from n where i < ?) "
                          "insert into jxc_goods (g_sn, g_name, g_jm, dw_name, gc_sn, g_kc) "
                          "select printf('%08d', 10000001 + i), '商品' || i, 'SP' || i, '件', '1001', 0 from n"),
           {GoodsCount - 1});
    // Document j: day j % 730 from 2025-01-01; every fourth one a return.
    const QString docs = QStringLiteral(
        "with recursive n(j) as (select 0 union all select j + 1 from n where j < ?) "
        "insert into %1 select %2, '200001', case j % 2 when 0 then '100001' else '100002' end, "
        "date('2025-01-01', '+' || (j % 730) || ' days'), 100, 100, 0, '100001', '', 'admin', 1, 'admin', "
        "date('2025-01-01', '+' || (j % 730) || ' days') from n where (j % 4 = 3) = %3");
    d.exec(docs.arg(QStringLiteral("jxc_lsxsd (gl_djh, kh_sn, ck_sn, ls_xsrq, ls_yfje, ls_sfje, ls_hkje, u_sn, "
                                   "ls_note, a_name, ls_status, ls_checker, ls_chkrq)"),
                    QStringLiteral("'XS' || printf('%010d', j)"), QStringLiteral("0")),
           {LedgerRows / RowsPerDocument - 1});
    d.exec(docs.arg(QStringLiteral("jxc_xsthd (gl_djh, kh_sn, ck_sn, th_xsrq, th_yfje, th_sfje, th_hkje, u_sn, "
                                   "th_note, a_name, th_status, th_checker, th_chkrq)"),
                    QStringLiteral("'XT' || printf('%010d', j)"), QStringLiteral("1")),
           {LedgerRows / RowsPerDocument - 1});
    d.exec(QStringLiteral(
               "with recursive n(i) as (select 0 union all select i + 1 from n where i < ?) "
               "insert into jxc_goodslist (gl_flag, gl_djh, gl_kdrq, gl_chkrq, g_sn, g_name, gl_sl, gl_zje, gl_je, "
               "gl_taxje, gl_lr, ck_sn, ghs_sn, ghs_name, a_name, gl_note) "
               "select case (i / 10) % 4 when 3 then 'xt' else 'xs' end, "
               "case (i / 10) % 4 when 3 then 'XT' else 'XS' end || printf('%010d', i / 10), "
               "date('2025-01-01', '+' || ((i / 10) % 730) || ' days'), "
               "date('2025-01-01', '+' || ((i / 10) % 730) || ' days'), printf('%08d', 10000001 + (i % ?)), '', "
               "case (i / 10) % 4 when 3 then -1 else 2 end, 10, 10, 0, 2, "
               "case (i / 10) % 2 when 0 then '100001' else '100002' end, '200001', '张三', 'admin', '' from n"),
           {LedgerRows - 1, GoodsCount});
    tx.commit();
}

sales::SalesQueryFilter range(bool allTime)
{
    sales::SalesQueryFilter f;
    f.from = allTime ? QStringLiteral("2000-01-01") : QStringLiteral("2026-06-01");
    f.to = allTime ? QStringLiteral("9999-12-31 23:59:59") : QStringLiteral("2026-06-30 23:59:59");
    return f;
}

template <QString (*Statement)(const sales::SalesQueryFilter &, Params &)>
void run(benchmark::State &state)
{
    const auto f = range(state.range(0) == 1);
    int rows = 0;
    for (auto _ : state) {
        Params p;
        const QString sql = Statement(f, p);
        rows = int(db->query(sql, p).size());
    }
    state.counters["rows"] = rows;
}

sqlite3 *bare = nullptr;

// The codes of a table, lower-cased: codes compare without regard to letter case.
QSet<QByteArray> codesOf(const char *sql)
{
    QSet<QByteArray> codes;
    sqlite3_stmt *s = prepareFloor(bare, sql);
    while (sqlite3_step(s) == SQLITE_ROW)
        codes.insert(QByteArray(reinterpret_cast<const char *>(sqlite3_column_text(s, 0))).toLower());
    sqlite3_finalize(s);
    return codes;
}

// What the floor lists of a goods: its code and its two sums.
struct Listed {
    QByteArray code;
    double quantity, amount;
};

int summaryFloor(const sales::SalesQueryFilter &f, QVector<Listed> *listed = nullptr)
{
    const QSet<QByteArray> warehouses = codesOf("select ck_sn from jxc_ckxx");
    sqlite3_stmt *s = prepareFloor(bare, "select r.g_sn, r.ck_sn, r.gl_sl, r.gl_zje from jxc_goodslist_run r "
                                         "where r.gl_flag in ('xs', 'xt') and r.gl_kdrq >= ?1 and r.gl_kdrq <= ?2");
    bindText(s, 1, f.from.toUtf8());
    bindText(s, 2, f.to.toUtf8());
    QHash<QByteArray, QPair<double, double>> sums;
    while (sqlite3_step(s) == SQLITE_ROW) {
        if (!warehouses.contains(QByteArray(reinterpret_cast<const char *>(sqlite3_column_text(s, 1))).toLower()))
            continue;
        auto &sum = sums[QByteArray(reinterpret_cast<const char *>(sqlite3_column_text(s, 0))).toLower()];
        sum.first += sqlite3_column_double(s, 2);
        sum.second += sqlite3_column_double(s, 3);
    }
    sqlite3_finalize(s);
    // The sums of goods that exist are listed in the goods' order, with what the summary shows
    // of each goods and the name of its category.
    QHash<QByteArray, QByteArray> categories;
    sqlite3_stmt *c = prepareFloor(bare, "select gc_sn, gc_name from jxc_goodsclass order by id desc");
    while (sqlite3_step(c) == SQLITE_ROW)
        categories.insert(QByteArray(reinterpret_cast<const char *>(sqlite3_column_text(c, 0))).toLower(),
                          QByteArray(reinterpret_cast<const char *>(sqlite3_column_text(c, 1))));
    sqlite3_finalize(c);
    sqlite3_stmt *g = prepareFloor(bare, "select g_sn, g_name, dw_name, g_kc, gg_name, color_name, g_sccs, g_bz, "
                                         "gc_sn from jxc_goods order by id");
    int count = 0;
    while (sqlite3_step(g) == SQLITE_ROW) {
        const auto sum =
            sums.constFind(QByteArray(reinterpret_cast<const char *>(sqlite3_column_text(g, 0))).toLower());
        if (sum == sums.cend())
            continue;
        for (int i = 1; i < 8; ++i)
            benchmark::DoNotOptimize(sqlite3_column_text(g, i));
        benchmark::DoNotOptimize(
            categories.value(QByteArray(reinterpret_cast<const char *>(sqlite3_column_text(g, 8))).toLower()));
        benchmark::DoNotOptimize(*sum);
        if (listed)
            listed->append({QByteArray(reinterpret_cast<const char *>(sqlite3_column_text(g, 0))), sum->first,
                            sum->second});
        ++count;
    }
    sqlite3_finalize(g);
    return count;
}

void BM_Documents(benchmark::State &state) { run<sales::salesDocumentsSql>(state); }
// Argument 0: one month; 1: "所有时间".
BENCHMARK(BM_Documents)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

double threadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

void BM_Summary(benchmark::State &state)
{
    const auto f = range(state.range(0) == 1);
    int rows = 0, floorRows = 0;
    double ms = 0, floorMs = 0, cpuMs = 0, floorCpuMs = 0;
    Rows summary;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        double cpu = threadCpuMs();
        summary = sales::salesSummary(*db, f);
        rows = int(summary.size());
        summary = {};
        cpuMs += threadCpuMs() - cpu;
        ms += double(t.nsecsElapsed()) / 1e6;
        state.PauseTiming();
        t.start();
        cpu = threadCpuMs();
        floorRows = summaryFloor(f);
        floorCpuMs += threadCpuMs() - cpu;
        floorMs += double(t.nsecsElapsed()) / 1e6;
        state.ResumeTiming();
    }
    // The summary lists what the floor lists: the same goods in the same order, with the same sums.
    QVector<Listed> listed;
    summaryFloor(f, &listed);
    summary = sales::salesSummary(*db, f);
    bool same = summary.size() == listed.size();
    for (qsizetype i = 0; same && i < summary.size(); ++i)
        same = summary[i].text(QStringLiteral("g_sn")).toUtf8() == listed[i].code
               && summary[i].num(QStringLiteral("sl")) == listed[i].quantity
               && summary[i].num(QStringLiteral("zje")) == listed[i].amount;
    state.counters["same"] = same;
    state.counters["rows"] = rows;
    state.counters["floor_rows"] = floorRows;
    state.counters["floor_ms"] = floorMs / double(state.iterations());
    state.counters["ratio"] = floorMs > 0 ? ms / floorMs : 0;
    state.counters["cpu_ratio"] = floorCpuMs > 0 ? cpuMs / floorCpuMs : 0;
}
BENCHMARK(BM_Summary)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir home;
    auto d = Database::open(home.path() + QStringLiteral("/jxc.mdb"), true);
    CreateAllTables(*d);
    makeBooks(*d);
    db = d.get();
    bare = openFloorDatabase(home.path() + QStringLiteral("/jxc.mdb"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    sqlite3_close(bare);
    db = nullptr;
    return 0;
}
