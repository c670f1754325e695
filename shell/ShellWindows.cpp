// Registration of the shell's windows.
#include "shell/ShellWindows.h"

#include "common/Rights.h"
#include "common/Session.h"
#include "platform/WindowRegistry.h"
#include "shell/MaintenanceWindows.h"
#include "shell/OperatorAdmin.h"
#include "shell/TF_About.h"
#include "shell/TF_Admin.h"
#include "shell/TF_Backup.h"
#include "shell/TF_Role.h"
#include "shell/TF_Sms.h"
#include "shell/TF_Sms_Cs.h"
#include "shell/TF_Tmdy.h"
#include "shell/TF_Xtcs.h"
#include "shell/TF_GridMsg.h"
#include "shell/TF_MainForm.h"
#include "shell/TF_Nzjs.h"
#include "shell/TF_Ztgl.h"
#include "shell/TF_PrinSele.h"
#include "shell/TF_PwdModi.h"
#include "shell/TF_Sjtx.h"
#include "shell/TF_Xtsd.h"

// Fills the window registry at start-up: each name is tied to a factory that builds its window for
// a given parent, and some names also get a right. The names are the keys by which the rest of the
// program asks for a window, so a changed name must change at its callers too. Windows with their
// own registration function are added through that function, and the main form adds the rights of
// its modules.
void registerShellWindows()
{
    WindowRegistry::registerWindow(QStringLiteral("PwdModi"), [](QWidget *parent) { return new TF_PwdModi(parent); });
    WindowRegistry::registerWindow(QStringLiteral("Xtsd"), [](QWidget *parent) { return new TF_Xtsd(parent); });
    WindowRegistry::registerWindow(QStringLiteral("GridMsg"), [](QWidget *parent) { return new TF_GridMsg(parent); });
    WindowRegistry::registerWindow(QStringLiteral("About"), [](QWidget *parent) { return new TF_About(parent); });
    WindowRegistry::registerWindow(QStringLiteral("Admin"), [](QWidget *parent) { return new TF_Admin(parent); });
    WindowRegistry::registerWindow(QStringLiteral("Xtcs"), [](QWidget *parent) { return new TF_Xtcs(parent); });
    WindowRegistry::registerWindow(QStringLiteral("Sms"), [](QWidget *parent) { return new TF_Sms(parent); });
    WindowRegistry::registerWindow(QStringLiteral("Sms_Cs"), [](QWidget *parent) { return new TF_Sms_Cs(parent); });
    registerSettlementWindow();
    registerAccountSetWindow();
    // The print-style choice that document windows of other subsystems offer before printing.
    WindowRegistry::registerWindow(QStringLiteral("PrinSele"), [](QWidget *parent) { return new TF_PrinSele(parent); });
    TF_MainForm::registerModuleRights();
    // Windows of the maintenance hub, under names of our own until the hub exists.
    WindowRegistry::registerWindow(QStringLiteral("Backup"), [](QWidget *parent) { return new TF_Backup(parent); });
    // The right is a function and not a stored result, so it is evaluated when asked and follows
    // the operator signed in at that moment.
    WindowRegistry::registerRight(
        QStringLiteral("Backup"), [] { return HasRight(QStringLiteral("qtcz"), 13); },
        QStringLiteral("备份/恢复数据库！"));
    WindowRegistry::registerWindow(QStringLiteral("Role"), [](QWidget *parent) { return new TF_Role(parent); });
    // Compares the role code itself instead of calling HasRight, so no right granted to another
    // role opens this window. The fourth argument supplies a message of its own for the refusal.
    WindowRegistry::registerRight(
        QStringLiteral("Role"), [] { return CurRoleSn == admin::kAdministrator; }, QStringLiteral("角色管理！"),
        QStringLiteral("只有系统管理员才能使用此功能！"));
    registerLabelWindow();
    registerReminderWindow();
    registerMaintenanceWindows();
}
