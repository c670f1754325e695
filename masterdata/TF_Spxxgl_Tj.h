// "调价管理": the prices, discount, flags and special prices of the goods whose code is in
// SeleSn; saving writes the goods row and a description of what changed to the price log.
#pragma once
#include "frame/MasterDialog.h"

class QCheckBox;
class QDateEdit;
class QGroupBox;
class QLineEdit;
class QTimeEdit;
namespace prices {
struct PriceFields;
}

class TF_Spxxgl_Tj : public MasterDialog {
    Q_OBJECT
public:
    explicit TF_Spxxgl_Tj(QWidget *parent = nullptr);

public slots:
    void FormActivate() override;
    void chkTjspCheckBoxClick(bool on);
    void chkTjqxClick(bool on);
    void btnDxdzClick(); // "单项打折(F3)"
    void btnSaveClick(); // "保存(F5)"

public:
    QLineEdit *g_sn, *g_name, *g_jj, *g_sj, *g_dzll, *g_tj, *g_hyj;
    QCheckBox *chkJy, *chkHyr, *chkTjqx;
    QGroupBox *chkTjsp; // "该商品是特价商品"
    QDateEdit *g_ks, *g_js;
    QTimeEdit *g_kstime, *g_jstime;

private:
    prices::PriceFields fields() const;
    void setPeriodEnabled(bool on);
    QString m_goodsSn;
};
