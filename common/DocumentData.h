// The data functions every goods document shares, read off its kind description: numbers
// of unsaved documents and their ownership, the lines being keyed, the pending list and
// its lines, deleting pending documents and lines, and the goods picker's scratch rows
// (jxc_tempspxf, one set per operator and place). Each multi-statement change is one transaction.
#pragma once
#include "common/DocumentKind.h"
#include "database/Database.h"

#include <functional>
#include <optional>

// One goods line in the meanings shared by every kind (the columns carry the kind's line
// prefix: jh_dj, th_dj, ls_dj ...; scratch rows the prefix ts_). A kind reads and writes
// only the columns its description names.
struct DocumentLine {
    double dj = 0;    // net unit price
    double sl = 1;    // quantity
    double je = 0;    // net amount
    double tax = 0;   // tax rate in percent
    double taxdj = 0; // gross unit price
    double taxje = 0; // tax amount
    double zje = 0;   // gross total: what counts towards the amount due
    double rksl = 0;  // received into physical stock (kinds that receive goods)
    double dzl = 1;   // discount rate, 1 = none
    double sj = 0;    // the goods' sale price (kinds whose lines carry one)
};

// Where a line editor writes its line.
enum class LineDestination {
    NewScratch, // a new picker row
    Scratch,    // a picker row
    NewLine,    // a new line of the document being keyed
    Line,       // a line of the document being keyed (its operator kept)
    PendingLine // a line of a pending document (the editing operator recorded)
};

namespace documents {

// The next number of the date drawn over the lines (which hold other operators' unsaved
// lines) or over the saved headers.
QString numberForDate(Database &db, const DocumentKind &k, const QString &date);
QString numberOverHeaders(Database &db, const DocumentKind &k, const QString &date);
// When another operator holds lines under the number, a new number of the date is drawn
// over the lines and the operator's own lines move along. Returns the number to use.
QString ensureOwnNumber(Database &db, const DocumentKind &k, const QString &number, const QString &date,
                        const QString &operatorName);
// Moves the operator's unsaved lines to another number (together with their owner only).
void moveOwnLines(Database &db, const DocumentKind &k, const QString &from, const QString &to,
                  const QString &operatorName);

// This place's rows of a table of unsaved lines or picked rows: the operator's name and the
// mark of the place's sign-in (a row without a mark counts for every place). `alias` names
// the table in the statement ("t" gives "t.a_name ..."); the values follow in that order.
QString ownRows(const QString &alias = {});
Params ownRowValues(const QString &operatorName);
// Whether the operator has lines of the number at this place, and how many.
bool hasOwnLines(Database &db, const DocumentKind &k, const QString &number, const QString &operatorName);
int ownLineCount(Database &db, const DocumentKind &k, const QString &number, const QString &operatorName);
// This place's newest line of the goods under the number (a repeated scan adds to it).
std::optional<Row> ownLineOfGoods(Database &db, const DocumentKind &k, const QString &number, const QString &goods,
                                  const QString &operatorName);
// A saved document's lines are no place's unsaved lines any more: no later save, renumbering
// or clearing at any place moves or takes them.
void markLinesSaved(Database &db, const DocumentKind &k, const QString &number);

// The operator's lines of the number being keyed, with their goods (two values: number, operator).
QString entryLinesSql(const DocumentKind &k);
// Every line of a pending document (one value: its number).
QString pendingLinesSql(const DocumentKind &k);
// The lines of a number (all operators'), with the amount due (the discount goods left out).
double amountDue(Database &db, const DocumentKind &k, const QString &number);
double linesTotal(Database &db, const DocumentKind &k, const QString &number);

DocumentLine readLine(const DocumentKind &k, const Row &row);
void writeLine(Database &db, const DocumentKind &k, qint64 lineId, const DocumentLine &v);
qint64 insertLine(Database &db, const DocumentKind &k, const QString &number, const QString &goods,
                  const DocumentLine &v, const QString &operatorName, const QString &remark = {});
// A new unsaved line of this place with the kind's own further columns (kinds whose lines
// keep more than the shared amounts).
using ColumnValues = QVector<QPair<QString, QVariant>>;
qint64 insertOwnLine(Database &db, const DocumentKind &k, const QString &number, const QString &goods,
                     const QString &operatorName, const ColumnValues &columns);
void deleteLine(Database &db, const DocumentKind &k, qint64 lineId);
// The operator's unsaved lines of the number go (closing the window with No).
void discardOwnLines(Database &db, const DocumentKind &k, const QString &number, const QString &operatorName);

// Writes a line as the line editor confirmed it, to the destination; the id written.
qint64 saveEditedLine(Database &db, const DocumentKind &k, LineDestination where, qint64 id, const QString &number,
                      const QString &goods, const DocumentLine &v, const QString &remark, const QString &operatorName);

// The pending list: headers in state 0 with their partner, warehouse and handler.
struct PendingFilter {
    QString partner; // partner name, short code or code contains it ("全部…"/"当前…" count as empty)
    QString key;     // number, warehouse name or code, or note contains it
    bool descending = false;
    QString operatorSn; // with warehouse binding: only warehouses bound to the operator
    bool bound = false;
};
QString pendingListSql(const DocumentKind &k, const PendingFilter &f, Params &params);
// Deletes a pending document with its lines (and the contract it names), logged.
void deletePending(Database &db, const DocumentKind &k, const QString &number);
// Deletes one line; when it was the last the document goes too (logged) and true is
// returned, else `retotal` re-totals the document in the same transaction.
bool deletePendingLine(Database &db, const DocumentKind &k, const QString &number, qint64 lineId,
                       const std::function<void()> &retotal);

// Scratch rows of the goods picker.
void clearScratch(Database &db, const QString &operatorName);
// Whether the goods is already picked by the operator or already a line of the document.
bool alreadyPicked(Database &db, const DocumentKind &k, const QString &goods, const QString &number,
                   const QString &operatorName);
// The picked rows shown by the picker (discount above 0), newest first, with their goods.
QString scratchRowsSql();
DocumentLine readScratchRow(const Row &row);
qint64 insertScratchRow(Database &db, const QString &goods, const DocumentLine &v, const QString &operatorName,
                        const QString &note = {});
// A new picked row of this place with the caller's columns.
qint64 insertOwnScratchRow(Database &db, const QString &goods, const QString &operatorName,
                           const ColumnValues &columns);
void writeScratchRow(Database &db, qint64 rowId, const DocumentLine &v, const QString *note = nullptr);
void deleteScratchRow(Database &db, qint64 rowId);
// Copies the operator's rows (ascending id, whatever their discount) to lines of the number
// and deletes them; `lineOf` gives the line a row becomes. Returns the count copied.
int copyScratchRows(Database &db, const DocumentKind &k, const QString &number, const QString &operatorName,
                    const std::function<DocumentLine(const DocumentLine &)> &lineOf);
// One column of a line filled from a picked row: the line's column and what it takes from
// the row (a column of jxc_tempspxf or a constant expression over them).
struct CopiedColumn {
    const char *line;
    const char *scratch;
};
// Copies this place's picked rows that `condition` keeps (a constant condition over the
// rows' columns, "" = all) to lines of the number in one statement, in ascending id, with
// number, goods, operator and `mark`: this place's mark for lines still being keyed,
// SavedLinesMark for a document saved in the same transaction. The rows stay; the count
// copied is returned.
int copyOwnScratchRows(Database &db, const DocumentKind &k, const QString &number, const QString &operatorName,
                       const QVector<CopiedColumn> &columns, const QString &condition, const QString &mark);

} // namespace documents
