// Queries of the daily report workbooks.
#include "statistics/DailyReport.h"

#include "statistics/BusinessReports.h"

#include "common/SalesDocuments.h"
#include "common/SystemParams.h"
#include "statistics/Commission.h"
#include "database/Rounding.h"
#include "statistics/SalesStatistics.h"

namespace dailyreport {
namespace {

// Builds the sheets of the daily report, each from a file name, a column list and the rows of one
// statement. The statements come from the modules that own the matching statistics; they fill
// params while the SQL is built, so the query has to follow with the same params. Only the
// commission sheet writes before it reads, which is why it alone opens a transaction. Sheet::cells
// then turns the rows into plain values in the order of the columns.
Sheet sheet(const QString &fileName, const QVector<QPair<const char *, const char *>> &columns)
{
    Sheet s;
    s.fileName = fileName;
    for (const auto &[field, caption] : columns) {
        // Field and caption are appended together, so one index means the same column in both
        // lists and in each line of cells().
        s.fields << QString::fromLatin1(field);
        s.captions << QString::fromUtf8(caption);
    }
    return s;
}

// The sales statistics' summaries of the whole period, without the window's filters.
salesstats::SalesFilter periodOnly(const Period &p)
{
    salesstats::SalesFilter f;
    f.from = p.from;
    f.to = p.to;
    return f;
}

const QString kSalesInPeriod =
    QStringLiteral("l.gl_flag in ('xs', 'xt') and l.gl_kdrq >= ? and l.gl_kdrq <= ? ");

} // namespace

QVector<QVariantList> Sheet::cells() const
{
    QVector<QVariantList> out;
    out.reserve(rows.size());
    for (const Row &r : rows) {
        QVariantList line;
        // Walks the sheet's fields and not the row's own columns, so whatever else a statement
        // selects stays out of the workbook.
        for (const QString &f : fields)
            line << r.value(f);
        out << line;
    }
    return out;
}

Period Period::ofDay(const QDate &day)
{
    const QString d = day.toString(QStringLiteral("yyyy-MM-dd"));
    // The upper bound carries the last second of the day: against the bare day, a document of
    // 14:30 would lie past the end and be lost. The lower bound needs no time, since the bare day
    // sorts before every time on it. The day must be valid, because an invalid QDate formats to an
    // empty text.
    return {d, d + QStringLiteral(" 23:59:59")};
}

Sheet goodsSales(Database &db, const Period &p)
{
    Sheet s = sheet(QStringLiteral("商品销售汇总表.xlsx"),
                    {{"g_sn", "商品编号"}, {"gname", "商品名称"}, {"ghsname", "最近供货商名称"}, {"sl", "销售数量"},
                     {"zje", "总销售额"}, {"lr", "毛利"}, {"lrl", "毛利率(%)"}});
    Params params;
    const QString sql = salesstats::goodsSummarySql(periodOnly(p), salesstats::MarginBase::Net, params);
    s.rows = db.query(sql, params);
    return s;
}

Sheet categorySales(Database &db, const Period &p)
{
    // gc_sn is a hidden column of the grid, so it is not exported.
    Sheet s = sheet(QStringLiteral("商品销售分类统计表.xlsx"),
                    {{"gcname", "类别名称"}, {"sl", "销售数量"}, {"zje", "总销售额"}, {"lr", "毛利"}, {"lrl", "毛利率(%)"}});
    Params params;
    const QString sql = salesstats::categorySummarySql(periodOnly(p), salesstats::MarginBase::Net, params);
    s.rows = db.query(sql, params);
    return s;
}

Sheet salespersonCommission(Database &db, const Period &p, const QString &operatorName)
{
    Sheet s;
    s.fileName = QStringLiteral("业务员业绩统计.xlsx");
    // Fields and captions come from the commission module's own column list, so a column changed
    // there changes here too.
    for (const commission::Column &c : commission::summaryColumns()) {
        s.fields << QString::fromLatin1(c.field);
        s.captions << QString::fromUtf8(c.caption);
    }
    // Computed and read back in one go: another sign-in under this name cannot slip its rows in.
    Transaction tx(db);
    // Has to run before the select below, and under the same operatorName, since that name marks
    // the rows both work on.
    commission::fillSummary(db, commission::Filter::mail(p.from, p.to), operatorName);
    Params params;
    const QString sql = commission::summarySql(operatorName, params);
    s.rows = db.query(sql, params);
    // The rows are already held in s; an exception in any step above skips the commit.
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
    // Only the period is set; the other members of the filter keep their defaults.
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
