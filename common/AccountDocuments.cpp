// Audit and cancellation of registrations, collections and payments.
#include "common/AccountDocuments.h"

#include "common/Accounts.h"
#include "common/CashJournal.h"
#include "common/Ledger.h"
#include "common/OperationLog.h"
#include "common/Session.h"
#include "database/Database.h"
#include "database/Rounding.h"

#include <QDate>

namespace {

// The document with its partner's name, for members or suppliers by k_type.
Row documentRow(Database &db, const QString &billNo)
{
    // The k_type test sits in each join's condition, so a member code that equals a supplier code
    // cannot bring in the wrong name. When neither join matches, coalesce gives an empty
    // partner_name and the document is still found.
    const auto doc = db.one(QStringLiteral("select d.*, coalesce(h.hy_name, g.ghs_name, '') partner_name "
                                           "from jxc_ysyfk_dj d "
                                           "left join jxc_hyxx h on d.k_type = 'kh' and h.hy_sn = d.k_ghskh "
                                           "left join jxc_ghsxx g on d.k_type = 'ghs' and g.ghs_sn = d.k_ghskh "
                                           "where d.gl_djh = ? limit 1"),
                            {billNo});
    // Thrown before a caller has changed anything, since each of them reads the document first in
    // its transaction.
    if (!doc)
        throw DatabaseError(QStringLiteral("找不到单据 ") + billNo, db.path());
    return *doc;
}

bool isMemberSide(const Row &doc) { return doc.text("k_type") == QLatin1String("kh"); }

// The document row itself stays and goes back to unaudited, with checker and check date emptied
// along with k_check.
void clearAuditMark(Database &db, const QString &billNo)
{
    db.exec(QStringLiteral("update jxc_ysyfk_dj set k_check = 0, k_checker = '', k_chkrq = '' where gl_djh = ?"),
            {billNo});
}

// Serves both sides: the partner type comes from the document's k_type, and the collection flag
// picks just the log wording.
void cancelSettlement(Database &db, const QString &billNo, bool collection)
{
    Transaction tx(db);
    const Row doc = documentRow(db, billNo);
    const QString date = doc.text("k_rq");
    // The round-off's discount-goods ledger row, found by the number of its account row
    // (gl_djh2 = the payment) while that is still there: the discount goods has rows of
    // every sale.
    DeleteLedgerRows(db,
                     QStringLiteral("gl_djh in (select a.gl_djh from jxc_ysyfk_run a where a.gl_djh2 = ?) and g_sn = ?"),
                     {billNo, DiscountGoodsSn}, QStringLiteral("gl_djh2 = ?"), {billNo});
    // The first test removes the document's own row, the second its round-off row, which has a
    // number of its own and carries billNo in gl_djh2. This has to follow the ledger deletion
    // above, whose subquery reads those account rows.
    db.exec(QStringLiteral("delete from jxc_ysyfk where gl_djh = ? or gl_djh2 = ?"), {billNo, billNo});
    db.exec(QStringLiteral("delete from jxc_xjyh where gl_djh = ?"), {billNo});
    // Later rows still hold balances that count the deleted ones. If a payment of 100 was taken
    // off a balance of 300, the next rows start from 200 until this pass carries 300 forward
    // again.
    RecalcBalances(db, doc.text("k_ghskh"), doc.text("k_type"), date);
    clearAuditMark(db, billNo);
    // Runs after the jxc_xjyh rows are gone, so the balances of the k_fkfs account are worked out
    // without this document.
    RecalcAccountBalances(db, doc.text("k_fkfs"), date);
    const QString name = doc.text("partner_name");
    const QString amount = doc.text("k_sfje");
    WriteLog(db, collection ? QStringLiteral("取消审核收款，单据号：") + billNo + QStringLiteral("，客户：") + name +
                                  QStringLiteral("，金额：") + amount
                            : QStringLiteral("取消审核付款，供货商：") + name + QStringLiteral("，金额：") + amount);
    tx.commit();
}

} // namespace

void PostAccountRegistration(Database &db, const QString &billNo)
{
    Transaction tx(db);
    const Row doc = documentRow(db, billNo);
    const QString partner = doc.text("k_ghskh");
    const QString type = doc.text("k_type");
    const QString date = doc.text("k_rq");
    AccountRow row;
    row.partnerSn = partner;
    row.operatorName = doc.text("a_name");
    row.handlerSn = doc.text("u_sn");
    row.payWay = doc.text("k_fkfs");
    row.paid = doc.num("k_sfje");
    row.discount = doc.num("k_yhje");
    row.opening = doc.num("k_qcje");
    row.due = doc.num("k_yfje");
    row.type = type;
    row.kindCode = doc.text("k_djlx");
    row.kindText = doc.text("k_djtxt");
    row.note = doc.text("k_note");
    row.flag = static_cast<int>(doc.integer("k_flag"));
    row.date = date;
    row.billNo = billNo;
    // The row goes in with k_ljje 0 and gets its balance from the next call: with 200 before it
    // and k_yfje 50, it ends at 250. Registrations dated later are shifted by the same pass.
    AddAccountRow(db, row);
    RecalcBalances(db, partner, type, date);
    db.exec(QStringLiteral("update jxc_ysyfk_dj set k_check = 1, k_checker = ?, k_chkrq = ? where gl_djh = ?"),
            {CurAdminName, QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")), billNo});
    WriteLog(db, (isMemberSide(doc) ? QStringLiteral("审核应收款，客户：") : QStringLiteral("审核应付款，供货商：")) +
                     doc.text("partner_name") + QStringLiteral("，金额：") + doc.text("k_yfje"));
    tx.commit();
}

void CancelAccountRegistration(Database &db, const QString &billNo)
{
    Transaction tx(db);
    const Row doc = documentRow(db, billNo);
    // A registration writes one account row under its own number and no goods-ledger or cash rows,
    // so this one delete takes it back. It must precede RecalcBalances, which would otherwise
    // count the row again.
    db.exec(QStringLiteral("delete from jxc_ysyfk where gl_djh = ?"), {billNo});
    RecalcBalances(db, doc.text("k_ghskh"), doc.text("k_type"), doc.text("k_rq"));
    clearAuditMark(db, billNo);
    WriteLog(db, (isMemberSide(doc) ? QStringLiteral("取消审核应收款，客户：")
                                    : QStringLiteral("取消审核应付款，供货商：")) +
                     doc.text("partner_name") + QStringLiteral("，金额：") + doc.text("k_yfje"));
    tx.commit();
}

void CancelCustomerReceipt(Database &db, const QString &billNo) { cancelSettlement(db, billNo, true); }

void CancelSupplierPayment(Database &db, const QString &billNo) { cancelSettlement(db, billNo, false); }
