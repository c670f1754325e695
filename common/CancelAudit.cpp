// Cancelling audits of purchases, sales, their returns and the six stock documents.
#include "common/CancelAudit.h"

#include "common/Accounts.h"
#include "common/CashJournal.h"
#include "common/CountedUseRows.h"
#include "common/DocumentKind.h"
#include "common/Fifo.h"
#include "common/Invoice.h"
#include "common/Ledger.h"
#include "common/MemberEffects.h"
#include "common/OperationLog.h"
#include "common/Rights.h"
#include "common/Session.h"
#include "common/SystemParams.h"
#include "common/TextUtil.h"
#include "database/Database.h"
#include "database/Rounding.h"
#include "platform/Messages.h"

#include <QMap>
#include <QStringList>

namespace {

using Kind = DocumentKind;

// The kinds are held as references because the code below tells them apart by address (&k == &PD).
// A copy of a kind passed to cancel would compare unequal, and its special questions, refusals and
// log order would be skipped.
const Kind &CJ = PurchaseReceiptKind();
const Kind &CT = PurchaseReturnKind();
const Kind &XS = SalesSlipKind();
const Kind &XT = SalesReturnKind();
const Kind &DB = TransferKind();
const Kind &PD = StocktakeKind();
const Kind &CF = SplitKind();
const Kind &KB = BundleKind();
const Kind &BS = LossKind();
const Kind &BY = OverflowKind();

// Two overloads, so that a DocumentKind member can be wrapped in s() whether it is a C string or
// already a QString. The second hands back its argument by reference, without a conversion.
QString s(const char *text) { return QString::fromUtf8(text); }
const QString &s(const QString &text) { return text; }

const QString lineBreak = QStringLiteral("\r\n\r\n");

// The audited header (state 1); none means there is nothing posted to take back, and
// cancelling twice would take the member effects back twice.
std::optional<Row> auditedHeader(Database &db, const Kind &k, const QString &billNo)
{
    // Table and column names cannot be bound, so they are joined from the kind, and the bill
    // number alone is a parameter. Should several audited rows carry the number, the one with the
    // highest id is taken.
    return db.one(QStringLiteral("select * from ") + s(k.headerTable) + QStringLiteral(" where ") + s(k.number)
                      + QStringLiteral(" = ? and ") + s(k.columnPrefix)
                      + QStringLiteral("status = 1 order by id desc limit 1"),
                  {billNo});
}

// Steps 1 to 5 and the stock test: every refusal and question before anything is written.
// Returns the audited header when the cancellation may go on.
std::optional<Row> mayCancel(Database &db, const Kind &k, const QString &billNo)
{
    if (!HasRight(db, s(k.rights.group), k.rights.cancel)) {
        Messages::info(QStringLiteral("您没有取消审核") + s(k.documentName) + QStringLiteral("的权限！"));
        return std::nullopt;
    }
    const bool stocktake = &k == &PD;
    // The flag "kcpd" suppresses the plain confirmation for stocktakes and the other kinds alike.
    // The refusals, and the question about a stock shortage further down, still apply with it set.
    const bool confirm = OptFlag != QLatin1String("kcpd");
    if (stocktake && confirm && !Messages::ask(QStringLiteral("您的操作将取消当前的单据，确认吗？")))
        return std::nullopt;

    // Goods booked in through separate stock-in rows have to be removed there first; the user is
    // told so and nothing is changed. The sale has the matching test on its stock-out rows.
    if (&k == &CJ && db.one(QStringLiteral("select id from jxc_rksp where j_sn = ? limit 1"), {billNo})) {
        Messages::info(QStringLiteral("该单据") + billNo + QStringLiteral("已有入库信息，不能取消审核！") + lineBreak
                       + QStringLiteral("请在商品入库单中删除该单据的所有信息，") + lineBreak
                       + QStringLiteral("然后再取消审核！"));
        return std::nullopt;
    }
    if (&k == &XS && db.one(QStringLiteral("select id from jxc_cksp where gl_djh2 = ? limit 1"), {billNo})) {
        Messages::info(QStringLiteral("该单据") + billNo + QStringLiteral("已有出库信息，不能取消审核！") + lineBreak
                       + QStringLiteral("请在商品出库单中删除该单据的所有信息，") + lineBreak
                       + QStringLiteral("然后再取消审核！"));
        return std::nullopt;
    }
    // A counted-card use took no stock and no money; cancelling it as a sale would put goods
    // back that never left, and auditing it again would sell them at 0.
    if (&k == &XS && IsCountedUseBill(db, billNo)) {
        Messages::info(QStringLiteral("该单据") + billNo + QStringLiteral("是计次卡消费单，不能取消审核！"));
        return std::nullopt;
    }
    if ((&k == &CJ || &k == &XT) && FifoCostingOn()) {
        // Its layers go with the cancel; what a later document took from them would then
        // point at nothing, and a re-audit would bring the layers back whole.
        const QString taker = db.text(QStringLiteral("select gl_djh from jxc_cklist where gl_djh2 = ? and gl_djh <> ? "
                                                     "order by id limit 1"),
                                      {billNo, billNo});
        if (!taker.isEmpty()) {
            Messages::info(QStringLiteral("该单据") + billNo + QStringLiteral("的商品已按先进先出法由单据") + taker
                           + QStringLiteral("出库，不能取消审核！") + lineBreak + QStringLiteral("请先取消审核单据")
                           + taker + QStringLiteral("，") + lineBreak + QStringLiteral("然后再取消审核！"));
            return std::nullopt;
        }
    }
    // No audited header ends the attempt without a message. Since CancelAuditResult is then not
    // set to "ok", the caller can still tell that nothing was cancelled.
    auto head = auditedHeader(db, k, billNo);
    if (!head)
        return std::nullopt;
    if (stocktake) {
        const QString date = head->text(QStringLiteral("pd_rq"));
        // The highest ledger id of this stocktake separates rows written before it from those
        // written after. A stocktake that found no differences and has no ledger rows gives 0, and
        // then the date alone decides.
        const qint64 last = static_cast<qint64>(
            db.number(QStringLiteral("select coalesce(max(id), 0) from jxc_goodslist where gl_djh = ?"), {billNo}));
        const QString later =
            db.text(QStringLiteral("select l.gl_djh from jxc_goodslist l where l.ck_sn = ? and l.gl_kdrq >= ? "
                                   "and l.id > ? and l.g_sn in (select g_sn from jxc_kcpdsp where gl_djh = ?) "
                                   "order by l.gl_kdrq, l.id limit 1"),
                    {head->text(QStringLiteral("ck_sn")), date + QStringLiteral(" 23:59:59"), last, billNo});
        if (!later.isEmpty()) {
            Messages::info(QStringLiteral("在【") + date + QStringLiteral("】日期之后盘点商品已发生业务，") + lineBreak
                           + QStringLiteral("单号为：【") + later + QStringLiteral("】，") + lineBreak
                           + QStringLiteral("该盘点单 ") + billNo + QStringLiteral(" 不能撤销！"));
            return std::nullopt;
        }
    }
    if (&k == &CJ || &k == &CT || &k == &XS || &k == &XT) {
        // For the four trading kinds the general cancel right is not enough. The user must also
        // hold the administrator role, be the one who audited the bill, or pass AdminHasRight for
        // that auditor.
        const QString auditor = head->text(s(k.columnPrefix) + QStringLiteral("checker"));
        if (CurRoleSn != AdminRoleSn && auditor != CurAdminName
            && !AdminHasRight(db, s(k.rights.group), k.rights.cancel, auditor)) {
            Messages::info(QStringLiteral("单据：") + billNo + QStringLiteral("，的审核人：") + auditor + lineBreak
                           + QStringLiteral("不允许其他人取消审核！"));
            return std::nullopt;
        }
    }
    // A stocktake has already been confirmed at the top and does not go through
    // CheckBeforeCancel2. For the others any answer but "ok" is itself the refusal text shown to
    // the user.
    if (!stocktake) {
        const QString check = CheckBeforeCancel2(billNo);
        if (check != QLatin1String("ok")) {
            Messages::info(check);
            return std::nullopt;
        }
        if (confirm
            && !Messages::ask(QStringLiteral("您的操作将取消当前选中的已审核单据：") + billNo
                              + QStringLiteral("，确认吗？")))
            return std::nullopt;
    }
    // The kind names the header column holding the warehouse to test, and an empty name means no
    // test. A shortage refuses the cancellation when negative stock is not allowed; otherwise the
    // same text is put as a question and the user decides.
    if (!k.stockTestWarehouse.isEmpty()) {
        const QString shortage = CheckStockEnough(db, billNo, head->text(s(k.stockTestWarehouse)), s(k.prefix));
        if (!shortage.isEmpty()) {
            if (!IsTrue(AllowNegativeStock)) {
                Messages::info(shortage);
                return std::nullopt;
            }
            if (!Messages::ask(shortage))
                return std::nullopt;
        }
    }
    return head;
}

// Puts the header back to unaudited and clears the audit date and auditor. cancelReset is pasted
// straight after the last assignment, so it must be empty or begin with a comma. It has to run
// after deleteWaitingCopy, which deletes headers in state 0.
void resetHeader(Database &db, const Kind &k, const QString &billNo)
{
    const QString p = s(k.columnPrefix);
    db.exec(QStringLiteral("update ") + s(k.headerTable) + QStringLiteral(" set ") + p + QStringLiteral("status = 0, ")
                + p + QStringLiteral("chkrq = '', ") + p + QStringLiteral("checker = ''") + s(k.cancelReset)
                + QStringLiteral(" where ") + s(k.number) + QStringLiteral(" = ?"),
            {billNo});
}

// Removes a second header with the same number that is still unaudited, so that resetting the
// audited one does not leave two open headers for one bill. Only the header table is touched.
void deleteWaitingCopy(Database &db, const Kind &k, const QString &billNo)
{
    db.exec(QStringLiteral("delete from ") + s(k.headerTable) + QStringLiteral(" where ") + s(k.number)
                + QStringLiteral(" = ? and ") + s(k.columnPrefix) + QStringLiteral("status = 0"),
            {billNo});
}

// Takes the quantities as they were posted and flips their signs, so a negative argument puts
// goods back. Physical and book stock are separate because goods may be bought or sold before they
// are received or issued.
void subtractFromStock(Database &db, const QString &goods, const QString &warehouse, double physical, double book,
                       double sold = 0)
{
    AddToStockRow(db, goods, warehouse, -physical, -book, 0, -sold);
}

// Adds a signed quantity to the goods' total over the warehouses, with null read as 0. The counter
// is a column name pasted into the SQL, so pass a literal from the code, never input; its step is
// added in the same statement.
void addToGoods(Database &db, const QString &goods, double qty, const QString &counter = {}, int counterStep = 0)
{
    const int qd = LedgerQtyDecimals();
    if (counter.isEmpty())
        db.exec(QStringLiteral("update jxc_goods set g_kc = R(coalesce(g_kc, 0) + ?, ?) where g_sn = ?"),
                {qty, qd, goods});
    else
        db.exec(QStringLiteral("update jxc_goods set g_kc = R(coalesce(g_kc, 0) + ?, ?), ") + counter
                    + QStringLiteral(" = coalesce(") + counter + QStringLiteral(", 0) + ? where g_sn = ?"),
                {qty, qd, counterStep, goods});
}

// Takes one ledger row's quantity and value out of the month it was posted in: a row of 2024-05-17
// changes the snapshot of "2024-05". The snapshots are settled before the subtraction. If the
// month has no row for the warehouse, the update changes nothing.
void subtractFromSnapshot(Database &db, const QString &date, const QString &warehouse, double qty, double value)
{
    SettleStockSnapshots(db, warehouse);
    db.exec(QStringLiteral(
                "update jxc_kcjs set js_sl = R(coalesce(js_sl, 0) - ?, ?), js_zje = R(coalesce(js_zje, 0) - ?, ?) "
                "where js_rq = ? and ck_sn = ?"),
            {qty, LedgerQtyDecimals(), value, LedgerTotalDecimals(), date.left(7), warehouse});
}

// Refreshes the document's month for one warehouse. The callers run it after the ledger rows are
// deleted and the FIFO layers dealt with, so that it no longer sees the cancelled document.
void snapshot(Database &db, const QString &warehouse, const QString &date)
{
    InitStockSnapshot(db, date.left(7));
    UpdateStockSnapshot(db, warehouse, date.left(7));
}

// Money of a purchase, sale or return: the cash rows of the document and of every
// collection or payment deleted with it (their number, not any note that mentions the
// document), the partner's account rows and registrations, the invoice rows; then every
// balance they touched is re-run from the earliest date involved.
void reverseMoney(Database &db, const QString &billNo, const QString &partner, const QString &type, const QString &date)
{
    // The linked numbers must be gathered before anything is deleted, because they are read from
    // the very account rows and registrations that are removed further down.
    QStringList numbers{billNo};
    for (const Row &r :
         db.query(QStringLiteral("select distinct gl_djh from jxc_ysyfk where gl_djh2 = ? and gl_djh <> ? "
                                 "union select distinct gl_djh from jxc_ysyfk_dj where gl_djh2 = ? and gl_djh <> ?"),
                  {billNo, billNo, billNo, billNo}))
        if (!r.text(0).isEmpty() && !numbers.contains(r.text(0)))
            numbers << r.text(0);

    // Filled before each document's cash rows go, since afterwards neither the accounts nor the
    // dates could be found. If the bill has a row on 2024-05-03 and its payment one on 2024-05-01
    // in the same account, 2024-05-01 is kept. A null account name is treated as the empty one.
    QMap<QString, QString> accounts; // account → earliest date of a deleted row
    for (const QString &n : numbers) {
        for (const Row &r : db.query(
                 QStringLiteral("select coalesce(xj_kmmc, '') as k, min(xj_rq) as d from jxc_xjyh where gl_djh = ? "
                                "group by coalesce(xj_kmmc, '')"),
                 {n})) {
            const QString k = r.text(QStringLiteral("k"));
            const QString d = r.text(QStringLiteral("d")).left(10);
            if (!accounts.contains(k) || d < accounts[k])
                accounts[k] = d;
        }
        db.exec(QStringLiteral("delete from jxc_xjyh where gl_djh = ?"), {n});
    }

    // The start of the partner re-run moves back if a row about to be deleted is older than the
    // document, for example a prepayment of 2024-04-28 against a bill of 2024-05-02. Starting at
    // the bill's date would leave the balances in between still counting it.
    QString from = date;
    const QString earliest = db.text(QStringLiteral("select min(k_rq) from jxc_ysyfk where k_ghskh = ? and k_type = ? "
                                                    "and (gl_djh = ? or gl_djh2 = ?)"),
                                     {partner, type, billNo, billNo});
    if (!earliest.isEmpty() && earliest.left(10) < from)
        from = earliest.left(10);
    // A payment or collection deleted with the document takes its round-off along: the
    // round-off's account row (gl_djh2 = the payment) and its discount-goods ledger row.
    for (const QString &n : numbers) {
        // The bill's own account rows, and those that refer to it, are deleted in one statement
        // after the loop.
        if (n == billNo)
            continue;
        DeleteLedgerRows(db,
                         QStringLiteral("gl_djh in (select a.gl_djh from jxc_ysyfk_run a where a.gl_djh2 = ?) "
                                        "and g_sn = ?"),
                         {n, DiscountGoodsSn}, QStringLiteral("gl_djh2 = ?"), {n});
        db.exec(QStringLiteral("delete from jxc_ysyfk where gl_djh2 = ?"), {n});
    }
    db.exec(QStringLiteral("delete from jxc_ysyfk where gl_djh = ? or gl_djh2 = ?"), {billNo, billNo});
    // The re-run must follow the deletes, otherwise the running balances would be built again with
    // the rows being taken back.
    RecalcBalances(db, partner, type, from);
    db.exec(QStringLiteral("delete from jxc_ysyfk_dj where gl_djh = ? or gl_djh2 = ?"), {billNo, billNo});
    db.exec(QStringLiteral("delete from jxc_fpdjb where gl_djh = ?"), {billNo});
    // The document's date is enough here: invoice rows are deleted for the bill's own number
    // alone, not for the linked payments.
    RecalcInvoiceBalances(db, partner, type, date);
    // An account is re-run from the older of its first deleted row and the document's date. For a
    // bill of 2024-05-10 with a cash row of 2024-05-12 that is 2024-05-10: a little more work, but
    // no balance is missed.
    for (auto it = accounts.cbegin(); it != accounts.cend(); ++it)
        RecalcAccountBalances(db, it.key(), std::min(it.value(), date));
}

// Not to be confused with DeleteLedgerRows from the ledger module. It removes every ledger row of
// the bill, discount goods included, and belongs after the line loop, which takes its quantities
// and row ids from these rows.
void deleteLedgerRows(Database &db, const QString &billNo)
{
    db.exec(QStringLiteral("delete from jxc_goodslist where gl_djh = ?"), {billNo});
}

// Expenses and incomes a stock document booked for its cost differences.
void deleteExpenses(Database &db, const QString &billNo)
{
    db.exec(QStringLiteral("delete from jxc_yyfy where gl_djh = ? or instr(coalesce(fy_note, ''), ?) > 0"),
            {billNo, billNo});
}

// The member effects of a sale (sign −1) or return (+1) taken back.
void reverseMember(Database &db, const QString &member, double points, double spend, double storedValueBack, int sign)
{
    // Sales without a member and walk-in sales have no card to correct.
    if (member.isEmpty() || member == WalkInMemberSn)
        return;
    // The level is worked out for the points as they will be after the change, hence the signed
    // difference, and is stored in the same update as the points.
    const QString level = GetMemberLevel(db, member, static_cast<qint64>(sign * points));
    if (level.isEmpty()) // the member is gone
        return;
    // The sign applies to the points alone; spend is subtracted and the stored value added just as
    // passed. Cancelling a sale with 120 points and a spend of 60 takes a member from 500 points
    // to 380 and from a spend of 1000 to 940.
    db.exec(
        QStringLiteral("update jxc_hyxx set hy_zjf = coalesce(hy_zjf, 0) + ?, hy_jf = coalesce(hy_jf, 0) + ?, "
                       "hy_zje = R(coalesce(hy_zje, 0) - ?, ?), hy_zhje = R(coalesce(hy_zhje, 0) + ?, ?), hl_sn = ? "
                       "where hy_sn = ?"),
        {sign * points, sign * points, spend, LedgerTotalDecimals(), storedValueBack, LedgerTotalDecimals(), level,
         member});
    // Comes after the update, so that it works with the corrected spend.
    UpdateSpendRemainder(db, member);
    // The referrer's share is taken back only if the scheme is on and has a divisor. A blank or
    // "0" divisor would leave nothing to divide by.
    if (!ReferrerPointsOn.isEmpty() && ReferrerPointsOn != QLatin1String("0")
        && ReferrerPointsDivisor != QLatin1String("0") && !ReferrerPointsDivisor.isEmpty())
        AddReferrerPoints(db, member, static_cast<qint64>(sign * points));
}

// Runs a cancellation: questions first, then the reversal in one transaction.
template <typename Reverse>
void cancel(Database &db, const Kind &k, const QString &billNo, Reverse reverse)
{
    // The questions are asked before the transaction opens, so no dialog keeps the database
    // waiting for the user.
    const auto head = mayCancel(db, k, billNo);
    if (!head)
        return;
    Transaction tx(db);
    // The log entry is written inside the transaction and so stands or falls with the reversal. A
    // stocktake writes its own wording after the reversal instead.
    if (&k != &PD)
        WriteLog(db, QStringLiteral("取消审核") + s(k.documentName) + billNo);
    // Must come before the reversal: that sets the audited header to state 0, and this delete
    // would then remove the bill itself.
    deleteWaitingCopy(db, k, billNo);
    // The reversal gets the header as it was read before the reset. It can therefore still use the
    // settlement, amounts and points of the audited bill after the stored row has been changed.
    reverse(*head);
    if (&k == &PD)
        WriteLog(db, QStringLiteral("取消审核库存盘点单：") + billNo);
    tx.commit();
    // Set only once the commit has gone through; on a refusal the variable keeps its former value.
    CancelAuditResult = QStringLiteral("ok");
}

QString firstAccount(Database &db, const QString &billNo)
{
    return db.text(QStringLiteral("select xj_kmmc from jxc_xjyh where gl_djh = ? order by id limit 1"), {billNo});
}

// Purchase receipts and returns share everything after their own stock steps.
void reversePurchaseMoney(Database &db, const Row &h, const QString &billNo, const QString &dateColumn, bool release)
{
    // Receipts and returns keep their date in different columns, so the caller names it. Only the
    // day part is used, which makes the text comparisons in the re-runs hold.
    const QString date = h.text(dateColumn).left(10);
    deleteLedgerRows(db, billNo);
    reverseMoney(db, billNo, h.text(QStringLiteral("ghs_sn")), QStringLiteral("ghs"), date);
    // A return took goods out of FIFO layers and gives them back; a receipt created layers and
    // removes them. mayCancel has already made sure that no other document took from the receipt's
    // layers.
    if (FifoCostingOn()) {
        if (release)
            ReleaseFifoOut(db, billNo);
        else
            DeleteFifoLayers(db, billNo);
    }
    snapshot(db, h.text(QStringLiteral("ck_sn")), date);
}

// A stock document's rows: kc_sl and kc_zsl back, g_kc back, the month's snapshot back,
// and the re-run without the document, in the order the kind asks for.
enum class Order { RecostFirst, RecostLast };
// Ledger quantities are signed here, so one subtraction serves both directions: rows of -1 and 12
// put 1 back and take 12 away. refreshIncoming renews the goods-wide average only for rows with a
// positive quantity, refreshAll for each row. Header, ledger rows and expenses are left to the
// caller.
void reverseStockDocument(Database &db, const QString &billNo, Order order, bool refreshIncoming, bool refreshAll)
{
    for (const Row &r :
         db.query(QStringLiteral("select id, g_sn, ck_sn, gl_sl, gl_zje, gl_dj, gl_kdrq from jxc_goodslist "
                                 "where gl_djh = ? order by id"),
                  {billNo})) {
        const QString goods = r.text(QStringLiteral("g_sn"));
        const QString warehouse = r.text(QStringLiteral("ck_sn"));
        const double qty = r.num(QStringLiteral("gl_sl"));
        if (order == Order::RecostFirst)
            RecostGoodsLedger(db, r.integer(QStringLiteral("id")), QStringLiteral("1"));
        subtractFromStock(db, goods, warehouse, qty, qty);
        addToGoods(db, goods, -qty);
        // The average is renewed after the stock row and the goods total have been corrected, with
        // the price of the ledger row being taken back.
        if (refreshAll || (refreshIncoming && qty > 0))
            ApplyGoodsWideAverage(db, goods, r.num(QStringLiteral("gl_dj")));
        subtractFromSnapshot(db, r.text(QStringLiteral("gl_kdrq")), warehouse, qty, r.num(QStringLiteral("gl_zje")));
        if (order == Order::RecostLast)
            RecostGoodsLedger(db, r.integer(QStringLiteral("id")), QStringLiteral("1"));
    }
}

} // namespace

void CancelPurchaseAudit(Database &db, const QString &billNo)
{
    cancel(db, CJ, billNo, [&](const Row &h) {
        const QString warehouse = h.text(QStringLiteral("ck_sn"));
        // The join gives each ledger row its purchase line, which holds the quantity received.
        // Discount goods are left out because they move no stock; their ledger rows are deleted
        // later with the rest.
        for (const Row &r :
             db.query(QStringLiteral("select s.id, s.g_sn, s.gl_sl, s.gl_dj, coalesce(l.jh_rksl, 0) as rksl "
                                     "from jxc_goodslist s join jxc_jhsp l on l.j_sn = s.gl_djh and l.id2 = s.id2 "
                                     "and l.g_sn = s.g_sn where s.gl_djh = ? and s.g_sn <> ? order by s.id"),
                      {billNo, DiscountGoodsSn})) {
            const QString goods = r.text(QStringLiteral("g_sn"));
            const double received = R(r.num(QStringLiteral("rksl")), LedgerQtyDecimals()); // as the posting rounded it
            // Physical stock falls by what was received, book stock by what was bought. For 10
            // bought and 6 received that is 6 and 10, and the goods total falls by 6.
            subtractFromStock(db, goods, warehouse, received, r.num(QStringLiteral("gl_sl")));
            RecostGoodsLedger(db, r.integer(QStringLiteral("id")), QStringLiteral("1"));
            addToGoods(db, goods, -received, QStringLiteral("g_cgpl"), -1);
            ApplyGoodsWideAverage(db, goods, r.num(QStringLiteral("gl_dj")));
        }
        resetHeader(db, CJ, billNo);
        reversePurchaseMoney(db, h, billNo, QStringLiteral("j_jhrq"), false);
    });
}

void CancelPurchaseReturnAudit(Database &db, const QString &billNo)
{
    cancel(db, CT, billNo, [&](const Row &h) {
        const QString warehouse = h.text(QStringLiteral("ck_sn"));
        // Kept in a variable because the last row is needed again after the loop.
        const Rows rows =
            db.query(QStringLiteral("select id, g_sn, gl_sl, gl_dj, coalesce(id2, 0) as id2 from jxc_goodslist "
                                    "where gl_djh = ? and g_sn <> ? order by id"),
                     {billNo, DiscountGoodsSn});
        for (const Row &r : rows) {
            const QString goods = r.text(QStringLiteral("g_sn"));
            const double qty = r.num(QStringLiteral("gl_sl")); // negative
            if (r.integer(QStringLiteral("id2")) != 0) {
                // A return made for a purchase quantity that will not be received.
                db.exec(QStringLiteral("update jxc_jhsp set jh_qxsl = 0 where id2 = ?"),
                        {r.integer(QStringLiteral("id2"))});
                // The goods never came in, so this step offsets the physical part of the general
                // one below. With a quantity of -4 physical stock and the goods total go down 4
                // here and up 4 there, a net 0, while book stock rises by 4.
                subtractFromStock(db, goods, warehouse, -qty, 0);
                addToGoods(db, goods, qty);
            }
            subtractFromStock(db, goods, warehouse, qty, qty);
            RecostGoodsLedger(db, r.integer(QStringLiteral("id")), QStringLiteral("1"));
            // The purchase counter goes up by one per line, the opposite of cancelling a receipt.
            addToGoods(db, goods, -qty, QStringLiteral("g_cgpl"), 1);
            ApplyGoodsWideAverage(db, goods, r.num(QStringLiteral("gl_dj")));
        }
        // The last row speaks for the bill: its id2 leads to the purchase that may be reopened,
        // and a 0 there means an ordinary return with nothing to unlink.
        if (!rows.isEmpty() && rows.last().integer(QStringLiteral("id2")) != 0) {
            const qint64 id2 = rows.last().integer(QStringLiteral("id2"));
            db.exec(QStringLiteral("update jxc_thsp set id2 = 0 where gl_djh = ?"), {billNo});
            db.exec(QStringLiteral("update jxc_thd set th_note = '' where gl_djh = ?"), {billNo});
            // The purchase is marked open again only if some line still waits for goods. With 10
            // bought, 6 received and 4 given up nothing was left; the loop has set the 4 back to
            // 0, so 10 > 6 and it reopens. Hence this must follow the loop.
            db.exec(QStringLiteral(
                        "update jxc_jhd set j_crk = 0 where j_sn = (select j_sn from jxc_jhsp where id2 = ? limit 1) "
                        "and exists (select 1 from jxc_jhsp l where l.j_sn = jxc_jhd.j_sn "
                        "and coalesce(l.jh_sl, 0) > coalesce(l.jh_rksl, 0) + coalesce(l.jh_qxsl, 0))"),
                    {id2});
        }
        resetHeader(db, CT, billNo);
        reversePurchaseMoney(db, h, billNo, QStringLiteral("th_thrq"), true);
    });
}

void CancelSaleAudit(Database &db, const QString &billNo)
{
    cancel(db, XS, billNo, [&](const Row &h) {
        const QString warehouse = h.text(QStringLiteral("ck_sn"));
        const QString date = h.text(QStringLiteral("ls_xsrq")).left(10);
        const int qd = LedgerQtyDecimals();
        for (const Row &r :
             db.query(QStringLiteral("select s.id, s.g_sn, s.gl_sl, coalesce(l.ls_cksl, 0) as cksl "
                                     "from jxc_goodslist s join jxc_lsxssp l on l.gl_djh = s.gl_djh and l.id2 = s.id2 "
                                     "and l.g_sn = s.g_sn where s.gl_djh = ? and s.g_sn <> ? order by s.id"),
                      {billNo, DiscountGoodsSn})) {
            const QString goods = r.text(QStringLiteral("g_sn"));
            const double qty = r.num(QStringLiteral("gl_sl"));
            const double issued = R(r.num(QStringLiteral("cksl")), qd); // as the posting rounded it
            // Sales stand in the ledger with positive quantities, so they are added back. The
            // goods total rises by what was issued, not by what was sold.
            addToGoods(db, goods, issued, QStringLiteral("g_xspl"), -1);
            // For 5 sold and 3 issued, physical stock rises by 3 and book stock by 5, and the sold
            // figure falls by 5.
            subtractFromStock(db, goods, warehouse, -issued, -qty, qty);
            RecostGoodsLedger(db, r.integer(QStringLiteral("id")), QStringLiteral("1"));
        }
        resetHeader(db, XS, billNo);
        // For a sale the expense rows are found by the bill number in their note, not by their own
        // number.
        db.exec(QStringLiteral("delete from jxc_yyfy where instr(coalesce(fy_note, ''), ?) > 0"), {billNo});
        deleteLedgerRows(db, billNo);
        const QString member = h.text(QStringLiteral("kh_sn"));
        reverseMoney(db, billNo, member, QStringLiteral("kh"), date);
        // Gives the layers back what this sale took from them, before the month's snapshot is
        // refreshed.
        if (FifoCostingOn())
            ReleaseFifoOut(db, billNo);
        snapshot(db, warehouse, date);
        // Take back what the posting added: the amount paid when settled by it, else the due.
        const double spend = h.text(QStringLiteral("ls_jsfs")) == QLatin1String("0") ? h.num(QStringLiteral("ls_sfje"))
                                                                                     : h.num(QStringLiteral("ls_yfje"));
        // The card gets back the difference of the two header amounts: 80 and 5 return 75. The
        // minus sign takes the points away.
        reverseMember(db, member, h.num(QStringLiteral("pos_sdjf")), spend,
                      h.num(QStringLiteral("pos_czk")) - h.num(QStringLiteral("pos_jfye")), -1);
    });
}

void CancelSalesReturnAudit(Database &db, const QString &billNo)
{
    cancel(db, XT, billNo, [&](const Row &h) {
        const QString warehouse = h.text(QStringLiteral("ck_sn"));
        const QString date = h.text(QStringLiteral("th_xsrq")).left(10);
        const Rows rows = db.query(QStringLiteral("select id, g_sn, gl_sl, coalesce(id2, 0) as id2 from jxc_goodslist "
                                                  "where gl_djh = ? and g_sn <> ? order by id"),
                                   {billNo, DiscountGoodsSn});
        for (const Row &r : rows) {
            const QString goods = r.text(QStringLiteral("g_sn"));
            const double qty = r.num(QStringLiteral("gl_sl")); // negative
            if (r.integer(QStringLiteral("id2")) != 0) {
                // A return made by the goods issue for a sold quantity that will not be issued.
                db.exec(QStringLiteral("update jxc_lsxssp set ls_qxsl = 0 where id2 = ?"),
                        {r.integer(QStringLiteral("id2"))});
                // Sold goods that were never issued did not come back either. With -4 this raises
                // physical stock and the goods total by 4, and the general step lowers both by 4,
                // so only book stock (down 4) and the sold figure (up 4) change.
                subtractFromStock(db, goods, warehouse, qty, 0);
                addToGoods(db, goods, -qty);
            }
            addToGoods(db, goods, qty);
            // The quantity is negative, so the returned goods leave physical and book stock again
            // and the sold figure rises to what it was before the return.
            subtractFromStock(db, goods, warehouse, -qty, -qty, qty);
            RecostGoodsLedger(db, r.integer(QStringLiteral("id")), QStringLiteral("1"));
        }
        if (!rows.isEmpty() && rows.last().integer(QStringLiteral("id2")) != 0) {
            const qint64 id2 = rows.last().integer(QStringLiteral("id2"));
            db.exec(QStringLiteral("update jxc_xsthsp set id2 = 0 where gl_djh = ?"), {billNo});
            db.exec(QStringLiteral("update jxc_xsthd set th_note = '' where gl_djh = ?"), {billNo});
            // Works as for a purchase: once the loop has cleared the given-up quantity, the sale
            // is open for issue again if any line was sold in a larger quantity than issued.
            db.exec(QStringLiteral("update jxc_lsxsd set ls_crk = 0 where gl_djh = (select gl_djh from jxc_lsxssp "
                                   "where id2 = ? limit 1) "
                                   "and exists (select 1 from jxc_lsxssp l where l.gl_djh = jxc_lsxsd.gl_djh "
                                   "and coalesce(l.ls_sl, 0) > coalesce(l.ls_cksl, 0) + coalesce(l.ls_qxsl, 0))"),
                    {id2});
        }
        resetHeader(db, XT, billNo);
        deleteLedgerRows(db, billNo);
        const QString member = h.text(QStringLiteral("kh_sn"));
        reverseMoney(db, billNo, member, QStringLiteral("kh"), date);
        // A sales return brought goods in as new layers, so they are deleted rather than released.
        if (FifoCostingOn())
            DeleteFifoLayers(db, billNo);
        snapshot(db, warehouse, date);
        // Here the two header amounts are added, not subtracted as for a sale, and the plus sign
        // returns the points the return had taken.
        reverseMember(db, member, h.num(QStringLiteral("pos_sdjf")), h.num(QStringLiteral("th_yfje")),
                      h.num(QStringLiteral("pos_czk")) + h.num(QStringLiteral("pos_jfye")), +1);
    });
}

void CancelTransferAudit(Database &db, const QString &billNo)
{
    cancel(db, DB, billNo, [&](const Row &) {
        for (const Row &r : db.query(QStringLiteral("select id, g_sn, ck_sn, gl_sl, gl_je, gl_kdrq from jxc_goodslist "
                                                    "where gl_djh = ? order by id"),
                                     {billNo})) {
            const double qty = r.num(QStringLiteral("gl_sl"));
            const QString warehouse = r.text(QStringLiteral("ck_sn"));
            // Each row names its own warehouse and carries a signed quantity, so both ends are
            // undone by the same step. The goods total is left alone, as a transfer only moves
            // goods between warehouses.
            subtractFromStock(db, r.text(QStringLiteral("g_sn")), warehouse, qty, qty);
            RecostGoodsLedger(db, r.integer(QStringLiteral("id")), QStringLiteral("1"));
            // The value comes from gl_je here, while the other stock documents use gl_zje.
            subtractFromSnapshot(db, r.text(QStringLiteral("gl_kdrq")), warehouse, qty, r.num(QStringLiteral("gl_je")));
        }
        resetHeader(db, DB, billNo);
        deleteLedgerRows(db, billNo);
    });
}

void CancelStocktake(Database &db, const QString &billNo)
{
    cancel(db, PD, billNo, [&](const Row &h) {
        const QString warehouse = h.text(QStringLiteral("ck_sn"));
        for (const Row &r : db.query(QStringLiteral("select id, g_sn, gl_sl, gl_zje, gl_kdrq from jxc_goodslist "
                                                    "where gl_djh = ? order by id"),
                                     {billNo})) {
            const QString goods = r.text(QStringLiteral("g_sn"));
            // The difference the audit added to both quantities goes back; whatever moved
            // since (a sale later on the stocktake's day, an issue still owed) stays.
            const double qty = r.num(QStringLiteral("gl_sl"));
            // If 12 were counted against 10, the row holds 2. With 3 sold later that day the stock
            // is 9 and becomes 7, which is 10 less the 3 sold; setting it back to 10 would lose
            // the sale.
            subtractFromStock(db, goods, warehouse, qty, qty);
            addToGoods(db, goods, -qty);
            subtractFromSnapshot(db, r.text(QStringLiteral("gl_kdrq")), warehouse, qty, r.num(QStringLiteral("gl_zje")));
            RecostGoodsLedger(db, r.integer(QStringLiteral("id")), QStringLiteral("1"));
        }
        resetHeader(db, PD, billNo);
        // Follows the loop, which hands the id of each row to the re-costing while the row still
        // exists.
        deleteLedgerRows(db, billNo);
        deleteExpenses(db, billNo);
    });
}

void CancelSplitAudit(Database &db, const QString &billNo)
{
    cancel(db, CF, billNo, [&](const Row &) {
        // A split re-costs each row before its stock is corrected and renews the average of the
        // incoming goods only.
        reverseStockDocument(db, billNo, Order::RecostFirst, true, false);
        resetHeader(db, CF, billNo);
        deleteLedgerRows(db, billNo);
        deleteExpenses(db, billNo);
    });
}

void CancelBundleAudit(Database &db, const QString &billNo)
{
    cancel(db, KB, billNo, [&](const Row &) {
        // A bundle also re-costs first, but renews the average for its outgoing goods as well as
        // the incoming ones.
        reverseStockDocument(db, billNo, Order::RecostFirst, false, true);
        resetHeader(db, KB, billNo);
        deleteLedgerRows(db, billNo);
        deleteExpenses(db, billNo);
    });
}

void CancelLossAudit(Database &db, const QString &billNo)
{
    cancel(db, BS, billNo, [&](const Row &) {
        // A loss corrects stock and snapshot first and re-costs last, with no renewal of the
        // goods-wide average. A row of -2 puts 2 back.
        reverseStockDocument(db, billNo, Order::RecostLast, false, false);
        resetHeader(db, BS, billNo);
        deleteLedgerRows(db, billNo);
        deleteExpenses(db, billNo);
    });
}

void CancelOverflowAudit(Database &db, const QString &billNo)
{
    cancel(db, BY, billNo, [&](const Row &) {
        // The same steps as for a loss; the positive ledger quantities make the same subtraction
        // take the surplus goods out again.
        reverseStockDocument(db, billNo, Order::RecostLast, false, false);
        resetHeader(db, BY, billNo);
        deleteLedgerRows(db, billNo);
        deleteExpenses(db, billNo);
    });
}
