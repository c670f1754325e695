// "POS 销售排行": the counter sales and returns the point of sale marks in the ledger, ranked
// by goods, by cashier and by goods category, each page with its own period, as a table or
// as a bar or pie chart.
#pragma once
#include "frame/StatisticsWindow.h"
#include "statistics/PosReports.h"

class ListGrid;
class QChartView;
class QRadioButton;
class QTabWidget;

class TF_Posxs_Ph : public StatisticsWindow {
    Q_OBJECT
public:
    explicit TF_Posxs_Ph(QWidget *parent = nullptr);

    // One ranking: its period, its table and chart views and the chart's choices.
    struct Page {
        posreports::Ranking by;
        QString labelField; // the chart's labels
        QWidget *widget = nullptr;
        DateRangeBar *dates = nullptr;
        QTabWidget *views = nullptr; // "表格显示", "图形显示"
        ListGrid *grid = nullptr;
        QChartView *chart = nullptr;
        QRadioButton *rBar = nullptr, *rPie = nullptr;
        QComboBox *comContent = nullptr; // "总销售额", "销售数量", "销售毛利", "销售毛利率"
    };
    QTabWidget *pages;
    Page goods, cashiers, categories;
    QLineEdit *tKey;  // the goods page's text (the frame's goods text)
    QComboBox *comAdmin;
    QLineEdit *tsplb; // the category, chosen in the tree panel
    CategoryPickPanel *RzPanel_GClass;

    void btnSearch1Click() override;
    Page &pageInView();
    const Page &pageInView() const;
    // Draws the chart of the page from its ranking (nothing while there is no row).
    void drawChart(Page &p);

protected:
    ListGrid *gridInView() const override;
    QString printTemplate() const override;
    QString printDataset() const override { return QStringLiteral("frxDBDataset1"); }
    bool documentsInView() const override { return false; }
    void resetFilters() override;
    void btn_PrinClick() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildPage(Page &p, const QString &caption, QWidget *filters);
    void search(Page &p);
    void resetPage(Page &p);
    void applyColumns();
    QString m_categorySn;
};

extern TF_Posxs_Ph *F_Posxs_Ph;
