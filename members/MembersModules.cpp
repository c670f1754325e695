// The member windows and the rights of their main-window buttons.
#include "members/MembersModules.h"

#include "common/Rights.h"
#include "members/MemberUpkeepDialogs.h"
#include "members/TF_Hygl.h"
#include "members/TF_Hygl_Add.h"
#include "members/TF_Hygl_Gjcx.h"
#include "members/TF_Hygl_Import.h"
#include "members/TF_Hygl_Modi.h"
#include "members/TF_Hygl_Zz2.h"
#include "members/TF_Pfzw.h"
#include "members/TF_Hyksz.h"
#include "members/TF_Hyxf.h"
#include "members/TF_Hyxf_Jc.h"
#include "members/TF_Hyxf_pl.h"
#include "members/TF_Hyzs.h"
#include "platform/WindowRegistry.h"

void registerMembersWindows()
{
    WindowRegistry::registerWindow(QStringLiteral("Hyksz"), [](QWidget *parent) { return new TF_Hyksz(parent); });
    WindowRegistry::registerRight(
        QStringLiteral("Hyksz"),
        [] { return HasRight(QStringLiteral("rcgl"), 3) || HasRight(QStringLiteral("qtcz"), 3); },
        QStringLiteral("会员卡设置！"));
    // The top-up is opened from the front desk and the member windows, which test their own rights.
    WindowRegistry::registerWindow(QStringLiteral("Hyxf"), [](QWidget *parent) { return new TF_Hyxf(parent); });
    // Enrolment, opened by member management and by the sales slip's "添加(F8)".
    WindowRegistry::registerWindow(QStringLiteral("Hygl_Add"), [](QWidget *parent) { return new TF_Hygl_Add(parent); });
    // The top-up bonus list, opened by the member-card settings after a top-up gift rule.
    WindowRegistry::registerWindow(QStringLiteral("Hyzs"), [](QWidget *parent) { return new TF_Hyzs(parent); });
    // Upkeep of one member, opened by member management with EditFlag = the member's row id.
    WindowRegistry::registerWindow(QStringLiteral("Hygl_Modi"), [](QWidget *parent) { return new TF_Hygl_Modi(parent); });
    WindowRegistry::registerWindow(QStringLiteral("Hygl_Jf"), [](QWidget *parent) { return new TF_Hygl_Jf(parent); });
    WindowRegistry::registerWindow(QStringLiteral("Hygl_Je"), [](QWidget *parent) { return new TF_Hygl_Je(parent); });
    WindowRegistry::registerWindow(QStringLiteral("Hygl_Pwd"), [](QWidget *parent) { return new TF_Hygl_Pwd(parent); });
    WindowRegistry::registerWindow(QStringLiteral("Hygl_Hk"), [](QWidget *parent) { return new TF_Hygl_Hk(parent); });
    WindowRegistry::registerWindow(QStringLiteral("Hygl_Zz"), [](QWidget *parent) { return new TF_Hygl_Zz(parent); });
    WindowRegistry::registerWindow(QStringLiteral("Hygl_Zz2"), [](QWidget *parent) { return new TF_Hygl_Zz2(parent); });
    WindowRegistry::registerWindow(QStringLiteral("Hygl_Gjcx"), [](QWidget *parent) { return new TF_Hygl_Gjcx(parent); });
    WindowRegistry::registerWindow(QStringLiteral("Hygl_Import"),
                                   [](QWidget *parent) { return new TF_Hygl_Import(parent); });
    WindowRegistry::registerWindow(QStringLiteral("Hygl_Mobile"),
                                   [](QWidget *parent) { return new TF_Hygl_Mobile(parent); });
    // Counted-card and batch top-up, opened by member management: they test its right.
    const auto memberManagement = [] { return HasRight(QStringLiteral("rcgl"), 5) || HasRight(QStringLiteral("qtcz"), 10); };
    WindowRegistry::registerWindow(QStringLiteral("Hyxf_Jc"), [](QWidget *parent) { return new TF_Hyxf_Jc(parent); });
    WindowRegistry::registerRight(QStringLiteral("Hyxf_Jc"), memberManagement, QStringLiteral("会员管理！"));
    WindowRegistry::registerWindow(QStringLiteral("Hyxf_pl"), [](QWidget *parent) { return new TF_Hyxf_pl(parent); });
    WindowRegistry::registerRight(QStringLiteral("Hyxf_pl"), memberManagement, QStringLiteral("会员管理！"));
    // Member management, opened by the main window and the front desk alike: both test its right.
    WindowRegistry::registerWindow(QStringLiteral("Hygl"), [](QWidget *parent) { return new TF_Hygl(parent); });
    WindowRegistry::registerRight(QStringLiteral("Hygl"), memberManagement, QStringLiteral("会员管理！"));
    WindowRegistry::registerWindow(QStringLiteral("Pfzw"), [](QWidget *parent) { return new TF_Pfzw(parent); });
    WindowRegistry::registerRight(
        QStringLiteral("Pfzw"), [] { return HasRight(QStringLiteral("xsgl"), 3) || HasRight(QStringLiteral("tjgl"), 4); },
        QStringLiteral("会员账务！"));
}
