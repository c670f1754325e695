// The cashier statistics.
#include "statistics/TF_Posxs_Sytj.h"

#include "common/SystemParams.h"
#include "frame/CashierCombo.h"
#include "frame/DateRange.h"
#include "frame/ListPrint.h"
#include "statistics/PosReportKit.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTimeEdit>
#include <QVBoxLayout>

// Shows what the cashiers took between two moments, either as sold lines or as a total per cashier
// with the documents of one cashier below. The radio buttons choose the view, and
// btnSearch1Click() reads them to decide which query to run. filter() combines the dates, times
// and cashier for every query. In the summary view data flows in two steps: the summary is loaded
// first, then showDocuments() takes the cashier name from its current row and loads the lower
// grid.
TF_Posxs_Sytj *F_Posxs_Sytj = nullptr;

namespace {

using C = StatisticsColumn;
using poskit::fixedMoney;

// Cost price, total cost and profit all need SeeCost. The profit belongs with them because it
// gives the cost away: an amount of 100 with a profit of 30 means a cost of 70.
const QVector<StatisticsColumn> &detailColumns()
{
    static const QVector<StatisticsColumn> columns{
        {"ls_xsrq", "销售时间"},
        {"gl_djh", "单据号"},
        {"hy_bh", "会员卡号"},
        {"hy_name", "会员姓名"},
        {"g_sn", "商品编号"},
        {"g_name", "商品名称"},
        {"dw_name", "单位"},
        {"gg_name", "规格型号"},
        {"ls_dj", "单价", C::Amount},
        {"ls_cbj", "成本价", C::Amount, C::SeeCost},
        {"ls_dzl", "打折率", C::Amount},
        fixedMoney("ls_sl", "数量"),
        {"ls_zcb", "总成本", C::Amount, C::SeeCost},
        {"ls_zje", "总金额", C::Amount},
        {"lr", "毛利", C::Amount, C::SeeCost},
        {"a_name", "收银员"},
        {"u_name", "导购"},
    };
    return columns;
}

const QVector<StatisticsColumn> &summaryColumns()
{
    static const QVector<StatisticsColumn> columns{
        {"sn", "收银员编号"},
        {"a_name", "收银员名称"},
        {"yfje", "应收金额", C::Amount},
        {"sfje", "实收金额", C::Amount},
    };
    return columns;
}

// The documents grid totals exactly these fields, so a tender added to documentColumns() must be
// added here too if it is to be summed.
const QStringList documentSums{"ls_yfje", "ls_sfje", "pos_mlje", "pos_xj",    "pos_czk",
                               "pos_yhk", "pos_djq", "pos_wxje", "pos_zfbje", "pos_zlje"};

const QVector<StatisticsColumn> &documentColumns()
{
    static const QVector<StatisticsColumn> columns{
        {"gl_djh", "单据号"},
        {"ls_xsrq", "开单日期"},
        {"ls_yfje", "应收金额", C::Amount},
        {"ls_sfje", "实收金额", C::Amount},
        {"pos_mlje", "抹零金额", C::Amount},
        {"pos_xj", "现金", C::Amount},
        {"pos_czk", "储值卡", C::Amount},
        {"pos_yhk", "银行卡", C::Amount},
        {"pos_djq", "代金券", C::Amount},
        {"pos_wxje", "微信", C::Amount},
        {"pos_zfbje", "支付宝", C::Amount},
        {"pos_zlje", "找零金额", C::Amount},
        {"ls_note", "备注"},
        {"hy_bh", "会员编号"},
        {"hy_name", "会员名称"},
    };
    return columns;
}

StatisticsDescription description()
{
    StatisticsDescription d;
    d.caption = QStringLiteral("收银员收银统计");
    d.goodsCaption.clear();
    d.warehouse = false;
    return d;
}

} // namespace

TF_Posxs_Sytj::TF_Posxs_Sytj(QWidget *parent) : StatisticsWindow(description(), parent)
{
    F_Posxs_Sytj = this;
    dateRange->setCaption(QStringLiteral("查询时间："));
    ttime1 = new QTimeEdit(this);
    ttime2 = new QTimeEdit(this);
    for (QTimeEdit *t : {ttime1, ttime2})
        t->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    // Each time stands beside its date.
    auto *dates = qobject_cast<QHBoxLayout *>(dateRange->layout());
    dates->insertWidget(dates->indexOf(tdate1) + 1, ttime1);
    // The position is looked up again after the first insertion, which has shifted the later
    // items. If tdate2 was at 3 it is now at 4, and ttime2 goes to 5.
    dates->insertWidget(dates->indexOf(tdate2) + 1, ttime2);
    comAdmin = new QComboBox(this);
    comAdmin->setMinimumWidth(110);
    rMxb = new QRadioButton(QStringLiteral("明细表"), this);
    rHzb = new QRadioButton(QStringLiteral("汇总表"), this);
    filterBar()->addWidget(new QLabel(QStringLiteral("收银员："), this));
    filterBar()->addWidget(comAdmin);
    filterBar()->addWidget(rMxb);
    filterBar()->addWidget(rHzb);
    filterBar()->addStretch();

    // Both panels sit in the body together, and resetFilters() and showView() keep one visible and
    // the other hidden.
    panelDetail = new QWidget(this);
    gridDetail = poskit::grid(QStringLiteral("Q_Nzjs"), panelDetail);
    auto *layD = new QVBoxLayout(panelDetail);
    layD->setContentsMargins(0, 0, 0, 0);
    layD->addWidget(gridDetail);
    panelSummary = new QWidget(this);
    gridSummary = poskit::grid(QStringLiteral("Q_Possytj"), panelSummary);
    gridDocuments = poskit::grid(QStringLiteral("Q_Possytj1"), panelSummary);
    lMsg = new QLabel(panelSummary);
    auto *caption = new QHBoxLayout;
    caption->addWidget(new QLabel(QStringLiteral("收银员收银明细："), panelSummary));
    caption->addWidget(lMsg);
    caption->addStretch();
    auto *layS = new QVBoxLayout(panelSummary);
    layS->setContentsMargins(0, 0, 0, 0);
    layS->addWidget(gridSummary, 1);
    layS->addLayout(caption);
    layS->addWidget(gridDocuments, 1);
    body()->addWidget(panelDetail);
    body()->addWidget(panelSummary);

    gridSummary->setColumns(StatisticsColumns(summaryColumns()));
    gridDocuments->setColumns(StatisticsColumns(documentColumns()));
    gridDetail->setColumns(poskit::columnsOf(detailColumns(), {"ls_sl"}));
    poskit::footers(*gridDetail, QStringLiteral("ls_xsrq"),
                    {QStringLiteral("ls_sl"), QStringLiteral("ls_zcb"), QStringLiteral("ls_zje"), QStringLiteral("lr")});
    poskit::footers(*gridSummary, QStringLiteral("sn"), {QStringLiteral("yfje"), QStringLiteral("sfje")});
    poskit::footers(*gridDocuments, QStringLiteral("gl_djh"), documentSums);

    // clicked is used so that setChecked() in resetFilters() selects a view without starting a
    // search.
    connect(rMxb, &QRadioButton::clicked, this, [this] { showView(true); });
    connect(rHzb, &QRadioButton::clicked, this, [this] { showView(false); });
    // A click on a cashier reloads the lower grid. The handler ignores the clicked index, because
    // showDocuments() asks the query for its current row.
    connect(gridSummary->view(), &QTableView::clicked, this, [this] { showDocuments(); });
}

void TF_Posxs_Sytj::resetFilters()
{
    ttime1->setTime(QTime(0, 0, 0));
    // Together with the start time of 00:00:00 this covers whole days, down to the last second of
    // the end date.
    ttime2->setTime(QTime(23, 59, 59));
    lMsg->clear();
    FillCashierCombo(comAdmin);
    rMxb->setChecked(true);
    // The panels are switched directly because setChecked() does not emit clicked. Calling
    // showView() instead would also run a search.
    panelDetail->show();
    panelSummary->hide();
    gridDetail->setColumns(poskit::columnsOf(detailColumns(), {"ls_sl"}));
    btn_Prin->setEnabled(true);
}

// Joins date and time into fixed-width text, largest unit first, so comparing two such strings as
// text also puts them in time order. A time of 08:30 becomes "08:30:00" after the date and a
// space.
QString TF_Posxs_Sytj::startSecond() const
{
    return tdate1->date().toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char(' ')
           + ttime1->time().toString(QStringLiteral("HH:mm:ss"));
}

QString TF_Posxs_Sytj::endSecond() const
{
    return tdate2->date().toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char(' ')
           + ttime2->time().toString(QStringLiteral("HH:mm:ss"));
}

// Built by hand instead of through poskit::periodFilter(), because the bounds here include the
// time of day.
posreports::PosFilter TF_Posxs_Sytj::filter() const
{
    posreports::PosFilter f;
    f.from = startSecond();
    f.to = endSecond();
    f.boundOperator = boundOperator();
    f.cashier = ChosenCashier(comAdmin);
    return f;
}

// Relies on the radio button being checked already, since btnSearch1Click() reads rMxb and not the
// argument. Qt updates the button before it emits clicked, so the two agree.
void TF_Posxs_Sytj::showView(bool detail)
{
    panelDetail->setVisible(detail);
    panelSummary->setVisible(!detail);
    btnSearch1Click();
}

void TF_Posxs_Sytj::btnSearch1Click()
{
    if (activating())
        return;
    const posreports::PosFilter f = filter();
    Params params;
    if (rMxb->isChecked()) {
        const QString sql = posreports::cashierDetailSql(f, params);
        poskit::open(gridDetail, sql, params);
        // The detail view has no lower grid, so it stops here and the summary grids keep their
        // previous rows.
        return;
    }
    const QString sql = posreports::cashierSummarySql(f, params);
    poskit::open(gridSummary, sql, params);
    // Must follow the opening of the summary, because it reads the cashier from the rows just
    // loaded.
    showDocuments();
}

void TF_Posxs_Sytj::showDocuments()
{
    const SharedQuery *summary = gridSummary->query();
    // Without a summary row there is no cashier to ask for, so the caption is cleared and the
    // lower query closed. Otherwise the documents of an earlier cashier would stay on screen.
    if (summary->isEmpty() || summary->currentIndex() < 0) {
        lMsg->clear();
        gridDocuments->query()->close();
        return;
    }
    posreports::PosFilter f = filter();
    // Replaces the cashier chosen in the combo with the name in the current row. The period is
    // read afresh from the controls, so it follows edits made since the summary was loaded.
    f.cashier = summary->field(QStringLiteral("a_name"));
    lMsg->setText(f.cashier);
    Params params;
    const QString sql = posreports::cashierDocumentsSql(f, params);
    poskit::open(gridDocuments, sql, params);
}

// In the summary view this is the upper grid. The documents grid below is never returned, so
// printing from here covers the totals per cashier.
ListGrid *TF_Posxs_Sytj::gridInView() const { return rMxb->isChecked() ? gridDetail : gridSummary; }

QString TF_Posxs_Sytj::printTemplate() const
{
    return rMxb->isChecked() ? QStringLiteral("possytj2.fr3") : QStringLiteral("possytj1.fr3");
}

void TF_Posxs_Sytj::btn_PrinClick()
{
    // This window prints the company only, no period.
    if (gridInView()->visibleRowCount() == 0)
        return;
    // The empty list stands where date1 and date2 would be passed, so a template used here cannot
    // count on period values.
    ListKit::printList(*gridInView(), printTemplate(), printDataset(), {}, this);
}
