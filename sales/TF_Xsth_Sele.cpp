// The line editor of customer returns.
#include "sales/TF_Xsth_Sele.h"

#include "common/Ledger.h"
#include "common/Session.h"
#include "common/SystemParams.h"
#include "database/DataModule.h"
#include "frame/ListWindow.h"
#include "platform/Messages.h"
#include "sales/SaleHistory.h"
#include "sales/SalesReturn.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>

using namespace sales;

namespace {

// Edits one goods line of a customer return. loadLine fills the fields from a fresh price proposal
// or from the stored row, and typing keeps net price and tax price in step. confirmLine must run
// before writeLine: it checks the quantity, computes the whole line with its cost and keeps it in
// m_confirmed, which writeLine then stores instead of the line passed to it. Prices are shown
// rounded through shown(), while a derived price goes through live() with up to 12 significant
// digits.
QString shown(double v, int decimals) { return QString::number(v, 'f', decimals); }
// The unrounded figure as the operator sees it while typing.
QString live(double v) { return QString::number(v, 'g', 12); }

} // namespace

TF_Xsth_Sele::TF_Xsth_Sele(QWidget *parent) : LineEditor(QStringLiteral("商品信息(销售退货)"), parent)
{
    tdj = tgpjjj;
    setFieldCaption(tdj, QStringLiteral("退货单价："));
    tlsj = new QLineEdit;
    tlsj->setReadOnly(true);
    labLsj = new QLabel(QStringLiteral("零售价："));
    fields->addWidget(labLsj, 4, 0);
    fields->addWidget(tlsj, 4, 1);
    tnote->setMaxLength(60);
    cxPage->setTabText(0, QStringLiteral("客户消费该商品记录"));
    // textEdited fires for typing only, not for setText, so the two prices can update each other
    // without looping. Code that sets a price itself must therefore refresh the tax price as well.
    connect(tdj, &QLineEdit::textEdited, this, [this] { followPrice(); });
    connect(ttax, &QLineEdit::textEdited, this, [this] { followPrice(); });
    // Typing a tax price works backwards to the net price at the current rate; a changed rate
    // keeps the net price and moves the tax price.
    connect(ttaxdj, &QLineEdit::textEdited, this,
            [this] { tdj->setText(live(returnNetPrice(value(ttaxdj), value(ttax)))); });
}

void TF_Xsth_Sele::followPrice() { ttaxdj->setText(live(returnTaxPrice(value(tdj), value(ttax)))); }

void TF_Xsth_Sele::loadLine(const DocumentLine &, const QString &, bool fresh)
{
    auto &db = MainDb();
    const Row &g = goods();
    SaleLine l;
    l.dj = g.num(QStringLiteral("g_sj"));
    l.lsj = g.num(QStringLiteral("g_lsj"));
    if (fresh) {
        // The return's own customer prices the goods, also on a pending return.
        const SlipCustomer customer = customerBySn(db, context().partnerSn);
        const Proposal p =
            proposalFor(db, customer.sn, customer.discount, target().goods, context().warehouseSn, context().date);
        l.dj = p.price;
        l.dzl = p.discount;
        l.tax = DefaultTaxRate.toDouble();
        tnote->clear();
    } else {
        const bool basket = target().where == LineDestination::Scratch;
        // The basket flag picks both the table and, below, the matching row reader, so the two
        // choices must stay paired. If the row is gone, the prices taken from the goods remain.
        const auto row = db.one(basket ? QStringLiteral("select * from jxc_tempspxf where id = ?")
                                       : QStringLiteral("select * from jxc_xsthsp where id = ?"),
                                {target().id});
        if (row)
            l = basket ? readReturnBasketRow(*row) : readReturnLine(*row);
    }
    const int A = AmountDecimals;
    tdj->setText(shown(l.dj, A));
    tsl->setText(shown(l.sl, QtyDecimals));
    ttax->setText(shown(l.tax, 2));
    tdzl->setText(shown(l.dzl, 4));
    tlsj->setText(shown(l.lsj, A));
    // Computed from the loaded price, not from the rounded text in tdj: with two decimals, 9.876
    // shows as 9.88 but the tax price still starts from 9.876.
    ttaxdj->setText(live(returnTaxPrice(l.dj, l.tax)));
}

void TF_Xsth_Sele::loadHistory()
{
    // The quotes are offered, not brought forward.
    loadSaleHistory(*this, target().goods, context().partnerSn, true);
    cxPage->setCurrentIndex(0);
}

void TF_Xsth_Sele::activateMember()
{
    const bool price = RightSeeSalePrice;
    const bool tax = CanSeePrice(TaxOn, QStringLiteral("xs"));
    const bool discount = CanSeePrice(DiscountOn, QStringLiteral("xs"));
    setFieldShown(gscjj, false);
    setFieldShown(tzje, false);
    setFieldShown(tdj, price);
    // Only a visible price can be locked: shown with editing off it is disabled, and hidden it
    // stays enabled.
    tdj->setEnabled(!price || IsTrue(AllowEditSalePrice));
    setFieldShown(ttax, tax);
    setFieldShown(ttaxdj, tax);
    setFieldShown(tdzl, discount);
    labDiscountHint->setVisible(discount);
    // The retail price and its caption show only with retail prices on.
    setFieldShown(tlsj, IsTrue(RetailPriceOn));
    labLsj->setVisible(IsTrue(RetailPriceOn));
}

std::optional<DocumentLine> TF_Xsth_Sele::confirmLine()
{
    if (value(tsl) <= 0) {
        Messages::info(QStringLiteral("数量不能为0或负数，重新输入！"));
        tsl->setFocus();
        return std::nullopt;
    }
    // The cost is looked up at confirmation, and left(10) cuts the time off, so "2024-05-01
    // 13:20:00" asks for "2024-05-01".
    const double cost = GetCostPriceAt(MainDb(), target().goods, context().warehouseSn, context().date.left(10));
    m_confirmed = returnEditorLine(value(tdj), value(tsl), value(ttax), value(ttaxdj), value(tdzl), value(tlsj), cost,
                                   currentSlipSettings());
    const SaleLine &l = m_confirmed;
    // The values are matched by position. Retail price and cost are not passed on here, which is
    // why m_confirmed has to survive until writeLine.
    return DocumentLine{l.dj, l.sl, l.je, l.tax, l.taxdj, l.taxje, l.zje, 0, l.dzl};
}

void TF_Xsth_Sele::writeLine(Database &db, const QString &number, const DocumentLine &)
{
    saveReturnEditorLine(db, target().where, target().id, number, target().goods, m_confirmed, tnote->text(),
                         currentSlipSettings());
}

void TF_Xsth_Sele::takeHistory(const Row &row)
{
    // An earlier sale brings its price and quantity; the tax rate and discount in the fields stay.
    // takeQuote replaces the price alone.
    tdj->setText(shown(row.num(QStringLiteral("ls_dj")), AmountDecimals));
    tsl->setText(shown(row.num(QStringLiteral("ls_sl")), QtyDecimals));
    followPrice();
}

void TF_Xsth_Sele::takeQuote(const Row &row)
{
    tdj->setText(shown(row.num(QStringLiteral("kb_bj")), AmountDecimals));
    followPrice();
}
