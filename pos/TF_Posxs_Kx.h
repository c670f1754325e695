// "客显设置": records which serial port the customer display uses, and sends test amounts
// to the display.
#pragma once
#include "frame/MasterDialog.h"

class QComboBox;
class QLineEdit;

class TF_Posxs_Kx : public MasterDialog {
    Q_OBJECT
public:
    explicit TF_Posxs_Kx(QWidget *parent = nullptr);

public slots:
    void FormActivate() override;
    void btnOKClick();

public:
    QComboBox *comDk;
    QLineEdit *tdj, *tzj, *tsk, *tzl; // 单价, 总计, 收款, 找零
};
