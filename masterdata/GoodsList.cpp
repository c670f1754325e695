// The goods list's data functions.
#include "masterdata/GoodsList.h"

#include "common/BillNo.h"
#include "common/Ledger.h"
#include "common/OperationLog.h"
#include "common/Pinyin.h"
#include "common/TextUtil.h"
#include "database/GoodsSearchIndex.h"
#include "database/LikePattern.h"
#include "database/Rounding.h"
#include "masterdata/Pictures.h"

#include <QDate>
#include <QSet>

namespace goods {

namespace {
// deleteRefusal and deleteGoodsBatch compare with this constant, while listStatement and
// toggleDisabled spell the same code inside their SQL text, so a change here has to be repeated
// there.
const QString Builtin = QStringLiteral("00000000");

// Columns of the list: the grid's, the hidden ones and those the goods report prints.
const QString ListColumns = QStringLiteral(
    "a.id, a.g_sn, a.g_name, a.g_jm, a.g_jy, a.dw_name, a.dw_name2, a.gg_name, a.color_name, a.g_zdkc, a.g_kc, "
    "a.g_zhxs, a.g_jj, a.g_sj, a.g_sj1, a.g_sj2, a.g_sj3, a.g_sj4, a.g_sj5, a.g_lsj, a.g_gdcbj, a.g_tclb, a.g_tc, "
    "a.g_sptm, a.g_sccs, a.g_bz, a.g_tjsp, a.g_scjj, a.g_cbj, a.g_cgpl, a.g_xspl, a.g_pjjj, a.gc_cid, a.gc_sn, "
    "a.ghs_sn, b.gc_name");

// Sortable columns and the expression each sorts by: names from this list only.
QString sortExpression(const QString &field)
{
    // "fzkc" is a computed alias, so it sorts by its expression, before rounding; nullif turns a
    // g_zhxs of 0 into null, which gives a null quotient instead of a division by zero.
    if (field.compare(QLatin1String("fzkc"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("a.g_kc / nullif(a.g_zhxs, 0)");
    if (field.compare(QLatin1String("gc_name"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("b.gc_name");
    // Built once from ListColumns, so a goods column added to the select list becomes sortable
    // without a change here.
    static const QStringList goodsColumns = [] {
        QStringList out;
        for (QString c : ListColumns.split(QLatin1Char(','))) {
            c = c.trimmed();
            // Only the "a." columns qualify, stored without the prefix; b.gc_name is handled
            // above.
            if (c.startsWith(QLatin1String("a.")))
                out << c.mid(2);
        }
        return out;
    }();
    // The returned text comes from the list and not from the caller, so the field name itself
    // never gets into the SQL.
    for (const QString &c : goodsColumns)
        if (c.compare(field, Qt::CaseInsensitive) == 0)
            return QStringLiteral("a.") + c;
    // Empty means the field is unknown or blank; listStatement then falls back to a.g_sn.
    return {};
}

QString currentMonth() { return QDate::currentDate().toString(QStringLiteral("yyyy-MM")); }

// Rows keyed by the goods code that follow the goods: moved with a new code, deleted with it.
const QStringList &codeKeyedTables()
{
    // deleteOne and modifyGoods both walk this list, so a table added here is covered by deletion
    // and by a change of code alike. The ledger jxc_goodslist and the stock rows jxc_kcsp are not
    // in it; deleteOne names them itself.
    static const QStringList t{QStringLiteral("jxc_dxdz"), QStringLiteral("jxc_sptjb"), QStringLiteral("jxc_ghsbj"),
                               QStringLiteral("jxc_goodsdw"), QStringLiteral("jxc_goodstm")};
    return t;
}

// Opens no transaction of its own: the caller holds one and afterwards passes the collected
// warehouses to refreshSnapshots. The set is added to, not replaced, so several goods can share
// it.
void deleteOne(Database &db, const QString &sn, QSet<QString> &warehouses)
{
    // The warehouses have to be read before the jxc_kcsp rows go, since afterwards nothing tells
    // which ones held the goods.
    for (const Row &r : db.query(QStringLiteral("select distinct ck_sn from jxc_kcsp where g_sn = ?"), {sn}))
        warehouses.insert(r.text(0));
    db.exec(QStringLiteral("delete from jxc_goods where g_sn = ?"), {sn});
    db.exec(QStringLiteral("delete from jxc_goodslist where g_sn = ?"), {sn});
    db.exec(QStringLiteral("delete from jxc_kcsp where g_sn = ?"), {sn});
    // A database may lack some of these tables, and a delete on a missing one would fail the whole
    // transaction. The table name is joined into the text because a placeholder can only stand for
    // a value.
    for (const QString &table : codeKeyedTables())
        if (db.tableExists(table))
            db.exec(QStringLiteral("delete from ") + SqlName(table) + QStringLiteral(" where g_sn = ?"), {sn});
}

void refreshSnapshots(Database &db, const QSet<QString> &warehouses)
{
    // The month is taken once, so all warehouses of a run get the same one even if the date
    // changes meanwhile.
    const QString month = currentMonth();
    for (const QString &ck : warehouses)
        UpdateStockSnapshot(db, ck, month);
}

// Ids 3, 7 and 12 give "3,7,12". An empty list would give "in ()", so the callers return early
// when they have no ids.
QString idList(const QList<qint64> &ids)
{
    // Numbers only: ids are integers read from the table.
    QStringList parts;
    for (qint64 id : ids)
        parts << QString::number(id);
    return parts.join(QLatin1Char(','));
}
} // namespace

// Builds the statement in parts. Each condition adds its text and its bound values in the same
// step, because the values are matched to the question marks by position; the one in the select
// list is kept apart in columnParams.
KeyedStatement listStatement(Database &db, const ListQuery &q, int qtyDecimals)
{
    KeyedStatement st;
    // The tiny addend lifts a quotient that floating point left just below a half, so that it
    // still rounds up.
    st.columns = ListColumns + QStringLiteral(", round(a.g_kc / nullif(a.g_zhxs, 0) + 0.000000001, ?) as fzkc");
    st.columnParams = {qtyDecimals};
    st.from = QStringLiteral("jxc_goods a left join jxc_goodsclass b on a.gc_sn = b.gc_sn");
    st.id = QStringLiteral("a.id");
    QStringList where;
    // This also hides the built-in goods, whatever its g_jy says; with showDisabled set there is
    // no such condition and it is listed.
    if (!q.showDisabled)
        where << QStringLiteral("a.g_jy = 0 and a.g_sn <> '00000000'");
    if (q.byClass) {
        where << QStringLiteral("a.gc_sn like ? escape '\\'");
        st.params << LikeStartsWith(q.classSn);
    }
    // Joined to the class condition above with "and", so both must hold: branch "01" together with
    // "0102" leaves the goods under "0102".
    if (!q.shownClassSn.isEmpty()) {
        where << QStringLiteral("a.gc_sn like ? escape '\\'");
        st.params << LikeStartsWith(q.shownClassSn);
    }
    if (const QString key = q.key.trimmed(); !key.isEmpty()) {
        // The text indexes offer a few goods that hold the text's trigrams; the test below
        // decides, so the rows are those of the test alone.
        const GoodsSearchIndex::Narrowing narrowed = GoodsSearchIndex::detailNarrowing(db, key, QStringLiteral("a"));
        // An empty narrowing adds nothing and the LIKE test below does all the work. Its values
        // are bound here because its text stands before that test.
        if (!narrowed.sql.isEmpty()) {
            where << narrowed.sql;
            st.params << narrowed.params;
        }
        // Key and columns are both put in upper case, so the search ignores case.
        const QString pattern = LikeContains(key.toUpper());
        QStringList parts;
        // One alternative for each searched column, each with its own placeholder, so the same
        // pattern is bound six times.
        for (const QString &f : {QStringLiteral("g_sn"), QStringLiteral("g_name"), QStringLiteral("g_jm"),
                                 QStringLiteral("g_sptm"), QStringLiteral("gg_name"), QStringLiteral("color_name")}) {
            parts << QStringLiteral("upper(a.") + f + QStringLiteral(") like ? escape '\\'");
            st.params << pattern;
        }
        where << QStringLiteral("(") + parts.join(QStringLiteral(" or ")) + QLatin1Char(')');
    }
    st.where = where.join(QStringLiteral(" and "));
    const QString sortBy = sortExpression(q.sortField);
    // An unknown sort field gives ascending order by code, and the requested direction is then
    // ignored.
    st.key = sortBy.isEmpty() ? QStringLiteral("a.g_sn") : sortBy;
    st.descending = !sortBy.isEmpty() && q.descending;
    return st;
}

// The expression uses the alias a, so it fits a statement that names jxc_goods that way. Enabled
// goods with 5 and disabled goods with 3 in stock give 5; coalesce turns the null sum of an empty
// list into 0.
QPair<QString, Params> listedStock(const QString &branchSn)
{
    if (branchSn.isEmpty())
        return {QStringLiteral("coalesce(sum(case when a.g_jy = 0 then a.g_kc else 0 end), 0) as kc"), {}};
    return {QStringLiteral("coalesce(sum(case when a.g_jy = 0 and a.gc_sn like ? escape '\\' then a.g_kc else 0 "
                           "end), 0) as kc"),
            {LikeStartsWith(branchSn)}};
}

// A plain prefix test: "0102" lies in "01", a category lies in its own branch, and an empty
// classSn accepts every row.
bool inBranch(const QString &goodsClassSn, const QString &classSn) { return goodsClassSn.startsWith(classSn); }

// ---------------------------------------------------------------- deleting

std::optional<QString> firstBusiness(Database &db, const QString &sn)
{
    // The tables are tried in this order and the first hit ends the search, so a purchase number
    // is reported before a sales number. Within a table the row with the lowest id is taken.
    // Ledger rows flagged 'qc' are opening stock and do not block deletion.
    for (const char *sql : {"select j_sn from jxc_jhsp where g_sn = ? order by id limit 1",
                            "select gl_djh from jxc_lsxssp where g_sn = ? order by id limit 1",
                            "select gl_djh from jxc_goodslist where g_sn = ? and gl_flag <> 'qc' order by id limit 1"})
        if (const auto row = db.one(QString::fromLatin1(sql), {sn}))
            return row->text(0);
    return std::nullopt;
}

QString deleteRefusal(Database &db, const QString &sn)
{
    // Tested first, so the built-in goods is refused even if it has no business at all.
    if (sn == Builtin)
        return QStringLiteral("该商品为系统内置商品，不能删除！");
    if (const auto no = firstBusiness(db, sn))
        return QStringLiteral("该商品已发生过业务，单据号：") + *no + QStringLiteral(" 不能删除！");
    return {};
}

// Makes no check itself; goods with business would be deleted as well, so deleteRefusal has to be
// asked first.
void deleteGoods(Database &db, const QString &sn)
{
    QSet<QString> warehouses;
    {
        // The inner block ends the transaction before the picture is touched. A file cannot be
        // rolled back, so it goes only after the commit; if a statement fails, goods and picture
        // both stay.
        Transaction tx(db);
        deleteOne(db, sn, warehouses);
        refreshSnapshots(db, warehouses);
        tx.commit();
    }
    pictures::removePicture(sn + QStringLiteral(".jpg"));
}

// Repeats the checks of deleteRefusal for each goods, so the caller need not ask first. A refused
// goods is skipped and does not stop the rest: of three goods with one already in business, two
// are deleted and one line is returned.
BatchDeleteResult deleteGoodsBatch(Database &db, const QVector<QPair<QString, QString>> &codesAndNames)
{
    BatchDeleteResult result;
    // Shared by all goods of the batch, so a warehouse that held several of them is refreshed
    // once, after the last deletion.
    QSet<QString> warehouses;
    QStringList gone;
    {
        Transaction tx(db);
        for (const auto &[sn, name] : codesAndNames) {
            const QString head = QStringLiteral("商品编号：") + sn + QStringLiteral(" 商品名称：") + name;
            if (sn == Builtin) {
                result.lines << head + QStringLiteral("  为系统内置商品，不能删除！");
                continue;
            }
            if (const auto no = firstBusiness(db, sn)) {
                result.lines << head + QStringLiteral("  已发生过业务，单据号：") + *no + QStringLiteral(" 不能删除！");
                continue;
            }
            deleteOne(db, sn, warehouses);
            gone << sn;
            ++result.deleted;
        }
        refreshSnapshots(db, warehouses);
        tx.commit();
    }
    // As in deleteGoods, pictures are removed only after the commit, and only for the codes really
    // deleted.
    for (const QString &sn : gone)
        pictures::removePicture(sn + QStringLiteral(".jpg"));
    return result;
}

// ---------------------------------------------------------------- enabling, batch changes

void toggleDisabled(Database &db, const QList<qint64> &ids)
{
    if (ids.isEmpty())
        return;
    Transaction tx(db);
    // Any non-zero g_jy becomes 0 and 0 becomes 1. The built-in code fails the first test whatever
    // its state, so it always ends at 1.
    db.exec(QStringLiteral("update jxc_goods set g_jy = case when g_jy <> 0 and g_sn <> '00000000' then 0 else 1 end "
                           "where id in (")
            + idList(ids) + QLatin1Char(')'));
    tx.commit();
}

// An empty selection returns 0 without opening a transaction.
int setFixedCost(Database &db, const QList<qint64> &ids, bool on)
{
    if (ids.isEmpty())
        return 0;
    Transaction tx(db);
    const int n =
        db.exec(QStringLiteral("update jxc_goods set g_gdcbj = ? where id in (") + idList(ids) + QLatin1Char(')'),
                {on ? 1 : 0});
    tx.commit();
    return n;
}

void repairCategories(Database &db)
{
    // The minimum is by text, so "01" comes before "02". Null and empty codes are left out so that
    // goods are not moved to a category without a code.
    const QString smallest =
        db.text(QStringLiteral("select min(gc_sn) from jxc_goodsclass where gc_sn is not null and gc_sn <> ''"));
    // Without a single coded category there is nowhere to put the goods, so they stay as they are.
    if (smallest.isEmpty())
        return;
    Transaction tx(db);
    // coalesce on the subquery matters: one null in a "not in" list keeps the condition from ever
    // being true, and no goods would be repaired. On the goods' side it lets a null code be
    // compared as an empty one.
    db.exec(QStringLiteral("update jxc_goods set gc_sn = ? where coalesce(gc_sn, '') not in "
                           "(select coalesce(gc_sn, '') from jxc_goodsclass)"),
            {smallest});
    tx.commit();
}

void setCategory(Database &db, const QList<qint64> &ids, const QString &classSn)
{
    // gc_cid is looked up from the category so that it matches gc_sn in the goods row. An unknown
    // code changes nothing and reports nothing.
    const auto cls = db.one(QStringLiteral("select gc_cid from jxc_goodsclass where gc_sn = ?"), {classSn});
    if (!cls || ids.isEmpty())
        return;
    Transaction tx(db);
    db.exec(QStringLiteral("update jxc_goods set gc_sn = ?, gc_cid = ? where id in (") + idList(ids) + QLatin1Char(')'),
            {classSn, cls->value(0)});
    tx.commit();
}

void setMinStock(Database &db, const QList<qint64> &ids, double value)
{
    if (ids.isEmpty())
        return;
    Transaction tx(db);
    // The value is rounded first and then cast, so 2.6 is stored as 3; the cast alone would cut it
    // to 2.
    db.exec(QStringLiteral("update jxc_goods set g_zdkc = ? where id in (") + idList(ids) + QLatin1Char(')'),
            {qint64(R(value, 0))});
    tx.commit();
}

void setRetailFromSale(Database &db, const QString &classSn, bool allGoods, double factor)
{
    Transaction tx(db);
    // allGoods alone decides the scope. Otherwise the category code has to match exactly, so goods
    // in its subcategories keep their retail price.
    const Rows rows = allGoods ? db.query(QStringLiteral("select id, g_sj from jxc_goods"))
                               : db.query(QStringLiteral("select id, g_sj from jxc_goods where gc_sn = ?"), {classSn});
    // Calculated here row by row so that the rounding is that of R: g_sj 10 with factor 1.2 gives
    // 12.
    for (const Row &r : rows)
        db.exec(QStringLiteral("update jxc_goods set g_lsj = ? where id = ?"),
                {R(r.num(QStringLiteral("g_sj")) * factor, ColumnScale), r.value(0)});
    tx.commit();
}

// A single statement, so it needs no explicit transaction. modifyGoods generates g_jm anew from
// the name, so a code typed here lasts until the goods is next modified.
void setShortCode(Database &db, qint64 id, const QString &text)
{
    db.exec(QStringLiteral("update jxc_goods set g_jm = ? where id = ?"), {SafeNameText(text.trimmed().toUpper()), id});
}

// ---------------------------------------------------------------- modifying

bool codeLocked(Database &db, const QString &sn)
{
    // One row from either table is enough to lock the code. modifyRefusal and modifyGoods do not
    // ask this, so the caller has to before it lets the code be edited.
    return bool(db.one(
        QStringLiteral("select g_sn from jxc_jhsp where g_sn = ? union select g_sn from jxc_kcsp where g_sn = ?"),
        {sn, sn}));
}

// The checks run in a fixed order and the first that fails gives the message. Nothing is written.
QString modifyRefusal(Database &db, qint64 id, const NewGoods &g)
{
    if (QString r = requiredFieldsRefusal(g); !r.isEmpty())
        return r;
    const QString sn = g.sn.trimmed();
    // Excluding the goods' own id lets it keep its code; only another row with that code counts.
    if (db.one(QStringLiteral("select id from jxc_goods where g_sn = ? and id <> ? limit 1"), {sn, id}))
        return QStringLiteral("商品编号已存在！");
    if (QString r = pictureCodeRefusal(sn); !r.isEmpty())
        return r;
    // A negative commission matters only with a kind set, since modifyGoods stores 0 for kind 0
    // whatever was entered.
    if (g.commissionKind != 0 && g.commission < 0)
        return QStringLiteral("提成数据不能为负数！");
    return {};
}

bool barcodeTakenByOther(Database &db, qint64 id, const QString &barcode)
{
    // An empty barcode is never taken, so many goods may be without one.
    const QString b = barcode.trimmed();
    return !b.isEmpty()
           && db.one(QStringLiteral("select id from jxc_goods where g_sptm = ? and id <> ? limit 1"), {b, id});
}

bool nameTakenByOther(Database &db, qint64 id, const QString &name)
{
    // The name is compared in the form modifyGoods stores it, trimmed and passed through
    // SafeNameText; the raw text could miss an equal name.
    return bool(db.one(QStringLiteral("select id from jxc_goods where g_name = ? and id <> ? limit 1"),
                       {SafeNameText(name.trimmed()), id}));
}

void modifyGoods(Database &db, qint64 id, const NewGoods &g, bool sameCommissionForClass)
{
    // The old row is read before the update because the log, the move of keyed rows and the ledger
    // changes below all need its former values.
    const auto old = db.one(QStringLiteral("select * from jxc_goods where id = ?"), {id});
    // If the goods no longer exists, nothing is written and the caller is not told.
    if (!old)
        return;
    const QString oldSn = old->text(QStringLiteral("g_sn"));
    const QString oldName = old->text(QStringLiteral("g_name"));
    const QString oldUnit = old->text(QStringLiteral("dw_name"));
    const QString oldGg = old->text(QStringLiteral("gg_name"));
    const QString oldColor = old->text(QStringLiteral("color_name"));

    const QString sn = g.sn.trimmed();
    const QString name = g.name.trimmed();
    const QString storedName = SafeNameText(name);
    const QString storedGg = SafeNameText(g.ggName.trimmed());
    const int kind = g.commissionKind;
    // Kind 0 means no commission, so a leftover amount is not stored.
    const double commission = kind == 0 ? 0.0 : g.commission;

    Transaction tx(db);
    // The values follow the placeholders by position, with the id last, so a new column needs its
    // value at the same place. The purchase price is bound three times, for g_jj, g_scjj and
    // g_pjjj, and the short code is made from the name as typed.
    db.exec(
        QStringLiteral("update jxc_goods set gc_cid = ?, gc_sn = ?, g_name = ?, g_sn = ?, g_jm = ?, g_sptm = ?, "
                       "gg_name = ?, dw_name = ?, color_name = ?, g_zdkc = ?, g_jj = ?, g_sj = ?, g_lsj = ?, "
                       "g_scjj = ?, g_pjjj = ?, g_sccs = ?, g_bz = ?, g_tclb = ?, g_tc = ?, g_gdcbj = ? where id = ?"),
        {g.classCid,
         g.classSn,
         storedName,
         sn,
         GetPYCodeAnsi(name),
         g.barcode.trimmed(),
         storedGg,
         g.unit,
         g.color,
         g.minStock,
         g.purchasePrice,
         g.salePrice,
         g.retailPrice,
         g.purchasePrice,
         g.purchasePrice,
         SafeNameText(g.manufacturer.trimmed()),
         SafeNameText(g.note.trimmed()),
         kind,
         commission,
         g.fixedCost ? 1 : 0,
         id});
    // Written before the commit, so a failure further down leaves neither the change nor its log
    // row.
    WriteLog(db, QStringLiteral("修改商品，原商品信息，编号：") + oldSn + QStringLiteral("，名称：") + oldName
                     + QStringLiteral("，规格型号：") + oldGg + QStringLiteral("。新商品信息，编号：") + sn
                     + QStringLiteral("，名称：") + storedName + QStringLiteral("，规格型号：") + storedGg
                     + QStringLiteral("。"));
    // The keyed rows move before SyncAuxUnit runs, because that is called with the new code and
    // the auxiliary units in jxc_goodsdw would still be under the old one.
    if (sn != oldSn)
        for (const QString &table : codeKeyedTables())
            if (db.tableExists(table))
                db.exec(QStringLiteral("update ") + SqlName(table) + QStringLiteral(" set g_sn = ? where g_sn = ?"),
                        {sn, oldSn});
    SyncAuxUnit(db, sn);
    // Only ledger rows that carry the old name are renamed; a row with a different name keeps it.
    // Unit and colour below follow the same rule.
    if (name != oldName)
        db.exec(QStringLiteral("update jxc_goodslist set g_name = ? where g_name = ? and g_sn = ?"),
                {storedName, oldName, sn});
    if (g.unit.trimmed() != oldUnit)
        db.exec(QStringLiteral("update jxc_goodslist set dw_name = ? where dw_name = ? and g_sn = ?"),
                {g.unit, oldUnit, sn});
    // The size has no test for the old value, so it goes into each ledger row of this code.
    if (g.ggName.trimmed() != oldGg)
        db.exec(QStringLiteral("update jxc_goodslist set gg_name = ? where g_sn = ?"), {storedGg, sn});
    if (g.color.trimmed() != oldColor)
        db.exec(QStringLiteral("update jxc_goodslist set color_name = ? where color_name = ? and g_sn = ?"),
                {g.color.trimmed(), oldColor, sn});
    // Applies to goods whose code is exactly the category chosen in the dialog, not to its
    // subcategories.
    if (sameCommissionForClass)
        db.exec(QStringLiteral("update jxc_goods set g_tclb = ?, g_tc = ? where gc_sn = ?"),
                {kind, commission, g.classSn});
    tx.commit();
}

// ---------------------------------------------------------------- moving a category

MoveResult moveCategory(Database &db, int movedKey, int targetKey, MovePlace place)
{
    MoveResult result;
    // gc_key is a category's place in the order and also what its children hold in gc_pid, so each
    // change of a key below is followed by a change of the children's gc_pid. gc_sn is the
    // separate code whose prefixes form the branches.
    const auto s = db.one(QStringLiteral("select * from jxc_goodsclass where gc_key = ?"), {movedKey});
    const auto t = db.one(QStringLiteral("select * from jxc_goodsclass where gc_key = ?"), {targetKey});
    // A missing category returns ok = false with an empty message.
    if (!s || !t)
        return result;
    const QString sSn = s->text(QStringLiteral("gc_sn"));
    const QString tSn = t->text(QStringLiteral("gc_sn"));
    if (sSn.isEmpty())
        return result; // the root is never moved
    if (tSn == sSn) {
        result.message = QStringLiteral("移动的类别不能与目标类别相同，请选择其他类别！");
        return result;
    }
    // The root has an empty code and no siblings, so the only place it can offer is under itself.
    if (tSn.isEmpty() && place != MovePlace::Under) {
        result.message = QStringLiteral("当前类别是最高级类别，不能出现同级别的类别！");
        return result;
    }
    // A category under its own branch would become its own ancestor.
    if (tSn.startsWith(sSn) && tSn.size() > sSn.size()) {
        result.message = QStringLiteral("目标类别不能是所移动类别的下级类别，请选择其他类别！");
        return result;
    }
    // Matches the moved category as well as everything below it: "01%" finds "01" and "0103".
    const QString branch = sSn + QLatin1Char('%');
    if (place == MovePlace::Under) {
        // Every code of the branch is tested, not just the top one, and before anything is
        // written. With a target code of 6 characters, a branch code of 9 passes at 15 and one of
        // 12 is refused at 18.
        for (const Row &r : db.query(
                 QStringLiteral("select gc_name, gc_sn from jxc_goodsclass where gc_sn like ? order by id"), {branch}))
            if (r.text(1).size() + tSn.size() > 15) {
                result.message = QStringLiteral("类别‘") + r.text(0)
                                 + QStringLiteral("’ 层数移动之后超过底层，不能移动到下级类别！");
                return result;
            }
    }

    const qint64 sId = s->integer(QStringLiteral("id"));
    const qint64 tId = t->integer(QStringLiteral("id"));
    const int sPid = int(s->integer(QStringLiteral("gc_pid")));
    const int tPid = int(t->integer(QStringLiteral("gc_pid")));
    const int sk = movedKey, tk = targetKey;
    // A stand-by key for the moved category while the others shift; it must never be the key of a
    // real category.
    constexpr int Mark = -9999;

    Transaction tx(db);
    QString newSn;
    try {
        int newKey = sk;
        if (place == MovePlace::Under) {
            // Under a target only the parent changes. The category keeps its key, so its children
            // still point to it.
            db.exec(QStringLiteral("update jxc_goodsclass set gc_pid = ? where id = ?"), {tk, sId});
        } else {
            // The new parent is set before the shift, so if the parent's own key moves, the loop
            // below corrects this gc_pid too.
            if (sPid != tPid)
                db.exec(QStringLiteral("update jxc_goodsclass set gc_pid = ? where id = ?"), {tPid, sId});
            // The category and its children are parked on Mark first. Otherwise a neighbour
            // shifted onto the old key would mix its children with those of the moved category.
            db.exec(QStringLiteral("update jxc_goodsclass set gc_key = ? where id = ?"), {Mark, sId});
            db.exec(QStringLiteral("update jxc_goodsclass set gc_pid = ? where gc_pid = ?"), {Mark, sk});
            // The keys between the two places shift by one towards the gap S left.
            QString range;
            int step = 0;
            const bool after = place == MovePlace::After;
            // Moving down, 3 to 6: after shifts 4, 5, 6 to 3, 4, 5 and takes 6; before shifts 4, 5
            // to 3, 4 and takes 5. Moving up, 6 to 3: after shifts 5, 4 to 6, 5 and takes 4;
            // before shifts 5, 4, 3 to 6, 5, 4 and takes 3.
            if (sk < tk) {
                range = after ? QStringLiteral("gc_key > ? and gc_key <= ? order by gc_key")
                              : QStringLiteral("gc_key > ? and gc_key < ? order by gc_key");
                step = -1;
                newKey = after ? tk : tk - 1;
            } else {
                range = after ? QStringLiteral("gc_key > ? and gc_key < ? order by gc_key desc")
                              : QStringLiteral("gc_key >= ? and gc_key < ? order by gc_key desc");
                step = 1;
                newKey = after ? tk + 1 : tk;
            }
            const Params bounds = sk < tk ? Params{sk, tk} : Params{tk, sk};
            // The sort order makes each row move onto a key just vacated. With 4 to 3 before 5 to
            // 4, the children of 5 are moved once; the other way round they would join those of 4
            // and move again.
            for (const Row &r :
                 db.query(QStringLiteral("select id, gc_key from jxc_goodsclass where ") + range, bounds)) {
                const int oldKey = int(r.integer(QStringLiteral("gc_key")));
                db.exec(QStringLiteral("update jxc_goodsclass set gc_key = ? where id = ?"),
                        {oldKey + step, r.value(0)});
                db.exec(QStringLiteral("update jxc_goodsclass set gc_pid = ? where gc_pid = ? and id <> ?"),
                        {oldKey + step, oldKey, r.value(0)});
            }
            // The gap is now at newKey, so the category takes it and its parked children are
            // pointed back to it.
            db.exec(QStringLiteral("update jxc_goodsclass set gc_key = ? where id = ?"), {newKey, sId});
            db.exec(QStringLiteral("update jxc_goodsclass set gc_pid = ? where gc_pid = ?"), {newKey, Mark});
            // For siblings the parent is copied from the target after the shift, since the
            // parent's key may itself have moved and sPid would be out of date.
            if (sPid == tPid)
                db.exec(QStringLiteral(
                            "update jxc_goodsclass set gc_pid = (select gc_pid from jxc_goodsclass where id = ?) "
                            "where id = ?"),
                        {sId, tId});
        }
        // Asked only once key and parent are final, so the code is worked out on the rearranged
        // tree.
        newSn = GetNextGoodsClassSn(db, QString::number(newKey));
    } catch (const CodeExhausted &e) {
        result.message = e.message();
        return result; // the transaction rolls back
    }
    // Codes of the branch and of its goods follow: the old prefix becomes the new code.
    const Rows branchRows =
        db.query(QStringLiteral("select id, gc_sn from jxc_goodsclass where gc_sn like ? order by id"), {branch});
    // The codes are still the old ones here. If "0102" becomes "0305", then "010201" becomes
    // "030501", and goods follow by their exact old code.
    for (const Row &r : branchRows) {
        const QString oldCode = r.text(1);
        const QString newCode = newSn + oldCode.mid(sSn.size());
        db.exec(QStringLiteral("update jxc_goodsclass set gc_sn = ? where id = ?"), {newCode, r.value(0)});
        db.exec(QStringLiteral("update jxc_goods set gc_sn = ? where gc_sn = ?"), {newCode, oldCode});
    }
    tx.commit();
    // Set only after the commit, so ok is true only for a move that has been stored.
    result.ok = true;
    result.message = QStringLiteral("类别移动成功！");
    return result;
}

} // namespace goods
