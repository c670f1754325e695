// Sale posting costs on a large ledger: auditing a back-dated 20-line sale to a member into
// a ledger of goods × days rows (one receipt row per goods and day, scattered through the
// file), and cancelling that audit again.
#include "common/CancelAudit.h"
#include "common/Ledger.h"
#include "common/PostSale.h"
#include "common/Session.h"
#include "common/SystemParams.h"
#include "database/Database.h"
#include "database/Schema.h"
#include "platform/Messages.h"

#include "bench/BenchSettings.h"

#include <QDate>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// The two assignments follow useBenchSettings so that they hold whatever it sets.
void settings()
{
    useBenchSettings();
    InvoicesOn = QStringLiteral("True");
    OptFlag = QStringLiteral("kcpd"); // no confirmation per document
}

const QDate firstDay(2023, 1, 1);

std::unique_ptr<Database> makeLedger(const QString &path, int goods, int days)
{
    auto db = Database::open(path, true);
    CreateAllTables(*db);
    Transaction tx(*db);
    db->exec(QStringLiteral("with recursive n(i) as (select 0 union all select i + 1 from n where i < ?) "
                            "insert into jxc_goods (g_sn, g_name, g_pjjj, g_kc, g_cgpl, g_xspl) "
                            "select printf('%06d', i), 'G' || i, 10, 0, 0, 0 from n"),
             {goods - 1});
    // Rows go in by day and then by goods, with one document a day. For 1,000 goods, i = 2005 is
    // day 2 (2023-01-03), document CJ2, goods 000005, price 10 + 2005 % 7 = 13. The rows of one
    // goods therefore lie 1,000 rows apart.
    db->exec(QStringLiteral("with recursive n(i) as (select 0 union all select i + 1 from n where i < ?) "
                            "insert into jxc_goodslist (gl_flag, gl_djh, gl_kdrq, g_sn, gl_dj, gl_sl, gl_je, gl_zje, "
                            "ck_sn, gl_sqsl, gl_sqje, gl_pjjj, gl_kc, gl_kczje) "
                            "select 'cj', 'CJ' || (i / ?), date(?, '+' || (i / ?) || ' days'), printf('%06d', i % ?), "
                            "10 + (i % 7), 1, 10 + (i % 7), 10 + (i % 7), '100001', 0, 0, 0, 0, 0 from n"),
             {goods * days - 1, goods, firstDay.toString(Qt::ISODate), goods, goods});
    // Each goods received one piece a day, so its stock equals the number of days and agrees with
    // the ledger.
    db->exec(QStringLiteral("insert into jxc_kcsp (g_sn, ck_sn, kc_sl, kc_zsl, kc_cbj, kc_xssl) "
                            "select g_sn, '100001', ?, ?, 10, 0 from jxc_goods where g_sn <> '00000000'"),
             {days, days});
    db->insert(QStringLiteral("jxc_hyxx"), {{"hy_sn", QStringLiteral("M1")},
                                            {"hy_name", QStringLiteral("会员")},
                                            {"hl_sn", QStringLiteral("100002")},
                                            {"hy_jf", 0.0},
                                            {"hy_zjf", 0.0},
                                            {"hy_zhje", 0.0},
                                            {"hy_zje", 0.0},
                                            {"hy_sj", 1}});
    tx.commit();
    // The receipts went in with zeros in gl_sqsl to gl_kczje. They were inserted in date order, so
    // the lowest id of a goods is its earliest receipt, and RecostGoodsLedger is called from
    // there, once per goods.
    const Rows firsts = db->query(QStringLiteral("select min(id) first_id from jxc_goodslist group by g_sn"));
    Transaction tx2(*db);
    for (const Row &r : firsts)
        RecostGoodsLedger(*db, r.integer("first_id"));
    tx2.commit();
    return db;
}

// Writes an unaudited sale, ls_status 0, whose figures agree: 20 lines of 5 pieces at 20 make
// 2000, of which 1500 is paid.
QString writeSale(Database &db, int n, int goods, const QString &date)
{
    const QString no = QStringLiteral("XSB%1").arg(n, 6, 10, QLatin1Char('0'));
    db.insert(QStringLiteral("jxc_lsxsd"), {{"gl_djh", no},
                                            {"kh_sn", QStringLiteral("M1")},
                                            {"ck_sn", QStringLiteral("100001")},
                                            {"ls_xsrq", date},
                                            {"ls_yfje", 2000.0},
                                            {"ls_sfje", 1500.0},
                                            {"u_sn", QStringLiteral("100001")},
                                            {"ls_jsfs", 1},
                                            {"ls_kmmc", QStringLiteral("现金")},
                                            {"ls_status", 0},
                                            {"pos_czk", 0.0}});
    for (int l = 0; l < 20; ++l)
        db.insert(QStringLiteral("jxc_lsxssp"),
                  {{"gl_djh", no},
                   {"g_sn", QStringLiteral("%1").arg((n * 37 + l * 50) % goods, 6, 10, QLatin1Char('0'))},
                   {"ls_dj", 20.0},
                   {"ls_sl", 5.0},
                   {"ls_je", 100.0},
                   {"ls_zje", 100.0},
                   {"ls_cksl", 5.0},
                   {"ls_cbj", 10.0},
                   {"ls_zcb", 50.0},
                   {"ls_tax", 0.0},
                   {"ls_taxdj", 20.0},
                   {"ls_taxje", 0.0},
                   {"ls_dzl", 1.0},
                   {"ls_lsj", 20.0}});
    return no;
}

void audit(Database &db, const QString &no, const QString &date)
{
    // One transaction holds the status change and the posting, and its commit is part of the time
    // BM_AuditBackDatedSale measures.
    Transaction tx(db);
    db.exec(QStringLiteral("update jxc_lsxsd set ls_status = 1, ls_checker = ?, ls_chkrq = ? where gl_djh = ?"),
            {CurAdminName, date, no});
    PostSale(db, no);
    tx.commit();
}

// Arguments: days of the ledger (1,000 goods each day), and how many days before the
// ledger's end the sale is dated.
void BM_AuditBackDatedSale(benchmark::State &state)
{
    settings();
    const int goods = 1000, days = static_cast<int>(state.range(0));
    // Declared before db and so destroyed after it: the connection closes before the directory is
    // removed.
    QTemporaryDir dir;
    auto db = makeLedger(dir.path() + QStringLiteral("/jxc.mdb"), goods, days);
    // days - 1 is the last ledger day. With 1,000 days, an argument of 10 gives 2025-09-16,
    // leaving 10 later receipts per goods, or 200 over the 20 lines; 500 gives 2024-05-14 and
    // 10,000 later ones.
    const QString date = firstDay.addDays(days - 1 - state.range(1)).toString(Qt::ISODate);
    int n = 0;
    for (auto _ : state) {
        // Writing the sale stays untimed. Each pass leaves its audited sale in the books, and ++n
        // gives the next one a new number.
        state.PauseTiming();
        const QString no = writeSale(*db, ++n, goods, date);
        state.ResumeTiming();
        audit(*db, no, date);
    }
    state.counters["ledger_rows"] = db->number(QStringLiteral("select count(*) from jxc_goodslist"));
}
BENCHMARK(BM_AuditBackDatedSale)->Args({1000, 10})->Args({1000, 500})->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_CancelBackDatedSale(benchmark::State &state)
{
    settings();
    const int goods = 1000, days = static_cast<int>(state.range(0));
    QTemporaryDir dir;
    auto db = makeLedger(dir.path() + QStringLiteral("/jxc.mdb"), goods, days);
    const QString date = firstDay.addDays(days - 1 - state.range(1)).toString(Qt::ISODate);
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QString no = writeSale(*db, ++n, goods, date);
        // The audit to be cancelled is made with the timer paused, so only CancelSaleAudit is
        // measured.
        audit(*db, no, date);
        state.ResumeTiming();
        CancelSaleAudit(*db, no);
    }
    state.counters["ledger_rows"] = db->number(QStringLiteral("select count(*) from jxc_goodslist"));
}
BENCHMARK(BM_CancelBackDatedSale)->Args({1000, 10})->Args({1000, 500})->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

BENCHMARK_MAIN();
