// The sales statistics over a ledger of 10^6 rows on disk (1,000 goods each sold or bought
// once a day from 2022-01-01, so one month holds about 30,000 rows; 1,000 suppliers, one per
// goods): the detail with a goods text, the goods and the category summaries of a month and
// of a year, the supplier page of a month and of a year, and the single-goods analysis over
// 100,000 document lines; SPXSTJ_GOODS=100 makes it a ledger of 10^5 rows. The detail's floor, in the same program on the bare SQLite C API on
// the same file: its statement, which reads the period's rows by the ledger's date index in the
// order shown and each row's other part by id, with every column's text read as a list shows it.
// The summaries' floor: the period's sales and returns read once by that index with each row's
// other part by id (with a goods text, only those whose code, pinyin code, name or model holds
// it), summed per goods code without regard to letter case in memory; the sums of goods that
// exist are listed, or summed again per category.
#include "BenchFloor.h"
#include "BenchSettings.h"

#include "database/DataModule.h"
#include "database/Schema.h"
#include "platform/AppHome.h"
#include "statistics/SalesStatistics.h"

#include <QApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QHash>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// An unset, zero, negative or non-numeric variable falls back to 1,000 goods. The ledger has Goods
// * Days rows, so 100 gives 100,200.
const int Goods = qEnvironmentVariableIntValue("SPXSTJ_GOODS") > 0 ? qEnvironmentVariableIntValue("SPXSTJ_GOODS") : 1000;
constexpr int Days = 1002; // 1,002,000 rows up to 2024-09-28

// Fills the whole ledger in one transaction. The rows of its two parts come from the same
// generator text and the same parameters, so a row's id means the same goods, day and kind in
// both; a change to the generator must reach both inserts, or the join by id pairs unrelated
// figures.
void makeLedger(Database &db)
{
    Transaction tx(db);
    db.exec(QStringLiteral("with recursive n(i) as (select 0 union all select i + 1 from n where i < ?) "
                           "insert into jxc_goods (g_sn, g_name, g_jm, gc_sn, dw_name, gg_name, color_name, g_pjjj, "
                           "ghs_sn) select printf('%08d', 10000001 + i), '商品' || i, 'SP' || i, '10' || (i % 10), "
                           "'件', '', '', 10, printf('%06d', 300000 + i) from n"),
            {Goods - 1});
    db.exec(QStringLiteral("with recursive n(i) as (select 0 union all select i + 1 from n where i < ?) "
                           "insert into jxc_ghsxx (ghs_sn, ghs_name, ghs_jm, z_name, gt_name) select "
                           "printf('%06d', 300000 + i), '供货商' || i, 'GHS' || i, '地区' || (i % 5), '类型' || (i % 3) "
                           "from n"),
            {Goods - 1});
    db.exec(QStringLiteral("with recursive n(i) as (select 0 union all select i + 1 from n where i < 9) "
                           "insert into jxc_goodsclass (gc_sn, gc_name, gc_key, gc_pid) select '10' || i, '类别' || i, "
                           "100 + i, 1 from n"));
    // Row i is goods i % Goods on day i / Goods. Day plus goods, modulo 10, picks the kind: 0 and
    // 1 a purchase, 2 a return, the rest a sale. With 1,000 goods, i = 2003 gives id 2004, goods
    // 3, 2022-01-03 and (2 + 3) % 10 = 5, a sale of 1 + 2003 % 5 = 4 pieces at 10 + 3 % 7 = 13.
    const QString rows = QStringLiteral(
        "with recursive n(i) as (select 0 union all select i + 1 from n where i < ?), "
        "s as (select i + 1 id, i % ? g, date('2022-01-01', '+' || (i / ?) || ' days') d, "
        "case (i / ? + i % ?) % 10 when 0 then 'cj' when 1 then 'cj' when 2 then 'xt' else 'xs' end f, "
        "1 + i % 5 q, 10 + (i % ?) % 7 p, i from n)");
    // In the order of the question marks: the last i, then the number of goods five times. The
    // insert texts appended below have no parameters of their own, so one list serves both.
    const Params sizes{Goods * Days - 1, Goods, Goods, Goods, Goods, Goods};
    // The cost total is negative for a return and 0 for a purchase. A purchase names a supplier
    // that moves on by one every 90,000 rows, so goods 0 is bought from 300000 at first and from
    // 300002 at i = 180000; sales and returns carry a customer code from 200000 up instead.
    db.exec(rows
                + QStringLiteral(
                    " insert into jxc_goodslist_data (id, g_name, g_jm, dw_name, gl_cbj, gl_zcb, "
                    "gl_tax, gl_taxdj, gl_taxje, ck_name, u_name, gg_name, color_name, ghs_sn, ghs_name, "
                    "gl_chkrq, gl_checker, gl_note, gl_bz) "
                    "select id, '商品' || g, 'SP' || g, '件', case when f = 'cj' then 0 else 8 end, "
                    "case f when 'xs' then q * 8 when 'xt' then -q * 8 else 0 end, 0, p, 0, '主仓库', "
                    "'小王', '', '', case when f = 'cj' then printf('%06d', 300000 + (g + i / 90000) % 1000) "
                    "else printf('%06d', 200000 + i % 5000) end, '客户' || (i % 5000), d, 'admin', '', '' from s"),
            sizes);
    // Returns are stored with negative quantity, amount and profit, so plain sums over sales and
    // returns give net figures. The sale of i = 2003 becomes document XS22010310004 with amount 52
    // and profit 4 * (13 - 8) = 20.
    db.exec(rows
                + QStringLiteral(
                    " insert into jxc_goodslist_run (id, g_sn, ck_sn, gl_kdrq, gl_flag, gl_djh, gl_sl, gl_je, gl_dj, "
                    "gl_sqsl, gl_sqje, gl_pjjj, gl_kc, gl_kczje, gl_zje, gl_lr, a_name) "
                    "select id, printf('%08d', 10000001 + g), '100001', d, f, "
                    "upper(f) || replace(substr(d, 3), '-', '') || (10001 + g), "
                    "case when f = 'xt' then -q else q end, case when f = 'xt' then -q * p else q * p end, p, "
                    "0, 0, 8, 100, 800, case f when 'xt' then -q * p else q * p end, "
                    "case f when 'xs' then q * (p - 8) when 'xt' then -q * (p - 8) else 0 end, 'admin' from s"),
            sizes);
    // 100,000 saved sale lines of 2024 in 20,000 documents, for the analysis.
    db.exec(QStringLiteral("with recursive n(i) as (select 0 union all select i + 1 from n where i < 19999) "
                           "insert into jxc_lsxsd (gl_djh, kh_sn, ck_sn, ls_xsrq, ls_status, ls_zt) select "
                           "'XS' || (100000 + i), '100001', '100001', date('2024-01-01', '+' || (i % 272) || ' days'), "
                           "1, 'pos' from n"));
    db.exec(QStringLiteral("with recursive n(i) as (select 0 union all select i + 1 from n where i < 99999) "
                           "insert into jxc_lsxssp (gl_djh, g_sn, ls_sl, ls_zje, ls_dj) select 'XS' || (100000 + i / 5), "
                           "printf('%08d', 10000001 + (i * 7) % 1000), 1 + i % 3, (1 + i % 3) * 12, 12 from n"));
    tx.commit();
}

// The bounds are compared as text, so the upper one gets the last second of its day; a bare date
// would sort before any row of that day that also carries a time.
salesstats::SalesFilter period(const char *from, const char *to)
{
    salesstats::SalesFilter f;
    f.from = QLatin1String(from);
    f.to = QLatin1String(to) + QStringLiteral(" 23:59:59");
    return f;
}

// The values travel as the benchmarks' Arg and are cast back in view, so they also appear as 0, 1
// and 2 in the benchmark names.
enum Kind { Detail, Summary, Category };

// Opened in main once the ledger is written and closed after the last benchmark; the floors below
// need it open.
sqlite3 *bare = nullptr;

// The detail's rows read on the bare connection.
int detailFloor(const QString &sql, const Params &params)
{
    // Takes the very statement and parameters that the project side built, so both read the same
    // rows. SQLite numbers parameters from 1, Params from 0.
    sqlite3_stmt *s = prepareFloor(bare, sql.toUtf8().constData());
    for (int i = 0; i < params.size(); ++i)
        bindText(s, i + 1, params.at(i).toString().toUtf8());
    const int rows = readEveryRow(s);
    sqlite3_finalize(s);
    return rows;
}

// A null column reads as empty text. The pointer belongs to SQLite and lasts only until the next
// step or finalize, so callers copy it into a QByteArray at once.
const char *columnText(sqlite3_stmt *s, int c)
{
    const unsigned char *t = sqlite3_column_text(s, c);
    return t ? reinterpret_cast<const char *>(t) : "";
}

// Works in three passes: map each goods code to its category, sum the period's rows per code, then
// drop codes without goods and, if asked, add the rest up per category. Only the number of
// resulting rows is returned, to be set beside the project's count.
int summaryFloor(const salesstats::SalesFilter &f, bool perCategory)
{
    QHash<QByteArray, QByteArray> categoryOf; // goods code, lower-cased
    sqlite3_stmt *g = prepareFloor(bare, "select g_sn, gc_sn from jxc_goods");
    while (sqlite3_step(g) == SQLITE_ROW)
        categoryOf.insert(QByteArray(columnText(g, 0)).toLower(), QByteArray(columnText(g, 1)));
    sqlite3_finalize(g);
    const QByteArray text = f.goodsText.toUtf8().toLower();
    // The loops below rely on this column order: 0 is the code, 1 to 6 are the figures summed, 7
    // to 9 the texts searched besides the code. Purchases are left out by the flag.
    sqlite3_stmt *s = prepareFloor(bare, "select r.g_sn, r.gl_sl, d.gl_zcb, r.gl_zje, r.gl_lr, r.gl_je, d.gl_taxje, "
                                         "d.g_jm, d.g_name, d.gg_name from jxc_goodslist_run r join jxc_goodslist_data "
                                         "d on d.id = r.id where r.gl_flag in ('xs', 'xt') and r.gl_kdrq >= ?1 and "
                                         "r.gl_kdrq <= ?2");
    bindText(s, 1, f.from.toUtf8());
    bindText(s, 2, f.to.toUtf8());
    struct Sums {
        double v[6] = {};
    };
    QHash<QByteArray, Sums> sums;
    while (sqlite3_step(s) == SQLITE_ROW) {
        const QByteArray code = QByteArray(columnText(s, 0)).toLower();
        if (!text.isEmpty()) {
            bool holds = code.contains(text);
            for (int c = 7; c < 10 && !holds; ++c)
                holds = QByteArray(columnText(s, c)).toLower().contains(text);
            if (!holds)
                continue;
        }
        // A code met for the first time gets a new entry, whose six sums start at zero through the
        // member initialiser.
        Sums &sum = sums[code];
        for (int c = 0; c < 6; ++c)
            sum.v[c] += sqlite3_column_double(s, c + 1);
    }
    sqlite3_finalize(s);
    QHash<QByteArray, Sums> categories;
    int listed = 0;
    for (auto it = sums.cbegin(); it != sums.cend(); ++it) {
        const auto goods = categoryOf.constFind(it.key());
        if (goods == categoryOf.cend())
            continue;
        ++listed;
        if (perCategory) {
            Sums &c = categories[goods.value()];
            for (int i = 0; i < 6; ++i)
                c.v[i] += it.value().v[i];
        }
    }
    return perCategory ? int(categories.size()) : listed;
}

// Times building the project's statement and fetching its rows, then runs the matching floor in
// the same iteration, so both sides meet similar conditions.
void view(benchmark::State &state, const salesstats::SalesFilter &f)
{
    int rows = 0, floorRows = 0;
    double ms = 0, floorMs = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        Params params;
        QString sql;
        switch (Kind(state.range(0))) {
        case Detail:
            sql = salesstats::salesDetailSql(f, params);
            break;
        case Summary:
            sql = salesstats::goodsSummarySql(f, salesstats::MarginBase::Total, params);
            break;
        case Category:
            sql = salesstats::categorySummarySql(f, salesstats::MarginBase::Total, params);
            break;
        }
        rows = int(MainDb().query(sql, params).size());
        ms += double(t.nsecsElapsed()) / 1e6;
        // The floor runs while the benchmark clock stands still, so the reported time is the
        // project's alone; the floor's time goes into its own counter.
        state.PauseTiming();
        t.start();
        const Kind kind = Kind(state.range(0));
        floorRows = kind == Detail ? detailFloor(sql, params) : summaryFloor(f, kind == Category);
        floorMs += double(t.nsecsElapsed()) / 1e6;
        state.ResumeTiming();
    }
    state.counters["rows"] = rows;
    state.counters["floor_rows"] = floorRows;
    state.counters["floor_ms"] = floorMs / double(state.iterations());
    // Both totals cover the same iterations, so their quotient needs no averaging.
    state.counters["ratio"] = floorMs > 0 ? ms / floorMs : 0;
}

void BM_MonthWithGoodsText(benchmark::State &state)
{
    salesstats::SalesFilter f = period("2024-03-01", "2024-03-31");
    // Matches by containment, so of 1,000 goods it finds 商品12 and 商品120 to 商品129: 11 goods, which
    // still touch all ten categories.
    f.goodsText = QStringLiteral("商品12");
    view(state, f);
}
BENCHMARK(BM_MonthWithGoodsText)->Arg(Detail)->Arg(Summary)->Arg(Category)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_Month(benchmark::State &state) { view(state, period("2024-03-01", "2024-03-31")); }
BENCHMARK(BM_Month)->Arg(Detail)->Arg(Summary)->Arg(Category)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_Year(benchmark::State &state) { view(state, period("2023-01-01", "2023-12-31")); }
BENCHMARK(BM_Year)->Arg(Detail)->Arg(Summary)->Arg(Category)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_YearWithGoodsText(benchmark::State &state)
{
    salesstats::SalesFilter f = period("2023-01-01", "2023-12-31");
    f.goodsText = QStringLiteral("商品12");
    view(state, f);
}
BENCHMARK(BM_YearWithGoodsText)->Arg(Detail)->Arg(Summary)->Arg(Category)->Unit(benchmark::kMillisecond)->Iterations(3);

void supplierPage(benchmark::State &state, const char *from, const char *to)
{
    salesstats::SupplierFilter f{QLatin1String(from), QLatin1String(to) + QStringLiteral(" 23:59:59")};
    int rows = 0, detail = 0;
    double lowerMs = 0;
    for (auto _ : state) {
        Params params;
        const QString sql = salesstats::supplierSummarySql(f, params);
        const Rows suppliers = MainDb().query(sql, params);
        rows = int(suppliers.size());
        // One supplier's rows below, as the page shows them for the current row.
        Params lower;
        // The supplier is fixed, so each iteration reads the same rows. In March 2024, with 1,000
        // goods, its purchases are of goods 992 up to day 809 of the ledger and of goods 991 from
        // day 810.
        const QString detailSql = salesstats::supplierDetailSql(f, QStringLiteral("300000"), lower);
        QElapsedTimer t;
        t.start();
        detail = int(MainDb().query(detailSql, lower).size());
        lowerMs += t.nsecsElapsed() / 1e6;
    }
    // Only the lower list's query is in this counter; the benchmark's own time covers both lists.
    state.counters["detail_ms"] = lowerMs / double(state.iterations());
    state.counters["suppliers"] = rows;
    state.counters["detail_rows"] = detail;
}

void BM_SupplierPageMonth(benchmark::State &state) { supplierPage(state, "2024-03-01", "2024-03-31"); }
BENCHMARK(BM_SupplierPageMonth)->Unit(benchmark::kMillisecond)->Iterations(5);
void BM_SupplierPageYear(benchmark::State &state) { supplierPage(state, "2023-01-01", "2023-12-31"); }
BENCHMARK(BM_SupplierPageYear)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_SingleGoodsAnalysis(benchmark::State &state)
{
    double sold = 0;
    // The date is the ledger's last day rather than today, so the result does not depend on when
    // the program runs.
    for (auto _ : state)
        sold = salesstats::analyseGoods(MainDb(), QStringLiteral("10000008"), QDate(2024, 9, 28)).at(4).year;
    state.counters["year_qty"] = sold;
}
BENCHMARK(BM_SingleGoodsAnalysis)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char **argv)
{
    // Must be set before QApplication is constructed, which picks its platform then; it lets the
    // program run without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir home;
    AppHome::setDir(home.path());
    qputenv("STORLANE_SETTINGS", (home.path() + QStringLiteral("/storlane.ini")).toUtf8());
    const QString mainPath = home.path() + QStringLiteral("/data/jxc.mdb");
    {
        // The block ends this connection's use before the data module starts on the same home
        // directory, and the bare connection opens later still, on the finished ledger.
        auto db = Database::open(mainPath, true);
        CreateAllTables(*db);
        QElapsedTimer t;
        t.start();
        makeLedger(*db);
        fprintf(stderr, "ledger of %d rows made in %.1f s\n",
                int(db->number(QStringLiteral("select count(*) from jxc_goodslist_run"))), t.elapsed() / 1000.0);
    }
    TF_DataModule dm;
    dm.DataModuleCreate();
    LoadSystemParams(MainDb(), QDate::currentDate());
    useBenchSettings();
    CurAdminSn = QStringLiteral("100001");

    bare = openFloorDatabase(mainPath);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    sqlite3_close(bare);
    return 0;
}
