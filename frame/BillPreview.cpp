// Preview of a stored document.
#include "frame/BillPreview.h"

#include "common/PrintPrep.h"
#include "common/Session.h"
#include "database/DataModule.h"
#include "platform/Report.h"
#include "platform/WindowRegistry.h"

#include <QDialog>

void previewStoredDocument(const QString &number, QWidget *parent)
{
    // The document number alone decides the template, style family, line prefix and report kind
    // used below.
    StoredBillPrint how = StoredBillPrintFor(number);
    if (how.templateFile.isEmpty())
        return;
    // Without a registered PrinSele window the choice is skipped and the template found first is
    // used.
    if (!how.styleFamily.isEmpty() && WindowRegistry::hasWindow(QStringLiteral("PrinSele"))) {
        PrintStyleFlag = how.styleFamily;
        if (auto *style = qobject_cast<QDialog *>(WindowRegistry::instance(QStringLiteral("PrinSele"), parent)))
            style->exec();
        // The flag is set only while the dialog runs, and it is cleared whether the operator
        // confirms or cancels.
        PrintStyleFlag.clear();
        how = StoredBillPrintFor(number); // the choice changed the template name
    }
    report::Report rep;
    rep.loadFromFile(how.templateFile);
    const PrintLinesQuery lines = FillPrintLines(MainDb(), number, how.prefix);
    // An empty query leaves the report without a lines dataset, and the preview still opens.
    if (!lines.isEmpty())
        rep.setDataset(report::kLinesDataset, ToReportDataset(MainDb().query(lines.sql, lines.params)));
    PrepareBillReport(MainDb(), rep, number, how.kind);
    rep.showPreview(parent);
}
