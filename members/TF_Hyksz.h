// "会员卡设置": the member-card settings window. Its first tab keeps the member levels and
// the discount rules, the others the points rules with the special-points goods, the gift
// goods and the gift redemptions; the dialogs TF_Hyfl_Add/TF_Hyfl_Modi and TF_Hyyh_Add/TF_Hyyh_Modi
// edit one row and the grids show the change at once.
#pragma once
#include "frame/MasterDialog.h"

class GiftQueryTab;
class GiftTab;
class ListGrid;
class PointsTab;
class QTabWidget;

class TF_Hyksz : public MasterDialog {
    Q_OBJECT
public:
    explicit TF_Hyksz(QWidget *parent = nullptr);
    ListGrid *levelGrid() const { return m_levels; }
    ListGrid *ruleGrid() const { return m_rules; }
    PointsTab *pointsTab() const { return m_points; }
    GiftTab *giftTab() const { return m_gifts; }
    GiftQueryTab *giftQueryTab() const { return m_giftQuery; }

public slots:
    void FormActivate() override;
    void btnAddClick();   // level "增加"
    void btnModiClick();  // level "修改"
    void btnDeleClick();  // level "删除"
    void btnAdd2Click();  // rule "增加"
    void btnModi2Click(); // rule "修改"
    void btnDele2Click(); // rule "删除"

public:
    QTabWidget *cxPage;

protected:
    void done(int r) override;

private:
    // After a rule dialog: KeyFlag "zs" asks for the top-up bonus list.
    void openBonusListWhenAsked();
    ListGrid *m_levels;
    ListGrid *m_rules;
    PointsTab *m_points;
    GiftTab *m_gifts;
    GiftQueryTab *m_giftQuery;
};
