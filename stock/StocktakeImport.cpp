// The stocktake import's two steps.
#include "stock/StocktakeImport.h"

#include "common/DocumentData.h"
#include "common/DocumentKind.h"
#include "common/SessionMark.h"
#include "database/Rounding.h"
#include "stock/Stocktake.h"

#include <algorithm>

namespace stock {

namespace {
// Brings a count sheet into a stocktake in two steps that meet in the operator's scratch rows.
// readCountSheet empties those rows and refills them, judging each sheet row and keeping refused
// ones with their verdict; importCountLines then turns the rows with status "0" into lines and
// empties the scratch again. The second step trusts the stored status and the stored stock figures
// and tests nothing anew, so it has to follow the first. The scratch columns are used differently
// from the picker's: here ts_dj is the cost and ts_zje the book quantity, so copyStocktakeRows
// would misread these rows.
const QString OwnRows = QStringLiteral("a_name = ? and coalesce(a_mark, ?) = ?");
}

// A bad row does not stop the reading: it is stored with status "2" and its reason, and the
// transaction commits all the same.
CountImportRead readCountSheet(Database &db, const workbook::Sheet &sheet, const QString &warehouseSn,
                               const QString &number, const QString &operatorName, const sheetimport::Progress &progress)
{
    CountImportRead read;
    Transaction tx(db);
    documents::clearScratch(db, operatorName);
    // The caption row is not counted. A sheet with no rows would give -1, hence the lower limit of
    // 0.
    const int dataRows = std::max(0, int(sheet.rows.size()) - 1);
    for (int r = 1; r < sheet.rows.size(); ++r) {
        sheetimport::reportRows(progress, r - 1, dataRows);
        const QStringList &row = sheet.rows.at(r);
        // A row may be shorter than the columns asked for; missing cells read as empty text.
        const auto cell = [&](int column) { return column < row.size() ? row.at(column).trimmed() : QString(); };
        const QString qtyText = cell(0), goods = cell(1);
        // Just the first two columns decide, so a row with text further right alone is skipped and
        // not counted.
        if (qtyText.isEmpty() && goods.isEmpty())
            continue;
        ++read.rows;
        QString status = QStringLiteral("0"), verdict = QStringLiteral("可顺利导入");
        // Every test runs; the last one that fails gives the verdict.
        const auto refuse = [&](const QString &text) {
            status = QStringLiteral("2");
            verdict = text;
        };
        bool isNumber = false;
        const double qty = qtyText.toDouble(&isNumber);
        // Text such as "12a" fails to parse and leaves qty at 0, so qty must not be used unless
        // validQty is true.
        const bool validQty = isNumber && FitsNumericColumn(qty);
        if (qtyText.isEmpty())
            refuse(QStringLiteral("数量不能为空"));
        else if (!validQty)
            refuse(QStringLiteral("数量不是有效数字"));
        else if (qty < 0)
            refuse(QStringLiteral("数量不能为负数"));
        if (db.text(QStringLiteral("select g_sn from jxc_goods where g_sn = ? limit 1"), {goods}).isEmpty())
            refuse(QStringLiteral("商品编号不正确"));
        // The scratch was emptied at the start, so a hit there is an earlier row of this same
        // sheet. The first mention can pass and the second is refused, even if the first was
        // itself refused, say for a negative count. The second lookup covers lines already on the
        // document.
        const bool again =
            !db.text(QStringLiteral("select id from jxc_tempspxf where g_sn = ? and ") + OwnRows
                         + QStringLiteral(" limit 1"),
                     {goods, operatorName, SessionMark(), SessionMark()})
                 .isEmpty()
            || !db.text(QStringLiteral("select id from jxc_kcpdsp where gl_djh = ? and g_sn = ? and ") + OwnRows
                            + QStringLiteral(" limit 1"),
                        {number, goods, operatorName, SessionMark(), SessionMark()})
                    .isEmpty();
        if (again)
            refuse(QStringLiteral("商品不能重复盘点"));
        // Asked separately because bookStock returns zeros both for a missing stock row and for an
        // empty one.
        const bool stocked =
            !db.text(QStringLiteral("select id from jxc_kcsp where g_sn = ? and ck_sn = ? limit 1"), {goods, warehouseSn})
                 .isEmpty();
        if (!stocked)
            refuse(QStringLiteral("当前仓库中不存在该商品"));
        // Counted here and not inside refuse, so a row failing three tests still adds 1.
        if (status == QLatin1String("2"))
            ++read.refused;
        const BookStock b = bookStock(db, goods, warehouseSn);
        // An unreadable quantity is stored as null. A negative one is a valid number and is kept,
        // though its status is "2".
        db.insert(QStringLiteral("jxc_tempspxf"),
                  {{QStringLiteral("g_sn"), goods},
                   {QStringLiteral("ts_sl"), validQty ? QVariant(R(qty, 8)) : QVariant()},
                   {QStringLiteral("ts_dj"), R(b.cost, 8)},
                   {QStringLiteral("ts_zje"), R(b.qty, 8)},
                   {QStringLiteral("ts_je"), R(b.total, 8)},
                   {QStringLiteral("ts_dzl"), 1},
                   {QStringLiteral("ts_note"), verdict},
                   {QStringLiteral("ghs_sn"), status},
                   {QStringLiteral("a_name"), operatorName},
                   {QStringLiteral("a_mark"), SessionMark()}});
    }
    tx.commit();
    sheetimport::reportRows(progress, dataRows, dataRows);
    return read;
}

// All lines go under w.number, which may differ from the number passed in, so the caller has to go
// on with the returned one.
CountImportWrite importCountLines(Database &db, const QString &number, const QString &date, const TransferSettings &s,
                                  const sheetimport::Progress &progress)
{
    CountImportWrite w;
    Transaction tx(db);
    w.number = documents::ensureOwnNumber(db, StocktakeKind(), number, date, s.operatorName);
    // Ordering by id keeps the order of the sheet, since the rows were inserted in that order.
    const Rows rows = db.query(QStringLiteral("select g_sn, ts_sl, ts_dj, ts_zje, ts_je from jxc_tempspxf where ")
                                   + OwnRows + QStringLiteral(" and ghs_sn = '0' order by id"),
                               {s.operatorName, SessionMark(), SessionMark()});
    for (const Row &r : rows) {
        sheetimport::reportRows(progress, w.imported, int(rows.size()));
        const double counted = r.num(QStringLiteral("ts_sl")), book = r.num(QStringLiteral("ts_zje")),
                     cost = r.num(QStringLiteral("ts_dj"));
        // Count, book and cost are those stored at reading, so stock moved since then does not
        // change the difference. Counted 12 against 10 at cost 1.234 gives 2.468, stored as 2.47
        // with two total decimals.
        db.insert(QStringLiteral("jxc_kcpdsp"), {{QStringLiteral("gl_djh"), w.number},
                                                 {QStringLiteral("g_sn"), r.text(QStringLiteral("g_sn"))},
                                                 {QStringLiteral("pd_sl"), counted},
                                                 {QStringLiteral("kc_sl"), book},
                                                 {QStringLiteral("kc_zsl"), r.num(QStringLiteral("ts_je"))},
                                                 {QStringLiteral("pd_dj"), cost},
                                                 {QStringLiteral("pd_zje"), R((counted - book) * cost, s.totalDecimals)},
                                                 {QStringLiteral("a_name"), s.operatorName},
                                                 {QStringLiteral("a_mark"), SessionMark()}});
        ++w.imported;
    }
    // Refused rows and their verdicts go as well, so they have to be shown to the operator before
    // this step.
    documents::clearScratch(db, s.operatorName);
    tx.commit();
    sheetimport::reportRows(progress, w.imported, int(rows.size()));
    return w;
}

} // namespace stock
