// Posting costs on a large ledger: auditing a back-dated 20-line purchase receipt into a
// ledger of 1,000,000 rows (1,000 goods, one row per goods and day, so each goods' rows
// lie scattered through the file), and re-running one goods with 100,000 rows.
#include "common/Ledger.h"
#include "common/PostPurchase.h"
#include "common/Session.h"
#include "common/SystemParams.h"
#include "database/Database.h"
#include "database/Schema.h"

#include "bench/BenchLedger.h"
#include "bench/BenchSettings.h"

#include <QDate>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

void settings() { useBenchSettings(); }

// A 20-line receipt of goods spread over the catalogue, dated `daysBack` days before the
// last day of the ledger, audited the way the purchase window does it.
void auditBackDatedReceipt(benchmark::State &state, bool largeCache)
{
    settings();
    const int goods = 1000, days = 1000;
    QTemporaryDir dir;
    auto db = makeLedger(dir.path() + QStringLiteral("/jxc.mdb"), goods, days);
    // The connection's page cache (default about 2 MB) against 256 MB: the rows of one goods
    // lie on different pages, so a long back-dated re-run touches one page per row.
    if (largeCache)
        db->exec(QStringLiteral("pragma cache_size = -262144"));
    const QString date = firstDay.addDays(days - 1 - state.range(0)).toString(Qt::ISODate);
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QString no = QStringLiteral("CJB%1").arg(++n, 6, 10, QLatin1Char('0'));
        db->insert(QStringLiteral("jxc_jhd"), {{"j_sn", no},
                                               {"ghs_sn", "100001"},
                                               {"ck_sn", "100001"},
                                               {"j_jhrq", date},
                                               {"j_yfje", 2000.0},
                                               {"j_sfje", 2000.0},
                                               {"u_sn", "100001"},
                                               {"j_jsfs", 1},
                                               {"j_kmmc", "现金"},
                                               {"j_status", 0}});
        for (int l = 0; l < 20; ++l)
            db->insert(QStringLiteral("jxc_jhsp"),
                       {{"j_sn", no},
                        {"g_sn", QStringLiteral("%1").arg((n * 37 + l * 50) % goods, 6, 10, QLatin1Char('0'))},
                        {"jh_dj", 10.0},
                        {"jh_sl", 10.0},
                        {"jh_je", 100.0},
                        {"jh_zje", 100.0},
                        {"jh_rksl", 10.0},
                        {"jh_tax", 0.0},
                        {"jh_taxdj", 10.0},
                        {"jh_taxje", 0.0},
                        {"jh_dzl", 1.0}});
        state.ResumeTiming();

        Transaction tx(*db);
        db->exec(QStringLiteral("update jxc_jhd set j_status = 1, j_checker = ?, j_chkrq = ? where j_sn = ?"),
                 {CurAdminName, date, no});
        PostPurchaseReceipt(*db, no);
        tx.commit();
    }
    state.counters["ledger_rows"] = db->number(QStringLiteral("select count(*) from jxc_goodslist"));
    state.counters["rows_after_date_per_goods"] = static_cast<double>(state.range(0) + 1);
}
void BM_AuditBackDatedReceipt(benchmark::State &state) { auditBackDatedReceipt(state, false); }
void BM_AuditBackDatedReceiptLargeCache(benchmark::State &state) { auditBackDatedReceipt(state, true); }
BENCHMARK(BM_AuditBackDatedReceipt)->Arg(10)->Arg(500)->Arg(999)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_AuditBackDatedReceiptLargeCache)->Arg(999)->Unit(benchmark::kMillisecond)->Iterations(20);

// Re-running one goods from its first row over 100,000 rows; every row changes, because
// the first row's quantity alternates between iterations.
void BM_RerunOneGoods(benchmark::State &state)
{
    settings();
    QTemporaryDir dir;
    auto db = makeLedger(dir.path() + QStringLiteral("/jxc.mdb"), 1, 100000);
    const qint64 first = db->number(QStringLiteral("select min(id) from jxc_goodslist"));
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        db->exec(QStringLiteral("update jxc_goodslist set gl_sl = ? where id = ?"), {(++n % 2) ? 2.0 : 1.0, first});
        state.ResumeTiming();
        Transaction tx(*db);
        RecostGoodsLedger(*db, first);
        tx.commit();
    }
    state.counters["rows"] = 100000;
}
BENCHMARK(BM_RerunOneGoods)->Unit(benchmark::kMillisecond)->Iterations(10);

// The same when nothing changed: the re-run reads the rows and writes none.
void BM_RerunOneGoodsUnchanged(benchmark::State &state)
{
    settings();
    QTemporaryDir dir;
    auto db = makeLedger(dir.path() + QStringLiteral("/jxc.mdb"), 1, 100000);
    const qint64 first = db->number(QStringLiteral("select min(id) from jxc_goodslist"));
    for (auto _ : state) {
        Transaction tx(*db);
        RecostGoodsLedger(*db, first);
        tx.commit();
    }
}
BENCHMARK(BM_RerunOneGoodsUnchanged)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

BENCHMARK_MAIN();
