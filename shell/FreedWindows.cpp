// Windows opened for one use.
#include "shell/FreedWindows.h"

#include "common/Session.h"
#include "platform/WindowRegistry.h"

#include <QDialog>
#include <QPointer>

// Opens registered windows for one use: the registry creates them, dialogs run modally, and the
// window is then deleted, with a rights test in front when asked for.
bool isAdministrator() { return CurRoleSn == AdminRoleSn; }

bool openFreedWindow(const QString &name, QWidget *parent)
{
    QPointer<QWidget> w = WindowRegistry::instance(name, parent);
    if (!w)
        return false;
    if (auto *dialog = qobject_cast<QDialog *>(w.data()))
        dialog->exec();
    // The QPointer is null if the window was already deleted while it ran, so it is not freed
    // twice.
    delete w.data();
    return true;
}

bool openFreedWithRight(const QString &name, QWidget *parent)
{
    return WindowRegistry::checkRight(name) && openFreedWindow(name, parent);
}
