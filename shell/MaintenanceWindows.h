// The maintenance windows in the window registry, and how they open one another.
#pragma once
#include <QString>

class QWidget;

// "Xtwh" (hub), "Sjql" (clean-up), "Fdsz" (branch settings), "FdExport" (branch export),
// "ViewLog" (log view), "Mryt" (tip of the day), "Bqjl" (notes pad), "Guide" (set-up
// guide), "Rjbz" (help hub) and "Backup2" (the guide's backup), with the rights of those
// behind one; and the right of the opening-stock window "Qcjz", which stock control builds.
void registerMaintenanceWindows();

// Creates the registered window, shows it modally and frees it; no right is tested.
// False when no window is registered under the name.
bool openFreedWindow(const QString &name, QWidget *parent);
// The same after the right registered for the window (the test of its menu button).
bool openFreedWithRight(const QString &name, QWidget *parent);

// The refusal of a button kept for the built-in administrator role.
inline const QString AdministratorOnlyText = QStringLiteral("只有系统管理员才能使用此功能！");
// Whether the signed-in operator has the built-in administrator role.
bool isAdministrator();
