// The till's shift work: cash movements, handover, cashier detail, held sales and reprints.
#include "pos/PosShift.h"

#include "common/BillNo.h"
#include "common/SessionMark.h"
#include "database/Rounding.h"

namespace pos {

namespace {

// The whole last day of a range.
QString endOfDay(const QString &day) { return day + QStringLiteral(" 23:59:59"); }

// The part of a condition that keeps the rows of `column` inside the shift: a row dated by the
// day alone from the start day, a row with its time after the lower bound; both up to `to`.
QString inShift(const QString &column)
{
    // The placeholders take the upper bound, the start day and the lower bound, in that order, and
    // window binds them so. The comparisons are on text, which works because year, month and day
    // come first and have fixed widths. A bare day sorts before the same day with a time: when the
    // lower bound is just the start day, a row of 00:00:00 on that day still passes. When the
    // bound is 14:00:00 of that day, a row of 13:59:00 fails, while one dated by the day alone
    // passes through the first branch.
    return QStringLiteral("(%1 <= ? and ((length(%1) <= 10 and %1 >= ?) or (length(%1) > 10 and %1 > ?)))")
        .arg(column);
}

} // namespace

// Every flag other than "r" gets "CK", an empty one included, while handoverTotals adds up only
// rows flagged exactly 'r' or 'c'.
QString cashPrefix(const QString &flag)
{
    return flag == QLatin1String("r") ? QStringLiteral("RK") : QStringLiteral("CK");
}

QString nextCashNumber(Database &db, const QString &flag)
{
    // The number is only a proposal: recordCashMovement looks it up again before it writes.
    return GetNextBillNo(db, QStringLiteral("jxc_crk"), QStringLiteral("gl_djh"), cashPrefix(flag));
}

QString recordCashMovement(Database &db, const QString &flag, const QString &shownNo, double amount,
                           const QString &cashier, const QDateTime &now, bool dayOnly)
{
    Transaction tx(db);
    QString no = shownNo;
    // The check, the choice of a new number and the insert share one transaction. The replacement
    // is numbered for the day of `now`, which also dates the row, so the number and crk_rq agree
    // on the day even if the dialog was opened before midnight.
    if (no.isEmpty()
        || db.scalar(QStringLiteral("select count(*) from jxc_crk where gl_djh = ?"), {no}).toLongLong() > 0)
        no = GetNextBillNoForDate(db, QStringLiteral("jxc_crk"), QStringLiteral("gl_djh"), cashPrefix(flag),
                                  now.toString(QStringLiteral("yyyy-MM-dd")));
    db.insert(QStringLiteral("jxc_crk"), {{QStringLiteral("gl_djh"), no},
                                          {QStringLiteral("crk_rq"), now.toString(dayOnly ? QStringLiteral("yyyy-MM-dd")
                                                                                          : QStringLiteral("yyyy-MM-dd HH:mm:ss"))},
                                          {QStringLiteral("crk_flag"), flag},
                                          {QStringLiteral("crk_je"), R(amount, 8)},
                                          {QStringLiteral("crk_note"), QString()},
                                          {QStringLiteral("a_name"), cashier}});
    tx.commit();
    return no;
}

// The returns are negative already and are therefore added. With 500 taken, returns of -30, 100
// paid out, 200 paid in and top-ups of 50, the cashier owes 500 - 30 - 100 + 200 + 50 = 620. The
// split by means of payment and the change do not enter the sum.
double HandoverTotals::due() const { return R(taken + returns - paidOut + paidIn + topUps, 8); }

namespace {

// Where the cashier's last handover left off.
struct LastHandover {
    bool found = false;
    bool counted = false; // written with the ids it counted (handovers of older releases are not)
    QString end;
    // The highest ids counted for sales, returns, cash movements and top-ups. They stay 0 for a
    // cashier without a handover, so that "id > 0" leaves the choice of rows to the dates.
    qint64 sale = 0, ret = 0, cash = 0, topUp = 0;
};

LastHandover lastHandover(Database &db, const QString &cashier)
{
    LastHandover last;
    // The latest handover is the one with the highest id, whatever its end time says.
    const auto r = db.one(QStringLiteral("select jb_endtime, jb_xsid, jb_thid, jb_crkid, jb_xfid from jxc_poshb "
                                         "where a_name = ? order by id desc limit 1"),
                          {cashier});
    if (!r)
        return last;
    last.found = true;
    last.end = r->text(QStringLiteral("jb_endtime"));
    // A null jb_xsid alone decides that the row carries no marks; the other three id columns are
    // not tested. writeHandover fills all four together.
    last.counted = !r->isNull(QStringLiteral("jb_xsid"));
    last.sale = r->integer(QStringLiteral("jb_xsid"));
    last.ret = r->integer(QStringLiteral("jb_thid"));
    last.cash = r->integer(QStringLiteral("jb_crkid"));
    last.topUp = r->integer(QStringLiteral("jb_xfid"));
    return last;
}

} // namespace

HandoverTotals handoverTotals(Database &db, const QString &cashier, const QString &startDay, const QString &to)
{
    HandoverTotals t;
    // The table name is joined into the SQL because a placeholder cannot stand for a name; the
    // names come only from the literals below. On an empty table max(id) is null, and coalesce
    // makes it 0.
    const auto highest = [&](const char *table) {
        return db.scalar(QStringLiteral("select coalesce(max(id), 0) from ") + QString::fromLatin1(table)).toLongLong();
    };
    // The marks are read before the sums and cap them. If the last handover stopped at sale 120
    // and the highest id is now 135, this count takes 121 to 135; a sale saved as 136 while the
    // sums run stays out of both the totals and the mark, and is left for the next handover.
    // Reading the marks after the sums could skip such a sale for good. The marks cover all
    // cashiers, since a_name narrows the rows separately.
    t.lastSaleId = highest("jxc_lsxsd");
    t.lastReturnId = highest("jxc_posxsd");
    t.lastCashId = highest("jxc_crk");
    t.lastTopUpId = highest("jxc_hyxf");
    const LastHandover last = lastHandover(db, cashier);
    // A handover of an older release kept only its end: the rows with a time count after it.
    const QString from = last.found && !last.counted && last.end > startDay ? last.end : startDay;
    // The rows of one source: after the last handover's mark, up to what this count read.
    const auto window = [&](const QString &column, qint64 after, qint64 upTo, Params params) {
        // The order must match the placeholders: the caller's own parameters first, because its
        // "a_name = ?" stands before the condition, then the two ids, then the three dates of
        // inShift. Params is taken by value, so each source starts from its own list.
        params << after << upTo << to << startDay << from;
        return std::pair{QStringLiteral("id > ? and id <= ? and ") + inShift(column), params};
    };
    {
        const auto [cond, params] = window(QStringLiteral("ls_xsrq"), last.sale, t.lastSaleId, {cashier});
        const auto r = db.one(
            QStringLiteral("select coalesce(sum(pos_xj), 0), coalesce(sum(pos_czk), 0), coalesce(sum(pos_yhk), 0), "
                           "coalesce(sum(pos_djq), 0), coalesce(sum(pos_wxje), 0), coalesce(sum(pos_zfbje), 0), "
                           "coalesce(sum(ls_yfje), 0), coalesce(sum(ls_sfje), 0), coalesce(sum(ls_yhje), 0), "
                           "coalesce(sum(pos_zlje), 0) from jxc_lsxsd where ls_zt = 'pos' and ls_yfje > 0 "
                           "and a_name = ? and ")
                + cond,
            params);
        // The values are read by position, so the select list above and these indexes must be
        // changed together. The sums are wrapped in coalesce because sum over no rows gives null,
        // and a shift without sales should show 0.
        const QVariantList &v = r->values();
        t.cash = v[0].toDouble();
        t.card = v[1].toDouble();
        t.bank = v[2].toDouble();
        t.voucher = v[3].toDouble();
        t.wechat = v[4].toDouble();
        t.alipay = v[5].toDouble();
        t.sales = v[6].toDouble();
        t.taken = v[7].toDouble();
        t.roundOff = v[8].toDouble();
        t.change = v[9].toDouble();
    }
    {
        const auto [cond, params] = window(QStringLiteral("pos_xsrq"), last.ret, t.lastReturnId, {cashier});
        // Refunds are stored as negative pos_sfje, so the result is zero or below, as due expects.
        // The coalesce around pos_note keeps returns whose note is null: null <> 'gd' is null in
        // SQL and would drop them. Rows noted 'gd' are held sales and took no part in the till's
        // money.
        t.returns = db.number(QStringLiteral("select coalesce(sum(pos_sfje), 0) from jxc_posxsd where a_name = ? "
                                             "and gl_djh like 'XT%' and pos_sfje < 0 and coalesce(pos_note, '') <> "
                                             "'gd' and ")
                                  + cond,
                              params);
    }
    {
        const auto [cond, params] = window(QStringLiteral("crk_rq"), last.cash, t.lastCashId, {cashier});
        // A case without an else gives null for the other flag, and sum skips nulls, so one pass
        // over the rows yields both totals. Both come out with the sign they were stored with; due
        // subtracts the amount paid out.
        const auto r = db.one(QStringLiteral("select coalesce(sum(case when crk_flag = 'r' then crk_je end), 0), "
                                             "coalesce(sum(case when crk_flag = 'c' then crk_je end), 0) "
                                             "from jxc_crk where a_name = ? and ")
                                  + cond,
                              params);
        t.paidIn = r->values()[0].toDouble();
        t.paidOut = r->values()[1].toDouble();
    }
    {
        // Only the rows that took money: not the bonus payouts written under the cashier's name.
        const auto [cond, params] = window(QStringLiteral("xf_rq"), last.topUp, t.lastTopUpId, {cashier});
        const auto r = db.one(
            QStringLiteral("select coalesce(sum(xf_xj), 0), coalesce(sum(xf_xyk), 0), coalesce(sum(xf_wxje), 0), "
                           "coalesce(sum(xf_zfbje), 0), coalesce(sum(xf_zlje), 0), coalesce(sum(xf_je), 0) "
                           "from jxc_hyxf where a_name = ? and xf_zt in ('储值卡续费', '计次卡续费') and ")
                + cond,
            params);
        // Read by position, as with the sales. Of these figures only topUps, the sum of xf_je,
        // enters due; the others break it down for the handover row.
        const QVariantList &v = r->values();
        t.topCash = v[0].toDouble();
        t.topBank = v[1].toDouble();
        t.topWechat = v[2].toDouble();
        t.topAlipay = v[3].toDouble();
        t.topChange = v[4].toDouble();
        t.topUps = v[5].toDouble();
    }
    return t;
}

qint64 writeHandover(Database &db, const Handover &h)
{
    const HandoverTotals &t = h.totals;
    // A figure that does not fit stops the handover before anything is inserted. It is thrown as a
    // DatabaseError, so a caller handles it in the same catch as a failed write.
    for (const double v : {h.handedOver, t.due(), t.sales})
        if (!FitsNumericColumn(v))
            throw DatabaseError(DbFault::Constraint, QStringLiteral("输入的数值不正确，请重新输入！"), db.path());
    const auto m = [](double v) { return QVariant(R(v, 8)); };
    // due is computed again here from the same totals, so jb_yjje agrees with the parts stored
    // beside it. The note is trimmed first and then cut to 64 characters. The four ids at the end
    // are what lastHandover reads back: without them the next count would treat this row as one of
    // an older release.
    return db.insert(QStringLiteral("jxc_poshb"), {{QStringLiteral("jb_begintime"), h.begin},
                                                   {QStringLiteral("jb_endtime"), h.end},
                                                   {QStringLiteral("a_name"), h.cashier},
                                                   {QStringLiteral("jb_xjje"), m(t.cash)},
                                                   {QStringLiteral("jb_czkje"), m(t.card)},
                                                   {QStringLiteral("jb_yhkje"), m(t.bank)},
                                                   {QStringLiteral("jb_djqje"), m(t.voucher)},
                                                   {QStringLiteral("jb_wxje"), m(t.wechat)},
                                                   {QStringLiteral("jb_zfbje"), m(t.alipay)},
                                                   {QStringLiteral("jb_zlje"), m(t.change)},
                                                   {QStringLiteral("jb_mlje"), m(t.roundOff)},
                                                   {QStringLiteral("jb_xsje"), m(t.sales)},
                                                   {QStringLiteral("jb_thje"), m(t.returns)},
                                                   {QStringLiteral("jb_rkje"), m(t.paidIn)},
                                                   {QStringLiteral("jb_ckje"), m(t.paidOut)},
                                                   {QStringLiteral("jb_xjje2"), m(t.topCash)},
                                                   {QStringLiteral("jb_yhkje2"), m(t.topBank)},
                                                   {QStringLiteral("jb_wxje2"), m(t.topWechat)},
                                                   {QStringLiteral("jb_zfbje2"), m(t.topAlipay)},
                                                   {QStringLiteral("jb_zlje2"), m(t.topChange)},
                                                   {QStringLiteral("jb_xfje"), m(t.topUps)},
                                                   {QStringLiteral("jb_yjje"), m(t.due())},
                                                   {QStringLiteral("jb_sjje"), m(h.handedOver)},
                                                   {QStringLiteral("jb_note"), h.note.trimmed().left(64)},
                                                   {QStringLiteral("jb_xsid"), t.lastSaleId},
                                                   {QStringLiteral("jb_thid"), t.lastReturnId},
                                                   {QStringLiteral("jb_crkid"), t.lastCashId},
                                                   {QStringLiteral("jb_xfid"), t.lastTopUpId}});
}

Statement handoverHistoryStatement(const QString &from, const QString &to, const QString &cashier)
{
    // The cashier is bound twice: the first copy switches the filter off when it is empty, the
    // second compares the name. The bare start day sorts before every time on that day, so the
    // first day is covered whole, while endOfDay does the same for the last.
    return {QStringLiteral("select * from jxc_poshb where jb_begintime >= ? and jb_begintime <= ? and "
                                   "(? = '' or a_name = ?) order by id"),
                    {from, endOfDay(to), cashier, cashier}};
}

// The statement is built apart from its execution, so a caller can hand the SQL and parameters to
// a query of its own and get the same rows. The other pairs below work alike.
Rows handoverHistory(Database &db, const QString &from, const QString &to, const QString &cashier)
{
    const Statement st = handoverHistoryStatement(from, to, cashier);
    return db.query(st.sql, st.params);
}

// Sale lines and return lines are stacked under the same column names and then summed per goods.
// Only return lines with a negative pos_sl are taken, so a plain sum nets the quantities: 5 sold
// and -2 returned give 3. The left join keeps goods missing from jxc_goods, with a null name. The
// cashier and the two days are bound twice, once for each half of the union.
Statement cashierDetailStatement(const QString &cashier, const QString &from, const QString &to)
{
    // The returns are picked by their number's prefix from the period's rows, which the date
    // index finds: the prefix as it stands would lead the embedded engine to every return by the
    // index of the numbers.
    return {
        QStringLiteral("select t.g_sn, g.g_name as gname, R(sum(t.sl), 8) as sl, R(sum(t.zje), 8) as zje from ("
                       "select l.g_sn, l.ls_sl as sl, l.ls_zje as zje from jxc_lsxssp l join jxc_lsxsd h on "
                       "h.gl_djh = l.gl_djh where h.ls_zt = 'pos' and h.a_name = ? and h.ls_xsrq >= ? and "
                       "h.ls_xsrq <= ? "
                       "union all select p.g_sn, p.pos_sl, p.pos_zje from jxc_posxssp p join jxc_posxsd d on "
                       "d.gl_djh = p.gl_djh where lower(d.gl_djh) like 'xt%' and coalesce(d.pos_note, '') <> 'gd' and "
                       "p.pos_sl < 0 and d.a_name = ? and d.pos_xsrq >= ? and d.pos_xsrq <= ?"
                       ") t left join jxc_goods g on g.g_sn = t.g_sn group by t.g_sn, g.g_name order by t.g_sn desc"),
        {cashier, from, endOfDay(to), cashier, from, endOfDay(to)}};
}

Rows cashierDetail(Database &db, const QString &cashier, const QString &from, const QString &to)
{
    const Statement st = cashierDetailStatement(cashier, from, to);
    return db.query(st.sql, st.params);
}

// Ordered by "id + 0": ordered by the id itself, SQLite would walk every till sale in id order
// rather than the few held ones through their own date index.
Statement heldSalesStatement(const QString &from, const QString &to, const QString &key)
{
    // A held sale without a member has no jxc_hyxx row, and instr over null gives null, which
    // would drop the sale whatever the key; coalesce turns the missing name and card number into
    // empty text. Both sides are lowered, so the case of the key does not matter for plain Latin
    // letters.
    return {QStringLiteral("select d.gl_djh, d.pos_xsrq, coalesce(m.hy_bh, '') as hybh, "
                                   "coalesce(m.hy_name, '') as hyname, d.pos_yfje, d.a_name from jxc_posxsd d "
                                   "left join jxc_hyxx m on m.hy_sn = d.hy_sn where d.pos_note = 'gd' and "
                                   "d.pos_xsrq >= ? and d.pos_xsrq <= ? and (instr(lower(coalesce(m.hy_name, '')), "
                                   "lower(?)) > 0 or instr(lower(coalesce(m.hy_bh, '')), lower(?)) > 0) order by d.id + 0"),
                    {from, endOfDay(to), key.trimmed(), key.trimmed()}};
}

Rows heldSales(Database &db, const QString &from, const QString &to, const QString &key)
{
    const Statement st = heldSalesStatement(from, to, key);
    return db.query(st.sql, st.params);
}

Statement heldLinesStatement(const QString &saleNo)
{
    // Both parts of g_name go through coalesce because joining text to null gives null and would
    // blank the whole name. dhdj is the price after discount: 20 at a rate of 0.85 gives 17. The
    // column names are the ones reprintLinesStatement gives and the lower grid of PosSaleLists
    // shows, so the three must stay in step.
    return {QStringLiteral("select p.g_sn, coalesce(g.g_name, '') || coalesce(p.t_zp, '') as g_name, "
                                   "p.pos_dj as dj, p.pos_dzl as dzl, R(p.pos_dj * p.pos_dzl, 8) as dhdj, p.pos_sl as sl, "
                                   "p.pos_zje as zje "
                                   "from jxc_posxssp p left join jxc_goods g on g.g_sn = p.g_sn where p.gl_djh = ? "
                                   "order by p.id"),
                    {saleNo}};
}

Rows heldLines(Database &db, const QString &saleNo)
{
    const Statement st = heldLinesStatement(saleNo);
    return db.query(st.sql, st.params);
}

void deleteHeldSale(Database &db, const QString &saleNo)
{
    Transaction tx(db);
    db.exec(QStringLiteral("delete from jxc_posxssp where gl_djh = ?"), {saleNo});
    db.exec(QStringLiteral("delete from jxc_posxsd where gl_djh = ? and pos_note = 'gd'"), {saleNo});
    tx.commit();
}

std::optional<QString> takeBackHeldSale(Database &db, const QString &saleNo, const QString &cashier)
{
    Transaction tx(db);
    // The card number is read before the header is deleted, since nothing links the sale to its
    // member afterwards. The left join tells two cases apart: no row means the sale is not held,
    // while an empty text means it is held without a member.
    const auto held = db.one(QStringLiteral("select coalesce(m.hy_bh, '') from jxc_posxsd d left join jxc_hyxx m on "
                                            "m.hy_sn = d.hy_sn where d.gl_djh = ? and d.pos_note = 'gd'"),
                             {saleNo});
    if (!held)
        return std::nullopt;
    // The two column lists match by position, so a column added to one must be added at the same
    // place in the other. The amount pos_zje fills ls_zje, ls_zhje and ls_je alike, and both tax
    // columns start at 0. The lines take the name of the cashier who takes the sale back and the
    // mark of this session, not those of whoever held it. The copy must come before the delete
    // that empties its source, and "order by id" copies the lines in the order they were entered.
    db.exec(QStringLiteral("insert into jxc_lsxssp (gl_djh, ls_dj, ls_sl, ls_zje, g_sn, a_name, ls_dzl, ls_zhje, t_zp, "
                           "ls_je, ls_tax, ls_taxdj, ls_taxje, ls_lsj, ls_cksl, ls_cbj, ls_zcb, ls_cbj2, ls_dhdj, a_mark) "
                           "select gl_djh, pos_dj, pos_sl, pos_zje, g_sn, ?, pos_dzl, pos_zje, t_zp, pos_zje, 0, "
                           "pos_dj, 0, pos_lsj, pos_sl, pos_cbj, pos_zcb, pos_cbj, R(pos_dj * pos_dzl, 8), ? "
                           "from jxc_posxssp where gl_djh = ? order by id"),
            {cashier, SessionMark(), saleNo});
    db.exec(QStringLiteral("delete from jxc_posxssp where gl_djh = ?"), {saleNo});
    // Another till that took the sale since it was read leaves nothing to delete: undo the copy.
    if (db.exec(QStringLiteral("delete from jxc_posxsd where gl_djh = ? and pos_note = 'gd'"), {saleNo}) == 0)
        return std::nullopt;
    // The cart lines appear and the held sale disappears in this one step; every return above
    // leaves without reaching it.
    tx.commit();
    return held->text(0);
}

Statement reprintSalesStatement(const QString &from, const QString &to)
{
    // ls_zt is not tested, unlike in handoverTotals, so the list is not limited to till sales.
    // Sales without a member stay in through the left join, with null in hy_bh and hy_name.
    return {QStringLiteral("select s.gl_djh, s.ls_xsrq, m.hy_bh, m.hy_name, s.ls_yfje, s.a_name from jxc_lsxsd s "
                                   "left join jxc_hyxx m on m.hy_sn = s.hy_sn where s.ls_xsrq >= ? and s.ls_xsrq <= ? "
                                   "order by s.id desc"),
                    {from, endOfDay(to)}};
}

Rows reprintSales(Database &db, const QString &from, const QString &to)
{
    const Statement st = reprintSalesStatement(from, to);
    return db.query(st.sql, st.params);
}

Statement reprintLinesStatement(const QString &saleNo)
{
    // Reads the saved sale lines under the same column names as heldLinesStatement, so one grid
    // layout serves both.
    return {QStringLiteral("select l.g_sn, coalesce(g.g_name, '') || coalesce(l.t_zp, '') as g_name, l.ls_dj as dj, "
                                   "l.ls_dzl as dzl, R(l.ls_dj * l.ls_dzl, 8) as dhdj, l.ls_sl as sl, l.ls_zje as zje from jxc_lsxssp l "
                                   "left join jxc_goods g on g.g_sn = l.g_sn where l.gl_djh = ? order by l.id"),
                    {saleNo}};
}

Rows reprintLines(Database &db, const QString &saleNo)
{
    const Statement st = reprintLinesStatement(saleNo);
    return db.query(st.sql, st.params);
}

} // namespace pos
