// The books on a PostgreSQL server over TCP (bench/pg-bench-cluster.sh), durable, beside the same
// benchmark on the embedded SQLite file and beside a design floor: a bare libpq program giving the
// same answer with the fewest round trips (the reads in one pipeline, the writes in a second one
// that ends with the commit) and the re-run through the re-run index in its order.
//   - a 20-line purchase receipt dated after every ledger row, audited (1,000 goods x 1,000 days,
//     after 20,000 earlier receipts with their cash and supplier account rows);
//   - the same receipt dated back to the first day: every goods re-runs 1,000 rows;
//   - a till's checkout of three goods to a member, with 100,000 goods and 100,000 members;
//   - four tills checking out at once, each a process with its own connection: the median and
//     95th percentile per checkout beside one till alone.
// Each prints the ratio to its floor and, on both engines, the statements and round trips per
// document (every statement on a network is a round trip unless sent together).
#include "BenchServer.h"
#include "BenchSettings.h"
#include "bench/BenchShop.h"
#include "common/PostPurchase.h"
#include "common/SessionMark.h"
#include "common/SystemParams.h"
#include "database/Database.h"
#include "database/Rounding.h"
#include "database/Schema.h"
#include "database/Traffic.h"
#include "pos/PosSale.h"

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <vector>

namespace {

constexpr int LedgerGoods = 1000, LedgerDays = 1000, ReceiptHistory = 20000;

bool onServer(DatabaseEngine e) { return e == DatabaseEngine::Postgres; }
const char *engineName(DatabaseEngine e) { return onServer(e) ? "postgresql" : "sqlite"; }

// One engine's books: a file in a temporary folder, or a database of its own on the server.
struct Books {
    DatabaseEngine engine;
    QTemporaryDir dir;
    QString file;
    ServerSettings server;
    std::unique_ptr<Database> db;

    Books(DatabaseEngine e, const QString &name) : engine(e)
    {
        if (onServer(e))
            server = freshServerDatabase(name);
        else
            file = dir.path() + QStringLiteral("/jxc.mdb");
        db = open(true);
        CreateAllTables(*db);
    }
    // A connection of its own (a till's process opens one).
    std::unique_ptr<Database> open(bool create = false) const
    {
        return onServer(engine) ? Database::openServer(server) : Database::open(file, create);
    }
    // After the bulk rows: the planner's statistics, and nothing left to flush from the load.
    void settle() const
    {
        if (onServer(engine)) {
            PGconn *c = connectServer(server.dbname);
            runOn(c, "vacuum analyze");
            runOn(c, "checkpoint");
            PQfinish(c);
        } else {
            db->exec(QStringLiteral("pragma wal_checkpoint(truncate)"));
        }
    }
};

// The same rows on both engines, written by each engine's own bulk statement: `count` numbers
// from 0 to count - 1 as `i`.
QString numbers(DatabaseEngine e, int count)
{
    return onServer(e) ? QStringLiteral("select i from generate_series(0, %1) i").arg(count - 1)
                       : QStringLiteral("with recursive n(i) as (select 0 union all select i + 1 from n where i < %1) "
                                        "select i from n")
                             .arg(count - 1);
}
QString padded(DatabaseEngine e, const QString &x, int width)
{
    return onServer(e)
               ? QStringLiteral("lpad((%1)::text, %2, '0')").arg(x).arg(width)
               : QStringLiteral("printf('%0") + QString::number(width) + QStringLiteral("d', ") + x + QLatin1Char(')');
}

// A shop that has been buying a while before the ledger's first day: `receipts` audited receipts
// of three lines each from a hundred suppliers (20 a day), paid in cash, with their cash journal
// rows and supplier account rows as a posting writes them (paid in full, so the accounts stand at
// 0). Dated before every ledger row and every benchmark receipt, they are never re-run; without
// them the purchase headers and lines, the cash journal and the supplier accounts start empty, so
// the server's planner reads them by scanning and a scan of their history never shows.
void fillReceiptHistory(Books &b, int receipts)
{
    Database &db = *b.db;
    const DatabaseEngine e = b.engine;
    const QString back = QStringLiteral("(%1 - i / 20)").arg(receipts / 20);
    const QString date = onServer(e) ? QStringLiteral("to_char(date '2023-01-01' - %1, 'YYYY-MM-DD')").arg(back)
                                     : QStringLiteral("date('2023-01-01', '-' || %1 || ' days')").arg(back);
    const QString from = QStringLiteral(" from (") + numbers(e, receipts) + QStringLiteral(") n");
    const auto receiptNo = [e](const QString &i) { return QStringLiteral("'CH' || ") + padded(e, i, 8); };
    const QString supplier = padded(e, QStringLiteral("100001 + i % 100"), 6);
    // The shop opened on the first of these days: its accounts' opening rows move there.
    db.exec(QStringLiteral("update jxc_xjyh set xj_rq = ?"),
            {QDate(2023, 1, 1).addDays(-(receipts / 20)).toString(Qt::ISODate)});
    db.exec(QStringLiteral("insert into jxc_jhd (j_sn, ghs_sn, ck_sn, j_jhrq, j_yfje, j_sfje, j_yhje, j_hkje, u_sn, "
                           "a_name, j_status, j_checker, j_chkrq, j_jsfs, j_kmmc) select ")
            + receiptNo(QStringLiteral("i")) + QStringLiteral(", ") + supplier + QStringLiteral(", '100001', ") + date
            + QStringLiteral(", 30, 30, 0, 0, '100001', 'admin', 1, 'admin', ") + date
            + QStringLiteral(", 1, '现金'") + from);
    db.exec(QStringLiteral("insert into jxc_jhsp (j_sn, g_sn, jh_dj, jh_sl, jh_je, jh_zje, jh_rksl, jh_tax, a_name, "
                           "id2) select ")
            + receiptNo(QStringLiteral("i / 3")) + QStringLiteral(", ")
            + padded(e, QStringLiteral("i % %1").arg(LedgerGoods), 6)
            + QStringLiteral(", 10, 1, 10, 10, 1, 0, 'admin', i + 1 from (") + numbers(e, receipts * 3)
            + QStringLiteral(") n"));
    db.exec(QStringLiteral("insert into jxc_xjyh (xj_rq, gl_djh, xj_dlx, xj_je, xj_kmmc, xj_chk, xj_ljje, ghs_sn, "
                           "a_name) select ")
            + date + QStringLiteral(", ") + receiptNo(QStringLiteral("i")) + QStringLiteral(", '采购进货', -30, '现金', '1', "
                                                                                          "-30 * (i + 1), ")
            + supplier + QStringLiteral(", 'admin'") + from);
    db.exec(QStringLiteral("insert into jxc_ysyfk (k_ghskh, a_name, u_sn, k_fkfs, k_sfje, k_yhje, k_qcje, k_yfje, "
                           "k_type, k_djlx, k_djtxt, k_flag, k_rq, gl_djh, k_ljje) select ")
            + supplier + QStringLiteral(", 'admin', '100001', '现金', 30, 0, 0, 30, 'ghs', 'CJ', '采购进货单', 1, ")
            + date + QStringLiteral(", ") + receiptNo(QStringLiteral("i")) + QStringLiteral(", 0") + from);
}

// The ledger shop: `goods` goods in warehouse 100001 with one receipt of 1 at 10 per goods and
// day, written day after day (one goods' rows spread through the table), every running value
// settled (at a constant price they are the row's count and ten times it). The floor posts into
// the same warehouse, so that a back-dated receipt of its re-runs as many rows as the program's.
void fillLedger(Books &b, int goods, int days)
{
    Database &db = *b.db;
    const DatabaseEngine e = b.engine;
    const QString i = QStringLiteral("i"), dayOf = QStringLiteral("(i / %1)").arg(goods);
    const QString date = onServer(e) ? QStringLiteral("to_char(date '2023-01-01' + %1, 'YYYY-MM-DD')").arg(dayOf)
                                     : QStringLiteral("date('2023-01-01', '+' || %1 || ' days')").arg(dayOf);
    Transaction tx(db);
    db.exec(QStringLiteral("insert into jxc_goods (g_sn, g_name, g_pjjj, g_kc, g_cgpl, g_xspl, g_sptm) select ")
            + padded(e, i, 6) + QStringLiteral(", 'G' || i, 10, 0, 0, 0, '69' || ") + padded(e, i, 11)
            + QStringLiteral(" from (") + numbers(e, goods) + QStringLiteral(") n"));
    const QString running = QStringLiteral("%1, 10 * %1, 10, %1 + 1, 10 * (%1 + 1)").arg(dayOf); // gl_sqsl … gl_kczje
    const QString rows = QStringLiteral(" from (") + numbers(e, goods * days) + QStringLiteral(") n");
    if (onServer(e)) {
        db.exec(QStringLiteral("insert into jxc_goodslist (gl_zje, ck_name, ghs_sn, g_sn, ck_sn, gl_kdrq, gl_flag, "
                               "gl_djh, gl_sl, gl_je, gl_dj, gl_sqsl, gl_sqje, gl_pjjj, gl_kc, gl_kczje) select 10, "
                               "'仓库', '100001', ")
                + padded(e, QStringLiteral("i % %1").arg(goods), 6) + QStringLiteral(", '100001', ") + date
                + QStringLiteral(", 'cj', 'CJ' || ") + dayOf + QStringLiteral(", 1, 10, 10, ") + running + rows);
    } else {
        db.exec(QStringLiteral("insert into jxc_goodslist_data (id, ck_name, ghs_sn) select i + 1, '仓库', '100001'")
                + rows);
        db.exec(QStringLiteral("insert into jxc_goodslist_run (id, g_sn, ck_sn, gl_kdrq, gl_flag, gl_djh, gl_sl, "
                               "gl_je, gl_dj, gl_sqsl, gl_sqje, gl_pjjj, gl_kc, gl_kczje, gl_zje) select i + 1, ")
                + padded(e, QStringLiteral("i % %1").arg(goods), 6) + QStringLiteral(", '100001', ") + date
                + QStringLiteral(", 'cj', 'CJ' || ") + dayOf + QStringLiteral(", 1, 10, 10, ") + running
                + QStringLiteral(", 10") + rows);
    }
    db.exec(QStringLiteral("insert into jxc_kcsp (g_sn, ck_sn, kc_sl, kc_zsl, kc_cbj, kc_xssl) select g_sn, '100001', "
                           "?, ?, 10, 0 from jxc_goods where g_sn <> '00000000'"),
            {days, days});
    // The accounts' opening rows, which a new database dates on its own day, on the shop's first
    // day: a receipt dated after every row is then after them too.
    db.exec(QStringLiteral("update jxc_xjyh set xj_rq = '2023-01-01'"));
    fillReceiptHistory(b, ReceiptHistory);
    tx.commit();
    b.settle();
}

Books &ledgerBooks(DatabaseEngine e)
{
    static std::map<DatabaseEngine, std::unique_ptr<Books>> made;
    auto &b = made[e];
    if (!b) {
        b = std::make_unique<Books>(e, QStringLiteral("storlane_bench_ledger"));
        fillLedger(*b, LedgerGoods, LedgerDays);
    }
    return *b;
}

// What one document sent: statements and round trips, summed over the documents measured.
struct Sent {
    DbTraffic total;
    long documents = 0;
    void add(const DbTraffic &before, const DbTraffic &after)
    {
        total.statements += after.statements - before.statements;
        total.roundTrips += after.roundTrips - before.roundTrips;
        total.writeLockNs += after.writeLockNs - before.writeLockNs;
        total.writeLocks += after.writeLocks - before.writeLocks;
        total.writeLockWaitNs += after.writeLockWaitNs - before.writeLockWaitNs;
        ++documents;
    }
    double statements() const { return documents ? double(total.statements) / documents : 0; }
    double trips() const { return documents ? double(total.roundTrips) / documents : 0; }
    // How long a document held the server's write lock, on the average.
    double lockHeldMs() const { return documents ? double(total.writeLockNs) / 1e6 / documents : 0; }
    // How long the round trip that took it took (the wait for it, and its statements).
    double lockWaitMs() const { return documents ? double(total.writeLockWaitNs) / 1e6 / documents : 0; }
};

// The audit as the purchase window does it; returns its milliseconds.
double audit(Database &db, const QString &no, const QString &date, Sent &sent)
{
    const DbTraffic before = SentByThisThread(db.engine());
    QElapsedTimer t;
    t.start();
    Transaction tx(db);
    db.exec(QStringLiteral("update jxc_jhd set j_status = 1, j_checker = ?, j_chkrq = ? where j_sn = ?"),
            {CurAdminName, date, no});
    PostPurchaseReceipt(db, no);
    tx.commit();
    const double ms = t.nsecsElapsed() / 1e6;
    sent.add(before, SentByThisThread(db.engine()));
    return ms;
}

double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// The nearest-rank percentile.
double percentile(std::vector<double> v, double p)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const size_t rank = size_t(std::ceil(p / 100 * double(v.size())));
    return v[std::clamp<size_t>(rank, 1, v.size()) - 1];
}

// ---------------------------------------------------------------- the floors

// The write lock every writing transaction of the books takes first (the key of the engine).
const char *const LockSql = "select pg_advisory_xact_lock(6004511418076974661)";

QByteArray num(double v) { return QByteArray::number(v, 'g', 17); }
QByteArray textAt(const PGresult *r, int row, int col) { return QByteArray(PQgetvalue(r, row, col)); }
double numAt(const PGresult *r, int row, int col)
{
    return PQgetisnull(r, row, col) ? 0 : atof(PQgetvalue(r, row, col));
}

// The floor of a receipt's audit: one pipeline reads the receipt's lines
// with each goods' running values before the date, the goods' later rows and the cash account's
// later rows, all through their re-run indexes in order; the C program computes every running
// value; a second pipeline writes the ledger rows, the later rows, the stock rows, the goods, the
// cash and supplier account rows, the supplier, the header, the log, the handler's count and the
// snapshot's marks, and commits. Two round trips and one flush.
class ReceiptFloor {
public:
    explicit ReceiptFloor(const ServerSettings &s) : m_c(connectServer(s.dbname)), m_p(m_c)
    {
        m_p.prepare("lines",
                    "select l.id, l.g_sn, l.jh_sl, l.jh_dj, l.jh_je, b.gl_kc, b.gl_pjjj, b.gl_kczje from jxc_jhsp l "
                    "left join lateral (select gl_kc, gl_pjjj, gl_kczje from jxc_goodslist g where g.g_sn = l.g_sn "
                    "and g.ck_sn = '100001' and g.gl_kdrq <= $2 order by g.gl_kdrq desc, g.id desc limit 1) b on true "
                    "where l.j_sn = $1 order by l.id");
        m_p.prepare("later",
                    "select g.sn, r.id, r.gl_sl, r.gl_je from (select distinct g_sn sn from jxc_jhsp "
                    "where j_sn = $1) g cross join lateral (select id, gl_sl, gl_je from jxc_goodslist r "
                    "where r.g_sn = g.sn and r.ck_sn = '100001' and r.gl_kdrq > $2 order by r.gl_kdrq, r.id) r");
        m_p.prepare("cashBefore",
                    "select xj_ljje from jxc_xjyh where xj_kmmc = '现金' and xj_chk = '1' and xj_rq <= $1 "
                    "order by xj_rq desc, id desc limit 1");
        m_p.prepare("cashLater",
                    "select id, xj_je from jxc_xjyh where xj_kmmc = '现金' and xj_chk = '1' and xj_rq > $1 "
                    "order by xj_rq, id");
        m_p.prepare("add",
                    "insert into jxc_goodslist (gl_flag, gl_djh, gl_kdrq, g_sn, gl_dj, gl_sl, gl_je, gl_sqsl, gl_sqje, "
                    "gl_pjjj, gl_kc, gl_kczje, ck_sn, g_name, g_jm, dw_name, gl_zje, gl_qxsl, gl_checker, gl_chkrq, "
                    "ck_name, ghs_sn, ghs_name, gl_sysl, id2) select 'cj', $1, $2, u.g, u.p, u.q, u.e, u.sq, u.sv, "
                    "u.a, u.k, u.v, '100001', '商品', 'SP', '件', u.e, 0, 'admin', $2, '仓库', '100001', '供货商', "
                    "u.q, u.l from unnest($3::citext[], $4::numeric[], $5::numeric[], $6::numeric[], $7::numeric[], "
                    "$8::numeric[], $9::numeric[], $10::numeric[], $11::numeric[], $12::bigint[]) "
                    "u(g, p, q, e, sq, sv, a, k, v, l)");
        m_p.prepare("rerun", "update jxc_goodslist r set gl_sqsl = u.sq, gl_sqje = u.sv, gl_pjjj = u.a, gl_kc = u.k, "
                             "gl_kczje = u.v from unnest($1::bigint[], $2::numeric[], $3::numeric[], $4::numeric[], "
                             "$5::numeric[], $6::numeric[]) u(id, sq, sv, a, k, v) where r.id = u.id");
        m_p.prepare("stock", "update jxc_kcsp k set kc_sl = kc_sl + u.q, kc_zsl = kc_zsl + u.q, kc_cbj = u.a from "
                             "unnest($1::citext[], $2::numeric[], $3::numeric[]) u(g, q, a) where k.g_sn = u.g and "
                             "k.ck_sn = '100001'");
        m_p.prepare("goods",
                    "update jxc_goods g set g_kc = g_kc + u.q, g_cgpl = coalesce(g_cgpl, 0) + 1, g_scjj = u.p, "
                    "ghs_sn = '100001', g_pjjj = u.a from unnest($1::citext[], $2::numeric[], $3::numeric[], "
                    "$4::numeric[]) u(g, q, p, a) where g.g_sn = u.g");
        m_p.prepare("cash",
                    "insert into jxc_xjyh (xj_rq, gl_djh, xj_dlx, xj_je, xj_kmmc, xj_chk, xj_ljje, ghs_sn, a_name) "
                    "values ($1, $2, '采购进货', $3, '现金', '1', $4, '100001', 'admin')");
        m_p.prepare("cashRerun",
                    "update jxc_xjyh x set xj_ljje = u.b from unnest($1::bigint[], $2::numeric[]) u(id, b) "
                    "where x.id = u.id");
        m_p.prepare("account", "insert into jxc_ysyfk (k_ghskh, k_sfje, k_yfje, k_ljje, k_type, k_rq, gl_djh, a_name, "
                               "u_sn, k_djlx) values ('100001', $1, $1, 0, 1, $2, $3, 'admin', '100001', '采购进货')");
        m_p.prepare("partner", "update jxc_ghsxx set ghs_lwje = coalesce(ghs_lwje, 0) where ghs_sn = '100001'");
        m_p.prepare("head", "update jxc_jhd set j_status = 1, j_checker = 'admin', j_chkrq = $2 where j_sn = $1");
        m_p.prepare("log",
                    "insert into jxc_log (log_time, a_name, log_note) values ($1, 'admin', '审核采购进货单' || $2)");
        m_p.prepare("handler", "update jxc_user set u_cgpl = coalesce(u_cgpl, 0) + 1 where u_sn = '100001'");
        m_p.prepare("mark", "update jxc_kcjs set js_stale = 2 where ck_sn = '100001' and js_stale = 1");
        m_p.prepare("unmark", "update jxc_kcjs set js_stale = 1 where ck_sn = '100001' and js_stale = 2");
        m_p.prepare("lock", LockSql);
    }
    ~ReceiptFloor() { PQfinish(m_c); }
    long trips() const { return m_p.trips(); }

    // The receipt `no` posted as of `date`; returns its milliseconds.
    double audit(const QString &no, const QString &date)
    {
        const QByteArray n = no.toUtf8(), d = date.toUtf8();
        QElapsedTimer t;
        t.start();
        m_p.sendText("begin isolation level read committed");
        m_p.send("lock");
        m_p.send("lines", {n, d});
        m_p.send("later", {n, d});
        m_p.send("cashBefore", {d});
        m_p.send("cashLater", {d});
        std::vector<PGresult *> read = m_p.flush();
        const PGresult *lines = read[2], *later = read[3];
        struct Running {
            double q = 0, a = 0, v = 0;
        };
        std::map<QByteArray, Running> last;
        QList<QByteArray> g, p, q, e, sq, sv, a, k, v, l;
        double total = 0;
        for (int r = 0; r < PQntuples(lines); ++r) {
            Running run{numAt(lines, r, 5), numAt(lines, r, 6), numAt(lines, r, 7)};
            const double qty = numAt(lines, r, 2), amount = numAt(lines, r, 4);
            sq << num(run.q);
            sv << num(run.v);
            run.q = R(run.q + qty, 2);
            if (run.q != 0)
                run.a = R(std::abs((run.v + amount) / run.q), 2);
            run.v = R(run.a * run.q, 2);
            g << textAt(lines, r, 1);
            p << num(numAt(lines, r, 3));
            q << num(qty);
            e << num(amount);
            a << num(run.a);
            k << num(run.q);
            v << num(run.v);
            l << textAt(lines, r, 0);
            last[g.back()] = run;
            total += amount;
        }
        // The later rows of each goods, from the new row's values on.
        QList<QByteArray> ids, lsq, lsv, la, lk, lv;
        for (int r = 0; r < PQntuples(later); ++r) {
            Running &run = last[textAt(later, r, 0)];
            const double qty = numAt(later, r, 2), amount = numAt(later, r, 3);
            ids << textAt(later, r, 1);
            lsq << num(run.q);
            lsv << num(run.v);
            run.q = R(run.q + qty, 2);
            if (run.q != 0)
                run.a = R(std::abs((run.v + amount) / run.q), 2);
            run.v = R(run.a * run.q, 2);
            la << num(run.a);
            lk << num(run.q);
            lv << num(run.v);
        }
        QList<QByteArray> sg, sq2, sa, sp;
        for (int r = 0; r < PQntuples(lines); ++r) {
            const QByteArray goods = textAt(lines, r, 1);
            sg << goods;
            sq2 << num(numAt(lines, r, 2));
            sa << num(last[goods].a);
            sp << num(numAt(lines, r, 3));
        }
        double balance = PQntuples(read[4]) ? numAt(read[4], 0, 0) : 0;
        balance = R(balance - total, 8);
        const double paidBalance = balance;
        QList<QByteArray> cashIds, cashBalances;
        for (int r = 0; r < PQntuples(read[5]); ++r) {
            balance = R(balance + numAt(read[5], r, 1), 8);
            cashIds << textAt(read[5], r, 0);
            cashBalances << num(balance);
        }
        const QByteArray all = num(total);
        m_p.send("mark");
        m_p.send("head", {n, d});
        m_p.send("add",
                 {n, d, arrayOf(g, true), arrayOf(p, false), arrayOf(q, false), arrayOf(e, false), arrayOf(sq, false),
                  arrayOf(sv, false), arrayOf(a, false), arrayOf(k, false), arrayOf(v, false), arrayOf(l, false)});
        if (!ids.isEmpty())
            m_p.send("rerun", {arrayOf(ids, false), arrayOf(lsq, false), arrayOf(lsv, false), arrayOf(la, false),
                               arrayOf(lk, false), arrayOf(lv, false)});
        m_p.send("stock", {arrayOf(sg, true), arrayOf(sq2, false), arrayOf(sa, false)});
        m_p.send("goods", {arrayOf(sg, true), arrayOf(sq2, false), arrayOf(sp, false), arrayOf(sa, false)});
        m_p.send("cash", {d, n, num(-total), num(paidBalance)});
        if (!cashIds.isEmpty())
            m_p.send("cashRerun", {arrayOf(cashIds, false), arrayOf(cashBalances, false)});
        m_p.send("account", {all, d, n});
        m_p.send("partner");
        m_p.send("log", {d, n});
        m_p.send("handler");
        m_p.send("unmark");
        m_p.sendText("commit");
        Pipeline::clear(read);
        std::vector<PGresult *> written = m_p.flush();
        Pipeline::clear(written);
        return t.nsecsElapsed() / 1e6;
    }

private:
    PGconn *m_c;
    Pipeline m_p;
};

// The floor of a till's payment: one pipeline reads the cart's lines with each goods' last
// running values in the warehouse (through the re-run index), the cash account's balance and
// whether the member pays instalments; a second writes the lines as saved with their posting
// marks, the header with its profit and points, the ledger rows, the stock rows, the goods, the
// member's points, spending and level, the member's account row and the cash row with their
// balances, the operation log's row, the handler's count and the snapshot's marks, and commits. With `flushAfterLock` it commits as the program does on a server
// whose commits wait for their flush: without waiting, so that the lock is free at once, and then
// waits for the flush by a transaction of its own (a third round trip, outside the lock). One till
// alone goes fastest the other way, its flush in its commit's round trip; four at once go the
// program's way.
class CheckoutFloor {
public:
    CheckoutFloor(const ServerSettings &s, bool flushAfterLock)
        : m_c(connectServer(s.dbname)), m_p(m_c), m_flushAfterLock(flushAfterLock)
    {
        m_p.prepare("lock", flushAfterLock ? "select set_config('synchronous_commit', 'off', true), "
                                             "pg_advisory_xact_lock(6004511418076974661)"
                                           : LockSql);
        m_p.prepare("flush", "select pg_logical_emit_message(true, 'storlane', '')");
        m_p.prepare("cart",
                    "select l.id, l.g_sn, l.ls_sl, l.ls_je, l.ls_dj, b.gl_kc, b.gl_pjjj, b.gl_kczje, l.ls_cbj "
                    "from jxc_lsxssp l left join lateral (select gl_kc, gl_pjjj, gl_kczje from jxc_goodslist g "
                    "where g.g_sn = l.g_sn and g.ck_sn = '100001' order by g.gl_kdrq desc, g.id desc limit 1) b "
                    "on true where l.gl_djh = $1 order by l.id");
        m_p.prepare("mark", "update jxc_kcjs set js_stale = 2 where ck_sn = '100001' and js_stale = 1");
        m_p.prepare("unmark", "update jxc_kcjs set js_stale = 1 where ck_sn = '100001' and js_stale = 2");
        m_p.prepare("saved", "update jxc_lsxssp set ls_cksl = ls_sl, ls_zcb = ls_cbj * ls_sl, ls_je = ls_zje, "
                             "ls_taxdj = ls_dj, ls_cbj2 = ls_cbj, a_mark = '-', id2 = id, ls_qxsl = 0 "
                             "where gl_djh = $1");
        m_p.prepare("instalments", "select exists (select 1 from jxc_hyxf where hy_sn = $1 and hs_zsfs = 2 and "
                                   "hs_zsje > hs_myje)");
        m_p.prepare("head", "insert into jxc_lsxsd (gl_djh, ls_xsrq, ck_sn, kh_sn, ls_yfje, ls_sfje, u_sn, a_name, "
                            "ls_status, ls_checker, ls_chkrq, ls_jsfs, ls_kmmc, ls_lr, pos_sdjf, pos_jfye) values ($1, "
                            "$2, '100001', $3, $4, $4, '100001', 'admin', 1, 'admin', $5, 1, '现金', $6, $7, $8)");
        m_p.prepare("add",
                    "insert into jxc_goodslist (gl_flag, gl_djh, gl_kdrq, g_sn, gl_dj, gl_sl, gl_je, gl_sqsl, "
                    "gl_sqje, gl_pjjj, gl_kc, gl_kczje, ck_sn, gl_zje, ck_name, gl_fdmc, id2) select 'xs', $1, $2, "
                    "u.g, u.p, u.q, u.e, u.sq, u.sv, u.a, u.k, u.v, '100001', u.e, '仓库', '99', u.l from "
                    "unnest($3::citext[], $4::numeric[], $5::numeric[], $6::numeric[], $7::numeric[], "
                    "$8::numeric[], $9::numeric[], $10::numeric[], $11::numeric[], $12::bigint[]) "
                    "u(g, p, q, e, sq, sv, a, k, v, l)");
        m_p.prepare("stock",
                    "update jxc_kcsp k set kc_sl = kc_sl - u.q, kc_zsl = kc_zsl - u.q, kc_xssl = kc_xssl + u.q "
                    "from unnest($1::citext[], $2::numeric[]) u(g, q) where k.g_sn = u.g and k.ck_sn = '100001'");
        m_p.prepare("goods", "update jxc_goods g set g_kc = g_kc - u.q, g_xspl = coalesce(g_xspl, 0) + 1 from "
                             "unnest($1::citext[], $2::numeric[]) u(g, q) where g.g_sn = u.g");
        m_p.prepare("member", "update jxc_hyxx set hy_jf = coalesce(hy_jf, 0) + $2, hy_zjf = coalesce(hy_zjf, 0) + $2, "
                              "hl_sn = coalesce(nullif((select f.hl_sn from jxc_hyfl f where f.hl_jfxx <= "
                              "coalesce(hy_zjf, 0) + $2 and f.hl_jfsx >= coalesce(hy_zjf, 0) + $2 order by f.id "
                              "limit 1), ''), hl_sn), hy_zje = coalesce(hy_zje, 0) + $3 where hy_sn = $1");
        m_p.prepare("account",
                    "insert into jxc_ysyfk (k_ghskh, a_name, u_sn, k_fkfs, k_sfje, k_yhje, k_qcje, k_yfje, k_type, "
                    "k_djlx, k_djtxt, k_flag, k_rq, gl_djh, k_ljje) select $1, 'admin', '100001', '现金', $2, 0, 0, "
                    "$2, 'kh', 'XS', '商品销售单', 1, $3, $4, coalesce((select p.k_ljje from jxc_ysyfk p where "
                    "p.k_type = 'kh' and p.k_ghskh = $1 and p.k_rq <= $3 order by p.k_rq desc, p.id desc limit 1), 0)");
        m_p.prepare("log", "insert into jxc_log (log_time, a_name, log_note) values ($1, 'admin', $2)");
        m_p.prepare("cashBefore",
                    "select xj_ljje from jxc_xjyh where xj_kmmc = '现金' and xj_chk = '1' and xj_rq <= $1 "
                    "order by xj_rq desc, id desc limit 1");
        m_p.prepare("cash", "insert into jxc_xjyh (xj_rq, gl_djh, xj_dlx, xj_je, xj_kmmc, xj_chk, xj_ljje, a_name) "
                            "values ($1, $2, '商品销售', $3, '现金', '1', $4, 'admin')");
        m_p.prepare("handler", "update jxc_user set u_xspl = coalesce(u_xspl, 0) + 1 where u_sn = '100001'");
    }
    ~CheckoutFloor() { PQfinish(m_c); }

    // Pays the cart of sale `no` for `member`; returns its milliseconds.
    double pay(const QString &no, const QString &member)
    {
        const QByteArray n = no.toUtf8(),
                         now = QDateTime::currentDateTime().toString(Qt::ISODate).replace('T', ' ').toUtf8(),
                         today = now.left(10);
        QElapsedTimer t;
        t.start();
        m_p.sendText("begin isolation level read committed");
        m_p.send("lock");
        m_p.send("cart", {n});
        m_p.send("cashBefore", {today});
        // Whether the member pays instalments, which the member's figures go by.
        m_p.send("instalments", {member.toUtf8()});
        std::vector<PGresult *> read = m_p.flush();
        const PGresult *cart = read[2];
        QList<QByteArray> g, p, q, e, sq, sv, a, k, v, l;
        double total = 0, cost = 0;
        for (int r = 0; r < PQntuples(cart); ++r) {
            double Q = numAt(cart, r, 5), A = numAt(cart, r, 6), V = numAt(cart, r, 7);
            const double qty = numAt(cart, r, 2), amount = numAt(cart, r, 3);
            sq << num(Q);
            sv << num(V);
            Q = R(Q - qty, 2);
            V = R(A * Q, 2);
            l << textAt(cart, r, 0);
            g << textAt(cart, r, 1);
            q << num(qty);
            e << num(amount);
            p << num(numAt(cart, r, 4));
            a << num(A);
            k << num(Q);
            v << num(V);
            total += amount;
            cost += qty * numAt(cart, r, 8);
        }
        const QByteArray all = num(total);
        m_p.send("mark");
        m_p.send("saved", {n});
        const QByteArray points = num(std::floor(total / 10));
        // The sale and its ledger rows dated by the day, as the till dates a sale without its
        // time: a row dated with one would sort after the program's next sale of the goods that
        // day, which would re-run it.
        m_p.send("head", {n, today, member.toUtf8(), all, today, num(R(total - cost, 2)), points, points});
        m_p.send("add",
                 {n, today, arrayOf(g, true), arrayOf(p, false), arrayOf(q, false), arrayOf(e, false), arrayOf(sq, false),
                  arrayOf(sv, false), arrayOf(a, false), arrayOf(k, false), arrayOf(v, false), arrayOf(l, false)});
        m_p.send("stock", {arrayOf(g, true), arrayOf(q, false)});
        m_p.send("goods", {arrayOf(g, true), arrayOf(q, false)});
        m_p.send("member", {member.toUtf8(), points, all});
        m_p.send("account", {member.toUtf8(), all, today, n});
        m_p.send("log", {now, "审核销售单" + n + "，共" + QByteArray::number(PQntuples(cart)) + "种商品"});
        // Dated by the day, as the program dates a sale's cash row, after the day's rows.
        const double balance = R((PQntuples(read[3]) ? numAt(read[3], 0, 0) : 0) + total, 8);
        m_p.send("cash", {today, n, all, num(balance)});
        m_p.send("handler");
        m_p.send("unmark");
        m_p.sendText("commit");
        Pipeline::clear(read);
        std::vector<PGresult *> written = m_p.flush();
        Pipeline::clear(written);
        if (m_flushAfterLock) {
            m_p.send("flush");
            std::vector<PGresult *> flushed = m_p.flush();
            Pipeline::clear(flushed);
        }
        return t.nsecsElapsed() / 1e6;
    }

private:
    PGconn *m_c;
    Pipeline m_p;
    bool m_flushAfterLock;
};

// Argument: 0 dated after every row, 1 dated on the first day. Engine: argument of the fixture.
void receiptAudit(benchmark::State &state, DatabaseEngine e, bool backDated)
{
    useBenchSettings();
    Books &b = ledgerBooks(e);
    Database &db = *b.db;
    static int serial = 0;
    std::unique_ptr<ReceiptFloor> floor;
    if (onServer(e))
        floor = std::make_unique<ReceiptFloor>(b.server);
    std::vector<double> project, bare;
    Sent sent;
    const long floorTrips = floor ? floor->trips() : 0;
    for (auto _ : state) {
        state.PauseTiming();
        const int n = ++serial;
        const QString no = QStringLiteral("CJ%1%2").arg(backDated ? 'B' : 'T').arg(n, 6, 10, QLatin1Char('0'));
        const QString date = backDated ? day(0) : day(LedgerDays + n);
        writeReceipt(db, no, date, n, LedgerGoods);
        state.ResumeTiming();
        project.push_back(audit(db, no, date, sent));
        if (floor) {
            state.PauseTiming();
            const QString floorNo = QStringLiteral("CJF%1").arg(n, 6, 10, QLatin1Char('0'));
            writeReceipt(db, floorNo, date, n, LedgerGoods);
            bare.push_back(floor->audit(floorNo, date));
            state.ResumeTiming();
        }
    }
    state.counters["median_ms"] = median(project);
    if (floor) {
        state.counters["floor_ms"] = median(bare);
        state.counters["ratio"] = median(project) / median(bare);
        state.counters["floor_trips"] = double(floor->trips() - floorTrips) / double(bare.size());
    }
    state.counters["statements"] = sent.statements();
    state.counters["round_trips"] = sent.trips();
    state.SetLabel(engineName(e));
}

void BM_ReceiptDatedToday(benchmark::State &state) { receiptAudit(state, DatabaseEngine(state.range(0)), false); }
void BM_ReceiptBackDated(benchmark::State &state) { receiptAudit(state, DatabaseEngine(state.range(0)), true); }
BENCHMARK(BM_ReceiptDatedToday)
    ->Arg(int(DatabaseEngine::Sqlite))
    ->Arg(int(DatabaseEngine::Postgres))
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);
BENCHMARK(BM_ReceiptBackDated)
    ->Arg(int(DatabaseEngine::Sqlite))
    ->Arg(int(DatabaseEngine::Postgres))
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

// ---------------------------------------------------------------- the till

constexpr int TillGoods = 100000, TillMembers = 100000, TillHistory = 20000;

// A till that has been selling a while: `sales` saved sales of three goods at 10 each on the
// days before the benchmark's (200 a day), paid in cash by members, with their ledger rows, cash
// journal rows and member account rows as a posting writes them, and as many stored-value top-ups.
// Each goods is sold at most once.
// Without them every table a checkout looks up starts empty, so the server's planner reads them
// by scanning, and each checkout costs more than the one before it.
void fillTillHistory(Books &b, int sales)
{
    Database &db = *b.db;
    const DatabaseEngine e = b.engine;
    const QString day = QStringLiteral("(i / 200)");
    const QString date = onServer(e) ? QStringLiteral("to_char(date '2026-06-01' + %1, 'YYYY-MM-DD')").arg(day)
                                     : QStringLiteral("date('2026-06-01', '+' || %1 || ' days')").arg(day);
    const QString sales_ = QStringLiteral(" from (") + numbers(e, sales) + QStringLiteral(") n");
    const QString lines = QStringLiteral(" from (") + numbers(e, sales * 3) + QStringLiteral(") n");
    const auto saleNo = [e](const QString &i) { return QStringLiteral("'LS' || ") + padded(e, i, 10); };
    const QString member = QStringLiteral("'M' || ") + padded(e, QStringLiteral("i % %1").arg(TillMembers), 6);
    const QString goods = padded(e, QStringLiteral("10000001 + i % %1").arg(TillGoods), 8);
    db.exec(QStringLiteral("insert into jxc_lsxsd (gl_djh, kh_sn, hy_sn, ck_sn, u_sn, ls_xsrq, ls_yfje, ls_sfje, "
                           "a_name, ls_status, ls_checker, ls_chkrq, ls_jsfs, ls_kmmc, ls_dhbz, ls_zt, ls_lr) select ")
            + saleNo(QStringLiteral("i")) + QStringLiteral(", ") + member + QStringLiteral(", ") + member
            + QStringLiteral(", '100001', '100001', ") + date
            + QStringLiteral(", 30, 30, 'admin', 1, 'admin', ") + date
            + QStringLiteral(", 0, '现金', 1, 'pos', 15") + sales_);
    const QString dayOfLine = QStringLiteral("(i / 600)");
    const QString lineDate = onServer(e)
                                 ? QStringLiteral("to_char(date '2026-06-01' + %1, 'YYYY-MM-DD')").arg(dayOfLine)
                                 : QStringLiteral("date('2026-06-01', '+' || %1 || ' days')").arg(dayOfLine);
    db.exec(QStringLiteral("insert into jxc_lsxssp (gl_djh, g_sn, ls_dj, ls_dzl, ls_dhdj, ls_sl, ls_cksl, ls_zje, "
                           "ls_zhje, ls_je, ls_taxdj, ls_lsj, ls_cbj, ls_cbj2, ls_zcb, a_name, a_mark, id2) select ")
            + saleNo(QStringLiteral("i / 3")) + QStringLiteral(", ") + goods
            + QStringLiteral(", 10, 1, 10, 1, 1, 10, 10, 10, 10, 10, 5, 5, 5, 'admin', '-', i + 1") + lines);
    db.exec(QStringLiteral("insert into jxc_goodslist (gl_flag, gl_djh, gl_kdrq, g_sn, gl_dj, gl_cbj, gl_zcb, gl_sl, "
                           "gl_dzl, gl_zje, gl_je, gl_taxdj, gl_lsj, gl_lr, gl_checker, gl_chkrq, gl_pjjj, gl_kc, "
                           "gl_kczje, a_name, ck_sn, ck_name, gl_sysl, gl_fdmc) select 'xs', ")
            + saleNo(QStringLiteral("i / 3")) + QStringLiteral(", ") + lineDate + QStringLiteral(", ") + goods
            + QStringLiteral(", 10, 5, 5, 1, 1, 10, 10, 10, 10, 5, 'admin', ") + lineDate
            + QStringLiteral(", 5, -1, -5, 'admin', '100001', '主仓库', 1, '99'") + lines);
    db.exec(QStringLiteral("update jxc_kcsp set kc_sl = 99, kc_zsl = 99, kc_xssl = 1 where ck_sn = '100001' and "
                           "g_sn in (select g_sn from jxc_lsxssp)"));
    db.exec(QStringLiteral("insert into jxc_xjyh (xj_rq, gl_djh, xj_dlx, xj_je, xj_kmmc, xj_chk, xj_ljje, a_name) "
                           "select ")
            + date + QStringLiteral(", ") + saleNo(QStringLiteral("i"))
            + QStringLiteral(", '商品销售', 30, '现金', '1', 30 * (i + 1), 'admin'") + sales_);
    db.exec(QStringLiteral("insert into jxc_ysyfk (k_ghskh, a_name, u_sn, k_fkfs, k_sfje, k_yhje, k_qcje, k_yfje, "
                           "k_type, k_djlx, k_djtxt, k_flag, k_rq, gl_djh, k_ljje) select ")
            + member + QStringLiteral(", 'admin', '100001', '现金', 30, 0, 0, 30, 'kh', 'XS', '商品销售单', 1, ") + date
            + QStringLiteral(", ") + saleNo(QStringLiteral("i")) + QStringLiteral(", 0") + sales_);
    // A stored-value top-up of 100 in cash beside each sale, its bonus given at once (a member's
    // sale looks up the member's top-ups for instalments still to pay).
    db.exec(QStringLiteral("insert into jxc_hyxf (gl_djh, hy_sn, xf_rq, xf_je, xf_yhje, xf_djq, xf_czk, xf_xj, xf_xyk, "
                           "xf_wxje, xf_zfbje, xf_zlje, xf_zt, hs_zsfs, hs_myje, hs_zsje, a_name) select 'XF' || ")
            + padded(e, QStringLiteral("i"), 10) + QStringLiteral(", ") + member + QStringLiteral(", ") + date
            + QStringLiteral(", 100, 0, 0, 0, 100, 0, 0, 0, 0, '储值卡续费', 0, 0, 0, 'admin'") + sales_);
}

// 100,000 goods with 100 in stock each, 100,000 members of the second level, and the sales of
// the months before.
void fillTill(Books &b)
{
    Database &db = *b.db;
    const DatabaseEngine e = b.engine;
    const QString from = QStringLiteral(" from (") + numbers(e, TillGoods) + QStringLiteral(") n");
    Transaction tx(db);
    db.exec(QStringLiteral("insert into jxc_goods (g_sn, g_name, g_jm, g_sptm, gg_name, dw_name, g_sj, g_lsj, g_jj, "
                           "g_pjjj, g_kc, g_jy) select ")
            + padded(e, QStringLiteral("10000001 + i"), 8)
            + QStringLiteral(", '商品名称' || i || '号', 'SPMC' || i, '69' || ")
            + padded(e, QStringLiteral("i + 1"), 11)
            + QStringLiteral(", '规格' || (i % 50), '件', 10 + i % 90, 10 + i % 90, 5, 5, 100, 0") + from);
    db.exec(QStringLiteral("insert into jxc_kcsp (g_sn, ck_sn, kc_sl, kc_zsl, kc_cbj, kc_xssl) select g_sn, '100001', "
                           "100, 100, 5, 0 from jxc_goods where g_sn <> '00000000'"));
    db.exec(QStringLiteral(
                "insert into jxc_hyxx (hy_sn, hy_bh, hy_name, hl_sn, hh_sn, hy_status, hy_jf, hy_zjf, "
                "hy_zhje, hy_ye, hy_zje, hy_sj, hy_qx, hy_cs, hy_syje, hy_xjsyje, hy_glnl, hy_cg) select 'M' || ")
            + padded(e, QStringLiteral("i"), 6)
            + QStringLiteral(", 'C' || i, '会员' || i, '100002', '100001', 1, 0, 0, 0, 0, "
                             "0, 1, 0, 0, 0, 0, 0, 0")
            + QStringLiteral(" from (") + numbers(e, TillMembers) + QStringLiteral(") n"));
    fillTillHistory(b, TillHistory);
    tx.commit();
    b.settle();
}

Books &tillBooks(DatabaseEngine e)
{
    static std::map<DatabaseEngine, std::unique_ptr<Books>> made;
    auto &b = made[e];
    if (!b) {
        b = std::make_unique<Books>(e, QStringLiteral("storlane_bench_till"));
        fillTill(*b);
    }
    return *b;
}

// The cart of checkout k of till `till`: three goods scanned (untimed); returns the amount due.
double fillCart(Database &db, pos::Sale &s, int till, int k)
{
    for (int g = 0; g < 3; ++g)
        pos::addGoods(
            db, s,
            QString::asprintf("%08lld", 10000001 + (qint64(k) * 7919 + g * 104729 + till * 15485863LL) % TillGoods));
    double due = 0;
    for (const Row &r : pos::cart(db, s))
        due += r.num(QStringLiteral("ls_je"));
    return due;
}

pos::Sale saleOf(const char *prefix, int till, int k)
{
    return {.saleNo = QStringLiteral("%1%2%3").arg(QLatin1String(prefix)).arg(till).arg(k, 10, 10, QLatin1Char('0')),
            .warehouseSn = QStringLiteral("100001"),
            .memberSn =
                QStringLiteral("M%1").arg((qint64(k) * 7919 + till * 104729) % TillMembers, 6, 10, QLatin1Char('0')),
            .levelSn = QStringLiteral("100002"),
            .levelRate = QStringLiteral("1")};
}

// Checkout k of till `till`: the cart filled, then paid: saved, audited and posted. Returns the
// payment's milliseconds; `sent` counts the payment, `whole` the cart's lines and the payment.
double checkout(Database &db, int till, int k, Sent &sent, Sent &whole)
{
    pos::Sale s = saleOf("XS", till, k);
    const DbTraffic first = SentByThisThread(db.engine());
    const double due = fillCart(db, s, till, k);
    const pos::Payment pay{.due = due, .split = {.cash = due}, .change = 0, .handlerSn = QStringLiteral("100001")};
    const DbTraffic before = SentByThisThread(db.engine());
    QElapsedTimer t;
    t.start();
    pos::saveSale(db, s, pay);
    const double ms = t.nsecsElapsed() / 1e6;
    sent.add(before, SentByThisThread(db.engine()));
    whole.add(first, SentByThisThread(db.engine()));
    return ms;
}

// The same cart under a number of the floor's, paid by the floor.
double floorCheckout(Database &db, CheckoutFloor &floor, int till, int k)
{
    pos::Sale s = saleOf("FL", till, k);
    fillCart(db, s, till, k);
    return floor.pay(s.saleNo, s.memberSn);
}

void tillSettings()
{
    useBenchSettings();
    AllowNegativeStock = QStringLiteral("False");
}

void BM_Checkout(benchmark::State &state)
{
    tillSettings();
    const DatabaseEngine e = DatabaseEngine(state.range(0));
    Books &b = tillBooks(e);
    static int serial = 0;
    std::unique_ptr<CheckoutFloor> floor;
    if (onServer(e))
        floor = std::make_unique<CheckoutFloor>(b.server, false);
    std::vector<double> project, bare;
    Sent sent, whole;
    for (auto _ : state) {
        state.PauseTiming();
        const int k = ++serial;
        state.ResumeTiming();
        project.push_back(checkout(*b.db, 0, k, sent, whole));
        if (floor) {
            state.PauseTiming();
            bare.push_back(floorCheckout(*b.db, *floor, 0, k));
            state.ResumeTiming();
        }
    }
    state.counters["median_ms"] = median(project);
    state.counters["p95_ms"] = percentile(project, 95);
    if (floor) {
        state.counters["floor_ms"] = median(bare);
        state.counters["ratio"] = median(project) / median(bare);
    }
    state.counters["statements"] = sent.statements();
    state.counters["round_trips"] = sent.trips();
    if (onServer(e)) {
        state.counters["lock_held_ms"] = sent.lockHeldMs();
        state.counters["lock_held_with_cart_ms"] = whole.lockHeldMs();
        state.counters["lock_wait_ms"] = sent.lockWaitMs();
    }
    state.SetLabel(engineName(e));
}
BENCHMARK(BM_Checkout)
    ->Arg(int(DatabaseEngine::Sqlite))
    ->Arg(int(DatabaseEngine::Postgres))
    ->Unit(benchmark::kMillisecond)
    ->Iterations(60);

// `tills` processes, each with a connection of its own, check out `each` sales at once; returns
// every checkout's milliseconds. Each till first checks out one sale untimed, as a till that has
// been selling a while has done (its statements prepared, as the floor's are before it starts),
// and then waits for the others to be as far.
std::vector<double> tillsAtOnce(const Books &b, int tills, int each, int round, bool floor, Sent &sent,
                                Sent *whole = nullptr)
{
    int start[2], ready[2], results[2];
    if (pipe(start) != 0 || pipe(ready) != 0 || pipe(results) != 0)
        std::abort();
    std::vector<pid_t> children;
    for (int till = 1; till <= tills; ++till) {
        const pid_t pid = fork();
        if (pid == 0) {
            close(start[1]);
            close(ready[0]);
            close(results[0]);
            auto db = b.open();
            std::unique_ptr<CheckoutFloor> bare;
            if (floor)
                bare = std::make_unique<CheckoutFloor>(b.server, true);
            Sent mine, whole;
            if (bare)
                floorCheckout(*db, *bare, till, round * 100000 + each);
            else
                checkout(*db, till, round * 100000 + each, mine, whole);
            mine = whole = Sent();
            char go = 'r';
            if (write(ready[1], &go, 1) != 1 || read(start[0], &go, 1) != 1)
                _exit(3);
            std::vector<double> ms;
            for (int k = 0; k < each; ++k)
                ms.push_back(bare ? floorCheckout(*db, *bare, till, round * 100000 + k)
                                  : checkout(*db, till, round * 100000 + k, mine, whole));
            // One block, smaller than a pipe's atomic write: the tills' blocks never mix.
            std::vector<double> block{double(mine.total.statements), double(mine.total.roundTrips),
                                      double(mine.total.writeLockNs), double(whole.total.writeLockNs),
                                      double(mine.total.writeLockWaitNs)};
            block.insert(block.end(), ms.begin(), ms.end());
            if (write(results[1], block.data(), block.size() * sizeof(double))
                != ssize_t(block.size() * sizeof(double)))
                _exit(4);
            bare.reset();
            db.reset();
            _exit(0);
        }
        children.push_back(pid);
    }
    close(start[0]);
    close(ready[1]);
    close(results[1]);
    std::vector<char> go(size_t(tills), 'g');
    for (int till = 0; till < tills; ++till)
        if (read(ready[0], go.data(), 1) != 1)
            std::abort();
    close(ready[0]);
    std::fill(go.begin(), go.end(), 'g');
    if (write(start[1], go.data(), go.size()) != ssize_t(go.size()))
        std::abort();
    close(start[1]);
    std::vector<double> all;
    for (int till = 0; till < tills; ++till) {
        std::vector<double> block(size_t(each) + 5);
        if (read(results[0], block.data(), block.size() * sizeof(double)) != ssize_t(block.size() * sizeof(double)))
            std::abort();
        sent.total.statements += qint64(block[0]);
        sent.total.roundTrips += qint64(block[1]);
        sent.total.writeLockNs += qint64(block[2]);
        sent.total.writeLockWaitNs += qint64(block[4]);
        sent.documents += each;
        if (whole) {
            whole->total.writeLockNs += qint64(block[3]);
            whole->documents += each;
        }
        all.insert(all.end(), block.begin() + 5, block.end());
    }
    close(results[0]);
    for (pid_t pid : children) {
        int status = 0;
        waitpid(pid, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            fprintf(stderr, "a till ended with %d\n", status);
            std::abort();
        }
    }
    return all;
}

// Argument 1: the engine. One till alone, then four at once, 60 checkouts each.
void BM_FourTills(benchmark::State &state)
{
    tillSettings();
    const DatabaseEngine e = DatabaseEngine(state.range(0));
    Books &b = tillBooks(e);
    static int round = 0;
    std::vector<double> alone, four, floorAlone, floorFour;
    Sent aloneSent, fourSent, floorSent, aloneWhole, fourWhole;
    for (auto _ : state) {
        alone = tillsAtOnce(b, 1, 60, ++round, false, aloneSent, &aloneWhole);
        four = tillsAtOnce(b, 4, 60, ++round, false, fourSent, &fourWhole);
        if (onServer(e)) {
            floorAlone = tillsAtOnce(b, 1, 60, ++round, true, floorSent);
            floorFour = tillsAtOnce(b, 4, 60, ++round, true, floorSent);
        }
    }
    state.counters["alone_median_ms"] = median(alone);
    state.counters["alone_p95_ms"] = percentile(alone, 95);
    state.counters["four_median_ms"] = median(four);
    state.counters["four_p95_ms"] = percentile(four, 95);
    state.counters["p95_four_to_alone"] = percentile(four, 95) / percentile(alone, 95);
    state.counters["round_trips"] = fourSent.trips();
    if (onServer(e)) {
        // What the tills wait for: the one write lock, held by each payment (and by each line
        // the cart takes) while the others queue for it.
        state.counters["alone_lock_held_ms"] = aloneSent.lockHeldMs();
        state.counters["four_lock_held_ms"] = fourSent.lockHeldMs();
        state.counters["four_lock_held_with_cart_ms"] = fourWhole.lockHeldMs();
        state.counters["alone_lock_wait_ms"] = aloneSent.lockWaitMs();
        state.counters["four_lock_wait_ms"] = fourSent.lockWaitMs();
        state.counters["floor_four_median_ms"] = median(floorFour);
        state.counters["floor_four_p95_ms"] = percentile(floorFour, 95);
        state.counters["floor_p95_four_to_alone"] = percentile(floorFour, 95) / percentile(floorAlone, 95);
        state.counters["ratio_four_median"] = median(four) / median(floorFour);
        state.counters["ratio_four_p95"] = percentile(four, 95) / percentile(floorFour, 95);
    }
    state.SetLabel(engineName(e));
}
BENCHMARK(BM_FourTills)
    ->Arg(int(DatabaseEngine::Sqlite))
    ->Arg(int(DatabaseEngine::Postgres))
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (!serverGiven())
        return 1;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
