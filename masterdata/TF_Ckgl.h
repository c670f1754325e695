// "仓库管理": the warehouse list with its search, and the dialogs "增加仓库", "修改仓库"
// (operators ticked in a tree) and "仓库查找".
#pragma once
#include "frame/MasterDialog.h"
#include "masterdata/WarehouseData.h"

class ListGrid;
class QCheckBox;
class QLineEdit;
class QMenu;
class QTreeWidget;

class TF_Ckgl : public MasterDialog {
    Q_OBJECT
public:
    explicit TF_Ckgl(QWidget *parent = nullptr);
    ~TF_Ckgl() override;
    ListGrid *grid() const { return m_grid; }
    // The code shown in the 仓库编号 column of the focused row.
    QString focusedSn() const;

public slots:
    void FormActivate() override;
    void search2Value(); // the list query from the key box
    void btnAddClick();
    void btnModiClick();
    void btnDeleClick();
    void btnSearchClick();
    void btnAllClick();
    void btnPrinClick();

public:
    QLineEdit *tkey;

protected:
    void done(int r) override;

private:
    ListGrid *m_grid;
    QMenu *m_popup;
};

extern TF_Ckgl *F_Ckgl;

class WarehouseDialog : public MasterDialog {
    Q_OBJECT
public:
    WarehouseDialog(const QString &rootText, QWidget *parent);
    warehouses::WarehouseInput input() const;
    // Ticks the operator nodes whose names are in the list (tests, the modify dialog).
    void tickOperators(const QStringList &names);

public slots:
    virtual bool btnOKClick() = 0;

public:
    QLineEdit *tname, *tfzr, *ttele, *taddress, *tnote;
    QCheckBox *chkDefault, *chkPos;
    QTreeWidget *chkTree;

protected:
    void buildTree();
    QString m_rootText;
};

class TF_Ckgl_Add : public WarehouseDialog {
    Q_OBJECT
public:
    explicit TF_Ckgl_Add(QWidget *parent = nullptr);

public slots:
    void FormActivate() override;
    bool btnOKClick() override;
};

class TF_Ckgl_Modi : public WarehouseDialog {
    Q_OBJECT
public:
    explicit TF_Ckgl_Modi(const QString &warehouseSn, QWidget *parent = nullptr);

public slots:
    void FormActivate() override;
    bool btnOKClick() override;

private:
    QString m_sn;
};

class TF_Ckgl_Search : public MasterDialog {
    Q_OBJECT
public:
    explicit TF_Ckgl_Search(TF_Ckgl *list, QWidget *parent = nullptr);

public slots:
    void searchValue();

public:
    QLineEdit *tname, *tfzr, *ttele, *taddress;

private:
    TF_Ckgl *m_list;
};
