// Posting of purchase receipts and returns; balancing a receipt to the amount paid.
#include "common/PostPurchase.h"

#include "common/Accounts.h"
#include "common/CashJournal.h"
#include "common/DocumentKind.h"
#include "common/Fifo.h"
#include "common/FollowingReruns.h"
#include "common/Invoice.h"
#include "common/Ledger.h"
#include "common/OperationLog.h"
#include "common/PostingRefused.h"
#include "common/Session.h"
#include "common/SystemParams.h"
#include "common/TextUtil.h"
#include "database/Database.h"
#include "database/KeyText.h"
#include "database/Rounding.h"

#include <QDate>
#include <cmath>
#include <functional>

namespace {

QString today() { return QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")); }

// A ledger row just written, with what the stock step needs of its line.
struct Posted {
    qint64 id;
    QString goods;
    double qty;      // gl_sl
    double price;    // gl_dj
    double amount;   // gl_zje
    double received; // jh_rksl (receipts only)
    qint64 lineId;   // id2
};

// Goods data copied into the ledger row; the first goods record of the code.
const char *const goodsColumns = "g.g_name, g.g_jm, g.dw_name, g.gg_name, g.color_name, g.g_pjjj";

// The ledger entry of a receipt or return line: goods data from the joined goods record,
// the line's prices and taxes under the line-table prefix ("jh" / "th"), the names from
// the document's cash row. Amounts and quantities carry the sign of `sign`.
LedgerEntry lineEntry(const Row &line, const QString &prefix, double sign, const CashJournalRow &cash)
{
    const auto col = [&](const char *name) { return line.num(prefix + QLatin1Char('_') + QLatin1String(name)); };
    LedgerEntry e;
    e.goodsSn = line.text("g_sn");
    e.setGoodsNames(line);
    e.average = line.num("g_pjjj");
    e.price = col("dj");
    e.qty = sign * R(col("sl"), LedgerQtyDecimals());
    e.discount = col("dzl");
    e.grossAmount = sign * col("zje");
    e.amount = sign * col("je");
    e.taxRate = col("tax");
    e.taxPrice = col("taxdj");
    e.tax = sign * col("taxje");
    e.lineNote = line.text(prefix + QStringLiteral("_bz"));
    e.operatorName = line.text("a_name");
    e.handler = cash.handler;
    e.warehouseName = cash.warehouse;
    e.partnerSn = cash.partnerSn;
    e.partnerName = cash.partnerName;
    e.note = cash.note;
    e.checker = CurAdminName;
    e.checkDate = today();
    return e;
}

void updateGoodsAfterRow(Database &db, const Posted &p, double stockChange, int purchaseCountChange,
                         const QString *supplier)
{
    const int qd = LedgerQtyDecimals();
    // The goods-wide average of ApplyGoodsWideAverage in the same statement: the average of
    // the goods' stock rows, or the row's price when the goods has no book stock.
    static const QString average = QStringLiteral(
        "g_pjjj = (select case when a is null or a < 0 then ? else a end from (select case when "
        "coalesce(sum(kc_zsl), 0) <> 0 then abs(R(1.0 * sum(coalesce(kc_cbj, 0) * coalesce(kc_zsl, 0)) / "
        "sum(kc_zsl), ?)) else -1 end as a from jxc_kcsp where g_sn = ?) as stock) ");
    const int ad = LedgerAmountDecimals();
    // Nothing reads its count: on a server it goes with the next statement.
    Params params{stockChange, qint64(qd), qint64(purchaseCountChange)};
    if (supplier)
        params << p.price << *supplier;
    params << p.price << qint64(ad) << p.goods << p.goods;
    db.queue(supplier ? QStringLiteral("update jxc_goods set g_kc = R(coalesce(g_kc, 0) + ?, ?), "
                                       "g_cgpl = coalesce(g_cgpl, 0) + ?, g_scjj = ?, ghs_sn = ?, ")
                            + average + QStringLiteral("where g_sn = ?")
                      : QStringLiteral("update jxc_goods set g_kc = R(coalesce(g_kc, 0) + ?, ?), "
                                       "g_cgpl = coalesce(g_cgpl, 0) + ?, ")
                            + average + QStringLiteral("where g_sn = ?"),
             params);
}

// updateGoodsAfterRow for rows of goods that each stand once in the list, in one statement a
// few hundred goods: each goods' figures as that function gives them, the goods-wide average
// read from its stock rows as they stand after the document's stock moves.
void updateGoodsAfterRows(Database &db, const QVector<Posted> &rows, const std::function<double(const Posted &)> &stockChange,
                          int purchaseCountChange, const QString *supplier)
{
    const int qd = LedgerQtyDecimals(), ad = LedgerAmountDecimals();
    constexpr int perStatement = 200;
    for (qsizetype from = 0; from < rows.size(); from += perStatement) {
        const QVector<Posted> part = rows.mid(from, perStatement);
        QStringList goods;
        for (const Posted &p : part)
            goods << p.goods;
        const auto price = [&](int i) { return Params{part.at(i).price}; };
        Params params;
        QString sql = QStringLiteral("update jxc_goods set g_kc = ")
                      + CaseOfGoods(QStringLiteral("g_sn"), goods, QStringLiteral("R(coalesce(g_kc, 0) + ?, ?)"),
                                    [&](int i) { return Params{stockChange(part.at(i)), qd}; },
                                    QStringLiteral("g_kc"), params)
                      + QStringLiteral(", g_cgpl = coalesce(g_cgpl, 0) + ?, ");
        params << qint64(purchaseCountChange);
        if (supplier) {
            sql += QStringLiteral("g_scjj = ")
                   + CaseOfGoods(QStringLiteral("g_sn"), goods, QStringLiteral("?"), price, QStringLiteral("g_scjj"),
                                 params)
                   + QStringLiteral(", ghs_sn = ?, ");
            params << *supplier;
        }
        // The same average as updateGoodsAfterRow's, of the stock rows of each goods updated.
        sql += QStringLiteral("g_pjjj = (select case when a is null or a < 0 then ")
               + CaseOfGoods(QStringLiteral("jxc_goods.g_sn"), goods, QStringLiteral("?"), price,
                             QStringLiteral("jxc_goods.g_pjjj"), params)
               + QStringLiteral(" else a end from (select case when coalesce(sum(kc_zsl), 0) <> 0 then "
                                "abs(R(1.0 * sum(coalesce(kc_cbj, 0) * coalesce(kc_zsl, 0)) / sum(kc_zsl), ?)) else -1 "
                                "end as a from jxc_kcsp where jxc_kcsp.g_sn = jxc_goods.g_sn) as stock) where g_sn in (");
        params << qint64(ad);
        for (int i = 0; i < goods.size(); ++i) {
            sql += i ? QStringLiteral(", ?") : QStringLiteral("?");
            params << goods.at(i);
        }
        sql += QLatin1Char(')');
        // Nothing reads its count: on a server it goes with the next statement.
        db.queue(sql, params);
    }
}

// The stock rows, re-runs and goods of a document's ledger rows, with the physical stock change
// of each: those that AddToStockRow and the re-run would write by the stock row's update alone
// in one statement for the stock rows and one for the goods, the others row by row.
void moveStockAndGoods(Database &db, const QString &warehouse, const QVector<Posted> &rows,
                       const std::function<double(const Posted &)> &physical, int purchaseCountChange,
                       const QString *supplier)
{
    QVector<StockMove> moves;
    for (const Posted &p : rows)
        moves.append({p.id, p.goods, physical(p), p.qty, p.price, 0});
    const QVector<bool> made = MoveStockOfLastRows(db, warehouse, moves);
    QVector<Posted> together;
    for (qsizetype i = 0; i < rows.size(); ++i)
        if (made.at(i))
            together.append(rows.at(i));
    updateGoodsAfterRows(db, together, physical, purchaseCountChange, supplier);
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (made.at(i))
            continue;
        const Posted &p = rows.at(i);
        AddToStockRow(db, p.goods, warehouse, physical(p), p.qty, p.price);
        RecostGoodsLedger(db, p.id, QStringLiteral("0"));
        updateGoodsAfterRow(db, p, physical(p), purchaseCountChange, supplier);
    }
}

void replaceReceiptLayers(Database &db, const QString &billNo, const QString &date, const QString &warehouse,
                          const QVector<Posted> &rows)
{
    DeleteFifoLayers(db, billNo);
    for (const Posted &p : rows) {
        FifoLayer layer;
        layer.flag = QStringLiteral("cj");
        layer.billNo = billNo;
        layer.date = date;
        layer.goodsSn = p.goods;
        layer.warehouseSn = warehouse;
        layer.price = p.price;
        layer.qty = p.qty;
        layer.amount = p.amount;
        layer.lineId = p.lineId;
        AddFifoLayer(db, layer);
    }
}

// Purchase-order lines are kept by a module this database does not carry; without the
// table there is nothing to update, and the audit must not fail for it.
void updatePurchaseOrderLines(Database &db, const Rows &lines)
{
    if (!db.tableExists(QStringLiteral("jxc_cgsp")))
        return;
    for (const Row &line : lines) {
        if (line.isNull("id3") || line.integer("id3") == 0)
            continue;
        db.exec(QStringLiteral("update jxc_cgsp set jh_rksl = coalesce(jh_rksl, 0) + ? where id2 = ? and g_sn = ?"),
                {line.num("jh_sl"), line.value("id3"), line.value("g_sn")});
        db.exec(QStringLiteral("update jxc_cgsp set jh_qxsl = 1 where id2 = ? and g_sn = ? and jh_rksl >= jh_sl"),
                {line.value("id3"), line.value("g_sn")});
    }
}

// The money side of a purchase document, the same for receipts and returns: the cash or
// bank row, the supplier account row and, when invoices are recorded, the invoice row,
// each followed by the re-run of its running balance from the document date.
// Returns the cash row, whose texts the ledger rows repeat.
CashJournalRow postPurchaseMoney(Database &db, const Row &head, const DocumentKind &kind, const QString &billNo,
                                 const QString &D, double paid, double due)
{
    const QString supplier = head.text("ghs_sn");
    const QString handlerSn = head.text("u_sn");
    const QString &column = kind.columnPrefix;

    CashJournalRow cash;
    cash.date = D;
    cash.billNo = billNo;
    cash.kind = kind.caption;
    cash.amount = -paid;
    cash.handler = head.text("u_name");
    cash.partnerName = head.text("ghs_name");
    cash.partnerSn = supplier;
    cash.warehouse = head.text("ck_name");
    cash.account = head.text(column + QStringLiteral("kmmc"));
    cash.note = head.text(column + QStringLiteral("note"));
    cash.operatorName = CurAdminName;
    // A row that nothing comes after takes its balance as it is written (where the header's read
    // tells); the walk from its date, which would find it alone, is left out.
    if (head.has(QStringLiteral("cash_after")) && head.integer("cash_after") == 0 && !D.isEmpty()
        && !cash.account.isEmpty()) {
        AppendLastCashJournalRow(db, cash);
    } else {
        AppendCashJournalRow(db, cash);
        RecalcAccountBalances(db, cash.account, D);
    }

    AccountRow account;
    account.partnerSn = supplier;
    account.operatorName = CurAdminName;
    account.handlerSn = handlerSn;
    account.payWay = cash.account;
    account.paid = paid;
    account.due = due;
    account.type = QStringLiteral("ghs");
    account.kindCode = kind.prefix;
    account.kindText = kind.documentName;
    account.note = cash.note;
    account.date = D;
    account.billNo = billNo;
    AppendAccountRow(db, account);
    RecalcBalances(db, supplier, QStringLiteral("ghs"), D);

    if (IsTrue(InvoicesOn)) {
        InvoiceRow invoice;
        invoice.partnerSn = supplier;
        invoice.type = QStringLiteral("ghs");
        invoice.date = D;
        invoice.billNo = billNo;
        invoice.kindCode = kind.prefix;
        invoice.kindText = kind.documentName;
        invoice.due = due;
        invoice.paid = paid;
        invoice.invoiced = head.num(column + QStringLiteral("fpje"));
        invoice.invoiceNo = head.text(column + QStringLiteral("fpno"));
        invoice.note = cash.note;
        invoice.handlerSn = handlerSn;
        invoice.operatorName = CurAdminName;
        AddInvoiceRow(db, invoice);
        RecalcInvoiceBalances(db, supplier, QStringLiteral("ghs"), D);
    }
    return cash;
}

// A document whose warehouse or goods are gone, or that holds a value no column can
// hold, is not posted. Returns the lines, in line order, with the goods data the ledger rows
// copy and the last running values of their goods in the warehouse (LastRunningSql).
Rows refuseUnfitReceipt(Database &db, const QString &billNo, const Row &head)
{
    const QString kind = QStringLiteral("采购进货单");
    // The header's read told whether the warehouse has a record; the lines are read once
    // for their goods and their numbers, refused in the order of the separate checks, and
    // for what the posting writes of them.
    RefuseMissingWarehouse(kind, billNo, head.text("ck_sn"), head.integer("warehouse_found") != 0);
    const auto lineFields = {
        NumberField{"jh_dj", "单价"},      NumberField{"jh_sl", "数量"},       NumberField{"jh_je", "金额"},
        NumberField{"jh_zje", "价税合计"}, NumberField{"jh_tax", "税率"},      NumberField{"jh_taxdj", "含税单价"},
        NumberField{"jh_taxje", "税额"},   NumberField{"jh_rksl", "入库数量"}, NumberField{"jh_dzl", "折扣率"}};
    const QString warehouse = head.text("ck_sn");
    const Rows lines = db.query(QStringLiteral("select ") + LinesToCheckColumns(lineFields) + QStringLiteral(", l.*, ")
                                    + QString::fromLatin1(goodsColumns) + LastRunningSql().columns
                                    + QStringLiteral(" from jxc_jhsp l left join jxc_goods g on g.id = "
                                                     "(select min(id) from jxc_goods where g_sn = l.g_sn)")
                                    + LastRunningSql().join + QStringLiteral(" where l.j_sn = ? order by l.id"),
                                {warehouse, warehouse, billNo});
    RefuseMissingGoods(kind, billNo, lines);
    RefuseUnfitValues(kind, billNo, head, {{"j_yfje", "应付金额"}, {"j_sfje", "实付金额"}, {"j_fpje", "开票金额"}});
    RefuseUnfitLines(kind, billNo, lines, lineFields);
    return lines;
}

void refuseUnfitReturn(Database &db, const QString &billNo, const QString &warehouse)
{
    const QString kind = QStringLiteral("采购退货单");
    RefuseMissingRecords(db, kind, billNo, warehouse, QStringLiteral("jxc_thsp"), QStringLiteral("gl_djh"));
    RefuseUnfitNumbers(db, kind, billNo, QStringLiteral("jxc_thd"), QStringLiteral("gl_djh"),
                       {{"th_yfje", "应退金额"}, {"th_sfje", "实退金额"}, {"th_fpje", "开票金额"}});
    RefuseUnfitNumbers(db, kind, billNo, QStringLiteral("jxc_thsp"), QStringLiteral("gl_djh"),
                       {{"th_dj", "单价"},
                        {"th_sl", "数量"},
                        {"th_je", "金额"},
                        {"th_zje", "价税合计"},
                        {"th_tax", "税率"},
                        {"th_taxdj", "含税单价"},
                        {"th_taxje", "税额"},
                        {"th_dzl", "折扣率"}});
}

} // namespace

void PostPurchaseReceipt(Database &db, const QString &billNo)
{
    Transaction tx(db);
    const auto head =
        db.one(QStringLiteral("select h.*, u.u_name, s.ghs_name, c.ck_name, case when exists (select 1 from jxc_ckxx w "
                              "where w.ck_sn = h.ck_sn) then 1 else 0 end as warehouse_found, ")
                   + CashRowsAfter(QStringLiteral("h.j_kmmc"), KeyText(db, QStringLiteral("substr(h.j_jhrq, 1, 10)")))
                   + QStringLiteral(" as cash_after from jxc_jhd h "
                              "left join jxc_user u on u.u_sn = h.u_sn "
                              "left join jxc_ghsxx s on s.ghs_sn = h.ghs_sn "
                              "left join jxc_ckxx c on c.ck_sn = h.ck_sn where h.j_sn = ? limit 1"),
               {billNo});
    if (!head)
        throw DatabaseError(QStringLiteral("找不到采购进货单 ") + billNo, db.path());
    // Opened before the lines are read with their goods' last running values.
    FollowingReruns follow(db);
    Rows lines = refuseUnfitReceipt(db, billNo, *head);
    const QString D = head->text("j_jhrq").left(10);
    const QString T = today();
    const QString supplier = head->text("ghs_sn");
    const QString warehouse = head->text("ck_sn");
    const QString handlerSn = head->text("u_sn");
    HoldStockSnapshot(db, warehouse, D.left(7));
    const double paid = head->num("j_sfje");
    // "按实付款结算" (0) books what was paid as the amount due; the rest is a discount.
    const double bookedDue = head->integer("j_jsfs") == 1 ? head->num("j_yfje") : paid;

    const CashJournalRow cash = postPurchaseMoney(db, *head, PurchaseReceiptKind(), billNo, D, paid, bookedDue);

    // The lines as read, as this update leaves them; nothing since their read has written the
    // goods, their stock rows or the ledger.
    db.queue(QStringLiteral("update jxc_jhsp set id2 = id, jh_qxsl = 0 where j_sn = ?"), {billNo});
    for (Row &line : lines) {
        line.set(QStringLiteral("id2"), line.value("id"));
        line.set(QStringLiteral("jh_qxsl"), 0);
    }
    KeepLastRunning(db, lines, warehouse);
    // A goods on one line only gives its row's id to nothing but the stock step, which finds the
    // row without it when the row is written at its end; the discount goods' rows to nothing (the
    // cost layers name the line, not the row).
    QHash<QString, int> linesOfGoods;
    for (const Row &line : lines)
        ++linesOfGoods[line.text("g_sn").toCaseFolded()];
    QVector<Posted> posted;
    for (const Row &line : lines) {
        LedgerEntry e = lineEntry(line, QStringLiteral("jh"), 1, cash);
        e.flag = QStringLiteral("cj");
        e.billNo = billNo;
        e.date = head->text("j_jhrq");
        e.warehouseSn = warehouse;
        e.lineId = line.integer("id2");
        e.writtenOff = line.num("jh_qxsl");
        e.sourceQty = line.num("jh_sl");
        e.stockValue = line.num("jh_je");
        e.linkedBillNo = head->text("j_sn2");
        const qint64 id = AddLedgerEntry(db, e,
                                         e.goodsSn == DiscountGoodsSn                        ? LedgerIdUse::Unread
                                         : linesOfGoods.value(e.goodsSn.toCaseFolded()) == 1 ? LedgerIdUse::StockStep
                                                                                             : LedgerIdUse::Read);
        // Quantities are posted at the quantity decimals, so a cancel takes back exactly this.
        posted.append(
            {id, e.goodsSn, e.qty, e.price, e.grossAmount, R(line.num("jh_rksl"), LedgerQtyDecimals()), *e.lineId});
    }

    // The discount-goods line carries a round-off only: no stock row, no re-run.
    QVector<Posted> goodsRows;
    for (const Posted &p : posted)
        if (p.goods != DiscountGoodsSn)
            goodsRows.append(p);
    const int handled = int(goodsRows.size());
    // Physical stock moves by what was received; the book quantity by the whole line.
    moveStockAndGoods(db, warehouse, goodsRows, [](const Posted &p) { return p.received; }, 1, &supplier);

    WriteLog(db, QStringLiteral("审核采购进货单") + billNo + QStringLiteral("，共") + QString::number(handled)
                     + QStringLiteral("种商品"));
    InitStockSnapshot(db, D.left(7));
    UpdateStockSnapshot(db, warehouse, D.left(7));
    IncUserPurchaseCount(db, handlerSn);
    if (IsTrue(PurchaseOrderLinkOn))
        updatePurchaseOrderLines(db, lines);
    if (FifoCostingOn())
        replaceReceiptLayers(db, billNo, D, warehouse, posted);
    tx.commit();
}

void PostPurchaseReturn(Database &db, const QString &billNo)
{
    Transaction tx(db);
    const auto head = db.one(QStringLiteral("select h.*, u.u_name, s.ghs_name, c.ck_name from jxc_thd h "
                                            "left join jxc_user u on u.u_sn = h.u_sn "
                                            "left join jxc_ghsxx s on s.ghs_sn = h.ghs_sn "
                                            "left join jxc_ckxx c on c.ck_sn = h.ck_sn where h.gl_djh = ? limit 1"),
                             {billNo});
    if (!head)
        throw DatabaseError(QStringLiteral("找不到采购退货单 ") + billNo, db.path());
    refuseUnfitReturn(db, billNo, head->text("ck_sn"));
    const QString D = head->text("th_thrq").left(10);
    const QString T = today();
    const QString supplier = head->text("ghs_sn");
    const QString warehouse = head->text("ck_sn");
    const QString handlerSn = head->text("u_sn");
    HoldStockSnapshot(db, warehouse, D.left(7));
    // Both stored negative: money owed back by the supplier and money refunded.
    const double due = head->num("th_yfje");
    const double refunded = head->num("th_sfje");

    IncUserPurchaseCount(db, handlerSn);

    const CashJournalRow cash = postPurchaseMoney(db, *head, PurchaseReturnKind(), billNo, D, refunded, due);

    if (FifoCostingOn()) {
        db.exec(QStringLiteral("update jxc_thsp set id2 = id where gl_djh = ? and coalesce(gl_djh2, '') = ''"),
                {billNo});
        DeleteFifoAllocations(db, billNo);
        const Rows fifoLines = db.query(
            QStringLiteral("select g_sn, th_sl, id2, gl_djh2 from jxc_thsp where gl_djh = ? order by id"), {billNo});
        for (const Row &line : fifoLines) {
            const QString source = line.text("gl_djh2");
            if (!source.isEmpty())
                AllocateFifoReturn(db, billNo, line.text("g_sn"), warehouse, D, line.integer("id2"), source,
                                   R(line.num("th_sl"), LedgerQtyDecimals()));
            else
                AllocateFifoOut(db, billNo, line.text("g_sn"), warehouse, D, line.integer("id2"), QStringLiteral("ct"),
                                R(line.num("th_sl"), LedgerQtyDecimals()));
        }
    }

    const Rows lines = db.query(QStringLiteral("select l.*, ") + QString::fromLatin1(goodsColumns)
                                    + QStringLiteral(" from jxc_thsp l left join jxc_goods g on g.id = "
                                                     "(select min(id) from jxc_goods where g_sn = l.g_sn) "
                                                     "where l.gl_djh = ? order by l.id"),
                                {billNo});
    FollowingReruns follow(db);
    QVector<Posted> posted;
    for (const Row &line : lines) {
        LedgerEntry e = lineEntry(line, QStringLiteral("th"), -1, cash);
        e.flag = QStringLiteral("ct");
        e.billNo = billNo;
        e.date = head->text("th_thrq");
        e.warehouseSn = warehouse;
        e.sourceQty = e.qty;
        const qint64 id = AddLedgerEntry(db, e);
        posted.append({id, e.goodsSn, e.qty, e.price, e.grossAmount, e.qty, line.integer("id2")});
    }

    // A return books physical and book quantity at once; its discount-goods row too.
    moveStockAndGoods(db, warehouse, posted, [](const Posted &p) { return p.qty; }, -1, nullptr);

    WriteLog(db, QStringLiteral("增加采购退货单") + billNo + QStringLiteral("，共") + QString::number(posted.size())
                     + QStringLiteral("种商品"));
    InitStockSnapshot(db, D.left(7));
    UpdateStockSnapshot(db, warehouse, D.left(7));
    tx.commit();
}

void PostPurchaseWriteOff(Database &db, const QString &billNo, const QString &purchaseNo)
{
    Transaction tx(db);
    const auto head = db.one(QStringLiteral("select h.*, u.u_name, s.ghs_name, c.ck_name from jxc_thd h "
                                            "join jxc_user u on u.u_sn = h.u_sn "
                                            "join jxc_ghsxx s on s.ghs_sn = h.ghs_sn "
                                            "join jxc_ckxx c on c.ck_sn = h.ck_sn where h.gl_djh = ? limit 1"),
                             {billNo});
    if (!head)
        throw DatabaseError(QStringLiteral("找不到采购退货单 ") + billNo, db.path());
    refuseUnfitReturn(db, billNo, head->text("ck_sn"));
    const QString D = head->text("th_thrq").left(10);
    const QString warehouse = head->text("ck_sn");
    const CashJournalRow cash =
        postPurchaseMoney(db, *head, PurchaseReturnKind(), billNo, D, head->num("th_sfje"), head->num("th_yfje"));
    const Rows lines = db.query(QStringLiteral("select l.*, ") + QString::fromLatin1(goodsColumns)
                                    + QStringLiteral(" from jxc_thsp l join jxc_goods g on g.id = "
                                                     "(select min(id) from jxc_goods where g_sn = l.g_sn) "
                                                     "where l.gl_djh = ? order by l.id"),
                                {billNo});
    FollowingReruns follow(db);
    int handled = 0;
    for (const Row &line : lines) {
        LedgerEntry e = lineEntry(line, QStringLiteral("th"), -1, cash);
        e.flag = QStringLiteral("ct");
        e.billNo = billNo;
        e.date = head->text("th_thrq");
        e.warehouseSn = warehouse;
        e.sourceQty = e.qty;
        e.lineId = line.integer("id2");
        const qint64 id = AddLedgerEntry(db, e);
        if (e.goodsSn == DiscountGoodsSn)
            continue;
        // What never arrived leaves the purchase's own cost layers.
        if (FifoCostingOn())
            AllocateFifoReturn(db, billNo, e.goodsSn, warehouse, D, *e.lineId, purchaseNo, -e.qty);
        AddToStockRow(db, e.goodsSn, warehouse, 0, e.qty, e.price);
        RecostGoodsLedger(db, id, QStringLiteral("0"));
        // The goods' purchase count and average as a return's; its physical stock stays.
        updateGoodsAfterRow(db, {id, e.goodsSn, e.qty, e.price, e.grossAmount, 0, *e.lineId}, 0, -1, nullptr);
        ++handled;
    }
    WriteLog(db, QStringLiteral("增加采购退货单") + billNo + QStringLiteral("，共") + QString::number(handled)
                     + QStringLiteral("种商品"));
    tx.commit();
}

// ---------------------------------------------------------------- balancing to the amount paid

namespace {

struct SpreadLine {
    qint64 id;
    double qty, tax;
    double zje, je, dj, taxdj, taxje;
    bool changed = false;
};

void recomputeLine(SpreadLine &l, int ad)
{
    l.taxdj = R(l.zje / l.qty, ad);
    l.dj = R(l.taxdj / (1 + l.tax / 100), ad);
    l.je = R(l.dj * l.qty, ad);
    l.taxje = R(l.zje - l.dj * l.qty, ad);
    l.changed = true;
}

double linesTotal(const QVector<SpreadLine> &lines)
{
    double t = 0;
    for (const SpreadLine &l : lines)
        t += l.zje;
    return t;
}

} // namespace

void SpreadPurchaseDiscount(Database &db, const QString &billNo, double paid, double due)
{
    if (std::abs(paid - due) < 0.000001)
        return;
    const int ad = LedgerAmountDecimals();
    Transaction tx(db);

    if (DifferenceBalanceMode.trimmed() == QLatin1String("1")) {
        const double diff = R(paid - due, ad);
        const int changed =
            db.exec(QStringLiteral("update jxc_jhsp set jh_zje = ?, jh_je = ? where j_sn = ? and g_sn = '00000000'"),
                    {diff, diff, billNo});
        if (changed == 0)
            db.insert(QStringLiteral("jxc_jhsp"), {{"j_sn", billNo},
                                                   {"jh_dj", 0.0},
                                                   {"jh_sl", 0.0},
                                                   {"jh_zje", diff},
                                                   {"g_sn", DiscountGoodsSn},
                                                   {"a_name", CurAdminName},
                                                   {"jh_je", diff},
                                                   {"jh_tax", 0.0},
                                                   {"jh_taxdj", 0.0},
                                                   {"jh_taxje", 0.0},
                                                   {"jh_rksl", 0.0},
                                                   {"jh_dzl", 1.0}});
        tx.commit();
        return;
    }

    QVector<SpreadLine> lines;
    for (const Row &r : db.query(QStringLiteral("select id, jh_sl, jh_tax, jh_zje, jh_je, jh_dj, jh_taxdj, jh_taxje "
                                                "from jxc_jhsp where j_sn = ? order by id"),
                                 {billNo}))
        lines.append({r.integer("id"), r.num("jh_sl"), r.num("jh_tax"), r.num("jh_zje"), r.num("jh_je"), r.num("jh_dj"),
                      r.num("jh_taxdj"), r.num("jh_taxje")});
    QVector<int> positive;
    for (int i = 0; i < lines.size(); ++i)
        if (lines[i].qty > 0)
            positive.append(i);
    if (positive.isEmpty())
        return;

    double total = paid;
    if (paid == 0) {
        db.exec(QStringLiteral("update jxc_jhsp set jh_zje = 0, jh_je = 0, jh_dj = 0, jh_taxdj = 0, jh_taxje = 0 "
                               "where j_sn = ?"),
                {billNo});
        total = 0;
    } else {
        const int n = positive.size();
        double r = due - paid;
        bool ran = false;
        // Equal rounded steps over the lines that can take them, as long as a step is
        // worth taking.
        while (r > 0.001) {
            const double step = R(r / n, ad);
            QVector<int> takers;
            if (step > 0)
                for (int i : positive)
                    if (lines[i].zje >= step)
                        takers.append(i);
            if (takers.isEmpty())
                break;
            for (int i : takers) {
                lines[i].zje = R(lines[i].zje - step, ad);
                recomputeLine(lines[i], ad);
            }
            ran = true;
            r = linesTotal(lines) - paid;
        }
        // What a step cannot place (it rounds to 0, or no line is as large) goes off in the
        // smallest unit of the amount decimals, line by line, so the loop always ends.
        const double unit = std::pow(10.0, -ad);
        int next = 0, idle = 0;
        while (r > 0.001 && idle < positive.size()) {
            SpreadLine &l = lines[positive[next]];
            next = (next + 1) % positive.size();
            if (l.zje < unit) {
                ++idle;
                continue;
            }
            idle = 0;
            l.zje = R(l.zje - unit, ad);
            recomputeLine(l, ad);
            ran = true;
            r = linesTotal(lines) - paid;
        }
        if (ran)
            total = linesTotal(lines);
        for (const SpreadLine &l : lines)
            if (l.changed)
                db.exec(QStringLiteral("update jxc_jhsp set jh_zje = ?, jh_je = ?, jh_dj = ?, jh_taxdj = ?, "
                                       "jh_taxje = ? where id = ?"),
                        {l.zje, l.je, l.dj, l.taxdj, l.taxje, l.id});
    }
    total = R(total, LedgerTotalDecimals());
    db.exec(QStringLiteral("update jxc_jhd set j_yfje = ?, j_sfje = ? where j_sn = ?"), {total, total, billNo});
    tx.commit();
}
