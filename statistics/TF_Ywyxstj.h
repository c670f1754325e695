// "业务员销售统计": on its first page "业务员销售明细" the audited sales and returns by
// salesperson as documents, goods totals and goods lines, filtered by the dialog "查询"
// (warehouse, kind, customer); on its second page "业务员业绩统计" the commissions, as a
// summary per salesperson and rule or as the lines behind them. A salesperson's name handed
// in KeyFlag preselects the first page's salesperson.
#pragma once
#include "frame/StatisticsWindow.h"
#include "statistics/Commission.h"
#include "statistics/YwySales.h"

class QCheckBox;
class QRadioButton;
class QStackedWidget;
class QTabWidget;

// The customer pick panel of the filter dialog: the active customers, filtered as the
// operator types into the customer box.
class CustomerPickPanel : public QFrame {
    Q_OBJECT
public:
    explicit CustomerPickPanel(QWidget *parent);
    ListGrid *grid;
    QPushButton *btnOk, *btnExit;
    void openList();
    void showFiltered(const QString &typed);

signals:
    void picked(const QString &code, const QString &name);
};

// "查询": the warehouse, the document kind and the customer of the first page.
class TF_Ywyxstj_Cx : public QDialog {
    Q_OBJECT
public:
    explicit TF_Ywyxstj_Cx(QWidget *parent = nullptr);
    QComboBox *comCk, *comType;
    QLineEdit *tkh;
    CustomerPickPanel *RzPanel_Kh;
    QPushButton *btnOk, *btnExit;

    void btnOkClick();

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void done(int r) override;
};

class TF_Ywyxstj : public StatisticsWindow {
    Q_OBJECT
public:
    explicit TF_Ywyxstj(QWidget *parent = nullptr);

    QTabWidget *pages;    // "业务员销售明细", "业务员业绩统计"
    QTabWidget *subPages; // "销售单据表", "销售商品汇总", "销售商品明细"
    QComboBox *comUser;   // the first page's salesperson
    QPushButton *btnQuery; // "查询"
    ListGrid *gridDj, *gridDjmx, *gridHz, *gridHzmx, *gridMx;
    QLabel *lblDjmx, *lblHzmx;

    // The second page.
    DateRangeBar *dateRange2;
    QDateEdit *tdate3, *tdate4;
    QComboBox *comUser1, *comTcfs;
    QRadioButton *rHzb, *rMxb;
    QCheckBox *chkZp; // "赠品不参与提成"
    QPushButton *btnSearch2;
    ListGrid *gridTc, *gridTcmx;

    // The first page's search (F2 from either page, "统计(F2)", the quick periods).
    void btnSearch1Click() override;
    // The commission computation of the second page.
    void btnSearch2Click();
    void btnQueryClick();
    ywysales::Filter listingFilter() const;
    commission::Filter commissionFilter() const;

protected:
    ListGrid *gridInView() const override;
    QString currentNumber() const override;
    void resetFilters() override;
    void btnChakan2Click() override;
    void btn_PrinClick() override;
    void btn_ExportClick() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void showDocumentLines();
    void showGoodsLines();
    void subPageChanged();
    void pageChanged();
    void applyColumns();
    bool onSecondPage() const;

    QLabel *m_keyLabel, *m_userLabel;
    QStackedWidget *m_commissionViews;
    QWidget *m_lowerDj, *m_lowerHz;
};

extern TF_Ywyxstj *F_Ywyxstj;
