// The purchase-sale-stock statistics over a ledger of 10^6 rows (1,000 goods, 3 warehouses,
// three years; JXCTJ_GOODS=100 makes it 10^5) on disk: a month's detail with a goods text, a
// month's summary with and without "统计本期", a year's summary, and the cost synchronisation
// of every goods from the first day. Each query also runs, in the same program, on a bare
// SQLite copy of the ledger (one plain table clustered on goods, warehouse, date and id), the
// floor it is held against; the summary's floor reads that copy in key order on the C API.
#include "BenchFloor.h"
#include "BenchSettings.h"

#include "common/SystemParams.h"
#include "database/DataModule.h"
#include "database/Schema.h"
#include "platform/AppHome.h"
#include "statistics/CostSync.h"
#include "statistics/StockMovements.h"

#include <QApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QHash>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstring>

namespace {

// An unset, non-numeric, zero or negative JXCTJ_GOODS falls back to 1000, since an unset or
// unreadable variable reads as 0.
const int Goods = qEnvironmentVariableIntValue("JXCTJ_GOODS") > 0 ? qEnvironmentVariableIntValue("JXCTJ_GOODS") : 1000;
constexpr int Warehouses = 3;
constexpr int RowsPerPair = 334; // 1,002,000 rows

// Opened by makeBareCopy and reset at the end of main. Being global, it would otherwise stay open
// after main's temporary directory is gone.
std::unique_ptr<Database> bare;
// Set in main before makeBareCopy. The summary opens a second connection to the same file through
// it.
QString barePath;

// Every goods and warehouse gets a row about every third day from 2022-01-01 on: purchases,
// sales, transfers and losses, with a moving average that changes from row to row. Sales
// and losses carry the average before them, except one in a hundred, which the
// synchronisation has to put right. The ids follow the dates, as postings give them, so that
// one goods' rows lie scattered through the ledger's other part.
void makeLedger(Database &db)
{
    Transaction tx(db);
    // The ledger rows below use warehouses 100001 to 100003, and only the last two are added here,
    // so 100001 must already be there from CreateAllTables.
    db.exec(QStringLiteral("insert into jxc_ckxx (ck_sn, ck_name, ck_asn, ck_default, ck_pos) values "
                           "('100002', '二号仓库', '100001,', 0, 0), ('100003', '三号仓库', '100001,', 0, 0)"));
    db.exec(QStringLiteral("with recursive n(i) as (select 0 union all select i + 1 from n where i < ?) "
                           "insert into jxc_goods (g_sn, g_name, g_jm, gc_sn, dw_name, gg_name, color_name, g_jj, "
                           "g_pjjj, g_gdcbj) select printf('%08d', 10000001 + i), '商品' || i, 'SP' || i, '1000', "
                           "'件', '', '', 10, 10, 0 from n"),
            {Goods - 1});
    // Row i belongs to goods-and-warehouse pair i / RowsPerPair and is that pair's k-th row, k = i
    // % RowsPerPair. Ids run through all pairs before k advances. With 1,000 goods, i = 335 is k =
    // 1 of pair 1: id 1 * 3000 + 1 + 1 = 3002, goods 10000001, warehouse 100002, day 1 * 1095 /
    // 334 = 3, so 2022-01-04. There prev is 10, avg 10.5 and q 6, and prev always equals the avg
    // of row k - 1 when k > 0.
    const QString rows = QStringLiteral(
        "with recursive n(i) as (select 0 union all select i + 1 from n where i < ?), "
        "r as (select (i % ?) * ? + i / ? + 1 id, i / (? * ?) g, (i / ?) % ? w, i % ? k from n), "
        "s as (select id, printf('%08d', 10000001 + g) g_sn, '10000' || (w + 1) ck_sn, "
        "date('2022-01-01', '+' || (k * 1095 / ?) || ' days') d, "
        "case k % 10 when 0 then 'cj' when 1 then 'cj' when 2 then 'cj' when 3 then 'cj' when 8 then 'db' "
        "when 9 then 'bs' else 'xs' end f, k, "
        "10 + (k % 7) * 0.5 avg, 10 + ((k + 6) % 7) * 0.5 prev, 5 + k % 3 q from r)");
    // One value for each question mark of the text above, in order. Neither insert appended below
    // adds a placeholder, so both take the same list. A change to the text must be matched here.
    const Params sizes{Goods * Warehouses * RowsPerPair - 1,
                       RowsPerPair,
                       Goods * Warehouses,
                       RowsPerPair,
                       Warehouses,
                       RowsPerPair,
                       RowsPerPair,
                       Warehouses,
                       RowsPerPair,
                       RowsPerPair};
    // Only sales carry a cost here. Those with k % 100 = 4 get a unit cost one too high while
    // their total stays q * prev, so the synchronisation has something to change.
    db.exec(rows
                + QStringLiteral(" insert into jxc_goodslist_data (id, g_name, g_jm, dw_name, gl_cbj, gl_zcb, "
                                 "ck_name, gg_name, color_name, ghs_name, gl_chkrq, gl_checker, gl_note) "
                                 "select id, '商品' || (cast(substr(g_sn, 5) as integer) - 10001), '', '件', "
                                 "case when f = 'xs' then prev + (case when k % 100 = 4 then 1 else 0 end) else 0 end, "
                                 "case when f = 'xs' then q * prev else 0 end, '仓库', '', '', '', d, "
                                 "'admin', '' from s order by id"),
            sizes);
    // The other half of each row, under the same id. A row's number joins kind, date and a fixed
    // tail, as in CJ22010410001. Losses and every second transfer (k % 20 = 18) have a negative
    // quantity but a positive amount. The stock is set to 100 + k and is not a running sum of the
    // quantities, so a reader must take balances from the stored columns.
    db.exec(rows
                + QStringLiteral(
                    " insert into jxc_goodslist_run (id, g_sn, ck_sn, gl_kdrq, gl_flag, gl_djh, gl_sl, gl_je, gl_dj, "
                    "gl_sqsl, gl_sqje, gl_pjjj, gl_kc, gl_kczje, gl_zje, gl_lr, a_name) "
                    "select id, g_sn, ck_sn, d, f, upper(f) || replace(substr(d, 3), '-', '') || '10001', "
                    "case when f in ('bs') or (f = 'db' and k % 20 = 18) then -q else q end, "
                    "case when f = 'cj' then q * avg when f = 'xs' then q * 15 else q * prev end, "
                    "case when f = 'cj' then avg when f = 'xs' then 15 "
                    "when f = 'bs' and k % 100 = 9 then prev + 1 else prev end, "
                    "100 + k, (100 + k) * prev, avg, 100 + k, (100 + k) * avg, q * 15, q * 5, 'admin' from s"),
            sizes);
    tx.commit();
}

// The floor: the same ledger as one plain table, with the master rows the queries join.
void makeBareCopy(const QString &mainPath)
{
    bare = Database::open(barePath, true);
    bare->exec(QStringLiteral("attach database ? as m"), {mainPath});
    QStringList columns;
    // Names and types are read from the source, so that the bare table has the same columns in the
    // same order; the insert by select * below matches them by position.
    for (const Row &c : bare->query(QStringLiteral("select name, type from pragma_table_info('jxc_goodslist', 'm')")))
        columns << c.text(0) + QLatin1Char(' ') + c.text(1);
    // Without a rowid the rows themselves lie in primary key order, so one pair's period is a
    // single contiguous read. A table made by "as select" gets no index, hence the explicit ones.
    // Table jxc_jxchz is copied with its columns but no rows.
    bare->execScript(QStringLiteral("create table jxc_goodslist (") + columns.join(QStringLiteral(", "))
                     + QStringLiteral(", primary key (g_sn, ck_sn, gl_kdrq, id)) without rowid;"
                                      "insert into jxc_goodslist select * from m.jxc_goodslist;"
                                      "create table jxc_goods as select * from m.jxc_goods;"
                                      "create index idx_goods on jxc_goods (g_sn);"
                                      "create table jxc_ckxx as select * from m.jxc_ckxx;"
                                      "create table jxc_goodsclass as select * from m.jxc_goodsclass;"
                                      "create table jxc_jxchz as select * from m.jxc_jxchz where 0;"
                                      "create index idx_jxchz on jxc_jxchz (a_name, g_sn);"));
    // From here on the copy stands alone, and the floor's queries read nothing from the main file.
    bare->exec(QStringLiteral("detach database m"));
}

// Takes whole days. Dates compare as text, so the end gets a time of day: a row at 2024-03-31
// 10:00:00 would sort after the bare 2024-03-31 and drop out.
statistics::MovementFilter period(const char *from, const char *to)
{
    statistics::MovementFilter f;
    f.from = QLatin1String(from);
    f.to = QLatin1String(to) + QStringLiteral(" 23:59:59");
    f.atCost = true;
    return f;
}

// Runs the function once and returns milliseconds. The row count goes out through the second
// argument, so that callers can show both sides did the same work.
double timed(const std::function<int()> &run, int &count)
{
    QElapsedTimer t;
    t.start();
    count = run();
    return double(t.nsecsElapsed()) / 1e6;
}

void BM_DetailMonthWithText(benchmark::State &state)
{
    statistics::MovementFilter f = period("2024-03-01", "2024-03-31");
    f.goodsText = QStringLiteral("商品12");
    // The same statement is built for either database, with fresh parameters for each call, so the
    // two times differ only by how the ledger is stored and opened.
    const auto run = [&f](Database &db) {
        Params params;
        return int(db.query(statistics::movementDetailSql(f, params), params).size());
    };
    double floor = 0;
    int rows = 0, bareRows = 0;
    double mineMs = 0;
    for (auto _ : state) {
        mineMs += timed([&] { return run(MainDb()); }, rows);
        // The floor runs while the benchmark's clock is stopped, so the reported time is the
        // project's query alone. Both sides are also summed by timed(), which is what the ratio
        // uses.
        state.PauseTiming();
        floor += timed([&] { return run(*bare); }, bareRows);
        state.ResumeTiming();
    }
    state.counters["rows"] = rows;
    state.counters["bare_rows"] = bareRows;
    state.counters["bare_ms"] = floor / double(state.iterations());
    state.counters["ratio"] = floor > 0 ? mineMs / floor : 0;
}
BENCHMARK(BM_DetailMonthWithText)->Unit(benchmark::kMillisecond)->Iterations(5);

// One goods' figures as the summary shows them.
struct GoodsFigures {
    // The order matters: summary() fills these by position. The pairs are opening, received,
    // issued and closing, each as quantity and amount. The zero defaults are also what a goods
    // missing from the floor's result compares as.
    double kc = 0, kczje = 0, rksl = 0, rkzje = 0, cksl = 0, ckzje = 0, glkc = 0, glkczje = 0;
    bool operator==(const GoodsFigures &o) const
    {
        const double a[] = {kc, kczje, rksl, rkzje, cksl, ckzje, glkc, glkczje};
        const double b[] = {o.kc, o.kczje, o.rksl, o.rkzje, o.cksl, o.ckzje, o.glkc, o.glkczje};
        // The two sides may add the same doubles in a different order, so the comparison allows an
        // absolute difference of 1e-6.
        for (int i = 0; i < 8; ++i)
            if (std::abs(a[i] - b[i]) > 1e-6)
                return false;
        return true;
    }
};

// The comparison is exact and case-sensitive, so the caller lowers the flag first. An empty flag
// matches none of the kinds.
bool flagIn(const char *flag, std::initializer_list<const char *> kinds)
{
    for (const char *k : kinds)
        if (std::strcmp(flag, k) == 0)
            return true;
    return false;
}

// The floor of the summary at cost: for each goods (in code order, named with its category)
// and warehouse, one seek for the row before the period and a key-order read of the period's
// rows, counted by kind here; the closing balance is the period's last row.
QHash<QString, GoodsFigures> floorSummary(sqlite3 *db, const statistics::MovementFilter &f)
{
    QHash<QString, GoodsFigures> out;
    const QByteArray from = f.from.toUtf8(), to = f.to.toUtf8();
    std::vector<QByteArray> warehouses;
    sqlite3_stmt *w = prepareFloor(db, "select ck_sn from jxc_ckxx");
    while (sqlite3_step(w) == SQLITE_ROW)
        warehouses.emplace_back(reinterpret_cast<const char *>(sqlite3_column_text(w, 0)));
    sqlite3_finalize(w);
    // The left join keeps goods without a category. Code order is also the bare table's key order,
    // so the seeks below move forward through it.
    sqlite3_stmt *goods = prepareFloor(db, "select g.g_sn, g.g_name, g.dw_name, g.gg_name, g.color_name, gc.gc_name "
                                           "from jxc_goods g left join jxc_goodsclass gc on gc.gc_sn = g.gc_sn "
                                           "order by g.g_sn");
    // Reading the key backwards with limit 1 finds the last row before the period. The id decides
    // between rows of the same date.
    sqlite3_stmt *before = prepareFloor(db, "select gl_kc, gl_kczje from jxc_goodslist where g_sn = ?1 and "
                                            "ck_sn = ?2 and gl_kdrq < ?3 order by gl_kdrq desc, id desc limit 1");
    sqlite3_stmt *rows = prepareFloor(db, "select gl_flag, gl_sl, gl_je, gl_zcb, gl_kc, gl_kczje from jxc_goodslist "
                                          "where g_sn = ?1 and ck_sn = ?2 and gl_kdrq >= ?3 and gl_kdrq <= ?4 "
                                          "order by gl_kdrq, id");
    // The period is bound once, because sqlite3_reset keeps bindings. Only goods and warehouse
    // change from pair to pair.
    bindText(before, 3, from);
    bindText(rows, 3, from);
    bindText(rows, 4, to);
    while (sqlite3_step(goods) == SQLITE_ROW) {
        // This pointer belongs to the current row of the goods statement and holds until its next
        // step. The static bindings below rely on that, and both are bound anew for each goods
        // before they are stepped.
        const char *sn = reinterpret_cast<const char *>(sqlite3_column_text(goods, 0));
        // The names are fetched though unused, so that the floor pays for reading them;
        // DoNotOptimize keeps the calls from being dropped.
        for (int c = 1; c < 6; ++c)
            benchmark::DoNotOptimize(sqlite3_column_text(goods, c));
        const bool discount = std::strcmp(sn, "00000000") == 0;
        GoodsFigures g;
        bool moved = false, held = false;
        for (const QByteArray &ck : warehouses) {
            sqlite3_bind_text(before, 1, sn, -1, SQLITE_STATIC);
            bindText(before, 2, ck);
            double openQty = 0, openValue = 0;
            bool opened = false;
            // The discount goods takes no opening balance, and the order of the test spares it the
            // seek.
            if (!discount && sqlite3_step(before) == SQLITE_ROW) {
                opened = true;
                openQty = sqlite3_column_double(before, 0);
                openValue = sqlite3_column_double(before, 1);
                g.kc += openQty;
                g.kczje += openValue;
            }
            // A statement must be reset before it can be bound again, so this one and the row
            // reader are both reset for every pair.
            sqlite3_reset(before);
            sqlite3_bind_text(rows, 1, sn, -1, SQLITE_STATIC);
            bindText(rows, 2, ck);
            bool here = false;
            double closeQty = 0, closeValue = 0;
            while (sqlite3_step(rows) == SQLITE_ROW) {
                here = true;
                // Two lower-case letters and a closing zero, so XS and xs count alike. A null or
                // shorter text leaves the rest zero.
                char flag[3] = {};
                const unsigned char *t = sqlite3_column_text(rows, 0);
                for (int i = 0; i < 2 && t && t[i]; ++i)
                    flag[i] = char(std::tolower(t[i]));
                const double sl = sqlite3_column_double(rows, 1), je = sqlite3_column_double(rows, 2);
                const double cost = std::abs(sqlite3_column_double(rows, 3));
                // For the discount goods only amounts count. A sale of -20 adds -20 to the issued
                // amount and 20 to the closing one. The jump to the next row skips the closing
                // balance, which stays 0 for this goods.
                if (discount) {
                    if (!std::strcmp(flag, "cj")) {
                        g.rkzje += je;
                        g.glkczje += je;
                    } else if (!std::strcmp(flag, "xs")) {
                        g.ckzje += je;
                        g.glkczje += std::abs(je);
                    }
                    continue;
                }
                // Some kinds have a fixed direction, others go by the sign of the quantity: a
                // transfer is a receipt when positive and an issue when negative. A stocktake row
                // of zero counts as a gain, a sale of zero as nothing. The groups do not overlap,
                // so a row enters at most one side.
                const bool in = sl > 0, out = sl < 0;
                const bool receipt = flagIn(flag, {"cj", "lt", "sc", "jg", "ws", "by", "hh"})
                                     || (in && flagIn(flag, {"db", "cf", "kb", "bh"}));
                const bool customerReturn = !std::strcmp(flag, "xt") || (out && !std::strcmp(flag, "xs"));
                const bool gain = (!out && !std::strcmp(flag, "pd")) || !std::strcmp(flag, "qc");
                const bool issue = flagIn(flag, {"ct", "ly", "st", "pl", "wp", "bs", "wt", "dh", "bf", "jh", "xh"})
                                   || (out && flagIn(flag, {"db", "pd", "cf", "kb", "bh"}));
                const bool sale = in && !std::strcmp(flag, "xs");
                // Sales and customer returns are valued at cost, other rows at their own amount.
                // The row with k = 4 sells 6 at 15 with a cost of 11.5, so it adds 6 and 69, not
                // 90. A gain keeps its sign, the rest are taken as absolute values.
                g.rksl += receipt || customerReturn ? std::abs(sl) : gain ? sl : 0;
                g.rkzje += receipt ? std::abs(je) : customerReturn ? cost : gain ? je : 0;
                g.cksl += issue || sale ? std::abs(sl) : 0;
                g.ckzje += issue ? std::abs(je) : sale ? cost : 0;
                // Overwritten by each row; since they come in date and id order, the last one read
                // leaves the closing balance.
                closeQty = sqlite3_column_double(rows, 4);
                closeValue = sqlite3_column_double(rows, 5);
            }
            sqlite3_reset(rows);
            // A pair without rows in the period closes as it opened. With periodOnly it adds
            // nothing to the closing figures, though its opening balance is still counted.
            if (!here && !f.periodOnly && opened) {
                closeQty = openQty;
                closeValue = openValue;
            }
            g.glkc += closeQty;
            g.glkczje += closeValue;
            moved = moved || here;
            held = held || here || opened;
        }
        // With periodOnly a goods needs a row in the period in some warehouse; otherwise an
        // earlier row is enough.
        if (f.periodOnly ? moved : held)
            out.insert(QString::fromUtf8(sn), g);
    }
    sqlite3_finalize(goods);
    sqlite3_finalize(before);
    sqlite3_finalize(rows);
    return out;
}

void summary(benchmark::State &state, statistics::MovementFilter f)
{
    // The benchmark's argument chooses the mode: 1 shows only goods that moved in the period, 0
    // also those that merely have a balance.
    f.periodOnly = state.range(0) != 0;
    sqlite3 *floorDb = openFloorDatabase(barePath);
    double floor = 0, mineMs = 0;
    int rows = 0, bareRows = 0, differ = 0;
    for (auto _ : state) {
        // Declared outside the timed call, so that the rows can be compared with the floor's once
        // the clock is stopped.
        Rows shown;
        mineMs += timed(
            [&] {
                shown = statistics::movementSummary(MainDb(), f, CurAdminName);
                return int(shown.size());
            },
            rows);
        state.PauseTiming();
        QHash<QString, GoodsFigures> figures;
        floor += timed(
            [&] {
                figures = floorSummary(floorDb, f);
                return int(figures.size());
            },
            bareRows);
        // Started anew each time, so the counter reports the last iteration. Only goods the
        // project shows are compared; one found by the floor alone appears as a gap between rows
        // and bare_rows.
        differ = 0;
        for (const Row &r : shown) {
            const GoodsFigures mine{r.num("gl_kc"), r.num("gl_kczje"), r.num("rksl"), r.num("rkzje"),
                                    r.num("cksl"),  r.num("ckzje"),    r.num("glkc"), r.num("glkczje")};
            differ += !(figures.value(r.text("g_sn")) == mine);
        }
        state.ResumeTiming();
    }
    // Closing succeeds only with no statement left open, and floorSummary has finalized its own by
    // then.
    sqlite3_close(floorDb);
    state.counters["rows"] = rows;
    state.counters["bare_rows"] = bareRows;
    state.counters["differ"] = differ;
    state.counters["bare_ms"] = floor / double(state.iterations());
    state.counters["ratio"] = mineMs / floor;
}

void BM_SummaryMonth(benchmark::State &state) { summary(state, period("2024-03-01", "2024-03-31")); }
BENCHMARK(BM_SummaryMonth)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_SummaryYear(benchmark::State &state) { summary(state, period("2024-01-01", "2024-12-31")); }
BENCHMARK(BM_SummaryYear)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

// One run over every goods and warehouse from the first day; the floor reads the same rows
// from the bare table in ledger order, the least any such run must do.
void BM_CostSynchronisationAllGoods(benchmark::State &state)
{
    // Ends as 1 or 0: whether the sum of the unit costs moved, not how many rows did.
    int changed = 0;
    double floor = 0, mineMs = 0;
    int bareRows = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const double before = MainDb().number(QStringLiteral("select sum(gl_cbj) from jxc_goodslist_data"));
        state.ResumeTiming();
        QElapsedTimer t;
        t.start();
        statistics::synchroniseIssueCosts(MainDb(), QStringLiteral("2022-01-01"), QStringLiteral("-1"), false);
        mineMs += double(t.nsecsElapsed()) / 1e6;
        state.PauseTiming();
        changed = MainDb().number(QStringLiteral("select sum(gl_cbj) from jxc_goodslist_data")) != before;
        floor += timed(
            [] {
                int n = 0;
                // The order asked for is the primary key's, so SQLite can read straight through
                // without sorting. The callback counts rows so that each one is really delivered.
                bare->forEach(
                    QStringLiteral("select id, gl_flag, gl_kdrq, gl_dj, gl_cbj, gl_pjjj, gl_sl, gl_kc, gl_zje "
                                   "from jxc_goodslist order by g_sn, ck_sn, gl_kdrq, id"),
                    {}, [&n](const RowView &) { ++n; });
                return n;
            },
            bareRows);
        state.ResumeTiming();
    }
    state.counters["changed"] = changed;
    state.counters["bare_rows"] = bareRows;
    state.counters["bare_ms"] = floor / double(state.iterations());
    state.counters["ratio"] = floor > 0 ? mineMs / floor : 0;
}
// A single iteration, since a second would start from costs already put right. The run alters the
// main ledger but not the bare copy, so it is registered after the summaries that compare the two.
BENCHMARK(BM_CostSynchronisationAllGoods)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    // Qt reads this when the application object is made, so it has to come first. No display is
    // needed then.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir home;
    AppHome::setDir(home.path());
    // Set before anything below loads settings, so that they come from the temporary directory.
    qputenv("STORLANE_SETTINGS", (home.path() + QStringLiteral("/storlane.ini")).toUtf8());
    const QString mainPath = home.path() + QStringLiteral("/data/jxc.mdb");
    {
        // The block closes this connection before the file is attached for the copy and before the
        // data module starts.
        auto db = Database::open(mainPath, true);
        CreateAllTables(*db);
        QElapsedTimer t;
        t.start();
        makeLedger(*db);
        fprintf(stderr, "ledger of %d rows made in %.1f s\n",
                int(db->number(QStringLiteral("select count(*) from jxc_goodslist_run"))), t.elapsed() / 1000.0);
    }
    barePath = home.path() + QStringLiteral("/bare.db");
    makeBareCopy(mainPath);
    // The benchmarks reach the ledger through MainDb(), so the module is created before the
    // parameters are loaded and the benchmarks run.
    TF_DataModule dm;
    dm.DataModuleCreate();
    LoadSystemParams(MainDb(), QDate::currentDate());
    useBenchSettings();
    CurAdminSn = QStringLiteral("100001");

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    bare.reset();
    return 0;
}
