// The sliding notice.
#include "shell/TF_Tips.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

// Slides a small always-on-top window up from below the work area, rests it there and slides it
// down again. ShowTip creates the single instance on first use and keeps it here for later
// messages; closing only hides it. FormActivate starts a run, Timer1 drives the rise and the rest,
// then hands over to Timer2 for the descent. Both timers share Step as their phase counter, so
// only one of them may run at a time.
TF_Tips *F_Tips = nullptr;

namespace {

QRect workArea()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

// The window's left edge so that its right edge stands one pixel inside the work area.
int rightAlignedX(const QWidget *w) { return workArea().left() + workArea().width() - 1 - w->width(); }

} // namespace

TF_Tips::TF_Tips(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("F_Tips"));
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint);
    setWindowTitle(QStringLiteral("系统提示"));
    // The notice must not take the keyboard focus from the window being worked in.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFixedSize(194, 76);
    label = new QLabel(this);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignCenter);
    auto *lay = new QVBoxLayout(this);
    lay->addWidget(label);
    Timer1 = new QTimer(this);
    Timer1->setInterval(1);
    Timer2 = new QTimer(this);
    Timer2->setInterval(1);
    connect(Timer1, &QTimer::timeout, this, &TF_Tips::Timer1Timer);
    connect(Timer2, &QTimer::timeout, this, &TF_Tips::Timer2Timer);
}

void TF_Tips::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    FormActivate();
}

void TF_Tips::FormActivate()
{
    // A new message may arrive during the descent; Timer2 is stopped so that the two timers do not
    // move the window against each other.
    Timer2->stop();
    Timer1->start();
    move(rightAlignedX(this), workArea().top() + workArea().height());
    raise();
    label->setText(tipMsg);
    Step = 1;
    speed = 2;
}

void TF_Tips::Timer1Timer()
{
    const QRect area = workArea();
    const int bottom = area.top() + area.height();
    if (Step == 1) {
        move(rightAlignedX(this), y() - speed);
        // At 2 pixels a tick, the top edge is 100 pixels above the bottom after 50 ticks.
        if (bottom - y() >= 100) {
            ShowBeginTime = QDateTime::currentDateTime();
            Step = 2;
        }
    } else if (Step == 2) {
        // secsTo() counts whole seconds, so the rest ends once 3 have passed.
        if (ShowBeginTime.secsTo(QDateTime::currentDateTime()) > 2)
            Step = 3;
    } else {
        Timer1->stop();
        Timer2->start();
        Step = 1;
    }
}

void TF_Tips::Timer2Timer()
{
    const QRect area = workArea();
    const int bottom = area.top() + area.height();
    if (Step == 1) {
        move(rightAlignedX(this), y() + speed);
        if (y() >= bottom)
            Step = 2;
    } else if (Step == 2) {
        Step = 3;
    } else {
        Timer2->stop();
        close();
    }
}

void ShowTip(const QString &message)
{
    if (!F_Tips)
        F_Tips = new TF_Tips;
    F_Tips->tipMsg = message;
    // show() on a visible window raises no showEvent, so the run is restarted directly.
    if (F_Tips->isVisible())
        F_Tips->FormActivate();
    else
        F_Tips->show();
}
