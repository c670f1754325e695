// The front-desk sale window and the right of its main-window button.
#include "frontdesk/FrontdeskModules.h"

#include "common/Rights.h"
#include "frontdesk/TF_Qtxs.h"
#include "frontdesk/TF_Qtxs_Jc.h"
#include "platform/WindowRegistry.h"

void registerFrontdeskWindows()
{
    WindowRegistry::registerWindow(QStringLiteral("Qtxs"), [](QWidget *parent) { return new TF_Qtxs(parent); });
    WindowRegistry::registerRight(
        QStringLiteral("Qtxs"), [] { return HasRight(QStringLiteral("xsgl"), 6); }, QStringLiteral("零售销售！"));
    // The counted-card use, opened by the front desk's "计次卡消费(F5)".
    WindowRegistry::registerWindow(QStringLiteral("Qtxs_Jc"), [](QWidget *parent) { return new TF_Qtxs_Jc(parent); });
    WindowRegistry::registerRight(
        QStringLiteral("Qtxs_Jc"), [] { return HasRight(QStringLiteral("xsgl"), 6); }, QStringLiteral("零售销售！"));
}
