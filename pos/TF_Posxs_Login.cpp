// Supervisor authorisation of the checkout.
#include "pos/TF_Posxs_Login.h"

#include "common/Password.h"
#include "common/Session.h"
#include "database/DataModule.h"
#include "platform/Messages.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

namespace {
// Checks a supervisor's name and password in a dialog that is kept between calls, and reports the
// result through two session globals. AuthoriseBySupervisor clears them, runs the dialog and reads
// the name back, and btnOKClick fills them only after a match. The pointer becomes null if the
// dialog is destroyed with its parent, and the next call then creates a new one.
QPointer<TF_Posxs_Login> F_Posxs_Login;
}

TF_Posxs_Login::TF_Posxs_Login(QWidget *parent) : MasterDialog(parent)
{
    setWindowTitle(QStringLiteral("退货-柜长授权"));
    comAdmin = new QComboBox(this);
    tpwd = new QLineEdit(this);
    tpwd->setEchoMode(QLineEdit::Password);
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("柜长："), comAdmin);
    form->addRow(QStringLiteral("密码："), tpwd);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(mainAndExitButtons(
        QStringLiteral("确定(F5)"), [this] { btnOKClick(); }, QStringLiteral("取消(Esc)")));
    connect(tpwd, &QLineEdit::returnPressed, this, &TF_Posxs_Login::btnOKClick);
}

void TF_Posxs_Login::FormActivate()
{
    applyFontSize();
    // The dialog is reused, so the old names must go before the list is filled again, or they
    // would appear twice.
    comAdmin->clear();
    for (const Row &r :
         MainDb().query(QStringLiteral("select a_name from jxc_admin where coalesce(a_pos, 0) <> 0 order by id")))
        comAdmin->addItem(r.text(QStringLiteral("a_name")));
    comAdmin->setCurrentIndex(comAdmin->count() > 0 ? 0 : -1);
    tpwd->clear();
    tpwd->setFocus();
}

void TF_Posxs_Login::btnOKClick()
{
    Database &db = MainDb();
    const QString name = comAdmin->currentText().trimmed();
    // Repeats the a_pos condition of the list, so someone who lost that right after the list was
    // filled is refused.
    const auto row = db.one(
        QStringLiteral("select a_name, r_sn from jxc_admin where a_name = ? and coalesce(a_pos, 0) <> 0 order by id"),
        {name});
    if (!row || name.isEmpty() || !OperatorPassword::confirm(db, name, tpwd->text())) {
        Messages::info(QStringLiteral("用户密码不正确，请重新输入！"));
        tpwd->clear();
        tpwd->setFocus();
        return;
    }
    AuthAdminName = row->text(QStringLiteral("a_name"));
    AuthRoleSn = row->text(QStringLiteral("r_sn"));
    accept();
}

bool AuthoriseBySupervisor(const QString &caption, QWidget *parent)
{
    // A name left from before would make a cancelled dialog count as authorised.
    AuthAdminName.clear();
    AuthRoleSn.clear();
    if (!F_Posxs_Login)
        F_Posxs_Login = new TF_Posxs_Login(parent);
    F_Posxs_Login->setWindowTitle(caption);
    F_Posxs_Login->exec();
    // Must be read before the globals are cleared again below.
    const bool authorised = !AuthAdminName.isEmpty();
    AuthAdminName.clear();
    AuthRoleSn.clear();
    return authorised;
}
