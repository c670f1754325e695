// Registry entries of the finance windows.
#include "finance/FinanceModules.h"

#include "common/Rights.h"
#include "finance/TF_Xjyh.h"
#include "platform/WindowRegistry.h"

// Both calls must use the same key, "Xjyh"; HasRight sits in a lambda, so it runs when called, not
// at registration.
void registerFinanceWindows()
{
    WindowRegistry::registerWindow(QStringLiteral("Xjyh"), [](QWidget *parent) { return new TF_Xjyh(parent); });
    WindowRegistry::registerRight(
        QStringLiteral("Xjyh"), [] { return HasRight(QStringLiteral("rcgl"), 7); }, QStringLiteral("现金银行！"));
}
