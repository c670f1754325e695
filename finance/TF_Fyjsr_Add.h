// The expense entry "费用信息" (TF_Fyjsr_Add) and the income entry "收入信息"
// (TF_Fyjsr_Add1): one dialog on its side. It adds a waiting entry or changes one that
// still waits; the kinds window and the department window are opened from it.
#pragma once
#include "database/Database.h"
#include "finance/ExpenseData.h"
#include "frame/MasterDialog.h"

#include <optional>

class QComboBox;
class QDateEdit;
class QLineEdit;
class QToolButton;

class ExpenseEntryDialog : public MasterDialog {
    Q_OBJECT
public:
    // current: the waiting row to change (a row of the register's waiting list); nullptr adds.
    ExpenseEntryDialog(const expenses::Side &side, const Row *current, QWidget *parent);
    ~ExpenseEntryDialog() override;

    QComboBox *comFy, *comUser, *comYhzh, *comDept;
    QToolButton *btnType;
    QLineEdit *tfyje, *tnote;
    QDateEdit *dateCg;
    QPushButton *btnOK, *btnPrin, *btnExit;

    // The number saved ("" when the dialog was left without saving) and, after "打印(F4)",
    // the id of the saved row to print (0 for none).
    QString savedBillNo() const { return m_saved; }
    qint64 printId() const { return m_printId; }

    const expenses::Side &side() const { return m_side; }

public slots:
    void FormActivate() override;
    bool btnOKClick();
    void btnPrinClick();
    void btnTypeClick();
    void comDeptChange(int index);

private:
    void fillKinds();
    void fillDepartments();
    QString callerCode() const;

    const expenses::Side &m_side;
    std::optional<Row> m_current;
    QString m_saved;
    qint64 m_printId = 0;
    bool m_filling = false;
};

class TF_Fyjsr_Add : public ExpenseEntryDialog {
    Q_OBJECT
public:
    explicit TF_Fyjsr_Add(const Row *current = nullptr, QWidget *parent = nullptr)
        : ExpenseEntryDialog(expenses::ExpenseSide(), current, parent)
    {
    }
};

class TF_Fyjsr_Add1 : public ExpenseEntryDialog {
    Q_OBJECT
public:
    explicit TF_Fyjsr_Add1(const Row *current = nullptr, QWidget *parent = nullptr)
        : ExpenseEntryDialog(expenses::IncomeSide(), current, parent)
    {
    }
};
