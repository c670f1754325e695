// The wholesale sales windows and the rights that open them.
#include "sales/SalesModules.h"

#include "common/DocumentKind.h"
#include "common/Rights.h"
#include "common/Session.h"
#include "platform/WindowRegistry.h"
#include "sales/TF_Spxs.h"

void registerSalesWindows()
{
    // Keying, auditing or cancelling the audit of sales each opens the slip window.
    const DocumentRights r = SalesSlipKind().rights;
    const auto mayOpen = [r] { return HasRight(r.group, r.entry) || HasRight(r.group, r.audit) || HasRight(r.group, r.cancel); };
    const auto open = [](QWidget *parent) -> QWidget * { OpenFlag = QStringLiteral("0"); return new TF_Spxs(parent); };
    WindowRegistry::registerWindow(QStringLiteral("Spxs"), open);
    WindowRegistry::registerRight(QStringLiteral("Spxs"), mayOpen, QStringLiteral("批发销售"));
}
