// "库存商品期初建帐": opening stock of goods per warehouse, with the dialogs for one goods
// (add or change), the batch add and the batch delete.
#pragma once
#include <QDialog>

class CategoryTree;
class CurrencyEdit;
class ListGrid;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTabWidget;
class QTextEdit;
class SharedQuery;

class TF_Qcjz : public QDialog {
    Q_OBJECT
public:
    explicit TF_Qcjz(QWidget *parent = nullptr);
    ~TF_Qcjz() override;

    QComboBox *comCkxx;    // "选择仓库："
    QLineEdit *edtKey;     // "商品相关信息："
    QPushButton *btnCx;    // "商品查询(F4)"
    QPushButton *btnModi;  // "修改数量或成本价(F3)"
    QPushButton *btnExit;  // "退出(Esc)"
    ListGrid *kcGrid;      // "库存商品"
    QMenu *kcMenu;         // its right-click menu
    QTabWidget *tabSp;     // "商品信息清单" / "商品分类表"
    ListGrid *spGrid;      // all goods
    CategoryTree *tree;
    ListGrid *flGrid;      // the goods of the chosen category
    QLineEdit *edtSp;      // "商品编号或名称："
    QPushButton *btnAdd;   // "增加到仓库(F2)"
    QPushButton *btnPl;    // "批量建账"

    QString warehouseSn() const;

public slots:
    void btnAddClick();
    void btnModiClick();
    void btnPlClick();
    void btnDeleClick(); // "删除所选商品(&Y)"
    void btnCxClick();
    void comCkxxChange();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void openLists();
    ListGrid *lowerGrid() const;
    void filterLower();

    SharedQuery *m_entries;
    SharedQuery *m_goods;
    bool m_loading = false;
};

// One goods: "1" adds it to the warehouse, "2" changes its entry.
class TF_Qcjz_Add : public QDialog {
    Q_OBJECT
public:
    TF_Qcjz_Add(const QString &btnFlag, QWidget *parent = nullptr);
    void setGoods(const QString &goodsSn, const QString &name, const QString &unit, const QString &warehouseSn,
                  const QString &warehouseName, const QString &qty, double cost);
    QLineEdit *edtSl;     // "期初数量："
    CurrencyEdit *edtCbj; // "成本价："
    QPushButton *btnOK;   // "确定(F5)"
    QPushButton *btnExit; // "取消(Esc)"
public slots:
    void saveValue();

private:
    QString m_flag, m_goodsSn, m_warehouseSn, m_warehouseName;
    QLabel *lblSn, *lblName, *lblDw, *lblCk;
};

// "批量建账"
class TF_Qcjz_Pl : public QDialog {
    Q_OBJECT
public:
    TF_Qcjz_Pl(const QString &goodsSn, const QString &warehouseSn, const QString &warehouseName,
               QWidget *parent = nullptr);
    QComboBox *cbFw;      // "建账范围："
    QLineEdit *edtSl;     // "期初数量："
    QPushButton *btnOK;   // "确定(F5)"
    QPushButton *btnExit; // "取消(Esc)"
    int added() const { return m_added; }
public slots:
    void btnOKClick();

private:
    QString m_categorySn, m_warehouseSn, m_warehouseName;
    int m_added = 0;
};

// "批量删除期初建账商品"
class TF_Qcjz_Dele : public QDialog {
    Q_OBJECT
public:
    TF_Qcjz_Dele(const QStringList &goodsSns, const QString &warehouseSn, QWidget *parent = nullptr);
    QTextEdit *memResult; // "删除结果提示"
    QPushButton *btnOK;   // "确认删除(F5)"
    QPushButton *btnExit; // "退出(Esc)"
    int deleted() const { return m_deleted; }
public slots:
    void btnOKClick();

private:
    QStringList m_goods;
    QString m_warehouseSn;
    int m_deleted = 0;
};
