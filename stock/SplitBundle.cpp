// Data functions of the split and the bundle.
#include "stock/SplitBundle.h"

#include "common/DocumentKind.h"
#include "common/Ledger.h"
#include "common/OperationLog.h"
#include "common/SessionMark.h"
#include "common/TextUtil.h"
#include "database/LikePattern.h"
#include "database/Rounding.h"
#include "stock/StockDocuments.h"
#include "stock/Transfer.h"

namespace stock {

namespace {

// Turns a common column name into the kind's own header column, under the alias d that the queries
// below give the header table.
QString q(const DocumentKind &k, const char *column) { return QStringLiteral("d.") + k.head(column); }

// Left joins keep a document in the list when its goods, warehouse or handler no longer exists.
// The aliases g, c and u are relied on by headerColumns, and g by keyed.
const QString goodsAndPlaces =
    QStringLiteral(" left join jxc_goods g on g.g_sn = d.g_sn left join jxc_ckxx c on c.ck_sn = d.ck_sn "
                   "left join jxc_user u on u.u_sn = d.u_sn");

// The aliases rq, cbj, sl, zje and the rest are the same for both kinds, so one reader can take
// either. The amount is not stored on the header but multiplied here without rounding: a cost of
// 2.5 and a quantity of 4 give 10.
QString headerColumns(const DocumentKind &k)
{
    return QStringLiteral("d.id, d.gl_djh, d.") + k.dateColumn + QStringLiteral(" rq, d.ck_sn, c.ck_name, d.g_sn, "
                                                                    "g.g_name, g.dw_name, g.gg_name, g.color_name, ")
           + q(k, "cbj") + QStringLiteral(" cbj, ") + q(k, "sl") + QStringLiteral(" sl, ") + q(k, "cbj")
           + QStringLiteral(" * ") + q(k, "sl") + QStringLiteral(" zje, d.u_sn, u.u_name, d.a_name, ")
           + q(k, "checker") + QStringLiteral(" checker, ") + q(k, "chkrq") + QStringLiteral(" chkrq, ")
           + q(k, "note") + QStringLiteral(" note");
}

// The key in the header goods' name, pinyin code, code or size (gg_name).
void keyed(QString &sql, Params &params, const QString &key)
{
    // A blank key adds neither a condition nor values.
    if (key.trimmed().isEmpty())
        return;
    // The parentheses keep the or branches from bypassing the conditions before them. The sql must
    // already have a where clause, and the four values must be appended in step with the four
    // placeholders.
    sql += QStringLiteral(" and (g.g_name like ? escape '\\' or g.g_jm like ? escape '\\' or d.g_sn like ? "
                          "escape '\\' or g.gg_name like ? escape '\\')");
    const QString k = LikeContains(SafeSQLText(key.trimmed()));
    params << k << k << k << k;
}

// where and order are pasted into the statement as they are, so they have to be fixed text from
// this code with placeholders for every value. They may use the aliases l, g and c.
QString linesSql(const DocumentKind &k, const QString &where, const QString &order)
{
    return QStringLiteral("select l.id, l.gl_djh, l.g_sn, l.ck_sn, l.a_name, l.") + k.line("dj")
           + QStringLiteral(" dj, l.") + k.line("sl") + QStringLiteral(" sl, l.") + k.line("zje")
           + QStringLiteral(" zje, g.g_name, g.dw_name, g.gg_name, g.color_name, c.ck_name from ") + k.lineTable
           + QStringLiteral(" l left join jxc_goods g on g.g_sn = l.g_sn left join jxc_ckxx c on c.ck_sn = l.ck_sn "
                            "where ")
           + where + QStringLiteral(" order by ") + order;
}

// Takes four values: number, operator, session mark and the mark again. A line without a mark is
// given the mark it is compared with, so it matches in every session of that operator.
const QString ownLines = QStringLiteral("l.gl_djh = ? and l.a_name = ? and coalesce(l.a_mark, ?) = ?");

} // namespace

// Only the prefix decides; an empty number or one with another prefix is treated as a split.
const DocumentKind &splitKindOf(const QString &number)
{
    return number.startsWith(QLatin1String("KB")) ? BundleKind() : SplitKind();
}

// Compares addresses, not contents, so the kind must be passed by reference throughout; a copy of
// the split kind would be taken for a bundle.
bool isSplit(const DocumentKind &k) { return &k == &SplitKind(); }

// A split takes its goods out of one warehouse, so only goods with a stock row there are listed,
// with that stock and cost. A bundle may produce goods not in stock yet, so the total stock is
// shown and the result has no kc_cbj column.
QString headerGoodsSql(const DocumentKind &k, const QString &warehouseSn, const QString &number,
                       const QString &orderBy, bool descending, Params &params)
{
    const bool split = isSplit(k);
    QString sql = split ? QStringLiteral("select g.id, g.g_sn, g.g_name, g.g_jm, g.dw_name, g.gg_name, g.color_name, "
                                         "k.kc_sl, k.kc_cbj from jxc_goods g join jxc_kcsp k on k.g_sn = g.g_sn "
                                         "and k.ck_sn = ? where")
                        : QStringLiteral("select g.id, g.g_sn, g.g_name, g.g_jm, g.dw_name, g.gg_name, g.color_name, "
                                         "coalesce(g.g_kc, 0) kc_sl from jxc_goods g where");
    params.clear();
    if (split)
        params << warehouseSn;
    // Goods already on a line of the document are left out, so the same goods is not offered on
    // both sides. The null test is needed because a single null in a not in list would leave the
    // whole result empty.
    sql += QStringLiteral(" coalesce(g.g_jy, 0) = 0 and g.g_sn <> ? and g.g_sn not in (select g_sn from ")
           + k.lineTable + QStringLiteral(" where gl_djh = ? and g_sn is not null)");
    // Bound after the warehouse, whose placeholder stands earlier, in the join of a split.
    params << DiscountGoodsSn << number;
    // Only the list's own columns sort it; the stock is the warehouse's on a split.
    static const QStringList sortable = {QStringLiteral("g_sn"), QStringLiteral("g_name"), QStringLiteral("dw_name"),
                                         QStringLiteral("gg_name"), QStringLiteral("color_name"),
                                         QStringLiteral("kc_sl")};
    // A column name cannot be bound as a value, so orderBy enters the text only after matching the
    // fixed list; any other name falls back to the code. The direction applies in both cases.
    QString order = QStringLiteral("g.g_sn");
    if (sortable.contains(orderBy))
        order = orderBy == QLatin1String("kc_sl") ? (split ? QStringLiteral("k.kc_sl") : QStringLiteral("g.g_kc"))
                                                  : QStringLiteral("g.") + orderBy;
    return sql + QStringLiteral(" order by ") + order + (descending ? QStringLiteral(" desc") : QString());
}

// Looks for the exact code after trimming and gives no row when the goods has no stock row in the
// warehouse. Of several stock rows the one with the lowest id is used.
std::optional<Row> goodsInWarehouse(Database &db, const QString &goodsSn, const QString &warehouseSn)
{
    return db.one(QStringLiteral("select g.g_sn, g.g_name, g.dw_name, g.gg_name, g.color_name, k.kc_sl, k.kc_cbj "
                                 "from jxc_goods g join jxc_kcsp k on k.g_sn = g.g_sn where g.g_sn = ? and k.ck_sn = ? "
                                 "order by k.id limit 1"),
                  {SafeNameText(goodsSn.trimmed()), warehouseSn});
}

// Needs the four values of ownLines, in that order, so it shows only what this operator is
// entering.
QString entryLinesSql(const DocumentKind &k) { return linesSql(k, ownLines, QStringLiteral("g.id, l.id")); }

// Needs the number alone and shows the document's lines whoever entered them.
QString documentLinesSql(const DocumentKind &k)
{
    return linesSql(k, QStringLiteral("l.gl_djh = ?"), QStringLiteral("l.id"));
}

// Spreads the amounts of the component lines over the bundles made: lines of 30 and 20 with a
// quantity of 4 give a total of 50 and a unit cost of 12.5. A quantity of 0 or less divides by 1,
// so the unit cost then equals the total. Neither figure is rounded here.
BundleCost bundleCost(Database &db, const QString &number, double qty)
{
    BundleCost c;
    c.total = db.number(QStringLiteral("select coalesce(sum(kb_zje), 0) from jxc_kbsp where gl_djh = ?"), {number});
    c.unit = c.total / (qty > 0 ? qty : 1);
    return c;
}

// To be called once the lines are written, as it sums what is stored. Only a header in state 0 is
// changed, so the cost of an audited bundle stays as it was.
void recomputeBundleCost(Database &db, const QString &number)
{
    // Gives 0 when no pending header exists; the update below then matches no row either.
    const double qty =
        db.number(QStringLiteral("select coalesce(kb_sl, 0) from jxc_kbd where gl_djh = ? and kb_status = 0 "
                                 "order by id limit 1"),
                  {number});
    db.exec(QStringLiteral("update jxc_kbd set kb_cbj = ? where gl_djh = ? and kb_status = 0"),
            {R(bundleCost(db, number, qty).unit, ColumnScale), number});
}

// The settings are read on each call, so a change takes effect at once. With two decimals switched
// on, 3 × 0.333 becomes 1.00; switched off, it stays 0.999.
double lineAmount(double qty, double cost)
{
    const auto s = currentTransferSettings();
    return s.totalDecimalsOn ? R(qty * cost, s.totalDecimals) : qty * cost;
}

// Makes two writes without a transaction of its own. The row belongs to the operator and waits in
// jxc_tempspxf until copyPickedRows moves it to the document.
void addPickedRow(Database &db, const QString &goods, const QString &warehouseSn, double cost, double qty,
                  const QString &operatorName)
{
    DocumentLine v;
    v.dj = cost;
    v.sl = qty;
    v.zje = lineAmount(qty, cost);
    v.dzl = 1;
    const qint64 id = documents::insertScratchRow(db, goods, v, operatorName);
    // The scratch insert takes no warehouse, so it is set afterwards. ghs_sn holds the warehouse
    // code here, and copyPickedRows reads it back as ck_sn.
    db.exec(QStringLiteral("update jxc_tempspxf set ghs_sn = ? where id = ?"), {warehouseSn, id});
}

void copyPickedRows(Database &db, const DocumentKind &k, const QString &number, const QString &operatorName)
{
    Transaction tx(db);
    // The id order keeps the lines in the order they were picked. Rows without a session mark are
    // taken too.
    const Rows rows = db.query(QStringLiteral("select g_sn, ts_dj, ts_sl, ts_zje, ghs_sn from jxc_tempspxf "
                                              "where a_name = ? and coalesce(a_mark, ?) = ? order by id"),
                               {operatorName, SessionMark(), SessionMark()});
    // The amount is copied as picked and not worked out again, so a change of the decimals setting
    // in between does not alter it. Operator and mark are put on the line so that entryLinesSql
    // finds it.
    for (const Row &r : rows)
        db.insert(k.lineTable, {{QStringLiteral("gl_djh"), number},
                                {QStringLiteral("g_sn"), r.text(QStringLiteral("g_sn"))},
                                {k.line("dj"), R(r.num(QStringLiteral("ts_dj")), ColumnScale)},
                                {k.line("sl"), R(r.num(QStringLiteral("ts_sl")), ColumnScale)},
                                {k.line("zje"), R(r.num(QStringLiteral("ts_zje")), ColumnScale)},
                                {QStringLiteral("ck_sn"), r.text(QStringLiteral("ghs_sn"))},
                                {QStringLiteral("a_name"), operatorName},
                                {QStringLiteral("a_mark"), SessionMark()}});
    // Emptied in the same transaction as the inserts; otherwise a failure in between could leave
    // rows that a second copy would add again.
    documents::clearScratch(db, operatorName);
    tx.commit();
}

void writeEditedLine(Database &db, const DocumentKind &k, LineDestination where, qint64 id, const QString &number,
                     const QString &goods, double cost, double qty, const QString &warehouseSn,
                     const QString &operatorName)
{
    // Worked out before cost and quantity are rounded, so the order of these three lines matters:
    // with a scale of 2, 10 × 0.126 gives 1.26, but from the rounded cost it would be 1.30.
    const double amount = R(lineAmount(qty, cost), ColumnScale);
    cost = R(cost, ColumnScale);
    qty = R(qty, ColumnScale);
    switch (where) {
    case LineDestination::NewScratch:
        addPickedRow(db, goods, warehouseSn, cost, qty, operatorName);
        return;
    // Found by its id; the goods of an existing row does not change here or in the two line
    // updates below.
    case LineDestination::Scratch:
        db.exec(QStringLiteral("update jxc_tempspxf set ts_dj = ?, ts_sl = ?, ts_zje = ?, ghs_sn = ? where id = ?"),
                {cost, qty, amount, warehouseSn, id});
        return;
    // The only case that writes number and goods to the line table; the session mark makes the
    // line part of the current entry.
    case LineDestination::NewLine:
        db.insert(k.lineTable, {{QStringLiteral("gl_djh"), number},
                                {QStringLiteral("g_sn"), goods},
                                {k.line("dj"), cost},
                                {k.line("sl"), qty},
                                {k.line("zje"), amount},
                                {QStringLiteral("ck_sn"), warehouseSn},
                                {QStringLiteral("a_name"), operatorName},
                                {QStringLiteral("a_mark"), SessionMark()}});
        return;
    // The operator and the mark stay as they were, so the line remains in the entry it belongs to.
    case LineDestination::Line:
        db.exec(QStringLiteral("update ") + k.lineTable + QStringLiteral(" set ") + k.line("dj")
                    + QStringLiteral(" = ?, ") + k.line("sl") + QStringLiteral(" = ?, ") + k.line("zje")
                    + QStringLiteral(" = ?, ck_sn = ? where id = ?"),
                {cost, qty, amount, warehouseSn, id});
        return;
    case LineDestination::PendingLine:
        // The operator who changed a pending line is recorded on it.
        db.exec(QStringLiteral("update ") + k.lineTable + QStringLiteral(" set ") + k.line("dj")
                    + QStringLiteral(" = ?, ") + k.line("sl") + QStringLiteral(" = ?, ") + k.line("zje")
                    + QStringLiteral(" = ?, ck_sn = ?, a_name = ? where id = ?"),
                {cost, qty, amount, warehouseSn, operatorName, id});
        return;
    }
}

// Returns the first refusal that applies, or an empty text when the entry may go on. The tests run
// from the most basic to the stock, so the stock query is reached only with a goods chosen and a
// quantity above 0.
QString checkNext(Database &db, const DocumentKind &k, const SplitEntry &e, bool haveWarehouses,
                  std::optional<double> listedStock)
{
    if (!haveWarehouses)
        return QStringLiteral("请添加仓库信息！");
    const bool split = isSplit(k);
    if (e.goodsSn.isEmpty())
        return split ? QStringLiteral("被拆分商品不存在，请选择被拆分商品！")
                     : QStringLiteral("捆绑成的商品不存在，请选择捆绑成的商品！");
    if (e.qty <= 0)
        return split ? QStringLiteral("拆分数量必须大于0！") : QStringLiteral("捆绑数量必须大于0！");
    // A bundle brings its header goods into stock, so there is nothing to compare; the stock of
    // its components is not tested here.
    if (!split)
        return {};
    // The stock as the list showed it, then as it is now.
    const double now = db.number(QStringLiteral("select coalesce(sum(kc_sl), 0) from jxc_kcsp where g_sn = ? and "
                                                "ck_sn = ?"),
                                 {e.goodsSn, e.warehouseSn});
    // Both figures must cover the quantity: with 10 listed but 6 left by now, 8 is refused.
    // Without a listed stock only the current one counts.
    if ((listedStock && e.qty > *listedStock) || e.qty > now)
        return QStringLiteral("拆分数量不允许大于库存数量！");
    return {};
}

// Shows the effect of the document without touching the stock. The header goods and the lines move
// in opposite directions: splitting 2 out of 10 shows 8 afterwards, and a component line of 12 on
// a stock of 5 shows 17.
void writePreview(Database &db, const DocumentKind &k, const SplitEntry &e, const QString &operatorName)
{
    Transaction tx(db);
    // Removes the operator's previous preview first, as previewSql could not tell old rows from
    // new ones.
    db.exec(QStringLiteral("delete from jxc_cfsptmp where a_name = ? and coalesce(a_mark, ?) = ?"),
            {operatorName, SessionMark(), SessionMark()});
    const bool split = isSplit(k);
    auto add = [&](const QString &goods, const QString &name, QVariant outQty, QVariant outAmount, QVariant inQty,
                   QVariant inAmount, double current, double after) {
        db.insert(QStringLiteral("jxc_cfsptmp"), {{QStringLiteral("g_sn"), goods},
                                                  {QStringLiteral("g_name"), name},
                                                  {QStringLiteral("tmp_cksl"), outQty},
                                                  {QStringLiteral("tmp_ckje"), outAmount},
                                                  {QStringLiteral("tmp_rksl"), inQty},
                                                  {QStringLiteral("tmp_rkje"), inAmount},
                                                  {QStringLiteral("tmp_currkc"), current},
                                                  {QStringLiteral("tmp_kc"), after},
                                                  {QStringLiteral("a_name"), operatorName},
                                                  {QStringLiteral("a_mark"), SessionMark()}});
    };
    // Leaves the side on which a goods does not move without a value, where a 0 would read as a
    // movement of nothing.
    const QVariant none;
    if (split)
        add(e.goodsSn, e.goodsName, e.qty, e.total, none, none, e.stock, e.stock - e.qty);
    else
        add(e.goodsSn, e.goodsName, none, none, e.qty, e.cost * e.qty, e.stock, e.stock + e.qty);
    // Reads the lines of the current entry only, so they must have been copied to the document
    // before the preview.
    for (const Row &l : db.query(entryLinesSql(k), {e.number, operatorName, SessionMark(), SessionMark()})) {
        const QString goods = l.text(QStringLiteral("g_sn"));
        // Each line names its own warehouse, which may differ from that of the header, so its
        // stock is looked up there.
        const double stock = GetStockQty(db, l.text(QStringLiteral("ck_sn")), goods).toDouble();
        const double qty = l.num(QStringLiteral("sl"));
        const double amount = l.num(QStringLiteral("zje"));
        if (split)
            add(goods, l.text(QStringLiteral("g_name")), none, none, qty, amount, stock, stock + qty);
        else
            add(goods, l.text(QStringLiteral("g_name")), qty, amount, none, none, stock, stock - qty);
    }
    tx.commit();
}

// Needs the operator and the session mark twice. The id order puts the header goods first, because
// writePreview inserts it before the lines.
QString previewSql()
{
    return QStringLiteral("select * from jxc_cfsptmp where a_name = ? and coalesce(a_mark, ?) = ? order by id");
}

// Writes the header for lines that are already stored under the same number. auditOnSave only
// leaves out the log entry; the audit itself is a separate call to auditSplitBundle, which needs
// the saved header.
void saveEntry(Database &db, const DocumentKind &k, const SplitEntry &e, bool auditOnSave,
               const QString &operatorName)
{
    Transaction tx(db);
    // State 0 makes the document appear in pendingSql. The note is trimmed before it is cut to 200
    // characters, so leading blanks use up none of that length.
    db.insert(k.headerTable, {{QStringLiteral("gl_djh"), e.number},
                              {QStringLiteral("ck_sn"), e.warehouseSn},
                              {k.dateColumn, e.date},
                              {QStringLiteral("g_sn"), e.goodsSn},
                              {k.head("cbj"), R(e.cost, ColumnScale)},
                              {k.head("sl"), R(e.qty, ColumnScale)},
                              {k.status(), 0},
                              {k.head("checker"), QString()},
                              {k.head("chkrq"), QString()},
                              {QStringLiteral("u_sn"), e.handlerSn},
                              {QStringLiteral("a_name"), operatorName},
                              {k.head("note"), e.note.trimmed().left(200)}});
    if (!auditOnSave) {
        // Counted by operator and session mark, and therefore before markLinesSaved handles the
        // lines.
        const qint64 n = db.number(QStringLiteral("select count(*) from ") + k.lineTable
                                       + QStringLiteral(" l where ") + ownLines,
                                   {e.number, operatorName, SessionMark(), SessionMark()});
        // mid(2) drops the first two characters of the caption, since the log text supplies its
        // own beginning.
        WriteLog(db, QStringLiteral("增加未审核") + k.caption.mid(2) + QStringLiteral("单") + e.number
                         + QStringLiteral("，共") + QString::number(n) + QStringLiteral("种商品"));
    }
    documents::markLinesSaved(db, k, e.number);
    tx.commit();
}

StockAuditResult auditSplitBundle(Database &db, const QString &number)
{
    // The kind follows from the number alone, so the caller cannot pass one that does not fit the
    // document.
    return AuditStockDocument(db, splitKindOf(number), number);
}

QString pendingSql(const DocumentKind &k, const QString &key, const QString &boundOperatorSn, Params &params)
{
    params.clear();
    QString sql = QStringLiteral("select ") + headerColumns(k) + QStringLiteral(" from ") + k.headerTable
                  + QStringLiteral(" d") + goodsAndPlaces + QStringLiteral(" where ") + k.status()
                  + QStringLiteral(" = 0");
    // Each helper appends its condition together with its values, and values are matched by
    // position, so text and params must grow in the same order.
    limitToOperatorWarehouses(sql, params, boundOperatorSn);
    keyed(sql, params, key);
    return sql + QStringLiteral(" order by d.gl_djh, d.id");
}

QString auditedSql(const DocumentKind &k, const SplitQueryFilter &f, Params &params)
{
    params.clear();
    QString sql = QStringLiteral("select ") + headerColumns(k) + QStringLiteral(" from ") + k.headerTable
                  + QStringLiteral(" d") + goodsAndPlaces + QStringLiteral(" where ") + k.status()
                  + QStringLiteral(" = 1 and d.") + k.dateColumn + QStringLiteral(" >= ? and d.") + k.dateColumn
                  + QStringLiteral(" <= ?");
    // The bounds are compared as text. A time on the last day sorts after the bare date, so the
    // end of the day is appended to include it; f.to must therefore be a date without a time.
    params << f.from << f.to + QStringLiteral(" 23:59:59");
    limitToOperatorWarehouses(sql, params, f.boundOperatorSn);
    keyed(sql, params, f.key);
    // Narrows the list by warehouse and handler on top of the operator's own warehouses, so
    // choosing a code cannot widen what the operator sees.
    limitToCodes(sql, params, {{QStringLiteral("d.ck_sn"), f.warehouseSn}, {QStringLiteral("d.u_sn"), f.handlerSn}});
    return sql + QStringLiteral(" order by d.gl_djh desc");
}

} // namespace stock
