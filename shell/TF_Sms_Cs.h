// "短信参数定义": the gateway account, its password (masked, stored sealed), the signature and
// the two message templates.
#pragma once
#include "frame/MasterDialog.h"

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class TF_Sms_Cs : public MasterDialog {
    Q_OBJECT
public:
    explicit TF_Sms_Cs(QWidget *parent = nullptr);

public slots:
    void FormActivate() override;
    void btnOkClick();   // "确定(F5)"
    void btnExitClick(); // "退出(Esc)"

public:
    QLineEdit *tsign, *tuser, *tpwd;
    QPlainTextEdit *tcznote, *txfnote, *memoHelp;
    QPushButton *btnOk, *btnExit;

private:
    QString m_storedPassword; // opened; never put into the field
    bool m_passwordTouched = false;
};
