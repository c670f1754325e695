// "库存调拨高级查询": the out-warehouse, in-warehouse and handler the query tab of the
// transfers is narrowed to ("-1": any).
#pragma once
#include "frame/MasterDialog.h"

class QComboBox;

class TF_Kcdb_Cx : public MasterDialog {
    Q_OBJECT
public:
    explicit TF_Kcdb_Cx(QWidget *parent = nullptr);

    void FormActivate() override;
    void btnOKClick(); // "确定(F5)": ModeFlag "1"

    QComboBox *comCkOut, *comCkIn, *comUser;
};
