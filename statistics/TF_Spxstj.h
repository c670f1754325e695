// "商品销售统计": the period's sales and returns of the stock ledger as a detail, a summary
// per goods and per category and a chart of the category totals ("商品销售统计表"); purchases
// and sales per supplier with the supplier's rows below ("按供货商统计"); the members' sale
// and return lines of the documents ("会员消费情况"). The single-goods analysis, the filter
// and the supplier query open from it.
#pragma once
#include "frame/StatisticsWindow.h"

class PartnerPickPanel;
class QChartView;
class QCheckBox;
class QLabel;
class QRadioButton;
class QTabWidget;
class QToolButton;

class TF_Spxstj : public StatisticsWindow {
    Q_OBJECT
public:
    explicit TF_Spxstj(QWidget *parent = nullptr);
    ~TF_Spxstj() override;

    enum Page { SalesPage = 0, SupplierPage = 1, MemberPage = 2 };
    enum View { DetailView = 0, SummaryView = 1, CategoryView = 2, ChartView = 3 };

    QTabWidget *pages, *views;
    // sales page (tdate11/tdate12 are the frame's pair; tkey is "商品名称或编号：")
    QLineEdit *tsplb1, *thyname;
    QPushButton *btnFilter, *btnAnalyse;
    ListGrid *cxGrid1, *cxGrid2, *cxGrid3;
    QRadioButton *rbBar, *rbPie;
    QChartView *chart;
    // supplier page
    QLineEdit *tsplb2, *tghs;
    QToolButton *btnGhs;
    QCheckBox *chkAllSuppliers; // "查询全部供货商"
    QPushButton *btnAdvanced, *btnExportDetail;
    PartnerPickPanel *supplierPanel;
    ListGrid *cxGrid21, *cxGrid22;
    QLabel *labSupplier;
    // member page
    QLineEdit *tkh;
    QToolButton *btnHy;
    QComboBox *comZt;
    PartnerPickPanel *memberPanel;
    ListGrid *cxGrid31;
    CategoryPickPanel *RzPanel_GClass;

    void btnSearch1Click() override;
    void btnFilterClick();   // "过滤"
    void btnAnalyseClick();  // "单品分析"
    void btnAdvancedClick(); // "高级查询"
    Page page() const;
    View view() const;

    // The filter dialog's warehouse, document kind and handler stay in force, also after the
    // window is closed and opened again, until the dialog is confirmed again.
    static void forgetFilterDialogValues();

protected:
    ListGrid *gridInView() const override;
    QString printTemplate() const override;
    // "jls" the row count and "hj_<field>" the totals the view's template prints.
    QVector<report::ReportVariable> morePrintVariables() const override;
    void resetFilters() override;
    QString currentNumber() const override;
    void btnChakan2Click() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void searchSales();
    void searchSuppliers();
    void searchSupplierDetail();
    void searchMembers();
    void drawChart();
    void pageChanged(int index);
    void resetSupplierPage();
    void resetMemberPage();
    void applyColumns();
    void analyse(const QString &goodsSn, const QString &goodsName);
    void contextMenu(ListGrid *grid, const QPoint &at);

    Page m_page = SalesPage;
    QDate m_dates[3][2];
    QString m_category1, m_category2; // the category codes of the two pages
    QLineEdit *m_categoryTarget = nullptr;
    QString m_region, m_type;          // the supplier query's values
    QWidget *m_salesBar, *m_supplierBar, *m_memberBar;
};

extern TF_Spxstj *F_Spxstj;
