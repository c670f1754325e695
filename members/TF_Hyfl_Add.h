// "增加会员等级" / "修改会员等级" and "优惠方式设置": the dialogs of one level and one discount
// rule of the member-card settings. The modify forms edit the current row of the grid's query.
#pragma once
#include "frame/MasterDialog.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class SharedQuery;

class TF_Hyfl_Add : public MasterDialog {
    Q_OBJECT
public:
    explicit TF_Hyfl_Add(QWidget *parent = nullptr);

public slots:
    void FormActivate() override;
    bool btnOKClick();

public:
    QLineEdit *tname;
    QLineEdit *tzk;
    QLineEdit *tjf1;
    QLineEdit *tjf2;
    QCheckBox *chkPfsp;

protected:
    qint64 m_id = 0; // 0 = a new level
};

class TF_Hyfl_Modi : public TF_Hyfl_Add {
    Q_OBJECT
public:
    explicit TF_Hyfl_Modi(QWidget *parent = nullptr);
public slots:
    void FormActivate() override;
};

class TF_Hyyh_Add : public MasterDialog {
    Q_OBJECT
public:
    explicit TF_Hyyh_Add(QWidget *parent = nullptr);

public slots:
    void FormActivate() override;
    bool btnOKClick();
    void btnZsClick(); // "充值赠送金额设置"
    void comZlChange();

public:
    QLineEdit *tname;
    QComboBox *comZl;
    QStackedWidget *panels;
    QLineEdit *tyh1;
    QLineEdit *tyh2;
    QLineEdit *tyh3;
    QPushButton *btnOK;
    QPushButton *btnZs;

protected:
    qint64 m_id = 0;
    bool m_giftRuleExists = false;
};

class TF_Hyyh_Modi : public TF_Hyyh_Add {
    Q_OBJECT
public:
    explicit TF_Hyyh_Modi(QWidget *parent = nullptr);
public slots:
    void FormActivate() override;
};
