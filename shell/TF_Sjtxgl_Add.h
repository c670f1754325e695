// "添加商品提醒" and "修改商品提醒": one goods reminder, its goods picked from a panel that
// typing in the goods box filters, its text, mode with the mode's own time field, and target.
#pragma once
#include "database/Database.h"
#include "frame/MasterDialog.h"
#include "shell/Reminders.h"

#include <QVector>

class ListGrid;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QFrame;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;

class TF_Sjtxgl_Add : public MasterDialog {
    Q_OBJECT
public:
    explicit TF_Sjtxgl_Add(QWidget *parent = nullptr);
    ~TF_Sjtxgl_Add() override;

    QLineEdit *tname; // "提醒商品："
    QPushButton *btnGhsSele;
    QFrame *RzPanel_Goods;
    ListGrid *goodsGrid;
    QPushButton *btnGoodsOK, *btnGoodsExit;
    QPlainTextEdit *tnote;
    QComboBox *comTxfs;  // "提醒一次", "每日提醒", "每周提醒", "每月提醒"
    QComboBox *comAdmin; // "全体人员" ("-1"), then the operators
    QStackedWidget *timeFields;
    QDateEdit *tdate;
    QVector<QCheckBox *> chk; // chk[0] "周一" … chk[6] "周日"
    QComboBox *comYue;        // "01" … "31"
    QPushButton *btnOK, *btnExit;

public slots:
    void FormActivate() override;
    virtual void btnOKClick();
    void comTxfsChange();
    void takeGoods(); // the panel's "确定(F5)" or a double click

protected:
    void done(int result) override;
    // The goods list, the target list and today's date: what both dialogs start with.
    void prepare();
    // The reminder as keyed (its goods from SeleSn); false after telling what is missing.
    bool keyed(reminders::Reminder &reminder) const;
    void selectMode(int mode);
};

// Changes the reminder of the row (an events row of the reminder window).
class TF_Sjtxgl_Modi : public TF_Sjtxgl_Add {
    Q_OBJECT
public:
    explicit TF_Sjtxgl_Modi(const Row &row, QWidget *parent = nullptr);

public slots:
    void FormActivate() override;
    void btnOKClick() override;

private:
    Row m_row;
};
