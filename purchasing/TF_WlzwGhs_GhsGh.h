// "供货商供货情况高级查询": the goods keyword of the supplier statement's goods tabs.
#pragma once
#include "frame/MasterDialog.h"

class QLabel;
class QLineEdit;

class TF_WlzwGhs_GhsGh : public MasterDialog {
    Q_OBJECT
public:
    explicit TF_WlzwGhs_GhsGh(QWidget *parent = nullptr);

    void FormActivate() override;
    void btnOKClick();     // ModeFlag "1", then closes
    void btnCancelClick(); // closes

    QLabel *LCxsj;    // the period
    QLabel *LGhsName; // the supplier
    QLineEdit *tkey;  // "商品信息："
};
