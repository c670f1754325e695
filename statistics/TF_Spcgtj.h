// "商品采购统计": the period's receipts and purchase returns from the ledger as a detail, totals
// per goods and per class, a class chart, and the price comparison with each goods' cheapest
// supplier first. The search dialog's filters act on one search only.
#pragma once
#include "frame/StatisticsWindow.h"
#include "statistics/PurchaseStatistics.h"

class QChartView;
class QRadioButton;
class QTabWidget;
class TF_Spcgtj_Cx;

class TF_Spcgtj : public StatisticsWindow {
    Q_OBJECT
public:
    explicit TF_Spcgtj(QWidget *parent = nullptr);

    QLineEdit *tsplb; // the class, chosen in the tree panel
    CategoryPickPanel *RzPanel_GClass;
    QPushButton *btnFind; // "高级查找"
    QTabWidget *PageControl1;
    ListGrid *gridMx, *gridHz, *gridFl, *gridBj;
    QChartView *chart;
    QRadioButton *rZhu, *rBing;

    void btnSearch1Click() override;
    statistics::PurchaseFilter currentFilter() const;

public slots:
    void btnFindClick();

protected:
    ListGrid *gridInView() const override;
    QString printTemplate() const override;
    QString printDataset() const override;
    bool documentsInView() const override;
    void resetFilters() override;
    void btn_ExportClick() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void drawChart();
    void applyColumns();
    QString m_classSn;
    statistics::PurchaseFilter m_once; // the search dialog's filters, for the next search only
};

extern TF_Spcgtj *F_Spcgtj;
