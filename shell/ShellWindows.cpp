// Registration of the shell's windows.
#include "shell/ShellWindows.h"

#include "platform/WindowRegistry.h"
#include "shell/TF_About.h"
#include "shell/TF_GridMsg.h"
#include "shell/TF_MainForm.h"
#include "shell/TF_Nzjs.h"
#include "shell/TF_Ztgl.h"
#include "shell/TF_PwdModi.h"
#include "shell/TF_Xtsd.h"

void registerShellWindows()
{
    WindowRegistry::registerWindow(QStringLiteral("PwdModi"), [](QWidget *parent) { return new TF_PwdModi(parent); });
    WindowRegistry::registerWindow(QStringLiteral("Xtsd"), [](QWidget *parent) { return new TF_Xtsd(parent); });
    WindowRegistry::registerWindow(QStringLiteral("GridMsg"), [](QWidget *parent) { return new TF_GridMsg(parent); });
    WindowRegistry::registerWindow(QStringLiteral("About"), [](QWidget *parent) { return new TF_About(parent); });
    registerSettlementWindow();
    registerAccountSetWindow();
    TF_MainForm::registerModuleRights();
}
