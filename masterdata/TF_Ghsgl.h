// "供货商信息": the supplier list with its quick and advanced search, disabling, deleting,
// short codes, printing and export; the dialogs "供货商查找" and "修改简码".
#pragma once
#include "frame/MasterDialog.h"

class ListGrid;
class QAction;
class QLineEdit;
class QLabel;
class QComboBox;
class QMenu;

class TF_Ghsgl : public MasterDialog {
    Q_OBJECT
public:
    explicit TF_Ghsgl(QWidget *parent = nullptr);
    ~TF_Ghsgl() override;
    ListGrid *grid() const { return m_grid; }
    QMenu *popup() const { return m_popup; }

    // Filled by the advanced search, read by filterData.
    QString ghsname, ghslxr, ghstele, ghsaddress, ghstype, ghszone;

public slots:
    void FormActivate() override;
    void reload();     // runs the list query again (after a dialog opened from here)
    void searchKeys(); // quick search (F2, "查询(F2)", "全部(&Y)")
    void filterData(); // advanced filter from the six fields
    void btnAddClick();
    void btnModiClick();
    void btnDeleClick();
    void btnForbidClick(); // "禁用(&V)"
    void btnSearchClick(); // 查找
    void btnAllClick();    // "全部(&Y)"
    void btnPrinClick();
    void btnExportClick();
    void btnImportClick();
    void btnCopyClick();
    void btnJmClick(); // "修改简码(&W)"

public:
    QLineEdit *tkey;
    QAction *actForbid;

protected:
    void done(int r) override;

private:
    ListGrid *m_grid;
    QMenu *m_popup;
};

extern TF_Ghsgl *F_Ghsgl;

class TF_Ghsgl_Search : public MasterDialog {
    Q_OBJECT
public:
    explicit TF_Ghsgl_Search(TF_Ghsgl *list, QWidget *parent = nullptr);

public slots:
    void FormActivate() override;
    void btnOKClick();

public:
    QLineEdit *ghs_name, *ghs_lxr, *ghs_tele, *ghs_address;
    QComboBox *comType, *comZone;

private:
    TF_Ghsgl *m_list;
};

class TF_Ghsgl_Jm : public MasterDialog {
    Q_OBJECT
public:
    explicit TF_Ghsgl_Jm(const QString &name, const QString &code, QWidget *parent = nullptr);

public slots:
    void btnOKClick();

public:
    QLabel *lName;
    QLineEdit *tjm;
};
