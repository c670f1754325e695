// Loading window shown while the program starts.
#include "shell/TF_Loading.h"

#include "database/EditionParams.h"
#include "platform/Formats.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QScreen>
#include <QTimer>

// Shows a frameless start picture and walks through three messages, one per timer tick, before it
// accepts. The first show event runs FormActivate, which forces the date formats, sets the edition
// texts and starts the timer; Timer1Timer then moves m_step from 1 to 3 and closes the dialog. The
// window paints itself and uses the edition texts, so these must be set before they can appear.
TF_Loading::TF_Loading(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("F_Loading"));
    setWindowFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Dialog);
    setFixedSize(700, 323);
    lMsg = new QLabel(this);
    lMsg->setObjectName(QStringLiteral("lMsg"));
    QFont f(QStringLiteral("微软雅黑"));
    f.setFamilies({QStringLiteral("微软雅黑"), QStringLiteral("WenQuanYi Micro Hei")});
    f.setPixelSize(19);
    f.setBold(true);
    lMsg->setFont(f);
    lMsg->setStyleSheet(QStringLiteral("color: black; background: transparent;"));
    lMsg->setGeometry(380, 270, 300, 32);
    lMsg->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    connect(Timer1, &QTimer::timeout, this, &TF_Loading::Timer1Timer);
    // Centre minus half the size gives the top left corner: on a 1920 x 1080 screen (959, 539) -
    // (349, 161) puts the window at (610, 378).
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
}

QString TF_Loading::message() const { return lMsg->text(); }

void TF_Loading::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A later show event must not start the steps again.
    if (!m_activated) {
        m_activated = true;
        FormActivate();
    }
}

// InitEditionParams comes before the title, which is made from EditionBrand. The final update
// repaints the picture with the edition texts.
void TF_Loading::FormActivate()
{
    Formats::forceStandardFormats();
    InitEditionParams();
    setWindowTitle(EditionBrand + QStringLiteral("Storlane管理系统"));
    Timer1->start(1000);
    lMsg->setText(QStringLiteral("正在装载系统......"));
    m_step = 1;
    update();
}

// With a tick of 1000 ms the first sets step 2, the second step 3 and the third accepts, so the
// window stays about three seconds.
void TF_Loading::Timer1Timer()
{
    // One transition per tick, examined from the last step down.
    if (m_step == 3) {
        Timer1->stop();
        accept();
    } else if (m_step == 2) {
        lMsg->setText(QStringLiteral("系统即将启动......"));
        m_step = 3;
    } else if (m_step == 1) {
        lMsg->setText(QStringLiteral("正在设置环境参数......"));
        m_step = 2;
    }
}

void TF_Loading::paintEvent(QPaintEvent *)
{
    // The loading picture: drawn, so the program needs no image file.
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, width(), height());
    g.setColorAt(0, QColor(0xE8, 0xF1, 0xFB));
    g.setColorAt(1, QColor(0xB9, 0xD3, 0xEE));
    p.fillRect(rect(), g);
    p.setPen(QPen(QColor(0x3B, 0x6E, 0xA8), 2));
    // The inset keeps the two pixel wide pen inside the window.
    p.drawRect(rect().adjusted(1, 1, -2, -2));
    QFont title = lMsg->font();
    title.setPixelSize(40);
    p.setFont(title);
    p.setPen(QColor(0x1F, 0x4E, 0x86));
    p.drawText(QRect(40, 70, 620, 60), Qt::AlignLeft | Qt::AlignVCenter,
               EditionBrand + QStringLiteral(" Storlane管理系统"));
    QFont sub = lMsg->font();
    sub.setPixelSize(18);
    sub.setBold(false);
    p.setFont(sub);
    p.setPen(QColor(0x33, 0x55, 0x77));
    p.drawText(QRect(42, 135, 620, 30), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("进销存 · 会员管理 · 前台销售"));
    p.setPen(QColor(0x55, 0x77, 0x99));
    p.drawText(QRect(42, 270, 300, 30), Qt::AlignLeft | Qt::AlignVCenter, EditionVersion);
}
