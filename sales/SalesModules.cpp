// The wholesale sales windows and the rights that open them.
#include "sales/SalesModules.h"

#include "common/DocumentKind.h"
#include "common/Rights.h"
#include "common/Session.h"
#include "database/DataModule.h"
#include "frame/MasterHandOff.h"
#include "platform/Messages.h"
#include "platform/WindowRegistry.h"
#include "sales/TF_Spxs.h"
#include "sales/TF_Xsdjcx.h"
#include "sales/TF_Xsth.h"

#include <QDialog>

namespace {

// "添加(F8)" of the member panel: the member enrolment, with the right of the main window's
// member management; the code of the member it saved, "" when none was saved.
QString enrolMember(QWidget *parent, const QString &code)
{
    if (!code.isEmpty() || !WindowRegistry::hasWindow(QStringLiteral("Hygl_Add")))
        return {};
    if (!HasRight(QStringLiteral("rcgl"), 5) && !HasRight(QStringLiteral("qtcz"), 10)) {
        Messages::info(QStringLiteral("您没有权限进行会员管理\r\n\r\n或者没有可用的仓库。"));
        return {};
    }
    CallerFlag.clear();
    if (auto *enrolment = qobject_cast<QDialog *>(WindowRegistry::instance(QStringLiteral("Hygl_Add"), parent)))
        enrolment->exec();
    const bool saved = CallerFlag == QLatin1String("ok");
    CallerFlag.clear();
    return saved ? MainDb().text(QStringLiteral("select hy_sn from jxc_hyxx order by id desc limit 1")) : QString();
}

} // namespace

void registerSalesWindows()
{
    // Keying, auditing or cancelling the audit of sales each opens the slip window.
    const DocumentRights r = SalesSlipKind().rights;
    const auto mayOpen = [r] {
        return HasRight(r.group, r.entry) || HasRight(r.group, r.audit) || HasRight(r.group, r.cancel);
    };
    const auto open = [](QWidget *parent) -> QWidget * {
        OpenFlag = QStringLiteral("0");
        return new TF_Spxs(parent);
    };
    WindowRegistry::registerWindow(QStringLiteral("Spxs"), open);
    WindowRegistry::registerRight(QStringLiteral("Spxs"), mayOpen, QStringLiteral("批发销售"));
    handoff::setPartnerEditor(PartnerKind::Member, enrolMember);

    // Keying, auditing or cancelling the audit of returns each opens the return window.
    const DocumentRights t = SalesReturnKind().rights;
    WindowRegistry::registerWindow(QStringLiteral("Xsth"), [](QWidget *parent) { return new TF_Xsth(parent); });
    WindowRegistry::registerRight(
        QStringLiteral("Xsth"),
        [t] { return HasRight(t.group, t.entry) || HasRight(t.group, t.audit) || HasRight(t.group, t.cancel); },
        QStringLiteral("销售退货"));
    WindowRegistry::registerWindow(QStringLiteral("Xsdjcx"), [](QWidget *parent) { return new TF_Xsdjcx(parent); });
    WindowRegistry::registerRight(
        QStringLiteral("Xsdjcx"), [] { return HasRight(QStringLiteral("xsgl"), 4); }, QStringLiteral("销售退货查询"));
}
