// "高级查询" of the purchase and return query: the frame's search dialog with the supplier
// as partner. The caller reads the controls.
#pragma once
#include "frame/QuerySearch.h"

class TF_Cgth_Zdth_Search : public QuerySearch {
    Q_OBJECT
public:
    explicit TF_Cgth_Zdth_Search(QWidget *parent = nullptr);

    QLineEdit *tghs;     // the supplier text
    QPushButton *btnGhs; // opens the supplier picker

    // The supplier picker, placed under the supplier box, shown modally and freed.
    void btnGhsClick();

protected:
    void pickPartner() override { btnGhsClick(); }
};
