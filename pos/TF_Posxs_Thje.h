// "退货金额": how the refund of a counter return is paid out over the six tenders, with the
// change, a note and whether a receipt is printed.
#pragma once
#include "common/Tenders.h"
#include "frame/MasterDialog.h"

class QCheckBox;
class QLabel;
class QLineEdit;

class TF_Posxs_Thje : public MasterDialog {
    Q_OBJECT
public:
    explicit TF_Posxs_Thje(QWidget *parent = nullptr);
    // The refund total; the stored-value tender is offered only for a sale with a member.
    void setRefund(double refund, bool memberCard);
    Tenders::Split split() const;
    QString note() const;
    bool printReceipt() const;
    double refund() const { return m_refund; }

    QString FormFlag; // "1" once confirmed

public slots:
    void FormActivate() override;
    void btnOKClick();

public:
    QLabel *posyfje, *zlje;
    QLineEdit *tfkje, *tczk, *tyhk, *tdjq, *tzfbje, *twxje, *tnote;
    QCheckBox *chkXp;

private:
    void recompute();
    double m_refund = 0;
    QString m_activated; // "0" once activated: the change follows the tenders from then on
};
