// "库存成本统计": the monthly stock snapshot's quantity and value beside the month's net
// purchases and sales, for one warehouse or all, as a table or a bar chart of the value.
#pragma once
#include "frame/StatisticsWindow.h"
#include "statistics/BusinessReports.h"

class MonthRangeBar;
class QChartView;
class QTabWidget;

class TF_Kccb : public StatisticsWindow {
    Q_OBJECT
public:
    explicit TF_Kccb(QWidget *parent = nullptr);
    MonthRangeBar *months;
    QTabWidget *cxPage;
    ListGrid *cxGrid1;
    QChartView *DBChart_Kccbtj;

    void btnSearch1Click() override;
    statistics::MonthFilter currentFilter() const;

protected:
    ListGrid *gridInView() const override { return cxGrid1; }
    QString printTemplate() const override { return QStringLiteral("kccbtj.fr3"); }
    QString printDataset() const override { return QStringLiteral("frxDBDataset1"); }
    QVector<report::ReportVariable> morePrintVariables() const override;
    bool documentsInView() const override { return false; }
    void resetFilters() override;
};

extern TF_Kccb *F_Kccb;
