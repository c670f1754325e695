// Registration of the maintenance windows.
#include "shell/MaintenanceWindows.h"

#include "common/Rights.h"
#include "platform/WindowRegistry.h"
#include "shell/FreedWindows.h"
#include "shell/TF_Backup2.h"
#include "shell/TF_Bqjl.h"
#include "shell/TF_FdExport.h"
#include "shell/TF_Fdsz.h"
#include "shell/TF_Guide.h"
#include "shell/TF_Mryt.h"
#include "shell/TF_Rjbz.h"
#include "shell/TF_Sjql.h"
#include "shell/TF_ViewLog.h"
#include "shell/TF_Xtwh.h"

// Enters the maintenance windows in the window registry under their names, and for some of them
// also a right with its texts. Only functions are handed over, so no window is built here and the
// signed-in role is read when a right is tested, not when it is registered. The names are the keys
// by which other code opens the windows, so a right must use exactly the name of its window.
void registerMaintenanceWindows()
{
    // One test shared by the clean-up, the branch settings and the export; it captures nothing, so
    // it can be copied into each registration.
    const auto administrator = [] { return isAdministrator(); };
    WindowRegistry::registerWindow(QStringLiteral("Xtwh"), [](QWidget *parent) { return new TF_Xtwh(parent); });
    WindowRegistry::registerWindow(QStringLiteral("Sjql"), [](QWidget *parent) { return new TF_Sjql(parent); });
    WindowRegistry::registerRight(QStringLiteral("Sjql"), administrator, QStringLiteral("软件数据清理"),
                                  AdministratorOnlyText);
    WindowRegistry::registerWindow(QStringLiteral("Fdsz"), [](QWidget *parent) { return new TF_Fdsz(parent); });
    WindowRegistry::registerRight(QStringLiteral("Fdsz"), administrator, QStringLiteral("分店名设置"),
                                  AdministratorOnlyText);
    WindowRegistry::registerWindow(QStringLiteral("FdExport"), [](QWidget *parent) { return new TF_FdExport(parent); });
    WindowRegistry::registerRight(QStringLiteral("FdExport"), administrator, QStringLiteral("本店数据导出"),
                                  AdministratorOnlyText);
    WindowRegistry::registerWindow(QStringLiteral("ViewLog"), [](QWidget *parent) { return new TF_ViewLog(parent); });
    // The log depends on a single right of the operator's role, so roles other than the
    // administrator can be given it.
    WindowRegistry::registerRight(
        QStringLiteral("ViewLog"), [] { return HasRight(QStringLiteral("qtcz"), 14); }, QStringLiteral("查看日志！"),
        QStringLiteral("您没有权限进行查看日志！"));
    // No right is registered here for this window or for the five others without a registerRight
    // call, the hub "Xtwh" among them.
    WindowRegistry::registerWindow(QStringLiteral("Mryt"), [](QWidget *parent) { return new TF_Mryt(parent); });
    WindowRegistry::registerWindow(QStringLiteral("Bqjl"), [](QWidget *parent) { return new TF_Bqjl(parent); });
    WindowRegistry::registerWindow(QStringLiteral("Guide"), [](QWidget *parent) { return new TF_Guide(parent); });
    WindowRegistry::registerWindow(QStringLiteral("Rjbz"), [](QWidget *parent) { return new TF_Rjbz(parent); });
    WindowRegistry::registerWindow(QStringLiteral("Backup2"), [](QWidget *parent) { return new TF_Backup2(parent); });
    // The opening-stock window belongs to stock control; its right is the hub's button's.
    WindowRegistry::registerRight(
        QStringLiteral("Qcjz"), [] { return HasRight(QStringLiteral("qtcz"), 16); }, QStringLiteral("期初建账！"),
        QStringLiteral("您没有权限进行期初建账！"));
}
