// "财务报表管理": the partner balances with one partner's account lines ("应收应付表"), the
// operating statement with the lines behind each figure ("经营情况表"), the balance sheet at
// a date ("资产负债表") and the finance charts ("财务图表": the income and expense pies and the
// monthly profit and expense charts as bars or lines).
#pragma once
#include "finance/FinancialStatements.h"
#include "frame/StatisticsWindow.h"

class QChartView;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class QTreeWidget;

class TF_Cwbb : public StatisticsWindow {
    Q_OBJECT
public:
    explicit TF_Cwbb(QWidget *parent = nullptr);

    QTabWidget *cxPage;
    // "应收应付表" (the frame's tkey is its partner key)
    QPushButton *btnSearch1b, *btnCx, *btnDy;
    QLabel *ysyfmx;
    DateRangeBar *range1;
    QDateEdit *tdate11, *tdate12;
    QComboBox *comGl;
    ListGrid *cxGrid11, *cxGrid12;
    QWidget *bottom1;
    // "经营情况表"
    DateRangeBar *range2;
    QDateEdit *tdate21, *tdate22;
    QPushButton *btnSearch2;
    ListGrid *cxGrid21, *cxGrid22;
    QWidget *bottom2;
    // "资产负债表"
    QLabel *zcfzr;
    QDateEdit *tdate31;
    QPushButton *btnSearch3;
    ListGrid *cxGrid2;
    // "财务图表"
    QTreeWidget *xmTreeView;
    QWidget *RzPanel_Tjh, *RzPanel_Tjt;
    QSpinBox *nian11, *yue11, *nian12, *yue12, *nian1, *yue1, *nian2, *yue2;
    QPushButton *btnSearch41, *btnSearch4;
    QRadioButton *rZxt, *rQxt;
    QChartView *DBChart_Tjh, *DBChart1;

    // F2: the statement or the balance sheet of the page in front.
    void btnSearch1Click() override;
    void partnerSearch();
    void partnerDetail();
    void drawStatement();
    void statementDetail();
    void drawBalanceSheet();
    // The pie of the chosen tree item ("收入类饼图" while none is chosen).
    void drawPie();
    // The monthly chart of the chosen tree item, read afresh; nothing for another item.
    void drawMonthly();
    // The chart of the chosen item's text from the points already read.
    void showMonthly();
    int chosenChart() const { return m_chart; }

protected:
    ListGrid *gridInView() const override;
    bool documentsInView() const override { return false; }
    void resetFilters() override;
    void btn_PrinClick() override;
    void hideEvent(QHideEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void pageChanged(int page);
    void treeClicked(int item);
    void btnDyClick();
    finance::Period period(const QDateEdit *from, const QDateEdit *to) const;
    bool run(const std::function<void()> &work);
    int m_chart = -1; // the chosen tree item, -1 for none
};

extern TF_Cwbb *F_Cwbb;
