// Data functions of the stock transfer: its settings, the price and amount of a new line,
// the barcode entry, the checks and the writing of a save, the audit with its stock
// question, and the two steps of the spreadsheet import. Questions and refusals go through
// the message service; every multi-statement change is one transaction.
#pragma once
#include "common/PostStock.h"
#include "common/SheetImport.h"
#include "database/Database.h"
#include "platform/Workbook.h"

#include <QString>

namespace stock {

struct TransferSettings {
    QString priceBasis = QStringLiteral("0"); // cs_dbdj: "0" cost, "1" sale price, "2" purchase price
    bool allowNegativeStock = false;          // cs_kc
    bool auditOnSave = false;                 // cs_shdj (only "0" and "False" count as off)
    bool accumulateScans = false;             // cs_possk
    bool totalDecimalsOn = false;             // cs_zjews
    int totalDecimals = 2;                    // the amount decimals while cs_zjews is off
    int amountDecimals = 2;
    QString operatorName;
};
TransferSettings currentTransferSettings();

// The unit cost a new line gets: the preset purchase price g_jj with basis "2", else the
// goods' cost in the out-warehouse at the date.
double transferCost(Database &db, const QString &goods, const QString &outSn, const QString &date,
                    const TransferSettings &s);
// The line amount: quantity × the sale price with basis "1", else × the unit cost; rounded
// to the total decimals when cs_zjews is on (the barcode entry, the picker and the import).
double transferAmount(double qty, double cost, double salePrice, const TransferSettings &s);

struct TransferBarcodeResult {
    bool added = false;
    bool clearEdit = false; // the barcode box is emptied
    QString number;         // the number in use afterwards (it may have been renewed)
};
// One piece of the goods with the barcode out of the warehouse: a new line, or one more on
// the operator's line of the goods when cs_possk is on.
TransferBarcodeResult addByBarcode(Database &db, const QString &code, const QString &number, const QString &date,
                                   const QString &outSn, bool refuseRepeats, const TransferSettings &s);

struct TransferHeader {
    QString billNo; // the proposed number
    QString outSn, inSn;
    QString date; // "yyyy-MM-dd"
    QString handlerSn;
    QString note;
};
// The refusal of a save ("" when the document may be saved): no lines, no handler, a
// warehouse missing or both the same.
QString checkBeforeSave(Database &db, const TransferHeader &h, const TransferSettings &s);
// The stock of the out-warehouse for the document's lines: true when it suffices, or when
// negative stock is allowed and the operator goes on.
bool stockAllows(Database &db, const QString &billNo, const QString &outSn, const TransferSettings &s);
// Writes the header in state 0 under the proposed number, renewed (with the operator's
// lines) when another operator's lines hold it; logged unless it is audited at once. One
// transaction; the number saved.
QString saveTransfer(Database &db, const TransferHeader &h, const TransferSettings &s);
// Audits a saved transfer: nothing when it is audited already, the stock question, the
// pre-audit check, then the audit and posting in one transaction.
StockAuditResult auditTransfer(Database &db, const QString &billNo);

// The import: a sheet read into the operator's scratch rows with a verdict per row.
struct TransferImportRead {
    int rows = 0;    // rows with a code and a name
    int refused = 0; // rows that cannot be imported (status "2")
};
// Columns: 1 goods code, 2 name, 3 unit, 4 size, 6 quantity (5 is ignored); the
// caption row is skipped. Status "0" importable, "1" importable with a warning, "2" refused.
TransferImportRead readTransferSheet(Database &db, const workbook::Sheet &sheet, const QString &operatorName,
                                     const sheetimport::Progress &progress = {});
// The operator's scratch rows with their goods, in sheet order (one value: the operator).
QString importRowsSql();
// Makes a line of every importable scratch row under the number (renewed as the barcode
// entry renews it), priced as a scanned line is, and empties the scratch rows. One
// transaction; the number used and the count of lines written.
struct TransferImportWrite {
    QString number;
    int imported = 0;
};
TransferImportWrite importTransferLines(Database &db, const QString &number, const QString &date, const QString &outSn,
                                        const TransferSettings &s, const sheetimport::Progress &progress = {});

} // namespace stock
