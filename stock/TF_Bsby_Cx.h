// "库存报损查询" / "库存报溢查询": the warehouse and handler the loss and overflow query is
// narrowed to ("-1": any), and whether the loss summary shows only a stocktake's losses.
#pragma once
#include "frame/MasterDialog.h"

class QCheckBox;
class QComboBox;
class QLabel;

class TF_Bsby_Cx : public MasterDialog {
    Q_OBJECT
public:
    TF_Bsby_Cx(bool overflow, QWidget *parent = nullptr);

    void FormActivate() override;
    void btnOKClick(); // "确定(F5)": ModeFlag "1"

    QComboBox *comCk, *comUser;
    QCheckBox *chkPd; // "只查询盘点报损商品"
};
