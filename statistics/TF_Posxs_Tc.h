// "POS销售提成": the commission summary per salesperson and rule of a period, computed in the
// counter-sale form (margin on the undiscounted price, gift and discount lines once more in
// the profit basis, no gift switch) into the operator's rows of jxc_jxchz.
#pragma once
#include "frame/StatisticsWindow.h"
#include "statistics/Commission.h"

class TF_Posxs_Tc : public StatisticsWindow {
    Q_OBJECT
public:
    explicit TF_Posxs_Tc(QWidget *parent = nullptr);

    QComboBox *comUser1, *comTcfs;
    ListGrid *gridTc;

    // The computation (F2, "统计(F2)", the quick periods and every showing).
    void btnSearch1Click() override;
    commission::Filter currentFilter() const;

protected:
    ListGrid *gridInView() const override { return gridTc; }
    void resetFilters() override;
    void btn_ExportClick() override;
};

extern TF_Posxs_Tc *F_Posxs_Tc;
