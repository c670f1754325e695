// Driving windows in tests as an operator does: typing into a grid cell, clicking a row,
// pressing a key on a control and picking an entry of a context menu.
#pragma once
#include <QPoint>
#include <QString>
#include <Qt>
#include <functional>

class QDialog;
class QMenu;
class QTimer;

class QAbstractItemView;
class QTableView;
class QWidget;

namespace ui {

// The view column showing the field (-1 when the model has no such field).
int columnOf(const QTableView *view, const QString &field);
// Clicks the cell of the row and field (the first visible column when the field is empty).
void clickRow(QTableView *view, int row, const QString &field = {});
// Clicks the cell and types the text into it; the editor stays open until the cell is left.
void typeIntoCell(QTableView *view, int row, const QString &field, const QString &text);
// The open editor of the view's cell or item (nullptr when none is open), whether or not it
// holds the focus yet.
QWidget *cellEditor(QAbstractItemView *view);
// Clicks the shown push button of the window whose caption is the text (a test failure when none).
void clickButton(QWidget *window, const QString &text);
// Presses a key on the control (the focused child when the control has none of its own).
void pressKey(QWidget *control, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// Types plain ASCII text into the control, key by key.
void typeText(QWidget *control, const QString &text);
// Types any text, Chinese included, as an input method commits it.
void commitText(QWidget *control, const QString &text);
// Opens the context menu of the widget (of the row's cell for a view) and picks the entry
// whose caption, without its "&", is the text; false when no enabled entry has it.
bool pickContextMenuEntry(QWidget *widget, const QPoint &pos, const QString &caption);
bool pickContextMenuEntry(QTableView *view, int row, const QString &caption);
// The captions (without "&") of the context menu's entries, disabled ones marked with a leading "-".
// The same for a grid that pops its menu up when the right button is released over a row.
bool pickRightClickEntry(QTableView *view, int row, const QString &caption);
QStringList contextMenuEntries(QWidget *widget, const QPoint &pos);
QStringList contextMenuEntries(QTableView *view, int row);
// The same for a grid that pops its menu up when the right button is released over a row.
QStringList rightClickEntries(QTableView *view, int row);
// The captions of the row's context menu as written, accelerators ("&X") included.
QStringList contextMenuCaptions(QTableView *view, int row);
// Opens a popup menu by `open` and runs `act` on it (act closes it, by a key or a pick). Returns
// once the menu is answered or none was shown; nothing of `act` runs after that.
void withNextPopup(const std::function<void(QMenu *)> &act, const std::function<void()> &open);
// Picks the entry of the menu that the control pops up when clicked (a drop-down button).
bool pickPopupEntry(QWidget *control, const QString &caption);
// Runs `act` on the next modal dialog that opens (within twenty seconds); `act` drives it as
// an operator would and closes it. Dialogs opened inside `act` take their own onNextDialog.
void onNextDialog(std::function<void(QDialog *)> act);
// Stops every dialog watch still waiting (done at every test's end, too).
void forgetDialogs();
// Counts the timer among the dialog watches that forgetDialogs stops.
void keepWatch(QTimer *watch);
// Drags the widget by the mouse from its centre by the offset.
void drag(QWidget *widget, const QPoint &offset);
// Lets queued calls run (a grid writes its edit after the editor closed).
void settle();
// Lets events run until the condition holds; false when it still does not after `limitMs`
// (well under every test's timeout). What a window does later is waited for this way, never
// by a fixed sleep, so a test holds on a loaded machine.
bool waitFor(const std::function<bool()> &condition, int limitMs = 20000);
// Asks for the window to become the active one and waits (a bounded time) until it is. A test
// never depends on it: a loaded machine's window system may activate a window late.
void activate(QWidget *window);
// True when the control is where the operator's next key goes: the focus control of its
// window, whether or not the window system has activated that window yet.
bool holdsFocus(const QWidget *control);

} // namespace ui
