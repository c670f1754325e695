// "单品分析": one goods' sales this year, this month and today against all goods and its
// category, with cost, profit and margin; and a line chart of its sold quantity by day or
// by month. The table is computed apart from every scratch row, so a front-desk cart of
// the same operator stays as it is.
#pragma once
#include "frame/MasterDialog.h"

class QChartView;
class QDateEdit;
class QLabel;
class QLineEdit;
class QRadioButton;
class QTabWidget;
class QTableWidget;
class QWidget;

class TF_Spxstj_Fx : public MasterDialog {
    Q_OBJECT
public:
    TF_Spxstj_Fx(const QString &goodsSn, const QString &goodsName, QWidget *parent = nullptr);
    void FormActivate() override;

    QLabel *spmc;
    QTabWidget *pages; // "表格显示", "图表显示"
    QTableWidget *cxGrid1;
    QRadioButton *rbDay, *rbMonth;
    QWidget *panelDay, *panelMonth;
    QDateEdit *date1, *date2;
    QLineEdit *year1, *month1, *year2, *month2;
    QChartView *chart;

    // Reruns the chart of the panel in view.
    void runChart();

private:
    void showDaily();
    void showMonthly();
    QString m_goods;
};
