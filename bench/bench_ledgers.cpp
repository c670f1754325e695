// The account ledgers at the size of a busy shop: recalculating every member account
// (20,000 members with 200,000 entries, every balance wrong) and the detail view over a
// month of 100,000 sales lines of the stock ledger, scratch rows and reading included.
#include "accounts/AccountLedger.h"
#include "database/Database.h"
#include "database/Schema.h"

#include "bench/BenchSettings.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int Members = 20000;

// Members 100002…, ten entries each over 2024 and March 2025 (balances left at 0), and the
// month's sales lines spread over the members.
void makeBooks(Database &db, int salesLines)
{
    CreateAllTables(db);
    Transaction tx(db);
    // Codes start at 100002, and both inserts below compute theirs from the same base, so each
    // entry and sales line finds its member.
    db.exec(QStringLiteral("with recursive n(i) as (select 0 union all select i + 1 from n where i < ?) "
                           "insert into jxc_hyxx (hy_sn, hy_bh, hy_name, hl_sn, hy_jf, hy_ye) "
                           "select printf('%06d', 100002 + i), printf('%06d', 800000 + i), '会员' || i, '100001', 0, 0 "
                           "from n"),
            {Members - 1});
    // i % Members picks the member and i / Members the entry, 0 to 9. Entries 0 to 7 lie 30 days
    // apart from 2024-01-01; entries 8 and 9 fall on 2025-03-17 and 2025-03-19, inside the month
    // viewed. For i = 160000 that is member 100002, entry 8, and since 160000 % 3 = 1, a YS row of
    // 10. Every third row is an SK row of 5 instead.
    db.exec(QStringLiteral("with recursive n(i) as (select 0 union all select i + 1 from n where i < ?) "
                           "insert into jxc_ysyfk (k_type, k_ghskh, k_rq, k_djlx, k_yfje, k_sfje, k_qcje, k_ljje, gl_djh, "
                           "gl_djh2, u_sn, k_note) "
                           "select 'kh', printf('%06d', 100002 + i % ?), "
                           "case when i / ? < 8 then date('2024-01-01', '+' || (i / ? * 30) || ' days') "
                           "else date('2025-03-01', '+' || (i / ? * 2) || ' days') end, "
                           "case when i % 3 = 0 then 'SK' else 'YS' end, "
                           "case when i % 3 = 0 then 0 else 10 end, case when i % 3 = 0 then 5 else 0 end, 0, 0, "
                           "'YS' || i, '', '100001', '' from n"),
            {Members * 10 - 1, Members, Members, Members, Members});
    // The lines go round the 31 days of March, each at 10:00:00, and over 500 goods codes.
    db.exec(QStringLiteral("with recursive n(i) as (select 0 union all select i + 1 from n where i < ?) "
                           "insert into jxc_goodslist (gl_flag, gl_djh, gl_kdrq, g_sn, g_name, gl_sl, gl_dj, gl_zje, "
                           "gl_je, u_name, a_name, ghs_sn, ghs_name, ck_sn) "
                           "select 'xs', 'XS' || (i / 3), date('2025-03-01', '+' || (i % 31) || ' days') || ' 10:00:00', "
                           "printf('%08d', 10010000 + i % 500), '商品', 1, 12.5, 12.5, 12.5, '默认员工', 'admin', "
                           "printf('%06d', 100002 + i % ?), '会员', '100001' from n"),
            {salesLines - 1, Members});
    tx.commit();
}

void BM_RecalcAllMemberAccounts(benchmark::State &state)
{
    useBenchSettings();
    QTemporaryDir dir;
    auto db = Database::open(dir.path() + QStringLiteral("/jxc.mdb"), true);
    makeBooks(*db, 0);
    for (auto _ : state) {
        state.PauseTiming();
        // Done with the clock stopped before every pass; otherwise the later passes would find the
        // balances already right and have nothing to correct.
        db->exec(QStringLiteral("update jxc_ysyfk_run set k_ljje = 0"));
        state.ResumeTiming();
        accounts::recalcLedgerAccounts(*db, accounts::ReceivableSide(), false, {}, QStringLiteral("2000-01-01"));
    }
    state.counters["entries"] = db->number(QStringLiteral("select count(*) from jxc_ysyfk_run"));
}
BENCHMARK(BM_RecalcAllMemberAccounts)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_DetailViewOfAMonth(benchmark::State &state)
{
    useBenchSettings();
    QTemporaryDir dir;
    auto db = Database::open(dir.path() + QStringLiteral("/jxc.mdb"), true);
    makeBooks(*db, 100000);
    // Balances start at 0, so they are computed once before the loop, and the view reads finished
    // accounts.
    accounts::recalcLedgerAccounts(*db, accounts::ReceivableSide(), false, {}, QStringLiteral("2000-01-01"));
    accounts::LedgerFilter f;
    f.from = QStringLiteral("2025-03-01");
    f.toDay = QStringLiteral("2025-03-31");
    // The last day is kept both bare and with a time. Sales lines carry 10:00:00, and as text
    // 2025-03-31 10:00:00 sorts after 2025-03-31, so the bare day as upper bound would lose them.
    f.to = f.toDay + QStringLiteral(" 23:59:59");
    f.operatorName = QStringLiteral("admin");
    qint64 rows = 0;
    for (auto _ : state) {
        // The parameters are made anew and the count restarts in each iteration, so the counter
        // shows the rows of one view, not the sum of three.
        Params p;
        const QString sql = accounts::prepareLedgerDetails(*db, accounts::ReceivableSide(), f, p);
        rows = 0;
        db->forEach(sql, p, [&](const RowView &) { ++rows; });
    }
    state.counters["rows"] = double(rows);
}
BENCHMARK(BM_DetailViewOfAMonth)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
