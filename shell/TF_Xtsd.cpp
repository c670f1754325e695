// Screen lock of both programs.
#include "shell/TF_Xtsd.h"

#include "common/Session.h"
#include "database/DataModule.h"
#include "database/EditionParams.h"
#include "platform/Messages.h"
#include "shell/OperatorPassword.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>
#include <QScreen>

// Shows a frameless dialog that stays on top and refuses to close until the password of
// CurAdminName is confirmed. Each show refreshes the name and empties the password box; the button
// and F5 both lead to btnOKClick(), which has the password checked against the main database.
// Success sets m_unlocked, and reject() and closeEvent() consult that flag before letting the
// dialog go. Key presses go through FormKeyDown(), whether a child or the dialog itself has the
// focus.
TF_Xtsd::TF_Xtsd(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("F_Xtsd"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setFixedSize(504, 294);
    lAdmin = new QLabel(this);
    lAdmin->setObjectName(QStringLiteral("lAdmin"));
    lAdmin->setStyleSheet(QStringLiteral("color: blue; font-weight: bold; background: transparent;"));
    lAdmin->setGeometry(190, 120, 250, 26);
    auto *l = new QLabel(QStringLiteral("用户密码："), this);
    l->setStyleSheet(QStringLiteral("background: transparent;"));
    l->setGeometry(110, 162, 80, 26);
    tpwd = new QLineEdit(this);
    tpwd->setObjectName(QStringLiteral("tpwd"));
    tpwd->setEchoMode(QLineEdit::Password);
    tpwd->setGeometry(190, 162, 200, 26);
    btnOK = new QPushButton(QStringLiteral("解    锁(F5)"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setGeometry(190, 210, 120, 32);
    connect(btnOK, &QPushButton::clicked, this, &TF_Xtsd::btnOKClick);
    tpwd->installEventFilter(this);
    btnOK->installEventFilter(this);
    // Subtracting the dialog's own centre turns the screen centre into a top-left corner: at
    // 1920x1080 that is (959, 539) minus (251, 146), so (708, 393).
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
}

void TF_Xtsd::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormActivate();
}

void TF_Xtsd::FormActivate()
{
    lAdmin->setText(CurAdminName);
    tpwd->clear();
    tpwd->setFocus();
}

void TF_Xtsd::btnOKClick()
{
    if (OperatorPassword::confirm(MainDb(), CurAdminName, tpwd->text())) {
        // The flag has to be set before accept(), because closeEvent() and reject() turn away any
        // closing while it is false.
        m_unlocked = true;
        accept();
        return;
    }
    Messages::info(QStringLiteral("用户密码错误，请重新输入！"));
    tpwd->clear();
    tpwd->setFocus();
}

void TF_Xtsd::reject()
{
    if (m_unlocked)
        QDialog::reject();
}

bool TF_Xtsd::FormKeyDown(int key)
{
    switch (key) {
    case Qt::Key_F5:
        btnOKClick();
        return true;
    case Qt::Key_F4:
    case Qt::Key_Escape:
        return true;
    default:
        return false;
    }
}

void TF_Xtsd::keyPressEvent(QKeyEvent *event)
{
    if (event->modifiers() & Qt::AltModifier && event->key() == Qt::Key_F4)
        return;
    if (!FormKeyDown(event->key()))
        QDialog::keyPressEvent(event);
}

bool TF_Xtsd::eventFilter(QObject *watched, QEvent *event)
{
    // The focused child sees a key before the dialog does, so the filter takes F5, F4 and Esc
    // first; returning true keeps them from the child.
    if (event->type() == QEvent::KeyPress && FormKeyDown(static_cast<QKeyEvent *>(event)->key()))
        return true;
    return QDialog::eventFilter(watched, event);
}

void TF_Xtsd::closeEvent(QCloseEvent *event)
{
    // The window manager's close (Alt+F4) leaves the screen locked.
    if (!m_unlocked)
        event->ignore();
    else
        QDialog::closeEvent(event);
}

void TF_Xtsd::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    QLinearGradient g(0, 0, 0, height());
    g.setColorAt(0, QColor(0xE8, 0xF1, 0xFB));
    g.setColorAt(1, QColor(0xB9, 0xD3, 0xEE));
    p.fillRect(rect(), g);
    p.setPen(QPen(QColor(0x3B, 0x6E, 0xA8), 2));
    // The inset keeps the two-pixel pen, which is drawn centred on the edge, inside the window.
    p.drawRect(rect().adjusted(1, 1, -2, -2));
    QFont f = font();
    f.setPixelSize(24);
    f.setBold(true);
    p.setFont(f);
    p.setPen(QColor(0x1F, 0x4E, 0x86));
    p.drawText(QRect(0, 30, width(), 50), Qt::AlignCenter, EditionBrand + QStringLiteral("Storlane管理系统 已锁定"));
    QFont s = font();
    s.setPixelSize(14);
    p.setFont(s);
    p.setPen(QColor(0x33, 0x55, 0x77));
    // This 80-pixel box starts at x 110 and ends at 190, where lAdmin begins, so moving one means
    // moving the other.
    p.drawText(QRect(110, 120, 80, 26), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("操作员："));
}
