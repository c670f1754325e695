// The amount and quantity editors.
#include "frame/NumberEdit.h"

#include "common/SystemParams.h"
#include "database/Rounding.h"

#include <QFocusEvent>

CurrencyEdit::CurrencyEdit(QWidget *parent) : QLineEdit(parent)
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Typed text is taken first, so that whoever listens to the edit reads the new value.
    connect(this, &QLineEdit::textEdited, this, [this] { takeText(); });
    // textEdited reports typing only; textChanged also reports setText, which makes text set by
    // code the value as well.
    connect(this, &QLineEdit::textChanged, this, [this] { takeText(); });
}

void CurrencyEdit::setDisplayFormat(const QString &format)
{
    m_format = format;
    // While the user is editing, the format is only stored; focusOutEvent shows it later.
    if (!hasFocus())
        showFormatted();
}

void CurrencyEdit::setTypedLength(int n)
{
    m_typedLength = n;
    // Without the focus the limit waits for focusInEvent, so that it does not cut the formatted
    // display.
    if (hasFocus() && n > 0)
        setMaxLength(n);
}

// Reads the text as the value: "1,234.50" gives 1234.5 and empty text gives 0. Text that is no
// number, such as a lone "-", leaves the last value standing. Nothing is rounded here; setValue
// and focusOutEvent do that.
void CurrencyEdit::takeText()
{
    // The formatted display may carry a currency sign or fewer decimals than the value, so it must
    // not be read back.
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
    // Zero opens as an empty box, ready for typing; takeText reads the empty text as 0 again, so
    // the value does not change.
    setText(m_value == 0 ? QString() : QString::number(m_value, 'f', m_decimals < 0 ? 0 : m_decimals));
    QLineEdit::focusInEvent(e);
}

void CurrencyEdit::focusOutEvent(QFocusEvent *e)
{
    // Rounded before the base handler, which emits editingFinished, so its listeners read the
    // rounded value. The formatted text follows only after them.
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
    // A null stays blank instead of showing as a formatted zero.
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
    const QString format = MoneyFormat(AmountDecimals); // "" outside 0..8
    // An empty format would replace the one the editor has with a plain number, so the earlier
    // format is kept.
    if (!format.isEmpty())
        edit->setDisplayFormat(format);
}

void SetEditQtyFormat(CurrencyEdit *edit)
{
    edit->setDecimalPlaces(QtyDecimals);
    edit->setMaxLength(QtyDecimals + 13);
    const QString format = QtyShortFormat(QtyDecimals); // "" outside 0..8
    if (!format.isEmpty())
        edit->setDisplayFormat(format);
}
