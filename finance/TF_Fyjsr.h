// "费用及收入": the register of expense and income entries. Page "费用及收入" lists the
// entries waiting for audit, adds, changes, deletes and audits them; page "费用及收入统计"
// lists the audited ones in detail or per kind and department and takes an audit back.
// Both print their list and the voucher of one entry and export their grid.
#pragma once
#include "frame/MasterDialog.h"

class DateRangeBar;
class ExpenseEntryDialog;
class ListGrid;
class QComboBox;
class QLineEdit;
class QMenu;
class QAction;
class QRadioButton;
class QTabWidget;
class QWidget;
namespace expenses {
struct Side;
struct Filter;
}

class TF_Fyjsr : public MasterDialog {
    Q_OBJECT
public:
    explicit TF_Fyjsr(QWidget *parent = nullptr);
    ~TF_Fyjsr() override;

    QTabWidget *cxPage;
    QWidget *cxTab1, *cxTab2;
    DateRangeBar *dateBar1, *dateBar2; // tdate11/tdate12, tdate21/tdate22 with btnMenu1, btnMenu2
    QComboBox *comFylx, *comDept, *comFylx2, *comDept2;
    QLineEdit *tkey;
    QRadioButton *rHzb, *rMxb;
    ListGrid *cxGrid2, *cxGrid1, *cxGrid3; // waiting, audited detail, audited summary
    QPushButton *btnAddFy, *btnAddSr, *btnModi, *btnDele, *btnCheckAll, *btnView1, *btnExport1, *btnPrin1,
        *btnExit1;
    QPushButton *btnView2, *btnUnCheck, *btnExport2, *btnPrin2, *btnExit2;
    QAction *actCheck, *actUnCheck;

    // Audits one entry; true when it was waiting and is audited now.
    bool checkDj(const QString &billNo);

public slots:
    void FormActivate() override;
    void search1();
    void search2();
    void btnAddFyClick();
    void btnAddSrClick();
    void btnModiClick();
    void btnDeleClick();
    void btnCheckAllClick();
    void checkOneClick();
    void btnUnCheckClick();
    void btnView1Click();
    void btnView2Click();
    void btnPrin1Click();
    void btnPrin2Click();
    void btnExport1Click();
    void btnExport2Click();

protected:
    void done(int r) override;

private:
    void addEntry(const expenses::Side &side);
    void afterDialog(const ExpenseEntryDialog &dialog);
    void printVoucher(qint64 id);
    void printList(const ListGrid &grid, const QString &name, const DateRangeBar &range);
    void searchPageInFront();
    void showChosenGrid();
    expenses::Filter filterOf(const DateRangeBar &range, QComboBox *kind, QComboBox *dept) const;

    QWidget *m_detailPanel, *m_summaryPanel;
    QMenu *m_menu1, *m_menu2;
    bool m_activating = false;
};

extern TF_Fyjsr *F_Fyjsr;
