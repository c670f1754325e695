// The entry dialog of an account document: number, date, partner and balance, amount
// (with round-off and account for collections and payments), handler, remark and
// "保存后打印". TF_Yskdj_Sele, TF_Yfkdj_Sele, TF_Ysksk_Sele and TF_Yfkfk_Sele are this dialog.
#pragma once
#include "accounts/AccountDocs.h"
#include "frame/MasterDialog.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;

class AccountDocumentDialog : public MasterDialog {
    Q_OBJECT
public:
    // current: the list row to modify; nullptr adds a document for the partner.
    AccountDocumentDialog(const DocumentKind &kind, const Row *current, const QString &partnerSn,
                          const QString &partnerName, QWidget *parent);

    QLabel *lblNo, *lblName, *lblBalance;
    QDateEdit *dateEdit;
    QLineEdit *edtAmount, *edtRoundOff, *edtNote;
    QComboBox *comAccount, *comHandler;
    QCheckBox *chkPrint;

    // The number saved (empty when the dialog was left without saving).
    QString savedBillNo() const { return m_saved; }
    bool printAfterSave() const;
    void btnOKClick();

private:
    const DocumentKind &m_kind;
    const accounts::AccountDocTexts &m_t;
    qint64 m_id = 0;
    QString m_partnerSn, m_partnerName;
    QString m_saved;
};
