// "付款": the payment dialog of the checkout. The amount due is the cart total cut to the pay
// decimals; the cashier splits it over six tenders (one tender takes all unless combined
// payment is on), may round off up to the operator's limit, and confirms: the sale is saved
// and posted (pos::saveSale). In: EditFlag sale number, CallerFlag member, FormFlag the
// member's stored value, KeyFlag "1" while a save may start.
#pragma once
#include "frame/MasterDialog.h"
#include "pos/PosSale.h"

class QCheckBox;
class QLabel;
class QLineEdit;

class TF_Posxs_Fk : public MasterDialog {
    Q_OBJECT
public:
    explicit TF_Posxs_Fk(QWidget *parent = nullptr);
    // Set by the checkout before showing.
    void setSale(const pos::Sale &sale, const QString &handlerSn, const QString &totalText);
    // After a save: the result (billNo empty when nothing was saved).
    const pos::SaveResult &result() const { return m_result; }
    bool printWanted() const;
    int copies() const;

public slots:
    void FormActivate() override;
    void btnSaveClick();
    void btnExitClick();

public:
    QLabel *yfje, *zhje, *zlje;
    // The money boxes show "￥1,234.50" and are edited as plain numbers.
    CurrencyEdit *tfkje, *tczk, *tyhk, *tdjq, *twxje, *tzfbje, *tmlje, *tmlje2;
    QLineEdit *tnote, *txp;
    QCheckBox *chkXp, *chkLh;
    QPushButton *btnSave;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QList<CurrencyEdit *> tenders() const;
    double value(const CurrencyEdit *e) const;
    void setValue(CurrencyEdit *e, double v);
    void tenderEntered(CurrencyEdit *field);
    void tenderTyped(CurrencyEdit *field);
    void tmljeKeyUp();
    void setJeChg();
    Tenders::Split split() const;

    pos::Sale m_sale;
    QString m_handlerSn;
    QString m_total;
    double m_due = 0;
    pos::SaveResult m_result;
    bool m_busy = false; // the dialog itself changes the fields
};
