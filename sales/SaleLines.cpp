// The arithmetic of a wholesale sale line, road by road.
#include "sales/SaleLines.h"

#include "common/Session.h"
#include "common/SystemParams.h"
#include "database/Rounding.h"

#include <algorithm>
#include <cmath>

namespace sales {

// Computes the amounts of a sale line on several roads: a typed grid cell, a first or repeated
// scan, a basket row and the line editor. They share the settings gathered here but round at
// different steps, so the same input can give slightly different amounts, and a formula should not
// be moved from one road to another. SaleLineEditor keeps a working line between calls: load
// starts it, the setters keep price, tax price and total in step, the checks only read it, and
// confirm derives the amounts to store.
SlipSettings currentSlipSettings()
{
    SlipSettings s;
    s.amountDecimals = AmountDecimals;
    s.quantityDecimals = QtyDecimals;
    s.totalDecimalsOn = IsTrue(TotalDecimalsOn);
    bool ok = false;
    // Text that is not a whole number from 0 to 8 falls back to 2 decimals.
    const int t = TotalDecimals.toInt(&ok);
    s.totalDecimals = ok && t >= 0 && t <= 8 ? t : 2;
    s.goodsIssue = IsTrue(GoodsIssueOn);
    s.allowNegativeStock = IsTrue(AllowNegativeStock);
    s.repeatAccumulates = IsTrue(ScanAccumulate);
    s.taxRate = DefaultTaxRate.toDouble();
    s.minDiscount = MinSaleDiscount;
    s.differenceMode = DifferenceBalanceMode;
    s.paidDefault = SalePaidDefault;
    // Audit on saving counts only "0" and "False" as off: an empty setting audits.
    s.auditOnSave = AuditOnSave != QLatin1String("0") && AuditOnSave != QLatin1String("False");
    s.warnPrepayment = IsTrue(WarnLowPrepayment);
    s.operatorName = CurAdminName;
    return s;
}

// Halves round away from zero, and n is held to 0 to 8. At 2 decimals -0.001 would become a
// negative zero, which the added 0.0 turns into plain 0.
double roundShown(double x, int n)
{
    const double scale = std::pow(10.0, std::clamp(n, 0, 8));
    return std::round(x * scale) / scale + 0.0; // + 0.0: no negative zero
}

namespace {

// The typed number, or nullopt for a text that is not one.
std::optional<double> typedNumber(const QString &text)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

double atLeastZero(const QString &text)
{
    const auto v = typedNumber(text);
    return v && *v > 0 ? *v : 0;
}

double positiveElseOne(const QString &text)
{
    const auto v = typedNumber(text);
    return v && *v > 0 ? *v : 1;
}

// Per-unit net, gross and tax after discount at `unit` decimals, then per line at T.
// `keepNet`: a tax-rate edit leaves the net amount as it was.
void extend(SaleLine &l, int unit, int total, bool keepNet)
{
    // With dj 10, taxdj 11.3, dzl 0.9 and sl 3 the unit values are 9, 10.17 and 1.17, and the line
    // gets je 27, zje 30.51 and taxje 3.51. Each is rounded on its own, so zje need not equal je
    // plus taxje to the last digit.
    const double perUnit[3] = {R(l.dj * l.dzl, unit), R(l.taxdj * l.dzl, unit), R((l.taxdj - l.dj) * l.dzl, unit)};
    if (!keepNet)
        l.je = R(perUnit[0] * l.sl, total);
    l.zje = R(perUnit[1] * l.sl, total);
    l.taxje = R(perUnit[2] * l.sl, total);
}

// Amounts that the totals' own decimals round only when they are switched on.
double totalOrRaw(double x, const SlipSettings &s) { return s.totalDecimalsOn ? R(x, s.T()) : x; }

} // namespace

namespace {

// What a typed value does to the line before the amounts are extended again.
struct CellRule {
    const char *field;
    bool positive; // empty, zero or negative counts as 1 (else as 0 below zero)
    bool keepNet;  // the net amount does not depend on the value
    void (*apply)(SaleLine &, double, const SlipSettings &);
};

// Net and gross price each derive the other through the tax rate: at 13 percent a typed taxdj of
// 113 gives dj 100. A new rate keeps dj and moves taxdj.
const CellRule CellRules[] = {
    {"dj", false, false,
     [](SaleLine &l, double v, const SlipSettings &s) {
         l.dj = v;
         l.taxdj = R(v * (1 + l.tax / 100), s.amountDecimals);
     }},
    {"taxdj", false, false,
     [](SaleLine &l, double v, const SlipSettings &s) {
         l.taxdj = v;
         l.dj = R(v / (1 + l.tax / 100), s.amountDecimals);
     }},
    {"tax", false, true,
     [](SaleLine &l, double v, const SlipSettings &s) {
         l.tax = v;
         l.taxdj = R(l.dj * (1 + v / 100), s.amountDecimals);
     }},
    {"sl", true, false,
     [](SaleLine &l, double v, const SlipSettings &s) {
         // Kept to the quantity decimals, so that the posting and its cancel move the stored value.
         v = R(v, s.quantityDecimals);
         // Tested again after rounding, because a small positive entry such as 0.004 can round to
         // 0 at 2 decimals.
         if (v <= 0)
             v = 1;
         l.sl = v;
         l.cksl = s.goodsIssue ? 0 : v;
         l.zcb = R(l.cbj * v, s.T());
     }},
    {"dzl", true, false, [](SaleLine &l, double v, const SlipSettings &) { l.dzl = v; }},
};

} // namespace

CellEdit editCell(SaleLine l, const QString &field, const QString &text, CellRoad road, const SlipSettings &s)
{
    CellEdit result;
    result.line = l;
    const CellRule *rule = nullptr;
    for (const CellRule &r : CellRules)
        if (field == QLatin1String(r.field))
            rule = &r;
    // An unknown field gives back the line unchanged, without extending its amounts.
    if (!rule)
        return result;
    double v = rule->positive ? positiveElseOne(text) : atLeastZero(text);
    const bool discount = qstrcmp(rule->field, "dzl") == 0;
    // A discount under the minimum is replaced by 1, not by the minimum: with a minimum of 0.8,
    // typing 0.7 gives 1 and sets belowMinimum for the caller.
    if (discount && v < s.minimumDiscount()) {
        result.belowMinimum = true;
        v = 1;
    }
    rule->apply(l, v, s);
    // The discount's unit amounts round to T in the slip's grid, to A in the basket.
    const int unit = discount && road == CellRoad::SlipGrid ? s.T() : s.amountDecimals;
    extend(l, unit, s.T(), rule->keepNet);
    result.line = l;
    return result;
}

SaleLine scannedLine(const Proposal &p, const SlipSettings &s)
{
    const double t = s.taxRate / 100;
    SaleLine l;
    l.sl = 1;
    l.dj = R(p.price, s.amountDecimals);
    l.dzl = p.discount;
    l.tax = s.taxRate;
    l.taxdj = R(l.dj * (1 + t), s.amountDecimals);
    // The net amount comes from the unrounded price, the gross and the tax from the rounded one.
    l.je = totalOrRaw(p.price * p.discount, s);
    l.zje = totalOrRaw(l.dj * p.discount * (1 + t), s);
    l.taxje = totalOrRaw(l.dj * p.discount * t, s);
    l.cbj = p.cost;
    l.zcb = totalOrRaw(p.cost, s);
    l.cksl = s.goodsIssue ? 0 : 1;
    l.lsj = p.retail;
    return l;
}

// The amounts are worked out anew from the unit values times the new quantity, so rounding does
// not pile up from scan to scan. The net now starts from the rounded dj: the 9.996 line above goes
// from je 9.996 to 20, not 19.992.
SaleLine scannedAgain(SaleLine l, const SlipSettings &s)
{
    const double q = l.sl + 1;
    const double net = l.dj * l.dzl;
    l.je = totalOrRaw(net * q, s);
    l.taxje = totalOrRaw((l.taxdj - l.dj) * l.dzl * q, s);
    l.zje = totalOrRaw(net * (1 + l.tax / 100) * q, s);
    l.zcb = totalOrRaw(l.cbj * q, s);
    l.sl = q;
    if (!s.goodsIssue)
        l.cksl += 1;
    return l;
}

SaleLine basketRow(const Proposal &p, double q, const SlipSettings &s)
{
    q = R(q, s.quantityDecimals);
    if (q <= 0)
        q = 1;
    const double r = s.taxRate / 100;
    SaleLine l;
    l.sl = q;
    l.dj = R(p.price, s.amountDecimals);
    l.dzl = p.discount;
    l.tax = r * 100;
    // Taken from the unrounded price, whereas scannedLine starts from the already rounded dj.
    l.taxdj = R((1 + r) * p.price, s.amountDecimals);
    // Every amount from the unrounded price.
    const double net = q * p.price * p.discount;
    l.je = totalOrRaw(net, s);
    l.zje = totalOrRaw(net * (1 + r), s);
    l.taxje = totalOrRaw(net * r, s);
    l.cbj = p.cost;
    l.zcb = totalOrRaw(q * p.cost, s);
    l.lsj = p.retail;
    return l;
}

// ---------------------------------------------------------------------------------------

SaleLineEditor::SaleLineEditor(SlipSettings s, bool discountFunction)
    : m_s(std::move(s)), m_discountFunction(discountFunction)
{
}

// The gross price and the total of the loaded line are recomputed at once, so their stored values
// are not kept.
void SaleLineEditor::load(const SaleLine &line)
{
    m_line = line;
    m_deriving = false;
    priceRule();
}

// taxdj has to be set before totalRule, which reads it.
void SaleLineEditor::priceRule()
{
    if (m_deriving)
        return;
    const int A = m_s.amountDecimals;
    m_discounted = roundShown(m_line.dj * m_line.dzl, A);
    m_line.taxdj = roundShown(m_line.dj * (1 + m_line.tax / 100), A);
    totalRule();
}

// The discounted unit price is rounded before it is multiplied. At 2 decimals, taxdj 9.99 with dzl
// 0.85 gives 8.49, so 100 pieces come to 849 and not 849.15.
void SaleLineEditor::totalRule()
{
    m_line.zje = R(m_line.sl * roundShown(m_line.taxdj * m_line.dzl, m_s.amountDecimals), m_s.T());
}

void SaleLineEditor::setPrice(double dj)
{
    if (m_deriving)
        return;
    m_line.dj = dj;
    priceRule();
}

void SaleLineEditor::setDiscount(double dzl)
{
    if (m_deriving)
        return;
    m_line.dzl = dzl;
    // A zero discount is stored, but the amounts stay as they were; checkInput refuses it later.
    if (dzl != 0)
        priceRule();
}

// dj does not change, so m_discounted stays valid and only the gross side is redone.
void SaleLineEditor::setTaxRate(double tax)
{
    if (m_deriving)
        return;
    m_line.tax = tax;
    m_line.taxdj = roundShown(m_line.dj * (1 + tax / 100), m_s.amountDecimals);
    totalRule();
}

void SaleLineEditor::typeTaxPrice(double taxdj)
{
    const int A = m_s.amountDecimals;
    m_line.taxdj = taxdj;
    // The price this writes does not run the price rule again (it would recompute the gross price).
    m_line.dj = m_line.tax > 0 ? roundShown(taxdj / (1 + m_line.tax / 100), A) : taxdj;
    m_discounted = roundShown(m_line.dj * m_line.dzl, A);
    totalRule();
}

void SaleLineEditor::setQuantity(double sl)
{
    m_line.sl = R(sl, m_s.quantityDecimals);
    totalRule();
}

// Works back from a typed total, which itself stays as typed. With the discount function, sl 2,
// taxdj 50 and a total of 90 give dzl 0.9; without it, sl 2, tax 13 and a total of 226 give dj 100
// and taxdj 113. A zero quantity or gross price skips the division.
void SaleLineEditor::typeTotal(double zje)
{
    const int A = m_s.amountDecimals;
    m_deriving = true;
    m_line.zje = zje;
    if (m_discountFunction) {
        if (m_line.sl != 0 && m_line.taxdj != 0) {
            m_line.dzl = zje / (m_line.sl * m_line.taxdj);
            m_discounted = roundShown(m_line.dj * m_line.dzl, A);
        }
    } else {
        if (m_line.sl != 0)
            m_line.dj = roundShown(zje / m_line.sl / (1 + m_line.tax / 100), A);
        m_line.taxdj = roundShown(m_line.dj * (1 + m_line.tax / 100), A);
    }
    m_deriving = false;
}

void SaleLineEditor::takeHistory(double dj, double sl)
{
    // The quantity has to be in place first, because setPrice recomputes the total from it.
    m_line.sl = R(sl, m_s.quantityDecimals);
    setPrice(dj);
}

void SaleLineEditor::takeQuote(double price) { setPrice(price); }

// A discount of zero or less is caught first and so gets its own message, not the one about the
// minimum.
SaleLineEditor::Check SaleLineEditor::checkInput() const
{
    if (m_line.dzl <= 0)
        return {Verdict::Refuse, QStringLiteral("打折率错误，重新输入！")};
    if (m_line.sl <= 0)
        return {Verdict::Refuse, QStringLiteral("数量不能为0或负数，重新输入！")};
    if (m_line.dzl < m_s.minimumDiscount())
        return {Verdict::Refuse, QStringLiteral("商品的最低折扣为：“") + m_s.minDiscount
                                     + QStringLiteral("”，\r\n\r\n打折率不能低于最低折扣！")};
    return {};
}

SaleLineEditor::Check SaleLineEditor::checkStock(double stock) const
{
    if (m_line.sl <= stock)
        return {};
    if (!m_s.allowNegativeStock)
        return {Verdict::Refuse, QStringLiteral("库存数量小于销售数量，不能出库！")};
    return {Verdict::Ask, QStringLiteral("库存数量小于销售数量，销售后将产生负库存，继续销售吗?")};
}

// The purchase price is compared as given, while checkCost rounds both sides. Equal values pass in
// both.
SaleLineEditor::Check SaleLineEditor::checkPurchasePrice(double purchasePrice) const
{
    if (roundShown(m_line.dj * m_line.dzl, m_s.amountDecimals) < purchasePrice)
        return {Verdict::Ask, QStringLiteral("打折后售价小于进价，继续销售吗?")};
    return {};
}

SaleLineEditor::Check SaleLineEditor::checkCost() const
{
    const int A = m_s.amountDecimals;
    if (roundShown(m_line.dj * m_line.dzl, A) < roundShown(m_line.cbj, A))
        return {Verdict::Ask, QStringLiteral("该商品销售价格低于其成本价格，是否继续销售?")};
    return {};
}

// zje is not recomputed, so a total typed by the user survives.
SaleLine SaleLineEditor::confirm()
{
    const int A = m_s.amountDecimals;
    const int T = m_s.T();
    SaleLine l = m_line;
    // A total without a price becomes an untaxed, undiscounted price: a total of 100 for 3 pieces
    // gives dj 33.33 at 2 decimals and je 99.99, while zje stays 100.
    if (l.zje > 0 && l.dj == 0 && l.sl != 0) {
        l.dzl = 1;
        l.tax = 0;
        l.dj = l.zje / l.sl;
        l.taxdj = l.dj;
    }
    l.dj = R(l.dj, A);
    const double r = R(l.dj * l.dzl, A);
    l.taxdj = R(l.taxdj, A);
    const double g = R(l.taxdj * l.dzl, A);
    l.je = R(l.sl * r, T);
    l.taxje = R(l.sl * (g - r), T);
    l.zcb = R(l.sl * l.cbj, T);
    l.cksl = m_s.goodsIssue ? 0 : l.sl;
    // The working line takes the confirmed values, so a later check or edit starts from them.
    m_line = l;
    return l;
}

} // namespace sales
