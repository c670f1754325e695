// "添加商品(商品销售)": the goods picker of the front-desk checkout. Goods of the warehouse
// (FormFlag) in two lists, all goods and the goods of a category; the chosen lines are the
// operator's unconfirmed cart rows, which confirming gives to the member (EditFlag).
#pragma once
#include "frame/MasterDialog.h"

class GoodsList;
class ListGrid;
class QCheckBox;
class QLineEdit;
class QTabWidget;
class QTreeWidget;

class TF_Qtxs_Add2 : public MasterDialog {
    Q_OBJECT
public:
    explicit TF_Qtxs_Add2(QWidget *parent = nullptr);
    GoodsList *allGoods() const { return m_list1; }
    GoodsList *categoryGoods() const { return m_list2; }
    ListGrid *chosen() const { return m_chosen; }

public slots:
    void FormActivate() override;
    void btnSeleClick(); // "加入所选商品"
    void AutoSelect();   // quick add of one unit
    void btnModiClick(); // "修改(F9)"
    void btnDeleClick(); // "删除(Del)"
    void btnOKClick();   // "确定(F5)"
    void fillLists();
    void tkeyChange();
    void tkeyEnter(); // Enter in the search box

protected:
    // The return picker: goods the member bought at the front desk, whatever their stock.
    bool m_returnPicker = false;

public:
    QLineEdit *tkey;
    QTabWidget *cxPage;
    QTreeWidget *tree;
    QCheckBox *chkKh;

protected:
    void done(int r) override;

private:
    GoodsList *activeList() const;
    GoodsList *m_list1;
    GoodsList *m_list2;
    // Each list's sorted column (none: the list's own order).
    struct Sort {
        QString field;
        bool descending = false;
    };
    Sort m_sorts[2];
    ListGrid *m_chosen;
    bool m_closing = false;
};
