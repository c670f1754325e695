// The goods import: 10,000 sheet rows with opening stock into a database that holds 10,000
// goods with stock rows already. Every row writes its goods, stock row, opening ledger row
// and refreshes the month's stock snapshot of the warehouse.
#include "common/Session.h"
#include "common/SystemParams.h"
#include "database/DataModule.h"
#include "database/Schema.h"
#include "masterdata/GoodsData.h"
#include "masterdata/GoodsImport.h"
#include "platform/AppHome.h"
#include "platform/Messages.h"

#include <QCoreApplication>
#include <QDate>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int Existing = 10000;
constexpr int Rows = 10000;

void BM_ImportGoods(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir home;
        AppHome::setDir(home.path());
        {
            auto db = Database::open(home.path() + QStringLiteral("/data/jxc.mdb"), true);
            CreateAllTables(*db);
            Transaction tx(*db);
            db->exec(
                QStringLiteral(
                    "with recursive n(i) as (select 0 union all select i + 1 from n where i < ?) "
                    "insert into jxc_goods (g_sn, g_name, g_jm, dw_name, g_kc, g_jj, g_zhxs, gc_sn, gc_cid, g_jy) "
                    "select printf('%08d', 20000001 + i), '已有商品' || i, 'YY', '件', 10, 2, 1, '1000', 2, 0 from n"),
                {Existing - 1});
            db->exec(QStringLiteral("insert into jxc_kcsp (g_sn, ck_sn, kc_sl, kc_zsl, kc_cbj, kc_xssl) "
                                    "select g_sn, '100001', 10, 10, 2, 0 from jxc_goods where g_sn <> '00000000'"));
            tx.commit();
        }
        TF_DataModule dm;
        dm.DataModuleCreate();
        CurAdminName = QStringLiteral("admin");
        LoadSystemParams(MainDb(), QDate::currentDate());
        const auto cls = goods::createCategory(MainDb(), goods::RootClassKey);

        workbook::Sheet sheet;
        sheet.rows << QStringList{"商品名称", "单位", "规格型号", "期初库存", "预设进价", "预设售价"};
        for (int i = 0; i < Rows; ++i)
            sheet.rows << QStringList{QStringLiteral("导入商品%1").arg(i), QStringLiteral("件"),
                                      QStringLiteral("%1ml").arg(i % 20),  QString::number(1 + i % 50),
                                      QString::number(2 + i % 7),          QString::number(5 + i % 9)};
        const auto mapping = sheetimport::mapCaptions(MainDb(), sheet.rows.first(), QStringLiteral("jxc_goods"));
        const auto columns = sheetimport::mappedColumns(mapping);
        goodsimport::Options o;
        o.classSn = MainDb().text(QStringLiteral("select gc_sn from jxc_goodsclass where gc_key = ?"), {cls.key});
        o.classCid = cls.key;
        o.warehouseSn = QStringLiteral("100001");
        o.warehouseName = MainDb().text(QStringLiteral("select ck_name from jxc_ckxx where ck_sn = '100001'"));
        auto staged = goodsimport::stage(MainDb(), sheet, columns, o, true);
        state.ResumeTiming();

        const auto result = goodsimport::run(MainDb(), sheet, columns, staged, o);

        state.PauseTiming();
        state.counters["imported"] = result.imported;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ImportGoods)->Unit(benchmark::kSecond)->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    Messages::setResponder([](const Messages::Shown &) { return Messages::Yes; });
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
