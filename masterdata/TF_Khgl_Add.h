// "增加客户" and "修改客户": twin dialogs on one customer, with its type and region chosen
// from their lists and its salespersons ticked in the staff tree. The opening receivable is
// kept on the record only; the modify dialog works on the current row of Q_Khxx.
#pragma once
#include "frame/MasterDialog.h"
#include "masterdata/CustomerData.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QTextEdit;
class QToolButton;
class QTreeWidget;

class CustomerDialog : public MasterDialog {
    Q_OBJECT
public:
    CustomerDialog(const QString &callerCode, QWidget *parent);
    ~CustomerDialog() override;
    customers::CustomerInput input() const;
    QString addedSn() const { return m_sn; } // the code saved

public slots:
    virtual bool btnOKClick() = 0; // "确定(F5)"
    void btnTypeClick();
    void btnZoneClick();

public:
    QLineEdit *kh_name;
    QComboBox *comType, *comZone;
    QToolButton *btnType, *btnZone;
    QLineEdit *kh_tele, *kh_lxr;
    CurrencyEdit *kh_lwje;
    QCheckBox *chkDefault, *chkForbid;
    QLineEdit *kh_address;
    QTextEdit *kh_note;
    QTreeWidget *chkTree;

protected:
    // Fills both lists (standing on the empty entry) and builds the staff tree, nothing ticked.
    void fillLists();
    void tickSalespersons(const QStringList &names);
    // The name check and the duplicate question; false when the save stops.
    bool mayStore(qint64 excludeId, const QString &duplicateQuestion);
    QString m_callerCode;
    qint64 m_id = 0;
    QString m_sn;
};

// The new customer's code is kept for the caller (addedSn).
class TF_Khgl_Add : public CustomerDialog {
    Q_OBJECT
public:
    explicit TF_Khgl_Add(QWidget *parent = nullptr);
    void FormActivate() override;
    bool btnOKClick() override;
};

// Works on the row of Q_Khxx current when it opens, by its id and code.
class TF_Khgl_Modi : public CustomerDialog {
    Q_OBJECT
public:
    explicit TF_Khgl_Modi(QWidget *parent = nullptr);
    void FormActivate() override;
    bool btnOKClick() override;
};
