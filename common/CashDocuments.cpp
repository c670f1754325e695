// Audit and cancellation of cash out, cash in and transfers.
#include "common/CashDocuments.h"

#include "common/CashJournal.h"
#include "common/DocumentKind.h"
#include "common/Rights.h"
#include "common/Session.h"
#include "database/Database.h"
#include "platform/Messages.h"

#include <QMap>

namespace {

// Sets the state of every row of the number and re-runs each account the rows touch from
// the earliest date it has among them.
void setState(Database &db, const QString &billNo, const QString &state)
{
    Transaction tx(db);
    QMap<QString, QString> fromDate;
    // Read before anything is re-run, keeping one entry per account: rows of 2024-03-05 and
    // 2024-03-02 in one account leave 2024-03-02, and a transfer between two accounts leaves two
    // entries. Dates compare as text, which orders yyyy-MM-dd correctly.
    for (const Row &r : db.query(QStringLiteral("select xj_kmmc, xj_rq from jxc_xjyh where gl_djh = ? order by id"),
                                 {billNo})) {
        const QString account = r.text(QStringLiteral("xj_kmmc"));
        const QString date = r.text(QStringLiteral("xj_rq"));
        if (!fromDate.contains(account) || date < fromDate.value(account))
            fromDate.insert(account, date);
    }
    // The state goes first, because the re-run adds up the rows whose xj_chk is "1" at that
    // moment; in the other order the balances would stay as they were before the change.
    db.exec(QStringLiteral("update jxc_xjyh set xj_chk = ? where gl_djh = ?"), {state, billNo});
    for (auto it = fromDate.cbegin(); it != fromDate.cend(); ++it)
        RecalcAccountBalances(db, it.key(), it.value());
    tx.commit();
}

} // namespace

bool IsCashDocumentNumber(const QString &billNo)
{
    const QString p = billNo.left(2).toUpper();
    return p == QLatin1String("XC") || p == QLatin1String("XJ") || p == QLatin1String("XZ");
}

void AuditCashDocument(Database &db, const QString &billNo) { setState(db, billNo, QStringLiteral("1")); }

void CancelCashDocumentAudit(Database &db, const QString &billNo)
{
    const DocumentKind *kind = DocumentKindByPrefix(billNo.left(2).toUpper());
    // A null kind has to leave here, since its rights are read next.
    if (!IsCashDocumentNumber(billNo) || !kind)
        return;
    if (!HasRight(db, kind->rights.group, kind->rights.cancel)) {
        Messages::info(QStringLiteral("您没有取消审核") + kind->documentName + QStringLiteral("的权限！"));
        return;
    }
    if (!Messages::ask(QStringLiteral("您确定要取消审核当前信息吗！")))
        return;
    setState(db, billNo, QStringLiteral("0"));
    // Reached once setState has returned; an exception from it skips this line.
    CancelAuditResult = QStringLiteral("ok");
}
