// The counter-sale commission window.
#include "statistics/TF_Posxs_Tc.h"

#include "frame/Combos.h"
#include "common/Session.h"
#include "database/DataModule.h"
#include "database/ErrorText.h"
#include "frame/DateRange.h"
#include "frame/ListWindow.h"
#include "platform/Messages.h"
#include "statistics/CommissionGrid.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// Computes commissions for the chosen period, salesperson and rule, and shows them in one grid. A
// search turns the filter widgets into a commission::Filter, lets fillSummary compute rows under
// the current operator's name and reads them back through summarySql with that same name.
// resetFilters rebuilds the staff combo and the grid columns, and a search does nothing until that
// combo has entries.
TF_Posxs_Tc *F_Posxs_Tc = nullptr;

namespace {

StatisticsDescription description()
{
    StatisticsDescription d;
    d.caption = QStringLiteral("POS销售提成");
    d.searchCaption = QStringLiteral("统计(F2)");
    d.periodCaption = QStringLiteral("查询日期：");
    d.goodsCaption.clear();
    d.warehouse = false;
    return d;
}

// Profit, commissionable profit and the minimum stay out of this grid.
const QStringList HiddenColumns{"hz_rksl", "hz_rkzje", "hz_glkc"};

} // namespace

TF_Posxs_Tc::TF_Posxs_Tc(QWidget *parent) : StatisticsWindow(description(), parent)
{
    F_Posxs_Tc = this;
    btn_Prin->hide();
    comUser1 = new QComboBox(this);
    comUser1->setMinimumWidth(110);
    comTcfs = new QComboBox(this);
    // The position in this list is handed on as ruleKind, so the order of the items is part of the
    // filter: 0 asks for all rules, 3 for commission by piece. An item moved here would select
    // another rule.
    comTcfs->addItems({QStringLiteral("全部类别"), QStringLiteral("业务员按销售额提成"), QStringLiteral("业务员按毛利提成"),
                       QStringLiteral("商品按件数提成"), QStringLiteral("商品按销售额提成"),
                       QStringLiteral("商品按毛利提成")});
    filterBar()->insertWidget(1, new QLabel(QStringLiteral("业务员名称："), this));
    filterBar()->insertWidget(2, comUser1);
    filterBar()->insertWidget(3, comTcfs);
    filterBar()->addStretch();
    gridTc = new ListGrid(F_DataModule->query(QStringLiteral("Q_Xstj5")), this);
    CommissionFooters(*gridTc, commission::summaryColumns());
    body()->addWidget(gridTc);
}

void TF_Posxs_Tc::resetFilters()
{
    SelCustomerSn.clear();
    FillUserCombo(comUser1, QStringLiteral("u_xs"), QStringLiteral("所有员工"));
    comUser1->setCurrentIndex(comUser1->count() ? 0 : -1);
    KeyFlag.clear();
    gridTc->setColumns(CommissionGridColumns(commission::summaryColumns(), HiddenColumns));
    SetColumnWidths(*gridTc, {{"hz_txt2", 170}});
}

commission::Filter TF_Posxs_Tc::currentFilter() const
{
    commission::Filter f;
    f.from = startBound();
    f.to = endBound();
    f.boundOperator = boundOperator();
    const QString code = comUser1->currentIndex() < 0 ? QString() : GetCxComboCode(comUser1, comUser1->currentIndex());
    // No selection and the code "-1" both end as an empty staffSn, which names no particular
    // salesperson.
    f.staffSn = code == QLatin1String("-1") ? QString() : code;
    f.ruleKind = comTcfs->currentIndex();
    f.counterSale = true;
    return f;
}

void TF_Posxs_Tc::btnSearch1Click()
{
    if (activating() || comUser1->count() == 0)
        return;
    Database &db = MainDb();
    try {
        // Computed and read back in one go; a failure leaves no partial rows.
        Transaction tx(db);
        // The name passed here must be the one given to summarySql below, or the grid would read
        // another operator's rows.
        commission::fillSummary(db, currentFilter(), CurAdminName);
        Params params;
        const QString sql = commission::summarySql(CurAdminName, params);
        gridTc->query()->setSQL(sql, params);
        gridTc->query()->open();
        // The commit follows the read, so an error while opening the query also leaves the block
        // uncommitted.
        tx.commit();
    } catch (const DatabaseError &e) {
        Messages::error(DatabaseErrorText(e));
    }
}

void TF_Posxs_Tc::btn_ExportClick() { ListKit::exportWithDialog(*gridTc, this); }
