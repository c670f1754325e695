// Display formats of amounts, totals and quantities for the configured decimals
// (AmountDecimals, QtyDecimals, TotalDecimals, CurrencySymbol), and the formatter that
// honours them. Rounding itself is R(x, n) of database/Rounding.h.
#pragma once
#include <QLineEdit>
#include <QString>
#include <QStyledItemDelegate>

// A format has up to two sections split by ";" (zero and positive; negative, with its
// own "-"). "0" is a digit always shown, "#" a digit shown when significant, "." the
// decimal point, "," in the integer part turns on grouping; other characters are
// copied. "#0.00;-#.00" shows 0.5 as "0.50" and -0.5 as "-.50"; "#;-#" shows 0 as "".
QString FormatNumber(double value, const QString &format);

// The families, for n = 0..8 decimals ("" outside that range).
QString MoneyFormat(int n);    // S ",0.00;-" S ",0.00", S = CurrencySymbol or "#"
QString TotalFormat(int n);    // "#,0.00;-#,0.00"
QString QtyFormat(int n);      // "#0.00;-#.00"; "#0;-#0" for 0 decimals
QString QtyShortFormat(int n); // as QtyFormat; "#;-#" for 0 decimals
// The fixed money display of the dialogs' amount boxes and of some price columns:
// "￥,0.00;￥-,0.00" (1234.5 as "￥1,234.50", -1234.5 as "￥-1,234.50").
QString BoxMoneyFormat();

// An amount or quantity editor: shows the value in its display format and the plain
// number while it is edited. Whatever text it is given, typed or set, is its value.
class CurrencyEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit CurrencyEdit(QWidget *parent = nullptr);
    int decimalPlaces() const { return m_decimals; }
    void setDecimalPlaces(int n) { m_decimals = n; }
    QString displayFormat() const { return m_format; }
    void setDisplayFormat(const QString &format);
    // At most this many characters typed (0: the line edit's own limit); the formatted
    // display may be longer.
    void setTypedLength(int n);
    double value() const { return m_value; }
    void setValue(double v);

protected:
    void focusInEvent(QFocusEvent *e) override;
    void focusOutEvent(QFocusEvent *e) override;

private:
    void showFormatted();
    void takeText();
    int m_decimals = 2;
    int m_typedLength = 0;
    bool m_showing = false;
    QString m_format;
    double m_value = 0;
};

// Formatting of one grid column: editor kind, display format, decimals and the format
// of its footer summary. Grids show it through ColumnFormatDelegate.
struct ColumnFormat {
    bool currencyEditor = false;
    QString displayFormat;
    int decimalPlaces = -1;
    QString footerFormat;
};

// Shows the numbers of a column in its display format and edits them in a CurrencyEdit.
class ColumnFormatDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    ColumnFormatDelegate(const ColumnFormat &format, QObject *parent = nullptr);
    const ColumnFormat &format() const { return m_format; }
    QString displayText(const QVariant &value, const QLocale &locale) const override;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;

private:
    ColumnFormat m_format;
};

// The windows dress their editors and columns when they activate, after the load.
// Nothing changes when the decimals tested lie outside 0..8 (the two edit routines
// set decimals and maximum length first).
void SetEditMoneyFormat(CurrencyEdit *edit);
void SetColumnMoneyFormat(ColumnFormat &column);
void SetColumnTotalFormat(ColumnFormat &column);
void SetEditQtyFormat(CurrencyEdit *edit);
void SetColumnQtyFormat(ColumnFormat &column);
void SetColumnQtyFormat2(ColumnFormat &column);
void SetBandedMoneyFormat(ColumnFormat &column);
void SetBandedTotalFormat(ColumnFormat &column);
void SetBandedQtyFormat(ColumnFormat &column);
void SetBandedQtyFormat2(ColumnFormat &column);
