// Windows opened for one use: created through the window registry, shown modally and
// freed; and the test of the built-in administrator role behind several of them.
#pragma once
#include <QString>

class QWidget;

// Creates the registered window, shows it modally and frees it; no right is tested.
// False when no window is registered under the name.
bool openFreedWindow(const QString &name, QWidget *parent);
// The same after the right registered for the window (the test of its menu button).
bool openFreedWithRight(const QString &name, QWidget *parent);

// The refusal of a function kept for the built-in administrator role.
inline const QString AdministratorOnlyText = QStringLiteral("只有系统管理员才能使用此功能！");
// Whether the signed-in operator has the built-in administrator role.
bool isAdministrator();
