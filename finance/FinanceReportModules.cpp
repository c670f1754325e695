// Registry entries of the fixed assets and the financial statements.
#include "finance/FinanceReportModules.h"

#include "common/Rights.h"
#include "finance/TF_Cwbb.h"
#include "finance/TF_Gdzc.h"
#include "platform/WindowRegistry.h"

// Each window is registered in a pair of calls that must share one key, "Gdzc" or "Cwbb": first
// the maker, then the right with its caption. The rights are lambdas, so HasRight is evaluated
// when they are called, not here.
void registerFinanceReportWindows()
{
    WindowRegistry::registerWindow(QStringLiteral("Gdzc"), [](QWidget *parent) { return new TF_Gdzc(parent); });
    WindowRegistry::registerRight(
        QStringLiteral("Gdzc"), [] { return HasRight(QStringLiteral("rcgl"), 8); }, QStringLiteral("固定资产！"));
    WindowRegistry::registerWindow(QStringLiteral("Cwbb"), [](QWidget *parent) { return new TF_Cwbb(parent); });
    WindowRegistry::registerRight(
        QStringLiteral("Cwbb"), [] { return HasRight(QStringLiteral("rcgl"), 9); }, QStringLiteral("财务报表！"));
}
