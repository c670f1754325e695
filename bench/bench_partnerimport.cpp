// The supplier import: n sheet rows (name, contact, telephone, type, region) into a shop that
// holds n suppliers already, at 10^4 and 10^5 rows. Every row is checked for its name and
// written with the next supplier code; types and regions are created once. The floor does the
// same checks and inserts row by row on the SQLite C API, on a copy of the same database, in
// one transaction.
#include "common/Session.h"
#include "database/Database.h"
#include "database/Schema.h"
#include "masterdata/PartnerImport.h"

#include "bench/BenchFloor.h"
#include "bench/BenchSettings.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

void makeShop(const QString &path, int existing)
{
    auto db = Database::open(path, true);
    CreateAllTables(*db);
    Transaction tx(*db);
    db->exec(QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 from n where i < ?) "
                            "insert into jxc_ghsxx (ghs_sn, ghs_name, ghs_jm, ghs_default, ghs_forbid, ghs_lwje) "
                            "select 200000 + i, '已有供货商' || i, 'YYGHS', 0, 0, 0 from n"),
             {existing});
    tx.commit();
}

workbook::Sheet sheetOf(int rows)
{
    workbook::Sheet sheet;
    sheet.rows << QStringList{"供货商名称", "联系人", "联系电话", "供货商类型", "所属地区"};
    for (int i = 0; i < rows; ++i)
        sheet.rows << QStringList{QStringLiteral("导入供货商%1").arg(i), QStringLiteral("王五"),
                                  QStringLiteral("0571-%1").arg(i), QStringLiteral("D级供货商"),
                                  QStringLiteral("华南")};
    return sheet;
}

// The floor's milliseconds: the name is free, the row with the next code, the type and the
// region are listed.
double floorImport(const QString &path, const workbook::Sheet &sheet)
{
    sqlite3 *db = openFloorDatabase(path);
    QElapsedTimer t;
    t.start();
    sqlite3_exec(db, "begin immediate", nullptr, nullptr, nullptr);
    auto prepare = [db](const char *sql) { return prepareFloor(db, sql); };
    sqlite3_stmt *top = prepare("select ghs_sn from jxc_ghsxx where ghs_sn is not null and ghs_sn <> '' "
                                "order by length(ghs_sn) desc, ghs_sn desc limit 1");
    sqlite3_stmt *named = prepare("select id from jxc_ghsxx where ghs_name = ? limit 1");
    sqlite3_stmt *type = prepare("select id from jxc_ghstype where gt_name = ? limit 1");
    sqlite3_stmt *zone = prepare("select id from jxc_zone where z_name = ? limit 1");
    sqlite3_stmt *insert =
        prepare("insert into jxc_ghsxx (ghs_sn, ghs_name, ghs_lxr, ghs_tele, gt_name, z_name, ghs_jm, ghs_default, "
                "ghs_forbid, ghs_lwje, ck_sn, ck_name) values (?, ?, ?, ?, ?, ?, 'DRGHS', 0, 0, 0, '-1', '所有仓库')");
    sqlite3_step(top);
    qint64 next = sqlite3_column_int64(top, 0) + 1;
    sqlite3_reset(top);
    for (int i = 1; i < sheet.rows.size(); ++i) {
        const QStringList &r = sheet.rows.at(i);
        const QByteArray name = r.at(0).toUtf8(), typeName = r.at(3).toUtf8(), zoneName = r.at(4).toUtf8();
        bindText(named, 1, name);
        if (stepOnce(named))
            continue;
        bindText(insert, 1, QByteArray::number(next++));
        bindText(insert, 2, name);
        bindText(insert, 3, r.at(1).toUtf8());
        bindText(insert, 4, r.at(2).toUtf8());
        bindText(insert, 5, typeName);
        bindText(insert, 6, zoneName);
        stepOnce(insert);
        bindText(type, 1, typeName);
        stepOnce(type);
        bindText(zone, 1, zoneName);
        stepOnce(zone);
    }
    for (sqlite3_stmt *s : {top, named, type, zone, insert})
        sqlite3_finalize(s);
    sqlite3_exec(db, "commit", nullptr, nullptr, nullptr);
    const double ms = t.nsecsElapsed() / 1e6;
    sqlite3_close(db);
    return ms;
}

// Argument: the rows of the sheet, and the suppliers the shop holds before.
void BM_ImportSuppliers(benchmark::State &state)
{
    useBenchSettings();
    const int rows = int(state.range(0));
    double project = 0, floor = 0;
    int imported = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        const QString file = dir.path() + QStringLiteral("/jxc.mdb");
        makeShop(file, rows);
        const QString floorFile = dir.path() + QStringLiteral("/floor.mdb");
        QFile::copy(file, floorFile);
        const workbook::Sheet sheet = sheetOf(rows);
        floor += floorImport(floorFile, sheet);
        auto db = Database::open(file, false);
        const auto columns =
            sheetimport::mappedColumns(sheetimport::mapCaptions(*db, sheet.rows.first(), QStringLiteral("jxc_ghsxx")));
        auto staged = partnerimport::stage(*db, partnerimport::Target::Suppliers, sheet, columns, true);
        state.ResumeTiming();
        QElapsedTimer t;
        t.start();
        imported = partnerimport::run(*db, partnerimport::Target::Suppliers, sheet, columns, staged).imported;
        project += t.nsecsElapsed() / 1e6;
    }
    const double n = double(state.iterations());
    state.counters["imported"] = imported;
    state.counters["project_ms"] = project / n;
    state.counters["floor_ms"] = floor / n;
    state.counters["us_per_row"] = 1000 * project / n / rows;
    state.counters["ratio"] = project / floor;
}
BENCHMARK(BM_ImportSuppliers)->Arg(10000)->Arg(100000)->Unit(benchmark::kSecond)->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
