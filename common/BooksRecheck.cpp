// The books recomputed from scratch and compared with what they hold.
#include "common/BooksRecheck.h"

#include "common/Accounts.h"
#include "common/CashJournal.h"
#include "common/Invoice.h"
#include "common/Ledger.h"
#include "database/Database.h"
#include "database/Rounding.h"

#include <QHash>
#include <QVector>

#include <algorithm>
#include <cmath>

// Its own namespace: the files of the folder are compiled in batches.
namespace books_recheck {

// A stored value, NULL as NaN.
double stored(const RowView &row, int i) { return row.isNull(i) ? std::nan("") : row.num(i); }

// Two NULLs agree, and a NULL against a number is a difference. Numbers may differ by up to 1e-6,
// so 10 and 10.0000005 count as equal while 10 and 10.00001 do not.
bool same(double a, double b)
{
    // Has to come before the subtraction: a comparison with NaN is false, so two NULLs would
    // otherwise be reported as different.
    if (std::isnan(a) || std::isnan(b))
        return std::isnan(a) && std::isnan(b);
    return std::abs(a - b) <= 1e-6;
}

QString shown(double v) { return std::isnan(v) ? QStringLiteral("空") : QString::number(v, 'g', 15); }

// Keeps the text of the first differences up to the limit but counts every one, so a badly damaged
// set of books still gives a short report with the true total.
class Differences {
public:
    explicit Differences(int limit) : m_limit(limit) {}
    void add(const QString &line)
    {
        if (m_lines.size() < m_limit)
            m_lines << line;
        ++m_count;
    }
    QStringList lines() const
    {
        QStringList l = m_lines;
        // With a limit of 2 and 5 differences the result is two lines and a closing one that gives
        // 5. When everything fitted, no total is added.
        if (m_count > m_lines.size())
            l << QStringLiteral("……共 %1 处不符").arg(m_count);
        return l;
    }

private:
    int m_limit;
    int m_count = 0;
    QStringList m_lines;
};

// The running columns of a table by id.
struct RunningColumns {
    QString caption; // "库存台账"
    QString table;
    // The order matters: a column's position here is its position in each vector of values, and
    // compare() uses it to name the field.
    QStringList columns;
    QHash<qint64, QVector<double>> values;

    void take(Database &db)
    {
        // RecheckBooks calls this on a copy that still holds the first snapshot; old rows left in
        // it would be compared with themselves.
        values.clear();
        db.forEach(QStringLiteral("select id, %1 from %2").arg(columns.join(QStringLiteral(", ")), table), {},
                   [&](const RowView &row) {
                       QVector<double> v;
                       // Result column 0 is the id, so the value of column i stands at i + 1.
                       for (int i = 0; i < columns.size(); ++i)
                           v << stored(row, i + 1);
                       values.insert(row.integer(0), v);
                   });
    }
    // Each value as stored (this) against its recomputation (the later snapshot).
    void compare(const RunningColumns &again, Differences &out) const
    {
        // QHash has no fixed order. Sorting by id makes the lines that fit under the limit the
        // same on each run.
        QList<qint64> ids = values.keys();
        std::sort(ids.begin(), ids.end());
        for (const qint64 id : ids) {
            const QVector<double> &was = values[id];
            // An id the later snapshot lacks gives an empty vector, and the loop bound on
            // now.size() then compares nothing for it.
            const QVector<double> now = again.values.value(id);
            for (int i = 0; i < columns.size() && i < now.size(); ++i)
                if (!same(was.at(i), now.at(i)))
                    out.add(QStringLiteral("%1 %2 id %3 字段 %4：现为 %5，重算为 %6")
                                .arg(caption, table)
                                .arg(id)
                                .arg(columns.at(i), shown(was.at(i)), shown(now.at(i))));
        }
    }
};

// The stock rows against the ledger as re-run: the book quantity of a goods and warehouse is its
// last ledger row's running stock, and a goods' stock the sum of its warehouses'.
void compareStock(Database &db, Differences &out)
{
    // The last ledger row is the one with the latest gl_kdrq and, within the same gl_kdrq, the
    // highest id. Stock rows without any ledger row are left out by the exists test.
    db.forEach(QStringLiteral("select k.id, k.g_sn, k.ck_sn, k.kc_zsl, (select l.gl_kc from jxc_goodslist_run l "
                              "where l.g_sn = k.g_sn and l.ck_sn = k.ck_sn order by l.gl_kdrq desc, l.id desc "
                              "limit 1) as last from jxc_kcsp k where exists (select 1 from jxc_goodslist_run l "
                              "where l.g_sn = k.g_sn and l.ck_sn = k.ck_sn) order by k.id"),
               {}, [&](const RowView &row) {
                   if (!same(stored(row, 3), stored(row, 4)))
                       out.add(
                           QStringLiteral("库存 jxc_kcsp id %1（商品 %2，仓库 %3）字段 kc_zsl：现为 %4，台账结存为 %5")
                               .arg(row.integer(0))
                               .arg(row.text(1), row.text(2), shown(stored(row, 3)), shown(stored(row, 4))));
               });
    db.forEach(QStringLiteral("select g.id, g.g_sn, g.g_kc, (select coalesce(sum(k.kc_sl), 0) from jxc_kcsp k "
                              "where k.g_sn = g.g_sn) as total from jxc_goods g where exists (select 1 from "
                              "jxc_kcsp k where k.g_sn = g.g_sn) order by g.id"),
               {}, [&](const RowView &row) {
                   // A NULL g_kc counts as 0 here, unlike in the other comparisons, though the
                   // message still shows it as NULL. The total is rounded to the ledger's quantity
                   // decimals for the test but printed unrounded.
                   if (!same(row.isNull(2) ? 0 : row.num(2), R(row.num(3), LedgerQtyDecimals())))
                       out.add(QStringLiteral("商品 jxc_goods id %1（%2）字段 g_kc：现为 %3，各仓库存合计为 %4")
                                   .arg(row.integer(0))
                                   .arg(row.text(1), shown(stored(row, 2)), shown(row.num(3))));
               });
}

} // namespace books_recheck

// Takes a snapshot of the running columns, lets the regular recalculation routines rewrite them in
// place, takes a second snapshot and reports where the two differ.
QStringList RecheckBooks(Database &db, int limit)
{
    books_recheck::Differences out(limit);
    books_recheck::RunningColumns ledger{QStringLiteral("库存台账"),
                                         QStringLiteral("jxc_goodslist"),
                                         {QStringLiteral("gl_sqsl"), QStringLiteral("gl_sqje"),
                                          QStringLiteral("gl_pjjj"), QStringLiteral("gl_kc"),
                                          QStringLiteral("gl_kczje")},
                                         {}};
    books_recheck::RunningColumns accounts{
        QStringLiteral("往来帐"), QStringLiteral("jxc_ysyfk"), {QStringLiteral("k_ljje")}, {}};
    // No loop below goes over the suppliers themselves, so a difference appears here only when one
    // of the other recalculations changes ghs_lwje.
    books_recheck::RunningColumns suppliers{
        QStringLiteral("供货商"), QStringLiteral("jxc_ghsxx"), {QStringLiteral("ghs_lwje")}, {}};
    books_recheck::RunningColumns invoices{
        QStringLiteral("发票登记"), QStringLiteral("jxc_fpdjb"), {QStringLiteral("fp_ljje")}, {}};
    books_recheck::RunningColumns cash{
        QStringLiteral("现金银行"), QStringLiteral("jxc_xjyh"), {QStringLiteral("xj_ljje")}, {}};
    books_recheck::RunningColumns *all[] = {&ledger, &accounts, &suppliers, &invoices, &cash};

    // Opened before the first snapshot, so that both snapshots and all the rewriting between them
    // lie in the one transaction that is rolled back at the end.
    Transaction tx(db);
    for (books_recheck::RunningColumns *r : all)
        r->take(db);

    // Each goods and warehouse from its first row, each account from its first date.
    for (const Row &pair : db.query(
             QStringLiteral("select g_sn, ck_sn, min(gl_kdrq) as first from jxc_goodslist_run group by g_sn, ck_sn")))
        RecostGoodsLedger(db, db.scalar(QStringLiteral("select min(id) from jxc_goodslist_run where g_sn = ? and "
                                                       "ck_sn = ? and gl_kdrq = ?"),
                                        {pair.value(0), pair.value(1), pair.value(2)})
                                  .toLongLong());
    // The query selects type then account, while the call takes the account first, hence text(1)
    // before text(0). The invoice loop does the same.
    for (const Row &r : db.query(QStringLiteral("select distinct k_type, k_ghskh from jxc_ysyfk_run")))
        RecalcBalances(db, r.text(1), r.text(0), QString());
    for (const Row &r : db.query(QStringLiteral("select distinct fp_type, fp_ghskh from jxc_fpdjb_run")))
        RecalcInvoiceBalances(db, r.text(1), r.text(0), QString());
    for (const Row &r : db.query(QStringLiteral("select distinct xj_kmmc from jxc_xjyh_run")))
        RecalcAccountBalances(db, r.text(0), QString());

    for (books_recheck::RunningColumns *r : all) {
        // The copy brings along caption, table and columns; its values are then read anew, while
        // *r keeps the stored ones for the comparison.
        books_recheck::RunningColumns again = *r;
        again.take(db);
        r->compare(again, out);
    }
    // Must run before the rollback, since it measures the stock rows against the ledger as just
    // recomputed.
    books_recheck::compareStock(db, out);
    tx.rollback(); // a report, never a repair
    return out.lines();
}
