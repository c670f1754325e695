// "销售退货查询": the audited sales slips and customer returns of a date range as a document
// list, a goods summary, a line detail and a daily chart. From it documents are viewed and
// printed, audits cancelled, sales returned as a whole into the return window, and each view
// printed or exported. The warehouse, operator and category of the last advanced search stay
// for later searches.
#pragma once
#include "frame/ChartBuilder.h"
#include "frame/DocumentQueryWindow.h"
#include "sales/SalesQuery.h"

class ListGrid;
class QChartView;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class TF_Xsdjcx : public DocumentQueryWindow {
    Q_OBJECT
public:
    explicit TF_Xsdjcx(QWidget *parent = nullptr);
    ~TF_Xsdjcx() override;

    void FormActivate() override;
    void btn_ChaZhaoClick();
    void btn_ZdthClick();
    void btn_PrinClick();
    void btn_ExportClick();
    // "销售收款", "单据收款(&Z)": the settlement dialog on the current document when it still owes.
    void btn_SkClick();
    // Draws the daily chart of the days shown (all goods, or the goods chosen).
    void drawChart();

    QLabel *khname; // "单据详细信息：" with the number and member of the current document
    QPushButton *btn_ChaKan, *btn_Lxdy, *btn_Zdth, *btn_Sk, *btn_ChaZhao, *btn_Prin, *btn_Export, *btn_Exit;

    // The daily chart: "统计商品：", "显示内容：", line or bars, the chart and the goods list.
    QLineEdit *tgoods;
    QPushButton *btnGoods;
    QComboBox *comContent;
    QRadioButton *rbLine, *rbBar;
    QChartView *chartView;
    QWidget *goodsPanel;
    ListGrid *goodsGrid;
    // The figures drawn last.
    const QVector<sales::DaySales> &chartDays() const { return m_days; }
    // The builder of the chart as the options stand.
    ChartBuilder chartBuilder() const;

    sales::SalesQueryFilter filter() const;

protected:
    QList<const DocumentKind *> listedKinds() const override;
    void refreshCaptions() override;

private:
    void buildChartPage();
    void showGoodsList();
    void takeChartGoods();

    QString m_chartGoods; // the goods of the chart, "" for all
    QVector<sales::DaySales> m_days;
};
