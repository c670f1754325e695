// Header changes of pending sales and customer returns.
#include "sales/SalesHeaderChange.h"

#include "common/BillNo.h"
#include "common/DocumentData.h"
#include "common/DocumentKind.h"
#include "common/PostSale.h"
#include "common/TextUtil.h"
#include "database/Rounding.h"
#include "platform/Messages.h"
#include "sales/SalesSlip.h"

#include <cmath>

namespace sales {

namespace {

// The number of the new date, drawn again when another document took the shown one.
QString freeNumber(Database &db, const DocumentKind &k, const SalesHeaderChange &c)
{
    // The date is compared first because under an unchanged date the document's own lines already
    // carry the number and would count as taken. The test looks in the line table, not the header
    // table.
    if (c.date != c.loadedDate && BillNoExists(db, k.lineTable, k.lineNumber, c.billNo))
        return documents::numberForDate(db, k, c.date);
    return c.billNo;
}

void moveLines(Database &db, const DocumentKind &k, const QString &from, const QString &to)
{
    // The table and column names come from the document kind and are joined into the text, while
    // both numbers are bound as values.
    if (from != to)
        db.exec(QStringLiteral("update ") + k.lineTable + QStringLiteral(" set ") + k.lineNumber
                    + QStringLiteral(" = ? where ") + k.lineNumber + QStringLiteral(" = ?"),
                {to, from});
}

// The cut to 200 characters comes last, so the limit holds for the text as SafeNameText leaves it.
QString storedNote(const QString &note) { return SafeNameText(note.trimmed()).left(200); }

} // namespace

QString changePendingSale(Database &db, SalesHeaderChange c, const SlipSettings &s)
{
    // The save's stock test first: the goods without a stock row there, then the shortages.
    if (!stockAllowsSale(db, c.loadedBillNo, c.warehouseSn, QString(), s))
        return {};
    const DocumentKind &k = SalesSlipKind();
    Transaction tx(db);
    // c is a copy, so a newly drawn number reaches the caller only through the return value.
    c.billNo = freeNumber(db, k, c);
    // The stored-value part may not exceed what is paid: with 80 from the card, lowering paid from
    // 100 to 60 stores 60, while raising paid to 120 keeps 80.
    const double card = std::min(c.cardPaid, c.paid);
    // The time brings its own leading space, so date and time join without a separator, and an
    // empty time leaves the bare date.
    db.exec(QStringLiteral("update jxc_lsxsd set gl_djh = ?, ck_sn = ?, u_sn = ?, ls_xsrq = ?, ls_fpno = ?, "
                           "ls_fpje = ?, ls_note = ?, ls_sfje = ?, ls_jsfs = ?, ls_kmmc = ?, pos_czk = ? "
                           "where gl_djh = ? and ls_status = 0"),
            {c.billNo, c.warehouseSn, c.handlerSn, c.date + c.time, c.invoiceNo.trimmed(), R(c.invoiceAmount, 8),
             storedNote(c.note), R(c.paid, 8), c.settlement, c.account, R(card, 8), c.loadedBillNo});
    moveLines(db, k, c.loadedBillNo, c.billNo);
    // Read under the new number, which the header carries by now. The update above does not touch
    // ls_yfje, so this is still the due amount from before the change.
    const double due = db.number(
        QStringLiteral("select coalesce(ls_yfje, 0) from jxc_lsxsd where gl_djh = ? and ls_status = 0"), {c.billNo});
    // The tolerance keeps binary rounding noise from starting a spread: due 100 and paid 95
    // spread, a gap of 0.0000001 does not. This must follow moveLines, since the spreading is
    // given the new number.
    if (c.settlement == 0 && std::abs(due - c.paid) >= 0.000001)
        SpreadSaleDiscount(db, c.billNo, c.paid, due);
    tx.commit();
    return c.billNo;
}

QString changePendingReturn(Database &db, SalesHeaderChange c)
{
    // Only the existence of a stock row is tested, not its quantity, and the DiscountGoods line is
    // exempt. The first such goods by line id is the one named in the message.
    const QString missing = db.text(QStringLiteral("select l.g_sn from jxc_xsthsp l where l.gl_djh = ? "
                                                   "and l.g_sn <> ? and not exists (select 1 from jxc_kcsp k "
                                                   "where k.g_sn = l.g_sn and k.ck_sn = ?) order by l.id limit 1"),
                                    {c.loadedBillNo, DiscountGoods, c.warehouseSn});
    if (!missing.isEmpty()) {
        Messages::info(QStringLiteral("当前仓库中不存在商品：“") + missing + QStringLiteral("”，不能更换仓库！"));
        return {};
    }
    const DocumentKind &k = SalesReturnKind();
    Transaction tx(db);
    c.billNo = freeNumber(db, k, c);
    // Unlike a sale, the date is stored without a time, and there is no settlement or card part to
    // write. The amounts keep their sign through the rounding.
    db.exec(QStringLiteral("update jxc_xsthd set gl_djh = ?, ck_sn = ?, u_sn = ?, th_xsrq = ?, th_fpno = ?, "
                           "th_fpje = ?, th_note = ?, th_sfje = ?, th_kmmc = ? where gl_djh = ? and th_status = 0"),
            {c.billNo, c.warehouseSn, c.handlerSn, c.date, c.invoiceNo.trimmed(), R(c.invoiceAmount, 8),
             storedNote(c.note), R(c.paid, 8), c.account, c.loadedBillNo});
    moveLines(db, k, c.loadedBillNo, c.billNo);
    tx.commit();
    return c.billNo;
}

} // namespace sales
