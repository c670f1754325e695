// Driving windows in tests as an operator does.
#include "UiDriver.h"

#include "database/SharedQuery.h"

#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QAbstractProxyModel>
#include <QAction>
#include <QLineEdit>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDialog>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QPushButton>
#include <QPointer>
#include <QHeaderView>
#include <QInputMethodEvent>
#include <QMenu>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

namespace ui {

namespace {

QString plain(QString caption)
{
    caption.remove(QLatin1Char('&'));
    return caption.trimmed();
}

QPoint cellCentre(QTableView *view, int row, const QString &field)
{
    int column = field.isEmpty() ? -1 : columnOf(view, field);
    if (column < 0)
        for (int c = 0; c < view->model()->columnCount(); ++c)
            if (!view->isColumnHidden(c)) {
                column = c;
                break;
            }
    const QModelIndex index = view->model()->index(row, column);
    view->scrollTo(index);
    return view->visualRect(index).center();
}

// How long a watch waits for the popup or dialog that the next step opens. A loaded machine
// may take seconds to show one; a watch never acts once its step has returned.
constexpr int watchLimitMs = 20000;

// Runs `act` on the popup menu that the next event loop shows, then closes it. The watch
// returned is stopped by the caller once the step that opens the menu is over. The window
// system's events of the menu's showing are handled first: a loop handles its due timers
// before them, and a menu's activation arriving after the menu had closed would take the
// window's activation away, closing the editor that its entry had just opened.
QPointer<QTimer> onNextPopup(std::function<void(QMenu *)> act)
{
    auto *timer = new QTimer;
    timer->setInterval(10);
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    QObject::connect(timer, &QTimer::timeout, [timer, clock, act = std::move(act)] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu && clock->elapsed() < watchLimitMs)
            return;
        timer->stop();
        timer->deleteLater();
        if (!menu)
            return;
        QApplication::processEvents();
        if (QApplication::activePopupWidget() == menu)
            act(menu);
    });
    timer->start();
    return timer;
}

void collect(QMenu *menu, QStringList &out, const QString &indent = {})
{
    for (QAction *a : menu->actions()) {
        if (a->isSeparator())
            continue;
        out << (a->isEnabled() ? QString() : QStringLiteral("-")) + indent + plain(a->text());
        if (a->menu())
            collect(a->menu(), out, indent + QStringLiteral("  "));
    }
}

QAction *findAction(QMenu *menu, const QString &caption)
{
    for (QAction *a : menu->actions()) {
        if (plain(a->text()) == caption)
            return a;
        if (a->menu())
            if (QAction *inner = findAction(a->menu(), caption))
                return inner;
    }
    return nullptr;
}

} // namespace

int columnOf(const QTableView *view, const QString &field)
{
    // Grids show a shared query through proxies that keep its columns in place.
    const QAbstractItemModel *model = view->model();
    while (auto *proxy = qobject_cast<const QAbstractProxyModel *>(model))
        model = proxy->sourceModel();
    const auto *query = qobject_cast<const QueryModel *>(model);
    for (int c = 0; c < model->columnCount(); ++c) {
        // A list read page by page names each column's field in its header's user role.
        const QString name =
            query ? query->fieldAt(c) : model->headerData(c, Qt::Horizontal, Qt::UserRole).toString();
        if (!name.isEmpty() && name.compare(field, Qt::CaseInsensitive) == 0)
            return c;
    }
    return -1;
}

void clickRow(QTableView *view, int row, const QString &field)
{
    const QPoint p = cellCentre(view, row, field);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, p);
    settle();
}

void typeIntoCell(QTableView *view, int row, const QString &field, const QString &text)
{
    clickRow(view, row, field);
    // The first key opens the editor (the grid edits on any key) and lands in it; the rest follow.
    QTest::keyClicks(view, text.left(1));
    QWidget *editor = cellEditor(view);
    if (editor && text.size() > 1)
        QTest::keyClicks(editor, text.mid(1));
}

QWidget *cellEditor(QAbstractItemView *view)
{
    for (auto *e : view->viewport()->findChildren<QLineEdit *>())
        if (!e->isHidden())
            return e;
    return nullptr;
}

void clickButton(QWidget *window, const QString &text)
{
    for (auto *b : window->findChildren<QPushButton *>())
        if (b->text() == text && b->isVisible()) {
            QTest::mouseClick(b, Qt::LeftButton);
            settle();
            return;
        }
    ADD_FAILURE() << "no button " << text.toStdString();
}

void pressKey(QWidget *control, int key, Qt::KeyboardModifiers modifiers)
{
    QTest::keyClick(control, Qt::Key(key), modifiers);
    settle();
}

void typeText(QWidget *control, const QString &text)
{
    QTest::keyClicks(control, text);
    settle();
}

void commitText(QWidget *control, const QString &text)
{
    control->setFocus();
    QInputMethodEvent event;
    event.setCommitString(text);
    QApplication::sendEvent(control, &event);
    settle();
}

void withNextPopup(const std::function<void(QMenu *)> &act, const std::function<void()> &open)
{
    bool acted = false;
    QPointer<QTimer> watch = onNextPopup([&acted, act](QMenu *menu) {
        acted = true;
        act(menu);
    });
    open();
    settle();
    if (!acted)
        waitFor([&acted] { return acted || !QApplication::activePopupWidget(); }, watchLimitMs);
    if (watch) {
        watch->stop();
        watch->deleteLater();
    }
}

namespace {
// Opens a popup menu by `open` and picks the enabled entry with the caption.
bool pickFromPopup(const QString &caption, const std::function<void()> &open)
{
    bool picked = false;
    withNextPopup(
        [&picked, caption](QMenu *menu) {
            QAction *a = findAction(menu, caption);
            picked = a && a->isEnabled();
            menu->close();
            if (picked)
                a->trigger();
        },
        open);
    return picked;
}

// The entries of the popup menu that `open` shows.
QStringList popupEntries(const std::function<void()> &open)
{
    QStringList entries;
    withNextPopup(
        [&entries](QMenu *menu) {
            collect(menu, entries);
            menu->close();
        },
        open);
    return entries;
}
} // namespace

bool pickContextMenuEntry(QWidget *widget, const QPoint &pos, const QString &caption)
{
    return pickFromPopup(caption, [widget, pos] {
        QContextMenuEvent event(QContextMenuEvent::Mouse, pos, widget->mapToGlobal(pos));
        QApplication::sendEvent(widget, &event);
    });
}

bool pickRightClickEntry(QTableView *view, int row, const QString &caption)
{
    const QPoint p = cellCentre(view, row, {});
    return pickFromPopup(caption,
                         [view, p] { QTest::mouseClick(view->viewport(), Qt::RightButton, Qt::NoModifier, p); });
}

bool pickContextMenuEntry(QTableView *view, int row, const QString &caption)
{
    const QPoint p = cellCentre(view, row, {});
    clickRow(view, row);
    return pickContextMenuEntry(view->viewport(), p, caption);
}

QStringList contextMenuEntries(QWidget *widget, const QPoint &pos)
{
    return popupEntries([widget, pos] {
        QContextMenuEvent event(QContextMenuEvent::Mouse, pos, widget->mapToGlobal(pos));
        QApplication::sendEvent(widget, &event);
    });
}

QStringList rightClickEntries(QTableView *view, int row)
{
    const QPoint p = cellCentre(view, row, {});
    return popupEntries([view, p] { QTest::mouseClick(view->viewport(), Qt::RightButton, Qt::NoModifier, p); });
}

QStringList contextMenuEntries(QTableView *view, int row)
{
    if (view->model()->rowCount() == 0)
        return contextMenuEntries(view->viewport(), QPoint(10, 10));
    const QPoint p = cellCentre(view, row, {});
    clickRow(view, row);
    return contextMenuEntries(view->viewport(), p);
}

QStringList contextMenuCaptions(QTableView *view, int row)
{
    QStringList captions;
    const QPoint p = cellCentre(view, row, {});
    clickRow(view, row);
    withNextPopup(
        [&captions](QMenu *menu) {
            for (QAction *a : menu->actions())
                if (!a->isSeparator())
                    captions << a->text();
            menu->close();
        },
        [view, p] {
            QContextMenuEvent event(QContextMenuEvent::Mouse, p, view->viewport()->mapToGlobal(p));
            QApplication::sendEvent(view->viewport(), &event);
        });
    return captions;
}

bool pickPopupEntry(QWidget *control, const QString &caption)
{
    return pickFromPopup(caption, [control] { QTest::mouseClick(control, Qt::LeftButton); });
}

namespace {
// Watches for dialogs not yet seen; a test's leftovers must not act on the next test's dialogs.
QList<QPointer<QTimer>> &dialogWatches()
{
    static QList<QPointer<QTimer>> w;
    return w;
}
} // namespace

void forgetDialogs()
{
    for (const auto &t : dialogWatches())
        if (t) {
            t->stop();
            t->deleteLater();
        }
    dialogWatches().clear();
}

void keepWatch(QTimer *watch) { dialogWatches() << watch; }

void onNextDialog(std::function<void(QDialog *)> act)
{
    QWidget *before = QApplication::activeModalWidget();
    auto *timer = new QTimer;
    keepWatch(timer);
    timer->setInterval(10);
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    QObject::connect(timer, &QTimer::timeout, [timer, clock, before, act = std::move(act)] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        const bool ready = dialog && dialog != before && dialog->isVisible();
        if (!ready && clock->elapsed() < watchLimitMs)
            return;
        timer->stop();
        timer->deleteLater();
        if (ready)
            act(dialog);
    });
    timer->start();
}

void drag(QWidget *widget, const QPoint &offset)
{
    const QPoint from = widget->rect().center();
    QTest::mousePress(widget, Qt::LeftButton, Qt::NoModifier, from);
    QMouseEvent move(QEvent::MouseMove, QPointF(from + offset), widget->mapToGlobal(QPointF(from + offset)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
    QTest::mouseRelease(widget, Qt::LeftButton, Qt::NoModifier, from + offset);
    settle();
}

void settle()
{
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

bool waitFor(const std::function<bool()> &condition, int limitMs)
{
    return QTest::qWaitFor(condition, limitMs);
}

void activate(QWidget *window)
{
    window->activateWindow();
    waitFor([window] { return window->isActiveWindow(); }, 5000);
}

bool holdsFocus(const QWidget *control)
{
    return control && control->window()->focusWidget() == control;
}

} // namespace ui
