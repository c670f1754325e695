// The customer tab of today's reminders over 100,000 account rows of 5,000 members (20 rows a
// member over 20 days, one member in five paid up): each member's latest row with a balance.
#include "database/Database.h"
#include "database/Schema.h"
#include "shell/Reminders.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

void makeAccounts(Database &db, int members, int rowsPerMember)
{
    CreateAllTables(db);
    Transaction tx(db);
    db.exec(QStringLiteral("with recursive n(i) as (select 0 union all select i + 1 from n where i < ?) "
                           "insert into jxc_hyxx (hy_sn, hy_bh, hy_name, hy_jm, hy_mobile, hy_status) "
                           "select printf('%06d', 200000 + i), 'K' || i, '会员' || i, 'HY', printf('138%08d', i), 1 "
                           "from n"),
            {members - 1});
    // The balance grows by 5 a row; the last row of every fifth member pays it all.
    db.exec(QStringLiteral("with recursive n(i) as (select 0 union all select i + 1 from n where i < ?) "
                           "insert into jxc_ysyfk (k_type, k_ghskh, k_rq, k_yfje, k_sfje, k_qcje, k_ljje, gl_djh, "
                           "k_djtxt, u_sn) "
                           "select 'kh', printf('%06d', 200000 + i % ?), date('2025-01-01', '+' || (i / ?) || ' days'), "
                           "5, 0, 0, case when i / ? = ? - 1 and (i % ?) % 5 = 0 then 0 else 5 * (1 + i / ?) end, "
                           "'XS' || i, '商品销售单', '100001' from n"),
            {members * rowsPerMember - 1, members, members, members, rowsPerMember, members, members});
    tx.commit();
}

// The list as it opens (no key) and searched by a mobile number's beginning.
void BM_CustomerDebts(benchmark::State &state, const char *key)
{
    QTemporaryDir dir;
    auto db = Database::open(dir.path() + QStringLiteral("/jxc.mdb"), true);
    makeAccounts(*db, 5000, 20);
    int listed = 0;
    for (auto _ : state)
        listed = int(reminders::debts(*db, QString::fromLatin1(key)).size());
    state.counters["listed"] = listed;
}
BENCHMARK_CAPTURE(BM_CustomerDebts, AllMembers, "")->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK_CAPTURE(BM_CustomerDebts, Searched, "13800001")->Unit(benchmark::kMillisecond)->MinTime(1.0);

} // namespace

BENCHMARK_MAIN();
