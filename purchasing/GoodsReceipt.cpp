// Goods receipt against purchases: data functions of the receipt window.
#include "purchasing/GoodsReceipt.h"

#include "common/DocumentData.h"
#include "common/PostPurchase.h"
#include "database/LikePattern.h"

namespace purchasing {

namespace {

// The receipt query's conditions on receipts "d" of state 1 and their suppliers "p".
QString receiptConditions(const ReceiptQueryFilter &f, Params &params)
{
    // Each value is appended in the order of its placeholder, so whatever a caller puts before
    // these conditions must have its values in params already. Both dates are inclusive.
    QString sql = QStringLiteral(" d.rk_status = 1 and d.rk_rq >= ? and d.rk_rq <= ?");
    params << f.from << f.to;
    // The value "-1" leaves the warehouse out, so receipts of every warehouse qualify.
    if (f.warehouseSn != QLatin1String("-1")) {
        sql += QStringLiteral(" and d.ck_sn = ?");
        params << f.warehouseSn;
    }
    const QString key = f.key.trimmed();
    if (!key.isEmpty()) {
        sql += QStringLiteral(" and (d.gl_djh like ? escape '\\' or p.ghs_name like ? escape '\\' "
                              "or p.ghs_jm like ? escape '\\' or p.ghs_sn like ? escape '\\')");
        // One value for each of the four placeholders above; adding a column means raising this
        // count too.
        for (int i = 0; i < 4; ++i)
            params << LikeContains(key);
    }
    return sql;
}

// Receipt lines of audited receipts with their receipt, supplier, purchase line and goods.
const QString ReceiptLinesFrom =
    QStringLiteral(" from jxc_rksp s join jxc_rkd d on d.gl_djh = s.gl_djh join jxc_ghsxx p on p.ghs_sn = d.ghs_sn "
                   "join jxc_ckxx c on c.ck_sn = d.ck_sn join jxc_jhsp l on l.id2 = s.id2 and l.j_sn = s.j_sn "
                   "join jxc_goods g on g.g_sn = s.g_sn where");

// Meant to be followed by ReceiptLinesFrom, whose aliases it uses and which ends in "where" for
// receiptConditions to go on from. jh_sl puts the quantity bought beside the quantity received.
const QString ReceiptLineColumns =
    QStringLiteral("select s.*, d.rk_rq, d.rk_checker, d.rk_chkrq, d.rk_note, c.ck_name, l.jh_sl, g.g_name, "
                   "g.gg_name, g.dw_name, g.color_name, p.ghs_name");

} // namespace

const OutstandingSource &PurchaseOutstanding()
{
    // Built at the first call and kept until the program ends, so the address taken in
    // ReceiptAgainstPurchases stays valid. The three quantity columns give what is open: 10
    // bought, 4 received and 1 written off leave 5.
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

const AgainstSourceKind &ReceiptAgainstPurchases()
{
    // Tells the shared steps what is particular to a receipt: it adds to stock, so the sign is 1,
    // and awaitingPurchase finds the purchase. Texts such as overSource and overRest are halves of
    // one message, the first opening the bracket that the second closes, so they change together.
    static const AgainstSourceKind k{
        .lines = &PurchaseOutstanding(),
        .source = &PurchaseReceiptKind(),
        .writeOff = &PurchaseReturnKind(),
        .partnerColumn = QStringLiteral("ghs_sn"),
        .stockSign = 1,
        .overTestPendingOnly = false,
        .writeOffCosts = false,
        .writeOffToEight = true,
        .head = awaitingPurchase,
        .post = PostPurchaseWriteOff,
        .texts =
            {
                .barcodeNotFound = QStringLiteral("没有找到与该条码匹配的商品，\r\n\r\n或收货已完成。请检查！"),
                .auditOnSaveAsk = QStringLiteral(
                    "单据保存后将直接审核，是否确认保存？\r\n\r\n保存后如果有问题可以在“入库查询”功能中取消审核！"),
                .pendingSaveAsk =
                    QStringLiteral("单据保存后处于“未审核”状态，是否确认保存？\r\n\r\n处于“未审核”状态的入库单，"
                                   "可以在“待审核\r\n\r\n入库单”面板中，进行修改及审核操作！"),
                .pendingLog = QStringLiteral("增加未审核入库单"),
                .overSource = QStringLiteral("采购进货单【"),
                .overRest = QStringLiteral(
                    "】\r\n\r\n已经完成入库或入库数量大于采购数量或已经取消入库，\r\n\r\n不能重复入库，请检查！"),
                .notFound = QStringLiteral("找不到商品入库单 "),
                .auditLog = QStringLiteral("审核入库单"),
                .tiedDocument = QStringLiteral("入库单："),
                .tiedReturn = QStringLiteral("，至少有一种商品做了取消入库，\r\n\r\n请先取消审核退货单："),
                .tiedRest = QStringLiteral("，\r\n\r\n然后才能取消审核该入库单！"),
                .cancelLog = QStringLiteral("取消审核商品入库单："),
            },
    };
    return k;
}

againstsource::BarcodeResult addReceiptLineByBarcode(Database &db, const QString &typed, const QString &number,
                                                     const QString &date, const QString &warehouseSn,
                                                     const QString &operatorName)
{
    // The steps from here to writeOffPurchase go through againstsource with the same kind, so
    // their rules are changed there or in the kind, not here.
    return againstsource::addLineByBarcode(db, ReceiptAgainstPurchases(), typed, number, date, warehouseSn,
                                           operatorName);
}

namespace {
againstsource::Header header(const GoodsReceiptHeader &h)
{
    // Filled by position: supplier and handler are both strings, so a swap would compile
    // unnoticed.
    return {h.billNo, h.warehouseSn, h.supplierSn, h.handlerSn, h.date, h.note};
}
} // namespace

QString saveGoodsReceipt(Database &db, const GoodsReceiptHeader &h, bool auditOnSave)
{
    return againstsource::save(db, ReceiptAgainstPurchases(), header(h), auditOnSave);
}

QString auditGoodsReceipt(Database &db, const QString &number)
{
    return againstsource::audit(db, ReceiptAgainstPurchases(), number);
}

// The reason against a cancel is a text from this call; the single cancel below takes no checker
// and returns nothing.
QString cancelRefusal(Database &db, const QString &number, const QString &checker)
{
    return againstsource::cancelRefusal(db, ReceiptAgainstPurchases(), number, checker);
}

void cancelGoodsReceiptAudit(Database &db, const QString &number)
{
    againstsource::cancelAudit(db, ReceiptAgainstPurchases(), number);
}

// Each pair holds the receipt number first, then its checker.
againstsource::CancelAll cancelGoodsReceiptAudits(Database &db,
                                                  const QVector<QPair<QString, QString>> &numberAndChecker)
{
    return againstsource::cancelAudits(db, ReceiptAgainstPurchases(), numberAndChecker);
}

QString writeOffPurchase(Database &db, const QString &purchaseNo)
{
    return againstsource::writeOff(db, ReceiptAgainstPurchases(), purchaseNo);
}

QString awaitingPurchasesSql(const AwaitingFilter &f, int qtyDecimals, Params &params)
{
    // Using exists rather than a join lists a purchase once however many of its lines are open.
    // outstandingCondition brings its own placeholders, and they stand before the dates.
    QString sql = QStringLiteral(
                      "select d.*, c.ck_name, u.u_name, p.ghs_name from jxc_jhd d join jxc_ckxx c on c.ck_sn = d.ck_sn "
                      "join jxc_user u on u.u_sn = d.u_sn join jxc_ghsxx p on p.ghs_sn = d.ghs_sn where d.j_status = 1 "
                      "and exists (select 1 from jxc_jhsp l where l.j_sn = d.j_sn and ")
                  + outstanding::outstandingCondition(PurchaseOutstanding())
                  + QStringLiteral(") and d.j_jhrq >= ? and d.j_jhrq <= ?");
    // Replaces whatever params held. The two decimals belong to outstandingCondition, and the
    // dates follow.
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
        // The comma is part of the search, so operator 12 is found in "12," but not in "123,".
        params << LikeContains(f.boundOperatorSn + QLatin1Char(','));
    }
    return sql + QStringLiteral(" order by d.id desc");
}

QString awaitingLinesSql(const QString &purchaseNo, int qtyDecimals, Params &params)
{
    const OutstandingSource &s = PurchaseOutstanding();
    // Here the number comes first, because its placeholder stands before the condition's two; in
    // awaitingPurchasesSql the condition's values lead.
    params = {purchaseNo, qtyDecimals, qtyDecimals};
    // The coalesce calls count a null received or written-off quantity as 0, without which dsl
    // would be null: 10 bought and nothing else recorded gives 10. The left join keeps lines that
    // have no goods record.
    return QStringLiteral("select l.*, g.g_name, g.dw_name, g.gg_name, g.color_name, "
                          "l.jh_sl - coalesce(l.jh_rksl, 0) - coalesce(l.jh_qxsl, 0) as dsl from jxc_jhsp l "
                          "left join jxc_goods g on g.g_sn = l.g_sn where l.j_sn = ? and ")
           + outstanding::outstandingCondition(s) + QStringLiteral(" order by l.id");
}

std::optional<Row> awaitingPurchase(Database &db, const QString &purchaseNo)
{
    // Gives nothing unless the purchase has status 1 and its warehouse, handler and supplier
    // records exist, as the joins are inner ones.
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
    // receiptConditions only appends, so values left from an earlier statement have to go first.
    params.clear();
    return QStringLiteral("select d.*, c.ck_name, u.u_name, p.ghs_name from jxc_rkd d "
                          "join jxc_ckxx c on c.ck_sn = d.ck_sn join jxc_user u on u.u_sn = d.u_sn "
                          "join jxc_ghsxx p on p.ghs_sn = d.ghs_sn where")
           + receiptConditions(f, params) + QStringLiteral(" order by d.id desc");
}

QString receiptLinesSql() { return documents::pendingLinesSql(GoodsReceiptKind()); }

// A purchase line of 10 received as 4 and 3 is one inner row with 10 and 7; summing over the
// joined receipt lines directly would show 20 bought.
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
    // The "where 1 = 1" before it lets this part be appended as a further condition. It applies
    // outside the inner query, so its values follow those of receiptConditions.
    sql += againstsource::goodsKeyCondition(f, params);
    return sql
           + QStringLiteral(" group by g.g_sn, g.g_name, g.dw_name, g.g_kc, g.gg_name, g.color_name, g.g_sccs, "
                            "g.g_bz order by g.g_sn");
}

QString receiptSummaryLinesSql(const ReceiptQueryFilter &f, const QString &goodsSn, Params &params)
{
    params.clear();
    QString sql =
        ReceiptLineColumns + ReceiptLinesFrom + receiptConditions(f, params) + QStringLiteral(" and s.g_sn = ?");
    // Added last, as its placeholder follows those of the conditions.
    params << goodsSn;
    return sql + QStringLiteral(" order by s.id");
}

// Same columns and joins as receiptSummaryLinesSql, with the goods search in place of one goods
// number.
QString receiptDetailsSql(const ReceiptQueryFilter &f, Params &params)
{
    params.clear();
    QString sql = ReceiptLineColumns + ReceiptLinesFrom + receiptConditions(f, params);
    sql += againstsource::goodsKeyCondition(f, params);
    return sql + QStringLiteral(" order by s.id");
}

} // namespace purchasing
