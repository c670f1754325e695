// The sales slip import's two steps.
#include "sales/SlipImport.h"

#include "common/DocumentData.h"
#include "common/DocumentKind.h"
#include "common/Ledger.h"
#include "common/PriceProposal.h"
#include "common/SessionMark.h"
#include "common/TextUtil.h"
#include "database/Rounding.h"
#include "sales/SalesSlip.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace sales {

namespace {

// A cell as a number: nothing when it is no finite number that fits a numeric column.
std::optional<double> numberIn(const QString &text)
{
    bool ok = false;
    const double v = text.toDouble(&ok);
    if (!ok || !FitsNumericColumn(v))
        return std::nullopt;
    return v;
}

// The goods in the warehouse by code, else by name (the first by id).
std::optional<Row> goodsInWarehouse(Database &db, const QString &code, const QString &name, const QString &warehouseSn)
{
    // The exists clause asks for a stock row in the warehouse, not for a quantity above zero, so
    // goods that have run out there are still found. The first placeholder keeps the discount
    // goods out of an import.
    const QString sql = QStringLiteral("select g.g_sn, g.g_lsj from jxc_goods g where g.g_sn <> ? and exists "
                                       "(select 1 from jxc_kcsp k where k.g_sn = g.g_sn and k.ck_sn = ?) and ");
    // A code that finds nothing falls through to the name, so a row with a mistyped code and a
    // correct name still resolves.
    if (!code.isEmpty())
        if (auto g = db.one(sql + QStringLiteral("g.g_sn = ? order by g.id limit 1"),
                            {DiscountGoodsSn, warehouseSn, code}))
            return g;
    if (name.isEmpty())
        return std::nullopt;
    return db.one(sql + QStringLiteral("g.g_name = ? order by g.id limit 1"), {DiscountGoodsSn, warehouseSn, name});
}

} // namespace

SlipImportRead readSlipSheet(Database &db, const workbook::Sheet &sheet, const QString &warehouseSn,
                             const QString &date, const SlipSettings &s, const sheetimport::Progress &progress)
{
    SlipImportRead read;
    const int A = s.amountDecimals;
    // Line totals have their own number of decimals when that setting is on and otherwise share
    // the decimals of the prices.
    const auto total = [&](double x) { return R(x, s.totalDecimalsOn ? s.totalDecimals : A); };
    const double t = s.taxRate / 100;
    // Clearing the old scratch rows and inserting the new ones commit together at the end.
    Transaction tx(db);
    ClearTempSpxf(db);
    const int dataRows = std::max(0, int(sheet.rows.size()) - 1);
    for (int r = 1; r < sheet.rows.size(); ++r) {
        sheetimport::reportRows(progress, r - 1, dataRows);
        const QStringList &row = sheet.rows.at(r);
        // A row shorter than six cells reads as empty text for the missing columns instead of
        // indexing past its end.
        const auto cell = [&](int column) { return column < row.size() ? row.at(column).trimmed() : QString(); };
        const QString code = cell(0), name = cell(1), priceText = cell(2), rateText = cell(3), qtyText = cell(4),
                      batch = cell(5);
        if ((code + name + priceText + rateText + qtyText + batch).isEmpty())
            continue;
        ++read.rows;
        QString status = QStringLiteral("0"), verdict = QStringLiteral("可顺利导入");
        // Each finding replaces the one before.
        const auto refuse = [&](const QString &text) {
            // Findings come in the order goods, quantity, price. A row with unknown goods and a
            // negative price thus shows the price verdict, yet counts once, because refusals are
            // counted after all tests.
            status = QStringLiteral("2");
            verdict = text;
        };
        const auto goods = goodsInWarehouse(db, code, name, warehouseSn);
        if (!goods)
            refuse(QStringLiteral("商品不存在"));
        const auto qty = numberIn(qtyText);
        if (qtyText.isEmpty())
            refuse(QStringLiteral("数量不能为空"));
        else if (!qty)
            refuse(QStringLiteral("数量不是有效数字"));
        else if (*qty <= 0)
            refuse(QStringLiteral("数量不能为零或负数"));
        // An empty price becomes 0, which is accepted and asks for the proposed price below; text
        // that is no number stays without a value and is refused.
        auto price = priceText.isEmpty() ? std::optional<double>(0) : numberIn(priceText);
        if (!price)
            refuse(QStringLiteral("单价不是有效数字"));
        else if (*price < 0)
            refuse(QStringLiteral("单价不能为负数"));
        const QString goodsSn = goods ? goods->text(QStringLiteral("g_sn")) : code;
        double unit = price.value_or(0);
        if (goods && price && unit == 0)
            unit = GetLastSalePrice(db, goodsSn).toDouble();
        const auto rateRead = numberIn(rateText);
        const double rate = rateRead && *rateRead > 0 ? *rateRead : 1;
        // Read after the last test. A row that is not refused has goods, a price and a quantity
        // above 0, which is what makes the later *qty valid.
        const bool refused = status == QLatin1String("2");
        const double cost = refused ? 0 : GetCostPriceAt(db, goodsSn, warehouseSn, date);
        if (refused)
            ++read.refused;
        const double q = refused ? 0 : *qty;
        // With price 100, rate 0.9, tax 13 and two decimals: p = 100, n = 90, d = 113, g = 101.70.
        // A quantity of 2 then stores ts_je 180, ts_zje 203.40 and ts_taxje 23.40.
        const double p = R(unit, A), n = R(p * rate, A), d = R((1 + t) * p, A), g = R(d * rate, A);
        // Refused rows are stored too, with their verdict. Their amounts and cost are 0, but ts_sl
        // keeps the quantity that was read, or null when there was none.
        db.insert(QStringLiteral("jxc_tempspxf"),
                  {{QStringLiteral("g_sn"), goodsSn},
                   {QStringLiteral("ts_dj"), p},
                   {QStringLiteral("ts_sl"), qty ? QVariant(R(*qty, 8)) : QVariant()},
                   {QStringLiteral("ts_zje"), total(g * q)},
                   {QStringLiteral("ts_dzl"), R(rate, 8)},
                   {QStringLiteral("t_zp"), QString()},
                   {QStringLiteral("ts_je"), total(n * q)},
                   {QStringLiteral("ts_tax"), s.taxRate},
                   {QStringLiteral("ts_taxdj"), d},
                   {QStringLiteral("ts_taxje"), total((g - n) * q)},
                   {QStringLiteral("ts_lsj"), goods ? goods->num(QStringLiteral("g_lsj")) : 0.0},
                   {QStringLiteral("ts_cbj"), R(cost, 8)},
                   {QStringLiteral("ts_cbj2"), R(cost, 8)},
                   {QStringLiteral("ts_zcb"), total(cost * q)},
                   {QStringLiteral("ts_zhdj"), 1},
                   {QStringLiteral("t_ph"), batch.left(64)},
                   {QStringLiteral("ts_note"), verdict},
                   {QStringLiteral("ghs_sn"), status},
                   {QStringLiteral("a_name"), s.operatorName},
                   {QStringLiteral("a_mark"), SessionMark()}});
    }
    tx.commit();
    // The loop reports the rows before the current one, so this last call brings the progress to
    // the full count.
    sheetimport::reportRows(progress, dataRows, dataRows);
    return read;
}

SlipImportWrite importSlipLines(Database &db, const QString &number, const QString &date, const SlipSettings &s)
{
    SlipImportWrite w;
    Transaction tx(db);
    // The number must be settled before the copy: the lines go under w.number, which may differ
    // from the number passed in. Both steps share the transaction.
    w.number = documents::ensureOwnNumber(db, SalesSlipKind(), number, date, s.operatorName);
    w.imported = copyImportedRows(db, w.number, s);
    tx.commit();
    return w;
}

} // namespace sales
