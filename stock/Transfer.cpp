// Data functions of the stock transfer.
#include "stock/Transfer.h"

#include "common/DocumentData.h"
#include "common/Ledger.h"
#include "common/OperationLog.h"
#include "common/Session.h"
#include "common/SessionMark.h"
#include "common/SystemParams.h"
#include "common/TextUtil.h"
#include "database/Rounding.h"
#include "platform/Messages.h"

#include <algorithm>
#include <cmath>

namespace stock {

namespace {

// Turns a transfer between two warehouses from scanned or imported goods into document lines, then
// into a saved header, and finally into an audited document. Lines come first: addByBarcode and
// importTransferLines write them under a number that ensureOwnNumber may renew, so callers must
// carry on with the number handed back. After checkBeforeSave, saveTransfer adds the header in
// state 0, and auditTransfer later checks stock and posts it. A spreadsheet passes through scratch
// rows in jxc_tempspxf, filled by readTransferSheet and used up by importTransferLines. Lines and
// scratch rows are tied to operator and session mark.
const DocumentKind &DB() { return TransferKind(); }

// Unrounded amounts are kept to the 8 decimals of the columns.
double R8(double x) { return R(x, 8); }

} // namespace

TransferSettings currentTransferSettings()
{
    TransferSettings s;
    // An unset basis falls back to "0", so the string comparisons in transferCost and
    // transferAmount do not meet an empty value from here.
    s.priceBasis = TransferPriceSource.isEmpty() ? QStringLiteral("0") : TransferPriceSource;
    s.allowNegativeStock = IsTrue(AllowNegativeStock);
    // The test is for the two off values, so any other text, even an empty one, turns auditing on.
    s.auditOnSave = AuditOnSave != QLatin1String("0") && AuditOnSave != QLatin1String("False");
    s.accumulateScans = IsTrue(ScanAccumulate);
    s.totalDecimalsOn = IsTrue(TotalDecimalsOn);
    // Text that is no whole number becomes 0 here, which makes transferAmount round to whole units
    // once totalDecimalsOn is set.
    s.totalDecimals = TotalDecimals.toInt();
    s.amountDecimals = AmountDecimals;
    s.operatorName = CurAdminName;
    return s;
}

// Basis "1" still takes the ledger cost here: the sale price enters the amount in transferAmount,
// while the line's unit cost stays a cost.
double transferCost(Database &db, const QString &goods, const QString &outSn, const QString &date,
                    const TransferSettings &s)
{
    if (s.priceBasis == QLatin1String("2"))
        return db.number(QStringLiteral("select coalesce(g_jj, 0) from jxc_goods where g_sn = ?"), {goods});
    return GetCostPriceAt(db, goods, outSn, date);
}

double transferAmount(double qty, double cost, double salePrice, const TransferSettings &s)
{
    // With quantity 3, cost 2.34 and sale price 4, basis "1" gives 12 and the other bases 7.02;
    // with total rounding on at one decimal, 7.02 becomes 7.0.
    const double amount = qty * (s.priceBasis == QLatin1String("1") ? salePrice : cost);
    return s.totalDecimalsOn ? R(amount, s.totalDecimals) : R8(amount);
}

// All refusals and the question come before the transaction, so nothing is written and no
// transaction is open while a dialog waits. A refusal returns the caller's own number with added
// false.
TransferBarcodeResult addByBarcode(Database &db, const QString &code, const QString &number, const QString &date,
                                   const QString &outSn, bool refuseRepeats, const TransferSettings &s)
{
    TransferBarcodeResult result;
    result.number = number;
    // A scanner may send "code，text": only the part before the full-width comma counts.
    const QString text = code.trimmed().section(QStringLiteral("，"), 0, 0);
    // Blank input ends quietly, without a message and without asking for the box to be emptied.
    if (text.isEmpty())
        return result;
    // The join demands a stock row in the out-warehouse. The bound 1 or 0 switches off the balance
    // test, so with negative stock allowed a row at zero or below still matches. When several
    // goods share the barcode, the lowest g_sn is taken.
    const auto goods = db.one(QStringLiteral("select g.g_sn, coalesce(g.g_jy, 0) as jy, g.g_sj from jxc_goods g "
                                             "join jxc_kcsp k on k.g_sn = g.g_sn and k.ck_sn = ? "
                                             "where g.g_sptm = ? and g.g_sn <> ? and (? = 1 or k.kc_sl > 0) "
                                             "order by g.g_sn limit 1"),
                              {outSn, text, DiscountGoodsSn, s.allowNegativeStock ? 1 : 0});
    if (!goods) {
        Messages::info(QStringLiteral("当前仓库中没有找到与该条码匹配的商品，请检查！"));
        return result;
    }
    const QString sn = goods->text(QStringLiteral("g_sn"));
    if (goods->num(QStringLiteral("jy")) != 0) {
        Messages::info(QStringLiteral("没有找到与该条码匹配的商品，请检查！"));
        return result;
    }
    // This looks at the lines of the whole document, whoever added them, and returns before the
    // accumulation below, so refuseRepeats takes precedence over accumulateScans.
    if (refuseRepeats
        && db.one(QStringLiteral("select id from jxc_dbsp where gl_djh = ? and g_sn = ? limit 1"), {number, sn})) {
        Messages::info(QStringLiteral("该商品已添加，不能重复添加，\r\n\r\n可以修改已添加商品的数量！"));
        result.clearEdit = true;
        return result;
    }
    // One piece is about to leave, so a balance of 0.5 passes the query's "above zero" test and is
    // still stopped here.
    if (GetStockQty(db, outSn, sn).toDouble() < 1) {
        if (!s.allowNegativeStock) {
            Messages::info(QStringLiteral("库存数量小于出库数量，不能出库！"));
            return result;
        }
        if (!Messages::ask(QStringLiteral("库存数量小于出库数量，调拨后将产生负库存，继续调拨??")))
            return result;
    }
    const double cost = transferCost(db, sn, outSn, date, s);
    const double salePrice = goods->num(QStringLiteral("g_sj"));
    Transaction tx(db);
    // From here on the returned number must be used: the operator's lines may have moved to it,
    // and a lookup under the old one would miss them.
    result.number = documents::ensureOwnNumber(db, DB(), number, date, s.operatorName);
    // Only a line of this operator and session may grow; a line without a mark counts as belonging
    // to the session. The newest one is taken if there are several.
    const auto own =
        s.accumulateScans
            ? db.one(QStringLiteral("select id, db_sl, db_dj, db_sj from jxc_dbsp where gl_djh = ? and g_sn = ? "
                                    "and a_name = ? and coalesce(a_mark, ?) = ? order by id desc limit 1"),
                     {result.number, sn, s.operatorName, SessionMark(), SessionMark()})
            : std::nullopt;
    if (own) {
        // The stored prices of the line are reused, not the cost just fetched, so the whole line
        // keeps one price. With basis "0", 2 pieces at cost 5 become 3 and the amount is computed
        // afresh as 15.
        const double qty = own->num(QStringLiteral("db_sl")) + 1;
        db.exec(QStringLiteral("update jxc_dbsp set db_sl = ?, db_zje = ? where id = ?"),
                {R8(qty), transferAmount(qty, own->num(QStringLiteral("db_dj")), own->num(QStringLiteral("db_sj")), s),
                 own->integer(QStringLiteral("id"))});
    } else {
        DocumentLine line;
        line.sl = 1;
        line.dj = cost;
        line.sj = salePrice;
        line.zje = transferAmount(1, cost, salePrice, s);
        documents::insertLine(db, DB(), result.number, sn, line, s.operatorName);
    }
    tx.commit();
    result.added = result.clearEdit = true;
    return result;
}

QString checkBeforeSave(Database &db, const TransferHeader &h, const TransferSettings &s)
{
    // Lines of other operators or other sessions under the same number do not count, so a number
    // held by somebody else's lines alone is refused as empty.
    if (!db.one(QStringLiteral("select id from jxc_dbsp where gl_djh = ? and a_name = ? and coalesce(a_mark, ?) = ? "
                               "limit 1"),
                {h.billNo, s.operatorName, SessionMark(), SessionMark()}))
        return QStringLiteral("没有调拨商品，不能保存！");
    if (h.handlerSn.isEmpty())
        return QStringLiteral("请选择经办人！");
    if (h.outSn.isEmpty())
        return QStringLiteral("请选择调出仓库！");
    if (h.inSn.isEmpty())
        return QStringLiteral("请选择调入仓库！");
    if (h.outSn == h.inSn)
        return QStringLiteral("调出仓库与调入仓库不能相同！");
    return {};
}

// The shortage text serves both ways: as a plain notice when negative stock is forbidden, as the
// question when it is allowed.
bool stockAllows(Database &db, const QString &billNo, const QString &outSn, const TransferSettings &s)
{
    const QString shortage = CheckStockEnough(db, billNo, outSn, QStringLiteral("DB"));
    if (shortage.isEmpty())
        return true;
    if (!s.allowNegativeStock) {
        Messages::info(shortage);
        return false;
    }
    return Messages::ask(shortage);
}

QString saveTransfer(Database &db, const TransferHeader &h, const TransferSettings &s)
{
    Transaction tx(db);
    // The number must be settled before the header is inserted, since header and lines are joined
    // by gl_djh alone.
    const QString number = documents::ensureOwnNumber(db, DB(), h.billNo, h.date, s.operatorName);
    db.insert(QStringLiteral("jxc_kcdbd"), {{QStringLiteral("gl_djh"), number},
                                            {QStringLiteral("ck_out"), h.outSn},
                                            {QStringLiteral("ck_in"), h.inSn},
                                            {QStringLiteral("db_dbrq"), h.date},
                                            {QStringLiteral("db_status"), 0},
                                            {QStringLiteral("db_checker"), QString()},
                                            {QStringLiteral("db_chkrq"), QString()},
                                            {QStringLiteral("u_sn"), h.handlerSn},
                                            {QStringLiteral("db_note"), SafeNameText(h.note.trimmed()).left(200)},
                                            {QStringLiteral("a_name"), s.operatorName}});
    documents::markLinesSaved(db, DB(), number);
    // With audit on save the entry is skipped here. The count is of lines, so the same goods on
    // two lines count twice.
    if (!s.auditOnSave) {
        const int lines = int(db.number(QStringLiteral("select count(*) from jxc_dbsp where gl_djh = ?"), {number}));
        WriteLog(db, QStringLiteral("增加未审核库存调拨单") + number + QStringLiteral("，共") + QString::number(lines)
                         + QStringLiteral("种商品"));
    }
    tx.commit();
    return number;
}

// The settings are read afresh, not passed in, so a change made since the save applies to the
// stock question.
StockAuditResult auditTransfer(Database &db, const QString &billNo)
{
    const auto head = db.one(QStringLiteral("select ck_out, db_dbrq, db_status from jxc_kcdbd where gl_djh = ? "
                                            "order by id desc limit 1"),
                             {billNo});
    // An unknown number, an audited document and a stock refusal all return false with an empty
    // text; a text comes back when the check before posting objects.
    if (!head || head->integer(QStringLiteral("db_status")) == 1)
        return {false, QString()};
    if (!stockAllows(db, billNo, head->text(QStringLiteral("ck_out")), currentTransferSettings()))
        return {false, QString()};
    const QString check = CheckBeforeCancel(billNo, head->text(QStringLiteral("db_dbrq")));
    if (check != QLatin1String("ok"))
        return {false, check};
    return AuditStockDocument(db, DB(), billNo);
}

TransferImportRead readTransferSheet(Database &db, const workbook::Sheet &sheet, const QString &operatorName,
                                     const sheetimport::Progress &progress)
{
    TransferImportRead read;
    Transaction tx(db);
    // Clearing inside the transaction makes the new sheet replace the previous scratch rows in one
    // step.
    documents::clearScratch(db, operatorName);
    // A sheet without any rows would give -1, hence the lower bound of 0.
    const int dataRows = std::max(0, int(sheet.rows.size()) - 1);
    for (int r = 1; r < sheet.rows.size(); ++r) {
        sheetimport::reportRows(progress, r - 1, dataRows);
        const QStringList &row = sheet.rows.at(r);
        // Rows may be shorter than the caption; a missing cell reads as empty and then meets the
        // same checks as a blank one.
        const auto cell = [&](int column) { return column < row.size() ? row.at(column).trimmed() : QString(); };
        const QString sn = cell(0), name = cell(1), unit = cell(2), size = cell(3), qtyText = cell(5);
        // Such rows are treated as filler: they are neither stored nor counted in either total.
        if (sn.isEmpty() || name.isEmpty())
            continue;
        ++read.rows;
        QString status = QStringLiteral("0"), verdict = QStringLiteral("可顺利导入");
        // A later finding replaces an earlier one.
        const auto warn = [&](const QString &text) {
            status = QStringLiteral("1");
            verdict = text;
        };
        const auto refuse = [&](const QString &text) {
            status = QStringLiteral("2");
            verdict = text;
        };
        // Warnings are raised before the quantity is judged, so a refusal can replace a warning
        // but never the reverse. If unit and name both differ, the name is what the operator
        // reads.
        const auto goods =
            db.one(QStringLiteral("select g_name, dw_name, gg_name from jxc_goods where g_sn = ? and g_sn <> ? "
                                  "order by id limit 1"),
                   {sn, DiscountGoodsSn});
        if (goods) {
            if (goods->text(QStringLiteral("dw_name")) != unit)
                warn(QStringLiteral("单位不一致"));
            if (goods->text(QStringLiteral("gg_name")) != size)
                warn(QStringLiteral("规格型号位不一致"));
            if (goods->text(QStringLiteral("g_name")) != name)
                warn(QStringLiteral("商品名称和编号不一致"));
        } else {
            refuse(QStringLiteral("商品不存在"));
        }
        bool isNumber = false;
        const double qty = qtyText.toDouble(&isNumber);
        // A quantity that is no finite number (or beyond the column) is refused like a missing one.
        if (qtyText.isEmpty())
            refuse(QStringLiteral("数量不能为空"));
        else if (!isNumber || !std::isfinite(qty) || !FitsNumericColumn(qty))
            refuse(QStringLiteral("数量不是有效的数字"));
        else if (qty <= 0)
            refuse(QStringLiteral("数量不能为零或负数"));
        // Counting after all checks keeps a row with unknown goods and no quantity at one refusal.
        if (status == QLatin1String("2"))
            ++read.refused;
        // Refused rows are stored too, so that the list can show why. Text such as "abc" leaves
        // the quantity null, while "-3" is kept as -3 with status 2.
        db.insert(QStringLiteral("jxc_tempspxf"),
                  {{QStringLiteral("g_sn"), sn},
                   {QStringLiteral("ts_sl"), qtyText.isEmpty() || !isNumber ? QVariant() : QVariant(R8(qty))},
                   {QStringLiteral("ts_dzl"), status.toInt()},
                   {QStringLiteral("ts_note"), verdict},
                   {QStringLiteral("a_name"), operatorName},
                   {QStringLiteral("a_mark"), SessionMark()}});
    }
    tx.commit();
    // The loop reports rows before handling them, so three data rows give 0, 1, 2; this call
    // brings the progress to 3.
    sheetimport::reportRows(progress, dataRows, dataRows);
    return read;
}

// The left join keeps rows whose goods do not exist, with empty goods columns. Three values are
// bound in order: the operator, then the session mark twice.
QString importRowsSql()
{
    return QStringLiteral("select t.id, t.g_sn, t.ts_sl, t.ts_dzl, t.ts_note, g.g_name, g.dw_name, g.gg_name, "
                          "g.g_jj from jxc_tempspxf t left join jxc_goods g on g.g_sn = t.g_sn "
                          "where t.a_name = ? and coalesce(t.a_mark, ?) = ? order by t.id");
}

TransferImportWrite importTransferLines(Database &db, const QString &number, const QString &date, const QString &outSn,
                                        const TransferSettings &s, const sheetimport::Progress &progress)
{
    TransferImportWrite w;
    Transaction tx(db);
    w.number = documents::ensureOwnNumber(db, DB(), number, date, s.operatorName);
    // Status 2 is filtered out, and the inner join drops goods deleted since the sheet was read.
    // Goods listed twice yield two lines; nothing is merged and stock is not checked here.
    const Rows rows = db.query(QStringLiteral("select t.g_sn, t.ts_sl, g.g_sj from jxc_tempspxf t "
                                              "join jxc_goods g on g.g_sn = t.g_sn where t.a_name = ? "
                                              "and coalesce(t.a_mark, ?) = ? and t.ts_dzl in (0, 1) order by t.id"),
                               {s.operatorName, SessionMark(), SessionMark()});
    for (const Row &r : rows) {
        sheetimport::reportRows(progress, w.imported, int(rows.size()));
        // Priced as a scanned line, so that no ledger amount stays empty.
        DocumentLine line;
        line.sl = r.num(QStringLiteral("ts_sl"));
        line.dj = transferCost(db, r.text(QStringLiteral("g_sn")), outSn, date, s);
        line.sj = r.num(QStringLiteral("g_sj"));
        line.zje = transferAmount(line.sl, line.dj, line.sj, s);
        documents::insertLine(db, DB(), w.number, r.text(QStringLiteral("g_sn")), line, s.operatorName);
        ++w.imported;
    }
    // Emptying the scratch rows in the same transaction as the lines keeps a committed import from
    // being run a second time.
    documents::clearScratch(db, s.operatorName);
    tx.commit();
    sheetimport::reportRows(progress, w.imported, int(rows.size()));
    return w;
}

} // namespace stock
