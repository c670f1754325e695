// The financial statements and finance charts.
#include "finance/FinancialStatements.h"

#include "database/LikePattern.h"
#include "database/Rounding.h"
#include "frame/DateRange.h"
#include "frame/MonthRange.h"

#include <QDate>

namespace finance {

namespace {

using u = QString;

// A statement or pie line before it is written.
struct Line {
    // The code also fixes the order of display, because the lines are read back sorted by g_sn as
    // text: 102, 102101, 102102, then 200.
    QString code, caption;
    // In the operating statement first is the sum of all time and second that of the period; the
    // balance sheet and the pies use first alone and leave second at 0.
    double first = 0, second = 0; // ts_zje, ts_dj
};

// The sum a statement finds, 0 over no rows; with a period, only the rows whose date
// column lies inside it.
double sumOf(Database &db, QString sql, Params params, const Period *period = nullptr, const char *dateColumn = "")
{
    // The condition is appended with "and", so with a period the given sql must already have a
    // where clause. The two bounds go behind the caller's own parameters, as their placeholders
    // come last.
    if (period) {
        const QString c = QString::fromLatin1(dateColumn);
        sql += u(" and ") + c + u(" >= ? and ") + c + u(" <= ?");
        params << period->from << period->to;
    }
    return db.number(u("select coalesce(sum(v), 0) from (") + sql + u(") s"), params);
}

// The sums of all time and of the period in one pass over the rows (v the amount, d the date).
std::pair<double, double> sumsOf(Database &db, const QString &sql, const Period &period)
{
    // The two bounds stand before the inner query in the text, so that query must bring no
    // placeholders of its own. A row outside the period gives NULL in the case and is skipped by
    // the sum, while still counting in whole. An aggregate without group by returns one row even
    // over an empty table, so r is read without a check.
    const auto r = db.one(u("select coalesce(sum(v), 0) as whole, coalesce(sum(case when d >= ? and d <= ? then v end), 0) "
                            "as part from (") + sql + u(") s"),
                          {period.from, period.to});
    return {r->num(QStringLiteral("whole")), r->num(QStringLiteral("part"))};
}

// The audited entries of one side ("收入" / "费用") per kind, in ascending kind name, each
// sum multiplied by the sign (expenses are stored negative and count positive).
QVector<QPair<QString, double>> kindSums(Database &db, const QString &side, double sign, const Period *period)
{
    // A NULL kind and an empty one fall into the same group, so at most one nameless kind comes
    // back.
    QString sql = u("select coalesce(fy_lx, '') as kind, coalesce(sum(fy_je), 0) as total from jxc_yyfy "
                    "where fy_chk = '1' and fy_sc = ?");
    Params params{side};
    if (period) {
        sql += u(" and fy_rq >= ? and fy_rq <= ?");
        params << period->from << period->to;
    }
    sql += u(" group by coalesce(fy_lx, '') order by 1");
    QVector<QPair<QString, double>> out;
    for (const Row &r : db.query(sql, params))
        out.append({r.text(QStringLiteral("kind")), r.num(QStringLiteral("total")) * sign});
    return out;
}

// Rewrites the operator's lines in one transaction and reads them back inside it, so that
// another sign-in under the same name cannot mix its lines into these.
void writeLines(Database &db, const QString &operatorName, const QVector<Line> &lines, const ReadBack &readBack)
{
    Transaction tx(db);
    // The operator's earlier lines go first, so drawing again replaces them instead of adding a
    // second set.
    clearStatementLines(db, operatorName);
    for (const Line &l : lines)
        db.insert(QStringLiteral("jxc_tempspxf"), {{QStringLiteral("g_sn"), l.code},
                                                   {QStringLiteral("ts_note"), l.caption},
                                                   {QStringLiteral("ts_zje"), R(l.first, 8)},
                                                   {QStringLiteral("ts_dj"), R(l.second, 8)},
                                                   {QStringLiteral("a_name"), operatorName},
                                                   {QStringLiteral("a_mark"), StatementMark}});
    if (readBack)
        readBack();
    tx.commit();
}

// The columns are named v and d because sumsOf reads them under these names.
const QString costOfSales = u("select gl_zcb as v, gl_kdrq as d from jxc_goodslist where gl_flag in ('xs', 'xt')");

// The account rows' three sums of the statement, each of all time and of the period.
struct AccountSums {
    // The members without P are sums of all time, those with P of the period. accountSums fills
    // them by position, so their order here must match its return list.
    double sales = 0, salesP = 0, outsourced = 0, outsourcedP = 0, payables = 0, payablesP = 0;
};

// One pass over the partner accounts for the sales revenue, the outsourcing charges and the
// payables. The account kind is a key column, never NULL, so k_type >= '' keeps every row; it
// makes SQLite read the rows in their stored order, where it would otherwise walk the id index
// and seek each row in the clustered part again.
AccountSums accountSums(Database &db, const Period &period)
{
    // The coalesce keeps rows without a document number: NULL not like 'WX%' is NULL, not true,
    // and would drop them from the sales.
    const QString sales = u("k_djlx in ('XS', 'XT', 'YS') and coalesce(gl_djh, '') not like 'WX%'");
    const QString outsourced = u("k_type = 'ghs' and coalesce(gl_djh, '') like 'WS%'");
    const QString payables = u("k_djlx = 'YF'");
    const QString due = u("coalesce(k_yfje, 0) - coalesce(k_sfje, 0)");
    // Each sum that adds this text brings two placeholders. Three sums do, which is why the period
    // is bound three times below.
    const QString inPeriod = u(" and k_rq >= ? and k_rq <= ?");
    const auto sum = [](const QString &when, const QString &v) {
        return u("coalesce(sum(case when ") + when + u(" then ") + v + u(" end), 0)");
    };
    const auto r = db.one(u("select ") + sum(sales, u("k_yfje")) + u(" as s, ") + sum(sales + inPeriod, u("k_yfje"))
                              + u(" as sp, ") + sum(outsourced, u("k_yfje")) + u(" as o, ")
                              + sum(outsourced + inPeriod, u("k_yfje")) + u(" as op, ") + sum(payables, due)
                              + u(" as p, ") + sum(payables + inPeriod, due)
                              + u(" as pp from jxc_ysyfk where k_type >= ''"),
                          {period.from, period.to, period.from, period.to, period.from, period.to});
    return {r->num(QStringLiteral("s")), r->num(QStringLiteral("sp")), r->num(QStringLiteral("o")),
            r->num(QStringLiteral("op")), r->num(QStringLiteral("p")), r->num(QStringLiteral("pp"))};
}

// The kind lines of one side: all time in ts_zje, the period's sum of the same kind in ts_dj.
QVector<Line> kindLines(Database &db, const QString &prefix, const QString &side, double sign, const Period &period)
{
    QVector<Line> out;
    // Counting from 101 gives codes of six characters, such as 102101 and 102102. The equal length
    // keeps them in text order below 102, and statementDetailSql knows a kind line by that length,
    // so a change here must be made there too.
    int n = 101;
    for (const auto &[kind, total] : kindSums(db, side, sign, nullptr))
        out.append({prefix + QString::number(n++), u("    ") + kind, total, 0});
    // The period's sums are matched to the lines by caption. The period only narrows the same
    // query, so its kinds are among those already listed; a kind without entries in the period
    // keeps 0 in second.
    for (const auto &[kind, total] : kindSums(db, side, sign, &period))
        for (Line &l : out)
            if (l.caption == u("    ") + kind)
                l.second = total;
    return out;
}

double sumLines(const QVector<Line> &lines, bool first)
{
    double s = 0;
    for (const Line &l : lines)
        s += first ? l.first : l.second;
    return s;
}

// The running balance of the last row on or before the bound of every account of the
// kind (latest date, then highest id), summed.
double partnerBalancesAt(Database &db, const QString &type, const QString &bound)
{
    // The inner select stands first in the text, so the bound is passed before the type. An
    // account with no row up to the bound gives NULL, which the sum skips. Example: with balances
    // 100 on 2024-03-01 and 40 on 2024-03-10, the bound 2024-03-05 takes 100.
    return db.number(u("select coalesce(sum((select r.k_ljje from jxc_ysyfk_run r where r.k_type = a.k_type and "
                       "r.k_ghskh = a.k_ghskh and r.k_rq <= ? order by r.k_rq desc, r.id desc limit 1)), 0) "
                       "from (select distinct k_type, k_ghskh from jxc_ysyfk_run where k_type = ?) a"),
                     {bound, type});
}

// Goes to the first of the next month and one day back, so month lengths and leap years need no
// table: 2024-02 gives 2024-03-01 and then 2024-02-29.
QString lastDayOf(int year, int month) { return QDate(year, month, 1).addMonths(1).addDays(-1).toString(u("yyyy-MM-dd")); }

// The month is padded to two digits because these texts are compared as text: "2024-03" sorts
// before "2024-10", but "2024-3" would sort after it.
QString monthText(int year, int month)
{
    return QString::number(year) + QLatin1Char('-') + QString::number(month).rightJustified(2, QLatin1Char('0'));
}

} // namespace

// ---------------------------------------------------------------- partner balances

QString partnerTableSql(const QString &key, Params &params)
{
    // A customer's balance goes to ysje and a supplier's to yfje, with 0 in the other column. The
    // union is wrapped in an outer select so that the key filter and the order apply to both
    // halves. Partners with a NULL or zero balance and forbidden ones are left out.
    QString sql = u("select * from (select kh_sn as dwsn, kh_name as dwname, kh_jm as jm, kh_lwje as ysje, 0 as yfje, "
                    "'客户' as dwlx from jxc_khxx where coalesce(kh_lwje, 0) <> 0 and coalesce(kh_forbid, 0) = 0 "
                    "union all select ghs_sn, ghs_name, ghs_jm, 0, ghs_lwje, '供货商' from jxc_ghsxx "
                    "where coalesce(ghs_lwje, 0) <> 0 and coalesce(ghs_forbid, 0) = 0) p");
    if (!key.isEmpty()) {
        sql += u(" where dwsn like ? escape '\\' or dwname like ? escape '\\' or jm like ? escape '\\'");
        // The same pattern is bound once for each of the three placeholders: number, name and jm.
        for (int i = 0; i < 3; ++i)
            params << LikeStartsWith(key);
    }
    return sql + u(" order by dwlx, dwsn");
}

QString partnerDetailSql(const QString &dwlx, const QString &partnerSn, const Period &period, DebtFilter filter,
                         Params &params)
{
    // Any other text than "供货商" is taken as a customer. The choice sets both the table joined and
    // the k_type bound below, and the two must agree.
    const bool supplier = dwlx == u("供货商");
    QString sql = u("select k.k_rq as rq, k.gl_djh as djh, k.k_djtxt as zflx, k.k_yfje as yfje, k.k_sfje as sfje, "
                    "coalesce(k.k_yfje, 0) - coalesce(k.k_sfje, 0) as wfje, k.a_name, u.u_name, k.k_note as dnote "
                    "from jxc_ysyfk k ")
                  + (supplier ? u("join jxc_ghsxx p on p.ghs_sn = k.k_ghskh ") : u("join jxc_khxx p on p.kh_sn = k.k_ghskh "))
                  + u("join jxc_user u on u.u_sn = k.u_sn where k.k_type = ? and k.k_ghskh = ? "
                      "and k.k_rq >= ? and k.k_rq <= ?");
    params << (supplier ? u("ghs") : u("kh")) << partnerSn << period.from << period.to;
    // The difference is rounded to 8 places before the test, so that a floating-point remainder
    // such as 0.3 - (0.1 + 0.2) counts as settled. An overpaid row has a negative difference and
    // is listed as owing, since the test is for not equal to 0.
    if (filter == DebtFilter::Owing)
        sql += u(" and round(coalesce(k.k_yfje, 0) - coalesce(k.k_sfje, 0), 8) <> 0");
    else if (filter == DebtFilter::Settled)
        sql += u(" and round(coalesce(k.k_yfje, 0) - coalesce(k.k_sfje, 0), 8) = 0");
    return sql + u(" order by k.k_rq desc, k.id desc");
}

// ---------------------------------------------------------------- scratch lines

QString statementLinesSql(const QString &operatorName, Params &params)
{
    params << operatorName << StatementMark;
    return u("select g_sn, ts_note, ts_dj, ts_zje from jxc_tempspxf where a_name = ? and a_mark = ? order by g_sn");
}

// Only lines with the statement mark are removed; rows that the same operator has in this table
// under another mark stay.
void clearStatementLines(Database &db, const QString &operatorName)
{
    db.exec(u("delete from jxc_tempspxf where a_name = ? and a_mark = ?"), {operatorName, StatementMark});
}

// Gathers the sums first and writes the lines last, so the transaction in writeLines covers only
// the rewriting and the read back. Income is sales plus the other income kinds; spending is cost,
// expenses, outsourcing and payables; the profit is the difference.
void drawOperatingStatement(Database &db, const QString &operatorName, const Period &period, const ReadBack &readBack)
{
    const AccountSums a = accountSums(db, period);
    const double sales = a.sales, salesP = a.salesP, out = a.outsourced, outP = a.outsourcedP, due = a.payables,
                 dueP = a.payablesP;
    const QVector<Line> incomeKinds = kindLines(db, u("102"), u("收入"), 1, period);
    const auto [cost, costP] = sumsOf(db, costOfSales, period);
    const QVector<Line> expenseKinds = kindLines(db, u("202"), u("费用"), -1, period);

    // The totals are added up from the kind lines rather than queried again, so 102 and 202 agree
    // with the lines listed below them.
    const double income = sumLines(incomeKinds, true), incomeP = sumLines(incomeKinds, false);
    const double expenses = sumLines(expenseKinds, true), expensesP = sumLines(expenseKinds, false);
    // The outsourced line stands only when its all-time sum is not 0 as a number.
    const bool withOutsourced = R(out, 8) != 0;
    const double spent = cost + expenses + (withOutsourced ? out : 0) + due;
    // The period follows the all-time test too, so the total never holds an outsourcing charge
    // whose line is not shown.
    const double spentP = costP + expensesP + (withOutsourced ? outP : 0) + dueP;

    QVector<Line> lines{{u("100"), u("[收入类]"), sales + income, salesP + incomeP},
                        {u("101"), u("  销售收入"), sales, salesP},
                        {u("102"), u("  其他收入"), income, incomeP}};
    lines += incomeKinds;
    lines += {{u("200"), u("[支出类]"), spent, spentP},
              {u("201"), u("  销售成本"), cost, costP},
              {u("202"), u("  其他费用"), expenses, expensesP}};
    lines += expenseKinds;
    if (withOutsourced)
        lines.append({u("203"), u("  外发加工费用"), out, outP});
    lines += {{u("204"), u("  应付款项"), due, dueP},
              {u("300"), u("[总利润]"), sales + income - spent, salesP + incomeP - spentP}};
    writeLines(db, operatorName, lines, readBack);
}

// Gives the rows behind one line of the operating statement, chosen by the line's code. The
// parameters are appended in the order of the placeholders in the chosen query. An empty result
// means the line has no detail, and params is then left as it was.
QString statementDetailSql(const QString &code, const QString &caption, const Period &period, Params &params)
{
    // The left join keeps entries whose user no longer exists; they come with an empty u_name.
    const QString entries = u("select y.fy_rq as rq, y.fy_lx as lx, y.fy_je as je, y.gl_djh, u.u_name, "
                              "y.fy_note as dnote from jxc_yyfy y left join jxc_user u on u.u_sn = y.u_sn "
                              "where y.fy_chk = '1' and y.fy_sc = ? and y.fy_rq >= ? and y.fy_rq <= ?");
    // %1 takes the amount and %2 the condition. The condition follows the period in the text and
    // holds no placeholder, so the two bounds are all that is bound.
    const QString accountRows = u("select k.k_rq as rq, k.k_djtxt as lx, %1 as je, k.gl_djh, u.u_name, "
                                  "k.k_note as dnote from jxc_ysyfk k left join jxc_user u on u.u_sn = k.u_sn "
                                  "where k.k_rq >= ? and k.k_rq <= ? and %2 order by k.id desc");
    // "102101" is a single kind, while "102" is the whole side and lists every kind of it.
    const bool kind = code.size() == 6 && (code.startsWith(u("102")) || code.startsWith(u("202")));
    if (code == u("101")) {
        params << period.from << period.to;
        return accountRows.arg(u("k.k_yfje"),
                               u("k.k_djlx in ('XS', 'XT', 'YS') and coalesce(k.gl_djh, '') not like 'WX%'"));
    }
    if (code == u("204")) {
        params << period.from << period.to;
        return accountRows.arg(u("coalesce(k.k_yfje, 0) - coalesce(k.k_sfje, 0)"), u("k.k_djlx = 'YF'"));
    }
    if (code == u("201")) {
        params << period.from << period.to;
        return u("select gl_kdrq as rq, '销售或顾客退货' as lx, gl_zcb as je, gl_djh, u_name, g_name as dnote "
                 "from jxc_goodslist where gl_kdrq >= ? and gl_kdrq <= ? and gl_flag in ('xs', 'xt') order by id desc");
    }
    if (code == u("102") || code == u("202") || kind) {
        params << (code.startsWith(u("102")) ? u("收入") : u("费用")) << period.from << period.to;
        QString sql = entries;
        if (kind) {
            sql += u(" and y.fy_lx = ?");
            // The caption carries the four spaces kindLines puts before the name; they must come
            // off for it to equal fy_lx.
            params << caption.trimmed();
        }
        return sql + u(" order by y.fy_rq desc, y.id desc");
    }
    // 100, 200, 300 and the outsourced line, whose receipts the schema does not keep.
    return {};
}

// Collects stock, fixed assets, cash, bank accounts and partner balances, then writes them with
// the same scratch lines as the operating statement. The accounts are not summed up from their
// movements: the last running balance up to the bound is read for each.
void drawBalanceSheet(Database &db, const QString &operatorName, const QString &bound, const ReadBack &readBack)
{
    // Stock is valued from the rows as they stand, without a date; the other figures are taken up
    // to the bound.
    const double stock = db.number(u("select coalesce(sum(kc_sl * kc_cbj), 0) from jxc_kcsp"));
    const double assets = db.number(u("select coalesce(sum(zc_je), 0) from jxc_gdzc where zc_rq <= ?"), {bound});
    // %1 is either the quoted name of the cash account or the column a.xj_kmmc, which ties the
    // select to each bank row of the outer query. On equal dates the highest id wins.
    const QString lastBalance = u("select coalesce(x.xj_ljje, 0) from jxc_xjyh_run x where x.xj_kmmc = %1 and "
                                  "x.xj_chk = '1' and x.xj_rq <= ? order by x.xj_rq desc, x.id desc limit 1");
    const double cash = db.number(lastBalance.arg(u("'现金'")), {bound});
    // The bound is passed twice: for the balance select, which comes first in the text, and for
    // the list of accounts.
    const Rows banks = db.query(u("select a.xj_kmmc as account, coalesce((") + lastBalance.arg(u("a.xj_kmmc"))
                                    + u("), 0) as balance from (select distinct xj_kmmc from jxc_xjyh_run where "
                                        "xj_kmmc <> '现金' and xj_chk = '1' and xj_rq <= ?) a order by a.xj_kmmc"),
                                {bound, bound});
    const double receivable = partnerBalancesAt(db, u("kh"), bound);
    const double payable = partnerBalancesAt(db, u("ghs"), bound);

    QVector<Line> bankLines;
    double bankTotal = 0;
    int n = 1;
    for (const Row &r : banks) {
        const double b = r.num(QStringLiteral("balance"));
        // Codes such as 1041 and 1042 sort after 104 and before 109, so the banks appear between
        // their total and the receivables.
        bankLines.append({u("104") + QString::number(n++), u("    ") + r.text(QStringLiteral("account")), b, 0});
        bankTotal += b;
    }
    QVector<Line> lines{{u("100"), u("[资产合计]"), stock + assets + cash + bankTotal + receivable, 0},
                        {u("101"), u("  库存商品总值"), stock, 0},
                        {u("102"), u("  固定资产总值"), assets, 0},
                        {u("103"), u("  现金"), cash, 0},
                        {u("104"), u("  全部银行合计"), bankTotal, 0}};
    lines += bankLines;
    lines += {{u("109"), u("  应收款合计"), receivable, 0},
              {u("200"), u("[负债合计]"), payable, 0},
              {u("201"), u("  应付款合计"), payable, 0}};
    writeLines(db, operatorName, lines, readBack);
}

// ---------------------------------------------------------------- charts

Period pieBounds(const MonthRange &r)
{
    // Whole days from the first of the first month to the end of the last: January to February
    // 2024 starts at "2024-01-01", and its last day is 2024-02-29.
    return {monthText(r.fromYear, r.fromMonth) + u("-01"), rangeEndText(QDate::fromString(lastDayOf(r.toYear, r.toMonth), u("yyyy-MM-dd")))};
}

// These bounds are months such as "2024-03", not days; they suit monthlyChartSql, while drawPie
// compares full dates and needs pieBounds.
Period monthBounds(const MonthRange &r) { return {monthText(r.fromYear, r.fromMonth), monthText(r.toYear, r.toMonth)}; }

// Writes one line for sales or their cost and one for each kind of the side, all within the
// period. They replace the operator's statement lines, since both use the same mark.
void drawPie(Database &db, const QString &operatorName, PieKind kind, const Period &period, const ReadBack &readBack)
{
    QVector<Line> lines;
    QString prefix;
    if (kind == PieKind::Income) {
        // The "where 1 = 1" is there for sumOf, which appends its period with "and".
        const double sales =
            sumOf(db, u("select ls_yfje as v from jxc_lsxsd where 1 = 1"), {}, &period, "ls_xsrq")
            + sumOf(db, u("select th_yfje as v from jxc_xsthd where 1 = 1"), {}, &period, "th_xsrq");
        lines.append({u("101"), u("销售收入"), sales, 0});
        prefix = u("102");
    } else {
        // The cost is taken as the amount less the profit, with NULL as 0 on either side: an
        // amount of 500 with a profit of 120 gives 400 - 20 = 380.
        const double cost = sumOf(db, u("select coalesce(gl_zje, 0) - coalesce(gl_lr, 0) as v from jxc_goodslist "
                                        "where gl_flag in ('xs', 'xt')"),
                                  {}, &period, "gl_kdrq");
        lines.append({u("201"), u("销售成本"), cost, 0});
        prefix = u("202");
    }
    int n = 1;
    // Expenses are stored negative, so the sign -1 turns them into positive slices.
    for (const auto &[name, total] : kindSums(db, kind == PieKind::Income ? u("收入") : u("费用"),
                                              kind == PieKind::Income ? 1 : -1, &period))
        lines.append({prefix + QString::number(n++), name, total, 0});
    writeLines(db, operatorName, lines, readBack);
}

// Both queries return the same two columns, js_rq for the month and xslr for the value, so a chart
// can read either. A month without rows is absent from the result, not 0.
QString monthlyChartSql(MonthlyKind kind, const Period &months, Params &params)
{
    if (kind == MonthlyKind::Profit) {
        // The ledger's rows of the months by its date index.
        const MonthDates dates = MonthDateBounds(months.from, months.to);
        // The upper bound is exclusive, matching the "<" in the query. The bare column is compared
        // rather than its substr, which would keep the date index from being used.
        params << dates.from << dates.before;
        return u("select substr(gl_kdrq, 1, 7) as js_rq, sum(gl_lr) as xslr from jxc_goodslist where gl_flag in "
                 "('xs', 'xt') and ck_sn in (select ck_sn from jxc_ckxx) and gl_kdrq >= ? and gl_kdrq < ? "
                 "group by substr(gl_kdrq, 1, 7) order by 1");
    }
    // Here both months are included, as the first seven characters of the date are compared with
    // them as text.
    params << months.from << months.to;
    return u("select substr(fy_rq, 1, 7) as js_rq, sum(fy_je) * -1 as xslr from jxc_yyfy where fy_sc = '费用' and "
             "fy_chk = '1' and substr(fy_rq, 1, 7) >= ? and substr(fy_rq, 1, 7) <= ? group by substr(fy_rq, 1, 7) "
             "order by 1");
}

} // namespace finance
