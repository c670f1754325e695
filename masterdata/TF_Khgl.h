// "客户信息": the customer list, the twin of the supplier list, with its advanced search
// "客户查找". Opened from the set-up guide only, without a right.
#pragma once
#include "frame/MasterDialog.h"
#include "masterdata/PartnerList.h"

class QLineEdit;

class TF_Khgl : public PartnerListWindow {
    Q_OBJECT
public:
    explicit TF_Khgl(QWidget *parent = nullptr);
    ~TF_Khgl() override;

    // Filled by the advanced search, read by filterData.
    QString strname, strlxr, strtele, straddress;

public slots:
    void filterData();

protected:
    void addDialog() override;
    void modifyDialog() override;
    void searchDialog() override;
};

extern TF_Khgl *F_Khgl;

class TF_Khgl_Search : public MasterDialog {
    Q_OBJECT
public:
    explicit TF_Khgl_Search(TF_Khgl *list, QWidget *parent = nullptr);

public slots:
    void FormActivate() override;
    void searchData(); // "确定(F5)"

public:
    QLineEdit *tname, *tlxr, *ttele, *taddress;

private:
    TF_Khgl *m_list;
};
