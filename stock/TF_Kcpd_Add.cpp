// The goods picker of stocktakes.
#include "stock/TF_Kcpd_Add.h"

#include "common/Ledger.h"
#include "common/Session.h"
#include "common/SystemParams.h"
#include "database/DataModule.h"
#include "frame/DocumentGrid.h"
#include "frame/GoodsList.h"
#include "platform/Messages.h"
#include "stock/StockDocuments.h"
#include "stock/Stocktake.h"
#include "stock/TF_Kcpd_Sele.h"

namespace {

// Collects goods to be counted and copies them onto the stocktake. Picking one goes through
// mayPickOne and adding many through AddGoods; both ask alreadyOnIt, so a goods is refused once it
// is picked or on the document. m_context must be set beforehand: its kind is dereferenced in that
// test, and its warehouse and number steer the queries.
const QString RepeatText = QStringLiteral("该商品已添加，不能重复添加，\r\n\r\n可以修改已添加商品的数量！");

} // namespace

TF_Kcpd_Add::TF_Kcpd_Add(QWidget *parent) : GoodsPicker(QStringLiteral("盘点商品添加"), parent)
{
    // Both lists get the same fields, so a search text finds the same goods in either.
    for (GoodsList *l : {goodsList, goodsList2})
        l->model()->setSearchFields({QStringLiteral("g_name"), QStringLiteral("g_jm"), QStringLiteral("g_sn"),
                                     QStringLiteral("g_sptm"), QStringLiteral("gg_name")});
    // Made here because lineEditor() returns it without a check; as a child it goes with the
    // picker.
    m_editor = new TF_Kcpd_Sele(this);
}

QVector<QueryModel::Column> TF_Kcpd_Add::goodsColumns() const
{
    return goodsIdentityColumns()
           + QVector<QueryModel::Column>{{QStringLiteral("kc_sl"), QStringLiteral("库存数"), QtyDecimals}};
}

QVector<QueryModel::Column> TF_Kcpd_Add::pickedColumns() const
{
    // In a picked row ts_dj holds the stock quantity, not a price, and ts_sl the count, hence
    // quantity decimals for both.
    return goodsIdentityColumns()
           + QVector<QueryModel::Column>{{QStringLiteral("ts_dj"), QStringLiteral("库存数量"), QtyDecimals},
                                         {QStringLiteral("ts_sl"), QStringLiteral("盘点数量"), QtyDecimals}};
}

QString TF_Kcpd_Add::pickedRowsSql() const
{
    // Every row of the operator, newest first: a cost of 0 is a count all the same.
    return stock::pickedRowsSql(true);
}

QString TF_Kcpd_Add::goodsListSql(Params &params, const QString *category)
{
    return stock::warehouseGoodsSql(m_context.warehouseSn, category, params);
}

bool TF_Kcpd_Add::alreadyOnIt(const QString &goods) const
{
    return documents::alreadyPicked(MainDb(), *m_context.kind, goods, m_context.number, CurAdminName);
}

bool TF_Kcpd_Add::mayPickOne(const Row &goods)
{
    if (!alreadyOnIt(goods.text(QStringLiteral("g_sn"))))
        return true;
    Messages::info(RepeatText);
    return false;
}

void TF_Kcpd_Add::AddGoods(const Row &goods, QString &shownMark)
{
    const QString code = goods.text(QStringLiteral("g_sn"));
    if (alreadyOnIt(code)) {
        // The caller's mark silences later repeats: if three of ten goods are repeats, one message
        // appears and seven rows are added, provided the same mark is passed throughout.
        if (shownMark.isEmpty())
            Messages::info(RepeatText);
        shownMark = QStringLiteral("1");
        return;
    }
    stock::addStocktakeRow(MainDb(), code, m_context.warehouseSn, CurAdminName);
}

void TF_Kcpd_Add::btnOKClick()
{
    if (cxGrid1View->rowCount() == 0)
        return;
    GoodsPicker::btnOKClick();
}

void TF_Kcpd_Add::copyPicked(Database &db, const QString &number)
{
    // Works on the database passed in, not on MainDb(), so the copy stays on the caller's
    // connection.
    stock::copyStocktakeRows(db, number, CurAdminName);
}

LineEditor *TF_Kcpd_Add::lineEditor() { return m_editor; }
