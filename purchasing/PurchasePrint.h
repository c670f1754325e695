// The variables of a purchase receipt or return printed from the window (flag "1"): the document
// being keyed has no stored header, so they come from the window's controls. A stored
// document ("2") is filled by PrepareBillReport.
#pragma once
#include "database/Database.h"
#include "platform/Report.h"

namespace purchasing {

// The header of the document being keyed.
struct PrintWindowValues {
    QString supplierName, supplierSn, warehouse, date, note, supplierBillNo, handler, account;
    double due = 0, paid = 0;
    int settlement = 0;
};
void setWindowReceiptVariables(Database &db, report::Report &rep, const PrintWindowValues &v);
// The same for a purchase return being keyed: amount due and refund as keyed (positive).
void setWindowReturnVariables(Database &db, report::Report &rep, const PrintWindowValues &v);

} // namespace purchasing
