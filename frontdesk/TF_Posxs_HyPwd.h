// "输入会员密码": the member password prompt of the front desk and the point of sale. In:
// FormFlag = the member code; out: FormFlag = the member row's id when the password is
// accepted, empty otherwise.
#pragma once
#include "frame/MasterDialog.h"

class QLabel;
class QLineEdit;

class TF_Posxs_HyPwd : public MasterDialog {
    Q_OBJECT
public:
    explicit TF_Posxs_HyPwd(QWidget *parent = nullptr);

public slots:
    void FormActivate() override;
    void btnOKClick();

public:
    QLabel *lblCard;
    QLabel *lblName;
    QLineEdit *tpwd;

private:
    QString m_memberSn;
};
