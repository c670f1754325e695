// One gift exchange at the front desk (points, the "dh" ledger row with its re-run, the stock
// and the month's snapshot) in a shop of 10,000 goods stocked in 5 warehouses. Goal: well
// inside a counter's wait, under 100 ms.
#include "common/GiftExchange.h"
#include "database/Database.h"
#include "database/Schema.h"

#include "bench/BenchSettings.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

void makeShop(Database &db)
{
    CreateAllTables(db);
    Transaction tx(db);
    for (int w = 2; w <= 5; ++w)
        db.exec(QStringLiteral("insert into jxc_ckxx (ck_sn, ck_name) values (?, ?)"),
                {QStringLiteral("10000%1").arg(w), QStringLiteral("仓库%1").arg(w)});
    db.exec(QStringLiteral("with recursive n(i) as (select 0 union all select i + 1 from n where i < 9999) "
                           "insert into jxc_goods (g_sn, g_name, g_jm, dw_name, gc_sn, g_kc, g_pjjj, g_jy, g_iszp, "
                           "g_zpjf, g_zpck) select printf('B%05d', i), printf('B%05d', i), 'B', '个', '1001', 50, 2, "
                           "0, 1, 1, '100001' from n"));
    db.exec(QStringLiteral("insert into jxc_kcsp (g_sn, ck_sn, kc_sl, kc_zsl, kc_cbj, kc_xssl) "
                           "select g.g_sn, c.ck_sn, 10, 10, 2, 0 from jxc_goods g, jxc_ckxx c"));
    db.exec(QStringLiteral("insert into jxc_hyxx (hy_sn, hy_bh, hy_name, hl_sn, hh_sn, hy_status, hy_jf, hy_zjf, "
                           "hy_zhje, hy_zje, hy_sj, hy_cs) "
                           "values ('200001', 'VIP01', '王芳', '100003', '100001', 1, 1000000, 1000000, 0, 0, 0, 0)"));
    tx.commit();
}

void BM_GiftExchange(benchmark::State &state)
{
    useBenchSettings();
    QTemporaryDir dir;
    auto db = Database::open(dir.path() + QStringLiteral("/jxc.mdb"), true);
    makeShop(*db);
    int n = 0;
    for (auto _ : state)
        GiftExchange::exchange(*db, QStringLiteral("200001"),
                               QStringLiteral("B%1").arg(n++ % 10000, 5, 10, QLatin1Char('0')), 1);
}
BENCHMARK(BM_GiftExchange)->Unit(benchmark::kMillisecond)->Iterations(50);

} // namespace

BENCHMARK_MAIN();
