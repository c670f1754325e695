// Data functions of the member import, a configuration of the mapped import: the rows
// offered are the named sheet rows, each shown as "[card]name"; a run inserts the ticked
// rows that pass the checks with the level and rule chosen, then credits each referrer
// named by card number with the referral award. The run is one transaction.
#pragma once
#include "common/SheetImport.h"
#include "platform/Workbook.h"

#include <QDate>

namespace memberimport {

// The dictionary table of the import.
inline const QString Table = QStringLiteral("jxc_hyxx");

struct Options {
    QString levelSn, ruleSn;  // step 1
    bool autoNumber = true;   // "自动编号": cards follow the highest six-digit card number
    bool uniqueNames = false; // "会员名称不允许重复"
};

// One staged row per sheet row with a non-empty name cell, keeping its sheet row. With
// automatic numbers the shown card is the number proposed for that sheet row (the proposal
// goes up by one per sheet row, named or not); else the card cell.
QVector<sheetimport::StagedRow> stage(Database &db, const workbook::Sheet &sheet, const sheetimport::Columns &columns,
                                      bool allTicked, bool autoNumber);

// Inserts the ticked rows; each staged row gets its status ("导入成功", a warning about a
// default value, or the refusal). The referrer pass runs over every member marked by an
// import and commits with the rows.
sheetimport::RunResult run(Database &db, const workbook::Sheet &sheet, const sheetimport::Columns &columns,
                           QVector<sheetimport::StagedRow> &staged, const Options &options,
                           const sheetimport::Progress &progress = {});

// A date written year, month and day with "/", "-" or "." ("1990/5/3") as "yyyy-MM-dd";
// any other text as it is.
QString storedDate(const QString &text);

} // namespace memberimport
