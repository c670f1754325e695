// Refusals of postings.
#include "common/PostingRefused.h"

#include "database/Catalog.h"
#include "database/Database.h"
#include "database/Rounding.h"

#include <QSet>
#include <functional>

namespace {

// A line's quantity and a header's amounts are written by every save of their kind: NULL
// there is what an older release stored for NaN, and the posting must not read it as 0.
// Other numeric columns may be left NULL by a save that has no value for them.
bool writtenByEverySave(const char *column)
{
    // The set is built once, on the first call. The lookup is case-sensitive, so a name here must
    // be spelled exactly as in the NumberField that is checked.
    static const QSet<QString> columns = {"jh_sl", "th_sl",  "ls_sl",  "db_sl",   "bs_sl",   "by_sl",   "cf_sl",
                                          "kb_sl", "j_yfje", "j_sfje", "th_yfje", "th_sfje", "ls_yfje", "ls_sfje"};
    return columns.contains(QString::fromLatin1(column));
}

} // namespace

namespace {

// Refuses the document at the first field of `row` that is not finite or does not fit;
// `goods` names the line's goods when it is not empty.
void refuseUnfitRow(const QString &kindName, const QString &billNo, const QString &goods,
                    std::initializer_list<NumberField> fields, const std::function<QVariant(int)> &valueOf)
{
    // Position in `fields`. It advances in the read itself, so the early continues below keep
    // values and captions in step.
    int i = 0;
    for (const NumberField &f : fields) {
        const QVariant v = valueOf(i++);
        if (v.isNull() && !writtenByEverySave(f.column))
            continue;
        bool ok = false;
        const double x = v.toDouble(&ok);
        if (ok && FitsNumericColumn(x))
            continue;
        // Header checks pass an empty goods code, and the message then goes straight from the
        // document number to the caption.
        const QString where = goods.isEmpty() ? QString() : QStringLiteral("商品“") + goods + QStringLiteral("”的");
        if (v.isNull())
            throw PostingRefused(kindName + billNo + QStringLiteral("中") + where + QString::fromUtf8(f.caption)
                                 + QStringLiteral("是空的，不能审核！"));
        throw PostingRefused(kindName + billNo + QStringLiteral("中") + where + QString::fromUtf8(f.caption)
                             + QStringLiteral("“") + v.toString() + QStringLiteral("”不是有效的数值，不能审核！"));
    }
}

} // namespace

// Reads the goods code as column 0 and the fields from column 1 on, in one statement, then tests
// row by row in id order. The first misfit throws, so the message names the earliest bad row; a
// document with no rows in the table passes.
void RefuseUnfitNumbers(Database &db, const QString &kindName, const QString &billNo, const QString &table,
                        const QString &keyColumn, std::initializer_list<NumberField> fields)
{
    QString columns;
    for (const NumberField &f : fields)
        columns += QStringLiteral(", ") + QString::fromLatin1(f.column);
    // The catalogue knows the document tables' columns; asking the database costs a statement.
    const schema::TableDef *def = schema::findTable(table);
    // Header tables may have no g_sn, and selecting a column that does not exist would fail the
    // whole statement.
    const bool hasGoods = def ? def->column(QStringLiteral("g_sn")) != nullptr
                              : db.columns(table).contains(QStringLiteral("g_sn"), Qt::CaseInsensitive);
    // An empty literal stands in for the missing code, so the fields start at column 1 for either
    // sort of table.
    const QString goods = hasGoods ? QStringLiteral("g_sn") : QStringLiteral("''");
    // Identifiers cannot be bound as parameters, so `table`, `keyColumn` and the field names are
    // joined into the text and must be plain names; only the document number is bound.
    const Rows rows =
        db.query(QStringLiteral("select ") + goods + QStringLiteral(" as goods_sn") + columns + QStringLiteral(" from ")
                     + table + QStringLiteral(" where ") + keyColumn + QStringLiteral(" = ? order by id"),
                 {billNo});
    for (const Row &r : rows)
        refuseUnfitRow(kindName, billNo, r.text(0), fields, [&r](int i) { return r.value(i + 1); });
}

void RefuseUnfitValues(const QString &kindName, const QString &billNo, const Row &header,
                       std::initializer_list<NumberField> fields)
{
    // The callback gets a position only, and this pointer turns it back into the column name.
    // Values are looked up by name, so the header may hold its columns in any order.
    const NumberField *f = fields.begin();
    refuseUnfitRow(kindName, billNo, QString(), fields,
                   [&](int i) { return header.value(QString::fromLatin1(f[i].column)); });
}

Rows ReadLinesToCheck(Database &db, const QString &billNo, const QString &lineTable, const QString &keyColumn,
                      std::initializer_list<NumberField> fields)
{
    return db.query(QStringLiteral("select ") + LinesToCheckColumns(fields) + QStringLiteral(" from ") + lineTable
                        + QStringLiteral(" l where l.") + keyColumn + QStringLiteral(" = ? order by l.id"),
                    {billNo});
}

// The two leading columns are fixed by position: RefuseMissingGoods reads the flag at 1 and
// RefuseUnfitLines reads field i at i + 2. A caller that needs more columns must add them after
// these.
QString LinesToCheckColumns(std::initializer_list<NumberField> fields)
{
    // An exists test keeps one row per line even if a goods code had two records, where a join
    // would double it. A line with a NULL code matches nothing, so its flag is 0 and its code
    // reads as ''.
    QString columns = QStringLiteral("coalesce(l.g_sn, '') as goods_sn, case when exists (select 1 from jxc_goods "
                                     "g where g.g_sn = l.g_sn) then 1 else 0 end as goods_found");
    for (const NumberField &f : fields)
        columns += QStringLiteral(", l.") + QString::fromLatin1(f.column);
    return columns;
}

void RefuseMissingGoods(const QString &kindName, const QString &billNo, const Rows &lines)
{
    for (const Row &r : lines)
        if (r.value(1).toLongLong() == 0)
            throw PostingRefused(kindName + billNo + QStringLiteral("中的商品“") + r.text(0)
                                 + QStringLiteral("”已不存在，不能审核！"));
}

void RefuseUnfitLines(const QString &kindName, const QString &billNo, const Rows &lines,
                      std::initializer_list<NumberField> fields)
{
    // `fields` must have the order used for the read; otherwise a value would be tested and
    // reported under another field's caption.
    for (const Row &r : lines)
        refuseUnfitRow(kindName, billNo, r.text(0), fields, [&r](int i) { return r.value(i + 2); });
}

void RefuseMissingWarehouse(const QString &kindName, const QString &billNo, const QString &warehouseSn, bool found)
{
    if (!found)
        throw PostingRefused(kindName + billNo + QStringLiteral("的仓库“") + warehouseSn
                             + QStringLiteral("”已不存在，不能审核！"));
}

void RequireFits(double value, const QString &what)
{
    if (!FitsNumericColumn(value))
        throw PostingRefused(what + QStringLiteral("“") + QString::number(value)
                             + QStringLiteral("”超出可保存的范围，不能审核！"));
}

// The warehouse is tested before the goods, so when both are missing the operator is told of the
// warehouse.
void RefuseMissingRecords(Database &db, const QString &kindName, const QString &billNo, const QString &warehouseSn,
                          const QString &lineTable, const QString &keyColumn)
{
    RefuseMissingWarehouse(
        kindName, billNo, warehouseSn,
        db.one(QStringLiteral("select 1 from jxc_ckxx where ck_sn = ? limit 1"), {warehouseSn}).has_value());
    // Fetches only the first offending line, so a document whose goods all exist returns no row. A
    // NULL code also counts as missing.
    const auto missing = db.one(
        QStringLiteral("select coalesce(l.g_sn, '') from ") + lineTable + QStringLiteral(" l where l.") + keyColumn
            + QStringLiteral(" = ? and not exists (select 1 from jxc_goods g where g.g_sn = l.g_sn) "
                             "order by l.id limit 1"),
        {billNo});
    if (missing)
        throw PostingRefused(kindName + billNo + QStringLiteral("中的商品“") + missing->text(0)
                             + QStringLiteral("”已不存在，不能审核！"));
}
