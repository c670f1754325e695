// Goods receipt against purchases: data functions of the receipt window.
#include "purchasing/GoodsReceipt.h"

#include "common/BillNo.h"
#include "common/DocumentData.h"
#include "common/Ledger.h"
#include "common/OperationLog.h"
#include "common/PostPurchase.h"
#include "common/Rights.h"
#include "common/Session.h"
#include "common/SessionMark.h"
#include "common/SystemParams.h"
#include "database/LikePattern.h"
#include "database/Rounding.h"

#include <QDate>

namespace purchasing {

namespace {

const QString DiscountGoods = QStringLiteral("00000000");

QString today() { return QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")); }

int qd() { return LedgerQtyDecimals(); }

// An amount of the write-off's return: to the total decimals with cs_zjews, else as computed.
double returnAmount(double x) { return IsTrue(TotalDecimalsOn) ? R(x, TotalDecimals.toInt()) : R(x, 8); }

// Sets j_crk = 1 on each purchase of the list that has no outstanding line left.
void markCompletePurchases(Database &db, const QStringList &purchases)
{
    const OutstandingSource &s = PurchaseOutstanding();
    for (const QString &j : purchases)
        if (!db.one(QStringLiteral("select l.id from jxc_jhsp l where l.j_sn = ? and ")
                        + outstanding::outstandingCondition(s) + QStringLiteral(" limit 1"),
                    {j, qd(), qd()}))
            db.exec(QStringLiteral("update jxc_jhd set j_crk = 1 where j_sn = ?"), {j});
}

QStringList purchasesOf(Database &db, const QString &number)
{
    QStringList l;
    for (const Row &r : db.query(QStringLiteral("select distinct j_sn from jxc_rksp where gl_djh = ? "
                                                "and coalesce(j_sn, '') <> '' order by j_sn"),
                                 {number}))
        l << r.text(0);
    return l;
}

// The receipt lines that move stock: not the discount goods, with their purchase line.
Rows postedLines(Database &db, const QString &number)
{
    return db.query(QStringLiteral("select s.id, s.g_sn, s.rk_sl, s.id2 from jxc_rksp s where s.gl_djh = ? "
                                   "and s.g_sn <> ? and exists (select 1 from jxc_jhsp l where l.id2 = s.id2 "
                                   "and l.g_sn = s.g_sn) order by s.id"),
                    {number, DiscountGoods});
}

void moveStock(Database &db, const QString &goods, const QString &warehouse, double qty)
{
    db.exec(QStringLiteral("update jxc_kcsp set kc_sl = R(coalesce(kc_sl, 0) + ?, ?) where g_sn = ? and ck_sn = ?"),
            {qty, qd(), goods, warehouse});
    db.exec(QStringLiteral("update jxc_goods set g_kc = R(coalesce(g_kc, 0) + ?, ?) where g_sn = ?"),
            {qty, qd(), goods});
}

void refreshSnapshot(Database &db, const QString &warehouse, const QString &date)
{
    InitStockSnapshot(db, date.left(7));
    UpdateStockSnapshot(db, warehouse, date.left(7));
}

// The receipt query's conditions on receipts "d" of state 1 and their suppliers "p".
QString receiptConditions(const ReceiptQueryFilter &f, Params &params)
{
    QString sql = QStringLiteral(" d.rk_status = 1 and d.rk_rq >= ? and d.rk_rq <= ?");
    params << f.from << f.to;
    if (f.warehouseSn != QLatin1String("-1")) {
        sql += QStringLiteral(" and d.ck_sn = ?");
        params << f.warehouseSn;
    }
    const QString key = f.key.trimmed();
    if (!key.isEmpty()) {
        sql += QStringLiteral(" and (d.gl_djh like ? escape '\\' or p.ghs_name like ? escape '\\' "
                              "or p.ghs_jm like ? escape '\\' or p.ghs_sn like ? escape '\\')");
        for (int i = 0; i < 4; ++i)
            params << LikeContains(key);
    }
    return sql;
}

QString goodsKeyCondition(const ReceiptQueryFilter &f, Params &params)
{
    const QString key = f.goodsKey.trimmed();
    if (key.isEmpty())
        return {};
    for (int i = 0; i < 3; ++i)
        params << LikeContains(key);
    return QStringLiteral(
        " and (g.g_sn like ? escape '\\' or g.g_name like ? escape '\\' or g.g_jm like ? escape '\\')");
}

// Receipt lines of audited receipts with their receipt, supplier, purchase line and goods.
const QString ReceiptLinesFrom =
    QStringLiteral(" from jxc_rksp s join jxc_rkd d on d.gl_djh = s.gl_djh join jxc_ghsxx p on p.ghs_sn = d.ghs_sn "
                   "join jxc_ckxx c on c.ck_sn = d.ck_sn join jxc_jhsp l on l.id2 = s.id2 and l.j_sn = s.j_sn "
                   "join jxc_goods g on g.g_sn = s.g_sn where");

const QString ReceiptLineColumns =
    QStringLiteral("select s.*, d.rk_rq, d.rk_checker, d.rk_chkrq, d.rk_note, c.ck_name, l.jh_sl, g.g_name, "
                   "g.gg_name, g.dw_name, g.color_name, p.ghs_name");

} // namespace

const OutstandingSource &PurchaseOutstanding()
{
    static const OutstandingSource s{
        .headerTable = QStringLiteral("jxc_jhd"),
        .number = QStringLiteral("j_sn"),
        .status = QStringLiteral("j_status"),
        .date = QStringLiteral("j_jhrq"),
        .partner = QStringLiteral("ghs_sn"),
        .note = QStringLiteral("j_note"),
        .lineTable = QStringLiteral("jxc_jhsp"),
        .quantity = QStringLiteral("jh_sl"),
        .done = QStringLiteral("jh_rksl"),
        .writtenOff = QStringLiteral("jh_qxsl"),
        .complete = QStringLiteral("j_crk"),
        .target = &GoodsReceiptKind(),
        .targetQuantity = QStringLiteral("rk_sl"),
        .targetSource = QStringLiteral("j_sn"),
    };
    return s;
}

// ---------------------------------------------------------------------------------------
// Keying and saving

ReceiptBarcodeResult addReceiptLineByBarcode(Database &db, const QString &typed, const QString &number,
                                             const QString &date, const QString &warehouseSn,
                                             const QString &operatorName)
{
    ReceiptBarcodeResult r;
    QString code = typed.trimmed();
    const int comma = code.indexOf(QStringLiteral("，"));
    if (comma >= 0)
        code = code.left(comma);
    r.shown = code;
    if (code.isEmpty())
        return r;
    const OutstandingSource &s = PurchaseOutstanding();
    const auto line = outstanding::lineOfBarcode(db, s, code, warehouseSn, qd());
    if (!line) {
        r.refusal = QStringLiteral("没有找到与该条码匹配的商品，\r\n\r\n或收货已完成。请检查！");
        return r;
    }
    const qint64 id2 = line->text("id2").isEmpty() ? 0 : line->integer("id2");
    if (db.one(QStringLiteral("select id from jxc_rksp where gl_djh = ? and id2 = ? limit 1"), {number, id2})) {
        r.refusal = QStringLiteral("该商品已添加，不能重复添加，\r\n\r\n可以修改已添加商品的数量！");
        return r;
    }
    Transaction tx(db);
    r.number = documents::ensureOwnNumber(db, GoodsReceiptKind(), number, date, operatorName);
    outstanding::insertLine(db, s, r.number, line->text("g_sn"), 1, line->text("j_sn"), id2, today(), operatorName);
    tx.commit();
    return r;
}

QString goodsReceiptSaveRefusal(Database &db, const GoodsReceiptHeader &h, const QString &operatorName)
{
    if (!db.one(QStringLiteral("select id from jxc_rksp where gl_djh = ? and a_name = ? and coalesce(a_mark, ?) = ? "
                               "limit 1"),
                {h.billNo, operatorName, SessionMark(), SessionMark()}))
        return QStringLiteral("单据中没有业务发生，不能保存！");
    if (h.handlerSn.isEmpty())
        return QStringLiteral("请选择经办人！");
    if (h.warehouseSn.isEmpty())
        return QStringLiteral("请选择仓库！");
    return {};
}

QString goodsReceiptSaveQuestion(bool auditOnSave)
{
    return auditOnSave ? QStringLiteral(
               "单据保存后将直接审核，是否确认保存？\r\n\r\n保存后如果有问题可以在“入库查询”功能中取消审核！")
                       : QStringLiteral("单据保存后处于“未审核”状态，是否确认保存？\r\n\r\n处于“未审核”状态的入库单，"
                                        "可以在“待审核\r\n\r\n入库单”面板中，进行修改及审核操作！");
}

QString saveGoodsReceipt(Database &db, const GoodsReceiptHeader &h, bool auditOnSave)
{
    {
        Transaction tx(db);
        const OutstandingSource &s = PurchaseOutstanding();
        db.insert(QStringLiteral("jxc_rkd"),
                  {{QStringLiteral("gl_djh"), h.billNo},
                   {QStringLiteral("ck_sn"), h.warehouseSn},
                   {QStringLiteral("u_sn"), h.handlerSn},
                   {QStringLiteral("ghs_sn"), h.supplierSn},
                   {QStringLiteral("rk_zsl"), R(outstanding::totalQuantity(db, s, h.billNo), qd())},
                   {QStringLiteral("rk_rq"), h.date},
                   {QStringLiteral("rk_note"), h.note.trimmed()},
                   {QStringLiteral("a_name"), CurAdminName},
                   {QStringLiteral("rk_status"), 0},
                   {QStringLiteral("rk_checker"), QString()},
                   {QStringLiteral("rk_chkrq"), QString()}});
        // The saved lines are nobody's unsaved lines any more.
        db.exec(QStringLiteral("update jxc_rksp set a_mark = ? where gl_djh = ?"), {SavedLinesMark, h.billNo});
        if (!auditOnSave) {
            const int lines =
                int(db.number(QStringLiteral("select count(*) from jxc_rksp where gl_djh = ?"), {h.billNo}));
            WriteLog(db, QStringLiteral("增加未审核入库单") + h.billNo + QStringLiteral("，共") + QString::number(lines)
                             + QStringLiteral("种商品"));
        }
        tx.commit();
    }
    return auditOnSave ? auditGoodsReceipt(db, h.billNo) : QString();
}

void retotalGoodsReceipt(Database &db, const QString &number)
{
    db.exec(QStringLiteral("update jxc_rkd set rk_zsl = ? where gl_djh = ?"),
            {R(outstanding::totalQuantity(db, PurchaseOutstanding(), number), qd()), number});
}

// ---------------------------------------------------------------------------------------
// Audit and cancel

QString auditGoodsReceipt(Database &db, const QString &number)
{
    // Inside the write transaction: a receipt audited meanwhile against the same purchase
    // line is already counted in jh_rksl here.
    Transaction tx(db);
    const auto over = db.one(
        QStringLiteral(
            "select s.j_sn, s.g_sn from jxc_rksp s join jxc_jhsp l on l.id2 = s.id2 and l.g_sn = s.g_sn "
            "and l.j_sn = s.j_sn where s.gl_djh = ? and exists (select 1 from jxc_rkd d where d.gl_djh = s.gl_djh) "
            "and R(l.jh_sl, ?) < R(coalesce(l.jh_rksl, 0) + coalesce(l.jh_qxsl, 0) + s.rk_sl, ?) "
            "order by s.id limit 1"),
        {number, qd(), qd()});
    if (over)
        return QStringLiteral("采购进货单【") + over->text("j_sn") + QStringLiteral("】的商品【") + over->text("g_sn")
               + QStringLiteral(
                   "】\r\n\r\n已经完成入库或入库数量大于采购数量或已经取消入库，\r\n\r\n不能重复入库，请检查！");
    const auto head =
        db.one(QStringLiteral("select id, rk_status, ck_sn, rk_rq from jxc_rkd where gl_djh = ? order by id limit 1"),
               {number});
    if (!head)
        return QStringLiteral("找不到商品入库单 ") + number;
    if (head->integer("rk_status") != 1) {
        const QString warehouse = head->text("ck_sn");
        db.exec(QStringLiteral("update jxc_rkd set rk_status = 1, rk_checker = ?, rk_chkrq = ? where id = ?"),
                {CurAdminName, today(), head->value("id")});
        const Rows lines = postedLines(db, number);
        for (const Row &l : lines) {
            const double qty = l.num("rk_sl");
            moveStock(db, l.text("g_sn"), warehouse, qty);
            db.exec(QStringLiteral("update jxc_jhsp set jh_rksl = R(coalesce(jh_rksl, 0) + ?, ?) where id2 = ?"),
                    {qty, qd(), l.value("id2")});
        }
        WriteLog(db, QStringLiteral("审核入库单") + number + QStringLiteral("，共") + QString::number(lines.size())
                         + QStringLiteral("种商品"));
        markCompletePurchases(db, purchasesOf(db, number));
        refreshSnapshot(db, warehouse, head->text("rk_rq"));
    }
    db.exec(QStringLiteral("delete from jxc_rkd where gl_djh = ? and rk_status = 0"), {number});
    tx.commit();
    return {};
}

QString cancelRefusal(Database &db, const QString &number, const QString &checker)
{
    if (CurRoleSn != AdminRoleSn && checker != CurAdminName && !AdminHasRight(db, QStringLiteral("cggl"), 10, checker))
        return QStringLiteral("单据：") + number + QStringLiteral("，的审核人：") + checker
               + QStringLiteral("\r\n\r\n不允许其他人取消审核！");
    const auto tied = db.one(QStringLiteral("select t.gl_djh from jxc_rksp s join jxc_thsp t on t.id2 = s.id2 "
                                            "where s.gl_djh = ? and s.g_sn <> ? and coalesce(s.id2, 0) <> 0 "
                                            "order by s.id, t.id limit 1"),
                             {number, DiscountGoods});
    if (tied)
        return QStringLiteral("入库单：") + number
               + QStringLiteral("，至少有一种商品做了取消入库，\r\n\r\n请先取消审核退货单：") + tied->text(0)
               + QStringLiteral("，\r\n\r\n然后才能取消审核该入库单！");
    return {};
}

void cancelGoodsReceiptAudit(Database &db, const QString &number)
{
    Transaction tx(db);
    const auto head = db.one(QStringLiteral("select ck_sn, rk_rq from jxc_rkd where gl_djh = ? and rk_status = 1 "
                                            "order by id limit 1"),
                             {number});
    if (!head)
        return; // already pending: nothing to take back
    const QString warehouse = head->text("ck_sn");
    db.exec(QStringLiteral("delete from jxc_rkd where gl_djh = ? and rk_status = 0"), {number});
    for (const Row &l : postedLines(db, number)) {
        const double qty = l.num("rk_sl");
        moveStock(db, l.text("g_sn"), warehouse, -qty);
        db.exec(QStringLiteral("update jxc_jhsp set jh_rksl = max(R(coalesce(jh_rksl, 0) - ?, ?), 0) where id2 = ?"),
                {qty, qd(), l.value("id2")});
    }
    for (const QString &j : purchasesOf(db, number))
        db.exec(QStringLiteral("update jxc_jhd set j_crk = 0 where j_sn = ?"), {j});
    db.exec(QStringLiteral("update jxc_rkd set rk_status = 0, rk_chkrq = '', rk_checker = '' where gl_djh = ?"),
            {number});
    WriteLog(db, QStringLiteral("取消审核商品入库单：") + number);
    refreshSnapshot(db, warehouse, head->text("rk_rq"));
    tx.commit();
}

ReceiptCancelAll cancelGoodsReceiptAudits(Database &db, const QVector<QPair<QString, QString>> &numberAndChecker)
{
    ReceiptCancelAll r;
    r.listed = numberAndChecker.size();
    for (const auto &[number, checker] : numberAndChecker) {
        if (!cancelRefusal(db, number, checker).isEmpty())
            continue;
        cancelGoodsReceiptAudit(db, number);
        ++r.cancelled;
    }
    return r;
}

QString cancelAllMessage(const ReceiptCancelAll &r)
{
    return QStringLiteral("取消审核完成，共 ") + QString::number(r.listed)
           + QStringLiteral(" 个单据，\r\n\r\n取消审核 ") + QString::number(r.cancelled)
           + QStringLiteral(" 个单据，\r\n\r\n如果有未取消审核的单据，\r\n\r\n请单独取消审核！");
}

// ---------------------------------------------------------------------------------------
// Purchases awaiting goods

QString writeOffPurchase(Database &db, const QString &purchaseNo)
{
    const OutstandingSource &s = PurchaseOutstanding();
    Transaction tx(db);
    const auto head = awaitingPurchase(db, purchaseNo);
    if (!head)
        return {};
    const Rows lines = db.query(QStringLiteral("select l.* from jxc_jhsp l where l.j_sn = ? and ")
                                    + outstanding::outstandingCondition(s) + QStringLiteral(" order by l.id"),
                                {purchaseNo, qd(), qd()});
    if (lines.isEmpty())
        return {};
    for (const Row &l : lines)
        db.exec(QStringLiteral("update jxc_jhsp set jh_qxsl = R(jh_sl - coalesce(jh_rksl, 0), ?) where id = ?"),
                {qd(), l.value("id")});
    db.exec(QStringLiteral("update jxc_jhsp set jh_qxsl = 0 where j_sn = ? and jh_qxsl < 0"), {purchaseNo});
    db.exec(QStringLiteral("update jxc_jhd set j_crk = 1 where j_sn = ?"), {purchaseNo});

    const QString T = today();
    const QString R_ = GetNextBillNo(db, QStringLiteral("jxc_thsp"), QStringLiteral("gl_djh"), QStringLiteral("CT"));
    const QString note = QStringLiteral("单据") + purchaseNo + QStringLiteral("取消出库");
    double Z = 0;
    for (const Row &l : lines) {
        const double q = R(l.num("jh_sl") - l.num("jh_rksl"), qd());
        const double dj = l.num("jh_dj"), taxdj = l.num("jh_taxdj"), dzl = l.num("jh_dzl");
        const double zje = returnAmount(q * taxdj * dzl);
        Z += zje;
        db.insert(QStringLiteral("jxc_thsp"), {{QStringLiteral("gl_djh"), R_},
                                               {QStringLiteral("th_dj"), dj},
                                               {QStringLiteral("th_sl"), q},
                                               {QStringLiteral("th_zje"), zje},
                                               {QStringLiteral("g_sn"), l.text("g_sn")},
                                               {QStringLiteral("a_name"), l.text("a_name")},
                                               {QStringLiteral("a_mark"), SavedLinesMark},
                                               {QStringLiteral("th_je"), returnAmount(q * dj * dzl)},
                                               {QStringLiteral("th_tax"), l.num("jh_tax")},
                                               {QStringLiteral("th_taxdj"), taxdj},
                                               // The tax of the discounted amounts, so net plus tax is the total.
                                               {QStringLiteral("th_taxje"), returnAmount(q * (taxdj - dj) * dzl)},
                                               {QStringLiteral("th_dzl"), dzl},
                                               {QStringLiteral("id2"), l.value("id2")}});
    }
    db.insert(QStringLiteral("jxc_thd"), {{QStringLiteral("gl_djh"), R_},
                                          {QStringLiteral("ghs_sn"), head->text("ghs_sn")},
                                          {QStringLiteral("ck_sn"), head->text("ck_sn")},
                                          {QStringLiteral("th_thrq"), T},
                                          {QStringLiteral("th_yfje"), -R(Z, 8)},
                                          {QStringLiteral("th_sfje"), 0.0},
                                          {QStringLiteral("u_sn"), head->text("u_sn")},
                                          {QStringLiteral("th_note"), note},
                                          {QStringLiteral("a_name"), CurAdminName},
                                          {QStringLiteral("th_status"), 1},
                                          {QStringLiteral("th_checker"), CurAdminName},
                                          {QStringLiteral("th_chkrq"), T},
                                          {QStringLiteral("th_fpno"), QString()},
                                          {QStringLiteral("th_fpje"), 0.0},
                                          {QStringLiteral("th_jsfs"), 1},
                                          {QStringLiteral("th_hkje"), 0.0},
                                          {QStringLiteral("th_kmmc"), head->text("j_kmmc")},
                                          {QStringLiteral("th_qk"), 0}});
    PostPurchaseWriteOff(db, R_, purchaseNo);
    tx.commit();
    return R_;
}

QString awaitingPurchasesSql(const AwaitingFilter &f, int qtyDecimals, Params &params)
{
    QString sql = QStringLiteral(
                      "select d.*, c.ck_name, u.u_name, p.ghs_name from jxc_jhd d join jxc_ckxx c on c.ck_sn = d.ck_sn "
                      "join jxc_user u on u.u_sn = d.u_sn join jxc_ghsxx p on p.ghs_sn = d.ghs_sn where d.j_status = 1 "
                      "and exists (select 1 from jxc_jhsp l where l.j_sn = d.j_sn and ")
                  + outstanding::outstandingCondition(PurchaseOutstanding())
                  + QStringLiteral(") and d.j_jhrq >= ? and d.j_jhrq <= ?");
    params = {qtyDecimals, qtyDecimals, f.from, f.to};
    const QString key = f.key.trimmed();
    if (!key.isEmpty()) {
        sql += QStringLiteral(" and (d.j_sn like ? escape '\\' or d.j_note like ? escape '\\' or p.ghs_name like ? "
                              "escape '\\' or p.ghs_jm like ? escape '\\' or p.ghs_sn like ? escape '\\')");
        for (int i = 0; i < 5; ++i)
            params << LikeContains(key);
    }
    if (!f.boundOperatorSn.isEmpty()) {
        sql += QStringLiteral(" and c.ck_asn like ? escape '\\'");
        params << LikeContains(f.boundOperatorSn + QLatin1Char(','));
    }
    return sql + QStringLiteral(" order by d.id desc");
}

QString awaitingLinesSql(const QString &purchaseNo, int qtyDecimals, Params &params)
{
    const OutstandingSource &s = PurchaseOutstanding();
    params = {purchaseNo, qtyDecimals, qtyDecimals};
    return QStringLiteral("select l.*, g.g_name, g.dw_name, g.gg_name, g.color_name, "
                          "l.jh_sl - coalesce(l.jh_rksl, 0) - coalesce(l.jh_qxsl, 0) as dsl from jxc_jhsp l "
                          "left join jxc_goods g on g.g_sn = l.g_sn where l.j_sn = ? and ")
           + outstanding::outstandingCondition(s) + QStringLiteral(" order by l.id");
}

std::optional<Row> awaitingPurchase(Database &db, const QString &purchaseNo)
{
    return db.one(QStringLiteral("select d.*, c.ck_name, u.u_name, p.ghs_name from jxc_jhd d "
                                 "join jxc_ckxx c on c.ck_sn = d.ck_sn join jxc_user u on u.u_sn = d.u_sn "
                                 "join jxc_ghsxx p on p.ghs_sn = d.ghs_sn where d.j_sn = ? and d.j_status = 1 "
                                 "order by d.id limit 1"),
                  {purchaseNo});
}

// ---------------------------------------------------------------------------------------
// The query of audited receipts

QString receiptDocumentsSql(const ReceiptQueryFilter &f, Params &params)
{
    params.clear();
    return QStringLiteral("select d.*, c.ck_name, u.u_name, p.ghs_name from jxc_rkd d "
                          "join jxc_ckxx c on c.ck_sn = d.ck_sn join jxc_user u on u.u_sn = d.u_sn "
                          "join jxc_ghsxx p on p.ghs_sn = d.ghs_sn where")
           + receiptConditions(f, params) + QStringLiteral(" order by d.id desc");
}

QString receiptLinesSql() { return documents::pendingLinesSql(GoodsReceiptKind()); }

QString receiptSummarySql(const ReceiptQueryFilter &f, Params &params)
{
    params.clear();
    // Per purchase line first, so that its quantity bought counts once however many
    // receipts received against it.
    QString sql =
        QStringLiteral("select g.g_sn, g.g_name, g.dw_name, g.g_kc, g.gg_name, g.color_name, g.g_sccs, "
                       "g.g_bz, sum(x.rksl) as rksl, sum(x.jh_sl) as jhsl from (select l.id, l.g_sn, "
                       "l.jh_sl, sum(s.rk_sl) as rksl from jxc_rksp s join jxc_rkd d on d.gl_djh = s.gl_djh "
                       "join jxc_ghsxx p on p.ghs_sn = d.ghs_sn join jxc_jhsp l on l.id2 = s.id2 "
                       "and l.g_sn = s.g_sn where")
        + receiptConditions(f, params)
        + QStringLiteral(" group by l.id, l.g_sn, l.jh_sl) x join jxc_goods g on g.g_sn = x.g_sn where 1 = 1");
    sql += goodsKeyCondition(f, params);
    return sql
           + QStringLiteral(" group by g.g_sn, g.g_name, g.dw_name, g.g_kc, g.gg_name, g.color_name, g.g_sccs, "
                            "g.g_bz order by g.g_sn");
}

QString receiptSummaryLinesSql(const ReceiptQueryFilter &f, const QString &goodsSn, Params &params)
{
    params.clear();
    QString sql =
        ReceiptLineColumns + ReceiptLinesFrom + receiptConditions(f, params) + QStringLiteral(" and s.g_sn = ?");
    params << goodsSn;
    return sql + QStringLiteral(" order by s.id");
}

QString receiptDetailsSql(const ReceiptQueryFilter &f, Params &params)
{
    params.clear();
    QString sql = ReceiptLineColumns + ReceiptLinesFrom + receiptConditions(f, params);
    sql += goodsKeyCondition(f, params);
    return sql + QStringLiteral(" order by s.id");
}

QString receiptPrintLinesSql()
{
    return QStringLiteral("select s.*, g.g_name, g.dw_name, g.gg_name, g.color_name, g.g_sptm, g.g_bz, l.jh_taxdj, "
                          "l.jh_dj, l.jh_dzl from jxc_rksp s join jxc_goods g on g.g_sn = s.g_sn "
                          "join jxc_jhsp l on l.j_sn = s.j_sn and l.g_sn = s.g_sn and l.id2 = s.id2 "
                          "where s.gl_djh = ? and coalesce(s.g_sn, '') <> '' order by s.id");
}

std::optional<Row> storedReceipt(Database &db, const QString &number)
{
    return db.one(
        QStringLiteral("select d.*, c.ck_name, u.u_name from jxc_rkd d left join jxc_ckxx c on c.ck_sn = d.ck_sn "
                       "left join jxc_user u on u.u_sn = d.u_sn where d.gl_djh = ? order by d.id limit 1"),
        {number});
}

} // namespace purchasing
