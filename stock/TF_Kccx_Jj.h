// "修改当前库存均价": overwrites a goods' average cost in one warehouse or in all.
#pragma once
#include <QDialog>

class CurrencyEdit;
class QLabel;
class QPushButton;

class TF_Kccx_Jj : public QDialog {
    Q_OBJECT
public:
    explicit TF_Kccx_Jj(QWidget *parent = nullptr);
    // What the caller fills: the goods, the warehouse ("-1" all warehouses) and the current average.
    void setGoods(const QString &goodsSn, const QString &goodsName, const QString &warehouseSn,
                  const QString &warehouseName, double average);

    QLabel *lblSn, *lblName, *lblCk, *lblJj; // "商品编号：", "商品名称：", "仓库名称：", "当前均价："
    CurrencyEdit *edtJj;                     // "新均价："
    QPushButton *btnOK;                      // "确定(F5)"
    QPushButton *btnExit;                    // "退出(Esc)"
public slots:
    void btnOKClick();

private:
    QString m_goodsSn, m_warehouseSn;
};
