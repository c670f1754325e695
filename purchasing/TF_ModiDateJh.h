// Changes the header of a pending purchase receipt: date (with a number of the new
// date), warehouse, supplier, handler, invoice, remark, payment and settlement.
#pragma once
#include "frame/MasterDialog.h"

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;

class TF_ModiDateJh : public MasterDialog {
    Q_OBJECT
public:
    explicit TF_ModiDateJh(QWidget *parent = nullptr);

    void FormActivate() override;
    void dateCgChange();
    void btnSaveClick();

    QLabel *gldjh;
    QDateEdit *dateCg;
    QComboBox *comCk2, *comGhs, *comUser, *comYhzh, *comJsfs;
    QLineEdit *tfpno, *tfpje, *tnote, *tyfje, *tsfje;
    QString LoadedBillNo;
    QString LoadedBillDate;

private:
    bool m_loading = false;
};
