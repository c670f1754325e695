// "打印设置": the receipt printer settings of the front desk (jxc_posprint). The columns
// without a control on this window are kept as they were.
#pragma once
#include "common/Receipt.h"
#include "frame/MasterDialog.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

class TF_PosPrinSet : public MasterDialog {
    Q_OBJECT
public:
    explicit TF_PosPrinSet(QWidget *parent = nullptr);

public slots:
    void FormActivate() override;
    void btnOKClick();

public:
    QCheckBox *chkZjdy;
    QComboBox *comKd;
    QLineEdit *tbt1, *tbt2, *tjz1, *tjz2;
    QLineEdit *tfs;
    QCheckBox *chkBzxx;

private:
    Receipt::PrinterSettings m_settings;
};
