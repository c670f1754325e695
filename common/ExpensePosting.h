// Auditing expense and income entries (jxc_yyfy) into the cash and bank journal, and
// taking the audit back. An entry changes state only from the state it is expected in, so
// the same entry audited from two machines is booked once.
#pragma once
#include <QString>

class Database;

// The account text of an entry that books no money.
inline const QString NoAccountText = QStringLiteral("不记入账户");

// Whether a number is one of the register's own entries ("FY", "SR"). The cost-difference
// rows of stock control carry their stock document's number and never book money.
bool IsOwnExpenseNumber(const QString &billNo);

// Sets fy_chk "1" on the waiting rows of the number and, for an own entry booked to an
// account, appends its journal row ("费用付款" / "收入收款", department name as the
// partner, the auditor CurAdminName) and re-runs the account's balances from its date,
// all in one transaction. False when nothing was waiting under the number, or when its
// handler or department no longer exists.
bool AuditExpenseEntry(Database &db, const QString &billNo);
// Sets fy_chk "0" on the audited rows of the number and, for an own entry booked to an
// account, deletes its journal rows and re-runs the balances. False when nothing was audited.
bool CancelExpenseAudit(Database &db, const QString &billNo);

// The same as document routines of the FY and SR kinds.
void PostExpenseEntry(Database &db, const QString &billNo);
void CancelExpenseEntry(Database &db, const QString &billNo);
