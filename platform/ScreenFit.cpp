// Fitting windows into their screen.
#include "platform/ScreenFit.h"

#include <QApplication>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>

namespace {

// Keeps windows within their screen through an event filter on the application, which calls fit
// when a window is shown and again after it is resized. This test picks the windows concerned,
// leaving out child widgets, self-placing kinds and full-screen windows.
bool isFitted(QObject *o)
{
    if (!o->isWidgetType())
        return false;
    auto *w = static_cast<QWidget *>(o);
    if (!w->isWindow())
        return false;
    // Menus, tool tips and completer lists place themselves.
    switch (w->windowType()) {
    case Qt::Popup:
    case Qt::ToolTip:
    case Qt::SplashScreen:
    case Qt::Desktop:
        return false;
    default:
        return !(w->windowState() & Qt::WindowFullScreen);
    }
}

class Filter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if ((event->type() == QEvent::Show || event->type() == QEvent::Resize) && isFitted(watched)) {
            auto *w = static_cast<QWidget *>(watched);
            if (event->type() == QEvent::Show) {
                ScreenFit::fit(w);
            } else if (w->isVisible()) {
                // Not inside the resize itself: a layout that has just grown the window
                // finishes first.
                QPointer<QWidget> guard(w);
                // Using the window as context drops the call if the window is destroyed first. The
                // resize done by fit leads back here once more, but the next fit finds nothing to
                // change and the chain ends.
                QTimer::singleShot(0, w, [guard] {
                    if (guard)
                        ScreenFit::fit(guard);
                });
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

void ScreenFit::fit(QWidget *window)
{
    if (!window || !window->isWindow())
        return;
    QScreen *screen = window->screen();
    if (!screen)
        return;
    const QRect inner = window->geometry();
    const QRect outer = window->frameGeometry();
    // Until the window is mapped its frame is unknown; then it is taken as none.
    const QMargins frame(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                         outer.bottom() - inner.bottom());
    const QRect room = screen->availableGeometry().marginsRemoved(frame);
    // The minimum size is applied last and wins, even when the window then exceeds the room.
    const QSize size = window->size().boundedTo(room.size()).expandedTo(window->minimumSize());
    if (size != window->size())
        window->resize(size);
    QPoint at = inner.topLeft();
    // QRect::right() is left + width - 1, hence the + 1. In a room of 0 to 1365, a 400 wide window
    // at x = 1200 moves to 966. The outer qMax keeps the left edge visible when the window is too
    // wide.
    at.setX(qMax(room.left(), qMin(at.x(), room.right() + 1 - size.width())));
    at.setY(qMax(room.top(), qMin(at.y(), room.bottom() + 1 - size.height())));
    // move() positions the frame, while "at" is the corner of the inner area, so the frame's
    // margins are subtracted.
    if (at != inner.topLeft())
        window->move(at - QPoint(frame.left(), frame.top()));
}

void ScreenFit::install()
{
    // A second filter would fit each window twice, so later calls do nothing; before the
    // application object exists, nothing is installed.
    static Filter *filter = nullptr;
    if (filter || !qApp)
        return;
    filter = new Filter(qApp);
    qApp->installEventFilter(filter);
}
