// Goods pick panel.
#include "frame/GoodsPickPanel.h"

#include "database/SharedQuery.h"
#include "frame/ListWindow.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

// Offers goods to choose from in a grid and hands the chosen row over by signal. The grid's query
// is opened by openList, or by the first call of showFiltered that finds it closed, so later
// typing only narrows rows already read. A double click goes through confirm, which hides the
// panel and emits picked.
GoodsPickPanel::GoodsPickPanel(SharedQuery *query, QWidget *parent) : PickPanel(parent)
{
    m_grid = new ListGrid(query, this);
    m_grid->setColumns({{QStringLiteral("g_sn"), QStringLiteral("商品编号")},
                        {QStringLiteral("g_name"), QStringLiteral("商品名称")},
                        {QStringLiteral("gc_name"), QStringLiteral("商品类别")},
                        {QStringLiteral("dw_name"), QStringLiteral("单位")},
                        {QStringLiteral("gg_name"), QStringLiteral("规格型号")},
                        {QStringLiteral("color_name"), QStringLiteral("颜色")},
                        {QStringLiteral("g_bz"), QStringLiteral("备注")}});
    connect(m_grid, &ListGrid::rowDoubleClicked, this, [this] { confirm(); });
    QHBoxLayout *buttons = confirmButtons();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(m_grid, 1);
    layout->addLayout(buttons);
    hide();
}

void GoodsPickPanel::openList()
{
    // The left join keeps goods without a matching category, and coalesce counts a null g_jy as 0,
    // so those goods are listed too.
    m_grid->query()->setSQL(QStringLiteral("select g.*, c.gc_name from jxc_goods g left join jxc_goodsclass c on c.gc_sn = g.gc_sn "
                                           "where coalesce(g.g_jy, 0) = 0 and g.g_sn <> '00000000' order by g.g_sn"));
    m_grid->query()->open();
}

void GoodsPickPanel::showFiltered(const QString &typed)
{
    if (!m_grid->query()->isOpen())
        openList();
    showListFiltered(m_grid, {QStringLiteral("g_name"), QStringLiteral("g_jm"), QStringLiteral("g_sn"), QStringLiteral("gg_name")},
                     typed);
}

bool GoodsPickPanel::confirm()
{
    // A filter can leave no visible row, so this refuses before the current row is read.
    if (m_grid->visibleRowCount() == 0 || m_grid->query()->currentIndex() < 0)
        return false;
    const Row row = m_grid->query()->current();
    hide();
    emit picked(row);
    return true;
}
