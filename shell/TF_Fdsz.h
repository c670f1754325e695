// "分店名设置": the code and the name of this shop as a branch (jxc_fd), which the branch
// export writes into its workbook.
#pragma once
#include "frame/MasterDialog.h"

class QLineEdit;

class TF_Fdsz : public MasterDialog {
    Q_OBJECT
public:
    explicit TF_Fdsz(QWidget *parent = nullptr);

    QLineEdit *edtSn;   // "分店编号：", at most 8 characters
    QLineEdit *edtName; // "分店名称：", at most 64

public slots:
    void FormActivate() override;
    void btnOKClick(); // "确定(F5)"
};
