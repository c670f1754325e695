// The purchasing windows and the rights that open them.
#include "purchasing/PurchasingModules.h"

#include "common/Rights.h"
#include "common/Session.h"
#include "platform/WindowRegistry.h"
#include "purchasing/TF_Cgjh.h"

void registerPurchasingWindows()
{
    WindowRegistry::registerWindow(QStringLiteral("Cgjh"), [](QWidget *parent) {
        OpenFlag = QStringLiteral("0");
        return new TF_Cgjh(parent);
    });
    WindowRegistry::registerRight(QStringLiteral("Cgjh"),
                                  [] {
                                      return HasRight(QStringLiteral("cggl"), 1) || HasRight(QStringLiteral("cggl"), 6)
                                             || HasRight(QStringLiteral("cggl"), 10);
                                  },
                                  QStringLiteral("采购进货"));
}
