// Posting of audited purchase receipts (jxc_jhd/jxc_jhsp) and purchase returns
// (jxc_thd/jxc_thsp), and the balancing of a saved receipt to the amount paid.
//
// A posting writes, in this order: the cash or bank journal row, the supplier account
// row, the invoice row (when invoices are recorded), then per line the ledger row, the
// stock row, the re-run of the goods' ledger in the warehouse and the goods record, then
// the log row, the monthly snapshot, the handler's purchase count and, under first in
// first out, the cost layers. It joins the caller's transaction: the window opens one,
// marks the header audited and calls the posting; if anything fails, nothing remains.
#pragma once
#include <QString>

class Database;

// Posts an audited purchase receipt; CurAdminName is the auditor.
void PostPurchaseReceipt(Database &db, const QString &billNo);
// Posts an audited purchase return. Its stock check (CheckStockEnough, kind "CT") is the
// window's, before the audit.
void PostPurchaseReturn(Database &db, const QString &billNo);

// Posts the audited return a goods-receipt write-off made for quantities of the purchase
// that will never arrive: the money side as a return's, one ledger row per line carrying the
// purchase line's id2, the book stock only (kc_zsl, re-costed) and, under first in first out,
// the purchase's own layers; physical stock, the goods' stock and the monthly snapshot stay,
// for the goods never came in.
void PostPurchaseWriteOff(Database &db, const QString &billNo, const QString &purchaseNo);

// Balances the lines of a saved receipt to the amount paid, at saving time under the
// settlement mode "按实付款结算". With the balancing setting on the discount goods the
// difference paid − due becomes (or updates) one discount-goods line and the header stays;
// otherwise the shortfall is spread over the lines of positive quantity in equal rounded
// steps, and the header's j_yfje and j_sfje both become the lines' new total.
void SpreadPurchaseDiscount(Database &db, const QString &billNo, double paid, double due);
