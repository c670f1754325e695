// The data functions every goods document shares.
#include "common/DocumentData.h"

#include "common/BillNo.h"
#include "common/OperationLog.h"
#include "common/SessionMark.h"
#include "common/TextUtil.h"
#include "database/LikePattern.h"
#include "database/Rounding.h"

namespace documents {

namespace {

// Amount columns hold 8 decimals: a value left unrounded by its rule is stored to 8.
double R8(double x) { return R(x, 8); }

// The built-in goods that carries the difference between due and paid.
const QString DiscountGoods = QStringLiteral("00000000");

// Lines and picked rows of this place: the operator's name and the place's mark. A row
// without a mark (written before marks, or by a road that sets none) counts for every place.
const QString OwnRows = QStringLiteral("a_name = ? and coalesce(a_mark, ?) = ?");

// Shared by the two line lists below. The left join keeps a line whose goods row is missing, with
// empty goods columns. `where` goes into the text as it stands, so values belong in its marks and
// are bound by the caller.
QString linesSql(const DocumentKind &k, const QString &where)
{
    // "dj": the price after the discount, where the lines carry one.
    const QString discounted = k.lineColumns.discount ? QStringLiteral(" * s.") + k.line("dzl") : QString();
    // A line at price 20 with a dzl of 0.9 shows dj 18; without a discount column it shows 20, and
    // a kind without prices shows 0.
    const QString price = k.lineColumns.price ? QStringLiteral("s.") + k.line("dj") + discounted : QStringLiteral("0");
    return QStringLiteral("select s.*, ") + price
           + QStringLiteral(" as dj, g.g_name, g.g_jm, g.dw_name, g.gg_name, g.color_name, g.g_sccs, g.g_kc, g.g_bz")
           + k.lineExtra + QStringLiteral(" from ") + k.lineTable
           + QStringLiteral(" s left join jxc_goods g on g.g_sn = s.g_sn where ") + where
           + QStringLiteral(" order by s.id");
}

} // namespace

// Numbers are looked for among the lines, which carry theirs from the moment they are entered,
// before a header has to exist. numberOverHeaders does the same over the header table.
QString numberForDate(Database &db, const DocumentKind &k, const QString &date)
{
    return GetNextBillNoForDate(db, k.lineTable, k.lineNumber, k.prefix, date);
}

QString numberOverHeaders(Database &db, const DocumentKind &k, const QString &date)
{
    return GetNextBillNoForDate(db, k.headerTable, k.number, k.prefix, date);
}

// A number that BillNoExists does not report among the lines comes back unchanged. Otherwise a new
// one is taken for `date` and the operator's own lines move to it, so the caller must go on with
// the returned number and not the one it passed.
QString ensureOwnNumber(Database &db, const DocumentKind &k, const QString &number, const QString &date,
                        const QString &operatorName)
{
    if (!BillNoExists(db, k.lineTable, k.lineNumber, number))
        return number;
    const QString renewed = numberForDate(db, k, date);
    moveOwnLines(db, k, number, renewed, operatorName);
    return renewed;
}

void moveOwnLines(Database &db, const DocumentKind &k, const QString &from, const QString &to,
                  const QString &operatorName)
{
    if (from == to)
        return;
    // Lines of another operator or place under the old number stay there. The session mark is
    // bound twice: once to stand in for a missing mark, once to be compared with.
    db.exec(QStringLiteral("update ") + k.lineTable + QStringLiteral(" set ") + k.lineNumber
                + QStringLiteral(" = ? where ") + k.lineNumber + QStringLiteral(" = ? and ") + OwnRows,
            {to, from, operatorName, SessionMark(), SessionMark()});
}

// The OwnRows condition for a statement that names its table: alias "s" gives "s.a_name = ? and
// coalesce(s.a_mark, ?) = ?". A row with a NULL mark takes the bound mark and so equals it. Bind
// ownRowValues at the place where this text stands.
QString ownRows(const QString &alias)
{
    const QString a = alias.isEmpty() ? QString() : alias + QLatin1Char('.');
    return a + QStringLiteral("a_name = ? and coalesce(") + a + QStringLiteral("a_mark, ?) = ?");
}

Params ownRowValues(const QString &operatorName) { return {operatorName, SessionMark(), SessionMark()}; }

bool hasOwnLines(Database &db, const DocumentKind &k, const QString &number, const QString &operatorName)
{
    return db
        .one(QStringLiteral("select id from ") + k.lineTable + QStringLiteral(" where ") + k.lineNumber
                 + QStringLiteral(" = ? and ") + OwnRows + QStringLiteral(" limit 1"),
             Params{number} + ownRowValues(operatorName))
        .has_value();
}

int ownLineCount(Database &db, const DocumentKind &k, const QString &number, const QString &operatorName)
{
    return int(db.number(QStringLiteral("select count(*) from ") + k.lineTable + QStringLiteral(" where ")
                             + k.lineNumber + QStringLiteral(" = ? and ") + OwnRows,
                         Params{number} + ownRowValues(operatorName)));
}

// When the goods stands on several own lines, the one entered last is returned; nullopt when it
// stands on none.
std::optional<Row> ownLineOfGoods(Database &db, const DocumentKind &k, const QString &number, const QString &goods,
                                  const QString &operatorName)
{
    return db.one(QStringLiteral("select * from ") + k.lineTable + QStringLiteral(" where ") + k.lineNumber
                      + QStringLiteral(" = ? and g_sn = ? and ") + OwnRows
                      + QStringLiteral(" order by id desc limit 1"),
                  Params{number, goods} + ownRowValues(operatorName));
}

// Changes the lines of the number whoever entered them, including those without a mark. From then
// on the functions that work on own lines compare SavedLinesMark, and no longer the place's mark,
// with the session's.
void markLinesSaved(Database &db, const DocumentKind &k, const QString &number)
{
    db.exec(QStringLiteral("update ") + k.lineTable + QStringLiteral(" set a_mark = ? where ") + k.lineNumber
                + QStringLiteral(" = ?"),
            {SavedLinesMark, number});
}

// The caller binds the number and then ownRowValues, four values in all.
QString entryLinesSql(const DocumentKind &k)
{
    return linesSql(k, QStringLiteral("s.") + k.lineNumber
                           + QStringLiteral(" = ? and s.a_name = ? and coalesce(s.a_mark, ?) = ?"));
}

// Takes one value, the number, and lists the lines of all operators and places.
QString pendingLinesSql(const DocumentKind &k)
{
    return linesSql(k, QStringLiteral("s.") + k.lineNumber + QStringLiteral(" = ?"));
}

// Leaves out the line that carries the difference between due and paid, where linesTotal counts
// it: goods lines of 100 and 50 with a difference line of -5 give 150 here and 145 there. A
// document without lines gives 0.
double amountDue(Database &db, const DocumentKind &k, const QString &number)
{
    return db.number(QStringLiteral("select coalesce(sum(") + k.line("zje") + QStringLiteral("), 0) from ")
                         + k.lineTable + QStringLiteral(" where ") + k.lineNumber
                         + QStringLiteral(" = ? and g_sn <> ?"),
                     {number, DiscountGoods});
}

double linesTotal(Database &db, const DocumentKind &k, const QString &number)
{
    return db.number(QStringLiteral("select coalesce(sum(") + k.line("zje") + QStringLiteral("), 0) from ")
                         + k.lineTable + QStringLiteral(" where ") + k.lineNumber + QStringLiteral(" = ?"),
                     {number});
}

// The eight amounts of a line whose columns carry `prefix` ("gl_", "ts_", …).
static DocumentLine readAmounts(const Row &r, const QString &prefix)
{
    // Column names are put together at run time, so one reader serves any table that keeps these
    // eight names behind its prefix. The fields rksl and sj are not read and keep their defaults.
    const auto num = [&](const char *column) { return r.num(prefix + QLatin1String(column)); };
    DocumentLine v;
    v.dj = num("dj");
    v.sl = num("sl");
    v.je = num("je");
    v.tax = num("tax");
    v.taxdj = num("taxdj");
    v.taxje = num("taxje");
    v.zje = num("zje");
    v.dzl = num("dzl");
    return v;
}

// The amount columns of the kind's lines with their values, in column order.
static QVector<QPair<QString, double>> lineAmounts(const DocumentKind &k, const DocumentLine &v)
{
    // Both the update and the insert of a line are built from this list, so a column added here
    // reaches both. A column the kind's table lacks must stay behind its flag, or the statement
    // would name an unknown column; the quantity needs no flag.
    const LineColumns &c = k.lineColumns;
    QVector<QPair<QString, double>> a;
    if (c.price)
        a += {k.line("dj"), v.dj};
    a += {k.line("sl"), v.sl};
    if (c.net)
        a += {k.line("je"), v.je};
    if (c.tax)
        a += {{k.line("tax"), v.tax}, {k.line("taxdj"), v.taxdj}, {k.line("taxje"), v.taxje}};
    if (c.price)
        a += {k.line("zje"), v.zje};
    if (k.receivesGoods)
        a += {k.line("rksl"), v.rksl};
    if (c.discount)
        a += {k.line("dzl"), v.dzl};
    if (c.salePrice)
        a += {k.line("sj"), v.sj};
    return a;
}

// The counterpart of lineAmounts for a row already read. Fields whose flag is off keep the
// defaults of DocumentLine, so a line can be read, changed and handed to writeLine.
DocumentLine readLine(const DocumentKind &k, const Row &r)
{
    const LineColumns &c = k.lineColumns;
    DocumentLine v;
    v.dj = r.num(k.line("dj"));
    v.sl = r.num(k.line("sl"));
    v.zje = r.num(k.line("zje"));
    if (c.net)
        v.je = r.num(k.line("je"));
    if (c.tax) {
        v.tax = r.num(k.line("tax"));
        v.taxdj = r.num(k.line("taxdj"));
        v.taxje = r.num(k.line("taxje"));
    }
    if (c.discount)
        v.dzl = r.num(k.line("dzl"));
    if (c.salePrice)
        v.sj = r.num(k.line("sj"));
    if (k.receivesGoods)
        v.rksl = r.num(k.line("rksl"));
    return v;
}

// Writes all amount columns of the kind, not just changed ones: a field the caller left at its
// default overwrites the stored value. Start from readLine when changing a single amount. The
// remark, the owner and qxsl are not touched.
void writeLine(Database &db, const DocumentKind &k, qint64 lineId, const DocumentLine &v)
{
    QStringList sets;
    Params params;
    for (const auto &[column, value] : lineAmounts(k, v)) {
        sets << column + QStringLiteral(" = ?");
        params << R8(value);
    }
    // The id is bound last, because its mark follows those of the set list.
    params << lineId;
    db.exec(QStringLiteral("update ") + k.lineTable + QStringLiteral(" set ") + sets.join(QStringLiteral(", "))
                + QStringLiteral(" where id = ?"),
            params);
}

// Adds to the amounts what a new line needs besides them. The remark is stored as passed;
// saveEditedLine trims and cleans it beforehand.
qint64 insertLine(Database &db, const DocumentKind &k, const QString &number, const QString &goods,
                  const DocumentLine &v, const QString &operatorName, const QString &remark)
{
    ColumnValues values;
    for (const auto &[column, value] : lineAmounts(k, v))
        values += {column, R8(value)};
    // Set once at the start; writeLine leaves this column alone, so a later edit of the amounts
    // does not reset it.
    if (k.receivesGoods)
        values += {k.line("qxsl"), 0};
    if (k.lineColumns.remark)
        values += {k.line("bz"), remark};
    return insertOwnLine(db, k, number, goods, operatorName, values);
}

// Writes the operator's name and the place's mark, by which OwnRows finds the line again.
// `columns` must not repeat the four columns set here, since an insert may name a column once.
qint64 insertOwnLine(Database &db, const DocumentKind &k, const QString &number, const QString &goods,
                     const QString &operatorName, const ColumnValues &columns)
{
    ColumnValues values = {{k.lineNumber, number},
                           {QStringLiteral("g_sn"), goods},
                           {QStringLiteral("a_name"), operatorName},
                           {QStringLiteral("a_mark"), SessionMark()}};
    values += columns;
    return db.insert(k.lineTable, values);
}

// Goes by the id alone: the caller has to have chosen a line of the right document.
void deleteLine(Database &db, const DocumentKind &k, qint64 lineId)
{
    db.exec(QStringLiteral("delete from ") + k.lineTable + QStringLiteral(" where id = ?"), {lineId});
}

// Lines under the same number that carry another operator's name or another mark remain.
void discardOwnLines(Database &db, const DocumentKind &k, const QString &number, const QString &operatorName)
{
    db.exec(QStringLiteral("delete from ") + k.lineTable + QStringLiteral(" where ") + k.lineNumber
                + QStringLiteral(" = ? and ") + OwnRows,
            {number, operatorName, SessionMark(), SessionMark()});
}

// One entry for the editor, whatever it edits: a picked row, a line being entered or a line of a
// pending document. Returns the id of the row that now holds the values, which is new for the two
// New destinations, where `id` is not used, and the given one otherwise.
qint64 saveEditedLine(Database &db, const DocumentKind &k, LineDestination where, qint64 id, const QString &number,
                      const QString &goods, const DocumentLine &v, const QString &remark, const QString &operatorName)
{
    // Cleaned once here for all destinations, because the insert and write functions store the
    // text as they get it.
    const QString note = SafeSQLText(remark.trimmed());
    switch (where) {
    case LineDestination::NewScratch:
        return insertScratchRow(db, goods, v, operatorName, note);
    case LineDestination::Scratch:
        // The note is passed by address, so an emptied remark clears the stored one; a null
        // pointer would keep it.
        writeScratchRow(db, id, v, &note);
        return id;
    case LineDestination::NewLine:
        return insertLine(db, k, number, goods, v, operatorName, note);
    case LineDestination::Line:
    case LineDestination::PendingLine:
        writeLine(db, k, id, v);
        // writeLine covers amounts only, so the remark needs a statement of its own, and only for
        // kinds that have the column.
        if (k.lineColumns.remark)
            db.exec(QStringLiteral("update ") + k.lineTable + QStringLiteral(" set ") + k.line("bz")
                        + QStringLiteral(" = ? where id = ?"),
                    {note, id});
        // Editing a pending document's line records the editing operator.
        if (where == LineDestination::PendingLine)
            db.exec(QStringLiteral("update ") + k.lineTable + QStringLiteral(" set a_name = ? where id = ?"),
                    {operatorName, id});
        return id;
    }
    return id;
}

// Builds the text and, in step with it, the values to bind. Each condition adds its marks and its
// values together and in the same order; a condition inserted between others must put its values
// at the same place. The joins are inner ones, so a header whose partner, warehouse or user code
// has no row is not listed.
QString pendingListSql(const DocumentKind &k, const PendingFilter &f, Params &params)
{
    const PartnerTable &p = k.partnerTable();
    QString sql = QStringLiteral("select d.*, ");
    if (!p.table.isEmpty())
        sql += QStringLiteral("p.") + p.name + QStringLiteral(", ");
    // With a pair, c is the warehouse of the first column and c2 that of the second. Both names
    // are also given as ck_outname and ck_inname, since the two tables share the column name
    // ck_name.
    const bool pair = !k.secondWarehouseColumn.isEmpty();
    sql += QStringLiteral("c.ck_name, u.u_name");
    if (pair)
        sql += QStringLiteral(", c.ck_name as ck_outname, c2.ck_name as ck_inname");
    sql += k.pendingExtra;
    // With yfje 100, sfje 60 and yhje 5, wfje is 35.
    if (k.discountAmount)
        sql += QStringLiteral(", d.") + k.head("yfje") + QStringLiteral(" - d.") + k.head("sfje")
               + QStringLiteral(" - d.") + k.head("yhje") + QStringLiteral(" as wfje");
    sql += QStringLiteral(" from ") + k.headerTable + QStringLiteral(" d ");
    if (!p.table.isEmpty())
        sql += QStringLiteral("join ") + p.table + QStringLiteral(" p on p.") + p.code + QStringLiteral(" = d.")
               + k.partnerColumn + QStringLiteral(" ");
    sql += QStringLiteral("join jxc_ckxx c on c.ck_sn = d.") + k.warehouseColumn;
    if (pair)
        sql += QStringLiteral(" join jxc_ckxx c2 on c2.ck_sn = d.") + k.secondWarehouseColumn;
    sql += QStringLiteral(" join jxc_user u on u.u_sn = d.u_sn where d.") + k.status() + QStringLiteral(" = 0")
           + k.pendingCondition;
    // Values left from an earlier call would shift the later ones to wrong marks.
    params.clear();
    if (f.bound) {
        // With two warehouses, a document of either one of the operator's.
        sql += pair ? QStringLiteral(" and (c.ck_asn like ? escape '\\' or c2.ck_asn like ? escape '\\')")
                    : QStringLiteral(" and c.ck_asn like ? escape '\\'");
        // The comma closes the code in the searched list: operator "01" looks for "01," and so
        // does not match an entry "012,".
        params << LikeContains(f.operatorSn + QLatin1Char(','));
        if (pair)
            params << LikeContains(f.operatorSn + QLatin1Char(','));
    }
    QString partner = f.partner.trimmed();
    // The entries "全部" (all) and "当前" (current) followed by the caption are choices of the list,
    // not names to search for, and count as no filter.
    if (partner == QStringLiteral("全部") + p.caption || partner == QStringLiteral("当前") + p.caption)
        partner.clear();
    // A kind without a partner table has no p in the statement, so a partner text is ignored
    // there.
    if (!partner.isEmpty() && !p.table.isEmpty()) {
        sql += QStringLiteral(" and (p.") + p.name + QStringLiteral(" like ? escape '\\' or p.") + p.shortCode
               + QStringLiteral(" like ? escape '\\' or p.") + p.code + QStringLiteral(" like ? escape '\\')");
        params << LikeContains(partner) << LikeContains(partner) << LikeContains(partner);
    }
    const QString key = f.key.trimmed();
    if (!key.isEmpty()) {
        // The bracket opened here is closed after the pair's conditions. Without it, an "or" would
        // let through documents that are not pending or belong to a warehouse the operator may not
        // see.
        sql += QStringLiteral(" and (d.") + k.number
               + QStringLiteral(" like ? escape '\\' or c.ck_name like ? escape '\\'"
                                " or c.ck_sn like ? escape '\\' or d.")
               + k.head("note") + QStringLiteral(" like ? escape '\\'");
        // Four marks above: number, warehouse name, warehouse code and note. A pair adds four more
        // below.
        params << LikeContains(key) << LikeContains(key) << LikeContains(key) << LikeContains(key);
        // Either warehouse of a pair, by its name, code or pinyin code.
        if (pair) {
            sql += QStringLiteral(" or c.ck_jm like ? escape '\\' or c2.ck_name like ? escape '\\'"
                                  " or c2.ck_sn like ? escape '\\' or c2.ck_jm like ? escape '\\'");
            params << LikeContains(key) << LikeContains(key) << LikeContains(key) << LikeContains(key);
        }
        sql += QLatin1Char(')');
    }
    // arg replaces all three %1 at once, so date, number and id run in the same direction. The id
    // settles the order of headers equal in the other two.
    const QString order =
        QStringLiteral("d.") + k.dateColumn + QStringLiteral("%1, d.") + k.number + QStringLiteral("%1, d.id%1");
    sql += QStringLiteral(" order by ") + order.arg(f.descending ? QStringLiteral(" desc") : QString());
    return sql;
}

void deletePending(Database &db, const DocumentKind &k, const QString &number)
{
    Transaction tx(db);
    // Shared by the contract's query and the header's delete, so both use the same conditions and
    // the same single value.
    const QString pendingHeader = QStringLiteral(" from ") + k.headerTable + QStringLiteral(" where ") + k.number
                                  + QStringLiteral(" = ? and ") + k.status() + QStringLiteral(" = 0");
    // Read before the header goes, as the contract code stands in it. A kind without contracts, or
    // a header without a code, leaves it empty and no contract is deleted.
    const QString contract =
        k.contracts
            ? db.text(QStringLiteral("select ht_sn") + pendingHeader + QStringLiteral(" order by id limit 1"), {number})
            : QString();
    db.exec(QStringLiteral("delete") + pendingHeader, {number});
    db.exec(QStringLiteral("delete from ") + k.lineTable + QStringLiteral(" where ") + k.lineNumber
                + QStringLiteral(" = ?"),
            {number});
    WriteLog(db, QStringLiteral("删除") + k.documentName + QStringLiteral("：") + number);
    // Inside the transaction, so an error here brings back the header and lines as well.
    if (!contract.isEmpty())
        DeleteContract(db, contract);
    tx.commit();
}

// Returns true when the document went with its last line, which tells the caller that there is
// nothing left to show.
bool deletePendingLine(Database &db, const DocumentKind &k, const QString &number, qint64 lineId,
                       const std::function<void()> &retotal)
{
    Transaction tx(db);
    deleteLine(db, k, lineId);
    bool documentGone = false;
    // Asked after the delete, so an empty answer means that the removed line was the last one.
    if (db.text(QStringLiteral("select id from ") + k.lineTable + QStringLiteral(" where ") + k.lineNumber
                    + QStringLiteral(" = ? limit 1"),
                {number})
            .isEmpty()) {
        db.exec(QStringLiteral("delete from ") + k.headerTable + QStringLiteral(" where ") + k.number
                    + QStringLiteral(" = ? and ") + k.status() + QStringLiteral(" = 0"),
                {number});
        WriteLog(db, QStringLiteral("因删除单据的所有商品而删除") + k.documentName + QStringLiteral("：") + number);
        documentGone = true;
    } else if (retotal) {
        retotal();
    }
    tx.commit();
    return documentGone;
}

// Clears the picked rows of this operator at this place; those of other places stay.
void clearScratch(Database &db, const QString &operatorName)
{
    db.exec(QStringLiteral("delete from jxc_tempspxf where ") + OwnRows, {operatorName, SessionMark(), SessionMark()});
}

// Looks first among the operator's own picked rows, then among the document's lines. The second
// search goes by number and goods alone, so a line entered by another operator counts as well.
bool alreadyPicked(Database &db, const DocumentKind &k, const QString &goods, const QString &number,
                   const QString &operatorName)
{
    if (!db.text(QStringLiteral("select id from jxc_tempspxf where ") + OwnRows
                     + QStringLiteral(" and g_sn = ? limit 1"),
                 {operatorName, SessionMark(), SessionMark(), goods})
             .isEmpty())
        return true;
    return !db.text(QStringLiteral("select id from ") + k.lineTable + QStringLiteral(" where ") + k.lineNumber
                        + QStringLiteral(" = ? and g_sn = ? limit 1"),
                    {number, goods})
                .isEmpty();
}

// Bind ownRowValues. Newest rows come first, and rows whose ts_dzl is 0, negative or NULL are not
// listed. g_sj is worked out in the query: ts_dj 50 with ts_dzl 0.8 gives 40.
QString scratchRowsSql()
{
    return QStringLiteral("select t.*, t.ts_dj * t.ts_dzl as g_sj, g.g_name, g.dw_name, g.gg_name, g.color_name "
                          "from jxc_tempspxf t left join jxc_goods g on g.g_sn = t.g_sn "
                          "where t.a_name = ? and coalesce(t.a_mark, ?) = ? and t.ts_dzl > 0 "
                          "order by t.id desc");
}

DocumentLine readScratchRow(const Row &r) { return readAmounts(r, QStringLiteral("ts_")); }

// Stores the eight amounts that readScratchRow reads back, each to 8 decimals; rksl and sj of the
// line have no place in a picked row and are dropped.
qint64 insertScratchRow(Database &db, const QString &goods, const DocumentLine &v, const QString &operatorName,
                        const QString &note)
{
    return insertOwnScratchRow(db, goods, operatorName,
                               {{QStringLiteral("ts_dj"), R8(v.dj)},
                                {QStringLiteral("ts_sl"), R8(v.sl)},
                                {QStringLiteral("ts_zje"), R8(v.zje)},
                                {QStringLiteral("ts_je"), R8(v.je)},
                                {QStringLiteral("ts_tax"), R8(v.tax)},
                                {QStringLiteral("ts_taxdj"), R8(v.taxdj)},
                                {QStringLiteral("ts_taxje"), R8(v.taxje)},
                                {QStringLiteral("ts_dzl"), R8(v.dzl)},
                                {QStringLiteral("ts_note"), note}});
}

// The picked row's counterpart of insertOwnLine: name and mark are set here and must not come
// again in `columns`.
qint64 insertOwnScratchRow(Database &db, const QString &goods, const QString &operatorName, const ColumnValues &columns)
{
    ColumnValues values = {{QStringLiteral("g_sn"), goods},
                           {QStringLiteral("a_name"), operatorName},
                           {QStringLiteral("a_mark"), SessionMark()}};
    values += columns;
    return db.insert(QStringLiteral("jxc_tempspxf"), values);
}

// Replaces all eight amounts. A null `note` keeps the stored text, while a pointer to an empty
// text clears it.
void writeScratchRow(Database &db, qint64 rowId, const DocumentLine &v, const QString *note)
{
    db.exec(
        QStringLiteral("update jxc_tempspxf set ts_dj = ?, ts_sl = ?, ts_zje = ?, ts_je = ?, ts_tax = ?, ts_taxdj = ?, "
                       "ts_taxje = ?, ts_dzl = ? where id = ?"),
        {R8(v.dj), R8(v.sl), R8(v.zje), R8(v.je), R8(v.tax), R8(v.taxdj), R8(v.taxje), R8(v.dzl), rowId});
    if (note)
        db.exec(QStringLiteral("update jxc_tempspxf set ts_note = ? where id = ?"), {*note, rowId});
}

void deleteScratchRow(Database &db, qint64 rowId)
{
    db.exec(QStringLiteral("delete from jxc_tempspxf where id = ?"), {rowId});
}

// Turns the picked rows into lines of the document and returns how many there were. `lineOf` gets
// each row's amounts and gives those to store, so the kind's own rules can be applied on the way.
// Goods already on the document are not looked for here; alreadyPicked is the test for that.
int copyScratchRows(Database &db, const DocumentKind &k, const QString &number, const QString &operatorName,
                    const std::function<DocumentLine(const DocumentLine &)> &lineOf)
{
    Transaction tx(db);
    // Ordered by id, so the lines are inserted in the order in which the goods were picked.
    const auto rows =
        db.query(QStringLiteral("select * from jxc_tempspxf where ") + OwnRows + QStringLiteral(" order by id"),
                 {operatorName, SessionMark(), SessionMark()});
    for (const auto &r : rows)
        insertLine(db, k, number, r.text(QStringLiteral("g_sn")), lineOf(readScratchRow(r)), operatorName,
                   r.text(QStringLiteral("ts_note")));
    // Part of the same transaction: a failed copy keeps the picked rows, and a completed one does
    // not leave them to be copied twice.
    clearScratch(db, operatorName);
    tx.commit();
    return rows.size();
}

// Copies in one insert from a select, for kinds whose columns carry over without calculation. The
// picked rows are not cleared here, unlike in copyScratchRows, and the lines get the mark the
// caller passes instead of the session's.
int copyOwnScratchRows(Database &db, const DocumentKind &k, const QString &number, const QString &operatorName,
                       const QVector<CopiedColumn> &columns, const QString &condition, const QString &mark)
{
    QString into = QStringLiteral("insert into ") + k.lineTable + QStringLiteral(" (") + k.lineNumber
                   + QStringLiteral(", g_sn, a_name, a_mark");
    QString from = QStringLiteral(") select ?, g_sn, a_name, ?");
    // Both lists grow in step, so the column at a given place of the insert receives the
    // expression at the same place of the select.
    for (const CopiedColumn &c : columns) {
        into += QStringLiteral(", ") + QLatin1String(c.line);
        from += QStringLiteral(", ") + QLatin1String(c.scratch);
    }
    QString where = QStringLiteral(" from jxc_tempspxf where ") + OwnRows;
    // Nothing is bound for `condition`, so it must hold no marks, and one with an "or" needs its
    // own brackets to stay within the own rows.
    if (!condition.isEmpty())
        where += QStringLiteral(" and ") + condition;
    // Number and mark come first because their marks stand in the select list, ahead of those of
    // the where part.
    return db.exec(into + from + where + QStringLiteral(" order by id"),
                   Params{number, mark} + ownRowValues(operatorName));
}

} // namespace documents
