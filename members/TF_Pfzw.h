// "会员账务": the members' accounts with the goods each bought, the purchase journal by goods
// line, the payments into stored value and the monthly consumption ranking.
#pragma once
#include "frame/MasterDialog.h"
#include "members/MemberQuery.h"

#include <optional>

class DateRangeBar;
class ListGrid;
class QComboBox;
class QLabel;
class QLineEdit;
class QTabWidget;
class SharedQuery;

class TF_Pfzw : public MasterDialog {
    Q_OBJECT
public:
    explicit TF_Pfzw(QWidget *parent = nullptr);
    ~TF_Pfzw() override;

    QTabWidget *tabs;
    QComboBox *comDj, *comQk; // "会员等级：", "欠款情况："
    QLineEdit *tkey;
    ListGrid *hyGrid, *mxGrid;
    QLabel *lblName;          // "会员消费情况："
    DateRangeBar *lsDate, *fkDate, *phDate;
    QLineEdit *lsKey, *lsGoods, *fkKey, *phKey;
    ListGrid *lsGrid, *fkGrid, *phGrid;

public slots:
    void FormActivate() override;
    void btnCxClick();    // the member accounts
    void btnGjcxClick();  // "高级查询"
    void btnFkClick();    // "会员付款"
    void showBought();
    void btnLsClick();
    void btnFkCxClick();
    void btnPhClick();
    void runShownTab();   // F2

private:
    QWidget *periodTab(DateRangeBar *&dates, QLineEdit *&key, ListGrid *&grid, SharedQuery *query,
                       const std::function<void()> &run, const QString &templateName, const QString &dataset,
                       QLineEdit **goodsKey);
    void accounts(const std::optional<memberquery::AdvancedQuery> &advanced);
    void open(SharedQuery *q, const QString &sql, const Params &params);

    SharedQuery *m_hy, *m_mx, *m_ls, *m_fk, *m_ph;
    bool m_activating = false;
};
