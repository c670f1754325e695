// Cart, picker lists, line pricing and checkout of the front desk.
#include "frontdesk/CounterSale.h"

#include "common/BillNo.h"
#include "common/CounterSaleHeader.h"
#include "common/DocumentData.h"
#include "common/DocumentKind.h"
#include "common/Ledger.h"
#include "common/PostSale.h"
#include "common/PriceProposal.h"
#include "common/Session.h"
#include "common/SessionMark.h"
#include "common/SystemParams.h"
#include "common/TextUtil.h"
#include "database/Rounding.h"

#include <QDateTime>

namespace counter {
namespace {

// Runs the front-desk cart from picking goods to the posted sale. Picked rows and cart rows share
// jxc_tempspxf and differ only in hy_sn, empty for picked and filled for the cart:
// appendPickedLine adds a picked row, confirmPicked turns it into a cart row, and postCheckout
// copies the cart into a sale, posts it and clears the scratch rows. Prices and points travel
// through the session variables MemberDiscount, MemberPrice and ModeFlag, so the order of
// assignments around those calls matters.
const QString kCartColumns =
    QStringLiteral("select t.*, g.g_name, g.dw_name, g.gg_name, g.color_name, g.g_sccs, g.g_bz from jxc_tempspxf t "
                   "left join jxc_goods g on g.g_sn = t.g_sn ");

// The cart and the picked rows are the operator's at this desk: the same operator may ring up
// at another desk or pick goods in a back-office window at the same time.
QString ownCart() { return documents::ownRows() + QStringLiteral(" and coalesce(hy_sn, '') <> ''"); }
// The values for the placeholders of ownRows. Statements here put that fragment after their other
// placeholders, so these values are appended last.
Params own() { return documents::ownRowValues(CurAdminName); }

// Totals have their own decimals: amounts of lines are rounded to them.
double totalRounded(double x)
{
    // With the switch off the amount passes unchanged; a decimals setting that is not a number
    // counts as 2.
    if (!IsTrue(TotalDecimalsOn))
        return x;
    bool ok = false;
    const int n = TotalDecimals.toInt(&ok);
    return R(x, ok ? n : 2);
}

} // namespace

// The alias goes into ownRows because the goods table is joined in. The left join keeps a cart
// line visible even when its goods row is missing.
QString cartSql()
{
    return kCartColumns + QStringLiteral("where ") + documents::ownRows(QStringLiteral("t"))
           + QStringLiteral(" and coalesce(t.hy_sn, '') <> '' order by t.id");
}
Params cartParams() { return own(); }

// Newest pick first, unlike the cart. The coalesce treats a null hy_sn like an empty one.
QString pickedSql()
{
    return kCartColumns + QStringLiteral("where ") + documents::ownRows(QStringLiteral("t"))
           + QStringLiteral(" and coalesce(t.hy_sn, '') = '' order by t.id desc");
}
Params pickedParams() { return own(); }

QString cartTotalText(Database &db)
{
    // The sum over no rows is null and reads as empty text, hence the "0". The total stays text
    // here, and postCheckout converts it to a number itself.
    const QString total = db.text(QStringLiteral("select sum(ts_zje) from jxc_tempspxf where ") + ownCart(), own());
    return total.isEmpty() ? QStringLiteral("0") : total;
}

int cartLineCount(Database &db)
{
    return int(db.number(QStringLiteral("select count(*) from jxc_tempspxf where ") + ownCart(), own()));
}

double discountedPrice(double price, double rate) { return price * rate; }
// The rate is a multiplier: 20 at 0.9 for 3 pieces is 54. Nothing is rounded here; that happens
// when the line is stored.
double lineAmount(double price, double rate, double qty) { return price * rate * qty; }

qint64 appendPickedLine(Database &db, const LineValues &l)
{
    // The amount is taken from the caller and not worked out again from price, rate and quantity,
    // so it may differ from their product. It is rounded to the total decimals first, then to the
    // 8 of the column.
    const double amount = totalRounded(l.amount);
    // The empty hy_sn is what makes the row a picked one, outside the cart total until
    // confirmPicked runs.
    return documents::insertOwnScratchRow(db, l.goodsSn, CurAdminName,
                                          {{QStringLiteral("ts_dj"), R(l.price, 8)},
                                           {QStringLiteral("ts_sl"), R(l.qty, 8)},
                                           {QStringLiteral("ts_zje"), R(amount, 8)},
                                           {QStringLiteral("ts_dzl"), R(l.rate, 8)},
                                           {QStringLiteral("ts_zhdj"), R(discountedPrice(l.price, l.rate), 8)},
                                           {QStringLiteral("hy_sn"), QString()},
                                           {QStringLiteral("t_zp"), QString()},
                                           {QStringLiteral("ts_je"), R(amount, 8)},
                                           {QStringLiteral("ts_tax"), 0},
                                           {QStringLiteral("ts_taxdj"), R(l.price, 8)},
                                           {QStringLiteral("ts_taxje"), 0},
                                           {QStringLiteral("ts_lsj"), R(l.retail, 8)},
                                           {QStringLiteral("ts_cbj"), R(l.cost, 8)},
                                           {QStringLiteral("ts_zcb"), R(totalRounded(l.qty * l.cost), 8)}});
}

void updateLine(Database &db, qint64 rowId, const LineValues &l)
{
    // hy_sn, the goods number and ts_lsj are not updated, so an edited line stays in the cart or
    // the picked list as it was, and l.goodsSn and l.retail have no effect here.
    const double amount = totalRounded(l.amount);
    db.exec(
        QStringLiteral("update jxc_tempspxf set ts_dj = ?, ts_sl = ?, ts_zje = ?, ts_dzl = ?, ts_zhdj = ?, ts_je = ?, "
                       "ts_tax = 0, ts_taxdj = ?, ts_taxje = 0, ts_cbj = ?, ts_zcb = ? where id = ? and ")
            + documents::ownRows(),
        Params{R(l.price, 8), R(l.qty, 8), R(amount, 8), R(l.rate, 8), R(discountedPrice(l.price, l.rate), 8),
               R(amount, 8), R(l.price, 8), R(l.cost, 8), R(totalRounded(l.qty * l.cost), 8), rowId}
            + own());
}

void deleteLine(Database &db, qint64 rowId)
{
    // Works on picked and cart rows alike; an id outside the operator's own rows deletes nothing.
    db.exec(QStringLiteral("delete from jxc_tempspxf where id = ? and ") + documents::ownRows(), Params{rowId} + own());
}

void confirmPicked(Database &db, const QString &memberSn)
{
    // There is no condition on hy_sn, so lines already in the cart are moved to this member too
    // and the cart does not mix members. An empty number would turn the whole cart back into
    // picked rows.
    db.exec(QStringLiteral("update jxc_tempspxf set hy_sn = ? where ") + documents::ownRows(),
            Params{memberSn} + own());
}

void dropPicked(Database &db)
{
    db.exec(QStringLiteral("delete from jxc_tempspxf where ") + documents::ownRows()
                + QStringLiteral(" and coalesce(hy_sn, '') = ''"),
            own());
}

PriceProposal proposePrice(Database &db, const QString &goodsSn)
{
    // The price look-up reads the level rate from MemberDiscount and answers in it.
    const double kept = MemberDiscount;
    // The variable is both input and output of the look-up, so it gets the current member's rate
    // first, and the answer is copied into p before the old value is put back.
    MemberDiscount = CurMemberDiscount;
    GetGoodsPriceForMember(db, CurMemberLevelSn, goodsSn);
    const PriceProposal p{MemberPrice, MemberDiscount};
    MemberDiscount = kept;
    return p;
}

qint64 quickAdd(Database &db, const QString &goodsSn, const QString &warehouseSn)
{
    // One piece at the proposed price: 20 at rate 0.9 is stored with the amount 18. The row is
    // only picked, and its cost is that of the given warehouse.
    const PriceProposal p = proposePrice(db, goodsSn);
    const LineValues line{.goodsSn = goodsSn,
                          .price = p.price,
                          .rate = p.rate,
                          .qty = 1,
                          .amount = lineAmount(p.price, p.rate, 1),
                          .retail = GetRetailPrice(db, goodsSn).toDouble(),
                          .cost = GetCostPrice(db, goodsSn, warehouseSn)};
    return appendPickedLine(db, line);
}

Statement goodsListStatement(const GoodsFilter &f)
{
    // The inner join lists only goods that have a stock row in the warehouse. Each condition added
    // below appends its values in the same step, so the values stay in the order of the
    // placeholders.
    QString sql =
        QStringLiteral("select g.*, s.kc_sl from jxc_goods g join jxc_kcsp s on s.g_sn = g.g_sn and s.ck_sn = ? "
                       "where coalesce(g.g_jy, 0) = 0 and g.g_sn <> '00000000'");
    Params params{f.warehouseSn};
    if (f.returnPicker) {
        // Goods from the member's own front-desk sales. No stock condition applies here, so an
        // article sold down to 0 can still be picked for a return.
        sql += QStringLiteral(" and g.g_sn in (select l.g_sn from jxc_lsxssp l join jxc_lsxsd d on d.gl_djh = l.gl_djh "
                              "where d.ls_zt = 'qtxs' and d.hy_sn = ?)");
        params << f.memberSn;
    } else {
        if (!IsTrue(AllowNegativeStock))
            sql += QStringLiteral(" and s.kc_sl > 0");
        if (f.onlyCustomerGoods) {
            // Counts audited sales of whatever origin, but only those to this customer from this
            // warehouse.
            sql += QStringLiteral(
                " and g.g_sn in (select l.g_sn from jxc_lsxssp l join jxc_lsxsd d on d.gl_djh = l.gl_djh "
                "where d.ls_status = 1 and d.kh_sn = ? and d.ck_sn = ?)");
            params << f.memberSn << f.warehouseSn;
        }
    }
    if (!f.categorySn.isEmpty()) {
        sql += QStringLiteral(" and g.gc_sn = ?");
        params << f.categorySn;
    }
    // A sorted column replaces the order: the stock from the stock table, the rest from the goods.
    static const QStringList goodsColumns{QStringLiteral("g_sn"),      QStringLiteral("g_name"),
                                          QStringLiteral("dw_name"),   QStringLiteral("gg_name"),
                                          QStringLiteral("color_name"), QStringLiteral("g_sj")};
    // A column name cannot be bound as a value, so the sort field is joined into the text, and
    // only after matching kc_sl or the list above. Another name falls back to the order by g_xspl.
    // The trailing g.id fixes the order of equal rows.
    const QString direction = f.descending ? QStringLiteral(" desc") : QString();
    if (f.sortField == QLatin1String("kc_sl"))
        sql += QStringLiteral(" order by s.kc_sl") + direction + QStringLiteral(", g.id");
    else if (goodsColumns.contains(f.sortField))
        sql += QStringLiteral(" order by g.") + f.sortField + direction + QStringLiteral(", g.id");
    else
        sql += QStringLiteral(" order by coalesce(g.g_xspl, 0) desc, g.id");
    return {sql, params};
}

Rows goodsList(Database &db, const GoodsFilter &f)
{
    const Statement st = goodsListStatement(f);
    return db.query(st.sql, st.params);
}

bool goodsMatches(const Row &row, const QString &typed)
{
    // Blank input matches every row. Otherwise the text may stand anywhere in one of the fields,
    // in either case: "ab" finds "xAB1".
    const QString key = typed.trimmed().toUpper();
    if (key.isEmpty())
        return true;
    static const char *fields[] = {"g_name", "g_jm", "g_sn", "gg_name", "g_sptm", "color_name"};
    for (const char *f : fields)
        if (row.text(QString::fromLatin1(f)).contains(key, Qt::CaseInsensitive))
            return true;
    return false;
}

namespace {

// Copies the cart into sale lines under the number, in cart order; the sale is saved with
// them, so they are no place's unsaved lines.
void copyCartLines(Database &db, const QString &billNo)
{
    // Several sale columns share a source: ts_sl fills ls_sl and ls_cksl, ts_zje fills ls_zhje and
    // ls_zje. The right side may be an expression, as for t_zp, where null becomes empty text.
    static const QVector<documents::CopiedColumn> columns = {{"ls_dj", "ts_dj"},       {"ls_sl", "ts_sl"},
                                                             {"ls_dzl", "ts_dzl"},     {"ls_zhje", "ts_zje"},
                                                             {"ls_zje", "ts_zje"},     {"ls_je", "ts_je"},
                                                             {"ls_tax", "ts_tax"},     {"ls_taxdj", "ts_taxdj"},
                                                             {"ls_taxje", "ts_taxje"}, {"ls_lsj", "ts_lsj"},
                                                             {"ls_cksl", "ts_sl"},     {"ls_cbj", "ts_cbj"},
                                                             {"ls_zcb", "ts_zcb"},     {"t_zp", "coalesce(t_zp, '')"}};
    documents::copyOwnScratchRows(db, SalesSlipKind(), billNo, CurAdminName, columns,
                                  QStringLiteral("coalesce(hy_sn, '') <> ''"), SavedLinesMark);
}

bool numberTaken(Database &db, const QString &billNo)
{
    // Lines are searched as well as headers, since lines under a number without a header would
    // otherwise be mixed with the new sale's.
    return db.one(QStringLiteral("select id from jxc_lsxsd where gl_djh = ?"), {billNo})
           || db.one(QStringLiteral("select id from jxc_lsxssp where gl_djh = ?"), {billNo})
           || BillNoExists(db, QStringLiteral("jxc_lsxssp"), QStringLiteral("gl_djh"), billNo);
}

} // namespace

QString drawSaleNumber(Database &db)
{
    const QString fromLines =
        GetNextBillNo(db, QStringLiteral("jxc_lsxssp"), QStringLiteral("gl_djh"), QStringLiteral("XS"));
    const QString fromHeaders =
        GetNextBillNo(db, QStringLiteral("jxc_lsxsd"), QStringLiteral("gl_djh"), QStringLiteral("XS"));
    // The next number is worked out for each table and the higher one wins, so a number present in
    // only one of them is not drawn again. The comparison is by text, which follows the numeric
    // order as long as both have equally many digits.
    return std::max(fromLines, fromHeaders);
}

QString cartStockShortage(Database &db, const QString &warehouseSn)
{
    // The stock check reads sale lines by number, so the cart is copied under a throwaway number
    // and the rollback takes the copy away again. The cart itself stays as it was.
    Transaction probe(db);
    const QString number = QStringLiteral("XS-stock-test");
    copyCartLines(db, number);
    const QString shortage = CheckStockEnough(db, number, warehouseSn, QStringLiteral("XS"));
    probe.rollback();
    return shortage;
}

CheckoutResult postCheckout(Database &db, const CheckoutInput &in)
{
    // Checked before the transaction opens, so an unusable amount is refused before a number is
    // drawn or a row written.
    for (double x : {in.split.cash, in.split.storedValue, in.split.bankCard, in.split.voucher, in.split.wechat,
                     in.split.alipay, in.split.roundOff, in.change})
        if (!FitsNumericColumn(x))
            throw PostingRefused(QStringLiteral("付款金额不是有效的数字！"));
    Transaction tx(db);
    CheckoutResult result;
    // Read before the copy and the clearing, while the cart rows are still there to be summed.
    result.cartTotal = cartTotalText(db);
    const QString number = drawSaleNumber(db);
    if (numberTaken(db, number))
        throw PostingRefused(QStringLiteral("单据号") + number + QStringLiteral("已经存在，不能重复保存！"));
    copyCartLines(db, number);
    // Tested after the copy: picked rows are not copied, so a desk with only those is refused, and
    // the throw leaves before the commit.
    if (!db.one(QStringLiteral("select id from jxc_lsxssp where gl_djh = ?"), {number}))
        throw PostingRefused(QStringLiteral("单据中没有商品，不能保存！"));
    const double cartTotal = result.cartTotal.toDouble();
    const double received = Tenders::received(in.split, in.change);
    // Uses the current g_pjjj of the goods, not the cost stored on the cart line; a missing goods
    // row or a null counts as 0. Two pieces at 5 and one at 3 cost 13, so 50 received is a profit
    // of 37.
    const double cost =
        db.number(QStringLiteral("select coalesce(sum(l.ls_sl * coalesce(g.g_pjjj, 0)), 0) from jxc_lsxssp l "
                                 "left join jxc_goods g on g.g_sn = l.g_sn where l.gl_djh = ?"),
                  {number});
    WriteCounterSaleHeader(db, {.billNo = number,
                                .memberSn = in.memberSn,
                                .warehouseSn = in.warehouseSn,
                                .handlerSn = in.handlerSn,
                                .note = in.note,
                                .origin = QStringLiteral("qtxs"),
                                .due = cartTotal,
                                .paid = received,
                                .profit = received - cost,
                                .deliveredMark = 0,
                                .split = in.split,
                                .change = in.change});
    // The tolerance skips differences that come only from binary arithmetic. A cart of 100 settled
    // with 95 has the gap handed to SpreadSaleDiscount, which needs the lines already saved under
    // the number.
    if (std::abs(received - cartTotal) >= 0.000001)
        SpreadSaleDiscount(db, number, received, cartTotal);
    ModeFlag = QStringLiteral("0"); // the walk-in member earns nothing and the posting leaves it
    PostSale(db, number);
    // ModeFlag brings the points out of the posting. It was set to "0" just before, so a value
    // from an earlier sale cannot show up here.
    result.points = ModeFlag;
    // Cleared inside the transaction, so the cart goes only together with the committed sale.
    ClearTempSpxf(db);
    tx.commit();
    result.billNo = number;
    return result;
}

} // namespace counter
