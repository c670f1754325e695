// Goods issue: the goods of audited sales leaving physical stock, line by line against the
// sale lines. The frame's two tabs key issues and list the pending ones; the third lists
// audited issues in three views (where audits are cancelled), the fourth the sales with
// goods still to hand out (taken whole, or closed).
#pragma once
#include "frame/DocumentWindow.h"
#include "sales/GoodsIssue.h"

class DateRangeBar;
class ListGrid;
class QueryViews;
class TF_Spck_Add;

class TF_Spck : public DocumentWindow {
    Q_OBJECT
public:
    explicit TF_Spck(QWidget *parent = nullptr);
    ~TF_Spck() override;

    void FormActivate() override;
    void btnOKClick();
    QString checkDj(const QString &billNo);
    void setPrinPara(const QString &billNo, const QString &flag, report::Report &rep);

    // Tab 3.
    void btnSearch3Click();
    void btn_UnChkClick();
    void btn_UnChkAllClick();
    void btn_Chakan3Click();
    void btn_Prin3Click();
    // Tab 4.
    void btnSearch4Click();
    void setXssp();
    void btn_Zdck4Click();
    void btn_QxckClick();

    QComboBox *comCk;
    QDateEdit *dateCg;
    QComboBox *comUser;
    QLineEdit *tnote;
    QLineEdit *tcksl;

    // Tab 3: "出库查询".
    DateRangeBar *dateRange3;
    QComboBox *comCk3;
    QLineEdit *tKey, *tKey3;
    QLabel *labKey3, *Label6, *gname;
    QueryViews *views;
    QPushButton *btnSearch3, *btn_Chakan3, *btn_UnChk, *btn_UnChkAll, *btn_Prin3, *btn_Export3, *btn_Exit3;
    // Tab 4: "待出库单据查询".
    DateRangeBar *dateRange4;
    QLineEdit *tKey4;
    ListGrid *cxGrid41View, *cxGrid42View;
    QLabel *khname4;
    QPushButton *btnSearch4, *btn_Zdck4, *btn_Qxck, *btn_Export4, *btn_Exit4;

    QString billDate() const override;
    QString warehouseSn() const override;
    sales::IssueQueryFilter queryFilter() const;
    TF_Spck_Add *picker();

protected:
    bool saveDocument() override;
    void editLine(bool, qint64, const QString &, const QString &) override {}
    QString addByBarcode(const QString &code, bool refuseRepeats) override;
    void updateBottomJe() override;
    void retotal(const QString &number) override;
    QString auditDocument(const QString &number) override;
    GoodsPicker *goodsPicker() override;
    LineEditor *lineEditor() override;
    void fillReport(const QString &number, bool stored, report::Report &rep) override;

private:
    QWidget *buildQueryTab();
    QWidget *buildAwaitingTab();
    void refreshLowerCaptions();
    void fillQueryWarehouses();

    bool m_saved = false;
    TF_Spck_Add *m_picker = nullptr;
};
