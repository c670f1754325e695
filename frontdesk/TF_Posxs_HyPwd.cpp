// Member password prompt.
#include "frontdesk/TF_Posxs_HyPwd.h"

#include "common/Password.h"
#include "common/Session.h"
#include "database/DataModule.h"
#include "platform/Messages.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

// Asks for a member's password and reports the outcome through the global FormFlag. FormActivate
// takes the member code out of FormFlag and clears it, and btnOKClick puts the member row's id
// there once the password is confirmed. Closing the dialog in another way leaves FormFlag empty,
// which the caller reads as a refusal.
TF_Posxs_HyPwd::TF_Posxs_HyPwd(QWidget *parent) : MasterDialog(parent)
{
    setWindowTitle(QStringLiteral("输入会员密码"));
    lblCard = new QLabel(this);
    lblName = new QLabel(this);
    tpwd = new QLineEdit(this);
    tpwd->setEchoMode(QLineEdit::Password);
    tpwd->setMaxLength(16);
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("会员卡号："), lblCard);
    form->addRow(QStringLiteral("会员姓名："), lblName);
    form->addRow(QStringLiteral("会员密码："), tpwd);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(makeButton(QStringLiteral("确定(F5)"), [this] { btnOKClick(); }));
    buttons->addWidget(makeButton(QStringLiteral("取消(Esc)"), [this] { reject(); }));
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    bindKey(Qt::Key_F5, [this] { btnOKClick(); });
    setEnterMovesFocus(true);
}

void TF_Posxs_HyPwd::FormActivate()
{
    applyFontSize();
    // The card number and name come from the current row of the shared search list, so the caller
    // must leave that list on the member whose code it passes.
    const SharedQuery *list = F_DataModule->query(QStringLiteral("Q_Hyxx2"));
    lblCard->setText(list->field(QStringLiteral("hy_bh")));
    lblName->setText(list->field(QStringLiteral("hy_name")));
    tpwd->clear();
    tpwd->setFocus();
    m_memberSn = FormFlag;
    FormFlag.clear();
}

void TF_Posxs_HyPwd::btnOKClick()
{
    // An empty entry counts as cancelling and closes the prompt.
    const QString typed = tpwd->text().trimmed();
    if (typed.isEmpty()) {
        reject();
        return;
    }
    const auto member =
        MainDb().one(QStringLiteral("select id, hy_status from jxc_hyxx where hy_sn = ? order by id"), {m_memberSn});
    // A member with hy_status 0 is turned down before the password is tried.
    if (member && member->integer(QStringLiteral("hy_status")) != 0
        && MemberPassword::confirm(MainDb(), m_memberSn, typed)) {
        FormFlag = member->text(QStringLiteral("id"));
        accept();
        return;
    }
    // An unknown member, a disabled one and a wrong password get the same message, and the dialog
    // stays open for another try.
    Messages::info(QStringLiteral("会员不存在，请重新输入！"));
}
