// The tabs "积分设置", "赠品设置" and "赠品查询" of the member-card settings window.
#pragma once
#include <QWidget>

class ListGrid;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;

// Points rules and the special-points goods.
class PointsTab : public QWidget {
    Q_OBJECT
public:
    explicit PointsTab(QWidget *parent = nullptr);
    ListGrid *allGoods() const { return m_all; }
    ListGrid *specialGoods() const { return m_special; }

public slots:
    void load();         // the rules and both lists, each time the tab is shown
    void btnSaveClick(); // "保存"
    void btnAddClick();  // "添加"
    void btnModiClick(); // "修改"
    void btnDeleClick(); // "删除"
    void filterGoods();

public:
    QComboBox *comJfgz, *comSr, *comHyr, *comMy1, *comMy2, *comDh, *comLb;
    QLineEdit *tmfje, *tjsrjl, *tjsrjf, *tdbjf, *tsrts, *tsrbs, *thyrzk, *tkey;
    QDateEdit *dateDb1, *dateDb2, *dateHyr1, *dateHyr2;
    QCheckBox *chkYelj;

private:
    void reloadLists();
    ListGrid *m_all;
    ListGrid *m_special;
};

// Gift goods.
class GiftTab : public QWidget {
    Q_OBJECT
public:
    explicit GiftTab(QWidget *parent = nullptr);
    ListGrid *allGoods() const { return m_all; }
    ListGrid *gifts() const { return m_gifts; }

public slots:
    void load();
    void btnAddClick();
    void btnModiClick();
    void btnDeleClick();

public:
    QLineEdit *tkey;

private:
    ListGrid *m_all;
    ListGrid *m_gifts;
};

// Gift redemptions of a period.
class GiftQueryTab : public QWidget {
    Q_OBJECT
public:
    explicit GiftQueryTab(QWidget *parent = nullptr);
    ListGrid *grid() const { return m_grid; }

public slots:
    void reset(); // the current month, on activation
    void btnQueryClick();

public:
    QDateEdit *date1, *date2;
    QLineEdit *tkey;

private:
    ListGrid *m_grid;
};
