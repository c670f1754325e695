// "往来账务(供货商)": the statement of suppliers in three tabs. "供货商所有单据" lists the
// receipts and returns of a supplier (or of all) with what is due, paid and owed, the
// ledger rows of the current one, and prints the statement with the closing balance;
// "供货商供货情况" shows the goods a supplier delivered; "供货商商品销售情况" how the goods
// whose default supplier matches the text sold. The first two tabs filter by the supplier
// picked for their own box, whatever other windows later put into SelSupplierSn.
#pragma once
#include "frame/MasterDialog.h"
#include "purchasing/SupplierStatement.h"

class DateRangeBar;
class ListGrid;
class PartnerPickPanel;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTabWidget;
class QToolButton;
class TF_WlzwGhs_GhsGh;

class TF_WlzwGhs : public MasterDialog {
    Q_OBJECT
public:
    explicit TF_WlzwGhs(QWidget *parent = nullptr);
    ~TF_WlzwGhs() override;

    void FormActivate() override;
    // "供货商所有单据"
    void btnSearch2Click();
    void cxGrid1ViewCellClick();
    // "数据过滤": "" all, "cj" receipts, "ct" returns, "qk" owed, "yh" discounted.
    void setKindFilter(const QString &kind);
    void btn_ChaKanClick();
    void btn_FukuanClick();
    void btn_PrinClick();
    void btn_ExportClick();
    // "供货商供货情况"
    void btnSearch11Click();
    void btn_Search1Click();
    void btn_Prin1Click();
    void btn_Export1Click();
    // "供货商商品销售情况"
    void btnSearch3Click();
    void btn_Search3Click();
    void btn_Prin3Click();
    void btn_Export3Click();
    void cxPageChange(int index);

    // The goods keyword of the last goods filter, kept for the rest of the run.
    static QString goodsKeyword();

    QTabWidget *cxPage;
    PartnerPickPanel *ghsPanel;
    // "供货商所有单据"
    DateRangeBar *dates1;
    QLineEdit *tGhsName, *tKey1;
    QToolButton *btnGhsSele, *btn_GuoLv;
    QComboBox *comSort;
    QMenu *filterMenu, *listMenu;
    QPushButton *btnSearch2, *btn_ChaKan, *btn_Fukuan, *btn_Export, *btn_Prin, *btn_Exit;
    ListGrid *cxGrid1, *cxGrid2;
    QLabel *labLines; // number, supplier and warehouse of the current document
    // "供货商供货情况"
    DateRangeBar *dates2;
    QLineEdit *tghsname1;
    QToolButton *sBtnGhs1;
    QRadioButton *rHzb, *rLsb;
    QComboBox *comSort2;
    QStackedWidget *views2;
    ListGrid *cxGrid21, *cxGrid22;
    QPushButton *btnSearch11, *btn_Search1, *btn_Export1, *btn_Prin1, *btn_Exit1;
    // "供货商商品销售情况"
    DateRangeBar *dates3;
    QLineEdit *tGhsName3;
    QToolButton *btnGhsSele3;
    QRadioButton *rHzb3, *rLsb3;
    QStackedWidget *views3;
    ListGrid *cxGrid31, *cxGrid32;
    QPushButton *btnSearch3, *btn_Search3, *btn_Export3, *btn_Prin3, *btn_Exit3;

protected:
    void resizeEvent(QResizeEvent *event) override;
    // Closing lets the lists go; the next showing reads them again.
    void done(int result) override;

private:
    // The supplier a tab's box stands for: its code and the name it was picked under.
    struct Picked {
        QString sn, name;
    };
    // The code to filter by ("" for an empty box); false, after "请选择供货商！", when the
    // box holds a text that is not the picked supplier's name.
    bool boxSupplier(const QLineEdit *box, const Picked &picked, QString &sn) const;
    purchasing::SuppliedFilter suppliedFilter(const DateRangeBar *dates) const;
    void showPicker(QLineEdit *box, bool clearFilter);
    void supplierPicked(const QString &code, const QString &name);
    void runActiveSearch();
    void openQuery(ListGrid *grid, const QString &sql, const Params &params);
    void goodsFilter(const QLineEdit *box, const DateRangeBar *dates, void (TF_WlzwGhs::*search)());
    void applyRights();

    Picked m_picked1, m_picked2;
    QString m_kind;
    purchasing::StatementFilter m_listed; // the filter of the documents shown
    TF_WlzwGhs_GhsGh *m_goodsDialog = nullptr;
};
