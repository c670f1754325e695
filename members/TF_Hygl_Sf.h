// "收费窗口": the charging window of a payment into a member card (a top-up, the opening
// deposit of an enrolment). It shows the amount due, takes cash, bank card, WeChat and
// Alipay, shows the change and refuses too little; confirmed it answers EditFlag "1". It
// writes nothing: its opener books the payment after it closed.
#pragma once
#include "frame/MasterDialog.h"
#include "members/StoredValue.h"

class QCheckBox;
class QLabel;
class QLineEdit;

class TF_Hygl_Sf : public MasterDialog {
    Q_OBJECT
public:
    explicit TF_Hygl_Sf(QWidget *parent = nullptr);
    // The amount due; the cash field starts with it.
    void setDue(double due);
    // The top-ups hide the receipt controls.
    void setPrintControlsShown(bool shown);
    storedvalue::Tendered tendered() const;
    bool printReceipt() const;
    int copies() const;

public slots:
    void FormActivate() override;
    bool btnOKClick();

public:
    QLabel *yfje;
    QLineEdit *tfkje, *tyhk, *twx, *tzfb;
    QLabel *zlje;
    QCheckBox *chkXp;
    QLineEdit *txp;

private:
    void recalcChange();
    double m_due = 0;
    bool m_activating = false;
    QLabel *m_copiesLabel;
};
