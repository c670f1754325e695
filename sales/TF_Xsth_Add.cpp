// The goods picker of customer returns.
#include "sales/TF_Xsth_Add.h"

#include "common/Ledger.h"
#include "common/Session.h"
#include "common/SystemParams.h"
#include "database/DataModule.h"
#include "sales/SalesReturn.h"
#include "sales/TF_Xsth_Sele.h"

#include <QPushButton>

using namespace sales;

TF_Xsth_Add::TF_Xsth_Add(QWidget *parent) : GoodsPicker(QStringLiteral("增加商品(销售退货)"), parent)
{
    btnSele->setToolTip(QStringLiteral("把左侧选中的的商品添加到当前的退货单据上!--快捷键 F8"));
    // The picker has an editor of its own, separate from the one the return window creates for
    // itself.
    m_editor = new TF_Xsth_Sele(this);
}

QVector<QueryModel::Column> TF_Xsth_Add::goodsColumns() const
{
    return goodsIdentityColumns()
           + QVector<QueryModel::Column>{
               {QStringLiteral("g_sj"), QStringLiteral("预设售价"), AmountDecimals, RightSeeSalePrice},
               {QStringLiteral("kc_sl"), QStringLiteral("库存数"), QtyDecimals}};
}

QVector<QueryModel::Column> TF_Xsth_Add::pickedColumns() const
{
    // The right is read when the columns are requested. Price, price with tax and total follow it
    // together, the rate has its own test, and the quantity is always shown.
    const bool price = RightSeeSalePrice;
    return goodsIdentityColumns()
           + QVector<QueryModel::Column>{
               {QStringLiteral("ts_dj"), QStringLiteral("价格"), AmountDecimals, price},
               {QStringLiteral("ts_sl"), QStringLiteral("数量"), QtyDecimals},
               {QStringLiteral("ts_taxdj"), QStringLiteral("含税单价"), AmountDecimals, price},
               {QStringLiteral("ts_dzl"), QStringLiteral("打折率"), 4, CanSeePrice(DiscountOn, QStringLiteral("xs"))},
               {QStringLiteral("ts_zje"), QStringLiteral("总金额"), AmountDecimals, price}};
}

// For a new return nothing is set here, so SelCustomerSn keeps the customer chosen in the window.
void TF_Xsth_Add::activateMember()
{
    // Opened for a pending return, the picker works for that return's customer.
    if (m_context.pending)
        SelCustomerSn = m_context.partnerSn;
}

// The text returned and the values put into params belong together and must be run as a pair. Only
// "0" and "False" lift the limit to goods this customer bought.
QString TF_Xsth_Add::goodsListSql(Params &params, const QString *category)
{
    // Here an empty cs_xt counts as on.
    const bool soldOnly = ReturnOnlySoldGoods != QLatin1String("0") && ReturnOnlySoldGoods != QLatin1String("False");
    return returnGoodsSql(m_context.warehouseSn, m_context.partnerSn, soldOnly, category, params);
}

// Adds one unit of work without a dialog: customer, proposed price, picker row, stored line. The
// discount is read for the context's customer rather than taken from MemberDiscount, since a
// pending return may belong to someone else than the window's current customer. The unused second
// argument stays untouched, so no question is raised.
void TF_Xsth_Add::addAtOnce(const Row &goods, QString &)
{
    auto &db = MainDb();
    const auto s = currentSlipSettings();
    const QString code = goods.text(QStringLiteral("g_sn"));
    const SlipCustomer customer = customerBySn(db, m_context.partnerSn);
    const Proposal p = proposalFor(db, customer.sn, customer.discount, code, m_context.warehouseSn, m_context.date);
    saveReturnEditorLine(db, LineDestination::NewScratch, 0, {}, code, returnPickerRow(p, s), {}, s);
}

// Works on the connection passed in, not on MainDb(), so the copy stays within whatever the caller
// has begun on it.
void TF_Xsth_Add::copyPicked(Database &db, const QString &number)
{
    copyBasketIntoReturn(db, number, currentSlipSettings());
}

LineEditor *TF_Xsth_Add::lineEditor() { return m_editor; }
