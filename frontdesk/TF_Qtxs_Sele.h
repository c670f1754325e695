// "商品信息(商品销售)": the two cart line dialogs of the front desk. TF_Qtxs_Sele enters a new
// line for a goods picked in a picker at the member's price; TF_Qtxs_Modi edits a cart row
// (CallerFlag "qtxs") or a picked row ("qtxs_add2"); the opener tells them whether the line
// is a line of a return.
#pragma once
#include "frame/MasterDialog.h"

class QCheckBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;

class CartLineDialog : public MasterDialog {
    Q_OBJECT
public:
    explicit CartLineDialog(bool newLine, QWidget *parent = nullptr);

    QLineEdit *tgsj;  // price before discount
    QLineEdit *tdzl;  // discount rate
    QLineEdit *tsl;   // quantity
    QLabel *lzhj;     // discounted unit price
    QLineEdit *tzje;  // line amount
    QLineEdit *tlsj;  // retail price (new line)
    QCheckBox *chkDz; // a typed amount changes the rate (new line)
    QLabel *lblStock;
    // A line of a return adds stock: the dialog then asks nothing about the stock.
    void setReturnLine(bool on) { m_returnLine = on; }

protected:
    QHBoxLayout *m_buttons;
    // Goods labels of the goods code.
    void showGoods(const QString &goodsSn, const QString &stockText);
    // Price × rate and × quantity, when price, rate and quantity are not zero.
    void recalc();
    void amountTyped();
    double price() const;
    double rate() const;
    double qty() const;
    double amount() const;
    double stock() const { return m_stock; }
    QString goodsSn() const { return m_goodsSn; }
    double purchasePrice() const { return m_purchasePrice; }
    bool stockShort() const { return !m_returnLine && qty() > stock(); }

private:
    bool m_newLine;
    bool m_returnLine = false;
    QString m_goodsSn;
    double m_stock = 0;
    double m_purchasePrice = 0;
    QLabel *m_goodsLabels[7];
};

class TF_Qtxs_Sele : public CartLineDialog {
    Q_OBJECT
public:
    explicit TF_Qtxs_Sele(QWidget *parent = nullptr);
public slots:
    void FormActivate() override;
    bool btnOKClick();
};

class TF_Qtxs_Modi : public CartLineDialog {
    Q_OBJECT
public:
    explicit TF_Qtxs_Modi(QWidget *parent = nullptr);
public slots:
    void FormActivate() override;
    bool btnOKClick();

private:
    qint64 m_rowId = 0;
    QString m_query; // the query whose focused row is edited
};
