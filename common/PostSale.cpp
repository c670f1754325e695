// Posting of sales and customer returns, and their two preparations.
#include "common/PostSale.h"

#include "common/Accounts.h"
#include "common/CashJournal.h"
#include "common/MasterRecords.h"
#include "common/Fifo.h"
#include "common/FollowingReruns.h"
#include "common/Invoice.h"
#include "common/Ledger.h"
#include "common/MemberEffects.h"
#include "common/OperationLog.h"
#include "common/Session.h"
#include "common/SystemParams.h"
#include "common/TextUtil.h"
#include "database/Database.h"
#include "database/KeyText.h"
#include "database/Rounding.h"

#include <QDate>
#include <QHash>
#include <QSet>
#include <cmath>
#include <functional>

namespace {

QString today() { return QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")); }

// A header's column as a subquery of its read names it: the column of the header's alias, or its
// value bound (a subquery of a returning list that names the row being inserted keeps the
// embedded engine from its indexes). A length above 0 asks for the column's first characters (a
// date's day or month), compared with a key column through that column's index.
using HeaderColumn = std::function<QString(const QString &column, int length)>;

// What a posting reads with a header beyond its own columns, its date being `date` and its
// columns' prefix that of its date column: its date, whether its warehouse has a record, whether
// the month snapshot of its date lacks a row of some warehouse (or a warehouse its empty stock
// row), and whether its account or its customer has money rows dated after it. Only when the
// month lacks a row do the snapshot's inserts run, and only when money rows come after do the
// running balances walk on from its date. `in` names a header's column in a subquery (see
// HeaderColumn). The money rows after it are looked for as CashRowsAfter() looks for them.
QString headerFacts(const QString &date, const QString &dateColumn, const HeaderColumn &in)
{
    QString sql = date + QStringLiteral(" as doc_date, case when exists (select 1 from jxc_ckxx w where w.ck_sn = ");
    sql += in(QStringLiteral("ck_sn"), 0);
    sql += QStringLiteral(") then 1 else 0 end as warehouse_found, case when exists (select 1 from jxc_ckxx cw where "
                          "not exists (select 1 from jxc_kcjs j where j.js_rq = ");
    sql += in(dateColumn, 7);
    sql += QStringLiteral(" and j.ck_sn = cw.ck_sn) or not exists (select 1 from jxc_kcsp k where "
                          "k.g_sn = '00000000' and k.ck_sn = cw.ck_sn)) then 1 else 0 end as snapshot_missing, ");
    // In the order of their marks: the account, then the day.
    const QString account = in(dateColumn.left(3) + QStringLiteral("kmmc"), 0);
    sql += CashRowsAfter(account, in(dateColumn, 10));
    sql += QStringLiteral(" as cash_after, coalesce((select 1 from jxc_ysyfk_run a "
                          "where a.k_type = 'kh' and a.k_ghskh = ");
    sql += in(QStringLiteral("kh_sn"), 0);
    sql += QStringLiteral(" and a.k_rq > ");
    sql += in(dateColumn, 10);
    sql += QStringLiteral(" order by a.k_rq desc limit 1), 0) as account_after");
    return sql;
}

// The header's columns in its read's subqueries by its alias `h`.
HeaderColumn columnOf(const Database &db, const QString &h)
{
    return [&db, h](const QString &column, int length) {
        const QString c = h + QLatin1Char('.') + column;
        return length > 0 ? KeyText(db, QStringLiteral("substr(%1, 1, %2)").arg(c).arg(length)) : c;
    };
}

// Header and the three names, by outer joins: a salesperson or member that is gone
// leaves its name empty and the money and stock are posted all the same. A document
// whose warehouse or goods are gone cannot be posted: its ledger rows would be lost
// (the header tells whether its warehouse has a record, the refusals below look).
// `more` is more of the select list, after a comma.
Row readHeader(Database &db, const QString &billNo, const QString &header, const QString &dateColumn,
               const QString &kindName, const QString &more = {})
{
    const auto head =
        db.one(QStringLiteral("select h.*, ")
                   + headerFacts(QStringLiteral("h.") + dateColumn, dateColumn, columnOf(db, QStringLiteral("h")))
                   + (more.isEmpty() ? QString() : QStringLiteral(", ") + more)
                   + QStringLiteral(", coalesce(u.u_name, '') as staff_name, "
                                    "coalesce(m.hy_name, '') as member_name, c.ck_name as warehouse_name from ")
                   + header
                   + QStringLiteral(" h left join jxc_user u on u.u_sn = h.u_sn "
                                    "left join jxc_hyxx m on m.hy_sn = h.kh_sn "
                                    "left join jxc_ckxx c on c.ck_sn = h.ck_sn where h.gl_djh = ? order by h.id"),
               {billNo});
    if (!head)
        throw PostingRefused(kindName + billNo + QStringLiteral("不存在，不能审核！"));
    return *head;
}

// The lines are read once for their goods and their numbers, refused in the order of the
// separate checks: the warehouse, the goods, the header's numbers, the lines' numbers.
// A sale's lines may be read together with what the posting reads of them later
// (`linesRead`: the lines table's read with its select list's head and ? for the bill).
Rows refuseUnfitDocument(Database &db, const QString &kind, const QString &billNo, const Row &head,
                         const QString &lineTable, std::initializer_list<NumberField> headFields,
                         std::initializer_list<NumberField> lineFields,
                         const std::function<Rows(const QString &)> &linesRead = {})
{
    RefuseMissingWarehouse(kind, billNo, head.text(QStringLiteral("ck_sn")),
                           head.integer(QStringLiteral("warehouse_found")) != 0);
    const Rows lines = linesRead ? linesRead(LinesToCheckColumns(lineFields))
                                 : ReadLinesToCheck(db, billNo, lineTable, QStringLiteral("gl_djh"), lineFields);
    RefuseMissingGoods(kind, billNo, lines);
    RefuseUnfitValues(kind, billNo, head, headFields);
    RefuseUnfitLines(kind, billNo, lines, lineFields);
    return lines;
}

// The numbers of a sale's lines that its posting checks.
const std::initializer_list<NumberField> saleLineFields = {
    {"ls_dj", "单价"},      {"ls_sl", "数量"},        {"ls_je", "金额"},    {"ls_zje", "价税合计"},
    {"ls_tax", "税率"},     {"ls_taxdj", "含税单价"}, {"ls_taxje", "税额"}, {"ls_cbj", "成本价"},
    {"ls_zcb", "成本金额"}, {"ls_cksl", "出库数量"},  {"ls_lsj", "零售价"}, {"ls_dzl", "折扣率"}};

Rows refuseUnfitSale(Database &db, const QString &billNo, const Row &head,
                     const std::function<Rows(const QString &)> &linesRead)
{
    return refuseUnfitDocument(db, QStringLiteral("销售单"), billNo, head, QStringLiteral("jxc_lsxssp"),
                               {{"ls_yfje", "应收金额"},
                                {"ls_sfje", "实收金额"},
                                {"ls_fpje", "开票金额"},
                                {"pos_czk", "储值卡金额"},
                                {"pos_jfye", "返现金额"},
                                {"pos_sdjf", "积分"}},
                               saleLineFields, linesRead);
}

// Without cost synchronisation or first-in-first-out costing nothing of a posting changes the
// lines before their ledger rows but their id2 and ls_qxsl: the refusals' read serves those
// rows too, with their goods' last running values (nothing writes the goods, stock or ledger
// meanwhile).
bool saleLinesStay() { return !IsTrue(SyncCostOnAudit) && !FifoCostingOn(); }

void refuseUnfitSalesReturn(Database &db, const QString &billNo, const Row &head)
{
    refuseUnfitDocument(db, QStringLiteral("顾客退货单"), billNo, head, QStringLiteral("jxc_xsthsp"),
                        {{"th_yfje", "应退金额"},
                         {"th_sfje", "实退金额"},
                         {"th_fpje", "开票金额"},
                         {"pos_czk", "储值卡金额"},
                         {"pos_jfye", "返现金额"},
                         {"pos_sdjf", "积分"}},
                        {{"th_dj", "单价"},
                         {"th_sl", "数量"},
                         {"th_je", "金额"},
                         {"th_zje", "价税合计"},
                         {"th_tax", "税率"},
                         {"th_taxdj", "含税单价"},
                         {"th_taxje", "税额"},
                         {"th_cbj", "成本价"},
                         {"th_zcb", "成本金额"},
                         {"th_lsj", "零售价"},
                         {"th_dzl", "折扣率"}});
}

// The first goods record of a code (codes are unique in practice; the first one counts).
const QString goodsOfLine = QStringLiteral("(select min(g2.id) from jxc_goods g2 where g2.g_sn = l.g_sn)");

void postMoney(Database &db, const Row &h, const QString &billNo, bool isReturn)
{
    const QString p = isReturn ? QStringLiteral("th_") : QStringLiteral("ls_");
    const QString date = h.text(QStringLiteral("doc_date")).left(10);
    const QString member = h.text(QStringLiteral("kh_sn"));
    const QString account = h.text(p + QStringLiteral("kmmc"));
    const double paid = h.num(p + QStringLiteral("sfje"));
    const double owed = h.num(p + QStringLiteral("yfje"));
    const bool settleByPaid = h.text(p + QStringLiteral("jsfs")) == QLatin1String("0");
    // A sale settled by the amount paid owes nothing beyond it; a return books its due.
    const double due = !isReturn && settleByPaid ? paid : owed;

    // The cash or bank account takes only what moved through money: the stored-value part
    // (pos_czk, negative on a refund onto the card) moves the card balance alone. The row is
    // written even when nothing is left, so that the cancel finds the account it touched.
    CashJournalRow cash;
    cash.date = date;
    cash.billNo = billNo;
    cash.kind = isReturn ? QStringLiteral("顾客退货") : QStringLiteral("商品销售");
    cash.amount = R(paid - h.num(QStringLiteral("pos_czk")), ColumnScale);
    cash.handler = h.text(QStringLiteral("staff_name"));
    cash.partnerName = h.text(QStringLiteral("member_name"));
    cash.partnerSn = member;
    cash.warehouse = h.text(QStringLiteral("warehouse_name"));
    cash.account = account;
    cash.note = h.text(p + QStringLiteral("note"));
    cash.operatorName = CurAdminName;
    // A row that nothing comes after takes its balance as it is written (the header read tells);
    // the walk from its date, which would find it alone, is left out.
    if (!date.isEmpty() && !account.isEmpty() && h.integer(QStringLiteral("cash_after")) == 0) {
        AppendLastCashJournalRow(db, cash);
    } else {
        AppendCashJournalRow(db, cash);
        RecalcAccountBalances(db, account, date);
    }

    AccountRow row;
    row.partnerSn = member;
    row.type = QStringLiteral("kh");
    row.date = date;
    row.billNo = billNo;
    row.kindCode = isReturn ? QStringLiteral("XT") : QStringLiteral("XS");
    row.kindText = isReturn ? QStringLiteral("顾客退货单") : QStringLiteral("商品销售单");
    row.due = due;
    row.paid = paid;
    row.payWay = account;
    row.note = cash.note;
    row.handlerSn = h.text(QStringLiteral("u_sn"));
    row.operatorName = CurAdminName;
    if (!date.isEmpty() && !member.isEmpty() && h.integer(QStringLiteral("account_after")) == 0) {
        AppendLastAccountRow(db, row);
    } else {
        AppendAccountRow(db, row);
        RecalcBalances(db, member, QStringLiteral("kh"), date);
    }

    if (IsTrue(InvoicesOn)) {
        InvoiceRow inv;
        inv.partnerSn = member;
        inv.type = QStringLiteral("kh");
        inv.date = date;
        inv.billNo = billNo;
        inv.kindCode = row.kindCode;
        inv.kindText = row.kindText;
        inv.due = due;
        inv.paid = paid;
        inv.invoiced = h.num(p + QStringLiteral("fpje"));
        inv.invoiceNo = h.text(p + QStringLiteral("fpno"));
        inv.note = cash.note;
        inv.handlerSn = row.handlerSn;
        inv.operatorName = CurAdminName;
        AddInvoiceRow(db, inv);
        RecalcInvoiceBalances(db, member, QStringLiteral("kh"), date);
    }
}

// The header `h` read with headerFacts tells whether the month's rows are all there: nothing of
// a posting adds a warehouse or takes a snapshot row or an empty stock row away.
void snapshot(Database &db, const QString &warehouse, const QString &date, const Row &h)
{
    const QString month = date.left(7);
    if (h.integer(QStringLiteral("snapshot_missing")) != 0)
        InitStockSnapshot(db, month);
    UpdateStockSnapshot(db, warehouse, month);
}

void addTotalSpend(Database &db, const QString &member, double amount)
{
    db.queue(QStringLiteral("update jxc_hyxx set hy_zje = R(coalesce(hy_zje, 0) + ?, ?) where hy_sn = ?"),
             {amount, LedgerTotalDecimals(), member});
}

// The lines of a sale or return with the goods data the ledger copies, in line order.
// `more` is more of the select list, after a comma.
Rows saleLines(Database &db, const QString &table, const QString &billNo, const QString &more = {})
{
    return db.query(QStringLiteral("select l.*, g.g_name, g.g_jm, g.dw_name, g.gg_name, g.color_name, "
                                   "coalesce(g.g_pjjj, 0) as goods_average")
                        + (more.isEmpty() ? QString() : QStringLiteral(", ") + more) + QStringLiteral(" from ") + table
                        + QStringLiteral(" l join jxc_goods g on g.id = ") + goodsOfLine
                        + QStringLiteral(" where l.gl_djh = ? order by l.id"),
                    {billNo});
}

// The same lines read at once for the refusals (the head of the select list) and for the ledger
// rows, with the last running values of their goods in the warehouse and the points base of the
// lines: a line whose goods is gone is refused, so the outer join gives the rows saleLines gives.
Ahead saleLinesChecked(Database &db, const QString &billNo, const QString &warehouse)
{
    return db.queryAhead(QStringLiteral("select ") + LinesToCheckColumns(saleLineFields)
                             + QStringLiteral(", l.*, g.g_name, g.g_jm, g.dw_name, g.gg_name, g.color_name, "
                                              "coalesce(g.g_pjjj, 0) as goods_average, ")
                             + SalePointsBaseColumns() + LastRunningSql().columns
                             + QStringLiteral(" from jxc_lsxssp l left join jxc_goods g on g.id = ") + goodsOfLine
                             + LastRunningSql().join + QStringLiteral(" where l.gl_djh = ? order by l.id"),
                         {warehouse, warehouse, billNo});
}

// The ledger entry of a sale or return line under the line prefix ("ls" / "th"), with
// amounts and quantity carrying `sign`; names come from the header read by readHeader.
LedgerEntry lineEntry(const Row &l, const QString &prefix, double sign, const Row &h)
{
    const auto col = [&](const char *name) { return l.num(prefix + QLatin1Char('_') + QLatin1String(name)); };
    LedgerEntry e;
    e.goodsSn = l.text(QStringLiteral("g_sn"));
    e.setGoodsNames(l);
    e.average = l.num(QStringLiteral("goods_average"));
    e.price = col("dj");
    e.qty = sign * R(col("sl"), LedgerQtyDecimals());
    e.sourceQty = col("sl");
    e.grossAmount = sign * col("zje");
    e.amount = sign * col("je");
    e.discount = col("dzl");
    e.taxRate = col("tax");
    e.taxPrice = col("taxdj");
    e.tax = sign * col("taxje");
    e.cost = col("cbj");
    e.totalCost = sign * col("zcb");
    e.lineNote = l.text(prefix + QStringLiteral("_bz"));
    e.operatorName = l.text(QStringLiteral("a_name"));
    e.handler = h.text(QStringLiteral("staff_name"));
    e.warehouseSn = h.text(QStringLiteral("ck_sn"));
    e.warehouseName = h.text(QStringLiteral("warehouse_name"));
    e.partnerSn = h.text(QStringLiteral("kh_sn"));
    e.partnerName = h.text(QStringLiteral("member_name"));
    e.checker = CurAdminName;
    e.checkDate = today();
    return e;
}

} // namespace

std::pair<QString, Params> SaleHeaderReturning(const std::function<QVariant(const QString &column)> &value)
{
    // The subqueries take the values written as bound values: naming the row being inserted
    // would keep the embedded engine from their indexes. The names as readHeader's outer joins
    // give them, a code being its record's.
    Params params;
    const HeaderColumn bound = [&](const QString &column, int length) {
        const QVariant v = value(column);
        params << (length > 0 && !v.isNull() ? QVariant(v.toString().left(length)) : v);
        return QStringLiteral("?");
    };
    QString sql = QStringLiteral("*, ")
                  + headerFacts(QStringLiteral("jxc_lsxsd.ls_xsrq"), QStringLiteral("ls_xsrq"), bound)
                  + QStringLiteral(", ");
    sql += SaleMemberColumns([&] { return bound(QStringLiteral("kh_sn"), 0); });
    sql += QStringLiteral(", coalesce((select u.u_name from jxc_user u where u.u_sn = ");
    sql += bound(QStringLiteral("u_sn"), 0);
    sql += QStringLiteral(" order by u.id limit 1), '') as staff_name, coalesce((select m.hy_name from jxc_hyxx m "
                          "where m.hy_sn = ");
    sql += bound(QStringLiteral("kh_sn"), 0);
    sql += QStringLiteral(" order by m.id limit 1), '') as member_name, (select c.ck_name from jxc_ckxx c where "
                          "c.ck_sn = ");
    sql += bound(QStringLiteral("ck_sn"), 0);
    sql += QStringLiteral(" order by c.id limit 1) as warehouse_name");
    return {sql, params};
}

std::optional<Ahead> SaleLinesAhead(Database &db, const QString &billNo, const QString &warehouse)
{
    if (!saleLinesStay())
        return std::nullopt;
    return saleLinesChecked(db, billNo, warehouse);
}

void PostSale(Database &db, const QString &billNo) { PostSale(db, billNo, QString()); }

void PostSale(Database &db, const QString &billNo, const QString &ledgerMark)
{
    PostSale(db, billNo, ledgerMark, WrittenSale{});
}

void PostSale(Database &db, const QString &billNo, const QString &ledgerMark, const WrittenSale &caller)
{
    // A sale written by the caller just now is posted inside the caller's transaction, which a
    // failure rolls back whole: a savepoint of its own would cost two statements and change nothing.
    std::optional<Transaction> tx;
    if (!caller.header || !db.inTransaction())
        tx.emplace(db);
    const Row h = caller.header ? caller.header->rows().at(0)
                                : readHeader(db, billNo, QStringLiteral("jxc_lsxsd"), QStringLiteral("ls_xsrq"),
                                             QStringLiteral("销售单"),
                                             SaleMemberColumns([] { return QStringLiteral("h.kh_sn"); }));
    const QString date = h.text(QStringLiteral("doc_date")).left(10);
    const QString warehouse = h.text(QStringLiteral("ck_sn"));
    const QString member = h.text(QStringLiteral("kh_sn"));
    const int td = LedgerTotalDecimals();
    const bool linesStay = saleLinesStay();
    FollowingReruns follow(db);
    Rows checked =
        refuseUnfitSale(db, billNo, h,
                        linesStay ? std::function<Rows(const QString &)>([&](const QString &) {
                            return caller.lines ? caller.lines->rows() : saleLinesChecked(db, billNo, warehouse).rows();
                        })
                                  : std::function<Rows(const QString &)>());
    HoldStockSnapshot(db, warehouse, date.left(7));

    if (caller.handlerCountedAlso == 0)
        IncUserSaleCount(db, h.text(QStringLiteral("u_sn")));
    else // the counts of IncUserSaleCount in one statement
        db.queue(QStringLiteral("update jxc_user set u_xspl = coalesce(u_xspl, 0) + ? where u_sn = ?"),
                 {1 + caller.handlerCountedAlso, h.text(QStringLiteral("u_sn"))});
    postMoney(db, h, billNo, false);

    if (IsTrue(SyncCostOnAudit)) {
        for (const Row &g : db.query(
                 QStringLiteral("select distinct g_sn from jxc_lsxssp where gl_djh = ? order by g_sn"), {billNo})) {
            const QString goods = g.text(0);
            const double cost = GetCostPriceAt(db, goods, warehouse, date);
            db.exec(
                QStringLiteral("update jxc_lsxssp set ls_cbj = ?, ls_cbj2 = ?, ls_zcb = R(coalesce(ls_sl, 0) * ?, ?) "
                               "where gl_djh = ? and g_sn = ?"),
                {cost, cost, cost, td, billNo, goods});
        }
    }
    // Lines that carry these already (the till writes them as it saves the sale) are not
    // written again.
    const auto linesMarked = [&] {
        for (const Row &l : checked)
            if (l.isNull(QStringLiteral("id2")) || l.integer(QStringLiteral("id2")) != l.integer(QStringLiteral("id"))
                || l.isNull(QStringLiteral("ls_qxsl")) || l.num(QStringLiteral("ls_qxsl")) != 0)
                return false;
        return true;
    };
    if (!linesStay || !linesMarked())
        db.queue(QStringLiteral("update jxc_lsxssp set id2 = id, ls_qxsl = 0 where gl_djh = ?"), {billNo});

    if (FifoCostingOn()) {
        DeleteFifoAllocations(db, billNo);
        for (const Row &l :
             db.query(QStringLiteral("select id2, g_sn, ls_sl from jxc_lsxssp where gl_djh = ? order by id"), {billNo}))
            AllocateFifoOut(db, billNo, l.text(QStringLiteral("g_sn")), warehouse, date,
                            l.integer(QStringLiteral("id2")), QStringLiteral("xs"),
                            R(l.num(QStringLiteral("ls_sl")), LedgerQtyDecimals()));
    }
    // One "xs" row per line, in line order; the round-off carried by the discount goods is
    // profit or loss as a whole. A row that is the last of its goods gets its running values
    // at insert, so that its re-run below writes nothing.
    Rows lines;
    if (linesStay) {
        for (Row &l : checked) {
            l.set(QStringLiteral("id2"), l.value(QStringLiteral("id")));
            l.set(QStringLiteral("ls_qxsl"), 0);
        }
        lines = std::move(checked);
        KeepLastRunning(db, lines, warehouse);
    } else {
        lines = saleLines(db, QStringLiteral("jxc_lsxssp"), billNo, SalePointsBaseColumns());
        ReadLastRunning(db, QStringLiteral("jxc_lsxssp"), QStringLiteral("gl_djh"), billNo, warehouse);
    }
    // The rows the stock step moves, as they were written: each with its line's issued quantity.
    struct Written {
        qint64 id;
        QString goods;
        double qty, cost, issued;
    };
    QVector<Written> written;
    const int qd = LedgerQtyDecimals();
    // A goods on one line only gives its row's id to nothing but the stock step, which finds
    // the row without it when the row is written at its end; the discount goods' rows to nothing.
    QHash<QString, int> linesOfGoods;
    for (const Row &l : lines)
        ++linesOfGoods[l.text(QStringLiteral("g_sn")).toCaseFolded()];
    for (const Row &l : lines) {
        LedgerEntry e = lineEntry(l, QStringLiteral("ls"), 1, h);
        e.flag = QStringLiteral("xs");
        e.billNo = billNo;
        e.date = h.text(QStringLiteral("ls_xsrq"));
        e.goodsName += l.text(QStringLiteral("t_zp"));
        e.profit = e.goodsSn == DiscountGoodsSn ? e.amount : R(e.amount - e.totalCost, td);
        e.stockValue = e.amount;
        e.retailPrice = l.num(QStringLiteral("ls_lsj"));
        e.note = h.text(QStringLiteral("ls_note"));
        e.lineId = l.integer(QStringLiteral("id2"));
        e.linkedBillNo = h.text(QStringLiteral("gl_djh2"));
        e.writtenOff = l.num(QStringLiteral("ls_qxsl"));
        e.mark = ledgerMark;
        const qint64 id = AddLedgerEntry(db, e,
                                         e.goodsSn == DiscountGoodsSn                        ? LedgerIdUse::Unread
                                         : linesOfGoods.value(e.goodsSn.toCaseFolded()) == 1 ? LedgerIdUse::StockStep
                                                                                             : LedgerIdUse::Read);
        // The discount goods moves no stock. Its quantity and cost as the row stores them.
        if (e.goodsSn != DiscountGoodsSn)
            written.append({id, e.goodsSn, R(e.qty, qd), e.cost, R(l.num(QStringLiteral("ls_cksl")), qd)});
    }

    // Stock: the book quantity falls by all that was sold, the physical one (and g_kc)
    // only by what has already been issued; a separate goods issue moves the rest. The rows
    // whose stock row's update is all they need go in one statement, their goods in another.
    QVector<StockMove> moves;
    for (const Written &w : written)
        moves.append({w.id, w.goods, -w.issued, -w.qty, w.cost, w.qty});
    const QVector<bool> made = MoveStockOfLastRows(db, warehouse, moves);
    QStringList together;
    QVector<double> issuedOf;
    for (qsizetype i = 0; i < written.size(); ++i)
        if (made.at(i)) {
            together << written.at(i).goods;
            issuedOf << written.at(i).issued;
        }
    constexpr int perStatement = 200;
    for (qsizetype from = 0; from < together.size(); from += perStatement) {
        const QStringList goods = together.mid(from, perStatement);
        Params params;
        QString sql = QStringLiteral("update jxc_goods set g_kc = ")
                      + CaseOfGoods(
                          QStringLiteral("g_sn"), goods, QStringLiteral("R(coalesce(g_kc, 0) - ?, ?)"),
                          [&](int i) {
                              return Params{issuedOf.at(from + i), qd};
                          },
                          QStringLiteral("g_kc"), params)
                      + QStringLiteral(", g_xspl = coalesce(g_xspl, 0) + 1 where g_sn in (");
        for (int i = 0; i < goods.size(); ++i) {
            sql += i ? QStringLiteral(", ?") : QStringLiteral("?");
            params << goods.at(i);
        }
        // Nothing reads its count: on a server it goes with the next statement.
        db.queue(sql + QLatin1Char(')'), params);
    }
    for (qsizetype i = 0; i < written.size(); ++i) {
        if (made.at(i))
            continue;
        const Written &w = written.at(i);
        AddToStockRow(db, w.goods, warehouse, -w.issued, -w.qty, w.cost, w.qty);
        // Nothing reads its count: on a server it goes with the next statement.
        db.queue(QStringLiteral("update jxc_goods set g_kc = R(coalesce(g_kc, 0) - ?, ?), "
                                "g_xspl = coalesce(g_xspl, 0) + 1 where g_sn = ?"),
                 {w.issued, qint64(qd), w.goods});
        RecostGoodsLedger(db, w.id, QStringLiteral("0"));
    }

    WriteLog(db, QStringLiteral("审核销售单") + billNo + QStringLiteral("，共") + QString::number(written.size())
                     + QStringLiteral("种商品"));
    snapshot(db, warehouse, date, h);

    const double due = h.text(QStringLiteral("ls_jsfs")) == QLatin1String("0") ? h.num(QStringLiteral("ls_sfje"))
                                                                               : h.num(QStringLiteral("ls_yfje"));
    // The member's figures and total spend in one update, read with the header and the lines.
    const std::optional<SalePoints> earned = ApplySaleMemberEffects(db, billNo, member, h, lines, due);
    if (!earned)
        addTotalSpend(db, member, due);
    // The header's profit is that of its lines at the cost they now carry (under
    // first-in-first-out costing the layers gave them their cost only above), with the points.
    const QString profit = QStringLiteral(
        "update jxc_lsxsd set ls_lr = (select R(coalesce(sum(coalesce(ls_je, 0) - coalesce(ls_zcb, 0)), 0), ?) "
        "from jxc_lsxssp where gl_djh = ?)");
    if (earned)
        db.queue(profit + QStringLiteral(", pos_sdjf = ?, pos_jfye = ? where gl_djh = ?"),
                 {td, billNo, earned->points, earned->credit, billNo});
    else
        db.queue(profit + QStringLiteral(" where gl_djh = ?"), {td, billNo, billNo});
    if (tx)
        tx->commit();
}

void PostSalesReturn(Database &db, const QString &billNo)
{
    Transaction tx(db);
    const Row h =
        readHeader(db, billNo, QStringLiteral("jxc_xsthd"), QStringLiteral("th_xsrq"), QStringLiteral("顾客退货单"));
    refuseUnfitSalesReturn(db, billNo, h);
    const QString date = h.text(QStringLiteral("doc_date")).left(10);
    const QString warehouse = h.text(QStringLiteral("ck_sn"));
    const QString member = h.text(QStringLiteral("kh_sn"));
    const int td = LedgerTotalDecimals();
    HoldStockSnapshot(db, warehouse, date.left(7));

    IncUserSaleCount(db, h.text(QStringLiteral("u_sn")));
    postMoney(db, h, billNo, true);

    const bool fifo = FifoCostingOn();
    if (fifo) {
        db.exec(QStringLiteral("update jxc_xsthsp set id2 = id where gl_djh = ? and coalesce(gl_djh2, '') = ''"),
                {billNo});
        DeleteFifoAllocations(db, billNo);
        for (const Row &l :
             db.query(QStringLiteral("select g_sn from jxc_xsthsp where gl_djh = ? and coalesce(gl_djh2, '') = '' "
                                     "order by id"),
                      {billNo}))
            SetSalesReturnCost(db, billNo, l.text(0), warehouse, date);
    }
    // As for a sale: the profit of the lines at the cost they carry after the costing above.
    db.exec(QStringLiteral(
                "update jxc_xsthd set th_lr = (select R(coalesce(sum(coalesce(th_zcb, 0) - coalesce(th_je, 0)), 0), ?) "
                "from jxc_xsthsp where gl_djh = ?) where gl_djh = ?"),
            {td, billNo, billNo});

    for (const Row &l : saleLines(db, QStringLiteral("jxc_xsthsp"), billNo)) {
        LedgerEntry e = lineEntry(l, QStringLiteral("th"), -1, h);
        e.flag = QStringLiteral("xt");
        e.billNo = billNo;
        e.date = h.text(QStringLiteral("th_xsrq"));
        e.profit = R(-e.totalCost + e.amount, td); // cost back minus money back, both stored negative
        e.note = h.text(QStringLiteral("th_note"));
        AddLedgerEntry(db, e);
    }

    // A return puts the whole returned quantity back into physical and book stock.
    const int qd = LedgerQtyDecimals();
    const Rows rows =
        db.query(QStringLiteral("select id, g_sn, gl_sl, gl_cbj from jxc_goodslist where gl_djh = ? and gl_flag = 'xt' "
                                "order by id"),
                 {billNo});
    for (const Row &r : rows) {
        const QString goods = r.text(QStringLiteral("g_sn"));
        const double qty = r.num(QStringLiteral("gl_sl")); // negative
        AddToStockRow(db, goods, warehouse, -qty, -qty, r.num(QStringLiteral("gl_cbj")), qty);
        db.exec(
            QStringLiteral("update jxc_goods set g_kc = R(coalesce(g_kc, 0) - ?, ?), g_xspl = coalesce(g_xspl, 0) + 1 "
                           "where g_sn = ?"),
            {qty, qd, goods});
        RecostGoodsLedger(db, r.integer(QStringLiteral("id")), QStringLiteral("0"));
    }
    WriteLog(db, QStringLiteral("审核顾客退货单") + billNo + QStringLiteral("，共") + QString::number(rows.size())
                     + QStringLiteral("种商品"));

    if (fifo) {
        DeleteFifoLayers(db, billNo);
        for (const Row &l :
             db.query(QStringLiteral("select g_sn, th_cbj, th_sl, th_zcb, id2 from jxc_xsthsp where gl_djh = ? "
                                     "order by id"),
                      {billNo})) {
            FifoLayer layer;
            layer.flag = QStringLiteral("xt");
            layer.billNo = billNo;
            layer.date = date;
            layer.goodsSn = l.text(QStringLiteral("g_sn"));
            layer.warehouseSn = warehouse;
            layer.price = l.num(QStringLiteral("th_cbj"));
            layer.qty = R(l.num(QStringLiteral("th_sl")), LedgerQtyDecimals());
            layer.amount = l.num(QStringLiteral("th_zcb"));
            layer.lineId = l.integer(QStringLiteral("id2"));
            AddFifoLayer(db, layer);
        }
    }
    snapshot(db, warehouse, date, h);
    addTotalSpend(db, member, h.num(QStringLiteral("th_yfje")));
    ApplyReturnMemberEffects(db, billNo);
    tx.commit();
}

void PostSaleWriteOff(Database &db, const QString &billNo)
{
    Transaction tx(db);
    const Row h =
        readHeader(db, billNo, QStringLiteral("jxc_xsthd"), QStringLiteral("th_xsrq"), QStringLiteral("顾客退货单"));
    refuseUnfitSalesReturn(db, billNo, h);
    const QString date = h.text(QStringLiteral("doc_date")).left(10);
    const QString warehouse = h.text(QStringLiteral("ck_sn"));
    const QString member = h.text(QStringLiteral("kh_sn"));
    const int td = LedgerTotalDecimals();
    postMoney(db, h, billNo, true);
    for (const Row &l : saleLines(db, QStringLiteral("jxc_xsthsp"), billNo)) {
        LedgerEntry e = lineEntry(l, QStringLiteral("th"), -1, h);
        e.flag = QStringLiteral("xt");
        e.billNo = billNo;
        e.date = h.text(QStringLiteral("th_xsrq"));
        e.profit = R(-e.totalCost + e.amount, td);
        e.note = h.text(QStringLiteral("th_note"));
        e.lineId = l.integer(QStringLiteral("id2"));
        AddLedgerEntry(db, e);
    }
    const Rows rows = db.query(QStringLiteral("select id, g_sn, gl_sl, gl_cbj from jxc_goodslist where gl_djh = ? "
                                              "and gl_flag = 'xt' and g_sn <> ? order by id"),
                               {billNo, DiscountGoodsSn});
    for (const Row &r : rows) {
        const double qty = r.num(QStringLiteral("gl_sl")); // negative
        AddToStockRow(db, r.text(QStringLiteral("g_sn")), warehouse, 0, -qty, r.num(QStringLiteral("gl_cbj")), qty);
        RecostGoodsLedger(db, r.integer(QStringLiteral("id")), QStringLiteral("0"));
    }
    snapshot(db, warehouse, date, h);
    // What cancelling the return gives back (walk-in and unnamed members keep no total).
    if (!member.isEmpty() && member != QLatin1String("100001"))
        addTotalSpend(db, member, h.num(QStringLiteral("th_yfje")));
    tx.commit();
}

// ---------------------------------------------------------------- preparations

void SpreadSaleDiscount(Database &db, const QString &billNo, double settled, double due)
{
    if (std::abs(settled - due) < 0.000001)
        return;
    Transaction tx(db);
    const int ad = AmountDecimals;
    if (DifferenceBalanceMode == QLatin1String("1")) {
        const double d = R(settled - due, ad);
        const int changed =
            db.exec(QStringLiteral("update jxc_lsxssp set ls_zje = ?, ls_je = ? where gl_djh = ? and g_sn = ?"),
                    {d, d, billNo, DiscountGoodsSn});
        if (changed == 0) {
            const QString supplier = GetDefaultSupplierSn(db);
            db.insert(QStringLiteral("jxc_lsxssp"), {{QStringLiteral("gl_djh"), billNo},
                                                     {QStringLiteral("g_sn"), DiscountGoodsSn},
                                                     {QStringLiteral("ls_zje"), d},
                                                     {QStringLiteral("ls_je"), d},
                                                     {QStringLiteral("ls_dj"), 0},
                                                     {QStringLiteral("ls_sl"), 0},
                                                     {QStringLiteral("ls_dzl"), 1},
                                                     {QStringLiteral("ls_zhje"), 0},
                                                     {QStringLiteral("t_zp"), QString()},
                                                     {QStringLiteral("ghs_sn"), supplier},
                                                     {QStringLiteral("a_name"), CurAdminName},
                                                     {QStringLiteral("ls_tax"), 0},
                                                     {QStringLiteral("ls_taxdj"), 0},
                                                     {QStringLiteral("ls_taxje"), 0},
                                                     {QStringLiteral("ls_cksl"), 0},
                                                     {QStringLiteral("ls_lsj"), 0},
                                                     {QStringLiteral("ls_cbj"), 0},
                                                     {QStringLiteral("ls_zcb"), 0},
                                                     {QStringLiteral("ls_cbj2"), 0}});
        }
        tx.commit();
        return;
    }
    if (DifferenceBalanceMode != QLatin1String("0")) {
        tx.commit();
        return;
    }
    static const QString sold = QStringLiteral("gl_djh = ? and coalesce(t_zp, '') = '' and ls_sl > 0");
    const int n =
        static_cast<int>(db.number(QStringLiteral("select count(*) from jxc_lsxssp where ") + sold, {billNo}));
    if (n == 0) {
        tx.commit();
        return;
    }
    double total = due;
    const auto lineTotal = [&] {
        return db.number(
            QStringLiteral("select coalesce(sum(coalesce(ls_zje, 0)), 0) from jxc_lsxssp where gl_djh = ?"), {billNo});
    };
    // Prices follow the lowered line amounts (a discount rate of 0 reads as none).
    const auto reprice = [&](const QString &which, const Params &params) {
        db.exec(QStringLiteral("update jxc_lsxssp set ls_taxdj = R(1.0 * ls_zje / (case when coalesce(ls_dzl, 0) = 0 "
                               "then 1 else ls_dzl end "
                               "* ls_sl), ?) where ")
                    + which,
                Params{ad} + params);
        db.exec(
            QStringLiteral("update jxc_lsxssp set ls_dj = R(ls_taxdj / (1 + coalesce(ls_tax, 0) / 100.0), ?) where ")
                + which,
            Params{ad} + params);
        db.exec(
            QStringLiteral("update jxc_lsxssp set ls_je = R(ls_dj * ls_sl, ?), ls_taxje = R(ls_zje - ls_dj * ls_sl, ?) "
                           "where gl_djh = ? and ls_sl > 0"),
            {ad, ad, billNo});
    };
    if (settled == 0) {
        db.exec(
            QStringLiteral(
                "update jxc_lsxssp set ls_zje = 0, ls_je = 0, ls_dj = 0, ls_taxdj = 0, ls_taxje = 0 where gl_djh = ?"),
            {billNo});
        total = 0;
    } else {
        const double unit = std::pow(10.0, -ad);
        double r = due - settled;
        while (r > 0.001) {
            const double step = R(r / n, ad);
            const int lowered = step > 0
                                    ? db.exec(QStringLiteral("update jxc_lsxssp set ls_zje = R(ls_zje - ?, ?) where ")
                                                  + sold + QStringLiteral(" and ls_zje >= ?"),
                                              {step, ad, billNo, step})
                                    : 0;
            if (lowered > 0) {
                reprice(sold, {billNo});
            } else {
                // The step rounds to nothing or no line can take it: the rest goes off one
                // unit of the last decimal at a time from the largest sold line, so the
                // loop ends with the lines at the settled amount.
                const auto line = db.one(QStringLiteral("select id from jxc_lsxssp where ") + sold
                                             + QStringLiteral(" and ls_zje >= ? order by ls_zje desc, id limit 1"),
                                         {billNo, unit});
                if (!line)
                    break;
                db.exec(QStringLiteral("update jxc_lsxssp set ls_zje = R(ls_zje - ?, ?) where id = ?"),
                        {unit, ad, line->value(0)});
                reprice(QStringLiteral("id = ?"), {line->value(0)});
            }
            total = lineTotal();
            r = total - settled;
        }
    }
    db.exec(QStringLiteral("update jxc_lsxsd set ls_yfje = ?, ls_sfje = ? where gl_djh = ?"), {total, total, billNo});
    tx.commit();
}

void SetSalesReturnCost(Database &db, const QString &billNo, const QString &goodsSn, const QString &warehouseSn,
                        const QString &date)
{
    const QString day = date.left(10);
    QVariant cost = db.scalar(QStringLiteral("select s.jh_dj from jxc_jhsp s join jxc_jhd h on h.j_sn = s.j_sn "
                                             "where s.g_sn = ? and h.j_status = 1 and substr(h.j_jhrq, 1, 10) <= ? "
                                             "order by s.id desc limit 1"),
                              {goodsSn, day});
    if (cost.isNull())
        cost = db.scalar(QStringLiteral("select s.jh_dj from jxc_jhsp s join jxc_jhd h on h.j_sn = s.j_sn "
                                        "where s.g_sn = ? and h.j_status = 1 and substr(h.j_jhrq, 1, 10) > ? "
                                        "order by s.id limit 1"),
                         {goodsSn, day});
    if (cost.isNull())
        cost = db.scalar(QStringLiteral("select kc_cbj from jxc_kcsp where g_sn = ? and ck_sn = ? order by id limit 1"),
                         {goodsSn, warehouseSn});
    if (cost.isNull())
        cost = db.scalar(QStringLiteral("select g_pjjj from jxc_goods where g_sn = ? order by id limit 1"), {goodsSn});
    const double c = cost.toDouble();
    db.exec(
        QStringLiteral(
            "update jxc_xsthsp set th_cbj = ?, th_zcb = R(coalesce(th_sl, 0) * ?, ?) where gl_djh = ? and g_sn = ?"),
        {c, c, LedgerTotalDecimals(), billNo, goodsSn});
}
