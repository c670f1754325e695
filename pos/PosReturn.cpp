// Counter returns.
#include "pos/PosReturn.h"

#include "common/BillNo.h"
#include "common/DocumentData.h"
#include "common/DocumentKind.h"
#include "common/PostSale.h"
#include "common/PostingRefused.h"
#include "common/Session.h"
#include "common/SessionMark.h"
#include "common/TextUtil.h"
#include "database/Rounding.h"

#include <QDate>
#include <QDateTime>
#include <cmath>

namespace pos {

namespace {

// What earlier posted returns took back of a sale line (its sale number and id2).
const QString kReturnedOfLine =
    QStringLiteral("(select coalesce(sum(r.%1), 0) from jxc_xsthsp r join jxc_xsthd rh on rh.gl_djh = r.gl_djh "
                   "where r.gl_djh2 = l.gl_djh and r.id2 = l.id2)");

// The subquery refers to the sale line by the alias l, so it fits only inside a select that names
// jxc_lsxssp that way. Working return lines do not count, because the join needs a header in
// jxc_xsthd and saveReturn writes that. The column name goes into the SQL as text and must be a
// literal.
QString returned(const char *column) { return kReturnedOfLine.arg(QLatin1String(column)); }

// The operator's own working lines do not make a number taken, so loading another sale under the
// same return number keeps that number.
bool numberTaken(Database &db, const QString &no)
{
    return db.one(QStringLiteral("select id from jxc_xsthd where gl_djh = ?"), {no})
           || db.one(QStringLiteral("select id from jxc_posxsd where gl_djh = ?"), {no})
           // lines of another operator, of another place, or of a saved return
           || db.one(QStringLiteral("select id from jxc_xsthsp where gl_djh = ? and not (") + documents::ownRows()
                         + QStringLiteral(")"),
                     Params{no} + documents::ownRowValues(CurAdminName));
}

} // namespace

bool ReturnedSale::hasMember() const { return !memberSn.isEmpty() && memberSn != WalkInMemberSn; }

// The first two refusals come before any write and leave the operator's earlier lines alone; the
// last one comes after the commit, when those lines are already replaced. Example: of 5 pieces
// sold for 50, an earlier return took 2 for 20, so the line is copied with quantity 3, bound 3 and
// amount 30.
ReturnLoad loadSaleForReturn(Database &db, const QString &saleNo, const QString &returnNo)
{
    ReturnLoad out;
    out.returnNo = returnNo;
    const QString no = saleNo.trimmed();
    // The left join keeps a sale whose member has no row in jxc_hyxx; its card number is then
    // null.
    const auto h = db.one(QStringLiteral("select h.gl_djh, h.hy_sn, h.kh_sn, h.ck_sn, h.u_sn, h.ls_xsrq, h.ls_zftype, "
                                         "m.hy_bh from jxc_lsxsd h left join jxc_hyxx m on m.hy_sn = h.hy_sn "
                                         "where h.gl_djh = ? and h.ls_zt = 'pos' and h.ls_status = 1"),
                          {no});
    if (no.isEmpty() || !h) {
        out.refusal = QStringLiteral("该销售单不存在！");
        return out;
    }
    out.sale = {.saleNo = h->text(QStringLiteral("gl_djh")),
                .memberSn = h->text(QStringLiteral("hy_sn")),
                .customerSn = h->text(QStringLiteral("kh_sn")),
                .warehouseSn = h->text(QStringLiteral("ck_sn")),
                .handlerSn = h->text(QStringLiteral("u_sn")),
                .cardNo = h->text(QStringLiteral("hy_bh")),
                .soldAt = h->text(QStringLiteral("ls_xsrq"))};
    if (h->text(QStringLiteral("ls_zftype")).trimmed() == QLatin1String("1")) {
        out.refusal = QStringLiteral("该销售单使用了消费赠送金额，不能退货！");
        return out;
    }
    Transaction tx(db);
    if (numberTaken(db, out.returnNo))
        out.returnNo = GetNextSalesReturnNo(db);
    // Without this a second load under the same number would add its lines to those of the first.
    clearReturnLines(db, out.returnNo);
    // th_zhje holds the bound of the line: sold less what earlier returns took back. The money
    // and cost left are taken whole, so that returning the rest refunds exactly the rest.
    const int copied = db.exec(
        QStringLiteral("insert into jxc_xsthsp (gl_djh, g_sn, th_dj, th_sl, th_zje, th_dzl, th_zhje, a_name, a_mark, "
                       "th_je, th_tax, th_taxdj, th_taxje, th_lsj, th_cbj, th_zcb, gl_djh2, id2, t_scrq) "
                       "select ?, g_sn, ls_dj, qty, zje, ls_dzl, qty, ?, ?, zje, ls_tax, ls_taxdj, ls_taxje, ls_lsj, "
                       "ls_cbj, zcb, gl_djh, id2, t_scrq from (select l.*, l.ls_sl - ")
            + returned("th_sl") + QStringLiteral(" as qty, coalesce(l.ls_zje, 0) - ") + returned("th_zje")
            + QStringLiteral(" as zje, coalesce(l.ls_zcb, 0) - ") + returned("th_zcb")
            + QStringLiteral(" as zcb from jxc_lsxssp l where l.gl_djh = ?) x where qty > 0.0000001 order by id"),
        {out.returnNo, CurAdminName, SessionMark(), out.sale.saleNo});
    tx.commit();
    // Nothing copied means fully returned only if the sale has a line with a positive quantity. A
    // sale without such a line comes back with no lines and no refusal text.
    if (copied == 0
        && db.one(QStringLiteral("select id from jxc_lsxssp where gl_djh = ? and ls_sl > 0"), {out.sale.saleNo}))
        out.refusal = QStringLiteral("该销售单的商品已全部退货，不能再退货！");
    return out;
}

// The return number is bound first and the values of the own-rows condition after it, the order
// returnLinesParams gives. The left join keeps a line whose goods row is gone.
QString returnLinesSql()
{
    return QStringLiteral("select t.id, t.g_sn, g.g_name, g.gg_name, g.dw_name, g.g_jm, g.color_name, t.th_dj, "
                          "t.th_zhje, t.th_sl, t.th_zje, t.t_scrq from jxc_xsthsp t left join jxc_goods g on "
                          "g.g_sn = t.g_sn where t.gl_djh = ? and ")
           + documents::ownRows(QStringLiteral("t")) + QStringLiteral(" order by t.id");
}

// Also binds the delete, the total and the reads of saveReturn, which share the condition "gl_djh
// = ? and own rows". A change of order here has to be made in each of them.
Params returnLinesParams(const QString &returnNo) { return Params{returnNo} + documents::ownRowValues(CurAdminName); }

void clearReturnLines(Database &db, const QString &returnNo)
{
    db.exec(QStringLiteral("delete from jxc_xsthsp where gl_djh = ? and ") + documents::ownRows(),
            returnLinesParams(returnNo));
}

void deleteReturnLine(Database &db, qint64 rowId)
{
    db.exec(QStringLiteral("delete from jxc_xsthsp where id = ?"), {rowId});
}

// Amount and cost are worked out afresh from the line's unit values: price 10, factor 0.9 and
// quantity 2 give 18. The bound in th_zhje is left untouched, so a lowered quantity can be raised
// again up to it.
QString setReturnQty(Database &db, qint64 rowId, double qty)
{
    if (!std::isfinite(qty) || !(qty > 0))
        return QStringLiteral("数量必须大于0！");
    const auto line = db.one(QStringLiteral("select th_zhje from jxc_xsthsp where id = ?"), {rowId});
    // A line that no longer exists counts as done: nothing is written and no refusal is shown.
    if (!line)
        return {};
    // The tolerance, the same as in the load's filter, absorbs binary rounding: 0.3 less 0.1 gives
    // 0.19999999999999998 in doubles, and a typed 0.2 would otherwise be refused.
    if (qty > line->num(QStringLiteral("th_zhje")) + 0.0000001)
        return QStringLiteral("退货数量不能大于销售数量！");
    db.exec(QStringLiteral("update jxc_xsthsp set th_sl = ?, th_zje = th_dj * th_dzl * ?, th_je = th_dj * th_dzl * ?, "
                           "th_zcb = th_cbj * ? where id = ?"),
            {qty, qty, qty, qty, rowId});
    return {};
}

// Without lines the sum is null in SQL, and coalesce turns it into 0.
double returnTotal(Database &db, const QString &returnNo)
{
    return db.number(QStringLiteral("select coalesce(sum(th_zje), 0) from jxc_xsthsp where gl_djh = ? and ")
                         + documents::ownRows(),
                     returnLinesParams(returnNo));
}

// The checks on amounts, note and member run before the transaction opens. A later exception
// leaves it uncommitted, so no half of the return stays. The working lines keep positive
// quantities; the point-of-sale rows and the amounts due in both headers are written negative.
QString saveReturn(Database &db, const ReturnSave &in)
{
    const Tenders::Split &s = in.split;
    for (double x : {in.refund, s.cash, s.storedValue, s.bankCard, s.voucher, s.wechat, s.alipay})
        if (!std::isfinite(x) || !FitsNumericColumn(x))
            throw PostingRefused(QStringLiteral("付款金额不是有效的数字！"));
    const QString note = in.note.trimmed();
    // PurgeOldHeldSales deletes the rows of jxc_posxsd whose note is "gd" and whose day has
    // passed, so a return with that note would be removed as an old held sale. The text is
    // compared trimmed and without regard to case, so " GD " is refused too.
    if (note.compare(QLatin1String("gd"), Qt::CaseInsensitive) == 0)
        throw PostingRefused(QStringLiteral("单据备注“gd”是挂单的标记，请输入其它备注！"));
    if (s.storedValue != 0 && !in.sale.hasMember())
        throw PostingRefused(QStringLiteral("无卡客户不能退到储值卡！"));
    const double change = Tenders::change(in.refund, s);
    if (change < 0)
        throw PostingRefused(QStringLiteral("付款金额不足，不能保存！"));

    Transaction tx(db);
    QString no = in.returnNo;
    // These rows are read before the number may change. The loop below takes only goods,
    // quantities and money from them and writes the number from the variable.
    const Rows lines = db.query(
        QStringLiteral("select * from jxc_xsthsp where gl_djh = ? and ") + documents::ownRows() + QStringLiteral(" order by id"),
        returnLinesParams(no));
    if (lines.isEmpty())
        throw PostingRefused(QStringLiteral("单据中没有商品，不能保存！"));
    // Checked again although the load did so, since the number may have been taken between loading
    // and saving.
    if (numberTaken(db, no)) {
        const QString fresh = GetNextSalesReturnNo(db);
        // The new number binds the set clause and the old one the where clause, so the variable
        // may be changed only after this statement.
        db.exec(QStringLiteral("update jxc_xsthsp set gl_djh = ? where gl_djh = ? and ") + documents::ownRows(),
                Params{fresh} + returnLinesParams(no));
        no = fresh;
    }
    double lineDiscount = 0;
    for (const Row &l : lines) {
        const double qty = l.num(QStringLiteral("th_sl"));
        const double amount = l.num(QStringLiteral("th_zje"));
        // The list value less the line's amount: price 10, quantity 2 and amount 18 add 2. The
        // header stores the sum negated, like its other amounts.
        lineDiscount += l.num(QStringLiteral("th_dj")) * qty - amount;
        // Quantity, amounts and total cost change sign while unit price, unit cost and factor stay
        // positive, so unit value times quantity still gives the signed amount.
        db.insert(QStringLiteral("jxc_posxssp"), {{QStringLiteral("gl_djh"), no},
                                                  {QStringLiteral("g_sn"), l.text(QStringLiteral("g_sn"))},
                                                  {QStringLiteral("pos_dj"), l.num(QStringLiteral("th_dj"))},
                                                  {QStringLiteral("pos_sl"), -qty},
                                                  {QStringLiteral("pos_zje"), -amount},
                                                  {QStringLiteral("pos_dzl"), l.num(QStringLiteral("th_dzl"))},
                                                  {QStringLiteral("pos_zhje"), -amount},
                                                  {QStringLiteral("a_name"), CurAdminName},
                                                  {QStringLiteral("pos_cbj"), l.num(QStringLiteral("th_cbj"))},
                                                  {QStringLiteral("pos_zcb"), -l.num(QStringLiteral("th_zcb"))},
                                                  {QStringLiteral("pos_lsj"), l.num(QStringLiteral("th_lsj"))},
                                                  {QStringLiteral("t_zp"), QString()}});
    }
    const double due = R(-in.refund, 8);
    // One clock reading serves both headers, so they cannot fall on different days around
    // midnight. The point-of-sale row gets the time as well, which shiftStart needs: it ignores a
    // value that is only a date.
    const QDateTime now = QDateTime::currentDateTime();
    const QString today = now.date().toString(QStringLiteral("yyyy-MM-dd"));
    const QString safeNote = SafeSQLText(note);
    db.insert(QStringLiteral("jxc_posxsd"), {{QStringLiteral("gl_djh"), no},
                                             {QStringLiteral("hy_sn"), in.sale.memberSn},
                                             {QStringLiteral("kh_sn"), in.sale.customerSn},
                                             {QStringLiteral("ck_sn"), in.sale.warehouseSn},
                                             {QStringLiteral("u_sn"), in.sale.handlerSn},
                                             {QStringLiteral("pos_xsrq"), now.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))},
                                             {QStringLiteral("pos_yfje"), due},
                                             {QStringLiteral("pos_sfje"), due},
                                             {QStringLiteral("pos_mlje"), 0},
                                             {QStringLiteral("pos_yhje"), 0},
                                             {QStringLiteral("pos_yhzkje"), R(-lineDiscount, 8)},
                                             {QStringLiteral("a_name"), CurAdminName},
                                             {QStringLiteral("pos_note"), safeNote},
                                             {QStringLiteral("pos_zffs"), 1},
                                             {QStringLiteral("pos_xj"), R(-s.cash, 2)},
                                             {QStringLiteral("pos_czk"), R(-s.storedValue, 2)},
                                             {QStringLiteral("pos_yhk"), R(-s.bankCard, 2)},
                                             {QStringLiteral("pos_djq"), R(-s.voucher, 2)},
                                             {QStringLiteral("pos_wxje"), R(-s.wechat, 2)},
                                             {QStringLiteral("pos_zfbje"), R(-s.alipay, 2)},
                                             {QStringLiteral("pos_zlje"), change},
                                             {QStringLiteral("pos_zjf"), 0},
                                             {QStringLiteral("pos_bcjf"), 0},
                                             {QStringLiteral("pos_jfye"), 0}});
    // Once this header exists, the subquery of earlier returns finds the lines, and the next load
    // of the same sale offers only what is left.
    db.insert(QStringLiteral("jxc_xsthd"), {{QStringLiteral("gl_djh"), no},
                                            {QStringLiteral("hy_sn"), in.sale.memberSn},
                                            {QStringLiteral("kh_sn"), in.sale.customerSn},
                                            {QStringLiteral("ck_sn"), in.sale.warehouseSn},
                                            {QStringLiteral("u_sn"), in.sale.handlerSn},
                                            {QStringLiteral("th_xsrq"), today},
                                            {QStringLiteral("th_yfje"), due},
                                            {QStringLiteral("th_sfje"), due},
                                            {QStringLiteral("th_fpje"), due},
                                            {QStringLiteral("th_note"), QString()},
                                            {QStringLiteral("a_name"), CurAdminName},
                                            {QStringLiteral("th_fpno"), QString()},
                                            {QStringLiteral("th_jsfs"), 1},
                                            {QStringLiteral("th_hkje"), 0},
                                            {QStringLiteral("th_kmmc"), QStringLiteral("现金")},
                                            {QStringLiteral("th_qk"), 1},
                                            {QStringLiteral("th_status"), 1},
                                            {QStringLiteral("th_checker"), CurAdminName},
                                            {QStringLiteral("th_chkrq"), today},
                                            {QStringLiteral("pos_czk"), R(-s.storedValue, 2)}});
    // Needs the final number, so it comes after the redraw. From here on the lines are those of a
    // saved return and no longer the operator's working lines.
    documents::markLinesSaved(db, SalesReturnKind(), no);
    PostSalesReturn(db, no);
    // Has to follow the posting, which writes the ledger rows that this statement marks.
    db.exec(QStringLiteral("update jxc_goodslist_run set gl_fdmc = '99' where gl_djh = ?"), {no});
    tx.commit();
    return no;
}

} // namespace pos
