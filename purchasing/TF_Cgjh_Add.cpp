// The goods picker of purchase receipts.
#include "purchasing/TF_Cgjh_Add.h"

#include "common/Rights.h"
#include "common/Session.h"
#include "common/SystemParams.h"
#include "database/DataModule.h"
#include "frame/DocumentGrid.h"
#include "frame/GoodsList.h"
#include "frame/MasterHandOff.h"
#include "platform/Messages.h"
#include "purchasing/PurchaseReceipt.h"
#include "purchasing/TF_Cgjh_Sele.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace purchasing;

// Offers goods for a purchase receipt and collects the picked ones as scratch rows in the
// database. Ticking either limit box calls cxPageChange; goodsListSql builds the statement and
// records its shape in ListShape, which sortColumn reads afterwards. addAtOnce and mayPickOne both
// look for an earlier pick of the same goods, but only the first remembers the operator's answer.
// Adding a row, editing a cell and turning a row into a line each fetch the receipt settings anew,
// so a changed setting counts from the next action. Warehouse, supplier and document number come
// from m_context.
TF_Cgjh_Add::TF_Cgjh_Add(QWidget *parent) : GoodsPicker(QStringLiteral("增加商品(采购进货)"), parent)
{
    tsl = new QLineEdit(QStringLiteral("1"));
    chkCk = new QCheckBox(QStringLiteral("只显示所选仓库的商品信息"));
    chkGhs = new QCheckBox(QStringLiteral("只显示当前供货商的商品信息"));
    btnAdd = makeButton(QStringLiteral("添加新商品"), [this] { btnAddClick(); });
    options->addWidget(new QLabel(QStringLiteral("默认添加数量：")));
    options->addWidget(tsl);
    options->addWidget(chkCk);
    options->addWidget(chkGhs);
    options->addWidget(btnAdd);
    btnSele->setToolTip(QStringLiteral("把左侧选中的的商品添加到当前的采购单据上!--快捷键 F8"));
    connect(chkCk, &QCheckBox::clicked, this, [this] { cxPageChange(); });
    connect(chkGhs, &QCheckBox::clicked, this, [this] { cxPageChange(); });
}

// One column set serves the three list shapes because goodsListSql delivers the stock under the
// name kc_sl each time, either from g.g_kc or from the warehouse's stock row.
QVector<QueryModel::Column> TF_Cgjh_Add::goodsColumns() const
{
    return {{QStringLiteral("g_sn"), QStringLiteral("商品编号")},
            {QStringLiteral("g_name"), QStringLiteral("商品名称")},
            {QStringLiteral("dw_name"), QStringLiteral("单位")},
            {QStringLiteral("gg_name"), QStringLiteral("规格型号")},
            {QStringLiteral("color_name"), QStringLiteral("颜色")},
            {QStringLiteral("g_jj"), QStringLiteral("参考进价"), AmountDecimals, RightSeeCost},
            {QStringLiteral("kc_sl"), QStringLiteral("库存数"), QtyDecimals}};
}

QVector<QueryModel::Column> TF_Cgjh_Add::pickedColumns() const
{
    const bool cost = RightSeeCost;
    // The discount columns need both the parameter switched on and the price right for "cj"; the
    // tax price likewise needs TaxOn together with the cost right.
    const bool discount = CanSeePrice(DiscountOn, QStringLiteral("cj")) && IsTrue(DiscountOn);
    return {{QStringLiteral("g_sn"), QStringLiteral("商品编号")},
            {QStringLiteral("g_name"), QStringLiteral("商品名称")},
            {QStringLiteral("dw_name"), QStringLiteral("单位")},
            {QStringLiteral("gg_name"), QStringLiteral("规格型号")},
            {QStringLiteral("color_name"), QStringLiteral("颜色")},
            {QStringLiteral("ts_dj"), QStringLiteral("进价"), AmountDecimals, cost},
            {QStringLiteral("ts_sl"), QStringLiteral("数量"), QtyDecimals},
            {QStringLiteral("ts_taxdj"), QStringLiteral("含税单价"), AmountDecimals, IsTrue(TaxOn) && cost},
            {QStringLiteral("ts_dzl"), QStringLiteral("打折率"), 4, discount},
            {QStringLiteral("g_sj"), QStringLiteral("折后价"), AmountDecimals, discount},
            {QStringLiteral("ts_zje"), QStringLiteral("总金额"), AmountDecimals, cost}};
}

// Pairs a grid field with the key that editPickedCell passes on to editScratchCell, so both sides
// must agree on the keys. The discounted price g_sj and the total ts_zje are left out and so are
// not offered for typing.
QVector<QPair<QString, QString>> TF_Cgjh_Add::pickedEditable() const
{
    return {{QStringLiteral("ts_dj"), QStringLiteral("dj")},
            {QStringLiteral("ts_sl"), QStringLiteral("sl")},
            {QStringLiteral("ts_taxdj"), QStringLiteral("taxdj")},
            {QStringLiteral("ts_dzl"), QStringLiteral("dzl")}};
}

void TF_Cgjh_Add::activateMember()
{
    // With warehouse binding only the warehouse's goods are offered.
    const bool bound = IsTrue(WarehouseBindingOn);
    // setChecked does not emit clicked, so presetting the boxes here does not run cxPageChange.
    // Under binding the warehouse box is ticked and locked, and the operator cannot lift the
    // limit.
    chkCk->setChecked(bound);
    chkCk->setEnabled(!bound);
    chkGhs->setChecked(false);
    btnAdd->setVisible(HasRight(QStringLiteral("qtcz"), 1));
    tsl->setText(QStringLiteral("1"));
}

// The placeholders are positional, so params must be filled in the order the question marks appear
// in the finished text. With both boxes ticked and a category given, that is warehouse, supplier,
// warehouse, category. A new condition has to append its text and its value at the same point.
QString TF_Cgjh_Add::goodsListSql(Params &params, const QString *category)
{
    const bool ck = chkCk->isChecked();
    const bool ghs = chkGhs->isChecked();
    const QString warehouse = m_context.warehouseSn, supplier = m_context.partnerSn;
    QString from = QStringLiteral("select g.*, g.g_kc as kc_sl from jxc_goods g");
    QString where = QStringLiteral(" where g.g_jy = 0 and g.g_sn <> '00000000'");
    if (ck) {
        ListShape = QStringLiteral("2");
        // The warehouse is tested in the join and not in the where clause, so under binding the
        // left join keeps goods that have no stock row there, with a null kc_sl. With the supplier
        // limit, or without binding, the plain join drops them.
        from = QStringLiteral("select g.*, k.kc_sl from jxc_goods g ")
               + (IsTrue(WarehouseBindingOn) && !ghs ? QStringLiteral("left join") : QStringLiteral("join"))
               + QStringLiteral(" jxc_kcsp k on k.g_sn = g.g_sn and k.ck_sn = ?");
        params << warehouse;
        // The supplier test uses exists and not a join, so goods received five times from the
        // supplier still appear once. Only receipts with j_status 1 and of the same warehouse
        // count.
        if (ghs) {
            where += QStringLiteral(
                " and exists (select 1 from jxc_jhsp s join jxc_jhd d on d.j_sn = s.j_sn where s.g_sn = g.g_sn"
                " and d.j_status = 1 and d.ghs_sn = ? and d.ck_sn = ?)");
            params << supplier << warehouse;
        }
    } else if (ghs) {
        ListShape = QStringLiteral("3");
        where += QStringLiteral(
            " and exists (select 1 from jxc_jhsp s join jxc_jhd d on d.j_sn = s.j_sn where s.g_sn = g.g_sn"
            " and d.j_status = 1 and d.ghs_sn = ?)");
        params << supplier;
    } else {
        ListShape = QStringLiteral("1");
    }
    // A null pointer means no category limit; an empty string would still be compared with gc_sn.
    if (category) {
        where += QStringLiteral(" and g.gc_sn = ?");
        params << *category;
    }
    // The goods number breaks ties between equal g_cgpl values, which keeps the order of the list
    // repeatable.
    return from + where + QStringLiteral(" order by g.g_cgpl desc, g.g_sn");
}

QString TF_Cgjh_Add::sortColumn(const QString &field) const
{
    // The stock column is the warehouse's stock row when the list is limited to it.
    if (field == QLatin1String("kc_sl"))
        return ListShape == QLatin1String("2") ? QStringLiteral("k.kc_sl") : QStringLiteral("g.g_kc");
    // Other fields follow the frame's rule. The stock case relies on goodsListSql having run
    // first, since that is where ListShape is set.
    return GoodsPicker::sortColumn(field);
}

bool TF_Cgjh_Add::checkBulk(int count)
{
    // Exactly 300 goods still pass; 301 are refused as a whole before a row is written.
    if (count > 300) {
        Messages::info(QStringLiteral("批量添加不能超过300行！"));
        return false;
    }
    if (tsl->text().toDouble() <= 0) {
        Messages::info(QStringLiteral("默认添加数量必须大于0！"));
        return false;
    }
    return true;
}

void TF_Cgjh_Add::addAtOnce(const Row &goods, QString &asked)
{
    // The repeat question comes once per add action: "1" skips repeats, "2" adds them.
    const QString code = goods.text(QStringLiteral("g_sn"));
    const auto s = currentReceiptSettings();
    // Say A and C are already picked and B is not. A raises the question; on no, asked becomes
    // "1", B is added because it is no repeat, and C is dropped silently. On yes, asked becomes
    // "2" and the lookup is skipped for the rest of the action.
    if (asked != QLatin1String("2")
        && documents::alreadyPicked(MainDb(), *m_context.kind, code, m_context.number, s.operatorName)) {
        if (asked == QLatin1String("1"))
            return;
        if (!Messages::ask(QStringLiteral("该商品已添加，需要重复添加吗？"))) {
            asked = QStringLiteral("1");
            return;
        }
        asked = QStringLiteral("2");
    }
    addScratchRow(MainDb(), code, tsl->text().toDouble(), s);
}

// The question is reached only when the goods is already picked, and the answer is not kept, so
// the next repeat asks again.
bool TF_Cgjh_Add::mayPickOne(const Row &goods)
{
    return !documents::alreadyPicked(MainDb(), *m_context.kind, goods.text(QStringLiteral("g_sn")), m_context.number,
                                     CurAdminName)
           || Messages::ask(QStringLiteral("该商品已添加，需要重复添加吗？"));
}

void TF_Cgjh_Add::editPickedCell(qint64 rowId, const QString &key, const QString &text)
{
    editScratchCell(MainDb(), rowId, key, text, currentReceiptSettings());
}

DocumentLine TF_Cgjh_Add::lineOf(const DocumentLine &row) const { return pickedLine(row, currentReceiptSettings()); }

// Created on first use and owned by the picker. The same editor serves later calls, which is how
// its quantity field carries over to the next new line.
LineEditor *TF_Cgjh_Add::lineEditor()
{
    if (!m_editor)
        m_editor = new TF_Cgjh_Sele(this);
    return m_editor;
}

void TF_Cgjh_Add::btnAddClick()
{
    // A goods of a pending document brings its opening stock with it; one of the document
    // being keyed comes in by the document itself.
    const QString goods = handoff::addGoods(window(), m_context.pending);
    if (goods.isEmpty())
        return;
    // The list is refreshed only after the editor has been called, and both following steps run
    // without testing whether a line was confirmed.
    lineEditor()->edit(m_context, {LineDestination::NewScratch, goods});
    cxPageChange();
    openSelection();
}
