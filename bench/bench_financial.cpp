// The operating statement and the balance sheet over 10^6 stock-ledger rows (1,000 goods,
// three years, four in ten of them sales or returns), 10^5 partner account rows (500
// customers and 500 suppliers) and 10^5 cash and bank journal rows (one cash account and
// four banks, after the seed rows), with 10^4 expense and income entries, on disk;
// FINANCIAL_LEDGER_ROWS=100000 makes the stock ledger 10^5 rows. Each drawing's floor, in the
// same program on the bare SQLite C API on the same file: each source read once from the parts
// in their stored order, the sums made in memory, the same lines written under another
// operator and read back in one transaction. Each ratio is given twice: of the wall times and of
// the thread's CPU times, which a loaded machine moves less. Each drawing writes the
// operator's scratch lines and reads them back, as the window does.
#include "BenchFloor.h"
#include "BenchSettings.h"

#include "database/DataModule.h"
#include "database/Schema.h"
#include "finance/FinancialStatements.h"
#include "platform/AppHome.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstring>
#include <ctime>
#include <map>

namespace {

// An unset, non-numeric, zero or negative value falls back to a million rows, since Qt reads the
// first two as 0.
const int LedgerRows = qEnvironmentVariableIntValue("FINANCIAL_LEDGER_ROWS") > 0
                           ? qEnvironmentVariableIntValue("FINANCIAL_LEDGER_ROWS")
                           : 1000000;
constexpr int AccountRows = 100000;
constexpr int JournalRows = 100000;
constexpr int Entries = 10000;

// Dates spread evenly over 2022-01-01 .. 2024-12-31 by the row's number.
const QString spreadDate = QStringLiteral("date('2022-01-01', '+' || (i * 1095 / ?) || ' days')");

// Fills the source tables in one transaction. The two parts of a split table get the same ids from
// the same row numbers, which the joins by id in the floors depend on.
void makeBooks(Database &db)
{
    Transaction tx(db);
    // Yields 0 up to and including the bound, so callers pass the row count less one: 999 makes
    // 1,000 rows.
    const QString n = QStringLiteral("with recursive n(i) as (select 0 union all select i + 1 from n where i < ?) ");
    // The last digit of i picks the flag: 0 is a return, 1 to 3 a sale, the rest neither. As 10
    // divides 1,000, a goods code has the same flag in all its rows. At a million rows, 400,000
    // count towards the cost of sales.
    db.exec(n
                + QStringLiteral(
                    "insert into jxc_goodslist_run (id, g_sn, ck_sn, gl_kdrq, gl_flag, gl_djh, gl_sl, gl_je, "
                    "gl_dj, gl_sqsl, gl_sqje, gl_pjjj, gl_kc, gl_kczje, gl_zje, gl_lr) select i + 1, printf('%08d', "
                    "10000001 + i % 1000), '100001', ")
                + spreadDate
                + QStringLiteral(", case i % 10 when 0 then 'xt' when 1 then 'xs' when 2 then 'xs' when 3 then 'xs' "
                                 "else 'cj' end, 'XS' || i, 1, 15, 15, 0, 0, 10, 0, 0, 15, 5 from n"),
            {LedgerRows - 1, LedgerRows});
    db.exec(n + QStringLiteral("insert into jxc_goodslist_data (id, g_name, gl_zcb) select i + 1, '商品', 10 from n"),
            {LedgerRows - 1});
    // Each of the 1,000 accounts gets a row in every round of 1,000. The balance grows by 60 a
    // round, which is 100 less 40: row 2,500 belongs to supplier 200500 and carries 2 * 60 = 120.
    db.exec(n + QStringLiteral("insert into jxc_ysyfk_run (id, k_type, k_ghskh, k_rq, k_qcje, k_yfje, k_sfje, k_ljje, "
                               "gl_djh, gl_djh2) select i + 1, case when i % 1000 < 500 then 'kh' else 'ghs' end, "
                               "printf('%06d', 200000 + i % 1000), ")
                + spreadDate + QStringLiteral(", 0, 100, 40, i / 1000 * 60, 'XS' || i, '' from n"),
            {AccountRows - 1, AccountRows});
    // The test on i must stay the same as for the run part, so that customer rows are of kind XS
    // and supplier rows of kind YF.
    db.exec(n + QStringLiteral("insert into jxc_ysyfk_data (id, k_djlx, k_djtxt, u_sn, a_name) select i + 1, "
                               "case when i % 1000 < 500 then 'XS' else 'YF' end, '单据', '100001', 'admin' from n"),
            {AccountRows - 1});
    // Ids start at 101 to stay clear of the seed rows. Rows of one account lie five apart, so i *
    // 2 rises by 10 between them, the amount of each row.
    db.exec(n + QStringLiteral("insert into jxc_xjyh_run (id, xj_kmmc, xj_rq, xj_chk, xj_je, xj_ljje, gl_djh) "
                               "select i + 101, case i % 5 when 0 then '现金' else '银行' || (i % 5) end, ")
                + spreadDate + QStringLiteral(", '1', 10, i * 2, 'XJ' || i from n"),
            {JournalRows - 1, JournalRows});
    db.exec(n + QStringLiteral("insert into jxc_xjyh_data (id, xj_dlx, a_name) select i + 101, '收款', 'admin' from n"),
            {JournalRows - 1});
    // Expenses are stored as negative amounts, and every fiftieth entry is left unaudited, so a
    // reader has to filter on fy_chk. As 3 and 20 share no factor, all twenty kinds occur on both
    // sides.
    db.exec(n + QStringLiteral("insert into jxc_yyfy (fy_rq, gl_djh, fy_lx, fy_je, fy_sc, fy_chk, u_sn) select ")
                + spreadDate
                + QStringLiteral(", 'FY' || i, '类别' || (i % 20), case when i % 3 = 0 then 50 else -30 end, "
                                 "case when i % 3 = 0 then '收入' else '费用' end, case when i % 50 = 0 then '0' "
                                 "else '1' end, '100001' from n"),
            {Entries - 1, Entries});
    db.exec(n + QStringLiteral("insert into jxc_kcsp (g_sn, ck_sn, kc_sl, kc_cbj) select printf('%08d', 10000001 + i), "
                               "'100001', 10, 12 from n"),
            {999});
    tx.commit();
}

// Draws and reads back the operator's lines, as the window does.
int readBack(Database &db)
{
    Params params;
    const QString sql = finance::statementLinesSql(CurAdminName, params);
    return int(db.query(sql, params).size());
}

// Opened in main once the books are made, shared by the floor functions, and closed after the last
// benchmark.
sqlite3 *bare = nullptr;
// Keeps the floor's lines apart from the program's in the same scratch table, so that drawing()
// can compare the two sets.
const QByteArray FloorOperator = "floor";

// Counts CPU time of the calling thread alone: waiting for the disk is left out, and so is work
// done on other threads.
double threadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// Turns SQL null into an empty string, so callers can compare without a null check. The pointer
// belongs to the statement and ends with its next step, reset or finalize; copy the text to keep
// it.
const char *columnText(sqlite3_stmt *s, int c)
{
    const unsigned char *t = sqlite3_column_text(s, c);
    return t ? reinterpret_cast<const char *>(t) : "";
}

bool startsWithNoCase(const char *text, const char *prefix) { return strncasecmp(text, prefix, std::strlen(prefix)) == 0; }

// The amounts go to ts_zje and ts_dj. The operating statement puts the all-time sum in first and
// the period's in second; the balance sheet leaves second at 0.
struct FloorLine {
    QByteArray code, caption;
    double first, second;
};

// Rewrites the floor operator's lines and reads them back in one transaction; gives the lines read.
int writeFloorLines(const std::vector<FloorLine> &lines)
{
    // Takes the write lock at the start, so the delete, the inserts and the reading share one
    // transaction and one commit.
    sqlite3_exec(bare, "begin immediate", nullptr, nullptr, nullptr);
    sqlite3_stmt *clear = prepareFloor(bare, "delete from jxc_tempspxf where a_name = ?1 and a_mark = 'cwbb'");
    bindText(clear, 1, FloorOperator);
    stepOnce(clear);
    sqlite3_finalize(clear);
    sqlite3_stmt *insert = prepareFloor(bare, "insert into jxc_tempspxf (g_sn, ts_note, ts_zje, ts_dj, a_name, a_mark) "
                                              "values (?1, ?2, ?3, ?4, ?5, 'cwbb')");
    // Bound once for all lines, because SQLite keeps bindings when a statement is reset.
    bindText(insert, 5, FloorOperator);
    for (const FloorLine &l : lines) {
        bindText(insert, 1, l.code);
        bindText(insert, 2, l.caption);
        sqlite3_bind_double(insert, 3, l.first);
        sqlite3_bind_double(insert, 4, l.second);
        stepOnce(insert);
    }
    sqlite3_finalize(insert);
    // Codes sort as text, which puts detail lines under their heading: 102, 102101, 102102, 200.
    sqlite3_stmt *read = prepareFloor(bare, "select g_sn, ts_note, ts_dj, ts_zje from jxc_tempspxf where a_name = ?1 "
                                            "and a_mark = 'cwbb' order by g_sn");
    bindText(read, 1, FloorOperator);
    const int n = readEveryRow(read);
    sqlite3_finalize(read);
    sqlite3_exec(bare, "commit", nullptr, nullptr, nullptr);
    return n;
}

// The operating statement's floor: the account rows once in their stored order with each
// row's other part by id, the ledger's sales and returns once by its date index, the audited
// entries once, summed here.
int operatingStatementFloor(const QByteArray &from, const QByteArray &to)
{
    // ISO dates compare correctly as plain strings, and both ends are included. A bound ending in
    // 23:59:59 also takes in rows of the last day, with or without a time. An empty date falls
    // outside.
    const auto inPeriod = [&](const char *d) { return std::strcmp(d, from.constData()) >= 0 && std::strcmp(d, to.constData()) <= 0; };
    double sales = 0, salesP = 0, out = 0, outP = 0, due = 0, dueP = 0, cost = 0, costP = 0;
    // The condition on k_type holds for any text, even an empty one, but drops nulls.
    sqlite3_stmt *a = prepareFloor(bare, "select r.k_rq, r.k_yfje, r.k_sfje, r.k_type, r.gl_djh, d.k_djlx from "
                                         "jxc_ysyfk_run r join jxc_ysyfk_data d on d.id = r.id where r.k_type >= ''");
    while (sqlite3_step(a) == SQLITE_ROW) {
        const char *d = columnText(a, 0), *djh = columnText(a, 4), *kind = columnText(a, 5);
        const double yf = sqlite3_column_double(a, 1), sf = sqlite3_column_double(a, 2);
        const bool p = inPeriod(d);
        // The three tests are independent, so one row may feed several sums. Rows whose document
        // number starts with WX are kept out of sales whatever their kind.
        if ((!strcasecmp(kind, "XS") || !strcasecmp(kind, "XT") || !strcasecmp(kind, "YS")) && !startsWithNoCase(djh, "WX")) {
            sales += yf;
            salesP += p ? yf : 0;
        }
        if (!strcasecmp(columnText(a, 3), "ghs") && startsWithNoCase(djh, "WS")) {
            out += yf;
            outP += p ? yf : 0;
        }
        // What is still owed is the amount due less the amount paid: 100 - 40 = 60 for each made
        // supplier row.
        if (!strcasecmp(kind, "YF")) {
            due += yf - sf;
            dueP += p ? yf - sf : 0;
        }
    }
    sqlite3_finalize(a);
    // Sales and returns are both added with the sign stored in gl_zcb; the flag does not turn the
    // sign.
    sqlite3_stmt *l = prepareFloor(bare, "select r.gl_kdrq, d.gl_zcb from jxc_goodslist_run r join jxc_goodslist_data d "
                                         "on d.id = r.id where r.gl_flag in ('xs', 'xt')");
    while (sqlite3_step(l) == SQLITE_ROW) {
        const double v = sqlite3_column_double(l, 1);
        cost += v;
        costP += inPeriod(columnText(l, 0)) ? v : 0;
    }
    sqlite3_finalize(l);
    // Per side and kind: all time, period.
    std::map<QByteArray, std::pair<double, double>> income, expense;
    sqlite3_stmt *e = prepareFloor(bare, "select fy_sc, coalesce(fy_lx, ''), fy_rq, fy_je from jxc_yyfy where fy_chk = '1'");
    while (sqlite3_step(e) == SQLITE_ROW) {
        const char *side = columnText(e, 0);
        // Entries with any other side are skipped.
        auto *kinds = !std::strcmp(side, "收入") ? &income : !std::strcmp(side, "费用") ? &expense : nullptr;
        if (!kinds)
            continue;
        // A new kind starts at zero for both sums. The key copies the text, which the next step
        // would invalidate, and the map's order later fixes the line numbers.
        auto &k = (*kinds)[QByteArray(columnText(e, 1))];
        const double v = sqlite3_column_double(e, 3);
        k.first += v;
        k.second += inPeriod(columnText(e, 2)) ? v : 0;
    }
    sqlite3_finalize(e);
    std::vector<FloorLine> incomeLines, expenseLines;
    double inc = 0, incP = 0, exp = 0, expP = 0;
    // Starting at 101 keeps the suffix at three digits up to 999, so the detail codes sort as text
    // in the order they are numbered.
    int n = 101;
    for (const auto &[kind, sums] : income) {
        incomeLines.push_back({"102" + QByteArray::number(n++), "    " + kind, sums.first, sums.second});
        inc += sums.first;
        incP += sums.second;
    }
    n = 101;
    for (const auto &[kind, sums] : expense) {
        // The sign is turned so that stored expenses of -30 show, and add up, as costs of 30.
        expenseLines.push_back({"202" + QByteArray::number(n++), "    " + kind, -sums.first, -sums.second});
        exp -= sums.first;
        expP -= sums.second;
    }
    // The all-time sum alone decides whether this line appears. When it is zero, the period's
    // amount is left out of the total too, so the total matches the lines shown.
    const bool withOut = out != 0;
    const double spent = cost + exp + (withOut ? out : 0) + due, spentP = costP + expP + (withOut ? outP : 0) + dueP;
    std::vector<FloorLine> lines{{"100", "[收入类]", sales + inc, salesP + incP},
                                 {"101", "  销售收入", sales, salesP},
                                 {"102", "  其他收入", inc, incP}};
    lines.insert(lines.end(), incomeLines.begin(), incomeLines.end());
    lines.push_back({"200", "[支出类]", spent, spentP});
    lines.push_back({"201", "  销售成本", cost, costP});
    lines.push_back({"202", "  其他费用", exp, expP});
    lines.insert(lines.end(), expenseLines.begin(), expenseLines.end());
    if (withOut)
        lines.push_back({"203", "  外发加工费用", out, outP});
    lines.push_back({"204", "  应付款项", due, dueP});
    // Worked from the made rows with a million ledger rows, all time: sales 5,000,000 and income
    // 163,350, less cost 4,000,000, expenses 195,990 and dues 3,000,000, give -2,032,640.
    lines.push_back({"300", "[总利润]", sales + inc - spent, salesP + incP - spentP});
    return writeFloorLines(lines);
}

// Each account's last balance on or before the bound by one seek of the clustered part.
double lastBalances(const char *accounts, const char *last, const QByteArray &bound, std::vector<FloorLine> *each)
{
    double total = 0;
    sqlite3_stmt *a = prepareFloor(bare, accounts);
    sqlite3_stmt *b = prepareFloor(bare, last);
    bindText(b, 3, bound);
    while (sqlite3_step(a) == SQLITE_ROW) {
        // Passes the column on with its own type, so the seek compares it as it is stored.
        sqlite3_bind_value(b, 1, sqlite3_column_value(a, 0));
        sqlite3_bind_value(b, 2, sqlite3_column_value(a, 1));
        if (sqlite3_step(b) == SQLITE_ROW) {
            total += sqlite3_column_double(b, 0);
            // Codes run 1041, 1042 and so on, which as text fall between 104 and 109.
            if (each)
                each->push_back({"104" + QByteArray::number(int(each->size()) + 1),
                                 "    " + QByteArray(columnText(a, 1)), sqlite3_column_double(b, 0), 0});
        }
        // SQLite refuses new bindings on a stepped statement until it is reset.
        sqlite3_reset(b);
    }
    sqlite3_finalize(a);
    sqlite3_finalize(b);
    return total;
}

// Only the stock value ignores the bound: it is taken from the current stock rows, while the other
// figures are as of the bound.
int balanceSheetFloor(const QByteArray &bound)
{
    sqlite3_stmt *s = prepareFloor(bare, "select coalesce(sum(kc_sl * kc_cbj), 0) from jxc_kcsp");
    sqlite3_step(s);
    const double stock = sqlite3_column_double(s, 0);
    sqlite3_finalize(s);
    s = prepareFloor(bare, "select coalesce(sum(zc_je), 0) from jxc_gdzc where zc_rq <= ?1");
    bindText(s, 1, bound);
    sqlite3_step(s);
    const double assets = sqlite3_column_double(s, 0);
    sqlite3_finalize(s);
    // The journal has a single key, so ?1 only receives the constant 1 from the account queries.
    // Of several rows on the last day, the highest id wins; unaudited rows are passed over.
    const char *lastCash = "select xj_ljje from jxc_xjyh_run where ?1 is not null and xj_kmmc = ?2 and xj_chk = '1' "
                           "and xj_rq <= ?3 order by xj_rq desc, id desc limit 1";
    // For a bound of 2023-06-30 the last made row is i = 49,863 and the last cash row i = 49,860,
    // so cash comes to 99,720.
    const double cash = lastBalances("select 1, '现金'", lastCash, bound, nullptr);
    std::vector<FloorLine> banks;
    const double bankTotal =
        lastBalances("select distinct 1, xj_kmmc from jxc_xjyh_run where xj_kmmc <> '现金' order by 2", lastCash, bound, &banks);
    const char *lastPartner = "select k_ljje from jxc_ysyfk_run where k_type = ?1 and k_ghskh = ?2 and k_rq <= ?3 "
                              "order by k_rq desc, id desc limit 1";
    const double receivable =
        lastBalances("select distinct k_type, k_ghskh from jxc_ysyfk_run where k_type = 'kh'", lastPartner, bound, nullptr);
    const double payable =
        lastBalances("select distinct k_type, k_ghskh from jxc_ysyfk_run where k_type = 'ghs'", lastPartner, bound, nullptr);
    // The single bank lines are not added, as bankTotal already contains them.
    std::vector<FloorLine> lines{{"100", "[资产合计]", stock + assets + cash + bankTotal + receivable, 0},
                                 {"101", "  库存商品总值", stock, 0},
                                 {"102", "  固定资产总值", assets, 0},
                                 {"103", "  现金", cash, 0},
                                 {"104", "  全部银行合计", bankTotal, 0}};
    lines.insert(lines.end(), banks.begin(), banks.end());
    lines.push_back({"109", "  应收款合计", receivable, 0});
    lines.push_back({"200", "[负债合计]", payable, 0});
    lines.push_back({"201", "  应付款合计", payable, 0});
    return writeFloorLines(lines);
}

// Times a drawing and its floor in turn; prints the lines of each and the ratios.
void drawing(benchmark::State &state, const std::function<void(const finance::ReadBack &)> &draw, const std::function<int()> &floor)
{
    Database &db = MainDb();
    int lines = 0, floorLines = 0, differ = 0;
    double ms = 0, cpuMs = 0, floorMs = 0, floorCpuMs = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        double cpu = threadCpuMs();
        // Reading back happens inside the call, through the callback, so it is part of the timed
        // span.
        draw([&] { lines = readBack(db); });
        cpuMs += threadCpuMs() - cpu;
        ms += double(t.nsecsElapsed()) / 1e6;
        // Keeps the floor and the comparison out of the library's own time; the ratios come from
        // the sums kept here.
        state.PauseTiming();
        t.start();
        cpu = threadCpuMs();
        floorLines = floor();
        floorCpuMs += threadCpuMs() - cpu;
        floorMs += double(t.nsecsElapsed()) / 1e6;
        // Counts the program's lines that have no floor line with equal code and caption and
        // amounts within 1e-6. Extra floor lines do not show here, only as a gap between lines and
        // floor_lines. The last iteration's count is reported.
        differ = int(db.number(QStringLiteral(
            "select count(*) from jxc_tempspxf m left join jxc_tempspxf f on f.a_name = ? and f.a_mark = m.a_mark and "
            "f.g_sn = m.g_sn and f.ts_note = m.ts_note and abs(f.ts_zje - m.ts_zje) < 1e-6 and abs(f.ts_dj - m.ts_dj) "
            "< 1e-6 where m.a_name = ? and m.a_mark = ? and f.id is null"),
            {QString::fromUtf8(FloorOperator), CurAdminName, finance::StatementMark}));
        state.ResumeTiming();
    }
    state.counters["lines"] = lines;
    state.counters["differ"] = differ;
    state.counters["floor_lines"] = floorLines;
    state.counters["floor_ms"] = floorMs / double(state.iterations());
    state.counters["ratio"] = floorMs > 0 ? ms / floorMs : 0;
    state.counters["cpu_ratio"] = floorCpuMs > 0 ? cpuMs / floorCpuMs : 0;
}

void BM_OperatingStatementMonth(benchmark::State &state)
{
    const finance::Period month{QStringLiteral("2024-06-01"), QStringLiteral("2024-06-30 23:59:59")};
    drawing(
        state, [&](const finance::ReadBack &back) { finance::drawOperatingStatement(MainDb(), CurAdminName, month, back); },
        [&] { return operatingStatementFloor(month.from.toUtf8(), month.to.toUtf8()); });
}
BENCHMARK(BM_OperatingStatementMonth)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_BalanceSheet(benchmark::State &state)
{
    // Lies about midway through the made dates, so each last-balance seek has later rows to pass
    // over.
    const QString bound = QStringLiteral("2023-06-30 23:59:59");
    drawing(
        state, [&](const finance::ReadBack &back) { finance::drawBalanceSheet(MainDb(), CurAdminName, bound, back); },
        [&] { return balanceSheetFloor(bound.toUtf8()); });
}
BENCHMARK(BM_BalanceSheet)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Declared before the data module, so it is destroyed after it and the directory outlives the
    // module.
    QTemporaryDir home;
    AppHome::setDir(home.path());
    qputenv("STORLANE_SETTINGS", (home.path() + QStringLiteral("/storlane.ini")).toUtf8());
    const QString mainPath = home.path() + QStringLiteral("/data/jxc.mdb");
    {
        // The inner block ends the building connection before the data module starts on the same
        // file.
        auto db = Database::open(mainPath, true);
        CreateAllTables(*db);
        QElapsedTimer t;
        t.start();
        makeBooks(*db);
        fprintf(stderr, "books made in %.1f s\n", t.elapsed() / 1000.0);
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
    // The floors finalize their statements, without which sqlite3_close would refuse to close.
    sqlite3_close(bare);
    return 0;
}
