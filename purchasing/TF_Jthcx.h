// "进退货查询": the audited purchase receipts and returns of a date range as a document
// list, a goods summary and a goods detail. From it documents are viewed and printed,
// audits cancelled, receipts returned as a whole, and each view printed or exported. The
// warehouse, operator and category of the last advanced search stay for later searches.
#pragma once
#include "frame/MasterDialog.h"
#include "purchasing/PurchaseQuery.h"

class DateRangeBar;
class ListGrid;
class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QToolButton;
class QueryViews;
class TF_Cgth;

class TF_Jthcx : public MasterDialog {
    Q_OBJECT
public:
    explicit TF_Jthcx(QWidget *parent = nullptr);
    ~TF_Jthcx() override;

    void FormActivate() override;
    void btnSearch2Click();
    void btn_ChaKanClick();
    void btn_ChaZhaoClick();
    void btn_UnChkClick();
    void btn_UnChkAllClick();
    void btn_ZdthClick();
    void btn_FukuanClick();
    void btn_LxdyClick();
    void btn_PrinClick();
    void btn_ExportClick();
    // "数据过滤": "" all, "cj", "ct", "qk"; then the search.
    void setKind(const QString &kind);

    // In return mode the chosen receipt fills this open return window and the query closes.
    void setReturnTarget(TF_Cgth *target) { m_returnTarget = target; }

    // The filters kept across windows, under this query's name.
    static QString keptWarehouse();
    static QString keptOperator();
    static QString keptCategory();

    DateRangeBar *dateRange;
    QLineEdit *tchkKey;
    QComboBox *comRq, *comSort;
    QPushButton *btnSearch;
    QToolButton *btnFilter; // "数据过滤"
    QMenu *filterMenu;
    QueryViews *views;
    QLabel *ghsname; // number and supplier of the current document
    QLabel *gname;   // the current goods of the summary
    QPushButton *btn_ChaKan, *btn_Lxdy, *btn_UnChk, *btn_UnChkAll, *btn_Zdth, *btn_Fukuan, *btn_ChaZhao, *btn_Prin,
        *btn_Export, *btn_Exit;
    QMenu *listMenu, *lowerMenu, *exportMenu;
    QAction *payItem; // "单据付款(&Z)" of the list's menu

    purchasing::PurchaseQueryFilter filter() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    // The document number of the current view's row ("" when its grid is empty).
    QString currentNumber() const;
    void viewDocument(const QString &number, bool direct);
    void refreshLowerCaptions();

    QString m_kind;
    bool m_continuous = false;
    TF_Cgth *m_returnTarget = nullptr;
};
