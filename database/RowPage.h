// A page of result rows held lean: every cell in one array (a whole number or a double where
// it stands, a text's UTF-8 bytes in one buffer of the page), so that reading a few hundred
// rows costs a few allocations, not one per cell. A cell becomes a QVariant or a QString only
// when it is asked for, as a view asks for the rows it shows; a whole Row when one is needed.
#pragma once
#include "database/Database.h"

#include <QByteArray>
#include <vector>

class RowPage {
public:
    RowPage() = default;
    RowPage(std::shared_ptr<const QStringList> names, std::shared_ptr<const QVector<bool>> bits);

    int size() const { return m_columns > 0 ? int(m_kinds.size() / size_t(m_columns)) : 0; }
    bool isEmpty() const { return size() == 0; }
    int columnCount() const { return m_columns; }
    const QStringList &columnNames() const;
    // Columns are looked up case-insensitively, as a Row's are.
    int indexOf(const QString &column) const;
    bool isBit(int column) const { return m_bits && column >= 0 && column < m_bits->size() && m_bits->at(column); }

    // A cell as a Row gives it: value(i), text(i) (see valueText), num and integer.
    bool isNull(int row, int column) const { return kind(row, column) == Null; }
    QVariant value(int row, int column) const;
    QString text(int row, int column) const;
    double num(int row, int column) const;
    qint64 integer(int row, int column) const;

    Row row(int row) const;
    Row first() const { return row(0); }
    Row last() const { return row(size() - 1); }
    Rows rows() const;

    // The cells of a row in column order, one call each; a row is complete after its last column.
    void addNull();
    void addInteger(qint64 v);
    void addDouble(double v);
    void addText(const char *utf8, qsizetype bytes);
    void addBytes(const char *bytes, qsizetype size);
    void add(const QVariant &v);
    void append(const Row &row);
    // The rows of a page of the same columns after this one's.
    void append(const RowPage &rows);
    void reverse();
    // Room for so many rows in all and so many bytes of their texts.
    void reserve(int rows, qsizetype textBytes);
    qsizetype textBytes() const { return m_bytes.size(); }

private:
    enum Kind : quint8 { Null, Integer, Double, Text, Bytes, Other };
    struct Span {
        quint32 at;
        quint32 size;
    };
    union Cell {
        qint64 integer;
        double number;
        Span span;    // Text and Bytes: in m_bytes
        qint64 other; // Other: in m_others
    };

    Kind kind(int row, int column) const { return Kind(m_kinds[size_t(row) * size_t(m_columns) + size_t(column)]); }
    const Cell &cell(int row, int column) const { return m_cells[size_t(row) * size_t(m_columns) + size_t(column)]; }
    void addSpan(Kind kind, const char *data, qsizetype size);

    std::shared_ptr<const QStringList> m_names;
    std::shared_ptr<const QVector<bool>> m_bits;
    int m_columns = 0;
    std::vector<quint8> m_kinds;
    std::vector<Cell> m_cells;
    QByteArray m_bytes;
    QVariantList m_others; // a value of a type the other kinds do not hold
};
