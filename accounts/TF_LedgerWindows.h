// The receivable and payable ledgers, their recalculation dialogs and the settlement of one
// document, each the shared window or dialog on its side.
#pragma once
#include "accounts/AccountLedgerWindow.h"
#include "accounts/SettlementDialog.h"

class TF_Yskgl : public AccountLedgerWindow {
    Q_OBJECT
public:
    explicit TF_Yskgl(QWidget *parent = nullptr) : AccountLedgerWindow(accounts::ReceivableSide(), parent) {}
};
class TF_Yfkgl : public AccountLedgerWindow {
    Q_OBJECT
public:
    explicit TF_Yfkgl(QWidget *parent = nullptr) : AccountLedgerWindow(accounts::PayableSide(), parent) {}
};

class TF_Yskgl_Js : public LedgerRecalcDialog {
    Q_OBJECT
public:
    TF_Yskgl_Js(const QString &accountText, bool onePartner, const QString &partnerSn, const QString &fromDate,
                QWidget *parent)
        : LedgerRecalcDialog(accounts::ReceivableSide(), accountText, onePartner, partnerSn, fromDate, parent)
    {
    }
};
class TF_Yfkgl_Js : public LedgerRecalcDialog {
    Q_OBJECT
public:
    TF_Yfkgl_Js(const QString &accountText, bool onePartner, const QString &partnerSn, const QString &fromDate,
                QWidget *parent)
        : LedgerRecalcDialog(accounts::PayableSide(), accountText, onePartner, partnerSn, fromDate, parent)
    {
    }
};

// "单据收款" on SeleSn (a sales slip or sales return).
class TF_Yskgl_Sk : public SettlementDialog {
    Q_OBJECT
public:
    explicit TF_Yskgl_Sk(QWidget *parent = nullptr) : SettlementDialog(true, parent) {}
};
// "单据付款" on SeleSn (a purchase receipt or purchase return).
class TF_Yfkgl_Fk : public SettlementDialog {
    Q_OBJECT
public:
    explicit TF_Yfkgl_Fk(QWidget *parent = nullptr) : SettlementDialog(false, parent) {}
};

// Registers the two ledgers with the rights of their main-window buttons, and the two
// settlement dialogs for the query and statement windows that open them.
void registerLedgerWindows();
