// The sales ranking, the purchase statistics and the business analysis over a ledger of 10^6
// rows (1,000 goods, 20 suppliers and customers, three years; PURCHASESTATS_ROWS=100000 makes
// it 10^5) and 10^5 document headers on disk: the goods ranking and the slow movers for a month and for a year, the price
// comparison for a year, the business summary of a month (about 25 aggregates), its daily
// page for a month and its monthly page for a year. Each statement also runs,
// in the same program, on a bare SQLite copy of the ledger (one plain table with an index on
// the date), the floor it is held against; the ratio is of the two times, wall and thread CPU,
// which a loaded machine moves less.
#include "BenchSettings.h"

#include "database/DataModule.h"
#include "database/Schema.h"
#include "platform/AppHome.h"
#include "statistics/BusinessReports.h"
#include "statistics/PurchaseStatistics.h"
#include "statistics/SalesRanking.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <ctime>

namespace {

constexpr int Goods = 1000;
// Read once at start-up. An unset, non-numeric, zero or negative PURCHASESTATS_ROWS gives
// 1,000,000.
const int Rows =
    qEnvironmentVariableIntValue("PURCHASESTATS_ROWS") > 0 ? qEnvironmentVariableIntValue("PURCHASESTATS_ROWS") : 1000000;

std::unique_ptr<Database> bare;

// Rows spread evenly over 2022-2024: four in ten receipts, one purchase return, four sales,
// one customer return; receipts from one of 20 suppliers, sales to one of 20 customers.
void makeLedger(Database &db)
{
    Transaction tx(db);
    db.exec(QStringLiteral("with recursive n(i) as (select 0 union all select i + 1 from n where i < ?) "
                           "insert into jxc_goods (g_sn, g_name, g_jm, gc_sn, dw_name, g_kc, g_jy) "
                           "select printf('%08d', 10000001 + i), '商品' || i, 'SP' || i, '1000', '件', 50, 0 from n"),
            {Goods - 1});
    db.exec(QStringLiteral("with recursive n(i) as (select 0 union all select i + 1 from n where i < 19) "
                           "insert into jxc_ghsxx (ghs_sn, ghs_name, ghs_jm, ghs_forbid) "
                           "select printf('%06d', 300001 + i), '供货商' || i, 'GHS' || i, 0 from n"));
    // Both ledger inserts begin with this text, so a given id has the same goods, day and flag in
    // each table. The i / 10 in the goods code shifts the pattern every ten rows; with i alone,
    // 1,000 being a multiple of 10, a goods would keep one flag throughout. As it is, goods
    // 10000001 is a receipt at i = 0 and a customer return at i = 1819, where 181 + 1819 = 2000.
    const QString rows = QStringLiteral(
        "with recursive n(i) as (select 0 union all select i + 1 from n where i < ?), "
        "s as (select i + 1 id, printf('%08d', 10000001 + (i / 10 + i) % ?) g_sn, "
        "date('2022-01-01', '+' || (i * 1095 / ?) || ' days') d, "
        "case i % 10 when 0 then 'cj' when 1 then 'cj' when 2 then 'cj' when 3 then 'cj' when 4 then 'ct' "
        "when 9 then 'xt' else 'xs' end f, i from n)");
    // Bound in the order of the placeholders: last i, goods modulus, row count for the date. i *
    // 1095 / Rows is whole-number division, so a million rows give days 0 to 1094, 2022-01-01 to
    // 2024-12-30, rising with the id.
    const Params sizes{Rows - 1, Goods, Rows};
    db.exec(rows
                + QStringLiteral(
                    " insert into jxc_goodslist_data (id, g_name, g_jm, dw_name, gl_taxje, ghs_name, "
                    "ck_name, gg_name, color_name, u_name, ghs_sn) "
                    "select id, '商品' || (cast(substr(g_sn, 5) as integer) - 10001), '', '件', 0, "
                    "case when f in ('cj', 'ct') then '供货商' || (i % 20) else '客户' || (i % 20) end, "
                    "'仓库', '', '', '张三', "
                    "case when f in ('cj', 'ct') then printf('%06d', 300001 + i % 20) else 'K' || (i % 20) end from s"),
            sizes);
    // Returns carry negative quantities and amounts, so plain sums net them off. The document
    // number joins the flag, the day and 10001 + i % 97: row 0 gets CJ22010110001. At most 97
    // numbers exist per flag and day, so at the default size many receipts and sales share one.
    db.exec(rows
                + QStringLiteral(
                    " insert into jxc_goodslist_run (id, g_sn, ck_sn, gl_kdrq, gl_flag, gl_djh, gl_sl, gl_je, gl_dj, "
                    "gl_sqsl, gl_sqje, gl_pjjj, gl_kc, gl_kczje, gl_zje, gl_lr, a_name) "
                    "select id, g_sn, '100001', d, f, upper(f) || replace(substr(d, 3), '-', '') || (10001 + i % 97), "
                    "case when f in ('ct', 'xt') then -1 else 1 end, "
                    "case when f in ('ct', 'xt') then -1 else 1 end * (10 + i % 7), 8 + i % 5, "
                    "0, 0, 10, 0, 0, case when f in ('ct', 'xt') then -1 else 1 end * (10 + i % 7), "
                    "case when f in ('xs', 'xt') then 2 else 0 end, 'admin' from s"),
            sizes);
    // 10^5 audited headers, receipts and sales, one line each, and a snapshot row a month
    for (const auto &[head, lines] : {std::pair{"insert into jxc_jhd (j_sn, ghs_sn, ck_sn, j_jhrq, j_yfje, j_sfje, u_sn, "
                                                "j_status) select 'CJ' || i, '300001', '100001', date('2022-01-01', '+' || "
                                                "(i * 1095 / 50000) || ' days'), 10, 10, '100001', 1 from n",
                                                "insert into jxc_jhsp (j_sn, g_sn, jh_sl, jh_zje) select 'CJ' || i, "
                                                "printf('%08d', 10000001 + i % 1000), 1, 10 from n"},
                                      std::pair{"insert into jxc_lsxsd (gl_djh, kh_sn, ck_sn, ls_xsrq, ls_yfje, ls_sfje, u_sn, "
                                                "ls_status) select 'XS' || i, '100001', '100001', date('2022-01-01', '+' || "
                                                "(i * 1095 / 50000) || ' days'), 10, 10, '100001', 1 from n",
                                                "insert into jxc_lsxssp (gl_djh, g_sn, ls_sl, ls_zje) select 'XS' || i, "
                                                "printf('%08d', 10000001 + i % 1000), 1, 12 from n"}}) {
        // The header and line inserts count i alike, from 0 to 49,999, so line i belongs to
        // document i. Numbers such as CJ0 or XS49999 do not occur among the ledger rows, whose
        // numbers carry the date.
        const QString n = QStringLiteral("with recursive n(i) as (select 0 union all select i + 1 from n where i < 49999) ");
        db.exec(n + QLatin1String(head));
        db.exec(n + QLatin1String(lines));
    }
    // Counts months from 2022-01-01, so i = 35 ends at 2024-12 and js_rq takes the yyyy-mm form.
    db.exec(QStringLiteral("with recursive n(i) as (select 0 union all select i + 1 from n where i < 35) "
                           "insert into jxc_kcjs (js_rq, js_sl, js_zje, ck_sn) "
                           "select substr(date('2022-01-01', '+' || i || ' months'), 1, 7), 50000, 500000, '100001' from n"));
    tx.commit();
}

// The tables keep the names they have in the main database, so measure can run the same statement
// text on either. A statement that reads a further table needs that table copied here too.
void makeBareCopy(const QString &mainPath, const QString &barePath)
{
    bare = Database::open(barePath, true);
    bare->exec(QStringLiteral("attach database ? as m"), {mainPath});
    // "create table as select" copies columns and rows but no keys or indexes, so the copy has
    // just the three indexes made here, on the ledger date, the goods code and the supplier code.
    bare->execScript(QStringLiteral("create table jxc_goodslist as select * from m.jxc_goodslist;"
                                    "create index idx_bare_date on jxc_goodslist (gl_kdrq);"
                                    "create table jxc_goods as select * from m.jxc_goods;"
                                    "create index idx_goods on jxc_goods (g_sn);"
                                    "create table jxc_ghsxx as select * from m.jxc_ghsxx;"
                                    "create index idx_ghs on jxc_ghsxx (ghs_sn);"
                                    "create table jxc_ckxx as select * from m.jxc_ckxx;"
                                    "create table jxc_goodsclass as select * from m.jxc_goodsclass;"
                                    "create table jxc_kcjs as select * from m.jxc_kcjs;"));
    bare->exec(QStringLiteral("detach database m"));
}

// Counts the calling thread only, so work in other threads and time spent waiting do not show. A
// reading of 2 s and 500,000,000 ns gives 2500 ms.
double threadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// Runs once; adds its wall and thread CPU milliseconds.
void timed(const std::function<int()> &run, int &count, double &ms, double &cpuMs)
{
    QElapsedTimer t;
    t.start();
    const double cpu = threadCpuMs();
    count = run();
    cpuMs += threadCpuMs() - cpu;
    ms += double(t.nsecsElapsed()) / 1e6;
}

// Runs the two databases in turn within each pass, so that a change in the machine's load tends to
// fall on both. The bare run sits between PauseTiming and ResumeTiming and stays out of the
// benchmark's own time; the ratios come from the sums that timed keeps.
void measure(benchmark::State &state, const std::function<QString(Params &)> &statement)
{
    // Builds the statement afresh for each database, with its own empty parameters, so both
    // timings include that work.
    const auto run = [&statement](Database &db) {
        Params params;
        const QString sql = statement(params);
        return int(db.query(sql, params).size());
    };
    // Sums over the passes. Only bare_ms is divided by their number: after 5 passes with 600 ms on
    // the main database and 300 ms on the copy it is 60, and the ratio is 600 / 300 = 2.
    double ms = 0, cpuMs = 0, floor = 0, floorCpu = 0;
    int rows = 0, bareRows = 0;
    for (auto _ : state) {
        timed([&] { return run(MainDb()); }, rows, ms, cpuMs);
        state.PauseTiming();
        timed([&] { return run(*bare); }, bareRows, floor, floorCpu);
        state.ResumeTiming();
    }
    state.counters["rows"] = rows;
    state.counters["bare_rows"] = bareRows;
    state.counters["bare_ms"] = floor / double(state.iterations());
    state.counters["ratio"] = floor > 0 ? ms / floor : 0;
    state.counters["cpu_ratio"] = floorCpu > 0 ? cpuMs / floorCpu : 0;
}

// March 2024 or the whole of 2024. At the default size a day has about 913 ledger rows, so the
// month spans some 28,000 and the year a third of the ledger. The end carries 23:59:59, which as
// text sorts after the plain date of the last day.
statistics::RankingFilter ranking(bool year)
{
    return {.from = year ? QStringLiteral("2024-01-01") : QStringLiteral("2024-03-01"),
            .to = year ? QStringLiteral("2024-12-31 23:59:59") : QStringLiteral("2024-03-31 23:59:59")};
}

void BM_GoodsRanking(benchmark::State &state)
{
    const auto f = ranking(state.range(0) != 0);
    measure(state, [&f](Params &p) { return statistics::goodsRankingSql(f, p); });
}
BENCHMARK(BM_GoodsRanking)->ArgName("year")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_SlowMovers(benchmark::State &state)
{
    const auto f = ranking(state.range(0) != 0);
    measure(state, [&f](Params &p) { return statistics::slowMoversSql(f, p); });
}
BENCHMARK(BM_SlowMovers)->ArgName("year")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_PriceComparisonYear(benchmark::State &state)
{
    statistics::PurchaseFilter f;
    f.from = QStringLiteral("2024-01-01");
    f.to = QStringLiteral("2024-12-31 23:59:59");
    measure(state, [&f](Params &p) { return statistics::priceComparisonSql(f, p); });
}
BENCHMARK(BM_PriceComparisonYear)->Unit(benchmark::kMillisecond)->Iterations(5);

// businessSummary takes the database and returns its result instead of a statement text, so it
// cannot go through measure: it is timed on the main database alone and reports no ratio.
void BM_BusinessSummaryMonth(benchmark::State &state)
{
    int labels = 0;
    for (auto _ : state)
        labels = int(statistics::businessSummary(MainDb(), QStringLiteral("2024-03-01"), QStringLiteral("2024-03-31 23:59:59"),
                                                 QString())
                         .size());
    state.counters["labels"] = labels;
}
BENCHMARK(BM_BusinessSummaryMonth)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_BusinessDailyMonth(benchmark::State &state)
{
    measure(state, [](Params &p) {
        return statistics::businessDailySql(QStringLiteral("2024-03-01"), QStringLiteral("2024-03-31 23:59:59"), p);
    });
}
BENCHMARK(BM_BusinessDailyMonth)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_BusinessMonthlyYear(benchmark::State &state)
{
    // Gives the year in two forms: months as yyyy-mm, the form js_rq has, and dates bounded by the
    // first day of the next year.
    const statistics::MonthFilter f{.fromMonth = QStringLiteral("2024-01"),
                                    .toMonth = QStringLiteral("2024-12"),
                                    .fromDate = QStringLiteral("2024-01-01"),
                                    .beforeDate = QStringLiteral("2025-01-01")};
    measure(state, [&f](Params &p) { return statistics::monthlyStockSql(f, p); });
}
BENCHMARK(BM_BusinessMonthlyYear)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char **argv)
{
    // Has to be set before QApplication is built, which reads it to choose its platform; offscreen
    // needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir home;
    AppHome::setDir(home.path());
    qputenv("STORLANE_SETTINGS", (home.path() + QStringLiteral("/storlane.ini")).toUtf8());
    const QString mainPath = home.path() + QStringLiteral("/data/jxc.mdb");
    {
        // The block closes this connection before makeBareCopy attaches the file and
        // DataModuleCreate runs.
        auto db = Database::open(mainPath, true);
        CreateAllTables(*db);
        QElapsedTimer t;
        t.start();
        makeLedger(*db);
        fprintf(stderr, "ledger of %d rows made in %.1f s\n",
                int(db->number(QStringLiteral("select count(*) from jxc_goodslist_run"))), t.elapsed() / 1000.0);
    }
    makeBareCopy(mainPath, home.path() + QStringLiteral("/bare.db"));
    TF_DataModule dm;
    dm.DataModuleCreate();
    LoadSystemParams(MainDb(), QDate::currentDate());
    useBenchSettings();
    CurAdminSn = QStringLiteral("100001");

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // bare is a global and would otherwise outlive home, whose destructor removes the directory
    // holding bare.db.
    bare.reset();
    return 0;
}
