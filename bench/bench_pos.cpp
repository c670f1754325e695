// The checkout with 100,000 goods in stock: a scanned barcode reaching the cart (search, the
// priced line written, the cart read again, the totals) and a search by part of a name, code,
// pinyin or barcode.
#include "BenchSettings.h"
#include "database/Database.h"
#include "database/Schema.h"
#include "pos/PosSale.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int GoodsCount = 100000;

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
                     "insert into jxc_goods (g_sn, g_name, g_jm, g_sptm, gg_name, dw_name, g_sj, g_lsj, g_jj, g_pjjj, "
                     "g_kc, g_jy) select printf('%08d', 10000000 + i), '商品名称' || i || '号', 'SPMC' || i, "
                     "printf('69%011d', i), '规格' || (i % 50), '件', 10 + i % 90, 10 + i % 90, 5, 5, 100, 0 from n"),
                 {GoodsCount});
        db->exec(QStringLiteral("insert into jxc_kcsp (g_sn, ck_sn, kc_sl, kc_zsl, kc_cbj, kc_xssl) "
                                "select g_sn, '100001', 100, 100, 5, 0 from jxc_goods where g_sn <> '00000000'"));
        tx.commit();
    }
};

Shop &shop()
{
    static Shop s;
    return s;
}

pos::Sale sale()
{
    return {.saleNo = QStringLiteral("XS26121610001"),
            .warehouseSn = QStringLiteral("100001"),
            .memberSn = QStringLiteral("100001"),
            .levelSn = QStringLiteral("100001"),
            .levelRate = QStringLiteral("1")};
}

void BM_ScanToCart(benchmark::State &state)
{
    Database &db = *shop().db;
    pos::Sale s = sale();
    int i = 0;
    for (auto _ : state) {
        const QString barcode = QString::asprintf("69%011d", 1 + (i++ * 7919) % GoodsCount);
        const Rows found = pos::searchGoods(db, s.warehouseSn, barcode);
        if (found.size() == 1)
            pos::addGoods(db, s, found[0].text(QStringLiteral("g_sn")));
        benchmark::DoNotOptimize(pos::cart(db, s)); // the grid's query opened again
        benchmark::DoNotOptimize(pos::refreshTotals(db, s));
        if (i % 20 == 0) {
            state.PauseTiming();
            pos::deleteCart(db, s); // a cart of at most 20 lines, as at a till
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_ScanToCart)->Unit(benchmark::kMillisecond);

void BM_SearchGoods(benchmark::State &state)
{
    Database &db = *shop().db;
    const QStringList texts = {QStringLiteral("商品名称4711号"), QStringLiteral("SPMC9999"), QStringLiteral("1009876"),
                               QStringLiteral("6900000012345")};
    int i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(pos::searchGoods(db, QStringLiteral("100001"), texts.at(i++ % texts.size())));
}
BENCHMARK(BM_SearchGoods)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    useBenchSettings();
    AllowNegativeStock = QStringLiteral("False");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
