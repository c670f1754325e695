// The ledger windows and the settlement dialogs in the window registry.
#include "accounts/TF_LedgerWindows.h"

#include "common/Rights.h"
#include "platform/WindowRegistry.h"

void registerLedgerWindows()
{
    WindowRegistry::registerWindow(QStringLiteral("Yskgl"), [](QWidget *parent) { return new TF_Yskgl(parent); });
    WindowRegistry::registerRight(QStringLiteral("Yskgl"), [] { return HasRight(QStringLiteral("wlzk"), 3); },
                                  QStringLiteral("应收帐表！"));
    WindowRegistry::registerWindow(QStringLiteral("Yfkgl"), [](QWidget *parent) { return new TF_Yfkgl(parent); });
    WindowRegistry::registerRight(QStringLiteral("Yfkgl"), [] { return HasRight(QStringLiteral("wlzk"), 6); },
                                  QStringLiteral("应付帐表！"));
    // Opened by the sales document query, the purchase query and the supplier statement with
    // the number in SeleSn; each showing reads it afresh and answers in PayAmount.
    WindowRegistry::registerWindow(QStringLiteral("Yskgl_Sk"), [](QWidget *parent) { return new TF_Yskgl_Sk(parent); });
    WindowRegistry::registerWindow(QStringLiteral("Yfkgl_Fk"), [](QWidget *parent) { return new TF_Yfkgl_Fk(parent); });
}
