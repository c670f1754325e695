// "库存报警查询": goods below their minimum stock over all warehouses or in one, with the
// purchases and sales of the focused goods, and the change of a goods' minimum.
#pragma once
#include <QDialog>

class DateRangeBar;
class ListGrid;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class SharedQuery;

class TF_Kcbj : public QDialog {
    Q_OBJECT
public:
    explicit TF_Kcbj(QWidget *parent = nullptr);
    ~TF_Kcbj() override;

    QLineEdit *edtKey;     // "输入商品相关信息进行查询："
    QComboBox *cbCk;       // "当前仓库："
    QPushButton *btnCx;    // "查询(F2)"
    ListGrid *cxGrid;      // the alarm list
    QLabel *lblName;       // "进货销售明细：" and the goods name
    DateRangeBar *tdate;   // "查询日期："
    QPushButton *btnMx;    // "查询"
    ListGrid *mxGrid;      // the movements
    QPushButton *btnPrint; // "打印"
    QPushButton *btnExport; // "导出"
    QPushButton *btnModi;  // "修改数量"
    QPushButton *btnExit;  // "退出"

public slots:
    void btnCxClick();
    void btnMxClick();
    void btnModiClick();
    void btnPrintClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    QString warehouseSn() const;
    SharedQuery *m_alarm;
    SharedQuery *m_moves;
    bool m_loading = false;
};

// "修改商品库存下限"
class TF_Kcbj_Modi : public QDialog {
    Q_OBJECT
public:
    TF_Kcbj_Modi(const QString &goodsSn, QWidget *parent = nullptr);
    QLineEdit *edtXx;     // "新库存下限："
    QPushButton *btnOK;   // "确定(F5)"
    QPushButton *btnExit; // "退出(Esc)"
public slots:
    void btnOKClick();

private:
    QString m_goodsSn;
};
