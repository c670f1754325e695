// The workbook reader.
#include "platform/Workbook.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <freexl.h>
#include <xlsxwriter.h>
#include <ixion/formula_result.hpp>
#include <ixion/model_context.hpp>
#include <orcus/orcus_xlsx.hpp>
#include <orcus/spreadsheet/document.hpp>
#include <orcus/spreadsheet/factory.hpp>
#include <orcus/spreadsheet/sheet.hpp>
#include <orcus/spreadsheet/styles.hpp>

#include <cmath>

namespace workbook {

// Turns workbooks into Sheet values of plain text and writes one-sheet workbooks. Both public
// readers first check that the file exists, then hand it to a library-specific reader: orcus with
// ixion for the newer format, FreeXL for the older one. The two readers share numberText, so equal
// numbers read alike from either kind of file, and both end with squareUp, so the rows of a sheet
// are equally wide. Failure travels as an empty optional plus a reason in error when the caller
// gave one. Both writing functions go through writeRows, which pulls its rows from a callback.
QString numberText(double value)
{
    // Infinity and NaN have no decimal text, so they give an empty string, the same as an empty
    // cell.
    if (!std::isfinite(value))
        return {};
    if (value == 0)
        return QStringLiteral("0"); // no "-0"
    // The 'f' format keeps exponents out, so 1e20 becomes "100000000000000000000", and the
    // shortest precision gives 0.1 as "0.1" without binary rounding digits.
    return QString::number(value, 'f', QLocale::FloatingPointShortest);
}

QString serialDateText(double serial)
{
    // The floor drops the time of day, which is the fraction of the serial: 44927.75 becomes 44927
    // days and gives "2023-01-01".
    return QDate(1899, 12, 30).addDays(qint64(std::floor(serial))).toString(QStringLiteral("yyyy-MM-dd"));
}

namespace {

// Pads short rows at the end with empty strings until they match the widest, so rows of 3 and 1
// cells both end with 3. Sheet::columnCount looks only at the first row and depends on this.
void squareUp(Sheet &sheet)
{
    // The full width must be known before padding starts, because the widest row may be the last
    // one.
    qsizetype width = 0;
    for (const QStringList &r : std::as_const(sheet.rows))
        width = qMax(width, r.size());
    for (QStringList &r : sheet.rows)
        while (r.size() < width)
            r << QString();
}

// Built-in date formats of the workbooks, and custom formats that show a day, month or year.
bool isDateFormat(std::size_t id, std::string_view code)
{
    // These ids are decided without looking at the code, so a cell with id 14 is a date even when
    // formatCode found nothing and passed an empty view.
    if ((id >= 14 && id <= 22) || (id >= 27 && id <= 36) || (id >= 45 && id <= 47) || (id >= 50 && id <= 58))
        return true;
    // Letters inside quotes or square brackets are literal text or colours and must not count:
    // [Red]0.00 contains a "d" and 0 "days" contains both "d" and "y", yet neither is a date. By
    // contrast yyyy-mm returns true at its first letter, and h:mm has neither letter and gives
    // false.
    bool quoted = false, bracket = false;
    for (char c : code) {
        if (c == '"')
            quoted = !quoted;
        else if (c == '[')
            bracket = true;
        else if (c == ']')
            bracket = false;
        else if (!quoted && !bracket && (c == 'y' || c == 'Y' || c == 'd' || c == 'D'))
            return true;
    }
    return false;
}

// The code of a number format by its id (the cell formats name formats by id, not position).
std::string_view formatCode(const orcus::spreadsheet::styles &styles, std::size_t id)
{
    // The identifier is compared, not the position i, and a null entry is skipped. The result is a
    // view and not a copy, so it may be used only while the document that owns the styles is
    // alive.
    for (std::size_t i = 0; i < styles.get_number_format_count(); ++i)
        if (const auto *nf = styles.get_number_format(i); nf && nf->identifier == id)
            return nf->format_string;
    return {};
}

// The text of a formula whose result is no number: the error's name as the workbook shows
// it, "#VALUE!" for a matrix or a result never computed (no cached value in the file).
QString formulaErrorText(const ixion::formula_result &result)
{
    if (result.get_type() == ixion::formula_result::result_type::error) {
        // The error code is asked for only after the type check, since other result types carry
        // none. An error without a name falls through to the general text below.
        const std::string_view name = ixion::get_formula_error_name(result.get_error());
        if (!name.empty())
            return QString::fromUtf8(name.data(), qsizetype(name.size()));
    }
    return QStringLiteral("#VALUE!");
}

// The sheets of an .xlsx workbook in its own order: only the first one, or all of them.
std::optional<QVector<Sheet>> readXlsxSheets(const QString &path, bool all, QString *error)
{
    namespace ss = orcus::spreadsheet;
    // The library reports an unreadable file by throwing, so loading and cell reading share one
    // try block and the exception's message becomes the error text.
    try {
        // The size is the full grid of the .xlsx format, 1048576 rows by 16384 columns. The
        // factory fills this document during read_file, so the document is declared first and
        // outlives it.
        ss::document doc{ss::range_size_t{1048576, 16384}};
        ss::import_factory factory{doc};
        orcus::orcus_xlsx loader(&factory);
        loader.read_file(path.toStdString());
        // Returning here guarantees that a successful result holds at least one sheet, which
        // readXlsx depends on.
        if (doc.get_sheet_count() == 0) {
            if (error)
                *error = QStringLiteral("no sheet");
            return std::nullopt;
        }
        QVector<Sheet> sheets;
        const std::size_t count = all ? doc.get_sheet_count() : 1;
        const ixion::model_context &cx = doc.get_model_context();
        const ss::styles &styles = doc.get_styles();
        for (std::size_t index = 0; index < count; ++index) {
            const ss::sheet *sh = doc.get_sheet(ss::sheet_t(index));
            Sheet out;
            out.name = QString::fromStdString(std::string(doc.get_sheet_name(ss::sheet_t(index))));
            const ixion::abs_range_t range = sh->get_data_range();
            // Rows and columns start at 0 and not at the range's first cell, so positions match
            // the workbook: data beginning in B3 gives two blank rows and a blank first column. An
            // empty sheet has no valid range and gives no rows.
            for (ss::row_t r = 0; range.valid() && r <= range.last.row; ++r) {
                QStringList row;
                for (ss::col_t c = 0; c <= range.last.column; ++c) {
                    const ixion::abs_address_t at(ixion::sheet_t(index), r, c);
                    QString text;
                    switch (cx.get_celltype(at)) {
                    case ixion::celltype_t::string:
                        // A string cell holds only an identifier into the model's string pool. A
                        // null look-up leaves the text empty.
                        if (const std::string *s = cx.get_string(cx.get_string_identifier(at)))
                            text = QString::fromStdString(*s);
                        break;
                    case ixion::celltype_t::numeric:
                    case ixion::celltype_t::formula: {
                        double v = 0;
                        if (cx.get_celltype(at) == ixion::celltype_t::formula) {
                            // A formula gives what the workbook last computed: a number, a text, or an
                            // error, which is read as its name ("#DIV/0!") so that only its row fails.
                            const ixion::formula_result result = cx.get_formula_result(at);
                            // A text result is final, and this break leaves the whole switch, so
                            // the date and number formatting below is skipped.
                            if (result.get_type() == ixion::formula_result::result_type::string) {
                                text = QString::fromStdString(result.get_string());
                                break;
                            }
                            // A result of type value that is infinite or NaN is also sent to
                            // formulaErrorText. Its type is not error, so it comes out as
                            // "#VALUE!".
                            if (result.get_type() != ixion::formula_result::result_type::value
                                || !std::isfinite(result.get_value())) {
                                text = formulaErrorText(result);
                                break;
                            }
                            v = result.get_value();
                        } else {
                            v = cx.get_numeric_value(at);
                        }
                        bool date = false;
                        // The file stores a date as a plain number, and only the cell's format
                        // tells them apart: 44927 with format id 14 gives "2023-01-01", with id 0
                        // it gives "44927". A cell without a format is read as a number.
                        if (const ss::cell_format_t *f = styles.get_cell_format(sh->get_cell_format(r, c)))
                            date = isDateFormat(f->number_format, formatCode(styles, f->number_format));
                        text = date ? serialDateText(v) : numberText(v);
                        break;
                    }
                    case ixion::celltype_t::boolean:
                        text = cx.get_boolean_value(at) ? QStringLiteral("1") : QStringLiteral("0");
                        break;
                    // Empty and unknown cells keep the empty text but are still appended below, so
                    // later cells stay in their columns.
                    default:
                        break;
                    }
                    row << text;
                }
                out.rows << row;
            }
            squareUp(out);
            sheets << out;
        }
        return sheets;
    } catch (const std::exception &e) {
        if (error)
            *error = QString::fromUtf8(e.what());
        return std::nullopt;
    }
}

std::optional<Sheet> readXlsx(const QString &path, QString *error)
{
    auto sheets = readXlsxSheets(path, false, error);
    if (!sheets)
        return std::nullopt;
    // The vector holds at least one sheet here, because a workbook without sheets has already come
    // back as nullopt.
    return sheets->first();
}

std::optional<Sheet> readXls(const QString &path, QString *error)
{
    const void *handle = nullptr;
    // The bytes are kept in a named variable because freexl_open receives a bare pointer into
    // them.
    const QByteArray file = QFileInfo(path).absoluteFilePath().toLocal8Bit();
    if (freexl_open(file.constData(), &handle) != FREEXL_OK) {
        if (error)
            *error = QStringLiteral("not a workbook");
        // A failed open can still have set the handle, so it is released here as well.
        if (handle)
            freexl_close(handle);
        return std::nullopt;
    }
    Sheet out;
    unsigned int sheets = 0;
    unsigned int rows = 0;
    unsigned short cols = 0;
    // The order matters: the dimensions belong to the active worksheet, so sheet 0 has to be
    // selected first, and the chain stops at the first call that fails.
    if (freexl_get_info(handle, FREEXL_BIFF_SHEET_COUNT, &sheets) != FREEXL_OK || sheets == 0
        || freexl_select_active_worksheet(handle, 0) != FREEXL_OK
        || freexl_worksheet_dimensions(handle, &rows, &cols) != FREEXL_OK) {
        if (error)
            *error = QStringLiteral("no sheet");
        freexl_close(handle);
        return std::nullopt;
    }
    const char *name = nullptr;
    // A missing name is no failure; the sheet is read with an empty name.
    if (freexl_get_worksheet_name(handle, 0, &name) == FREEXL_OK && name)
        out.name = QString::fromUtf8(name);
    for (unsigned int r = 0; r < rows; ++r) {
        QStringList row;
        for (unsigned short c = 0; c < cols; ++c) {
            FreeXL_CellValue cell;
            QString text;
            // The cell structure is looked at only after a successful call. Otherwise the text
            // stays empty and the column is kept.
            if (freexl_get_cell_value(handle, r, c, &cell) == FREEXL_OK) {
                switch (cell.type) {
                case FREEXL_CELL_INT:
                    text = QString::number(cell.value.int_value);
                    break;
                case FREEXL_CELL_DOUBLE:
                    text = numberText(cell.value.double_value);
                    break;
                case FREEXL_CELL_TEXT:
                case FREEXL_CELL_SST_TEXT:
                    // The text belongs to FreeXL, so it is copied into a QString while the handle
                    // is still open.
                    text = QString::fromUtf8(cell.value.text_value);
                    break;
                case FREEXL_CELL_DATE:
                case FREEXL_CELL_DATETIME:
                    // FreeXL delivers dates as text. The first 10 characters keep the day and cut
                    // the time: "2023-01-01 18:00:00" becomes "2023-01-01".
                    text = QString::fromUtf8(cell.value.text_value).left(10);
                    break;
                case FREEXL_CELL_TIME:
                    text = QString::fromUtf8(cell.value.text_value);
                    break;
                default:
                    break;
                }
            }
            row << text;
        }
        out.rows << row;
    }
    // From here on only copied strings are used, so the handle can go before the rows are trimmed.
    freexl_close(handle);
    // FreeXL counts every row the sheet's dimension record names: trailing empty rows go.
    while (!out.rows.isEmpty() && out.rows.last().join(QString()).isEmpty())
        out.rows.removeLast();
    squareUp(out);
    return out;
}

} // namespace

std::optional<Sheet> readFirstSheet(const QString &path, QString *error)
{
    if (!QFileInfo::exists(path)) {
        if (error)
            *error = QStringLiteral("no such file");
        return std::nullopt;
    }
    // A name ending in ".xlsx" does not end in ".xls", so it passes this test and goes to the
    // orcus reader, as does any other extension. "A.XLS" goes to FreeXL.
    if (path.endsWith(QLatin1String(".xls"), Qt::CaseInsensitive))
        return readXls(path, error);
    return readXlsx(path, error);
}

std::optional<QVector<Sheet>> readAllSheets(const QString &path, QString *error)
{
    if (!QFileInfo::exists(path)) {
        if (error)
            *error = QStringLiteral("no such file");
        return std::nullopt;
    }
    // The extension is not looked at here; whatever exists is given to the .xlsx reader.
    return readXlsxSheets(path, true, error);
}

} // namespace workbook

namespace workbook {

namespace {
// One sheet written row after row. The writer keeps its cells until the file is closed: its
// constant-memory mode would write the texts inline, which the imports do not read back.
bool writeRows(const QString &path, const QString &sheetName, const QStringList &captions,
               const std::function<void(const RowPut &put)> &produce)
{
    const QByteArray file = QFile::encodeName(path);
    lxw_workbook *book = workbook_new(file.constData());
    if (!book)
        return false;
    const QByteArray title = sheetName.toUtf8();
    lxw_worksheet *sheet = workbook_add_worksheet(book, title.constData());
    lxw_format *bold = workbook_add_format(book);
    format_set_bold(bold);
    for (int c = 0; c < captions.size(); ++c)
        worksheet_write_string(sheet, 0, lxw_col_t(c), captions.at(c).toUtf8().constData(), bold);
    // Row 0 holds the captions. The counter goes up before each row is written, so the first row
    // put lands at index 1, directly below them.
    lxw_row_t r = 0;
    // The callback holds references to the counter and the open sheet, so produce must make its
    // calls before it returns and must not keep put for later.
    produce([&](const QVariantList &row) {
        ++r;
        for (int c = 0; c < row.size(); ++c) {
            const QVariant &v = row.at(c);
            const auto type = v.typeId();
            // Only these three types become numeric cells. Other values go through toString, so a
            // boolean is written as the text "true" or "false".
            const bool numeric = type == QMetaType::Double || type == QMetaType::Int || type == QMetaType::LongLong;
            if (numeric)
                worksheet_write_number(sheet, r, lxw_col_t(c), v.toDouble(), nullptr);
            else
                worksheet_write_string(sheet, r, lxw_col_t(c), v.toString().toUtf8().constData(), nullptr);
        }
    });
    // The file is actually written on closing, so a path that cannot be written shows up here.
    // Closing also frees the book, its sheet and its format.
    return workbook_close(book) == LXW_NO_ERROR;
}
} // namespace

bool writeSheet(const QString &path, const QString &sheetName, const QStringList &captions,
                const QVector<QVariantList> &rows)
{
    // Wraps the finished list as a producer, so both public writers share the same row numbering
    // and cell rules.
    return writeRows(path, sheetName, captions, [&](const RowPut &put) {
        for (const QVariantList &row : rows)
            put(row);
    });
}

bool writeSheetStreamed(const QString &path, const QString &sheetName, const QStringList &captions,
                        const std::function<void(const RowPut &put)> &produce)
{
    return writeRows(path, sheetName, captions, produce);
}

} // namespace workbook
