// "每日一贴": one operating hint at a time, with the previous and the next one, and the
// switch that shows it after every sign-in.
#pragma once
#include "frame/MasterDialog.h"

class QCheckBox;
class QLabel;

class TF_Mryt : public MasterDialog {
    Q_OBJECT
public:
    explicit TF_Mryt(QWidget *parent = nullptr);

    QLabel *lblTip;     // in the group "操作提示"
    QCheckBox *chkDisp; // "启动时显示"
    QPushButton *btnPrev, *btnNext, *btnExit;
    qint64 shownId() const { return m_shown; }

public slots:
    void FormActivate() override;
    void btnPrevClick(); // "上一贴"
    void btnNextClick(); // "下一贴"
    void btnExitClick(); // "退出"

private:
    void showTip(qint64 id, const QString &text);
    qint64 m_shown = 0;
};
