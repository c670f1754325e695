// "固定资产台帐": the additions and reductions of fixed assets of a period, by type and text,
// entered in "资产信息", printed with the kept layout and exported.
#pragma once
#include "frame/StatisticsWindow.h"

class QMenu;
class QAction;

class TF_Gdzc : public StatisticsWindow {
    Q_OBJECT
public:
    explicit TF_Gdzc(QWidget *parent = nullptr);

    QComboBox *comZC; // "全部", "增加", "减少"
    QPushButton *btnAdd, *btnModi, *btnDel;
    ListGrid *cxGrid1;
    QMenu *popup;

    void btnSearch1Click() override;

protected:
    ListGrid *gridInView() const override { return cxGrid1; }
    bool documentsInView() const override { return false; }
    void resetFilters() override;
    void btn_PrinClick() override;

private:
    void btnAddClick();
    void btnModiClick();
    void btnDelClick();
    void openEntry(bool change);
    void layoutClick();
    QAction *m_layout;
};

extern TF_Gdzc *F_Gdzc;
