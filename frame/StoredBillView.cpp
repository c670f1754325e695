// Preview of a stored document from a list window.
#include "frame/StoredBillView.h"

#include "common/PrintPrep.h"
#include "common/Session.h"
#include "database/DataModule.h"
#include "database/ErrorText.h"
#include "platform/Messages.h"
#include "platform/Report.h"
#include "platform/WindowRegistry.h"

#include <QDialog>

// Shows a stored document as its printed bill. The number selects the print settings, the style
// dialog may change them, the template is loaded, and only then are the lines read into
// Q_GoodsPrin and bound to the report for the preview. PrintStyleFlag carries the style family to
// the dialog and is emptied once the dialog has returned.
bool previewStoredBill(const QString &billNo, QWidget *parent)
{
    StoredBillPrint how = StoredBillPrintFor(billNo);
    if (how.templateFile.isEmpty())
        return false;
    if (!how.styleFamily.isEmpty() && WindowRegistry::hasWindow(QStringLiteral("PrinSele"))) {
        PrintStyleFlag = how.styleFamily;
        if (auto *style = qobject_cast<QDialog *>(WindowRegistry::instance(QStringLiteral("PrinSele"), parent)))
            style->exec();
        PrintStyleFlag.clear();
        how = StoredBillPrintFor(billNo); // the choice may have changed the template
    }
    report::Report rep;
    rep.loadFromFile(how.templateFile);
    if (!rep.checkLoaded())
        return false;
    SharedQuery *lines = F_DataModule->query(QStringLiteral("Q_GoodsPrin"));
    bool shown = false;
    try {
        const PrintLinesQuery pl = FillPrintLines(MainDb(), billNo, how.prefix);
        lines->setSQL(pl.sql, pl.params);
        lines->open();
        BindReportQuery(rep, lines);
        PrepareBillReport(MainDb(), rep, billNo, how.kind);
        shown = rep.showPreview(parent);
    } catch (const DatabaseError &e) {
        Messages::error(DatabaseErrorText(e));
    }
    // Q_GoodsPrin is a shared query, so it is closed on both paths: after showPreview has returned
    // and after a database error.
    lines->close();
    return shown;
}
