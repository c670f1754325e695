// "员工信息": the staff list with its search, the dialogs "增加员工", "修改员工" (on the
// current row of Q_User, whoever opened them) and "员工查询", and the handler picker
// "选择经办人" (TF_User2) that document windows open beside their handler combo.
#pragma once
#include "frame/MasterDialog.h"
#include "masterdata/StaffData.h"

class ListGrid;
class QCheckBox;
class QLineEdit;
class QMenu;
class QPushButton;

// The grid columns and footer shared by the list and the picker.
void configureStaffGrid(ListGrid *grid);
// The five fields of the staff quick search.
bool staffRowMatches(const class Row &row, const QString &key);

class TF_User : public MasterDialog {
    Q_OBJECT
public:
    explicit TF_User(QWidget *parent = nullptr);
    ~TF_User() override;
    ListGrid *grid() const { return m_grid; }

    QString strname, strlxr, strtele, straddress; // conditions of the search dialog

public slots:
    void FormActivate() override;
    void btnSearch2Click(); // quick search
    void btn_AllClick();
    void btn_AddClick();
    void btn_ModiClick();
    void btn_DeleClick();
    void btn_SearchClick();
    void btn_PrinClick();
    void searchData(); // the search dialog's conditions, any one matching

public:
    QLineEdit *tkey;

protected:
    void done(int r) override;

private:
    ListGrid *m_grid;
    QMenu *m_popup;
};

extern TF_User *F_User;

class StaffDialog : public MasterDialog {
    Q_OBJECT
public:
    explicit StaffDialog(QWidget *parent);
    staff::StaffInput input() const;

public slots:
    virtual bool btnOKClick() = 0;
    void normaliseRate(); // "5" shows as "5.00%"

public:
    QLineEdit *tname, *tduty, *ttc, *ttele, *taddress, *tnote;
    QCheckBox *chkCg, *chkXs, *chkKc;
};

class TF_User_Add : public StaffDialog {
    Q_OBJECT
public:
    explicit TF_User_Add(QWidget *parent = nullptr);

public slots:
    void FormActivate() override;
    bool btnOKClick() override;
};

class TF_User_Modi : public StaffDialog {
    Q_OBJECT
public:
    explicit TF_User_Modi(QWidget *parent = nullptr);

public slots:
    void FormActivate() override;
    bool btnOKClick() override;

private:
    qint64 m_id = 0;
};

class TF_User_Search : public MasterDialog {
    Q_OBJECT
public:
    explicit TF_User_Search(TF_User *list, QWidget *parent = nullptr);

public slots:
    void FormActivate() override;
    void btnOKClick();

public:
    QLineEdit *tname, *tduty, *ttele, *taddress;

private:
    TF_User *m_list;
};

// The handler picker: writes the chosen staff member into the caller's handler combo
// (CallerTargets kind "comUser" under CallerFlag), refilled with the staff of its business.
class TF_User2 : public MasterDialog {
    Q_OBJECT
public:
    explicit TF_User2(QWidget *parent = nullptr);
    ~TF_User2() override;
    ListGrid *grid() const { return m_grid; }
    // The staff flag of a caller code ("u_cg", "u_xs", "u_kc"), "" for an unknown code.
    static QString flagOfCaller(const QString &callerFlag);

public slots:
    void FormActivate() override;
    void tkeyChange();
    void btnOKClick();
    void btnAddClick();
    void btnModiClick();

public:
    QLineEdit *tkey;
    QPushButton *btnAdd, *btnModi;

protected:
    void done(int r) override;

private:
    ListGrid *m_grid;
};

extern TF_User2 *F_User2;
