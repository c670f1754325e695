// The dialogs of the invoice windows: the manual invoice dialog (TF_Fpcg_Sele, TF_Fpxs_Sele),
// the registration dialog on a ledger row (TF_Fpcg_Sele2, TF_Fpxs_Sele2) and the
// recalculation dialog (TF_Fpcg_Js, TF_Fpxs_Js).
#pragma once
#include "accounts/InvoiceWindow.h"

#include <QDate>

class CurrencyEdit;
class QComboBox;
class QDateEdit;
class QProgressBar;

// The manual invoice dialog (add, modify) and the registration dialog on a ledger row.
class InvoiceEntryDialog : public MasterDialog {
    Q_OBJECT
public:
    // row: the pending row to modify or the ledger row to register on; partner: the picked
    // partner of a new invoice.
    InvoiceEntryDialog(const InvoiceWindowTexts &texts, InvoiceEntryMode mode, const Row *row, const QString &partnerSn,
                       QWidget *parent);

    QLabel *lblName, *lblBalance, *lblNo, *lblDocDate;
    QDateEdit *dateEdit;
    CurrencyEdit *edtAmount;
    QComboBox *comHandler;
    QLineEdit *edtNote, *edtInvoiceNo;

    // The number saved (empty when left without saving).
    QString savedBillNo() const { return m_saved; }
    void btnOKClick();

private:
    const InvoiceWindowTexts &m_t;
    InvoiceEntryMode m_mode;
    qint64 m_id = 0;
    QString m_partnerSn;
    QString m_saved;
};

// "重新计算发票数据": from the ledger tab's first date, every partner of the side or the one
// picked. accepted() when it recalculated.
class InvoiceRecalcDialog : public MasterDialog {
    Q_OBJECT
public:
    InvoiceRecalcDialog(const InvoiceWindowTexts &texts, const QDate &from, const QString &partnerText,
                        const QString &partnerSn, QWidget *parent);
    QLabel *lblDate, *lblPartner;
    QProgressBar *progress;
    void btnOKClick();

private:
    const InvoiceWindowTexts &m_t;
    QDate m_from;
    QString m_partnerSn;
};
