// Partner accounts: rows, balances, and the posting of collections and payments.
#include "common/Accounts.h"

#include "common/BillNo.h"
#include "common/CashJournal.h"
#include "common/InsertParts.h"
#include "common/MasterRecords.h"
#include "common/Ledger.h"
#include "common/OperationLog.h"
#include "common/PostingRefused.h"
#include "common/Session.h"
#include "common/SystemParams.h"
#include "database/Catalog.h"
#include "database/Database.h"
#include "database/Rounding.h"
#include "database/RunRewrite.h"

#include <QDate>

namespace {

// One list of columns for all three ways of adding a row, so they cannot drift apart. The four
// amounts are checked before any statement is built, with a label that names the document and the
// amount.
QVector<QPair<QString, QVariant>> accountRowValues(const AccountRow &row)
{
    const QString what = QStringLiteral("单据") + row.billNo + QStringLiteral("的");
    RequireFits(row.due, what + QStringLiteral("应收应付金额"));
    RequireFits(row.paid, what + QStringLiteral("实收实付金额"));
    RequireFits(row.opening, what + QStringLiteral("期初金额"));
    RequireFits(row.discount, what + QStringLiteral("优惠金额"));
    return {{"k_ghskh", row.partnerSn}, {"a_name", row.operatorName}, {"u_sn", row.handlerSn},
            {"k_fkfs", row.payWay},     {"k_sfje", row.paid},         {"k_yhje", row.discount},
            {"k_qcje", row.opening},    {"k_yfje", row.due},          {"k_ljje", 0.0},
            {"k_type", row.type},       {"k_djlx", row.kindCode},     {"k_djtxt", row.kindText},
            {"k_note", row.note},       {"k_flag", row.flag},         {"gl_djh2", row.linkedBillNo},
            {"k_rq", row.date},         {"gl_djh", row.billNo}};
}

} // namespace

// The id is needed by postSettlement, which stores it as the line id of the round-off's
// goods-ledger entry.
qint64 AddAccountRow(Database &db, const AccountRow &row)
{
    return db.insert(QStringLiteral("jxc_ysyfk"), accountRowValues(row));
}

void AppendAccountRow(Database &db, const AccountRow &row)
{
    db.append(QStringLiteral("jxc_ysyfk"), accountRowValues(row));
}

void AppendLastAccountRow(Database &db, const AccountRow &row)
{
    // k_ljje is left out of the parts because the statement computes it. The parameters after
    // parts.params must keep the order of the marks: type, partner and date for the previous
    // balance, then opening, due, paid and the scale. With a last balance of 200, opening 0, due
    // 50 and paid 30 the row gets 220; with no earlier row coalesce starts from 0.
    const InsertParts parts = InsertPartsOf(accountRowValues(row), QStringLiteral("k_ljje"));
    // The amounts as their columns keep them, added in the re-run's order.
    db.queue(QStringLiteral("insert into jxc_ysyfk (") + parts.columns + QStringLiteral(",k_ljje) values (") + parts.marks
                 + QStringLiteral(",R(coalesce((select p.k_ljje from jxc_ysyfk_run p where p.k_type = ? and "
                                  "p.k_ghskh = ? and p.k_rq <= ? order by p.k_rq desc, p.id desc limit 1), 0) + "
                                  "cast(? as numeric(28,8)) + cast(? as numeric(28,8)) - cast(? as numeric(28,8)), ?))"),
             parts.params + Params{row.type, row.partnerSn, row.date, row.opening, row.due, row.paid, ColumnScale});
}

QString GetBalanceBefore(Database &db, const QString &partnerSn, const QString &type, qint64 entryId,
                         const QString &date)
{
    // The id limit lets an entry see the balance just before itself among rows of its own day. If
    // rows 5, 7 and 8 share the date, entry 8 gets the balance of row 7, while entry id 0 gets
    // that of row 8.
    const auto row =
        entryId != 0
            ? db.one(QStringLiteral("select k_ljje from jxc_ysyfk_run where k_type = ? and k_ghskh = ? and k_rq <= ? "
                                    "and id < ? order by k_rq desc, id desc limit 1"),
                     {type, partnerSn, date, entryId})
            : db.one(QStringLiteral("select k_ljje from jxc_ysyfk_run where k_type = ? and k_ghskh = ? and k_rq <= ? "
                                    "order by k_rq desc, id desc limit 1"),
                     {type, partnerSn, date});
    const QString t = row ? row->text(0) : QString();
    // A null balance reads as empty text and is answered like a missing row, so callers get a
    // number in text form.
    return t.isEmpty() ? QStringLiteral("0") : t;
}

QString GetCurrentBalance(Database &db, const QString &partnerSn, const QString &type)
{
    // The rounding affects the returned text alone; the stored k_ljje keeps its ColumnScale
    // decimals for further sums.
    const auto row = db.one(QStringLiteral("select R(k_ljje, ?) from jxc_ysyfk_run where k_type = ? and k_ghskh = ? "
                                           "order by k_rq desc, id desc limit 1"),
                            {LedgerTotalDecimals(), type, partnerSn});
    const QString t = row ? row->text(0) : QString();
    return t.isEmpty() ? QStringLiteral("0") : t;
}

void RecalcBalances(Database &db, const QString &partnerSn, const QString &type, const QString &fromDate)
{
    // Inside a posting the re-run is part of the posting's transaction (see RecalcAccountBalances).
    std::optional<Transaction> tx;
    // Opens a transaction of its own only when the caller has none, so the rewritten rows and the
    // supplier's record are committed together either way.
    if (!db.inTransaction())
        tx.emplace(db);
    // Walked and rewritten in the run part, clustered on (type, partner, date, id); the balance
    // before the date is read with the first row, or alone when a supplier's has no rows.
    static const QString before =
        QStringLiteral("select k_ljje from jxc_ysyfk_run p where p.k_type = ? and "
                       "p.k_ghskh = ? and p.k_rq < ? order by p.k_rq desc, p.id desc limit 1");
    // Running balance carried from row to row by the callback, which therefore depends on rows
    // arriving in date and id order. The flag stays true when no row was walked, and the supplier
    // branch below relies on that.
    double b = 0;
    bool first = true;
    RewriteRun(db, QStringLiteral("jxc_ysyfk"),
               {QStringLiteral("id"), QStringLiteral("k_qcje"), QStringLiteral("k_yfje"), QStringLiteral("k_sfje"),
                QStringLiteral("k_ljje")},
               {QStringLiteral("k_ljje")}, QStringLiteral("k_type = ? and k_ghskh = ? and k_rq >= ?"),
               {type, partnerSn, fromDate}, [&](const RowView &r, double *values) {
                   // This query takes rows strictly before fromDate and the walk takes rows from
                   // that date on, so no row is counted twice or missed.
                   if (first) {
                       b = db.number(before, {type, partnerSn, fromDate});
                       first = false;
                   }
                   // The indexes follow the column list above: 1 opening, 2 due, 3 paid, 4 the
                   // stored balance. From 200, a row with due 50 gives 250 and a next row with
                   // paid 100 gives 150. Rounding at each step makes the carried value the same as
                   // the stored one.
                   b = R(b + r.num(1) + r.num(2) - r.num(3), ColumnScale);
                   // A row that already has the right balance is not rewritten, but b has moved
                   // on, so the following rows are still correct. A null balance is written even
                   // when b is 0.
                   if (!r.isNull(4) && r.num(4) == b)
                       return false;
                   values[0] = b;
                   return true;
               });
    if (type == QLatin1String("ghs")) {
        // Happens when a cancellation removed the supplier's last rows from this date on. The
        // record must then fall back to the balance before the date instead of the initial 0.
        if (first)
            b = db.number(before, {type, partnerSn, fromDate});
        db.queue(QStringLiteral("update jxc_ghsxx set ghs_lwje = ? where ghs_sn = ?"), {b, partnerSn});
    }
    if (tx)
        tx->commit();
}

// ---------------------------------------------------------------- collections and payments

namespace {

// Holds what differs between collections and payments, so that one routine posts both. The two
// constants below fill it by position, and most members are strings: a reordered or inserted
// member must be changed in both, as a swap of two strings would still compile.
struct SettlementSide {
    // Also decides the sign of the cash row and whether the round-off reduces profit.
    bool collection;        // true: customer collection "SK"; false: supplier payment "FK"
    // Must take the document number as its single parameter and yield u_name and partner_name
    // besides the document's columns.
    const char *partnerSql; // the document joined with handler and partner name
    QString type;           // k_type
    QString roundOffPrefix; // number prefix of the round-off row
    QString roundOffPayWay; // k_fkfs of the round-off row
    QString roundOffKind;   // k_djlx
    QString roundOffText;   // k_djtxt
    QString roundOffNote;   // k_note, followed by the document number
    QString ledgerFlag;     // flag of the discount-goods ledger row
    QString cashKind;       // xj_dlx
    QString logText;        // log text before the partner name
};

// Writes the document's account row, then the round-off pair if there is one, and re-runs balances
// after the rows they depend on. cancelSettlement undoes this by document number, so rows added
// here need a matching delete there.
void postSettlement(Database &db, const QString &billNo, const SettlementSide &side)
{
    Transaction tx(db);
    const auto doc = db.one(QString::fromUtf8(side.partnerSql), {billNo});
    if (!doc)
        throw DatabaseError(QStringLiteral("找不到单据 ") + billNo, db.path());
    // D dates the account, ledger and cash rows, T just the audit marks. A document of 3 May
    // audited on 10 May enters the books on 3 May, and balances are re-run from there.
    const QString D = doc->text("k_rq");
    const QString T = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    const QString partner = doc->text("k_ghskh");
    const QString partnerName = doc->text("partner_name");
    const QString handlerName = doc->text("u_name");
    const double roundOff = doc->num("k_mlje");

    AccountRow main;
    main.partnerSn = partner;
    main.operatorName = doc->text("a_name");
    main.handlerSn = doc->text("u_sn");
    main.payWay = doc->text("k_fkfs");
    main.paid = doc->num("k_sfje");
    main.discount = doc->num("k_yhje");
    main.opening = doc->num("k_qcje");
    main.due = doc->num("k_yfje");
    // Has to agree with side.type, because the round-off row and the balance re-run use the side's
    // type.
    main.type = doc->text("k_type");
    main.kindCode = doc->text("k_djlx");
    main.kindText = doc->text("k_djtxt");
    main.note = doc->text("k_note");
    main.flag = static_cast<int>(doc->integer("k_flag"));
    main.linkedBillNo = doc->text("gl_djh2");
    main.date = D;
    main.billNo = billNo;
    // Inserted before the round-off, so on the same date it comes first in the running balance.
    AddAccountRow(db, main);

    if (roundOff != 0) {
        // The round-off needs its own number: the goods-ledger row shares it, and a cancellation
        // goes from billNo through gl_djh2 to this number to find that row.
        const QString M =
            GetNextBillNoForDate(db, QStringLiteral("jxc_ysyfk"), QStringLiteral("gl_djh"), side.roundOffPrefix, D);
        AccountRow off;
        off.partnerSn = partner;
        off.operatorName = main.operatorName;
        off.handlerSn = main.handlerSn;
        off.payWay = side.roundOffPayWay;
        off.opening = main.opening;
        // A negative due lowers the balance without money changing hands. With 105 owed, 100 paid,
        // a round-off of 5 and no opening amount, the main row leaves 5 and this row brings it to
        // 0.
        off.due = -roundOff;
        off.type = side.type;
        off.kindCode = side.roundOffKind;
        off.kindText = side.roundOffText;
        off.note = side.roundOffNote + billNo;
        off.flag = 1;
        off.linkedBillNo = billNo;
        off.date = D;
        off.billNo = M;
        const qint64 offId = AddAccountRow(db, off);

        // The write-off shows in the goods ledger as a round-off of the discount goods;
        // it moves no stock, so no re-run follows.
        LedgerEntry e;
        e.flag = side.ledgerFlag;
        e.billNo = M;
        e.date = D;
        e.goodsSn = DiscountGoodsSn;
        e.goodsName = QStringLiteral("优惠商品");
        e.pinyin = QStringLiteral("YHSP");
        e.grossAmount = e.amount = -roundOff;
        // A round-off of 5 on a collection is lost income, so amount and profit are both -5. On a
        // payment the amount is -5 and the profit stays 0.
        e.profit = side.collection ? -roundOff : 0.0;
        e.handler = handlerName;
        e.operatorName = main.operatorName;
        e.warehouseSn = GetDefaultWarehouseSn(db);
        e.warehouseName = GetDefaultWarehouseName(db);
        e.partnerSn = partner;
        e.partnerName = partnerName;
        e.checker = main.operatorName;
        e.checkDate = T;
        e.note = off.note;
        e.lineId = offId;
        e.linkedBillNo = billNo;
        AddLedgerEntry(db, e);
    }

    // Called once, after both account rows are in, because each was inserted with balance 0.
    RecalcBalances(db, partner, side.type, D);
    db.exec(QStringLiteral("update jxc_ysyfk_dj set k_check = 1, k_checker = ?, k_chkrq = ? where gl_djh = ?"),
            {CurAdminName, T, billNo});

    CashJournalRow cash;
    cash.date = D;
    cash.billNo = billNo;
    cash.kind = side.cashKind;
    // Money in is positive and money out negative: a paid amount of 100 becomes 100 for a
    // collection and -100 for a payment. The round-off never reaches the cash journal.
    cash.amount = side.collection ? main.paid : -main.paid;
    cash.handler = handlerName;
    cash.partnerName = partnerName;
    cash.partnerSn = partner;
    cash.account = main.payWay;
    cash.note = main.note;
    cash.operatorName = main.operatorName;
    AddCashJournalRow(db, cash);

    WriteLog(db, side.logText + partnerName + QStringLiteral("，金额：") + doc->text("k_sfje"));
    // Needs the cash row added above; its date may lie before existing rows of the account, so
    // their balances are re-run from D.
    RecalcAccountBalances(db, main.payWay, D);
    tx.commit();
}

} // namespace

void PostCustomerReceipt(Database &db, const QString &billNo)
{
    // Built once, on the first call. The round-off is booked as a receivable adjustment under YS
    // in the account, but under the sales flag xs in the goods ledger, where its negative amount
    // reduces sales.
    static const SettlementSide side{
        true,
        "select d.*, u.u_name, h.hy_name partner_name from jxc_ysyfk_dj d "
        "left join jxc_user u on u.u_sn = d.u_sn left join jxc_hyxx h on h.hy_sn = d.k_ghskh "
        "where d.gl_djh = ? limit 1",
        QStringLiteral("kh"),
        QStringLiteral("YS"),
        QStringLiteral("应收款"),
        QStringLiteral("YS"),
        QStringLiteral("增加应收款(抹零)"),
        QStringLiteral("收款单抹零登记："),
        QStringLiteral("xs"),
        QStringLiteral("收款单"),
        QStringLiteral("审核收款，客户："),
    };
    postSettlement(db, billNo, side);
}

void PostSupplierPayment(Database &db, const QString &billNo)
{
    // The mirror of the customer side: YF in the account and the purchase flag cj in the goods
    // ledger. The ghs type also makes RecalcBalances store the final balance in the supplier's
    // record.
    static const SettlementSide side{
        false,
        "select d.*, u.u_name, g.ghs_name partner_name from jxc_ysyfk_dj d "
        "left join jxc_user u on u.u_sn = d.u_sn left join jxc_ghsxx g on g.ghs_sn = d.k_ghskh "
        "where d.gl_djh = ? limit 1",
        QStringLiteral("ghs"),
        QStringLiteral("YF"),
        QStringLiteral("应付款"),
        QStringLiteral("YF"),
        QStringLiteral("增加应付款(抹零)"),
        QStringLiteral("付款单抹零登记："),
        QStringLiteral("cj"),
        QStringLiteral("付款单"),
        QStringLiteral("审核付款，供货商："),
    };
    postSettlement(db, billNo, side);
}
