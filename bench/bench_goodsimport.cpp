// The goods import: n sheet rows with opening stock into a shop that holds n goods with stock
// rows already, at 10^4 and 10^5 rows. Every row writes its goods, stock row and opening
// ledger row; the month's stock snapshot of the warehouse is brought up to date once. The
// floor does the same checks and inserts row by row on the SQLite C API, on a copy of the
// same database, in one transaction: the code is free, the unit and size are listed, then
// the goods, its stock row and its opening ledger row.
#include "common/Session.h"
#include "common/SystemParams.h"
#include "database/DataModule.h"
#include "database/Schema.h"
#include "masterdata/GoodsData.h"
#include "masterdata/GoodsImport.h"
#include "platform/AppHome.h"
#include "platform/Messages.h"

#include "bench/BenchFloor.h"

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

// Goods codes start at 20000001, clear of the floor's 30000001 onwards. The generator yields its
// first row before testing the bound, so existing has to be at least 1.
void makeShop(const QString &path, int existing)
{
    auto db = Database::open(path, true);
    CreateAllTables(*db);
    Transaction tx(*db);
    db->exec(QStringLiteral(
                 "with recursive n(i) as (select 0 union all select i + 1 from n where i < ?) "
                 "insert into jxc_goods (g_sn, g_name, g_jm, dw_name, g_kc, g_jj, g_zhxs, gc_sn, gc_cid, g_jy) "
                 "select printf('%08d', 20000001 + i), '已有商品' || i, 'YY', '件', 10, 2, 1, '1000', 2, 0 from n"),
             {existing - 1});
    // The goods row with code 00000000 gets no stock row.
    db->exec(QStringLiteral("insert into jxc_kcsp (g_sn, ck_sn, kc_sl, kc_zsl, kc_cbj, kc_xssl) "
                            "select g_sn, '100001', 10, 10, 2, 0 from jxc_goods where g_sn <> '00000000'"));
    tx.commit();
}

// The first row holds the captions by which the columns are mapped. The remainders give repeating
// values: i = 60 has size 0ml, stock 11, purchase price 6 and sale price 11. Only twenty different
// sizes occur.
workbook::Sheet sheetOf(int rows)
{
    workbook::Sheet sheet;
    sheet.rows << QStringList{"商品名称", "单位", "规格型号", "期初库存", "预设进价", "预设售价"};
    for (int i = 0; i < rows; ++i)
        sheet.rows << QStringList{QStringLiteral("导入商品%1").arg(i), QStringLiteral("件"),
                                  QStringLiteral("%1ml").arg(i % 20),  QString::number(1 + i % 50),
                                  QString::number(2 + i % 7),          QString::number(5 + i % 9)};
    return sheet;
}

// The floor's milliseconds for the sheet's rows into category 3 (codes 30000001 on).
double floorImport(const QString &path, const workbook::Sheet &sheet)
{
    // Opened before the clock starts, and closed after it is read, so the figure covers preparing,
    // the rows and the commit.
    sqlite3 *db = openFloorDatabase(path);
    QElapsedTimer t;
    t.start();
    sqlite3_exec(db, "begin immediate", nullptr, nullptr, nullptr);
    auto prepare = [db](const char *sql) { return prepareFloor(db, sql); };
    sqlite3_stmt *taken = prepare("select 1 from jxc_goods where g_sn = ? limit 1");
    sqlite3_stmt *unit = prepare("select id from jxc_dw where dw_name = ? limit 1");
    sqlite3_stmt *size = prepare("select id from jxc_ggxh where gg_name = ? limit 1");
    sqlite3_stmt *addSize = prepare("insert into jxc_ggxh (gg_sn, gg_name) values (?, ?)");
    // Eleven values are bound and the rest are constants, among them g_jm, category 3 and its code
    // 1001. The bind numbers in the loop follow the order of the question marks, not of the
    // columns.
    sqlite3_stmt *goods = prepare(
        "insert into jxc_goods (g_sn, g_name, g_jm, dw_name, dw_name2, g_zhxs, g_jj, g_scjj, g_cbj, g_pjjj, g_sj, "
        "g_lsj, g_kc, gg_name, gc_cid, gc_sn, g_dzll, g_tjsp, g_tjqx, g_iszp, g_dxdz, g_tssp, g_jy, g_gdcbj, g_hyrdz, "
        "g_hyj, g_tj, g_zpjf, g_tc, g_tsjf, g_cgpl, g_xspl, g_tclb) values (?, ?, 'DRSP', ?, ?, 1, ?, ?, ?, ?, ?, 0, "
        "?, ?, 3, '1001', 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0)");
    sqlite3_stmt *stock = prepare("insert into jxc_kcsp (g_sn, ck_sn, kc_sl, kc_cbj, kc_xssl, kc_zsl) "
                                  "values (?, '100001', ?, ?, 0, ?)");
    sqlite3_stmt *ledger = prepare(
        "insert into jxc_goodslist (gl_flag, gl_djh, gl_kdrq, g_sn, g_name, g_jm, dw_name, gl_dj, gl_sl, gl_dzl, "
        "gl_zje, gl_je, gl_taxdj, gl_sysl, gl_pjjj, gl_kc, gl_kczje, gl_checker, gl_chkrq, ghs_name, gg_name, ck_sn, "
        "ck_name, a_name) values ('qc', '', '2021-01-01', ?, ?, 'DRSP', ?, ?, ?, 1, ?, ?, ?, ?, ?, ?, ?, 'admin', "
        "'2026-01-01', '期初建账', ?, '100001', '仓库', 'admin')");
    int sizes = 0;
    // Row 0 holds the captions, so the first goods row gets code 30000001.
    for (int i = 1; i < sheet.rows.size(); ++i) {
        const QStringList &r = sheet.rows.at(i);
        const QByteArray code = QByteArray::number(30000000 + i), name = r.at(0).toUtf8(), unitName = r.at(1).toUtf8(),
                         sizeName = r.at(2).toUtf8();
        const double qty = r.at(3).toDouble(), price = r.at(4).toDouble(), sale = r.at(5).toDouble();
        bindText(taken, 1, code);
        // A code already in use skips the whole row before anything is written for it.
        if (stepOnce(taken))
            continue;
        bindText(unit, 1, unitName);
        // The result is not used: the lookup is there for its cost, and no unit is added.
        stepOnce(unit);
        bindText(size, 1, sizeName);
        // A size is added only when first met, with codes from 100001 on. Later rows find it
        // through the same transaction, so this sheet causes at most twenty inserts.
        if (!stepOnce(size)) {
            bindText(addSize, 1, QByteArray::number(100001 + sizes++));
            bindText(addSize, 2, sizeName);
            stepOnce(addSize);
        }
        bindText(goods, 1, code);
        bindText(goods, 2, name);
        bindText(goods, 3, unitName);
        bindText(goods, 4, unitName);
        // The one purchase price fills g_jj, g_scjj, g_cbj and g_pjjj.
        for (int c = 5; c <= 8; ++c)
            sqlite3_bind_double(goods, c, price);
        sqlite3_bind_double(goods, 9, sale);
        sqlite3_bind_double(goods, 10, qty);
        bindText(goods, 11, sizeName);
        stepOnce(goods);
        bindText(stock, 1, code);
        sqlite3_bind_double(stock, 2, qty);
        sqlite3_bind_double(stock, 3, price);
        // The same quantity goes to kc_zsl as to kc_sl; kc_xssl starts at 0.
        sqlite3_bind_double(stock, 4, qty);
        stepOnce(stock);
        bindText(ledger, 1, code);
        bindText(ledger, 2, name);
        bindText(ledger, 3, unitName);
        sqlite3_bind_double(ledger, 4, price);
        sqlite3_bind_double(ledger, 5, qty);
        // The opening row's amounts and its closing stock value are all price times quantity: 6 *
        // 11 = 66 for the sheet row with i = 60. Stock after the row equals its own quantity, as
        // nothing precedes it.
        sqlite3_bind_double(ledger, 6, price * qty);
        sqlite3_bind_double(ledger, 7, price * qty);
        sqlite3_bind_double(ledger, 8, price);
        sqlite3_bind_double(ledger, 9, qty);
        sqlite3_bind_double(ledger, 10, price);
        sqlite3_bind_double(ledger, 11, qty);
        sqlite3_bind_double(ledger, 12, price * qty);
        bindText(ledger, 13, sizeName);
        stepOnce(ledger);
    }
    // Every statement has to be finalized before sqlite3_close can succeed.
    for (sqlite3_stmt *s : {taken, unit, size, addSize, goods, stock, ledger})
        sqlite3_finalize(s);
    sqlite3_exec(db, "commit", nullptr, nullptr, nullptr);
    const double ms = t.nsecsElapsed() / 1e6;
    sqlite3_close(db);
    return ms;
}

// Argument: the rows of the sheet, and the goods the shop holds before.
void BM_ImportGoods(benchmark::State &state)
{
    // One argument sets both sizes, so the shop grows along with the sheet.
    const int rows = int(state.range(0));
    double project = 0, floor = 0;
    int imported = 0;
    for (auto _ : state) {
        // Making the shop, the floor run and the staging all stay outside the library's time.
        state.PauseTiming();
        QTemporaryDir home;
        AppHome::setDir(home.path());
        const QString file = home.path() + QStringLiteral("/data/jxc.mdb");
        makeShop(file, rows);
        const QString floorFile = home.path() + QStringLiteral("/floor.mdb");
        // Copied after makeShop has let go of its connection and before either import, so both
        // start from the same content.
        QFile::copy(file, floorFile);
        const workbook::Sheet sheet = sheetOf(rows);
        floor += floorImport(floorFile, sheet);

        // Created after the temporary directory in each iteration, and so destroyed before the
        // directory is removed.
        TF_DataModule dm;
        dm.DataModuleCreate();
        CurAdminName = QStringLiteral("admin");
        LoadSystemParams(MainDb(), QDate::currentDate());
        // The new category's key serves as classCid and also finds its code for classSn.
        const auto cls = goods::createCategory(MainDb(), goods::RootClassKey);
        const auto mapping = sheetimport::mapCaptions(MainDb(), sheet.rows.first(), QStringLiteral("jxc_goods"));
        const auto columns = sheetimport::mappedColumns(mapping);
        goodsimport::Options o;
        o.classSn = MainDb().text(QStringLiteral("select gc_sn from jxc_goodsclass where gc_key = ?"), {cls.key});
        o.classCid = cls.key;
        o.warehouseSn = QStringLiteral("100001");
        o.warehouseName = MainDb().text(QStringLiteral("select ck_name from jxc_ckxx where ck_sn = '100001'"));
        // Staging is done before the clock starts, so project_ms covers only the run that writes
        // the staged rows.
        auto staged = goodsimport::stage(MainDb(), sheet, columns, o, true);
        state.ResumeTiming();

        QElapsedTimer t;
        t.start();
        imported = goodsimport::run(MainDb(), sheet, columns, staged, o).imported;
        project += t.nsecsElapsed() / 1e6;
    }
    const double n = double(state.iterations());
    state.counters["imported"] = imported;
    state.counters["project_ms"] = project / n;
    state.counters["floor_ms"] = floor / n;
    // Milliseconds become microseconds per sheet row: 500 ms for 10,000 rows gives 50.
    state.counters["us_per_row"] = 1000 * project / n / rows;
    state.counters["ratio"] = project / floor;
}
// Each size runs once, so the averages are single measurements.
BENCHMARK(BM_ImportGoods)->Arg(10000)->Arg(100000)->Unit(benchmark::kSecond)->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Answers Yes to every message, so the import does not wait for a user.
    Messages::setResponder([](const Messages::Shown &) { return Messages::Yes; });
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
