// What the operator list and the role list share: the buttons 增加, 修改, 删除 and 退出.
#pragma once
#include "frame/MasterDialog.h"

class QHBoxLayout;

class AdminList : public MasterDialog {
    Q_OBJECT
public:
    using MasterDialog::MasterDialog;

public slots:
    virtual void btn_AddClick() = 0;
    virtual void btn_ModiClick() = 0;
    virtual void btn_DeleClick() = 0;

protected:
    // The row of the four buttons, with room after them.
    QHBoxLayout *editButtons();
};
