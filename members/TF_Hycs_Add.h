// "添加计次商品" / "修改计次商品": one counted-service line being collected for a member card
// (the operator's jxc_hycstmp rows). The add dialog picks the goods from a small goods list
// panel that typing in the code field filters; the modify dialog edits the current line of
// the collecting window's list (Q_Hycstmp).
#pragma once
#include "frame/MasterDialog.h"

class ListGrid;
class QFrame;
class QLabel;
class QLineEdit;

class TF_Hycs_Add : public MasterDialog {
    Q_OBJECT
public:
    explicit TF_Hycs_Add(bool modify = false, QWidget *parent = nullptr);
    ListGrid *goodsList() const { return m_goods; }
    QFrame *goodsPanel() const { return m_panel; }

public slots:
    void FormActivate() override;
    bool btnOKClick();
    void takeGoods(); // "确定" of the goods panel

public:
    QLineEdit *tgsn;
    QLabel *lblName, *lblUnit, *lblSpec;
    QLineEdit *tje, *tcs, *tnote;

protected:
    void done(int r) override;

private:
    bool m_modify;
    qint64 m_id = 0;
    QFrame *m_panel;
    ListGrid *m_goods;
};

class TF_Hycs_Modi : public TF_Hycs_Add {
    Q_OBJECT
public:
    explicit TF_Hycs_Modi(QWidget *parent = nullptr) : TF_Hycs_Add(true, parent) {}
};

// The collecting windows' handling of the staging list (Q_Hycstmp) shown in `lines`: its
// columns, and "增加", "修改" (nothing on an empty list) and "删除" (asks first), each
// reloading the list afterwards.
void setCountedLineColumns(ListGrid *lines);
void addCountedLine(ListGrid *lines, QWidget *parent);
void modifyCountedLine(ListGrid *lines, QWidget *parent);
void deleteCountedLine(ListGrid *lines);
