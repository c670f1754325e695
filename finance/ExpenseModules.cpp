// Registry entry of the expense and income register.
#include "finance/ExpenseModules.h"

#include "common/Rights.h"
#include "finance/TF_Fyjsr.h"
#include "platform/WindowRegistry.h"

void registerExpenseWindows()
{
    // "费用及收入！" of the daily-work panel: made once and kept.
    WindowRegistry::registerWindow(QStringLiteral("Fyjsr"), [](QWidget *parent) { return new TF_Fyjsr(parent); });
    WindowRegistry::registerRight(
        QStringLiteral("Fyjsr"), [] { return HasRight(QStringLiteral("rcgl"), 6); }, QStringLiteral("费用及收入！"));
}
