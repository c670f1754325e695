// The goods dialogs of the member-card settings: "特殊商品积分" (TF_Hyksz_Add, TF_Hyksz_Modi:
// points per piece of a special-points goods) and "赠品设置" (TF_Hyksz_ZpAdd, TF_Hyksz_ZpModi,
// TF_Hyksz_ZpplAdd: points and warehouse of gift goods). Confirmed they set EditFlag "1".
#pragma once
#include "database/Database.h"
#include "frame/MasterDialog.h"

#include <QVector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

class GoodsSettingDialog : public MasterDialog {
    Q_OBJECT
public:
    enum Kind { SpecialAdd, SpecialModi, GiftAdd, GiftModi, GiftBatch };
    // goods: the goods rows (id, g_sn, ...) the dialog sets; categoryAllowed: whether the
    // category box may be ticked.
    GoodsSettingDialog(Kind kind, const Rows &goods, bool categoryAllowed, QWidget *parent = nullptr);

public slots:
    void FormActivate() override;
    bool btnOKClick();

public:
    QLineEdit *tjf;
    QCheckBox *chkLb;
    QComboBox *comCk;

private:
    Kind m_kind;
    Rows m_goods;
    bool m_categoryAllowed;
};

class TF_Hyksz_Add : public GoodsSettingDialog {
    Q_OBJECT
public:
    TF_Hyksz_Add(const Row &goods, bool categoryAllowed, QWidget *parent = nullptr)
        : GoodsSettingDialog(SpecialAdd, {goods}, categoryAllowed, parent)
    {
    }
};
class TF_Hyksz_Modi : public GoodsSettingDialog {
    Q_OBJECT
public:
    TF_Hyksz_Modi(const Row &goods, QWidget *parent = nullptr) : GoodsSettingDialog(SpecialModi, {goods}, true, parent)
    {
    }
};
class TF_Hyksz_ZpAdd : public GoodsSettingDialog {
    Q_OBJECT
public:
    TF_Hyksz_ZpAdd(const Row &goods, bool categoryAllowed, QWidget *parent = nullptr)
        : GoodsSettingDialog(GiftAdd, {goods}, categoryAllowed, parent)
    {
    }
};
class TF_Hyksz_ZpModi : public GoodsSettingDialog {
    Q_OBJECT
public:
    TF_Hyksz_ZpModi(const Row &goods, QWidget *parent = nullptr) : GoodsSettingDialog(GiftModi, {goods}, true, parent)
    {
    }
};
class TF_Hyksz_ZpplAdd : public GoodsSettingDialog {
    Q_OBJECT
public:
    TF_Hyksz_ZpplAdd(const Rows &goods, QWidget *parent = nullptr) : GoodsSettingDialog(GiftBatch, goods, false, parent)
    {
    }
};
