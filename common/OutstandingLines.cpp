// Lines received or issued against outstanding lines of audited source documents.
#include "common/OutstandingLines.h"

#include "common/SessionMark.h"
#include "database/Rounding.h"

namespace outstanding {

namespace {

// Finds what is still to come on source document lines and turns it into lines of a receiving
// document. OutstandingSource supplies the table and column names pasted into the SQL, while
// values are bound, so their order must follow the question marks. Lines are either picked into
// scratch rows and converted by writePicked, or taken at once by takeWholeDocument; both write
// through insertLine. Scratch rows belong to an operator and a SessionMark, and a row without a
// mark counts as the current session's. DiscountGoods is the goods number left out of lists,
// whole-document takes and sums.
const QString DiscountGoods = QStringLiteral("00000000");

QString col(const QString &alias, const QString &column) { return alias + QLatin1Char('.') + column; }

// The quantity still to come of the source line "l", unrounded.
QString remaining(const OutstandingSource &s)
{
    // A null in a subtraction would make the whole result null, so empty done and written-off
    // columns count as 0.
    return col(QStringLiteral("l"), s.quantity) + QStringLiteral(" - coalesce(l.") + s.done
           + QStringLiteral(", 0) - coalesce(l.") + s.writtenOff + QStringLiteral(", 0)");
}

// Outstanding source lines of audited documents of the warehouse, with their goods.
QString outstandingFrom(const OutstandingSource &s)
{
    // Binds the warehouse first and then the decimals twice, for the condition at the end;
    // whatever a caller appends is bound after these three. The inner joins drop lines whose
    // document or goods record does not exist.
    return QStringLiteral(" from ") + s.lineTable + QStringLiteral(" l join ") + s.headerTable
           + QStringLiteral(" d on d.") + s.number + QStringLiteral(" = l.") + s.number
           + QStringLiteral(" join jxc_goods g on g.g_sn = l.g_sn where d.") + s.status
           + QStringLiteral(" = 1 and d.ck_sn = ? and ") + outstandingCondition(s);
}

} // namespace

bool isOutstanding(double quantity, double done, double writtenOff, int qtyDecimals)
{
    // The sum is rounded, not its parts. At 2 decimals a line of 10.004 with 10 done is complete,
    // since both sides become 10.
    return R(quantity, qtyDecimals) > R(done + writtenOff, qtyDecimals);
}

bool exceedsSource(double quantity, double done, double keyed, int qtyDecimals)
{
    // Reaching the limit exactly is allowed: with 10 ordered and 4 done, 6 passes and 6.01 is too
    // much at 2 decimals.
    return R(keyed + done, qtyDecimals) > R(quantity, qtyDecimals);
}

QString outstandingCondition(const OutstandingSource &s)
{
    // The SQL counterpart of isOutstanding; change both together, or lists and editor checks will
    // disagree. R is called inside the statement, so the database connection has to provide a
    // function of that name.
    return QStringLiteral("R(l.") + s.quantity + QStringLiteral(", ?) > R(coalesce(l.") + s.done
           + QStringLiteral(", 0) + coalesce(l.") + s.writtenOff + QStringLiteral(", 0), ?)");
}

QString listSql(const OutstandingSource &s, const QString &warehouseSn, const QString &partnerSn,
                const QString *category, int qtyDecimals, Params &params)
{
    QString sql = QStringLiteral("select l.*, g.g_name, g.g_jm, g.gg_name, g.dw_name, g.g_sptm, g.color_name, ")
                  + remaining(s) + QStringLiteral(" as dsl") + outstandingFrom(s);
    // Replaces whatever params held. From here on each clause and its value are added in step,
    // which keeps the bound order right.
    params = {warehouseSn, qtyDecimals, qtyDecimals};
    // With no partner column the clause is left out and partnerSn is ignored.
    if (!s.partner.isEmpty()) {
        sql += QStringLiteral(" and d.") + s.partner + QStringLiteral(" = ?");
        params << partnerSn;
    }
    sql += QStringLiteral(" and g.g_jy = 0 and l.g_sn <> ?");
    params << DiscountGoods;
    // Only a null pointer means every category; a pointer to an empty string still filters.
    if (category) {
        sql += QStringLiteral(" and g.gc_sn = ?");
        params << *category;
    }
    return sql + QStringLiteral(" order by l.") + s.number + QStringLiteral(", l.g_sn, l.id");
}

std::optional<Row> lineOfBarcode(Database &db, const OutstandingSource &s, const QString &barcode,
                                 const QString &warehouseSn, int qtyDecimals)
{
    // Returns id2 and the document number, the pair by which sourceLine and alreadyTaken look for
    // a line.
    return db.one(QStringLiteral("select l.id, l.id2, l.g_sn, l.") + s.number + outstandingFrom(s)
                      + QStringLiteral(" and g.g_sptm = ? order by l.id limit 1"),
                  {warehouseSn, qtyDecimals, qtyDecimals, barcode});
}

std::optional<Row> sourceLine(Database &db, const OutstandingSource &s, qint64 id2, const QString &sourceNo)
{
    // Tests neither the audit status nor the quantity still to come, so finding a row does not
    // mean that it is outstanding; a caller that needs this has to test the row.
    QString sql =
        QStringLiteral("select l.*, g.g_name, g.dw_name, g.gg_name, g.color_name, g.g_sccs, g.g_bz from ") + s.lineTable
        + QStringLiteral(" l join ") + s.headerTable + QStringLiteral(" d on d.") + s.number + QStringLiteral(" = l.")
        + s.number
        + QStringLiteral(" join jxc_goods g on g.g_sn = l.g_sn where l.id2 = ? and g.g_jy = 0 and l.g_sn <> ?");
    Params params{id2, DiscountGoods};
    // Without a document number id2 alone decides, and the smallest id wins if several lines share
    // it.
    if (!sourceNo.isEmpty()) {
        sql += QStringLiteral(" and l.") + s.number + QStringLiteral(" = ?");
        params << sourceNo;
    }
    return db.one(sql + QStringLiteral(" order by l.id limit 1"), params);
}

bool alreadyTaken(Database &db, const OutstandingSource &s, qint64 id2, const QString &sourceNo, const QString &number,
                  const QString &operatorName)
{
    // The scratch table keeps the source line's id2 as text in ghs_sn, hence the conversion. This
    // test sees only the picks of this operator and session, while the next one sees the
    // document's lines whoever entered them.
    if (db.one(QStringLiteral("select id from jxc_tempspxf where a_name = ? and coalesce(a_mark, ?) = ? "
                              "and ghs_sn = ? and t_zp = ? limit 1"),
               {operatorName, SessionMark(), SessionMark(), QString::number(id2), sourceNo}))
        return true;
    // target is null by default and must be set before this call, as for the other functions that
    // touch the receiving document.
    const DocumentKind &k = *s.target;
    return db
        .one(QStringLiteral("select id from ") + k.lineTable + QStringLiteral(" where ") + k.lineNumber
                 + QStringLiteral(" = ? and id2 = ? limit 1"),
             {number, id2})
        .has_value();
}

QString pickedRowsSql()
{
    // The left join keeps a pick in the list, without names, when its goods record is gone.
    return QStringLiteral("select t.*, g.g_name, g.dw_name, g.gg_name, g.color_name from jxc_tempspxf t "
                          "left join jxc_goods g on g.g_sn = t.g_sn "
                          "where t.a_name = ? and coalesce(t.a_mark, ?) = ? order by t.id");
}

qint64 pick(Database &db, const QString &goods, double quantity, qint64 id2, const QString &sourceNo,
            const QString &date, const QString &operatorName)
{
    // Stores the link to the source line in ghs_sn and t_zp; writePicked reads both back, turning
    // ghs_sn into a number again. Nothing here looks for an earlier pick of the same line, which
    // is what alreadyTaken is for.
    return db.insert(QStringLiteral("jxc_tempspxf"), {{QStringLiteral("g_sn"), goods},
                                                      {QStringLiteral("ts_sl"), quantity},
                                                      {QStringLiteral("a_name"), operatorName},
                                                      {QStringLiteral("a_mark"), SessionMark()},
                                                      {QStringLiteral("ghs_sn"), QString::number(id2)},
                                                      {QStringLiteral("t_zp"), sourceNo},
                                                      {QStringLiteral("t_jhrq"), date},
                                                      // Shown by the shared picked-row list too.
                                                      {QStringLiteral("ts_dzl"), 1.0}});
}

void changePicked(Database &db, qint64 rowId, double quantity, const QString &date)
{
    db.exec(QStringLiteral("update jxc_tempspxf set ts_sl = ?, t_jhrq = ? where id = ?"), {quantity, date, rowId});
}

qint64 insertLine(Database &db, const OutstandingSource &s, const QString &number, const QString &goods,
                  double quantity, const QString &sourceNo, qint64 id2, const QString &date,
                  const QString &operatorName)
{
    const DocumentKind &k = *s.target;
    // The source number and id2 tie the new line to its source line. The quantity is written as
    // given, with no rounding or limit check.
    return db.insert(k.lineTable, {{k.lineNumber, number},
                                   {s.targetQuantity, quantity},
                                   {QStringLiteral("g_sn"), goods},
                                   {QStringLiteral("a_name"), operatorName},
                                   {QStringLiteral("a_mark"), SessionMark()},
                                   {s.targetSource, sourceNo},
                                   {QStringLiteral("id2"), id2},
                                   {QStringLiteral("t_jhrq"), date}});
}

void changeLine(Database &db, const OutstandingSource &s, qint64 lineId, double quantity, const QString &date,
                const QString *operatorName)
{
    const QString table = s.target->lineTable;
    db.exec(QStringLiteral("update ") + table + QStringLiteral(" set ") + s.targetQuantity
                + QStringLiteral(" = ?, t_jhrq = ? where id = ?"),
            {quantity, date, lineId});
    // A null operatorName leaves the line with its present operator. Taking it over also matters
    // later, because takeWholeDocument deletes lines by operator and mark.
    if (operatorName)
        db.exec(QStringLiteral("update ") + table + QStringLiteral(" set a_name = ? where id = ?"),
                {*operatorName, lineId});
}

int writePicked(Database &db, const OutstandingSource &s, const QString &number, const QString &operatorName)
{
    Transaction tx(db);
    const Rows rows = db.query(QStringLiteral("select * from jxc_tempspxf where a_name = ? and coalesce(a_mark, ?) = ? "
                                              "order by id"),
                               {operatorName, SessionMark(), SessionMark()});
    for (const Row &r : rows)
        insertLine(db, s, number, r.text("g_sn"), r.num("ts_sl"), r.text("t_zp"), r.text("ghs_sn").toLongLong(),
                   r.text("t_jhrq"), operatorName);
    // Uses the same filter as the select above and the same transaction, so the picks vanish only
    // together with the creation of their lines.
    db.exec(QStringLiteral("delete from jxc_tempspxf where a_name = ? and coalesce(a_mark, ?) = ?"),
            {operatorName, SessionMark(), SessionMark()});
    tx.commit();
    return rows.size();
}

int takeWholeDocument(Database &db, const OutstandingSource &s, const QString &sourceNo, const QString &number,
                      const QString &date, const QString &operatorName, int qtyDecimals)
{
    const DocumentKind &k = *s.target;
    Transaction tx(db);
    // Runs before the inserts, which would otherwise be deleted too. Lines of another operator or
    // another mark stay in the document.
    db.exec(QStringLiteral("delete from ") + k.lineTable + QStringLiteral(" where ") + k.lineNumber
                + QStringLiteral(" = ? and a_name = ? and coalesce(a_mark, ?) = ?"),
            {number, operatorName, SessionMark(), SessionMark()});
    // Selects by the source number without joining the header, so audit status and warehouse are
    // not tested here; the caller answers for the choice of document.
    const Rows lines =
        db.query(QStringLiteral("select l.id2, l.g_sn, ") + remaining(s) + QStringLiteral(" as dsl from ") + s.lineTable
                     + QStringLiteral(" l where l.") + s.number + QStringLiteral(" = ? and l.g_sn <> ? and ")
                     + outstandingCondition(s) + QStringLiteral(" order by l.id"),
                 {sourceNo, DiscountGoods, qtyDecimals, qtyDecimals});
    for (const Row &l : lines)
        insertLine(db, s, number, l.text("g_sn"), R(l.num("dsl"), qtyDecimals), sourceNo, l.integer("id2"), date,
                   operatorName);
    tx.commit();
    // 0 means nothing was outstanding; the operator's earlier lines have been deleted all the
    // same.
    return lines.size();
}

double totalQuantity(Database &db, const OutstandingSource &s, const QString &number)
{
    const DocumentKind &k = *s.target;
    // A sum over no rows is null in SQL, so coalesce makes an empty document 0.
    return db.number(QStringLiteral("select coalesce(sum(") + s.targetQuantity + QStringLiteral("), 0) from ")
                         + k.lineTable + QStringLiteral(" where ") + k.lineNumber
                         + QStringLiteral(" = ? and g_sn <> ?"),
                     {number, DiscountGoods});
}

} // namespace outstanding
