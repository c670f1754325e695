// The stock check, recalculation, synchronisation and average-price change.
#include "stock/StockFigures.h"

#include "common/CountedUseRows.h"
#include "common/Ledger.h"
#include "common/Session.h"
#include "common/SystemParams.h"
#include "common/TextUtil.h"
#include "database/LikePattern.h"
#include "database/Rounding.h"

#include <QDate>
#include <cmath>

namespace stock {

namespace {

// Keeps three places in step: the stock rows per goods and warehouse, the running figures on the
// ledger rows, and the totals and averages on the goods. The check reads stock rows against their
// last ledger row, and its result is what the synchronisation takes as input, row by row. The
// recalculation instead works forward through the ledger from a date, and the price change writes
// the stock row first because the goods average is then computed from it. The receipt and issue
// settings decide whether the book quantity is compared and which synchronisation modes are
// offered.
bool bookStockOn() { return IsTrue(GoodsReceiptOn) || IsTrue(GoodsIssueOn); }

QString today() { return QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")); }

// Differences below this are the remainders of binary arithmetic, not a mismatch.
constexpr double Tolerance = 1e-9;

// The id of the goods' last ledger row in the warehouse: latest date, then highest id.
const QString LastLedgerRowSql =
    QStringLiteral("select id from jxc_goodslist where g_sn = ? and ck_sn = ? order by gl_kdrq desc, id desc limit 1");

// Sums the stock rows of all warehouses afresh, so it must run after the row's kc_sl is written. A
// goods without stock rows gets 0.
void rebuildGoodsStock(Database &db, const QString &goodsSn)
{
    db.exec(QStringLiteral("update jxc_goods set g_kc = coalesce((select sum(k.kc_sl) from jxc_kcsp k "
                           "where k.g_sn = jxc_goods.g_sn), 0) where g_sn = ?"),
            {goodsSn});
}

// Brings the ledger to bookQty by appending a row for the difference, never by editing older rows.
// With a closing of 10, a bookQty of 12 and a cost of 5, the row has quantity 2, amount 10 and
// stock value 60.
void appendSyncRow(Database &db, const Row &r, double bookQty)
{
    const QString goodsSn = r.text(QStringLiteral("g_sn"));
    const QString warehouseSn = r.text(QStringLiteral("ck_sn"));
    const double closing = r.num(QStringLiteral("gl_kc"));
    // Rounded to the stored quantity precision first, so a difference too small to be stored adds
    // no row.
    const double d = R(bookQty - closing, QtyDecimals);
    if (std::abs(d) < Tolerance)
        return;
    const std::optional<Row> g = db.one(
        QStringLiteral("select g_name, g_jm, dw_name, gg_name, color_name from jxc_goods where g_sn = ?"), {goodsSn});
    const double p = GetCostPriceAt(db, goodsSn, warehouseSn, today());
    LedgerEntry e;
    e.flag = QStringLiteral("qc");
    e.date = today();
    e.goodsSn = goodsSn;
    // When the goods row is missing the entry is still written, only without the names.
    if (g) {
        e.setGoodsNames(*g);
    }
    e.price = p;
    e.taxPrice = p;
    e.average = p;
    e.qty = d;
    e.sourceQty = d;
    e.grossAmount = R(p * d, AmountDecimals);
    e.amount = e.grossAmount;
    e.discount = 1;
    e.checkDate = today();
    e.operatorName = CurAdminName;
    e.warehouseSn = warehouseSn;
    e.warehouseName = r.text(QStringLiteral("ck_name"));
    e.partnerName = QStringLiteral("同步");
    e.note = QStringLiteral("库存同步");
    e.stockValue = R(p * bookQty, AmountDecimals);
    const qint64 id = AddLedgerEntry(db, e);
    // The running columns are set on the new row after it exists: opening figures from the checked
    // row, closing figures from the target. In the example above it opens at 10 and closes at 12,
    // which agrees with its quantity of 2.
    db.exec(QStringLiteral("update jxc_goodslist set gl_sqsl = ?, gl_sqje = ?, gl_kc = ?, gl_kczje = ? where id = ?"),
            {closing, r.num(QStringLiteral("gl_kczje")), bookQty, e.stockValue, id});
}

// The warehouse and keyword conditions on ledger rows of alias `a`, with their values.
QString ledgerFilter(const QString &a, const QString &warehouseSn, const QString &keyword, Params &params)
{
    // The always-true condition lets every later one, here and in the caller, start with "and".
    QString where = QStringLiteral("where 1 = 1");
    if (warehouseSn != QLatin1String("-1")) {
        where += QStringLiteral(" and ") + a + QStringLiteral("ck_sn = ?");
        params << warehouseSn;
    }
    if (!keyword.isEmpty()) {
        QStringList parts;
        // One value is bound per column, so a keyword adds six values in the order of the
        // placeholders.
        for (const char *column : {"g_sn", "g_name", "g_jm", "gg_name", "color_name", "ck_name"}) {
            parts << a + QLatin1String(column) + QStringLiteral(" like ? escape '\\'");
            params << LikeContains(keyword);
        }
        where += QStringLiteral(" and (") + parts.join(QStringLiteral(" or ")) + QLatin1Char(')');
    }
    return where;
}

} // namespace

// The only placeholders are those of the filter, so its values are the whole list. The inner join
// drops stock rows that have no ledger row to compare with.
QString stockMismatchesSql(const QString &warehouseSn, const QString &keyword, Params &params)
{
    // Each stock row finds its last ledger row through the ledger's (goods, warehouse, date,
    // id) order, so the check reads one row per goods and warehouse, not the whole ledger.
    const QString where = ledgerFilter(QStringLiteral("l."), warehouseSn, keyword, params);
    const QString differs = bookStockOn()
                                ? QStringLiteral("(abs(k.kc_sl - l.gl_kc) > 1e-9 or abs(k.kc_zsl - l.gl_kc) > 1e-9)")
                                : QStringLiteral("abs(k.kc_sl - l.gl_kc) > 1e-9");
    // A counted-card use written before uses carried the running columns holds 0 there.
    return QStringLiteral("select g.g_sn, g.g_name, g.dw_name, g.gg_name, g.color_name, k.ck_sn, c.ck_name, k.kc_sl, "
                          "k.kc_zsl, l.gl_kc, l.gl_kczje from jxc_kcsp k "
                          "join jxc_goodslist l on l.id = (select l2.id from jxc_goodslist l2 where l2.g_sn = k.g_sn "
                          "and l2.ck_sn = k.ck_sn and not ")
           + CountedUseRowSql(QStringLiteral("l2."))
           + QStringLiteral(" order by l2.gl_kdrq desc, l2.id desc limit 1) "
                            "join jxc_goods g on g.g_sn = k.g_sn left join jxc_ckxx c on c.ck_sn = k.ck_sn ")
           + where + QStringLiteral(" and ") + differs + QStringLiteral(" order by g.g_sn, k.ck_sn");
}

// The rows carry the stock, book and ledger figures under the names synchroniseStock reads.
Rows stockMismatches(Database &db, const QString &warehouseSn, const QString &keyword)
{
    Params params;
    const QString sql = stockMismatchesSql(warehouseSn, keyword, params);
    return db.query(sql, params);
}

// The order matters: opening rows and duplicate stock rows go first, then the ledgers are re-run,
// and the totals are derived last from what remains. Progress is reported while the transaction is
// still open.
void recalculateStock(Database &db, const QString &startDate, const QString &warehouseSn, const Progress &progress)
{
    const bool one = warehouseSn != QLatin1String("-1");
    Transaction t(db);
    DeleteLedgerRows(db, QStringLiteral("gl_flag = 'qc'"), {}, QStringLiteral("ghs_name in ('期初结转', '库存同步')"));
    Params wp;
    if (one)
        wp << warehouseSn;
    // Must precede the list of starts, or a goods with two stock rows would be re-run twice. Of
    // ids 7 and 9 for the same goods and warehouse, 9 is deleted.
    db.exec(QStringLiteral("delete from jxc_kcsp where id > (select min(k2.id) from jxc_kcsp k2 where k2.g_sn = "
                           "jxc_kcsp.g_sn and k2.ck_sn = jxc_kcsp.ck_sn)")
                + (one ? QStringLiteral(" and ck_sn = ?") : QString()),
            wp);
    // Bound in the order of the text: the date inside the subselect, then the excluded goods, then
    // the warehouse if there is one.
    Params sp{startDate};
    sp << DiscountGoodsSn;
    if (one)
        sp << warehouseSn;
    const Rows starts = db.query(
        QStringLiteral("select k.ck_sn, k.g_sn, (select l.id from jxc_goodslist l where l.g_sn = k.g_sn and l.ck_sn "
                       "= k.ck_sn and l.gl_kdrq >= ? order by l.gl_kdrq, l.id limit 1) as first_id from jxc_kcsp k "
                       "where k.g_sn <> ?")
            + (one ? QStringLiteral(" and k.ck_sn = ?") : QString()) + QStringLiteral(" order by k.ck_sn, k.g_sn"),
        sp);
    const int total = int(starts.size());
    for (int i = 0; i < total; ++i) {
        const Row &r = starts[i];
        // Goods with no ledger row on or after the start date have no first_id and are left alone.
        if (!r.isNull(QStringLiteral("first_id")))
            RecostGoodsLedger(db, r.integer(QStringLiteral("first_id")), QStringLiteral("0"));
        // Skipped goods count too, so done reaches total. An empty callback is allowed.
        if (progress)
            progress(i + 1, total);
    }
    // Covers every goods even when one warehouse was chosen, because the total spans warehouses.
    db.exec(QStringLiteral("update jxc_goods set g_kc = coalesce((select sum(k.kc_sl) from jxc_kcsp k where k.g_sn = "
                           "jxc_goods.g_sn), 0)"));
    // What the sale postings counted as sold: a counted-card use leaves kc_xssl as it was.
    // One pass over the run part in its goods order, not a pass per stock row.
    db.exec(QStringLiteral("update jxc_kcsp set kc_xssl = x.sold from (select k.id, coalesce(s.sold, 0) as sold from "
                           "jxc_kcsp k left join (select l.g_sn, l.ck_sn, sum(l.gl_sl) as sold from jxc_goodslist_run l "
                           "where l.gl_flag in ('xs', 'xt') and not ")
            + CountedUseRowSql(QStringLiteral("l."))
            + QStringLiteral(" group by l.g_sn, l.ck_sn) s on s.g_sn = k.g_sn and s.ck_sn = k.ck_sn) x "
                             "where x.id = jxc_kcsp.id and abs(coalesce(jxc_kcsp.kc_xssl, 0) - x.sold) > 1e-9"));
    t.commit();
}

// The order of the texts must match the modes in syncModeAt, since only the index links them.
QStringList syncModeTexts()
{
    if (bookStockOn())
        return {QStringLiteral("用结存数量替换帐面库存数量"), QStringLiteral("用帐面库存数量替换结存数量"),
                QStringLiteral("用当前库存数量替换帐面库存数量"), QStringLiteral("用帐面库存数量替换当前库存数量")};
    return {QStringLiteral("用结存数量替换当前库存数量"), QStringLiteral("用当前库存数量替换结存数量")};
}

SyncMode syncModeAt(int index)
{
    if (bookStockOn()) {
        static const SyncMode modes[] = {SyncMode::BookFromLedger, SyncMode::LedgerFromBook, SyncMode::BookFromStock,
                                         SyncMode::StockFromBook};
        // An index outside the list is clamped: -1 for no selection gives the first mode, 4 gives
        // the last.
        return modes[qBound(0, index, 3)];
    }
    // Any index other than 1 counts as the first item.
    return index == 1 ? SyncMode::LedgerFromStock : SyncMode::StockFromLedger;
}

// The ledger figures, and the quantities written to the ledger, come from the listed rows and are
// not read again, so the list should be fresh. Updates that copy one stock column to the other use
// the values in the table at that moment.
void synchroniseStock(Database &db, const Rows &listed, SyncMode mode, const Progress &progress)
{
    Transaction t(db);
    const int total = int(listed.size());
    for (int i = 0; i < total; ++i) {
        const Row &r = listed[i];
        const QString goodsSn = r.text(QStringLiteral("g_sn"));
        const QString warehouseSn = r.text(QStringLiteral("ck_sn"));
        const Params key{goodsSn, warehouseSn};
        const double closing = r.num(QStringLiteral("gl_kc"));
        switch (mode) {
        case SyncMode::StockFromLedger:
            // The new figures come before the key values, matching the placeholders. Both
            // quantities are set, so stock and book agree with the ledger afterwards.
            db.exec(QStringLiteral("update jxc_kcsp set kc_sl = ?, kc_zsl = ? where g_sn = ? and ck_sn = ?"),
                    Params{closing, closing} << key);
            rebuildGoodsStock(db, goodsSn);
            break;
        case SyncMode::LedgerFromStock:
            // Without separate receipt or issue the book stock is the stock: both end as kc_sl,
            // and so does the ledger.
            db.exec(QStringLiteral("update jxc_kcsp set kc_zsl = kc_sl where g_sn = ? and ck_sn = ?"), key);
            appendSyncRow(db, r, r.num(QStringLiteral("kc_sl")));
            break;
        case SyncMode::BookFromLedger:
            db.exec(QStringLiteral("update jxc_kcsp set kc_zsl = ? where g_sn = ? and ck_sn = ?"),
                    Params{closing} << key);
            rebuildGoodsStock(db, goodsSn);
            break;
        case SyncMode::LedgerFromBook:
            appendSyncRow(db, r, r.num(QStringLiteral("kc_zsl")));
            break;
        case SyncMode::BookFromStock:
            // kc_sl does not change here, so the goods total needs no rebuild.
            db.exec(QStringLiteral("update jxc_kcsp set kc_zsl = kc_sl where g_sn = ? and ck_sn = ?"), key);
            break;
        case SyncMode::StockFromBook:
            // kc_sl changes, so the goods total has to follow.
            db.exec(QStringLiteral("update jxc_kcsp set kc_sl = kc_zsl where g_sn = ? and ck_sn = ?"), key);
            rebuildGoodsStock(db, goodsSn);
            break;
        }
        if (progress)
            progress(i + 1, total);
    }
    t.commit();
}

// Both refusals come before the transaction opens, so a refused price changes nothing.
QString changeAveragePrice(Database &db, const QString &goodsSn, const QString &warehouseSn, double price)
{
    if (!FitsNumericColumn(price))
        return QStringLiteral("请输入正确的均价！");
    if (price < 0)
        return QStringLiteral("商品均价不能为负数！");
    // Rounded after the sign check, so a tiny negative price is refused and not turned into 0.
    price = R(price, AmountDecimals);
    const bool one = warehouseSn != QLatin1String("-1");
    Transaction t(db);
    // Distinct, because a warehouse may hold several stock rows of the goods and would otherwise
    // be handled more than once.
    const Rows warehouses =
        one ? Rows{} : db.query(QStringLiteral("select distinct ck_sn from jxc_kcsp where g_sn = ?"), {goodsSn});
    QStringList codes;
    if (one)
        codes << warehouseSn;
    for (const Row &w : warehouses)
        codes << w.text(QStringLiteral("ck_sn"));
    for (const QString &ck : codes) {
        db.exec(QStringLiteral("update jxc_kcsp set kc_cbj = ? where g_sn = ? and ck_sn = ?"), {price, goodsSn, ck});
        const QVariant last = db.scalar(LastLedgerRowSql, {goodsSn, ck});
        // Goods without a ledger row in the warehouse only get the new cost on the stock row.
        // Otherwise the value follows the closing quantity: 3 at 2.5 gives 7.5.
        if (last.isValid() && !last.isNull())
            db.exec(QStringLiteral("update jxc_goodslist set gl_pjjj = ?, gl_kczje = round(gl_kc * ?, ?) where id = ?"),
                    {price, price, AmountDecimals, last});
    }
    // With all warehouses set to one price, that price is already the average.
    double average = price;
    if (one) {
        const double books =
            db.number(QStringLiteral("select coalesce(sum(kc_zsl), 0) from jxc_kcsp where g_sn = ?"), {goodsSn});
        const double value = db.number(
            QStringLiteral("select coalesce(sum(kc_cbj * kc_zsl), 0) from jxc_kcsp where g_sn = ?"), {goodsSn});
        // Reads the costs just written above. 10 at 4 and 30 at 6 give 220 / 40 = 5.5. Book
        // quantities that sum to about 0 cannot be divided by and give 0.
        average = std::abs(books) < Tolerance ? 0 : R(std::abs(value / books), AmountDecimals);
    }
    // In one warehouse a 0 average keeps the goods' old figures; for all warehouses a price of 0
    // is written as entered.
    if (!one || std::abs(average) >= Tolerance)
        db.exec(QStringLiteral("update jxc_goods set g_pjjj = ?, g_cbj = ? where g_sn = ?"),
                {average, average, goodsSn});
    t.commit();
    return {};
}

} // namespace stock
