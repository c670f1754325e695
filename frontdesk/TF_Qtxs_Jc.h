// "计次卡消费": the use of a member's counted card at the front desk (EditFlag = the member
// code). Ticks and counts are stored on the lines as they are entered; "确定(F5)" books the
// use in one transaction.
#pragma once
#include "frame/MasterDialog.h"

class QLabel;
class QLineEdit;
class QTableWidget;

class TF_Qtxs_Jc : public MasterDialog {
    Q_OBJECT
public:
    explicit TF_Qtxs_Jc(QWidget *parent = nullptr);
    // The message composed after the use ("" when none is due).
    QString lastSms() const { return m_lastSms; }
    QString lastBillNo() const { return m_lastBillNo; }

public slots:
    void FormActivate() override;
    bool btnOKClick(); // "确定(F5)"

public:
    QLabel *lblCard, *lblName, *lblLevel;
    QTableWidget *grid;
    QLineEdit *tnote;

    // Grid columns.
    enum { ColTick, ColGoods, ColName, ColUnit, ColLeft, ColUses, ColNote };

private:
    void loadLines();
    void cellChanged(int row, int column);
    QString m_memberSn;
    QString m_lastSms;
    QString m_lastBillNo;
    bool m_loading = false;
};
