// The branch workbook that a branch store hands to head office: every goods, every stock
// balance, the sale and customer-return lines of a period, and the branch's own identity,
// on the five sheets "1" to "5".
#pragma once
#include <QDate>
#include <QDateTime>
#include <QString>
#include <functional>

class Database;

namespace branch {

// "系统数据库" + yy_MM_dd_hh_mm_ss + ".xlsx".
QString workbookFileName(const QDateTime &moment);
// The workbook's path inside folder (with or without a trailing separator); "" when the
// folder is empty.
QString workbookPath(const QString &folder, const QDateTime &moment);

struct ExportResult {
    QString file;  // the workbook written ("" on failure)
    QString error; // why it failed ("" on success)
    bool ok() const { return error.isEmpty(); }
};

// Writes the workbook into folder; the period includes the whole of its last day. The
// date of the last export (fd_dcrq) becomes today only once the workbook is complete; a
// failure removes what was written. progress gets the percentage done after each sheet.
ExportResult exportBranchWorkbook(Database &db, const QString &folder, const QDate &from, const QDate &to,
                                  const std::function<void(int)> &progress = {},
                                  const QDateTime &moment = QDateTime::currentDateTime());

} // namespace branch
