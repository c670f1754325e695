// Goods issue against sales: data functions of the issue window.
#include "sales/GoodsIssue.h"

#include "common/DocumentData.h"
#include "common/Ledger.h"
#include "common/PostSale.h"
#include "common/TextUtil.h"
#include "database/LikePattern.h"
#include "database/Rounding.h"

namespace sales {

namespace {

// Describes goods issue as data, namely a document kind, the outstanding quantities of sale lines
// and the flags and texts that tie them, and hands barcode entry, saving, auditing, cancelling and
// writing off to the shared againstsource functions together with that description. The other
// functions refuse on short stock, read one audited sale or build SQL for awaiting sales and
// audited issues. The builders return text and fill Params in the order of its placeholders, so a
// condition and its value have to be added at the same place. An issue line finds its sale line by
// id2 and the sale number together.
const QString DiscountGoods = QStringLiteral("00000000");

int qd() { return LedgerQtyDecimals(); }

// The goods come first here but second in GetStockQty. All these arguments are strings, so a
// swapped pair would still compile. A stock value that is not a number counts as 0.
double physicalStock(Database &db, const QString &goods, const QString &warehouse)
{
    return GetStockQty(db, warehouse, goods).toDouble();
}

// The query's conditions on audited issues "d".
QString issueConditions(const IssueQueryFilter &f, Params &params)
{
    // The text starts with a space because it is appended directly after "where". It appends to
    // params without clearing them, so each caller empties them first. The from clause has to call
    // jxc_ckd "d".
    QString sql = QStringLiteral(" d.ck_status = 1 and d.ck_rq >= ? and d.ck_rq <= ?");
    params << f.from << f.to;
    // "-1" stands for all warehouses and adds no condition; any other code, even an empty one, is
    // compared.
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

// Every join is an inner one, so an issue line without its sale line, goods or warehouse row drops
// out here. The documents list uses left joins and would still show such an issue.
const QString IssueLinesFrom =
    QStringLiteral(" from jxc_cksp s join jxc_ckd d on d.gl_djh = s.gl_djh join jxc_ckxx c on c.ck_sn = d.ck_sn "
                   "join jxc_lsxssp l on l.id2 = s.id2 and l.gl_djh = s.gl_djh2 "
                   "join jxc_goods g on g.g_sn = s.g_sn where");

// ls_sl is the quantity of the whole sale line and repeats on each issue line drawn from it, so
// adding it up over these rows would count it several times.
const QString IssueLineColumns =
    QStringLiteral("select s.*, d.ck_rq, d.ck_checker, d.ck_chkrq, d.ck_note, c.ck_name, l.ls_sl, g.g_name, "
                   "g.gg_name, g.dw_name, g.color_name");

} // namespace

} // namespace sales

// Built on the first call and kept until the program ends, so SaleOutstanding can hold its
// address. Header and lines both keep the issue number in gl_djh; the sale number of a line sits
// apart in gl_djh2.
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

// What is still to be issued is ls_sl less ls_cksl less ls_qxsl. Of 10 sold, with 4 issued and 1
// written off, 5 remain. The hand-written SQL below repeats this formula and has to change along
// with these column names.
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

// This one description drives all the againstsource calls below, so a changed flag affects entry,
// saving, audit, cancel and write-off alike. The head is read by awaitingSale, which finds only
// sales with ls_status 1. The post step ignores its third argument.
const AgainstSourceKind &IssueAgainstSales()
{
    static const AgainstSourceKind k{
        .lines = &SaleOutstanding(),
        .source = &SalesSlipKind(),
        .writeOff = &SalesReturnKind(),
        .partnerColumn = QStringLiteral("kh_sn"),
        .stockSign = -1,
        .overTestPendingOnly = true,
        .writeOffCosts = true,
        .writeOffToEight = false,
        .head = awaitingSale,
        .post = [](Database &db, const QString &returnNo, const QString &) { PostSaleWriteOff(db, returnNo); },
        .texts =
            {
                .barcodeNotFound = QStringLiteral("没有找到与该条码匹配的商品，\r\n\r\n或出库已完成。请检查！"),
                .barcodeNoStock =
                    QStringLiteral("出库数量不能大于库存数量，请使用\r\n\r\n“商品添加”按钮，调整出库数量！"),
                .auditOnSaveAsk = QStringLiteral(
                    "单据保存后将直接审核，是否确认保存？\r\n\r\n保存后如果有问题可以在“出库查询”功能中取消审核！"),
                .pendingSaveAsk =
                    QStringLiteral("单据保存后处于“未审核”状态，是否确认保存？\r\n\r\n处于“未审核”状态的出库单，"
                                   "可以在“待审核\r\n\r\n出库单”面板中，进行修改及审核操作！"),
                .pendingLog = QStringLiteral("增加未审核出库单"),
                .overSource = QStringLiteral("商品销售单【"),
                .overRest = QStringLiteral(
                    "】\r\n\r\n已经完成出库或出库数量大于销售数量或已经取消出库，\r\n\r\n不能重复出库，请检查！"),
                .notFound = QStringLiteral("找不到商品出库单 "),
                .auditLog = QStringLiteral("审核出库单"),
                .tiedDocument = QStringLiteral("出库单："),
                .tiedReturn = QStringLiteral("，至少有一种商品做了取消出库，\r\n\r\n请先取消审核顾客退货单："),
                .tiedRest = QStringLiteral("，\r\n\r\n然后才能取消审核该出库单！"),
                .cancelLog = QStringLiteral("取消审核商品出库单："),
                .writeOffLog = QStringLiteral("销售单"),
            },
    };
    return k;
}

againstsource::BarcodeResult addIssueLineByBarcode(Database &db, const QString &typed, const QString &number,
                                                   const QString &date, const QString &warehouseSn,
                                                   const QString &operatorName)
{
    return againstsource::addLineByBarcode(db, IssueAgainstSales(), typed, number, date, warehouseSn, operatorName);
}

// Both sides pass through R with the same decimals, so a tiny binary difference does not cause a
// refusal. A quantity equal to the stock is accepted.
QString quickAddStockRefusal(Database &db, const QString &goodsSn, const QString &warehouseSn, double quantity)
{
    if (R(quantity, qd()) > R(physicalStock(db, goodsSn, warehouseSn), qd()))
        return QStringLiteral("出库数量不能大于库存数量，请使用\r\n\r\n“加入所选商品”按钮，调整出库数量！");
    return {};
}

// The warehouse is the first parameter because its placeholder stands in the join, ahead of the
// where clause. Null issued, written-off and stock quantities count as 0. The goods code in
// DiscountGoods is left out of the stock test.
QString shortGoodsOfSale(Database &db, const QString &saleNo, const QString &warehouseSn)
{
    return db.text(QStringLiteral("select l.g_sn from jxc_lsxssp l join jxc_kcsp k on k.g_sn = l.g_sn and k.ck_sn = ? "
                                  "where l.gl_djh = ? and l.g_sn <> ? and R(l.ls_sl - coalesce(l.ls_cksl, 0) "
                                  "- coalesce(l.ls_qxsl, 0), ?) > R(coalesce(k.kc_sl, 0), ?) order by l.id limit 1"),
                   {warehouseSn, saleNo, DiscountGoods, qd(), qd()});
}

namespace {
againstsource::Header header(const GoodsIssueHeader &h)
{
    // An issue is bound to no customer: kh_sn stays empty.
    return {h.billNo, h.warehouseSn, QString(), h.handlerSn, h.date, h.note};
}
} // namespace

QString saveGoodsIssue(Database &db, const GoodsIssueHeader &h, bool auditOnSave)
{
    return againstsource::save(db, IssueAgainstSales(), header(h), auditOnSave);
}

QString auditGoodsIssue(Database &db, const QString &number)
{
    return againstsource::audit(db, IssueAgainstSales(), number);
}

QString issueCancelRefusal(Database &db, const QString &number, const QString &checker)
{
    return againstsource::cancelRefusal(db, IssueAgainstSales(), number, checker);
}

void cancelGoodsIssueAudit(Database &db, const QString &number)
{
    againstsource::cancelAudit(db, IssueAgainstSales(), number);
}

QString writeOffSale(Database &db, const QString &saleNo)
{
    return againstsource::writeOff(db, IssueAgainstSales(), saleNo);
}

// Left joins keep a sale whose warehouse, user or member row is missing. Only audited sales with
// ls_crk 0 or null are listed, newest id first.
QString awaitingSalesSql(const AwaitingSalesFilter &f, Params &params)
{
    QString sql = QStringLiteral(
        "select d.*, c.ck_name, u.u_name, m.hy_name from jxc_lsxsd d left join jxc_ckxx c on c.ck_sn = d.ck_sn "
        "left join jxc_user u on u.u_sn = d.u_sn left join jxc_hyxx m on m.hy_sn = d.kh_sn "
        "where d.ls_status = 1 and coalesce(d.ls_crk, 0) = 0 and d.ls_xsrq >= ? and d.ls_xsrq <= ?");
    // This assignment drops whatever params held before, so it has to come ahead of the key's
    // values.
    params = {f.from, f.to};
    const QString key = f.key.trimmed();
    if (!key.isEmpty()) {
        sql += QStringLiteral(" and (d.gl_djh like ? escape '\\' or d.ls_note like ? escape '\\' or m.hy_name like ? "
                              "escape '\\' or m.hy_jm like ? escape '\\' or m.hy_sn like ? escape '\\')");
        // One copy of the pattern for each of the five placeholders in the bracket above. A
        // further searched column needs a higher count here, or the statement and its values no
        // longer match.
        for (int i = 0; i < 5; ++i)
            params << LikeContains(key);
    }
    return sql + QStringLiteral(" order by d.id desc");
}

// dsl is the open quantity before rounding: 10 sold, 4 issued and a null write-off give 6.
QString awaitingSaleLinesSql(const QString &saleNo, int qtyDecimals, Params &params)
{
    // The sale number fills the first placeholder. The two decimals values are for the text of
    // outstandingCondition, so that condition has to stay behind the sale number.
    params = {saleNo, qtyDecimals, qtyDecimals};
    return QStringLiteral("select l.*, g.g_name, g.dw_name, g.gg_name, g.color_name, "
                          "l.ls_sl - coalesce(l.ls_cksl, 0) - coalesce(l.ls_qxsl, 0) as dsl from jxc_lsxssp l "
                          "left join jxc_goods g on g.g_sn = l.g_sn where l.gl_djh = ? and ")
           + outstanding::outstandingCondition(SaleOutstanding()) + QStringLiteral(" order by l.id");
}

// Unlike the awaiting list, this does not test ls_crk, so a sale already marked complete is found
// too. A sale that is not audited is not.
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
    // issueConditions only appends, so values left from an earlier query would shift all the
    // placeholders.
    params.clear();
    return QStringLiteral("select d.*, c.ck_name, u.u_name from jxc_ckd d left join jxc_ckxx c on c.ck_sn = d.ck_sn "
                          "left join jxc_user u on u.u_sn = d.u_sn where")
           + issueConditions(f, params) + QStringLiteral(" order by d.id desc");
}

QString issueLinesSql() { return documents::pendingLinesSql(GoodsIssueKind()); }

// A sale line of 10 issued as 4 and 6 becomes one inner row with cksl 10 and ls_sl 10. Joined
// without the inner grouping, its quantity sold would add up to 20. With a date or warehouse
// filter, cksl covers only the matching issues, while xssl still takes the full quantity of each
// sale line they touch.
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
    // The goods condition goes to the outer query, where jxc_goods is "g", and its values follow
    // those of the issue conditions. The "where 1 = 1" before it keeps the statement valid when no
    // goods key is given.
    sql += againstsource::goodsKeyCondition(f, params);
    return sql
           + QStringLiteral(" group by g.g_sn, g.g_name, g.dw_name, g.g_kc, g.gg_name, g.color_name, g.g_sccs, "
                            "g.g_bz order by g.g_sn");
}

// Lists the issue lines behind one goods row of the summary, under the same issue conditions.
QString issueSummaryLinesSql(const IssueQueryFilter &f, const QString &goodsSn, Params &params)
{
    params.clear();
    QString sql = IssueLineColumns + IssueLinesFrom + issueConditions(f, params) + QStringLiteral(" and s.g_sn = ?");
    // The goods placeholder is the last in the text, so its value is added after those of
    // issueConditions.
    params << goodsSn;
    return sql + QStringLiteral(" order by s.id");
}

// Takes the same goods condition as the summary, so both cover the same goods; here each issue
// line keeps its own row.
QString issueDetailsSql(const IssueQueryFilter &f, Params &params)
{
    params.clear();
    QString sql = IssueLineColumns + IssueLinesFrom + issueConditions(f, params);
    sql += againstsource::goodsKeyCondition(f, params);
    return sql + QStringLiteral(" order by s.id");
}

} // namespace sales
