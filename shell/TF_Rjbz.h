// "软件帮助": the help page beside the program, the maker's support page, the set-up
// guide, the tip of the day and the about box.
#pragma once
#include "frame/MasterDialog.h"

class QTabWidget;
class QTextBrowser;

class TF_Rjbz : public MasterDialog {
    Q_OBJECT
public:
    explicit TF_Rjbz(QWidget *parent = nullptr);

    QTabWidget *pages;    // the tab "在线帮助"
    QTextBrowser *web;    // readme.htm
    QPushButton *btnJszc; // "技术支持"
    QPushButton *btnGuide, *btnMryt, *btnAbout, *btnExit;

public slots:
    void FormActivate() override;
    void btnJszcClick();
};
