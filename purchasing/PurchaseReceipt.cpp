// Data functions of the purchase receipt: lines, save, audit and the pending documents.
#include "purchasing/PurchaseReceipt.h"

#include "common/BillNo.h"
#include "common/DocumentData.h"
#include "common/OperationLog.h"
#include "common/PostPurchase.h"
#include "common/Session.h"
#include "common/SessionMark.h"
#include "common/SystemParams.h"
#include "common/TextUtil.h"
#include "database/ErrorText.h"
#include "database/Rounding.h"

#include <QDate>
#include <cmath>

namespace purchasing {

namespace {

// Passed to the shared document functions, this selects the receipt's tables, number prefix and
// posting routine.
const DocumentKind &K = PurchaseReceiptKind();

// Amount columns hold 8 decimals: a value left unrounded by its rule is stored to 8.
double R8(double x) { return R(x, 8); }

// The local date in year-month-day form, which sorts and compares correctly as text.
QString today() { return QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")); }

} // namespace

// Copies the global parameters into one value, so the functions below depend on what they are
// handed and one operation sees the same settings from start to end. A TotalDecimals that is not a
// number gives 0.
ReceiptSettings currentReceiptSettings()
{
    ReceiptSettings s;
    s.amountDecimals = AmountDecimals;
    s.quantityDecimals = QtyDecimals;
    s.totalDecimalsOn = IsTrue(TotalDecimalsOn);
    s.totalDecimals = TotalDecimals.toInt();
    s.goodsReceipt = IsTrue(GoodsReceiptOn);
    s.repeatAccumulates = IsTrue(ScanAccumulate);
    s.priceProposal = PurchasePriceSource;
    s.differenceMode = DifferenceBalanceMode;
    s.paidDefault = PurchasePaidDefault;
    s.auditOnSave = IsTrue(AuditOnSave);
    s.invoices = IsTrue(InvoicesOn);
    s.operatorName = CurAdminName;
    return s;
}

// ---------------------------------------------------------------------------------------
// Lines

double amountDue(Database &db, const QString &billNo, const ReceiptSettings &s)
{
    // The sum over the lines is rounded once, at the end, and only when the total has its own
    // decimals. With s.T() at 1, lines adding up to 12.34 give 12.3.
    const double due = documents::amountDue(db, K, billNo);
    return s.totalDecimalsOn ? R(due, s.T()) : due;
}

double linesTotal(Database &db, const QString &billNo, const ReceiptSettings &s)
{
    const double all = documents::linesTotal(db, K, billNo);
    return s.totalDecimalsOn ? R(all, s.T()) : all;
}

// Reads the stored line, lets applyCellEdit work out the values that follow from the changed cell,
// and writes the line back. A line deleted in the meantime is ignored silently.
void editLineCell(Database &db, qint64 lineId, const QString &field, const QString &value, const ReceiptSettings &s)
{
    const auto row = db.one(QStringLiteral("select * from jxc_jhsp where id = ?"), {lineId});
    if (!row)
        return;
    documents::writeLine(db, K, lineId, applyCellEdit(documents::readLine(K, *row), field, value, s));
}

// Stores the values as given, without calculating; the settings only supply the operator's name.
qint64 insertLine(Database &db, const QString &billNo, const QString &goods, const LineValues &v,
                  const ReceiptSettings &s, const QString &remark)
{
    return documents::insertLine(db, K, billNo, goods, v, s.operatorName, remark);
}

// Looks up the goods, then adds a line or raises an existing one. All refusals happen before the
// transaction opens, so they leave nothing changed. The document number may be replaced on the
// way, so the caller has to go on with the one in the result.
BarcodeResult addByBarcode(Database &db, const QString &code, const QString &billNo, const QString &date,
                           const BarcodeOptions &o, const ReceiptSettings &s)
{
    BarcodeResult r;
    r.billNo = billNo;
    const QString c = code.trimmed();
    // An empty scan returns without a message and with added still unset, so nothing is reported
    // to the operator.
    if (c.isEmpty())
        return r;
    // Only the main barcode is recognised.
    const auto goods = db.one(QStringLiteral("select * from jxc_goods where g_sptm = ? order by id limit 1"), {c});
    // Goods with a nonzero g_jy are treated like an unknown barcode and get the same message.
    if (!goods || goods->num(QStringLiteral("g_jy")) != 0) {
        r.message = QStringLiteral("没有找到与该条码匹配的商品，请检查！");
        return r;
    }
    const QString gsn = goods->text(QStringLiteral("g_sn"));
    // This looks at every line under the number, whoever entered it, whereas the accumulation
    // further down only considers the operator's own lines of this session.
    if (o.refuseRepeats
        && !db.text(QStringLiteral("select id from jxc_jhsp where j_sn = ? and g_sn = ? limit 1"), {billNo, gsn})
                .isEmpty()) {
        r.message = QStringLiteral("该商品已添加，不能重复添加，\r\n\r\n可以修改已添加商品的数量！");
        r.clearEdit = true;
        return r;
    }
    const double p = proposedPrice(goods->num(QStringLiteral("g_scjj")), goods->num(QStringLiteral("g_jj")),
                                   goods->num(QStringLiteral("g_pjjj")), s);
    Transaction tx(db);
    // Taking the number and writing the line share one transaction. From here on r.billNo must be
    // used instead of billNo, because the number may have changed.
    r.billNo = documents::ensureOwnNumber(db, K, billNo, date, s.operatorName);
    std::optional<Row> existing;
    // The mark is bound twice: coalesce replaces a null a_mark by the current mark, so lines
    // without a mark count as this session's, while lines marked by another session do not match.
    // The lowest id wins when several lines qualify.
    if (s.repeatAccumulates)
        existing =
            db.one(QStringLiteral(
                       "select * from jxc_jhsp where j_sn = ? and g_sn = ? and a_name = ? and coalesce(a_mark, ?) = ? "
                       "order by id limit 1"),
                   {r.billNo, gsn, s.operatorName, SessionMark(), SessionMark()});
    if (existing) {
        r.lineId = existing->integer(QStringLiteral("id"));
        documents::writeLine(db, K, r.lineId, barcodeRepeat(documents::readLine(K, *existing), s));
    } else {
        r.lineId = insertLine(db, r.billNo, gsn, barcodeNewLine(p, s), s);
    }
    tx.commit();
    r.added = true;
    r.clearEdit = true;
    return r;
}

// ---------------------------------------------------------------------------------------
// Picker scratch rows

qint64 addScratchRow(Database &db, const QString &goods, double quantity, const ReceiptSettings &s)
{
    // Goods that are not found get price 0, and the scratch row is still inserted.
    const auto g = db.one(QStringLiteral("select g_scjj, g_jj, g_pjjj from jxc_goods where g_sn = ?"), {goods});
    const double p = g ? proposedPrice(g->num(QStringLiteral("g_scjj")), g->num(QStringLiteral("g_jj")),
                                       g->num(QStringLiteral("g_pjjj")), s)
                       : 0;
    return documents::insertScratchRow(db, goods, pickerNewRow(p, quantity, s), s.operatorName);
}

// The same read, calculate and write cycle as editLineCell, but on the picker's table and with the
// picker's own rule.
void editScratchCell(Database &db, qint64 rowId, const QString &field, const QString &value, const ReceiptSettings &s)
{
    const auto r = db.one(QStringLiteral("select * from jxc_tempspxf where id = ?"), {rowId});
    if (!r)
        return;
    documents::writeScratchRow(db, rowId, pickerCellEdit(documents::readScratchRow(*r), field, value, s));
}

// Each scratch row passes through pickedLine on its way into the document, so the received
// quantity is set there and not in the picker.
int copyScratchRows(Database &db, const QString &billNo, const ReceiptSettings &s)
{
    return documents::copyScratchRows(db, K, billNo, s.operatorName,
                                      [&s](const DocumentLine &row) { return pickedLine(row, s); });
}

// While goods receipt is a separate step nothing has arrived yet, so 12 picked give rksl 0;
// without that step the 12 count as received at once. The row is a copy, so the caller's values
// stay untouched.
LineValues pickedLine(LineValues row, const ReceiptSettings &s)
{
    row.rksl = s.goodsReceipt ? 0 : row.sl;
    return row;
}

qint64 saveEditorLine(Database &db, EditorTarget target, qint64 id, const QString &billNo, const QString &goods,
                      const LineValues &v, const QString &remark, const ReceiptSettings &s)
{
    return documents::saveEditedLine(db, K, target, id, billNo, goods, v, remark, s.operatorName);
}

// ---------------------------------------------------------------------------------------
// Save

CheckResult checkBeforeSave(Database &db, const ReceiptHeader &h, const ReceiptSettings &s)
{
    // Only the operator's own lines of this session count, the same selection saveReceipt uses for
    // its line count. The checks stop at the first failure, so one message is shown at a time.
    if (db.text(QStringLiteral(
                    "select id from jxc_jhsp where j_sn = ? and a_name = ? and coalesce(a_mark, ?) = ? limit 1"),
                {h.billNo, s.operatorName, SessionMark(), SessionMark()})
            .isEmpty())
        return {false, QStringLiteral("单据中没有业务发生，不能保存！")};
    if (h.supplierText.trimmed().isEmpty())
        return {false, QStringLiteral("请选择供货商！")};
    if (h.handlerSn.isEmpty())
        return {false, QStringLiteral("请选择经办人！")};
    if (h.warehouseSn.isEmpty())
        return {false, QStringLiteral("请选择仓库！")};
    return {};
}

// The wording depends on the same auditOnSave switch that saveReceipt acts on, so question and
// behaviour must change together.
QString saveQuestion(const ReceiptSettings &s)
{
    if (s.auditOnSave)
        return QStringLiteral(
            "单据保存后将直接审核，是否确认保存？\r\n\r\n保存后如果有问题可以在“进退货查询”功能中取消审核！");
    return QStringLiteral("单据保存后处于“未审核”状态，是否确认保存？\r\n\r\n处于“未审核”状态的采购单，可以在“待审核采"
                          "\r\n\r\n购单”面板中，进行修改及审核操作！");
}

// Stores the header and takes over the lines in one transaction, then audits in a second one if
// the settings ask for it. The header is taken by value because paid amount and number may be
// adjusted; the number finally used is in the result.
SaveResult saveReceipt(Database &db, ReceiptHeader h, const ReceiptSettings &s)
{
    SaveResult result;
    // Paid is rounded to the same decimals as the amount due, otherwise the rounding alone could
    // appear as a difference between the two.
    if (s.totalDecimalsOn)
        h.paid = R(h.paid, s.T());
    {
        Transaction tx(db);
        // Counted for the log before the lines are renumbered and marked as saved; afterwards this
        // condition would no longer find them.
        const int lineCount = int(db.number(
            QStringLiteral("select count(*) from jxc_jhsp where j_sn = ? and a_name = ? and coalesce(a_mark, ?) = ?"),
            {h.billNo, s.operatorName, SessionMark(), SessionMark()}));
        // Another document may have been saved under the proposed number meanwhile.
        if (!db.text(QStringLiteral("select id from jxc_jhd where j_sn = ? limit 1"), {h.billNo}).isEmpty()) {
            // The operator's own lines move to the new number and h.billNo follows at once,
            // because the total, the header and all later updates go by it.
            const QString renewed = documents::numberOverHeaders(db, K, h.date);
            documents::moveOwnLines(db, K, h.billNo, renewed, s.operatorName);
            h.billNo = renewed;
        }
        const double due = amountDue(db, h.billNo, s);
        // In this mode the header stores the paid amount as due. With due 100 and paid 95 it holds
        // 95 and 95, and the audit finds no discount; otherwise it holds 100 and 95, and the audit
        // records 5. The mode affects only the header: the call to SpreadPurchaseDiscount below
        // does not test it.
        const bool spreadMode = h.settlement == 0 && s.differenceMode == QLatin1String("0");
        // A ticked box counts only while it is shown, so a leftover tick in a hidden control has
        // no effect.
        const bool direct = h.receiveShown && h.receiveChecked;
        // The document starts as pending: status 0, no checker, and discount and later payments at
        // 0. auditReceipt fills in status, checker, audit date and discount. j_crk is 1 when goods
        // receipt is off or the goods are received directly.
        db.insert(K.headerTable, {{QStringLiteral("j_sn"), h.billNo},
                                  {QStringLiteral("ghs_sn"), h.supplierSn},
                                  {QStringLiteral("ck_sn"), h.warehouseSn},
                                  {QStringLiteral("j_jhrq"), h.date},
                                  {QStringLiteral("j_yfje"), spreadMode ? h.paid : due},
                                  {QStringLiteral("j_sfje"), h.paid},
                                  {QStringLiteral("u_sn"), h.handlerSn},
                                  {QStringLiteral("j_note"), SafeSQLText(h.note.trimmed())},
                                  {QStringLiteral("j_sn2"), h.supplierBillNo.trimmed()},
                                  {QStringLiteral("a_name"), s.operatorName},
                                  {QStringLiteral("j_status"), 0},
                                  {QStringLiteral("j_checker"), QString()},
                                  {QStringLiteral("j_chkrq"), QString()},
                                  {QStringLiteral("j_yhje"), 0},
                                  {QStringLiteral("j_hkje"), 0},
                                  {QStringLiteral("j_th"), 0},
                                  {QStringLiteral("j_fpno"), h.invoiceNo.trimmed()},
                                  {QStringLiteral("j_fpje"), h.invoiceAmount},
                                  {QStringLiteral("j_jsfs"), h.settlement},
                                  {QStringLiteral("j_kmmc"), h.account},
                                  {QStringLiteral("j_crk"), (!s.goodsReceipt || direct) ? 1 : 0},
                                  {QStringLiteral("j_qk"), direct ? 1 : 0}});
        // The lines are the document's now: no place's unsaved lines any more.
        db.exec(QStringLiteral("update jxc_jhsp set a_mark = ? where j_sn = ?"), {SavedLinesMark, h.billNo});
        if (direct)
            db.exec(QStringLiteral("update jxc_jhsp set jh_rksl = jh_sl where j_sn = ?"), {h.billNo});
        // Without a separate goods receipt every line counts as fully received, whatever the check
        // box says, and jh_qxsl is cleared too.
        if (!s.goodsReceipt)
            db.exec(QStringLiteral("update jxc_jhsp set jh_rksl = jh_sl, jh_qxsl = 0 where j_sn = ?"), {h.billNo});
        // The threshold ignores floating point noise, so only a real difference is passed on. The
        // original due is used here, not the value the header may have received in its place.
        if (h.settlement == 0 && std::abs(due - h.paid) >= 0.000001)
            SpreadPurchaseDiscount(db, h.billNo, h.paid, due);
        if (!s.auditOnSave)
            WriteLog(db, QStringLiteral("增加未审核进货单") + h.billNo + QStringLiteral("，共")
                             + QString::number(lineCount) + QStringLiteral("种商品"));
        tx.commit();
    }
    result.billNo = h.billNo;
    // The saved document stays saved even when its audit is refused or fails.
    if (s.auditOnSave) {
        // The inner block has ended the save's transaction by now, and auditReceipt opens its own;
        // a failing audit therefore cannot undo the save.
        result.audit = auditReceipt(db, h.billNo, s);
        result.audited = result.audit.ok;
    }
    return result;
}

// ---------------------------------------------------------------------------------------
// Audit

CheckResult auditReceipt(Database &db, const QString &billNo, const ReceiptSettings &s)
{
    // A document without lines is refused with an empty message, which auditAll does not add to
    // its failures.
    if (db.text(QStringLiteral("select id from jxc_jhsp where j_sn = ? order by id limit 1"), {billNo}).isEmpty())
        return {false, QString()};
    try {
        Transaction tx(db);
        // Runs before the header is read, so that the header is taken as this call leaves it.
        FixDuplicateBillNo(db, billNo, K.prefix);
        const auto head = db.one(QStringLiteral("select * from jxc_jhd where j_sn = ? order by id limit 1"), {billNo});
        if (!head)
            return {false, QString()};
        // An already audited document is not posted a second time. Only pending headers left under
        // the same number are removed, and the call still reports success.
        if (head->integer(QStringLiteral("j_status")) != 1) {
            // Under settlement 0 whatever was not paid becomes the discount: 100 due and 95 paid
            // give 5. For other settlements the rest stays open and the discount is 0.
            const double yhje = head->integer(QStringLiteral("j_jsfs")) == 0
                                    ? head->num(QStringLiteral("j_yfje")) - head->num(QStringLiteral("j_sfje"))
                                    : 0.0;
            // Rounding uses the larger of the two decimal settings, so the finer one is not cut
            // off. The update goes by id and touches a single header even if several share the
            // number.
            db.exec(
                QStringLiteral("update jxc_jhd set j_yhje = ?, j_status = 1, j_checker = ?, j_chkrq = ? where id = ?"),
                {R(yhje, std::max(s.amountDecimals, s.T())), s.operatorName, today(),
                 head->integer(QStringLiteral("id"))});
            // Must follow the update: this header has status 1 by then and survives, while pending
            // duplicates go. Run earlier, it would delete the header itself.
            db.exec(QStringLiteral("delete from jxc_jhd where j_sn = ? and j_status = 0"), {billNo});
            // Posting comes after the header carries its final amounts and status. If it throws,
            // the commit is not reached and the handler returns the error as the refusal text.
            K.post(db, billNo);
        } else {
            db.exec(QStringLiteral("delete from jxc_jhd where j_sn = ? and j_status = 0"), {billNo});
        }
        tx.commit();
        return {};
    } catch (const std::exception &e) {
        return {false, ErrorText(e)};
    }
}

// Each document is audited in its own transaction, so one failure does not stop or undo the
// others. The failure list may be null. Refusals without a text are neither counted nor listed, so
// the count and the list need not add up to the number of documents.
int auditAll(Database &db, const QStringList &billNos, const ReceiptSettings &s, QStringList *failures)
{
    int audited = 0;
    for (const auto &n : billNos) {
        const auto r = auditReceipt(db, n, s);
        if (r.ok)
            ++audited;
        else if (failures && !r.message.isEmpty())
            failures->append(n + QStringLiteral("：") + r.message);
    }
    return audited;
}

// ---------------------------------------------------------------------------------------
// Pending documents

void retotalPending(Database &db, const QString &billNo, const ReceiptSettings &s)
{
    // Both sums are taken from the current lines, so this has to be called after the lines have
    // been changed.
    const double due = amountDue(db, billNo, s);
    const double all = linesTotal(db, billNo, s);
    const auto head = db.one(QStringLiteral("select j_jsfs from jxc_jhd where j_sn = ? and j_status = 0"), {billNo});
    if (!head)
        return;
    // Only with settlement 1 and paid default "1" does the paid amount stay as keyed; in all other
    // cases it is overwritten with the lines' total. Both updates are limited to pending headers.
    if (head->integer(QStringLiteral("j_jsfs")) == 1 && s.paidDefault == QLatin1String("1"))
        db.exec(QStringLiteral("update jxc_jhd set j_yfje = ? where j_sn = ? and j_status = 0"), {due, billNo});
    else
        db.exec(QStringLiteral("update jxc_jhd set j_yfje = ?, j_sfje = ? where j_sn = ? and j_status = 0"),
                {due, all, billNo});
}

// Updates the header, moves the lines if the number changed, and hands a remaining difference on,
// all in one transaction. The caller must continue with the returned number.
QString changePendingHeader(Database &db, HeaderChange c, const ReceiptSettings &s)
{
    Transaction tx(db);
    // A changed date alone does not renumber the document: a number for the new date is taken only
    // if the current one already occurs among the lines.
    if (c.date != c.loadedDate && BillNoExists(db, K.lineTable, K.lineNumber, c.billNo))
        c.billNo = documents::numberForDate(db, K, c.date);
    // The stored header still has the loaded number, so the search goes by that while j_sn
    // receives the new one. j_yfje is not among the columns, and the note is cut to 200 characters
    // after SafeNameText.
    db.exec(QStringLiteral(
                "update jxc_jhd set j_sn = ?, ghs_sn = ?, ck_sn = ?, u_sn = ?, j_jhrq = ?, j_fpno = ?, j_fpje = ?, "
                "j_note = ?, j_sfje = ?, j_jsfs = ?, j_kmmc = ? where j_sn = ? and j_status = 0"),
            {c.billNo, c.supplierSn, c.warehouseSn, c.handlerSn, c.date, c.invoiceNo.trimmed(), c.invoiceAmount,
             SafeNameText(c.note.trimmed()).left(200), c.paid, c.settlement, c.account, c.loadedBillNo});
    if (c.billNo != c.loadedBillNo)
        db.exec(QStringLiteral("update jxc_jhsp set j_sn = ? where j_sn = ?"), {c.billNo, c.loadedBillNo});
    // Read under the new number, which the update above has just stored. The amount due is the one
    // stored earlier, not a fresh sum of the lines; a null counts as 0.
    const double due = db.number(
        QStringLiteral("select coalesce(j_yfje, 0) from jxc_jhd where j_sn = ? and j_status = 0"), {c.billNo});
    if (c.settlement == 0 && std::abs(due - c.paid) >= 0.000001)
        SpreadPurchaseDiscount(db, c.billNo, c.paid, due);
    tx.commit();
    return c.billNo;
}

} // namespace purchasing
