// The report layouts the cash and bank windows carry in the program: the three list
// prints and the voucher the entry dialogs fall back to.
#pragma once
#include "platform/ReportTemplate.h"

#include <QString>

namespace finance {

// The path of a template kept in the program ("xjyhd", "xjyhdsh", "xjyhmxb", "xjyhhzb").
QString BuiltInTemplatePath(const QString &name);
// That template loaded (an empty A4 page should the resource be missing).
report::ReportTemplate BuiltInTemplate(const QString &name);

} // namespace finance
