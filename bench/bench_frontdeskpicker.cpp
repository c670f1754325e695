// The front desk's goods picker "添加商品(商品销售)" at 10^4 and 10^5 goods in stock: opening
// it (the category tree, the first page of the warehouse's goods by sales count) against a
// floor reading that page on the C API, and the memory its list holds with the whole
// search index read. Runs offscreen.
#include "BenchFloor.h"
#include "common/Session.h"
#include "common/SystemParams.h"
#include "database/DataModule.h"
#include "database/Schema.h"
#include "frame/GoodsList.h"
#include "frontdesk/TF_Qtxs_Add2.h"
#include "platform/AppHome.h"
#include "platform/Messages.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QTableView>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <malloc.h>

namespace {

QTemporaryDir *home = nullptr;
std::unique_ptr<TF_DataModule> dm;
int goodsInShop = 0;

// The books of a shop with that many goods in stock in warehouse 100001, opened as the
// programs open them.
void openShop(int goods)
{
    if (goods == goodsInShop)
        return;
    dm.reset();
    const QString path = home->path() + QStringLiteral("/data/jxc.mdb");
    QFile::remove(path);
    {
        auto db = Database::open(path, true);
        CreateAllTables(*db);
        Transaction tx(*db);
        db->exec(QStringLiteral(
                     "with recursive n(i) as (select 1 union all select i + 1 from n where i < ?) "
                     "insert into jxc_goods (g_sn, g_name, g_jm, g_sptm, gg_name, color_name, dw_name, g_sj, g_kc, "
                     "g_xspl, g_jy) select printf('%08d', 10000000 + i), '商品名称' || i || '号', 'SPMC' || i, "
                     "printf('69%011d', i), '规格' || (i % 50), '颜色' || (i % 20), '件', 12, 5, i % 7, 0 from n"),
                 {goods});
        db->exec(QStringLiteral("insert into jxc_kcsp (g_sn, ck_sn, kc_sl, kc_cbj) select g_sn, '100001', 5, 10 "
                                "from jxc_goods where g_sn <> '00000000'"));
        tx.commit();
    }
    dm = std::make_unique<TF_DataModule>();
    dm->DataModuleCreate();
    LoadSystemParams(MainDb(), QDate::currentDate());
    goodsInShop = goods;
}

// The floor: the same first page (the warehouse's goods in stock by sales count), every column read.
int floorFirstPage(sqlite3 *db)
{
    sqlite3_stmt *s = prepareFloor(
        db, "select g.*, s.kc_sl from jxc_goods g join jxc_kcsp s on s.g_sn = g.g_sn and s.ck_sn = '100001' "
            "where coalesce(g.g_jy, 0) = 0 and g.g_sn <> '00000000' and s.kc_sl > 0 "
            "order by coalesce(g.g_xspl, 0) desc, g.id limit 400");
    const int rows = readEveryRow(s);
    sqlite3_finalize(s);
    return rows;
}

double heapMb()
{
    const struct mallinfo2 mi = mallinfo2();
    return double(mi.uordblks + mi.hblkhd) / (1024 * 1024);
}

void BM_OpenFrontDeskPicker(benchmark::State &state)
{
    openShop(int(state.range(0)));
    sqlite3 *floorDb = openFloorDatabase(MainDb().path());
    FormFlag = QStringLiteral("100001");
    EditFlag = QStringLiteral("100001");
    double project = 0, floor = 0, held = 0;
    for (auto _ : state) {
        state.PauseTiming();
        malloc_trim(0);
        const double heap = heapMb();
        state.ResumeTiming();
        QElapsedTimer t;
        t.start();
        {
            TF_Qtxs_Add2 picker;
            picker.FormActivate();
            QAbstractItemModel *shown = picker.allGoods()->view()->model();
            benchmark::DoNotOptimize(shown->data(shown->index(0, 1)));
            project += t.nsecsElapsed() / 1e6;
            state.PauseTiming();
            picker.allGoods()->model()->completeIndex();
            held = std::max(held, heapMb() - heap);
            state.ResumeTiming();
        }
        t.restart();
        benchmark::DoNotOptimize(floorFirstPage(floorDb));
        floor += t.nsecsElapsed() / 1e6;
    }
    sqlite3_close(floorDb);
    const double n = double(state.iterations());
    state.counters["project_ms"] = project / n;
    state.counters["floor_ms"] = floor / n;
    state.counters["ratio"] = project / floor;
    state.counters["held_mb"] = held;
}
BENCHMARK(BM_OpenFrontDeskPicker)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    home = &dir;
    AppHome::setDir(dir.path());
    QDir().mkpath(dir.path() + QStringLiteral("/data"));
    qputenv("STORLANE_SETTINGS", (dir.path() + QStringLiteral("/storlane.ini")).toUtf8());
    Messages::setResponder([](const Messages::Shown &) { return Messages::Yes; });
    CurAdminSn = QStringLiteral("100001");
    CurAdminName = QStringLiteral("admin");
    CurRoleSn = QStringLiteral("100001");

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    dm.reset();
    return 0;
}
