// A back-dated collection with round-off audited into a member account of 10,000 entries
// (one a day) and a cash account of 100,000 journal rows (ten a day), then its audit taken
// back: both re-run the later half of the account and of the journal.
#include "accounts/AccountDocs.h"
#include "common/DocumentKind.h"
#include "database/Database.h"
#include "database/Schema.h"

#include "bench/BenchSettings.h"

#include <QDate>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// Times the two directions of one document's life over the same seeded books. makeBooks fills a
// fresh database and saves a single unaudited document, whose number is all that the benchmarks
// carry forward. Each pass then audits and cancels that document, with the clock stopped around
// the half not being measured. The audit must come first and the cancel must follow, so that the
// next pass again starts from an unaudited document.
const QDate firstDay(2000, 1, 1);

// The books and an unaudited collection of 95 with round-off 5 dated halfway; its number.
QString makeBooks(Database &db, int entries, int cashRows)
{
    CreateAllTables(db);
    Transaction tx(db);
    db.exec(QStringLiteral("insert into jxc_hyxx (hy_sn, hy_bh, hy_name, hl_sn, hy_jf, hy_ye) "
                           "values ('100002', '8001', '张三丰', '100001', 0, 0)"));
    // The bound is entries - 1 because i starts at 0, giving exactly `entries` rows. The running
    // total is seeded to match: row 0 holds 10, row 9,999 holds 100,000.
    db.exec(QStringLiteral("with recursive n(i) as (select 0 union all select i + 1 from n where i < ?) "
                           "insert into jxc_ysyfk (k_type, k_ghskh, k_rq, k_yfje, k_sfje, k_qcje, k_ljje, gl_djh, gl_djh2) "
                           "select 'kh', '100002', date(?, '+' || i || ' days'), 10, 0, 0, 10 * (1 + i), 'XS' || i, '' "
                           "from n"),
            {entries - 1, firstDay.toString(Qt::ISODate)});
    // Integer division puts ten rows on each day: rows 0 to 9 on day 0, row 99,999 on day 9,999,
    // the same span as the member's entries.
    db.exec(QStringLiteral("with recursive n(i) as (select 0 union all select i + 1 from n where i < ?) "
                           "insert into jxc_xjyh (xj_kmmc, xj_rq, xj_je, xj_ljje, xj_chk, gl_djh) "
                           "select '现金', date(?, '+' || (i / 10) || ' days'), 1, 1 + i, '1', 'X' || i from n"),
            {cashRows - 1, firstDay.toString(Qt::ISODate)});
    tx.commit();
    accounts::AccountDocInput in;
    in.partnerSn = QStringLiteral("100002");
    in.partnerName = QStringLiteral("张三丰");
    // With 10,000 entries this is day 5,000, leaving 5,000 member entries and 50,000 cash rows on
    // or after the date.
    in.date = firstDay.addDays(entries / 2).toString(Qt::ISODate);
    in.amount = 95;
    in.roundOff = 5;
    in.account = QStringLiteral("现金");
    in.handlerSn = QStringLiteral("100001");
    return accounts::saveAccountDocument(db, CollectionKind(), in).billNo;
}

void BM_AuditBackDatedCollection(benchmark::State &state)
{
    useBenchSettings();
    QTemporaryDir dir;
    auto db = Database::open(dir.path() + QStringLiteral("/jxc.mdb"), true);
    // Seeding happens before the loop, so it stays out of the measured time.
    const QString no = makeBooks(*db, 10000, 100000);
    for (auto _ : state) {
        accounts::auditAccountDocument(*db, CollectionKind(), no);
        state.PauseTiming();
        accounts::cancelAccountDocument(*db, CollectionKind(), no);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_AuditBackDatedCollection)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_CancelBackDatedCollection(benchmark::State &state)
{
    useBenchSettings();
    QTemporaryDir dir;
    auto db = Database::open(dir.path() + QStringLiteral("/jxc.mdb"), true);
    const QString no = makeBooks(*db, 10000, 100000);
    for (auto _ : state) {
        state.PauseTiming();
        // Untimed, but needed in each pass: the cancel below takes back this audit.
        accounts::auditAccountDocument(*db, CollectionKind(), no);
        state.ResumeTiming();
        accounts::cancelAccountDocument(*db, CollectionKind(), no);
    }
}
BENCHMARK(BM_CancelBackDatedCollection)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

BENCHMARK_MAIN();
