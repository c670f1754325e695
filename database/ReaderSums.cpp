// The embedded engine's sums and arithmetic, worked out by a reader.
#include "database/ReaderSums.h"

#include "database/Engine.h"

#include <sqlite3.h>

#include <cmath>
#include <limits>

namespace readersums {
namespace {

// Whole numbers up to 2^53 are exact as doubles, so that a comparison with a double, or a
// sum's double beside its whole number, goes as the engine's exact ones do.
constexpr qint64 ExactWhole = qint64(1) << 53;

bool exact(qint64 v) { return v >= -ExactWhole && v <= ExactWhole; }

Number wholeNumber(qint64 v) { return exact(v) ? Number{Number::Whole, v, 0} : Number{Number::Unknown}; }

// A double result: NaN is NULL, as the engine's arithmetic gives it.
Number realNumber(double r) { return std::isnan(r) ? Number{} : Number::ofReal(r); }

double asDouble(const Number &a) { return a.kind == Number::Whole ? double(a.whole) : a.real; }

} // namespace

bool ReaderSumsExact(const Database &db)
{
    // From 3.43 on SQLite's sum() compensates the rounding of each addition; the plain
    // addition followed here is that of the versions before.
    return db.engine() == DatabaseEngine::Sqlite && sqlite3_libversion_number() < 3043000;
}

Number Number::of(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::UnknownType:
        return {};
    case QMetaType::LongLong:
    case QMetaType::Int:
        return wholeNumber(v.toLongLong());
    case QMetaType::Double:
        return realNumber(v.toDouble());
    default:
        return v.isNull() ? Number{} : Number{Unknown};
    }
}

Number Number::of(const RowView &row, int column)
{
    switch (row.typeOf(column)) {
    case QMetaType::UnknownType:
        return {};
    case QMetaType::LongLong:
    case QMetaType::Int:
        return wholeNumber(row.integer(column));
    case QMetaType::Double:
        return realNumber(row.num(column));
    default:
        return {Unknown};
    }
}

QVariant Number::value() const
{
    switch (kind) {
    case Whole:
        return QVariant(whole);
    case Real:
        return QVariant(real);
    default:
        return {};
    }
}

void Sum::add(const Number &x)
{
    switch (x.kind) {
    case Number::Null:
        return;
    case Number::Unknown:
        m_unknown = true;
        return;
    case Number::Whole:
        // The engine keeps the double beside the whole number all along.
        m_real += double(x.whole);
        if (!m_inexact && __builtin_add_overflow(m_whole, x.whole, &m_whole))
            m_unknown = true;
        break;
    case Number::Real:
        m_real += x.real;
        m_inexact = true;
        break;
    }
    m_any = true;
}

Number Sum::result() const
{
    if (m_unknown)
        return {Number::Unknown};
    if (!m_any)
        return {};
    return m_inexact ? Number::ofReal(m_real) : wholeNumber(m_whole);
}

void Max::add(const Number &x)
{
    if (x.kind == Number::Null || m_best.kind == Number::Unknown)
        return;
    if (x.kind == Number::Unknown || m_best.kind == Number::Null || asDouble(x) > asDouble(m_best))
        m_best = x;
}

Number times(const Number &a, const Number &b)
{
    if (!a.known() || !b.known())
        return {Number::Unknown};
    if (a.kind == Number::Null || b.kind == Number::Null)
        return {};
    if (a.kind == Number::Whole && b.kind == Number::Whole) {
        qint64 product;
        if (!__builtin_mul_overflow(a.whole, b.whole, &product))
            return wholeNumber(product);
    }
    return realNumber(asDouble(a) * asDouble(b));
}

Number asReal(const Number &a)
{
    if (a.kind == Number::Null || !a.known())
        return a;
    return realNumber(asDouble(a) + 0.0);
}

Number quotient(const Number &a, const Number &b)
{
    if (!a.known() || !b.known())
        return {Number::Unknown};
    if (a.kind == Number::Null || b.kind == Number::Null || asDouble(b) == 0)
        return {};
    if (a.kind == Number::Whole && b.kind == Number::Whole)
        return wholeNumber(a.whole / b.whole);
    return realNumber(asDouble(a) / asDouble(b));
}

Number absolute(const Number &a)
{
    if (a.kind == Number::Whole)
        return wholeNumber(a.whole < 0 ? -a.whole : a.whole);
    if (a.kind == Number::Real)
        return Number::ofReal(a.real < 0 ? -a.real : a.real); // -0.0 stays, as the engine leaves it
    return a;
}

Number rounded(const Number &a, int decimals)
{
    if (a.kind == Number::Null || !a.known())
        return a;
    double r;
    if (!dbengine::sqliteRound(asDouble(a), decimals, r))
        return {Number::Unknown};
    return Number::ofReal(r);
}

std::optional<int> compare(const Number &a, double bound)
{
    if (a.kind != Number::Whole && a.kind != Number::Real)
        return std::nullopt;
    const double v = asDouble(a);
    return v < bound ? -1 : v > bound ? 1 : 0;
}

double ValuesRow::num(int i) const
{
    const QVariant &v = m_values.at(i);
    if (v.typeId() != QMetaType::QString)
        return v.toDouble();
    double real;
    qint64 whole;
    dbengine::sqliteTextNumber(v.toString(), real, whole);
    return real;
}

qint64 ValuesRow::integer(int i) const
{
    const QVariant &v = m_values.at(i);
    if (v.typeId() == QMetaType::QString) {
        double real;
        qint64 whole;
        dbengine::sqliteTextNumber(v.toString(), real, whole);
        return whole;
    }
    if (v.typeId() != QMetaType::Double)
        return v.toLongLong();
    // The engine cuts a double's fraction off and holds it within the whole numbers.
    const double r = v.toDouble();
    if (std::isnan(r))
        return 0;
    if (r <= double(std::numeric_limits<qint64>::min()))
        return std::numeric_limits<qint64>::min();
    if (r >= double(std::numeric_limits<qint64>::max()))
        return std::numeric_limits<qint64>::max();
    return qint64(r);
}

QString ValuesRow::text(int i) const
{
    const QVariant &v = m_values.at(i);
    switch (v.typeId()) {
    case QMetaType::Double:
        return dbengine::sqliteText(v.toDouble());
    case QMetaType::LongLong:
        return QString::number(v.toLongLong());
    default:
        return v.toString();
    }
}

} // namespace readersums
