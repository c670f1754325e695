// The books at the speed of the disk: a back-dated 20-line receipt into a 1,000,000-row
// ledger (1,000 goods x 1,000 days), the same after 100,000 further rows appended in time
// order and with 200,000 cash rows in the journal, a receipt dated today beside its durable
// floor (the same rows written by the C API, the statements of each counted), a sale to a member
// among 100,000 and a barcode looked up among 100,000 goods. Beside each back-dated figure
// the same program re-runs the same rows in a bare SQLite table clustered on
// (goods, warehouse, date, id) with the C API, the floor, and prints the ratio.
#include "common/CashJournal.h"
#include "common/Ledger.h"
#include "common/PostPurchase.h"
#include "common/PostSale.h"
#include "common/Session.h"
#include "common/SystemParams.h"
#include "database/Database.h"
#include "database/Rounding.h"
#include "database/Schema.h"
#include "platform/Messages.h"

#include "bench/BenchFloor.h"
#include "bench/BenchSettings.h"
#include "bench/BenchShop.h"

#include <QDate>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <sys/resource.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

namespace {

void settings() { useBenchSettings(); }


void exec(sqlite3 *db, const char *sql)
{
    char *err = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &err) != SQLITE_OK) {
        fprintf(stderr, "floor: %s\n", err);
        sqlite3_free(err);
        std::abort();
    }
}

// The floor: the ledger's re-run columns in a bare table clustered on the re-run order,
// re-run with prepared C statements, nothing else.
class Floor {
public:
    explicit Floor(const QString &path)
    {
        sqlite3_open(path.toUtf8().constData(), &m_db);
        exec(m_db, "pragma journal_mode=wal");
        exec(m_db, "pragma synchronous=full");
        exec(m_db, "create table l (g text not null, w text not null, d text not null, id integer not null, "
                   "s real, e real, p real, sq real, sv real, a real, q real, v real, primary key (g, w, d, id)) "
                   "without rowid");
        exec(m_db, "create table c (k text not null, d text not null, id integer not null, je real, b real, "
                   "primary key (k, d, id)) without rowid");
    }
    ~Floor()
    {
        sqlite3_finalize(m_read);
        sqlite3_finalize(m_write);
        sqlite3_finalize(m_add);
        sqlite3_finalize(m_cashRead);
        sqlite3_finalize(m_cashWrite);
        sqlite3_close(m_db);
    }
    sqlite3 *db() const { return m_db; }

    // The same rows as the project's ledger, in the order it holds them.
    void copyFrom(const QString &projectFile)
    {
        exec(m_db, "begin");
        const QByteArray attach = "attach '" + projectFile.toUtf8() + "' as p";
        exec(m_db, attach.constData());
        exec(m_db, "insert into l select g_sn, ck_sn, gl_kdrq, id, gl_sl, gl_je, gl_dj, gl_sqsl, gl_sqje, gl_pjjj, "
                   "gl_kc, gl_kczje "
                   "from p.jxc_goodslist_run order by id");
        exec(m_db, "insert into c select xj_kmmc, xj_rq, id, xj_je, xj_ljje from p.jxc_xjyh_run where xj_chk = '1' "
                   "order by id");
        exec(m_db, "commit");
        exec(m_db, "detach p");
        sqlite3_prepare_v2(
            m_db, "select id, s, e, p, sq, sv, a, q, v, d from l where g = ? and w = ? and d >= ? order by d, id", -1,
            &m_read, nullptr);
        sqlite3_prepare_v2(
            m_db, "update l set sq = ?, sv = ?, a = ?, q = ?, v = ? where g = ? and w = ? and d = ? and id = ?", -1,
            &m_write, nullptr);
        sqlite3_prepare_v2(
            m_db,
            "insert into l (g, w, d, id, s, e, p, sq, sv, a, q, v) values (?, '100001', ?, ?, ?, ?, ?, 0, 0, 0, 0, 0)",
            -1, &m_add, nullptr);
        sqlite3_prepare_v2(m_db, "select id, je, b, d from c where k = ? and d >= ? order by d, id", -1, &m_cashRead,
                           nullptr);
        sqlite3_prepare_v2(m_db, "update c set b = ? where k = ? and d = ? and id = ?", -1, &m_cashWrite, nullptr);
    }

    // One back-dated receipt: its rows added, each goods re-run from the date, one commit.
    double receipt(const std::vector<QString> &goods, const QString &date, double qty, double price)
    {
        QElapsedTimer t;
        t.start();
        exec(m_db, "begin immediate");
        for (const QString &g : goods) {
            const QByteArray gb = g.toUtf8(), db = date.toUtf8();
            sqlite3_bind_text(m_add, 1, gb.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(m_add, 2, db.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int64(m_add, 3, ++m_nextId);
            sqlite3_bind_double(m_add, 4, qty);
            sqlite3_bind_double(m_add, 5, qty * price);
            sqlite3_bind_double(m_add, 6, price);
            sqlite3_step(m_add);
            sqlite3_reset(m_add);
            rerun(gb, db);
        }
        // The receipt's payment: one cash row, and the account's later rows re-run.
        const QByteArray db = date.toUtf8();
        const QByteArray insertCash =
            "insert into c values ('现金', '" + db + "', " + QByteArray::number(++m_nextId) + ", -2000, 0)";
        exec(m_db, insertCash.constData());
        rerunCash(db);
        exec(m_db, "commit");
        return t.nsecsElapsed() / 1e6;
    }
    void setNextId(qint64 id) { m_nextId = id; }

private:
    void rerun(const QByteArray &g, const QByteArray &d)
    {
        double Q = 0, V = 0, A = 0;
        sqlite3_stmt *before = nullptr;
        sqlite3_prepare_v2(
            m_db, "select q, a, v from l where g = ? and w = '100001' and d < ? order by d desc, id desc limit 1", -1,
            &before, nullptr);
        sqlite3_bind_text(before, 1, g.constData(), -1, SQLITE_STATIC);
        sqlite3_bind_text(before, 2, d.constData(), -1, SQLITE_STATIC);
        if (sqlite3_step(before) == SQLITE_ROW) {
            Q = sqlite3_column_double(before, 0);
            A = sqlite3_column_double(before, 1);
            V = sqlite3_column_double(before, 2);
        }
        sqlite3_finalize(before);
        sqlite3_bind_text(m_read, 1, g.constData(), -1, SQLITE_STATIC);
        sqlite3_bind_text(m_read, 2, "100001", -1, SQLITE_STATIC);
        sqlite3_bind_text(m_read, 3, d.constData(), -1, SQLITE_STATIC);
        while (sqlite3_step(m_read) == SQLITE_ROW) {
            const double s = sqlite3_column_double(m_read, 1), e = sqlite3_column_double(m_read, 2);
            const double sq = Q, sv = V;
            Q = R(Q + s, 2);
            if (Q != 0)
                A = R(std::abs((V + e) / Q), 2);
            V = R(A * Q, 2);
            if (sqlite3_column_double(m_read, 4) == sq && sqlite3_column_double(m_read, 5) == sv
                && sqlite3_column_double(m_read, 6) == A && sqlite3_column_double(m_read, 7) == Q
                && sqlite3_column_double(m_read, 8) == V)
                continue;
            sqlite3_bind_double(m_write, 1, sq);
            sqlite3_bind_double(m_write, 2, sv);
            sqlite3_bind_double(m_write, 3, A);
            sqlite3_bind_double(m_write, 4, Q);
            sqlite3_bind_double(m_write, 5, V);
            sqlite3_bind_text(m_write, 6, g.constData(), -1, SQLITE_STATIC);
            sqlite3_bind_text(m_write, 7, "100001", -1, SQLITE_STATIC);
            sqlite3_bind_text(m_write, 8, reinterpret_cast<const char *>(sqlite3_column_text(m_read, 9)), -1,
                              SQLITE_TRANSIENT);
            sqlite3_bind_int64(m_write, 9, sqlite3_column_int64(m_read, 0));
            sqlite3_step(m_write);
            sqlite3_reset(m_write);
        }
        sqlite3_reset(m_read);
    }

    void rerunCash(const QByteArray &d)
    {
        double b = 0;
        sqlite3_stmt *before = nullptr;
        sqlite3_prepare_v2(m_db, "select b from c where k = '现金' and d < ? order by d desc, id desc limit 1", -1,
                           &before, nullptr);
        sqlite3_bind_text(before, 1, d.constData(), -1, SQLITE_STATIC);
        if (sqlite3_step(before) == SQLITE_ROW)
            b = sqlite3_column_double(before, 0);
        sqlite3_finalize(before);
        sqlite3_bind_text(m_cashRead, 1, "现金", -1, SQLITE_STATIC);
        sqlite3_bind_text(m_cashRead, 2, d.constData(), -1, SQLITE_STATIC);
        while (sqlite3_step(m_cashRead) == SQLITE_ROW) {
            b = R(b + sqlite3_column_double(m_cashRead, 1), 8);
            if (sqlite3_column_double(m_cashRead, 2) == b)
                continue;
            sqlite3_bind_double(m_cashWrite, 1, b);
            sqlite3_bind_text(m_cashWrite, 2, "现金", -1, SQLITE_STATIC);
            sqlite3_bind_text(m_cashWrite, 3, reinterpret_cast<const char *>(sqlite3_column_text(m_cashRead, 3)), -1,
                              SQLITE_TRANSIENT);
            sqlite3_bind_int64(m_cashWrite, 4, sqlite3_column_int64(m_cashRead, 0));
            sqlite3_step(m_cashWrite);
            sqlite3_reset(m_cashWrite);
        }
        sqlite3_reset(m_cashRead);
    }

    sqlite3 *m_db = nullptr;
    sqlite3_stmt *m_read = nullptr, *m_write = nullptr, *m_add = nullptr, *m_cashRead = nullptr, *m_cashWrite = nullptr;
    qint64 m_nextId = 0;
};

// `rows` further ledger rows appended in time order, after the last day, as the shop
// keeps posting: every goods in turn, day after day.
void appendInTimeOrder(Database &db, int goods, int days, int rows)
{
    Transaction tx(db);
    db.exec(
        QStringLiteral("with recursive n(i) as (select 0 union all select i + 1 from n where i < ?) "
                       "insert into jxc_goodslist (gl_flag, gl_djh, gl_kdrq, g_sn, gl_dj, gl_sl, gl_je, gl_zje, ck_sn, "
                       "gl_sqsl, gl_sqje, gl_pjjj, gl_kc, gl_kczje) "
                       "select 'cj', 'CJN' || (i / ?), date(?, '+' || (? + i / ?) || ' days'), printf('%06d', i % ?), "
                       "10, 1, 10, 10, '100001', 0, 0, 0, 0, 0 from n"),
        {rows - 1, goods, firstDay.toString(Qt::ISODate), days, goods, goods});
    for (int g = 0; g < goods; ++g)
        RecostGoodsLedger(
            db, db.number(QStringLiteral("select min(id) from jxc_goodslist_run where g_sn = ? and gl_kdrq >= ?"),
                          {goodsCode(g), day(days)}));
    tx.commit();
}

// Cash rows of the account "现金" spread over the days, settled.
void addCashRows(Database &db, int rows, int days)
{
    Transaction tx(db);
    db.exec(QStringLiteral(
                "with recursive n(i) as (select 0 union all select i + 1 from n where i < ?) "
                "insert into jxc_xjyh (xj_rq, gl_djh, xj_dlx, xj_je, xj_kmmc, xj_chk, xj_ljje) "
                "select date(?, '+' || (i * ? / ?) || ' days'), 'XS' || i, '商品销售', 5, '现金', '1', 0 from n"),
            {rows - 1, firstDay.toString(Qt::ISODate), days, rows});
    RecalcAccountBalances(db, QStringLiteral("现金"), day(0));
    tx.commit();
}

double audit(Database &db, const QString &no, const QString &date)
{
    QElapsedTimer t;
    t.start();
    Transaction tx(db);
    db.exec(QStringLiteral("update jxc_jhd set j_status = 1, j_checker = ?, j_chkrq = ? where j_sn = ?"),
            {CurAdminName, date, no});
    PostPurchaseReceipt(db, no);
    tx.commit();
    return t.nsecsElapsed() / 1e6;
}

// Processor time of this thread, in milliseconds.
double threadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

long peakRssKb()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

// A back-dated receipt into the big ledger; argument 0 plain, 1 after 100,000 appended
// rows, 2 with 200,000 cash rows as well. The floor re-runs the same goods over the same
// rows and the cash account over its later rows, in bare clustered tables.
void BM_BackDatedReceipt(benchmark::State &state)
{
    settings();
    const int goods = 1000, days = 1000;
    QTemporaryDir dir;
    const QString file = dir.path() + QStringLiteral("/jxc.mdb");
    auto db = makeShop(file, goods, days);
    int lastDay = days - 1;
    if (state.range(0) >= 1) {
        appendInTimeOrder(*db, goods, days, 100000);
        lastDay += 100000 / goods;
    }
    if (state.range(0) >= 2)
        addCashRows(*db, 200000, lastDay + 1);
    if (qEnvironmentVariableIsSet("BENCH_TEMP_MEMORY"))
        db->exec(QStringLiteral("pragma temp_store = memory"));
    db->exec(QStringLiteral("pragma wal_checkpoint(truncate)"));
    Floor floor(dir.path() + QStringLiteral("/floor.db"));
    floor.copyFrom(file);
    floor.setNextId(db->number(QStringLiteral("select max(id) from jxc_goodslist_run")) + 1000000);
    exec(floor.db(), "pragma wal_checkpoint(truncate)");

    double project = 0, bare = 0, projectCpu = 0, bareCpu = 0;
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QString no = QStringLiteral("CJB%1").arg(++n, 6, 10, QLatin1Char('0'));
        const std::vector<QString> codes = writeReceipt(*db, no, day(0), n, goods);
        state.ResumeTiming();
        double cpu = threadCpuMs();
        project += audit(*db, no, day(0));
        projectCpu += threadCpuMs() - cpu;
        state.PauseTiming();
        cpu = threadCpuMs();
        bare += floor.receipt(codes, day(0), 10, 10);
        bareCpu += threadCpuMs() - cpu;
        state.ResumeTiming();
    }
    state.counters["project_ms"] = project / n;
    state.counters["floor_ms"] = bare / n;
    state.counters["ratio"] = project / bare;
    // The same by the thread's processor time, which other work on a loaded machine moves less.
    state.counters["project_cpu_ms"] = projectCpu / n;
    state.counters["floor_cpu_ms"] = bareCpu / n;
    state.counters["cpu_ratio"] = projectCpu / bareCpu;
    state.counters["ledger_rows"] = db->number(QStringLiteral("select count(*) from jxc_goodslist_run"));
    state.counters["cash_rows"] = db->number(QStringLiteral("select count(*) from jxc_xjyh_run"));
}
BENCHMARK(BM_BackDatedReceipt)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(10);

// The top-level statements a connection runs (a trigger's are not counted); with
// BENCH_STATEMENT_LOG set, each is written to the error output.
struct StatementCount {
    sqlite3 *db;
    long count = 0;
    explicit StatementCount(sqlite3 *d) : db(d)
    {
        sqlite3_trace_v2(
            db, SQLITE_TRACE_STMT,
            [](unsigned, void *self, void *, void *sql) {
                if (std::strncmp(static_cast<const char *>(sql), "--", 2) != 0) {
                    ++static_cast<StatementCount *>(self)->count;
                    if (std::getenv("BENCH_STATEMENT_LOG"))
                        fprintf(stderr, "stmt: %s\n", static_cast<const char *>(sql));
                }
                return 0;
            },
            this);
    }
    ~StatementCount() { sqlite3_trace_v2(db, 0, nullptr, nullptr); }
};

// The floor of a receipt dated after every ledger row, on the project's own tables and file
// by the C API: per line the goods' last running values read, its ledger row written in both
// parts with its running values, its stock row and its goods moved; then the cash payment
// and the supplier's account in both parts, the supplier's balance, the header, the log, the
// handler's count and the month snapshot's mark; one durable commit. It posts into a second
// warehouse, so that it never moves the project's running values.
class TodayFloor {
public:
    explicit TodayFloor(const QString &file)
    {
        m_db = openFloorDatabase(file);
        exec(m_db, "insert into jxc_kcsp (g_sn, ck_sn, kc_sl, kc_zsl, kc_cbj, kc_xssl) select g_sn, '100002', 0, 0, 0, "
                   "0 from jxc_goods where g_sn <> '00000000'");
        const auto prepare = [&](const char *sql) {
            m_all.push_back(prepareFloor(m_db, sql));
            return m_all.back();
        };
        m_before = prepare("select gl_kc, gl_pjjj, gl_kczje from jxc_goodslist_run where g_sn = ? and ck_sn = '100002' "
                           "order by gl_kdrq desc, id desc limit 1");
        m_data = prepare("insert into jxc_goodslist_data (g_name, g_jm, dw_name, gl_qxsl, gl_checker, gl_chkrq, "
                         "ck_name, ghs_sn, ghs_name, gl_sysl, id2) values ('商品', 'SP', '件', 0, 'admin', ?1, "
                         "'二号库', '100001', '供货商', ?2, ?3)");
        m_run =
            prepare("insert into jxc_goodslist_run (id, gl_flag, gl_djh, gl_kdrq, g_sn, gl_dj, gl_sl, gl_je, gl_sqsl, "
                    "gl_sqje, gl_pjjj, gl_kc, gl_kczje, ck_sn, gl_zje) values (?, 'cj', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                    "?, '100002', ?)");
        m_stock = prepare("update jxc_kcsp set kc_sl = kc_sl + ?1, kc_zsl = kc_zsl + ?1, kc_cbj = ?2 where g_sn = ?3 "
                          "and ck_sn = '100002'");
        m_goods = prepare("update jxc_goods set g_kc = g_kc + ?1, g_cgpl = coalesce(g_cgpl, 0) + 1, g_scjj = ?2, "
                          "ghs_sn = '100001', g_pjjj = ?3 where g_sn = ?4");
        m_lines = prepare("select id, g_sn, jh_sl, jh_dj, jh_je from jxc_jhsp where j_sn = ? order by id");
        m_head = prepare("update jxc_jhd set j_status = 1, j_checker = 'admin', j_chkrq = ? where j_sn = ?");
    }
    ~TodayFloor()
    {
        for (sqlite3_stmt *st : m_all)
            sqlite3_finalize(st);
        sqlite3_close(m_db);
    }
    sqlite3 *db() const { return m_db; }

    // The receipt `no`, as the project holds it, posted as of `date`.
    double audit(const QString &no, const QString &date)
    {
        const QByteArray n = no.toUtf8(), d = date.toUtf8();
        QElapsedTimer t;
        t.start();
        exec(m_db, "begin immediate");
        exec(m_db, "update jxc_kcjs set js_stale = 2 where ck_sn = '100002' and js_stale = 1");
        bindText(m_head, 1, d);
        bindText(m_head, 2, n);
        stepOnce(m_head);
        bindText(m_lines, 1, n);
        struct Line {
            qint64 id;
            QByteArray goods;
            double qty, price, amount;
        };
        std::vector<Line> lines;
        while (sqlite3_step(m_lines) == SQLITE_ROW)
            lines.push_back({sqlite3_column_int64(m_lines, 0),
                             reinterpret_cast<const char *>(sqlite3_column_text(m_lines, 1)),
                             sqlite3_column_double(m_lines, 2), sqlite3_column_double(m_lines, 3),
                             sqlite3_column_double(m_lines, 4)});
        sqlite3_reset(m_lines);
        double total = 0;
        for (const Line &l : lines) {
            double Q = 0, A = 0, V = 0;
            bindText(m_before, 1, l.goods);
            if (sqlite3_step(m_before) == SQLITE_ROW) {
                Q = sqlite3_column_double(m_before, 0);
                A = sqlite3_column_double(m_before, 1);
                V = sqlite3_column_double(m_before, 2);
            }
            sqlite3_reset(m_before);
            const double sq = Q, sv = V;
            Q = R(Q + l.qty, 2);
            if (Q != 0)
                A = R(std::abs((V + l.amount) / Q), 2);
            V = R(A * Q, 2);
            bindText(m_data, 1, d);
            sqlite3_bind_double(m_data, 2, l.qty);
            sqlite3_bind_int64(m_data, 3, l.id);
            stepOnce(m_data);
            sqlite3_bind_int64(m_run, 1, sqlite3_last_insert_rowid(m_db));
            bindText(m_run, 2, n);
            bindText(m_run, 3, d);
            bindText(m_run, 4, l.goods);
            int i = 5;
            for (double v : {l.price, l.qty, l.amount, sq, sv, A, Q, V, l.amount})
                sqlite3_bind_double(m_run, i++, v);
            stepOnce(m_run);
            sqlite3_bind_double(m_stock, 1, l.qty);
            sqlite3_bind_double(m_stock, 2, A);
            bindText(m_stock, 3, l.goods);
            stepOnce(m_stock);
            sqlite3_bind_double(m_goods, 1, l.qty);
            sqlite3_bind_double(m_goods, 2, l.price);
            sqlite3_bind_double(m_goods, 3, A);
            bindText(m_goods, 4, l.goods);
            stepOnce(m_goods);
            total += l.amount;
        }
        // The payment in cash and the supplier's account, each a row in both parts; the
        // supplier's balance, the log, the handler's count, the snapshot's mark.
        const QByteArray amount = QByteArray::number(total);
        run("insert into jxc_xjyh_data (xj_dlx, ghs_sn, a_name) values ('采购进货', '100001', 'admin')");
        run("insert into jxc_xjyh_run (id, xj_rq, gl_djh, xj_je, xj_kmmc, xj_chk, xj_ljje) values (" +
            QByteArray::number(sqlite3_last_insert_rowid(m_db)) + ", '" + d + "', '" + n + "', -" + amount +
            ", '现金', '1', 0)");
        run("insert into jxc_ysyfk_data (a_name, u_sn, k_djlx) values ('admin', '100001', '采购进货')");
        run("insert into jxc_ysyfk_run (id, k_ghskh, k_sfje, k_yfje, k_ljje, k_type, k_rq, gl_djh) values (" +
            QByteArray::number(sqlite3_last_insert_rowid(m_db)) + ", '100001', " + amount + ", " + amount +
            ", 0, 1, '" + d + "', '" + n + "')");
        run("update jxc_ghsxx set ghs_lwje = coalesce(ghs_lwje, 0) where ghs_sn = '100001'");
        run("insert into jxc_log (log_time, a_name, log_note) values ('" + d + "', 'admin', '审核采购进货单" + n + "')");
        run("update jxc_user set u_cgpl = coalesce(u_cgpl, 0) + 1 where u_sn = '100001'");
        exec(m_db, "update jxc_kcjs set js_stale = 1 where ck_sn = '100002' and js_stale = 2");
        exec(m_db, "commit");
        return t.nsecsElapsed() / 1e6;
    }

private:
    void run(const QByteArray &sql) { exec(m_db, sql.constData()); }

    sqlite3 *m_db = nullptr;
    std::vector<sqlite3_stmt *> m_all;
    sqlite3_stmt *m_before, *m_data, *m_run, *m_stock, *m_goods, *m_lines, *m_head;
};

// A 20-line receipt dated after the last row: each goods re-runs one row. Beside it the floor
// posts the same receipt's lines; both count their statements per document.
void BM_ReceiptDatedToday(benchmark::State &state)
{
    settings();
    QTemporaryDir dir;
    const QString file = dir.path() + QStringLiteral("/jxc.mdb");
    auto db = makeShop(file, 1000, 1000);
    db->exec(QStringLiteral("insert into jxc_ckxx (ck_sn, ck_name, ck_asn, ck_default) values ('100002', '二号库', '', "
                            "0)"));
    TodayFloor floor(file);
    double project = 0, bare = 0, projectCpu = 0, bareCpu = 0;
    long projectStatements = 0, floorStatements = 0;
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QString no = QStringLiteral("CJT%1").arg(++n, 6, 10, QLatin1Char('0'));
        const QString date = day(1000 + n);
        writeReceipt(*db, no, date, n, 1000);
        state.ResumeTiming();
        {
            StatementCount count(db->handle());
            const double cpu = threadCpuMs();
            project += audit(*db, no, date);
            projectCpu += threadCpuMs() - cpu;
            projectStatements += count.count;
        }
        state.PauseTiming();
        const QString floorNo = QStringLiteral("CJF%1").arg(n, 6, 10, QLatin1Char('0'));
        writeReceipt(*db, floorNo, date, n, 1000);
        {
            StatementCount count(floor.db());
            const double cpu = threadCpuMs();
            bare += floor.audit(floorNo, date);
            bareCpu += threadCpuMs() - cpu;
            floorStatements += count.count;
        }
        state.ResumeTiming();
    }
    state.counters["project_ms"] = project / n;
    state.counters["floor_ms"] = bare / n;
    state.counters["ratio"] = project / bare;
    state.counters["statements"] = double(projectStatements) / n;
    state.counters["floor_statements"] = double(floorStatements) / n;
    // As the back-dated receipt's: processor time, which a loaded machine moves less.
    state.counters["project_cpu_ms"] = projectCpu / n;
    state.counters["floor_cpu_ms"] = bareCpu / n;
}
BENCHMARK(BM_ReceiptDatedToday)->Unit(benchmark::kMillisecond)->Iterations(20);

// A three-line sale to one member among 100,000, dated today, on a small ledger.
void BM_SaleToAMember(benchmark::State &state)
{
    settings();
    QTemporaryDir dir;
    auto db = makeShop(dir.path() + QStringLiteral("/jxc.mdb"), 1000, 10);
    db->exec(
        QStringLiteral("with recursive n(i) as (select 0 union all select i + 1 from n where i < 99999) "
                       "insert into jxc_hyxx (hy_sn, hy_bh, hy_name, hl_sn, hy_jf, hy_zjf, hy_zhje, hy_zje, hy_sj) "
                       "select 'M' || printf('%06d', i), 'C' || i, '会员' || i, '100002', 0, 0, 0, 0, 1 from n"));
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QString no = QStringLiteral("XS%1").arg(++n, 6, 10, QLatin1Char('0'));
        db->insert(QStringLiteral("jxc_lsxsd"), {{"gl_djh", no},
                                                 {"kh_sn", QStringLiteral("M050000")},
                                                 {"ck_sn", "100001"},
                                                 {"ls_xsrq", day(20)},
                                                 {"ls_yfje", 30.0},
                                                 {"ls_sfje", 30.0},
                                                 {"u_sn", "100001"},
                                                 {"ls_jsfs", 1},
                                                 {"ls_kmmc", "现金"},
                                                 {"ls_status", 1},
                                                 {"ls_checker", "admin"}});
        for (int l = 0; l < 3; ++l)
            db->insert(QStringLiteral("jxc_lsxssp"), {{"gl_djh", no},
                                                      {"g_sn", goodsCode((n * 7 + l) % 1000)},
                                                      {"ls_dj", 10.0},
                                                      {"ls_sl", 1.0},
                                                      {"ls_je", 10.0},
                                                      {"ls_zje", 10.0},
                                                      {"ls_cbj", 10.0},
                                                      {"ls_zcb", 10.0},
                                                      {"ls_cksl", 1.0},
                                                      {"ls_dzl", 1.0}});
        state.ResumeTiming();
        Transaction tx(*db);
        PostSale(*db, no);
        tx.commit();
    }
}
BENCHMARK(BM_SaleToAMember)->Unit(benchmark::kMillisecond)->Iterations(20);

// The receipt window's barcode look-up among 100,000 goods, of a code no goods has (the
// worst case: without the index every such scan reads the whole goods table).
void BM_UnknownBarcode(benchmark::State &state)
{
    settings();
    QTemporaryDir dir;
    auto db = makeShop(dir.path() + QStringLiteral("/jxc.mdb"), 100000, 1);
    for (auto _ : state)
        benchmark::DoNotOptimize(db->one(QStringLiteral("select * from jxc_goods where g_sptm = ? order by id limit 1"),
                                         {QStringLiteral("6900000000000X")}));
}
BENCHMARK(BM_UnknownBarcode)->Unit(benchmark::kMillisecond)->Iterations(200);

// Peak memory of re-running one goods with 10,000 and with 200,000 rows: the later rows
// are streamed, so the second needs no more than the first.
void BM_RerunPeakMemory(benchmark::State &state)
{
    settings();
    QTemporaryDir dir;
    auto db = makeShop(dir.path() + QStringLiteral("/jxc.mdb"), 1, static_cast<int>(state.range(0)));
    const qint64 first = db->number(QStringLiteral("select min(id) from jxc_goodslist_run"));
    const long before = peakRssKb();
    int n = 0;
    for (auto _ : state) {
        db->exec(QStringLiteral("update jxc_goodslist_run set gl_sl = ? where id = ?"), {(++n % 2) ? 2.0 : 1.0, first});
        Transaction tx(*db);
        RecostGoodsLedger(*db, first);
        tx.commit();
    }
    state.counters["peak_rss_growth_kb"] = static_cast<double>(peakRssKb() - before);
    state.counters["rows"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_RerunPeakMemory)->Arg(10000)->Arg(200000)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
