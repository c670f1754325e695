// Preparing a stored document for printing: the report variables of its kind (company, header,
// partner, debt figures, amounts in capitals) and the query of its lines in the print order,
// filled up to a fixed number of rows when the settings ask for it.
#pragma once
#include "database/Database.h"
#include "platform/Report.h"

class SharedQuery;

// Fills the variable list of the report for the document (kind word "cgjh", "cgth", "spxs",
// "xsth", "kcdb", "spbs", "spby", "spcf", "spkb", "kcpd", "khjh", "xshh"; others set nothing).
// For "cgjh", "cgth", "spxs", "xsth" and "khjh" the list is emptied first, so the template's
// own variables are gone; for the stock kinds they stay and are added to or replaced.
void PrepareBillReport(report::Report &report, const QString &billNo, const QString &kind);
void PrepareBillReport(Database &db, report::Report &report, const QString &billNo, const QString &kind);

// The line query of a document: the statement and its bound values. Empty for "XH" and for a
// prefix outside the table.
struct PrintLinesQuery {
    QString sql;
    Params params;
    bool isEmpty() const { return sql.isEmpty(); }
};

// Builds the line query for the number prefix ("CJ", "CT", "XS", "XT", "DB", "BS", "BY", "CF",
// "KB", "PD", "khjh", "XH"), writes the operator's filler rows when the fixed number of rows
// of sales ("XS") or purchase bills ("CJ") is set, and logs the print (one row per call).
// The caller opens the query on Q_GoodsPrin.
PrintLinesQuery FillPrintLines(const QString &billNo, const QString &prefix);
PrintLinesQuery FillPrintLines(Database &db, const QString &billNo, const QString &prefix);

// Rows as a report dataset (every value in its text form).
report::ReportDataset ToReportDataset(const Rows &rows);
// Binds a shared query under a dataset name (the printed lines: "frxDBDataset1"); the rows
// are read when the report is prepared, so the query may be reopened between prints.
void BindReportQuery(report::Report &report, SharedQuery *query, const QString &name = report::kLinesDataset);

// How a stored document prints, from the first two characters of its number.
struct StoredBillPrint {
    QString templateFile; // "cgjh.fr3" ...
    QString kind;         // for PrepareBillReport
    QString prefix;       // for FillPrintLines
    QString styleFamily;  // "spxs" / "cgjh" when the print-style dialog is to be offered first
};
// Nothing (empty templateFile) for a number of another kind.
StoredBillPrint StoredBillPrintFor(const QString &billNo);

// Gives jxc_bbgl its built-in rows whenever the table is created (create-all, clearing, the
// designer list's restore). Safe to call more than once.
void RegisterReportCatalogSeeds();
