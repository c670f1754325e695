// Settling the open amount of one trading document without a window: a sales slip ("XS") or
// sales return ("XT") is collected, a purchase receipt ("CJ") or purchase return ("CT") is
// paid. By default the settlement is registered as a collection or payment account
// document (posted at once when documents are audited on saving); with the clear-debt
// choice only the document is marked as settled. Returns hold their amounts negated, so
// their open amounts are negative.
#pragma once
#include "common/DocumentKind.h"
#include "database/Database.h"

#include <QString>

namespace accounts {

// The settled document as the dialog shows it; every figure 0 and text empty when the
// document, its partner or its handler is not found.
struct SettledDocument {
    bool found = false;
    QString billNo;
    QString partnerSn, partnerName;
    QString handlerName;
    QString accountName;  // the document's own account (ls_kmmc, th_kmmc, j_kmmc)
    QString note;         // the document's note before the settlement
    double due = 0, paid = 0, paidLater = 0;
    // What the dialog proposes: due − paid on the document − paid later.
    double open() const;
};

// The collection (member side) or payment (supplier side) kind the number is settled by:
// CollectionKind for "XS"/"XT", PaymentKind for "CJ"/"CT".
bool isCollectionSide(const QString &billNo);
// Reads the document: for the collection side a sales return when the number begins "XT",
// else a sales slip; for the payment side a purchase return for "CT", else a receipt.
SettledDocument readSettledDocument(Database &db, const QString &billNo, bool collection);

struct SettlementInput {
    QString billNo;      // the settled document
    bool collection = true;
    QString date;        // "yyyy-MM-dd"
    double amount = 0;   // negative for returns
    QString handlerSn;
    QString account;     // the cash or bank account's name
    QString note;
    bool clearDebt = false;  // only mark the document as settled
};
struct SettlementResult {
    QString refusal;  // shown when refused; nothing written then
    QString billNo;   // the SK or FK number ("" when the debt was only cleared)
};
// Checks and writes the settlement in one transaction: the account document with its
// log and, when documents are audited on saving, its posting; then the document's paid-later
// amount and note.
SettlementResult saveSettlement(Database &db, const SettlementInput &input);

} // namespace accounts
