// The goods receipt's picker and line editor.
#include "purchasing/TF_Cgrk_Add.h"

#include "common/SystemParams.h"
#include "purchasing/GoodsReceipt.h"

#include <QHash>
#include <QPointer>
#include <QPushButton>

// Sets the shared outstanding-line picker and editor to work on audited purchases for a goods
// receipt. Both constructors hand their base class the same purchase-outstanding description, and
// the picker gets its editor through fresh(), which builds a new form for every call.
TF_Cgrk_Sele::TF_Cgrk_Sele(QWidget *parent)
    : OutstandingLineEditor(QStringLiteral("商品信息(商品入库)"), purchasing::PurchaseOutstanding(),
                            {QStringLiteral("进货数量："), QStringLiteral("已入库数："), QStringLiteral("进货单号："),
                             QStringLiteral("入库数量："), QStringLiteral("入库数量不能大于进货数量！")},
                            parent)
{
}

TF_Cgrk_Sele *TF_Cgrk_Sele::fresh(QWidget *parent)
{
    // The map is keyed by parent. An editor that Qt has already destroyed leaves a null QPointer,
    // so the delete below is skipped for it.
    static QHash<QWidget *, QPointer<TF_Cgrk_Sele>> last;
    // A second call for one parent destroys the editor that the first call returned, so callers
    // must not keep that pointer across calls.
    if (QPointer<TF_Cgrk_Sele> previous = last.value(parent))
        delete previous.data();
    auto *editor = new TF_Cgrk_Sele(parent);
    last.insert(parent, editor);
    return editor;
}

TF_Cgrk_Add::TF_Cgrk_Add(QWidget *parent)
    : OutstandingPicker(QStringLiteral("增加商品(商品入库)"), purchasing::PurchaseOutstanding(), parent)
{
    btnSele->setToolTip(QStringLiteral("把左侧选中的的商品添加到当前的入库单据上!--快捷键 F8"));
}

QVector<QueryModel::Column> TF_Cgrk_Add::goodsColumns() const
{
    return {{QStringLiteral("g_sn"), QStringLiteral("商品编号")},
            {QStringLiteral("g_name"), QStringLiteral("商品名称")},
            {QStringLiteral("dw_name"), QStringLiteral("单位")},
            {QStringLiteral("gg_name"), QStringLiteral("规格型号")},
            {QStringLiteral("jh_sl"), QStringLiteral("进货数量"), QtyDecimals},
            {QStringLiteral("jh_rksl"), QStringLiteral("入库数量"), QtyDecimals},
            {QStringLiteral("j_sn"), QStringLiteral("单据号")}};
}
