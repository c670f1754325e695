// The daily and monthly stock-in report window.
#include "statistics/TF_Rkrbyb.h"

#include "common/SystemParams.h"
#include "common/TextUtil.h"
#include "database/DataModule.h"
#include "database/ErrorText.h"
#include "frame/DateRange.h"
#include "frame/ListWindow.h"
#include "frame/MonthRange.h"
#include "frame/PartnerPickPanel.h"
#include "platform/Clock.h"
#include "platform/Messages.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

// Reports goods received per supplier and goods, by day on one tab and by month on the other, each
// with a lower grid of the ledger rows behind the current line. The selected tab decides
// everything else: which range bar is visible, which SQL a search runs, which grid pair is filled
// and what is printed. A search fills the upper grid, and showRows then follows its current row,
// also whenever that row changes later. Both tabs share the supplier and goods filters.
TF_Rkrbyb *F_Rkrbyb = nullptr;

namespace {

using C = StatisticsColumn;

StatisticsDescription description()
{
    StatisticsDescription d;
    d.caption = QStringLiteral("入库日报月报");
    d.periodCaption = QStringLiteral("往来时间：");
    d.goodsCaption = QStringLiteral("商品信息：");
    d.warehouse = false;
    return d;
}

// Adjusts the columns from StatisticsColumns to the system switches and the operator's rights.
// Columns not named here keep the visibility they came with. Used for the upper and the lower
// grids alike, hence the field names of both in one list.
QVector<QueryModel::Column> stockInColumns(const QVector<StatisticsColumn> &columns)
{
    QVector<QueryModel::Column> out = StatisticsColumns(columns);
    const bool tax = IsTrue(TaxOn);
    for (QueryModel::Column &c : out) {
        // Net amounts and tax values need both the tax switch and the cost right, whereas the tax
        // rate below needs only the switch. With tax on and no cost right, gl_tax shows but je and
        // taxje stay hidden; with tax off, all of them are hidden.
        if (QStringList{"je", "taxje", "gl_je", "gl_taxdj", "gl_taxje"}.contains(c.field))
            c.visible = tax && RightSeeCost;
        else if (c.field == QLatin1String("gl_tax"))
            c.visible = tax;
        else if (c.field == QLatin1String("gl_dzl"))
            c.visible = IsTrue(DiscountOn);
        else if (QStringList{"ghs_sn"}.contains(c.field))
            c.visible = false;
    }
    return out;
}

const QVector<StatisticsColumn> &rowColumns()
{
    static const QVector<StatisticsColumn> columns{{"gl_djh", "单据号"},
                                                   {"gl_kdrq", "开单日期"},
                                                   {"g_sn", "商品编号"},
                                                   {"g_name", "商品名称"},
                                                   {"gg_name", "规格型号"},
                                                   {"dw_name", "单位"},
                                                   {"gl_dj", "单价", C::Amount, C::SeeCost},
                                                   {"gl_dzl", "折扣", C::Amount},
                                                   {"gl_sl", "数量", C::Quantity},
                                                   {"gl_je", "金额", C::Amount},
                                                   {"gl_tax", "税率", C::Amount},
                                                   {"gl_taxdj", "含税单价", C::Amount},
                                                   {"gl_taxje", "税金", C::Amount},
                                                   {"gl_zje", "总金额", C::Amount, C::SeeCost},
                                                   {"ck_name", "仓库名称"}};
    return columns;
}

} // namespace

TF_Rkrbyb::TF_Rkrbyb(QWidget *parent) : StatisticsWindow(description(), parent)
{
    F_Rkrbyb = this;
    setObjectName(QStringLiteral("F_Rkrbyb"));
    tGhsName = new QLineEdit(this);
    tGhsName->setObjectName(QStringLiteral("tGhsName"));
    ListKit::refuseTypedCharacters(tGhsName);
    btnGhsSele = new QPushButton(QStringLiteral("…"), this);
    btnGhsSele->setAutoDefault(false);
    btnGhsSele->setMaximumWidth(28);
    months = new MonthRangeBar(QStringLiteral("统计月份："), this);
    filterBar()->insertWidget(1, months);
    filterBar()->insertWidget(2, new QLabel(QStringLiteral("供货商名称："), this));
    filterBar()->insertWidget(3, tGhsName);
    filterBar()->insertWidget(4, btnGhsSele);
    // The panel is attached to both the text field and its button; a pick comes back through the
    // picked signal connected at the end of the constructor.
    RzPanel_Ghs1 = new PartnerPickPanel(PartnerKind::Supplier, this);
    RzPanel_Ghs1->attach(tGhsName, btnGhsSele);
    RzPanel_Ghs1->hide();

    PageControl1 = new QTabWidget(this);
    // Builds one tab: the summary grid above, the supplier label and ledger grid below. The grid
    // and label pointers are passed by reference, so the call fills the members that showRows and
    // gridInView later choose between.
    const auto page = [this](const char *list, const char *rows, const QString &caption, ListGrid *&top,
                             ListGrid *&bottom, QLabel *&label) {
        auto *split = new QSplitter(Qt::Vertical, PageControl1);
        top = new ListGrid(F_DataModule->query(QLatin1String(list)), split);
        auto *lower = new QWidget(split);
        label = new QLabel(lower);
        label->setStyleSheet(QStringLiteral("color: #0000c0; font-weight: bold"));
        bottom = new ListGrid(F_DataModule->query(QLatin1String(rows)), lower);
        auto *lay = new QVBoxLayout(lower);
        lay->setContentsMargins(0, 0, 0, 0);
        auto *caption2 = new QHBoxLayout;
        caption2->addWidget(new QLabel(QStringLiteral("当前供货商业务明细："), lower));
        caption2->addWidget(label);
        caption2->addStretch();
        lay->addLayout(caption2);
        lay->addWidget(bottom, 1);
        split->addWidget(top);
        split->addWidget(lower);
        PageControl1->addTab(split, caption);
        ListKit::countAndSumFooters(*top, QStringLiteral("ghs_name"), {"sl", "je", "taxje", "zje"});
        ListKit::countAndSumFooters(*bottom, QStringLiteral("gl_djh"), {"gl_sl", "gl_je", "gl_taxje", "gl_zje"});
        // Both summary queries report to the same slot, which works out from the selected tab
        // which pair it has to serve.
        connect(top->query(), &SharedQuery::currentChanged, this, &TF_Rkrbyb::showRows);
    };
    // The order of these two calls fixes the tab indexes: dailyInView takes index 0 for the daily
    // report, so swapping them would exchange the SQL, grids and print forms.
    page("Q_GhsDJ", "Q_GhsDjFk", QStringLiteral("入库日报"), cxGrid1, cxGrid3, LGhsName);
    page("Q_GHsGh", "Q_GhsQk", QStringLiteral("入库月报"), cxGrid2, cxGrid4, LGhsName2);
    body()->addWidget(PageControl1);

    // Connected only after both tabs exist, since adding the first tab to a QTabWidget already
    // emits currentChanged. Switching tabs swaps the range bars and searches again, because the
    // other grid may still hold the result of earlier filters.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this] {
        dateRange->setVisible(dailyInView());
        months->setVisible(!dailyInView());
        // resetFilters may switch the tab itself; during activation that must not start a search
        // of its own.
        if (!activating())
            btnSearch1Click();
    });
    connect(RzPanel_Ghs1, &PartnerPickPanel::picked, this, [this](const QString &code, const QString &name) {
        // The code is stored before the search starts, as currentFilter reads both it and the text
        // field.
        m_supplierSn = code;
        tGhsName->setText(name);
        btnSearch1Click();
    });
}

bool TF_Rkrbyb::dailyInView() const { return PageControl1->currentIndex() == 0; }

void TF_Rkrbyb::resetFilters()
{
    m_supplierSn.clear();
    tGhsName->clear();
    const QDate today = Clock::today();
    months->setRange(today.year(), today.month(), today.year(), today.month());
    // Selecting the tab that is already current emits no signal, so the range bars are shown and
    // hidden explicitly below instead of relying on the tab handler.
    PageControl1->setCurrentIndex(0);
    dateRange->show();
    months->hide();
    RzPanel_Ghs1->openList();
    RzPanel_Ghs1->hide();
    // The monthly list is derived from this one by position, so a column inserted or moved here
    // must be followed by the indexes used below. The ghs_sn column is carried along but hidden by
    // stockInColumns.
    const QVector<StatisticsColumn> list{{"ghs_name", "供货商名称"},
                                         {"gl_kdrq", "日期"},
                                         {"g_sn", "商品编号"},
                                         {"g_name", "商品名称"},
                                         {"dw_name", "单位"},
                                         {"gg_name", "规格型号"},
                                         {"color_name", "颜色"},
                                         {"sl", "数量", C::Quantity},
                                         {"je", "金额", C::Amount},
                                         {"taxje", "税额", C::Amount},
                                         {"zje", "合计金额", C::Amount, C::SeeCost},
                                         {"g_bz", "备注"},
                                         {"ghs_sn", "ghs_sn"}};
    cxGrid1->setColumns(stockInColumns(list));
    QVector<StatisticsColumn> monthly = list;
    // Index 1 is the day column gl_kdrq, replaced by the month field tjrq; index 10, counted from
    // 0, is zje, which only gets another caption.
    monthly[1] = {"tjrq", "月份"};
    monthly[10].caption = QStringLiteral("总金额");
    cxGrid2->setColumns(stockInColumns(monthly));
    cxGrid3->setColumns(stockInColumns(rowColumns()));
    cxGrid4->setColumns(stockInColumns(rowColumns()));
    // Without the right to see costs the report can't be printed, though its permitted columns can
    // still be viewed.
    btn_Prin->setEnabled(RightSeeCost);
}

// Fills the day bounds and the month bounds together; the search decides which SQL builder
// receives them.
statistics::StockInFilter TF_Rkrbyb::currentFilter() const
{
    statistics::StockInFilter f;
    f.from = startBound();
    f.to = endBound();
    f.fromMonth = months->startMonth();
    f.toMonth = months->endMonth();
    // Passed separately from the code, so the SQL builder can tell an empty supplier field from a
    // filled one even while m_supplierSn still holds the last pick.
    f.supplierTyped = !tGhsName->text().trimmed().isEmpty();
    f.supplierSn = m_supplierSn;
    f.goodsText = goodsText();
    f.boundOperator = boundOperator();
    return f;
}

void TF_Rkrbyb::btnSearch1Click()
{
    RzPanel_Ghs1->hide();
    Params params;
    const statistics::StockInFilter f = currentFilter();
    const QString sql = dailyInView() ? statistics::stockInDailySql(f, params) : statistics::stockInMonthlySql(f, params);
    try {
        gridInView()->query()->setSQL(sql, params);
        gridInView()->query()->open();
    } catch (const DatabaseError &e) {
        Messages::error(DatabaseErrorText(e));
        // Leaves before showRows, so a failed search is reported once and no ledger query follows
        // it.
        return;
    }
    // Called directly so that the lower grid also matches the new result when it is empty or the
    // row index hasn't changed.
    showRows();
    gridInView()->view()->setFocus();
}

// Brings the lower grid and its label in line with the current summary row of the selected tab.
// The label is cleared first, and with a closed query, no rows or no current row the ledger query
// is closed too, so no rows of an earlier supplier remain.
void TF_Rkrbyb::showRows()
{
    const bool daily = dailyInView();
    ListGrid *list = daily ? cxGrid1 : cxGrid2;
    ListGrid *rows = daily ? cxGrid3 : cxGrid4;
    QLabel *label = daily ? LGhsName : LGhsName2;
    label->clear();
    const SharedQuery *q = list->query();
    if (!q->isOpen() || q->recordCount() == 0 || q->currentIndex() < 0) {
        rows->query()->close();
        return;
    }
    const Row &r = q->current();
    label->setText(r.text(QStringLiteral("ghs_name")));
    Params params;
    // The ledger rows are found by supplier name, goods number and the date text of the summary
    // row: the day from gl_kdrq on the daily tab, the month from tjrq on the monthly one. The
    // operator bound is the same as in the summary's filter.
    const QString sql = statistics::stockInRowsSql(r.text(QStringLiteral("ghs_name")), r.text(QStringLiteral("g_sn")),
                                                   r.text(daily ? QStringLiteral("gl_kdrq") : QStringLiteral("tjrq")),
                                                   boundOperator(), params);
    try {
        rows->query()->setSQL(sql, params);
        rows->query()->open();
    } catch (const DatabaseError &e) {
        Messages::error(DatabaseErrorText(e));
    }
}

QString TF_Rkrbyb::printTemplate() const
{
    return dailyInView() ? QStringLiteral("rkrbb.fr3") : QStringLiteral("rkybb.fr3");
}

// Must switch together with printTemplate: the daily form goes with the first dataset, the monthly
// form with the second.
QString TF_Rkrbyb::printDataset() const
{
    return dailyInView() ? QStringLiteral("frxDBDataset1") : QStringLiteral("frxDBDataset2");
}

// The monthly form gets its bounds from the month bar under date1 and date2; the daily one adds
// nothing here.
QVector<report::ReportVariable> TF_Rkrbyb::morePrintVariables() const
{
    if (dailyInView())
        return {};
    return {{QStringLiteral("date1"), months->startText()}, {QStringLiteral("date2"), months->endText()}};
}
