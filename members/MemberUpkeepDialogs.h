// The small upkeep dialogs of one member, opened by the member management window with
// EditFlag = the member's row id: "修改会员积分", "修改会员消费金额", "修改会员密码", "会员换卡"
// and the password prompt "输入密码"; and "导出手机号". A dialog that changed the member
// answers CallerFlag = the card number to position on; the prompt answers EditFlag "1".
#pragma once
#include "database/Database.h"
#include "frame/MasterDialog.h"

class QFormLayout;
class QLabel;
class QLineEdit;
class QRadioButton;

// The member group "会员卡信息" and the dialog's own fields below it.
class MemberUpkeepDialog : public MasterDialog {
    Q_OBJECT
public:
    enum Extra { None, Points, Spend, NameOnly };
    MemberUpkeepDialog(const QString &caption, Extra extra, QWidget *parent);

public slots:
    void FormActivate() override;

public:
    QLabel *lblCard, *lblName, *lblBalance = nullptr, *lblRule = nullptr, *lblLevel = nullptr, *lblExtra = nullptr;

protected:
    QLineEdit *addField(const QString &caption, int maxLength, bool masked);
    void finish(std::function<void()> confirm);
    virtual void clearFields() {}
    qint64 m_id = 0;
    Row m_member;

private:
    Extra m_extra;
    QFormLayout *m_fields;
};

class TF_Hygl_Jf : public MemberUpkeepDialog {
    Q_OBJECT
public:
    explicit TF_Hygl_Jf(QWidget *parent = nullptr);
    bool btnOKClick();
    QLineEdit *tjf;

protected:
    void clearFields() override;
};

class TF_Hygl_Je : public MemberUpkeepDialog {
    Q_OBJECT
public:
    explicit TF_Hygl_Je(QWidget *parent = nullptr);
    bool btnOKClick();
    QLineEdit *tje;

protected:
    void clearFields() override;
};

class TF_Hygl_Pwd : public MemberUpkeepDialog {
    Q_OBJECT
public:
    explicit TF_Hygl_Pwd(QWidget *parent = nullptr);
    bool btnOKClick();
    QLineEdit *tpwd1, *tpwd2;

protected:
    void clearFields() override;
};

class TF_Hygl_Hk : public MemberUpkeepDialog {
    Q_OBJECT
public:
    explicit TF_Hygl_Hk(QWidget *parent = nullptr);
    bool btnOKClick();
    QLineEdit *tcard, *toldpwd, *tpwd1, *tpwd2;

protected:
    void clearFields() override;
};

class TF_Hygl_Zz : public MemberUpkeepDialog {
    Q_OBJECT
public:
    explicit TF_Hygl_Zz(QWidget *parent = nullptr);
    bool btnOKClick();
    QLineEdit *tpwd;

protected:
    void clearFields() override;
};

class TF_Hygl_Mobile : public MasterDialog {
    Q_OBJECT
public:
    explicit TF_Hygl_Mobile(QWidget *parent = nullptr);
    bool btnOKClick();

public slots:
    void FormActivate() override;

public:
    QRadioButton *rbAll, *rbPoints, *rbNoPoints, *rbBirthday;
    QLineEdit *tjf; // 积分大于
    // Asks for the file to write ("" when cancelled); tests answer it.
    std::function<QString(QWidget *)> chooseFile;
};
