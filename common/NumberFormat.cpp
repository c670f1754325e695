// Number formats and the formatter behind them.
#include "common/NumberFormat.h"

#include "common/SystemParams.h"
#include "database/Rounding.h"

#include <QFocusEvent>
#include <cmath>

namespace {

bool validDecimals(int n) { return n >= 0 && n <= 8; }

QString point(int n) { return n > 0 ? QStringLiteral(".") + QString(n, QLatin1Char('0')) : QString(); }

QString groupThousands(const QString &digits)
{
    QString out;
    const int n = digits.size();
    for (int i = 0; i < n; ++i) {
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
        if (c == QLatin1Char('0'))
            fracZeros += 1 + fracHashes, fracHashes = 0;
        else if (c == QLatin1Char('#'))
            ++fracHashes;
    }
    const int decimals = fracZeros + fracHashes;
    const QString fixed = QString::number(R(v, decimals), 'f', decimals);
    const int fixedDot = fixed.indexOf(QLatin1Char('.'));
    QString intDigits = fixedDot < 0 ? fixed : fixed.left(fixedDot);
    QString fracDigits = fixedDot < 0 ? QString() : fixed.mid(fixedDot + 1);
    while (intDigits.startsWith(QLatin1Char('0')))
        intDigits.remove(0, 1);
    while (intDigits.size() < minInt)
        intDigits.prepend(QLatin1Char('0'));
    while (fracDigits.size() > fracZeros && fracDigits.endsWith(QLatin1Char('0')))
        fracDigits.chop(1);
    if (grouping)
        intDigits = groupThousands(intDigits);

    QString out;
    bool intDone = false;
    for (const QChar c : intPart) {
        if (c == QLatin1Char('0') || c == QLatin1Char('#') || c == QLatin1Char(',')) {
            if (!intDone && c != QLatin1Char(',')) {
                out += intDigits;
                intDone = true;
            }
            continue;
        }
        out += c;
    }
    if (!intDone)
        out += intDigits;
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
        const QString s = formatSection(-value, sections.at(0));
        return s.isEmpty() ? s : QStringLiteral("-") + s;
    }
    return formatSection(value, sections.at(0));
}

QString MoneyFormat(int n)
{
    if (!validDecimals(n))
        return {};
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

CurrencyEdit::CurrencyEdit(QWidget *parent) : QLineEdit(parent)
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Typed text is taken first, so that whoever listens to the edit reads the new value.
    connect(this, &QLineEdit::textEdited, this, [this] { takeText(); });
    connect(this, &QLineEdit::textChanged, this, [this] { takeText(); });
}

void CurrencyEdit::setDisplayFormat(const QString &format)
{
    m_format = format;
    if (!hasFocus())
        showFormatted();
}

void CurrencyEdit::setTypedLength(int n)
{
    m_typedLength = n;
    if (hasFocus() && n > 0)
        setMaxLength(n);
}

void CurrencyEdit::takeText()
{
    if (m_showing)
        return;
    QString t = text().trimmed();
    t.remove(QLatin1Char(','));
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (ok)
        m_value = v;
    else if (t.isEmpty())
        m_value = 0;
}

void CurrencyEdit::setValue(double v)
{
    m_value = R(v, m_decimals < 0 ? 0 : m_decimals);
    if (hasFocus())
        setText(QString::number(m_value, 'f', m_decimals < 0 ? 0 : m_decimals));
    else
        showFormatted();
}

void CurrencyEdit::focusInEvent(QFocusEvent *e)
{
    if (m_typedLength > 0)
        setMaxLength(m_typedLength);
    setText(m_value == 0 ? QString() : QString::number(m_value, 'f', m_decimals < 0 ? 0 : m_decimals));
    QLineEdit::focusInEvent(e);
}

void CurrencyEdit::focusOutEvent(QFocusEvent *e)
{
    m_value = R(m_value, m_decimals < 0 ? 0 : m_decimals);
    QLineEdit::focusOutEvent(e);
    showFormatted();
}

void CurrencyEdit::showFormatted()
{
    // The display is no typing: it may be longer than what may be typed.
    if (m_typedLength > 0)
        setMaxLength(32767);
    m_showing = true;
    setText(m_format.isEmpty() ? QString::number(m_value, 'f', m_decimals < 0 ? 0 : m_decimals)
                               : FormatNumber(m_value, m_format));
    m_showing = false;
}

ColumnFormatDelegate::ColumnFormatDelegate(const ColumnFormat &format, QObject *parent)
    : QStyledItemDelegate(parent), m_format(format)
{
}

QString ColumnFormatDelegate::displayText(const QVariant &value, const QLocale &locale) const
{
    if (value.isNull() || m_format.displayFormat.isEmpty())
        return QStyledItemDelegate::displayText(value, locale);
    bool ok = false;
    const double v = value.toDouble(&ok);
    return ok ? FormatNumber(v, m_format.displayFormat) : QStyledItemDelegate::displayText(value, locale);
}

QWidget *ColumnFormatDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                            const QModelIndex &index) const
{
    if (!m_format.currencyEditor)
        return QStyledItemDelegate::createEditor(parent, option, index);
    auto *edit = new CurrencyEdit(parent);
    edit->setDecimalPlaces(m_format.decimalPlaces < 0 ? 2 : m_format.decimalPlaces);
    edit->setDisplayFormat(m_format.displayFormat);
    return edit;
}

void ColumnFormatDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    if (auto *edit = qobject_cast<CurrencyEdit *>(editor))
        edit->setValue(index.data(Qt::EditRole).toDouble());
    else
        QStyledItemDelegate::setEditorData(editor, index);
}

void ColumnFormatDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    if (auto *edit = qobject_cast<CurrencyEdit *>(editor))
        model->setData(index, edit->value(), Qt::EditRole);
    else
        QStyledItemDelegate::setModelData(editor, model, index);
}

void SetEditMoneyFormat(CurrencyEdit *edit)
{
    edit->setDecimalPlaces(AmountDecimals);
    edit->setMaxLength(AmountDecimals + 13);
    if (validDecimals(AmountDecimals))
        edit->setDisplayFormat(MoneyFormat(AmountDecimals));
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
    bool ok = false;
    const int n = TotalDecimals.toInt(&ok);
    if (ok && validDecimals(n))
        column.footerFormat = TotalFormat(n);
}

void SetEditQtyFormat(CurrencyEdit *edit)
{
    edit->setDecimalPlaces(QtyDecimals);
    edit->setMaxLength(QtyDecimals + 13);
    if (validDecimals(QtyDecimals))
        edit->setDisplayFormat(QtyShortFormat(QtyDecimals));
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
    column.displayFormat = MoneyFormat(AmountDecimals);
}

void SetBandedTotalFormat(ColumnFormat &column)
{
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
