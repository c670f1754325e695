// The counter-sale reports over a generated year of 1,000,000 counter-sale lines (200,000 sales
// of five lines, 20 cashiers, 1,000 goods in 10 categories, one sale in ten a front-desk or
// wholesale one, one line in twenty returned at the till) with the stock ledger the postings
// leave: a month of the journal (documents and lines), a month of the goods statistics, the
// cashier summary of a month, and the three rankings of a month and of the whole year. Each
// statement also runs, in the same program, against its floor: the same result rows read from a
// bare SQLite table that already holds them, one plain table clustered on the date, the least
// any such query must read. POSREPORTS_SALES=20000 makes it a year of 100,000 lines. Each ratio
// is given twice: of the wall times and of the thread's CPU times, which a loaded machine moves
// less.
#include "database/Database.h"
#include "database/Schema.h"
#include "statistics/PosReports.h"

#include <QElapsedTimer>
#include <QHash>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <ctime>

namespace {

const int Sales =
    qEnvironmentVariableIntValue("POSREPORTS_SALES") > 0 ? qEnvironmentVariableIntValue("POSREPORTS_SALES") : 200000;
constexpr int LinesPerSale = 5;
constexpr int Cashiers = 20;
constexpr int GoodsCount = 1000;
Database *db = nullptr;
std::unique_ptr<Database> bare;

void makeYear(Database &d)
{
    Transaction tx(d);
    d.exec(QStringLiteral("with recursive n(i) as (select 0 union all select i + 1 from n where i < ?) "
                          "insert into jxc_admin (a_sn, a_name, r_sn, a_pos, a_pwd) "
                          "select printf('%06d', 200001 + i), '收银员' || i, '100001', 1, '' from n"),
           {Cashiers - 1});
    d.exec(QStringLiteral("with recursive n(i) as (select 0 union all select i + 1 from n where i < 9) "
                          "insert into jxc_goodsclass (gc_sn, gc_name, gc_key, gc_pid, gc_cid) "
                          "select '10' || i, '类别' || i, 100 + i, 1, 100 + i from n"));
    d.exec(QStringLiteral("with recursive n(i) as (select 0 union all select i + 1 from n where i < ?) "
                          "insert into jxc_goods (g_sn, g_name, g_jm, dw_name, gc_sn, g_kc) "
                          "select printf('%08d', 10000001 + i), '商品' || i, 'SP' || i, '件', '10' || (i % 10), 0 "
                          "from n"),
           {GoodsCount - 1});
    // Sale j: a day of 2025 and a second of it, its cashier, its origin.
    d.exec(QStringLiteral(
               "with recursive n(j) as (select 0 union all select j + 1 from n where j < ?) "
               "insert into jxc_lsxsd (gl_djh, kh_sn, hy_sn, ck_sn, u_sn, ls_xsrq, ls_yfje, ls_sfje, a_name, ls_zt, "
               "ls_status, pos_xj, pos_czk, pos_yhk, pos_djq, pos_wxje, pos_zfbje, pos_zlje, pos_mlje, ls_note) "
               "select 'XS' || printf('%011d', j), '100001', '100001', '100001', '100001', "
               "datetime('2025-01-01', '+' || (j * 365 / ?) || ' days', '+' || (28800 + j % 43200) || ' seconds'), "
               "100, 100, '收银员' || (j % ?), case j % 10 when 0 then 'qtxs' when 1 then 'pf' else 'pos' end, 1, "
               "100, 0, 0, 0, 0, 0, 0, 0, '' from n"),
           {Sales - 1, Sales, Cashiers});
    d.exec(QStringLiteral("with recursive n(i) as (select 0 union all select i + 1 from n where i < ?) "
                          "insert into jxc_lsxssp (gl_djh, g_sn, ls_dj, ls_sl, ls_zje, ls_dzl, ls_cbj, ls_zcb, a_name, "
                          "t_zp) select 'XS' || printf('%011d', i / ?), printf('%08d', 10000001 + (i * 7) % ?), "
                          "20, 1, 20, 1, 12, 12, '收银员' || ((i / ?) % ?), '' from n"),
           {Sales * LinesPerSale - 1, LinesPerSale, GoodsCount, LinesPerSale, Cashiers});
    // The ledger rows of the lines, marked when the sale is the till's, every twentieth a return.
    const QString rows = QStringLiteral(
        "with recursive n(i) as (select 0 union all select i + 1 from n where i < ?), "
        "s as (select i + 1 id, i / ? j, printf('%08d', 10000001 + (i * 7) % ?) g, "
        "case when i % 20 = 19 then -1 else 1 end sg from n)");
    const Params sizes{Sales * LinesPerSale - 1, LinesPerSale, GoodsCount};
    d.exec(rows
               + QStringLiteral(" insert into jxc_goodslist_data (id, g_name, g_jm, dw_name, "
                                "gl_cbj, gl_zcb, ck_name, gl_note) "
                                "select id, '商品' || (cast(substr(g, 5) as integer) - 10001), '', '件', "
                                "12, 12 * sg, '仓库', '' from s"),
           sizes);
    d.exec(rows
               + QStringLiteral(" insert into jxc_goodslist_run (id, g_sn, ck_sn, gl_kdrq, gl_flag, gl_djh, gl_sl, "
                                "gl_je, gl_dj, gl_sqsl, gl_sqje, gl_pjjj, gl_kc, gl_kczje, gl_zje, gl_lr, a_name, "
                                "gl_fdmc) "
                                "select id, g, '100001', datetime('2025-01-01', '+' || (j * 365 / ?) || ' days'), "
                                "case sg when 1 then 'xs' else 'xt' end, "
                                "case sg when 1 then 'XS' else 'XT' end || printf('%011d', j), sg, 20 * sg, 20, 0, 0, "
                                "12, 0, 0, 20 * sg, 8 * sg, '收银员' || (j % ?), "
                                "case when j % 10 in (0, 1) then '' else '99' end from s"),
           sizes + Params{Sales, Cashiers});
    tx.commit();
}

// The floor of a statement: its result rows copied into a bare table clustered on the date,
// read back by the date range.
struct Floor {
    QString table;
    QString dateColumn;
};

Floor makeFloor(const QString &name, const QString &sql, const Params &params, const QString &dateColumn)
{
    const Rows rows = db->query(sql, params);
    QStringList columns;
    if (!rows.isEmpty())
        for (int c = 0; c < rows.first().columnCount(); ++c)
            if (!columns.contains(rows.first().columnName(c), Qt::CaseInsensitive))
                columns << rows.first().columnName(c);
    columns.removeAll(QStringLiteral("id"));
    const QString table = QStringLiteral("floor_") + name;
    bare->exec(QStringLiteral("create table ") + table + QStringLiteral(" (rid integer, ") + columns.join(", ")
               + QStringLiteral(", primary key (") + (dateColumn.isEmpty() ? QString() : dateColumn + ", ")
               + QStringLiteral("rid)) without rowid"));
    QStringList marks(columns.size() + 1, QStringLiteral("?"));
    Transaction tx(*bare);
    int rid = 0;
    for (const Row &r : rows) {
        Params values{rid++};
        for (const QString &c : columns)
            values << r.value(c);
        bare->exec(QStringLiteral("insert into ") + table + QStringLiteral(" values (") + marks.join(", ") + ")",
                   values);
    }
    tx.commit();
    return {table, dateColumn};
}

const posreports::PosFilter &march()
{
    static const posreports::PosFilter f{.from = QStringLiteral("2025-03-01"), .to = QStringLiteral("2025-03-31 23:59:59")};
    return f;
}

const posreports::PosFilter &wholeYear()
{
    static const posreports::PosFilter f{.from = QStringLiteral("2025-01-01"),
                                         .to = QStringLiteral("2025-12-31 23:59:59")};
    return f;
}

// The input of an aggregate's floor: the statement giving its rows (date dt, group key k, then
// the columns named in `columns`, with their types), and what the floor computes of them per
// key: every figure of the report that is taken from the rows, so that the floor gives the same
// answer.
struct Input {
    QString sql;
    QString columns;
    QString aggregates;
};

// The floor of an aggregate: its input rows of the whole year in a bare table clustered on the
// date, summed per key over the period.
Floor makeInputFloor(const QString &name, const Input &input)
{
    const QString table = QStringLiteral("floor_") + name;
    bare->exec(QStringLiteral("create table ") + table + QStringLiteral(" (dt text, rid integer, k text, ")
               + input.columns + QStringLiteral(", primary key (dt, rid)) without rowid"));
    QStringList names;
    for (const QString &column : input.columns.split(QLatin1Char(',')))
        names << column.trimmed().section(QLatin1Char(' '), 0, 0);
    // The year's database is attached to the bare one: its tables are read where they are.
    bare->exec(QStringLiteral("with src (dt, k, ") + names.join(", ") + QStringLiteral(") as (") + input.sql
               + QStringLiteral(") insert into ") + table + QStringLiteral(" select dt, row_number() over (), k, ")
               + names.join(", ") + QStringLiteral(" from src"));
    return {table, QStringLiteral("dt")};
}

double threadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

void measure(benchmark::State &state, const char *name, QString (*statement)(const posreports::PosFilter &, Params &),
             const QString &dateColumn, const Input &input = {}, const posreports::PosFilter &period = march())
{
    Params params;
    const QString sql = statement(period, params);
    // A floor table is made once and read for every period.
    static QHash<QString, Floor> floors;
    if (!floors.contains(QLatin1String(name)))
        floors.insert(QLatin1String(name), input.sql.isEmpty() ? makeFloor(QLatin1String(name), sql, params, dateColumn)
                                                               : makeInputFloor(QLatin1String(name), input));
    const Floor floor = floors.value(QLatin1String(name));
    const QString floorSql =
        input.sql.isEmpty() ? QStringLiteral("select * from ") + floor.table + QStringLiteral(" where ") + dateColumn
                                  + QStringLiteral(" >= ? and ") + dateColumn + QStringLiteral(" <= ?")
                            : QStringLiteral("select k, ") + input.aggregates + QStringLiteral(" from ") + floor.table
                                  + QStringLiteral(" where dt >= ? and dt <= ? group by k");
    const Params floorParams{period.from, period.to};
    int rows = 0, floorRows = 0;
    double ms = 0, floorMs = 0, cpuMs = 0, floorCpuMs = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        double cpu = threadCpuMs();
        rows = int(db->query(sql, params).size());
        cpuMs += threadCpuMs() - cpu;
        ms += double(t.nsecsElapsed()) / 1e6;
        state.PauseTiming();
        t.start();
        cpu = threadCpuMs();
        floorRows = int(bare->query(floorSql, floorParams).size());
        floorCpuMs += threadCpuMs() - cpu;
        floorMs += double(t.nsecsElapsed()) / 1e6;
        state.ResumeTiming();
    }
    state.counters["rows"] = rows;
    state.counters["floor_rows"] = floorRows;
    state.counters["floor_ms"] = floorMs / double(state.iterations());
    state.counters["ratio"] = floorMs > 0 ? ms / floorMs : 0;
    state.counters["cpu_ratio"] = floorCpuMs > 0 ? cpuMs / floorCpuMs : 0;
}

// The input rows of the aggregates: counter-sale lines, every header, the marked ledger rows.
// The goods statistics list the goods that exist, in warehouses that exist, each with its
// name: the lines' floor rows carry the name of their goods, of which it shows the greatest
// compared without regard to letter case (one for each code of goods that exist).
const Input posLines{QStringLiteral("select d.ls_xsrq, l.g_sn, g.g_name, l.ls_sl, l.ls_zje from jxc_lsxssp l "
                                    "join jxc_lsxsd d on d.gl_djh = l.gl_djh join jxc_ckxx c on c.ck_sn = d.ck_sn "
                                    "join jxc_goods g on g.g_sn = l.g_sn where d.ls_zt = 'pos'"),
                     QStringLiteral("n text collate nocase, a numeric, b numeric"),
                     QStringLiteral("max(n), sum(a), sum(b)")};
const Input headers{QStringLiteral("select ls_xsrq, a_name, ls_yfje, ls_sfje from jxc_lsxsd"),
                    QStringLiteral("a numeric, b numeric"), QStringLiteral("sum(a), sum(b)")};
// A ranking sums the quantity, the amount and the profit of the marked rows whose warehouse
// exists; the goods ranking also shows the greatest of the names its rows carry, compared without
// regard to letter case; the category ranking counts the rows of goods that exist, under their
// category.
Input markedRows(const char *key, bool named = false, bool ofGoods = false)
{
    return {QStringLiteral("select gl.gl_kdrq, ") + QLatin1String(key)
                + (named ? QStringLiteral(", gl.g_name") : QString())
                + QStringLiteral(", gl.gl_sl, gl.gl_zje, gl.gl_lr from jxc_goodslist gl join jxc_ckxx c on "
                                 "c.ck_sn = gl.ck_sn")
                + (ofGoods ? QStringLiteral(" join jxc_goods g on g.g_sn = gl.g_sn") : QString())
                + QStringLiteral(" where gl.gl_flag in ('xs', 'xt') and gl.gl_fdmc = '99'"),
            (named ? QStringLiteral("n text collate nocase, ") : QString())
                + QStringLiteral("a numeric, b numeric, c numeric"),
            (named ? QStringLiteral("max(n), ") : QString()) + QStringLiteral("sum(a), sum(b), sum(c)")};
}

QString rankGoods(const posreports::PosFilter &f, Params &p)
{
    return posreports::rankingSql(posreports::Ranking::Goods, f, p);
}
QString rankCashiers(const posreports::PosFilter &f, Params &p)
{
    return posreports::rankingSql(posreports::Ranking::Cashiers, f, p);
}
QString rankCategories(const posreports::PosFilter &f, Params &p)
{
    return posreports::rankingSql(posreports::Ranking::Categories, f, p);
}

void BM_JournalDocumentsMonth(benchmark::State &s)
{
    measure(s, "journal", posreports::journalDocumentsSql, QStringLiteral("ls_xsrq"));
}
void BM_JournalLinesMonth(benchmark::State &s)
{
    measure(s, "lines", posreports::journalLinesSql, QStringLiteral("ls_xsrq"));
}
void BM_GoodsStatisticsMonth(benchmark::State &s) { measure(s, "goods", posreports::goodsTotalsSql, {}, posLines); }
void BM_CashierSummaryMonth(benchmark::State &s)
{
    measure(s, "cashiers", posreports::cashierSummarySql, {}, headers);
}
// Arg 0 a month, 1 the whole year.
const posreports::PosFilter &periodOf(const benchmark::State &s) { return s.range(0) ? wholeYear() : march(); }
void BM_RankingGoods(benchmark::State &s)
{
    measure(s, "rank1", rankGoods, {}, markedRows("gl.g_sn", true), periodOf(s));
}
void BM_RankingCashiers(benchmark::State &s)
{
    measure(s, "rank2", rankCashiers, {}, markedRows("gl.a_name"), periodOf(s));
}
void BM_RankingCategories(benchmark::State &s)
{
    measure(s, "rank3", rankCategories, {}, markedRows("g.gc_sn", false, true), periodOf(s));
}
BENCHMARK(BM_JournalDocumentsMonth)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_JournalLinesMonth)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_GoodsStatisticsMonth)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_CashierSummaryMonth)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_RankingGoods)->ArgName("year")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_RankingCashiers)->ArgName("year")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_RankingCategories)->ArgName("year")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir home;
    auto d = Database::open(home.path() + QStringLiteral("/jxc.mdb"), true);
    CreateAllTables(*d);
    QElapsedTimer t;
    t.start();
    makeYear(*d);
    fprintf(stderr, "a year of %d lines and %d ledger rows made in %.1f s\n",
            int(d->number(QStringLiteral("select count(*) from jxc_lsxssp"))),
            int(d->number(QStringLiteral("select count(*) from jxc_goodslist_run"))), t.elapsed() / 1000.0);
    db = d.get();
    bare = Database::open(home.path() + QStringLiteral("/bare.db"), true);
    bare->exec(QStringLiteral("attach database ? as m"), {home.path() + QStringLiteral("/jxc.mdb")});
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    bare.reset();
    db = nullptr;
    return 0;
}
