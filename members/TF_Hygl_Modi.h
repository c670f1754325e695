// "修改会员信息": the edit of one existing member (EditFlag = its row id) on the enrolment
// dialog's first page: personal data, level, discount rule, status, expiry and password.
// Card number, points, stored value, join date and referrer are shown read-only. Answers
// CallerFlag = the card number after a save.
#pragma once
#include "members/TF_Hygl_Add.h"

#include "database/Database.h"

class TF_Hygl_Modi : public TF_Hygl_Add {
    Q_OBJECT
public:
    explicit TF_Hygl_Modi(QWidget *parent = nullptr);

public slots:
    void FormActivate() override;
    bool btnOKClick() override;

protected:
    // The automatic level follows the total points, as the save stores it.
    qint64 pointsForLevel() const override;

private:
    Row m_member;
};
