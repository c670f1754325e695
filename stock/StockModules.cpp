// The stock control windows. Their rights are those of the main window's buttons.
#include "stock/StockModules.h"

#include "common/Rights.h"
#include "platform/WindowRegistry.h"
#include "stock/TF_Kccx.h"
#include "stock/TF_Kccx_Jj.h"
#include "stock/TF_Bsby.h"
#include "stock/TF_Cfkb.h"
#include "stock/TF_Kcbj.h"
#include "stock/TF_Kcdb.h"
#include "stock/TF_Kcpd.h"
#include "stock/TF_Qcjz.h"
#include "stock/TF_kccx_Hd.h"

// Ties each window's key to a function that creates it under a given parent, and for some keys
// adds a right check with a caption. Nothing is built or checked here: windows and rights are
// worked out when the registered functions are called, so a check reflects the rights at that
// moment.
void registerStockWindows()
{
    WindowRegistry::registerWindow(QStringLiteral("Kccx"), [](QWidget *parent) { return new TF_Kccx(parent); });
    WindowRegistry::registerWindow(QStringLiteral("kccx_Hd"), [](QWidget *parent) { return new TF_kccx_Hd(parent); });
    // The key must be spelled exactly as in the window's registration, including its small first
    // letter, for the right to belong to that window.
    WindowRegistry::registerRight(
        QStringLiteral("kccx_Hd"), [] { return HasRight(QStringLiteral("kcgl"), 16); }, QStringLiteral("库存核对"));
    WindowRegistry::registerWindow(QStringLiteral("Kccx_Jj"), [](QWidget *parent) { return new TF_Kccx_Jj(parent); });
    // Shares the right group "kcgl" with the other checks here; only the number tells them apart.
    WindowRegistry::registerRight(
        QStringLiteral("Kccx_Jj"), [] { return HasRight(QStringLiteral("kcgl"), 17); }, QStringLiteral("修改均价"));
    WindowRegistry::registerWindow(QStringLiteral("Kcdb"), [](QWidget *parent) { return new TF_Kcdb(parent); });
    WindowRegistry::registerWindow(QStringLiteral("Kcpd"), [](QWidget *parent) { return new TF_Kcpd(parent); });
    WindowRegistry::registerWindow(QStringLiteral("Bsby"), [](QWidget *parent) { return new TF_Bsby(parent); });
    WindowRegistry::registerWindow(QStringLiteral("Cfkb"), [](QWidget *parent) { return new TF_Cfkb(parent); });
    WindowRegistry::registerWindow(QStringLiteral("Kcbj"), [](QWidget *parent) { return new TF_Kcbj(parent); });
    WindowRegistry::registerRight(
        QStringLiteral("Kcbj"), [] { return HasRight(QStringLiteral("kcgl"), 4); }, QStringLiteral("库存报警查询！"));
    // Its right ("qtcz" 16) is registered with the maintenance hub, for every opener alike.
    WindowRegistry::registerWindow(QStringLiteral("Qcjz"), [](QWidget *parent) { return new TF_Qcjz(parent); });
}
