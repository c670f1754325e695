// Data functions of the supplier and customer imports: two configurations of the mapped
// import. Each run is one transaction; types and regions the sheet names are created on the
// way, and a supplier's opening payable becomes an audited "YF" document.
#pragma once
#include "common/SheetImport.h"
#include "platform/Workbook.h"

namespace partnerimport {

enum class Target { Suppliers, Customers };

// The dictionary table of the target ("jxc_ghsxx", "jxc_khxx") and its noun ("供货商", "客户").
QString table(Target target);
QString noun(Target target);

// The rows offered: every sheet row below the captions whose name cell, untrimmed, is not
// empty, shown by that cell; nothing when the name is not mapped.
QVector<sheetimport::StagedRow> stage(Database &db, Target target, const workbook::Sheet &sheet,
                                      const sheetimport::Columns &columns, bool allTicked);

// Writes the ticked rows that pass the checks (a name, not taken); the staged rows get their
// statuses. A "期初应付" cell that is not a number refuses the run with nothing written.
sheetimport::RunResult run(Database &db, Target target, const workbook::Sheet &sheet,
                           const sheetimport::Columns &columns, QVector<sheetimport::StagedRow> &staged,
                           const sheetimport::Progress &progress = {});

} // namespace partnerimport
