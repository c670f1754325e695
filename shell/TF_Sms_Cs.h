// "短信参数定义": the gateway account, its password (masked, stored sealed), the signature and
// the two message templates; beside them the gateway's address and, for the administrator,
// the public sender mailbox of the daily mail, both kept in the settings file.
#pragma once
#include "frame/MasterDialog.h"

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;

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
    QLineEdit *tgatewayHost;
    QSpinBox *tgatewayPort;
    QCheckBox *chkGatewayTls;
    QGroupBox *groupPublicMail; // shown to the administrator role only
    QLineEdit *tmailAddress, *tmailHost, *tmailPwd;
    QPushButton *btnOk, *btnExit;

private:
    QString m_storedPassword; // opened; never put into the field
    bool m_passwordTouched = false;
    bool m_mailPasswordTouched = false;
};
