// Posting of purchase receipts and returns; balancing a receipt to the amount paid.
#include "common/PostPurchase.h"

#include "common/Accounts.h"
#include "common/CashJournal.h"
#include "common/DocumentKind.h"
#include "common/Fifo.h"
#include "common/Invoice.h"
#include "common/Ledger.h"
#include "common/OperationLog.h"
#include "common/Session.h"
#include "common/SystemParams.h"
#include "common/TextUtil.h"
#include "database/Database.h"
#include "database/Rounding.h"

#include <QDate>
#include <cmath>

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
const char *const goodsColumns =
    "g.g_name, g.g_jm, g.dw_name, g.gg_name, g.color_name, g.g_pjjj";

QVector<QPair<QString, QVariant>> goodsPart(const Row &line)
{
    return {{"g_name", line.value("g_name")},   {"g_jm", line.value("g_jm")},
            {"dw_name", line.value("dw_name")}, {"gg_name", line.value("gg_name")},
            {"color_name", line.value("color_name")}, {"gl_pjjj", line.num("g_pjjj")}};
}

void updateGoodsAfterRow(Database &db, const Posted &p, double stockChange, int purchaseCountChange,
                         const QString *supplier)
{
    const int qd = LedgerQtyDecimals();
    if (supplier)
        db.exec(QStringLiteral("update jxc_goods set g_kc = R(coalesce(g_kc, 0) + ?, ?), "
                               "g_cgpl = coalesce(g_cgpl, 0) + ?, g_scjj = ?, ghs_sn = ? where g_sn = ?"),
                {stockChange, qd, purchaseCountChange, p.price, *supplier, p.goods});
    else
        db.exec(QStringLiteral("update jxc_goods set g_kc = R(coalesce(g_kc, 0) + ?, ?), "
                               "g_cgpl = coalesce(g_cgpl, 0) + ? where g_sn = ?"),
                {stockChange, qd, purchaseCountChange, p.goods});
    ApplyGoodsWideAverage(db, p.goods, p.price);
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
    AddCashJournalRow(db, cash);
    RecalcAccountBalances(db, cash.account, D);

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
    AddAccountRow(db, account);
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

} // namespace

void PostPurchaseReceipt(Database &db, const QString &billNo)
{
    Transaction tx(db);
    const auto head = db.one(QStringLiteral("select h.*, u.u_name, s.ghs_name, c.ck_name from jxc_jhd h "
                                            "left join jxc_user u on u.u_sn = h.u_sn "
                                            "left join jxc_ghsxx s on s.ghs_sn = h.ghs_sn "
                                            "left join jxc_ckxx c on c.ck_sn = h.ck_sn where h.j_sn = ? limit 1"),
                             {billNo});
    if (!head)
        throw DatabaseError(QStringLiteral("找不到采购进货单 ") + billNo, db.path());
    const QString D = head->text("j_jhrq").left(10);
    const QString T = today();
    const QString supplier = head->text("ghs_sn");
    const QString warehouse = head->text("ck_sn");
    const QString handlerSn = head->text("u_sn");
    const double paid = head->num("j_sfje");
    // "按实付款结算" (0) books what was paid as the amount due; the rest is a discount.
    const double bookedDue = head->integer("j_jsfs") == 1 ? head->num("j_yfje") : paid;

    const CashJournalRow cash = postPurchaseMoney(db, *head, PurchaseReceiptKind(), billNo, D, paid, bookedDue);

    db.exec(QStringLiteral("update jxc_jhsp set id2 = id, jh_qxsl = 0 where j_sn = ?"), {billNo});
    const Rows lines = db.query(QStringLiteral("select l.*, ") + QString::fromLatin1(goodsColumns) +
                                    QStringLiteral(" from jxc_jhsp l left join jxc_goods g on g.id = "
                                                   "(select min(id) from jxc_goods where g_sn = l.g_sn) "
                                                   "where l.j_sn = ? order by l.id"),
                                {billNo});

    QVector<Posted> posted;
    for (const Row &line : lines) {
        auto values = goodsPart(line);
        values += {{"gl_flag", QStringLiteral("cj")},
                   {"gl_djh", billNo},
                   {"gl_kdrq", head->value("j_jhrq")},
                   {"g_sn", line.value("g_sn")},
                   {"gl_dj", line.num("jh_dj")},
                   {"gl_sl", line.num("jh_sl")},
                   {"gl_zje", line.num("jh_zje")},
                   {"gl_lr", 0.0},
                   {"gl_dzl", line.value("jh_dzl")},
                   {"u_name", cash.handler},
                   {"a_name", line.value("a_name")},
                   {"ck_sn", warehouse},
                   {"ck_name", cash.warehouse},
                   {"ghs_sn", supplier},
                   {"ghs_name", cash.partnerName},
                   {"id2", line.value("id2")},
                   {"gl_qxsl", line.num("jh_qxsl")},
                   {"gl_sysl", line.num("jh_sl")},
                   {"gl_fdmc", QString()},
                   {"gl_dqkc", 0.0},
                   {"gl_kc", 0.0},
                   {"gl_kczje", line.num("jh_je")},
                   {"gl_checker", CurAdminName},
                   {"gl_chkrq", T},
                   {"gl_sqsl", 0.0},
                   {"gl_sqje", 0.0},
                   {"gl_bz", line.value("jh_bz")},
                   {"gl_note", cash.note},
                   {"gl_tax", line.num("jh_tax")},
                   {"gl_taxdj", line.num("jh_taxdj")},
                   {"gl_taxje", line.num("jh_taxje")},
                   {"gl_je", line.num("jh_je")},
                   {"gl_lsj", 0.0},
                   {"gl_djh2", head->value("j_sn2")}};
        const qint64 id = db.insert(QStringLiteral("jxc_goodslist"), values);
        posted.append({id, line.text("g_sn"), line.num("jh_sl"), line.num("jh_dj"), line.num("jh_zje"),
                       line.num("jh_rksl"), line.integer("id2")});
    }

    // The discount-goods line carries a round-off only: no stock row, no re-run.
    int handled = 0;
    for (const Posted &p : posted) {
        if (p.goods == DiscountGoodsSn)
            continue;
        // Physical stock moves by what was received; the book quantity by the whole line.
        AddToStockRow(db, p.goods, warehouse, p.received, p.qty, p.price);
        RecostGoodsLedger(db, p.id, QStringLiteral("0"));
        updateGoodsAfterRow(db, p, p.received, 1, &supplier);
        ++handled;
    }

    WriteLog(db, QStringLiteral("审核采购进货单") + billNo + QStringLiteral("，共") + QString::number(handled) +
                     QStringLiteral("种商品"));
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
    const QString D = head->text("th_thrq").left(10);
    const QString T = today();
    const QString supplier = head->text("ghs_sn");
    const QString warehouse = head->text("ck_sn");
    const QString handlerSn = head->text("u_sn");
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
                                   line.num("th_sl"));
            else
                AllocateFifoOut(db, billNo, line.text("g_sn"), warehouse, D, line.integer("id2"), QStringLiteral("ct"),
                                line.num("th_sl"));
        }
    }

    const Rows lines = db.query(QStringLiteral("select l.*, ") + QString::fromLatin1(goodsColumns) +
                                    QStringLiteral(" from jxc_thsp l left join jxc_goods g on g.id = "
                                                   "(select min(id) from jxc_goods where g_sn = l.g_sn) "
                                                   "where l.gl_djh = ? order by l.id"),
                                {billNo});
    QVector<Posted> posted;
    for (const Row &line : lines) {
        const double qty = -line.num("th_sl");
        auto values = goodsPart(line);
        values += {{"gl_flag", QStringLiteral("ct")},
                   {"gl_djh", billNo},
                   {"gl_kdrq", head->value("th_thrq")},
                   {"g_sn", line.value("g_sn")},
                   {"gl_dj", line.num("th_dj")},
                   {"gl_sl", qty},
                   {"gl_zje", -line.num("th_zje")},
                   {"gl_lr", 0.0},
                   {"gl_dzl", line.value("th_dzl")},
                   {"u_name", cash.handler},
                   {"a_name", line.value("a_name")},
                   {"ck_sn", warehouse},
                   {"ck_name", cash.warehouse},
                   {"ghs_sn", supplier},
                   {"ghs_name", cash.partnerName},
                   {"gl_sysl", qty},
                   {"gl_fdmc", QString()},
                   {"gl_dqkc", 0.0},
                   {"gl_kc", 0.0},
                   {"gl_kczje", 0.0},
                   {"gl_checker", CurAdminName},
                   {"gl_chkrq", T},
                   {"gl_sqsl", 0.0},
                   {"gl_sqje", 0.0},
                   {"gl_bz", line.value("th_bz")},
                   {"gl_note", cash.note},
                   {"gl_tax", line.num("th_tax")},
                   {"gl_taxdj", line.num("th_taxdj")},
                   {"gl_taxje", -line.num("th_taxje")},
                   {"gl_je", -line.num("th_je")},
                   {"gl_lsj", 0.0}};
        const qint64 id = db.insert(QStringLiteral("jxc_goodslist"), values);
        posted.append({id, line.text("g_sn"), qty, line.num("th_dj"), -line.num("th_zje"), qty, line.integer("id2")});
    }

    // A return books physical and book quantity at once; its discount-goods row too.
    for (const Posted &p : posted) {
        AddToStockRow(db, p.goods, warehouse, p.qty, p.qty, p.price);
        RecostGoodsLedger(db, p.id, QStringLiteral("0"));
        updateGoodsAfterRow(db, p, p.qty, -1, nullptr);
    }

    WriteLog(db, QStringLiteral("增加采购退货单") + billNo + QStringLiteral("，共") + QString::number(posted.size()) +
                     QStringLiteral("种商品"));
    InitStockSnapshot(db, D.left(7));
    UpdateStockSnapshot(db, warehouse, D.left(7));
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
        const int changed = db.exec(
            QStringLiteral("update jxc_jhsp set jh_zje = ?, jh_je = ? where j_sn = ? and g_sn = '00000000'"),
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
        lines.append({r.integer("id"), r.num("jh_sl"), r.num("jh_tax"), r.num("jh_zje"), r.num("jh_je"),
                      r.num("jh_dj"), r.num("jh_taxdj"), r.num("jh_taxje")});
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
