// Queries of the daily report workbooks.
#include "statistics/DailyReport.h"

#include "common/SalesDocuments.h"
#include "common/SystemParams.h"
#include "database/Rounding.h"
#include "statistics/SalesStatistics.h"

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

namespace {

struct Commission {
    QString kind, text;
    double sales = 0, commissionable = 0, profit = 0, commissionableProfit = 0, quantity = 0, amount = 0,
           minimumProfit = 0, rate = 0;
};

void insertCommission(Database &db, const Row &staff, const Commission &c, const QString &operatorName)
{
    const int n = AmountDecimals;
    db.insert(QStringLiteral("jxc_jxchz"), {{QStringLiteral("g_sn"), staff.text(QStringLiteral("u_sn"))},
                                            {QStringLiteral("hz_txt1"), staff.text(QStringLiteral("u_name"))},
                                            {QStringLiteral("hz_txt2"), c.text},
                                            {QStringLiteral("hz_flag"), c.kind},
                                            {QStringLiteral("hz_kc"), R(c.sales, n)},
                                            {QStringLiteral("hz_kczje"), R(c.commissionable, n)},
                                            {QStringLiteral("hz_rksl"), R(c.profit, n)},
                                            {QStringLiteral("hz_rkzje"), R(c.commissionableProfit, n)},
                                            {QStringLiteral("hz_cksl"), R(c.quantity, QtyDecimals)},
                                            {QStringLiteral("hz_ckzje"), R(c.amount, n)},
                                            {QStringLiteral("hz_glkc"), R(c.minimumProfit, n)},
                                            {QStringLiteral("hz_glkczje"), c.rate},
                                            {QStringLiteral("a_name"), operatorName}});
}

// Sales-amount commission of one staff member: the sums of the account rows and of the
// lines of goods with their own commission class. count() tells whether any row was found.
struct AmountBase {
    double sales = 0, commissionable = 0;
    int rows = 0;
};

AmountBase amountBase(Database &db, const Period &p, const QString &staffSn)
{
    AmountBase b;
    const Params params{p.from, p.to, staffSn};
    const QString account = QStringLiteral(
        "select count(*) as n, coalesce(sum(k.k_yfje), 0) as yf, coalesce(sum(k.k_sfje), 0) as sf from jxc_ysyfk k "
        "where k.k_type = 'kh' and k.k_rq >= ? and k.k_rq <= ? and k.u_sn = ? and ");
    for (const QString &which : {QStringLiteral("k.gl_djh in (select gl_djh from jxc_lsxsd where ls_status = 1)"),
                                 QStringLiteral("k.gl_djh in (select gl_djh from jxc_xsthd where th_status = 1)"),
                                 QStringLiteral("k.k_djlx in ('YS', 'SK')")}) {
        const auto r = db.one(account + which, params);
        b.rows += int(r->integer(QStringLiteral("n")));
        b.sales += r->num(QStringLiteral("yf"));
        b.commissionable += r->num(QStringLiteral("sf"));
    }
    const auto sold = db.one(
        QStringLiteral("select count(*) as n, coalesce(sum(s.ls_zje), 0) as zje from jxc_lsxssp s join jxc_lsxsd d on "
                       "d.gl_djh = s.gl_djh join jxc_goods g on g.g_sn = s.g_sn where d.ls_status = 1 and d.ls_xsrq >= "
                       "? and d.ls_xsrq <= ? and d.u_sn = ? and coalesce(g.g_tclb, 0) <> 0 and coalesce(s.t_zp, '') <> "
                       "'赠品'"),
        params);
    const auto returned = db.one(
        QStringLiteral("select count(*) as n, coalesce(sum(s.th_zje), 0) as zje from jxc_xsthsp s join jxc_xsthd d on "
                       "d.gl_djh = s.gl_djh join jxc_goods g on g.g_sn = s.g_sn where d.th_status = 1 and d.th_xsrq >= "
                       "? and d.th_xsrq <= ? and d.u_sn = ? and coalesce(g.g_tclb, 0) <> 0"),
        params);
    // Goods with their own class earn by that class, so their lines leave the amount base.
    const double own = -sold->num(QStringLiteral("zje")) + returned->num(QStringLiteral("zje"));
    b.rows += int(sold->integer(QStringLiteral("n")) + returned->integer(QStringLiteral("n")));
    b.sales += own;
    b.commissionable += own;
    return b;
}

} // namespace

Sheet salespersonCommission(Database &db, const Period &p, const QString &operatorName)
{
    Sheet s = sheet(QStringLiteral("业务员业绩统计.xlsx"),
                    {{"g_sn", "业务员编号"},
                     {"hz_txt1", "业务员姓名"},
                     {"hz_txt2", "统计类别"},
                     {"hz_kc", "销售金额"},
                     {"hz_kczje", "可提成金额"},
                     {"hz_rksl", "销售毛利"},
                     {"hz_rkzje", "可提成毛利"},
                     {"hz_cksl", "提成数量"},
                     {"hz_glkczje", "提成比例"},
                     {"hz_glkc", "最低提成毛利"},
                     {"hz_ckzje", "提成金额"}});
    Transaction tx(db);
    db.exec(QStringLiteral("delete from jxc_jxchz where a_name = ?"), {operatorName});
    const Rows staff =
        db.query(QStringLiteral("select u_sn, u_name, u_tcfs, u_tc, u_zdlr from jxc_user order by u_sn"));
    for (const Row &u : staff) {
        const double rate = u.num(QStringLiteral("u_tc"));
        const int mode = int(u.integer(QStringLiteral("u_tcfs")));
        if (mode == 0 && rate > 0) {
            const AmountBase b = amountBase(db, p, u.text(QStringLiteral("u_sn")));
            if (b.rows > 0) {
                Commission c{QStringLiteral("1001"), QStringLiteral("业务员按销售额提成")};
                c.sales = b.sales;
                c.commissionable = b.commissionable;
                c.amount = b.commissionable * rate * 0.01;
                c.rate = rate;
                insertCommission(db, u, c, operatorName);
                Commission owed{QStringLiteral("1002"), QStringLiteral("业务员按销售额提成欠款")};
                owed.commissionable = -(b.sales - b.commissionable);
                owed.amount = owed.commissionable * rate * 0.01;
                owed.rate = rate;
                if (R(owed.amount, AmountDecimals) != 0)
                    insertCommission(db, u, owed, operatorName);
            }
        }
        if (mode == 1 && rate > 0) {
            const double minimum = u.num(QStringLiteral("u_zdlr"));
            // × gl_sl inside the sum: each row's margin per unit times its quantity.
            const auto r = db.one(
                QStringLiteral("select count(*) as n, coalesce(sum(l.gl_lr), 0) as lr, coalesce(sum((l.gl_dj * l.gl_dzl "
                               "- l.gl_cbj - ?) * l.gl_sl), 0) as klr from jxc_goodslist l join jxc_goods g on g.g_sn "
                               "= l.g_sn where ")
                    + kSalesInPeriod
                    + QStringLiteral("and l.u_name = ? and coalesce(g.g_tclb, 0) = 0 and (? = 0 or l.gl_dj - l.gl_cbj > ?)"),
                {minimum, p.from, p.to, u.text(QStringLiteral("u_name")), minimum, minimum});
            if (r->integer(QStringLiteral("n")) > 0) {
                Commission c{QStringLiteral("2001"), QStringLiteral("业务员按利润提成")};
                c.profit = r->num(QStringLiteral("lr"));
                c.commissionableProfit = r->num(QStringLiteral("klr"));
                c.amount = c.commissionableProfit * rate * 0.01;
                c.minimumProfit = minimum;
                c.rate = rate;
                insertCommission(db, u, c, operatorName);
            }
        }
        // The goods' own commission classes, whatever the staff member's mode.
        const auto own = db.query(
            QStringLiteral("select g.g_tclb, coalesce(sum(l.gl_sl), 0) as sl, coalesce(sum(l.gl_sl * g.g_tc), 0) as "
                           "bysl, coalesce(sum(l.gl_zje), 0) as zje, coalesce(sum(l.gl_zje * g.g_tc), 0) as byzje, "
                           "coalesce(sum(l.gl_lr), 0) as lr, coalesce(sum(l.gl_lr * g.g_tc), 0) as bylr from "
                           "jxc_goodslist l join jxc_goods g on g.g_sn = l.g_sn where ")
                + kSalesInPeriod + QStringLiteral("and l.u_name = ? and g.g_tclb in (1, 2, 3) group by g.g_tclb order by g.g_tclb"),
            {p.from, p.to, u.text(QStringLiteral("u_name"))});
        for (const Row &o : own) {
            Commission c;
            switch (o.integer(QStringLiteral("g_tclb"))) {
            case 1:
                c = {QStringLiteral("3001"), QStringLiteral("商品按件提成")};
                c.quantity = o.num(QStringLiteral("sl"));
                c.amount = o.num(QStringLiteral("bysl"));
                break;
            case 2:
                c = {QStringLiteral("4001"), QStringLiteral("商品按金额提成")};
                c.sales = c.commissionable = o.num(QStringLiteral("zje"));
                c.amount = o.num(QStringLiteral("byzje")) * 0.01;
                break;
            default:
                c = {QStringLiteral("5001"), QStringLiteral("商品按利润提成")};
                c.profit = c.commissionableProfit = o.num(QStringLiteral("lr"));
                c.amount = o.num(QStringLiteral("bylr")) * 0.01;
                break;
            }
            insertCommission(db, u, c, operatorName);
        }
    }
    tx.commit();
    s.rows = db.query(QStringLiteral("select * from jxc_jxchz where a_name = ? order by g_sn, hz_flag"), {operatorName});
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
    s.rows = db.query(
        QStringLiteral(
            "select t.ghs_name, t.gl_kdrq, t.g_sn, t.ghs_sn, t.sl, t.zje, t.je, t.taxje, g.g_name, g.dw_name, "
            "g.gg_name, g.color_name, g.g_sptm, g.g_sccs, g.g_bz from (select l.ghs_name, l.g_sn, l.gl_kdrq, "
            "l.ghs_sn, sum(l.gl_sl) as sl, sum(l.gl_zje) as zje, sum(l.gl_je) as je, sum(l.gl_taxje) as taxje "
            "from jxc_goodslist l join jxc_ckxx c on c.ck_sn = l.ck_sn where l.gl_flag in ('cj', 'ct') and "
            "l.gl_kdrq >= ? and l.gl_kdrq <= ? group by l.ghs_name, l.g_sn, l.gl_kdrq, l.ghs_sn) t "
            "left join jxc_goods g on g.g_sn = t.g_sn order by t.gl_kdrq desc, t.g_sn, t.ghs_name"),
        {p.from, p.to});
    return s;
}

} // namespace dailyreport
