// Progress of a long run in a window.
#include "frame/RowProgress.h"

#include <QApplication>
#include <QEvent>
#include <QProgressBar>

#include <algorithm>

RowProgress::RowProgress(QProgressBar *bar) : m_bar(bar)
{
    m_bar->setRange(0, 0); // busy until the run tells its rows
    m_bar->setFormat(QStringLiteral("已处理 %v / %m 行"));
    m_bar->setTextVisible(true);
    m_bar->show();
    qApp->installEventFilter(this);
    m_bar->repaint();
}

RowProgress::~RowProgress()
{
    qApp->removeEventFilter(this);
    m_bar->hide();
}

std::function<void(int, int)> RowProgress::callback()
{
    return [this](int done, int total) { step(done, total); };
}

void RowProgress::step(int done, int total)
{
    if (total <= 0)
        return;
    const int stride = std::max(1, total / 100);
    if (m_bar->maximum() == total && done != total && m_painted >= 0 && done - m_painted < stride)
        return;
    m_bar->setMaximum(total);
    m_bar->setValue(std::clamp(done, 0, total));
    m_painted = done;
    // Paints, and answers the window system; the filter keeps the operator's input out.
    QCoreApplication::processEvents();
}

bool RowProgress::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    // The operator's input, also as the shortcut events a key press becomes before any
    // filter sees the key itself.
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
        return true;
    case QEvent::Close: // the window's close box: the run's window must outlive the run
        return event->spontaneous() || QObject::eventFilter(watched, event);
    default:
        return QObject::eventFilter(watched, event);
    }
}
