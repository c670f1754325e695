// "使用向导": five pages that lead a new user through company data, clearing the
// demonstration data, the master data windows and the first opening stock or purchase.
// Opened without a right of its own, so every step tests the right of its menu entry.
#pragma once
#include "frame/MasterDialog.h"

#include <QVector>

class QLabel;
class QLineEdit;
class QRadioButton;
class QStackedWidget;

class TF_Guide : public MasterDialog {
    Q_OBJECT
public:
    explicit TF_Guide(QWidget *parent = nullptr);

    QStackedWidget *pages;
    // Page 1.
    QRadioButton *rbDemo, *rbFormal;
    QPushButton *btnNext1; // "确定" or "下一步"
    // Page 2.
    QLineEdit *edtName, *edtShort, *edtPhone, *edtAddress;
    QPushButton *btnNext2;
    // Page 3.
    QLabel *lnkBackup; // "对数据库进行备份"
    QRadioButton *rbCreateAll, *rbKeepGoods, *rbKeepPartners, *rbSkip;
    QPushButton *btnNext3;
    // Page 4: "（1）设置操作员" … "（7）系统参数设置", by the window they open.
    QVector<QPair<QPushButton *, QString>> masterButtons;
    QPushButton *btnNext4;
    // Page 5.
    QRadioButton *rbOpening, *rbPurchase;
    QPushButton *btnFinish; // "完成"

    int page() const;

public slots:
    void FormActivate() override;
    void btnNext1Click();
    void btnNext2Click();
    void lnkBackupClick();
    void btnNext3Click();
    void btnFinishClick();

private:
    QWidget *makePage(int step, const QString &note, QWidget *content, const QList<QPushButton *> &buttons);
    void showPage(int index);
};
