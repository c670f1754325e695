// The goods picker of losses and overflows.
#include "stock/TF_Bsby_Add.h"

#include "common/Ledger.h"
#include "common/Session.h"
#include "common/SystemParams.h"
#include "database/DataModule.h"
#include "frame/GoodsList.h"
#include "stock/LossOverflow.h"
#include "stock/StockDocuments.h"
#include "stock/TF_Bsby_Sele.h"

// The title set here is the loss one, because the document kind is not known until activateMember
// runs. The line editor is a child of this picker, so Qt deletes it together with the window.
TF_Bsby_Add::TF_Bsby_Add(QWidget *parent) : GoodsPicker(QStringLiteral("增加商品(商品报损)"), parent)
{
    // Both goods lists get the same search fields, so a typed key finds the same goods in either.
    for (GoodsList *l : {goodsList, goodsList2})
        l->model()->setSearchFields({QStringLiteral("g_name"), QStringLiteral("g_jm"), QStringLiteral("g_sn"),
                                     QStringLiteral("g_sptm"), QStringLiteral("gg_name")});
    m_editor = new TF_Bsby_Sele(this);
}

void TF_Bsby_Add::activateMember()
{
    // Replaces the constructor's title with the caption of the kind in the context, so one picker
    // serves losses and overflows.
    setWindowTitle(QStringLiteral("增加商品(") + m_context.kind->caption + QLatin1Char(')'));
}

QVector<QueryModel::Column> TF_Bsby_Add::goodsColumns() const
{
    // The stock column follows the shared identity columns.
    return goodsIdentityColumns()
           + QVector<QueryModel::Column>{{QStringLiteral("kc_sl"), QStringLiteral("库存"), QtyDecimals}};
}

QVector<QueryModel::Column> TF_Bsby_Add::pickedColumns() const
{
    return {{QStringLiteral("g_name"), QStringLiteral("商品名称")},
            {QStringLiteral("dw_name"), QStringLiteral("单位")},
            {QStringLiteral("gg_name"), QStringLiteral("规格型号")},
            {QStringLiteral("color_name"), QStringLiteral("颜色")},
            {QStringLiteral("ts_sl"), QStringLiteral("数量"), QtyDecimals},
            {QStringLiteral("ts_note"), QStringLiteral("备注")}};
}

QString TF_Bsby_Add::pickedRowsSql() const
{
    // Every row of the operator, oldest first: a picked row has no price yet.
    return stock::pickedRowsSql(false);
}

QString TF_Bsby_Add::goodsListSql(Params &params, const QString *category)
{
    return stock::warehouseGoodsSql(m_context.warehouseSn, category, params);
}

void TF_Bsby_Add::addAtOnce(const Row &goods, QString &)
{
    // Adds a quantity of 1 with an empty note under the current operator; the asked text stays
    // untouched.
    stock::addLossRow(MainDb(), goods.text(QStringLiteral("g_sn")), 1, QString(), CurAdminName);
}

void TF_Bsby_Add::copyPicked(Database &db, const QString &number)
{
    // Kind and warehouse come from the context, while the number is the one passed in.
    stock::copyLossRows(db, *m_context.kind, number, m_context.warehouseSn, stock::currentTransferSettings());
}

LineEditor *TF_Bsby_Add::lineEditor() { return m_editor; }
