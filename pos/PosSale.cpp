// Cart, pricing, held sales and saving of the checkout.
#include "pos/PosSale.h"

#include "common/BillNo.h"
#include "common/CounterSaleHeader.h"
#include "common/Ledger.h"
#include "common/PostSale.h"
#include "common/PriceProposal.h"
#include "common/Session.h"
#include "common/SessionMark.h"
#include "common/SmsComposer.h"
#include "common/SystemParams.h"
#include "common/TF_Sms_Send.h"
#include "common/TextUtil.h"
#include "database/GoodsSearchIndex.h"
#include "database/Rounding.h"

#include <algorithm>
#include <cmath>

namespace pos {
namespace {

// Carries a counter sale from the first scanned goods to the posted bill. Goods are looked up,
// priced by pickPrice or scalePrice and written at once as unsaved lines in jxc_lsxssp, so the
// cart lives in the database and the later steps change it there. The lines are found by sale
// number, operator and session mark, and ensureSaleNumber may change the number in the Sale passed
// in, so callers must go on with that object. Prices already on lines follow a changed member only
// when repriceForMember runs. A cart ends by being deleted, held under the note "gd", or turned
// into a saved sale by saveSale, which posts it in the same transaction.
const QString kWalkInCard = QStringLiteral("0000");
// Goods under this code are kept out of the search, and refreshTotals counts their lines as rows
// without adding their quantity or amount.
const QString kNoGoods = QStringLiteral("00000000");

// Text in this form sorts as the dates do, which the SQL comparisons with "<" and ">=" rely on.
QString todayText(const QDate &d = QDate::currentDate()) { return d.toString(QStringLiteral("yyyy-MM-dd")); }

// A factor that cannot be meant (empty, 0, negative) reads as no discount.
double usableRate(double rate) { return rate > 0 ? rate : 1.0; }

// The level discount as the label shows it; an empty label is no discount.
double levelRateOf(const QString &text) { return text.trimmed().isEmpty() ? 1.0 : text.toDouble(); }

// Halves away from zero, three decimals, as the scale arithmetic wants it.
double round3(double x) { return std::round(x * 1000.0 + (x >= 0 ? 1e-9 : -1e-9)) / 1000.0; }

// The cart rows of this place: the operator's unsaved lines under the number.
const QString kOwnLines = QStringLiteral("gl_djh = ? and a_name = ? and coalesce(a_mark, ?) = ?");
Params ownLines(const QString &saleNo) { return {saleNo, CurAdminName, SessionMark(), SessionMark()}; }

// The item discount of the goods whose code is `goods` for a member's level (bound after the
// code) or for a walk-in customer: the first of its rows.
QString itemDiscountSql(const QString &goods, bool realMember)
{
    // The goods code is put in as SQL text, either a placeholder or a column such as g.g_sn, so
    // the same rule serves a single lookup and a column of a larger select. If several rows fit,
    // the lowest id decides.
    return QStringLiteral("(select d.hl_dxzk from jxc_dxdz d where d.g_sn = ") + goods
           + (realMember ? QStringLiteral(" and d.hl_sn = ?") : QStringLiteral(" and coalesce(d.hl_sn, '') = ''"))
           + QStringLiteral(" order by d.id limit 1)");
}

std::optional<double> itemDiscount(Database &db, const QString &goodsSn, const QString &levelSn, bool realMember)
{
    const QVariant d = db.scalar(QStringLiteral("select ") + itemDiscountSql(QStringLiteral("?"), realMember),
                                 realMember ? Params{goodsSn, levelSn} : Params{goodsSn});
    // No discount must stay apart from a discount of 0, because the pricing replaces the factor
    // whenever a value is present.
    if (d.isNull())
        return std::nullopt;
    return d.toDouble();
}

// itemDiscount as a column beside those of jxc_goods aliased "g", "item_rate"; its parameters
// go into `params`.
const QString &itemDiscountColumn(const Sale &sale, Params &params)
{
    // Both texts are static because the function returns a reference to one of them.
    static const QString member =
        QStringLiteral(", ") + itemDiscountSql(QStringLiteral("g.g_sn"), true) + QStringLiteral(" as item_rate");
    static const QString walkIn =
        QStringLiteral(", ") + itemDiscountSql(QStringLiteral("g.g_sn"), false) + QStringLiteral(" as item_rate");
    if (!sale.realMember())
        return walkIn;
    // Only the member's text holds a placeholder. The caller must have added the parameters that
    // stand earlier in its SQL before this call, and adds the later ones after it.
    params << sale.levelSn;
    return member;
}

std::optional<double> itemDiscountOf(const Row &g)
{
    if (g.isNull(QStringLiteral("item_rate")))
        return std::nullopt;
    return g.num(QStringLiteral("item_rate"));
}

// The columns of jxc_goods aliased "g" that pricingOf reads, GoodsOnPromotion's among them.
const QString kPricingColumns =
    QStringLiteral("g.g_dzll, g.g_hyrdz, g.g_tjsp, g.g_tjqx, g.g_ks, g.g_js, g.g_tj, g.g_hyj");

// The pricing of a goods row read with its item discount (itemDiscountColumn) and
// kPricingColumns.
PricingInput pricingOf(const Sale &sale, const Row &g, double price)
{
    PricingInput in;
    in.price = price;
    in.goodsRate = usableRate(g.num(QStringLiteral("g_dzll")));
    in.memberDayRate = g.yes(QStringLiteral("g_hyrdz"));
    in.onPromotion = GoodsOnPromotion(g);
    if (in.onPromotion) {
        in.specialPrice = g.num(QStringLiteral("g_tj"));
        in.memberPrice = g.num(QStringLiteral("g_hyj"));
    }
    in.realMember = sale.realMember();
    in.itemDiscount = itemDiscountOf(g);
    in.levelRate = sale.levelRate;
    in.memberDay = MemberDayActive == QLatin1String("1");
    // An empty or unreadable setting converts to 0, which usableRate turns into 1, so the member
    // day then gives no discount instead of a price of zero.
    in.memberDayDiscount = usableRate(MemberDayDiscount.toDouble());
    return in;
}

// Applies the special and member prices of a goods on promotion without an item discount.
void promotionPrice(const PricingInput &in, LinePrice &out)
{
    // An item discount rules the promotion out. A price of 0 means none is set and leaves the
    // price and factor found so far. A promotion price gets factor 1, so no other discount is
    // applied on top: a member price of 7 sells at 7 whatever the level.
    if (!in.onPromotion || in.itemDiscount)
        return;
    if (in.realMember && in.memberPrice != 0)
        out = {in.memberPrice, 1};
    else if (!in.realMember && in.specialPrice != 0)
        out = {in.specialPrice, 1};
}

// The line's insert, sent ahead: its one row gives the line's id. On a server it goes with the
// commit of the line's transaction, in one round trip.
Ahead appendLine(Database &db, const Sale &sale, const QString &goodsSn, double price, double rate, double qty,
                 double amount, double retail, double cost)
{
    // Checked before the insert is sent, so a bad value is refused with a message instead of
    // reaching the database.
    for (double x : {price, rate, qty, amount, retail, cost})
        if (!FitsNumericColumn(x))
            throw PostingRefused(QStringLiteral("商品的价格或数量不是有效的数字！"));
    // A line of the till: taxes none, the cost as the line's both costs.
    static const QString insert = QStringLiteral(
        "insert into jxc_lsxssp (gl_djh, g_sn, ls_dj, ls_dzl, ls_dhdj, ls_sl, ls_cksl, ls_zje, ls_zhje, ls_je, ls_tax, "
        "ls_taxdj, ls_taxje, ls_lsj, ls_cbj, ls_cbj2, ls_zcb, a_name, a_mark, t_zp) "
        "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?, 0, ?, ?, ?, ?, ?, ?, ?) returning id");
    // The amount is passed in and not worked out here, since a scale label may carry an amount
    // that differs slightly from price times quantity.
    return db.queryAhead(insert, {sale.saleNo, goodsSn, price, rate, price * rate, qty, qty, amount, amount, amount,
                                  price, retail, cost, cost, qty * cost, CurAdminName, SessionMark(), QString()});
}

} // namespace

bool Sale::realMember() const { return memberSn != WalkInMemberSn; }

PosParams loadPosParams(Database &db)
{
    PosParams p;
    const auto r = db.one(QStringLiteral("select * from jxc_poscs order by id limit 1"));
    // Without a settings row the defaults of PosParams stand.
    if (!r)
        return p;
    p.drawerPort = int(r->integer(QStringLiteral("pos_qxjk")));
    p.drawerCommand = int(r->integer(QStringLiteral("pos_jkzl")));
    p.displayPort = int(r->integer(QStringLiteral("pos_kxjk")));
    p.openDrawerOnPay = r->yes(QStringLiteral("pos_dkqx"));
    p.scaleType = int(r->integer(QStringLiteral("pos_tmlx")));
    p.weighPrefix = r->text(QStringLiteral("pos_jzqz"));
    p.countPrefix = r->text(QStringLiteral("pos_jsqz"));
    p.amountDecimals = int(r->integer(QStringLiteral("pos_jews")));
    p.priceDecimals = int(r->integer(QStringLiteral("pos_djws")));
    p.weightDecimals = int(r->integer(QStringLiteral("pos_zlws")));
    return p;
}

bool isSwallowed(QChar c)
{
    const char16_t u = c.unicode();
    // These are punctuation characters such as % (0x25) and ? (0x3F). Digits, letters, the decimal
    // point and the minus sign pass.
    return u == 0x21 || u == 0x22 || (u >= 0x25 && u <= 0x27) || u == 0x2C || u == 0x3D || u == 0x3F || u == 0x40
           || (u >= 0x5B && u <= 0x5E);
}

QString filterTyped(const QString &text, bool toUpper)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        if (isSwallowed(c))
            continue;
        // Only a to z are raised; other letters stay as typed. With toUpper set, "ab%c" becomes
        // "ABC".
        out += toUpper && c >= QLatin1Char('a') && c <= QLatin1Char('z') ? c.toUpper() : c;
    }
    return out;
}

// Later rules override earlier ones: level, goods factor, item discount, promotion. With price
// 100, level "0.95" and goods factor 0.9, a member pays 95, because the goods factor steps in only
// when the level gives 1. An item discount of 0.8 makes it 80.
LinePrice pickPrice(const PricingInput &in)
{
    LinePrice out{in.price, 1};
    if (in.memberDay) {
        if (in.realMember) {
            out.rate = in.memberDayDiscount;
            // Goods flagged for the member day use their own factor in place of the general one,
            // unless that factor is 1.
            if (in.memberDayRate && in.goodsRate != 1)
                out.rate = in.goodsRate;
        }
        // The member day ends the choice here: level, item discount and promotion are not looked
        // at, and a walk-in customer pays the full price.
        return out;
    }
    if (in.realMember)
        out.rate = levelRateOf(in.levelRate);
    // For goods flagged for the member day the factor is kept for that day, so it is not used on
    // other days.
    if (in.goodsRate != 1 && out.rate == 1 && !in.memberDayRate)
        out.rate = in.goodsRate;
    if (in.itemDiscount)
        out.rate = *in.itemDiscount;
    promotionPrice(in, out);
    return out;
}

// Differs from pickPrice in the starting point: the goods factor applies first, whatever the
// member-day flag says, and a level other than blank or "1" replaces it. Goods factor 0.9 with
// level "0.95" gives 0.95, with level "1" it stays 0.9.
LinePrice scalePrice(const PricingInput &in)
{
    LinePrice out{in.price, 1};
    if (in.memberDay) {
        out.rate = in.realMember ? in.memberDayDiscount : 1;
        return out;
    }
    out.rate = in.goodsRate;
    if (in.realMember && !in.levelRate.trimmed().isEmpty() && in.levelRate.trimmed() != QLatin1String("1"))
        out.rate = levelRateOf(in.levelRate);
    if (in.itemDiscount)
        out.rate = *in.itemDiscount;
    promotionPrice(in, out);
    return out;
}

// The label holds digits without a point: "01250" with 3 decimals is 1.25. A setting outside 0 to
// 5 is brought to the nearer end.
double scaleDigits(const QString &digits, int decimals)
{
    return digits.toDouble() / std::pow(10.0, std::clamp(decimals, 0, 5));
}

// Type 0 switches scale labels off. A text of another length is an ordinary code even when it
// starts with a scale prefix.
bool isScaleBarcode(const QString &text, const PosParams &params)
{
    if (params.scaleType == 0 || (text.size() != 13 && text.size() != 18))
        return false;
    const QString prefix = text.left(2);
    return (!params.weighPrefix.isEmpty() && prefix == params.weighPrefix)
           || (!params.countPrefix.isEmpty() && prefix == params.countPrefix);
}

// The five characters after the two of the prefix: "2012345012504" gives "12345". addScaleGoods
// compares them with the whole of g_sptm.
QString scaleGoodsKey(const QString &code) { return code.mid(2, 5); }

// The scale type decides which values are read from the label and which are derived. The first
// field starts at position 7 and the second at position 12, five characters each. A type the
// switch does not know leaves quantity and amount at 0.
ScaleLine readScaleBarcode(const QString &code, const PosParams &params, const LinePrice &goods)
{
    const QString first = code.mid(7, 5);
    const QString second = code.mid(12, 5);
    ScaleLine l{0, goods.price, goods.rate, 0};
    switch (params.scaleType) {
    case 1:
        l.qty = scaleDigits(first, params.weightDecimals);
        l.amount = l.qty * l.price * l.rate;
        break;
    // The label gives the amount and the quantity follows from it: 12.50 at a price of 4 is 3.125.
    // The factor becomes 1 because the labelled amount is final. Without a positive price the
    // quantity is 1, which avoids dividing by zero.
    case 2:
        l.amount = scaleDigits(first, params.amountDecimals);
        l.rate = 1;
        l.qty = l.price <= 0 ? 1 : round3(l.amount / l.price);
        break;
    // Both types carry weight and amount, in opposite order. The price is derived, while the
    // amount stays as read: 10.00 for 3 gives price 3.333, yet the line is charged 10.00 and not
    // 9.999. With weight 0 the amount itself serves as the price.
    case 3:
    case 5:
        l.qty = scaleDigits(params.scaleType == 3 ? first : second, params.weightDecimals);
        l.amount = scaleDigits(params.scaleType == 3 ? second : first, params.amountDecimals);
        l.rate = 1;
        l.price = l.qty > 0 ? round3(l.amount / l.qty) : l.amount;
        break;
    // Weight and unit price, again in either order. The labelled price replaces that of the goods,
    // but the discount factor still applies.
    case 4:
    case 6:
        l.qty = scaleDigits(params.scaleType == 4 ? first : second, params.weightDecimals);
        l.price = scaleDigits(params.scaleType == 4 ? second : first, params.priceDecimals);
        l.amount = l.qty * l.price * l.rate;
        break;
    default:
        break;
    }
    return l;
}

// The text in t_zp is appended to the goods name, so a gift shows its mark in the grid. Both joins
// are inner ones: a line appears only if its goods has a stock row in the sale's warehouse.
QString cartSql()
{
    return QStringLiteral("select a.*, b.g_name || coalesce(a.t_zp, '') as g_name, b.gg_name, b.dw_name, "
                          "b.color_name, b.g_jj, b.g_sj, b.g_sccs, c.kc_sl from jxc_lsxssp a "
                          "join jxc_goods b on b.g_sn = a.g_sn join jxc_kcsp c on c.g_sn = a.g_sn "
                          "where a.gl_djh = ? and c.ck_sn = ? and a.a_name = ? and coalesce(a.a_mark, ?) = ? "
                          "order by a.id");
}

Params cartParams(const Sale &sale)
{
    return {sale.saleNo, sale.warehouseSn, CurAdminName, SessionMark(), SessionMark()};
}

Rows cart(Database &db, const Sale &sale) { return db.query(cartSql(), cartParams(sale)); }

// Builds the statement without running it. The parameters must follow the order of the
// placeholders: warehouse, stock flag, those of the narrowing, then the text four times.
Statement goodsSearch(Database &db, const QString &warehouseSn, const QString &text)
{
    const QString t = text.toUpper();
    Statement st;
    // A goods once for each of its stocks in the warehouse, two stock rows of the same stock
    // being one: the first of them is kept, without sorting out every row found.
    st.sql = QStringLiteral("select g.g_sn, g.g_name, g.dw_name, g.gg_name, g.color_name, g.g_sccs, g.g_sj, k.kc_sl "
                            "from jxc_goods g join jxc_kcsp k on k.g_sn = g.g_sn "
                            "where k.ck_sn = ? and not exists (select 1 from jxc_kcsp e where e.g_sn = g.g_sn "
                            "and e.ck_sn = k.ck_sn and e.id < k.id and (e.kc_sl = k.kc_sl or (e.kc_sl is null "
                            "and k.kc_sl is null))) and g.g_sn <> '00000000' and coalesce(g.g_jy, 0) = 0 "
                            "and (? = 1 or k.kc_sl > 0) ");
    // With the flag at 1 the test "? = 1" holds for every row, so goods without stock are offered
    // too.
    st.params = {warehouseSn, IsTrue(AllowNegativeStock) ? 1 : 0};
    // The indexes narrow the goods, the test below decides.
    if (const auto n = GoodsSearchIndex::narrowing(db, t, QStringLiteral("g")); !n.sql.isEmpty()) {
        st.sql += QStringLiteral("and ") + n.sql + QLatin1Char(' ');
        st.params << n.params;
    }
    st.sql += QStringLiteral("and (instr(upper(g.g_sn), ?) > 0 or instr(upper(coalesce(g.g_name, '')), ?) > 0 "
                             "or instr(upper(coalesce(g.g_jm, '')), ?) > 0 "
                             "or instr(upper(coalesce(g.g_sptm, '')), ?) > 0) order by g.g_sn");
    st.params << t << t << t << t;
    return st;
}

Rows searchGoods(Database &db, const QString &warehouseSn, const QString &text)
{
    const Statement st = goodsSearch(db, warehouseSn, text);
    return db.query(st.sql, st.params);
}

// Keeps the number while it is still usable, otherwise writes a new one into the caller's sale.
// addGoods and addScaleGoods call it inside their transaction, before inserting, so that number
// and line are settled together.
void ensureSaleNumber(Database &db, Sale &sale)
{
    // One read: on a server in the round trip that takes the write lock.
    if (!BillNoTakenOrSaved(db, QStringLiteral("jxc_lsxssp"), QStringLiteral("gl_djh"), sale.saleNo,
                            QStringLiteral("jxc_lsxsd")))
        return;
    // After the highest of every cashier's lines and of the saved sales, so a number another
    // cashier keys under is never drawn again.
    sale.saleNo =
        std::max(GetNextBillNo(db, QStringLiteral("jxc_lsxssp"), QStringLiteral("gl_djh"), QStringLiteral("XS")),
                 GetNextBillNo(db, QStringLiteral("jxc_lsxsd"), QStringLiteral("gl_djh"), QStringLiteral("XS")));
}

// Returns the id of the line that was added or raised. Reading and pricing happen before the
// transaction opens, so an unknown code is refused without drawing a number or writing anything.
qint64 addGoods(Database &db, Sale &sale, const QString &goodsSn)
{
    // The goods with its cost and item discount, in one read.
    const CostColumns costs = CostPriceAtColumns(sale.warehouseSn, todayText());
    // The placeholders stand in the order cost columns, item discount, goods code, and the
    // parameters have to be gathered in that order.
    Params params = costs.params;
    const QString &item = itemDiscountColumn(sale, params);
    params << goodsSn;
    const auto g = db.one(QStringLiteral("select g.g_sj, g.g_lsj, ") + kPricingColumns + costs.sql + item
                              + QStringLiteral(" from jxc_goods g where g.g_sn = ? order by g.id limit 1"),
                          params);
    if (!g)
        throw PostingRefused(QStringLiteral("仓库里没有所查询的商品信息，请重新输入！"));
    double price = g->num(QStringLiteral("g_sj"));
    // The last sale price replaces the list price before pickPrice runs, so discounts are taken
    // from it.
    if (SalePriceSource == QLatin1String("1"))
        price = GetLastSalePrice(db, goodsSn).toDouble();
    const double retail = g->num(QStringLiteral("g_lsj"));
    const double cost = CostPriceAtOf(*g);
    const LinePrice lp = pickPrice(pricingOf(sale, *g, price));

    Transaction tx(db);
    ensureSaleNumber(db, sale);
    // When scans accumulate, goods already in the cart raise the oldest of their lines by one
    // instead of adding a line.
    if (IsTrue(ScanAccumulate)) {
        if (const auto line = db.one(QStringLiteral("select id from jxc_lsxssp where ") + kOwnLines
                                         + QStringLiteral(" and g_sn = ? order by id limit 1"),
                                     ownLines(sale.saleNo) + Params{goodsSn})) {
            const qint64 id = line->integer(QStringLiteral("id"));
            // The line keeps its own price and factor, not those just worked out. The right-hand
            // sides all read the old quantity, so each of them adds 1: two pieces at 10 with
            // factor 0.9 become three for 27.
            db.exec(QStringLiteral("update jxc_lsxssp set ls_je = ls_dj * ls_dzl * (ls_sl + 1), "
                                   "ls_zje = ls_dj * ls_dzl * (ls_sl + 1), ls_zhje = ls_dj * ls_dzl * (ls_sl + 1), "
                                   "ls_zcb = ls_cbj * (ls_sl + 1), ls_sl = ls_sl + 1, ls_cksl = ls_sl + 1 "
                                   "where id = ?"),
                    {id});
            tx.commit();
            return id;
        }
    }
    const Ahead line = appendLine(db, sale, goodsSn, lp.price, lp.rate, 1, lp.price * lp.rate, retail, cost);
    tx.commit();
    // Read after the commit, since the insert may travel to the server together with it.
    return line.rows().at(0).integer(QStringLiteral("id"));
}

// Returns false when no goods with that code has stock above 0 in the warehouse. Each label makes
// a line of its own even when scans accumulate, as two weighings seldom agree in quantity or
// amount.
bool addScaleGoods(Database &db, Sale &sale, const QString &code, const PosParams &params)
{
    Params bound;
    const QString &item = itemDiscountColumn(sale, bound);
    bound << scaleGoodsKey(code) << sale.warehouseSn;
    const auto g = db.one(QStringLiteral("select g.*, k.kc_cbj") + item
                              + QStringLiteral(" from jxc_goods g join jxc_kcsp k on k.g_sn = g.g_sn where g.g_sptm = ? "
                                               "and k.ck_sn = ? and k.kc_sl > 0 order by g.g_sn limit 1"),
                          bound);
    if (!g)
        return false;
    const QString goodsSn = g->text(QStringLiteral("g_sn"));
    // The goods' own price and factor go in first; readScaleBarcode then keeps or replaces them
    // according to the scale type.
    const LinePrice lp = scalePrice(pricingOf(sale, *g, g->num(QStringLiteral("g_sj"))));
    const ScaleLine l = readScaleBarcode(code, params, lp);
    Transaction tx(db);
    ensureSaleNumber(db, sale);
    appendLine(db, sale, goodsSn, l.price, l.rate, l.qty, l.amount, g->num(QStringLiteral("g_lsj")),
               g->num(QStringLiteral("kc_cbj")));
    tx.commit();
    return true;
}

// The stored amounts are adjusted first and the cart is read afterwards, so the totals are summed
// from the values the lines now hold.
Totals refreshTotals(Database &db, const Sale &sale)
{
    if (IsTrue(TotalDecimalsOn)) {
        bool ok = false;
        // A setting that is not a whole number counts as 2.
        const int n = TotalDecimals.toInt(&ok);
        Transaction tx(db);
        for (const Row &r :
             db.query(QStringLiteral("select id, ls_zje, ls_je, ls_zcb from jxc_lsxssp where ") + kOwnLines,
                      ownLines(sale.saleNo)))
            db.exec(QStringLiteral("update jxc_lsxssp set ls_zje = ?, ls_je = ?, ls_zcb = ? where id = ?"),
                    {R(r.num(QStringLiteral("ls_zje")), ok ? n : 2), R(r.num(QStringLiteral("ls_je")), ok ? n : 2),
                     R(r.num(QStringLiteral("ls_zcb")), ok ? n : 2), r.integer(QStringLiteral("id"))});
        tx.commit();
    }
    Totals t;
    double qty = 0, amount = 0;
    for (const Row &r : cart(db, sale)) {
        ++t.rows;
        if (r.text(QStringLiteral("g_sn")) == kNoGoods)
            continue;
        qty += r.num(QStringLiteral("ls_sl"));
        amount += r.num(QStringLiteral("ls_zje"));
    }
    t.qty = valueText(QVariant(R(qty, 8)));
    t.amount = valueText(QVariant(R(amount, 2)));
    return t;
}

// Rewrites the cart in two passes, a general factor for its lines and then the goods with rules of
// their own, so the order of the passes matters. Both happen in one transaction, so the cart is
// never left priced half one way and half the other.
void repriceForMember(Database &db, const Sale &sale)
{
    Transaction tx(db);
    const Params own = ownLines(sale.saleNo);
    if (MemberDayActive == QLatin1String("1") && sale.realMember()) {
        const double r = usableRate(MemberDayDiscount.toDouble());
        db.exec(QStringLiteral("update jxc_lsxssp set ls_dzl = ?, ls_dhdj = ls_dj * ?, ls_zje = ls_sl * ls_dj * ?, "
                               "ls_je = ls_sl * ls_dj * ?, ls_zhje = ls_sl * ls_dj * ? where ")
                    + kOwnLines,
                Params{r, r, r, r, r} + own);
        // Overrides the general factor for goods flagged for the member day. Two pieces at 10 with
        // a day factor of 0.9 are first set to 18; a goods factor of 0.8 then makes them 16.
        for (const Row &g : db.query(QStringLiteral("select distinct g.g_sn, g.g_dzll from jxc_goods g where "
                                                    "coalesce(g.g_hyrdz, 0) <> 0 and g.g_sn in (select g_sn from "
                                                    "jxc_lsxssp where ")
                                         + kOwnLines + QStringLiteral(")"),
                                     own)) {
            const double f = usableRate(g.num(QStringLiteral("g_dzll")));
            db.exec(QStringLiteral("update jxc_lsxssp set ls_dzl = ?, ls_dhdj = ls_dj * ?, ls_zje = ls_sl * ls_dj * ?, "
                                   "ls_je = ls_sl * ls_dj * ?, ls_zhje = ls_sl * ls_dj * ? where g_sn = ? and ")
                        + kOwnLines,
                    Params{f, f, f, f, f, g.text(QStringLiteral("g_sn"))} + own);
        }
        tx.commit();
        // The unit price in ls_dj is not touched on a member day, only the factor and the amounts.
        return;
    }
    const double level = levelRateOf(sale.levelRate);
    db.exec(QStringLiteral("update jxc_lsxssp set ls_dzl = ?, ls_zje = ls_sl * ls_dj * ?, ls_je = ls_sl * ls_dj * ?, "
                           "ls_zhje = ls_sl * ls_dj * ?, ls_dhdj = ls_dj * ? where coalesce(t_zp, '') = '' and ")
                + kOwnLines,
            Params{level, level, level, level, level} + own);
    for (const Row &g : db.query(QStringLiteral("select distinct g.* from jxc_goods g where g.g_sn in (select g_sn "
                                                "from jxc_lsxssp where ")
                                     + kOwnLines + QStringLiteral(")"),
                                 own)) {
        const QString goodsSn = g.text(QStringLiteral("g_sn"));
        double price = g.num(QStringLiteral("g_sj"));
        double rate = level;
        const bool promotion = GoodsOnPromotion(g);
        std::optional<double> item;
        // The item discount is looked up only for goods that carry this flag; the others keep the
        // level's factor.
        if (g.yes(QStringLiteral("g_dxdz")))
            item = itemDiscount(db, goodsSn, sale.levelSn, true);
        if (item)
            rate = *item;
        // The member price is tested last and so wins when both are set: special price 8 and
        // member price 7 give a member 7. As in pickPrice, an item discount rules both out.
        if (promotion && !item) {
            if (!sale.memberSn.isEmpty() && g.num(QStringLiteral("g_tj")) != 0) {
                price = g.num(QStringLiteral("g_tj"));
                rate = 1;
            }
            if (sale.realMember() && g.num(QStringLiteral("g_hyj")) != 0) {
                price = g.num(QStringLiteral("g_hyj"));
                rate = 1;
            }
        }
        // Gifts are left out here, otherwise a line given away would get its price back when the
        // member changes.
        db.exec(QStringLiteral("update jxc_lsxssp set ls_dj = ?, ls_taxdj = ?, ls_dzl = ?, ls_dhdj = ?, "
                               "ls_zje = ls_sl * ?, ls_je = ls_sl * ?, ls_zhje = ls_sl * ? "
                               "where g_sn = ? and coalesce(t_zp, '') = '' and ")
                    + kOwnLines,
                Params{price, price, rate, price * rate, price * rate, price * rate, price * rate, goodsSn} + own);
    }
    tx.commit();
}

double unitPriceFor(double rate, double listPrice) { return R(rate * listPrice + 0.000000001, 2); }

// Returns the refusal text, empty when stored. The checks run before the transaction, so a refused
// edit changes nothing. The edit is taken by value because the list price may be adjusted below.
QString applyLineEdit(Database &db, const Sale &sale, qint64 rowId, LineEdit e)
{
    for (double x : {e.qty, e.listPrice, e.rate, e.unitPrice})
        if (!FitsNumericColumn(x))
            return QStringLiteral("输入的数值无效，请重新输入！");
    if (e.unitPrice < 0)
        return QStringLiteral("单价不能为负数，请重新输入！");
    if (e.qty <= 0)
        return QStringLiteral("数量必须大于0，请重新输入！");
    // An empty setting means no lower limit. With a limit of 0.8, a factor of 0.75 is refused and
    // 0.8 itself passes.
    const QString lowest = MinSaleDiscount.isEmpty() ? QStringLiteral("0") : MinSaleDiscount;
    if (e.rate < lowest.toDouble())
        return QStringLiteral("商品的最低折扣为：“") + lowest + QStringLiteral("”，\r\n\r\n打折率不能低于最低折扣！");
    // When no list price was given, the entered unit price takes its place.
    if (e.listPrice == 0)
        e.listPrice = e.unitPrice;
    if (e.rate == 0)
        e.listPrice = e.unitPrice;
    Transaction tx(db);
    // Worked out from the entered unit price and not from list price times factor, so that what
    // was typed is what is charged: 3 at 9.99 make 29.97.
    const double amount = e.unitPrice * e.qty;
    db.exec(QStringLiteral("update jxc_lsxssp set ls_dhdj = ?, ls_sl = ?, ls_cksl = ?, ls_dj = ?, ls_dzl = ?, "
                           "ls_zje = ?, ls_taxdj = ?, ls_je = ?, ls_zcb = ls_cbj * ?, ls_zhje = ? where id = ?"),
            {e.unitPrice, e.qty, e.qty, e.listPrice, e.rate, amount, e.listPrice, amount, e.qty, amount, rowId});
    // The other lines take the factor on their own list price: two pieces at 20 with factor 0.9
    // become 36. The edited line is left out so that its entered unit price stands. A permanent
    // price is stored only when the edit is for the single line.
    if (e.wholeCart) {
        db.exec(QStringLiteral("update jxc_lsxssp set ls_dhdj = ls_dj * ?, ls_je = ls_dj * ls_sl * ?, "
                               "ls_zje = ls_taxdj * ls_sl * ?, ls_zhje = ls_taxdj * ls_sl * ?, ls_dzl = ? "
                               "where id <> ? and ")
                    + kOwnLines,
                Params{e.rate, e.rate, e.rate, e.rate, e.rate, rowId} + ownLines(sale.saleNo));
    } else if (e.permanentPrice) {
        // Stores the unit price after discount as the goods' sale price, so later scans start from
        // it. The goods are found through the line's id.
        db.exec(QStringLiteral("update jxc_goods set g_sj = ? where g_sn = (select g_sn from jxc_lsxssp where id = ?)"),
                {e.unitPrice, rowId});
    }
    tx.commit();
    return {};
}

void deleteLine(Database &db, qint64 rowId) { db.exec(QStringLiteral("delete from jxc_lsxssp where id = ?"), {rowId}); }

// The session mark in the condition spares lines the same operator has open elsewhere under this
// number.
void deleteCart(Database &db, const Sale &sale)
{
    db.exec(QStringLiteral("delete from jxc_lsxssp where ") + kOwnLines, ownLines(sale.saleNo));
}

// Quantity and cost stay, so the gift still counts as goods given out at cost. The mark in t_zp is
// what later steps go by: repricing outside the member day and the below-cost question skip marked
// lines.
void makeGift(Database &db, qint64 rowId)
{
    db.exec(QStringLiteral("update jxc_lsxssp set t_zp = '(赠品)', ls_dj = 0, ls_taxdj = 0, ls_zje = 0, ls_zhje = 0, "
                           "ls_je = 0, ls_dhdj = 0 where id = ?"),
            {rowId});
}

// Copies the cart to the point-of-sale tables and then empties it, in one transaction, so the
// lines are neither lost nor present in both places. No posting is done. The date is stored
// without a time, which shiftStart takes into account.
void holdSale(Database &db, const Sale &sale, const QString &handlerSn, double total, const QDate &today)
{
    Transaction tx(db);
    db.exec(QStringLiteral("insert into jxc_posxssp (gl_djh, g_sn, pos_dj, pos_sl, pos_zje, pos_dzl, pos_zhje, "
                           "a_name, pos_cbj, pos_zcb, pos_lsj, t_zp) select gl_djh, g_sn, ls_dj, ls_sl, ls_zje, "
                           "ls_dzl, ls_zhje, a_name, ls_cbj, ls_zcb, ls_lsj, t_zp from jxc_lsxssp where ")
                + kOwnLines + QStringLiteral(" order by id"),
            ownLines(sale.saleNo));
    db.insert(QStringLiteral("jxc_posxsd"), {{QStringLiteral("gl_djh"), sale.saleNo},
                                             {QStringLiteral("hy_sn"), sale.memberSn},
                                             {QStringLiteral("pos_xsrq"), todayText(today)},
                                             {QStringLiteral("pos_yfje"), R(total, 8)},
                                             {QStringLiteral("pos_sfje"), 0},
                                             {QStringLiteral("pos_note"), QStringLiteral("gd")},
                                             {QStringLiteral("a_name"), CurAdminName},
                                             {QStringLiteral("u_sn"), handlerSn},
                                             {QStringLiteral("ck_sn"), sale.warehouseSn}});
    deleteCart(db, sale);
    tx.commit();
}

// Only the values "0" and "False" switch this off; with anything else, an empty setting included,
// held sales from before today are deleted. Those of today stay.
void PurgeOldHeldSales(Database &db, const QDate &today)
{
    if (PosHeldTodayOnly == QLatin1String("0") || PosHeldTodayOnly == QLatin1String("False"))
        return;
    const QString day = todayText(today);
    Transaction tx(db);
    // The lines go first because they are found through their headers; with the headers gone,
    // nothing would lead to them.
    db.exec(QStringLiteral("delete from jxc_posxssp where gl_djh in (select gl_djh from jxc_posxsd where "
                           "pos_note = 'gd' and pos_xsrq < ?)"),
            {day});
    db.exec(QStringLiteral("delete from jxc_posxsd where pos_note = 'gd' and pos_xsrq < ?"), {day});
    tx.commit();
}

// A promotion is cleared only if it is marked, limited in time and has an end date. The end date
// is cut to its ten characters and compared with "<", so the last day itself still counts.
void ClearExpiredPromotions(Database &db, const QDate &today)
{
    db.exec(QStringLiteral("update jxc_goods set g_tjsp = 0, g_tjqx = 0, g_ks = null, g_js = null "
                           "where coalesce(g_tjsp, 0) <> 0 and coalesce(g_tjqx, 0) <> 0 and coalesce(g_js, '') <> '' "
                           "and substr(g_js, 1, 10) < ?"),
            {todayText(today)});
}

// The shift starts at the operator's first record today after the last one of anybody else. With
// records 11 by A, 12 by B, 13 and 14 by A, the shift of A starts at the time of 13, and B, with
// nothing after 14, gets the current time.
QString shiftStart(Database &db, const QString &operatorName, const QDateTime &now)
{
    // Today's records, with a time or without: from the day on, before the next. The highest id
    // is taken of a number computed from it, so that the server reads today's records by the date
    // index: for the column's own maximum the plan it keeps for any day would walk the ids down
    // from the newest, through every record before the day's first.
    const QString day = todayText(now.date());
    const QString nextDay = todayText(now.date().addDays(1));
    // Null when nobody else has a record today; the operator's first record of the day is then
    // taken. A record without a name counts as somebody else's.
    const QVariant lastOther =
        db.scalar(QStringLiteral("select max(id + 0) from jxc_posxsd where pos_xsrq >= ? and pos_xsrq < ? and "
                                 "coalesce(a_name, '') <> ?"),
                  {day, nextDay, operatorName});
    const QString taken =
        lastOther.isNull()
            ? db.text(QStringLiteral("select pos_xsrq from jxc_posxsd where pos_xsrq >= ? and pos_xsrq < ? and "
                                     "a_name = ? order by id limit 1"),
                      {day, nextDay, operatorName})
            : db.text(QStringLiteral("select pos_xsrq from jxc_posxsd where pos_xsrq >= ? and pos_xsrq < ? and "
                                     "a_name = ? and id > ? order by id limit 1"),
                      {day, nextDay, operatorName, lastOther});
    // Ten characters or fewer are either no record at all or a date without a time, as holdSale
    // writes it, and neither tells when the shift began.
    return taken.size() > 10 ? taken : now.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// Cuts the text and does not round: "12.349" gives "12.34" with 2 decimals and "12" with 0.
// Decimals missing from the text are not filled in, so "12.3" stays "12.3".
QString amountDue(const QString &totalText, const QString &payDecimals)
{
    const QString total = totalText.trimmed().isEmpty() ? QStringLiteral("0") : totalText.trimmed();
    const int point = total.indexOf(QLatin1Char('.'));
    if (point < 0)
        return total;
    // A blank setting means 2 decimals; one that is not a number converts to 0 and drops the
    // fraction.
    const int n = payDecimals.trimmed().isEmpty() ? 2 : payDecimals.toInt();
    if (n <= 0)
        return total.left(point);
    return total.left(point + 1 + n);
}

// Names the first line whose unit cost exceeds its discounted price, or returns an empty text.
// Cost 8 against 10 with factor 0.7 asks, since 7 is less; equal values do not. Gifts are left
// out, as their price of 0 would raise the question for any cost above zero.
QString belowCostQuestion(Database &db, const Sale &sale)
{
    const auto r = db.one(QStringLiteral("select l.g_sn, g.g_name from jxc_lsxssp l left join jxc_goods g on "
                                         "g.g_sn = l.g_sn where l.gl_djh = ? and l.a_name = ? and "
                                         "coalesce(l.a_mark, ?) = ? and coalesce(l.t_zp, '') = '' and "
                                         "l.ls_cbj > l.ls_dj * l.ls_dzl order by l.id limit 1"),
                          ownLines(sale.saleNo));
    if (!r)
        return {};
    return QStringLiteral("至少有一种商品： ") + r->text(QStringLiteral("g_sn")) + QStringLiteral(",")
           + r->text(QStringLiteral("g_name")) + QStringLiteral(" 销售价格低于其成本价格，是否继续销售？");
}

// Claims the lines, writes the header, posts and commits, in that order; the message to the member
// comes after. An exception before the commit leaves the cart as it was, so the cashier can
// correct the payment and try again.
SaveResult saveSale(Database &db, const Sale &sale, const Payment &pay)
{
    const Tenders::Split &s = pay.split;
    for (double x : {pay.due, s.cash, s.storedValue, s.bankCard, s.voucher, s.wechat, s.alipay, s.roundOff, pay.change})
        if (!FitsNumericColumn(x))
            throw PostingRefused(QStringLiteral("付款金额不是有效的数字！"));
    SaveResult result;
    {
        // The inner block ends the transaction before the message is composed and sent, so no lock
        // is held during the sending.
        Transaction tx(db);
        // The lines become the saved sale's: no place's unsaved lines any more, unless a sale of
        // that number is saved already. They take the posting's marks of a line too. The header
        // and the posting's read of the lines follow at once, in the same round trip; none taken
        // is told apart below, and the transaction's end then takes the header back.
        const Ahead saved = db.execAhead(
            QStringLiteral("update jxc_lsxssp set ls_cksl = ls_sl, ls_zcb = ls_cbj * ls_sl, ls_je = ls_zje, "
                           "ls_taxdj = ls_dj, ls_cbj2 = ls_cbj, a_mark = ?, id2 = id, ls_qxsl = 0 where ")
                + kOwnLines + QStringLiteral(" and not exists (select 1 from jxc_lsxsd where gl_djh = ?)"),
            Params{SavedLinesMark} + ownLines(sale.saleNo) + Params{sale.saleNo});
        const CounterSaleHeader header{.billNo = sale.saleNo,
                                       .memberSn = sale.memberSn,
                                       .warehouseSn = sale.warehouseSn,
                                       .handlerSn = pay.handlerSn,
                                       .note = pay.note,
                                       .origin = QStringLiteral("pos"),
                                       .due = pay.due,
                                       .paid = pay.due - s.roundOff,
                                       // The posting sets the profit from the lines' own costs.
                                       .profit = 0,
                                       .deliveredMark = 1,
                                       .split = s,
                                       .change = pay.change};
        // The handler counts the sale once for its saving and once for its posting; the
        // posting takes the header as written unless spreading a round-off rewrites it.
        WrittenSale written;
        if (pay.handlerSn.isEmpty())
            IncUserSaleCount(db, pay.handlerSn);
        else
            written.handlerCountedAlso = 1;
        // A sale whose round-off is spread has its lines and header rewritten before the posting
        // reads them.
        if (s.roundOff == 0) {
            written.header = WriteCounterSaleHeader(db, header, SaleHeaderReturning);
            written.lines = SaleLinesAhead(db, sale.saleNo, sale.warehouseSn);
        }
        // The first look at the update's result, taken only now so that the statements above could
        // be sent with it. Zero means either that the cart is empty or that the number is already
        // saved.
        if (saved.changed() == 0) {
            // Another sale of the number, beside the header just written.
            Params other{sale.saleNo};
            QString notOurs;
            if (written.header) {
                notOurs = QStringLiteral(" and id <> ?");
                // Leaves out the header this call has just written. Otherwise it would find
                // itself, and an empty cart would be reported as a duplicate number.
                other << written.header->rows().at(0).value(QStringLiteral("id"));
            }
            if (db.one(QStringLiteral("select id from jxc_lsxsd where gl_djh = ?") + notOurs, other))
                throw PostingRefused(QStringLiteral("单据号") + sale.saleNo
                                     + QStringLiteral("已经存在，不能重复保存！"));
            throw PostingRefused(QStringLiteral("单据中没有商品，不能保存！"));
        }
        // With 100 due and 3 rounded off, the header is written with 97 paid, and the lines are
        // then brought from 100 to 97. This has to happen before PostSale, which reads the lines.
        if (s.roundOff != 0) {
            WriteCounterSaleHeader(db, header);
            SpreadSaleDiscount(db, sale.saleNo, pay.due - s.roundOff, pay.due);
        }
        // ModeFlag is shared state through which the posting hands back the points. It is reset
        // first so that no value from an earlier sale remains, and has to be read before anything
        // else sets it.
        ModeFlag = QStringLiteral("0");
        PostSale(db, sale.saleNo, QStringLiteral("99"), written);
        result.points = ModeFlag;
        if (IsTrue(GoodsIssueOn))
            db.queue(QStringLiteral("update jxc_lsxssp set ls_cksl = ls_sl where gl_djh = ?"), {sale.saleNo});
        tx.commit();
    }
    result.billNo = sale.saleNo;
    // The sale is committed; the member's message follows it, recorded only when the gateway took it.
    // A walk-in sale, or a till without automatic messages, reads no member for it.
    if (!SmsComposer::automaticSmsMayBeDue(sale.memberSn))
        return result;
    // The amount in the message is what was really paid, the due less the round-off.
    const SmsComposer::MemberSms sms =
        SmsComposer::spendSms(db, sale.memberSn, valueText(QVariant(R(pay.due - s.roundOff, 2))), result.points);
    if (sms.due)
        result.smsText = sms.text;
    SendAutomaticSms(db, sms);
    return result;
}

} // namespace pos
