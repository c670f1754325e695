// The arithmetic of one purchase line on each road it can take. The roads round in a
// different order on purpose (the shops' figures follow them), so they are not merged.
#include "purchasing/PurchaseReceipt.h"

#include "database/Rounding.h"

#include <cmath>

namespace purchasing {

// Holds n between 0 and 8 and rounds halves away from zero. A tiny negative such as -0.004 at two
// decimals rounds to minus zero, which the last line turns into plain 0 so that no "-0.00" can
// show.
double round0(double x, int n)
{
    n = std::clamp(n, 0, 8);
    const double p = std::pow(10.0, n);
    const double r = std::round(x * p) / p;
    return r == 0 ? 0.0 : r;
}

namespace {

// A typed value: empty text gives the field's fallback, so does a value the rule refuses.
double typed(const QString &text, bool &empty)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    empty = !ok || !FitsNumericColumn(v); // the window refuses these; a rule never stores one
    return empty ? 0 : v;
}

// Prices: empty or negative gives 0.
double priceValue(const QString &text)
{
    bool empty = false;
    const double v = typed(text, empty);
    return (empty || v < 0) ? 0 : v;
}

// Quantities and discounts: empty, zero or negative gives 1.
double positiveOrOne(const QString &text)
{
    bool empty = false;
    const double v = typed(text, empty);
    return (empty || v <= 0) ? 1 : v;
}

// A typed quantity kept to the quantity decimals, so that the posting and its cancel move
// exactly the stored value; one that rounds to nothing counts as 1 like any other.
double typedQuantity(const QString &text, const ReceiptSettings &s)
{
    // With two quantity decimals, 0.004 rounds to 0.00 and is stored as 1.
    const double v = R(positiveOrOne(text), s.quantityDecimals);
    return v > 0 ? v : 1;
}

} // namespace

LineValues applyCellEdit(LineValues l, const QString &field, const QString &value, const ReceiptSettings &s)
{
    const int A = s.amountDecimals;
    const int T = s.T();
    bool onlyGross = false;
    if (field == QLatin1String("dj")) {
        l.dj = priceValue(value);
        // The rate is in percent: 10 net at 13 gives 11.3 gross.
        l.taxdj = R(l.dj * (1 + l.tax / 100), A);
    } else if (field == QLatin1String("taxdj")) {
        l.taxdj = priceValue(value);
        l.dj = R(l.taxdj / (1 + l.tax / 100), A);
    } else if (field == QLatin1String("tax")) {
        l.tax = priceValue(value);
        l.taxdj = R(l.dj * (1 + l.tax / 100), A);
        onlyGross = true; // the net amount does not depend on the rate
    } else if (field == QLatin1String("dzl")) {
        l.dzl = positiveOrOne(value);
    } else if (field == QLatin1String("sl")) {
        l.sl = typedQuantity(value, s);
        // With goodsReceipt set nothing counts as received yet; otherwise the whole quantity does.
        l.rksl = s.goodsReceipt ? 0 : l.sl;
    } else {
        return l;
    }
    // Rounds the unit first and the line after: with two decimals 9.99 times 0.85 is 8.49, and 100
    // of them make 849.00, not 849.15. The tax is rounded from its own unit amount, so je plus
    // taxje can differ slightly from zje.
    const double uJe = R(l.dj * l.dzl, A);
    const double uZje = R(l.taxdj * l.dzl, A);
    const double uTax = R((l.taxdj - l.dj) * l.dzl, A);
    if (!onlyGross)
        l.je = R(uJe * l.sl, T);
    l.zje = R(uZje * l.sl, T);
    l.taxje = R(uTax * l.sl, T);
    return l;
}

double proposedPrice(double lastPrice, double presetPrice, double averageCost, const ReceiptSettings &s)
{
    // Average cost is the answer for every setting other than "1" and "2".
    double p = averageCost;
    if (s.priceProposal == QLatin1String("1"))
        p = lastPrice;
    else if (s.priceProposal == QLatin1String("2"))
        p = presetPrice;
    return R(p, s.amountDecimals);
}

LineValues barcodeNewLine(double p, const ReceiptSettings &s)
{
    LineValues l;
    l.dj = l.taxdj = p;
    l.sl = 1;
    l.je = l.zje = s.totalDecimalsOn ? R(p, s.T()) : p;
    l.tax = 0;
    l.taxje = 0;
    l.dzl = 1;
    l.rksl = s.goodsReceipt ? 0 : 1;
    return l;
}

LineValues barcodeRepeat(LineValues l, const ReceiptSettings &s)
{
    const double q = l.sl + 1;
    // Works from the unrounded unit amount, so 9.99 times 0.85 times 100 gives 849.15 where
    // applyCellEdit gives 849.00. The gross amount comes from dj and the rate, not from the stored
    // taxdj.
    double je = l.dj * l.dzl * q;
    double zje = l.dj * l.dzl * (1 + l.tax / 100) * q;
    double taxje = (l.taxdj - l.dj) * l.dzl * q;
    if (s.totalDecimalsOn) {
        je = R(je, s.T());
        zje = R(zje, s.T());
        taxje = R(taxje, s.T());
    }
    l.sl = q;
    l.je = je;
    l.zje = zje;
    l.taxje = taxje;
    if (!s.goodsReceipt)
        l.rksl += 1;
    return l;
}

LineValues pickerNewRow(double p, double q, const ReceiptSettings &s)
{
    LineValues r;
    r.dj = r.taxdj = R(p, s.amountDecimals);
    // Rounded before the amount is worked out, so that the amount follows from the stored quantity
    // and price. Unlike a typed quantity, 0 is not raised to 1.
    q = R(q, s.quantityDecimals);
    r.sl = q;
    r.dzl = 1;
    r.tax = 0;
    r.taxje = 0;
    r.je = r.zje = s.totalDecimalsOn ? R(q * r.dj, s.T()) : q * r.dj;
    r.rksl = s.goodsReceipt ? 0 : q;
    return r;
}

LineValues pickerCellEdit(LineValues r, const QString &field, const QString &value, const ReceiptSettings &s)
{
    const int A = s.amountDecimals;
    const int T = s.T();
    if (field == QLatin1String("dzl")) {
        // je, zje and taxje hold unit amounts until the quantity is multiplied in at the end. With
        // four amount and two total decimals, 9.99 times 0.85 is 8.49 here but 8.4915 in the other
        // branch, so 100 pieces come to 849.00 or 849.15.
        r.dzl = positiveOrOne(value);
        // The discount's unit amounts are rounded to the total decimals.
        r.je = R(r.dj * r.dzl, T);
        r.zje = R(r.taxdj * r.dzl, T);
        r.taxje = R((r.taxdj - r.dj) * r.dzl, T);
    } else {
        if (field == QLatin1String("dj")) {
            r.dj = priceValue(value);
            r.taxdj = R(r.dj * (1 + r.tax / 100), A);
        } else if (field == QLatin1String("sl")) {
            r.sl = typedQuantity(value, s);
        } else if (field == QLatin1String("taxdj")) {
            r.taxdj = priceValue(value);
            r.dj = R(r.taxdj / (1 + r.tax / 100), A);
        } else {
            return r;
        }
        r.je = R(r.dj * r.dzl, A);
        r.zje = R(r.taxdj * r.dzl, A);
        r.taxje = R((r.taxdj - r.dj) * r.dzl, A);
    }
    r.je = R(r.je * r.sl, T);
    r.zje = R(r.zje * r.sl, T);
    r.taxje = R(r.taxje * r.sl, T);
    return r;
}

// ---------------------------------------------------------------------------------------

LineEditorModel::LineEditorModel(ReceiptSettings s, bool discountFunction)
    : m_s(std::move(s)), m_discountFunction(discountFunction)
{
}

void LineEditorModel::load(double sl, double dj, double tax, double taxdj, double dzl)
{
    m_sl = sl;
    m_dj = dj;
    m_tax = tax;
    m_taxdj = taxdj;
    m_dzl = dzl;
    // The marks are cleared before taxRule, which a leftover "2" would stop. The total is not
    // loaded but derived.
    m_taxPriceMark.clear();
    m_totalMark.clear();
    taxRule();
}

// Drops the tax price mark as well, so a later net price sets the gross price again.
void LineEditorModel::totalRule()
{
    m_zje = R(m_sl * round0(m_taxdj * m_dzl, m_s.amountDecimals), m_s.T());
    m_taxPriceMark.clear();
}

void LineEditorModel::taxRule()
{
    if (m_totalMark == QLatin1String("2"))
        return;
    m_taxdj = round0(m_dj * (1 + m_tax / 100), m_s.amountDecimals);
    totalRule();
}

void LineEditorModel::setQuantity(double v)
{
    m_sl = R(v, m_s.quantityDecimals);
    totalRule();
}

void LineEditorModel::setNetPrice(double v)
{
    m_dj = v;
    // typeTotal leaves the mark at "1", so a net price set right after it changes m_dj alone and
    // the typed total stays.
    if (m_taxPriceMark != QLatin1String("1"))
        taxRule();
}

void LineEditorModel::setTaxRate(double v)
{
    m_tax = v;
    taxRule();
}

void LineEditorModel::setDiscount(double v)
{
    m_dzl = v;
    if (m_totalMark != QLatin1String("2"))
        totalRule();
}

void LineEditorModel::typeTaxPrice(double v)
{
    m_taxdj = v;
    m_taxPriceMark = QStringLiteral("1");
    // A gross 11.30 at 13 percent gives 10 net; without a tax rate both prices are the same.
    m_dj = m_tax <= 0 ? v : round0(v / (1 + m_tax / 100), m_s.amountDecimals);
    totalRule();
    m_taxPriceMark = QStringLiteral("0");
}

// Keeps the total as typed and solves for the discount where that function is on, otherwise for
// the price. A total of 90 for 10 pieces at 10 gross gives a discount of 0.9; without the
// function, 113 for 10 pieces at 13 percent gives 10 net and 11.30 gross. The checks for 0 prevent
// a division by zero.
void LineEditorModel::typeTotal(double v)
{
    m_zje = v;
    m_totalMark = QStringLiteral("2");
    if (m_discountFunction) {
        if (m_sl != 0 && m_taxdj != 0)
            m_dzl = v / (m_taxdj * m_sl);
    } else {
        if (m_sl != 0)
            m_dj = round0(v / m_sl / (1 + m_tax / 100), m_s.amountDecimals);
        m_taxdj = round0((1 + m_tax / 100) * m_dj, m_s.amountDecimals);
    }
    m_taxPriceMark = QStringLiteral("1");
    m_totalMark = QStringLiteral("0");
}

void LineEditorModel::takeQuote(double price)
{
    // The quote is a net price without tax; the rules then set the total.
    m_dj = price;
    m_tax = 0;
    m_taxdj = price;
    m_taxPriceMark.clear();
    taxRule();
}

std::optional<LineValues> LineEditorModel::confirm()
{
    if (m_sl <= 0)
        return std::nullopt;
    // Covers a total over a zero price, which typeTotal cannot spread through the discount: 50 for
    // 4 pieces becomes a price of 12.5, with tax and discount reset so that price times quantity
    // gives the total again.
    if (m_zje > 0 && m_dj == 0) {
        m_totalMark = QStringLiteral("2");
        m_dzl = 1;
        m_tax = 0;
        m_dj = m_zje / m_sl;
        m_taxdj = m_dj;
        m_totalMark = QStringLiteral("0");
    }
    const int A = m_s.amountDecimals;
    const int T = m_s.T();
    LineValues l;
    l.dj = R(m_dj, A);
    // Unit amounts come from the unrounded prices, while zje below is passed on as it stands, so a
    // typed total reaches the line unchanged.
    const double nd = R(m_dj * m_dzl, A);
    l.taxdj = R(m_taxdj, A);
    const double gd = R(m_taxdj * m_dzl, A);
    l.sl = m_sl;
    l.je = R(m_sl * nd, T);
    l.taxje = R(m_sl * (gd - nd), T);
    l.zje = m_zje;
    l.tax = m_tax;
    l.dzl = m_dzl;
    l.rksl = m_s.goodsReceipt ? 0 : m_sl;
    return l;
}

} // namespace purchasing
