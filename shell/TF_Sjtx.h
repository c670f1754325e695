// "今日事件提醒": today's goods reminders, the goods below their minimum stock and the
// customers who owe money, each on its tab, with the counts of the opening in the footer.
#pragma once
#include "frame/MasterDialog.h"

class DateRangeBar;
class ListGrid;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTabWidget;
class SharedQuery;

class TF_Sjtx : public MasterDialog {
    Q_OBJECT
public:
    explicit TF_Sjtx(QWidget *parent = nullptr);
    ~TF_Sjtx() override;

    QTabWidget *cxPage;
    QWidget *cxTab2, *cxTab3, *cxTab1; // events, stock alarm, customers

    // "商品事件提醒"
    DateRangeBar *tdate2; // "提醒时间：" tdate21 … "至" tdate22
    QLineEdit *tname2;
    QPushButton *btnSearch2, *btn_Add, *btnModi2, *btn_Dele, *btn_Export2, *btn_Prin1, *btn_Exit2;
    ListGrid *cxGrid2;
    QMenu *popEvents;

    // "商品库存量报警"
    QLineEdit *tkey;
    QComboBox *comCk;
    QPushButton *btnSearch3, *btn_Export3, *btn_Prin3, *btn_Exit3;
    ListGrid *cxGrid3;
    QMenu *popStock;

    // "我方收款提醒"
    QLineEdit *tKhName;
    QPushButton *btnSearch1, *btn_Export1, *btn_Exit1;
    ListGrid *cxGrid1;

    QLabel *sptx, *kctx, *qktx;
    QCheckBox *chkTc; // "程序启动时不再弹出本窗口"

public slots:
    void FormActivate() override;
    void btnSearch2Click();
    void btnSearch3Click();
    void btnSearch1Click();
    void btn_AddClick();
    void btnModi2Click();
    void btn_DeleClick();
    void btn_Prin1Click();
    void btn_Prin3Click();
    void btnExportClick(); // the list of the shown tab
    void cxPageChange();

protected:
    void done(int result) override;

private:
    void fillWarehouses();
    // F2: the search of the shown tab.
    void searchShownTab();
    ListGrid *shownGrid() const;

    SharedQuery *m_events, *m_stock, *m_debts;
    bool m_quiet = false; // filling the warehouse list or opening: no search on changes
};

// "Sjtx" in the window registry (its right is the main window's "事件提醒" button's).
void registerReminderWindow();
