// The goods picker of purchase receipts: goods are picked into the operator's scratch
// rows and copied to the document on confirmation.
#pragma once
#include "frame/MasterDialog.h"

#include <QStringList>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTreeWidget;
class DocumentGrid;
class ListGrid;

class TF_Cgjh_Add : public MasterDialog {
    Q_OBJECT
public:
    explicit TF_Cgjh_Add(QWidget *parent = nullptr);
    ~TF_Cgjh_Add() override;

    void FormActivate() override;
    void cxPageChange();
    void hcjSx();
    void btnSeleClick();
    void AddGoods();
    void AutoSelect();
    void btnModiClick();
    void btnDelClick();
    void btnDelAllClick();
    void btnAddClick();
    void btnOKClick();
    void setChange(qint64 rowId, const QString &key, const QString &text);

    QLineEdit *tkey;
    QLabel *Label5;
    QLineEdit *tsl;
    QCheckBox *chkCk, *chkGhs;
    QPushButton *btnAdd, *btnSele, *btnModi, *btnDel, *btnOK, *btnCancel;
    QTabWidget *cxTabs;
    ListGrid *goodsList;  // "商品清单" over Q_GoodsJh
    QTreeWidget *DBTreeView;
    ListGrid *goodsList2; // "商品列表" over Q_Goods2
    DocumentGrid *cxGrid1View; // picked rows over Q_Tempspxf

    QString PickWarehouseSn;
    QString PickSupplierSn;
    QString RepeatAnswer;
    QString SearchEnterMark;
    QString ListShape;

    // The document the rows go to (the entry tab's number or the pending document's).
    QString documentNumber() const;
    // Goods codes of the selected rows of the active list, in selection order.
    QStringList selectedGoods() const;
    ListGrid *activeList() const;

protected:
    void done(int r) override;

private:
    void openSelection();
    bool m_confirmed = false;
};

extern TF_Cgjh_Add *F_Cgjh_Add;
