// The purchase-sale-stock statistics over a ledger of 10^6 rows (1,000 goods, 3 warehouses,
// three years) on disk: a month's detail with a goods text, a month's summary with and
// without "统计本期", a year's summary, and the cost synchronisation of every goods from the
// first day. Each query also runs, in the same program, on a bare SQLite copy of the ledger
// (one plain table clustered on goods, warehouse, date and id), the floor it is held against.
#include "BenchSettings.h"

#include "common/SystemParams.h"
#include "database/DataModule.h"
#include "database/Schema.h"
#include "platform/AppHome.h"
#include "statistics/CostSync.h"
#include "statistics/StockMovements.h"

#include <QApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int Goods = 1000;
constexpr int Warehouses = 3;
constexpr int RowsPerPair = 334; // 1,002,000 rows

std::unique_ptr<Database> bare;

// Every goods and warehouse gets a row about every third day from 2022-01-01 on: purchases,
// sales, transfers and losses, with a moving average that changes from row to row. Sales
// and losses carry the average before them, except one in a hundred, which the
// synchronisation has to put right.
void makeLedger(Database &db)
{
    Transaction tx(db);
    db.exec(QStringLiteral("insert into jxc_ckxx (ck_sn, ck_name, ck_asn, ck_default, ck_pos) values "
                           "('100002', '二号仓库', '100001,', 0, 0), ('100003', '三号仓库', '100001,', 0, 0)"));
    db.exec(QStringLiteral("with recursive n(i) as (select 0 union all select i + 1 from n where i < ?) "
                           "insert into jxc_goods (g_sn, g_name, g_jm, gc_sn, dw_name, gg_name, color_name, g_jj, "
                           "g_pjjj, g_gdcbj) select printf('%08d', 10000001 + i), '商品' || i, 'SP' || i, '1000', "
                           "'件', '', '', 10, 10, 0 from n"),
            {Goods - 1});
    const QString rows = QStringLiteral(
        "with recursive n(i) as (select 0 union all select i + 1 from n where i < ?), "
        "r as (select i + 1 id, i / (? * ?) g, (i / ?) % ? w, i % ? k from n), "
        "s as (select id, printf('%08d', 10000001 + g) g_sn, '10000' || (w + 1) ck_sn, "
        "date('2022-01-01', '+' || (k * 1095 / ?) || ' days') d, "
        "case k % 10 when 0 then 'cj' when 1 then 'cj' when 2 then 'cj' when 3 then 'cj' when 8 then 'db' "
        "when 9 then 'bs' else 'xs' end f, k, "
        "10 + (k % 7) * 0.5 avg, 10 + ((k + 6) % 7) * 0.5 prev, 5 + k % 3 q from r)");
    const Params sizes{Goods * Warehouses * RowsPerPair - 1,
                       Warehouses,
                       RowsPerPair,
                       RowsPerPair,
                       Warehouses,
                       RowsPerPair,
                       RowsPerPair};
    db.exec(rows
                + QStringLiteral(
                    " insert into jxc_goodslist_data (id, g_name, g_jm, dw_name, gl_cbj, gl_zcb, gl_zje, gl_lr, "
                    "ck_name, a_name, gg_name, color_name, ghs_name, gl_chkrq, gl_checker, gl_note) "
                    "select id, '商品' || (cast(substr(g_sn, 5) as integer) - 10001), '', '件', "
                    "case when f = 'xs' then prev + (case when k % 100 = 4 then 1 else 0 end) else 0 end, "
                    "case when f = 'xs' then q * prev else 0 end, q * 15, q * 5, '仓库', 'admin', '', '', '', d, "
                    "'admin', '' from s"),
            sizes);
    db.exec(rows
                + QStringLiteral(
                    " insert into jxc_goodslist_run (id, g_sn, ck_sn, gl_kdrq, gl_flag, gl_djh, gl_sl, gl_je, gl_dj, "
                    "gl_sqsl, gl_sqje, gl_pjjj, gl_kc, gl_kczje) "
                    "select id, g_sn, ck_sn, d, f, upper(f) || replace(substr(d, 3), '-', '') || '10001', "
                    "case when f in ('bs') or (f = 'db' and k % 20 = 18) then -q else q end, "
                    "case when f = 'cj' then q * avg when f = 'xs' then q * 15 else q * prev end, "
                    "case when f = 'cj' then avg when f = 'xs' then 15 "
                    "when f = 'bs' and k % 100 = 9 then prev + 1 else prev end, "
                    "100 + k, (100 + k) * prev, avg, 100 + k, (100 + k) * avg from s"),
            sizes);
    tx.commit();
}

// The floor: the same ledger as one plain table, with the master rows the queries join.
void makeBareCopy(const QString &mainPath, const QString &barePath)
{
    bare = Database::open(barePath, true);
    bare->exec(QStringLiteral("attach database ? as m"), {mainPath});
    QStringList columns;
    for (const Row &c : bare->query(QStringLiteral("select name, type from pragma_table_info('jxc_goodslist', 'm')")))
        columns << c.text(0) + QLatin1Char(' ') + c.text(1);
    bare->execScript(QStringLiteral("create table jxc_goodslist (") + columns.join(QStringLiteral(", "))
                     + QStringLiteral(", primary key (g_sn, ck_sn, gl_kdrq, id)) without rowid;"
                                      "insert into jxc_goodslist select * from m.jxc_goodslist;"
                                      "create table jxc_goods as select * from m.jxc_goods;"
                                      "create index idx_goods on jxc_goods (g_sn);"
                                      "create table jxc_ckxx as select * from m.jxc_ckxx;"
                                      "create table jxc_goodsclass as select * from m.jxc_goodsclass;"
                                      "create table jxc_jxchz as select * from m.jxc_jxchz where 0;"
                                      "create index idx_jxchz on jxc_jxchz (a_name, g_sn);"));
    bare->exec(QStringLiteral("detach database m"));
}

statistics::MovementFilter period(const char *from, const char *to)
{
    statistics::MovementFilter f;
    f.from = QLatin1String(from);
    f.to = QLatin1String(to) + QStringLiteral(" 23:59:59");
    f.atCost = true;
    return f;
}

double timed(const std::function<int()> &run, int &count)
{
    QElapsedTimer t;
    t.start();
    count = run();
    return double(t.nsecsElapsed()) / 1e6;
}

void BM_DetailMonthWithText(benchmark::State &state)
{
    statistics::MovementFilter f = period("2024-03-01", "2024-03-31");
    f.goodsText = QStringLiteral("商品12");
    const auto run = [&f](Database &db) {
        Params params;
        return int(db.query(statistics::movementDetailSql(f, params), params).size());
    };
    double floor = 0;
    int rows = 0, bareRows = 0;
    for (auto _ : state) {
        rows = run(MainDb());
        state.PauseTiming();
        floor += timed([&] { return run(*bare); }, bareRows);
        state.ResumeTiming();
    }
    state.counters["rows"] = rows;
    state.counters["bare_rows"] = bareRows;
    state.counters["bare_ms"] = floor / double(state.iterations());
}
BENCHMARK(BM_DetailMonthWithText)->Unit(benchmark::kMillisecond)->Iterations(5);

void summary(benchmark::State &state, statistics::MovementFilter f)
{
    f.periodOnly = state.range(0) != 0;
    double floor = 0;
    int rows = 0, bareRows = 0;
    for (auto _ : state) {
        rows = int(statistics::movementSummary(MainDb(), f, CurAdminName).size());
        state.PauseTiming();
        floor += timed([&] { return int(statistics::movementSummary(*bare, f, CurAdminName).size()); }, bareRows);
        state.ResumeTiming();
    }
    state.counters["rows"] = rows;
    state.counters["bare_rows"] = bareRows;
    state.counters["bare_ms"] = floor / double(state.iterations());
}

void BM_SummaryMonth(benchmark::State &state) { summary(state, period("2024-03-01", "2024-03-31")); }
BENCHMARK(BM_SummaryMonth)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_SummaryYear(benchmark::State &state) { summary(state, period("2024-01-01", "2024-12-31")); }
BENCHMARK(BM_SummaryYear)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

// One run over every goods and warehouse from the first day; the floor reads the same rows
// from the bare table in ledger order, the least any such run must do.
void BM_CostSynchronisationAllGoods(benchmark::State &state)
{
    int changed = 0;
    double floor = 0;
    int bareRows = 0;
    for (auto _ : state) {
        const double before = MainDb().number(QStringLiteral("select sum(gl_cbj) from jxc_goodslist_data"));
        statistics::synchroniseIssueCosts(MainDb(), QStringLiteral("2022-01-01"), QStringLiteral("-1"), false);
        state.PauseTiming();
        changed = MainDb().number(QStringLiteral("select sum(gl_cbj) from jxc_goodslist_data")) != before;
        floor += timed(
            [] {
                int n = 0;
                bare->forEach(
                    QStringLiteral("select id, gl_flag, gl_kdrq, gl_dj, gl_cbj, gl_pjjj, gl_sl, gl_kc, gl_zje "
                                   "from jxc_goodslist order by g_sn, ck_sn, gl_kdrq, id"),
                    {}, [&n](const RowView &) { ++n; });
                return n;
            },
            bareRows);
        state.ResumeTiming();
    }
    state.counters["changed"] = changed;
    state.counters["bare_rows"] = bareRows;
    state.counters["bare_ms"] = floor / double(state.iterations());
}
BENCHMARK(BM_CostSynchronisationAllGoods)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir home;
    AppHome::setDir(home.path());
    qputenv("STORLANE_SETTINGS", (home.path() + QStringLiteral("/storlane.ini")).toUtf8());
    const QString mainPath = home.path() + QStringLiteral("/data/jxc.mdb");
    {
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
    bare.reset();
    return 0;
}
