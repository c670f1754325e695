// The return line editor.
#include "purchasing/TF_Cgth_Sele.h"

#include "common/SystemParams.h"
#include "platform/Messages.h"
#include "purchasing/PurchaseReturn.h"

#include <QDoubleValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTabWidget>

using namespace purchasing;

namespace {

// Edits one return line and keeps net price, tax rate and gross price in step. loadLine fills the
// boxes from the goods or from an existing line, activateMember then shows those the rights and
// settings allow, and confirmLine turns the boxes into a DocumentLine. Prices are written through
// this rounding to AmountDecimals, so later steps calculate with the rounded text.
QString amount(double v) { return QString::number(v, 'f', AmountDecimals); }

} // namespace

TF_Cgth_Sele::TF_Cgth_Sele(QWidget *parent) : LineEditor(QStringLiteral("商品信息(采购退货)"), parent)
{
    setFieldCaption(tgpjjj, QStringLiteral("退货单价："));
    tnote->setMaxLength(60);
    tdzl->setToolTip(QStringLiteral("1为不打折,0.8为打8折"));
    // Refuses a minus sign and, by the notation, input such as 1e3. Zero and an empty box still
    // get past it, as does text set by code, so confirmLine tests the quantity again.
    auto *noMinus = new QDoubleValidator(0, 1e12, 8, tsl);
    noMinus->setNotation(QDoubleValidator::StandardNotation);
    tsl->setValidator(noMinus);
    // Only what the operator types starts an update, so the pair settles after each edit.
    connect(tgpjjj, &QLineEdit::textEdited, this, [this] { netChanged(); });
    // After a gross edit has rewritten the net price, finishing in the net box derives the gross
    // price from that rounded net.
    connect(tgpjjj, &QLineEdit::editingFinished, this, [this] { netChanged(); });
    connect(ttax, &QLineEdit::textEdited, this, [this] { netChanged(); });
    connect(ttaxdj, &QLineEdit::textEdited, this, [this] { grossChanged(); });
}

// Keeps one editor per parent. The QPointer turns null when Qt destroys an editor along with its
// parent, so an old entry is never deleted twice. A pointer from an earlier call for the same
// parent is dangling after this one.
TF_Cgth_Sele *TF_Cgth_Sele::fresh(QWidget *parent)
{
    static QHash<QWidget *, QPointer<TF_Cgth_Sele>> last;
    if (QPointer<TF_Cgth_Sele> previous = last.value(parent))
        delete previous.data();
    auto *editor = new TF_Cgth_Sele(parent);
    last.insert(parent, editor);
    return editor;
}

// setText does not emit textEdited, so writing the gross price here does not call grossChanged
// back.
void TF_Cgth_Sele::netChanged() { ttaxdj->setText(amount(grossFromNet(value(tgpjjj), value(ttax)))); }

void TF_Cgth_Sele::grossChanged() { tgpjjj->setText(amount(netFromGross(value(ttaxdj), value(ttax)))); }

void TF_Cgth_Sele::loadLine(const DocumentLine &v, const QString &, bool isNew)
{
    if (isNew) {
        // A new line proposes the goods' price by cs_cgdj, one piece, no discount, the default rate.
        const Row &g = goods();
        const double price = proposedPrice(g.num(QStringLiteral("g_scjj")), g.num(QStringLiteral("g_jj")),
                                           g.num(QStringLiteral("g_pjjj")), currentReceiptSettings());
        tgpjjj->setText(amount(price));
        tsl->setText(QStringLiteral("1"));
        // Going through a number drops trailing zeros: a default of 13.00 appears as 13.
        ttax->setText(QString::number(DefaultTaxRate.toDouble()));
        tdzl->setText(QStringLiteral("1"));
    } else {
        tgpjjj->setText(amount(v.dj));
        tsl->setText(QString::number(v.sl, 'f', QtyDecimals));
        ttax->setText(QString::number(v.tax));
        tdzl->setText(QString::number(v.dzl));
    }
    // The gross price is derived in both cases; an existing line's own gross price is not loaded.
    netChanged();
}

void TF_Cgth_Sele::activateMember()
{
    // The quotes are offered on their tab, but the history stays in front.
    cxPage->setCurrentIndex(0);
    setFieldShown(gscjj, false);
    setFieldShown(tzje, false);
    const bool cost = RightSeeCost;
    setFieldShown(tgpjjj, cost);
    cxPage->setVisible(cost);
    // The tax boxes need the cost right too, since the gross price would reveal the cost. Hidden
    // boxes keep their values and confirmLine still reads them.
    const bool tax = IsTrue(TaxOn) && cost;
    setFieldShown(ttax, tax);
    setFieldShown(ttaxdj, tax);
    const bool discount = IsTrue(DiscountOn) && cost;
    setFieldShown(tdzl, discount);
    labDiscountHint->setVisible(discount);
    tsl->setFocus();
    tsl->selectAll();
}

// A taken price counts as free of tax: the rate becomes 0 and the gross box gets the very text of
// the net box.
void TF_Cgth_Sele::takePrice(double net)
{
    tgpjjj->setText(amount(net));
    ttax->setText(QStringLiteral("0"));
    ttaxdj->setText(tgpjjj->text());
}

void TF_Cgth_Sele::takeHistory(const Row &row)
{
    tsl->setText(QString::number(row.num(QStringLiteral("sl"))));
    takePrice(row.num(QStringLiteral("dj")));
}

void TF_Cgth_Sele::takeQuote(const Row &row) { takePrice(row.num(QStringLiteral("gb_bj"))); }

// Gives no line when the quantity is not positive or the stock question is not passed. With 5 in
// stock, returning 5 passes silently and 6 reaches askOrRefuse.
std::optional<DocumentLine> TF_Cgth_Sele::confirmLine()
{
    const double sl = value(tsl);
    if (sl <= 0) {
        Messages::info(QStringLiteral("数量不能为0或负数，重新输入！"));
        return std::nullopt;
    }
    // The stock shown on opening, this line alone.
    if (sl > gkc->text().toDouble()
        && !askOrRefuse(QStringLiteral("库存数量小于退货数量，退货后将产生负库存，继续退货吗?"),
                        QStringLiteral("库存数量小于退货数量，不能退货！"), currentReturnSettings()))
        return std::nullopt;
    return returnLine(value(tgpjjj), sl, value(ttax), value(ttaxdj), value(tdzl), currentReceiptSettings());
}
