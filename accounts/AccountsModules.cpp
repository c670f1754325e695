// The account-document windows and the rights of their main-window buttons.
#include "accounts/TF_AccountWindows.h"
#include "accounts/TF_LedgerWindows.h"

#include "common/Rights.h"
#include "platform/WindowRegistry.h"

namespace {

// W must be constructible from a parent widget alone. The right's group and entry are copied into
// locals first, so the lambda captures two values instead of a reference to kind; HasRight then
// runs whenever the lambda is called, not at registration.
template <class W> void registerOne(const char *name, const DocumentKind &kind, const char *function)
{
    const QString n = QString::fromLatin1(name);
    WindowRegistry::registerWindow(n, [](QWidget *parent) { return new W(parent); });
    const QString group = kind.rights.group;
    const int entry = kind.rights.entry;
    WindowRegistry::registerRight(n, [group, entry] { return HasRight(group, entry); }, QString::fromUtf8(function));
}

} // namespace

void registerAccountsWindows()
{
    // The first argument is the key under which both the window and its right are stored, so the
    // two cannot drift apart.
    registerOne<TF_Yskdj>("Yskdj", ReceivableKind(), "应收登记！");
    registerOne<TF_Ysksk>("Ysksk", CollectionKind(), "收款登记！");
    registerOne<TF_Yfkdj>("Yfkdj", PayableKind(), "应付登记！");
    registerOne<TF_Yfkfk>("Yfkfk", PaymentKind(), "付款登记！");
    registerLedgerWindows();
}
