// The period settlement over a ledger of 1,000,000 rows (1,000 goods, one row per goods
// and day over 1,000 days), settled two years in, and what a point-of-sale write meets
// while the settlement's transaction is open: it waits for the write lock.
#include "common/Session.h"
#include "database/Database.h"
#include "database/EditionParams.h"
#include "database/Schema.h"
#include "shell/PeriodSettlement.h"

#include <QDate>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <atomic>
#include <benchmark/benchmark.h>
#include <thread>

namespace {

const QDate firstDay(2022, 1, 1);

void makeLedger(const QString &path, int goods, int days)
{
    auto db = Database::open(path, true);
    CreateAllTables(*db);
    Transaction tx(*db);
    db->exec(QStringLiteral("with recursive n(i) as (select 0 union all select i + 1 from n where i < ?) "
                            "insert into jxc_goodslist (gl_flag, gl_djh, gl_kdrq, g_sn, gl_dj, gl_sl, gl_je, gl_zje, "
                            "ck_sn, gl_sqsl, gl_sqje, gl_pjjj, gl_kc, gl_kczje) "
                            "select 'cj', 'CJ' || (i / ?), date(?, '+' || (i / ?) || ' days'), printf('%06d', i % ?), "
                            "10, 1, 10, 10, '100001', 0, 0, 10, 1 + i / ?, 10 * (1 + i / ?) from n"),
             {goods * days - 1, goods, firstDay.toString(Qt::ISODate), goods, goods, goods, goods});
    // Accounts, invoices and cash rows of 100 partners, one a day.
    db->exec(QStringLiteral("with recursive n(i) as (select 0 union all select i + 1 from n where i < ?) "
                            "insert into jxc_ysyfk (k_type, k_ghskh, k_rq, k_yfje, k_sfje, k_qcje, k_ljje, gl_djh) "
                            "select 'ghs', printf('S%03d', i % 100), date(?, '+' || (i / 100) || ' days'), 5, 0, 0, "
                            "5 * (1 + i / 100), 'CJ' || i from n"),
             {100 * days - 1, firstDay.toString(Qt::ISODate)});
    db->exec(QStringLiteral("with recursive n(i) as (select 0 union all select i + 1 from n where i < ?) "
                            "insert into jxc_xjyh (xj_kmmc, xj_rq, xj_je, xj_ljje, xj_chk, gl_djh) "
                            "select '现金', date(?, '+' || i || ' days'), 1, 1 + i, '1', 'X' || i from n"),
             {days - 1, firstDay.toString(Qt::ISODate)});
    tx.commit();
}

void BM_SettleMillionLedgerRows(benchmark::State &state)
{
    InitEditionParams();
    CurAdminName = QStringLiteral("admin");
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/jxc.mdb");
    double waitedMs = 0, posWriteOk = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(path);
        makeLedger(path, 1000, 1000);
        auto db = Database::open(path);
        std::atomic<bool> started{false};
        std::thread pos([&] {
            while (!started)
                std::this_thread::yield();
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            auto till = Database::open(path); // the point-of-sale program's own connection
            QElapsedTimer t;
            t.start();
            try {
                till->exec(
                    QStringLiteral("insert into jxc_posxsd (gl_djh, pos_xsrq) values ('PS1', '2024-09-27 10:00:00')"));
                posWriteOk = 1;
            } catch (const DatabaseError &) {
                posWriteOk = 0;
            }
            waitedMs = double(t.elapsed());
        });
        state.ResumeTiming();
        started = true;
        settlement::settlePeriod(*db, QDate(2023, 12, 31));
        state.PauseTiming();
        pos.join();
        state.counters["ledger_rows_left"] = db->number(QStringLiteral("select count(*) from jxc_goodslist"));
        state.ResumeTiming();
    }
    state.counters["pos_write_waited_ms"] = waitedMs;
    state.counters["pos_write_ok"] = posWriteOk;
}
BENCHMARK(BM_SettleMillionLedgerRows)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
