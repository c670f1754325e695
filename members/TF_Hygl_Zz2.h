// "会员转账": moves stored value from the member the opener gives (EditFlag = its row id)
// to a member taken from the picker. Answers CallerFlag = the source card number after a
// transfer.
#pragma once
#include "database/Database.h"
#include "frame/MasterDialog.h"

class ListGrid;
class QFrame;
class QLabel;
class QLineEdit;
class QRadioButton;
class SharedQuery;

class TF_Hygl_Zz2 : public MasterDialog {
    Q_OBJECT
public:
    explicit TF_Hygl_Zz2(QWidget *parent = nullptr);

public slots:
    void FormActivate() override;
    bool btnOKClick();
    void btnQueryClick();
    void TakeTarget();

public:
    QLabel *lblCard, *lblName, *lblBalance, *lblSpend;             // 转出卡信息
    QLabel *lblToCard, *lblToName, *lblToBalance, *lblToSpend;     // 转入卡信息
    QLineEdit *tcard;                                              // 转入会员卡号
    QRadioButton *rbAll, *rbPart;
    QLineEdit *tje;                                                // 转入金额
    QFrame *pickPanel;
    ListGrid *pickGrid;
    SharedQuery *pickQuery;

private:
    Row m_source;
    QString m_targetSn;
};
