// Data functions of the purchase receipt: lines, save, audit and the pending documents.
#include "purchasing/PurchaseReceipt.h"

#include "common/BillNo.h"
#include "common/OperationLog.h"
#include "common/PostPurchase.h"
#include "common/Session.h"
#include "common/SystemParams.h"
#include "common/TextUtil.h"
#include "database/Rounding.h"

#include <QDate>
#include <cmath>

namespace purchasing {

namespace {

const QString HeaderTable = QStringLiteral("jxc_jhd");
const QString LineTable = QStringLiteral("jxc_jhsp");
const QString NumberColumn = QStringLiteral("j_sn");
const QString Prefix = QStringLiteral("CJ");

// Amount columns hold 8 decimals: a value left unrounded by its rule is stored to 8.
double R8(double x) { return R(x, 8); }

QString today() { return QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")); }

// A contains-test on plain text: the typed value can hold % or _ and still matches as typed.
QString likeContains(const QString &text)
{
    QString v = text;
    v.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    v.replace(QLatin1Char('%'), QStringLiteral("\\%"));
    v.replace(QLatin1Char('_'), QStringLiteral("\\_"));
    return QLatin1Char('%') + v + QLatin1Char('%');
}

} // namespace

ReceiptSettings currentReceiptSettings()
{
    ReceiptSettings s;
    s.amountDecimals = AmountDecimals;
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
    const double due = db.number(QStringLiteral("select coalesce(sum(jh_zje), 0) from jxc_jhsp where j_sn = ? and g_sn <> ?"),
                                 {billNo, DiscountGoods});
    return s.totalDecimalsOn ? R(due, s.T()) : due;
}

double linesTotal(Database &db, const QString &billNo, const ReceiptSettings &s)
{
    const double all = db.number(QStringLiteral("select coalesce(sum(jh_zje), 0) from jxc_jhsp where j_sn = ?"), {billNo});
    return s.totalDecimalsOn ? R(all, s.T()) : all;
}

QString entryLinesSql()
{
    return QStringLiteral("select s.*, s.jh_dj * s.jh_dzl as dj, g.g_name, g.g_jm, g.dw_name, g.gg_name, g.color_name, "
                          "g.g_sccs, g.g_kc, g.g_bz from jxc_jhsp s left join jxc_goods g on g.g_sn = s.g_sn "
                          "where s.j_sn = ? and s.a_name = ? order by s.id");
}

QString pendingLinesSql()
{
    return QStringLiteral("select s.*, s.jh_dj * s.jh_dzl as dj, g.g_name, g.dw_name, g.gg_name, g.color_name, "
                          "g.g_sccs, g.g_kc, g.g_bz from jxc_jhsp s left join jxc_goods g on g.g_sn = s.g_sn "
                          "where s.j_sn = ? order by s.id");
}

LineValues readLine(const Row &r)
{
    LineValues v;
    v.dj = r.num(QStringLiteral("jh_dj"));
    v.sl = r.num(QStringLiteral("jh_sl"));
    v.je = r.num(QStringLiteral("jh_je"));
    v.tax = r.num(QStringLiteral("jh_tax"));
    v.taxdj = r.num(QStringLiteral("jh_taxdj"));
    v.taxje = r.num(QStringLiteral("jh_taxje"));
    v.zje = r.num(QStringLiteral("jh_zje"));
    v.rksl = r.num(QStringLiteral("jh_rksl"));
    v.dzl = r.num(QStringLiteral("jh_dzl"));
    return v;
}

void writeLine(Database &db, qint64 lineId, const LineValues &v)
{
    db.exec(QStringLiteral("update jxc_jhsp set jh_dj = ?, jh_sl = ?, jh_je = ?, jh_tax = ?, jh_taxdj = ?, jh_taxje = ?, "
                           "jh_zje = ?, jh_rksl = ?, jh_dzl = ? where id = ?"),
            {R8(v.dj), R8(v.sl), R8(v.je), R8(v.tax), R8(v.taxdj), R8(v.taxje), R8(v.zje), R8(v.rksl), R8(v.dzl), lineId});
}

void editLineCell(Database &db, qint64 lineId, const QString &field, const QString &value, const ReceiptSettings &s)
{
    const auto row = db.one(QStringLiteral("select * from jxc_jhsp where id = ?"), {lineId});
    if (!row)
        return;
    writeLine(db, lineId, applyCellEdit(readLine(*row), field, value, s));
}

QString ensureOwnNumber(Database &db, const QString &billNo, const QString &date, const ReceiptSettings &s)
{
    if (!BillNoExists(db, LineTable, NumberColumn, billNo))
        return billNo;
    QString renewed = GetNextBillNoForDate(db, LineTable, NumberColumn, Prefix, date);
    // The operator's own lines of the old number go along, so the document keeps them.
    moveOwnLines(db, billNo, renewed, s);
    return renewed;
}

void moveOwnLines(Database &db, const QString &from, const QString &to, const ReceiptSettings &s)
{
    if (from == to)
        return;
    db.exec(QStringLiteral("update jxc_jhsp set j_sn = ? where j_sn = ? and a_name = ?"), {to, from, s.operatorName});
}

qint64 insertLine(Database &db, const QString &billNo, const QString &goods, const LineValues &v,
                  const ReceiptSettings &s, const QString &remark)
{
    return db.insert(LineTable, {{QStringLiteral("j_sn"), billNo},
                                 {QStringLiteral("g_sn"), goods},
                                 {QStringLiteral("a_name"), s.operatorName},
                                 {QStringLiteral("jh_dj"), R8(v.dj)},
                                 {QStringLiteral("jh_sl"), R8(v.sl)},
                                 {QStringLiteral("jh_je"), R8(v.je)},
                                 {QStringLiteral("jh_tax"), R8(v.tax)},
                                 {QStringLiteral("jh_taxdj"), R8(v.taxdj)},
                                 {QStringLiteral("jh_taxje"), R8(v.taxje)},
                                 {QStringLiteral("jh_zje"), R8(v.zje)},
                                 {QStringLiteral("jh_rksl"), R8(v.rksl)},
                                 {QStringLiteral("jh_qxsl"), 0},
                                 {QStringLiteral("jh_dzl"), R8(v.dzl)},
                                 {QStringLiteral("jh_bz"), remark}});
}

BarcodeResult addByBarcode(Database &db, const QString &code, const QString &billNo, const QString &date,
                           const BarcodeOptions &o, const ReceiptSettings &s)
{
    BarcodeResult r;
    r.billNo = billNo;
    const QString c = code.trimmed();
    if (c.isEmpty())
        return r;
    // Only the main barcode is recognised.
    const auto goods = db.one(QStringLiteral("select * from jxc_goods where g_sptm = ? order by id limit 1"), {c});
    if (!goods || goods->num(QStringLiteral("g_jy")) != 0) {
        r.message = QStringLiteral("没有找到与该条码匹配的商品，请检查！");
        return r;
    }
    const QString gsn = goods->text(QStringLiteral("g_sn"));
    if (o.refuseRepeats
        && !db.text(QStringLiteral("select id from jxc_jhsp where j_sn = ? and g_sn = ? limit 1"), {billNo, gsn}).isEmpty()) {
        r.message = QStringLiteral("该商品已添加，不能重复添加，\r\n\r\n可以修改已添加商品的数量！");
        r.clearEdit = true;
        return r;
    }
    const double p = proposedPrice(goods->num(QStringLiteral("g_scjj")), goods->num(QStringLiteral("g_jj")),
                                   goods->num(QStringLiteral("g_pjjj")), s);
    Transaction tx(db);
    r.billNo = ensureOwnNumber(db, billNo, date, s);
    std::optional<Row> existing;
    if (s.repeatAccumulates)
        existing = db.one(QStringLiteral("select * from jxc_jhsp where j_sn = ? and g_sn = ? and a_name = ? order by id limit 1"),
                          {r.billNo, gsn, s.operatorName});
    if (existing) {
        r.lineId = existing->integer(QStringLiteral("id"));
        writeLine(db, r.lineId, barcodeRepeat(readLine(*existing), s));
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

void clearScratch(Database &db, const ReceiptSettings &s)
{
    db.exec(QStringLiteral("delete from jxc_tempspxf where a_name = ?"), {s.operatorName});
}

bool alreadyPicked(Database &db, const QString &goods, const QString &billNo, const ReceiptSettings &s)
{
    if (!db.text(QStringLiteral("select id from jxc_tempspxf where a_name = ? and g_sn = ? limit 1"), {s.operatorName, goods}).isEmpty())
        return true;
    return !db.text(QStringLiteral("select id from jxc_jhsp where j_sn = ? and g_sn = ? limit 1"), {billNo, goods}).isEmpty();
}

qint64 addScratchRow(Database &db, const QString &goods, double quantity, const ReceiptSettings &s)
{
    const auto g = db.one(QStringLiteral("select g_scjj, g_jj, g_pjjj from jxc_goods where g_sn = ?"), {goods});
    const double p = g ? proposedPrice(g->num(QStringLiteral("g_scjj")), g->num(QStringLiteral("g_jj")),
                                       g->num(QStringLiteral("g_pjjj")), s)
                       : 0;
    const auto v = pickerNewRow(p, quantity, s);
    return db.insert(QStringLiteral("jxc_tempspxf"), {{QStringLiteral("g_sn"), goods},
                                                      {QStringLiteral("a_name"), s.operatorName},
                                                      {QStringLiteral("ts_dj"), R8(v.dj)},
                                                      {QStringLiteral("ts_sl"), R8(v.sl)},
                                                      {QStringLiteral("ts_dzl"), R8(v.dzl)},
                                                      {QStringLiteral("ts_tax"), R8(v.tax)},
                                                      {QStringLiteral("ts_taxdj"), R8(v.taxdj)},
                                                      {QStringLiteral("ts_taxje"), R8(v.taxje)},
                                                      {QStringLiteral("ts_je"), R8(v.je)},
                                                      {QStringLiteral("ts_zje"), R8(v.zje)}});
}

void editScratchCell(Database &db, qint64 rowId, const QString &field, const QString &value, const ReceiptSettings &s)
{
    const auto r = db.one(QStringLiteral("select * from jxc_tempspxf where id = ?"), {rowId});
    if (!r)
        return;
    LineValues v;
    v.dj = r->num(QStringLiteral("ts_dj"));
    v.sl = r->num(QStringLiteral("ts_sl"));
    v.tax = r->num(QStringLiteral("ts_tax"));
    v.taxdj = r->num(QStringLiteral("ts_taxdj"));
    v.dzl = r->num(QStringLiteral("ts_dzl"));
    v = pickerCellEdit(v, field, value, s);
    db.exec(QStringLiteral("update jxc_tempspxf set ts_dj = ?, ts_sl = ?, ts_taxdj = ?, ts_dzl = ?, ts_je = ?, ts_zje = ?, "
                           "ts_taxje = ? where id = ?"),
            {R8(v.dj), R8(v.sl), R8(v.taxdj), R8(v.dzl), R8(v.je), R8(v.zje), R8(v.taxje), rowId});
}

int copyScratchRows(Database &db, const QString &billNo, const ReceiptSettings &s)
{
    Transaction tx(db);
    const auto rows = db.query(QStringLiteral("select * from jxc_tempspxf where a_name = ? order by id"), {s.operatorName});
    for (const auto &r : rows) {
        LineValues v;
        v.dj = r.num(QStringLiteral("ts_dj"));
        v.sl = r.num(QStringLiteral("ts_sl"));
        v.zje = r.num(QStringLiteral("ts_zje"));
        v.je = r.num(QStringLiteral("ts_je"));
        v.tax = r.num(QStringLiteral("ts_tax"));
        v.taxdj = r.num(QStringLiteral("ts_taxdj"));
        v.taxje = r.num(QStringLiteral("ts_taxje"));
        v.dzl = r.num(QStringLiteral("ts_dzl"));
        v.rksl = s.goodsReceipt ? 0 : v.sl;
        insertLine(db, billNo, r.text(QStringLiteral("g_sn")), v, s, r.text(QStringLiteral("ts_note")));
    }
    clearScratch(db, s);
    tx.commit();
    return rows.size();
}

EditorTarget editorTargetOf(const QString &editFlag)
{
    if (editFlag == QLatin1String("cgjh_add"))
        return EditorTarget::NewScratch;
    if (editFlag == QLatin1String("cgjh_modi"))
        return EditorTarget::Scratch;
    if (editFlag == QLatin1String("cgjh_new"))
        return EditorTarget::NewLine;
    if (editFlag == QLatin1String("cgjh_modish"))
        return EditorTarget::PendingLine;
    return EditorTarget::Line;
}

qint64 saveEditorLine(Database &db, EditorTarget target, qint64 id, const QString &billNo, const QString &goods,
                      const LineValues &v, const QString &remark, const ReceiptSettings &s)
{
    const QString note = SafeSQLText(remark.trimmed());
    switch (target) {
    case EditorTarget::NewScratch:
        return db.insert(QStringLiteral("jxc_tempspxf"), {{QStringLiteral("g_sn"), goods},
                                                          {QStringLiteral("a_name"), s.operatorName},
                                                          {QStringLiteral("ts_dj"), R8(v.dj)},
                                                          {QStringLiteral("ts_sl"), R8(v.sl)},
                                                          {QStringLiteral("ts_zje"), R8(v.zje)},
                                                          {QStringLiteral("ts_je"), R8(v.je)},
                                                          {QStringLiteral("ts_tax"), R8(v.tax)},
                                                          {QStringLiteral("ts_taxdj"), R8(v.taxdj)},
                                                          {QStringLiteral("ts_taxje"), R8(v.taxje)},
                                                          {QStringLiteral("ts_dzl"), R8(v.dzl)},
                                                          {QStringLiteral("ts_note"), note}});
    case EditorTarget::Scratch:
        db.exec(QStringLiteral("update jxc_tempspxf set ts_dj = ?, ts_sl = ?, ts_zje = ?, ts_je = ?, ts_tax = ?, ts_taxdj = ?, "
                               "ts_taxje = ?, ts_dzl = ?, ts_note = ? where id = ?"),
                {R8(v.dj), R8(v.sl), R8(v.zje), R8(v.je), R8(v.tax), R8(v.taxdj), R8(v.taxje), R8(v.dzl), note, id});
        return id;
    case EditorTarget::NewLine:
        return insertLine(db, billNo, goods, v, s, note);
    case EditorTarget::Line:
    case EditorTarget::PendingLine:
        writeLine(db, id, v);
        db.exec(QStringLiteral("update jxc_jhsp set jh_bz = ? where id = ?"), {note, id});
        if (target == EditorTarget::PendingLine)
            db.exec(QStringLiteral("update jxc_jhsp set a_name = ? where id = ?"), {s.operatorName, id});
        return id;
    }
    return id;
}

// ---------------------------------------------------------------------------------------
// Save

CheckResult checkBeforeSave(Database &db, const ReceiptHeader &h, const ReceiptSettings &s)
{
    if (db.text(QStringLiteral("select id from jxc_jhsp where j_sn = ? and a_name = ? limit 1"), {h.billNo, s.operatorName}).isEmpty())
        return {false, QStringLiteral("单据中没有业务发生，不能保存！")};
    if (h.supplierText.trimmed().isEmpty())
        return {false, QStringLiteral("请选择供货商！")};
    if (h.handlerSn.isEmpty())
        return {false, QStringLiteral("请选择经办人！")};
    if (h.warehouseSn.isEmpty())
        return {false, QStringLiteral("请选择仓库！")};
    return {};
}

QString saveQuestion(const ReceiptSettings &s)
{
    if (s.auditOnSave)
        return QStringLiteral("单据保存后将直接审核，是否确认保存？\r\n\r\n保存后如果有问题可以在“进退货查询”功能中取消审核！");
    return QStringLiteral("单据保存后处于“未审核”状态，是否确认保存？\r\n\r\n处于“未审核”状态的采购单，可以在“待审核采\r\n\r\n购单”面板中，进行修改及审核操作！");
}

SaveResult saveReceipt(Database &db, ReceiptHeader h, const ReceiptSettings &s)
{
    SaveResult result;
    if (s.totalDecimalsOn)
        h.paid = R(h.paid, s.T());
    {
        Transaction tx(db);
        const int lineCount = int(db.number(QStringLiteral("select count(*) from jxc_jhsp where j_sn = ? and a_name = ?"),
                                            {h.billNo, s.operatorName}));
        // Another document may have been saved under the proposed number meanwhile.
        if (!db.text(QStringLiteral("select id from jxc_jhd where j_sn = ? limit 1"), {h.billNo}).isEmpty()) {
            const QString renewed = GetNextBillNoForDate(db, HeaderTable, NumberColumn, Prefix, h.date);
            moveOwnLines(db, h.billNo, renewed, s);
            h.billNo = renewed;
        }
        const double due = amountDue(db, h.billNo, s);
        const bool spreadMode = h.settlement == 0 && s.differenceMode == QLatin1String("0");
        const bool direct = h.receiveShown && h.receiveChecked;
        db.insert(HeaderTable, {{QStringLiteral("j_sn"), h.billNo},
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
        if (direct)
            db.exec(QStringLiteral("update jxc_jhsp set jh_rksl = jh_sl where j_sn = ?"), {h.billNo});
        if (!s.goodsReceipt)
            db.exec(QStringLiteral("update jxc_jhsp set jh_rksl = jh_sl, jh_qxsl = 0 where j_sn = ?"), {h.billNo});
        if (h.settlement == 0 && std::abs(due - h.paid) >= 0.000001)
            SpreadPurchaseDiscount(db, h.billNo, h.paid, due);
        if (!s.auditOnSave)
            WriteLog(db, QStringLiteral("增加未审核进货单") + h.billNo + QStringLiteral("，共") + QString::number(lineCount)
                             + QStringLiteral("种商品"));
        tx.commit();
    }
    result.billNo = h.billNo;
    // The saved document stays saved even when its audit is refused or fails.
    if (s.auditOnSave) {
        result.audit = auditReceipt(db, h.billNo, s);
        result.audited = result.audit.ok;
    }
    return result;
}

// ---------------------------------------------------------------------------------------
// Audit

CheckResult auditReceipt(Database &db, const QString &billNo, const ReceiptSettings &s)
{
    if (db.text(QStringLiteral("select id from jxc_jhsp where j_sn = ? order by id limit 1"), {billNo}).isEmpty())
        return {false, QString()};
    try {
        Transaction tx(db);
        FixDuplicateBillNo(db, billNo, Prefix);
        const auto head = db.one(QStringLiteral("select * from jxc_jhd where j_sn = ? order by id limit 1"), {billNo});
        if (!head)
            return {false, QString()};
        if (head->integer(QStringLiteral("j_status")) != 1) {
            const double yhje = head->integer(QStringLiteral("j_jsfs")) == 0
                                    ? head->num(QStringLiteral("j_yfje")) - head->num(QStringLiteral("j_sfje"))
                                    : 0.0;
            db.exec(QStringLiteral("update jxc_jhd set j_yhje = ?, j_status = 1, j_checker = ?, j_chkrq = ? where id = ?"),
                    {R(yhje, std::max(s.amountDecimals, s.T())), s.operatorName, today(), head->integer(QStringLiteral("id"))});
            db.exec(QStringLiteral("delete from jxc_jhd where j_sn = ? and j_status = 0"), {billNo});
            PostPurchaseReceipt(db, billNo);
        } else {
            db.exec(QStringLiteral("delete from jxc_jhd where j_sn = ? and j_status = 0"), {billNo});
        }
        tx.commit();
        return {};
    } catch (const std::exception &e) {
        return {false, QString::fromUtf8(e.what())};
    }
}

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
    const double due = amountDue(db, billNo, s);
    const double all = linesTotal(db, billNo, s);
    const auto head = db.one(QStringLiteral("select j_jsfs from jxc_jhd where j_sn = ? and j_status = 0"), {billNo});
    if (!head)
        return;
    if (head->integer(QStringLiteral("j_jsfs")) == 1 && s.paidDefault == QLatin1String("1"))
        db.exec(QStringLiteral("update jxc_jhd set j_yfje = ? where j_sn = ? and j_status = 0"), {due, billNo});
    else
        db.exec(QStringLiteral("update jxc_jhd set j_yfje = ?, j_sfje = ? where j_sn = ? and j_status = 0"), {due, all, billNo});
}

void deletePending(Database &db, const QString &billNo, const ReceiptSettings &)
{
    Transaction tx(db);
    const QString contract = db.text(QStringLiteral("select ht_sn from jxc_jhd where j_sn = ? and j_status = 0 order by id limit 1"), {billNo});
    db.exec(QStringLiteral("delete from jxc_jhd where j_sn = ? and j_status = 0"), {billNo});
    db.exec(QStringLiteral("delete from jxc_jhsp where j_sn = ?"), {billNo});
    WriteLog(db, QStringLiteral("删除采购进货单：") + billNo);
    if (!contract.isEmpty())
        DeleteContract(db, contract);
    tx.commit();
}

bool deletePendingLine(Database &db, const QString &billNo, qint64 lineId, const ReceiptSettings &s)
{
    Transaction tx(db);
    db.exec(QStringLiteral("delete from jxc_jhsp where id = ?"), {lineId});
    bool documentGone = false;
    if (db.text(QStringLiteral("select id from jxc_jhsp where j_sn = ? limit 1"), {billNo}).isEmpty()) {
        db.exec(QStringLiteral("delete from jxc_jhd where j_sn = ? and j_status = 0"), {billNo});
        WriteLog(db, QStringLiteral("因删除单据的所有商品而删除采购进货单：") + billNo);
        documentGone = true;
    } else {
        retotalPending(db, billNo, s);
    }
    tx.commit();
    return documentGone;
}

QString pendingListSql(const PendingFilter &f, Params &params)
{
    QString sql = QStringLiteral(
        "select d.*, g.ghs_name, c.ck_name, u.u_name, d.j_yfje - d.j_sfje - d.j_yhje as wfje from jxc_jhd d "
        "join jxc_ghsxx g on g.ghs_sn = d.ghs_sn join jxc_ckxx c on c.ck_sn = d.ck_sn join jxc_user u on u.u_sn = d.u_sn "
        "where d.j_status = 0");
    params.clear();
    if (f.bound) {
        sql += QStringLiteral(" and c.ck_asn like ? escape '\\'");
        params << likeContains(f.operatorSn + QLatin1Char(','));
    }
    QString supplier = f.supplier.trimmed();
    if (supplier == QStringLiteral("全部供货商") || supplier == QStringLiteral("当前供货商"))
        supplier.clear();
    if (!supplier.isEmpty()) {
        sql += QStringLiteral(" and (g.ghs_name like ? escape '\\' or g.ghs_jm like ? escape '\\' or g.ghs_sn like ? escape '\\')");
        params << likeContains(supplier) << likeContains(supplier) << likeContains(supplier);
    }
    const QString key = f.key.trimmed();
    if (!key.isEmpty()) {
        sql += QStringLiteral(" and (d.j_sn like ? escape '\\' or c.ck_name like ? escape '\\' or c.ck_sn like ? escape '\\'"
                              " or d.j_note like ? escape '\\')");
        params << likeContains(key) << likeContains(key) << likeContains(key) << likeContains(key);
    }
    sql += f.descending ? QStringLiteral(" order by d.j_jhrq desc, d.j_sn desc, d.id desc")
                        : QStringLiteral(" order by d.j_jhrq, d.j_sn, d.id");
    return sql;
}

QString numberForDate(Database &db, const QString &date)
{
    return GetNextBillNoForDate(db, LineTable, NumberColumn, Prefix, date);
}

QString numberForDateOverHeaders(Database &db, const QString &date)
{
    return GetNextBillNoForDate(db, HeaderTable, NumberColumn, Prefix, date);
}

QString changePendingHeader(Database &db, HeaderChange c, const ReceiptSettings &s)
{
    Transaction tx(db);
    if (c.date != c.loadedDate && BillNoExists(db, LineTable, NumberColumn, c.billNo))
        c.billNo = GetNextBillNoForDate(db, LineTable, NumberColumn, Prefix, c.date);
    db.exec(QStringLiteral("update jxc_jhd set j_sn = ?, ghs_sn = ?, ck_sn = ?, u_sn = ?, j_jhrq = ?, j_fpno = ?, j_fpje = ?, "
                           "j_note = ?, j_sfje = ?, j_jsfs = ?, j_kmmc = ? where j_sn = ? and j_status = 0"),
            {c.billNo, c.supplierSn, c.warehouseSn, c.handlerSn, c.date, c.invoiceNo.trimmed(), c.invoiceAmount,
             SafeNameText(c.note.trimmed()).left(200), c.paid, c.settlement, c.account, c.loadedBillNo});
    if (c.billNo != c.loadedBillNo)
        db.exec(QStringLiteral("update jxc_jhsp set j_sn = ? where j_sn = ?"), {c.billNo, c.loadedBillNo});
    const double due = db.number(QStringLiteral("select coalesce(j_yfje, 0) from jxc_jhd where j_sn = ? and j_status = 0"), {c.billNo});
    if (c.settlement == 0 && std::abs(due - c.paid) >= 0.000001)
        SpreadPurchaseDiscount(db, c.billNo, c.paid, due);
    tx.commit();
    return c.billNo;
}

} // namespace purchasing
