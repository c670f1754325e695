// "现金银行期初建账": the cash and bank accounts with their opening amounts, and the dialogs
// that add one ("增加银行账户", TF_Yhzh_Add), change one ("修改银行账户", TF_Yhzh_Modi) and
// set its opening amount ("期初金额", TF_Yhzh_Qcjz).
#pragma once
#include "database/Database.h"
#include "frame/MasterDialog.h"

#include <optional>

class CurrencyEdit;
class ListGrid;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;

class TF_Yhzh : public MasterDialog {
    Q_OBJECT
public:
    explicit TF_Yhzh(QWidget *parent = nullptr);

    ListGrid *grid; // Q_Yhzh
    QPushButton *btnAdd, *btnModi, *btnDel, *btnQcjz, *btnExit;

    void FormActivate() override;
    void btnAddClick();
    void btnModiClick();
    void btnDelClick();
    void btnQcjzClick();

protected:
    void hideEvent(QHideEvent *event) override;

private:
    void reopen(qint64 keepId);
};

// Adding and changing share the form: type, name, amount, note (and the date when adding).
class AccountDialog : public MasterDialog {
    Q_OBJECT
public:
    // Without a row the dialog adds an account; with one it changes it.
    AccountDialog(std::optional<Row> row, QWidget *parent);

    QLineEdit *ttype, *tname, *tnote;
    CurrencyEdit *tzje;
    QLabel *lblZje;
    QDateEdit *dateCg; // adding only
    QPushButton *btnOK, *btnExit;

    void FormActivate() override;
    void btnOKClick();

private:
    std::optional<Row> m_row;
};

class TF_Yhzh_Add : public AccountDialog {
    Q_OBJECT
public:
    explicit TF_Yhzh_Add(QWidget *parent = nullptr) : AccountDialog(std::nullopt, parent) {}
};

class TF_Yhzh_Modi : public AccountDialog {
    Q_OBJECT
public:
    TF_Yhzh_Modi(const Row &row, QWidget *parent = nullptr) : AccountDialog(row, parent) {}
};

class TF_Yhzh_Qcjz : public MasterDialog {
    Q_OBJECT
public:
    TF_Yhzh_Qcjz(const Row &row, QWidget *parent = nullptr);

    QLabel *lblName;
    CurrencyEdit *tfyje;
    QPushButton *btnOK, *btnExit;

    void FormActivate() override;
    void btnOKClick();

private:
    Row m_row;
};
