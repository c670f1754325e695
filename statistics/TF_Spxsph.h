// "商品销售排行": goods ranked by net sold quantity (also within a category branch), one goods
// ranked by customer type, region or name, the customers of matching goods, and the slow
// movers by turnover ratio, with bar and pie charts.
#pragma once
#include "frame/StatisticsWindow.h"
#include "statistics/SalesRanking.h"

class GoodsPickPanel;
class QChartView;
class QLabel;
class QRadioButton;
class QTabWidget;
class QTreeWidget;

class TF_Spxsph : public StatisticsWindow {
    Q_OBJECT
public:
    explicit TF_Spxsph(QWidget *parent = nullptr);

    QTabWidget *PageControl1;
    QPushButton *btnGoods; // opens the goods pick panel
    GoodsPickPanel *RzPanel_Goods;
    // page 1
    QTabWidget *view1; // "表格显示", "图表显示"
    ListGrid *cxGrid1;
    QChartView *chart1;
    QComboBox *comShow1; // 销售金额, 销售数量, 销售毛利
    QRadioButton *rZhu, *rBing;
    // page 2
    QTreeWidget *DBTreeView;
    ListGrid *cxGrid2;
    // page 3
    QLabel *gSn, *gName, *dwName, *ggName;
    QTabWidget *view3;
    ListGrid *cxGrid31, *cxGrid32, *cxGrid33;
    // page 4
    QTabWidget *view4;
    ListGrid *cxGrid4;
    QChartView *chart4;
    QComboBox *comShow4;
    // page 5
    ListGrid *cxGrid5;

    void btnSearch1Click() override;
    statistics::RankingFilter currentFilter() const;

protected:
    ListGrid *gridInView() const override;
    QString printTemplate() const override;
    QString printDataset() const override;
    QVector<report::ReportVariable> morePrintVariables() const override;
    bool documentsInView() const override { return false; }
    void resetFilters() override;

private:
    void enterPage(int page);
    void takeGoods(const Row &goods);
    void drawChart1();
    void drawChart4();
    void applyColumns();
    bool m_entering = false;
};

extern TF_Spxsph *F_Spxsph;
