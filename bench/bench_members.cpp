// The member windows' queries on 100,000 members and 1,000,000 sale lines (100,000 audited
// sales of 10 lines, their ledger rows, 100,000 stored-value journal rows): the member search
// by key, the consumption union, the top-up journal, the purchase journal and the monthly
// ranking over one month. Beside each the floor: the same statement's rows stepped with the
// SQLite C API on the same file, without our layer.
#include "database/Database.h"
#include "database/Schema.h"
#include "frame/DateRange.h"
#include "members/MemberAccounts.h"
#include "members/MemberHistory.h"
#include "members/MemberManagement.h"

#include "bench/BenchSettings.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

// Builds the database that the benchmarks here share. The directory is declared before the
// connection, so the connection is destroyed first and the files are closed before the directory
// is removed.
struct Shop {
    QTemporaryDir dir;
    QString file;
    std::unique_ptr<Database> db;
    Shop()
    {
        useBenchSettings();
        file = dir.path() + QStringLiteral("/jxc.mdb");
        db = Database::open(file, true);
        CreateAllTables(*db);
        Transaction tx(*db);
        // Puts a counter n(i) running from 1 to the bound number in front of the given statement,
        // which must select from n to get its rows.
        const auto many = [&](const char *sql, int n) {
            db->exec(QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 from n where i < ?) ")
                         + QString::fromUtf8(sql),
                     {n});
        };
        // The balance i % 50 - 10 runs from -10 to 39, so negative, zero and positive members all
        // occur.
        many("insert into jxc_hyxx (hy_sn, hy_bh, hy_name, hy_jm, hy_mobile, hl_sn, hh_sn, hy_status, hy_zhje) "
             "select 200000 + i, 'K' || (200000 + i), '会员' || i, 'HY' || i, '139' || (10000000 + i), '100002', "
             "'100001', 1, i % 50 - 10 from n",
             100000);
        many("insert into jxc_goods (g_sn, g_name, g_jm, dw_name) select printf('%08d', i), '商品' || i, 'SP' || i, "
             "'件' from n",
             1000);
        // One sale a member, spread over 2026, ten lines each.
        many("insert into jxc_lsxsd (gl_djh, kh_sn, ck_sn, ls_status, ls_xsrq, ls_yfje, ls_sfje, pos_xj) "
             "select 'XS' || i, 200000 + i, '100001', 1, date('2026-01-01', '+' || (i % 365) || ' days') || "
             "' 10:00:00', 100, 100, 100 from n",
             100000);
        // Integer division groups the lines by sale: i = 1 to 10 give XS1, 11 to 20 give XS2. The
        // goods code i % 1000 + 1 stays within the 1,000 goods above, and the ten lines of a sale
        // get different goods.
        many("insert into jxc_lsxssp (gl_djh, g_sn, ls_dj, ls_sl, ls_dzl, ls_zje, a_name) select 'XS' || ((i - 1) / 10 + "
             "1), printf('%08d', i % 1000 + 1), 10, 1, 1, 10, 'admin' from n",
             1000000);
        // The sale number also gives the member and the day, to agree with the header: i = 25
        // gives XS3, member 200003 and 2026-01-04, as in the sale.
        many("insert into jxc_goodslist (gl_flag, gl_djh, g_sn, ghs_sn, ck_sn, gl_kdrq, gl_sl, gl_zje) select 'xs', "
             "'XS' || ((i - 1) / 10 + 1), printf('%08d', i % 1000 + 1), 200000 + (i - 1) / 10 + 1, '100001', "
             "date('2026-01-01', '+' || (((i - 1) / 10 + 1) % 365) || ' days'), 1, 10 from n",
             1000000);
        many("insert into jxc_hyxf (hy_sn, xf_rq, xf_je, xf_yhje, xf_zt) select 200000 + i, date('2026-01-01', '+' || "
             "(i % 365) || ' days'), 50, 0, '会员续费' from n",
             100000);
        tx.commit();
        // Statistics are gathered once the rows are in, so the planner knows the table sizes. The
        // checkpoint comes last because it cannot run inside the transaction and analyze writes
        // too.
        db->exec(QStringLiteral("analyze"));
        db->exec(QStringLiteral("pragma wal_checkpoint(truncate)"));
    }
};

Shop &shop()
{
    // Filled on the first call only; measure makes that call ahead of its loop, which keeps the
    // filling out of the times.
    static Shop s;
    return s;
}

// Returns milliseconds for prepare, bind, stepping, finalize and close, but not for the open call.
// Each call has a new connection, so it reads the schema again and starts with an empty page
// cache, while the shop's connection stays open.
double bare(const QString &path, const QString &sql, const Params &params)
{
    sqlite3 *db = nullptr;
    sqlite3_open(path.toUtf8().constData(), &db);
    QElapsedTimer t;
    t.start();
    sqlite3_stmt *s = nullptr;
    sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &s, nullptr);
    QVector<QByteArray> keep;
    for (int i = 0; i < params.size(); ++i) {
        const QVariant &v = params.at(i);
        // Integers keep their type, as SQLite may compare a number and a text differently; other
        // values are bound as text. SQLite numbers parameters from 1, hence i + 1.
        if (v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong) {
            sqlite3_bind_int64(s, i + 1, v.toLongLong());
        } else {
            keep << v.toString().toUtf8();
            sqlite3_bind_text(s, i + 1, keep.last().constData(), -1, SQLITE_TRANSIENT);
        }
    }
    while (sqlite3_step(s) == SQLITE_ROW) {
    }
    sqlite3_finalize(s);
    sqlite3_close(db);
    return t.nsecsElapsed() / 1e6;
}

// Runs the statement through our layer and bare, reporting both.
void measure(benchmark::State &state, const QString &sql, const Params &params)
{
    Shop &s = shop();
    double project = 0, floor = 0;
    qsizetype rows = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        rows = s.db->query(sql, params).size();
        project += t.nsecsElapsed() / 1e6;
        // The floor runs in the same iteration but outside the benchmark's own clock, so the
        // reported time is that of our layer.
        state.PauseTiming();
        floor += bare(s.file, sql, params);
        state.ResumeTiming();
    }
    const double n = double(state.iterations());
    state.counters["rows"] = double(rows);
    state.counters["project_ms"] = project / n;
    state.counters["floor_ms"] = floor / n;
    // Both sums cover the same iterations, so their quotient equals that of the means.
    state.counters["ratio"] = project / floor;
}

// March is days 59 to 89 after 1 January, each with 274 of the seeded sales: 8,494 sales with
// 84,940 lines.
const QString From = QStringLiteral("2026-03-01");
const QString To = rangeEndText(QDate(2026, 3, 31));

void BM_MemberSearch(benchmark::State &state)
{
    Params p;
    // The builder fills p with the values for the statement's placeholders, so it must run before
    // measure. The key occurs in seeded values such as K209999 and HY9999.
    const QString sql = members::memberSearchSql({.key = QStringLiteral("9999")}, nullptr, p);
    measure(state, sql, p);
}
BENCHMARK(BM_MemberSearch)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_Consumption(benchmark::State &state)
{
    Params p;
    const QString sql = members::consumptionSql(From, To, QString(), p);
    measure(state, sql, p);
}
BENCHMARK(BM_Consumption)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_TopupJournal(benchmark::State &state)
{
    Params p;
    const QString sql = members::journalSql(From, To, QString(), p);
    measure(state, sql, p);
}
BENCHMARK(BM_TopupJournal)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_PurchaseJournal(benchmark::State &state)
{
    Params p;
    const QString sql = members::purchaseJournalSql(From, To, QString(), QString(), p);
    measure(state, sql, p);
}
// The count is fixed, so the library does not choose its own number of iterations.
BENCHMARK(BM_PurchaseJournal)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Ranking(benchmark::State &state)
{
    Params p;
    const QString sql = members::rankingSql(From, To, QString(), p);
    measure(state, sql, p);
}
BENCHMARK(BM_Ranking)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Takes the library's own flags out of argv before the run; the benchmarks were registered
    // during static initialisation.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
