// "高级查询" of the purchase and return query: a supplier text, a document-date range, a
// warehouse, an operator and a goods category. "查询(F5)" confirms (OptFlag "1"); the
// chosen category's code is handed back in SeleSn. The caller reads the controls.
#pragma once
#include "frame/MasterDialog.h"

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QWidget;

class TF_Cgth_Zdth_Search : public MasterDialog {
    Q_OBJECT
public:
    explicit TF_Cgth_Zdth_Search(QWidget *parent = nullptr);

    void FormActivate() override;
    void btnOKClick();

    QLineEdit *tghs;
    QPushButton *btnGhs; // opens the supplier picker
    QDateEdit *tdate1, *tdate2;
    QComboBox *comCk, *comAdmin;
    QLineEdit *tsplb;        // the chosen category's name (read-only; a click opens the tree)
    QWidget *categoryPanel;  // the category tree with "确定" and "退出"
    QTreeWidget *tvClass;
    QPushButton *btnClassOK, *btnClassExit, *btnOK, *btnCancel;

    // The tree's current category into tsplb and SeleSn; the panel hides.
    void takeCategory();
    // The supplier picker, placed under the supplier box, shown modally and freed.
    void btnGhsClick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
