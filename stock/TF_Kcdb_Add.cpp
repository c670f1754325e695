// The goods picker of transfers.
#include "stock/TF_Kcdb_Add.h"

#include "common/Ledger.h"
#include "common/Session.h"
#include "common/SystemParams.h"
#include "database/DataModule.h"
#include "frame/GoodsList.h"
#include "platform/Messages.h"
#include "stock/StockDocuments.h"
#include "stock/TF_Kcdb_Sele.h"
#include "stock/Transfer.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

// Lets the operator pick goods for a transfer from the stock of the out-warehouse and writes the
// picks to a scratch table. The base picker asks this class for columns, SQL and sort fields;
// AddGoods checks the stock, prices the line and inserts it. The price basis in
// TransferPriceSource decides which price is shown and also feeds the amount. A picked row keeps
// its sale price in the discount field until lineOf moves it into place.
TF_Kcdb_Add::TF_Kcdb_Add(QWidget *parent) : GoodsPicker(QStringLiteral("增加商品(库存调拨)"), parent)
{
    tsl = new QLineEdit(QStringLiteral("1"));
    tsl->setMaximumWidth(80);
    options->addWidget(new QLabel(QStringLiteral("默认添加数量：")));
    options->addWidget(tsl);
    for (GoodsList *l : {goodsList, goodsList2})
        l->model()->setSearchFields({QStringLiteral("g_name"), QStringLiteral("g_jm"), QStringLiteral("g_sn"),
                                     QStringLiteral("g_sptm"), QStringLiteral("gg_name")});
    m_editor = new TF_Kcdb_Sele(this);
}

// Three price columns are declared and at most one is visible: basis "1" shows g_sj, "2" shows
// g_jj, and anything else shows kc_cbj. Each also needs its right, so an operator without it sees
// no price.
QVector<QueryModel::Column> TF_Kcdb_Add::goodsColumns() const
{
    // The price of the amount basis, to those who may see it.
    const QString basis = TransferPriceSource;
    return goodsIdentityColumns()
           + QVector<QueryModel::Column>{{QStringLiteral("kc_sl"), QStringLiteral("库存量"), QtyDecimals},
                                         {QStringLiteral("g_jj"), QStringLiteral("单价"), AmountDecimals,
                                          basis == QLatin1String("2") && RightSeeCost},
                                         {QStringLiteral("kc_cbj"), QStringLiteral("单价"), AmountDecimals,
                                          basis != QLatin1String("1") && basis != QLatin1String("2") && RightSeeCost},
                                         {QStringLiteral("g_sj"), QStringLiteral("售价"), AmountDecimals,
                                          basis == QLatin1String("1") && RightSeeSalePrice}};
}

QVector<QueryModel::Column> TF_Kcdb_Add::pickedColumns() const
{
    const bool salePrice = TransferPriceSource == QLatin1String("1");
    return {{QStringLiteral("g_name"), QStringLiteral("商品名称")},
            {QStringLiteral("dw_name"), QStringLiteral("单位")},
            {QStringLiteral("gg_name"), QStringLiteral("规格型号")},
            {QStringLiteral("color_name"), QStringLiteral("颜色")},
            {QStringLiteral("ts_dj"), QStringLiteral("单价"), AmountDecimals, !salePrice && RightSeeCost},
            {QStringLiteral("ts_dzl"), QStringLiteral("售价"), AmountDecimals, salePrice && RightSeeSalePrice},
            {QStringLiteral("ts_sl"), QStringLiteral("数量"), QtyDecimals}};
}

QString TF_Kcdb_Add::pickedRowsSql() const
{
    // Every row of the operator, oldest first (the discount column holds a sale price here).
    return stock::pickedRowsSql(false);
}

// The inner join drops goods without a stock row in this warehouse, and a null g_jy counts as 0,
// so such goods stay listed. The parameters are positional: warehouse, excluded goods, then the
// category if one is given. A null category pointer lists all categories, ordered by stock row.
QString TF_Kcdb_Add::goodsListSql(Params &params, const QString *category)
{
    // The goods with a stock row in the out-warehouse, whatever their quantity.
    QString sql = QStringLiteral("select g.*, k.kc_sl, k.kc_cbj from jxc_goods g join jxc_kcsp k on k.g_sn = g.g_sn "
                                 "where k.ck_sn = ? and coalesce(g.g_jy, 0) = 0 and g.g_sn <> ?");
    params = {m_context.warehouseSn, DiscountGoodsSn};
    if (category) {
        sql += QStringLiteral(" and g.gc_sn = ? order by g.g_sn desc");
        params << *category;
    } else {
        sql += QStringLiteral(" order by k.id");
    }
    return sql;
}

// The list joins two tables, so a sort field needs its alias: kc_sl becomes k.kc_sl, and g_name
// becomes g.g_name.
QString TF_Kcdb_Add::sortColumn(const QString &field) const
{
    // Stock columns sort on the stock row, the rest on the goods.
    if (field == QLatin1String("kc_sl") || field == QLatin1String("kc_cbj"))
        return QStringLiteral("k.") + field;
    return QStringLiteral("g.") + field;
}

void TF_Kcdb_Add::activateMember() { tsl->setText(QStringLiteral("1")); }

// Applies the frame's bulk limit to the number of goods together with the default quantity; text
// that is not a number reads as 0.
bool TF_Kcdb_Add::checkBulk(int count) { return bulkAllowed(count, tsl->text().toDouble()); }

// stockAnswer is passed by reference so that one answer can serve a whole run of goods: empty
// means not asked yet, "1" means refused and "2" means go on into negative stock.
void TF_Kcdb_Add::AddGoods(const Row &goods, QString &stockAnswer)
{
    auto &db = MainDb();
    const auto s = stock::currentTransferSettings();
    const double q = tsl->text().toDouble();
    // With 3 in stock and a quantity of 5 the goods are short. An earlier "1" skips them silently,
    // "2" lets them through, and otherwise the settings decide between a flat refusal and a
    // question. Goods with enough stock are added whatever the answer was.
    if (goods.num(QStringLiteral("kc_sl")) < q && stockAnswer != QLatin1String("2")) {
        if (stockAnswer == QLatin1String("1"))
            return;
        if (!s.allowNegativeStock) {
            Messages::info(QStringLiteral("调拨数量不能大于库存数量，重新输入！"));
            stockAnswer = QStringLiteral("1");
            return;
        }
        stockAnswer = Messages::ask(QStringLiteral("调拨数量不能大于库存数量，调拨后将产生负库存，继续调拨吗?"))
                          ? QStringLiteral("2")
                          : QStringLiteral("1");
        if (stockAnswer == QLatin1String("1"))
            return;
    }
    const QString code = goods.text(QStringLiteral("g_sn"));
    DocumentLine row;
    row.sl = q;
    // The cost is worked out for the document's warehouse and date rather than taken from the
    // list. The amount comes last because transferAmount needs the quantity, the cost and the sale
    // price.
    row.dj = stock::transferCost(db, code, m_context.warehouseSn, m_context.date, s);
    row.dzl = goods.num(QStringLiteral("g_sj"));
    row.zje = stock::transferAmount(q, row.dj, row.dzl, s);
    documents::insertScratchRow(db, code, row, s.operatorName);
}

// Undoes the borrowing of the discount field: a row stored with dzl 25 gives a line with sj 25.
// The rest is copied unchanged, dzl included.
DocumentLine TF_Kcdb_Add::lineOf(const DocumentLine &row) const
{
    DocumentLine line = row;
    line.sj = row.dzl;
    return line;
}

LineEditor *TF_Kcdb_Add::lineEditor() { return m_editor; }
