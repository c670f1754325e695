// The operator list "操作员设置" and its add and modify dialogs.
#pragma once
#include "frame/MasterDialog.h"
#include "shell/AdminList.h"
#include "shell/OperatorAdmin.h"

// Declares an operator list and a pair of dialogs built on a common base. The base holds the
// controls, the role box and the save sequence, and leaves the database write and the caller's
// code to its two subclasses. The list creates a dialog for each add or modify and keeps a copied
// operator between copy and paste.
class ListGrid;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QMenu;

class TF_Admin : public AdminList {
    Q_OBJECT
public:
    explicit TF_Admin(QWidget *parent = nullptr);
    ListGrid *grid() const { return m_grid; }
    QMenu *popup() const { return m_popup; }

public slots:
    void FormActivate() override;
    void btn_AddClick() override;
    void btn_ModiClick() override;
    void btn_DeleClick() override;
    void btnSearch2Click();
    void btnRCopyClick();
    void btnRPasteClick();

public:
    QLineEdit *tkey;
    QAction *actPaste;

private:
    QString currentSn() const;

    ListGrid *m_grid;
    QMenu *m_popup;
    // Filled by copy, read by paste and emptied on each activation; its taken flag enables the
    // paste entry.
    admin::OperatorCopy m_copy;
};

// The fields both operator dialogs share; the modify dialog adds "停用".
class AdminDialog : public MasterDialog {
    Q_OBJECT
public:
    AdminDialog(const QString &caption, QWidget *parent);

public slots:
    void saveValue(); // "确定(F5)"
    void comRolePropertiesChange();

public:
    QLineEdit *edtName, *edtPwd, *edtPwd2;
    CurrencyEdit *edtZero;
    QComboBox *comRole;
    QCheckBox *chkPos;
    // Stays null unless the modify dialog creates it, so shared code must test it first.
    QCheckBox *chkJy = nullptr;

protected:
    // Fills the role list (names in row order, then "增加新角色...") and selects roleSn.
    void fillRoles(const QString &roleSn);
    admin::OperatorInput input() const;
    // Returns the refusal to show, or an empty text once the operator is stored.
    virtual QString write(const admin::OperatorInput &in) = 0;
    virtual QString callerCode() const = 0;

private:
    // The last real role selected, restored when the new-role entry yields none.
    QString m_lastRole;
};

class TF_Admin_Add : public AdminDialog {
    Q_OBJECT
public:
    explicit TF_Admin_Add(QWidget *parent = nullptr);
    void FormActivate() override;

protected:
    QString write(const admin::OperatorInput &in) override;
    QString callerCode() const override { return QStringLiteral("admin_add"); }
};

class TF_Admin_Modi : public AdminDialog {
    Q_OBJECT
public:
    explicit TF_Admin_Modi(QWidget *parent = nullptr);
    void FormActivate() override;

protected:
    QString write(const admin::OperatorInput &in) override;
    QString callerCode() const override { return QStringLiteral("admin_modi"); }

private:
    // Set from the list's current row in FormActivate, which must run before write().
    qint64 m_id = -1;
};
