// Rows held cell by cell in one array.
#include "database/RowPage.h"

#include <algorithm>

// Builds a page cell by cell and reads cells back by position. Each add call pushes one kind and
// one cell, so the two arrays stay in step and row r, column c sits at r * columns + c in both.
// The kind says which member of the cell's union may be read. Texts and byte strings share one
// buffer that their cells point into by offset, and values of other types sit in a list by index,
// so joining two pages has to shift those positions.
RowPage::RowPage(std::shared_ptr<const QStringList> names, std::shared_ptr<const QVector<bool>> bits)
    : m_names(std::move(names)), m_bits(std::move(bits)), m_columns(m_names ? int(m_names->size()) : 0)
{
}

const QStringList &RowPage::columnNames() const { return ResultColumns(m_names); }

int RowPage::indexOf(const QString &column) const { return ResultColumn(m_names, column); }

QVariant RowPage::value(int row, int column) const
{
    const Cell &c = cell(row, column);
    switch (kind(row, column)) {
    case Null:
        return {};
    case Integer:
        return QVariant(c.integer);
    case Double:
        return QVariant(c.number);
    case Text:
        // Decodes into a string of its own, so the result doesn't depend on the buffer, which may
        // move as it grows.
        return QVariant(QString::fromUtf8(m_bytes.constData() + c.span.at, c.span.size));
    case Bytes:
        return QVariant(QByteArray(m_bytes.constData() + c.span.at, c.span.size));
    case Other:
        return m_others.at(c.other);
    }
    return {};
}

QString RowPage::text(int row, int column) const
{
    // The common cells without a QVariant between; the rest by the one rule of valueText.
    if (!isBit(column)) {
        const Cell &c = cell(row, column);
        switch (kind(row, column)) {
        case Null:
            return {};
        case Integer:
            return QString::number(c.integer);
        case Text:
            return QString::fromUtf8(m_bytes.constData() + c.span.at, c.span.size);
        // Doubles, byte strings and other values leave the switch and go through valueText.
        default:
            break;
        }
    }
    return valueText(value(row, column), isBit(column));
}

double RowPage::num(int row, int column) const
{
    switch (kind(row, column)) {
    case Null:
        return 0;
    case Integer:
        return double(cell(row, column).integer);
    case Double:
        return cell(row, column).number;
    default:
        return value(row, column).toDouble();
    }
}

qint64 RowPage::integer(int row, int column) const
{
    switch (kind(row, column)) {
    case Null:
        return 0;
    case Integer:
        return cell(row, column).integer;
    default:
        return value(row, column).toLongLong();
    }
}

Row RowPage::row(int row) const
{
    // Also catches last() on an empty page, which asks for row -1.
    if (row < 0 || row >= size())
        return {};
    QVariantList values;
    values.reserve(m_columns);
    for (int i = 0; i < m_columns; ++i)
        values.append(value(row, i));
    return Row(m_names, m_bits, std::move(values));
}

Rows RowPage::rows() const
{
    Rows out;
    out.reserve(size());
    for (int r = 0; r < size(); ++r)
        out.append(row(r));
    return out;
}

void RowPage::reserve(int rows, qsizetype textBytes)
{
    // Without column names the column count is 0, so this reserves no cells.
    m_kinds.reserve(size_t(rows) * size_t(m_columns));
    m_cells.reserve(size_t(rows) * size_t(m_columns));
    if (textBytes > m_bytes.size())
        m_bytes.reserve(textBytes);
}

void RowPage::addNull()
{
    m_kinds.push_back(Null);
    // A null still takes a cell, or the cells after it would shift by one column.
    m_cells.push_back(Cell{0});
}

void RowPage::addInteger(qint64 v)
{
    m_kinds.push_back(Integer);
    Cell c;
    c.integer = v;
    m_cells.push_back(c);
}

void RowPage::addDouble(double v)
{
    m_kinds.push_back(Double);
    Cell c;
    c.number = v;
    m_cells.push_back(c);
}

void RowPage::addSpan(Kind kind, const char *data, qsizetype size)
{
    m_kinds.push_back(kind);
    Cell c;
    // Taken before the bytes are appended, so the old size is the offset: with 5 bytes held, a
    // 3-byte text gets {5, 3}.
    c.span = Span{quint32(m_bytes.size()), quint32(size)};
    m_cells.push_back(c);
    m_bytes.append(data, size);
}

void RowPage::addText(const char *utf8, qsizetype bytes) { addSpan(Text, utf8, bytes); }

void RowPage::addBytes(const char *bytes, qsizetype size) { addSpan(Bytes, bytes, size); }

void RowPage::add(const QVariant &v)
{
    if (v.isNull() || !v.isValid())
        return addNull();
    switch (v.typeId()) {
    case QMetaType::LongLong:
        return addInteger(v.toLongLong());
    case QMetaType::Double:
        return addDouble(v.toDouble());
    case QMetaType::QString: {
        // Held in a local so the pointer stays valid until addText has copied the bytes.
        const QByteArray utf8 = v.toString().toUtf8();
        return addText(utf8.constData(), utf8.size());
    }
    case QMetaType::QByteArray: {
        const QByteArray bytes = v.toByteArray();
        return addBytes(bytes.constData(), bytes.size());
    }
    // Only LongLong is stored as Integer; an int or a bool comes here and keeps its own type.
    default:
        m_kinds.push_back(Other);
        Cell c;
        c.other = m_others.size();
        m_cells.push_back(c);
        m_others.append(v);
    }
}

void RowPage::append(const Row &row)
{
    if (!m_names) {
        // The first row of an empty page gives it its columns.
        auto bits = std::make_shared<QVector<bool>>(row.columnCount());
        for (int i = 0; i < row.columnCount(); ++i)
            (*bits)[i] = row.isBit(i);
        *this = RowPage(std::make_shared<const QStringList>(row.columnNames()), std::move(bits));
    }
    // Cells are taken by position, not by name, so the row must have the page's columns in the
    // same order.
    for (int i = 0; i < m_columns; ++i)
        add(row.value(i));
}

void RowPage::append(const RowPage &rows)
{
    if (rows.isEmpty())
        return;
    // Without columns of its own the page becomes a copy, whose offsets already fit its own
    // buffer.
    if (!m_names) {
        *this = rows;
        return;
    }
    // The three sizes are read before anything is appended, as they are the shifts for the new
    // cells.
    const size_t from = m_cells.size();
    const quint32 bytes = quint32(m_bytes.size());
    const qint64 others = m_others.size();
    m_kinds.insert(m_kinds.end(), rows.m_kinds.begin(), rows.m_kinds.end());
    m_cells.insert(m_cells.end(), rows.m_cells.begin(), rows.m_cells.end());
    m_bytes.append(rows.m_bytes);
    m_others.append(rows.m_others);
    // Starts at the first new cell. With 10 bytes here before, an appended text at offset 4 moves
    // to 14; numbers and nulls hold no position and stay.
    for (size_t i = from; i < m_cells.size(); ++i) {
        if (m_kinds[i] == Text || m_kinds[i] == Bytes)
            m_cells[i].span.at += bytes;
        else if (m_kinds[i] == Other)
            m_cells[i].other += others;
    }
}

void RowPage::reverse()
{
    // Row by row: a row's cells keep their order, and their texts stay where they are.
    const int n = size();
    // Swaps from both ends inward; with 5 rows, 0 with 4 and 1 with 3, while row 2 stays.
    for (int a = 0, b = n - 1; a < b; ++a, --b) {
        const size_t x = size_t(a) * size_t(m_columns), y = size_t(b) * size_t(m_columns);
        std::swap_ranges(m_kinds.begin() + x, m_kinds.begin() + x + m_columns, m_kinds.begin() + y);
        // Kinds and cells must move together, or a cell would be read as the wrong union member.
        std::swap_ranges(m_cells.begin() + x, m_cells.begin() + x + m_columns, m_cells.begin() + y);
    }
}
