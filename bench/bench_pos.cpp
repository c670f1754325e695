// The checkout: a scanned barcode reaching the cart (search, the priced line written, the cart
// read again) with 10,000, 100,000 and 1,000,000 goods in stock beside its durable floor (the goods by its
// barcode's index, the line written, committed as durably, the cart read by the C API), with
// another connection writing between two scans and with the till alone; a
// search by part of a name, code, pinyin or barcode with 100,000 goods; and the payment of a
// 3-line sale (saved, audited and posted) with 10,000, 100,000 and 1,000,000 goods in stock, beside its
// durable floor: the same rows written by the SQLite C API on the same file in one transaction
// (the header, three lines, three ledger rows in both parts, three stock rows and goods, the
// month snapshot's mark), committed as durably, with the statements of the payment counted.
#include "BenchFloor.h"
#include "BenchSettings.h"
#include "common/SessionMark.h"
#include "database/Database.h"
#include "database/Schema.h"
#include "pos/PosSale.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <optional>

namespace {

constexpr int GoodsCount = 100000;

struct Shop {
    QTemporaryDir dir;
    QString file;
    std::unique_ptr<Database> db;
    explicit Shop(int goods = GoodsCount)
    {
        file = dir.path() + QStringLiteral("/jxc.mdb");
        db = Database::open(file, true);
        CreateAllTables(*db);
        Transaction tx(*db);
        db->exec(QStringLiteral(
                     "with recursive n(i) as (select 1 union all select i + 1 from n where i < ?) "
                     "insert into jxc_goods (g_sn, g_name, g_jm, g_sptm, gg_name, dw_name, g_sj, g_lsj, g_jj, g_pjjj, "
                     "g_kc, g_jy) select printf('%08d', 10000000 + i), '商品名称' || i || '号', 'SPMC' || i, "
                     "printf('69%011d', i), '规格' || (i % 50), '件', 10 + i % 90, 10 + i % 90, 5, 5, 100, 0 from n"),
                 {goods});
        db->exec(QStringLiteral("insert into jxc_kcsp (g_sn, ck_sn, kc_sl, kc_zsl, kc_cbj, kc_xssl) "
                                "select g_sn, '100001', 100, 100, 5, 0 from jxc_goods where g_sn <> '00000000'"));
        tx.commit();
    }
};

Shop &shopOf(int goods);
Shop &shop() { return shopOf(GoodsCount); }

pos::Sale sale()
{
    return {.saleNo = QStringLiteral("XS26121610001"),
            .warehouseSn = QStringLiteral("100001"),
            .memberSn = QStringLiteral("100001"),
            .levelSn = QStringLiteral("100001"),
            .levelRate = QStringLiteral("1")};
}

// The floor of a scan: the goods found by its barcode's index, the line written and committed
// durably, the cart read again with the till's statement and its values read, all by the C API
// on the same file.
struct BareScan {
    sqlite3 *db = nullptr;
    sqlite3_stmt *find = nullptr, *line = nullptr, *cart = nullptr, *begin = nullptr, *commit = nullptr;
    explicit BareScan(const QString &file) : db(openFloorDatabase(file))
    {
        find = prepareFloor(db, "select g_sn, g_sj, g_lsj from jxc_goods where g_sptm = ?");
        line = prepareFloor(db, "insert into jxc_lsxssp (gl_djh, g_sn, ls_dj, ls_dzl, ls_dhdj, ls_sl, ls_cksl, ls_zje, "
                                "ls_zhje, ls_je, ls_tax, ls_taxdj, ls_taxje, ls_lsj, ls_cbj, ls_cbj2, ls_zcb, a_name, "
                                "a_mark, t_zp) values (?1, ?2, ?3, 1, ?3, 1, 1, ?3, ?3, ?3, 0, ?3, 0, ?4, 5, 5, 5, "
                                "'admin', ?5, '')");
        cart = prepareFloor(db, pos::cartSql().toUtf8().constData());
        begin = prepareFloor(db, "begin immediate");
        commit = prepareFloor(db, "commit");
    }
    ~BareScan()
    {
        for (sqlite3_stmt *st : {find, line, cart, begin, commit})
            sqlite3_finalize(st);
        sqlite3_close(db);
    }
    // Returns the cart's lines.
    int scan(const QByteArray &saleNo, const QByteArray &barcode, const QByteArray &mark)
    {
        bindText(find, 1, barcode);
        if (sqlite3_step(find) != SQLITE_ROW)
            std::abort();
        const QByteArray goods(reinterpret_cast<const char *>(sqlite3_column_text(find, 0)));
        const double price = sqlite3_column_double(find, 1), retail = sqlite3_column_double(find, 2);
        sqlite3_reset(find);
        stepOnce(begin);
        bindText(line, 1, saleNo);
        bindText(line, 2, goods);
        sqlite3_bind_double(line, 3, price);
        sqlite3_bind_double(line, 4, retail);
        bindText(line, 5, mark);
        stepOnce(line);
        stepOnce(commit);
        bindText(cart, 1, saleNo);
        bindText(cart, 2, "100001");
        bindText(cart, 3, "admin");
        bindText(cart, 4, mark);
        bindText(cart, 5, mark);
        // Every value of the cart's rows read, as its grid shows them.
        int rows = 0;
        const int columns = sqlite3_column_count(cart);
        while (sqlite3_step(cart) == SQLITE_ROW) {
            ++rows;
            for (int c = 0; c < columns; ++c)
                if (sqlite3_column_type(cart, c) == SQLITE_TEXT)
                    benchmark::DoNotOptimize(sqlite3_column_text(cart, c));
                else
                    benchmark::DoNotOptimize(sqlite3_column_double(cart, c));
        }
        sqlite3_reset(cart);
        return rows;
    }
};

// The pages a connection read, from its cache or the file, since it was last asked (or, with
// `reset` false, since it was last asked with it true).
long pagesRead(sqlite3 *db, bool reset = true)
{
    int hit = 0, miss = 0, high = 0;
    sqlite3_db_status(db, SQLITE_DBSTATUS_CACHE_HIT, &hit, &high, reset);
    sqlite3_db_status(db, SQLITE_DBSTATUS_CACHE_MISS, &miss, &high, reset);
    return long(hit) + miss;
}

// Counts the top-level statements a connection runs (a trigger's are not counted); with
// BENCH_STATEMENT_LOG set, writes each to the error output with the pages it read and the time
// it took (SQLite's clock counts whole milliseconds: a mean over many is what tells), so that a
// statement that reads more as the goods grow shows.
struct StatementCount {
    long statements = 0;
    std::map<void *, long> pagesAtStart;
};

bool logStatements()
{
    static const bool log = std::getenv("BENCH_STATEMENT_LOG") != nullptr;
    return log;
}

int countStatement(unsigned event, void *context, void *stmt, void *sql)
{
    auto *count = static_cast<StatementCount *>(context);
    sqlite3 *db = sqlite3_db_handle(static_cast<sqlite3_stmt *>(stmt));
    if (event == SQLITE_TRACE_STMT) {
        if (std::strncmp(static_cast<const char *>(sql), "--", 2) == 0)
            return 0;
        ++count->statements;
        if (logStatements())
            count->pagesAtStart[stmt] = pagesRead(db, false);
    } else if (const auto start = count->pagesAtStart.find(stmt); start != count->pagesAtStart.end()) {
        fprintf(stderr, "stmt: %ld pages %.1f us: %s\n", pagesRead(db, false) - start->second,
                double(*static_cast<sqlite3_int64 *>(sql)) / 1000, sqlite3_sql(static_cast<sqlite3_stmt *>(stmt)));
        count->pagesAtStart.erase(start);
    }
    return 0;
}

// Traces the statements of `db` into `count` until it is left; their ends only when they are
// logged, so that a timed run is not slowed by the clock read at each end.
struct StatementTrace {
    sqlite3 *db;
    StatementTrace(sqlite3 *db, StatementCount &count) : db(db)
    {
        sqlite3_trace_v2(db, SQLITE_TRACE_STMT | (logStatements() ? SQLITE_TRACE_PROFILE : 0), countStatement,
                         &count);
    }
    ~StatementTrace() { sqlite3_trace_v2(db, 0, nullptr, nullptr); }
};

// Arguments: the goods in stock; whether another connection writes between two scans. A
// barcode scanned reaches the cart: the search, the priced line written, the cart's grid read
// again. With 1 the floor scans the same barcode into a cart of its own right after, so each
// side's commit empties the other's page cache, as at a shop whose other places post between
// two scans; with 0 the till scans 20 barcodes alone, then the floor the same 20 alone, and so
// on. Both carts are emptied (untimed) every 20 lines, as at a till.
void BM_ScanToCart(benchmark::State &state)
{
    const int goodsCount = int(state.range(0));
    const bool interleaved = state.range(1) != 0;
    Shop &sh = shopOf(goodsCount);
    Database &db = *sh.db;
    BareScan bare(sh.file);
    pos::Sale s = sale();
    const QByteArray floorSale = "FL26121610001", mark = SessionMark().toUtf8();
    const auto barcodeOf = [goodsCount](int i) { return QString::asprintf("69%011d", 1 + (i * 7919) % goodsCount); };
    const auto floorScan = [&](int i) {
        QElapsedTimer t;
        t.start();
        benchmark::DoNotOptimize(bare.scan(floorSale, barcodeOf(i).toUtf8(), mark));
        const double ms = t.nsecsElapsed() / 1e6;
        if ((i + 1) % 20 == 0)
            db.exec(QStringLiteral("delete from jxc_lsxssp where gl_djh = ?"), {QString::fromUtf8(floorSale)});
        return ms;
    };
    double project = 0, floor = 0;
    StatementCount statements;
    long pages = 0;
    int i = 0;
    for (auto _ : state) {
        const QString barcode = barcodeOf(i);
        std::optional<StatementTrace> trace(std::in_place, db.handle(), statements);
        pagesRead(db.handle());
        QElapsedTimer t;
        t.start();
        const Rows found = pos::searchGoods(db, s.warehouseSn, barcode);
        if (found.size() != 1)
            std::abort();
        pos::addGoods(db, s, found[0].text(QStringLiteral("g_sn")));
        benchmark::DoNotOptimize(pos::cart(db, s));
        project += t.nsecsElapsed() / 1e6;
        state.PauseTiming();
        pages += pagesRead(db.handle());
        trace.reset();
        if (interleaved)
            floor += floorScan(i);
        if (++i % 20 == 0) {
            pos::deleteCart(db, s);
            if (!interleaved)
                for (int j = i - 20; j < i; ++j)
                    floor += floorScan(j);
        }
        state.ResumeTiming();
    }
    const double n = double(state.iterations());
    state.counters["project_ms"] = project / n;
    state.counters["floor_ms"] = floor / n;
    state.counters["ratio"] = project / floor;
    state.counters["statements"] = double(statements.statements) / n;
    state.counters["pages"] = double(pages) / n;
}
BENCHMARK(BM_ScanToCart)
    ->ArgNames({"goods", "others_write"})
    ->ArgsProduct({{10000, 100000, 1000000}, {1, 0}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(400);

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

// One shop per size, made once.
Shop &shopOf(int goods)
{
    static std::map<int, std::unique_ptr<Shop>> shops;
    auto &s = shops[goods];
    if (!s)
        s = std::make_unique<Shop>(goods);
    return *s;
}

// The floor of a paid sale: what the payment must write, by the C API, durably: the header with its
// profit, the lines, each goods' ledger row going on from its last running values, the stock and
// the goods, the cash row and the customer's account row with their balances, the handler's
// count, the operation log's row, the customer's spending and the snapshot's marks.
struct BareSale {
    sqlite3 *db = nullptr;
    sqlite3_stmt *head = nullptr, *line = nullptr, *data = nullptr, *run = nullptr, *stock = nullptr, *goods = nullptr,
                 *last = nullptr, *handler = nullptr, *cashData = nullptr, *cashRun = nullptr, *accountData = nullptr,
                 *accountRun = nullptr, *log = nullptr, *member = nullptr;
    explicit BareSale(const QString &file)
    {
        sqlite3_open(file.toUtf8().constData(), &db);
        sqlite3_exec(db, "pragma journal_mode=wal; pragma synchronous=full", nullptr, nullptr, nullptr);
        const auto prepare = [&](const char *sql, sqlite3_stmt **s) {
            if (sqlite3_prepare_v2(db, sql, -1, s, nullptr) != SQLITE_OK) {
                fprintf(stderr, "%s: %s\n", sql, sqlite3_errmsg(db));
                std::abort();
            }
        };
        prepare("insert into jxc_lsxsd (gl_djh, ls_xsrq, ck_sn, kh_sn, ls_yfje, ls_sfje, ls_status, ls_lr) "
                "values (?, '2026-12-16 10:00:00', '100001', '100001', 30, 30, 1, 15)",
                &head);
        prepare("insert into jxc_lsxssp (gl_djh, g_sn, ls_sl, ls_dj, ls_je, a_name) values (?, ?, 1, 10, 10, 'admin')",
                &line);
        prepare("insert into jxc_goodslist_data (ck_name, g_name) values ('仓库', '商品')", &data);
        prepare("insert into jxc_goodslist_run (id, g_sn, ck_sn, gl_kdrq, gl_flag, gl_djh, gl_sl, gl_je, gl_dj, "
                "gl_sqsl, gl_sqje, gl_pjjj, gl_kc, gl_kczje, gl_zje) values (?, ?, '100001', '2026-12-16 10:00:00', "
                "'xs', ?, 1, 10, 10, ?, ?, ?, ?, ?, 10)",
                &run);
        prepare("select gl_kc, gl_pjjj, gl_kczje from jxc_goodslist_run where g_sn = ? and ck_sn = '100001' "
                "order by gl_kdrq desc, id desc limit 1",
                &last);
        prepare("update jxc_user set u_xspl = coalesce(u_xspl, 0) + 1 where u_sn = '100001'", &handler);
        prepare("insert into jxc_xjyh_data (xj_dlx, a_name) values ('商品销售', 'admin')", &cashData);
        prepare("insert into jxc_xjyh_run (id, xj_kmmc, xj_rq, xj_chk, xj_je, xj_ljje, gl_djh) values (?, '现金', "
                "'2026-12-16', '1', 30, coalesce((select xj_ljje from jxc_xjyh_run where xj_kmmc = '现金' and "
                "xj_chk = '1' and xj_rq <= '2026-12-16' order by xj_rq desc, id desc limit 1), 0) + 30, ?)",
                &cashRun);
        prepare("insert into jxc_ysyfk_data (a_name, u_sn, k_fkfs, k_yhje, k_djlx, k_djtxt, k_flag) values "
                "('admin', '100001', '现金', 0, 'XS', '商品销售单', 1)",
                &accountData);
        prepare("insert into jxc_ysyfk_run (id, k_type, k_ghskh, k_rq, k_qcje, k_yfje, k_sfje, k_ljje, gl_djh) values "
                "(?, 'kh', '100001', '2026-12-16', 0, 30, 30, coalesce((select k_ljje from jxc_ysyfk_run where "
                "k_type = 'kh' and k_ghskh = '100001' and k_rq <= '2026-12-16' order by k_rq desc, id desc "
                "limit 1), 0), ?)",
                &accountRun);
        prepare("insert into jxc_log (log_time, a_name, log_note) values ('2026-12-16 10:00:00', 'admin', ?)", &log);
        prepare("update jxc_hyxx set hy_zje = coalesce(hy_zje, 0) + 30 where hy_sn = '100001'", &member);
        prepare("update jxc_kcsp set kc_sl = kc_sl - 1, kc_zsl = kc_zsl - 1, kc_xssl = kc_xssl + 1 "
                "where g_sn = ? and ck_sn = '100001'",
                &stock);
        prepare("update jxc_goods set g_kc = g_kc - 1, g_xspl = coalesce(g_xspl, 0) + 1 where g_sn = ?", &goods);
    }
    ~BareSale()
    {
        for (sqlite3_stmt *s : {head, line, data, run, stock, goods, last, handler, cashData, cashRun, accountData,
                                accountRun, log, member})
            sqlite3_finalize(s);
        sqlite3_close(db);
    }
    static void text(sqlite3_stmt *s, int i, const QByteArray &v)
    {
        sqlite3_bind_text(s, i, v.constData(), int(v.size()), SQLITE_TRANSIENT);
    }
    static void step(sqlite3_stmt *s)
    {
        if (sqlite3_step(s) != SQLITE_DONE) {
            fprintf(stderr, "%s: %s\n", sqlite3_sql(s), sqlite3_errmsg(sqlite3_db_handle(s)));
            std::abort();
        }
        sqlite3_reset(s);
    }
    double run3(const QByteArray &no, const QList<QByteArray> &codes)
    {
        QElapsedTimer t;
        t.start();
        sqlite3_exec(db, "begin immediate", nullptr, nullptr, nullptr);
        // The month snapshot is marked as the posting marks it, held while the stock moves.
        sqlite3_exec(db, "update jxc_kcjs set js_stale = 2 where ck_sn = '100001' and js_stale = 1", nullptr, nullptr,
                     nullptr);
        text(head, 1, no);
        step(head);
        step(handler);
        step(cashData);
        sqlite3_bind_int64(cashRun, 1, sqlite3_last_insert_rowid(db));
        text(cashRun, 2, no);
        step(cashRun);
        step(accountData);
        sqlite3_bind_int64(accountRun, 1, sqlite3_last_insert_rowid(db));
        text(accountRun, 2, no);
        step(accountRun);
        for (const QByteArray &g : codes) {
            text(line, 1, no);
            text(line, 2, g);
            step(line);
            // The goods' last running values, which the new row goes on from.
            text(last, 1, g);
            double q = 0, a = 0, v = 0;
            if (sqlite3_step(last) == SQLITE_ROW) {
                q = sqlite3_column_double(last, 0);
                a = sqlite3_column_double(last, 1);
                v = sqlite3_column_double(last, 2);
            }
            sqlite3_reset(last);
            step(data);
            sqlite3_bind_int64(run, 1, sqlite3_last_insert_rowid(db));
            text(run, 2, g);
            text(run, 3, no);
            sqlite3_bind_double(run, 4, q);
            sqlite3_bind_double(run, 5, v);
            sqlite3_bind_double(run, 6, a);
            sqlite3_bind_double(run, 7, q - 1);
            sqlite3_bind_double(run, 8, a * (q - 1));
            step(run);
            text(stock, 1, g);
            step(stock);
            text(goods, 1, g);
            step(goods);
        }
        const QByteArray note = "审核销售单" + no + "，共" + QByteArray::number(codes.size()) + "种商品";
        text(log, 1, note);
        step(log);
        sqlite3_exec(db, "update jxc_kcjs set js_stale = 1 where ck_sn = '100001' and js_stale = 2", nullptr, nullptr,
                     nullptr);
        step(member);
        sqlite3_exec(db, "commit", nullptr, nullptr, nullptr);
        return t.nsecsElapsed() / 1e6;
    }
};

// Processor time of this thread, in milliseconds.
double threadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// Argument: the goods in stock. The cart is filled (untimed), then paid; the floor writes
// a sale of as many lines right after.
void BM_Checkout(benchmark::State &state)
{
    const int goodsCount = int(state.range(0));
    Shop &sh = shopOf(goodsCount);
    Database &db = *sh.db;
    BareSale bare(sh.file);
    static int sales = 0;
    double project = 0, floor = 0, projectCpu = 0, floorCpu = 0;
    StatementCount statements;
    for (auto _ : state) {
        state.PauseTiming();
        pos::Sale s = sale();
        s.saleNo = QStringLiteral("XS%1").arg(++sales, 11, 10, QLatin1Char('0'));
        QList<QByteArray> codes;
        for (int k = 0; k < 3; ++k) {
            const QString code = QString::asprintf("%08d", 10000001 + (sales * 7919 + k * 104729) % goodsCount);
            pos::addGoods(db, s, code);
            codes << code.toUtf8();
        }
        double due = 0;
        for (const Row &r : pos::cart(db, s))
            due += r.num(QStringLiteral("ls_je"));
        const pos::Payment pay{.due = due, .split = {.cash = due}, .change = 0, .handlerSn = QStringLiteral("100001")};
        state.ResumeTiming();
        QElapsedTimer t;
        std::optional<StatementTrace> trace(std::in_place, db.handle(), statements);
        double cpu = threadCpuMs();
        t.start();
        pos::saveSale(db, s, pay);
        project += t.nsecsElapsed() / 1e6;
        projectCpu += threadCpuMs() - cpu;
        trace.reset();
        state.PauseTiming();
        cpu = threadCpuMs();
        floor += bare.run3(QStringLiteral("FL%1").arg(sales, 11, 10, QLatin1Char('0')).toUtf8(), codes);
        floorCpu += threadCpuMs() - cpu;
        state.ResumeTiming();
    }
    const double n = double(state.iterations());
    state.counters["project_ms"] = project / n;
    state.counters["floor_ms"] = floor / n;
    state.counters["ratio"] = project / floor;
    // The processor time of this thread, which other work on a loaded machine moves less than the
    // time the commit waits for the disk.
    state.counters["project_cpu_ms"] = projectCpu / n;
    state.counters["floor_cpu_ms"] = floorCpu / n;
    state.counters["statements"] = double(statements.statements) / n;
}
BENCHMARK(BM_Checkout)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(30);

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
