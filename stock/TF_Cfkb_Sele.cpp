// The line editors of the split and the bundle.
#include "stock/TF_Cfkb_Sele.h"

#include "common/DocumentKind.h"
#include "common/Ledger.h"
#include "frame/Combos.h"
#include "common/Rights.h"
#include "common/Session.h"
#include "common/SystemParams.h"
#include "common/TextUtil.h"
#include "database/DataModule.h"
#include "frame/Panels.h"
#include "platform/Messages.h"
#include "stock/SplitBundle.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>

namespace {

// A split or bundle line is a quantity and a cost only.
void keepCostAndQuantity(LineEditor *e)
{
    // The frame's fields are hidden, not removed, so base class code can still reach them.
    for (QWidget *w : std::initializer_list<QWidget *>{e->ttax, e->ttaxdj, e->tdzl, e->tzje, e->tnote, e->gsccs,
                                                       e->gbz})
        e->setFieldShown(w, false);
    e->labDiscountHint->hide();
    e->cxPage->hide();
}

// The line's own warehouse: of the picked row, or of the line.
QString warehouseOf(const DocumentKind &k, const LineTarget &t)
{
    // A picked row keeps its warehouse in ghs_sn of the scratch table, a document line in ck_sn of
    // its kind's line table. Other destinations have no stored row yet and give an empty string,
    // which TF_Cfkb_Sele2 takes as the sign to use the picker's warehouse.
    if (t.where == LineDestination::Scratch)
        return MainDb().text(QStringLiteral("select ghs_sn from jxc_tempspxf where id = ?"), {t.id});
    if (t.where == LineDestination::Line || t.where == LineDestination::PendingLine)
        return MainDb().text(QStringLiteral("select ck_sn from ") + k.lineTable + QStringLiteral(" where id = ?"),
                             {t.id});
    return {};
}

std::optional<DocumentLine> positiveQuantity(LineEditor *e)
{
    // Zero and negative quantities are refused, while a fraction such as 0.5 passes. Just quantity
    // and cost are filled in; the remaining members of the line keep their defaults, matching the
    // fields keepCostAndQuantity hides.
    const double qty = e->value(e->tsl);
    if (qty <= 0) {
        Messages::info(QStringLiteral("数量不能为0或负数，重新输入！"));
        return std::nullopt;
    }
    DocumentLine line;
    line.sl = qty;
    line.dj = e->value(e->tgpjjj);
    return line;
}

} // namespace

TF_Cfkb_Sele::TF_Cfkb_Sele(QWidget *parent) : LineEditor(QStringLiteral("商品信息(商品拆分)"), parent)
{
    setFieldCaption(gscjj, QStringLiteral("预设进价："));
    setFieldCaption(tgpjjj, QStringLiteral("拆分成本："));
    setFieldCaption(tsl, QStringLiteral("拆分数量："));
    keepCostAndQuantity(this);
    comCk = new QComboBox;
    fields->addWidget(new QLabel(QStringLiteral("入库仓库：")), 4, 0);
    fields->addWidget(comCk, 4, 1);
    labHint = new QLabel(QStringLiteral("拆分成本是拆分商品的成本价"));
    fields->addWidget(labHint, 5, 0, 1, 4);
    // A change by the operator reprices the line. While loadLine fills the combo the handler must
    // stay quiet, or a stored cost would be replaced by the current one.
    connect(comCk, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_loading)
            comCkChange();
    });
}

void TF_Cfkb_Sele::comCkChange()
{
    auto &db = MainDb();
    const QString w = ComboCode(comCk);
    // The cost depends on the warehouse, so choosing another one overwrites a cost keyed by hand.
    // The quantity is left alone.
    tgpjjj->setText(QString::number(GetCostPriceAt(db, target().goods, w, context().date), 'f', AmountDecimals));
    gkc->setText(GetStockQty(db, w, target().goods));
}

void TF_Cfkb_Sele::loadLine(const DocumentLine &v, const QString &, bool fresh)
{
    // Held until the combo stands on its final entry. Each path below has to clear it before
    // leaving, or later choices of a warehouse would no longer update cost and stock.
    m_loading = true;
    gkc->setText(goods().text(QStringLiteral("g_kc")));
    FillDocumentWarehouses(comCk);
    if (comCk->currentIndex() < 0 && comCk->count())
        comCk->setCurrentIndex(0);
    // A new line starts at quantity 1. The combo handler was quiet, so comCkChange is called
    // directly to fetch the cost and to replace the stock figure set above with that of the
    // selected warehouse.
    if (fresh) {
        tsl->setText(QString::number(1, 'f', QtyDecimals));
        m_loading = false;
        comCkChange();
        return;
    }
    tgpjjj->setText(QString::number(v.dj, 'f', AmountDecimals));
    tsl->setText(QString::number(v.sl, 'f', QtyDecimals));
    // The line's own warehouse is selected with the handler still quiet, so the stored cost set
    // above survives.
    const QString w = warehouseOf(*context().kind, target());
    for (int i = 0; i < comCk->count(); ++i)
        if (GetComboCode(comCk, i) == w) {
            comCk->setCurrentIndex(i);
            break;
        }
    m_loading = false;
}

void TF_Cfkb_Sele::activateMember()
{
    // Without the right the cost is hidden but still filled by loadLine and read by
    // positiveQuantity, so such an operator saves the line with its cost all the same.
    setFieldShown(tgpjjj, RightSeeCost);
    setFieldShown(gscjj, RightSeeCost);
    tsl->selectAll();
}

// No stock limit applies, since a split result goes into the warehouse; compare TF_Cfkb_Sele2.
std::optional<DocumentLine> TF_Cfkb_Sele::confirmLine() { return positiveQuantity(this); }

void TF_Cfkb_Sele::writeLine(Database &db, const QString &number, const DocumentLine &line)
{
    // The target's destination and id tell writeEditedLine which row is meant. The warehouse is
    // read from the combo at this moment, because DocumentLine is not given one in confirmLine.
    stock::writeEditedLine(db, *context().kind, target().where, target().id, number, target().goods, line.dj, line.sl,
                           ComboCode(comCk), CurAdminName);
}

TF_Cfkb_Sele2::TF_Cfkb_Sele2(QWidget *parent) : LineEditor(QStringLiteral("商品信息(商品捆绑)"), parent)
{
    setFieldCaption(tgpjjj, QStringLiteral("捆绑成本："));
    setFieldCaption(tsl, QStringLiteral("捆绑数量："));
    keepCostAndQuantity(this);
    setFieldShown(gscjj, false);
}

void TF_Cfkb_Sele2::loadLine(const DocumentLine &v, const QString &, bool fresh)
{
    auto &db = MainDb();
    // A line keeps its warehouse; a new or picked one is the picker's.
    m_warehouseSn = warehouseOf(*context().kind, target());
    if (m_warehouseSn.isEmpty())
        m_warehouseSn = context().warehouseSn;
    // Needs m_warehouseSn settled first: this stock is the limit confirmLine checks against, and
    // writeLine stores the same warehouse.
    gkc->setText(GetStockQty(db, m_warehouseSn, target().goods));
    if (fresh) {
        tgpjjj->setText(QString::number(GetCostPriceAt(db, target().goods, m_warehouseSn, context().date), 'f',
                                        AmountDecimals));
        tsl->setText(QString::number(1, 'f', QtyDecimals));
        return;
    }
    tgpjjj->setText(QString::number(v.dj, 'f', AmountDecimals));
    tsl->setText(QString::number(v.sl, 'f', QtyDecimals));
}

void TF_Cfkb_Sele2::activateMember()
{
    setFieldShown(tgpjjj, RightSeeCost);
    tsl->selectAll();
}

std::optional<DocumentLine> TF_Cfkb_Sele2::confirmLine()
{
    auto line = positiveQuantity(this);
    // Compares with the stock shown, as read in loadLine. With 5 in stock, 5 passes and 5.5 is
    // refused. Text that is no number reads as 0, so then no positive quantity passes.
    if (line && line->sl > gkc->text().toDouble()) {
        Messages::info(QStringLiteral("被捆绑商品的数量不能大于库存数量！"));
        return std::nullopt;
    }
    return line;
}

void TF_Cfkb_Sele2::writeLine(Database &db, const QString &number, const DocumentLine &line)
{
    stock::writeEditedLine(db, *context().kind, target().where, target().id, number, target().goods, line.dj, line.sl,
                           m_warehouseSn, CurAdminName);
}
