// The salesperson commissions over a generated month on disk: 10^6 sales and return ledger
// rows (1,000 goods, a tenth each paid per piece, by amount and by profit), the 10^5 sales
// behind them with their lines and customer account rows, and 50 salespersons, half paid on
// their sales amount and half on profit (with and without a minimum). Times the summary
// (computed into the work table and read back, in the listing's and the counter-sale form)
// and the detail of every rule. COMMISSION_SALES=10000 makes it 10^5 ledger rows behind 10^4
// sales.
#include "BenchSettings.h"

#include "common/SystemParams.h"
#include "database/DataModule.h"
#include "database/Schema.h"
#include "platform/AppHome.h"
#include "statistics/Commission.h"

#include <QApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int Goods = 1000;
constexpr int Staff = 50;
const int Sales =
    qEnvironmentVariableIntValue("COMMISSION_SALES") > 0 ? qEnvironmentVariableIntValue("COMMISSION_SALES") : 100000;
constexpr int LinesPerSale = 10; // 1,000,000 ledger rows

void makeMonth(Database &db)
{
    Transaction tx(db);
    db.exec(QStringLiteral("with recursive n(i) as (select 0 union all select i + 1 from n where i < ?) "
                           "insert into jxc_goods (g_sn, g_name, g_jm, gc_sn, dw_name, g_tclb, g_tc) select "
                           "printf('%08d', 10000001 + i), '商品' || i, 'SP' || i, '1000', '件', case when i % 10 < 3 "
                           "then i % 10 + 1 else 0 end, 2 from n"),
            {Goods - 1});
    db.exec(QStringLiteral("with recursive n(i) as (select 0 union all select i + 1 from n where i < ?) "
                           "insert into jxc_user (u_sn, u_name, u_tcfs, u_tc, u_zdlr, u_xs, u_jy) select "
                           "printf('%06d', 300001 + i), '业务员' || i, i % 2, 5, case when i % 4 = 1 then 2 else 0 "
                           "end, 1, 0 from n"),
            {Staff - 1});
    // Sales: one in ten a return; a fifth of the sales left partly on account.
    const QString sales = QStringLiteral(
        "with recursive n(i) as (select 0 union all select i + 1 from n where i < ?), "
        "s as (select i, case when i % 10 = 9 then 'XT' else 'XS' end k, printf('%s2403%02d%05d', case when i % 10 = "
        "9 then 'XT' else 'XS' end, 1 + i % 28, 10001 + i / 28) djh, printf('2024-03-%02d 10:00:00', 1 + i % 28) d, "
        "printf('%06d', 300001 + i % ?) u, printf('%06d', 200001 + i % 500) kh from n)");
    const Params salesSizes{Sales - 1, Staff};
    db.exec(sales
                + QStringLiteral(" insert into jxc_lsxsd (gl_djh, kh_sn, ck_sn, ls_xsrq, u_sn, ls_status, ls_yfje, "
                                 "ls_sfje) select djh, kh, '100001', d, u, 1, 100, case when i % 5 = 0 then 60 else 100 "
                                 "end from s where k = 'XS'"),
            salesSizes);
    db.exec(sales
                + QStringLiteral(" insert into jxc_xsthd (gl_djh, kh_sn, ck_sn, th_xsrq, u_sn, th_status, th_yfje, "
                                 "th_sfje) select djh, kh, '100001', d, u, 1, -100, -100 from s where k = 'XT'"),
            salesSizes);
    db.exec(sales
                + QStringLiteral(" insert into jxc_ysyfk_run (id, k_type, k_ghskh, k_rq, k_qcje, k_yfje, k_sfje, "
                                 "k_ljje, gl_djh, gl_djh2) select i + 1, 'kh', kh, d, 0, case when k = 'XT' then -100 "
                                 "else 100 end, case when k = 'XT' then -100 when i % 5 = 0 then 60 else 100 end, 0, "
                                 "djh, '' from s"),
            salesSizes);
    db.exec(sales
                + QStringLiteral(" insert into jxc_ysyfk_data (id, k_djlx, u_sn, a_name) select i + 1, k, u, 'admin' "
                                 "from s"),
            salesSizes);
    // Ledger rows and document lines: ten a sale, goods spread over the catalogue, one line in
    // fifty a gift.
    const QString lines = QStringLiteral(
        "with recursive n(i) as (select 0 union all select i + 1 from n where i < ?), "
        "l as (select i + 1 id, i / ? sale, (i * 7) % ? g, i % 50 = 7 gift from n), "
        "s as (select l.*, case when sale % 10 = 9 then 'xt' else 'xs' end f, case when sale % 10 = 9 then -1 else 1 "
        "end sg, printf('%s2403%02d%05d', case when sale % 10 = 9 then 'XT' else 'XS' end, 1 + sale % 28, 10001 + sale "
        "/ 28) djh, printf('2024-03-%02d 10:00:00', 1 + sale % 28) d, '业务员' || (sale % ?) u, printf('%08d', "
        "10000001 + g) g_sn from l)");
    const Params lineSizes{Sales * LinesPerSale - 1, LinesPerSale, Goods, Staff};
    db.exec(lines
                + QStringLiteral(
                    " insert into jxc_goodslist_run (id, g_sn, ck_sn, gl_kdrq, gl_flag, gl_djh, gl_sl, "
                    "gl_je, gl_dj, gl_sqsl, gl_sqje, gl_pjjj, gl_kc, gl_kczje, gl_zje, gl_lr, a_name) select id, "
                    "g_sn, '100001', d, f, djh, sg * 2, case when gift then 0 else sg * 20 end, case when "
                    "gift then 0 else 10 end, 0, 0, 6, 0, 0, case when gift then 0 else sg * 20 end, case "
                    "when gift then sg * -12 else sg * 8 end, 'admin' from s"),
            lineSizes);
    db.exec(
        lines
            + QStringLiteral(" insert into jxc_goodslist_data (id, g_name, u_name, gl_dzl, gl_cbj, gl_zcb, ck_name, "
                             "ghs_sn) select id, '商品' || g || case when gift then '(赠品)' else '' end, u, 0.95, "
                             "6, sg * 12, '主仓库', '200001' from s"),
        lineSizes);
    db.exec(lines
                + QStringLiteral(" insert into jxc_lsxssp (gl_djh, g_sn, ls_sl, ls_zje, t_zp) select djh, g_sn, 2, "
                                 "case when gift then 0 else 20 end, case when gift then '赠品' else '' end from s where "
                                 "f = 'xs'"),
            lineSizes);
    db.exec(lines
                + QStringLiteral(" insert into jxc_xsthsp (gl_djh, g_sn, th_sl, th_zje) select djh, g_sn, 2, 20 from s "
                                 "where f = 'xt'"),
            lineSizes);
    tx.commit();
}

commission::Filter month(bool counterSale)
{
    commission::Filter f;
    f.from = QStringLiteral("2024-03-01");
    f.to = QStringLiteral("2024-03-31 23:59:59");
    f.counterSale = counterSale;
    return f;
}

void BM_Summary(benchmark::State &state)
{
    const commission::Filter f = month(state.range(0) != 0);
    int rows = 0;
    for (auto _ : state) {
        Database &db = MainDb();
        Transaction tx(db);
        commission::fillSummary(db, f, CurAdminName);
        Params params;
        const QString sql = commission::summarySql(CurAdminName, params);
        rows = int(db.query(sql, params).size());
        tx.commit();
    }
    state.counters["rows"] = rows;
}
BENCHMARK(BM_Summary)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Detail(benchmark::State &state)
{
    const commission::Filter f = month(false);
    int rows = 0;
    for (auto _ : state) {
        Params params;
        const QString sql = commission::detailSql(f, params);
        rows = int(MainDb().query(sql, params).size());
    }
    state.counters["rows"] = rows;
}
BENCHMARK(BM_Detail)->Unit(benchmark::kMillisecond)->Iterations(3);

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
        makeMonth(*db);
        fprintf(stderr, "month of %d ledger rows, %d account rows and %d salespersons made in %.1f s\n",
                int(db->number(QStringLiteral("select count(*) from jxc_goodslist_run"))),
                int(db->number(QStringLiteral("select count(*) from jxc_ysyfk_run"))),
                int(db->number(QStringLiteral("select count(*) from jxc_user where u_sn like '3%'"))),
                t.elapsed() / 1000.0);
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
