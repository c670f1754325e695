// The cash and bank accounts (jxc_yhzh) with their opening rows in the cash journal:
// adding, changing (renaming everywhere the account is named), deleting and the opening
// amount. The journal names an account by yh_name.
#pragma once
#include "database/Database.h"

#include <QString>

namespace finance {

// The cash account: never changed nor deleted, its opening amount may be set.
inline const QString CashAccountName = QStringLiteral("现金");

struct AccountInput {
    QString type, name, note; // as typed; stored trimmed through SafeNameText
    double amount = 0;        // opening amount
    QString date;             // opening date "yyyy-MM-dd" (adding only)
};

// Whether the journal holds a row of the account, in any state, of a kind other than
// "期初金额".
bool AccountHasBusiness(Database &db, const QString &name);
// Why the opening amount cannot be set: a data settlement folded the "期初金额" row into
// the carried-forward row, which holds the balance now. "" when it can.
QString OpeningAmountRefusal(Database &db, const QString &name);
// The first refusal of the entries ("" when they may be saved): an empty name or type, or
// a name or type another account (not exceptId) has already. Compared in their stored
// form, trimmed and case-insensitively.
QString CheckAccount(Database &db, const AccountInput &in, qint64 exceptId = -1);
// Adds the account and its audited opening row, in one transaction. Returns its code.
QString AddAccount(Database &db, const AccountInput &in);
// Changes the account; the amount only with withAmount (and an opening row). A new name
// goes, in the same transaction, into every column that names a cash or bank account.
// The refusal ("现金"), or "".
QString ChangeAccount(Database &db, qint64 id, const AccountInput &in, bool withAmount);
// Deletes an account without business and its opening row. The refusal, or "".
QString DeleteAccount(Database &db, qint64 id);
// Sets the opening amount and re-runs the account's balances from its opening date. The
// refusal (no opening row), or "".
QString SetOpeningAmount(Database &db, qint64 id, double amount);

} // namespace finance
