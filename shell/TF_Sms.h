// "发送短信": one message to a hand-picked batch of members (first tab), and the list of
// the messages sent, to search, delete, export and resend (second tab, "已发短信").
#pragma once
#include "frame/MasterDialog.h"

class DateRangeBar;
class ListGrid;
class QDateEdit;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTabWidget;
class SharedQuery;

class TF_Sms : public MasterDialog {
    Q_OBJECT
public:
    explicit TF_Sms(QWidget *parent = nullptr);

public slots:
    void FormActivate() override;
    void reject() override; // FormClose: an unsent batch is sent, discarded or kept
    void dateCgChange();
    void btnAddOldClick(); // "添加会员(F2)": shows the picker
    void btnGhsOKClick();  // the picker's "确定(F5)"
    void btnDelClick();
    void btnOKClick();     // "发送(F5)"
    void btnSearch1Click();
    void btn_DeleClick();
    void btn_DeleAllClick();
    void btn_ExportClick();
    void btn_DateClick();  // "短信参数"
    void btn_SendClick();  // "重发短信"

public:
    QTabWidget *cxTab;
    QWidget *cxTab1, *cxTab2;
    QLineEdit *jsn;
    QDateEdit *dateCg;
    ListGrid *gridBatch;
    QPlainTextEdit *tnote;
    QPushButton *btnDel, *btnAddOld, *btnOK, *btnExit;
    QProgressBar *progress;
    // the member picker over the first tab
    QFrame *panelPick;
    QLineEdit *tfind;
    ListGrid *gridPick;
    QPushButton *btnGhsOK, *btnGhsExit;
    // the second tab
    DateRangeBar *dateRange;
    QLineEdit *tsearch;
    ListGrid *gridSent;
    QPushButton *btnSearch1, *btn_Dele, *btn_DeleAll, *btn_Export, *btn_Date, *btn_Send, *btn_Exit;

private:
    void loadBatch();
    // Sends the batch; false when one of the checks stopped it.
    bool sendBatch();
    void showPicker(bool on);
    void onF2();
    void onF5();
    void onEsc();

    SharedQuery *m_batch, *m_pick, *m_sent;
    QString m_number;
    bool m_changingDate = false;
};
