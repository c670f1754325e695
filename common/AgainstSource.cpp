// A document against a source: keying, saving, audit, cancel and write-off of every member.
#include "common/AgainstSource.h"

#include "common/BillNo.h"
#include "common/DocumentData.h"
#include "common/Ledger.h"
#include "common/OperationLog.h"
#include "common/Rights.h"
#include "common/Session.h"
#include "common/SessionMark.h"
#include "common/SystemParams.h"
#include "common/TextUtil.h"
#include "database/LikePattern.h"
#include "database/Rounding.h"

#include <QDate>

namespace againstsource {

namespace {

// The goods code that postedLines and the tied-return test in cancelRefusal leave out, so a
// discount line neither moves stock nor blocks a cancel.
const QString Discount = QStringLiteral("00000000");

// Year first and zero-padded, so dates stored as text sort in date order and the first seven
// characters are the month.
QString todayText() { return QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")); }

// The one precision for quantities here: the same value goes to R() in C++ and is bound to R()
// inside the SQL, so both sides round alike and can be compared.
int qtyDecimals() { return LedgerQtyDecimals(); }

// The common tail of the log entries: 3 gives "，共3种商品". The callers pass a number of lines, so
// goods standing on two lines count twice.
QString goodsCount(int n) { return QStringLiteral("，共") + QString::number(n) + QStringLiteral("种商品"); }

// The receiving header's column of the given name, "rk_status".
QString head(const AgainstSourceKind &k, const char *column) { return k.target().head(column); }

QString lineTable(const AgainstSourceKind &k) { return k.target().lineTable; }

// The source documents among the document's lines, distinct and ascending.
QStringList sourcesOf(Database &db, const AgainstSourceKind &k, const QString &number)
{
    // Table and column names cannot be bound as parameters, so they are joined into the text from
    // the kind's description; the document number is a value and is bound.
    const QString src = k.lines->targetSource;
    QStringList l;
    for (const Row &r : db.query(QStringLiteral("select distinct ") + src + QStringLiteral(" from ") + lineTable(k)
                                     + QStringLiteral(" where gl_djh = ? and coalesce(") + src
                                     + QStringLiteral(", '') <> '' order by ") + src,
                                 {number}))
        l << r.text(0);
    return l;
}

// The lines that move stock: not the discount goods, with their source line.
Rows postedLines(Database &db, const AgainstSourceKind &k, const QString &number)
{
    // A line whose source line is gone, or now carries other goods, fails the "exists" and is left
    // out. audit and cancelAudit both take their lines from here, so that a cancel reverses the
    // set the audit posted; a changed condition must stay valid for both.
    return db.query(
        QStringLiteral("select s.id, s.g_sn, s.") + k.lines->targetQuantity + QStringLiteral(" as qty, s.id2 from ")
            + lineTable(k) + QStringLiteral(" s where s.gl_djh = ? and s.g_sn <> ? and exists (select 1 from ")
            + k.lines->lineTable + QStringLiteral(" l where l.id2 = s.id2 and l.g_sn = s.g_sn) order by s.id"),
        {number, Discount});
}

// Physical stock only: book stock and cost are the source document's.
void movePhysicalStock(Database &db, const QString &goods, const QString &warehouse, double qty)
{
    // The quantity is signed and added inside the statement, so no value read earlier can
    // overwrite a newer one. A null stock counts as 0, and rounding at each step keeps
    // floating-point residue from building up.
    db.exec(QStringLiteral("update jxc_kcsp set kc_sl = R(coalesce(kc_sl, 0) + ?, ?) where g_sn = ? and ck_sn = ?"),
            {qty, qtyDecimals(), goods, warehouse});
    // The goods' own total moves by the same quantity as the warehouse row, so the two must be
    // changed together.
    db.exec(QStringLiteral("update jxc_goods set g_kc = R(coalesce(g_kc, 0) + ?, ?) where g_sn = ?"),
            {qty, qtyDecimals(), goods});
}

void refreshMonth(Database &db, const QString &warehouse, const QString &date)
{
    // The month is cut from the document's date, not today's: "2024-05-17" gives "2024-05", so a
    // May document audited in June refreshes May.
    InitStockSnapshot(db, date.left(7));
    UpdateStockSnapshot(db, warehouse, date.left(7));
}

// Sets the complete mark on each source document of the list that has no outstanding line left.
void markComplete(Database &db, const AgainstSourceKind &k, const QStringList &sources)
{
    // Only sets the mark and never clears it; cancelAudit does the clearing. Call it after the
    // done quantities are raised, since the outstanding test reads the source lines as they stand.
    // The last two bound values belong to placeholders inside outstandingCondition.
    const OutstandingSource &s = *k.lines;
    for (const QString &src : sources)
        if (!db.one(QStringLiteral("select l.id from ") + s.lineTable + QStringLiteral(" l where l.") + s.number
                        + QStringLiteral(" = ? and ") + outstanding::outstandingCondition(s)
                        + QStringLiteral(" limit 1"),
                    {src, qtyDecimals(), qtyDecimals()}))
            db.exec(QStringLiteral("update ") + s.headerTable + QStringLiteral(" set ") + s.complete
                        + QStringLiteral(" = 1 where ") + s.number + QStringLiteral(" = ?"),
                    {src});
}

} // namespace

// ---------------------------------------------------------------------------------------
// Keying and saving

BarcodeResult addLineByBarcode(Database &db, const AgainstSourceKind &k, const QString &typed, const QString &number,
                               const QString &date, const QString &warehouseSn, const QString &operatorName)
{
    BarcodeResult r;
    QString code = typed.trimmed();
    // Only the part before the first full-width comma is the barcode: "6901，abc" is looked up as
    // "6901". A text without that comma is used whole.
    const int comma = code.indexOf(QStringLiteral("，"));
    if (comma >= 0)
        code = code.left(comma);
    // Set before the first return, so the box gets its text back after a refusal too.
    r.shown = code;
    // An empty scan gives neither a number nor a refusal, so the caller has nothing to report.
    if (code.isEmpty())
        return r;
    const OutstandingSource &s = *k.lines;
    const auto line = outstanding::lineOfBarcode(db, s, code, warehouseSn, qtyDecimals());
    if (!line) {
        r.refusal = k.texts.barcodeNotFound;
        return r;
    }
    // A source line without an id2 is looked up and stored as 0.
    const qint64 id2 = line->text("id2").isEmpty() ? 0 : line->integer("id2");
    // The test is on the source line, not on the goods: the same goods taken from a different
    // source line may stand in the document as a second line.
    if (db.one(QStringLiteral("select id from ") + lineTable(k)
                   + QStringLiteral(" where gl_djh = ? and id2 = ? limit 1"),
               {number, id2})) {
        r.refusal = QStringLiteral("该商品已添加，不能重复添加，\r\n\r\n可以修改已添加商品的数量！");
        return r;
    }
    // Whatever negative stock allows: a scan never takes out what the warehouse does not hold.
    if (!k.texts.barcodeNoStock.isEmpty() && GetStockQty(db, warehouseSn, line->text("g_sn")).toDouble() < 1) {
        // The new line is for one piece, hence the limit of 1: a stock of 0.5 is refused, a stock
        // of 1 passes. A member with an empty text skips the stock query altogether.
        r.refusal = k.texts.barcodeNoStock;
        return r;
    }
    // The number and the line are committed together. ensureOwnNumber may hand back a number other
    // than the one passed in, so the line is stored under r.number and the caller has to go on
    // with that one.
    Transaction tx(db);
    r.number = documents::ensureOwnNumber(db, k.target(), number, date, operatorName);
    outstanding::insertLine(db, s, r.number, line->text("g_sn"), 1, line->text(s.number), id2, todayText(),
                            operatorName);
    tx.commit();
    return r;
}

QString saveRefusal(Database &db, const AgainstSourceKind &k, const Header &h, const QString &operatorName)
{
    // Only lines keyed by this operator in this session count as business; a line with a null mark
    // is taken as belonging to the current session. The tests run in a fixed order and the first
    // that fails gives the message: lines, handler, warehouse.
    if (!db.one(QStringLiteral("select id from ") + lineTable(k)
                    + QStringLiteral(" where gl_djh = ? and a_name = ? and coalesce(a_mark, ?) = ? limit 1"),
                {h.billNo, operatorName, SessionMark(), SessionMark()}))
        return QStringLiteral("单据中没有业务发生，不能保存！");
    if (h.handlerSn.isEmpty())
        return QStringLiteral("请选择经办人！");
    if (h.warehouseSn.isEmpty())
        return QStringLiteral("请选择仓库！");
    return {};
}

QString saveQuestion(const AgainstSourceKind &k, bool auditOnSave)
{
    return auditOnSave ? k.texts.auditOnSaveAsk : k.texts.pendingSaveAsk;
}

QString save(Database &db, const AgainstSourceKind &k, const Header &h, bool auditOnSave)
{
    {
        // The inner block commits the pending header before audit opens its own transaction, so an
        // over refusal there cannot take the saved document back.
        Transaction tx(db);
        const DocumentKind &t = k.target();
        // The header always starts as pending, status 0 with no checker, even when it is audited
        // straight afterwards; audit is the one place that posts. The total is computed from the
        // stored lines, not taken from the caller.
        db.insert(t.headerTable,
                  {{t.number, h.billNo},
                   {t.warehouseColumn, h.warehouseSn},
                   {QStringLiteral("u_sn"), h.handlerSn},
                   {k.partnerColumn, h.partnerSn},
                   {head(k, "zsl"), R(outstanding::totalQuantity(db, *k.lines, h.billNo), qtyDecimals())},
                   {t.dateColumn, h.date},
                   {head(k, "note"), h.note.trimmed()},
                   {QStringLiteral("a_name"), CurAdminName},
                   {t.status(), 0},
                   {head(k, "checker"), QString()},
                   {head(k, "chkrq"), QString()}});
        // The saved lines are nobody's unsaved lines any more.
        db.exec(QStringLiteral("update ") + t.lineTable + QStringLiteral(" set a_mark = ? where gl_djh = ?"),
                {SavedLinesMark, h.billNo});
        // With audit on save no pending entry is written, because audit logs the document itself
        // when it succeeds.
        if (!auditOnSave) {
            // Counts every line of the document, while audit logs only the posted ones: with two
            // goods lines and a discount line the pending entry says 3 and the audit entry 2.
            const int lines = int(
                db.number(QStringLiteral("select count(*) from ") + t.lineTable + QStringLiteral(" where gl_djh = ?"),
                          {h.billNo}));
            WriteLog(db, k.texts.pendingLog + h.billNo + goodsCount(lines));
        }
        tx.commit();
    }
    // An empty result means success on both paths; a text is the audit's refusal.
    return auditOnSave ? audit(db, k, h.billNo) : QString();
}

void retotal(Database &db, const AgainstSourceKind &k, const QString &number)
{
    // The total is computed afresh from the lines instead of being adjusted by a difference, so
    // calling this again does no harm. It has to run after the line change it accounts for.
    db.exec(QStringLiteral("update ") + k.target().headerTable + QStringLiteral(" set ") + head(k, "zsl")
                + QStringLiteral(" = ? where gl_djh = ?"),
            {R(outstanding::totalQuantity(db, *k.lines, number), qtyDecimals()), number});
}

// ---------------------------------------------------------------------------------------
// Audit and cancel

QString audit(Database &db, const AgainstSourceKind &k, const QString &number)
{
    // The order is over test, header state, posting, then removal of pending duplicates. Every
    // refusal returns before the first write, so a refused document leaves stock, source lines and
    // header as they were.
    const DocumentKind &t = k.target();
    const OutstandingSource &s = *k.lines;
    const QString status = t.status();
    // Inside the write transaction: a document audited meanwhile against the same source
    // line is already counted in the source line's done quantity here.
    Transaction tx(db);
    // A line is over when its source quantity is less than done plus written off plus the line's
    // own quantity. With 10 ordered, 6 done and 1 written off, a line of 3 gives 10 < 10 and
    // passes, a line of 4 gives 10 < 11 and is refused. Both sides are rounded, so residue in the
    // last binary digits does not count as over. The lowest line id is the one named.
    const auto over = db.one(
        QStringLiteral("select s.") + s.targetSource + QStringLiteral(" as src, s.g_sn from ") + t.lineTable
            + QStringLiteral(" s join ") + s.lineTable
            + QStringLiteral(" l on l.id2 = s.id2 and l.g_sn = s.g_sn and l.") + s.number + QStringLiteral(" = s.")
            + s.targetSource + QStringLiteral(" where s.gl_djh = ? and exists (select 1 from ") + t.headerTable
            + QStringLiteral(" d where d.gl_djh = s.gl_djh")
            + (k.overTestPendingOnly ? QStringLiteral(" and d.") + status + QStringLiteral(" = 0") : QString())
            + QStringLiteral(") and R(l.") + s.quantity + QStringLiteral(", ?) < R(coalesce(l.") + s.done
            + QStringLiteral(", 0) + coalesce(l.") + s.writtenOff + QStringLiteral(", 0) + s.") + s.targetQuantity
            + QStringLiteral(", ?) order by s.id limit 1"),
        {number, qtyDecimals(), qtyDecimals()});
    const QString overRefusal = over ? k.texts.overSource + over->text("src") + QStringLiteral("】的商品【")
                                           + over->text("g_sn") + k.texts.overRest
                                     : QString();
    // When every header counts, the refusal comes before the state is read, so auditing an audited
    // document again can be refused: with 10 ordered, 10 done by this document and its line of 10,
    // the test sees 10 < 20. For the pending-only members the refusal waits until the status is
    // known.
    if (over && !k.overTestPendingOnly)
        return overRefusal;
    // Several headers may carry the same number. For the pending-only members the highest status
    // sorts first, so an audited header wins over its pending duplicates; for the others the
    // lowest id decides.
    const auto h = db.one(QStringLiteral("select id, ") + status + QStringLiteral(" as status, ") + t.warehouseColumn
                              + QStringLiteral(" as warehouse, ") + t.dateColumn + QStringLiteral(" as date from ")
                              + t.headerTable + QStringLiteral(" where gl_djh = ? order by ")
                              + (k.overTestPendingOnly ? status + QStringLiteral(" desc, ") : QString())
                              + QStringLiteral("id limit 1"),
                          {number});
    if (!h)
        return k.texts.notFound + number;
    // An audited document skips the whole posting and only reaches the delete below. Without this
    // test a second audit would move the stock and raise the done quantities twice.
    if (h->integer("status") != 1) {
        if (over)
            return overRefusal;
        const QString warehouse = h->text("warehouse");
        // Addressed by id, so exactly the header read above becomes audited and its duplicates
        // stay at 0. This has to happen before the delete at the end, which would otherwise remove
        // this header as well.
        db.exec(QStringLiteral("update ") + t.headerTable + QStringLiteral(" set ") + status + QStringLiteral(" = 1, ")
                    + head(k, "checker") + QStringLiteral(" = ?, ") + head(k, "chkrq")
                    + QStringLiteral(" = ? where id = ?"),
                {CurAdminName, todayText(), h->value("id")});
        const Rows lines = postedLines(db, k, number);
        for (const Row &l : lines) {
            const double qty = l.num("qty");
            // The sign applies to the stock alone. For a member with stockSign -1, a line of 5
            // takes 5 out of the warehouse, yet still adds 5 to the done quantity of its source
            // line.
            movePhysicalStock(db, l.text("g_sn"), warehouse, k.stockSign * qty);
            db.exec(QStringLiteral("update ") + s.lineTable + QStringLiteral(" set ") + s.done
                        + QStringLiteral(" = R(coalesce(") + s.done + QStringLiteral(", 0) + ?, ?) where id2 = ?"),
                    {qty, qtyDecimals(), l.value("id2")});
        }
        WriteLog(db, k.texts.auditLog + number + goodsCount(int(lines.size())));
        // Runs after the loop, because a source document becomes complete only through the done
        // quantities just raised.
        markComplete(db, k, sourcesOf(db, k, number));
        refreshMonth(db, warehouse, h->text("date"));
    }
    // Drops the pending headers left under this number. The audited one has status 1 by now and
    // survives.
    db.exec(QStringLiteral("delete from ") + t.headerTable + QStringLiteral(" where gl_djh = ? and ") + status
                + QStringLiteral(" = 0"),
            {number});
    tx.commit();
    return {};
}

QString cancelRefusal(Database &db, const AgainstSourceKind &k, const QString &number, const QString &checker)
{
    // Three ways past this rule: the administrator role, being the auditor, or holding the cancel
    // right that AdminHasRight checks against this auditor.
    const DocumentRights &rights = k.source->rights;
    if (CurRoleSn != AdminRoleSn && checker != CurAdminName && !AdminHasRight(db, rights.group, rights.cancel, checker))
        return QStringLiteral("单据：") + number + QStringLiteral("，的审核人：") + checker
               + QStringLiteral("\r\n\r\n不允许其他人取消审核！");
    // writeOff copies the source line's id2 into the return's lines, and that shared id2 is the
    // tie looked for here. With 10 ordered, 6 done and 4 written off, cancelling the 6 would leave
    // a write-off that no longer matches the rest. Lines with id2 0 or null are left out, as they
    // would match each other without sharing a source line. Only the first return found is named.
    const auto tied = db.one(QStringLiteral("select t.gl_djh from ") + lineTable(k) + QStringLiteral(" s join ")
                                 + k.writeOff->lineTable
                                 + QStringLiteral(" t on t.id2 = s.id2 where s.gl_djh = ? and s.g_sn <> ? "
                                                  "and coalesce(s.id2, 0) <> 0 order by s.id, t.id limit 1"),
                             {number, Discount});
    if (tied)
        return k.texts.tiedDocument + number + k.texts.tiedReturn + tied->text(0) + k.texts.tiedRest;
    return {};
}

void cancelAudit(Database &db, const AgainstSourceKind &k, const QString &number)
{
    // Mirrors audit step by step. It does not ask cancelRefusal itself, so the caller has to do
    // that first, as cancelAudits does.
    const DocumentKind &t = k.target();
    const OutstandingSource &s = *k.lines;
    const QString status = t.status();
    Transaction tx(db);
    const auto h =
        db.one(QStringLiteral("select ") + t.warehouseColumn + QStringLiteral(" as warehouse, ") + t.dateColumn
                   + QStringLiteral(" as date from ") + t.headerTable + QStringLiteral(" where gl_djh = ? and ")
                   + status + QStringLiteral(" = 1 order by id limit 1"),
               {number});
    // Returning before any write makes a repeated cancel harmless: the stock is not moved back a
    // second time.
    if (!h)
        return; // already pending: nothing to take back
    const QString warehouse = h->text("warehouse");
    // Must come before the status is set back to 0 below. Afterwards the former audited header
    // could not be told from its pending duplicates, and this delete would take it too.
    db.exec(QStringLiteral("delete from ") + t.headerTable + QStringLiteral(" where gl_djh = ? and ") + status
                + QStringLiteral(" = 0"),
            {number});
    for (const Row &l : postedLines(db, k, number)) {
        const double qty = l.num("qty");
        // The opposite sign to the audit: what came in goes out, and what went out comes back.
        movePhysicalStock(db, l.text("g_sn"), warehouse, -k.stockSign * qty);
        // Never below 0 (a "case", as the server has no two-argument max).
        const QString left = QStringLiteral("R(coalesce(") + s.done + QStringLiteral(", 0) - ?, ?)");
        // The rounded difference stands twice in the statement, so its two values are bound twice,
        // in the order of the placeholders. With 3 done and a line of 5 the difference is -2 and 0
        // is stored.
        db.exec(QStringLiteral("update ") + s.lineTable + QStringLiteral(" set ") + s.done
                    + QStringLiteral(" = case when ") + left + QStringLiteral(" > 0 then ") + left
                    + QStringLiteral(" else 0 end where id2 = ?"),
                {qty, qtyDecimals(), qty, qtyDecimals(), l.value("id2")});
    }
    // The mark is cleared on each source of the document without testing for outstanding lines
    // again.
    for (const QString &src : sourcesOf(db, k, number))
        db.exec(QStringLiteral("update ") + s.headerTable + QStringLiteral(" set ") + s.complete
                    + QStringLiteral(" = 0 where ") + s.number + QStringLiteral(" = ?"),
                {src});
    // Only the status and the audit fields are reset. The header and its lines stay, so the
    // document can be audited again.
    db.exec(QStringLiteral("update ") + t.headerTable + QStringLiteral(" set ") + status + QStringLiteral(" = 0, ")
                + head(k, "chkrq") + QStringLiteral(" = '', ") + head(k, "checker")
                + QStringLiteral(" = '' where gl_djh = ?"),
            {number});
    WriteLog(db, k.texts.cancelLog + number);
    refreshMonth(db, warehouse, h->text("date"));
    tx.commit();
}

CancelAll cancelAudits(Database &db, const AgainstSourceKind &k,
                       const QVector<QPair<QString, QString>> &numberAndChecker)
{
    CancelAll r;
    r.listed = int(numberAndChecker.size());
    for (const auto &[number, checker] : numberAndChecker) {
        // The refusal is asked anew for each document just before its cancel. Each cancel commits
        // by itself, so those already done stay cancelled if a later one fails.
        if (!cancelRefusal(db, k, number, checker).isEmpty())
            continue;
        cancelAudit(db, k, number);
        ++r.cancelled;
    }
    return r;
}

QString cancelAllMessage(const CancelAll &r)
{
    // The operator gets both counts, since skipped documents are not named: 5 listed and 3
    // cancelled means two need a cancel of their own, which then shows the reason.
    return QStringLiteral("取消审核完成，共 ") + QString::number(r.listed)
           + QStringLiteral(" 个单据，\r\n\r\n取消审核 ") + QString::number(r.cancelled)
           + QStringLiteral(" 个单据，\r\n\r\n如果有未取消审核的单据，\r\n\r\n请单独取消审核！");
}

// ---------------------------------------------------------------------------------------
// The query of audited documents and the printed bill

QString goodsKeyCondition(const QueryFilter &f, Params &params)
{
    const QString key = f.goodsKey.trimmed();
    if (key.isEmpty())
        return {};
    // One value for each of the three placeholders below. They are appended to params, so the
    // caller must place the condition in its SQL at the matching point among its other parameters.
    for (int i = 0; i < 3; ++i)
        params << LikeContains(key);
    // Begins with " and ", so it can only follow an existing where condition, in a query that
    // joins the goods as "g". The doubled backslash reaches the SQL as a single one, declared as
    // the escape character of the pattern.
    return QStringLiteral(
        " and (g.g_sn like ? escape '\\' or g.g_name like ? escape '\\' or g.g_jm like ? escape '\\')");
}

QString printLinesSql(const AgainstSourceKind &k)
{
    // The prices are read from the source line at printing time and come back under the source
    // kind's column names, not the receiving kind's. The inner joins also leave out a line whose
    // goods record is gone.
    const OutstandingSource &s = *k.lines;
    const DocumentKind &src = *k.source;
    return QStringLiteral("select s.*, g.g_name, g.dw_name, g.gg_name, g.color_name, g.g_sptm, g.g_bz, l.")
           + src.line("taxdj") + QStringLiteral(", l.") + src.line("dj") + QStringLiteral(", l.") + src.line("dzl")
           + QStringLiteral(" from ") + lineTable(k) + QStringLiteral(" s join jxc_goods g on g.g_sn = s.g_sn join ")
           + s.lineTable + QStringLiteral(" l on l.") + s.number + QStringLiteral(" = s.") + s.targetSource
           + QStringLiteral(" and l.g_sn = s.g_sn and l.id2 = s.id2 where s.gl_djh = ? and coalesce(s.g_sn, '') <> '' "
                            "order by s.id");
}

std::optional<Row> storedDocument(Database &db, const AgainstSourceKind &k, const QString &number)
{
    // Left joins, so a document whose warehouse or handler record is missing is still found, with
    // a null name. Among headers with the same number the lowest id is taken.
    return db.one(QStringLiteral("select d.*, c.ck_name, u.u_name from ") + k.target().headerTable
                      + QStringLiteral(" d left join jxc_ckxx c on c.ck_sn = d.ck_sn left join jxc_user u "
                                       "on u.u_sn = d.u_sn where d.gl_djh = ? order by d.id limit 1"),
                  {number});
}

// ---------------------------------------------------------------------------------------
// The write-off of what will never be taken

QString writeOff(Database &db, const AgainstSourceKind &k, const QString &sourceNo)
{
    // Closes the source lines first, then builds the return from the rows read before that, then
    // posts it, all in one transaction. It moves no physical stock itself. An empty result means
    // there was no source header or nothing outstanding.
    const OutstandingSource &s = *k.lines;
    const DocumentKind &src = *k.source;
    const DocumentKind &w = *k.writeOff;
    // An amount of the return: to the total decimals with cs_zjews, else as computed.
    auto amount = [&k](double x) {
        // The system setting goes before the member's own rule: 12.3456 with two total decimals
        // gives 12.35, whatever writeOffToEight says.
        return IsTrue(TotalDecimalsOn) ? R(x, TotalDecimals.toInt()) : k.writeOffToEight ? R(x, 8) : x;
    };
    auto line = [&src](const Row &l, const char *column) { return l.num(src.line(column)); };
    Transaction tx(db);
    const auto h = k.head(db, sourceNo);
    if (!h)
        return {};
    // Read into memory before the updates below, because the return is built from these rows after
    // the source table has changed.
    const Rows lines = db.query(QStringLiteral("select l.* from ") + s.lineTable + QStringLiteral(" l where l.")
                                    + s.number + QStringLiteral(" = ? and ") + outstanding::outstandingCondition(s)
                                    + QStringLiteral(" order by l.id"),
                                {sourceNo, qtyDecimals(), qtyDecimals()});
    if (lines.isEmpty())
        return {};
    const QString rest =
        QStringLiteral("R(") + s.quantity + QStringLiteral(" - coalesce(") + s.done + QStringLiteral(", 0), ?)");
    // The written-off quantity is set, not added to: 10 ordered and 6 done stores 4, and a former
    // value is replaced. The rest appears twice in the statement, hence the two bound precisions.
    for (const Row &l : lines)
        db.exec(QStringLiteral("update ") + s.lineTable + QStringLiteral(" set ") + s.writtenOff
                    + QStringLiteral(" = case when ") + rest + QStringLiteral(" > 0 then ") + rest
                    + QStringLiteral(" else 0 end where id = ?"),
                {qtyDecimals(), qtyDecimals(), l.value("id")});
    // No test through markComplete is needed: the loop above has just written off the rest of
    // every outstanding line.
    db.exec(QStringLiteral("update ") + s.headerTable + QStringLiteral(" set ") + s.complete
                + QStringLiteral(" = 1 where ") + s.number + QStringLiteral(" = ?"),
            {sourceNo});

    const QString today = todayText();
    const QString number = GetNextBillNo(db, w.lineTable, w.lineNumber, w.prefix);
    double total = 0;
    int written = 0;
    for (const Row &l : lines) {
        // The same difference and rounding as in the SQL above, so the return's line carries the
        // quantity just written off. A line with nothing left gets no return line and is not
        // counted.
        const double q = R(l.num(s.quantity) - l.num(s.done), qtyDecimals());
        if (q <= 0)
            continue;
        const double dj = line(l, "dj"), taxdj = line(l, "taxdj"), dzl = line(l, "dzl");
        // With q 4, taxdj 11.3 and dzl 0.9 this is 40.68. For dj 10 the je below is 36 and the
        // taxje 4.68, which add up to it.
        const double zje = amount(q * taxdj * dzl);
        // Sums the amounts after rounding, so the header's total agrees with the lines as they are
        // stored.
        total += zje;
        ++written;
        // The id2 is what later ties this return to the source line and makes cancelRefusal stop a
        // cancel. The operator name is carried over from the source line, while the header below
        // takes the current one.
        QVector<QPair<QString, QVariant>> values{{w.lineNumber, number},
                                                 {w.line("dj"), dj},
                                                 {w.line("sl"), q},
                                                 {w.line("zje"), zje},
                                                 {w.line("dzl"), dzl},
                                                 {QStringLiteral("g_sn"), l.text("g_sn")},
                                                 {QStringLiteral("a_name"), l.text("a_name")},
                                                 {QStringLiteral("a_mark"), SavedLinesMark},
                                                 {w.line("je"), amount(q * dj * dzl)},
                                                 {w.line("tax"), line(l, "tax")},
                                                 {w.line("taxdj"), taxdj},
                                                 // The tax of the discounted amounts, so net plus tax is the total.
                                                 {w.line("taxje"), amount(q * (taxdj - dj) * dzl)},
                                                 {QStringLiteral("id2"), l.value("id2")}};
        if (k.writeOffCosts)
            values << QPair<QString, QVariant>{w.line("zhje"), zje}
                   << QPair<QString, QVariant>{w.line("lsj"), line(l, "lsj")}
                   << QPair<QString, QVariant>{w.line("cbj"), line(l, "cbj")}
                   << QPair<QString, QVariant>{w.line("zcb"), amount(q * line(l, "cbj"))};
        db.insert(w.lineTable, values);
    }
    // Stored as audited from the start, with today's date and the current operator as checker, so
    // it never passes through audit. The lines hold positive amounts and the header the negative
    // total: 40.68 becomes -40.68.
    db.insert(w.headerTable, {{w.number, number},
                              {w.partnerColumn, h->text(src.partnerColumn)},
                              {QStringLiteral("ck_sn"), h->text("ck_sn")},
                              {w.dateColumn, today},
                              {w.head("yfje"), -(k.writeOffToEight ? R(total, 8) : total)},
                              {w.head("sfje"), 0.0},
                              {QStringLiteral("u_sn"), h->text("u_sn")},
                              {w.head("note"), QStringLiteral("单据") + sourceNo + QStringLiteral("取消出库")},
                              {QStringLiteral("a_name"), CurAdminName},
                              {w.status(), 1},
                              {w.head("checker"), CurAdminName},
                              {w.head("chkrq"), today},
                              {w.head("fpno"), QString()},
                              {w.head("fpje"), 0.0},
                              {w.head("jsfs"), 1},
                              {w.head("hkje"), 0.0},
                              {w.head("kmmc"), h->text(src.head("kmmc"))},
                              {w.head("qk"), 0}});
    // Called once the return's lines and header are stored, and before the commit, so the return
    // and its posting are committed together.
    k.post(db, number, sourceNo);
    // Logs the number of return lines written, which can be smaller than the number of source
    // lines read.
    if (!k.texts.writeOffLog.isEmpty())
        WriteLog(db, k.texts.writeOffLog + sourceNo + QStringLiteral("通过审核") + goodsCount(written));
    tx.commit();
    return number;
}

} // namespace againstsource
