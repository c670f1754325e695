// "高级查询" of the document queries: a partner text with the kind's pick dialog beside it, a
// document-date range, a warehouse, an operator and a goods category. "查询(F5)" confirms
// (OptFlag "1"); the chosen category's code is handed back in SeleSn. The caller reads the
// controls after the dialog closed.
#pragma once
#include "frame/MasterDialog.h"

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QWidget;

class QuerySearch : public MasterDialog {
    Q_OBJECT
public:
    // partnerCaption: the caption of the partner box ("供  货  商：", "客户名称：").
    QuerySearch(const QString &partnerCaption, QWidget *parent = nullptr);

    void FormActivate() override;
    void btnOKClick();

    QLineEdit *tpartner;
    QPushButton *btnPartner; // opens the kind's partner pick dialog
    QDateEdit *tdate1, *tdate2;
    QComboBox *comCk, *comAdmin;
    QLineEdit *tsplb;       // the chosen category's name (read-only; a click opens the tree)
    QWidget *categoryPanel; // the category tree with "确定" and "退出"
    QTreeWidget *tvClass;
    QPushButton *btnClassOK, *btnClassExit, *btnOK, *btnCancel;

    // The tree's current category into tsplb and SeleSn; the panel hides.
    void takeCategory();

protected:
    // The kind's partner pick dialog, which writes into tpartner.
    virtual void pickPartner() = 0;
    // Places a pick dialog 80 pixels left of this dialog's client area and 45 below its top.
    void placePicker(QWidget *picker);
    bool eventFilter(QObject *watched, QEvent *event) override;
};
