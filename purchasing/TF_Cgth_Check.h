// "单据审核确认": the audit of one pending return, where the refund, the remark and the
// account can still change before it is posted.
#pragma once
#include "database/Database.h"
#include "frame/MasterDialog.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class TF_Cgth_Check : public MasterDialog {
    Q_OBJECT
public:
    // `pending` is the return's row of the pending list (with its partner's, warehouse's and
    // handler's names).
    explicit TF_Cgth_Check(const Row &pending, QWidget *parent = nullptr);

    void FormActivate() override;
    void saveCheckedValueTab2(); // "审核通过(F5)"

    QLabel *gl_djh, *sh_rq, *u_name, *sh_yfje, *ghs_name, *ck_name, *a_name;
    QLineEdit *tsfje, *tnote;
    QComboBox *comYhzh;
    QPushButton *btnOK, *btnCancel;

private:
    Row m_row;
    QLabel *labYfje, *labSfje, *labYuan, *labYhzh;
};
