// The member windows and the rights of their main-window buttons.
#include "members/MembersModules.h"

#include "common/Rights.h"
#include "members/TF_Hyksz.h"
#include "platform/WindowRegistry.h"

void registerMembersWindows()
{
    WindowRegistry::registerWindow(QStringLiteral("Hyksz"), [](QWidget *parent) { return new TF_Hyksz(parent); });
    WindowRegistry::registerRight(QStringLiteral("Hyksz"),
                                  [] { return HasRight(QStringLiteral("rcgl"), 3) || HasRight(QStringLiteral("qtcz"), 3); },
                                  QStringLiteral("会员卡设置！"));
}
