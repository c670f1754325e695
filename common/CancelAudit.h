// Cancelling the audit of the ten document kinds: every posting is taken back, the
// ledgers and balances re-run, and the document returns to state 0 so it can be
// corrected and audited again. Every question (right, another auditor, confirmation
// unless OptFlag is "kcpd", the stock test) comes before anything is written; the
// reversal is one transaction that joins the caller's. A cancellation that completed
// sets CancelAuditResult to "ok" and leaves it untouched otherwise. Database errors
// roll the reversal back and reach the caller.
#pragma once
#include <QString>

class Database;

void CancelPurchaseAudit(Database &db, const QString &billNo);       // CJ, right cggl 10
void CancelPurchaseReturnAudit(Database &db, const QString &billNo); // CT, cggl 11
void CancelSaleAudit(Database &db, const QString &billNo);           // XS, xsgl 11
void CancelSalesReturnAudit(Database &db, const QString &billNo);    // XT, xsgl 12
void CancelTransferAudit(Database &db, const QString &billNo);       // DB, kcgl 12
void CancelStocktake(Database &db, const QString &billNo);           // PD, kcgl 13
void CancelSplitAudit(Database &db, const QString &billNo);          // CF, kcgl 15
void CancelBundleAudit(Database &db, const QString &billNo);         // KB, kcgl 15
void CancelLossAudit(Database &db, const QString &billNo);           // BS, kcgl 14
void CancelOverflowAudit(Database &db, const QString &billNo);       // BY, kcgl 14
