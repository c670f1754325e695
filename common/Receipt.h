// The receipt of a counter sale and the receipt printer settings (jxc_posprint, one row),
// shared by the front desk and the point of sale: which template prints it (58 or 80 mm),
// its document variables and its lines, ready for the report.
#pragma once
#include "database/Database.h"
#include "platform/Report.h"

#include <QList>
#include <QPair>

namespace Receipt {

// The printer settings row; every column in its text form ("" without a row).
struct PrinterSettings {
    bool printAfterSale = false;  // pp_zjdy
    bool openDrawer = false;      // pp_dkqx (kept only)
    bool autoCut = false;         // pp_zdqz (kept only)
    int printMode = 0;            // pp_dyfs (kept only)
    int printer = 0;              // pp_dyj (kept only)
    QString paperWidth;           // pp_kd: "0" 58 mm, otherwise 80 mm (NULL too)
    QString title1, title2;       // pp_bt1, pp_bt2
    QString footer1, footer2;     // pp_jz1, pp_jz2
    QString blankLines;           // pp_khs (kept only)
    QString copies;               // pp_fs
    bool printMemberInfo = false; // pp_xfjf (kept only)
    bool printTenders = false;    // pp_fkfs (kept only)
    bool printCapitals = false;   // pp_jedx (kept only)
    bool preview = false;         // pp_bzxx: preview instead of printing
    bool exists = false;          // the table has a row
};

PrinterSettings loadPrinterSettings(Database &db);
// Replaces every row by one with these values; an empty blank-lines value is stored as "5".
// One transaction.
void savePrinterSettings(Database &db, PrinterSettings settings);

// "posxp58.fr3" when pp_kd is "0", otherwise "posxp.fr3" (also without a row).
QString templateFor(const PrinterSettings &settings);

// Everything a sale receipt prints.
struct SaleReceipt {
    QString templateFile;
    bool preview = false;
    QList<QPair<QString, QString>> variables; // name → text
    Rows lines; // every jxc_lsxssp column + pos_dj, pos_sl, pos_zje, g_name, dw_name, gg_name, color_name
    QString variable(const QString &name) const;
};

// The receipt of the stored sale. A header, member or handler that cannot be read leaves
// its variables empty.
SaleReceipt prepareSaleReceipt(Database &db, const QString &billNo);
// The receipt of the stored sales return (jxc_xsthd): its own negative amounts, the tender
// named by pos_zffs, no change or rounding-off, and its lines priced as returned.
SaleReceipt prepareReturnReceipt(Database &db, const QString &billNo);
// "现金结账", "储值卡结账", "银行卡结账", "代金券结账", "联合结账" for the codes 1 to 5; any
// other code as it is.
QString returnTenderText(const QString &code);
// Loads the template into the report and gives it the variables and the lines dataset
// ("frxDBDataset1"). False when the template cannot be loaded.
bool applyTo(report::Report &report, const SaleReceipt &receipt);

} // namespace Receipt
