// Writes a one-sheet .xlsx as the import tests need it (libxlsxwriter): the first row as
// texts, in the rows below a text that reads as a number becomes a numeric cell, as a
// shop's workbook holds codes, prices and quantities; empty texts stay empty cells.
#pragma once
#include <QString>
#include <QStringList>
#include <QVector>
#include <xlsxwriter.h>

inline QString writeTestSheet(const QString &file, const QVector<QStringList> &rows)
{
    lxw_workbook *book = workbook_new(file.toUtf8().constData());
    lxw_worksheet *sheet = workbook_add_worksheet(book, nullptr);
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows.at(r).size(); ++c) {
            const QString &v = rows.at(r).at(c);
            bool number = false;
            const double x = v.toDouble(&number);
            if (number && r > 0)
                worksheet_write_number(sheet, lxw_row_t(r), lxw_col_t(c), x, nullptr);
            else if (!v.isEmpty())
                worksheet_write_string(sheet, lxw_row_t(r), lxw_col_t(c), v.toUtf8().constData(), nullptr);
        }
    workbook_close(book);
    return file;
}
