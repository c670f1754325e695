// "营业分析": the period's purchases, sales, transfers, losses and overflows, the stock, the
// partner accounts and the sales profit on one page whose section titles open the detailed
// windows; purchases and sales per day, and stock, purchases and sales per month, as tables
// or bar charts.
#pragma once
#include "frame/StatisticsWindow.h"

#include <QMap>

class MonthRangeBar;
class QChartView;
class QLabel;
class QRadioButton;
class QTabWidget;

class TF_Yyfx : public StatisticsWindow {
    Q_OBJECT
public:
    explicit TF_Yyfx(QWidget *parent = nullptr);
    QTabWidget *PageControl1;
    QPushButton *btnToday; // "今日统计(F3)"
    QMap<QString, QLabel *> labels; // the summary's values by name (cgds … xsmll), date3, week
    QMap<QString, QPushButton *> links; // the section titles by caption
    MonthRangeBar *months;
    ListGrid *cxGrid1, *cxGrid2;
    QChartView *chart1, *chart2;
    QRadioButton *rTable1, *rChart1, *rTable2, *rChart2;
    QComboBox *comShow1, *comShow2;

    void btnSearch1Click() override;
    void btnTodayClick();
    // Opens the window of a section title after its main-window right; false when refused.
    bool openLink(const QString &caption);

protected:
    ListGrid *gridInView() const override;
    QString printTemplate() const override;
    QString printDataset() const override { return QStringLiteral("frxDBDataset1"); }
    QVector<report::ReportVariable> morePrintVariables() const override;
    bool documentsInView() const override { return false; }
    void resetFilters() override;
    void btn_PrinClick() override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void enterPage(int page);
    void drawChart();
    void showView();
};

extern TF_Yyfx *F_Yyfx;
