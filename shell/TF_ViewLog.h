// "查看日志": the operation log of a period, searched by operator or text, and its clearing.
#pragma once
#include "frame/MasterDialog.h"

class DateRangeBar;
class ListGrid;
class QLineEdit;
class SharedQuery;

class TF_ViewLog : public MasterDialog {
    Q_OBJECT
public:
    explicit TF_ViewLog(QWidget *parent = nullptr);
    ~TF_ViewLog() override;

    DateRangeBar *period; // "日志记录的时间段：" tdate11 "至" tdate12
    QLineEdit *tname;     // "输入日志记录的相关内容进行查询："
    QPushButton *btnSearch1, *btn_Dele, *btnExit;
    ListGrid *cxGrid1;

public slots:
    void FormActivate() override;
    void btnSearch1Click();
    void btn_DeleClick(); // "清空"

protected:
    void done(int result) override;

private:
    SharedQuery *m_query;
};
