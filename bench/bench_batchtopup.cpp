// The batch top-up of 1,000 ticked members over a cash journal of 100,000 earlier rows: each
// member's top-up is its own transaction with its cash-journal row and the balance re-run
// from today.
#include "BenchSettings.h"
#include "database/Database.h"
#include "database/Schema.h"
#include "members/BatchTopup.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// Measures one whole batch run against a shop built anew for it. makeShop seeds the member class
// and discount row that the members refer to, then the members and the cash journal, in a single
// transaction. BM_BatchTopup calls it with the clock paused, then times runBatch and reports how
// many members it counted as done.
void makeShop(Database &db, int members, int cashRows)
{
    CreateAllTables(db);
    Transaction tx(db);
    // Inserted only when absent, so a row that CreateAllTables may already have put there is not
    // duplicated.
    if (db.number(QStringLiteral("select count(*) from jxc_hyfl where hl_sn = '100001'")) == 0)
        db.exec(QStringLiteral("insert into jxc_hyfl (hl_sn, hl_name, hl_zk) values ('100001', '会员', 1)"));
    if (db.number(QStringLiteral("select count(*) from jxc_hyyh where hh_sn = '100001'")) == 0)
        db.exec(QStringLiteral("insert into jxc_hyyh (hh_sn, hh_name, hh_zl, hh_yh1) values ('100001', '不优惠', 1, 1)"));
    // Serials run from 200000, so 1,000 members get 200000 to 200999, all starting with zero
    // balances.
    db.exec(QStringLiteral("with recursive n(i) as (select 0 union all select i + 1 from n where i < ?) "
                           "insert into jxc_hyxx (hy_sn, hy_bh, hy_name, hl_sn, hh_sn, hy_status, hy_chk, hy_zhje, "
                           "hy_jf, hy_zjf) "
                           "select printf('%06d', 200000 + i), 'K' || i, '会员' || i, '100001', '100001', 1, 1, 0, 0, 0 "
                           "from n"),
            {members - 1});
    // 300 rows share a day, so 100,000 rows run from 2025-01-01 to 2025-11-30. Each adds 5 and
    // carries its own running total, ending at 500,000.
    for (int i = 0; i < cashRows; ++i)
        db.insert(QStringLiteral("jxc_xjyh"),
                  {{QStringLiteral("xj_rq"), QDate(2025, 1, 1).addDays(i / 300).toString(QStringLiteral("yyyy-MM-dd"))},
                   {QStringLiteral("gl_djh"), QStringLiteral("XS%1").arg(i)},
                   {QStringLiteral("xj_dlx"), QStringLiteral("商品销售")},
                   {QStringLiteral("xj_je"), 5},
                   {QStringLiteral("xj_kmmc"), QStringLiteral("现金")},
                   {QStringLiteral("xj_chk"), QStringLiteral("1")},
                   {QStringLiteral("xj_ljje"), 5.0 * (i + 1)}});
    tx.commit();
}

void BM_BatchTopup(benchmark::State &state)
{
    useBenchSettings();
    for (auto _ : state) {
        state.PauseTiming();
        // A new directory and database per pass, so no pass meets members already topped up by an
        // earlier one.
        QTemporaryDir dir;
        auto db = Database::open(dir.path() + QStringLiteral("/jxc.mdb"), true);
        makeShop(*db, 1000, 100000);
        state.ResumeTiming();
        const auto out = batchtopup::runBatch(*db, 100, QString());
        state.counters["members"] = out.done;
    }
}
// One iteration is enough to cover the full batch, and it keeps the costly seeding to one build
// per run.
BENCHMARK(BM_BatchTopup)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
