// "计次卡续费": the counted-service lines of one member (EditFlag = the member code) and the
// top-up of new lines. The second tab gathers the operator's staging lines; "保存" takes the
// money in the charging window and books them in one transaction after it confirmed.
#pragma once
#include "frame/MasterDialog.h"

class ListGrid;
class QLabel;
class QTabWidget;

class TF_Hyxf_Jc : public MasterDialog {
    Q_OBJECT
public:
    explicit TF_Hyxf_Jc(QWidget *parent = nullptr);
    // The message composed after the last save ("" when none is due).
    QString lastSms() const { return m_lastSms; }
    ListGrid *memberLines() const { return m_lines; }
    ListGrid *stagingLines() const { return m_staging; }

public slots:
    void FormActivate() override;
    void btnAddClick();  // "增加"
    void btnModiClick(); // "修改"
    void btnDeleClick(); // "删除"
    bool btnSaveClick(); // "保存"

public:
    QTabWidget *pages;
    QLabel *lblCard, *lblName, *lblBalance;

protected:
    void done(int r) override;

private:
    void showMemberLines();
    QString m_memberSn;
    QString m_lastSms;
    ListGrid *m_lines;
    ListGrid *m_staging;
};
