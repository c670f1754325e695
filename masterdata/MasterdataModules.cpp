// The master-data module windows and the rights of their main-window buttons. Side doors
// (the set-up guide, shortcuts) open them by name through the registry, which tests the same right.
#include "masterdata/MasterdataModules.h"

#include "common/Rights.h"
#include "masterdata/TF_Ckgl.h"
#include "masterdata/TF_Ghsgl.h"
#include "masterdata/TF_Spxxgl.h"
#include "masterdata/TF_User.h"
#include "platform/WindowRegistry.h"

void registerMasterdataWindows()
{
    // "商品信息管理": kept for the rest of the run.
    WindowRegistry::registerWindow(QStringLiteral("Spxxgl"), [](QWidget *parent) { return new TF_Spxxgl(parent); });
    WindowRegistry::registerRight(QStringLiteral("Spxxgl"), [] { return HasRight(QStringLiteral("qtcz"), 1); },
                                  QStringLiteral("商品管理！"));
    // "供货商信息": kept for the rest of the run.
    WindowRegistry::registerWindow(QStringLiteral("Ghsgl"), [](QWidget *parent) { return new TF_Ghsgl(parent); });
    WindowRegistry::registerRight(QStringLiteral("Ghsgl"), [] { return HasRight(QStringLiteral("qtcz"), 2); },
                                  QStringLiteral("供货商设置！"));
    // "仓库管理" and "员工信息": the main window frees them after use.
    WindowRegistry::registerWindow(QStringLiteral("Ckgl"), [](QWidget *parent) { return new TF_Ckgl(parent); });
    WindowRegistry::registerRight(QStringLiteral("Ckgl"), [] { return HasRight(QStringLiteral("qtcz"), 5); },
                                  QStringLiteral("仓库设置！"));
    WindowRegistry::registerWindow(QStringLiteral("User"), [](QWidget *parent) { return new TF_User(parent); });
    WindowRegistry::registerRight(QStringLiteral("User"), [] { return HasRight(QStringLiteral("qtcz"), 4); },
                                  QStringLiteral("员工设置！"));
}
