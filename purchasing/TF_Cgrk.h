// Goods receipt: the goods of audited purchases arriving in physical stock, line by line
// against the purchase lines. The frame's two tabs key receipts and list the pending ones;
// the third lists audited receipts in three views (where audits are cancelled), the fourth
// the purchases with goods still to come (taken whole, or written off).
#pragma once
#include "frame/DocumentWindow.h"
#include "purchasing/GoodsReceipt.h"

class DateRangeBar;
class ListGrid;
class QueryViews;
class TF_Cgrk_Add;

class TF_Cgrk : public DocumentWindow {
    Q_OBJECT
public:
    explicit TF_Cgrk(QWidget *parent = nullptr);
    ~TF_Cgrk() override;

    void FormActivate() override;
    void btnOKClick();
    // Audits one receipt; "" when audited, else the refusal.
    QString checkDj(const QString &billNo);
    // Fills the report of one receipt: flag "1" the receipt being keyed, else a stored one.
    void setPrinPara(const QString &billNo, const QString &flag, report::Report &rep);

    // Tab 3.
    void btnSearch3Click();
    void btn_UnChkClick();
    void btn_UnChkAllClick();
    void btn_Chakan3Click();
    void btn_Prin3Click();
    // Tab 4.
    void btnSearch4Click();
    void setJhsp();
    void btn_Zdrk4Click();
    void btn_QxckClick();

    // Header controls (established names).
    QComboBox *comCk;
    QDateEdit *dateCg;
    QComboBox *comUser;
    QLineEdit *tnote;
    QLineEdit *trksl;

    // Tab 3: "入库查询".
    DateRangeBar *dateRange3;
    QComboBox *comCk3;
    QLineEdit *tKey, *tKey3;
    QLabel *labKey3, *Label6, *gname;
    QueryViews *views;
    QPushButton *btnSearch3, *btn_Chakan3, *btn_UnChk, *btn_UnChkAll, *btn_Prin3, *btn_Export3, *btn_Exit3;
    // Tab 4: "待入库单据查询".
    DateRangeBar *dateRange4;
    QLineEdit *tKey4;
    ListGrid *cxGrid41View, *cxGrid42View;
    QLabel *ghsname4;
    QPushButton *btnSearch4, *btn_Zdrk4, *btn_Qxck, *btn_Export4, *btn_Exit4;

    QString billDate() const override;
    QString warehouseSn() const override;
    purchasing::ReceiptQueryFilter queryFilter() const;
    TF_Cgrk_Add *picker();

protected:
    bool saveDocument() override;
    void editLine(bool, qint64, const QString &, const QString &) override {} // read-only grids
    QString addByBarcode(const QString &code, bool refuseRepeats) override;
    void updateBottomJe() override;
    void retotal(const QString &number) override;
    QString auditDocument(const QString &number) override;
    GoodsPicker *goodsPicker() override;
    LineEditor *lineEditor() override;
    void fillReport(const QString &number, bool stored, report::Report &rep) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *buildQueryTab();
    QWidget *buildAwaitingTab();
    void refreshLowerCaptions();
    void fillQueryWarehouses();

    bool m_saved = false;
    TF_Cgrk_Add *m_picker = nullptr;
};
