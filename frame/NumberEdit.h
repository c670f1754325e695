// The editors of amounts and quantities: the line edit that shows a value in its display
// format, the grid delegate that edits a column in one, and the routines that dress an
// editor for the configured decimals. The formats themselves are common/NumberFormat.h.
#pragma once
#include "common/NumberFormat.h"

#include <QLineEdit>
#include <QString>
#include <QStyledItemDelegate>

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

// The windows dress their editors when they activate, after the load. Outside 0..8
// decimals only the decimals and the maximum length are set.
void SetEditMoneyFormat(CurrencyEdit *edit);
void SetEditQtyFormat(CurrencyEdit *edit);
