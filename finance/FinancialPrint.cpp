// Printing of the finance lists.
#include "finance/FinancialPrint.h"

#include "frame/ListPrint.h"
#include "platform/Report.h"

#include <QFile>

// Stands outside the namespace because Q_INIT_RESOURCE cannot be used inside one; it must run
// before any ":/finance/" path is read.
static void initFinanceReports() { Q_INIT_RESOURCE(FinanceReports); }

namespace finance {

void prepareFinanceReport(report::Report &report, const FinancePrint &print, const Rows &rows)
{
    initFinanceReports();
    const auto file = print.templateName.isEmpty() ? std::nullopt : report::templatePath(print.templateName);
    // The order matters: loadFromFile is tried only once the path is known to exist, and a failed
    // load also ends in the built-in layout.
    if (!file || !QFile::exists(*file) || !report.loadFromFile(print.templateName))
        report.loadFromPath(QStringLiteral(":/finance/") + print.builtIn);
    ListKit::setCompanyVariables(report);
    const report::ReportDataset data = ListKit::datasetOfRows(rows);
    report.setDataset(report::kLinesDataset, data);
    if (!print.dataset.isEmpty())
        report.setDataset(print.dataset, data);
    for (const report::ReportVariable &v : print.variables)
        report.setVariable(v.name, v.value);
}

void printFinanceRows(const FinancePrint &print, const Rows &rows, QWidget *parent)
{
    report::Report report;
    prepareFinanceReport(report, print, rows);
    // Both template sources may have failed by now, so nothing is previewed unless a layout was
    // loaded.
    if (report.checkLoaded())
        report.showPreview(parent);
}

} // namespace finance
