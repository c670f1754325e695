// Receipt print of a counter sale.
#include "frame/ReceiptPrint.h"

#include "common/Receipt.h"
#include "database/DataModule.h"
#include "platform/Report.h"

// Loads the stored sale through MainDb and lays it on a report, then lets the receipt's own
// preview flag choose between the preview, which ignores copies, and direct printing.
bool PrintPosReceipt(const QString &billNo, int copies, QWidget *parent)
{
    const Receipt::SaleReceipt receipt = Receipt::prepareSaleReceipt(MainDb(), billNo);
    report::Report report;
    if (!Receipt::applyTo(report, receipt)) {
        report.checkLoaded();
        return false;
    }
    if (receipt.preview)
        return report.showPreview(parent);
    return copies < 1 || report.printDirect(copies);
}
