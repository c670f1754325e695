// The front-desk sale window and the right of its main-window button.
#include "frontdesk/FrontdeskModules.h"

#include "common/Rights.h"
#include "frontdesk/TF_Qtxs.h"
#include "frontdesk/TF_Qtxs_Th.h"
#include "platform/WindowRegistry.h"

void registerFrontdeskWindows()
{
    WindowRegistry::registerWindow(QStringLiteral("Qtxs"), [](QWidget *parent) { return new TF_Qtxs(parent); });
    WindowRegistry::registerRight(
        QStringLiteral("Qtxs"), [] { return HasRight(QStringLiteral("xsgl"), 6); }, QStringLiteral("零售销售！"));
    WindowRegistry::registerWindow(QStringLiteral("Qtxs_Th"), [](QWidget *parent) { return new TF_Qtxs_Th(parent); });
    WindowRegistry::registerRight(
        QStringLiteral("Qtxs_Th"), [] { return HasRight(QStringLiteral("xsgl"), 14); }, QStringLiteral("前台退货！"));
}
