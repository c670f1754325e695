// About box, opened from the help hub.
#include "shell/TF_About.h"

#include "database/EditionParams.h"
#include "platform/SystemShell.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

// Shows a frameless 454 x 303 box whose picture is painted in code, with one link label near the
// bottom. Each show refreshes the link text from EditionWebAddress, and a clicked link goes to
// SystemShell::open. A left click on the picture or Escape closes the box through the same
// accept().
TF_About::TF_About(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("F_About"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFixedSize(454, 303);
    homeUrl = new QLabel(this);
    homeUrl->setObjectName(QStringLiteral("homeUrl"));
    homeUrl->setGeometry(20, 260, 414, 24);
    homeUrl->setAlignment(Qt::AlignCenter);
    homeUrl->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    connect(homeUrl, &QLabel::linkActivated, this, [](const QString &link) { SystemShell::open(link); });
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
}

void TF_About::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormActivate();
}

void TF_About::FormActivate()
{
    // The address goes into both the href and the visible text, so it is escaped once for HTML and
    // used for both places.
    homeUrl->setText(QStringLiteral("<a href=\"%1\">%1</a>").arg(EditionWebAddress.toHtmlEscaped()));
}

void TF_About::Image1Click() { accept(); }

bool TF_About::FormKeyDown(int key)
{
    if (key == Qt::Key_Escape) {
        accept();
        return true;
    }
    return false;
}

// Escape is taken first and ends in accept(); left to QDialog it would end in reject(). Other keys
// keep the dialog's own handling.
void TF_About::keyPressEvent(QKeyEvent *event)
{
    if (!FormKeyDown(event->key()))
        QDialog::keyPressEvent(event);
}

void TF_About::mousePressEvent(QMouseEvent *event)
{
    // The picture fills the window; the link label takes its own clicks.
    if (event->button() == Qt::LeftButton)
        Image1Click();
}

void TF_About::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, width(), height());
    g.setColorAt(0, QColor(0xE8, 0xF1, 0xFB));
    g.setColorAt(1, QColor(0xB9, 0xD3, 0xEE));
    p.fillRect(rect(), g);
    p.setPen(QPen(QColor(0x3B, 0x6E, 0xA8), 2));
    // The 2-pixel pen straddles the outline, so the rectangle is drawn in: at 454 wide it runs
    // from 1 to 452 and the pen covers 0 to 453.
    p.drawRect(rect().adjusted(1, 1, -2, -2));
    QFont f = font();
    f.setPixelSize(30);
    f.setBold(true);
    p.setFont(f);
    p.setPen(QColor(0x1F, 0x4E, 0x86));
    p.drawText(QRect(0, 60, width(), 60), Qt::AlignCenter, EditionBrand + QStringLiteral(" Storlane管理系统"));
    // Starts again from the widget's font, so the smaller lines do not inherit the title's bold.
    QFont s = font();
    s.setPixelSize(16);
    p.setFont(s);
    p.setPen(QColor(0x33, 0x55, 0x77));
    p.drawText(QRect(0, 130, width(), 30), Qt::AlignCenter, QStringLiteral("进销存 · 会员管理 · 前台销售"));
    p.drawText(QRect(0, 170, width(), 30), Qt::AlignCenter, EditionVersion);
    p.drawText(QRect(0, 200, width(), 30), Qt::AlignCenter, EditionFirmName);
}
