// The SMS settings dialog.
#include "shell/TF_Sms_Cs.h"

#include "common/ServiceSettings.h"
#include "common/Session.h"
#include "database/DataModule.h"
#include "database/ErrorText.h"
#include "frame/ListWindow.h"
#include "platform/Messages.h"
#include "shell/OperatorAdmin.h"
#include "shell/SmsData.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// Stands for the stored password until the operator types another one.
const QString kMask = QStringLiteral("********");

// A multi-line box that takes at most maxLength characters.
QPlainTextEdit *limitedMemo(int maxLength, QWidget *parent)
{
    // QPlainTextEdit has no maximum length of its own, so the limit is enforced after each change.
    // The memo is also the connection's context object, so the handler ends with the box.
    auto *memo = new QPlainTextEdit(parent);
    QObject::connect(memo, &QPlainTextEdit::textChanged, memo, [memo, maxLength] {
        const QString text = memo->toPlainText();
        // setPlainText() below fires textChanged again. That nested call finds the text within the
        // limit and returns here, which ends the recursion: pasting up to 205 characters with a
        // limit of 200 cuts to 200, and the second pass does nothing.
        if (text.size() <= maxLength)
            return;
        memo->setPlainText(text.left(maxLength));
        // setPlainText() puts the cursor back at the start, so without this the next typed
        // character would land in front of the text.
        memo->moveCursor(QTextCursor::End);
    });
    return memo;
}

} // namespace

// Only builds the widgets and wires the keys. The values come from FormActivate, which also resets
// the two "touched" flags, and nothing is written before btnOkClick has passed all its checks.
TF_Sms_Cs::TF_Sms_Cs(QWidget *parent) : MasterDialog(parent)
{
    setObjectName(QStringLiteral("F_Sms_Cs"));
    setWindowTitle(QStringLiteral("短信参数定义"));
    setEnterMovesFocus(true);
    tsign = new QLineEdit(this);
    tsign->setObjectName(QStringLiteral("tsign"));
    tsign->setMaxLength(16);
    tuser = new QLineEdit(this);
    tuser->setObjectName(QStringLiteral("tuser"));
    tuser->setMaxLength(32);
    tpwd = new QLineEdit(this);
    tpwd->setObjectName(QStringLiteral("tpwd"));
    tpwd->setMaxLength(32);
    tpwd->setEchoMode(QLineEdit::Password);
    // textEdited fires for the operator's edits but not for setText(), so filling in the mask in
    // FormActivate does not count as a new password.
    connect(tpwd, &QLineEdit::textEdited, this, [this] { m_passwordTouched = true; });
    tcznote = limitedMemo(200, this);
    tcznote->setObjectName(QStringLiteral("tcznote"));
    txfnote = limitedMemo(200, this);
    txfnote->setObjectName(QStringLiteral("txfnote"));
    memoHelp = new QPlainTextEdit(this);
    memoHelp->setReadOnly(true);
    memoHelp->setFocusPolicy(Qt::NoFocus);
    memoHelp->setPlainText(QStringLiteral("短信帮助：\n{hyname}代表会员姓名\n{hybh}会员卡号\n{hysr}会员生日\n{czje}充值金额\n"
                                          "{xfje}消费金额\n{czkje}储值卡余额\n{bcjf}本次消费积分\n{zjf}总积分\n\n"
                                          "内容不能超过200个字。\n不能出现“【”和“】”符号，否则发送将失败！"));
    memoHelp->setFixedWidth(230);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("短信签名："), tsign);
    form->addRow(QStringLiteral("用户名："), tuser);
    form->addRow(QStringLiteral("密码："), tpwd);
    form->addRow(QStringLiteral("充值短信："), tcznote);
    form->addRow(QStringLiteral("消费短信："), txfnote);
    auto *body = new QHBoxLayout;
    body->addLayout(form, 1);
    body->addWidget(memoHelp);

    auto *groupGateway = new QGroupBox(QStringLiteral("短信网关"), this);
    tgatewayHost = new QLineEdit(groupGateway);
    tgatewayHost->setObjectName(QStringLiteral("tgatewayHost"));
    tgatewayHost->setMaxLength(253);
    tgatewayHost->setPlaceholderText(QStringLiteral("例如 sms.example.com"));
    tgatewayPort = new QSpinBox(groupGateway);
    tgatewayPort->setObjectName(QStringLiteral("tgatewayPort"));
    // A spin box clamps to its range, so a stored port of 0 would show as 1.
    tgatewayPort->setRange(1, 65535);
    chkGatewayTls = new QCheckBox(QStringLiteral("加密连接(HTTPS)"), groupGateway);
    chkGatewayTls->setObjectName(QStringLiteral("chkGatewayTls"));
    auto *gatewayForm = new QFormLayout(groupGateway);
    gatewayForm->addRow(QStringLiteral("网关地址："), tgatewayHost);
    gatewayForm->addRow(QStringLiteral("端口："), tgatewayPort);
    gatewayForm->addRow(QString(), chkGatewayTls);

    groupPublicMail = new QGroupBox(QStringLiteral("公共邮箱（邮箱类型“使用公共邮箱发送”时的发件邮箱）"), this);
    tmailAddress = new QLineEdit(groupPublicMail);
    tmailAddress->setObjectName(QStringLiteral("tmailAddress"));
    tmailAddress->setMaxLength(64);
    tmailHost = new QLineEdit(groupPublicMail);
    tmailHost->setObjectName(QStringLiteral("tmailHost"));
    tmailHost->setMaxLength(64);
    tmailPwd = new QLineEdit(groupPublicMail);
    tmailPwd->setObjectName(QStringLiteral("tmailPwd"));
    tmailPwd->setMaxLength(32);
    tmailPwd->setEchoMode(QLineEdit::Password);
    // The same rule as for tpwd, but the flag itself is handed to setPublicMailbox, because the
    // stored mailbox password is not kept in this dialog.
    connect(tmailPwd, &QLineEdit::textEdited, this, [this] { m_mailPasswordTouched = true; });
    auto *mailForm = new QFormLayout(groupPublicMail);
    mailForm->addRow(QStringLiteral("发件邮箱地址："), tmailAddress);
    mailForm->addRow(QStringLiteral("SMTP邮件服务器："), tmailHost);
    mailForm->addRow(QStringLiteral("邮箱授权密码："), tmailPwd);
    auto *serviceRow = new QHBoxLayout;
    serviceRow->addWidget(groupGateway, 1);
    serviceRow->addWidget(groupPublicMail, 1);

    auto *lay = new QVBoxLayout(this);
    lay->addLayout(body, 1);
    lay->addLayout(serviceRow);
    btnOk = makeButton(QStringLiteral("确定(F5)"), [this] { btnOkClick(); });
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnExit = makeButton(QStringLiteral("退出(Esc)"), [this] { btnExitClick(); });
    btnExit->setObjectName(QStringLiteral("btnExit"));
    bindKey(Qt::Key_F5, [this] { btnOkClick(); });
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOk);
    buttons->addWidget(btnExit);
    lay->addLayout(buttons);
    resize(760, 560);
}

// Reloads every field from the database and the service settings, so edits left from an earlier
// activation are dropped. Both password boxes get the fixed mask when a password is stored and
// stay empty when none is, so the mask's length tells nothing about the real one.
void TF_Sms_Cs::FormActivate()
{
    applyFontSize();
    const smsdata::SmsSettings s = smsdata::settingsForEditing(MainDb());
    tsign->setText(s.sign);
    tuser->setText(s.user);
    m_storedPassword = s.password;
    tpwd->setText(s.password.isEmpty() ? QString() : kMask);
    m_passwordTouched = false;
    tcznote->setPlainText(s.topupTemplate);
    txfnote->setPlainText(s.spendTemplate);
    const services::SmsGateway gateway = services::smsGateway();
    tgatewayHost->setText(gateway.host);
    tgatewayPort->setValue(gateway.port);
    chkGatewayTls->setChecked(gateway.tls);
    // The public mailbox sends every shop's daily mail: only the administrator sets it.
    groupPublicMail->setVisible(CurRoleSn == admin::kAdministrator);
    // The mailbox fields are filled for every role. Whether they are checked and saved depends on
    // the group's visibility, which btnOkClick reads back.
    const services::PublicMailbox mailbox = services::publicMailbox();
    tmailAddress->setText(mailbox.address);
    tmailHost->setText(mailbox.host);
    tmailPwd->setText(mailbox.password.isEmpty() ? QString() : kMask);
    m_mailPasswordTouched = false;
    tsign->setFocus();
}

// Checks everything first, then writes: the account to the database, then the gateway, then the
// mailbox. A refused value shows its message, puts the focus on a field and leaves the dialog open
// with nothing saved.
void TF_Sms_Cs::btnOkClick()
{
    if (tuser->text().trimmed().isEmpty()) {
        Messages::info(QStringLiteral("用户名必须填写！"));
        tuser->setFocus();
        return;
    }
    // An untouched box holds only the mask, so the stored password is taken instead. A box the
    // operator has emptied counts as touched, yields an empty string and is refused below.
    const QString password = m_passwordTouched ? tpwd->text() : m_storedPassword;
    if (password.isEmpty()) {
        Messages::info(QStringLiteral("密码必须填写！"));
        tpwd->setFocus();
        return;
    }
    const services::SmsGateway gateway =
        services::typedGateway(tgatewayHost->text(), tgatewayPort->value(), chkGatewayTls->isChecked());
    if (const QString refusal = services::checkGatewayHost(gateway.host); !refusal.isEmpty()) {
        Messages::info(refusal);
        tgatewayHost->setFocus();
        return;
    }
    // isHidden() reports the explicit setVisible(false) from FormActivate and does not depend on
    // whether the dialog itself is on screen.
    const bool mailShown = !groupPublicMail->isHidden();
    // The password here may still be the mask; m_mailPasswordTouched, passed along when saving,
    // tells the two cases apart.
    const services::PublicMailbox mailbox{tmailAddress->text(), tmailHost->text(), tmailPwd->text()};
    if (mailShown) {
        if (const QString refusal = services::checkPublicMailbox(mailbox); !refusal.isEmpty()) {
            // The field to focus is chosen by the wording of the refusal: a text containing "SMTP"
            // leads to the server box, any other to the address box. Rewording the messages of
            // checkPublicMailbox can change where the focus goes.
            Messages::info(refusal);
            (refusal.contains(QStringLiteral("SMTP")) ? tmailHost : tmailAddress)->setFocus();
            return;
        }
    }
    // The database goes first because it can fail with an exception. The return in the handler
    // then keeps the gateway and mailbox settings as they were, and the operator can try again.
    try {
        smsdata::saveSettings(MainDb(), {tsign->text(), tuser->text(), password, tcznote->toPlainText(),
                                         txfnote->toPlainText()});
    } catch (const DatabaseError &e) {
        Messages::error(DatabaseErrorText(e));
        return;
    }
    // Read at every message and mail: in effect from the next one on.
    services::setSmsGateway(gateway);
    // Without this test, an operator who cannot see the group would still write the mailbox when
    // confirming.
    if (mailShown)
        services::setPublicMailbox(mailbox, m_mailPasswordTouched);
    accept();
}

void TF_Sms_Cs::btnExitClick() { reject(); }
