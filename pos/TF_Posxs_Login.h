// "退货-柜长授权": a POS supervisor authorises a guarded action at the checkout with the
// password. Out: AuthAdminName (and AuthRoleSn) set when the password matched. The caption is
// the caller's; the dialog is created once and kept.
#pragma once
#include "frame/MasterDialog.h"

class QComboBox;
class QLineEdit;

class TF_Posxs_Login : public MasterDialog {
    Q_OBJECT
public:
    explicit TF_Posxs_Login(QWidget *parent = nullptr);

public slots:
    void FormActivate() override;
    void btnOKClick();

public:
    QComboBox *comAdmin;
    QLineEdit *tpwd;
};

// Asks for a supervisor's authorisation under the caption; true when one authorised. The
// authorisation globals are empty before and after.
bool AuthoriseBySupervisor(const QString &caption, QWidget *parent);
