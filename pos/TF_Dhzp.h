// "兑换赠品": a member (or a walk-in customer, for gifts of 0 points) exchanges points for
// gift goods of one warehouse. Lines are kept as they are keyed; F5 writes the redemption.
#pragma once
#include "pos/PosLinesDialog.h"

class ListGrid;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class SharedQuery;

class TF_Dhzp : public PosLinesDialog {
    Q_OBJECT
public:
    explicit TF_Dhzp(QWidget *parent = nullptr);
    QString number() const { return m_number; }
    // A member text to look up on activation (empty from the checkout).
    QString FormFlag;

public slots:
    void FormActivate() override;
    void findMember();
    void addGift();
    void deleteLine();
    void showQuantity();
    void confirmQuantity();
    void confirmRedemption();
    void reject() override;

public:
    QLabel *gldjh, *hy_bh, *hy_name, *hl_name, *hy_jf;
    QLineEdit *thybh, *tzpbh;
    QCheckBox *chkGk;
    QComboBox *comCk;
    SharedQuery *Q_Dhzp;

protected:
    void reload() override;

private:
    // Whether a member is chosen or the customer is a walk-in; tells the cashier otherwise.
    bool customerChosen(const QString &refusal);
    // Writes the redemption; false when it was refused or failed.
    bool runRedemption();
    QString m_number;
    QString m_memberSn;
};
