// The counter-sale goods statistics and its goods detail.
#include "statistics/TF_Posxs_Tj.h"

#include "common/Session.h"
#include "common/SystemParams.h"
#include "frame/CashierCombo.h"
#include "frame/DateRange.h"
#include "statistics/PosReportKit.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// Totals counter sales per goods and opens the sale lines behind a chosen total in a second, modal
// window. The opener passes the goods number through the global SeleSn, and the period and goods
// name through handOver, before it runs the dialog. Each window builds its own PosFilter when
// searched and opens its grid with the SQL made from it. The detail window exists only while it is
// shown.
TF_Posxs_Tj *F_Posxs_Tj = nullptr;
TF_Posxs_Tjmx *F_Posxs_Tjmx = nullptr;

namespace {

using C = StatisticsColumn;

const QVector<StatisticsColumn> &totalColumns()
{
    static const QVector<StatisticsColumn> columns{
        {"g_sn", "商品编号"},
        {"gname", "商品名称"},
        {"sl", "数量", C::Quantity},
        {"zje", "金额", C::Amount, C::SeeSalePrice},
    };
    return columns;
}

const QVector<StatisticsColumn> &detailColumns()
{
    static const QVector<StatisticsColumn> columns{
        {"ls_xsrq", "开单日期"},
        {"gl_djh", "单据号"},
        poskit::fixedMoney("ls_dj", "单价", C::SeeSalePrice),
        {"dw_name", "单位"},
        poskit::fixedMoney("ls_dzl", "打折率", C::SeeSalePrice),
        {"ls_sl", "数量", C::Quantity},
        poskit::fixedMoney("ls_zje", "总金额", C::SeeSalePrice),
        {"a_name", "收银员"},
    };
    return columns;
}

StatisticsDescription totalsDescription()
{
    StatisticsDescription d;
    d.caption = QStringLiteral("POS 商品销售统计");
    d.goodsCaption = QStringLiteral("商品信息：");
    d.warehouse = false;
    return d;
}

StatisticsDescription detailDescription()
{
    StatisticsDescription d;
    d.caption = QStringLiteral("商品销售明细");
    d.goodsCaption.clear();
    d.warehouse = false;
    return d;
}

} // namespace

TF_Posxs_Tj::TF_Posxs_Tj(QWidget *parent) : StatisticsWindow(totalsDescription(), parent)
{
    F_Posxs_Tj = this;
    dateRange->setCaption(QStringLiteral("销售日期："));
    btn_Mx = new QPushButton(QStringLiteral("查看明细"), this);
    btn_Mx->setAutoDefault(false);
    // Placed directly after the print button, wherever the base window has put that one.
    buttonBar()->insertWidget(buttonBar()->indexOf(btn_Prin) + 1, btn_Mx);
    gridTotals = poskit::grid(QStringLiteral("Q_Postj"), this);
    body()->addWidget(gridTotals);
    gridTotals->setColumns(poskit::columnsOf(totalColumns()));
    poskit::footers(*gridTotals, QStringLiteral("g_sn"), {QStringLiteral("sl"), QStringLiteral("zje")});
    connect(btn_Mx, &QPushButton::clicked, this, &TF_Posxs_Tj::btn_MxClick);
    connect(gridTotals, &ListGrid::rowDoubleClicked, this, &TF_Posxs_Tj::btn_MxClick);
}

void TF_Posxs_Tj::resetFilters()
{
    gridTotals->setColumns(poskit::columnsOf(totalColumns()));
    // The totals carry sale amounts, so printing needs the same right as seeing sale prices.
    btn_Prin->setEnabled(RightSeeSalePrice);
}

void TF_Posxs_Tj::btnSearch1Click()
{
    if (activating())
        return;
    posreports::PosFilter f = poskit::periodFilter(dateRange);
    f.key = goodsText();
    Params params;
    const QString sql = posreports::goodsTotalsSql(f, params);
    poskit::open(gridTotals, sql, params);
}

// Opens the detail for the current row, from the button or a double click. Without visible rows or
// a current row it does nothing, so SeleSn is not set from a row that isn't there.
void TF_Posxs_Tj::btn_MxClick()
{
    if (gridTotals->visibleRowCount() == 0 || gridTotals->query()->currentIndex() < 0)
        return;
    // Set before the dialog runs, because every search in the detail reads SeleSn again, also
    // after its user changes the period or cashier.
    SeleSn = gridTotals->query()->field(QStringLiteral("g_sn"));
    if (!F_Posxs_Tjmx)
        new TF_Posxs_Tjmx(this);
    // Must precede exec: the detail's resetFilters takes its starting period from these dates and
    // otherwise leaves the range as it is. The constructor has already set F_Posxs_Tjmx, which is
    // why the new object isn't assigned above.
    F_Posxs_Tjmx->handOver(tdate1->date(), tdate2->date(), gridTotals->query()->field(QStringLiteral("gname")));
    F_Posxs_Tjmx->exec();
    // exec returns when the dialog closes. Deleting it and clearing the pointer makes the next
    // opening build a fresh window, with no period or cashier left from this goods.
    delete F_Posxs_Tjmx;
    F_Posxs_Tjmx = nullptr;
    SeleSn.clear();
}

TF_Posxs_Tjmx::TF_Posxs_Tjmx(QWidget *parent) : StatisticsWindow(detailDescription(), parent)
{
    F_Posxs_Tjmx = this;
    resize(900, 560);
    dateRange->setCaption(QStringLiteral("查询时间："));
    g_name = new QLabel(this);
    comAdmin = new QComboBox(this);
    comAdmin->setMinimumWidth(110);
    filterBar()->addWidget(new QLabel(QStringLiteral("收银员："), this));
    filterBar()->addWidget(comAdmin);
    filterBar()->addStretch();
    buttonBar()->insertWidget(1, g_name);
    btn_Prin->hide();
    gridLines = poskit::grid(QStringLiteral("Q_Postjmx"), this);
    body()->addWidget(gridLines);
    gridLines->setColumns(poskit::columnsOf(detailColumns(), {"ls_dj", "ls_dzl", "ls_zje"}));
    poskit::footers(*gridLines, QStringLiteral("ls_xsrq"), {QStringLiteral("ls_sl"), QStringLiteral("ls_zje")},
                    QStringLiteral("单据数："));
}

// Only stores the period; the date widgets are changed later, in resetFilters, so that resetting
// the filters doesn't overwrite it. The name goes straight to its label.
void TF_Posxs_Tjmx::handOver(const QDate &from, const QDate &to, const QString &goodsName)
{
    m_from = from;
    m_to = to;
    g_name->setText(goodsName);
}

void TF_Posxs_Tjmx::resetFilters()
{
    // The detail starts with the opener's period, not the month of the frame.
    if (m_from.isValid())
        dateRange->setRange(m_from, m_to);
    FillCashierCombo(comAdmin);
    gridLines->setColumns(poskit::columnsOf(detailColumns(), {"ls_dj", "ls_dzl", "ls_zje"}));
}

void TF_Posxs_Tjmx::btnSearch1Click()
{
    if (activating())
        return;
    posreports::PosFilter f = poskit::periodFilter(dateRange);
    // The goods number comes from the opener through the global, while the period is read from
    // this window's own range, which the user may have changed since.
    f.goodsSn = SeleSn;
    f.cashier = ChosenCashier(comAdmin);
    Params params;
    const QString sql = posreports::goodsDetailSql(f, params);
    poskit::open(gridLines, sql, params);
}
