// Printing of the finance lists: a template of the home's report folder when one is named
// and found, else the layout kept in the program; the rows bound as "frxDBDataset1" and
// under the dataset's own name, the company values and the given variables as plain text.
#pragma once
#include "database/Database.h"
#include "platform/ReportTemplate.h"

class QWidget;
namespace report {
class Report;
}

namespace finance {

struct FinancePrint {
    QString templateName; // "cwbbjyqkb.fr3"; "" for the kept layout alone
    QString builtIn;      // the kept layout: "gdzc.json", "ysyfmx.json", "cwbbjyqkb.json" …
    QString dataset;      // "" for frxDBDataset1 alone
    QVector<report::ReportVariable> variables;
};

// Loads the template and binds the rows and variables (tests read the prepared report).
void prepareFinanceReport(report::Report &report, const FinancePrint &print, const Rows &rows);
// The same, shown in the preview.
void printFinanceRows(const FinancePrint &print, const Rows &rows, QWidget *parent);

} // namespace finance
