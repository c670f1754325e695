// "储值续费": the stored-value top-up of one member (EditFlag = the member code). The money is
// taken in the charging window; after it confirmed, the top-up is booked in one transaction
// with the bonus of the member's discount rule, the journal rows and the points. Answers
// CallerFlag "ok". Also the top-up slip print.
#pragma once
#include "frame/MasterDialog.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class TF_Hygl_Sf;

class TF_Hyxf : public MasterDialog {
    Q_OBJECT
public:
    explicit TF_Hyxf(QWidget *parent = nullptr);
    // The message composed for the member after the last top-up ("" when none is due).
    QString lastSms() const { return m_lastSms; }

public slots:
    void FormActivate() override;
    bool btnOKClick();

public:
    QLabel *lblCard, *lblName, *lblBalance, *lblRule;
    QLineEdit *txfje; // 续费金额
    QLineEdit *tsjje; // 实际续费
    QLineEdit *tnote;
    QCheckBox *chkXp;

private:
    QString m_memberSn;
    double m_factor = 1;
    int m_kind = 0;
    QString m_lastSms;
};

namespace report {
class Report;
}
// The slip of a stored-value movement (report\hyxf.fr3) with its dataset; false when the
// template cannot be loaded.
bool prepareTopupSlip(report::Report &slip, const QString &billNo);
// Prints it without a dialog.
bool printTopupSlip(const QString &billNo, int copies);
