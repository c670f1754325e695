// Writes a one-sheet .xlsx as the import tests need it (libxlsxwriter): the first row as
// texts, in the rows below a text that reads as a number becomes a numeric cell, as a
// shop's workbook holds codes, prices and quantities; empty texts stay empty cells.
// writeTestSheetWithErrors adds the formula cells libxlsxwriter cannot write (columns A-Z).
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

#include <QFile>
#include <QtEndian>

namespace sheetwriter_detail {

inline quint32 crc32(const QByteArray &data)
{
    quint32 crc = 0xFFFFFFFFu;
    for (const char ch : data) {
        crc ^= quint8(ch);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

template <typename T> void put(QByteArray &out, T v)
{
    char b[sizeof(T)];
    qToLittleEndian(v, b);
    out.append(b, sizeof(T));
}

// A zip archive of uncompressed entries, as every workbook reader accepts.
inline bool writeStoredZip(const QString &file, const QVector<QPair<QByteArray, QByteArray>> &entries)
{
    QByteArray out, directory;
    for (const auto &[name, data] : entries) {
        const quint32 offset = quint32(out.size());
        const quint32 crc = crc32(data);
        for (QByteArray *h : {&out, &directory}) {
            const bool central = h == &directory;
            put<quint32>(*h, central ? 0x02014b50u : 0x04034b50u);
            if (central)
                put<quint16>(*h, 20); // made by
            put<quint16>(*h, 20);     // needed
            put<quint16>(*h, 0);      // flags
            put<quint16>(*h, 0);      // stored
            put<quint16>(*h, 0);      // time
            put<quint16>(*h, 0x21);   // 1980-01-01
            put<quint32>(*h, crc);
            put<quint32>(*h, quint32(data.size()));
            put<quint32>(*h, quint32(data.size()));
            put<quint16>(*h, quint16(name.size()));
            put<quint16>(*h, 0); // extra
            if (central) {
                put<quint16>(*h, 0); // comment
                put<quint16>(*h, 0); // disk
                put<quint16>(*h, 0); // internal attributes
                put<quint32>(*h, 0); // external attributes
                put<quint32>(*h, offset);
            }
            h->append(name);
        }
        out.append(data);
    }
    const quint32 at = quint32(out.size());
    out.append(directory);
    put<quint32>(out, 0x06054b50u);
    put<quint16>(out, 0);
    put<quint16>(out, 0);
    put<quint16>(out, quint16(entries.size()));
    put<quint16>(out, quint16(entries.size()));
    put<quint32>(out, quint32(directory.size()));
    put<quint32>(out, at);
    put<quint16>(out, 0);
    QFile f(file);
    return f.open(QIODevice::WriteOnly) && f.write(out) == out.size();
}

inline QByteArray escaped(const QString &text) { return text.toHtmlEscaped().toUtf8(); }

} // namespace sheetwriter_detail

// The same sheet as writeTestSheet, written part by part as a spreadsheet program saves it,
// for cells libxlsxwriter cannot write: below row 1 a text such as "#DIV/0!" or "#N/A"
// becomes a formula whose stored result is that error, a text starting with "=" a formula
// whose stored result is the text after the last "=" ("=\"a\"&\"b\"=ab": a text result).
inline QString writeTestSheetWithErrors(const QString &file, const QVector<QStringList> &rows)
{
    using namespace sheetwriter_detail;
    QByteArray cells;
    QStringList strings; // the shared strings: the reader takes no inline ones
    for (int r = 0; r < rows.size(); ++r) {
        cells += "<row r=\"" + QByteArray::number(r + 1) + "\">";
        for (int c = 0; c < rows.at(r).size(); ++c) {
            const QString &v = rows.at(r).at(c);
            if (v.isEmpty())
                continue;
            const QByteArray ref = QByteArray(1, char('A' + c)) + QByteArray::number(r + 1);
            bool number = false;
            v.toDouble(&number);
            const bool error = r > 0 && v.startsWith(QLatin1Char('#'))
                               && (v.endsWith(QLatin1Char('!')) || v == QLatin1String("#N/A"));
            if (error)
                cells += "<c r=\"" + ref + "\" t=\"e\"><f>1/0</f><v>" + escaped(v) + "</v></c>";
            else if (r > 0 && v.startsWith(QLatin1Char('=')))
                cells += "<c r=\"" + ref + "\" t=\"str\"><f>" + escaped(v.mid(1).section(QLatin1Char('='), 0, -2))
                         + "</f><v>" + escaped(v.section(QLatin1Char('='), -1)) + "</v></c>";
            else if (number && r > 0)
                cells += "<c r=\"" + ref + "\"><v>" + v.toUtf8() + "</v></c>";
            else {
                strings << v;
                cells += "<c r=\"" + ref + "\" t=\"s\"><v>" + QByteArray::number(strings.size() - 1) + "</v></c>";
            }
        }
        cells += "</row>";
    }
    const QByteArray head = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
    const QByteArray main = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
    const QByteArray rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
    const QByteArray pkg = "http://schemas.openxmlformats.org/package/2006/relationships";
    QByteArray shared = head + "<sst xmlns=\"" + main + "\" count=\"" + QByteArray::number(strings.size())
                        + "\" uniqueCount=\"" + QByteArray::number(strings.size()) + "\">";
    for (const QString &t : std::as_const(strings))
        shared += "<si><t>" + escaped(t) + "</t></si>";
    shared += "</sst>";
    writeStoredZip(
        file,
        {{"[Content_Types].xml",
          head + "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
                 "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
                 "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
                 "<Override PartName=\"/xl/workbook.xml\" ContentType=\"application/"
                 "vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
                 "<Override PartName=\"/xl/worksheets/sheet1.xml\" ContentType=\"application/"
                 "vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>"
                 "<Override PartName=\"/xl/sharedStrings.xml\" ContentType=\"application/"
                 "vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml\"/></Types>"},
         {"_rels/.rels", head + "<Relationships xmlns=\"" + pkg + "\"><Relationship Id=\"rId1\" Type=\"" + rel
                             + "/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>"},
         {"xl/workbook.xml", head + "<workbook xmlns=\"" + main + "\" xmlns:r=\"" + rel
                                 + "\"><sheets><sheet name=\"Sheet1\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>"},
         {"xl/_rels/workbook.xml.rels", head + "<Relationships xmlns=\"" + pkg + "\"><Relationship Id=\"rId1\" Type=\""
                                            + rel + "/worksheet\" Target=\"worksheets/sheet1.xml\"/><Relationship Id=\"rId2\" "
                                            "Type=\"" + rel + "/sharedStrings\" Target=\"sharedStrings.xml\"/></Relationships>"},
         {"xl/sharedStrings.xml", shared},
         {"xl/worksheets/sheet1.xml",
          head + "<worksheet xmlns=\"" + main + "\"><sheetData>" + cells + "</sheetData></worksheet>"}});
    return file;
}
