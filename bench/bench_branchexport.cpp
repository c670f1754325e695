// The branch export over 100,000 goods with one stock row each and 10,000 sale lines of
// the period: the time to write the five sheets of the workbook.
#include "common/Session.h"
#include "database/Database.h"
#include "database/EditionParams.h"
#include "database/Schema.h"
#include "shell/BranchExport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// Expects a fresh database. Each insert after the goods reads or refers to earlier rows, so the
// order matters.
void makeShop(Database &db, int goods, int sales)
{
    CreateAllTables(db);
    Transaction tx(db);
    // The code is 1000 followed by at least four digits: i = 1 gives 10000001, i = 100000 gives
    // 1000100000, so codes stay unique but grow longer. Stock is i % 50, leaving every fiftieth
    // goods at zero.
    db.exec(QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 from n where i < ?) "
                           "insert into jxc_goods (g_sn, g_name, g_jm, dw_name, g_sj, g_lsj, g_jj, g_kc, gc_sn) "
                           "select printf('1000%04d', i), '商品' || i, 'SP' || i, '个', 12.5, 13, 8.25, i % 50, '1000' "
                           "from n"),
            {goods});
    db.exec(QStringLiteral("insert into jxc_kcsp (g_sn, ck_sn, kc_sl, kc_cbj, kc_zsl) "
                           "select g_sn, '100001', g_kc, g_jj, g_kc from jxc_goods"));
    // Odd numbers get status 1 and even ones 0, so half of the sales carry each status.
    db.exec(QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 from n where i < ?) "
                           "insert into jxc_lsxsd (gl_djh, ls_xsrq, ls_status) "
                           "select printf('XS261215%05d', i), '2026-12-15 14:05:00', i % 2 from n"),
            {sales});
    // One line per sale, all on the first goods: 2 at 12.5 makes 25.
    db.exec(QStringLiteral("insert into jxc_lsxssp (gl_djh, g_sn, ls_dj, ls_sl, a_name, ls_zhje) "
                           "select gl_djh, '10000001', 12.5, 2, 'admin', 25 from jxc_lsxsd"));
    tx.commit();
}

void BM_BranchExport100kGoods(benchmark::State &state)
{
    InitEditionParams();
    // Declared before the database so that it is destroyed after it, when the directory is
    // removed.
    QTemporaryDir dir;
    auto db = Database::open(dir.path() + QStringLiteral("/jxc.mdb"), true);
    makeShop(*db, 100000, 10000);
    const QString out = dir.path() + QStringLiteral("/out");
    QDir().mkpath(out);
    qint64 bytes = 0;
    for (auto _ : state) {
        const auto r = branch::exportBranchWorkbook(*db, out, QDate(2026, 12, 1), QDate(2026, 12, 15));
        if (!r.ok())
            state.SkipWithError(r.error.toStdString().c_str());
        // Reading the size and deleting the workbook stay untimed, and the next iteration starts
        // without the old file.
        state.PauseTiming();
        bytes = QFileInfo(r.file).size();
        QFile::remove(r.file);
        state.ResumeTiming();
    }
    state.counters["workbook_MB"] = double(bytes) / 1e6;
}

} // namespace

// A fixed count spares the trial runs that would rebuild the shop.
BENCHMARK(BM_BranchExport100kGoods)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK_MAIN();
