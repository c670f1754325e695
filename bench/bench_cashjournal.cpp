// "重新计算" of the cash and bank journal for "全部账户" from the first day, over a journal of
// 1,000,000 audited rows in the three seeded accounts (about 90 a day for thirty years),
// every balance wrong before each run.
#include "database/Database.h"
#include "database/Schema.h"
#include "finance/CashBank.h"

#include "bench/BenchSettings.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int Rows = 1000000;

void makeJournal(Database &db)
{
    CreateAllTables(db);
    Transaction tx(db);
    db.exec(QStringLiteral("with recursive n(i) as (select 0 union all select i + 1 from n where i < ?) "
                           "insert into jxc_xjyh (xj_kmmc, xj_rq, xj_je, xj_ljje, xj_chk, gl_djh, xj_dlx) "
                           "select case i % 3 when 0 then '现金' when 1 then '工行帐号' else '建行帐号' end, "
                           "date('2000-01-01', '+' || (i / 90) || ' days'), "
                           "case when i % 7 = 0 then -25 else 10 end, 0, '1', 'XJ' || i, '现金银行收款' from n"),
            {Rows - 1});
    tx.commit();
}

void BM_RecalcAllAccountsFromTheFirstDay(benchmark::State &state)
{
    useBenchSettings();
    QTemporaryDir dir;
    auto db = Database::open(dir.path() + QStringLiteral("/jxc.mdb"), true);
    makeJournal(*db);
    for (auto _ : state) {
        state.PauseTiming();
        db->exec(QStringLiteral("update jxc_xjyh_run set xj_ljje = -1"));
        state.ResumeTiming();
        finance::RecalcCashAccounts(*db, QString(), QStringLiteral("2000-01-01"));
    }
    state.counters["rows"] = db->number(QStringLiteral("select count(*) from jxc_xjyh_run"));
    state.counters["cash_balance"] = db->number(
        QStringLiteral("select xj_ljje from jxc_xjyh_run where xj_kmmc = '现金' order by xj_rq desc, id desc limit 1"));
}
BENCHMARK(BM_RecalcAllAccountsFromTheFirstDay)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
