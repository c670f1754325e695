// "商品调价": the goods in use by category with the price each customer class gets, the
// price adjustment of the selected goods, and the price changes of a period.
#pragma once
#include "frame/MasterDialog.h"

class CategoryTree;
class DateRangeBar;
class ListGrid;
class QAction;
class QGroupBox;
class QLineEdit;
class QMenu;
class QTabWidget;
namespace report {
class Report;
}

class TF_Sptj : public MasterDialog {
    Q_OBJECT
public:
    explicit TF_Sptj(QWidget *parent = nullptr);
    ~TF_Sptj() override;

    ListGrid *goodsGrid() const { return cxGrid; }
    ListGrid *detailGrid() const { return cxGridMx; }
    ListGrid *changeGrid() const { return cxGridCx; }
    QMenu *popup() const { return m_popup; }
    // The change list as printed: the template with its rows and variables.
    bool prepareChangeReport(report::Report &report);

public slots:
    void FormActivate() override;
    void DBTreeViewClick();                  // a category clicked
    void tnameKeyPress(const QString &text); // category search
    void tkeyChange();                       // goods search
    void setGridMx();                        // price detail of the selected goods
    void btnTjClick();                       // "商品调价(F2)", double click
    void btnTjspClick(bool on);              // "只显示特价商品(&Y)"
    void btnJyspClick(bool on);              // "只显示禁用商品(&Z)"
    void btnTjjlClick();                     // "该商品调价记录(&X)"
    void cxPageChange(int index);
    void btnSearch1Click(); // "查询(F2)"
    void btn_PrinClick();   // "打印"
    void btn_ExportClick(); // "导出"

public:
    QTabWidget *cxPage;
    CategoryTree *DBTreeView;
    QLineEdit *tname, *tkey, *tgkey;
    QGroupBox *groupMx;
    DateRangeBar *dateRange;
    QAction *actTjsp, *actJysp;

protected:
    void resizeEvent(QResizeEvent *event) override; // FormResize
    void done(int r) override;                      // FormClose

private:
    void readGoods();
    void filterGoods(const QString &classSn);
    void setToggles(bool special, bool disabled);
    // One toggle of the list's popup: only the goods with the yes/no column set, or all again.
    void showOnly(const QString &flag, bool on);
    void setMoneyColumns();

    ListGrid *cxGrid, *cxGridMx, *cxGridCx;
    QMenu *m_popup;
    QString m_keep = QStringLiteral("0"); // "1": the query tab keeps its search text once
};

extern TF_Sptj *F_Sptj;
