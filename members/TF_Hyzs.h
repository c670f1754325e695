// "会员充值赠送设置": the top-up bonus rules (jxc_hyczzs) with their edit dialog
// TF_Hyzs_Sele ("充值赠送设置", EditFlag "add" or "modi" on the current row).
#pragma once
#include "frame/MasterDialog.h"

class ListGrid;
class QComboBox;
class QLabel;
class QLineEdit;

class TF_Hyzs : public MasterDialog {
    Q_OBJECT
public:
    explicit TF_Hyzs(QWidget *parent = nullptr);
    ListGrid *grid() const { return m_grid; }

public slots:
    void FormActivate() override;
    void btnAddClick();
    void btnModiClick();
    void btnDeleClick();
    void btnExportClick();

protected:
    void done(int r) override;

private:
    ListGrid *m_grid;
};

class TF_Hyzs_Sele : public MasterDialog {
    Q_OBJECT
public:
    explicit TF_Hyzs_Sele(QWidget *parent = nullptr);

public slots:
    void FormActivate() override;
    bool btnOKClick();

public:
    QLineEdit *tczje, *tzsje, *tmyje;
    QComboBox *comZsfs;

private:
    QLabel *m_monthlyLabel;
    qint64 m_id = 0;
};
