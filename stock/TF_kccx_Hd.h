// "库存核对": the goods whose warehouse balance differs from the closing quantity of their
// ledger, and from there the recalculation "重新计算结存数据" and the synchronisation "库存同步".
#pragma once
#include <QDialog>

class ListGrid;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class SharedQuery;

class TF_kccx_Hd : public QDialog {
    Q_OBJECT
public:
    explicit TF_kccx_Hd(QWidget *parent = nullptr);
    ~TF_kccx_Hd() override;

    QComboBox *cbCk;       // "当前仓库："
    QLineEdit *edtKey;     // "请输入商品名称或编号或规格颜色或仓库名称："
    QPushButton *btnCx;    // "查询(F2)"
    QPushButton *btnJs;    // "重新计算"
    QPushButton *btnTb;    // "库存同步"
    QPushButton *btnExport; // "导出"
    QPushButton *btnExit;  // "退出"
    ListGrid *cxGrid;
    QLabel *lblCount; // "记录数："

public slots:
    void btnCxClick();
    void btnJsClick();
    void btnTbClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    SharedQuery *m_query = nullptr;
};

// "重新计算结存数据"
class TF_Kccx_Js : public QDialog {
    Q_OBJECT
public:
    explicit TF_Kccx_Js(QWidget *parent = nullptr);
    class QDateEdit *dateKs; // "开始计算日期："
    QComboBox *cbCk;         // "当前仓库："
    QPushButton *btnOK;      // "确定(F5)"
    QPushButton *btnExit;    // "退出(Esc)"
public slots:
    void btnOKClick();
};

// "库存同步": walks the rows of the check's list.
class TF_Kccx_Tb : public QDialog {
    Q_OBJECT
public:
    TF_Kccx_Tb(SharedQuery *listed, QWidget *parent = nullptr);
    QComboBox *cbFs;      // "选择数据同步方式："
    QPushButton *btnOK;   // "确定(F5)"
    QPushButton *btnExit; // "退出(Esc)"
public slots:
    void btnOKClick();

private:
    SharedQuery *m_listed;
};

// Fills a warehouse combo as the stock windows do: "所有仓库" first, or only the operator's
// own warehouses when warehouses are bound to operators.
void FillStockCheckWarehouses(QComboBox *combo);
