// Opening stock entries outside documents.
#include "stock/OpeningEntries.h"

#include "common/Ledger.h"
#include "common/OpeningStock.h"
#include "common/OperationLog.h"
#include "common/Session.h"
#include "database/Rounding.h"
#include "masterdata/GoodsList.h"

#include <QDate>

namespace stock {

namespace {

// The fragment expects an outer query that names the goods table g, and it brings one placeholder
// for the warehouse. The coalesce makes a ledger row with a null number count the same as one with
// an empty number, so opening rows do not make a goods busy.
const QString Busy = QStringLiteral("(select count(*) from jxc_goodslist l where l.g_sn = g.g_sn and l.ck_sn = ? "
                                    "and coalesce(l.gl_djh, '') <> '') > 0");

// The month in which the stock snapshot calls below book, taken from the clock of this machine at
// each call.
QString currentMonth() { return QDate::currentDate().toString(QStringLiteral("yyyy-MM")); }

// The goods' stock, preset purchase price, last purchase price and average all follow the
// opening cost; the stock changes by the difference.
void setGoodsOpening(Database &db, const QString &goodsSn, double qtyChange, double cost)
{
    // The stock is changed relative to its stored value, so other warehouses' quantities stay in
    // g_kc: with 12 in all and an entry going from 5 to 8, qtyChange is 3 and g_kc becomes 15. A
    // null g_kc counts as 0. The three prices are overwritten whatever they held, even by a cost
    // of 0.
    db.exec(QStringLiteral("update jxc_goods set g_kc = R(coalesce(g_kc, 0) + ?, ?), g_jj = ?, g_scjj = ?, "
                           "g_pjjj = ? where g_sn = ?"),
            {qtyChange, LedgerQtyDecimals(), cost, cost, cost, goodsSn});
}

// Opens no transaction of its own; the callers hold one and put the snapshot calls around it. The
// whole quantity is passed on as the change of g_kc, which is right only while the goods has no
// stock row in the warehouse yet, so the callers test that first.
void bookOpening(Database &db, const QString &goodsSn, const QString &warehouseSn, const QString &warehouseName,
                 double qty, double cost)
{
    WriteOpeningStock(db, {goodsSn, warehouseSn, warehouseName, qty, cost}, false);
    setGoodsOpening(db, goodsSn, qty, cost);
}

// The first document naming the goods in the warehouse, by the business test of the
// batch delete: a purchase receipt, else a sale, else a ledger row other than "qc".
QString firstBusiness(Database &db, const QString &goodsSn, const QString &warehouseSn)
{
    // Lines carry the goods and headers the warehouse, hence the join. No state is tested, so a
    // receipt that has not been posted counts too.
    const QString receipt =
        db.text(QStringLiteral("select h.j_sn from jxc_jhsp l join jxc_jhd h on h.j_sn = l.j_sn "
                               "where l.g_sn = ? and h.ck_sn = ? order by l.id limit 1"),
                {goodsSn, warehouseSn});
    if (!receipt.isEmpty())
        return receipt;
    const QString sale =
        db.text(QStringLiteral("select h.gl_djh from jxc_lsxssp l join jxc_lsxsd h on h.gl_djh = l.gl_djh "
                               "where l.g_sn = ? and h.ck_sn = ? order by l.id limit 1"),
                {goodsSn, warehouseSn});
    if (!sale.isEmpty())
        return sale;
    // A null flag is read as empty and so differs from 'qc', which makes that row business as
    // well. The single blank returned for a row without a number keeps the result non-empty,
    // because the caller takes an empty text to mean no business.
    const auto row = db.one(QStringLiteral("select coalesce(gl_djh, '') djh from jxc_goodslist where g_sn = ? and "
                                           "ck_sn = ? and coalesce(gl_flag, '') <> 'qc' order by id limit 1"),
                            {goodsSn, warehouseSn});
    // A ledger row without a number still counts as business; it is named by its flag's absence.
    return row ? (row->text(QStringLiteral("djh")).isEmpty() ? QStringLiteral(" ") : row->text(QStringLiteral("djh")))
               : QString();
}

} // namespace

QString openingEntriesSql(const QString &warehouseSn, Params &params)
{
    // The warehouse is bound twice: the placeholder inside Busy stands in the select list and so
    // comes before the one in the where clause.
    params = {warehouseSn, warehouseSn};
    return QStringLiteral("select g.g_sn, g.g_name, g.gc_sn, c.gc_name, g.dw_name, g.gg_name, g.color_name, "
                          "k.kc_sl, k.kc_cbj, case when ")
           + Busy
           + QStringLiteral(" then 1 else 0 end busy from jxc_kcsp k join jxc_goods g on g.g_sn = k.g_sn "
                            "left join jxc_goodsclass c on c.gc_sn = g.gc_sn "
                            "where k.ck_sn = ? and g.g_jy = 0 and g.g_sn <> '00000000' order by g.gc_sn, g.id");
}

QString openingGoodsSql(const QString &warehouseSn, Params &params)
{
    params = {warehouseSn};
    // The stock row is tested with exists instead of a join, so goods without one stay in the list
    // and several stock rows would not repeat a goods. The left join keeps goods whose category is
    // not found.
    return QStringLiteral("select g.g_sn, g.g_name, g.g_jm, g.g_sptm, g.gc_sn, c.gc_name, g.dw_name, g.gg_name, "
                          "g.color_name, g.g_jj, case when exists (select 1 from jxc_kcsp k where k.g_sn = g.g_sn "
                          "and k.ck_sn = ?) then 1 else 0 end entered from jxc_goods g "
                          "left join jxc_goodsclass c on c.gc_sn = g.gc_sn "
                          "where g.g_jy = 0 and g.g_sn <> '00000000' order by g.g_sn");
}

QStringList openingSearchFields()
{
    return {QStringLiteral("g_name"), QStringLiteral("g_jm"), QStringLiteral("g_sn"), QStringLiteral("g_sptm"),
            QStringLiteral("gg_name")};
}

bool hasBusinessInWarehouse(Database &db, const QString &goodsSn, const QString &warehouseSn)
{
    // The same condition as Busy, so the flag in the list and the refusal of a change agree. It is
    // narrower than firstBusiness: goods on a receipt that has left no ledger row pass here but
    // cannot be removed.
    return db.number(QStringLiteral("select count(*) from jxc_goodslist where g_sn = ? and ck_sn = ? "
                                    "and coalesce(gl_djh, '') <> ''"),
                     {goodsSn, warehouseSn})
           > 0;
}

QString addOpeningEntry(Database &db, const QString &goodsSn, const QString &warehouseSn,
                        const QString &warehouseName, double qty, double cost)
{
    Transaction tx(db);
    // Tested inside the transaction and before the first write, so the refusal leaves nothing
    // behind.
    if (db.number(QStringLiteral("select count(*) from jxc_kcsp where g_sn = ? and ck_sn = ?"), {goodsSn, warehouseSn})
        > 0)
        return QStringLiteral("当前仓库中已存在该商品，不能重复建账！");
    InitStockSnapshot(db, currentMonth());
    bookOpening(db, goodsSn, warehouseSn, warehouseName, qty, cost);
    RefreshOpeningSnapshot(db, warehouseSn);
    tx.commit();
    return {};
}

QString changeOpeningEntry(Database &db, const QString &goodsSn, const QString &warehouseSn, double qty, double cost)
{
    Transaction tx(db);
    if (hasBusinessInWarehouse(db, goodsSn, warehouseSn))
        return QStringLiteral("该商品发生过业务，不能修改建账信息！");
    // Must be read before the stock row is overwritten, otherwise the difference handed to
    // setGoodsOpening would be 0. A missing stock row counts as 0.
    const double oldQty = db.number(
        QStringLiteral("select coalesce(sum(kc_sl), 0) from jxc_kcsp where g_sn = ? and ck_sn = ?"), {goodsSn, warehouseSn});
    InitStockSnapshot(db, currentMonth());
    const int qd = LedgerQtyDecimals();
    db.exec(QStringLiteral("update jxc_kcsp set kc_cbj = ?, kc_sl = R(?, ?), kc_zsl = R(?, ?) where g_sn = ? and ck_sn = ?"),
            {cost, qty, qd, qty, qd, goodsSn, warehouseSn});
    // The tiny addend lifts products that binary storage leaves just under a half step: 1 × 1.005
    // is held as 1.00499…, and with two decimals it would round to 1.00 instead of 1.01.
    const double value = R(qty * cost + 0.000000001, LedgerTotalDecimals());
    // The smallest id picks the oldest opening row, and 0 stands for none found.
    const qint64 opening = db.number(
        QStringLiteral("select coalesce(min(id), 0) from jxc_goodslist where g_sn = ? and ck_sn = ? and gl_flag = 'qc' "
                       "and coalesce(gl_djh, '') = '' and ghs_name = '期初建账'"),
        {goodsSn, warehouseSn});
    // Without an opening row the ledger is left alone, while the stock row and the goods still
    // take the new values.
    if (opening > 0) {
        // The remaining quantity and stock value are set to the entry's own figures, as nothing
        // precedes the opening row.
        db.exec(QStringLiteral("update jxc_goodslist set gl_dj = ?, gl_sl = ?, gl_sysl = ?, gl_zje = ?, gl_pjjj = ?, "
                               "gl_taxdj = ?, gl_kczje = ?, gl_je = ? where id = ?"),
                {cost, qty, qty, value, cost, cost, value, value, opening});
        // Must follow the update, since the recalculation starts from the row just rewritten.
        RecostGoodsLedger(db, opening);
    }
    setGoodsOpening(db, goodsSn, qty - oldQty, cost);
    RefreshOpeningSnapshot(db, warehouseSn);
    tx.commit();
    return {};
}

// Reads the goods first, narrows them to the branch in memory, then books each one inside a single
// transaction, so a failure part way keeps none of them.
int addOpeningEntries(Database &db, const QString &categorySn, const QString &warehouseSn,
                      const QString &warehouseName, double qty, const Progress &progress)
{
    Transaction tx(db);
    // A null g_jj is read as 0; such a goods is entered at cost 0, and bookOpening then writes 0
    // into its three prices.
    const Rows goods = db.query(QStringLiteral("select g.g_sn, g.gc_sn, coalesce(g.g_jj, 0) g_jj from jxc_goods g "
                                               "where g.g_sn <> '00000000' and not exists (select 1 from jxc_kcsp k "
                                               "where k.g_sn = g.g_sn and k.ck_sn = ?) order by g.g_sn"),
                                {warehouseSn});
    // The pointers refer into goods, which therefore has to stay alive and unchanged until the
    // loop below ends.
    QVector<const Row *> chosen;
    for (const Row &g : goods)
        if (categorySn.isEmpty() || goods::inBranch(g.text(QStringLiteral("gc_sn")), categorySn))
            chosen << &g;
    if (chosen.isEmpty())
        return 0;
    InitStockSnapshot(db, currentMonth());
    int done = 0;
    for (const Row *g : chosen) {
        bookOpening(db, g->text(QStringLiteral("g_sn")), warehouseSn, warehouseName, qty,
                    g->num(QStringLiteral("g_jj")));
        // Runs while the transaction is still open, so the last report comes before the commit.
        // done advances only when a callback is given, which is why the return value comes from
        // the size of chosen.
        if (progress)
            progress(++done, int(chosen.size()));
    }
    // Once after the loop is enough, because the refresh takes the whole warehouse and not a
    // single goods.
    RefreshOpeningSnapshot(db, warehouseSn);
    tx.commit();
    return int(chosen.size());
}

// A refusal does not undo the other removals: the loop goes on and the commit keeps whatever was
// removed.
OpeningDeletion deleteOpeningEntries(Database &db, const QStringList &goodsSns, const QString &warehouseSn)
{
    OpeningDeletion result;
    Transaction tx(db);
    InitStockSnapshot(db, currentMonth());
    for (const QString &sn : goodsSns) {
        const auto row = db.one(QStringLiteral("select g.g_name, coalesce(k.kc_sl, 0) kc_sl from jxc_kcsp k "
                                               "join jxc_goods g on g.g_sn = k.g_sn where k.g_sn = ? and k.ck_sn = ? "
                                               "limit 1"),
                                {sn, warehouseSn});
        // Goods without a stock row are passed over silently, neither counted nor refused. A code
        // given twice ends here the second time, so its stock is not subtracted again.
        if (!row)
            continue;
        const QString name = row->text(QStringLiteral("g_name"));
        const QString number = firstBusiness(db, sn, warehouseSn);
        if (!number.isEmpty()) {
            // The trim turns the single blank of firstBusiness back into an empty number for the
            // message.
            result.refusals << QStringLiteral("商品编号：") + sn + QStringLiteral(" 商品名称：") + name
                                   + QStringLiteral("  已发生过业务，单据号：") + number.trimmed()
                                   + QStringLiteral(" 不能删除！");
            continue;
        }
        const double qty = row->num(QStringLiteral("kc_sl"));
        WriteLog(db, QStringLiteral("删除期初建账商品数据商品编号：") + sn + QStringLiteral("，商品名称：") + name
                         + QStringLiteral("，操作员：") + CurAdminName + QStringLiteral("，仓库编号：") + warehouseSn
                         + QStringLiteral("，库存数量：") + row->text(QStringLiteral("kc_sl")));
        db.exec(QStringLiteral("delete from jxc_kcsp where g_sn = ? and ck_sn = ?"), {sn, warehouseSn});
        // Only the stock is taken back; the three prices set by the opening stay on the goods.
        db.exec(QStringLiteral("update jxc_goods set g_kc = R(coalesce(g_kc, 0) - ?, ?) where g_sn = ?"),
                {qty, LedgerQtyDecimals(), sn});
        // No flag test is needed, because firstBusiness has just found no row here with a flag
        // other than 'qc'.
        db.exec(QStringLiteral("delete from jxc_goodslist where g_sn = ? and ck_sn = ?"), {sn, warehouseSn});
        ++result.deleted;
    }
    if (result.deleted > 0)
        UpdateStockSnapshot(db, warehouseSn, currentMonth());
    tx.commit();
    return result;
}

} // namespace stock
