// "现金银行": the cash and bank journal. Page "现金银行" lists finance's documents waiting for
// audit (cash out, cash in, transfers) to enter, change, delete, audit and print; page
// "现金银行统计" lists audited rows as a detail with running balances ("明细表") or one row
// per account with its closing balance ("汇总表"), cancels audits of finance's documents
// and re-runs the balances. Each page keeps its own period, account and search text.
#pragma once
#include "frame/StatisticsWindow.h"

class QMenu;
class QRadioButton;
class QStackedWidget;
class QTabBar;

class TF_Xjyh : public StatisticsWindow {
    Q_OBJECT
public:
    explicit TF_Xjyh(QWidget *parent = nullptr);

    QTabBar *PageControl1; // "现金银行", "现金银行统计"
    DateRangeBar *dates1, *dates2;
    QDateEdit *tdate11, *tdate12, *tdate21, *tdate22;
    QComboBox *comYhzh, *comYhzh2;
    QLineEdit *tKey1, *tKey2;
    QRadioButton *rHzb, *rMxb;
    QPushButton *btnQcjz, *btnZz, *btnJk, *btnCk, *btnModi, *btnDel, *btnChk, *btnRecalc;
    ListGrid *gridPending, *gridDetail, *gridSummary;
    QMenu *popPending, *popDetail;
    QAction *actChk, *actUnChk;

    void btnSearch1Click() override;
    // Audits every row of the number and re-runs the balances of their accounts.
    void checkDj(const QString &billNo);
    // Previews the voucher of a journal row.
    void setPrinPara(qint64 rowId);
    bool pendingInView() const;
    bool detailInView() const;
    void showPage(int index);

    void btnQcjzClick();
    void btnZzClick();
    void btnJkClick();
    void btnCkClick();
    void btnModiClick();
    void btnDelClick();
    void btnChkClick();
    void btnRecalcClick();

protected:
    ListGrid *gridInView() const override;
    bool documentsInView() const override { return pendingInView() || detailInView(); }
    void resetFilters() override;
    void btnChakan2Click() override;
    void btn_UnChkClick() override;
    void btn_PrinClick() override;

private:
    void searchPending();
    void searchStatistics();
    void showView(bool detail);
    void afterNewDocument(const QString &billNo);
    void popupMenu(QMenu *menu, QAction *layoutAction, ListGrid *grid, const QString &layout, const QPoint &pos);

    QStackedWidget *m_views;
    QAction *m_layoutPending, *m_layoutDetail;
};

extern TF_Xjyh *F_Xjyh;
