// Number formats and the formatter behind them.
#include "common/NumberFormat.h"

#include "common/SystemParams.h"
#include "database/Rounding.h"

#include <cmath>

namespace {

// Turns numbers into display text by small pattern strings, builds those patterns for a given
// number of decimals and puts them on grid columns. FormatNumber picks a section by sign and
// passes formatSection the value without its sign; formatSection rounds once and then lays the
// digits into the pattern. The builders answer an empty string outside 0..8 decimals. The column
// setters test the configured decimals first and leave the column as it was when they do not fit.
// The settings are read at the call, so a column keeps its old format until a setter runs again.
bool validDecimals(int n) { return n >= 0 && n <= 8; }

QString point(int n) { return n > 0 ? QStringLiteral(".") + QString(n, QLatin1Char('0')) : QString(); }

QString groupThousands(const QString &digits)
{
    QString out;
    const int n = digits.size();
    for (int i = 0; i < n; ++i) {
        // n - i digits are left, and a comma goes in where that is a multiple of 3: "1234567" gets
        // one at i = 1 (6 left) and at i = 4 (3 left), giving "1,234,567".
        if (i > 0 && (n - i) % 3 == 0)
            out += QLatin1Char(',');
        out += digits.at(i);
    }
    return out;
}

// Formats a value that is already of the section's sign (v >= 0) with one section.
QString formatSection(double v, const QString &section)
{
    const int dot = section.indexOf(QLatin1Char('.'));
    const QString intPart = dot < 0 ? section : section.left(dot);
    const QString fracPart = dot < 0 ? QString() : section.mid(dot + 1);
    int minInt = 0, fracZeros = 0, fracHashes = 0;
    bool grouping = false;
    for (const QChar c : intPart) {
        if (c == QLatin1Char('0'))
            ++minInt;
        else if (c == QLatin1Char(','))
            grouping = true;
    }
    // In the fraction, "0" digits come before "#" digits.
    for (const QChar c : fracPart) {
        // A "0" also makes any "#" before it compulsory, since a digit cannot be dropped in front
        // of one that stays.
        if (c == QLatin1Char('0'))
            fracZeros += 1 + fracHashes, fracHashes = 0;
        else if (c == QLatin1Char('#'))
            ++fracHashes;
    }
    const int decimals = fracZeros + fracHashes;
    // R settles the rounding; the 'f' conversion then writes the same number of decimals, padded
    // with zeros.
    const QString fixed = QString::number(R(v, decimals), 'f', decimals);
    const int fixedDot = fixed.indexOf(QLatin1Char('.'));
    QString intDigits = fixedDot < 0 ? fixed : fixed.left(fixedDot);
    QString fracDigits = fixedDot < 0 ? QString() : fixed.mid(fixedDot + 1);
    // Leading zeros are stripped and only minInt of them put back: 0.5 becomes "0.50", its integer
    // part "" and then "0" with "#0.00", but it stays "" with "#.00".
    while (intDigits.startsWith(QLatin1Char('0')))
        intDigits.remove(0, 1);
    while (intDigits.size() < minInt)
        intDigits.prepend(QLatin1Char('0'));
    // Only the optional places lose their zeros: 1.5 in "0.0##" is first "1.500", and chopping
    // stops at one digit, "1.5".
    while (fracDigits.size() > fracZeros && fracDigits.endsWith(QLatin1Char('0')))
        fracDigits.chop(1);
    if (grouping)
        intDigits = groupThousands(intDigits);

    QString out;
    bool intDone = false;
    for (const QChar c : intPart) {
        if (c == QLatin1Char('0') || c == QLatin1Char('#') || c == QLatin1Char(',')) {
            // The whole integer part goes in at the first "0" or "#"; later placeholders add
            // nothing. A comma does not count, so in "￥,0" the digits follow the symbol.
            if (!intDone && c != QLatin1Char(',')) {
                out += intDigits;
                intDone = true;
            }
            continue;
        }
        out += c;
    }
    // A section without an integer placeholder still shows its integer digits, behind the literal
    // characters.
    if (!intDone)
        out += intDigits;
    // The point disappears with the last fraction digit, while literals of the fraction are still
    // copied after it.
    if (dot >= 0) {
        if (!fracDigits.isEmpty())
            out += QLatin1Char('.') + fracDigits;
        for (const QChar c : fracPart)
            if (c != QLatin1Char('0') && c != QLatin1Char('#'))
                out += c;
    }
    return out;
}

} // namespace

QString FormatNumber(double value, const QString &format)
{
    const QStringList sections = format.split(QLatin1Char(';'));
    if (value < 0 && sections.size() > 1)
        return formatSection(-value, sections.at(1));
    if (value < 0) {
        // With a single section the minus is added here, except to empty text, so a value that "#"
        // shows as nothing does not leave a lone "-".
        const QString s = formatSection(-value, sections.at(0));
        return s.isEmpty() ? s : QStringLiteral("-") + s;
    }
    return formatSection(value, sections.at(0));
}

QString MoneyFormat(int n)
{
    if (!validDecimals(n))
        return {};
    // Without a symbol the "#" is a mere digit placeholder, so MoneyFormat(2) is then
    // "#,0.00;-#,0.00", the same as TotalFormat(2).
    const QString s = CurrencySymbol.isEmpty() ? QStringLiteral("#") : CurrencySymbol;
    return s + QStringLiteral(",0") + point(n) + QStringLiteral(";-") + s + QStringLiteral(",0") + point(n);
}

QString BoxMoneyFormat() { return QStringLiteral("￥,0.00;￥-,0.00"); }

QString TotalFormat(int n)
{
    if (!validDecimals(n))
        return {};
    return QStringLiteral("#,0") + point(n) + QStringLiteral(";-#,0") + point(n);
}

QString QtyFormat(int n)
{
    if (!validDecimals(n))
        return {};
    // Without this case the negative section would be "-#", which has no digit that is always
    // shown.
    if (n == 0)
        return QStringLiteral("#0;-#0");
    return QStringLiteral("#0") + point(n) + QStringLiteral(";-#") + point(n);
}

QString QtyShortFormat(int n)
{
    if (!validDecimals(n))
        return {};
    if (n == 0)
        return QStringLiteral("#;-#");
    return QtyFormat(n);
}

void SetColumnMoneyFormat(ColumnFormat &column)
{
    if (!validDecimals(AmountDecimals))
        return;
    column.currencyEditor = true;
    column.displayFormat = MoneyFormat(AmountDecimals);
    column.decimalPlaces = AmountDecimals;
}

void SetColumnTotalFormat(ColumnFormat &column)
{
    // The range test is on the amount decimals; the format follows the total decimals.
    if (!validDecimals(AmountDecimals))
        return;
    // TotalDecimals is text; when it is not a whole number the footer format stays unchanged.
    bool ok = false;
    const int n = TotalDecimals.toInt(&ok);
    if (ok && validDecimals(n))
        column.footerFormat = TotalFormat(n);
}

void SetColumnQtyFormat(ColumnFormat &column)
{
    if (!validDecimals(QtyDecimals))
        return;
    column.currencyEditor = true;
    column.displayFormat = QtyFormat(QtyDecimals);
    column.decimalPlaces = QtyDecimals;
}

void SetColumnQtyFormat2(ColumnFormat &column)
{
    if (validDecimals(QtyDecimals))
        column.footerFormat = QtyFormat(QtyDecimals);
}

void SetBandedMoneyFormat(ColumnFormat &column)
{
    if (!validDecimals(AmountDecimals))
        return;
    column.currencyEditor = true;
    // Unlike SetColumnMoneyFormat, this leaves decimalPlaces alone.
    column.displayFormat = MoneyFormat(AmountDecimals);
}

void SetBandedTotalFormat(ColumnFormat &column)
{
    // Takes the amount decimals for the footer, where SetColumnTotalFormat takes TotalDecimals.
    if (validDecimals(AmountDecimals))
        column.footerFormat = TotalFormat(AmountDecimals);
}

void SetBandedQtyFormat(ColumnFormat &column)
{
    if (!validDecimals(QtyDecimals))
        return;
    column.currencyEditor = true;
    column.displayFormat = QtyShortFormat(QtyDecimals);
}

void SetBandedQtyFormat2(ColumnFormat &column)
{
    if (validDecimals(QtyDecimals))
        column.footerFormat = QtyShortFormat(QtyDecimals);
}
