// The counter-sale journal.
#include "statistics/TF_Posxs_Lsz.h"

#include "frame/Combos.h"
#include "common/SystemParams.h"
#include "frame/CashierCombo.h"
#include "frame/DateRange.h"
#include "frame/GridColumns.h"
#include "frame/ListPrint.h"
#include "platform/Clock.h"
#include "statistics/PosReportKit.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

// Builds a two-page journal window, with sale headers on the first page and sold lines on the
// second. The frame's own date bar and text box are moved out of its filter bar into the pages, so
// dateRange and tkey stay in use under their base-class names. A search turns the filters of one
// page into a PosFilter, gets the SQL and its params from a posreports builder and opens them in
// that page's grid. The current tab index decides what is searched, printed and allowed to print.
// While activating() is true, neither the search button nor a tab change runs a query.
TF_Posxs_Lsz *F_Posxs_Lsz = nullptr;

namespace {

using C = StatisticsColumn;
using poskit::fixedMoney;

// Shared by the column setup and the footer totals of the documents grid. A new tender needs an
// entry here as well as a column in documentColumns(), or it gets no total.
const QStringList moneyFields{"ls_sfje", "pos_xj", "pos_czk", "pos_yhk", "pos_djq", "pos_mlje", "pos_wxje",
                              "pos_zfbje", "pos_zlje"};

const QVector<StatisticsColumn> &documentColumns()
{
    static const QVector<StatisticsColumn> columns{
        {"ls_xsrq", "销售日期"},
        {"gl_djh", "单据号"},
        {"hy_bh", "会员编号"},
        {"hy_name", "会员名称"},
        fixedMoney("ls_sfje", "总金额"),
        fixedMoney("pos_xj", "现金"),
        fixedMoney("pos_czk", "储值卡"),
        fixedMoney("pos_yhk", "银行卡"),
        fixedMoney("pos_djq", "兑金券"),
        fixedMoney("pos_mlje", "抹零金额"),
        fixedMoney("pos_wxje", "微信"),
        fixedMoney("pos_zfbje", "支付宝"),
        fixedMoney("pos_zlje", "找零金额"),
        {"a_name", "收银员"},
        {"u_name", "经办人"},
        {"ls_note", "备注"},
    };
    return columns;
}

// Price, discount rate and amount carry SeeSalePrice, while the quantity carries no right. The
// field names must match those given to columnsOf() and footers() for this grid.
const QVector<StatisticsColumn> &lineColumns()
{
    static const QVector<StatisticsColumn> columns{
        {"ls_xsrq", "销售时间"},
        {"gl_djh", "单据号"},
        {"hy_bh", "会员编号"},
        {"hy_name", "会员名称"},
        {"g_sn", "商品编号"},
        {"g_name", "商品名称"},
        fixedMoney("ls_dj", "单价", C::SeeSalePrice),
        fixedMoney("ls_dzl", "打折率", C::SeeSalePrice),
        {"ls_sl", "数量", C::Quantity},
        fixedMoney("ls_zje", "总金额", C::SeeSalePrice),
        {"dw_name", "单位"},
        {"gg_name", "规格型号"},
    };
    return columns;
}

StatisticsDescription description()
{
    StatisticsDescription d;
    d.caption = QStringLiteral("POS销售流水账");
    d.goodsCaption.clear();
    d.warehouse = false;
    return d;
}

} // namespace

TF_Posxs_Lsz::TF_Posxs_Lsz(QWidget *parent) : StatisticsWindow(description(), parent)
{
    F_Posxs_Lsz = this;
    dateRange->setCaption(QStringLiteral("销售日期："));
    comAdmin = new QComboBox(this);
    comUser = new QComboBox(this);
    for (QComboBox *c : {comAdmin, comUser})
        c->setMinimumWidth(110);
    dates2 = new DateRangeBar(QStringLiteral("销售日期："), this);
    tdate3 = dates2->dateFrom;
    tdate4 = dates2->dateTo;

    pages = new QTabWidget(this);
    // Page 1: the period of the frame, the cashier and the salesperson over the documents.
    auto *page1 = new QWidget(pages);
    auto *bar1 = new QHBoxLayout;
    // removeWidget() takes the bar out of the frame's layout but does not delete it. It becomes a
    // child of page1 once bar1 is added to that page's layout.
    filterBar()->removeWidget(dateRange);
    bar1->addWidget(dateRange);
    bar1->addWidget(new QLabel(QStringLiteral("收银员："), page1));
    bar1->addWidget(comAdmin);
    bar1->addWidget(new QLabel(QStringLiteral("经办人："), page1));
    bar1->addWidget(comUser);
    bar1->addStretch();
    gridDocuments = poskit::grid(QStringLiteral("Q_Poslsz"), page1);
    auto *lay1 = new QVBoxLayout(page1);
    lay1->addLayout(bar1);
    lay1->addWidget(gridDocuments, 1);
    lay1->addWidget(new QLabel(QStringLiteral("说明：优惠金额包括抹零金额及商品折扣优惠金额"), page1));
    pages->addTab(page1, QStringLiteral("单据流水表"));

    // Page 2: its own period and the text over the lines.
    auto *page2 = new QWidget(pages);
    auto *bar2 = new QHBoxLayout;
    filterBar()->removeWidget(tkey);
    bar2->addWidget(dates2);
    bar2->addWidget(new QLabel(QStringLiteral("单据号/会员编号姓名/商品名称编号："), page2));
    bar2->addWidget(tkey, 1);
    // The box was made for the frame's filter bar and may be hidden there, so it is shown
    // explicitly in its new place.
    tkey->setHidden(false);
    gridLines = poskit::grid(QStringLiteral("Q_Poslsz2"), page2);
    auto *lay2 = new QVBoxLayout(page2);
    lay2->addLayout(bar2);
    lay2->addWidget(gridLines, 1);
    // The order of the addTab() calls fixes the indexes: 0 is the documents and 1 the lines.
    // linesInView() and the tab handler below rely on it.
    pages->addTab(page2, QStringLiteral("商品明细表"));
    body()->addWidget(pages);

    gridDocuments->setColumns(poskit::columnsOf(documentColumns(), moneyFields));
    gridLines->setColumns(poskit::columnsOf(lineColumns(), {"ls_dj", "ls_dzl", "ls_zje"}));
    poskit::footers(*gridDocuments, QStringLiteral("ls_xsrq"), moneyFields);
    poskit::footers(*gridLines, QStringLiteral("ls_xsrq"), {QStringLiteral("ls_sl"), QStringLiteral("ls_zje")});

    // This bar belongs to the window and not to the frame, so its presets are wired to the lines
    // search here.
    connect(dates2, &DateRangeBar::presetChosen, this, [this] { searchLines(); });
    // Showing the lines runs their search; showing the documents again runs nothing.
    connect(pages, &QTabWidget::currentChanged, this, [this](int index) {
        // Set before the activating() test, so the print button follows the page even when no
        // search may run.
        btn_Prin->setEnabled(index == 0 || RightSeeSalePrice);
        if (!activating() && index == 1)
            searchLines();
    });
}

void TF_Posxs_Lsz::resetFilters()
{
    // The lines page starts with the month so far: on the 18th the range runs from the 1st to the
    // 18th. The period of the first page is not touched here.
    const QDate today = Clock::today();
    dates2->setRange(QDate(today.year(), today.month(), 1), today);
    pages->setCurrentIndex(0);
    FillUserCombo(comUser, QStringLiteral("u_xs"), QStringLiteral("所有经办人"));
    // An empty combo gets index -1, which searchDocuments() reads as no salesperson filter.
    comUser->setCurrentIndex(comUser->count() ? 0 : -1);
    FillCashierCombo(comAdmin);
    // Comes after the switch to page 0, so linesInView() is false here and the print button ends
    // up enabled.
    applyRights();
}

// Runs on every reset, so the print button follows the value RightSeeSalePrice has then and not
// the one it had at construction.
void TF_Posxs_Lsz::applyRights()
{
    gridDocuments->setColumns(poskit::columnsOf(documentColumns(), moneyFields));
    gridLines->setColumns(poskit::columnsOf(lineColumns(), {"ls_dj", "ls_dzl", "ls_zje"}));
    btn_Prin->setEnabled(!linesInView() || RightSeeSalePrice);
}

bool TF_Posxs_Lsz::linesInView() const { return pages->currentIndex() == 1; }

void TF_Posxs_Lsz::btnSearch1Click()
{
    if (activating())
        return;
    if (linesInView())
        searchLines();
    else
        searchDocuments();
}

void TF_Posxs_Lsz::searchDocuments()
{
    posreports::PosFilter f = poskit::periodFilter(dateRange);
    // The index is tested first, so GetCxComboCode() is not called with -1. Both no selection and
    // the code "-1" end as an empty handlerSn, while another code passes through unchanged.
    const QString handler = comUser->currentIndex() < 0 ? QString() : GetCxComboCode(comUser, comUser->currentIndex());
    f.handlerSn = handler == QLatin1String("-1") ? QString() : handler;
    f.cashier = ChosenCashier(comAdmin);
    Params params;
    // The builder receives params by name and must run before open(), which needs both the SQL and
    // the params.
    const QString sql = posreports::journalDocumentsSql(f, params);
    poskit::open(gridDocuments, sql, params);
}

void TF_Posxs_Lsz::searchLines()
{
    // Reads dates2 and the text, and leaves the cashier and salesperson alone, since those combos
    // stand on the other page.
    posreports::PosFilter f = poskit::periodFilter(dates2);
    f.key = goodsText();
    Params params;
    const QString sql = posreports::journalLinesSql(f, params);
    poskit::open(gridLines, sql, params);
}

ListGrid *TF_Posxs_Lsz::gridInView() const { return linesInView() ? gridLines : gridDocuments; }

QString TF_Posxs_Lsz::printTemplate() const
{
    return linesInView() ? QStringLiteral("posmxb.fr3") : QStringLiteral("poslsz.fr3");
}

QString TF_Posxs_Lsz::printDataset() const { return QStringLiteral("frxDBDataset1"); }

void TF_Posxs_Lsz::btn_PrinClick()
{
    // Each page prints its own period; the print right of the lines follows the sale prices.
    if (!btn_Prin->isEnabled() || gridInView()->visibleRowCount() == 0)
        return;
    // Picks the bar of the page in view, so that date1 and date2 on the printout belong to the
    // grid being printed.
    const DateRangeBar *dates = linesInView() ? dates2 : dateRange;
    const QString fmt = QStringLiteral("yyyy-MM-dd");
    ListKit::printList(*gridInView(), printTemplate(), printDataset(),
                       {{QStringLiteral("date1"), dates->dateFrom->date().toString(fmt)},
                        {QStringLiteral("date2"), dates->dateTo->date().toString(fmt)}},
                       this);
}
