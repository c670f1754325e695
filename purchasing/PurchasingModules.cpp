// The purchasing windows and the rights that open them.
#include "purchasing/PurchasingModules.h"

#include "common/DocumentKind.h"
#include "common/Rights.h"
#include "common/Session.h"
#include "platform/WindowRegistry.h"
#include "purchasing/TF_Cgjh.h"
#include "purchasing/TF_Cgrk.h"
#include "purchasing/TF_Cgth.h"
#include "purchasing/TF_Jthcx.h"
#include "purchasing/TF_WlzwGhs.h"

// Each window is entered twice under one key: a factory that builds it on the parent it is given,
// and a right made of a test and a caption. The tests are lambdas, so rights are looked up when
// the registry calls them, while the captions are read here, at registration. A key must be
// spelled the same in both calls.
void registerPurchasingWindows()
{
    WindowRegistry::registerWindow(QStringLiteral("Cgjh"), [](QWidget *parent) {
        // Set before the window is built: its FormActivate takes "0" as a fresh opening, starts at
        // today's date even when BillDateDefault is "1", and then clears the flag.
        OpenFlag = QStringLiteral("0");
        return new TF_Cgjh(parent);
    });
    WindowRegistry::registerRight(
        QStringLiteral("Cgjh"),
        [] {
            // Keying, auditing or cancelling receipts opens the window.
            const auto &r = PurchaseReceiptKind().rights;
            // One of the three rights is enough, so an auditor who may not key receipts still gets
            // in.
            return HasRight(r.group, r.entry) || HasRight(r.group, r.audit) || HasRight(r.group, r.cancel);
        },
        PurchaseReceiptKind().caption);
    WindowRegistry::registerWindow(QStringLiteral("Cgth"), [](QWidget *parent) { return new TF_Cgth(parent); });
    WindowRegistry::registerRight(
        QStringLiteral("Cgth"),
        [] {
            // Keying, auditing or cancelling returns opens the window.
            const auto &r = PurchaseReturnKind().rights;
            return HasRight(r.group, r.entry) || HasRight(r.group, r.audit) || HasRight(r.group, r.cancel);
        },
        PurchaseReturnKind().caption);
    WindowRegistry::registerWindow(QStringLiteral("Cgrk"), [](QWidget *parent) { return new TF_Cgrk(parent); });
    WindowRegistry::registerRight(
        QStringLiteral("Cgrk"),
        [] {
            // Keying, auditing or cancelling goods receipts opens the window.
            const auto &r = GoodsReceiptKind().rights;
            return HasRight(r.group, r.entry) || HasRight(r.group, r.audit) || HasRight(r.group, r.cancel);
        },
        GoodsReceiptKind().caption);
    WindowRegistry::registerWindow(QStringLiteral("Jthcx"), [](QWidget *parent) { return new TF_Jthcx(parent); });
    // No document kind stands behind this window, so its right is a single function number of the
    // group and its caption is written out.
    WindowRegistry::registerRight(
        QStringLiteral("Jthcx"), [] { return HasRight(QStringLiteral("cggl"), 4); }, QStringLiteral("进退货查询"));
    WindowRegistry::registerWindow(QStringLiteral("WlzwGhs"), [](QWidget *parent) { return new TF_WlzwGhs(parent); });
    WindowRegistry::registerRight(
        QStringLiteral("WlzwGhs"), [] { return HasRight(QStringLiteral("cggl"), 3); }, QStringLiteral("往来账务！"));
}
