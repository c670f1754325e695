// The sales slip's spreadsheet import without a window: every sheet row judged into the
// operator's scratch rows (jxc_tempspxf) with its prices, amounts and cost, then the rows
// that passed copied to lines of the slip. Each step is one transaction.
#pragma once
#include "common/SheetImport.h"
#include "database/Database.h"
#include "platform/Workbook.h"
#include "sales/SaleLines.h"

#include <QString>

namespace sales {

struct SlipImportRead {
    int rows = 0;    // data rows read (wholly empty rows are left out)
    int refused = 0; // rows with status "2"
};
// Columns by position: A goods code, B name (the goods is looked up by name when the code
// finds none in the warehouse), C unit price without tax (0 or empty: the proposed sale
// price), D discount rate (1 when empty, 0, negative or not a number), E quantity, F batch
// or remark. The caption row is skipped. Replaces the operator's scratch rows; status in
// ghs_sn ("0" importable, "2" refused), verdict in ts_note.
SlipImportRead readSlipSheet(Database &db, const workbook::Sheet &sheet, const QString &warehouseSn,
                             const QString &date, const SlipSettings &s, const sheetimport::Progress &progress = {});

struct SlipImportWrite {
    QString number; // the slip's number afterwards (renewed when another operator held it)
    int imported = 0;
};
// Lines of the slip from the passed rows; a number another operator holds is renewed for the
// date first and the operator's earlier lines move along. Empties the scratch rows.
SlipImportWrite importSlipLines(Database &db, const QString &number, const QString &date, const SlipSettings &s);

} // namespace sales
