// The goods picker's list with 100,000 goods: opening it (the first page of 400 rows),
// reading its search index (done by a worker while the window opens), one typed key.
#include "database/Database.h"
#include "database/Schema.h"
#include "frame/GoodsList.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int GoodsCount = 100000;

// The receipt picker's plain list (all goods, by purchase count then code).
const QString listSql =
    QStringLiteral("select g.*, g.g_kc as kc_sl from jxc_goods g where g.g_jy = 0 and g.g_sn <> '00000000' "
                   "order by g.g_cgpl desc, g.g_sn");

struct Shop {
    QTemporaryDir dir;
    std::unique_ptr<Database> db;
    Shop()
    {
        db = Database::open(dir.path() + QStringLiteral("/jxc.mdb"), true);
        CreateAllTables(*db);
        Transaction tx(*db);
        db->exec(QStringLiteral(
                     "with recursive n(i) as (select 1 union all select i + 1 from n where i < ?) "
                     "insert into jxc_goods (g_sn, g_name, g_jm, g_sptm, gg_name, color_name, dw_name, g_jj, g_kc, "
                     "g_cgpl, g_jy) select printf('%08d', 10000000 + i), '商品名称' || i || '号', 'SPMC' || i, "
                     "printf('69%011d', i), '规格' || (i % 50), '颜色' || (i % 20), '件', 1, 0, i % 7, 0 from n"),
                 {GoodsCount});
        tx.commit();
    }
};

Shop &shop()
{
    static Shop s;
    return s;
}

void setUpList(GoodsListModel &m)
{
    m.setColumns({{QStringLiteral("g_sn"), QStringLiteral("商品编号")},
                  {QStringLiteral("g_name"), QStringLiteral("商品名称")},
                  {QStringLiteral("g_jj"), QStringLiteral("参考进价"), 2},
                  {QStringLiteral("kc_sl"), QStringLiteral("库存数"), 2}});
    m.setSearchFields({QStringLiteral("g_name"), QStringLiteral("g_jm"), QStringLiteral("g_sn"),
                       QStringLiteral("g_sptm"), QStringLiteral("gg_name"), QStringLiteral("color_name")});
}

void BM_OpenPicker(benchmark::State &state)
{
    GoodsListModel m(*shop().db);
    setUpList(m);
    for (auto _ : state) {
        m.setQuery(listSql, {});
        benchmark::DoNotOptimize(m.rowCount());
        state.PauseTiming();
        m.completeIndex(); // the worker of this opening ends before the next one
        state.ResumeTiming();
    }
    state.counters["shown"] = m.rowCount();
    state.counters["total"] = m.totalCount();
}
BENCHMARK(BM_OpenPicker)->Unit(benchmark::kMillisecond);

void BM_BuildSearchIndex(benchmark::State &state)
{
    GoodsListModel m(*shop().db);
    setUpList(m);
    for (auto _ : state) {
        m.setQuery(listSql, {});
        m.completeIndex();
    }
}
BENCHMARK(BM_BuildSearchIndex)->Unit(benchmark::kMillisecond)->Iterations(3);

// One keystroke's filter: typing "12345" key by key, then keys that start afresh.
void BM_FilterKeystroke(benchmark::State &state)
{
    GoodsListModel m(*shop().db);
    setUpList(m);
    m.setQuery(listSql, {});
    m.completeIndex();
    const QStringList keys = {QStringLiteral("1"),      QStringLiteral("12"),    QStringLiteral("123"),
                              QStringLiteral("1234"),   QStringLiteral("12345"), QStringLiteral("商品"),
                              QStringLiteral("spmc99"), QStringLiteral("颜色7")};
    int i = 0;
    for (auto _ : state) {
        m.setFilter(keys.at(i++ % keys.size()));
        benchmark::DoNotOptimize(m.rowCount());
    }
}
BENCHMARK(BM_FilterKeystroke)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
