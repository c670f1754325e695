// The document query window.
#include "statistics/TF_Djcx.h"

#include "common/SystemParams.h"
#include "common/TextUtil.h"
#include "database/DataModule.h"
#include "database/ErrorText.h"
#include "frame/ListWindow.h"
#include "platform/Messages.h"
#include "statistics/BusinessReports.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

// Searches stock documents and shows the goods lines of the current one. A search fills cxGrid1
// from the period, the text in tname and the bound operator; showLines then takes the number of
// the current row and fills cxGrid2. Moving to another row reaches showLines through the query's
// currentChanged signal, which keeps the two grids in step. The columns of both grids are laid
// down in resetFilters, and the constructor publishes the window in F_Djcx.
TF_Djcx *F_Djcx = nullptr;

namespace {

// A free function, since the base class takes the description before any member of this window
// exists. The goods caption is emptied and the warehouse switched off because the search reads
// neither.
StatisticsDescription description()
{
    StatisticsDescription d;
    d.caption = QStringLiteral("单据查询");
    d.periodCaption = QStringLiteral("查询日期：");
    d.goodsCaption.clear();
    d.warehouse = false;
    d.documents = true;
    return d;
}

} // namespace

TF_Djcx::TF_Djcx(QWidget *parent) : StatisticsWindow(description(), parent)
{
    F_Djcx = this;
    setObjectName(QStringLiteral("F_Djcx"));
    btn_UnChk->hide(); // the query offers no cancelling
    btn_Prin->hide();
    btn_Export->hide();
    tname = new QLineEdit(this);
    tname->setObjectName(QStringLiteral("tname"));
    tname->setPlaceholderText(QStringLiteral("回车键开始查询"));
    filterBar()->insertWidget(0, new QLabel(QStringLiteral("输入单据号、原始单号或备注信息进行查询："), this));
    // The stretch of 1 lets the field take the spare width of the bar, while its label keeps its
    // own.
    filterBar()->insertWidget(1, tname, 1);
    auto *note = new QLabel(QStringLiteral("说明：单据查询可以查询系统中的所有有关库存操作的单据，包括：\n"
                                           "采购进货单、采购退货单、销售单、销售退货单、库存调拨单、库存报损单、库存报溢单等。"),
                            this);
    note->setStyleSheet(QStringLiteral("color: #0000c0"));
    body()->addWidget(note);
    auto *split = new QSplitter(Qt::Vertical, this);
    cxGrid1 = new ListGrid(F_DataModule->query(QStringLiteral("Q_Djcx1")), split);
    auto *lower = new QWidget(split);
    xxnr = new QLabel(lower);
    xxnr->setStyleSheet(QStringLiteral("color: #0000c0; font-weight: bold"));
    cxGrid2 = new ListGrid(F_DataModule->query(QStringLiteral("Q_Djcx2")), lower);
    auto *lowerLay = new QVBoxLayout(lower);
    lowerLay->setContentsMargins(0, 0, 0, 0);
    lowerLay->addWidget(xxnr);
    lowerLay->addWidget(cxGrid2, 1);
    // The order of these two calls puts the documents above their lines.
    split->addWidget(cxGrid1);
    split->addWidget(lower);
    body()->addWidget(split, 1);
    cxGrid1->setFooter(QStringLiteral("djh"), [](const ListGrid &) { return QStringLiteral("单据合计："); });
    // The count goes under the date because the footer of the number column already holds its
    // label.
    cxGrid1->setFooter(QStringLiteral("rq"), [](const ListGrid &g) { return QString::number(g.visibleRowCount()); });
    ListKit::countAndSumFooters(*cxGrid2, QStringLiteral("g_sn"), {QStringLiteral("sl")});
    connect(cxGrid1->query(), &SharedQuery::currentChanged, this, &TF_Djcx::showLines);
    connect(cxGrid1, &ListGrid::rowDoubleClicked, this, &TF_Djcx::btnChakan2Click);
}

void TF_Djcx::resetFilters()
{
    tname->clear();
    cxGrid1->setColumns({{QStringLiteral("djh"), QStringLiteral("单据号")},
                         {QStringLiteral("rq"), QStringLiteral("开单日期")},
                         {QStringLiteral("zflx"), QStringLiteral("单据类型")},
                         {QStringLiteral("ghskh"), QStringLiteral("供货商/客户")},
                         {QStringLiteral("ck_name"), QStringLiteral("仓库名称")},
                         {QStringLiteral("yfje"), QStringLiteral("应付金额"), AmountDecimals},
                         {QStringLiteral("sfje"), QStringLiteral("实付金额"), AmountDecimals},
                         {QStringLiteral("u_name"), QStringLiteral("经办人")},
                         {QStringLiteral("djh2"), QStringLiteral("原始单号")},
                         {QStringLiteral("dnote"), QStringLiteral("备注")},
                         {QStringLiteral("a_name"), QStringLiteral("a_name"), -1, false},
                         {QStringLiteral("dsort"), QStringLiteral("dsort"), -1, false}});
    cxGrid2->setColumns({{QStringLiteral("g_sn"), QStringLiteral("商品编号")},
                         {QStringLiteral("g_name"), QStringLiteral("商品名称")},
                         {QStringLiteral("dw_name"), QStringLiteral("单位")},
                         {QStringLiteral("gg_name"), QStringLiteral("规格型号")},
                         {QStringLiteral("color_name"), QStringLiteral("颜色")},
                         {QStringLiteral("sl"), QStringLiteral("数量"), QtyDecimals}});
    btnChakan2->setEnabled(true);
}

void TF_Djcx::btnSearch1Click()
{
    Params params;
    // The builder fills params while it composes the text, so it has to run before setSQL is given
    // both.
    const QString sql = statistics::documentQuerySql(startBound(), endBound(), SafeSQLText(tname->text().trimmed()),
                                                     boundOperator(), params);
    // Done before the new rows arrive, so that a filter set on the last result does not narrow
    // this one.
    cxGrid1->clearFilter();
    try {
        cxGrid1->query()->setSQL(sql, params);
        cxGrid1->query()->open();
    } catch (const DatabaseError &e) {
        // A failed search ends here: the lower grid is not asked to refresh and the focus stays
        // where it was.
        Messages::error(DatabaseErrorText(e));
        return;
    }
    // Called directly rather than left to currentChanged, so that an empty result also clears the
    // caption and closes the lower grid.
    showLines();
    cxGrid1->view()->setFocus();
}

void TF_Djcx::showLines()
{
    const QString number = currentNumber();
    Params params;
    const QString sql = number.isEmpty() ? QString() : statistics::documentLinesSql(number, params);
    xxnr->setText(number.isEmpty() ? QString() : QStringLiteral("单据") + number + QStringLiteral("的详细内容："));
    // The text is empty when no document is current, or when the builder returned no statement for
    // the number. In the second case the caption above still names the document.
    if (sql.isEmpty()) {
        cxGrid2->query()->close();
        return;
    }
    try {
        cxGrid2->query()->setSQL(sql, params);
        cxGrid2->query()->open();
    } catch (const DatabaseError &e) {
        Messages::error(DatabaseErrorText(e));
    }
}

QString TF_Djcx::currentNumber() const
{
    const SharedQuery *q = cxGrid1->query();
    // The tests run from left to right, so the field is read only from an open query with rows and
    // a current one. An empty string is how showLines learns that there is no document.
    return !q->isOpen() || q->recordCount() == 0 || q->currentIndex() < 0 ? QString() : q->field(QStringLiteral("djh"));
}
