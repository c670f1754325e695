// The goods pickers of the split and the bundle.
#include "stock/TF_Cfkb_Add.h"

#include "common/Ledger.h"
#include "common/Rights.h"
#include "common/Session.h"
#include "common/SystemParams.h"
#include "database/DataModule.h"
#include "frame/GoodsList.h"
#include "frame/Panels.h"
#include "platform/Messages.h"
#include "stock/SplitBundle.h"
#include "stock/TF_Cfkb_Sele.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>

namespace {

// Name, pinyin code, goods code and size (gg_name) are searched.
void searchFields(GoodsList *a, GoodsList *b)
{
    // Both lists get the same fields, so a key is matched against the same columns in either of
    // them.
    for (GoodsList *l : {a, b})
        l->model()->setSearchFields({QStringLiteral("g_name"), QStringLiteral("g_jm"), QStringLiteral("g_sn"),
                                     QStringLiteral("gg_name")});
}

// Shared by both pickers, so their picked lists differ in three captions and nothing else. The
// row's price and total carry RightSeeCost while the quantity carries no right. The field names
// must match what pickedWithWarehouse selects.
QVector<QueryModel::Column> pickedRowColumns(const QString &priceCaption, const QString &qtyCaption,
                                             const QString &warehouseCaption)
{
    return {{QStringLiteral("g_name"), QStringLiteral("商品名称")},
            {QStringLiteral("dw_name"), QStringLiteral("单位")},
            {QStringLiteral("gg_name"), QStringLiteral("规格型号")},
            {QStringLiteral("color_name"), QStringLiteral("颜色")},
            {QStringLiteral("ts_dj"), priceCaption, AmountDecimals, RightSeeCost},
            {QStringLiteral("ts_sl"), qtyCaption, QtyDecimals},
            {QStringLiteral("ts_zje"), QStringLiteral("总金额"), TotalDecimals.toInt(), RightSeeCost},
            {QStringLiteral("ck_name"), warehouseCaption}};
}

// The operator's picked rows, oldest first, with the warehouse each goes to or from.
QString pickedWithWarehouse()
{
    // The left joins keep a picked row in the list even when its goods or warehouse has no match.
    // The statement takes three values: the operator, the mark a row without one is given, and the
    // mark wanted. A row whose a_mark is null therefore shows when the last two are equal.
    return QStringLiteral("select t.*, g.g_name, g.dw_name, g.gg_name, g.color_name, c.ck_name from jxc_tempspxf t "
                          "left join jxc_goods g on g.g_sn = t.g_sn left join jxc_ckxx c on c.ck_sn = t.ghs_sn "
                          "where t.a_name = ? and coalesce(t.a_mark, ?) = ? order by t.id");
}

// "商品列表": the goods of one category.
QString categoryCondition(const QString *category, Params &params)
{
    // A null pointer means no category filter and adds neither text nor value. Otherwise the value
    // is appended to params, so the caller must have put in the values of its earlier placeholders
    // and must add this text after them.
    if (!category)
        return {};
    params << *category;
    return QStringLiteral(" and g.gc_sn = ?");
}

} // namespace

TF_Cfkb_Add::TF_Cfkb_Add(QWidget *parent) : GoodsPicker(QStringLiteral("增加商品(拆分商品)"), parent)
{
    searchFields(goodsList, goodsList2);
    // One editor serves the picker for its whole life and is handed out again by lineEditor for
    // each line, so its loadLine has to set afresh whatever the line before left in it. The picker
    // owns it as its Qt parent.
    m_editor = new TF_Cfkb_Sele(this);
}

QVector<QueryModel::Column> TF_Cfkb_Add::goodsColumns() const
{
    return goodsIdentityColumns()
           + QVector<QueryModel::Column>{{QStringLiteral("g_kc"), QStringLiteral("库存数"), QtyDecimals},
                                         {QStringLiteral("g_jj"), QStringLiteral("参考进价"), AmountDecimals,
                                          RightSeeCost}};
}

QVector<QueryModel::Column> TF_Cfkb_Add::pickedColumns() const
{
    return pickedRowColumns(QStringLiteral("拆分单价"), QStringLiteral("拆分数量"), QStringLiteral("入库仓库"));
}

QString TF_Cfkb_Add::pickedRowsSql() const { return pickedWithWarehouse(); }

QString TF_Cfkb_Add::goodsListSql(Params &params, const QString *category)
{
    // The values follow the placeholders: first the discount goods, then the header goods, then
    // the category if there is one. Leaving out the header goods here keeps a split from producing
    // the goods it consumes. A null g_jy counts as 0, so such goods stay listed.
    params = {DiscountGoodsSn, headerGoods};
    QString sql = QStringLiteral("select g.* from jxc_goods g where coalesce(g.g_jy, 0) = 0 and g.g_sn <> ? and "
                                 "g.g_sn <> ?");
    sql += categoryCondition(category, params);
    return sql + QStringLiteral(" order by g.g_cgpl desc, g.g_sn");
}

// Adds one unit without opening the line editor. The row still gets a warehouse and a cost, so
// that it is complete when copyPicked moves it into the document.
void TF_Cfkb_Add::addAtOnce(const Row &goods, QString &)
{
    // Into the split's own warehouse at the goods' cost there on the split's date.
    const QString g = goods.text(QStringLiteral("g_sn"));
    const QString w = m_context.warehouseSn;
    stock::addPickedRow(MainDb(), g, w, GetCostPriceAt(MainDb(), g, w, m_context.date), 1, CurAdminName);
}

void TF_Cfkb_Add::copyPicked(Database &db, const QString &number)
{
    // Works on the db handed in, not on MainDb(), so that the copy stays inside a transaction the
    // caller may have open there. The operator's name picks out the rows, the same name addAtOnce
    // stores with them.
    stock::copyPickedRows(db, *m_context.kind, number, CurAdminName);
}

LineEditor *TF_Cfkb_Add::lineEditor() { return m_editor; }

TF_Cfkb_Add2::TF_Cfkb_Add2(QWidget *parent) : GoodsPicker(QStringLiteral("增加商品(捆绑商品)"), parent)
{
    searchFields(goodsList, goodsList2);
    comCk = new QComboBox;
    comCk->setMinimumWidth(140);
    options->addWidget(new QLabel(QStringLiteral("出库仓库：")));
    options->addWidget(comCk);
    // The context follows the combo even while the window is being activated; just the reload of
    // the list is held back then.
    connect(comCk, &QComboBox::currentIndexChanged, this, [this] {
        m_context.warehouseSn = ComboCode(comCk);
        if (!m_activating)
            cxPageChange();
    });
    m_editor = new TF_Cfkb_Sele2(this);
}

void TF_Cfkb_Add2::activateMember()
{
    // Filling the combo and choosing its first entry can each fire the change handler, and the
    // flag keeps those from reloading the list.
    m_activating = true;
    FillDocumentWarehouses(comCk);
    comCk->setCurrentIndex(comCk->count() ? 0 : -1);
    // Set here as well because setCurrentIndex emits nothing when the index is already the wanted
    // one. With an empty combo the index is -1 and the code is whatever ComboCode gives for no
    // choice.
    m_context.warehouseSn = ComboCode(comCk);
    m_activating = false;
}

QVector<QueryModel::Column> TF_Cfkb_Add2::goodsColumns() const
{
    return goodsIdentityColumns()
           + QVector<QueryModel::Column>{{QStringLiteral("kc_sl"), QStringLiteral("库存数"), QtyDecimals},
                                         {QStringLiteral("kc_cbj"), QStringLiteral("成本价"), AmountDecimals,
                                          RightSeeCost}};
}

QVector<QueryModel::Column> TF_Cfkb_Add2::pickedColumns() const
{
    return pickedRowColumns(QStringLiteral("捆绑单价"), QStringLiteral("捆绑数量"), QStringLiteral("出库仓库"));
}

QString TF_Cfkb_Add2::pickedRowsSql() const { return pickedWithWarehouse(); }

QString TF_Cfkb_Add2::goodsListSql(Params &params, const QString *category)
{
    // The warehouse comes first because its placeholder stands in the join, ahead of the where
    // clause. The join is an inner one, so goods without a stock row in the chosen warehouse are
    // not offered as components. Stock and cost are that warehouse's, unlike the split picker,
    // which shows g_kc and g_jj of the goods itself.
    params = {ComboCode(comCk), DiscountGoodsSn, headerGoods};
    QString sql = QStringLiteral("select g.*, k.kc_sl, k.kc_cbj from jxc_goods g join jxc_kcsp k on k.g_sn = g.g_sn "
                                 "and k.ck_sn = ? where coalesce(g.g_jy, 0) = 0 and g.g_sn <> ? and g.g_sn <> ?");
    sql += categoryCondition(category, params);
    return sql + QStringLiteral(" order by g.g_sn");
}

QString TF_Cfkb_Add2::sortColumn(const QString &field) const
{
    // The query joins two tables that both have g_sn, so a bare name could be ambiguous in an
    // order by. For example kc_sl becomes k.kc_sl and g_name becomes g.g_name. A column added from
    // the stock table must start with kc_ or be handled here.
    return field.startsWith(QLatin1String("kc_")) ? QStringLiteral("k.") + field : QStringLiteral("g.") + field;
}

bool TF_Cfkb_Add2::mayPickOne(const Row &)
{
    // The line editor takes the warehouse chosen here.
    m_context.warehouseSn = ComboCode(comCk);
    // No goods is refused at this point. The stock limit is applied later, in confirmLine of
    // TF_Cfkb_Sele2, or in addAtOnce when the editor is skipped.
    return true;
}

void TF_Cfkb_Add2::addAtOnce(const Row &goods, QString &)
{
    // One whole unit is about to be taken, so a stock of 0.5 is refused and a stock of 1 passes.
    // The figure is the one loaded with the list row, not a fresh read.
    if (goods.num(QStringLiteral("kc_sl")) < 1) {
        Messages::info(QStringLiteral("被捆绑商品的数量不不足，不能添加！"));
        return;
    }
    const QString g = goods.text(QStringLiteral("g_sn"));
    const QString w = ComboCode(comCk);
    stock::addPickedRow(MainDb(), g, w, GetCostPriceAt(MainDb(), g, w, m_context.date), 1, CurAdminName);
}

void TF_Cfkb_Add2::copyPicked(Database &db, const QString &number)
{
    stock::copyPickedRows(db, *m_context.kind, number, CurAdminName);
}

LineEditor *TF_Cfkb_Add2::lineEditor() { return m_editor; }
