// The front-desk sale window and the right of its main-window button.
#include "frontdesk/FrontdeskModules.h"

#include "common/Rights.h"
#include "frontdesk/TF_PosPrinSet.h"
#include "frontdesk/TF_Posxs_HyPwd.h"
#include "frontdesk/TF_Qtxs.h"
#include "platform/WindowRegistry.h"

void registerFrontdeskWindows()
{
    WindowRegistry::registerWindow(QStringLiteral("Qtxs"), [](QWidget *parent) { return new TF_Qtxs(parent); });
    WindowRegistry::registerWindow(QStringLiteral("Posxs_HyPwd"),
                                   [](QWidget *parent) { return new TF_Posxs_HyPwd(parent); });
    WindowRegistry::registerWindow(QStringLiteral("PosPrinSet"),
                                   [](QWidget *parent) { return new TF_PosPrinSet(parent); });
    WindowRegistry::registerRight(
        QStringLiteral("Qtxs"), [] { return HasRight(QStringLiteral("xsgl"), 6); }, QStringLiteral("零售销售！"));
}
