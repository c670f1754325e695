// "查找" of the stock query: the warehouse, the supplier whose goods are shown, and a
// comparison of the current stock with a number. "确定(F5)" sets KeyFlag "1".
#pragma once
#include "frame/MasterDialog.h"

class PartnerPanel;
class QComboBox;
class QLineEdit;

class TF_Kccx_Cx : public MasterDialog {
    Q_OBJECT
public:
    explicit TF_Kccx_Cx(QWidget *parent = nullptr);

    void FormActivate() override;
    void btnOKClick();

    QComboBox *cbCk;   // "仓库名称："
    QLineEdit *edtGhs; // "供货商：" (its code in SelSupplierSn)
    PartnerPanel *pnlGhs;
    QComboBox *cbBj;  // "库存量：" comparison
    QLineEdit *edtSl; // the number compared with
};
