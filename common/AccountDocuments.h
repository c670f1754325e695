// Audit and cancellation of the account documents of jxc_ysyfk_dj: receivable and payable
// registrations ("YS", "YF") go into the running account as one row; collections and
// payments ("SK", "FK") post through PostCustomerReceipt / PostSupplierPayment and are
// taken back here with their round-off, goods-ledger and cash rows. Each routine joins
// the caller's transaction and re-runs the balances it touched.
#pragma once
#include <QString>

class Database;

// The registration's account row (balance before its date + k_yfje), the partner's
// balances from its date on, the audit mark and the log.
void PostAccountRegistration(Database &db, const QString &billNo);
// Removes the registration's account row, re-runs the balances and clears the audit mark.
void CancelAccountRegistration(Database &db, const QString &billNo);
// Removes everything PostCustomerReceipt / PostSupplierPayment wrote for the document and
// re-runs the partner's and the account's balances from its date.
void CancelCustomerReceipt(Database &db, const QString &billNo);
void CancelSupplierPayment(Database &db, const QString &billNo);
