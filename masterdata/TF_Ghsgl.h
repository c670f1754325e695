// "供货商信息": the supplier list with its quick and advanced search, disabling, deleting,
// short codes, printing and export; the dialogs "供货商查找" and "修改简码".
#pragma once
#include "frame/MasterDialog.h"
#include "masterdata/PartnerList.h"

class QLineEdit;
class QLabel;
class QComboBox;

class TF_Ghsgl : public PartnerListWindow {
    Q_OBJECT
public:
    explicit TF_Ghsgl(QWidget *parent = nullptr);
    ~TF_Ghsgl() override;

    // Filled by the advanced search, read by filterData.
    QString ghsname, ghslxr, ghstele, ghsaddress, ghstype, ghszone;

public slots:
    void filterData(); // advanced filter from the six fields
    void btnJmClick(); // "修改简码(&W)"

protected:
    void addDialog() override;
    void modifyDialog() override;
    void searchDialog() override;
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
