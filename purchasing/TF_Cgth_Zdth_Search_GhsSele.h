// The supplier picker of the purchase query's "高级查询": the enabled suppliers of the shared
// supplier list, filtered as the operator types; "确定(F5)", F5 or a double click writes the
// chosen supplier's name into the search dialog's supplier box.
#pragma once
#include "frame/MasterDialog.h"

class ListGrid;
class QLineEdit;
class QPushButton;

class TF_Cgth_Zdth_Search_GhsSele : public MasterDialog {
    Q_OBJECT
public:
    // target: the search dialog's supplier box, the only thing the picker writes.
    explicit TF_Cgth_Zdth_Search_GhsSele(QLineEdit *target, QWidget *parent = nullptr);

    void FormActivate() override;
    void btnOKClick();

    QLineEdit *tKey;
    ListGrid *grid;
    QPushButton *btnOK, *btnCancel;

private:
    void filter();
    QLineEdit *m_target;
};
