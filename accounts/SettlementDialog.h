// The settlement of one document: "单据收款" against a sales slip or sales return, "单据付款"
// against a purchase receipt or purchase return. The opener puts the number into SeleSn and
// clears PayAmount; the dialog reads the document each time it is shown and, once its save
// is committed, leaves the amount in PayAmount. TF_Yskgl_Sk and TF_Yfkgl_Fk are this dialog.
#pragma once
#include "accounts/DocumentSettlement.h"
#include "frame/MasterDialog.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;

class SettlementDialog : public MasterDialog {
    Q_OBJECT
public:
    // collection: "单据收款" (members); else "单据付款" (suppliers).
    SettlementDialog(bool collection, QWidget *parent);

    QLabel *lblNo, *lblName, *lblBalance, *lblDue, *lblPaid, *lblLater;
    QDateEdit *dateEdit;
    QLineEdit *edtAmount, *edtNote;
    QComboBox *comHandler, *comAccount;
    QCheckBox *chkClear;

    void FormActivate() override;
    void btnSaveClick();

private:
    void presetAmount();

    bool m_collection;
    accounts::SettledDocument m_doc;
};
