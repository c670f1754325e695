// The salesperson commissions over generated books on disk: 10^6 sales and return ledger rows
// (1,000 goods, a tenth each paid per piece, by amount and by profit) over the four years
// 2021 to 2024, the 10^5 sales behind them with their lines and customer account rows, and 50
// salespersons, half paid on their sales amount and half on profit (with and without a
// minimum). Times the summary (computed into the work table and read back, in the listing's
// and the counter-sale form) and the detail of every rule, each over the four years, over
// one year (a quarter of the rows) and over one month in them. COMMISSION_SALES=10000 makes
// it 10^5 ledger rows behind 10^4 sales.
#include "BenchFloor.h"
#include "BenchSettings.h"

#include "common/SystemParams.h"
#include "database/Rounding.h"
#include "database/DataModule.h"
#include "database/Schema.h"
#include "platform/AppHome.h"
#include "statistics/Commission.h"

#include <QApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QHash>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <numeric>

namespace {

constexpr int Goods = 1000;
constexpr int Staff = 50;
const int Sales =
    qEnvironmentVariableIntValue("COMMISSION_SALES") > 0 ? qEnvironmentVariableIntValue("COMMISSION_SALES") : 100000;
constexpr int LinesPerSale = 10; // 1,000,000 ledger rows

// The number (djh) and date (d) of the sale of that index: the sales go round the 48 months, a
// month's by day (28 of them), so that every month, and every year, holds its share of each
// kind of row.
QString dated(const QString &sale)
{
    return QStringLiteral("printf('%s%02d%02d%02d%05d', case when %1 % 10 = 9 then 'XT' else 'XS' end, 21 + %1 % 48 / "
                          "12, 1 + %1 % 48 % 12, 1 + %1 / 48 % 28, 10001 + %1 / 1344) djh, printf('%04d-%02d-%02d "
                          "10:00:00', 2021 + %1 % 48 / 12, 1 + %1 % 48 % 12, 1 + %1 / 48 % 28) d")
        .arg(sale);
}

void makeBooks(Database &db)
{
    Transaction tx(db);
    db.exec(QStringLiteral("with recursive n(i) as (select 0 union all select i + 1 from n where i < ?) "
                           "insert into jxc_goods (g_sn, g_name, g_jm, gc_sn, dw_name, g_tclb, g_tc) select "
                           "printf('%08d', 10000001 + i), '商品' || i, 'SP' || i, '1000', '件', case when i % 10 < 3 "
                           "then i % 10 + 1 else 0 end, 2 from n"),
            {Goods - 1});
    db.exec(QStringLiteral("with recursive n(i) as (select 0 union all select i + 1 from n where i < ?) "
                           "insert into jxc_user (u_sn, u_name, u_tcfs, u_tc, u_zdlr, u_xs, u_jy) select "
                           "printf('%06d', 300001 + i), '业务员' || i, i % 2, 5, case when i % 4 = 1 then 2 else 0 "
                           "end, 1, 0 from n"),
            {Staff - 1});
    // Sales: one in ten a return; a fifth of the sales left partly on account.
    const QString sales =
        QStringLiteral("with recursive n(i) as (select 0 union all select i + 1 from n where i < ?), "
                       "s as (select i, case when i % 10 = 9 then 'XT' else 'XS' end k, ")
        + dated(QStringLiteral("i"))
        + QStringLiteral(", printf('%06d', 300001 + i % ?) u, printf('%06d', 200001 + i % 500) kh from n)");
    const Params salesSizes{Sales - 1, Staff};
    db.exec(sales
                + QStringLiteral(" insert into jxc_lsxsd (gl_djh, kh_sn, ck_sn, ls_xsrq, u_sn, ls_status, ls_yfje, "
                                 "ls_sfje) select djh, kh, '100001', d, u, 1, 100, case when i % 5 = 0 then 60 else 100 "
                                 "end from s where k = 'XS'"),
            salesSizes);
    db.exec(sales
                + QStringLiteral(" insert into jxc_xsthd (gl_djh, kh_sn, ck_sn, th_xsrq, u_sn, th_status, th_yfje, "
                                 "th_sfje) select djh, kh, '100001', d, u, 1, -100, -100 from s where k = 'XT'"),
            salesSizes);
    db.exec(sales
                + QStringLiteral(" insert into jxc_ysyfk_run (id, k_type, k_ghskh, k_rq, k_qcje, k_yfje, k_sfje, "
                                 "k_ljje, gl_djh, gl_djh2) select i + 1, 'kh', kh, d, 0, case when k = 'XT' then -100 "
                                 "else 100 end, case when k = 'XT' then -100 when i % 5 = 0 then 60 else 100 end, 0, "
                                 "djh, '' from s"),
            salesSizes);
    db.exec(sales
                + QStringLiteral(" insert into jxc_ysyfk_data (id, k_djlx, u_sn, a_name) select i + 1, k, u, 'admin' "
                                 "from s"),
            salesSizes);
    // Ledger rows and document lines: ten a sale, goods spread over the catalogue, one line in
    // fifty a gift.
    const QString lines = QStringLiteral("with recursive n(i) as (select 0 union all select i + 1 from n where i < ?), "
                                         "l as (select i + 1 id, i / ? sale, (i * 7) % ? g, i % 50 = 7 gift from n), "
                                         "s as (select l.*, case when sale % 10 = 9 then 'xt' else 'xs' end f, case "
                                         "when sale % 10 = 9 then -1 else 1 "
                                         "end sg, ")
                          + dated(QStringLiteral("sale"))
                          + QStringLiteral(", '业务员' || (sale % ?) u, printf('%08d', 10000001 + g) g_sn from l)");
    const Params lineSizes{Sales * LinesPerSale - 1, LinesPerSale, Goods, Staff};
    db.exec(lines
                + QStringLiteral(
                    " insert into jxc_goodslist_run (id, g_sn, ck_sn, gl_kdrq, gl_flag, gl_djh, gl_sl, "
                    "gl_je, gl_dj, gl_sqsl, gl_sqje, gl_pjjj, gl_kc, gl_kczje, gl_zje, gl_lr, a_name) select id, "
                    "g_sn, '100001', d, f, djh, sg * 2, case when gift then 0 else sg * 20 end, case when "
                    "gift then 0 else 10 end, 0, 0, 6, 0, 0, case when gift then 0 else sg * 20 end, case "
                    "when gift then sg * -12 else sg * 8 end, 'admin' from s"),
            lineSizes);
    db.exec(
        lines
            + QStringLiteral(" insert into jxc_goodslist_data (id, g_name, u_name, gl_dzl, gl_cbj, gl_zcb, ck_name, "
                             "ghs_sn) select id, '商品' || g || case when gift then '(赠品)' else '' end, u, 0.95, "
                             "6, sg * 12, '主仓库', '200001' from s"),
        lineSizes);
    db.exec(lines
                + QStringLiteral(" insert into jxc_lsxssp (gl_djh, g_sn, ls_sl, ls_zje, t_zp) select djh, g_sn, 2, "
                                 "case when gift then 0 else 20 end, case when gift then '赠品' else '' end from s where "
                                 "f = 'xs'"),
            lineSizes);
    db.exec(lines
                + QStringLiteral(" insert into jxc_xsthsp (gl_djh, g_sn, th_sl, th_zje) select djh, g_sn, 2, 20 from s "
                                 "where f = 'xt'"),
            lineSizes);
    tx.commit();
}

// The periods timed: the four years, 2023, and June 2023.
enum Period { AllYears, OneYear, OneMonth };

commission::Filter period(int p, bool counterSale)
{
    commission::Filter f;
    f.from = p == AllYears  ? QStringLiteral("2021-01-01")
             : p == OneYear ? QStringLiteral("2023-01-01")
                            : QStringLiteral("2023-06-01");
    f.to = p == AllYears  ? QStringLiteral("2024-12-31 23:59:59")
           : p == OneYear ? QStringLiteral("2023-12-31 23:59:59")
                          : QStringLiteral("2023-06-30 23:59:59");
    f.counterSale = counterSale;
    return f;
}

// The floor: the same rows computed on the bare SQLite C API from the same tables, with the
// least work they need. The salespersons and goods are read once into memory; the period's
// customer account rows, the audited sales' and returns' lines and the ledger rows (by its date
// index, with each row's other part by id) are each read once, every row finding its
// salesperson's rule and its goods' rule in memory without copying a text, and adding to its
// salesperson's rows in a table (the summary) or to its salesperson's and rule's lines, which
// the date index gives in date order (the detail).
sqlite3 *bare = nullptr;

const char *columnText(sqlite3_stmt *s, int c)
{
    const unsigned char *t = sqlite3_column_text(s, c);
    return t ? reinterpret_cast<const char *>(t) : "";
}

// Codes or names to the index of their row, compared without case as the books compare them:
// a text is looked up as it stands without a copy, and only another spelling is lower-cased.
class TextIndex {
public:
    void insert(const QByteArray &text, int i) { m_lower.insert(text.toLower(), i); }
    // After the last insert: the spellings as they stand, each to the row its lower case has.
    void finish(const QList<QByteArray> &texts)
    {
        for (const QByteArray &t : texts)
            m_exact.insert(t, m_lower.value(t.toLower()));
    }
    int find(const char *text) const
    {
        const auto it = m_exact.constFind(QByteArray::fromRawData(text, qsizetype(strlen(text))));
        return it != m_exact.cend() ? *it : m_lower.value(QByteArray(text).toLower(), -1);
    }

private:
    QHash<QByteArray, int> m_exact, m_lower;
};

struct Person {
    QByteArray sn, name;
    int tcfs = 0;
    double tc = 0, zdlr = 0;
    bool onAmount() const { return tcfs == 0 && tc > 0; }
    bool onProfit() const { return tcfs == 1 && tc > 0; }
};
struct GoodsRule {
    int tclb = 0;
    double tc = 0;
};

struct Memory {
    QVector<Person> staff;
    TextIndex byName, bySn;
    QVector<GoodsRule> goods;
    TextIndex goodsByCode;
};

Memory loadMemory()
{
    Memory m;
    sqlite3_stmt *u = prepareFloor(bare, "select u_sn, u_name, coalesce(u_tcfs, 0), coalesce(u_tc, 0), "
                                         "coalesce(u_zdlr, 0) from jxc_user");
    QList<QByteArray> names, sns;
    while (sqlite3_step(u) == SQLITE_ROW) {
        m.staff.append({columnText(u, 0), columnText(u, 1), sqlite3_column_int(u, 2), sqlite3_column_double(u, 3),
                        sqlite3_column_double(u, 4)});
        m.byName.insert(m.staff.last().name, int(m.staff.size() - 1));
        m.bySn.insert(m.staff.last().sn, int(m.staff.size() - 1));
        names << m.staff.last().name;
        sns << m.staff.last().sn;
    }
    sqlite3_finalize(u);
    m.byName.finish(names);
    m.bySn.finish(sns);
    sqlite3_stmt *g = prepareFloor(bare, "select g_sn, coalesce(g_tclb, 0), coalesce(g_tc, 0) from jxc_goods");
    QList<QByteArray> codes;
    while (sqlite3_step(g) == SQLITE_ROW) {
        codes << columnText(g, 0);
        m.goods.append({sqlite3_column_int(g, 1), sqlite3_column_double(g, 2)});
        m.goodsByCode.insert(codes.last(), int(m.goods.size() - 1));
    }
    sqlite3_finalize(g);
    m.goodsByCode.finish(codes);
    return m;
}

sqlite3_stmt *periodStatement(const char *sql, const commission::Filter &f)
{
    sqlite3_stmt *s = prepareFloor(bare, sql);
    bindText(s, 1, f.from.toUtf8());
    bindText(s, 2, f.to.toUtf8());
    return s;
}

// The period's ledger sales and returns by the date index in its order, each with its other part.
const char *FloorLedger =
    "select r.g_sn, r.gl_flag, r.gl_sl, r.gl_dj, d.u_name, d.g_name, d.gl_dzl, d.gl_cbj, r.gl_zje, "
    "r.gl_lr, r.gl_djh, r.gl_kdrq, d.dw_name, d.gg_name, d.color_name, d.ghs_sn, d.ghs_name, "
    "d.gl_taxdj, d.gl_zcb from jxc_goodslist_run r indexed by idx_goodslist_date join "
    "jxc_goodslist_data d on d.id = r.id where r.gl_kdrq >= ?1 and r.gl_kdrq <= ?2 and "
    "r.gl_flag in ('xs', 'xt') order by r.gl_kdrq, r.id";

bool isGift(const char *name)
{
    static const QByteArray mark = QByteArray("(赠品)");
    return QByteArray::fromRawData(name, qsizetype(strlen(name))).endsWith(mark);
}

// The figures of a period's ledger row that every rule reads.
struct LedgerFigures {
    double sl, dj, cbj, zje, lr;
};

// Each of the period's ledger rows whose salesperson and goods are known, in date order, with
// its statement (for its other columns), the salesperson, the goods' rule and the row's figures.
template <typename Visit> void forEachLedgerRow(const Memory &m, const commission::Filter &f, Visit visit)
{
    sqlite3_stmt *l = periodStatement(FloorLedger, f);
    while (sqlite3_step(l) == SQLITE_ROW) {
        const int p = m.byName.find(columnText(l, 4));
        const int g = m.goodsByCode.find(columnText(l, 0));
        if (p < 0 || g < 0)
            continue;
        visit(l, p, m.goods[g],
              LedgerFigures{sqlite3_column_double(l, 2), sqlite3_column_double(l, 3), sqlite3_column_double(l, 7),
                            sqlite3_column_double(l, 8), sqlite3_column_double(l, 9)});
    }
    sqlite3_finalize(l);
}

struct FloorResult {
    int rows = 0;
    double commission = 0; // the commission column summed
};

// The rule codes of the summary's and the detail's rows, in their order.
enum Code { C1001, C1002, C2001, C3001, C4001, C5001, Codes };

// The summary: per salesperson its rows by code, as fillSummary leaves them.
FloorResult summaryFloor(const commission::Filter &f)
{
    const Memory m = loadMemory();
    struct Sums {
        double v[6] = {}; // kc, kczje, rksl, rkzje, cksl, ckzje
        bool any = false;
    };
    // Codes 1001 (the owed 1002 follows from it), 2001, 3001, 4001, 5001 of each salesperson.
    std::vector<Sums> sums(size_t(m.staff.size()) * Codes);
    const auto add = [&sums](int person, Code code, std::initializer_list<std::pair<int, double>> v) {
        Sums &s = sums[size_t(person) * Codes + code];
        s.any = true;
        for (const auto &[c, x] : v)
            s.v[c] += x;
    };
    sqlite3_stmt *k = periodStatement(
        "select k.u_sn, k.k_yfje, k.k_sfje, k.k_djlx in ('YS', 'SK'), exists (select 1 from jxc_lsxsd d where "
        "d.gl_djh = k.gl_djh and d.ls_status = 1), exists (select 1 from jxc_xsthd d where d.gl_djh = k.gl_djh and "
        "d.th_status = 1) from jxc_ysyfk k where k.k_type = 'kh' and k.k_rq >= ?1 and k.k_rq <= ?2",
        f);
    while (sqlite3_step(k) == SQLITE_ROW) {
        const int p = m.bySn.find(columnText(k, 0));
        if (p < 0 || !m.staff[p].onAmount())
            continue;
        const int times = sqlite3_column_int(k, 3) + sqlite3_column_int(k, 4) + sqlite3_column_int(k, 5);
        const double yf = sqlite3_column_double(k, 1), sf = sqlite3_column_double(k, 2);
        for (int i = 0; i < times; ++i)
            add(p, C1001, {{0, yf}, {1, sf}, {5, sf * m.staff[p].tc * 0.01}});
    }
    sqlite3_finalize(k);
    for (const char *sql : {"select d.u_sn, s.g_sn, -s.ls_zje, s.t_zp = '赠品' from jxc_lsxssp s join jxc_lsxsd d on "
                            "d.gl_djh = s.gl_djh where d.ls_status = 1 and d.ls_xsrq >= ?1 and d.ls_xsrq <= ?2",
                            "select d.u_sn, s.g_sn, s.th_zje, 0 from jxc_xsthsp s join jxc_xsthd d on d.gl_djh = "
                            "s.gl_djh where d.th_status = 1 and d.th_xsrq >= ?1 and d.th_xsrq <= ?2"}) {
        sqlite3_stmt *s = periodStatement(sql, f);
        while (sqlite3_step(s) == SQLITE_ROW) {
            const int p = m.bySn.find(columnText(s, 0));
            const int g = m.goodsByCode.find(columnText(s, 1));
            if (p < 0 || !m.staff[p].onAmount() || g < 0 || m.goods[g].tclb == 0 || sqlite3_column_int(s, 3))
                continue;
            const double z = sqlite3_column_double(s, 2);
            add(p, C1001, {{0, z}, {1, z}, {5, z * m.staff[p].tc * 0.01}});
        }
        sqlite3_finalize(s);
    }
    forEachLedgerRow(m, f, [&](sqlite3_stmt *l, int p, const GoodsRule &g, const LedgerFigures &x) {
        const Person &u = m.staff[p];
        const double sl = x.sl, dj = x.dj, cbj = x.cbj, zje = x.zje, lr = x.lr;
        switch (g.tclb) {
        case 0:
            if (!u.onProfit())
                break;
            if (u.zdlr == 0 || dj - cbj > u.zdlr) {
                const double price = f.counterSale ? dj : dj * sqlite3_column_double(l, 6);
                add(p, C2001, {{2, lr}, {3, (price - cbj - u.zdlr) * sl}});
            }
            if (f.counterSale && strcmp(columnText(l, 1), "xs") == 0
                && (strcmp(columnText(l, 0), "00000000") == 0 || isGift(columnText(l, 5))))
                add(p, C2001, {{2, lr}, {3, lr}});
            break;
        case 1:
            add(p, C3001, {{4, sl}, {5, sl * g.tc}});
            break;
        case 2:
            add(p, C4001, {{0, zje}, {1, zje}, {5, zje * g.tc * 0.01}});
            break;
        case 3:
            add(p, C5001, {{2, lr}, {3, lr}, {5, lr * g.tc * 0.01}});
            break;
        }
    });
    FloorResult r;
    const int n = AmountDecimals;
    for (size_t i = 0; i < sums.size(); ++i) {
        const Sums &s = sums[i];
        if (!s.any)
            continue;
        const Person &u = m.staff[int(i / Codes)];
        const auto code = Code(i % Codes);
        double ckzje = s.v[5];
        if (code == C1001) {
            const double owed = R(-(s.v[0] - s.v[1]) * u.tc * 0.01, n);
            if (owed != 0) {
                ++r.rows;
                r.commission += owed;
            }
        } else if (code == C2001) {
            ckzje = s.v[3] * u.tc * 0.01;
        }
        ++r.rows;
        r.commission += R(ckzje, n);
    }
    return r;
}

// The detail: every line behind the rules, by salesperson, rule and date (latest first), each
// with the texts the grid shows. A salesperson's lines of a rule are kept together as they
// come; the ledger's come in date order, so only the account rows of the amount rule are
// sorted, and merged with the ledger's lines of that rule.
FloorResult detailFloor(const commission::Filter &f)
{
    const Memory m = loadMemory();
    // The texts of the lines one after another (each ending in a zero), a line's date first:
    // date, number, goods code, name, unit, model, colour, customer code and name.
    QByteArray texts;
    const auto keep = [&texts](std::initializer_list<const char *> list) {
        const qsizetype at = texts.size();
        for (const char *t : list)
            texts.append(t, qsizetype(strlen(t)) + 1);
        return at;
    };
    struct Line {
        qsizetype texts;
        double sl, price, zje, lr, cbj, zcb, rate, minimum, tcje;
    };
    std::vector<std::vector<Line>> lines(size_t(m.staff.size()) * Codes);
    const auto of = [&lines](int person, Code code) -> std::vector<Line> & {
        return lines[size_t(person) * Codes + code];
    };
    QHash<int, std::pair<double, int>> owed; // the owed sum and the account rows per salesperson
    sqlite3_stmt *k = periodStatement(
        "select k.u_sn, k.k_yfje, k.k_sfje, k.k_djlx, k.gl_djh, k.k_rq, k.k_ghskh, h.kh_name, exists (select 1 from "
        "jxc_lsxsd d where d.gl_djh = k.gl_djh and d.kh_sn = k.k_ghskh and d.ls_status = 1), exists (select 1 from "
        "jxc_xsthd d where d.gl_djh = k.gl_djh and d.kh_sn = k.k_ghskh and d.th_status = 1) from jxc_ysyfk k left "
        "join jxc_khxx h on h.kh_sn = k.k_ghskh where k.k_type = 'kh' and k.k_rq >= ?1 and k.k_rq <= ?2",
        f);
    while (sqlite3_step(k) == SQLITE_ROW) {
        const int p = m.bySn.find(columnText(k, 0));
        if (p < 0 || !m.staff[p].onAmount())
            continue;
        const Person &u = m.staff[p];
        const double yf = sqlite3_column_double(k, 1), sf = sqlite3_column_double(k, 2);
        auto &o = owed[p];
        o.first -= yf - sf;
        ++o.second;
        const auto line = [&](double zje) {
            of(p, C1001).push_back(
                {keep({columnText(k, 5), columnText(k, 4), "", "", "", "", "", columnText(k, 6), columnText(k, 7)}), 0,
                 0, zje, 0, 0, 0, u.tc, u.zdlr, sf * u.tc * 0.01});
        };
        if (sf != 0)
            for (int i = sqlite3_column_int(k, 8) + sqlite3_column_int(k, 9); i > 0; --i)
                line(sf);
        if (strcmp(columnText(k, 3), "SK") == 0)
            line(sf - yf);
    }
    sqlite3_finalize(k);
    const QByteArray from = f.from.toUtf8();
    for (auto it = owed.cbegin(); it != owed.cend(); ++it) {
        const Person &u = m.staff[it.key()];
        of(it.key(), C1002)
            .push_back({keep({from.constData(), "", "", "", "", "", "", "", ""}), 0, 0, it->first, 0, 0, 0, u.tc,
                        u.zdlr, it->first * u.tc * 0.01});
    }
    // The account rows' lines of each salesperson end here; the ledger's follow them.
    std::vector<size_t> accountLines(size_t(m.staff.size()));
    for (int p = 0; p < m.staff.size(); ++p)
        accountLines[size_t(p)] = of(p, C1001).size();
    forEachLedgerRow(m, f, [&](sqlite3_stmt *l, int p, const GoodsRule &g, const LedgerFigures &x) {
        const Person &u = m.staff[p];
        const double sl = x.sl, dj = x.dj, cbj = x.cbj, zje = x.zje, lr = x.lr;
        const auto line = [&](Code code, double z, double profit, double rate, double minimum, double tcje) {
            of(p, code).push_back(
                {keep({columnText(l, 11), columnText(l, 10), columnText(l, 0), columnText(l, 5), columnText(l, 12),
                       columnText(l, 13), columnText(l, 14), columnText(l, 15), columnText(l, 16)}),
                 sl, sqlite3_column_double(l, 17), z, profit, cbj, sqlite3_column_double(l, 18), rate, minimum, tcje});
        };
        if (g.tclb == 0) {
            if (u.onProfit() && (u.zdlr == 0 || dj - cbj > u.zdlr)) {
                const double margin = (dj * sqlite3_column_double(l, 6) - cbj - u.zdlr) * sl;
                line(C2001, zje, margin, u.tc, u.zdlr, margin * u.tc * 0.01);
            }
            return;
        }
        if (u.onAmount() && zje != 0)
            line(C1001, -zje, 0, u.tc, u.zdlr, -zje * u.tc * 0.01);
        if (g.tclb == 1)
            line(C3001, zje, 0, g.tc, 0, sl * g.tc);
        else if (g.tclb == 2)
            line(C4001, zje, 0, g.tc, u.zdlr, zje * g.tc * 0.01);
        else if (g.tclb == 3)
            line(C5001, zje, lr, g.tc, u.zdlr, lr * g.tc * 0.01);
    });
    const auto later = [&texts](const Line &a, const Line &b) {
        return strcmp(texts.constData() + a.texts, texts.constData() + b.texts) > 0;
    };
    std::vector<int> bySn(size_t(m.staff.size()));
    std::iota(bySn.begin(), bySn.end(), 0);
    std::sort(bySn.begin(), bySn.end(),
              [&m](int a, int b) { return qstricmp(m.staff[a].sn.constData(), m.staff[b].sn.constData()) < 0; });
    FloorResult r;
    for (const int p : bySn)
        for (int code = 0; code < Codes; ++code) {
            std::vector<Line> &rule = of(p, Code(code));
            const auto ledger = rule.begin() + qsizetype(code == C1001 ? accountLines[size_t(p)] : 0);
            std::sort(rule.begin(), ledger, later);
            std::reverse(ledger, rule.end());
            std::inplace_merge(rule.begin(), ledger, rule.end(), later);
            r.rows += int(rule.size());
            for (const Line &line : rule)
                r.commission += line.tcje;
        }
    return r;
}

// Runs our statement and the floor in turn, and reports their rows, whether both gave the
// same rows (their number and the commission they sum to), and the ratio of the times.
void againstFloor(benchmark::State &state, const std::function<FloorResult()> &ours,
                  const std::function<FloorResult()> &floor)
{
    FloorResult mine, bareRows;
    double ms = 0, floorMs = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        mine = ours();
        ms += double(t.nsecsElapsed()) / 1e6;
        state.PauseTiming();
        t.start();
        bareRows = floor();
        floorMs += double(t.nsecsElapsed()) / 1e6;
        state.ResumeTiming();
    }
    state.counters["rows"] = mine.rows;
    state.counters["floor_rows"] = bareRows.rows;
    state.counters["same"] = mine.rows == bareRows.rows && qAbs(mine.commission - bareRows.commission) < 0.005;
    state.counters["floor_ms"] = floorMs / double(state.iterations());
    state.counters["ratio"] = floorMs > 0 ? ms / floorMs : 0;
}

void BM_Summary(benchmark::State &state)
{
    const commission::Filter f = period(int(state.range(1)), state.range(0) != 0);
    againstFloor(
        state,
        [&f] {
            Database &db = MainDb();
            Transaction tx(db);
            commission::fillSummary(db, f, CurAdminName);
            Params params;
            const QString sql = commission::summarySql(CurAdminName, params);
            const Rows rows = db.query(sql, params);
            tx.commit();
            FloorResult r{int(rows.size())};
            for (const auto &row : rows)
                r.commission += row.value(QStringLiteral("hz_ckzje")).toDouble();
            return r;
        },
        [&f] { return summaryFloor(f); });
}
BENCHMARK(BM_Summary)
    ->ArgNames({"counter", "period"})
    ->ArgsProduct({{0, 1}, {AllYears, OneYear, OneMonth}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

void BM_Detail(benchmark::State &state)
{
    const commission::Filter f = period(int(state.range(0)), false);
    againstFloor(
        state,
        [&f] {
            Params params;
            const QString sql = commission::detailSql(f, params);
            Rows rows = MainDb().query(sql, params);
            commission::arrangeDetail(rows);
            FloorResult r{int(rows.size())};
            for (const auto &row : rows)
                r.commission += row.value(QStringLiteral("tcje")).toDouble();
            return r;
        },
        [&f] { return detailFloor(f); });
}
BENCHMARK(BM_Detail)
    ->ArgName("period")
    ->Arg(AllYears)
    ->Arg(OneYear)
    ->Arg(OneMonth)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir home;
    AppHome::setDir(home.path());
    qputenv("STORLANE_SETTINGS", (home.path() + QStringLiteral("/storlane.ini")).toUtf8());
    const QString mainPath = home.path() + QStringLiteral("/data/jxc.mdb");
    {
        auto db = Database::open(mainPath, true);
        CreateAllTables(*db);
        QElapsedTimer t;
        t.start();
        makeBooks(*db);
        fprintf(stderr, "four years of %d ledger rows, %d account rows and %d salespersons made in %.1f s\n",
                int(db->number(QStringLiteral("select count(*) from jxc_goodslist_run"))),
                int(db->number(QStringLiteral("select count(*) from jxc_ysyfk_run"))),
                int(db->number(QStringLiteral("select count(*) from jxc_user where u_sn like '3%'"))),
                t.elapsed() / 1000.0);
    }
    bare = openFloorDatabase(mainPath);
    TF_DataModule dm;
    dm.DataModuleCreate();
    LoadSystemParams(MainDb(), QDate::currentDate());
    useBenchSettings();
    CurAdminSn = QStringLiteral("100001");

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    sqlite3_close(bare);
    return 0;
}
