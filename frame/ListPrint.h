// Printing a list window: the grid's shown rows go to a report template as the dataset
// "frxDBDataset1", with the company values as plain text variables (never expressions).
#pragma once
#include "database/Database.h"
#include "platform/ReportTemplate.h"

#include <QString>
#include <QStringList>

class ListGrid;
class QWidget;
namespace report {
class Report;
struct ReportDataset;
} // namespace report

namespace ListKit {

// Rows as a report dataset, every column as its text.
report::ReportDataset datasetOfRows(const Rows &rows);
// comName, comTele, comLxr, comNote, comAddress as plain text.
void setCompanyVariables(report::Report &report);

// Loads report/<templateName> (or uses the given template), binds the grid's shown rows
// with every column of the query and sets comName, comTele, comLxr, comNote, comAddress.
// False when the template file cannot be loaded.
bool prepareListReport(report::Report &report, const ListGrid &grid, const QString &templateName);
void prepareListReport(report::Report &report, const ListGrid &grid, const report::ReportTemplate &t);
// A simple list template: a title, "报表日期：" with the date, and one line per row with the
// given headings over the given fields.
report::ReportTemplate simpleListTemplate(const QString &title, const QStringList &headings, const QStringList &fields,
                                          const QVector<double> &widths);
// The print button: prepares and previews (nothing when the grid has no row).
void printList(const ListGrid &grid, const QString &templateName, QWidget *parent);
void printList(const ListGrid &grid, const report::ReportTemplate &t, QWidget *parent);
// The same with the rows also bound under the template's own dataset name (when given) and
// further variables, each a plain text.
void printList(const ListGrid &grid, const QString &templateName, const QString &datasetName,
               const QVector<report::ReportVariable> &variables, QWidget *parent);

} // namespace ListKit
