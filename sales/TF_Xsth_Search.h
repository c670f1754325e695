// "高级查询" of the sales query: the frame's search dialog with the customer as partner,
// picked in the customer pick dialog.
#pragma once
#include "frame/PartnerSearchPick.h"
#include "frame/QuerySearch.h"

class TF_Xsth_Search : public QuerySearch {
    Q_OBJECT
public:
    explicit TF_Xsth_Search(QWidget *parent = nullptr);

    QLineEdit *tkh; // the customer text

protected:
    void pickPartner() override;
};

// The customer pick dialog of the sales query's advanced search: the active customers in id
// order with a row count; "修改(F9)" opens the customer edit dialog once it is there.
class TF_Xsth_Search_KhSele : public PartnerSearchPick {
    Q_OBJECT
public:
    explicit TF_Xsth_Search_KhSele(QLineEdit *target, QWidget *parent = nullptr);

    QPushButton *btnModi; // "修改(F9)"
    void btnModiClick();

protected:
    void openList() override;
};
