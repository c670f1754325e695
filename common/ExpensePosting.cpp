// Audit and cancelled audit of expense and income entries.
#include "common/ExpensePosting.h"

#include "common/CashJournal.h"
#include "common/Session.h"
#include "database/Database.h"

#include <algorithm>

// Moves an entry between waiting and audited, and keeps the cash journal and account balances in
// step. Both directions work alike: read the lowest-id row in the expected state, flip fy_chk,
// then touch the journal only when that row names an account and the number begins with FY or SR
// (case-sensitive). Balances are recalculated after the journal has changed, and the commit comes
// last.
bool IsOwnExpenseNumber(const QString &billNo)
{
    return billNo.startsWith(QLatin1String("FY")) || billNo.startsWith(QLatin1String("SR"));
}

bool AuditExpenseEntry(Database &db, const QString &billNo)
{
    Transaction tx(db);
    // An entry whose handler or department is gone is listed nowhere and is not audited.
    const auto e = db.one(QStringLiteral("select y.fy_rq, y.fy_kmmc, y.fy_je, y.fy_note, y.fy_flag, u.u_name, "
                                         "d.de_name from jxc_yyfy y join jxc_user u on u.u_sn = y.u_sn "
                                         "join jxc_dept d on d.de_sn = y.de_sn where y.gl_djh = ? "
                                         "and y.fy_chk = '0' order by y.id limit 1"),
                          {billNo});
    if (!e)
        return false;
    // The condition on fy_chk is repeated here because the state may have changed since the
    // select; a count of 0 then leaves before anything is booked.
    if (db.exec(QStringLiteral("update jxc_yyfy set fy_chk = '1' where gl_djh = ? and fy_chk = '0'"), {billNo}) == 0)
        return false;
    const QString account = e->text(QStringLiteral("fy_kmmc"));
    if (account != NoAccountText && IsOwnExpenseNumber(billNo)) {
        CashJournalRow row;
        row.date = e->text(QStringLiteral("fy_rq"));
        row.billNo = billNo;
        row.kind = e->text(QStringLiteral("fy_flag")) == QLatin1String("1") ? QStringLiteral("费用付款")
                                                                           : QStringLiteral("收入收款");
        row.amount = e->num(QStringLiteral("fy_je"));
        row.handler = e->text(QStringLiteral("u_name"));
        row.partnerName = e->text(QStringLiteral("de_name"));
        row.account = account;
        row.note = e->text(QStringLiteral("fy_note"));
        row.operatorName = CurAdminName;
        AddCashJournalRow(db, row);
        // Must follow the insert, so that the recalculation finds the new row in the journal.
        RecalcAccountBalances(db, account, row.date);
    }
    tx.commit();
    return true;
}

bool CancelExpenseAudit(Database &db, const QString &billNo)
{
    Transaction tx(db);
    const auto e = db.one(QStringLiteral("select fy_rq, fy_kmmc from jxc_yyfy where gl_djh = ? and fy_chk = '1' "
                                         "order by id limit 1"),
                          {billNo});
    if (!e)
        return false;
    if (db.exec(QStringLiteral("update jxc_yyfy set fy_chk = '0' where gl_djh = ? and fy_chk = '1'"), {billNo}) == 0)
        return false;
    const QString account = e->text(QStringLiteral("fy_kmmc"));
    if (account != NoAccountText && IsOwnExpenseNumber(billNo)) {
        // Every account the number was booked on, from the earliest of its dates.
        const Rows booked = db.query(
            QStringLiteral("select xj_kmmc, min(xj_rq) from jxc_xjyh where gl_djh = ? group by xj_kmmc"), {billNo});
        // The accounts and earliest dates have to be read before this delete, since the journal
        // rows are their only source.
        db.exec(QStringLiteral("delete from jxc_xjyh where gl_djh = ?"), {billNo});
        // The earlier date wins by text comparison, which needs year-first dates: booked
        // 2024-03-05 with entry date 2024-03-02 recalculates from 2024-03-02. Without journal rows
        // nothing is recalculated.
        for (const Row &b : booked)
            RecalcAccountBalances(db, b.text(0), std::min(b.text(1), e->text(QStringLiteral("fy_rq"))));
    }
    tx.commit();
    return true;
}

// Drops the result, so the caller can't tell a booked entry from one that was not waiting.
void PostExpenseEntry(Database &db, const QString &billNo) { AuditExpenseEntry(db, billNo); }

void CancelExpenseEntry(Database &db, const QString &billNo) { CancelExpenseAudit(db, billNo); }
