// "取消盘点之后的全部单据" on a large ledger: audited losses dated after the latest
// stocktake, each of one goods, un-posted by their cancel routine in a ledger of 1,000,000
// rows (1,000 goods, one row per goods and day).
#include "common/DocumentKind.h"
#include "common/PostStock.h"
#include "common/Session.h"
#include "database/Database.h"
#include "stock/Stocktake.h"

#include "bench/BenchLedger.h"
#include "bench/BenchSettings.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// state.range(0) documents: 100 as asked, 1 to tell the one walk over the ledger from the
// cost of each cancel.
void BM_UnpostAfterStocktake(benchmark::State &state)
{
    const int Documents = int(state.range(0));
    useBenchSettings();
    const int goods = 1000, days = 1000;
    QTemporaryDir dir;
    auto db = makeLedger(dir.path() + QStringLiteral("/jxc.mdb"), goods, days);
    // The latest stocktake is of the ledger's last day; the losses follow the day after.
    const QString last = firstDay.addDays(days - 1).toString(Qt::ISODate);
    const QString after = firstDay.addDays(days).toString(Qt::ISODate);
    db->insert(QStringLiteral("jxc_kcpd"),
               {{"gl_djh", "PD0001"}, {"ck_sn", "100001"}, {"pd_rq", last}, {"pd_status", 1}});
    db->insert(QStringLiteral("jxc_user"), {{"u_sn", "100009"}, {"u_name", "经办人"}});
    for (int d = 0; d < Documents; ++d) {
        const QString no = QStringLiteral("BS%1").arg(d, 6, 10, QLatin1Char('0'));
        db->insert(QStringLiteral("jxc_bsd"),
                   {{"gl_djh", no}, {"ck_sn", "100001"}, {"bs_bsrq", after}, {"bs_status", 0}, {"u_sn", "100009"}});
        db->insert(QStringLiteral("jxc_bssp"),
                   {{"gl_djh", no},
                    {"g_sn", QStringLiteral("%1").arg(d * 7 % goods, 6, 10, QLatin1Char('0'))},
                    {"bs_sl", 1.0},
                    {"bs_dj", 10.0},
                    {"bs_zje", 10.0},
                    {"a_name", "admin"}});
    }
    for (auto _ : state) {
        state.PauseTiming();
        for (int d = 0; d < Documents; ++d)
            AuditStockDocument(*db, LossKind(), QStringLiteral("BS%1").arg(d, 6, 10, QLatin1Char('0')));
        state.ResumeTiming();
        const stock::UnpostCount count = stock::unpostAfter(*db, stock::lastAuditedStocktake(*db).date);
        if (count.cancelled != Documents)
            state.SkipWithError("not every loss was un-posted");
    }
    state.counters["ledger_rows"] = db->number(QStringLiteral("select count(*) from jxc_goodslist"));
    state.counters["documents"] = Documents;
}
BENCHMARK(BM_UnpostAfterStocktake)->Arg(1)->Arg(100)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

BENCHMARK_MAIN();
