// The stocktake's count import without a window: every sheet row judged into the operator's
// scratch rows (jxc_tempspxf) with the goods' book stock and cost in the warehouse, then the
// rows that passed written as counted lines of the stocktake. Each step is one transaction.
#pragma once
#include "common/SheetImport.h"
#include "database/Database.h"
#include "platform/Workbook.h"
#include "stock/Transfer.h"

#include <QString>

namespace stock {

struct CountImportRead {
    int rows = 0;    // data rows read (wholly empty rows are left out)
    int refused = 0; // rows with status "2"
};
// Columns by position: A counted quantity, B goods code; the caption row is skipped. A goods
// the sheet names twice, or already keyed on the stocktake by the operator, is refused: a
// stocktake holds each goods once. Replaces the operator's scratch rows; status in ghs_sn
// ("0" importable, "2" refused), verdict in ts_note, cost ts_dj, book quantity ts_zje,
// book total ts_je.
CountImportRead readCountSheet(Database &db, const workbook::Sheet &sheet, const QString &warehouseSn,
                               const QString &number, const QString &operatorName,
                               const sheetimport::Progress &progress = {});

struct CountImportWrite {
    QString number; // the stocktake's number afterwards (renewed when another operator held it)
    int imported = 0;
};
// Counted lines from the passed rows, the difference valued at the cost and rounded to the
// total decimals; a number another operator holds is renewed for the date first and the
// operator's earlier lines move along. Empties the scratch rows.
CountImportWrite importCountLines(Database &db, const QString &number, const QString &date, const TransferSettings &s,
                                  const sheetimport::Progress &progress = {});

} // namespace stock
