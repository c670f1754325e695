// The invoice register of 10,000 suppliers with 20 counted rows each (200,000 rows, one every
// few days from 2000 on): recalculating every supplier from the first date in one pass each,
// and building the ledger detail of a range in the middle, whose opening rows come from each
// supplier's last row before it.
#include "accounts/InvoiceRegister.h"
#include "database/Database.h"
#include "database/Schema.h"

#include "bench/BenchSettings.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int partners = 10000;
constexpr int rowsEach = 20;

void makeRegister(Database &db)
{
    CreateAllTables(db);
    Transaction tx(db);
    db.exec(QStringLiteral("with recursive n(i) as (select 0 union all select i + 1 from n where i < ?) "
                           "insert into jxc_ghsxx (ghs_sn, ghs_name, ghs_forbid) "
                           "select cast(200000 + i as text), '供货商' || i, 0 from n"),
            {partners - 1});
    db.exec(
        QStringLiteral("with recursive n(i) as (select 0 union all select i + 1 from n where i < ?) "
                       "insert into jxc_fpdjb (gl_djh, fp_rq, fp_yfje, fp_kpje, fp_qcje, fp_ljje, fp_sfje, fp_flag, "
                       "fp_type, fp_djlx, fp_djtxt, fp_ghskh, fp_check, u_sn, a_name) "
                       "select 'CJ' || i, date('2000-01-01', '+' || ((i % ?) * 90) || ' days'), 100, 30, 0, 0, 0, 1, "
                       "'ghs', 'CJ', '采购进货单', cast(200000 + i / ? as text), 1, '100001', 'admin' from n"),
        {partners * rowsEach - 1, rowsEach, rowsEach});
    tx.commit();
}

struct Books {
    QTemporaryDir dir;
    std::unique_ptr<Database> db;
    Books()
    {
        useBenchSettings();
        db = Database::open(dir.path() + QStringLiteral("/jxc.mdb"), true);
        makeRegister(*db);
    }
};

void BM_RecalculateEverySupplier(benchmark::State &state)
{
    Books b;
    for (auto _ : state) {
        // Every running amount wrong, so that each pass rewrites all rows.
        state.PauseTiming();
        b.db->exec(QStringLiteral("update jxc_fpdjb_run set fp_ljje = 0"));
        state.ResumeTiming();
        invoices::recalcPartners(*b.db, invoices::purchaseSide(), QStringLiteral("2000-01-01"), {});
    }
    state.counters["rows"] = partners * rowsEach;
}
BENCHMARK(BM_RecalculateEverySupplier)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_LedgerDetailWithOpeningRows(benchmark::State &state)
{
    Books b;
    invoices::recalcPartners(*b.db, invoices::purchaseSide(), QStringLiteral("2000-01-01"), {});
    invoices::InvoiceFilter f;
    f.from = QStringLiteral("2002-06-01");
    f.to = QStringLiteral("2002-12-31 23:59:59");
    qsizetype shown = 0;
    for (auto _ : state) {
        Params params;
        const QString sql = invoices::ledgerDetailSql(invoices::purchaseSide(), f, params);
        shown = b.db->query(sql, params).size();
    }
    state.counters["shown"] = double(shown);
}
BENCHMARK(BM_LedgerDetailWithOpeningRows)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
