// Password change of the signed-in operator.
#include "shell/TF_PwdModi.h"

#include "common/Session.h"
#include "common/SystemParams.h"
#include "database/DataModule.h"
#include "platform/Messages.h"
#include "shell/OperatorPassword.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

// Lets the signed-in operator replace the own password. Each show event runs FormActivate, which
// puts CurAdminName into a label and empties the password boxes. A change goes through btnOKClick,
// which compares the two new entries, confirms the current password against the main database, and
// only then stores the new one and accepts the dialog. Keys reach FormKeyDown by two ways: the
// event filter while a password box has the focus, keyPressEvent otherwise.
TF_PwdModi::TF_PwdModi(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("F_PwdModi"));
    setWindowTitle(QStringLiteral("修改密码"));
    setFixedSize(340, 220);
    aname = new QLabel(this);
    aname->setObjectName(QStringLiteral("aname"));
    aname->setStyleSheet(QStringLiteral("color: blue;"));
    auto makePwd = [this](const char *name) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QLatin1String(name));
        e->setEchoMode(QLineEdit::Password);
        e->installEventFilter(this);
        return e;
    };
    tOldPwd = makePwd("tOldPwd");
    tnewpwd = makePwd("tnewpwd");
    tnewpwd2 = makePwd("tnewpwd2");
    // The new password refuses ! " % & ' , = ? @ [ \ ] ^, typed or pasted.
    const QRegularExpression allowed(QStringLiteral("[^!\"%&',=?@\\[\\\\\\]^]*"));
    // Both new boxes share one pattern, so whatever fits the first can be repeated in the second.
    // tOldPwd has no validator, so a current password holding one of these characters can still be
    // typed.
    tnewpwd->setValidator(new QRegularExpressionValidator(allowed, tnewpwd));
    tnewpwd2->setValidator(new QRegularExpressionValidator(allowed, tnewpwd2));

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("操  作  员："), aname);
    form->addRow(QStringLiteral("当前密码："), tOldPwd);
    form->addRow(QStringLiteral("新 密  码："), tnewpwd);
    form->addRow(QStringLiteral("再次输入新密码："), tnewpwd2);
    btnOK = new QPushButton(QStringLiteral("修改(F5)"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    // Without auto-default a focused button leaves Enter to the dialog, where FormKeyDown moves
    // the focus on instead of pressing the button.
    btnOK->setAutoDefault(false);
    btnExit = new QPushButton(QStringLiteral("退出(Esc)"), this);
    btnExit->setObjectName(QStringLiteral("btnExit"));
    btnExit->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnExit);
    auto *lay = new QVBoxLayout(this);
    lay->addLayout(form);
    lay->addLayout(buttons);
    connect(btnOK, &QPushButton::clicked, this, &TF_PwdModi::btnOKClick);
    connect(btnExit, &QPushButton::clicked, this, &TF_PwdModi::btnExitClick);
}

void TF_PwdModi::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormActivate();
}

void TF_PwdModi::FormActivate()
{
    QFont f = font();
    // A point size has to be above zero, so a setting of 0 gives 9, while 12 stays 12.
    f.setPointSize(UiFontSize > 0 ? UiFontSize : 9);
    setFont(f);
    // btnOKClick reads the operator back from this label, so the text has to stay the bare name.
    aname->setText(CurAdminName);
    tOldPwd->clear();
    tnewpwd->clear();
    tnewpwd2->clear();
    tOldPwd->setFocus();
}

// Each refusal returns before store and leaves the dialog open with the entries still in place.
void TF_PwdModi::btnOKClick()
{
    if (tnewpwd->text().trimmed() != tnewpwd2->text().trimmed()) {
        Messages::info(QStringLiteral("两次密码输入不一致，不能修改密码！"));
        return;
    }
    Database &db = MainDb();
    if (!OperatorPassword::confirm(db, aname->text(), tOldPwd->text())) {
        Messages::info(QStringLiteral("当前密码错误，不能修改密码！"));
        return;
    }
    OperatorPassword::store(db, aname->text(), tnewpwd->text());
    Messages::info(QStringLiteral("密码修改成功！"));
    accept();
}

void TF_PwdModi::btnExitClick() { reject(); }

bool TF_PwdModi::FormKeyDown(int key)
{
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        focusNextChild();
        return true;
    case Qt::Key_F5:
        btnOKClick();
        return true;
    case Qt::Key_Escape:
        btnExitClick();
        return true;
    default:
        return false;
    }
}

void TF_PwdModi::keyPressEvent(QKeyEvent *event)
{
    if (!FormKeyDown(event->key()))
        QDialog::keyPressEvent(event);
}

bool TF_PwdModi::eventFilter(QObject *watched, QEvent *event)
{
    // The type test comes first because the cast to QKeyEvent holds only for key events; returning
    // true keeps the key from the line edit.
    if (event->type() == QEvent::KeyPress && FormKeyDown(static_cast<QKeyEvent *>(event)->key()))
        return true;
    return QDialog::eventFilter(watched, event);
}
