// What a printed purchase receipt is filled with: its lines in print order and the
// variables of the template, from the window (flag "1") or from the stored document ("2").
#pragma once
#include "database/Database.h"
#include "platform/Report.h"

namespace purchasing {

// The document's lines (the discount line too) with their goods, in the print order of
// cs_dysx, padded with empty rows to a multiple of cs_cs006 when that is set.
report::ReportDataset printLines(Database &db, const QString &billNo);
// Rows of a query as a report dataset.
report::ReportDataset datasetOf(const Rows &rows);
// comName, comTele, comLxr, comNote, comAddress.
void setCompanyVariables(report::Report &rep);

// The header of the document being keyed.
struct PrintWindowValues {
    QString supplierName, supplierSn, warehouse, date, note, supplierBillNo, handler, account;
    double due = 0, paid = 0;
    int settlement = 0;
};
void setWindowReceiptVariables(Database &db, report::Report &rep, const PrintWindowValues &v);
// The stored document's header.
void setStoredReceiptVariables(Database &db, report::Report &rep, const QString &billNo);

} // namespace purchasing
