// "当前库存查询": the current stock per goods over one warehouse or all, and the stock of a
// warehouse at the end of a chosen day; it leads on to the ledger detail of one goods.
#pragma once
#include "stock/StockQuery.h"

#include <QDialog>
#include <utility>

class CategoryTree;
class KeyedGrid;
class ListGrid;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class SharedQuery;

class TF_Kccx : public QDialog {
    Q_OBJECT
public:
    explicit TF_Kccx(QWidget *parent = nullptr);
    ~TF_Kccx() override;

    QTabWidget *PageControl1;
    // "库存变动情况"
    QComboBox *cbCk;        // "仓库："
    QPushButton *edtLb;     // "商品类别：" box; a click opens the category panel
    QLineEdit *edtKey;      // "商品编号名称或规格："
    QPushButton *btnCx;     // "查询(F2)"
    QCheckBox *chkZero;     // "不显示库存为零的商品"
    QCheckBox *chkJy;       // "显示禁用商品"
    QPushButton *btnAll;    // "全部"
    QPushButton *btnFind;   // "查找"
    QPushButton *btnMx;     // "查看明细"
    QPushButton *btnHd;     // "库存核对"
    QPushButton *btnJj;     // "修改均价"
    QPushButton *btnPrin;   // "打印"
    QPushButton *btnExport; // "导出"
    QPushButton *btnExit;   // "退出"
    KeyedGrid *cxGrid1; // read page by page; counted and totalled on a worker's connection
    QLabel *lblSum;     // "合计：" and the totals
    // "历史库存查询"
    QDateEdit *dateJz; // "截止时间："
    QComboBox *cbCk2;
    QPushButton *edtLb2;
    QLineEdit *edtKey2; // "商品名称或编号："
    QPushButton *btnCx2;
    QPushButton *btnExport2;
    QPushButton *btnExit2;
    ListGrid *cxGrid2;
    QLabel *lblSum2; // "品种合计:" and "记录数："
    // "商品信息查询"
    CategoryTree *tvSpLb; // "类别信息"
    QLineEdit *edtLbName; // "类别名称："
    QLineEdit *edtSpKey;  // "商品信息查询(F6)："
    QCheckBox *chkSpJy;   // "显示禁用商品"
    KeyedGrid *cxGrid3;   // "商品列表"
    QLabel *lblSum3;      // "商品合计："
    // The category panel shared by both tabs.
    QFrame *pnlLb;
    CategoryTree *tvLb;
    QPushButton *btnLbOK;   // "确定"
    QPushButton *btnLbExit; // "退出"

public slots:
    void FormActivate();
    void btnCxClick();
    void btnAllClick();
    void btnMxClick();
    void btnJjClick();
    void btnPrinClick();
    void btnCx2Click();
    void btnLbOKClick();
    void btnFindClick(); // "查找": the search conditions, then the query
    void openGoods();    // the goods browser of the chosen category
    // The count and totals of the whole list, once the grid has them.
    void showTotals();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void openCategoryPanel(QPushButton *box);
    void setColumnRights();
    void copyField(const QString &field);

    SharedQuery *m_history = nullptr;
    // The conditions of the totals, as the last query had them: those of the list without
    // the operator's warehouses and the conditions of "查找".
    stock::CurrentStockFilter m_totalsFilter;
    bool m_suppress = false;         // the window is setting its own controls
    // The category panel's tree and the browser's, to be read again before they show.
    std::pair<bool, bool> m_treesStale{true, true};
    QString m_category, m_category2; // chosen category codes ("" all)
    QPushButton *m_categoryBox = nullptr;
    QString m_sortField;
    bool m_descending = false;
    // The conditions "查找" confirmed, for the query that follows it (KeyFlag "1").
    QString m_findSupplierText, m_findSupplierSn, m_findComparison;
    double m_findBound = 0;
};
