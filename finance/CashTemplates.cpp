// Templates kept in the program's resources.
#include "finance/CashTemplates.h"

#include <QFile>

// The resource lives in a static library: naming it keeps it in the program.
static void initFinanceResources() { Q_INIT_RESOURCE(finance); }

namespace finance {

QString BuiltInTemplatePath(const QString &name)
{
    static const bool once = (initFinanceResources(), true);
    (void)once;
    return QStringLiteral(":/finance/") + name + QStringLiteral(".json");
}

report::ReportTemplate BuiltInTemplate(const QString &name)
{
    const auto t = report::ReportTemplate::load(BuiltInTemplatePath(name));
    return t ? *t : report::ReportTemplate::emptyA4();
}

} // namespace finance
