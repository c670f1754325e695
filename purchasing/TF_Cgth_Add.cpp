// The goods picker of purchase returns.
#include "purchasing/TF_Cgth_Add.h"

#include "common/Session.h"
#include "common/SystemParams.h"
#include "database/DataModule.h"
#include "purchasing/PurchaseReturn.h"
#include "purchasing/TF_Cgth_Sele.h"

#include <QPushButton>

using namespace purchasing;

// Lets the operator pick goods to return to a supplier from one warehouse. activateMember() takes
// the warehouse from the opening context into shared state, and goodsListSql() and the adding of
// goods rely on that. Goods added at once go through the stock check and a proposed price into the
// operator's scratch rows; line editing goes to a fresh return editor.
TF_Cgth_Add::TF_Cgth_Add(QWidget *parent) : GoodsPicker(QStringLiteral("增加商品(采购退货)"), parent)
{
    btnSele->setToolTip(QStringLiteral("把左侧选中的的商品添加到当前的退货单据上!--快捷键 F8"));
}

QVector<QueryModel::Column> TF_Cgth_Add::goodsColumns() const
{
    return {{QStringLiteral("g_sn"), QStringLiteral("商品编号")},
            {QStringLiteral("g_name"), QStringLiteral("商品名称")},
            {QStringLiteral("dw_name"), QStringLiteral("单位")},
            {QStringLiteral("gg_name"), QStringLiteral("规格")},
            {QStringLiteral("color_name"), QStringLiteral("颜色")},
            {QStringLiteral("g_jj"), QStringLiteral("参考进价"), AmountDecimals, RightSeeCost},
            {QStringLiteral("kc_sl"), QStringLiteral("库存数"), QtyDecimals}};
}

QVector<QueryModel::Column> TF_Cgth_Add::pickedColumns() const
{
    const bool cost = RightSeeCost;
    // Tax columns need both the tax parameter and the cost right, since a price including tax
    // would otherwise reveal the cost. With tax on but no cost right, both tax columns stay
    // hidden.
    const bool tax = IsTrue(TaxOn) && cost;
    return {{QStringLiteral("g_name"), QStringLiteral("商品名称")},
            {QStringLiteral("dw_name"), QStringLiteral("单位")},
            {QStringLiteral("gg_name"), QStringLiteral("规格型号")},
            {QStringLiteral("color_name"), QStringLiteral("颜色")},
            {QStringLiteral("ts_dj"), QStringLiteral("进价"), AmountDecimals, cost},
            {QStringLiteral("ts_dzl"), QStringLiteral("打折率"), 4, IsTrue(DiscountOn) && cost},
            {QStringLiteral("ts_tax"), QStringLiteral("税率"), 2, tax},
            {QStringLiteral("ts_taxdj"), QStringLiteral("含税单价"), AmountDecimals, tax},
            {QStringLiteral("ts_sl"), QStringLiteral("数量"), QtyDecimals},
            {QStringLiteral("ts_zje"), QStringLiteral("总金额"), AmountDecimals, cost}};
}

void TF_Cgth_Add::activateMember()
{
    // Must be set before the goods list is built, because goodsListSql() reads this shared value
    // and not the context.
    PickWarehouseSn = m_context.warehouseSn;
    // An answer to the stock question holds for one opening only; without this, an earlier answer
    // would carry over to the next return.
    StockAnswer.clear();
    // Opened for a pending return, the picker works for that return's supplier.
    if (m_context.pending)
        SelSupplierSn = m_context.partnerSn;
}

QString TF_Cgth_Add::goodsListSql(Params &params, const QString *category)
{
    return returnGoodsSql(PickWarehouseSn, m_context.partnerSn, category, currentReturnSettings(), params);
}

QString TF_Cgth_Add::sortColumn(const QString &field) const
{
    // The stock quantity is sorted by its column under the query's alias k, so that alias must
    // stay in step with the SQL from returnGoodsSql(). Other fields follow the base class.
    if (field == QLatin1String("kc_sl"))
        return QStringLiteral("k.kc_sl");
    return GoodsPicker::sortColumn(field);
}

// asked is passed by reference, so the caller can hand the same text to several calls and the
// outcome for one item is known when the next is checked.
void TF_Cgth_Add::addAtOnce(const Row &goods, QString &asked)
{
    // One question (or refusal) per add action for goods short of stock.
    const auto s = currentReturnSettings();
    // Goods that fail the check are left out before a price is worked out or a row written.
    if (!stockAllowsAdd(goods.num(QStringLiteral("kc_sl")), asked, s))
        return;
    // Copies the answer into shared state, where it stays until activateMember() clears it.
    StockAnswer = asked;
    const double p = proposedPrice(goods.num(QStringLiteral("g_scjj")), goods.num(QStringLiteral("g_jj")),
                                   goods.num(QStringLiteral("g_pjjj")), s);
    // The row is filed under the operator's name, which keeps the picks of different operators
    // apart.
    documents::insertScratchRow(MainDb(), goods.text(QStringLiteral("g_sn")), returnPickerRow(p, s), s.operatorName);
}

LineEditor *TF_Cgth_Add::lineEditor() { return TF_Cgth_Sele::fresh(this); }
