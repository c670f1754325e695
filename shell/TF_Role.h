// The role list "角色管理" and the role editor with its check tree of the rights catalogue.
#pragma once
#include "frame/MasterDialog.h"
#include "shell/AdminList.h"

class ListGrid;
class QCheckBox;
class QLineEdit;
class QTreeWidget;

class TF_Role : public AdminList {
    Q_OBJECT
public:
    explicit TF_Role(QWidget *parent = nullptr);
    ListGrid *grid() const { return m_grid; }
    // The role current in the list when it closed (the operator dialogs select it).
    QString currentRoleSn() const { return m_currentRole; }

public slots:
    void FormActivate() override;
    void btn_AddClick() override;
    void btn_ModiClick() override;
    void btn_DeleClick() override;

protected:
    void done(int result) override;

private:
    void openEditor(const QString &mode); // EditFlag "add" or "modi"

    ListGrid *m_grid;
    QString m_currentRole;
};

class TF_Role_Add : public MasterDialog {
    Q_OBJECT
public:
    explicit TF_Role_Add(QWidget *parent = nullptr);

public slots:
    void FormActivate() override;
    void setChkTree();
    void btnOKClick();
    void chkSeleClick();

public:
    QLineEdit *edtName;
    QTreeWidget *tree;
    QCheckBox *chkSele;

private:
    qint64 m_id = -1;
};
