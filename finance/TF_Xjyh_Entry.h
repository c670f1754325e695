// The entry dialogs of the cash and bank journal: cash out "出款" (TF_Xjyh_Ck), cash in
// "进款" (TF_Xjyh_Jk), both also changing a document that waits for audit, and the
// transfer between two accounts "转账" (TF_Xjyh_Zz). A saved document waits for audit.
#pragma once
#include "database/Database.h"
#include "finance/CashBank.h"
#include "frame/MasterDialog.h"

#include <optional>

class CurrencyEdit;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;

// Cash out and cash in: one row of the journal.
class CashEntryDialog : public MasterDialog {
    Q_OBJECT
public:
    // Without a row the dialog adds a document; with one it changes that pending row.
    CashEntryDialog(finance::CashEntryKind kind, std::optional<Row> row, QWidget *parent);

    QComboBox *comYhzh;  // account
    CurrencyEdit *tfyje; // amount
    QComboBox *comUser;  // handler
    QLineEdit *tnote;
    QDateEdit *dateCg;
    QPushButton *btnOK, *btnPrint, *btnExit;

    // The number of the document added ("" after a change or when nothing was saved).
    QString savedNumber() const { return m_saved; }

    void FormActivate() override;
    void btnOKClick();
    void btnPrintClick();

private:
    finance::CashEntry entry() const;
    finance::CashEntryKind m_kind;
    std::optional<Row> m_row;
    QString m_saved;
};

class TF_Xjyh_Ck : public CashEntryDialog {
    Q_OBJECT
public:
    explicit TF_Xjyh_Ck(std::optional<Row> row = {}, QWidget *parent = nullptr)
        : CashEntryDialog(finance::CashEntryKind::Out, std::move(row), parent)
    {
    }
};

class TF_Xjyh_Jk : public CashEntryDialog {
    Q_OBJECT
public:
    explicit TF_Xjyh_Jk(std::optional<Row> row = {}, QWidget *parent = nullptr)
        : CashEntryDialog(finance::CashEntryKind::In, std::move(row), parent)
    {
    }
};

// A transfer: two rows under one number.
class TF_Xjyh_Zz : public MasterDialog {
    Q_OBJECT
public:
    explicit TF_Xjyh_Zz(QWidget *parent = nullptr);

    QComboBox *comYhzh, *comYhzh1; // out of, into
    CurrencyEdit *tfyje;
    QComboBox *comUser;
    QLineEdit *tnote;
    QDateEdit *dateCg;

    QString savedNumber() const { return m_saved; }

    void FormActivate() override;
    void btnOKClick(); // "确定(F5)"

private:
    QString m_saved;
};

// The account and handler combos of the three dialogs: accounts of jxc_yhzh, handlers of
// jxc_user that are in use, both in id order with no "all" entry.
void FillCashAccounts(QComboBox *combo);
void FillCashHandlers(QComboBox *combo);
