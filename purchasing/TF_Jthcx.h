// "进退货查询": the audited purchase receipts and returns of a date range as a document
// list, a goods summary and a goods detail. From it documents are viewed and printed,
// audits cancelled, receipts returned as a whole, and each view printed or exported. The
// warehouse, operator and category of the last advanced search stay for later searches.
#pragma once
#include "frame/DocumentQueryWindow.h"
#include "purchasing/PurchaseQuery.h"

class QAction;
class QLabel;
class QMenu;
class QPushButton;

class TF_Jthcx : public DocumentQueryWindow {
    Q_OBJECT
public:
    explicit TF_Jthcx(QWidget *parent = nullptr);

    void FormActivate() override;
    void btn_ChaZhaoClick();
    void btn_ZdthClick();
    void btn_FukuanClick();
    void btn_PrinClick();
    void btn_ExportClick();

    QLabel *ghsname; // number and supplier of the current document
    QLabel *gname;   // the current goods of the summary
    QPushButton *btn_ChaKan, *btn_Lxdy, *btn_Zdth, *btn_Fukuan, *btn_ChaZhao, *btn_Prin, *btn_Export, *btn_Exit;
    QMenu *lowerMenu;
    QAction *payItem; // "单据付款(&Z)" of the list's menu

    purchasing::PurchaseQueryFilter filter() const;

protected:
    QList<const DocumentKind *> listedKinds() const override;
    void refreshCaptions() override;
    void resizeEvent(QResizeEvent *event) override;
};
