// Statements of the stock-in report, the document query, the business analysis and the
// stock cost figures.
#include "statistics/BusinessReports.h"

#include "common/SystemParams.h"
#include "database/LikePattern.h"

#include <cmath>

namespace statistics {
namespace {

// Gives the condition that limits a statement to the warehouses bound to an operator, and pushes
// its one parameter at the same moment. The placeholders are positional, so the caller must append
// the text at the point that matches the order of its pushes.
QString bindingOn(const QString &warehouseColumn, const QString &bound, Params &params)
{
    // No bound operator means no restriction: neither text nor parameter is added.
    if (bound.isEmpty())
        return {};
    // The comma belongs to the searched text, so "12" is looked for as "12," and does not match an
    // entry "123,".
    params << LikeContains(bound + QLatin1Char(','));
    return QStringLiteral(" and ") + warehouseColumn
           + QStringLiteral(" in (select ck_sn from jxc_ckxx where ck_asn like ? escape '\\')");
}

// Receipt rows of the filter, without the period.
QString stockInConditions(const StockInFilter &f, Params &params)
{
    // Parameters go in as the text grows: operator, supplier, goods text. Moving one condition
    // means moving its push as well.
    QString sql = bindingOn(QStringLiteral("l.ck_sn"), f.boundOperator, params);
    // The flag decides, not the code: with a name typed and no supplier picked, supplierSn is
    // empty and the rows must have an empty ghs_sn.
    if (f.supplierTyped) {
        sql += QStringLiteral(" and l.ghs_sn = ?");
        params << f.supplierSn;
    }
    sql += AnyColumnContains({QStringLiteral("l.g_sn"), QStringLiteral("l.g_jm"), QStringLiteral("l.g_name")},
                             f.goodsText, params);
    return sql;
}

// Shared body of the daily and monthly lists, which differ in the date expression, its alias and
// the period condition. The caller must have pushed the period's two values already, because their
// placeholders stand before those of the filter.
QString stockInList(const QString &dateKey, const QString &as, const QString &period, const StockInFilter &f,
                    Params &params)
{
    // The sums apply no sign of their own: 'ct' rows reduce the result as far as the ledger holds
    // them negative. The inner join drops ledger rows whose warehouse is not in jxc_ckxx.
    QString inner = QStringLiteral("select l.ghs_name, ") + dateKey + QStringLiteral(" as ") + as
                    + QStringLiteral(", l.g_sn, l.ghs_sn, coalesce(sum(l.gl_sl), 0) as sl, coalesce(sum(l.gl_je), 0) as je, "
                                     "coalesce(sum(l.gl_taxje), 0) as taxje, coalesce(sum(l.gl_zje), 0) as zje "
                                     "from jxc_goodslist l join jxc_ckxx c on c.ck_sn = l.ck_sn "
                                     "where l.gl_flag in ('cj', 'ct') and ")
                    + period;
    inner += stockInConditions(f, params);
    // Groups by the same expression that was selected as the date, so a row stands for one
    // supplier, goods and day or month.
    inner += QStringLiteral(" group by l.ghs_name, ") + dateKey + QStringLiteral(", l.g_sn, l.ghs_sn");
    // Goods details are joined after the grouping, once per result row. The left join keeps rows
    // whose goods are no longer in jxc_goods, with those columns null.
    return QStringLiteral("select t.*, g.g_name, g.dw_name, g.gg_name, g.color_name, g.g_sptm, g.g_sccs, g.g_bz from (")
           + inner + QStringLiteral(") t left join jxc_goods g on g.g_sn = t.g_sn order by t.") + as
           + QStringLiteral(" desc, t.g_sn, t.ghs_name");
}

// Exclusive upper bound for a month range: "2024-12" becomes "2024-12-01" and then "2025-01-01". A
// text that is not a month gives an invalid date and so an empty string.
QString nextMonthStart(const QString &month)
{
    return QDate::fromString(month + QStringLiteral("-01"), QStringLiteral("yyyy-MM-dd"))
        .addMonths(1)
        .toString(QStringLiteral("yyyy-MM-dd"));
}

// One document kind as pieces of SQL that documentQuerySql pastes in unescaped, so the fields must
// stay constants of this table and never carry user input.
struct DocumentKindRow {
    // number, date, note and warehouse are bare column names that get "d." in front; amounts,
    // partnerName, source and status are finished expressions with their own alias. sort is pasted
    // without quotes and so compares as a number: 10 comes after 9.
    const char *table, *number, *date, *amounts, *label, *partnerJoin, *partnerName, *source, *sort, *status, *note,
        *warehouse;
    // Columns searched for the text, separated by commas without spaces, since the list is split
    // on the comma alone.
    const char *textColumns;
};

// The kinds of the document query in their order.
const DocumentKindRow kDocumentKinds[] = {
    {"jxc_jhd", "j_sn", "j_jhrq", "d.j_yfje as yfje, d.j_sfje as sfje", "采购进货单", "join jxc_ghsxx p on p.ghs_sn = d.ghs_sn", "p.ghs_name",
     "d.j_sn2", "1", "d.j_status = 1", "j_note", "ck_sn", "d.j_sn,d.j_sn2,d.j_note"},
    {"jxc_thd", "gl_djh", "th_thrq", "d.th_yfje as yfje, d.th_sfje as sfje", "采购退货单", "join jxc_ghsxx p on p.ghs_sn = d.ghs_sn",
     "p.ghs_name", "''", "2", "d.th_status = 1", "th_note", "ck_sn", "d.gl_djh,d.th_note"},
    {"jxc_lsxsd", "gl_djh", "ls_xsrq", "d.ls_yfje as yfje, d.ls_sfje as sfje", "商品销售单", "join jxc_hyxx p on p.hy_sn = d.kh_sn",
     "p.hy_name", "d.gl_djh2", "4", "d.ls_status = 1", "ls_note", "ck_sn", "d.gl_djh,d.gl_djh2,d.ls_note"},
    {"jxc_xsthd", "gl_djh", "th_xsrq", "d.th_yfje as yfje, d.th_sfje as sfje", "顾客退货单", "join jxc_hyxx p on p.hy_sn = d.kh_sn",
     "p.hy_name", "''", "5", "d.th_status = 1", "th_note", "ck_sn", "d.gl_djh,d.th_note"},
    {"jxc_kcdbd", "gl_djh", "db_dbrq", "0 as yfje, 0 as sfje", "库存调拨单", "", "'---------'", "'------'", "7", "d.db_status = 1",
     "db_note", "ck_out", "d.gl_djh,d.db_note"},
    {"jxc_bsd", "gl_djh", "bs_bsrq", "0 as yfje, 0 as sfje", "商品报损单", "", "'---------'", "'------'", "8", "d.bs_status = 1", "bs_note",
     "ck_sn", "d.gl_djh,d.bs_note"},
    {"jxc_byd", "gl_djh", "by_byrq", "0 as yfje, 0 as sfje", "商品报溢单", "", "'---------'", "'------'", "9", "d.by_status = 1", "by_note",
     "ck_sn", "d.gl_djh,d.by_note"},
    {"jxc_cfd", "gl_djh", "cf_cfrq", "0 as yfje, 0 as sfje", "商品拆分单", "", "'---------'", "'------'", "10", "d.cf_status = 1",
     "cf_note", "ck_sn", "d.gl_djh,d.cf_note"},
    {"jxc_kbd", "gl_djh", "kb_kbrq", "0 as yfje, 0 as sfje", "商品捆绑单", "", "'---------'", "'------'", "11", "d.kb_status = 1",
     "kb_note", "ck_sn", "d.gl_djh,d.kb_note"},
    {"jxc_dhd", "gl_djh", "dh_dhrq", "0 as yfje, 0 as sfje", "赠品兑换单", "", "'---------'", "'------'", "12", "1 = 1", "dh_note", "ck_sn",
     "d.gl_djh,d.dh_note"},
};

} // namespace

// Both ends are inclusive, so f.to has to carry the end of its day. The grouping uses gl_kdrq as
// stored, without cutting it to the day.
QString stockInDailySql(const StockInFilter &f, Params &params)
{
    params << f.from << f.to;
    return stockInList(QStringLiteral("l.gl_kdrq"), QStringLiteral("gl_kdrq"),
                       QStringLiteral("l.gl_kdrq >= ? and l.gl_kdrq <= ?"), f, params);
}

// Reads fromMonth and toMonth, not from and to. "2024-01" to "2024-03" becomes >= "2024-01-01" and
// < "2024-04-01", which takes in an entry of "2024-03-31 18:00:00" without knowing the month's
// length.
QString stockInMonthlySql(const StockInFilter &f, Params &params)
{
    params << f.fromMonth + QStringLiteral("-01") << nextMonthStart(f.toMonth);
    return stockInList(QStringLiteral("substr(l.gl_kdrq, 1, 7)"), QStringLiteral("tjrq"),
                       QStringLiteral("l.gl_kdrq >= ? and l.gl_kdrq < ?"), f, params);
}

// Opens up a row of either list. The supplier is matched by name, not by code, and the date must
// be passed as the list row holds it, because a day is compared for equality.
QString stockInRowsSql(const QString &supplierName, const QString &goodsSn, const QString &dateOrMonth,
                       const QString &boundOperator, Params &params)
{
    QString sql = QStringLiteral("select l.* from jxc_goodslist l where l.gl_flag in ('cj', 'ct') and l.ghs_name = ? "
                                 "and l.g_sn = ?");
    params << supplierName << goodsSn;
    // The length tells the two lists apart: "2024-03" has seven characters and becomes a range
    // over the month; any other length is taken as a full date.
    if (dateOrMonth.size() == 7) {
        sql += QStringLiteral(" and l.gl_kdrq >= ? and l.gl_kdrq < ?");
        params << dateOrMonth + QStringLiteral("-01") << nextMonthStart(dateOrMonth);
    } else {
        sql += QStringLiteral(" and l.gl_kdrq = ?");
        params << dateOrMonth;
    }
    // The operator condition comes last in the where clause, matching its parameter, which is
    // pushed after the date's.
    return sql + bindingOn(QStringLiteral("l.ck_sn"), boundOperator, params)
           + QStringLiteral(" order by l.gl_kdrq desc, l.g_sn, l.ghs_name, l.id");
}

// Builds one select per kind and joins them with union all, so the parts must keep the same
// columns in the same order. Parameters repeat for each part: with no text and no bound operator
// the ten kinds push 20 values, with a bound operator 30.
QString documentQuerySql(const QString &from, const QString &to, const QString &text, const QString &boundOperator,
                         Params &params)
{
    QStringList parts;
    for (const DocumentKindRow &k : kDocumentKinds) {
        const QString table = QString::fromLatin1(k.table);
        // Gift redemptions are read without jxc_user and show an empty u_name. The other kinds
        // join it, so a document whose u_sn has no user row does not appear.
        const bool gift = table == QLatin1String("jxc_dhd");
        // The four values are replaced in one arg call, so a percent sign inside one of them is
        // not taken for a further placeholder. Fields that can hold Chinese text are read as
        // UTF-8, the rest as Latin-1.
        QString sql = QStringLiteral("select d.%1 as djh, d.%2 as rq, '%3' as zflx, %4 as ghskh, c.ck_name, ")
                          .arg(QLatin1String(k.number), QLatin1String(k.date), QString::fromUtf8(k.label),
                               QString::fromUtf8(k.partnerName))
                      + QString::fromLatin1(k.amounts) + QStringLiteral(" , ")
                      + (gift ? QStringLiteral("'' as u_name") : QStringLiteral("u.u_name"))
                      + QStringLiteral(", ") + QString::fromUtf8(k.source) + QStringLiteral(" as djh2, d.")
                      + QLatin1String(k.note) + QStringLiteral(" as dnote, d.a_name, ") + QLatin1String(k.sort)
                      + QStringLiteral(" as dsort from ") + table + QStringLiteral(" d ")
                      + (gift ? QString() : QStringLiteral("join jxc_user u on u.u_sn = d.u_sn "))
                      + QStringLiteral("join jxc_ckxx c on c.ck_sn = d.") + QLatin1String(k.warehouse)
                      + QLatin1Char(' ') + QString::fromLatin1(k.partnerJoin) + QStringLiteral(" where ")
                      + QLatin1String(k.status) + QStringLiteral(" and d.") + QLatin1String(k.date)
                      + QStringLiteral(" >= ? and d.") + QLatin1String(k.date) + QStringLiteral(" <= ?");
        params << from << to;
        // Without a search text the part gets no text condition, and the whole period is listed.
        if (!text.isEmpty()) {
            sql += AnyColumnContains(QString::fromLatin1(k.textColumns).split(QLatin1Char(',')), text, params);
        }
        // The tested warehouse is the one whose name is shown; for a transfer that is ck_out, the
        // warehouse the goods leave.
        sql += bindingOn(QStringLiteral("d.") + QLatin1String(k.warehouse), boundOperator, params);
        parts << sql;
    }
    // Sorts by kind first, then by date and number within the kind, whatever order the parts were
    // joined in.
    return QStringLiteral("select * from (") + parts.join(QStringLiteral(" union all ")) +
           QStringLiteral(") q order by q.dsort, q.rq, q.djh");
}

// Finds the line table from the first two letters of the number. For an unknown prefix it returns
// an empty text and leaves params untouched, so the caller must test for that before running it.
QString documentLinesSql(const QString &number, Params &params)
{
    // Prefix to line table and quantity column. Built once, on the first call.
    static const QMap<QString, std::pair<const char *, const char *>> lines{
        {"CJ", {"jxc_jhsp", "jh_sl"}},  {"CT", {"jxc_thsp", "th_sl"}},  {"XS", {"jxc_lsxssp", "ls_sl"}},
        {"XT", {"jxc_xsthsp", "th_sl"}}, {"DB", {"jxc_dbsp", "db_sl"}},  {"BS", {"jxc_bssp", "bs_sl"}},
        {"BY", {"jxc_bysp", "by_sl"}},  {"CF", {"jxc_cfsp", "cf_sl"}},  {"KB", {"jxc_kbsp", "kb_sl"}},
        {"DH", {"jxc_dhzp", "dh_sl"}}};
    // The prefix is compared in upper case, so "cj0001" finds "CJ"; the number itself is bound
    // below as it was given.
    const auto it = lines.constFind(number.left(2).toUpper());
    if (it == lines.cend())
        return {};
    // Purchase receipts key their lines by j_sn, the other line tables by gl_djh.
    const QString key = it.key() == QLatin1String("CJ") ? QStringLiteral("j_sn") : QStringLiteral("gl_djh");
    params << number;
    // The pair is used in reverse: %1 takes its second member, the quantity column, and %2 its
    // first, the table. Lines whose goods are missing from jxc_goods stay, with empty details.
    return QStringLiteral("select x.g_sn, g.g_name, g.dw_name, g.gg_name, g.color_name, x.%1 as sl from %2 x "
                          "left join jxc_goods g on g.g_sn = x.g_sn where x.%3 = ? order by x.id")
        .arg(QLatin1String(it->second), QLatin1String(it->first), key);
}

// Writes up to eight decimals and strips what is not needed: 12.5 becomes "12.50000000" and then
// "12.5".
QString PlainNumber(double x)
{
    // Infinity and NaN have no useful text on a label and show as 0.
    if (!std::isfinite(x))
        return QStringLiteral("0");
    QString s = QString::number(x, 'f', 8);
    // The test for the point protects the zeros of whole numbers: "100.00000000" shrinks to
    // "100.", then to "100", and there the loop stops.
    while (s.contains(QLatin1Char('.')) && (s.endsWith(QLatin1Char('0')) || s.endsWith(QLatin1Char('.'))))
        s.chop(1);
    // A tiny negative such as -0.000000001 prints as "-0.00000000" and is stripped to "-0"; the
    // sign is dropped here.
    return s == QLatin1String("-0") ? QStringLiteral("0") : s;
}

// Keeps both decimals, so 3 gives "3.00"; a value that is not finite gives "0.00".
QString FixedNumber(double x) { return QString::number(std::isfinite(x) ? x : 0, 'f', 2); }

// Fills the map label by label from several queries. Both ends of the period are inclusive, so the
// end has to reach the end of its day. An empty warehouse code means all warehouses; the stock
// figures ignore the period and the partner accounts ignore the warehouse.
QMap<QString, QString> businessSummary(Database &db, const QString &from, const QString &to,
                                       const QString &warehouseSn)
{
    QMap<QString, QString> out;
    const QString yuan = QStringLiteral("元");
    // Pushes the warehouse code while giving its condition, so it has to be called after the
    // earlier values are in the list and its text has to end the where clause. The main table must
    // carry the alias d.
    const auto wh = [&](const QString &column, Params &p) {
        if (warehouseSn.isEmpty())
            return QString();
        p << warehouseSn;
        return QStringLiteral(" and d.") + column + QStringLiteral(" = ?");
    };
    // count of headers, sum of quantity and amount of their lines
    const auto documents = [&](const QString &head, const QString &key, const QString &lines, const QString &lineKey,
                               const QString &status, const QString &date, const QString &warehouse,
                               const QString &qty, const QString &amount) {
        // The period goes in first, then wh adds the warehouse. The finished text and list serve
        // both queries below, which therefore cover the same documents.
        Params p{from, to};
        const QString where = QStringLiteral(" where d.") + status + QStringLiteral(" = 1 and d.") + date
                              + QStringLiteral(" >= ? and d.") + date + QStringLiteral(" <= ?") + wh(warehouse, p);
        // Counted on the headers alone: after the join with the lines, a document with three lines
        // would count three times.
        const double count = db.number(QStringLiteral("select count(*) from ") + head + QStringLiteral(" d") + where, p);
        // An aggregate without group by returns one row even when nothing matches, which is what
        // the dereference relies on; coalesce turns the null sums of that case into 0.
        const Row sums = *db.one(QStringLiteral("select coalesce(sum(x.") + qty + QStringLiteral("), 0) as q, coalesce(sum(x.")
                                     + amount + QStringLiteral("), 0) as a from ") + head + QStringLiteral(" d join ")
                                     + lines + QStringLiteral(" x on x.") + lineKey + QStringLiteral(" = d.") + key + where,
                                 p);
        return std::tuple{count, sums.num(QStringLiteral("q")), sums.num(QStringLiteral("a"))};
    };
    const auto [cgds, cgsl, cgje] = documents(QStringLiteral("jxc_jhd"), QStringLiteral("j_sn"), QStringLiteral("jxc_jhsp"),
                                              QStringLiteral("j_sn"), QStringLiteral("j_status"), QStringLiteral("j_jhrq"),
                                              QStringLiteral("ck_sn"), QStringLiteral("jh_sl"), QStringLiteral("jh_zje"));
    const auto [cgthds, cgthsl, cgthje] =
        documents(QStringLiteral("jxc_thd"), QStringLiteral("gl_djh"), QStringLiteral("jxc_thsp"), QStringLiteral("gl_djh"),
                  QStringLiteral("th_status"), QStringLiteral("th_thrq"), QStringLiteral("ck_sn"), QStringLiteral("th_sl"),
                  QStringLiteral("th_zje"));
    out[QStringLiteral("cgds")] = PlainNumber(cgds);
    out[QStringLiteral("cgsl")] = PlainNumber(cgsl);
    out[QStringLiteral("cgje")] = PlainNumber(cgje) + yuan;
    out[QStringLiteral("cgthds")] = PlainNumber(cgthds);
    out[QStringLiteral("cgthsl")] = PlainNumber(cgthsl);
    out[QStringLiteral("cgthje")] = PlainNumber(cgthje) + yuan;
    // Returns come from documents of their own here, so they are subtracted, unlike the ledger
    // statements in this file, which add both flags together.
    out[QStringLiteral("cgzsl")] = PlainNumber(cgsl - cgthsl);
    // The net amount has two fixed decimals and no unit, unlike its neighbours: 1200.5 bought and
    // 200 returned show as "1200.5元", "200元" and "1000.50".
    out[QStringLiteral("cgzje")] = FixedNumber(cgje - cgthje);
    const auto [xsds, xssl, xsje] =
        documents(QStringLiteral("jxc_lsxsd"), QStringLiteral("gl_djh"), QStringLiteral("jxc_lsxssp"),
                  QStringLiteral("gl_djh"), QStringLiteral("ls_status"), QStringLiteral("ls_xsrq"), QStringLiteral("ck_sn"),
                  QStringLiteral("ls_sl"), QStringLiteral("ls_zje"));
    const auto [xsthds, xsthsl, xsthje] =
        documents(QStringLiteral("jxc_xsthd"), QStringLiteral("gl_djh"), QStringLiteral("jxc_xsthsp"),
                  QStringLiteral("gl_djh"), QStringLiteral("th_status"), QStringLiteral("th_xsrq"), QStringLiteral("ck_sn"),
                  QStringLiteral("th_sl"), QStringLiteral("th_zje"));
    out[QStringLiteral("xsds")] = PlainNumber(xsds);
    out[QStringLiteral("xssl")] = PlainNumber(xssl);
    out[QStringLiteral("xsje")] = PlainNumber(xsje) + yuan;
    out[QStringLiteral("xsthds")] = PlainNumber(xsthds);
    out[QStringLiteral("xsthsl")] = PlainNumber(xsthsl);
    out[QStringLiteral("xsthje")] = PlainNumber(xsthje) + yuan;
    out[QStringLiteral("xszsl")] = PlainNumber(xssl - xsthsl);
    out[QStringLiteral("xszje")] = FixedNumber(xsje - xsthje);
    // Transfers are filtered by ck_out, so a chosen warehouse selects the transfers that leave it.
    const auto [djzs, dbsl, dbje] =
        documents(QStringLiteral("jxc_kcdbd"), QStringLiteral("gl_djh"), QStringLiteral("jxc_dbsp"),
                  QStringLiteral("gl_djh"), QStringLiteral("db_status"), QStringLiteral("db_dbrq"), QStringLiteral("ck_out"),
                  QStringLiteral("db_sl"), QStringLiteral("db_zje"));
    Q_UNUSED(dbje);
    out[QStringLiteral("djzs")] = PlainNumber(djzs);
    out[QStringLiteral("dczl")] = PlainNumber(dbsl);
    out[QStringLiteral("drzl")] = PlainNumber(dbsl);
    const auto [bsds, bssl, bsje] =
        documents(QStringLiteral("jxc_bsd"), QStringLiteral("gl_djh"), QStringLiteral("jxc_bssp"), QStringLiteral("gl_djh"),
                  QStringLiteral("bs_status"), QStringLiteral("bs_bsrq"), QStringLiteral("ck_sn"), QStringLiteral("bs_sl"),
                  QStringLiteral("bs_zje"));
    const auto [byds, bysl, byje] =
        documents(QStringLiteral("jxc_byd"), QStringLiteral("gl_djh"), QStringLiteral("jxc_bysp"), QStringLiteral("gl_djh"),
                  QStringLiteral("by_status"), QStringLiteral("by_byrq"), QStringLiteral("ck_sn"), QStringLiteral("by_sl"),
                  QStringLiteral("by_zje"));
    out[QStringLiteral("bsds")] = PlainNumber(bsds);
    out[QStringLiteral("bssl")] = PlainNumber(bssl);
    out[QStringLiteral("bsje")] = PlainNumber(bsje) + yuan;
    out[QStringLiteral("byds")] = PlainNumber(byds);
    out[QStringLiteral("bysl")] = PlainNumber(bysl);
    out[QStringLiteral("byje")] = PlainNumber(byje) + yuan;

    // the stock now, of goods in use
    Params sp;
    // No date condition: this is the stock at the moment of the call. A null g_jy counts as 0, and
    // stock rows without a goods row drop out of the join.
    const Row stock = *db.one(QStringLiteral("select coalesce(sum(d.kc_sl), 0) as q, coalesce(sum(d.kc_sl * d.kc_cbj), 0) as v "
                                             "from jxc_kcsp d join jxc_goods g on g.g_sn = d.g_sn "
                                             "where coalesce(g.g_jy, 0) = 0 and d.g_sn <> '00000000'")
                                  + wh(QStringLiteral("ck_sn"), sp),
                              sp);
    const int totalDecimals = TotalDecimals.toInt();
    const double scale = std::pow(10.0, totalDecimals);
    out[QStringLiteral("kczl")] = PlainNumber(stock.num(QStringLiteral("q")));
    // The small addition lifts halves that binary storage holds slightly too low. With two
    // decimals, 1.005 times 100 gives 100.49999999999999 and would round to 1; with the addition
    // it rounds to 1.01.
    out[QStringLiteral("kczj")] = PlainNumber(std::round((stock.num(QStringLiteral("v")) + 0.000000001) * scale) / scale) + yuan;

    // the accounts of partners not blocked, any warehouse
    const auto accounts = [&](const QString &type, const QString &kind, const QString &partnerTable,
                              const QString &code, const QString &forbid) {
        // A null block flag counts as not blocked. Partners missing from their table are left out
        // too, as the subquery does not list them.
        const QString partners = QStringLiteral(" and d.k_ghskh in (select ") + code + QStringLiteral(" from ")
                                 + partnerTable + QStringLiteral(" where coalesce(") + forbid + QStringLiteral(", 0) = 0)");
        // The count goes by k_djlx, one kind of entry, while the sums below go by k_type and so
        // take in the partner type's entries of every kind.
        const double count = db.number(QStringLiteral("select count(*) from jxc_ysyfk d where d.k_djlx = ? and d.k_rq >= ? "
                                                      "and d.k_rq <= ?")
                                           + partners,
                                       {kind, from, to});
        const Row sums = *db.one(QStringLiteral("select coalesce(sum(d.k_yfje), 0) as y, coalesce(sum(d.k_sfje), 0) as s "
                                                "from jxc_ysyfk d where d.k_type = ? and d.k_rq >= ? and d.k_rq <= ?")
                                     + partners,
                                 {type, from, to});
        return std::tuple{count, sums.num(QStringLiteral("y")), sums.num(QStringLiteral("s"))};
    };
    const auto [ghsds, yfghs, sfghs] = accounts(QStringLiteral("ghs"), QStringLiteral("FK"), QStringLiteral("jxc_ghsxx"),
                                                QStringLiteral("ghs_sn"), QStringLiteral("ghs_forbid"));
    const auto [khds, yskh, sskh] = accounts(QStringLiteral("kh"), QStringLiteral("SK"), QStringLiteral("jxc_khxx"),
                                             QStringLiteral("kh_sn"), QStringLiteral("kh_forbid"));
    out[QStringLiteral("ghsds")] = PlainNumber(ghsds);
    out[QStringLiteral("yfghs")] = FixedNumber(yfghs) + yuan;
    out[QStringLiteral("sfghs")] = FixedNumber(sfghs) + yuan;
    out[QStringLiteral("khds")] = PlainNumber(khds);
    out[QStringLiteral("yskh")] = FixedNumber(yskh) + yuan;
    out[QStringLiteral("sskh")] = FixedNumber(sskh) + yuan;

    // the sales cost and profit of the ledger
    Params lp{from, to};
    // The comma operator pushes the code first and then yields the condition, so text and
    // parameter are added together or not at all.
    const QString whl = warehouseSn.isEmpty() ? QString() : (lp << warehouseSn, QStringLiteral(" and l.ck_sn = ?"));
    // Cost and profit are read from the ledger, not from the sales documents used above; 'xs' and
    // 'xt' rows are added as they are stored.
    const Row sales = *db.one(QStringLiteral("select coalesce(sum(l.gl_zcb), 0) as cb, coalesce(sum(l.gl_lr), 0) as lr, "
                                             "coalesce(sum(l.gl_zje), 0) as zje from jxc_goodslist l "
                                             "where l.gl_flag in ('xs', 'xt') and l.gl_kdrq >= ? and l.gl_kdrq <= ?")
                                  + whl,
                              lp);
    const double zje = sales.num(QStringLiteral("zje"));
    out[QStringLiteral("xscb")] = PlainNumber(sales.num(QStringLiteral("cb"))) + yuan;
    out[QStringLiteral("xslr")] = PlainNumber(sales.num(QStringLiteral("lr"))) + yuan;
    // Percentage rounded to two decimals: a profit of 1 on 3 gives 33.333…, then 3333 after the
    // rounding, then "33.33%". Without sales the division is skipped and the label reads "0%".
    out[QStringLiteral("xsmll")] =
        PlainNumber(zje != 0 ? std::round(sales.num(QStringLiteral("lr")) * 100 / zje * 100) / 100 : 0) + QStringLiteral("%");
    return out;
}

// The rates multiply by 1.0 or 100.0 before they divide, so that whole-number amounts (held as
// integers by the embedded engine) keep their decimals.
QString businessDailySql(const QString &from, const QString &to, Params &params)
{
    params << from << to;
    // One column of the daily list. The case has no else, so rows of other flags give null, which
    // sum skips; a day without matching rows gets 0 from coalesce. This lets one pass over the
    // ledger fill purchases and sales side by side.
    const auto sum = [](const QString &flags, const QString &column, const QString &as) {
        return QStringLiteral("coalesce(sum(case when l.gl_flag in (") + flags + QStringLiteral(") then l.") + column
               + QStringLiteral(" end), 0) as ") + as;
    };
    const QString buy = QStringLiteral("'cj', 'ct'"), sell = QStringLiteral("'xs', 'xt'");
    // The outer select exists because cost and rate are computed from the sums by their aliases.
    // With xsje 200 and xslr 50, xscb is 150 and lrl is 25. Cutting gl_kdrq to ten characters puts
    // entries of different times on one day.
    return QStringLiteral("select t.*, t.xsje - t.xslr as xscb, case when t.xsje <> 0 then round(t.xslr * 1.0 / t.xsje * 100, 2) "
                          "else 0 end as lrl from (select substr(l.gl_kdrq, 1, 10) as gl_kdrq, ")
           + QStringList{sum(buy, QStringLiteral("gl_sl"), QStringLiteral("cgsl")),
                         sum(buy, QStringLiteral("gl_je"), QStringLiteral("cgje")),
                         sum(buy, QStringLiteral("gl_taxje"), QStringLiteral("cgtaxje")),
                         sum(buy, QStringLiteral("gl_zje"), QStringLiteral("cgzje")),
                         sum(sell, QStringLiteral("gl_sl"), QStringLiteral("xssl")),
                         sum(sell, QStringLiteral("gl_je"), QStringLiteral("xsje")),
                         sum(sell, QStringLiteral("gl_taxje"), QStringLiteral("xstaxje")),
                         sum(sell, QStringLiteral("gl_zje"), QStringLiteral("xszje")),
                         sum(sell, QStringLiteral("gl_lr"), QStringLiteral("xslr"))}
                 .join(QStringLiteral(", "))
           + QStringLiteral(" from jxc_goodslist l where l.gl_flag in ('cj', 'ct', 'xs', 'xt') and l.gl_kdrq >= ? "
                            "and l.gl_kdrq <= ? group by substr(l.gl_kdrq, 1, 10)) t order by t.gl_kdrq");
}

// The snapshot decides which months appear: a month without jxc_kcjs rows is missing even if goods
// were traded in it, and one without trade keeps null purchase and sales columns. With every
// filter set, the three subqueries push four values each, twelve in all.
QString monthlyStockSql(const MonthFilter &f, Params &params)
{
    // the snapshot months first, then the month's purchases and sales joined to them
    QString sql = QStringLiteral("select k.js_rq, k.sl, k.zje, p.cgsl, p.cgje3, p.cgtaxje3, p.cgje, s.xssl, s.xsje3, "
                                 "s.xstaxje3, s.xsje, s.xslr, s.xscb, s.zcb, case when coalesce(s.xsje3, 0) > 0 then "
                                 "round(s.xslr * 100.0 / s.xsje3, 2) else 0 end as lrl from "
                                 "(select j.js_rq, coalesce(sum(j.js_sl), 0) as sl, round(coalesce(sum(j.js_zje), 0), 2) as zje "
                                 "from jxc_kcjs j join jxc_ckxx c on c.ck_sn = j.ck_sn where j.js_rq >= ? and j.js_rq <= ?");
    // js_rq is compared with months and later joined to the first seven characters of ledger
    // dates, so it has to have the form "yyyy-MM".
    params << f.fromMonth << f.toMonth;
    if (!f.warehouseSn.isEmpty()) {
        sql += QStringLiteral(" and j.ck_sn = ?");
        params << f.warehouseSn;
    }
    // Closes the snapshot subquery as k; the sides below refer to that alias.
    sql += bindingOn(QStringLiteral("j.ck_sn"), f.boundOperator, params) + QStringLiteral(" group by j.js_rq) k");
    // Builds one left join and pushes its values at once, so the calls must run in the order in
    // which their texts stand in the statement.
    const auto side = [&](const QString &flags, const QString &columns, const QString &alias) {
        QString part = QStringLiteral(" left join (select substr(l.gl_kdrq, 1, 7) as m, ") + columns
                       + QStringLiteral(" from jxc_goodslist l where l.gl_flag in (") + flags
                       + QStringLiteral(") and l.gl_kdrq >= ? and l.gl_kdrq < ?");
        // The ledger is bounded by dates rather than months, and beforeDate itself is excluded.
        // Both dates must match the months in the filter, since nothing here derives one from the
        // other.
        params << f.fromDate << f.beforeDate;
        if (!f.warehouseSn.isEmpty()) {
            part += QStringLiteral(" and l.ck_sn = ?");
            params << f.warehouseSn;
        }
        return part + bindingOn(QStringLiteral("l.ck_sn"), f.boundOperator, params)
               + QStringLiteral(" group by substr(l.gl_kdrq, 1, 7)) ") + alias + QStringLiteral(" on ") + alias
               + QStringLiteral(".m = k.js_rq");
    };
    // The names differ from businessDailySql: here cgje is the sum of gl_zje and cgje3 that of
    // gl_je, while there cgje is gl_je and cgzje is gl_zje. The sales columns xsje and xsje3
    // follow the same pattern.
    sql += side(QStringLiteral("'cj', 'ct'"),
                QStringLiteral("sum(l.gl_sl) as cgsl, sum(l.gl_je) as cgje3, sum(l.gl_taxje) as cgtaxje3, "
                               "sum(l.gl_zje) as cgje"),
                QStringLiteral("p"));
    // xscb is derived as gl_je less gl_lr, while zcb sums the cost stored in gl_zcb, so the two
    // can differ. The rate above divides by xsje3 and is 0 when that is null, zero or negative.
    sql += side(QStringLiteral("'xs', 'xt'"),
                QStringLiteral("sum(l.gl_sl) as xssl, sum(l.gl_je) as xsje3, sum(l.gl_taxje) as xstaxje3, "
                               "sum(l.gl_zje) as xsje, sum(l.gl_lr) as xslr, sum(l.gl_je - l.gl_lr) as xscb, "
                               "sum(l.gl_zcb) as zcb"),
                QStringLiteral("s"));
    return sql + QStringLiteral(" order by k.js_rq desc");
}

} // namespace statistics
