// The goods issue's picker and line editor.
#include "sales/TF_Spck_Add.h"

#include "common/Session.h"
#include "common/SystemParams.h"
#include "common/TextUtil.h"
#include "database/DataModule.h"
#include "database/Rounding.h"
#include "platform/Messages.h"
#include "sales/GoodsIssue.h"

#include <QHash>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

// Provides the goods issue's line editor and goods picker, both working over the outstanding lines
// of sales. The picker's editor comes from fresh(), and its confirmLine() runs the frame's own
// checks first and the stock test after them. The quick add takes another path: it tests the
// line's dsl against stock before the frame adds anything. The two differ on a shortage, which the
// editor may put to the operator as a question and the quick add refuses outright.
TF_Spck_Sele::TF_Spck_Sele(QWidget *parent)
    : OutstandingLineEditor(QStringLiteral("商品信息(商品出库)"), sales::SaleOutstanding(),
                            {QStringLiteral("销售数量："), QStringLiteral("已出库数："), QStringLiteral("销售单号："),
                             QStringLiteral("出库数量："), QStringLiteral("出库数量不能大于销售数量！")},
                            parent)
{
}

TF_Spck_Sele *TF_Spck_Sele::fresh(QWidget *parent)
{
    // Remembers one editor per parent. QPointer turns null when an editor has already gone with
    // its parent, so the delete below cannot hit it twice. Each call destroys the previous editor,
    // so a caller must not keep the old pointer.
    static QHash<QWidget *, QPointer<TF_Spck_Sele>> last;
    if (QPointer<TF_Spck_Sele> previous = last.value(parent))
        delete previous.data();
    auto *editor = new TF_Spck_Sele(parent);
    last.insert(parent, editor);
    return editor;
}

std::optional<DocumentLine> TF_Spck_Sele::confirmLine()
{
    const double keyed = R(value(tsl), QtyDecimals);
    if (keyed <= 0) {
        Messages::info(QStringLiteral("数量必须大于0！"));
        return std::nullopt;
    }
    auto line = OutstandingLineEditor::confirmLine();
    if (!line)
        return line;
    // Goods leave the shelf: more than the warehouse holds is refused, or asked under cs_kc.
    const double stock = GetStockQty(MainDb(), context().warehouseSn, gsn->text()).toDouble();
    // Both sides are rounded to QtyDecimals, so a binary remainder cannot refuse an exact match: 5
    // keyed against 5 in stock passes.
    if (keyed > R(stock, QtyDecimals)) {
        if (!IsTrue(AllowNegativeStock)) {
            Messages::info(QStringLiteral("出库数量不能大于库存数量！"));
            reject();
            return std::nullopt;
        }
        if (!Messages::ask(QStringLiteral("出库数量大于库存数量，出库后库存会出现负数，继续吗？"))) {
            reject();
            return std::nullopt;
        }
    }
    return line;
}

TF_Spck_Add::TF_Spck_Add(QWidget *parent)
    : OutstandingPicker(QStringLiteral("增加商品(商品出库)"), sales::SaleOutstanding(), parent)
{
    btnZdrk->setText(QStringLiteral("整单出库"));
    btnSele->setToolTip(QStringLiteral("把左侧选中的的商品添加到当前的出库单据上!--快捷键 F8"));
}

QVector<QueryModel::Column> TF_Spck_Add::goodsColumns() const
{
    return {{QStringLiteral("g_sn"), QStringLiteral("商品编号")},
            {QStringLiteral("g_name"), QStringLiteral("商品名称")},
            {QStringLiteral("dw_name"), QStringLiteral("单位")},
            {QStringLiteral("gg_name"), QStringLiteral("规格型号")},
            {QStringLiteral("ls_sl"), QStringLiteral("销售数量"), QtyDecimals},
            {QStringLiteral("ls_cksl"), QStringLiteral("出库数量"), QtyDecimals},
            {QStringLiteral("gl_djh"), QStringLiteral("销售单号")}};
}

void TF_Spck_Add::addAtOnce(const Row &line, QString &asked)
{
    // Above the warehouse's stock a quick add is refused whatever negative stock allows.
    const QString refusal =
        sales::quickAddStockRefusal(MainDb(), line.text("g_sn"), m_context.warehouseSn, line.num("dsl"));
    if (!refusal.isEmpty()) {
        Messages::info(refusal);
        return;
    }
    // The frame adds the line only once the stock test has returned an empty refusal.
    OutstandingPicker::addAtOnce(line, asked);
}
