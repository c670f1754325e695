// "付款": the payment dialog of the front-desk checkout. The amount due and the member's
// balance come in; the split over six tenders, the rounding-off and the change go out
// (CallerFlag "1" when confirmed). It writes nothing.
#pragma once
#include "common/Tenders.h"
#include "frame/MasterDialog.h"

class QLabel;
class QLineEdit;

class TF_Qtxs_Fk : public MasterDialog {
    Q_OBJECT
public:
    explicit TF_Qtxs_Fk(QWidget *parent = nullptr);
    // Set by the checkout before showing: the amount due, the balance text and whether a
    // member is shown.
    void setPayment(double due, const QString &balanceText, bool memberShown = true);
    Tenders::Split split() const;
    double change() const;

public slots:
    void FormActivate() override;
    bool btnOKClick();

public:
    QLineEdit *tyfje, *zhje;
    QLineEdit *txj, *tczk, *tyhk, *tdjq, *twxje, *tzfbje, *tmlje;
    QLabel *zlje;

private:
    void recalcChange();
    double m_due = 0;
    QString m_balance;
    bool m_memberShown = true;
    double m_limit = 0; // the operator's rounding-off limit
    bool m_suspended = false;
};
