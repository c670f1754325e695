// The books worked out again from their rows.
#include "BooksRecount.h"

#include "common/Accounts.h"
#include "common/Ledger.h"
#include "database/Rounding.h"

#include <QHash>
#include <gtest/gtest.h>

#include <cmath>

namespace recount {

namespace {

// What a movement does to the running state, written out here apart from the posting code:
// stock-signed rows add their quantity and amount, issue-signed rows (sales and returns) take
// their quantity out at the average.
struct FlagRule {
    bool stockSigned;
    bool recomputes;       // the row's amount blends into the average
    bool takesPrice;       // a row that brings stock to 0 takes its own price as the average
    bool takesPriceWhenIn; // only when it brings goods in
};

// Returns a reference to one table built on first use, so the iterator a caller gets from
// constFind can be compared with constEnd of a second call.
const QHash<QString, FlagRule> &rules()
{
    // Each entry follows the field order of FlagRule. bs and by change the quantity but leave the
    // average alone, while db differs from cj, ct and pd only when the stock ends at 0.
    static const QHash<QString, FlagRule> r{
        {QStringLiteral("cj"), {true, true, true, false}},    {QStringLiteral("ct"), {true, true, true, false}},
        {QStringLiteral("pd"), {true, true, true, false}},    {QStringLiteral("db"), {true, true, false, true}},
        {QStringLiteral("bs"), {true, false, false, false}},  {QStringLiteral("by"), {true, false, false, false}},
        {QStringLiteral("xs"), {false, false, false, false}}, {QStringLiteral("xt"), {false, false, false, false}}};
    return r;
}

// A missing stock row reads as 0, so goods never stocked in a warehouse agree with a ledger that
// adds up to nothing.
double stockOf(Database &db, const QString &goods, const QString &warehouse, const char *column)
{
    const auto row = db.one(QStringLiteral("select * from jxc_kcsp where g_sn = ? and ck_sn = ?"), {goods, warehouse});
    return row ? row->num(QString::fromLatin1(column)) : 0;
}

} // namespace

// Replays one goods in one warehouse by date, then id, so a row dated back takes its place among
// the earlier ones. The state carried forward is the recount's own, not the figures stored in the
// rows, and the end state is returned for expectStockFollowsLedger.
LedgerEnd expectLedgerFromScratch(Database &db, const QString &goods, const QString &warehouse)
{
    SCOPED_TRACE((goods + " in " + warehouse).toStdString());
    const int qd = LedgerQtyDecimals(), ad = LedgerAmountDecimals(), td = LedgerTotalDecimals();
    LedgerEnd end;
    // References into the result, so the state after the last row is already what gets returned.
    double &Q = end.qty, &V = end.value, &A = end.average;
    const Rows rows =
        db.query(QStringLiteral("select * from jxc_goodslist where g_sn = ? and ck_sn = ? order by gl_kdrq, id"),
                 {goods, warehouse});
    end.rows = int(rows.size());
    for (const Row &r : rows) {
        SCOPED_TRACE(r.text("gl_djh").toStdString());
        const QString flag = r.text("gl_flag").trimmed().toLower();
        const auto rule = rules().constFind(flag);
        if (rule == rules().constEnd()) {
            // The row is skipped without touching the state, so rows after it may fail too; this
            // first failure names the cause.
            ADD_FAILURE() << "a ledger row of a movement the recount does not know: " << flag.toStdString();
            continue;
        }
        const double s = r.num("gl_sl"), e = r.num("gl_je"), p = r.num("gl_dj");
        // These two columns hold the state before the movement, so they must be compared before Q
        // and V change.
        EXPECT_DOUBLE_EQ(r.num("gl_sqsl"), Q);
        EXPECT_DOUBLE_EQ(r.num("gl_sqje"), V);
        if (rule->stockSigned) {
            // A movement against the sign of the stock blends by absolute values.
            const bool against = (s > 0 && Q < 0) || (s < 0 && Q > 0);
            // Example: 10 in stock worth 40, then a ct row of -2 for -10. The blend is 50 / 12 =
            // 4.1667, not 30 / 8 = 3.75, while Q itself still falls to 8.
            const double Qb = against ? std::abs(Q) + std::abs(s) : Q + s;
            const double Vb = against ? std::abs(V) + std::abs(e) : V + e;
            Q = R(Q + s, qd);
            // The test uses Q after the movement. From -3, a cj row of 3 at price 5 ends at 0, so
            // nothing is blended and the average becomes 5. A row of 0 on empty stock has Qb = 0
            // and keeps the old average, which also avoids dividing by zero.
            if (rule->recomputes && Q != 0 && Qb != 0)
                A = std::abs(Vb / Qb);
            else if ((rule->takesPrice || (rule->takesPriceWhenIn && s > 0)) && Q == 0 && Qb != 0)
                A = std::abs(p);
            end.book += s;
        } else {
            // A row of -1 puts 1 back into stock and lowers the sold total by 1. The average stays
            // as it was.
            Q = R(Q - s, qd);
            end.book -= s;
            end.sold += s;
        }
        A = R(A, ad);
        // The value is worked out from the rounded average and quantity, not summed from the
        // amounts, so A has to be rounded first. At zero stock the value is 0 but the average is
        // kept.
        V = Q == 0 ? 0 : R(A * Q, td);
        EXPECT_DOUBLE_EQ(r.num("gl_pjjj"), A);
        EXPECT_DOUBLE_EQ(r.num("gl_kc"), Q);
        EXPECT_DOUBLE_EQ(r.num("gl_kczje"), V);
    }
    return end;
}

// Pass costFresh only where the stock row's cost should already equal the ledger's last average,
// and layers only where the remaining quantities in jxc_rklist should add up to the stock.
void expectStockFollowsLedger(Database &db, const QString &goods, const QString &warehouse, const LedgerEnd &end,
                              bool costFresh, bool layers)
{
    SCOPED_TRACE((goods + " in " + warehouse).toStdString());
    const int qd = LedgerQtyDecimals();
    EXPECT_DOUBLE_EQ(stockOf(db, goods, warehouse, "kc_zsl"), R(end.book, qd));
    EXPECT_DOUBLE_EQ(stockOf(db, goods, warehouse, "kc_sl"), R(end.book, qd));
    EXPECT_DOUBLE_EQ(stockOf(db, goods, warehouse, "kc_xssl"), R(end.sold, qd));
    // Without ledger rows there is no average to compare.
    if (costFresh && end.rows > 0)
        EXPECT_DOUBLE_EQ(stockOf(db, goods, warehouse, "kc_cbj"), end.average);
    if (layers)
        EXPECT_DOUBLE_EQ(
            db.number(QStringLiteral("select coalesce(sum(gl_sysl), 0) from jxc_rklist where g_sn = ? and ck_sn = ?"),
                      {goods, warehouse}),
            stockOf(db, goods, warehouse, "kc_zsl"));
}

// Adds up the goods' stock rows over all warehouses; with none, g_kc must be 0.
void expectGoodsStockIsItsRows(Database &db, const QString &goods)
{
    const double rows =
        db.number(QStringLiteral("select coalesce(sum(kc_sl), 0) from jxc_kcsp where g_sn = ?"), {goods});
    EXPECT_DOUBLE_EQ(db.number(QStringLiteral("select g_kc from jxc_goods where g_sn = ?"), {goods}),
                     R(rows, LedgerQtyDecimals()))
        << goods.toStdString();
}

// Covers the whole database. A layer is found by document number and row id together, and what it
// has lost must equal the issues drawn from it: 10 received with 7 left needs issues of 3.
void expectLayersWhole(Database &db)
{
    EXPECT_EQ(db.number(QStringLiteral("select count(*) from jxc_cklist c where not exists (select 1 from jxc_rklist r "
                                       "where r.gl_djh = c.gl_djh2 and r.id2 = c.rkid)")),
              0);
    EXPECT_EQ(db.number(QStringLiteral(
                  "select count(*) from jxc_rklist r where abs(r.gl_sl - r.gl_sysl - (select coalesce(sum(c.gl_sl), 0) "
                  "from jxc_cklist c where c.gl_djh2 = r.gl_djh and c.rkid = r.id2)) > 0.000001")),
              0);
}

// The query must give delta and running in book order. Deltas of 40 and -30 need running values of
// 40 and 10; no rows give 0.
double expectRunning(Database &db, const QString &sql, const Params &params)
{
    double b = 0;
    for (const Row &r : db.query(sql, params)) {
        b = R(b + r.num("delta"), ColumnScale);
        EXPECT_NEAR(r.num("running"), b, 1e-6) << sql.toStdString();
    }
    return b;
}

double expectPartnerAccount(Database &db, const QString &partner, const QString &type)
{
    SCOPED_TRACE((type + " " + partner).toStdString());
    return expectRunning(
        db,
        QStringLiteral("select coalesce(k_qcje, 0) + coalesce(k_yfje, 0) - coalesce(k_sfje, 0) as delta, k_ljje as "
                       "running from jxc_ysyfk where k_ghskh = ? and k_type = ? order by k_rq, id"),
        {partner, type});
}

// Rows with fp_check = 0 are left out altogether: they add nothing to the sum and their own
// running value is not tested.
double expectInvoiceRegister(Database &db, const QString &partner, const QString &type)
{
    SCOPED_TRACE((type + " " + partner).toStdString());
    return expectRunning(
        db,
        QStringLiteral(
            "select coalesce(fp_qcje, 0) + coalesce(fp_yfje, 0) - coalesce(fp_kpje, 0) as delta, fp_ljje as "
            "running from jxc_fpdjb where fp_ghskh = ? and fp_type = ? and fp_check <> 0 order by fp_rq, id"),
        {partner, type});
}

double expectCashAccount(Database &db, const QString &account)
{
    SCOPED_TRACE(account.toStdString());
    const double last = expectRunning(db,
                                      QStringLiteral("select xj_je as delta, xj_ljje as running from jxc_xjyh where "
                                                     "xj_kmmc = ? and xj_chk = '1' order by xj_rq, id"),
                                      {account});
    // The balance the program reports must also match the replayed total, which is 0 for an
    // account without checked rows.
    EXPECT_NEAR(GetAccountBalance(db, account).toDouble(), last, 1e-6);
    return last;
}

// Example: from an opening 100, a sale with pos_czk 30 and pos_jfye 5 leaves 75; its full return,
// with pos_czk -30 and pos_jfye 5, brings back 100. Only documents with status 1 count.
CardFigures cardFromDocuments(Database &db, const QString &member, const CardFigures &opening)
{
    // A sale takes its stored-value part off the card and pays its cash-back onto it; a return
    // stores its refund onto the card as a negative part and takes its cash-back back.
    const auto sales = db.one(QStringLiteral("select coalesce(sum(coalesce(pos_jfye, 0) - coalesce(pos_czk, 0)), 0) "
                                             "as card, coalesce(sum(coalesce(pos_sdjf, 0)), 0) as points from "
                                             "jxc_lsxsd where kh_sn = ? and ls_status = 1"),
                              {member});
    const auto returns = db.one(QStringLiteral("select coalesce(sum(-coalesce(pos_jfye, 0) - coalesce(pos_czk, 0)), "
                                               "0) as card, coalesce(sum(coalesce(pos_sdjf, 0)), 0) as points from "
                                               "jxc_xsthd where kh_sn = ? and th_status = 1"),
                                {member});
    // Only the stored value is rounded; points are added as they are, and a return's points are
    // subtracted.
    const int td = LedgerTotalDecimals();
    return {R(opening.storedValue + sales->num("card") + returns->num("card"), td),
            opening.points + sales->num("points") - returns->num("points")};
}

} // namespace recount
