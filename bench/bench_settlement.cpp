// The period settlement over a ledger of 100,000 and 1,000,000 rows (100 or 1,000 goods, one
// row per goods and day over 1,000 days), settled two years in, and what a point-of-sale write meets:
// one while the settlement reads the books (it does not wait, and makes the settlement read
// them again), one while its write transaction is open (it waits for the write lock). Beside
// the write transaction the floor: the same rows of the ledger deleted and carried forward
// in one durable transaction on the bare C API, from the same lists of rows, the indexes
// kept row by row.
#include "common/Session.h"
#include "database/Database.h"
#include "database/EditionParams.h"
#include "database/Schema.h"
#include "shell/PeriodSettlement.h"

#include "bench/BenchFloor.h"

#include <QDate>
#include <QElapsedTimer>
#include <QFile>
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

// The floor's write transaction on a copy of the same file: the rows going and kept are
// chosen first, as the settlement does outside its lock; returns the milliseconds from
// "begin" to the end of the commit.
double floorWriteMs(const QString &path, const QDate &date)
{
    sqlite3 *db = openFloorDatabase(path);
    const QByteArray next = date.addDays(1).toString(Qt::ISODate).toUtf8();
    const QByteArray end = date.toString(Qt::ISODate).toUtf8() + " 23:59:00";
    sqlite3_exec(db, "create temp table keep (id integer primary key); create temp table gone (id integer primary key)",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt *keep = prepareFloor(
        db, "insert into keep select id from (select id, row_number() over (partition by g_sn, ck_sn order by "
            "gl_kdrq desc, id desc) rn from jxc_goodslist_run where gl_kdrq < ?) where rn = 1");
    bindText(keep, 1, next);
    stepOnce(keep);
    sqlite3_stmt *gone = prepareFloor(
        db, "insert into gone select id from jxc_goodslist_run where gl_kdrq < ? and id not in (select id from keep)");
    bindText(gone, 1, next);
    stepOnce(gone);
    sqlite3_stmt *rewrite =
        prepareFloor(db, "update jxc_goodslist_run set gl_sl = gl_kc, gl_dj = gl_pjjj, gl_je = gl_kczje, gl_zje = "
                         "gl_kczje, gl_sqje = 0, "
                         "gl_sqsl = 0, "
                         "gl_djh = '', gl_flag = 'qc', gl_kdrq = ? where id in (select id from keep)");
    bindText(rewrite, 1, end);
    QElapsedTimer t;
    t.start();
    sqlite3_exec(db,
                 "begin immediate; delete from jxc_goodslist_data where id in (select id from gone); "
                 "delete from jxc_goodslist_run where id in (select id from gone); "
                 "update jxc_goodslist_data set ghs_name = '数据结算结转', gl_note = '数据结算结转' "
                 "where id in (select id from keep)",
                 nullptr, nullptr, nullptr);
    stepOnce(rewrite);
    sqlite3_exec(db, "commit", nullptr, nullptr, nullptr);
    const double ms = double(t.nsecsElapsed()) / 1e6;
    sqlite3_finalize(keep);
    sqlite3_finalize(gone);
    sqlite3_finalize(rewrite);
    sqlite3_close(db);
    return ms;
}

// A point-of-sale write from its own connection: whether it went through, and how long it took.
void tillWrites(const QString &path, const char *number, double &waitedMs, double &ok)
{
    auto till = Database::open(path);
    QElapsedTimer t;
    t.start();
    try {
        till->exec(QStringLiteral("insert into jxc_posxsd (gl_djh, pos_xsrq) values (?, '2024-09-27 10:00:00')"),
                   {QString::fromLatin1(number)});
        ok = 1;
    } catch (const DatabaseError &) {
        ok = 0;
    }
    waitedMs = double(t.elapsed());
}

void BM_SettleLedger(benchmark::State &state)
{
    InitEditionParams();
    CurAdminName = QStringLiteral("admin");
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/jxc.mdb");
    const QString copy = dir.path() + QStringLiteral("/floor.mdb");
    const QDate date(2023, 12, 31);
    double readingWaitedMs = 0, readingWriteOk = 0, lockedWaitedMs = 0, lockedWriteOk = 0;
    double firstReadingMs = 0, writeMs = 0, readings = 0, floorMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(path);
        QFile::remove(copy);
        makeLedger(path, int(state.range(0)), 1000);
        QFile::copy(path, copy);
        auto db = Database::open(path);
        std::atomic<bool> started{false};
        // A sale while the settlement reads the books.
        std::thread reading([&] {
            while (!started)
                std::this_thread::yield();
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            tillWrites(path, "PS1", readingWaitedMs, readingWriteOk);
        });
        std::thread locked;
        QElapsedTimer sinceStart, sinceReading;
        int hooks = 0;
        state.ResumeTiming();
        started = true;
        sinceStart.start();
        readings = settlement::settlePeriod(*db, date, QDate::currentDate(), [&] {
            if (++hooks == 1)
                firstReadingMs = double(sinceStart.elapsed());
            // The second reading stands (the first sale came before it): a sale that arrives
            // once the write lock is taken.
            if (hooks == 2)
                locked = std::thread([&] {
                    std::this_thread::sleep_for(std::chrono::milliseconds(100));
                    tillWrites(path, "PS2", lockedWaitedMs, lockedWriteOk);
                });
            sinceReading.start();
        });
        writeMs = double(sinceReading.nsecsElapsed()) / 1e6;
        state.PauseTiming();
        reading.join();
        if (locked.joinable())
            locked.join();
        floorMs = floorWriteMs(copy, date);
        state.counters["ledger_rows_left"] = db->number(QStringLiteral("select count(*) from jxc_goodslist"));
        state.ResumeTiming();
    }
    state.counters["readings"] = readings;
    state.counters["first_reading_ms"] = firstReadingMs;
    state.counters["write_tx_ms"] = writeMs;
    state.counters["floor_write_tx_ms"] = floorMs;
    state.counters["ratio"] = writeMs / floorMs;
    state.counters["pos_write_while_reading_ok"] = readingWriteOk;
    state.counters["pos_write_while_reading_waited_ms"] = readingWaitedMs;
    state.counters["pos_write_in_tx_ok"] = lockedWriteOk;
    state.counters["pos_write_in_tx_waited_ms"] = lockedWaitedMs;
}
BENCHMARK(BM_SettleLedger)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
