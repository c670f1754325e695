// " 会员退货": the front-desk return of the member handed over in EditFlag, and its goods
// picker "前台销售退货(增加商品)". The window is the checkout's cart window with its own picker,
// points label and tender choice; "确定(F5)" writes and posts the audited return in one
// transaction and prints its receipt.
#pragma once
#include "frontdesk/TF_Qtxs_Add.h"
#include "frontdesk/TF_Qtxs_Add2.h"

class QRadioButton;

class TF_Qtxs_Th_Add : public TF_Qtxs_Add2 {
    Q_OBJECT
public:
    explicit TF_Qtxs_Th_Add(QWidget *parent = nullptr);
};

class TF_Qtxs_Th : public TF_Qtxs_Add {
    Q_OBJECT
public:
    explicit TF_Qtxs_Th(QWidget *parent = nullptr);
    QRadioButton *rXj;  // "现金结账"
    QRadioButton *rCzk; // "储值卡结账"

public slots:
    void FormActivate() override;
    bool btnOkClick() override;
    void updateJe() { updateTotal(); }

protected:
    void openPicker() override;
    void updatePointsPreview() override;
};
