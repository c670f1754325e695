// Sums and the figures over them that a reader works out itself from rows it reads in the
// order of their groups, where the embedded engine would group them at a cost above reading
// the rows (it allocates a context for every sum of every group). The figures are the engine's
// own to the last bit: the sums add in the order read, whole numbers as whole numbers until a
// double comes, and products, quotients, comparisons and roundings go as the engine's do.
// They are known over whole numbers of at most 53 bits and doubles; any other value (a text,
// a larger whole number) makes a figure unknown, and the reader asks the engine for that group.
#pragma once
#include "database/Database.h"

#include <QVariant>
#include <QVector>

namespace readersums {

// Whether this database's grouping may be left to the reader: the embedded engine of the
// summing followed here. The server sums decimals exactly; there the statement groups.
bool ReaderSumsExact(const Database &db);

// A number as the engine holds it in a cell.
struct Number {
    enum Kind : quint8 { Null, Whole, Real, Unknown };
    Kind kind = Null;
    qint64 whole = 0;
    double real = 0;

    static Number of(const QVariant &v);
    static Number of(const RowView &row, int column);
    static Number ofReal(double r) { return {Real, 0, r}; }
    bool known() const { return kind != Unknown; }
    // The cell as a row gives it.
    QVariant value() const;
};

// sum(x) over the values added, NULLs passed over; NULL when none came.
class Sum {
public:
    void add(const Number &x);
    Number result() const;

private:
    qint64 m_whole = 0;
    double m_real = 0;
    bool m_any = false, m_inexact = false, m_unknown = false;
};

// max(x) over the values added: the first of equal values stays.
class Max {
public:
    void add(const Number &x);
    Number result() const { return m_best; }

private:
    Number m_best;
};

Number times(const Number &a, const Number &b);
// a + 0.0: the value as a double.
Number asReal(const Number &a);
Number quotient(const Number &a, const Number &b);
Number absolute(const Number &a);
Number rounded(const Number &a, int decimals);
// a compared with a bound: -1, 0 or 1; nullopt for NULL or an unknown value.
std::optional<int> compare(const Number &a, double bound);

// A row of values worked out by the reader, read as a row of the engine's statement reads:
// a number's text, a double's whole part and a text's number as the engine gives them.
class ValuesRow final : public RowView {
public:
    explicit ValuesRow(int columns) : m_values(columns) {}
    void set(int i, QVariant v) { m_values[i] = std::move(v); }
    bool isNull(int i) const override { return m_values.at(i).isNull(); }
    double num(int i) const override;
    qint64 integer(int i) const override;
    QString text(int i) const override;
    QVariant value(int i) const override { return m_values.at(i); }

private:
    QVector<QVariant> m_values;
};

} // namespace readersums
