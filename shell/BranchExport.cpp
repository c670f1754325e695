// Writing the branch workbook with libxlsxwriter, one sheet after another, row by row.
#include "shell/BranchExport.h"

#include "database/Database.h"
#include "database/ErrorText.h"
#include "frame/DateRange.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <xlsxwriter.h>

namespace branch {

namespace {

// Exports five query results into one workbook, each described by a SheetSource.
// exportBranchWorkbook checks the folder, pairs each statement with its header list by index, and
// lets writeSheet stream the rows. A database error or a refused cell closes the workbook and
// removes the file, and the caller gets the reason in ExportResult. Only after a successful close,
// when the file is really written, is the export date stored.
struct SheetSource {
    const char *name;
    QString sql;   // its columns are the sheet's columns, in order
    bool inPeriod; // the statement takes the first and the last moment of the period
    int progress;  // percentage added once the sheet is written
};

// Streams the rows of the statement into a new sheet under a header row of its column
// names. False when the library refused a cell.
bool writeSheet(lxw_workbook *book, Database &db, const SheetSource &s, const Params &params,
                const QStringList &columns)
{
    lxw_worksheet *sheet = workbook_add_worksheet(book, s.name);
    if (!sheet)
        return false;
    bool ok = true;
    // Row 0 holds the column names, so data starts at row 1. Once ok is false the && skips the
    // remaining writes.
    for (int c = 0; c < columns.size(); ++c)
        ok = ok
             && worksheet_write_string(sheet, 0, lxw_col_t(c), columns.at(c).toUtf8().constData(), nullptr)
                    == LXW_NO_ERROR;
    lxw_row_t row = 1;
    // The callback cannot stop forEach: after a refused cell the remaining rows are still read,
    // but nothing more is written.
    db.forEach(s.sql, params, [&](const RowView &r) {
        for (int c = 0; ok && c < columns.size(); ++c) {
            const QVariant v = r.value(c);
            lxw_error e = LXW_NO_ERROR;
            // A null leaves its cell empty while the column index moves on, so later values stay
            // under their own headers.
            if (v.isNull())
                continue;
            // Text stays text, so a code such as "00123" keeps its leading zeros; every other
            // value is written as a number.
            if (v.typeId() == QMetaType::QString)
                e = worksheet_write_string(sheet, row, lxw_col_t(c), v.toString().toUtf8().constData(), nullptr);
            else
                e = worksheet_write_number(sheet, row, lxw_col_t(c), v.toDouble(), nullptr);
            ok = e == LXW_NO_ERROR;
        }
        ++row;
    });
    return ok;
}

// The separator must be exactly the one used to build the select lists, comma and space, or the
// names would not split cleanly.
QStringList namesOf(const QString &list) { return list.split(QStringLiteral(", ")); }

} // namespace

QString workbookFileName(const QDateTime &moment)
{
    return QStringLiteral("系统数据库") + moment.toString(QStringLiteral("yy_MM_dd_hh_mm_ss"))
           + QStringLiteral(".xlsx");
}

QString workbookPath(const QString &folder, const QDateTime &moment)
{
    const QString f = folder.trimmed();
    if (f.isEmpty())
        return QString();
    // cleanPath drops a trailing separator, so "D:/out" and "D:/out/" lead to the same file.
    return QDir(QDir::cleanPath(QDir::fromNativeSeparators(f))).filePath(workbookFileName(moment));
}

ExportResult exportBranchWorkbook(Database &db, const QString &folder, const QDate &from, const QDate &to,
                                  const std::function<void(int)> &progress, const QDateTime &moment)
{
    ExportResult result;
    const QString path = workbookPath(folder, moment);
    if (path.isEmpty()) {
        result.error = QStringLiteral("导出路径不能为空，请重新输入！");
        return result;
    }
    // The folder is not created here; a missing one is reported before any query runs.
    if (!QFileInfo(QFileInfo(path).path()).isDir()) {
        result.error = QStringLiteral("导出失败，文件夹不存在：") + QDir::toNativeSeparators(QFileInfo(path).path());
        return result;
    }
    // The column list is read from the database, so sheet "1" and its header follow the goods
    // table as it is.
    const QString goodsColumns = db.columns(QStringLiteral("jxc_goods")).join(QStringLiteral(", "));
    const QString sales = QStringLiteral("l.gl_djh, l.ls_dj, l.ls_sl, l.a_name, l.ls_zhje, h.ls_xsrq");
    const QString returns = QStringLiteral("l.gl_djh, l.th_dj, l.th_sl, l.a_name, l.th_zhje, h.th_xsrq");
    // The date stands in the document head, so sheets "3" and "4" join it to the lines, and both
    // bounds are inclusive. The progress shares add up to 100: the caller sees 20, 35, 70, 95 and
    // 100.
    const SheetSource sheets[] = {
        {"1", QStringLiteral("select ") + goodsColumns + QStringLiteral(" from jxc_goods order by id"), false, 20},
        {"2", QStringLiteral("select g_sn, kc_sl, kc_cbj from jxc_kcsp order by id"), false, 15},
        {"3",
         QStringLiteral("select ") + sales
             + QStringLiteral(" from jxc_lsxssp l join jxc_lsxsd h on h.gl_djh = l.gl_djh "
                              "where h.ls_xsrq >= ? and h.ls_xsrq <= ? order by l.id"),
         true, 35},
        {"4",
         QStringLiteral("select ") + returns
             + QStringLiteral(" from jxc_xsthsp l join jxc_xsthd h on h.gl_djh = l.gl_djh "
                              "where h.th_xsrq >= ? and h.th_xsrq <= ? order by l.id"),
         true, 25},
        {"5", QStringLiteral("select fd_sn, fd_name from jxc_fd order by id"), false, 5},
    };
    // Entry i holds the headers of sheets[i], in the order of its select list. The table prefixes
    // are stripped, so "l.gl_djh" becomes "gl_djh"; a column added to a statement needs its name
    // here too.
    const QStringList headers[] = {namesOf(goodsColumns),
                                   {"g_sn", "kc_sl", "kc_cbj"},
                                   namesOf(sales)
                                       .replaceInStrings(QStringLiteral("l."), QString())
                                       .replaceInStrings(QStringLiteral("h."), QString()),
                                   namesOf(returns)
                                       .replaceInStrings(QStringLiteral("l."), QString())
                                       .replaceInStrings(QStringLiteral("h."), QString()),
                                   {"fd_sn", "fd_name"}};

    const QByteArray file = QFile::encodeName(path);
    // Shared strings, not the library's low-memory inline strings: every reader of
    // workbooks reads them, the imports of this program included.
    lxw_workbook *book = workbook_new(file.constData());
    if (!book) {
        result.error = QStringLiteral("导出失败，不能写入文件：") + QDir::toNativeSeparators(path);
        return result;
    }
    const Params period{rangeStartText(from), rangeEndText(to)};
    bool ok = true;
    int done = 0;
    try {
        for (int i = 0; ok && i < 5; ++i) {
            // Parameters go only to the statements that have the two placeholders; the others get
            // an empty list.
            ok = writeSheet(book, db, sheets[i], sheets[i].inPeriod ? period : Params{}, headers[i]);
            done += sheets[i].progress;
            if (ok && progress)
                progress(done);
        }
    } catch (const DatabaseError &e) {
        // Closing comes first because it frees the workbook and writes the file, which can then be
        // removed.
        workbook_close(book);
        QFile::remove(path);
        result.error = QStringLiteral("导出失败：") + DatabaseErrorText(e);
        return result;
    }
    // workbook_close stands left of the && so that it runs even when a sheet has failed. It can
    // fail by itself, as the file is put together only here.
    ok = workbook_close(book) == LXW_NO_ERROR && ok;
    if (!ok) {
        QFile::remove(path);
        result.error = QStringLiteral("导出失败，不能写入文件：") + QDir::toNativeSeparators(path);
        return result;
    }
    // The date comes from moment, the same value that names the file, not from the end of the
    // exported period.
    db.exec(QStringLiteral("update jxc_fd set fd_dcrq = ?"), {moment.date().toString(QStringLiteral("yyyy-MM-dd"))});
    result.file = path;
    return result;
}

} // namespace branch
