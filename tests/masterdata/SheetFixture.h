// Workbooks for the import tests.
#pragma once
#include <QString>
#include <QStringList>
#include <QVector>
#include <gtest/gtest.h>
#include <xlsxwriter.h>

// Writes a workbook whose first sheet holds the rows (row 1 the captions), every cell as text.
inline QString writeSheet(const QString &path, const QVector<QStringList> &rows)
{
    lxw_workbook *book = workbook_new(path.toUtf8().constData());
    lxw_worksheet *sheet = workbook_add_worksheet(book, nullptr);
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows.at(r).size(); ++c)
            if (!rows.at(r).at(c).isEmpty())
                worksheet_write_string(sheet, lxw_row_t(r), lxw_col_t(c), rows.at(r).at(c).toUtf8().constData(),
                                       nullptr);
    EXPECT_EQ(workbook_close(book), LXW_NO_ERROR);
    return path;
}
