// Goods issue against sales: data functions of the issue window.
#include "sales/GoodsIssue.h"

#include "common/BillNo.h"
#include "common/DocumentData.h"
#include "common/Ledger.h"
#include "common/OperationLog.h"
#include "common/PostSale.h"
#include "common/Rights.h"
#include "common/Session.h"
#include "common/SessionMark.h"
#include "common/SystemParams.h"
#include "common/TextUtil.h"
#include "database/LikePattern.h"
#include "database/Rounding.h"

#include <QDate>

namespace sales {

namespace {

const QString DiscountGoods = QStringLiteral("00000000");

QString today() { return QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")); }

int qd() { return LedgerQtyDecimals(); }

// An amount of the closing return: to the total decimals with cs_zjews, else as computed.
double returnAmount(double x) { return IsTrue(TotalDecimalsOn) ? R(x, TotalDecimals.toInt()) : x; }

double physicalStock(Database &db, const QString &goods, const QString &warehouse)
{
    return GetStockQty(db, warehouse, goods).toDouble();
}

QStringList salesOf(Database &db, const QString &number)
{
    QStringList l;
    for (const Row &r : db.query(QStringLiteral("select distinct gl_djh2 from jxc_cksp where gl_djh = ? "
                                                "and coalesce(gl_djh2, '') <> '' order by gl_djh2"),
                                 {number}))
        l << r.text(0);
    return l;
}

// The issue lines that move stock: not the discount goods, with their sale line.
Rows postedLines(Database &db, const QString &number)
{
    return db.query(QStringLiteral("select s.id, s.g_sn, s.ck_sl, s.id2 from jxc_cksp s where s.gl_djh = ? "
                                   "and s.g_sn <> ? and exists (select 1 from jxc_lsxssp l where l.id2 = s.id2 "
                                   "and l.g_sn = s.g_sn) order by s.id"),
                    {number, DiscountGoods});
}

// Physical stock only: the sale's audit has settled the book stock and the cost.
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

// The query's conditions on audited issues "d".
QString issueConditions(const IssueQueryFilter &f, Params &params)
{
    QString sql = QStringLiteral(" d.ck_status = 1 and d.ck_rq >= ? and d.ck_rq <= ?");
    params << f.from << f.to;
    if (f.warehouseSn != QLatin1String("-1")) {
        sql += QStringLiteral(" and d.ck_sn = ?");
        params << f.warehouseSn;
    }
    const QString key = f.key.trimmed();
    if (!key.isEmpty()) {
        sql += QStringLiteral(" and d.gl_djh like ? escape '\\'");
        params << LikeContains(key);
    }
    return sql;
}

QString goodsKeyCondition(const IssueQueryFilter &f, Params &params)
{
    const QString key = f.goodsKey.trimmed();
    if (key.isEmpty())
        return {};
    for (int i = 0; i < 3; ++i)
        params << LikeContains(key);
    return QStringLiteral(
        " and (g.g_sn like ? escape '\\' or g.g_name like ? escape '\\' or g.g_jm like ? escape '\\')");
}

const QString IssueLinesFrom =
    QStringLiteral(" from jxc_cksp s join jxc_ckd d on d.gl_djh = s.gl_djh join jxc_ckxx c on c.ck_sn = d.ck_sn "
                   "join jxc_lsxssp l on l.id2 = s.id2 and l.gl_djh = s.gl_djh2 "
                   "join jxc_goods g on g.g_sn = s.g_sn where");

const QString IssueLineColumns =
    QStringLiteral("select s.*, d.ck_rq, d.ck_checker, d.ck_chkrq, d.ck_note, c.ck_name, l.ls_sl, g.g_name, "
                   "g.gg_name, g.dw_name, g.color_name");

} // namespace

} // namespace sales

const DocumentKind &GoodsIssueKind()
{
    static const DocumentKind k{
        .code = QStringLiteral("spck"),
        .prefix = QStringLiteral("CK"),
        .caption = QStringLiteral("商品出库"),
        .documentName = QStringLiteral("商品出库单"),
        .headerTable = QStringLiteral("jxc_ckd"),
        .lineTable = QStringLiteral("jxc_cksp"),
        .number = QStringLiteral("gl_djh"),
        .lineNumber = QStringLiteral("gl_djh"),
        .columnPrefix = QStringLiteral("ck_"),
        .linePrefix = QStringLiteral("ck_"),
        .dateColumn = QStringLiteral("ck_rq"),
        .warehouseColumn = QStringLiteral("ck_sn"),
        .handlerFlag = QStringLiteral("u_xs"),
        .discountAmount = false,
        .lineColumns = {.price = false, .net = false, .tax = false, .discount = false, .remark = false},
        .rights = {.group = QStringLiteral("xsgl"), .entry = 9, .audit = 10, .cancel = 13},
        .templates = {QStringLiteral("spck.fr3")},
        .listTemplate = QStringLiteral("spckdsh.fr3"),
    };
    return k;
}

namespace sales {

const OutstandingSource &SaleOutstanding()
{
    static const OutstandingSource s{
        .headerTable = QStringLiteral("jxc_lsxsd"),
        .number = QStringLiteral("gl_djh"),
        .status = QStringLiteral("ls_status"),
        .date = QStringLiteral("ls_xsrq"),
        .partner = QString(), // an issue is bound to no customer
        .note = QStringLiteral("ls_note"),
        .lineTable = QStringLiteral("jxc_lsxssp"),
        .quantity = QStringLiteral("ls_sl"),
        .done = QStringLiteral("ls_cksl"),
        .writtenOff = QStringLiteral("ls_qxsl"),
        .complete = QStringLiteral("ls_crk"),
        .target = &GoodsIssueKind(),
        .targetQuantity = QStringLiteral("ck_sl"),
        .targetSource = QStringLiteral("gl_djh2"),
    };
    return s;
}

// ---------------------------------------------------------------------------------------
// Keying and saving

IssueBarcodeResult addIssueLineByBarcode(Database &db, const QString &typed, const QString &number,
                                         const QString &date, const QString &warehouseSn,
                                         const QString &operatorName)
{
    IssueBarcodeResult r;
    QString code = typed.trimmed();
    const int comma = code.indexOf(QStringLiteral("，"));
    if (comma >= 0)
        code = code.left(comma);
    r.shown = code;
    if (code.isEmpty())
        return r;
    const OutstandingSource &s = SaleOutstanding();
    const auto line = outstanding::lineOfBarcode(db, s, code, warehouseSn, qd());
    if (!line) {
        r.refusal = QStringLiteral("没有找到与该条码匹配的商品，\r\n\r\n或出库已完成。请检查！");
        return r;
    }
    const qint64 id2 = line->text("id2").isEmpty() ? 0 : line->integer("id2");
    if (db.one(QStringLiteral("select id from jxc_cksp where gl_djh = ? and id2 = ? limit 1"), {number, id2})) {
        r.refusal = QStringLiteral("该商品已添加，不能重复添加，\r\n\r\n可以修改已添加商品的数量！");
        return r;
    }
    if (physicalStock(db, line->text("g_sn"), warehouseSn) < 1) {
        r.refusal = QStringLiteral("出库数量不能大于库存数量，请使用\r\n\r\n“商品添加”按钮，调整出库数量！");
        return r;
    }
    Transaction tx(db);
    r.number = documents::ensureOwnNumber(db, GoodsIssueKind(), number, date, operatorName);
    outstanding::insertLine(db, s, r.number, line->text("g_sn"), 1, line->text("gl_djh"), id2, today(),
                            operatorName);
    tx.commit();
    return r;
}

QString quickAddStockRefusal(Database &db, const QString &goodsSn, const QString &warehouseSn, double quantity)
{
    if (R(quantity, qd()) > R(physicalStock(db, goodsSn, warehouseSn), qd()))
        return QStringLiteral("出库数量不能大于库存数量，请使用\r\n\r\n“加入所选商品”按钮，调整出库数量！");
    return {};
}

QString shortGoodsOfSale(Database &db, const QString &saleNo, const QString &warehouseSn)
{
    return db.text(QStringLiteral("select l.g_sn from jxc_lsxssp l join jxc_kcsp k on k.g_sn = l.g_sn and k.ck_sn = ? "
                                  "where l.gl_djh = ? and l.g_sn <> ? and R(l.ls_sl - coalesce(l.ls_cksl, 0) "
                                  "- coalesce(l.ls_qxsl, 0), ?) > R(coalesce(k.kc_sl, 0), ?) order by l.id limit 1"),
                   {warehouseSn, saleNo, DiscountGoods, qd(), qd()});
}

QString goodsIssueSaveRefusal(Database &db, const GoodsIssueHeader &h, const QString &operatorName)
{
    if (!db.one(QStringLiteral("select id from jxc_cksp where gl_djh = ? and a_name = ? and coalesce(a_mark, ?) = ? "
                               "limit 1"),
                {h.billNo, operatorName, SessionMark(), SessionMark()}))
        return QStringLiteral("单据中没有业务发生，不能保存！");
    if (h.handlerSn.isEmpty())
        return QStringLiteral("请选择经办人！");
    if (h.warehouseSn.isEmpty())
        return QStringLiteral("请选择仓库！");
    return {};
}

QString goodsIssueSaveQuestion(bool auditOnSave)
{
    return auditOnSave ? QStringLiteral(
               "单据保存后将直接审核，是否确认保存？\r\n\r\n保存后如果有问题可以在“出库查询”功能中取消审核！")
                       : QStringLiteral("单据保存后处于“未审核”状态，是否确认保存？\r\n\r\n处于“未审核”状态的出库单，"
                                        "可以在“待审核\r\n\r\n出库单”面板中，进行修改及审核操作！");
}

QString saveGoodsIssue(Database &db, const GoodsIssueHeader &h, bool auditOnSave)
{
    {
        Transaction tx(db);
        db.insert(QStringLiteral("jxc_ckd"),
                  {{QStringLiteral("gl_djh"), h.billNo},
                   {QStringLiteral("ck_sn"), h.warehouseSn},
                   {QStringLiteral("kh_sn"), QString()},
                   {QStringLiteral("u_sn"), h.handlerSn},
                   {QStringLiteral("ck_zsl"), R(outstanding::totalQuantity(db, SaleOutstanding(), h.billNo), qd())},
                   {QStringLiteral("ck_rq"), h.date},
                   {QStringLiteral("ck_note"), h.note.trimmed()},
                   {QStringLiteral("a_name"), CurAdminName},
                   {QStringLiteral("ck_status"), 0},
                   {QStringLiteral("ck_checker"), QString()},
                   {QStringLiteral("ck_chkrq"), QString()}});
        db.exec(QStringLiteral("update jxc_cksp set a_mark = ? where gl_djh = ?"), {SavedLinesMark, h.billNo});
        if (!auditOnSave) {
            const int lines =
                int(db.number(QStringLiteral("select count(*) from jxc_cksp where gl_djh = ?"), {h.billNo}));
            WriteLog(db, QStringLiteral("增加未审核出库单") + h.billNo + QStringLiteral("，共") + QString::number(lines)
                             + QStringLiteral("种商品"));
        }
        tx.commit();
    }
    return auditOnSave ? auditGoodsIssue(db, h.billNo) : QString();
}

void retotalGoodsIssue(Database &db, const QString &number)
{
    db.exec(QStringLiteral("update jxc_ckd set ck_zsl = ? where gl_djh = ?"),
            {R(outstanding::totalQuantity(db, SaleOutstanding(), number), qd()), number});
}

// ---------------------------------------------------------------------------------------
// Audit and cancel

QString auditGoodsIssue(Database &db, const QString &number)
{
    // Inside the write transaction: an issue audited meanwhile against the same sale line is
    // already counted in ls_cksl here.
    Transaction tx(db);
    const auto over = db.one(
        QStringLiteral(
            "select s.gl_djh2, s.g_sn from jxc_cksp s join jxc_lsxssp l on l.id2 = s.id2 and l.g_sn = s.g_sn "
            "and l.gl_djh = s.gl_djh2 where s.gl_djh = ? and exists (select 1 from jxc_ckd d where d.gl_djh = s.gl_djh "
            "and d.ck_status = 0) and R(l.ls_sl, ?) < R(coalesce(l.ls_cksl, 0) + coalesce(l.ls_qxsl, 0) + s.ck_sl, ?) "
            "order by s.id limit 1"),
        {number, qd(), qd()});
    const auto head =
        db.one(QStringLiteral("select id, ck_status, ck_sn, ck_rq from jxc_ckd where gl_djh = ? order by ck_status desc, "
                              "id limit 1"),
               {number});
    if (!head)
        return QStringLiteral("找不到商品出库单 ") + number;
    if (head->integer("ck_status") != 1) {
        if (over)
            return QStringLiteral("商品销售单【") + over->text("gl_djh2") + QStringLiteral("】的商品【")
                   + over->text("g_sn")
                   + QStringLiteral("】\r\n\r\n已经完成出库或出库数量大于销售数量或已经取消出库，\r\n\r\n不能重复出库，"
                                    "请检查！");
        const QString warehouse = head->text("ck_sn");
        db.exec(QStringLiteral("update jxc_ckd set ck_status = 1, ck_checker = ?, ck_chkrq = ? where id = ?"),
                {CurAdminName, today(), head->value("id")});
        const Rows lines = postedLines(db, number);
        for (const Row &l : lines) {
            const double qty = l.num("ck_sl");
            moveStock(db, l.text("g_sn"), warehouse, -qty);
            db.exec(QStringLiteral("update jxc_lsxssp set ls_cksl = R(coalesce(ls_cksl, 0) + ?, ?) where id2 = ?"),
                    {qty, qd(), l.value("id2")});
        }
        WriteLog(db, QStringLiteral("审核出库单") + number + QStringLiteral("，共") + QString::number(lines.size())
                         + QStringLiteral("种商品"));
        const OutstandingSource &s = SaleOutstanding();
        for (const QString &sale : salesOf(db, number))
            if (!db.one(QStringLiteral("select l.id from jxc_lsxssp l where l.gl_djh = ? and ")
                            + outstanding::outstandingCondition(s) + QStringLiteral(" limit 1"),
                        {sale, qd(), qd()}))
                db.exec(QStringLiteral("update jxc_lsxsd set ls_crk = 1 where gl_djh = ?"), {sale});
        refreshSnapshot(db, warehouse, head->text("ck_rq"));
    }
    db.exec(QStringLiteral("delete from jxc_ckd where gl_djh = ? and ck_status = 0"), {number});
    tx.commit();
    return {};
}

QString issueCancelRefusal(Database &db, const QString &number, const QString &checker)
{
    if (CurRoleSn != AdminRoleSn && checker != CurAdminName && !AdminHasRight(db, QStringLiteral("xsgl"), 11, checker))
        return QStringLiteral("单据：") + number + QStringLiteral("，的审核人：") + checker
               + QStringLiteral("\r\n\r\n不允许其他人取消审核！");
    const auto tied = db.one(QStringLiteral("select t.gl_djh from jxc_cksp s join jxc_xsthsp t on t.id2 = s.id2 "
                                            "where s.gl_djh = ? and s.g_sn <> ? and coalesce(s.id2, 0) <> 0 "
                                            "order by s.id, t.id limit 1"),
                             {number, DiscountGoods});
    if (tied)
        return QStringLiteral("出库单：") + number
               + QStringLiteral("，至少有一种商品做了取消出库，\r\n\r\n请先取消审核顾客退货单：") + tied->text(0)
               + QStringLiteral("，\r\n\r\n然后才能取消审核该出库单！");
    return {};
}

void cancelGoodsIssueAudit(Database &db, const QString &number)
{
    Transaction tx(db);
    const auto head = db.one(QStringLiteral("select ck_sn, ck_rq from jxc_ckd where gl_djh = ? and ck_status = 1 "
                                            "order by id limit 1"),
                             {number});
    if (!head)
        return;
    const QString warehouse = head->text("ck_sn");
    db.exec(QStringLiteral("delete from jxc_ckd where gl_djh = ? and ck_status = 0"), {number});
    for (const Row &l : postedLines(db, number)) {
        const double qty = l.num("ck_sl");
        moveStock(db, l.text("g_sn"), warehouse, qty);
        db.exec(QStringLiteral("update jxc_lsxssp set ls_cksl = max(R(coalesce(ls_cksl, 0) - ?, ?), 0) where id2 = ?"),
                {qty, qd(), l.value("id2")});
    }
    for (const QString &sale : salesOf(db, number))
        db.exec(QStringLiteral("update jxc_lsxsd set ls_crk = 0 where gl_djh = ?"), {sale});
    db.exec(QStringLiteral("update jxc_ckd set ck_status = 0, ck_chkrq = '', ck_checker = '' where gl_djh = ?"),
            {number});
    WriteLog(db, QStringLiteral("取消审核商品出库单：") + number);
    refreshSnapshot(db, warehouse, head->text("ck_rq"));
    tx.commit();
}

IssueCancelAll cancelGoodsIssueAudits(Database &db, const QVector<QPair<QString, QString>> &numberAndChecker)
{
    IssueCancelAll r;
    r.listed = numberAndChecker.size();
    for (const auto &[number, checker] : numberAndChecker) {
        if (!issueCancelRefusal(db, number, checker).isEmpty())
            continue;
        cancelGoodsIssueAudit(db, number);
        ++r.cancelled;
    }
    return r;
}

QString issueCancelAllMessage(const IssueCancelAll &r)
{
    return QStringLiteral("取消审核完成，共 ") + QString::number(r.listed)
           + QStringLiteral(" 个单据，\r\n\r\n取消审核 ") + QString::number(r.cancelled)
           + QStringLiteral(" 个单据，\r\n\r\n如果有未取消审核的单据，\r\n\r\n请单独取消审核！");
}

// ---------------------------------------------------------------------------------------
// Sales awaiting issue

QString writeOffSale(Database &db, const QString &saleNo)
{
    const OutstandingSource &s = SaleOutstanding();
    Transaction tx(db);
    const auto head = awaitingSale(db, saleNo);
    if (!head)
        return {};
    const Rows lines = db.query(QStringLiteral("select l.* from jxc_lsxssp l where l.gl_djh = ? and ")
                                    + outstanding::outstandingCondition(s) + QStringLiteral(" order by l.id"),
                                {saleNo, qd(), qd()});
    if (lines.isEmpty())
        return {};
    for (const Row &l : lines)
        db.exec(QStringLiteral("update jxc_lsxssp set ls_qxsl = max(R(ls_sl - coalesce(ls_cksl, 0), ?), 0) "
                               "where id = ?"),
                {qd(), l.value("id")});
    db.exec(QStringLiteral("update jxc_lsxsd set ls_crk = 1 where gl_djh = ?"), {saleNo});

    const QString T = today();
    const QString number = GetNextBillNo(db, QStringLiteral("jxc_xsthsp"), QStringLiteral("gl_djh"), QStringLiteral("XT"));
    const QString note = QStringLiteral("单据") + saleNo + QStringLiteral("取消出库");
    double total = 0;
    int written = 0;
    for (const Row &l : lines) {
        const double q = R(l.num("ls_sl") - l.num("ls_cksl"), qd());
        if (q <= 0)
            continue;
        const double dj = l.num("ls_dj"), taxdj = l.num("ls_taxdj"), dzl = l.num("ls_dzl");
        const double zje = returnAmount(q * taxdj * dzl);
        total += zje;
        ++written;
        db.insert(QStringLiteral("jxc_xsthsp"),
                  {{QStringLiteral("gl_djh"), number},
                   {QStringLiteral("th_dj"), dj},
                   {QStringLiteral("th_sl"), q},
                   {QStringLiteral("th_zje"), zje},
                   {QStringLiteral("th_zhje"), zje},
                   {QStringLiteral("th_dzl"), dzl},
                   {QStringLiteral("g_sn"), l.text("g_sn")},
                   {QStringLiteral("a_name"), l.text("a_name")},
                   {QStringLiteral("a_mark"), SavedLinesMark},
                   {QStringLiteral("th_je"), returnAmount(q * dj * dzl)},
                   {QStringLiteral("th_tax"), l.num("ls_tax")},
                   {QStringLiteral("th_taxdj"), taxdj},
                   // The tax of the discounted amounts, so net plus tax is the total.
                   {QStringLiteral("th_taxje"), returnAmount(q * (taxdj - dj) * dzl)},
                   {QStringLiteral("th_lsj"), l.num("ls_lsj")},
                   {QStringLiteral("th_cbj"), l.num("ls_cbj")},
                   {QStringLiteral("th_zcb"), returnAmount(q * l.num("ls_cbj"))},
                   {QStringLiteral("id2"), l.value("id2")}});
    }
    db.insert(QStringLiteral("jxc_xsthd"), {{QStringLiteral("gl_djh"), number},
                                            {QStringLiteral("kh_sn"), head->text("kh_sn")},
                                            {QStringLiteral("ck_sn"), head->text("ck_sn")},
                                            {QStringLiteral("th_xsrq"), T},
                                            {QStringLiteral("th_yfje"), -total},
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
                                            {QStringLiteral("th_kmmc"), head->text("ls_kmmc")},
                                            {QStringLiteral("th_qk"), 0}});
    PostSaleWriteOff(db, number);
    WriteLog(db, QStringLiteral("销售单") + saleNo + QStringLiteral("通过审核，共") + QString::number(written)
                     + QStringLiteral("种商品"));
    tx.commit();
    return number;
}

QString awaitingSalesSql(const AwaitingSalesFilter &f, Params &params)
{
    QString sql = QStringLiteral(
        "select d.*, c.ck_name, u.u_name, m.hy_name from jxc_lsxsd d left join jxc_ckxx c on c.ck_sn = d.ck_sn "
        "left join jxc_user u on u.u_sn = d.u_sn left join jxc_hyxx m on m.hy_sn = d.kh_sn "
        "where d.ls_status = 1 and coalesce(d.ls_crk, 0) = 0 and d.ls_xsrq >= ? and d.ls_xsrq <= ?");
    params = {f.from, f.to};
    const QString key = f.key.trimmed();
    if (!key.isEmpty()) {
        sql += QStringLiteral(" and (d.gl_djh like ? escape '\\' or d.ls_note like ? escape '\\' or m.hy_name like ? "
                              "escape '\\' or m.hy_jm like ? escape '\\' or m.hy_sn like ? escape '\\')");
        for (int i = 0; i < 5; ++i)
            params << LikeContains(key);
    }
    return sql + QStringLiteral(" order by d.id desc");
}

QString awaitingSaleLinesSql(const QString &saleNo, int qtyDecimals, Params &params)
{
    params = {saleNo, qtyDecimals, qtyDecimals};
    return QStringLiteral("select l.*, g.g_name, g.dw_name, g.gg_name, g.color_name, "
                          "l.ls_sl - coalesce(l.ls_cksl, 0) - coalesce(l.ls_qxsl, 0) as dsl from jxc_lsxssp l "
                          "left join jxc_goods g on g.g_sn = l.g_sn where l.gl_djh = ? and ")
           + outstanding::outstandingCondition(SaleOutstanding()) + QStringLiteral(" order by l.id");
}

std::optional<Row> awaitingSale(Database &db, const QString &saleNo)
{
    return db.one(QStringLiteral("select d.*, c.ck_name, u.u_name, m.hy_name from jxc_lsxsd d "
                                 "left join jxc_ckxx c on c.ck_sn = d.ck_sn left join jxc_user u on u.u_sn = d.u_sn "
                                 "left join jxc_hyxx m on m.hy_sn = d.kh_sn where d.gl_djh = ? and d.ls_status = 1 "
                                 "order by d.id limit 1"),
                  {saleNo});
}

// ---------------------------------------------------------------------------------------
// The query of audited issues

QString issueDocumentsSql(const IssueQueryFilter &f, Params &params)
{
    params.clear();
    return QStringLiteral("select d.*, c.ck_name, u.u_name from jxc_ckd d left join jxc_ckxx c on c.ck_sn = d.ck_sn "
                          "left join jxc_user u on u.u_sn = d.u_sn where")
           + issueConditions(f, params) + QStringLiteral(" order by d.id desc");
}

QString issueLinesSql() { return documents::pendingLinesSql(GoodsIssueKind()); }

QString issueSummarySql(const IssueQueryFilter &f, Params &params)
{
    params.clear();
    // Per sale line first, so that its quantity sold counts once however many issues issued it.
    QString sql =
        QStringLiteral("select g.g_sn, g.g_name, g.dw_name, g.g_kc, g.gg_name, g.color_name, g.g_sccs, "
                       "g.g_bz, sum(x.cksl) as cksl, sum(x.ls_sl) as xssl from (select l.id, l.g_sn, "
                       "l.ls_sl, sum(s.ck_sl) as cksl from jxc_cksp s join jxc_ckd d on d.gl_djh = s.gl_djh "
                       "join jxc_lsxssp l on l.id2 = s.id2 and l.gl_djh = s.gl_djh2 where")
        + issueConditions(f, params)
        + QStringLiteral(" group by l.id, l.g_sn, l.ls_sl) x join jxc_goods g on g.g_sn = x.g_sn where 1 = 1");
    sql += goodsKeyCondition(f, params);
    return sql
           + QStringLiteral(" group by g.g_sn, g.g_name, g.dw_name, g.g_kc, g.gg_name, g.color_name, g.g_sccs, "
                            "g.g_bz order by g.g_sn");
}

QString issueSummaryLinesSql(const IssueQueryFilter &f, const QString &goodsSn, Params &params)
{
    params.clear();
    QString sql = IssueLineColumns + IssueLinesFrom + issueConditions(f, params) + QStringLiteral(" and s.g_sn = ?");
    params << goodsSn;
    return sql + QStringLiteral(" order by s.id");
}

QString issueDetailsSql(const IssueQueryFilter &f, Params &params)
{
    params.clear();
    QString sql = IssueLineColumns + IssueLinesFrom + issueConditions(f, params);
    sql += goodsKeyCondition(f, params);
    return sql + QStringLiteral(" order by s.id");
}

QString issuePrintLinesSql()
{
    return QStringLiteral("select s.*, g.g_name, g.dw_name, g.gg_name, g.color_name, g.g_sptm, g.g_bz, l.ls_taxdj, "
                          "l.ls_dj, l.ls_dzl from jxc_cksp s join jxc_goods g on g.g_sn = s.g_sn "
                          "join jxc_lsxssp l on l.gl_djh = s.gl_djh2 and l.g_sn = s.g_sn and l.id2 = s.id2 "
                          "where s.gl_djh = ? and coalesce(s.g_sn, '') <> '' order by s.id");
}

std::optional<Row> storedIssue(Database &db, const QString &number)
{
    return db.one(
        QStringLiteral("select d.*, c.ck_name, u.u_name from jxc_ckd d left join jxc_ckxx c on c.ck_sn = d.ck_sn "
                       "left join jxc_user u on u.u_sn = d.u_sn where d.gl_djh = ? order by d.id limit 1"),
                  {number});
}

} // namespace sales
