// The operating statement and the balance sheet over 10^6 stock-ledger rows (1,000 goods,
// three years, four in ten of them sales or returns), 10^5 partner account rows (500
// customers and 500 suppliers) and 10^5 cash and bank journal rows (one cash account and
// four banks, after the seed rows), with 10^4 expense and income entries, on disk. Each drawing writes the
// operator's scratch lines and reads them back, as the window does.
#include "BenchSettings.h"

#include "database/DataModule.h"
#include "database/Schema.h"
#include "finance/FinancialStatements.h"
#include "platform/AppHome.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int LedgerRows = 1000000;
constexpr int AccountRows = 100000;
constexpr int JournalRows = 100000;
constexpr int Entries = 10000;

// Dates spread evenly over 2022-01-01 .. 2024-12-31 by the row's number.
const QString spreadDate = QStringLiteral("date('2022-01-01', '+' || (i * 1095 / ?) || ' days')");

void makeBooks(Database &db)
{
    Transaction tx(db);
    const QString n = QStringLiteral("with recursive n(i) as (select 0 union all select i + 1 from n where i < ?) ");
    db.exec(n
                + QStringLiteral(
                    "insert into jxc_goodslist_run (id, g_sn, ck_sn, gl_kdrq, gl_flag, gl_djh, gl_sl, gl_je, "
                    "gl_dj, gl_sqsl, gl_sqje, gl_pjjj, gl_kc, gl_kczje, gl_zje, gl_lr) select i + 1, printf('%08d', "
                    "10000001 + i % 1000), '100001', ")
                + spreadDate
                + QStringLiteral(", case i % 10 when 0 then 'xt' when 1 then 'xs' when 2 then 'xs' when 3 then 'xs' "
                                 "else 'cj' end, 'XS' || i, 1, 15, 15, 0, 0, 10, 0, 0, 15, 5 from n"),
            {LedgerRows - 1, LedgerRows});
    db.exec(n + QStringLiteral("insert into jxc_goodslist_data (id, g_name, gl_zcb) select i + 1, '商品', 10 from n"),
            {LedgerRows - 1});
    db.exec(n + QStringLiteral("insert into jxc_ysyfk_run (id, k_type, k_ghskh, k_rq, k_qcje, k_yfje, k_sfje, k_ljje, "
                               "gl_djh, gl_djh2) select i + 1, case when i % 1000 < 500 then 'kh' else 'ghs' end, "
                               "printf('%06d', 200000 + i % 1000), ")
                + spreadDate + QStringLiteral(", 0, 100, 40, i / 1000 * 60, 'XS' || i, '' from n"),
            {AccountRows - 1, AccountRows});
    db.exec(n + QStringLiteral("insert into jxc_ysyfk_data (id, k_djlx, k_djtxt, u_sn, a_name) select i + 1, "
                               "case when i % 1000 < 500 then 'XS' else 'YF' end, '单据', '100001', 'admin' from n"),
            {AccountRows - 1});
    db.exec(n + QStringLiteral("insert into jxc_xjyh_run (id, xj_kmmc, xj_rq, xj_chk, xj_je, xj_ljje, gl_djh) "
                               "select i + 101, case i % 5 when 0 then '现金' else '银行' || (i % 5) end, ")
                + spreadDate + QStringLiteral(", '1', 10, i * 2, 'XJ' || i from n"),
            {JournalRows - 1, JournalRows});
    db.exec(n + QStringLiteral("insert into jxc_xjyh_data (id, xj_dlx, a_name) select i + 101, '收款', 'admin' from n"),
            {JournalRows - 1});
    db.exec(n + QStringLiteral("insert into jxc_yyfy (fy_rq, gl_djh, fy_lx, fy_je, fy_sc, fy_chk, u_sn) select ")
                + spreadDate
                + QStringLiteral(", 'FY' || i, '类别' || (i % 20), case when i % 3 = 0 then 50 else -30 end, "
                                 "case when i % 3 = 0 then '收入' else '费用' end, case when i % 50 = 0 then '0' "
                                 "else '1' end, '100001' from n"),
            {Entries - 1, Entries});
    db.exec(n + QStringLiteral("insert into jxc_kcsp (g_sn, ck_sn, kc_sl, kc_cbj) select printf('%08d', 10000001 + i), "
                               "'100001', 10, 12 from n"),
            {999});
    tx.commit();
}

// Draws and reads back the operator's lines, as the window does.
int readBack(Database &db)
{
    Params params;
    const QString sql = finance::statementLinesSql(CurAdminName, params);
    return int(db.query(sql, params).size());
}

void BM_OperatingStatementMonth(benchmark::State &state)
{
    Database &db = MainDb();
    int lines = 0;
    for (auto _ : state)
        finance::drawOperatingStatement(db, CurAdminName,
                                        {QStringLiteral("2024-06-01"), QStringLiteral("2024-06-30 23:59:59")},
                                        [&] { lines = readBack(db); });
    state.counters["lines"] = lines;
}
BENCHMARK(BM_OperatingStatementMonth)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_BalanceSheet(benchmark::State &state)
{
    Database &db = MainDb();
    int lines = 0;
    for (auto _ : state)
        finance::drawBalanceSheet(db, CurAdminName, QStringLiteral("2023-06-30 23:59:59"), [&] { lines = readBack(db); });
    state.counters["lines"] = lines;
}
BENCHMARK(BM_BalanceSheet)->Unit(benchmark::kMillisecond)->Iterations(5);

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
        makeBooks(*db);
        fprintf(stderr, "books made in %.1f s\n", t.elapsed() / 1000.0);
    }
    TF_DataModule dm;
    dm.DataModuleCreate();
    LoadSystemParams(MainDb(), QDate::currentDate());
    useBenchSettings();
    CurAdminSn = QStringLiteral("100001");

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
