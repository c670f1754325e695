// "高级查询": collects the options of an advanced member search for the member window and
// the member accounts window. "确定" sets EditFlag "1"; the opener then reads options().
#pragma once
#include "frame/MasterDialog.h"
#include "members/MemberQuery.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QRadioButton;

class TF_Hygl_Gjcx : public MasterDialog {
    Q_OBJECT
public:
    explicit TF_Hygl_Gjcx(QWidget *parent = nullptr);
    memberquery::AdvancedQuery options() const;

public slots:
    void FormActivate() override;

public:
    QCheckBox *chkYh, *chkJf, *chkZje, *chkZhje, *chkSr, *chkJr, *chkDq, *chkZjhm, *chkAddress;
    QComboBox *comYh, *opJf, *opZje, *opZhje;
    QLineEdit *tjf, *tzje, *tzhje, *tzjhm, *taddress;
    QDateEdit *srFrom, *srTo, *jrFrom, *jrTo, *dqFrom, *dqTo;
    QRadioButton *rbAll, *rbOn, *rbOff;
};
