// Queries of the daily report workbooks.
#include "statistics/DailyReport.h"

#include "statistics/BusinessReports.h"

#include "common/SalesDocuments.h"
#include "common/SystemParams.h"
#include "statistics/Commission.h"
#include "database/Rounding.h"

namespace dailyreport {
namespace {

Sheet sheet(const QString &fileName, const QVector<QPair<const char *, const char *>> &columns)
{
    Sheet s;
    s.fileName = fileName;
    for (const auto &[field, caption] : columns) {
        s.fields << QString::fromLatin1(field);
        s.captions << QString::fromUtf8(caption);
    }
    return s;
}

// lrl of a summary row: margin in percent of the amount without tax.
void fillMarginRate(Rows &rows)
{
    for (Row &r : rows) {
        const double je = r.num(QStringLiteral("je"));
        r.set(QStringLiteral("lrl"), je == 0 ? 0.0 : R(r.num(QStringLiteral("lr")) * 100 / je, 2));
    }
}

const QString kLedgerSums = QStringLiteral(
    "sum(l.gl_sl) as sl, sum(l.gl_zcb) as zcb, sum(l.gl_zje) as zje, sum(l.gl_lr) as lr, sum(l.gl_je) as je, "
    "sum(l.gl_taxje) as taxje, 0 as lrl ");
const QString kSalesInPeriod =
    QStringLiteral("l.gl_flag in ('xs', 'xt') and l.gl_kdrq >= ? and l.gl_kdrq <= ? ");

} // namespace

QVector<QVariantList> Sheet::cells() const
{
    QVector<QVariantList> out;
    out.reserve(rows.size());
    for (const Row &r : rows) {
        QVariantList line;
        for (const QString &f : fields)
            line << r.value(f);
        out << line;
    }
    return out;
}

Period Period::ofDay(const QDate &day)
{
    const QString d = day.toString(QStringLiteral("yyyy-MM-dd"));
    return {d, d + QStringLiteral(" 23:59:59")};
}

Sheet goodsSales(Database &db, const Period &p)
{
    Sheet s = sheet(QStringLiteral("商品销售汇总表.xlsx"),
                    {{"g_sn", "商品编号"}, {"gname", "商品名称"}, {"ghsname", "最近供货商名称"}, {"sl", "销售数量"},
                     {"zje", "总销售额"}, {"lr", "毛利"}, {"lrl", "毛利率(%)"}});
    s.rows = db.query(QStringLiteral("select l.g_sn, max(g.g_name) as gname, max(l.ghs_name) as ghsname, ") + kLedgerSums
                          + QStringLiteral("from jxc_goodslist l join jxc_goods g on g.g_sn = l.g_sn where ")
                          + kSalesInPeriod + QStringLiteral("group by l.g_sn order by l.g_sn"),
                      {p.from, p.to});
    fillMarginRate(s.rows);
    return s;
}

Sheet categorySales(Database &db, const Period &p)
{
    // gc_sn is a hidden column of the grid, so it is not exported.
    Sheet s = sheet(QStringLiteral("商品销售分类统计表.xlsx"),
                    {{"gcname", "类别名称"}, {"sl", "销售数量"}, {"zje", "总销售额"}, {"lr", "毛利"}, {"lrl", "毛利率(%)"}});
    s.rows = db.query(QStringLiteral("select g.gc_sn, max(c.gc_name) as gcname, ") + kLedgerSums
                          + QStringLiteral("from jxc_goodslist l join jxc_goods g on g.g_sn = l.g_sn "
                                           "left join jxc_goodsclass c on c.gc_sn = g.gc_sn where ")
                          + kSalesInPeriod + QStringLiteral("group by g.gc_sn order by g.gc_sn"),
                      {p.from, p.to});
    fillMarginRate(s.rows);
    return s;
}

Sheet salespersonCommission(Database &db, const Period &p, const QString &operatorName)
{
    Sheet s;
    s.fileName = QStringLiteral("业务员业绩统计.xlsx");
    for (const commission::Column &c : commission::summaryColumns()) {
        s.fields << QString::fromLatin1(c.field);
        s.captions << QString::fromUtf8(c.caption);
    }
    // Computed and read back in one go: another sign-in under this name cannot slip its rows in.
    Transaction tx(db);
    commission::fillSummary(db, commission::Filter::mail(p.from, p.to), operatorName);
    Params params;
    const QString sql = commission::summarySql(operatorName, params);
    s.rows = db.query(sql, params);
    tx.commit();
    return s;
}

Sheet salesDocuments(Database &db, const Period &p)
{
    Sheet s = sheet(QStringLiteral("销售退货单据表.xlsx"),
                    {{"gl_djh", "单据号"},   {"rq", "开单日期"},     {"hy_name", "会员名称"}, {"ck_name", "仓库名称"},
                     {"yfje", "应收金额"},   {"sfje", "实收金额"},   {"wfje", "欠款金额"},    {"hkje", "回款金额"},
                     {"yhje", "优惠金额"},   {"ls_lr", "毛利"},      {"gtype", "单据类型"},   {"checker", "审核人"},
                     {"chkrq", "审核日期"},  {"u_name", "经办人"},   {"a_name", "操作员"},    {"gl_djh2", "原始单号"},
                     {"dnote", "备注 "}});
    // The same list as the sales query's document list, of the whole period.
    SalesDocumentFilter f;
    f.from = p.from;
    f.to = p.to;
    Params params;
    const QString sql = SalesDocumentListSql(f, params);
    s.rows = db.query(sql, params);
    return s;
}

Sheet receiptsDaily(Database &db, const Period &p)
{
    Sheet s = sheet(QStringLiteral("入库日报.xlsx"),
                    {{"ghs_name", "供货商名称"}, {"gl_kdrq", "日期"},   {"g_sn", "商品编号"},  {"g_name", "商品名称"},
                     {"dw_name", "单位"},        {"gg_name", "规格型号"}, {"color_name", "颜色"}, {"sl", "数量"},
                     {"je", "金额"},             {"taxje", "税额"},     {"zje", "合计金额"},   {"g_bz", "备注"}});
    // the stock-in report's daily list of the period, every supplier and warehouse
    statistics::StockInFilter f;
    f.from = p.from;
    f.to = p.to;
    Params params;
    const QString sql = statistics::stockInDailySql(f, params);
    s.rows = db.query(sql, params);
    return s;
}

} // namespace dailyreport
