// "部门管理": lists, adds, renames and deletes the departments and, on "确定", refills the
// department combo of the expense or income entry that opened it (CallerFlag, one of
// departments::callerCodes()) and selects the current department there. TF_Dept_Sele
// ("部门信息") adds or renames one department, by EditFlag "add" or "modi".
#pragma once
#include "frame/MasterDialog.h"

class ListGrid;
class QLineEdit;
class QPushButton;

class TF_Dept : public MasterDialog {
    Q_OBJECT
public:
    explicit TF_Dept(QWidget *parent = nullptr);
    ~TF_Dept() override;
    ListGrid *grid() const { return m_grid; }

public slots:
    void FormActivate() override;
    void btnAddClick();
    void btn_ModiClick();
    void btnDeleClick();
    void btnOKClick();

public:
    QPushButton *btnAdd, *btn_Modi, *btnDele, *btnOK, *btnExit;

protected:
    void done(int r) override;

private:
    void edit(const QString &mode);
    ListGrid *m_grid;
};

extern TF_Dept *F_Dept;

class TF_Dept_Sele : public MasterDialog {
    Q_OBJECT
public:
    explicit TF_Dept_Sele(QWidget *parent = nullptr);

public slots:
    void FormActivate() override;
    bool btnSaveClick();

public:
    QLineEdit *tname;
    QPushButton *btnSave, *btnExit;
};
