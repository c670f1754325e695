// Data functions of the stocktake.
#include "stock/Stocktake.h"

#include "common/DocumentKind.h"
#include "common/OperationLog.h"
#include "common/Session.h"
#include "common/SessionMark.h"
#include "common/TextUtil.h"
#include "database/LikePattern.h"
#include "database/Rounding.h"

#include <QSet>

namespace stock {

namespace {

// Turns counted quantities into stocktake documents and tests them against the stock ledger.
// Picked rows wait in jxc_tempspxf, copyStocktakeRows makes them lines in jxc_kcpdsp, writeCount
// alters a row or line, and saveStocktake adds the header in jxc_kcpd with state 0, which
// auditStocktake later passes on for posting. Rows and lines being worked on are found by operator
// name and session mark together. saveStocktake does not test the document itself, so
// checkStocktakeSave has to come before it, whereas auditStocktake runs its own test. The SQL
// builders at the end fill their parameters in the order of the placeholders.
const DocumentKind &PD() { return StocktakeKind(); }

// Two line ends in a row leave an empty line between the parts of a message.
const QString lineBreak = QStringLiteral("\r\n\r\n");

// Lines and picked rows of this place: the operator's name and the place's mark.
const QString OwnRows = QStringLiteral("a_name = ? and coalesce(a_mark, ?) = ?");

} // namespace

// The sign tells the direction: a count below the book gives a negative amount. With counted 7,
// book 10 and cost 1.234 the raw amount is -3.702. A new row with two amount decimals gives -3.70,
// a changed one keeps -3.702.
double stocktakeDifference(double counted, double book, double cost, CountPath path, const TransferSettings &s)
{
    const double x = (counted - book) * cost;
    // This test comes first because the total decimals, when switched on, overrule the path: with
    // one total decimal the -3.702 becomes -3.7 for new and changed rows alike.
    if (s.totalDecimalsOn)
        return R(x, s.totalDecimals);
    return path == CountPath::NewRow ? R(x, s.amountDecimals) : R(x, 8);
}

// Null columns are read as 0 and a missing row leaves the defaults, so the result cannot tell "no
// stock row" from "stock of zero". A caller that needs the difference has to query jxc_kcsp
// itself, as readCountSheet does. If several rows match, the one with the lowest id counts.
BookStock bookStock(Database &db, const QString &goods, const QString &warehouseSn)
{
    BookStock b;
    if (const auto r = db.one(QStringLiteral("select coalesce(kc_sl, 0) sl, coalesce(kc_zsl, 0) zsl, "
                                             "coalesce(kc_cbj, 0) cbj from jxc_kcsp where g_sn = ? and ck_sn = ? "
                                             "order by id limit 1"),
                              {goods, warehouseSn})) {
        b.qty = r->num(QStringLiteral("sl"));
        b.total = r->num(QStringLiteral("zsl"));
        b.cost = r->num(QStringLiteral("cbj"));
    }
    return b;
}

// Takes a snapshot of the stock: ts_dj keeps the book quantity, ts_sl the count, ts_dzl the cost
// and ts_je the book total. copyStocktakeRows and writeCount rely on this layout. The import puts
// other values into the same columns, so the two kinds of row must not be mixed. A goods already
// picked is not tested for here; the copy drops the repeat.
void addStocktakeRow(Database &db, const QString &goods, const QString &warehouseSn, const QString &operatorName)
{
    const BookStock b = bookStock(db, goods, warehouseSn);
    db.insert(QStringLiteral("jxc_tempspxf"), {{QStringLiteral("g_sn"), goods},
                                               {QStringLiteral("a_name"), operatorName},
                                               {QStringLiteral("a_mark"), SessionMark()},
                                               {QStringLiteral("ts_dj"), b.qty},
                                               {QStringLiteral("ts_sl"), b.qty},
                                               {QStringLiteral("ts_dzl"), b.cost},
                                               {QStringLiteral("ts_zje"), 0},
                                               {QStringLiteral("ts_je"), b.total}});
}

// The inserts and the clearing of the picked rows share one transaction, so a row cannot end up
// both as a line and still picked. Picked rows whose goods is already on the document are not
// copied, and they do not count in the result.
int copyStocktakeRows(Database &db, const QString &number, const QString &operatorName)
{
    Transaction tx(db);
    // OwnRows holds two placeholders for the mark: the first stands in for a null mark, the second
    // is compared, so rows without a mark count as belonging to this place. That is why
    // SessionMark() is bound twice, between the name and the values of the subquery. The subquery
    // compares the operator name alone, not the mark.
    const Rows rows = db.query(QStringLiteral("select * from jxc_tempspxf t where t.") + OwnRows
                                   + QStringLiteral(" and not exists (select 1 from jxc_kcpdsp l where l.gl_djh = ? "
                                                    "and l.g_sn = t.g_sn and l.a_name = ?) order by t.id"),
                               {operatorName, SessionMark(), SessionMark(), number, operatorName});
    // The query ran before the first insert, so its "not exists" cannot see a goods picked twice
    // in this batch. The set catches that case. As rows come by id, the earliest pick wins: of
    // picks A, B, A two lines are written and 2 is returned.
    QSet<QString> written;
    for (const Row &r : rows) {
        const QString goods = r.text(QStringLiteral("g_sn"));
        if (written.contains(goods)) // a document holds each goods once
            continue;
        written << goods;
        db.insert(QStringLiteral("jxc_kcpdsp"), {{QStringLiteral("gl_djh"), number},
                                                 {QStringLiteral("g_sn"), goods},
                                                 {QStringLiteral("pd_sl"), R(r.num(QStringLiteral("ts_sl")), 8)},
                                                 {QStringLiteral("kc_sl"), R(r.num(QStringLiteral("ts_dj")), 8)},
                                                 {QStringLiteral("kc_zsl"), R(r.num(QStringLiteral("ts_je")), 8)},
                                                 {QStringLiteral("pd_dj"), R(r.num(QStringLiteral("ts_dzl")), 8)},
                                                 {QStringLiteral("pd_zje"), R(r.num(QStringLiteral("ts_zje")), 8)},
                                                 {QStringLiteral("a_name"), operatorName},
                                                 {QStringLiteral("a_mark"), SessionMark()}});
    }
    documents::clearScratch(db, operatorName);
    tx.commit();
    return written.size();
}

// The cost is always that of the present stock row, while the book quantity depends on the
// destination: a new picked row takes it from the stock now, an existing row or line keeps the one
// it recorded. If a line recorded 10, the stock is now 12, the cost 2 and the count 7, the amount
// is (7 - 10) * 2 = -6.
void writeCount(Database &db, LineDestination where, qint64 id, const QString &number, const QString &goods,
                const QString &warehouseSn, double counted, const TransferSettings &s)
{
    Q_UNUSED(number);
    const BookStock b = bookStock(db, goods, warehouseSn);
    switch (where) {
    // A row that does not exist yet has no recorded book quantity, so the snapshot is taken here,
    // in the same columns as addStocktakeRow uses. The id is not used on this path.
    case LineDestination::NewScratch:
        db.insert(QStringLiteral("jxc_tempspxf"),
                  {{QStringLiteral("g_sn"), goods},
                   {QStringLiteral("a_name"), s.operatorName},
                   {QStringLiteral("a_mark"), SessionMark()},
                   {QStringLiteral("ts_dj"), b.qty},
                   {QStringLiteral("ts_sl"), R(counted, 8)},
                   {QStringLiteral("ts_dzl"), b.cost},
                   {QStringLiteral("ts_zje"), stocktakeDifference(counted, b.qty, b.cost, CountPath::NewRow, s)},
                   {QStringLiteral("ts_je"), b.total}});
        return;
    case LineDestination::Scratch: {
        // Reading ts_dj back keeps the difference tied to the quantity at picking time. The update
        // leaves ts_dj and ts_je as they were.
        const double book = db.number(QStringLiteral("select coalesce(ts_dj, 0) from jxc_tempspxf where id = ?"), {id});
        db.exec(QStringLiteral("update jxc_tempspxf set ts_sl = ?, ts_dzl = ?, ts_zje = ? where id = ?"),
                {R(counted, 8), b.cost, stocktakeDifference(counted, book, b.cost, CountPath::Changed, s), id});
        return;
    }
    case LineDestination::NewLine:
    case LineDestination::Line:
    case LineDestination::PendingLine: {
        // The book quantity is the one the line recorded when it was added.
        const double book = db.number(QStringLiteral("select coalesce(kc_sl, 0) from jxc_kcpdsp where id = ?"), {id});
        db.exec(QStringLiteral("update jxc_kcpdsp set pd_sl = ?, pd_dj = ?, pd_zje = ? where id = ?"),
                {R(counted, 8), b.cost, stocktakeDifference(counted, book, b.cost, CountPath::Changed, s), id});
        // A pending line passes to the operator who changed it. The other destinations leave the
        // name alone.
        if (where == LineDestination::PendingLine)
            db.exec(QStringLiteral("update jxc_kcpdsp set a_name = ? where id = ?"), {s.operatorName, id});
        return;
    }
    }
}

// The tests run in a fixed order and the first that fails gives the message. The later-stocktake
// test has no condition on pd_status, so a pending one blocks the save as well, but one of the
// same day does not, since the date must be greater.
QString checkStocktakeSave(Database &db, const StocktakeHeader &h, const QString &operatorName)
{
    // The order follows the placeholders: the number first, then the name and the mark twice for
    // OwnRows.
    const Params own{h.billNo, operatorName, SessionMark(), SessionMark()};
    if (!db.one(QStringLiteral("select id from jxc_kcpdsp where gl_djh = ? and ") + OwnRows
                    + QStringLiteral(" limit 1"),
                own))
        return QStringLiteral("单据中没有业务发生，不能保存！");
    // The first of them in date order: the server then seeks them by the warehouse's date index
    // even with the plan it keeps for any warehouse and date.
    if (db.one(QStringLiteral("select id from jxc_kcpd where ck_sn = ? and pd_rq > ? order by pd_rq limit 1"),
               {h.warehouseSn, h.date}))
        return QStringLiteral("在【") + h.date + QStringLiteral("】日期之后已有盘点单，不能再次盘点！");
    // A movement later on the same day carries a time and is not after the day.
    if (db.one(QStringLiteral("select l.id from jxc_goodslist l where l.ck_sn = ? and l.gl_kdrq > ? and l.g_sn in "
                              "(select g_sn from jxc_kcpdsp where gl_djh = ? and ")
                   + OwnRows + QStringLiteral(") limit 1"),
               {h.warehouseSn, h.date + QStringLiteral(" 23:59:59"), h.billNo, operatorName, SessionMark(),
                SessionMark()}))
        return QStringLiteral("在【") + h.date + QStringLiteral("】日期之后盘点的商品已发生业务，不能盘点！");
    return {};
}

// Everything after the first step has to use the number that step returns, not h.billNo, because
// the two differ when the number was renewed.
QString saveStocktake(Database &db, const StocktakeHeader &h, const TransferSettings &s)
{
    Transaction tx(db);
    const QString number = documents::ensureOwnNumber(db, PD(), h.billNo, h.date, s.operatorName);
    // An aggregate without "group by" gives one row even when no line matches, so totals can be
    // read without a test. The sums then are 0 through coalesce.
    const auto totals =
        db.one(QStringLiteral("select coalesce(sum(pd_sl), 0) pd, coalesce(sum(kc_sl), 0) kc, count(*) n "
                              "from jxc_kcpdsp where gl_djh = ? and ")
                   + OwnRows,
               {number, s.operatorName, SessionMark(), SessionMark()});
    // State 0 is pending, and the checker and check date start out empty. The note is cut to 200
    // characters after SafeSQLText, so the limit applies to the text as it is stored.
    db.insert(QStringLiteral("jxc_kcpd"), {{QStringLiteral("gl_djh"), number},
                                           {QStringLiteral("pd_sl"), R(totals->num(QStringLiteral("pd")), 8)},
                                           {QStringLiteral("kc_sl"), R(totals->num(QStringLiteral("kc")), 8)},
                                           {QStringLiteral("pd_status"), 0},
                                           {QStringLiteral("pd_rq"), h.date},
                                           {QStringLiteral("pd_note"), SafeSQLText(h.note.trimmed()).left(200)},
                                           {QStringLiteral("pd_checker"), QString()},
                                           {QStringLiteral("pd_chkrq"), QString()},
                                           {QStringLiteral("ck_sn"), h.warehouseSn},
                                           {QStringLiteral("u_sn"), h.handlerSn},
                                           {QStringLiteral("a_name"), s.operatorName}});
    documents::markLinesSaved(db, PD(), number);
    // The count in the log entry is the number of lines, taken from the same query as the totals.
    if (!s.auditOnSave)
        WriteLog(db, QStringLiteral("增加库存盘点单") + number + QStringLiteral("，共")
                         + totals->text(QStringLiteral("n")) + QStringLiteral("种商品"));
    tx.commit();
    return number;
}

// Differs from the test at saving in two ways: it looks at all lines of the number, whoever
// entered them, and it does not look for later stocktakes. It changes nothing in the database and
// just returns the text.
QString stocktakeAuditRefusal(Database &db, const QString &billNo)
{
    const auto head =
        db.one(QStringLiteral("select ck_sn, pd_rq from jxc_kcpd where gl_djh = ? order by id desc limit 1"), {billNo});
    // An unknown number is no refusal here. auditStocktake then goes on to AuditStockDocument with
    // it.
    if (!head)
        return {};
    const QString date = head->text(QStringLiteral("pd_rq"));
    // Ledger rows without a document number are passed over, because the message has to name one
    // and an empty result means "nothing found" below. With several hits the oldest ledger row is
    // named.
    const QString later =
        db.text(QStringLiteral("select l.gl_djh from jxc_goodslist l where coalesce(l.gl_djh, '') <> '' "
                               "and l.ck_sn = ? and l.gl_kdrq > ? "
                               "and l.g_sn in (select g_sn from jxc_kcpdsp where gl_djh = ?) order by l.id limit 1"),
                {head->text(QStringLiteral("ck_sn")), date + QStringLiteral(" 23:59:59"), billNo});
    if (later.isEmpty())
        return {};
    return QStringLiteral("在【") + date + QStringLiteral("】日期之后盘点的商品已发生业务，，") + lineBreak
           + QStringLiteral("单号为：【") + later + QStringLiteral("】，") + lineBreak
           + QStringLiteral("不能盘点，该盘点单 ") + billNo + QStringLiteral(" 已作废！");
}

// The refusal has to be tested before the posting starts; its text goes back as the message of a
// failed result, so a caller handles both kinds of failure alike.
StockAuditResult auditStocktake(Database &db, const QString &billNo)
{
    const QString refusal = stocktakeAuditRefusal(db, billNo);
    if (!refusal.isEmpty())
        return {false, refusal};
    return AuditStockDocument(db, PD(), billNo);
}

// When two audited stocktakes share the latest date, the higher id decides. Pending ones are left
// out by the state.
LastStocktake lastAuditedStocktake(Database &db)
{
    LastStocktake last;
    if (const auto r = db.one(QStringLiteral("select gl_djh, pd_rq from jxc_kcpd where pd_status = 1 "
                                             "order by pd_rq desc, id desc limit 1"))) {
        last.billNo = r->text(QStringLiteral("gl_djh"));
        last.date = r->text(QStringLiteral("pd_rq"));
    }
    return last;
}

// Works in two passes: first it gathers the distinct document numbers, then it cancels them one by
// one. The list is complete before the first cancel, so changes the cancels make to the ledger do
// not disturb the reading.
UnpostCount unpostAfter(Database &db, const QString &date)
{
    UnpostCount count;
    // Read in the ledger's own order and made distinct here: asked for distinct or ordered
    // numbers, the engine walks the number index and fetches every row through it, which
    // takes some twenty times as long on a large ledger.
    QSet<QString> seen;
    QStringList numbers;
    // A null gl_flag is turned into an empty text first; compared directly, null "not in" a list
    // is not true and the row would drop out.
    for (const Row &r : db.query(QStringLiteral("select gl_djh from jxc_goodslist where gl_kdrq > ? "
                                                "and coalesce(gl_flag, '') not in ('pd', 'qc')"),
                                 {date})) {
        const QString n = r.text(0);
        if (!n.isEmpty() && !seen.contains(n)) {
            seen << n;
            numbers << n;
        }
    }
    // The numbers arrived in no fixed order. Sorting them as text also brings those with the same
    // two-letter prefix together.
    numbers.sort();
    // No cancel routine asks its confirmation while the walk runs.
    struct ClearAfter {
        ~ClearAfter() { OptFlag.clear(); }
    } clearAfter;
    // The flag is shared by the whole program, so it must not outlive the walk. The destructor of
    // clearAfter empties it on return and also when an exception leaves the loop.
    OptFlag = QStringLiteral("kcpd");
    for (const QString &number : numbers) {
        // Only the goods documents are cancelled, and only they are counted: the round-off
        // rows of collections and payments carry numbers of their own that the operator
        // cannot find as documents, and would show as documents the walk refused.
        const DocumentKind *kind = DocumentKindByPrefix(number.left(2));
        if (!kind || !kind->cancel || kind->lineTable.isEmpty() || kind == &PD())
            continue;
        ++count.found;
        // The result is a shared variable as well. Without the clearing, an "ok" left by the
        // document before could be counted for one that was refused.
        CancelAuditResult.clear();
        kind->cancel(db, number);
        if (CancelAuditResult == QLatin1String("ok"))
            ++count.cancelled;
    }
    return count;
}

// Refused documents show as the gap between the two figures: found 5 and cancelled 4 means that
// one is still audited.
QString unpostReport(const UnpostCount &count)
{
    return QStringLiteral("取消审核完成，共") + QString::number(count.found) + QStringLiteral("个单据，") + lineBreak
           + QStringLiteral("取消审核 ") + QString::number(count.cancelled) + QStringLiteral(" 个单据。");
}

namespace {

// Audited stocktakes of the range, within the operator's warehouses.
QString audited(const QString &from, const QString &to, const QString &boundOperatorSn, Params &params)
{
    // The text relies on the aliases d for the header and c for the warehouse, so a query that
    // appends it must define both. The range includes both end dates.
    QString sql = QStringLiteral(" where d.pd_status = 1 and d.pd_rq >= ? and d.pd_rq <= ?");
    params << from << to;
    if (!boundOperatorSn.isEmpty()) {
        // ck_asn is searched for the operator's code with a comma behind it, so code 12 is not
        // found in "123,". A stocktake without a warehouse record has a null here and falls out
        // once an operator is bound.
        sql += QStringLiteral(" and c.ck_asn like ? escape '\\'");
        params << LikeContains(boundOperatorSn + QLatin1Char(','));
    }
    return sql;
}

} // namespace

// The parameters are cleared first, then filled by audited() and last by the key, which is the
// order of their placeholders. A condition added in between needs its value added at the same
// place.
QString stocktakeDocumentsSql(const QString &from, const QString &to, const QString &key,
                              const QString &boundOperatorSn, Params &params)
{
    params.clear();
    // cysl is counted minus book: 7 counted against 10 gives -3. The left join keeps a stocktake
    // whose warehouse record is missing.
    QString sql = QStringLiteral("select d.*, c.ck_name, d.pd_sl - d.kc_sl as cysl from jxc_kcpd d "
                                 "left join jxc_ckxx c on c.ck_sn = d.ck_sn")
                  + audited(from, to, boundOperatorSn, params);
    if (!key.trimmed().isEmpty()) {
        sql += QStringLiteral(" and d.gl_djh like ? escape '\\'");
        params << LikeContains(SafeSQLText(key.trimmed()));
    }
    return sql + QStringLiteral(" order by d.gl_djh desc");
}

// Neither state nor operator is tested, so the lines of a pending number would be listed too.
// Lines whose goods record is missing stay in, with empty goods columns.
QString stocktakeLinesSql(const QString &billNo, Params &params)
{
    params = {billNo};
    return QStringLiteral("select l.*, l.pd_sl - l.kc_sl as cysl, g.g_name, g.dw_name, g.gg_name, g.color_name "
                          "from jxc_kcpdsp l left join jxc_goods g on g.g_sn = l.g_sn where l.gl_djh = ? "
                          "order by l.id desc");
}

// The inner join to the header leaves out lines of a document not yet saved, as they have no
// header to supply a date or state.
QString stocktakeDetailsSql(const QString &from, const QString &to, const QString &key, const QString &boundOperatorSn,
                            Params &params)
{
    params.clear();
    QString sql = QStringLiteral("select l.*, l.pd_sl - l.kc_sl as cysl, d.pd_rq, d.pd_checker, d.pd_chkrq, c.ck_name, "
                                 "g.g_name, g.dw_name, g.gg_name, g.color_name from jxc_kcpdsp l "
                                 "join jxc_kcpd d on d.gl_djh = l.gl_djh left join jxc_ckxx c on c.ck_sn = d.ck_sn "
                                 "left join jxc_goods g on g.g_sn = l.g_sn")
                  + audited(from, to, boundOperatorSn, params);
    if (!key.trimmed().isEmpty()) {
        sql += QStringLiteral(" and (l.g_sn like ? escape '\\' or g.g_jm like ? escape '\\' "
                              "or g.g_name like ? escape '\\')");
        const QString k = LikeContains(SafeSQLText(key.trimmed()));
        // The same pattern is bound three times, once for each of the three columns compared.
        params << k << k << k;
    }
    return sql + QStringLiteral(" order by d.gl_djh desc, l.id");
}

} // namespace stock
