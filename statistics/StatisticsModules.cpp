// Registry entries of the statistics subsystem.
#include "statistics/StatisticsModules.h"

#include "common/Rights.h"
#include "platform/WindowRegistry.h"
#include "statistics/TF_Djcx.h"
#include "statistics/TF_Jxctj.h"
#include "statistics/TF_Kccb.h"
#include "statistics/TF_Rkrbyb.h"
#include "statistics/TF_Posxs_Tc.h"
#include "statistics/TF_Posxs_Hy.h"
#include "statistics/TF_Posxs_Lsz.h"
#include "statistics/TF_Posxs_Ph.h"
#include "statistics/TF_Posxs_Sytj.h"
#include "statistics/TF_Posxs_Tj.h"
#include "statistics/TF_SendMail.h"
#include "statistics/TF_Spcgtj.h"
#include "statistics/TF_Spxsph.h"
#include "statistics/TF_Spxstj.h"
#include "statistics/TF_Ywycgtj.h"
#include "statistics/TF_Yyfx.h"
#include "statistics/TF_Ywyxstj.h"

#include <QWidget>

namespace {

// The registry hands windows out; the mail sender has none. This never-shown stand-in lets
// the main window's timer and the settings window reach it by name ("SendMail").
class SendMailHandle : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
    // Q_INVOKABLE puts the method in the meta-object, which is how callers reach it: the class is
    // local to this source file, so no other one can name its type or cast to it. A rename still
    // compiles here but breaks a lookup by the old name at run time. Each call builds its own
    // F_SendMail and destroys it before returning, so nothing carries over between calls.
    Q_INVOKABLE void sendmail() { F_SendMail().sendmail(); }
    // A call by name must also match the parameter types: three QStrings, then an int. A mismatch
    // shows up only at run time, as a failed invocation. The result is F_SendMail's own, passed
    // through unchanged.
    Q_INVOKABLE bool testmail(const QString &address, const QString &host, const QString &password, int kind)
    {
        return F_SendMail().testmail(address, host, password, kind);
    }
};

// The counter-sale reports of the main window's counter-sale menu.
void registerPosReportWindows()
{
    // Each row drives both registrations in the loop below: "Posxs_Lsz", for instance, gets its
    // factory and a check that calls HasRight("tjgl", 13). A further report that follows this
    // pattern needs only a new row, with its values in the order of the fields.
    const struct {
        const char *name;
        int right;
        // Holds Chinese text as UTF-8 bytes, hence fromUtf8 below; the names are plain ASCII, for
        // which QLatin1String is enough.
        const char *function;
        WindowRegistry::Factory factory;
    } windows[] = {
        {"Posxs_Lsz", 13, "POS销售流水账！", [](QWidget *p) { return new TF_Posxs_Lsz(p); }},
        {"Posxs_Tj", 14, "POS商品销售统计！", [](QWidget *p) { return new TF_Posxs_Tj(p); }},
        {"Posxs_Ph", 15, "POS销售排行！", [](QWidget *p) { return new TF_Posxs_Ph(p); }},
        {"Posxs_Hy", 16, "会员消费统计！", [](QWidget *p) { return new TF_Posxs_Hy(p); }},
        {"Posxs_Sytj", 17, "收银员收银统计！", [](QWidget *p) { return new TF_Posxs_Sytj(p); }},
    };
    for (const auto &w : windows) {
        const QString name = QLatin1String(w.name);
        // The check captures this int by value. Capturing w by reference would leave it pointing
        // into the local table, which is gone once the function returns.
        const int right = w.right;
        WindowRegistry::registerWindow(name, w.factory);
        // HasRight sits inside the lambda, so it is evaluated when the check is run and not at
        // registration.
        WindowRegistry::registerRight(
            name, [right] { return HasRight(QStringLiteral("tjgl"), right); }, QString::fromUtf8(w.function));
    }
}

} // namespace

// Must run before any of these windows is requested by name. The names are plain string keys, so
// the compiler does not catch one that differs from what a caller asks for. An entry that needs a
// right makes two calls, which must use the same name.
void registerStatisticsWindows()
{
    WindowRegistry::registerWindow(QStringLiteral("Jxctj"), [](QWidget *parent) { return new TF_Jxctj(parent); });
    WindowRegistry::registerRight(
        QStringLiteral("Jxctj"), [] { return HasRight(QStringLiteral("tjgl"), 12); }, QStringLiteral("进销存统计！"));
    // The front desk's "消费查询" opens it too, under the same right.
    WindowRegistry::registerWindow(QStringLiteral("Spxstj"), [](QWidget *parent) { return new TF_Spxstj(parent); });
    WindowRegistry::registerRight(
        QStringLiteral("Spxstj"), [] { return HasRight(QStringLiteral("tjgl"), 5); }, QStringLiteral("商品销售统计！"));
    // Also the salesperson window's side door ("销售业绩"), under the main window's right.
    WindowRegistry::registerWindow(QStringLiteral("Ywyxstj"), [](QWidget *parent) { return new TF_Ywyxstj(parent); });
    WindowRegistry::registerRight(
        QStringLiteral("Ywyxstj"), [] { return HasRight(QStringLiteral("tjgl"), 6); }, QStringLiteral("业务员销售统计！"));
    WindowRegistry::registerWindow(QStringLiteral("Posxs_Tc"), [](QWidget *parent) { return new TF_Posxs_Tc(parent); });
    WindowRegistry::registerRight(
        QStringLiteral("Posxs_Tc"), [] { return HasRight(QStringLiteral("tjgl"), 19); }, QStringLiteral("POS销售提成！"));
    registerPosReportWindows();
    WindowRegistry::registerWindow(QStringLiteral("Spcgtj"), [](QWidget *parent) { return new TF_Spcgtj(parent); });
    WindowRegistry::registerRight(
        QStringLiteral("Spcgtj"), [] { return HasRight(QStringLiteral("tjgl"), 2); }, QStringLiteral("商品采购统计！"));
    WindowRegistry::registerWindow(QStringLiteral("Spxsph"), [](QWidget *parent) { return new TF_Spxsph(parent); });
    WindowRegistry::registerRight(
        QStringLiteral("Spxsph"), [] { return HasRight(QStringLiteral("tjgl"), 10); }, QStringLiteral("商品销售排行！"));
    WindowRegistry::registerWindow(QStringLiteral("Ywycgtj"), [](QWidget *parent) { return new TF_Ywycgtj(parent); });
    WindowRegistry::registerRight(
        QStringLiteral("Ywycgtj"), [] { return HasRight(QStringLiteral("tjgl"), 3); }, QStringLiteral("业务员采购统计！"));
    // opened from the main window, whose buttons test their rights
    WindowRegistry::registerWindow(QStringLiteral("Kccb"), [](QWidget *parent) { return new TF_Kccb(parent); });
    WindowRegistry::registerWindow(QStringLiteral("Djcx"), [](QWidget *parent) { return new TF_Djcx(parent); });
    WindowRegistry::registerWindow(QStringLiteral("Rkrbyb"), [](QWidget *parent) { return new TF_Rkrbyb(parent); });
    WindowRegistry::registerWindow(QStringLiteral("Yyfx"), [](QWidget *parent) { return new TF_Yyfx(parent); });
    // No right is registered under this name. A non-null parent owns the handle and deletes it, as
    // with any QWidget; without one, the caller has to.
    WindowRegistry::registerWindow(QStringLiteral("SendMail"),
                                   [](QWidget *parent) { return new SendMailHandle(parent); });
}

#include "StatisticsModules.moc"
