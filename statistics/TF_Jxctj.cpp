// The purchase-sale-stock statistics window.
#include "statistics/TF_Jxctj.h"

#include "common/Session.h"
#include "common/SystemParams.h"
#include "database/DataModule.h"
#include "database/ErrorText.h"
#include "frame/ListWindow.h"
#include "platform/Messages.h"
#include "statistics/CostSyncDialogs.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTableView>
#include <QVBoxLayout>

// Shows the stock ledger of a period as detail rows or as a summary per product. The radio button
// rMxb decides which: the grid in view, the print template and the dataset are all derived from
// it. A search gathers the controls in currentFilter, then either queries straight into gridMx or
// writes summary rows for the signed-in name and reads them back into gridHz. Afterwards
// applyColumns sets the visible columns and the difference band. A change of view, option or
// category searches again, while chkJq takes effect with the next search.
TF_Jxctj *F_Jxctj = nullptr;

namespace {

using C = StatisticsColumn;

// Built once on the first call and shared by reference afterwards. Captions such as 数量 and 金额
// repeat because the band above them tells the groups apart; the field names must match those
// listed for the bands in the constructor. Columns marked C::Never belong to the set without being
// meant for display.
const QVector<StatisticsColumn> &detailColumns()
{
    static const QVector<StatisticsColumn> columns{
        {"gl_djh", "单据号"},
        {"gl_kdrq", "开单日期"},
        {"ghs_name", "相关单位"},
        {"g_sn", "商品编号"},
        {"g_name", "商品名称"},
        {"gc_name", "商品类别"},
        {"dw_name", "单位"},
        {"gg_name", "规格型号"},
        {"color_name", "颜色", C::Text, C::Never},
        {"dnote", "单据类型"},
        {"ck_name", "仓库"},
        {"gl_sqsl", "数量", C::Quantity},
        {"gl_sqje", "金额", C::Amount, C::SeeCost},
        {"rksl", "数量", C::Quantity},
        {"rkdj", "单价", C::Amount, C::SeeCost},
        {"rkje", "金额", C::Amount, C::SeeCost},
        {"cksl", "数量", C::Quantity},
        {"ckdj", "单价", C::Amount, C::SeeSalePrice},
        {"ckje", "金额", C::Amount, C::SeeSalePrice},
        {"gl_kc", "数量", C::Quantity},
        {"gl_pjjj", "单价", C::Amount, C::SeeCost},
        {"gl_kczje", "金额", C::Amount, C::SeeCost},
        {"gl_chkrq", "审核日期"},
        {"a_name", "操作员"},
        {"gl_checker", "审核人"},
        {"gl_note", "备注"},
        {"id", "id", C::Text, C::Never},
        {"gl_flag", "gl_flag", C::Text, C::Never},
        {"g_sccs", "g_sccs", C::Text, C::Never},
    };
    return columns;
}

const QVector<StatisticsColumn> &summaryColumns()
{
    static const QVector<StatisticsColumn> columns{
        {"g_sn", "商品编号"},
        {"g_name", "商品名称"},
        {"dw_name", "单位"},
        {"gg_name", "规格型号"},
        {"color_name", "颜色"},
        {"gc_name", "类别名称"},
        {"gl_kc", "数量", C::Quantity},
        {"gl_kczje", "金额", C::Amount, C::SeeCost},
        {"rksl", "数量", C::Quantity},
        {"rkzje", "金额", C::Amount, C::SeeCost},
        {"cksl", "数量", C::Quantity},
        {"ckzje", "金额", C::Amount, C::SeeSalePrice},
        {"glkc", "数量", C::Quantity},
        {"glkczje", "金额", C::Amount, C::SeeCost},
        {"cesl", "数量", C::Quantity},
        {"ceje", "金额", C::Amount},
    };
    return columns;
}

// One constant for both uses: the constructor names the band with it and applyColumns finds the
// band by it, so the two texts cannot drift apart.
const QString differenceBand = QStringLiteral("差额");

// Gives -1 for a field the grid does not have. The caller relies on this, because it asks both
// grids for the same two fields and the summary has no gl_djh.
int columnOf(const ListGrid &grid, const QString &field)
{
    const auto &columns = grid.query()->model()->columns();
    for (int i = 0; i < columns.size(); ++i)
        if (columns.at(i).field == field)
            return i;
    return -1;
}

StatisticsDescription description()
{
    StatisticsDescription d;
    d.caption = QStringLiteral("进销存统计");
    d.documents = true;
    d.morePreviewKinds = {QStringLiteral("PD"), QStringLiteral("JH"), QStringLiteral("HH")};
    return d;
}

} // namespace

TF_Jxctj::TF_Jxctj(QWidget *parent) : StatisticsWindow(description(), parent)
{
    F_Jxctj = this;
    tsplb = new QLineEdit(this);
    tsplb->setReadOnly(true);
    tsplb->setMaximumWidth(140);
    // The field is read-only, so a mouse press is caught in eventFilter to open the category panel
    // instead.
    tsplb->installEventFilter(this);
    RzPanel_GClass = new CategoryPickPanel(this);
    RzPanel_GClass->resize(260, 360);
    rMxb = new QRadioButton(QStringLiteral("明细表"), this);
    rHzb = new QRadioButton(QStringLiteral("汇总表"), this);
    chkBq = new QCheckBox(QStringLiteral("统计本期"), this);
    chkJq = new QCheckBox(QStringLiteral("精确查询"), this);
    chkCbj = new QCheckBox(QStringLiteral("按成本价统计"), this);
    chkQcjz = new QCheckBox(QStringLiteral("查看期初建账信息"), this);
    chkZero = new QCheckBox(QStringLiteral("数量为0不显示"), this);
    btn_Jgtb = new QPushButton(QStringLiteral("价格核对"), this);
    btn_Jgtb->setAutoDefault(false);

    filterBar()->insertWidget(1, new QLabel(QStringLiteral("商品类别："), this));
    filterBar()->insertWidget(2, tsplb);
    // Counting from 1 keeps the first item of the bar in place; the seven controls take positions
    // 1 to 7 in the order of the list.
    int at = 1;
    for (QWidget *w : std::initializer_list<QWidget *>{rMxb, rHzb, chkBq, chkJq, chkCbj, chkQcjz, chkZero})
        buttonBar()->insertWidget(at++, w);
    // The position is looked up after the loop, because the seven insertions may have moved
    // btn_UnChk.
    buttonBar()->insertWidget(buttonBar()->indexOf(btn_UnChk) + 1, btn_Jgtb);

    // Builds one page: a band header on top of its grid, both inside a new widget. The header is
    // handed back through the bands reference and the grid as the result, so one call sets both
    // members.
    const auto page = [this](const char *query, BandHeader *&bands, const QVector<BandHeader::Band> &groups) {
        auto *w = new QWidget(this);
        auto *grid = new ListGrid(F_DataModule->query(QLatin1String(query)), w);
        bands = new BandHeader(grid, groups, w);
        auto *lay = new QVBoxLayout(w);
        lay->setContentsMargins(0, 0, 0, 0);
        lay->setSpacing(0);
        lay->addWidget(bands);
        lay->addWidget(grid, 1);
        return grid;
    };
    m_pages = new QStackedWidget(this);
    gridMx = page("Q_Jxcmx", bandsMx,
                  {{"商品信息",
                    {"gl_djh", "gl_kdrq", "ghs_name", "g_sn", "g_name", "gc_name", "dw_name", "gg_name", "color_name",
                     "dnote", "ck_name"}},
                   {"上期", {"gl_sqsl", "gl_sqje"}},
                   {"入库", {"rksl", "rkdj", "rkje"}},
                   {"出库", {"cksl", "ckdj", "ckje"}},
                   {"结存", {"gl_kc", "gl_pjjj", "gl_kczje"}},
                   {"其他信息", {"gl_chkrq", "a_name", "gl_checker", "gl_note"}}});
    gridHz = page("Q_Jxchz", bandsHz,
                  {{"商品信息", {"g_sn", "g_name", "dw_name", "gg_name", "color_name", "gc_name"}},
                   {"上期结存", {"gl_kc", "gl_kczje"}},
                   {"本期入库", {"rksl", "rkzje"}},
                   {"本期出库", {"cksl", "ckzje"}},
                   {"期末存量", {"glkc", "glkczje"}},
                   {differenceBand, {"cesl", "ceje"}}});
    // Narrow figure columns, so that a band's columns stand together on the screen.
    for (ListGrid *g : {gridMx, gridHz})
        g->view()->horizontalHeader()->setDefaultSectionSize(76);
    // The page order matters: showView and resetFilters use index 0 for the detail and 1 for the
    // summary. The parent of each grid is the page widget made by the lambda above.
    m_pages->addWidget(gridMx->parentWidget());
    m_pages->addWidget(gridHz->parentWidget());
    body()->addWidget(m_pages);
    // Only the incoming and outgoing figures are summed. The opening and balance columns get no
    // total.
    ListKit::countAndSumFooters(
        *gridMx, QStringLiteral("gl_djh"),
        {QStringLiteral("rksl"), QStringLiteral("rkje"), QStringLiteral("cksl"), QStringLiteral("ckje")});
    gridHz->setFooter(QStringLiteral("g_sn"), [](const ListGrid &) { return QStringLiteral("记录数："); });

    // The clicked signal comes from the user and not from setChecked, so resetFilters and showView
    // can set these controls without starting a search.
    connect(rMxb, &QRadioButton::clicked, this, [this] { showView(true); });
    connect(rHzb, &QRadioButton::clicked, this, [this] { showView(false); });
    for (QCheckBox *c : {chkCbj, chkBq, chkQcjz, chkZero})
        connect(c, &QCheckBox::clicked, this, &TF_Jxctj::optionClicked);
    connect(btn_Jgtb, &QPushButton::clicked, this, &TF_Jxctj::btn_JgtbClick);
    connect(gridMx, &ListGrid::rowDoubleClicked, this, &TF_Jxctj::btnChakan2Click);
    connect(RzPanel_GClass, &CategoryPickPanel::picked, this, [this] {
        // The filter uses the stored code, while the field only displays the name. Both are set
        // before the search so that it runs with the new category.
        m_categorySn = RzPanel_GClass->currentSn();
        tsplb->setText(RzPanel_GClass->currentName());
        btnSearch1Click();
    });
}

bool TF_Jxctj::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == tsplb && event->type() == QEvent::MouseButtonPress) {
        RzPanel_GClass->showBelow(tsplb);
        // Returning true ends the event here, so the line edit never handles the press itself.
        return true;
    }
    return StatisticsWindow::eventFilter(watched, event);
}

void TF_Jxctj::resizeEvent(QResizeEvent *event)
{
    StatisticsWindow::resizeEvent(event);
    // The panel keeps its width and is at most 360 high. A window 400 high gives it 320, and one
    // 600 high gives it the full 360.
    RzPanel_GClass->resize(RzPanel_GClass->width(), std::min(360, height() - 80));
}

void TF_Jxctj::resetFilters()
{
    tsplb->clear();
    m_categorySn.clear();
    chkZero->hide();
    chkQcjz->setChecked(false);
    chkJq->setChecked(false);
    // A goods key left by another window is searched exactly, so chkJq is ticked again after being
    // cleared above. The key is emptied once taken, otherwise the next reset would apply it again.
    // Only a reset without a key restores the plain window title.
    if (!DetailGoodsKey.isEmpty()) {
        tkey->setText(DetailGoodsKey);
        chkJq->setChecked(true);
        DetailGoodsKey.clear();
    } else {
        setWindowTitle(QStringLiteral("进销存统计"));
    }
    RzPanel_GClass->hide();
    RzPanel_GClass->reload();
    rMxb->setChecked(true);
    m_pages->setCurrentIndex(0);
    chkQcjz->show();
    // The period option starts ticked but hidden, because the detail is the first view and
    // showView offers it only for the summary.
    chkBq->setChecked(true);
    chkBq->hide();
    chkCbj->setChecked(false);
    // Unticked as well as hidden, so that a user without the right to see costs does not start
    // with figures at cost.
    chkCbj->setHidden(!RightSeeCost);
    applyColumns();
}

// Sets the columns of both grids anew. It runs after a search as well as on reset, because the
// difference columns depend on the options chosen at that moment.
void TF_Jxctj::applyColumns()
{
    gridMx->setColumns(StatisticsColumns(detailColumns()));
    QVector<QueryModel::Column> summary = StatisticsColumns(summaryColumns());
    const bool differences = differencesInView();
    // Overwrites whatever visibility the two difference columns came with, so that they and their
    // band appear and disappear together.
    for (QueryModel::Column &c : summary)
        if (c.field == QLatin1String("cesl") || c.field == QLatin1String("ceje"))
            c.visible = differences;
    gridHz->setColumns(summary);
    bandsHz->setBandHidden(differenceBand, !differences);
}

bool TF_Jxctj::detailInView() const { return rMxb->isChecked(); }

bool TF_Jxctj::differencesInView() const
{
    return !detailInView() && chkCbj->isChecked() && IsTrue(ShowSummaryDifference);
}

statistics::MovementFilter TF_Jxctj::currentFilter() const
{
    statistics::MovementFilter f;
    f.from = startBound();
    f.to = endBound();
    f.goodsText = goodsText();
    f.exact = chkJq->isChecked();
    f.categorySn = m_categorySn;
    f.warehouseSn = warehouseCode();
    // The bound operator limits the result only when no warehouse is chosen; with one chosen, the
    // filter carries an empty operator.
    f.boundOperator = warehouseCode().isEmpty() ? boundOperator() : QString();
    f.atCost = chkCbj->isChecked();
    f.periodOnly = chkBq->isChecked();
    f.nonZeroOnly = chkZero->isChecked();
    return f;
}

void TF_Jxctj::btnSearch1Click()
{
    // Changes made to the controls while the window is being activated must not each run a query.
    if (activating())
        return;
    const statistics::MovementFilter f = currentFilter();
    Database &db = MainDb();
    try {
        Params params;
        if (detailInView()) {
            // Opening entries and period movements share gridMx and its columns, so both
            // statements have to deliver the same fields.
            const QString sql = chkQcjz->isChecked() ? statistics::openingEntriesSql(f, params)
                                                     : statistics::movementDetailSql(f, params);
            gridMx->query()->setSQL(sql, params);
            gridMx->query()->open();
        } else {
            // Written, read back and released in one go: another sign-in under this name
            // cannot slip its rows in between.
            Transaction tx(db);
            // The rows are written and read under the same name, which is what ties
            // summaryResultSql to this call. The commit comes only after the result is open; a
            // DatabaseError on the way skips it.
            statistics::fillSummaryRows(db, f, CurAdminName);
            gridHz->query()->setSQL(statistics::summaryResultSql(f, CurAdminName, params), params);
            gridHz->query()->open();
            tx.commit();
        }
    } catch (const DatabaseError &e) {
        Messages::error(DatabaseErrorText(e));
    }
    applyColumns();
    // The number and the name read whole.
    for (ListGrid *g : {gridMx, gridHz})
        for (const char *field : {"gl_djh", "g_name"})
            if (const int c = columnOf(*g, QLatin1String(field)); c >= 0)
                g->view()->setColumnWidth(c, field[1] == 'l' ? 112 : 130);
}

// Expects the radio button to be set already, as it is after a click. This method switches the
// page, but the search reads the button, so a call from elsewhere would have to set it first.
void TF_Jxctj::showView(bool detail)
{
    m_pages->setCurrentIndex(detail ? 0 : 1);
    chkBq->setHidden(detail);
    chkQcjz->setHidden(!detail);
    // Opening entries exist only in the detail, so this option and the zero option that depends on
    // it start afresh on each change of view.
    chkQcjz->setChecked(false);
    chkZero->setChecked(false);
    chkZero->hide();
    btnSearch1Click();
}

void TF_Jxctj::optionClicked()
{
    // The zero option is offered only while the opening entries are in view.
    chkZero->setHidden(!chkQcjz->isChecked());
    btnSearch1Click();
}

ListGrid *TF_Jxctj::gridInView() const { return detailInView() ? gridMx : gridHz; }

QString TF_Jxctj::printTemplate() const
{
    return detailInView() ? QStringLiteral("jxctjmxb.fr3") : QStringLiteral("jxctjhzb.fr3");
}

QString TF_Jxctj::printDataset() const
{
    return detailInView() ? QStringLiteral("frxDBDataset3") : QStringLiteral("frxDBDataset4");
}

void TF_Jxctj::btn_UnChkClick()
{
    // A summary row stands for a product and has no document number, so there is no document whose
    // audit could be cancelled.
    if (!detailInView()) {
        Messages::info(QStringLiteral("取消审核操作只能在“明细表”进行。"));
        return;
    }
    StatisticsWindow::btn_UnChkClick();
}

// Picks the dialog by what is in view: the detail opens one, the summary with its difference band
// the other, and a summary without differences only gets the message. An empty grid does nothing,
// since a dialog would have no rows to work on.
void TF_Jxctj::btn_JgtbClick()
{
    if (detailInView()) {
        if (gridMx->visibleRowCount() == 0)
            return;
        TF_Jxctj_Tb dialog(this);
        dialog.exec();
        return;
    }
    if (differencesInView()) {
        if (gridHz->visibleRowCount() == 0)
            return;
        TF_Jxctj_Cehd dialog(this);
        dialog.exec();
        return;
    }
    Messages::info(QStringLiteral("价格同步作只能在“明细表”进行。"));
}
