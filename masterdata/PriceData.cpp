// Price management's data functions.
#include "masterdata/PriceData.h"

#include "common/Ledger.h"
#include "common/SystemParams.h"
#include "database/LikePattern.h"
#include "database/Rounding.h"

#include <limits>

namespace prices {

namespace {

// Reads and writes the prices of goods: an adjustment goes from storedPrices through the caller's
// edit and adjustmentRefusal to saveAdjustment, which updates the goods and logs the difference.
// Item discounts per customer class are kept in a separate table and feed the two fill functions.
// Both of those clear the operator's rows, read the goods, take the class rows from baseRows,
// apply their own price rule and write the result in one transaction. The empty class code stands
// for ordinary customers throughout. The refusal functions only return a text, so callers must ask
// them before saving.
const QString Quote = QStringLiteral("\"");
// The longest change description the log column holds.
constexpr int DescriptionLength = 255;
// The longest item-discount text of a class row (sp_dxdz).
constexpr int DiscountTextLength = 8;

QString quoted(const QString &word) { return Quote + word + Quote; }
QString number(double x) { return valueText(QVariant(x)); }
// «what»由«old»调为«new»;
QString changed(const QString &what, double old, double now)
{
    return quoted(what) + QStringLiteral("由") + quoted(number(old)) + QStringLiteral("调为") + quoted(number(now))
           + QLatin1Char(';');
}
// Both values are rounded to the column's scale first, so two numbers that would be stored alike
// do not count as a change.
bool differs(double a, double b) { return R(a, ColumnScale) != R(b, ColumnScale); }

// A discount rate as the sale pricing reads it: not set or not above 0 means none.
double usableRate(const Row &goods)
{
    // The result can always be multiplied into a price: a rate of 0.9 stays 0.9, while null, 0 or
    // a negative rate gives 1.
    const double rate = goods.num(QStringLiteral("g_dzll"));
    return goods.isNull(QStringLiteral("g_dzll")) || rate <= 0 ? 1.0 : rate;
}

// One customer class's line while it is being worked out. Rate and price stay unrounded here;
// writeClassRows rounds them when storing.
struct ClassRow {
    CustomerClass cls;
    // Empty means that no item discount is set and the class rate applies; a value replaces the
    // class rate.
    std::optional<double> item;
    double finalRate = 1;
    double finalPrice = 0;
    // Kept as the text that is stored in sp_tjsp; writeClassRows also compares it to choose sp_zk.
    QString special = QStringLiteral("否");
    // Stays 0 in fillItemDiscountRows; fillPriceDetail sets it on every row, even when the goods
    // is not a special one.
    double specialPrice = 0;
};

// Inserts the rows in the order of the vector, which classRowsStatement reads back by id. The
// name, sale price and own rate come from the goods and repeat on each row.
void writeClassRows(Database &db, const QString &operatorName, const QVector<ClassRow> &rows, const Row &goods)
{
    // A special row shows a class discount of 1 because its price is not discounted further.
    // sp_dzll is the goods' rate as stored, so it can show 0 where usableRate worked with 1.
    for (const ClassRow &r : rows)
        db.insert(QStringLiteral("jxc_sptjtmp"),
                  {{QStringLiteral("hl_sn"), r.cls.sn},
                   {QStringLiteral("hl_name"), r.cls.name},
                   {QStringLiteral("g_name"), goods.text(QStringLiteral("g_name"))},
                   {QStringLiteral("sp_sj"), goods.num(QStringLiteral("g_sj"))},
                   {QStringLiteral("sp_dzll"), goods.num(QStringLiteral("g_dzll"))},
                   {QStringLiteral("sp_zk"), r.special == QStringLiteral("是") ? 1.0 : r.cls.rate},
                   {QStringLiteral("sp_dxdz"), r.item ? discountText(*r.item) : QStringLiteral("无")},
                   {QStringLiteral("sp_zzzk"), R(r.finalRate, ColumnScale)},
                   {QStringLiteral("sp_tjsp"), r.special},
                   {QStringLiteral("sp_tj"), r.specialPrice},
                   {QStringLiteral("sp_zzdj"), R(r.finalPrice, AmountDecimals)},
                   {QStringLiteral("a_name"), operatorName}});
}

// The class rows of the goods before the table's own rule: class discount, item discount.
QVector<ClassRow> baseRows(Database &db, const QString &goodsSn)
{
    QVector<ClassRow> out;
    for (const CustomerClass &c : customerClasses(db)) {
        ClassRow r;
        r.cls = c;
        r.item = itemDiscount(db, goodsSn, c.sn);
        // The item discount replaces the class rate and is not multiplied with it: a class rate of
        // 0.9 and an item discount of 0.8 give 0.8, not 0.72.
        r.finalRate = r.item ? *r.item : c.rate;
        out << r;
    }
    return out;
}

// If several rows share the code, the one with the lowest id decides, as in storedPrices.
std::optional<Row> goodsRow(Database &db, const QString &goodsSn)
{
    return db.one(QStringLiteral("select g_name, g_sj, g_dzll, g_tjsp, g_tj, g_hyj from jxc_goods where g_sn = ? "
                                 "order by id limit 1"),
                  {goodsSn});
}

// Rows are kept apart by operator name alone, so one operator's refill leaves the others' tables
// as they are.
void clearRows(Database &db, const QString &operatorName)
{
    db.exec(QStringLiteral("delete from jxc_sptjtmp where a_name = ?"), {operatorName});
}

} // namespace

double typedValue(const QString &text)
{
    const QString t = text.trimmed();
    // An empty box counts as 0: adjustmentRefusal then turns down an empty discount rate, but an
    // empty sale price does not fail its above-0 tests.
    if (t.isEmpty())
        return 0;
    bool ok = false;
    const double v = t.toDouble(&ok);
    // NaN carries the failed parse to the refusal functions, whose column check turns it down;
    // returning 0 would make bad text look like an empty box.
    return ok ? v : std::numeric_limits<double>::quiet_NaN();
}

std::optional<PriceFields> storedPrices(Database &db, const QString &goodsSn)
{
    const auto g = db.one(QStringLiteral("select g_jj, g_sj, g_dzll, g_jy, g_hyrdz, g_tjsp, g_tj, g_hyj, g_tjqx, g_ks, "
                                         "g_js from jxc_goods where g_sn = ? order by id limit 1"),
                          {goodsSn});
    if (!g)
        return std::nullopt;
    PriceFields f;
    f.purchasePrice = g->num(QStringLiteral("g_jj"));
    f.salePrice = g->num(QStringLiteral("g_sj"));
    f.discountRate = g->num(QStringLiteral("g_dzll"));
    f.disabled = g->yes(QStringLiteral("g_jy"));
    f.memberDay = g->yes(QStringLiteral("g_hyrdz"));
    f.special = g->yes(QStringLiteral("g_tjsp"));
    f.specialPrice = g->num(QStringLiteral("g_tj"));
    f.memberPrice = g->num(QStringLiteral("g_hyj"));
    f.period = g->yes(QStringLiteral("g_tjqx"));
    f.start = g->text(QStringLiteral("g_ks"));
    f.end = g->text(QStringLiteral("g_js"));
    return f;
}

QString adjustmentRefusal(const PriceFields &now)
{
    // This check has to come first: every comparison with NaN is false, so the tests against 0
    // below would let it pass.
    for (double x : {now.purchasePrice, now.salePrice, now.discountRate, now.specialPrice, now.memberPrice})
        if (!FitsNumericColumn(x))
            return QStringLiteral("输入的数值不正确，请重新输入！");
    if (now.discountRate <= 0)
        return QStringLiteral("商品折扣必须大于0！");
    // One price above 0 is enough. With g_tj 0 and g_hyj 8.5 the goods passes, and fillPriceDetail
    // gives ordinary customers the discounted sale price instead.
    if (now.special && now.specialPrice <= 0 && now.memberPrice <= 0)
        return QStringLiteral("商品特价不能为0或负数！");
    return {};
}

// Appends one fragment per difference in a fixed order. The member-day flag is not compared, so
// changing it alone gives an empty text and no log row.
QString changeDescription(const PriceFields &old, const PriceFields &now, const QString &itemDiscount)
{
    QString out;
    if (!itemDiscount.isEmpty())
        out += QStringLiteral("商品单项打折，单项折扣调整为：") + itemDiscount;
    if (differs(old.purchasePrice, now.purchasePrice))
        out += changed(QStringLiteral("预设进价"), old.purchasePrice, now.purchasePrice);
    if (differs(old.salePrice, now.salePrice))
        out += changed(QStringLiteral("预设售价"), old.salePrice, now.salePrice);
    if (differs(old.discountRate, now.discountRate))
        out += changed(QStringLiteral("折扣率"), old.discountRate, now.discountRate);
    if (!old.disabled && now.disabled)
        out += QStringLiteral("由") + quoted(QStringLiteral("使用")) + QStringLiteral("调为")
               + quoted(QStringLiteral("停止使用")) + QLatin1Char(';');
    if (old.disabled && !now.disabled)
        out += QStringLiteral("由") + quoted(QStringLiteral("停止使用")) + QStringLiteral("调为")
               + quoted(QStringLiteral("使用")) + QLatin1Char(';');
    // Both special prices are reported together with the flag being turned on. saveAdjustment
    // stores them as 0 while the flag is off, so the old side is 0 for goods last saved that way.
    if (!old.special && now.special) {
        out += QStringLiteral("调为") + quoted(QStringLiteral("特价商品")) + QLatin1Char(';');
        if (differs(old.specialPrice, now.specialPrice))
            out += changed(QStringLiteral("商品特价"), old.specialPrice, now.specialPrice);
        if (differs(old.memberPrice, now.memberPrice))
            out += changed(QStringLiteral("会员价"), old.memberPrice, now.memberPrice);
    }
    if (old.special && !now.special)
        out += QStringLiteral("调为") + quoted(QStringLiteral("非特价商品")) + QLatin1Char(';');
    // The bounds are printed as they stand in the fields, and only when the period is switched on.
    if (!old.period && now.period)
        out += QStringLiteral("调为") + quoted(QStringLiteral("有特价期限")) + QStringLiteral(";期限从")
               + quoted(now.start) + QStringLiteral("至") + quoted(now.end) + QLatin1Char('.');
    if (old.period && !now.period)
        out += QStringLiteral("调为") + quoted(QStringLiteral("无特价期限")) + QLatin1Char(';');
    return out;
}

// Normalises a copy of the input, writes it, then describes the stored state against the copy, so
// the log tells what was really saved and not what was typed.
void saveAdjustment(Database &db, const QString &goodsSn, const PriceFields &now, const QString &itemDiscount,
                    const QString &operatorName, const QDate &today)
{
    Transaction tx(db);
    // The old fields must be read before the update below, or the description would compare the
    // new values with themselves.
    const auto old = storedPrices(db, goodsSn);
    // An unknown code ends here with neither a goods update nor a log row.
    if (!old)
        return;
    // A period belongs to a special goods: without the flag it is not kept.
    PriceFields f = now;
    f.period = f.special && f.period;
    // Rounding comes before both the update and the description, so the logged numbers are the
    // stored ones.
    for (double *x : {&f.purchasePrice, &f.salePrice, &f.discountRate, &f.specialPrice, &f.memberPrice})
        *x = R(*x, ColumnScale);
    // Special prices typed without the flag are dropped, which also keeps them out of later price
    // details.
    if (!f.special)
        f.specialPrice = f.memberPrice = 0;
    // Null bounds clear the dates of an earlier period instead of leaving them beside a period
    // flag of 0.
    const QVariant start = f.period ? QVariant(f.start) : QVariant();
    const QVariant end = f.period ? QVariant(f.end) : QVariant();
    // The preset purchase price goes into three columns at once. The update reaches every row with
    // this code, while the old values came from the one with the lowest id.
    db.exec(QStringLiteral("update jxc_goods set g_jj = ?, g_scjj = ?, g_pjjj = ?, g_sj = ?, g_dzll = ?, g_jy = ?, "
                           "g_hyrdz = ?, g_tjsp = ?, g_tj = ?, g_hyj = ?, g_tjqx = ?, g_ks = ?, g_js = ? "
                           "where g_sn = ?"),
            {f.purchasePrice, f.purchasePrice, f.purchasePrice, f.salePrice, f.discountRate, f.disabled ? 1 : 0,
             f.memberDay ? 1 : 0, f.special ? 1 : 0, f.specialPrice, f.memberPrice, f.period ? 1 : 0, start, end,
             goodsSn});
    const QString description = changeDescription(*old, f, itemDiscount);
    // The cut counts UTF-16 units, so each Chinese character used here counts as one of the 255.
    if (!description.isEmpty())
        db.insert(QStringLiteral("jxc_sptjb"), {{QStringLiteral("g_sn"), goodsSn},
                                                {QStringLiteral("tj_rq"), today.toString(QStringLiteral("yyyy-MM-dd"))},
                                                {QStringLiteral("tj_nr"), description.left(DescriptionLength)},
                                                {QStringLiteral("a_name"), operatorName}});
    tx.commit();
}

QVector<CustomerClass> customerClasses(Database &db)
{
    // Ordinary customers have no row in jxc_hyfl, so they are added by hand, first in the list and
    // with the empty code that itemDiscount looks up.
    QVector<CustomerClass> out{{QString(), QStringLiteral("普通顾客"), 1}};
    // Code and name are read by position, so the order of the selected columns matters; the rate
    // is read by name.
    for (const Row &r : db.query(QStringLiteral("select hl_sn, hl_name, hl_zk from jxc_hyfl order by id")))
        out << CustomerClass{r.text(0), r.text(1), r.num(QStringLiteral("hl_zk"))};
    return out;
}

std::optional<double> itemDiscount(Database &db, const QString &goodsSn, const QString &classSn)
{
    // The coalesce lets a row with a null class code count for ordinary customers, whose code is
    // the empty string.
    const QVariant v =
        db.scalar(QStringLiteral("select hl_dxzk from jxc_dxdz where g_sn = ? and coalesce(hl_sn, '') = ? "
                                 "order by id limit 1"),
                  {goodsSn, classSn});
    // Null means that none is set, so baseRows falls back to the class rate instead of taking a
    // discount of 0.
    if (v.isNull())
        return std::nullopt;
    return v.toDouble();
}

QString itemDiscountRefusal(double discount)
{
    // As in adjustmentRefusal, the column check precedes the comparison, which NaN would slip
    // through.
    if (!FitsNumericColumn(discount))
        return QStringLiteral("输入的数值不正确，请重新输入！");
    if (discount <= 0)
        return QStringLiteral("单项折扣必须大于0！");
    return {};
}

void setItemDiscount(Database &db, const QString &goodsSn, const QString &classSn, std::optional<double> discount)
{
    Transaction tx(db);
    // Deleting first removes every row of the pair, duplicates included, so at most the one
    // inserted below remains. Without a discount the delete is the whole job.
    db.exec(QStringLiteral("delete from jxc_dxdz where g_sn = ? and coalesce(hl_sn, '') = ?"), {goodsSn, classSn});
    if (discount)
        db.insert(QStringLiteral("jxc_dxdz"), {{QStringLiteral("g_sn"), goodsSn},
                                               {QStringLiteral("hl_sn"), classSn},
                                               {QStringLiteral("hl_dxzk"), R(*discount, ColumnScale)}});
    tx.commit();
}

// setItemDiscount does not touch this flag, so the caller has to make this call as well.
void markItemDiscounts(Database &db, const QString &goodsSn)
{
    db.exec(QStringLiteral("update jxc_goods set g_dxdz = 1 where g_sn = ?"), {goodsSn});
}

// Rounding before the cut matters: 0.1234567 becomes 0.123457, which fills the eight characters,
// while cutting alone would leave 0.123456.
QString discountText(double discount) { return number(R(discount, 6)).left(DiscountTextLength); }

void fillItemDiscountRows(Database &db, const QString &goodsSn, const QString &operatorName)
{
    Transaction tx(db);
    // Clearing comes before the lookup, so an unknown goods code leaves an empty table rather than
    // the previous goods' rows.
    clearRows(db, operatorName);
    const auto goods = goodsRow(db, goodsSn);
    if (goods) {
        QVector<ClassRow> rows = baseRows(db, goodsSn);
        // The goods' own discount rate plays no part here, unlike in fillPriceDetail: a sale price
        // of 100 with a final rate of 0.8 gives 80.
        for (ClassRow &r : rows)
            r.finalPrice = goods->num(QStringLiteral("g_sj")) * r.finalRate;
        writeClassRows(db, operatorName, rows, *goods);
    }
    tx.commit();
}

void fillPriceDetail(Database &db, const QString &goodsSn, const QString &operatorName)
{
    Transaction tx(db);
    clearRows(db, operatorName);
    // An empty code skips the query, and the transaction then commits only the clearing.
    const auto goods = goodsSn.isEmpty() ? std::nullopt : goodsRow(db, goodsSn);
    if (goods) {
        const double sale = goods->num(QStringLiteral("g_sj"));
        const bool special = goods->yes(QStringLiteral("g_tjsp"));
        QVector<ClassRow> rows = baseRows(db, goodsSn);
        for (ClassRow &r : rows) {
            // With a goods rate of 0.95, a class at 1 gets 0.95 while a class at 0.9 keeps 0.9;
            // the two are never multiplied. An item discount of exactly 1 gives way in the same
            // manner.
            if (r.finalRate == 1)
                r.finalRate = usableRate(*goods);
            r.finalPrice = sale * r.finalRate;
            r.specialPrice = goods->num(r.cls.sn.isEmpty() ? QStringLiteral("g_tj") : QStringLiteral("g_hyj"));
            // A special price of 0 leaves the discounted price in force. With sale price 100, g_tj
            // 80 and g_hyj 0, ordinary customers pay 80 and a level at 0.9 pays 90.
            if (special && r.specialPrice != 0) {
                r.special = QStringLiteral("是");
                // The special price is already final, so the rate is set back to 1 to match the
                // price shown beside it.
                r.finalRate = 1;
                r.finalPrice = r.specialPrice;
            }
        }
        writeClassRows(db, operatorName, rows, *goods);
    }
    tx.commit();
}

QPair<QString, Params> classRowsStatement(const QString &operatorName)
{
    return {QStringLiteral("select * from jxc_sptjtmp where a_name = ? order by id"), {operatorName}};
}

QString goodsListStatement()
{
    // The left join keeps goods whose category code has no match; their category name is null.
    return QStringLiteral("select a.id, a.g_sn, a.g_name, a.g_jm, b.gc_name, a.dw_name, a.gg_name, a.color_name, "
                          "a.color_jm, a.g_sptm, a.g_jj, a.g_sj, a.g_dzll, a.g_tjsp, a.g_tj, a.g_hyj, a.g_jy, a.gc_sn "
                          "from jxc_goods a left join jxc_goodsclass b on a.gc_sn = b.gc_sn "
                          "where a.g_jy = 0 and a.g_sn <> '00000000' order by a.id");
}

const QStringList &goodsSearchFields()
{
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid.
    static const QStringList fields{QStringLiteral("g_jm"),    QStringLiteral("g_name"), QStringLiteral("g_sn"),
                                    QStringLiteral("gg_name"), QStringLiteral("g_sptm"), QStringLiteral("color_jm")};
    return fields;
}

QPair<QString, Params> changeLogStatement(const QString &fromText, const QString &toText, const QString &key)
{
    // The same pattern is bound three times, once per compared column. Because of the left join, a
    // log row whose goods no longer exists can still be found by its code, but not by name.
    const QString pattern = LikeContains(key.trimmed());
    return {QStringLiteral("select a.id, a.tj_rq, a.g_sn, b.g_name, a.tj_nr, a.a_name from jxc_sptjb a "
                           "left join jxc_goods b on a.g_sn = b.g_sn where a.tj_rq >= ? and a.tj_rq <= ? and "
                           "(a.g_sn like ? escape '\\' or b.g_name like ? escape '\\' or b.g_jm like ? escape '\\') "
                           "order by a.id desc"),
            {fromText, toText, pattern, pattern, pattern}};
}

} // namespace prices
