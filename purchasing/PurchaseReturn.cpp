// Data functions of the purchase return: lines, checks, save, audit and pending returns.
#include "purchasing/PurchaseReturn.h"

#include "common/BillNo.h"
#include "common/Ledger.h"
#include "common/OperationLog.h"
#include "common/PostPurchase.h"
#include "common/SessionMark.h"
#include "common/SystemParams.h"
#include "common/TextUtil.h"
#include "database/ErrorText.h"
#include "database/Rounding.h"
#include "platform/Messages.h"

#include <QDate>

namespace purchasing {

namespace {

// The shared documents:: helpers take K to work on returns; it also supplies the number prefix,
// the table names and the posting function used below.
const DocumentKind &K = PurchaseReturnKind();

QString today() { return QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")); }

// Rounds only when totals have decimals of their own: with totalDecimals 1, 12.34 becomes 12.3,
// but with totalDecimalsOn off it stays 12.34.
double totalRounded(double v, const ReceiptSettings &s) { return s.totalDecimalsOn ? R(v, s.T()) : v; }

// The header of the number: an audited copy wins over pending ones.
std::optional<Row> returnHeader(Database &db, const QString &number)
{
    // Status 1 sorts before 0, and among equals the lowest id wins, so repeated calls pick the
    // same row while the data is unchanged.
    return db.one(QStringLiteral("select * from jxc_thd where gl_djh = ? order by th_status desc, id limit 1"),
                  {number});
}

// Only rows with status 0 go, so an audited copy survives even when its id is not keepId.
void dropPendingCopies(Database &db, const QString &number, qint64 keepId)
{
    db.exec(QStringLiteral("delete from jxc_thd where gl_djh = ? and th_status = 0 and id <> ?"), {number, keepId});
}

// The receipt a whole-document return was made of is no longer returned.
void freeSourceReceipt(Database &db, const QString &number)
{
    // Finds the receipt by the return number that saveReturn stored in j_dhdid; a return made
    // without a source receipt matches no row. Until j_th is back to 0, saveReturn refuses another
    // return of that receipt.
    db.exec(QStringLiteral("update jxc_jhd set j_th = 0, j_dhdid = '' where j_dhdid = ?"), {number});
}

} // namespace

ReturnSettings currentReturnSettings()
{
    ReturnSettings s;
    // Assigns just the ReceiptSettings part of s; the two settings that belong to returns are
    // filled separately below.
    static_cast<ReceiptSettings &>(s) = currentReceiptSettings();
    s.negativeStock = IsTrue(AllowNegativeStock);
    s.supplierGoodsOnly = IsTrue(ReturnOnlySupplierGoods);
    return s;
}

// ---------------------------------------------------------------------------------------
// Lines

double grossFromNet(double net, double rate) { return net * (1 + rate / 100); }

// Inverse of grossFromNet for a positive rate: 113 at 13 gives 100. A rate of 0 or less returns
// the gross price unchanged.
double netFromGross(double gross, double rate) { return rate > 0 ? gross / (1 + rate / 100) : gross; }

// Unit prices are discounted and rounded to A first, and only then multiplied by the quantity and
// rounded to T. So dj 3.33 at discount 0.95 becomes 3.16, and 100 pieces give je 316.00, not
// 316.35.
DocumentLine returnLine(double dj, double sl, double tax, double taxdj, double dzl, const ReceiptSettings &s)
{
    const int A = s.amountDecimals, T = s.T();
    const double nd = R(dj * dzl, A), gd = R(taxdj * dzl, A);
    DocumentLine l;
    l.dj = R(dj, A);
    l.sl = sl;
    l.tax = tax;
    l.taxdj = R(taxdj, A);
    l.dzl = dzl;
    l.zje = R(sl * gd, T);
    l.je = R(sl * nd, T);
    // The tax comes from the two rounded unit prices, which keeps it in step with zje and je: dj
    // 10, taxdj 11.30, discount 0.9 and 3 pieces give 27.00 net, 30.51 gross and 3.51 tax.
    l.taxje = R(sl * (gd - nd), T);
    return l;
}

// One piece without discount, net and gross price equal. The price itself is taken as passed,
// without rounding; only the amounts go through totalRounded.
DocumentLine returnPickerRow(double p, const ReceiptSettings &s)
{
    DocumentLine l;
    l.dj = l.taxdj = p;
    l.sl = 1;
    l.dzl = 1;
    l.je = l.zje = totalRounded(p, s);
    return l;
}

// Builds the query and appends its values to params in the order of the placeholders, so params
// should arrive empty. With every filter active the order is warehouse, supplier, warehouse,
// category; a new condition must add its text and its value at the same place.
QString returnGoodsSql(const QString &warehouse, const QString &supplier, const QString *category,
                       const ReturnSettings &s, Params &params)
{
    // One stock figure per goods in the warehouse; 0 where it has none.
    QString sql =
        QStringLiteral("select g.*, coalesce(k.kc_sl, 0) as kc_sl from jxc_goods g left join "
                       "(select g_sn, sum(coalesce(kc_sl, 0)) as kc_sl from jxc_kcsp where ck_sn = ? group by g_sn) k "
                       "on k.g_sn = g.g_sn where g.g_jy = 0 and g.g_sn <> '00000000'");
    params << warehouse;
    if (s.supplierGoodsOnly) {
        // Goods of the supplier's audited receipts: into any warehouse when they may go
        // negative, else into this one.
        sql += QStringLiteral(" and exists (select 1 from jxc_jhsp s join jxc_jhd d on d.j_sn = s.j_sn "
                              "where s.g_sn = g.g_sn and d.j_status = 1 and d.ghs_sn = ?");
        params << supplier;
        if (!s.negativeStock) {
            sql += QStringLiteral(" and d.ck_sn = ?");
            params << warehouse;
        }
        sql += QStringLiteral(")");
    }
    // Tests the joined figure, not the coalesced one: goods without a stock row in this warehouse
    // have null here, fail the comparison and drop out.
    if (!s.negativeStock)
        sql += QStringLiteral(" and k.kc_sl > 0");
    // A null pointer means no category filter, while a pointer to an empty string still filters on
    // an empty gc_sn.
    if (category) {
        sql += QStringLiteral(" and g.gc_sn = ?");
        params << *category;
    }
    return sql + QStringLiteral(" order by g.g_cgpl desc, g.g_sn");
}

// With negative stock allowed the operator decides; otherwise the refusal is shown and the result
// is false without a choice.
bool askOrRefuse(const QString &question, const QString &refusal, const ReturnSettings &s)
{
    if (s.negativeStock)
        return Messages::ask(question);
    Messages::info(refusal);
    return false;
}

// The caller keeps answer between calls so that the question comes once: "2" lets later short
// goods through silently, "1" turns them down silently. Goods with at least 1 in stock, the
// quantity of a new picker row, pass whatever was answered.
bool stockAllowsAdd(double stock, QString &answer, const ReturnSettings &s)
{
    if (stock >= 1 || answer == QLatin1String("2"))
        return true;
    if (answer == QLatin1String("1"))
        return false;
    const bool go = askOrRefuse(QStringLiteral("库存数量小于退货数量，退货后将产生负库存，继续退货吗?"),
                                QStringLiteral("库存数量小于退货数量，不能退货！"), s);
    answer = go ? QStringLiteral("2") : QStringLiteral("1");
    return go;
}

// ---------------------------------------------------------------------------------------
// Saving

std::optional<Row> firstGoodsWithoutStock(Database &db, const QString &number, const QString &warehouse,
                                          const QString &operatorName)
{
    // Looks for a missing stock row, not a low quantity: goods with a row at 0 count as present.
    // The left join keeps lines whose goods record is gone, so these are reported too, with a null
    // name.
    QString sql = QStringLiteral(
        "select l.g_sn, g.g_name from jxc_thsp l left join jxc_goods g on g.g_sn = l.g_sn where l.gl_djh = ? "
        "and not exists (select 1 from jxc_kcsp k where k.g_sn = l.g_sn and k.ck_sn = ?)");
    Params params{number, warehouse};
    // An empty operator name checks every line under the number, as changing a saved return needs.
    // With a name, only that operator's lines of this session count, and a null a_mark is taken as
    // this session's.
    if (!operatorName.isEmpty()) {
        sql += QStringLiteral(" and l.a_name = ? and coalesce(l.a_mark, ?) = ?");
        params << operatorName << SessionMark() << SessionMark();
    }
    return db.one(sql + QStringLiteral(" order by l.id limit 1"), params);
}

// Runs the checks in a fixed order and stops at the first that fails, so the operator sees one
// message at a time. True means that every stock question and the final confirmation were
// accepted.
bool confirmReturnSave(Database &db, const ReturnHeader &h, const ReturnSettings &s)
{
    if (db.text(QStringLiteral(
                    "select id from jxc_thsp where gl_djh = ? and a_name = ? and coalesce(a_mark, ?) = ? limit 1"),
                {h.billNo, s.operatorName, SessionMark(), SessionMark()})
            .isEmpty()) {
        Messages::info(QStringLiteral("单据中没有业务发生，不能保存！"));
        return false;
    }
    // Picks the first missing field in the order supplier, handler, warehouse; null means all
    // three are filled.
    const char *missing = h.supplierText.trimmed().isEmpty() ? "请选择供货商！"
                          : h.handlerSn.isEmpty()            ? "请选择经办人！"
                          : h.warehouseSn.isEmpty()          ? "请选择仓库！"
                                                             : nullptr;
    if (missing) {
        Messages::info(QString::fromUtf8(missing));
        return false;
    }
    // A goods the warehouse never held comes before any other stock question.
    if (const auto g = firstGoodsWithoutStock(db, h.billNo, h.warehouseSn, s.operatorName)) {
        const QString head = QStringLiteral("当前仓库中商品‘") + g->text(QStringLiteral("g_name"));
        if (!askOrRefuse(head + QStringLiteral("’不存在，\r\n\r\n退货将会出现负库存，是否继续？"),
                         head + QStringLiteral("’库存不足，\r\n\r\n不能退货。"), s))
            return false;
    }
    // An empty text means no shortage. The same text serves as question and as refusal, depending
    // on whether negative stock is allowed.
    const QString shortage = CheckStockEnough(db, h.billNo, h.warehouseSn, K.prefix);
    if (!shortage.isEmpty() && !askOrRefuse(shortage, shortage, s))
        return false;
    return Messages::ask(
        s.auditOnSave
            ? QStringLiteral(
                "单据保存后将直接审核，是否确认保存？\r\n\r\n保存后如果有问题可以在“进退货查询”功能中取消审核！")
            : QStringLiteral("单据保存后处于“未审核”状态，是否确认保存？\r\n\r\n处于“未审核”状态的退货单，可以在“待审核"
                             "\r\n\r\n退货单”面板中，进行修改及审核操作！"));
}

// Saves the return as pending in one transaction and audits it afterwards if auditOnSave is on.
// The header is written only once the number is final, because lines, source receipt and log all
// refer to it.
ReturnSaveResult saveReturn(Database &db, ReturnHeader h, const ReturnSettings &s)
{
    ReturnSaveResult result;
    if (s.totalDecimalsOn)
        h.refund = R(h.refund, s.T());
    {
        Transaction tx(db);
        // Two windows may copy the same receipt; only the first to save returns it.
        if (!h.sourceReceipt.isEmpty()
            && db.number(QStringLiteral("select coalesce(max(j_th), 0) from jxc_jhd where j_sn = ?"), {h.sourceReceipt})
                   == 1) {
            // Nothing has been written at this point; the caller gets the reason in refused and an
            // empty billNo.
            result.refused = QStringLiteral("该单据已经进行过整单退货，不能重复退货！");
            return result;
        }
        // Another operator's lines (or a saved return) under the proposed number: the
        // operator's lines move to a fresh number of the date.
        h.billNo = documents::ensureOwnNumber(db, K, h.billNo, h.date, s.operatorName);
        // A saved header may hold the number even when the lines under it are the operator's own,
        // so headers are checked separately.
        if (!db.text(QStringLiteral("select id from jxc_thd where gl_djh = ? limit 1"), {h.billNo}).isEmpty()) {
            const QString renewed = documents::numberForDate(db, K, h.date);
            documents::moveOwnLines(db, K, h.billNo, renewed, s.operatorName);
            h.billNo = renewed;
        }
        const int lineCount =
            int(db.number(QStringLiteral("select count(*) from jxc_thsp where gl_djh = ?"), {h.billNo}));
        // Summed after any renumbering; under the number first proposed, the sum could take in
        // another operator's lines.
        const double due = returnAmountDue(db, h.billNo, s);
        // Amounts of a return are stored negative: 100 due with 80 refunded becomes th_yfje -100
        // and th_sfje -80. Code that reads or rewrites these columns must keep the sign.
        db.insert(K.headerTable, {{QStringLiteral("gl_djh"), h.billNo},
                                  {QStringLiteral("ghs_sn"), h.supplierSn},
                                  {QStringLiteral("ck_sn"), h.warehouseSn},
                                  {QStringLiteral("th_thrq"), h.date},
                                  {QStringLiteral("th_yfje"), -due},
                                  {QStringLiteral("th_sfje"), -h.refund},
                                  {QStringLiteral("u_sn"), h.handlerSn},
                                  {QStringLiteral("th_note"), SafeSQLText(h.note.trimmed())},
                                  {QStringLiteral("a_name"), s.operatorName},
                                  {QStringLiteral("th_status"), 0},
                                  {QStringLiteral("th_checker"), QString()},
                                  {QStringLiteral("th_chkrq"), QString()},
                                  {QStringLiteral("th_fpno"), h.invoiceNo.trimmed()},
                                  {QStringLiteral("th_fpje"), -h.invoiceAmount},
                                  {QStringLiteral("th_jsfs"), 1},
                                  {QStringLiteral("th_hkje"), 0},
                                  {QStringLiteral("th_kmmc"), h.account},
                                  {QStringLiteral("th_qk"), 0}});
        // The lines are the return's now, no place's unsaved lines any more.
        db.exec(QStringLiteral("update jxc_thsp set a_mark = ? where gl_djh = ?"), {SavedLinesMark, h.billNo});
        // Marking the receipt in the same transaction as the header keeps the two together. The
        // stored number is what freeSourceReceipt later searches for.
        if (!h.sourceReceipt.isEmpty())
            db.exec(QStringLiteral("update jxc_jhd set j_th = 1, j_dhdid = ? where j_sn = ?"),
                    {h.billNo, h.sourceReceipt});
        if (!s.auditOnSave)
            WriteLog(db, QStringLiteral("增加未审核采购退货单") + h.billNo + QStringLiteral("，共")
                             + QString::number(lineCount) + QStringLiteral("种商品"));
        tx.commit();
    }
    // Set only after the commit, so a filled billNo tells the caller that the return exists,
    // whatever the audit below reports.
    result.billNo = h.billNo;
    // The saved return stays saved even when its audit is refused or fails.
    if (s.auditOnSave) {
        // Any text other than "ok" is the reason for the refusal and is passed on as the audit's
        // message; the return then stays pending.
        const QString check = CheckBeforeCancel(h.billNo, h.date);
        if (check != QLatin1String("ok")) {
            result.audit.outcome = ReturnAuditResult::Refused;
            result.audit.message = check;
        } else {
            result.audit = auditReturn(db, h.billNo, s);
        }
    }
    return result;
}

// ---------------------------------------------------------------------------------------
// Auditing

ReturnAuditResult auditReturn(Database &db, const QString &number, const ReturnSettings &s,
                              const ReturnAuditChanges *changes)
{
    // The starting outcome stands for a return without lines and is also what the caller gets when
    // no header is found.
    ReturnAuditResult result;
    try {
        if (db.text(QStringLiteral("select id from jxc_thsp where gl_djh = ? limit 1"), {number}).isEmpty())
            return result; // NoLines
        {
            // Committed on its own before the stock question, so no transaction of this function
            // stays open while the operator thinks. The repair therefore remains even if the audit
            // is then refused.
            Transaction tx(db);
            FixDuplicateBillNo(db, number, K.prefix);
            tx.commit();
        }
        auto head = returnHeader(db, number);
        if (!head)
            return result;
        // An already audited return skips the stock question, since nothing will be posted for it.
        if (head->integer(QStringLiteral("th_status")) != 1) {
            // The question comes before anything is written; the refusal is the caller's to show.
            const QString shortage = CheckStockEnough(db, number, head->text(QStringLiteral("ck_sn")), K.prefix);
            if (!shortage.isEmpty() && (!s.negativeStock || !Messages::ask(shortage))) {
                result.outcome = ReturnAuditResult::Refused;
                // When the operator declined the question the message stays empty, as the shortage
                // has already been shown; otherwise it carries the text for the caller to show.
                result.message = s.negativeStock ? QString() : shortage;
                return result;
            }
        }
        Transaction tx(db);
        // The return may have been audited (or deleted) while the question was open.
        head = returnHeader(db, number);
        if (!head)
            return result;
        const qint64 id = head->integer(QStringLiteral("id"));
        // Runs before the status test so that pending copies beside an audited header are removed
        // too; this is why the AlreadyAudited branch commits.
        dropPendingCopies(db, number, id);
        if (head->integer(QStringLiteral("th_status")) == 1) {
            tx.commit();
            result.outcome = ReturnAuditResult::AlreadyAudited;
            return result;
        }
        db.exec(QStringLiteral("update jxc_thd set th_status = 1, th_checker = ?, th_chkrq = ? where id = ?"),
                {s.operatorName, today(), id});
        // Changes are optional, and null keeps the saved refund, note and account. The refund is
        // passed in positive and stored negative: 50 becomes -50.
        if (changes)
            db.exec(QStringLiteral("update jxc_thd set th_sfje = ?, th_note = ?, th_kmmc = ? where id = ?"),
                    {-totalRounded(changes->refund, s), SafeNameText(changes->note.trimmed()).left(200),
                     changes->account, id});
        // Posting shares the transaction with the status change, so a return is not left marked as
        // audited without its posting if this call throws.
        K.post(db, number);
        tx.commit();
        result.outcome = ReturnAuditResult::Audited;
    } catch (const std::exception &e) {
        // Exceptions end here as a Failed outcome with a readable text, so callers must look at
        // the outcome instead of catching database errors.
        result.outcome = ReturnAuditResult::Failed;
        result.message = ErrorText(e);
    }
    return result;
}

// ---------------------------------------------------------------------------------------
// Pending returns

double returnAmountDue(Database &db, const QString &number, const ReceiptSettings &s)
{
    // The result is positive for ordinary lines; callers negate it before writing th_yfje.
    return totalRounded(documents::linesTotal(db, K, number), s);
}

// Call this after the lines have changed, inside the caller's transaction, as
// deletePendingReturnLine does. Without a pending header it does nothing, so an audited return
// keeps its amounts.
void retotalPendingReturn(Database &db, const QString &number, const ReceiptSettings &s)
{
    const auto head = db.one(
        QStringLiteral("select th_jsfs from jxc_thd where gl_djh = ? and th_status = 0 order by id limit 1"), {number});
    if (!head)
        return;
    const double due = returnAmountDue(db, number, s);
    // Returns are saved with th_jsfs 1: the refund follows the amount due unless cs_cgje is "1".
    if (head->integer(QStringLiteral("th_jsfs")) == 1 && s.paidDefault == QLatin1String("1"))
        db.exec(QStringLiteral("update jxc_thd set th_yfje = ? where gl_djh = ? and th_status = 0"), {-due, number});
    else
        db.exec(QStringLiteral("update jxc_thd set th_yfje = ?, th_sfje = ? where gl_djh = ? and th_status = 0"),
                {-due, -due, number});
}

// Freeing the source receipt in the same transaction lets it be returned as a whole again as soon
// as this return is gone.
void deletePendingReturn(Database &db, const QString &number)
{
    Transaction tx(db);
    documents::deletePending(db, K, number);
    freeSourceReceipt(db, number);
    tx.commit();
}

// Returns true when the deleted line was the last one, in which case the pending header goes as
// well and the source receipt is freed. Otherwise the header amounts are recalculated from the
// remaining lines.
bool deletePendingReturnLine(Database &db, const QString &number, qint64 lineId, const ReceiptSettings &s)
{
    Transaction tx(db);
    documents::deleteLine(db, K, lineId);
    const bool last = db.text(QStringLiteral("select id from jxc_thsp where gl_djh = ? limit 1"), {number}).isEmpty();
    if (last) {
        db.exec(QStringLiteral("delete from jxc_thd where gl_djh = ? and th_status = 0"), {number});
        freeSourceReceipt(db, number);
    } else {
        retotalPendingReturn(db, number, s);
    }
    tx.commit();
    return last;
}

// Returns the number in use afterwards, or an empty string when nothing was changed. keepOpen
// becomes true only when goods are missing from the chosen warehouse; a refused or declined
// shortage leaves it false.
QString changePendingReturnHeader(Database &db, HeaderChange c, const ReturnSettings &s, bool *keepOpen)
{
    *keepOpen = false;
    if (const auto g = firstGoodsWithoutStock(db, c.loadedBillNo, c.warehouseSn)) {
        Messages::info(QStringLiteral("当前仓库中不存在商品：“") + g->text(QStringLiteral("g_sn"))
                       + QStringLiteral("”，不能更换仓库！"));
        *keepOpen = true;
        return {};
    }
    const QString shortage = CheckStockEnough(db, c.loadedBillNo, c.warehouseSn, K.prefix);
    if (!shortage.isEmpty() && !askOrRefuse(shortage, shortage, s))
        return {};
    Transaction tx(db);
    // The number is tested only when the date changed; if lines already use the proposed one, a
    // fresh number for the new date is drawn.
    if (c.date != c.loadedDate && BillNoExists(db, K.lineTable, K.lineNumber, c.billNo))
        c.billNo = documents::numberForDate(db, K, c.date);
    // The row is found by the loaded number because c.billNo may already be the new one. The
    // amount due is left alone, since the lines do not change here.
    db.exec(QStringLiteral("update jxc_thd set gl_djh = ?, ghs_sn = ?, ck_sn = ?, u_sn = ?, th_thrq = ?, th_fpno = ?, "
                           "th_fpje = ?, th_note = ?, th_sfje = ?, th_kmmc = ? where gl_djh = ? and th_status = 0"),
            {c.billNo, c.supplierSn, c.warehouseSn, c.handlerSn, c.date, c.invoiceNo.trimmed(), c.invoiceAmount,
             SafeNameText(c.note.trimmed()).left(200), -c.paid, c.account, c.loadedBillNo});
    // The lines follow the header to the new number within the same transaction; otherwise the
    // return would lose its lines.
    if (c.billNo != c.loadedBillNo)
        db.exec(QStringLiteral("update jxc_thsp set gl_djh = ? where gl_djh = ?"), {c.billNo, c.loadedBillNo});
    tx.commit();
    return c.billNo;
}

} // namespace purchasing
