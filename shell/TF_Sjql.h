// "软件数据清理(系统初始化)": empties the business data and keeps the master data, or
// remakes the whole database, after an optional backup; or hands over to the set-up guide.
#pragma once
#include "frame/MasterDialog.h"

class QRadioButton;
class QStackedWidget;

class TF_Sjql : public MasterDialog {
    Q_OBJECT
public:
    explicit TF_Sjql(QWidget *parent = nullptr);

    QStackedWidget *pages;
    QRadioButton *rbManual, *rbGuide;   // first page, "操作方式选择"
    QRadioButton *rbKeep, *rbDeleteAll; // second page
    QPushButton *btnOk, *btnOK2;

public slots:
    void FormActivate() override;
    void btnOkClick();  // "确定(F5)"
    void btnOK2Click(); // "确定(F6)"
};
