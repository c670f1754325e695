// The front-desk sale window, the barcode payment and its log, and the rights of their buttons.
#include "frontdesk/FrontdeskModules.h"

#include "common/Rights.h"
#include "frontdesk/TF_PosPrinSet.h"
#include "frontdesk/TF_Posxs_HyPwd.h"
#include "frontdesk/TF_Qtxs.h"
#include "frontdesk/TF_Qtxs_Th.h"
#include "frontdesk/TF_Qtxs_ZpAdd.h"
#include "frontdesk/TF_Qtxs_Jc.h"
#include "frontdesk/TF_Wxcx.h"
#include "frontdesk/TF_Wxfk.h"
#include "platform/WindowRegistry.h"

// Gives the window registry a factory for each front-desk window under a short name, so that
// callers open a window by name and need not include its class. Where registerRight follows for
// the same name, it adds a check and a caption. The check is a lambda, so HasRight runs when the
// registry calls it and not at registration. This function has to run before TF_Qtxs is activated,
// because that window hides the buttons whose names the registry does not know.
void registerFrontdeskWindows()
{
    WindowRegistry::registerWindow(QStringLiteral("Qtxs"), [](QWidget *parent) { return new TF_Qtxs(parent); });
    WindowRegistry::registerWindow(QStringLiteral("Posxs_HyPwd"),
                                   [](QWidget *parent) { return new TF_Posxs_HyPwd(parent); });
    WindowRegistry::registerWindow(QStringLiteral("PosPrinSet"),
                                   [](QWidget *parent) { return new TF_PosPrinSet(parent); });
    WindowRegistry::registerRight(
        QStringLiteral("Qtxs"), [] { return HasRight(QStringLiteral("xsgl"), 6); }, QStringLiteral("零售销售！"));
    // The counted-card use, opened by the front desk's "计次卡消费(F5)".
    WindowRegistry::registerWindow(QStringLiteral("Qtxs_Jc"), [](QWidget *parent) { return new TF_Qtxs_Jc(parent); });
    // The counted-card window stands under the same right as the sale window itself, xsgl 6.
    WindowRegistry::registerRight(
        QStringLiteral("Qtxs_Jc"), [] { return HasRight(QStringLiteral("xsgl"), 6); }, QStringLiteral("零售销售！"));
    // The barcode payment is opened by the documents that take it, under their own rights.
    WindowRegistry::registerWindow(QStringLiteral("Wxfk"), [](QWidget *parent) { return new TF_Wxfk(parent); });
    WindowRegistry::registerWindow(QStringLiteral("Wxcx"), [](QWidget *parent) { return new TF_Wxcx(parent); });
    WindowRegistry::registerRight(
        QStringLiteral("Wxcx"), [] { return HasRight(QStringLiteral("tjgl"), 13); }, QStringLiteral("微信支付宝查询！"));
    WindowRegistry::registerWindow(QStringLiteral("Qtxs_Th"), [](QWidget *parent) { return new TF_Qtxs_Th(parent); });
    WindowRegistry::registerWindow(QStringLiteral("Qtxs_ZpAdd"),
                                   [](QWidget *parent) { return new TF_Qtxs_ZpAdd(parent); });
    // TF_Qtxs::FormActivate tests the same pair, xsgl 14, to enable its return button; change both
    // together.
    WindowRegistry::registerRight(
        QStringLiteral("Qtxs_Th"), [] { return HasRight(QStringLiteral("xsgl"), 14); }, QStringLiteral("前台退货！"));
}
