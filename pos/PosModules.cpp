// Registers the shift dialogs the checkout's settings menu opens.
#include "pos/PosModules.h"

#include "common/Rights.h"
#include "platform/WindowRegistry.h"
#include "pos/TF_Dhzp.h"
#include "pos/TF_PosKey.h"
#include "pos/TF_Posxs_Crk.h"
#include "pos/TF_Posxs_Dyxp.h"
#include "pos/TF_Posxs_Hb.h"
#include "pos/TF_Posxs_Jg.h"
#include "pos/TF_Posxs_Kx.h"
#include "pos/TF_Posxs_Rk.h"
#include "pos/TF_Posxs_Syymx.h"
#include "pos/TF_Posxs_Th.h"

// Fills the window registry with factories for the till's dialogs, so that a window is opened by
// its string key. Each factory builds a new dialog under the parent passed to it, so nothing is
// created while registering. The keys are plain text that the compiler can't check: a key changed
// here must change wherever it is used to open the window.
void registerPosWindows()
{
    WindowRegistry::registerWindow(QStringLiteral("Posxs_Rk"), [](QWidget *parent) { return new TF_Posxs_Rk(parent); });
    WindowRegistry::registerWindow(QStringLiteral("Posxs_Ck"), [](QWidget *parent) { return new TF_Posxs_Ck(parent); });
    WindowRegistry::registerWindow(QStringLiteral("Posxs_Hb"), [](QWidget *parent) { return new TF_Posxs_Hb(parent); });
    WindowRegistry::registerWindow(QStringLiteral("Posxs_Syymx"),
                                   [](QWidget *parent) { return new TF_Posxs_Syymx(parent); });
    WindowRegistry::registerWindow(QStringLiteral("Posxs_Jg"), [](QWidget *parent) { return new TF_Posxs_Jg(parent); });
    WindowRegistry::registerWindow(QStringLiteral("Posxs_Th"), [](QWidget *parent) { return new TF_Posxs_Th(parent); });
    WindowRegistry::registerWindow(QStringLiteral("Posxs_Dyxp"),
                                   [](QWidget *parent) { return new TF_Posxs_Dyxp(parent); });
    // The back office's list of the same movements.
    WindowRegistry::registerWindow(QStringLiteral("Posxs_Crk"), [](QWidget *parent) { return new TF_Posxs_Crk(parent); });
    // The check is stored as a function, so HasRight is asked when the registry runs it, not while
    // registering.
    WindowRegistry::registerRight(
        QStringLiteral("Posxs_Crk"), [] { return HasRight(QStringLiteral("tjgl"), 18); },
        QStringLiteral("收银员出入款管理！"));
    WindowRegistry::registerWindow(QStringLiteral("PosKey"), [](QWidget *parent) { return new TF_PosKey(parent); });
    // Here and on the next line the key does not follow the class name: PosKxsz opens TF_Posxs_Kx
    // and Posxs_Dh opens TF_Dhzp.
    WindowRegistry::registerWindow(QStringLiteral("PosKxsz"), [](QWidget *parent) { return new TF_Posxs_Kx(parent); });
    WindowRegistry::registerWindow(QStringLiteral("Posxs_Dh"), [](QWidget *parent) { return new TF_Dhzp(parent); });
}
