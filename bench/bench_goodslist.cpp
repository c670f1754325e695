// The goods list "商品信息管理" over 100,000 goods in 100 categories: opening the window (tree
// and list), one typed search filtering the loaded rows, and one header click sorting in the
// database. Runs offscreen.
#include "common/Session.h"
#include "common/SystemParams.h"
#include "database/DataModule.h"
#include "database/Schema.h"
#include "frame/ListWindow.h"
#include "masterdata/TF_Spxxgl.h"
#include "platform/AppHome.h"
#include "platform/Messages.h"

#include <QApplication>
#include <QDate>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int GoodsCount = 100000;
constexpr int Categories = 100;
TF_Spxxgl *window = nullptr;

void makeGoods(Database &db)
{
    Transaction tx(db);
    // Categories "1001" .. under the root with keys 3.., skipping nothing (keys stay below the prefix clash).
    db.exec(QStringLiteral("with recursive n(i) as (select 0 union all select i + 1 from n where i < ?) "
                           "insert into jxc_goodsclass (gc_name, gc_jm, gc_key, gc_pid, gc_cid, gc_sn) "
                           "select '类别' || i, 'LB' || i, 1000 + i, 1, 1000 + i, printf('%04d', 1001 + i) from n"),
            {Categories - 1});
    db.exec(QStringLiteral(
                "with recursive n(i) as (select 0 union all select i + 1 from n where i < ?) "
                "insert into jxc_goods (g_sn, g_name, g_jm, g_jj, g_sj, g_lsj, g_zdkc, g_kc, g_zhxs, dw_name, "
                "dw_name2, gg_name, color_name, g_sptm, g_jy, g_gdcbj, g_tc, gc_cid, gc_sn, g_sccs, g_bz) "
                "select printf('%08d', 10000001 + i), '商品' || i || '号', 'SP' || i, 10 + (i % 13), "
                "15 + (i % 17), 0, 5, i % 97, 1, '件', '件', (i % 50) || 'ml', '色' || (i % 9), "
                "printf('69%011d', i), 0, 0, 0, 1000 + (i % ?), printf('%04d', 1001 + (i % ?)), '厂家', '' from n"),
            {GoodsCount - 1, Categories, Categories});
    tx.commit();
}

void BM_OpenList(benchmark::State &state)
{
    for (auto _ : state)
        window->FormActivate();
    state.counters["rows"] = window->grid()->query()->recordCount();
}
BENCHMARK(BM_OpenList)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_TypedSearch(benchmark::State &state)
{
    window->FormActivate();
    int n = 0;
    for (auto _ : state) {
        // One key more in the search box: the grid filters the loaded rows and the footer follows.
        window->tkey->setText(n++ % 2 ? QStringLiteral("商品9999") : QStringLiteral("商品1234"));
        benchmark::DoNotOptimize(window->grid()->visibleRowCount());
    }
    window->tkey->clear();
}
BENCHMARK(BM_TypedSearch)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_HeaderSort(benchmark::State &state)
{
    window->FormActivate();
    QTableView *view = window->grid()->view();
    const int column = 1; // 商品名称
    for (auto _ : state) {
        // A header click: ascending, then descending, in the database.
        emit view->horizontalHeader()->sectionClicked(column);
        benchmark::DoNotOptimize(window->grid()->query()->recordCount());
    }
}
BENCHMARK(BM_HeaderSort)->Unit(benchmark::kMillisecond)->Iterations(4);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir home;
    AppHome::setDir(home.path());
    qputenv("STORLANE_SETTINGS", (home.path() + QStringLiteral("/storlane.ini")).toUtf8());
    Messages::setResponder([](const Messages::Shown &) { return Messages::Yes; });
    {
        auto db = Database::open(home.path() + QStringLiteral("/data/jxc.mdb"), true);
        CreateAllTables(*db);
        makeGoods(*db);
    }
    TF_DataModule dm;
    dm.DataModuleCreate();
    CurAdminSn = QStringLiteral("100001");
    CurAdminName = QStringLiteral("admin");
    CurRoleSn = QStringLiteral("100001");
    LoadSystemParams(MainDb(), QDate::currentDate());
    TF_Spxxgl w;
    w.resize(1280, 720);
    w.show();
    window = &w;

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    window = nullptr;
    return 0;
}
