// Data functions of the goods imports: the mapped goods import with opening stock, and the
// fixed-column imports of unit prices, auxiliary units and storage locations. Each run is one
// transaction: a cell that is not a number where one is wanted ends it with nothing written.
#pragma once
#include "common/SheetImport.h"
#include "platform/Workbook.h"

namespace goodsimport {

// ---------------------------------------------------------------- goods

struct Options {
    bool autoNumber = true;         // "自动编号"
    bool uniqueName = false;        // "商品名称不允许重复"
    bool uniqueBarcode = false;     // "条码不能重复"
    bool categoryFromSheet = false; // the root was chosen: every row names its category
    QString classSn;
    int classCid = 0;
    QString warehouseSn, warehouseName; // "导入仓库："
};

// The rows offered: every sheet row below the captions whose name cell is not empty, shown
// as "[code]name" (the running code with "自动编号", else the code cell or "------").
QVector<sheetimport::StagedRow> stage(Database &db, const workbook::Sheet &sheet, const sheetimport::Columns &columns,
                                      const Options &options, bool allTicked);

// refusal: a cell that is not a number; nothing was written.
using RunResult = sheetimport::RunResult;
// Writes the ticked rows that pass the checks, each with its units, size, colour
// and opening stock; the staged rows get their statuses (back to waiting on a refusal).
RunResult run(Database &db, const workbook::Sheet &sheet, const sheetimport::Columns &columns,
              QVector<sheetimport::StagedRow> &staged, const Options &options,
              const sheetimport::Progress &progress = {});

// ---------------------------------------------------------------- fixed-column imports

struct FixedRow {
    QString flag; // "0" correct, "1" a problem but imported, "2" not imported
    QString sn, name;
    QString value;   // price, location or unit
    QString factor;  // auxiliary units: the conversion factor
    QString barcode; // auxiliary units
    QString message;
};
struct FixedResult {
    QString refusal; // the run was refused; nothing was written
    QVector<FixedRow> rows;
    int total = 0, imported = 0;
    int failed() const { return total - imported; }
};

// The price columns the unit-price import offers, caption and column, in their order.
QVector<QPair<QString, QString>> priceColumns(bool wholesalePrices, bool retailPrice);
// Sets the chosen price column (one of priceColumns) of every existing goods of the sheet.
FixedResult importPrices(Database &db, const workbook::Sheet &sheet, const QString &column,
                         const sheetimport::Progress &progress = {});
// Sets hj_name of every existing goods of the sheet.
FixedResult importLocations(Database &db, const workbook::Sheet &sheet, const sheetimport::Progress &progress = {});
// Reads and checks an auxiliary-unit sheet into the operator's jxc_tempspxf2 rows and adds
// the units it names to the unit list.
FixedResult readAuxUnits(Database &db, const workbook::Sheet &sheet, const sheetimport::Progress &progress = {});
// Writes the operator's rows with flag "0" or "1" as auxiliary units with the goods' prices
// times the factor, makes the first one each goods' second unit and clears the rows.
FixedResult writeAuxUnits(Database &db);

} // namespace goodsimport
