// The "基本资料设置" lists that partners refer to by name: supplier types (TF_Ghsgl_Type),
// customer types (TF_Khgl_Type) and regions (TF_Zone). Twins: a grid, 添加/修改/删除/退出,
// and an edit panel with the name and "默认选择". Left with 退出, a type window refills the
// caller's type list.
#pragma once
#include "frame/MasterDialog.h"
#include "masterdata/SupplierData.h"

class ListGrid;
class QCheckBox;
class QFrame;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

class BasicListWindow : public MasterDialog {
    Q_OBJECT
public:
    BasicListWindow(const partnerlists::ListKind &kind, const QString &queryName, const QString &tabCaption,
                    const QString &nameLabel, int maxLength, QWidget *parent);
    ListGrid *grid() const { return m_grid; }
    bool isPanelShown() const;
    QString mode() const { return m_mode; }

public slots:
    void FormActivate() override;
    void btnAddClick();
    void btnModiClick();
    void btnDeleClick();
    void btnPanelOKClick(); // 确定 of the panel
    void btnPanelExitClick();
    virtual void btnExitClick();

public:
    QLineEdit *tname;
    QCheckBox *chkDefault;
    QPushButton *btnAdd, *btnModi;

protected:
    void done(int r) override;
    virtual QString emptyNameMessage() const = 0;
    void showPanel(bool on);
    // Left with 退出 from the caller named by CallerFlag (one of callers): its type list is
    // filled again and stands on the type the grid stands on.
    void handTypeBack(const QStringList &callers);
    QVBoxLayout *m_top; // the search row of the region window goes here

    partnerlists::ListKind m_kind;
    ListGrid *m_grid;
    QFrame *m_panel;
    QString m_mode;
};

class TF_Ghsgl_Type : public BasicListWindow {
    Q_OBJECT
public:
    explicit TF_Ghsgl_Type(QWidget *parent = nullptr);

public slots:
    void btnExitClick() override;

protected:
    QString emptyNameMessage() const override { return QStringLiteral("供货商类型名称必须填写！"); }
};

class TF_Khgl_Type : public BasicListWindow {
    Q_OBJECT
public:
    explicit TF_Khgl_Type(QWidget *parent = nullptr);

public slots:
    void btnExitClick() override;

protected:
    QString emptyNameMessage() const override { return QStringLiteral("客户类型名称必须填写！"); }
};

class TF_Zone : public BasicListWindow {
    Q_OBJECT
public:
    explicit TF_Zone(QWidget *parent = nullptr);

public slots:
    void FormActivate() override;
    void tKeyChange();

public:
    QLineEdit *tKey;

protected:
    QString emptyNameMessage() const override { return QStringLiteral("地区名称必须填写！"); }
};
