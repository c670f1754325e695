// Audit and cancellation of the cash and bank documents: cash out ("XC"), cash in ("XJ")
// and transfers between accounts ("XZ"), each one or two rows of the cash journal under
// one number, written waiting for audit. Auditing counts the rows and re-runs the
// running balance of every account they touch from the row's date; cancelling takes
// them out of the balances again. Each is one transaction (joining the caller's), so an
// error leaves the document as it was.
#pragma once
#include <QString>

class Database;

// The three number prefixes.
bool IsCashDocumentNumber(const QString &billNo);

void AuditCashDocument(Database &db, const QString &billNo);
// Tests the audit right and asks first; sets CancelAuditResult to "ok" when done. A
// number of another kind changes nothing.
void CancelCashDocumentAudit(Database &db, const QString &billNo);
