// "入款" and "出款": cash paid into or out of the till outside sales, numbered "RK"/"CK" and
// recorded under the cashier's name for the shift handover. Opened after a supervisor's
// authorisation.
#pragma once
#include "frame/MasterDialog.h"

class QLabel;
class QLineEdit;

class TF_Posxs_Rk : public MasterDialog {
    Q_OBJECT
public:
    explicit TF_Posxs_Rk(QWidget *parent = nullptr) : TF_Posxs_Rk(QStringLiteral("r"), parent) {}
    // The number written by the last confirmation ("" when none was).
    QString written() const { return m_written; }

public slots:
    void FormActivate() override;
    void btnOKClick();

public:
    QLabel *a_name, *gldjh;
    QLineEdit *tje;

protected:
    TF_Posxs_Rk(const QString &flag, QWidget *parent);

private:
    QString m_flag;
    QString m_written;
};

class TF_Posxs_Ck : public TF_Posxs_Rk {
    Q_OBJECT
public:
    explicit TF_Posxs_Ck(QWidget *parent = nullptr) : TF_Posxs_Rk(QStringLiteral("c"), parent) {}
};
