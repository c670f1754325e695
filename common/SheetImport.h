// What every mapped spreadsheet import shares, without windows: the column mapping of a run
// (jxc_importchk) from the sheet's captions through the field dictionary, the staged rows
// (jxc_importdata), the check that numeric cells hold numbers, and the run's summary.
#pragma once
#include "database/Database.h"

#include <QHash>
#include <functional>
#include <QString>
#include <QStringList>
#include <QVector>

namespace sheetimport {

struct Mapping {
    QString caption; // the sheet column's caption
    QString fieldId; // the dictionary field, "" when the column is not imported
    bool ticked = false;
};

// The staging tables hold the signed-in operator's rows of this place apart (a_name and
// the place's session mark): each step replaces only those.

// One mapping row per sheet column: the field whose dictionary caption equals the caption
// exactly, ticked when there is one. Replaces the operator's rows of jxc_importchk.
QVector<Mapping> mapCaptions(Database &db, const QStringList &captions, const QString &table);
// Stores the operator's mapping (one row per column, in column order).
void saveMapping(Database &db, const QVector<Mapping> &mapping);
// The dictionary of a table: field id and caption, in dictionary order.
QVector<QPair<QString, QString>> dictionary(Database &db, const QString &table);

// Column of each mapped field (ticked rows only; of several columns the last counts).
using Columns = QHash<QString, int>;
Columns mappedColumns(const QVector<Mapping> &mapping);
// The cell of a mapped field in a sheet row; empty when the field is not mapped.
QString cell(const QStringList &row, const Columns &columns, const QString &fieldId);
bool isMapped(const Columns &columns, const QString &fieldId);

// How far a run is: rows done of the rows it has, reported after each row (an empty one
// reports nowhere). The window decides how often it paints.
using Progress = std::function<void(int done, int total)>;
inline void reportRows(const Progress &progress, int done, int total)
{
    if (progress)
        progress(done, total);
}

enum Glyph { Waiting = 1, Imported = 2, Failed = 3 };
struct StagedRow {
    int sheetRow = 0; // index into the sheet's rows (0 = the caption row)
    QString label;    // id_exceldata
    bool ticked = true;
    QString status; // id_status
    int glyph = Waiting;
};
// Replaces the operator's rows of jxc_importdata with the staged rows (in order).
void saveStaged(Database &db, const QVector<StagedRow> &rows);

// A cell of a numeric field that is not a number ends the run before anything is written:
// the first such cell of the ticked rows, worded with its sheet row and the column's caption;
// "" when every such cell is empty or a finite number.
QString nonNumberRefusal(const QVector<QStringList> &sheetRows, const QVector<StagedRow> &staged,
                         const Columns &columns, const QVector<QPair<QString, QString>> &numericFields);
// A trimmed cell as a number: 0 when empty (the caller has run nonNumberRefusal).
double number(const QString &cellText);

// What a run did: a refusal (nothing written) or the counts of the summary.
struct RunResult {
    QString refusal;
    int total = 0, imported = 0, failed = 0, cancelled = 0;
};
// A refused run leaves the staged rows waiting, without statuses.
void resetStatuses(Database &db, QVector<StagedRow> &staged);
// Walks the staged rows in one transaction: an unticked row is cancelled, a ticked one goes
// to `write`, which checks and writes it and answers "" or the row's failure message (a
// message beginning with "导入失败,"); any other text is a warning of a row written, shown
// with the waiting glyph. The statuses are stored with the rows. On a database
// error nothing stays written, the rows are as they were and the error passes on.
RunResult runRows(Database &db, QVector<StagedRow> &staged, const std::function<QString(const StagedRow &)> &write,
                  const Progress &progress = {});

// The operator's scratch rows (jxc_tempspxf) of a fixed-column import, judged into status
// ghs_sn and verdict ts_note, with their goods' name, unit, size and colour, in sheet order
// (values: operator, mark, mark).
QString judgedRowsSql();

// "导入完毕\r\n\r\n共n条记录\r\n\r\n成功导入s条\r\n\r\n失败f条" and, for mapped imports,
// "\r\n\r\n取消导入c条".
QString summary(int total, int imported, int failed, int cancelled = -1);

} // namespace sheetimport
