// Spreadsheet workbooks: reading for the imports (.xlsx through liborcus, .xls through
// FreeXL) and writing one sheet of a report (.xlsx through libxlsxwriter).
// Only the first sheet in the workbook's own order is read, every cell as text by one rule:
// a number as its shortest decimal text ("12", not "12.0"), a date cell as "yyyy-MM-dd", an
// empty or missing cell as empty text, a formula as the value the workbook last computed and a
// formula whose result is an error as the error's name ("#DIV/0!", "#ERR!"): one broken cell
// fails only its row in the import, never the whole workbook.
#pragma once
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <functional>
#include <optional>

namespace workbook {

struct Sheet {
    QString name;
    QVector<QStringList> rows; // row 1 (the captions) first; every row as wide as the widest
    int columnCount() const { return rows.isEmpty() ? 0 : int(rows.first().size()); }
};

// The first sheet of the file; nothing when the file is no workbook of these two kinds or
// has no sheet (error, when given, says why in the reader's words).
std::optional<Sheet> readFirstSheet(const QString &path, QString *error = nullptr);

// Every sheet of an .xlsx workbook in its own order, each read by the same rule.
std::optional<QVector<Sheet>> readAllSheets(const QString &path, QString *error = nullptr);

// Writes one sheet: the captions in row 1, then the rows; a number (int or double value)
// becomes a numeric cell, everything else text. False when the file cannot be written.
bool writeSheet(const QString &path, const QString &sheetName, const QStringList &captions,
                const QVector<QVariantList> &rows);
// The same for a list too long to hold as rows: produce hands the rows to put one by one, in
// order, and only the writer's own cells are kept until the file is closed.
using RowPut = std::function<void(const QVariantList &row)>;
bool writeSheetStreamed(const QString &path, const QString &sheetName, const QStringList &captions,
                        const std::function<void(const RowPut &put)> &produce);

// The text of a numeric cell: the shortest decimal text that reads back as the number.
QString numberText(double value);
// The text of a date cell given as days since 1899-12-30 (the workbooks' day count).
QString serialDateText(double serial);

} // namespace workbook
