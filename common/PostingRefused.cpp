// Refusals of postings.
#include "common/PostingRefused.h"

#include "database/Catalog.h"
#include "database/Database.h"
#include "database/Rounding.h"

#include <QSet>

namespace {

// A line's quantity and a header's amounts are written by every save of their kind: NULL
// there is what an older release stored for NaN, and the posting must not read it as 0.
// Other numeric columns may be left NULL by a save that has no value for them.
bool writtenByEverySave(const char *column)
{
    static const QSet<QString> columns = {
        "jh_sl", "th_sl", "ls_sl", "db_sl", "bs_sl", "by_sl", "cf_sl", "kb_sl",
        "j_yfje", "j_sfje", "th_yfje", "th_sfje", "ls_yfje", "ls_sfje"};
    return columns.contains(QString::fromLatin1(column));
}

} // namespace

void RefuseUnfitNumbers(Database &db, const QString &kindName, const QString &billNo, const QString &table,
                        const QString &keyColumn, std::initializer_list<NumberField> fields)
{
    QString columns;
    for (const NumberField &f : fields)
        columns += QStringLiteral(", ") + QString::fromLatin1(f.column);
    // The catalogue knows the document tables' columns; asking the database costs a statement.
    const schema::TableDef *def = schema::findTable(table);
    const bool hasGoods = def ? def->column(QStringLiteral("g_sn")) != nullptr
                              : db.columns(table).contains(QStringLiteral("g_sn"), Qt::CaseInsensitive);
    const QString goods = hasGoods ? QStringLiteral("g_sn") : QStringLiteral("''");
    const Rows rows =
        db.query(QStringLiteral("select ") + goods + QStringLiteral(" as goods_sn") + columns + QStringLiteral(" from ")
                     + table + QStringLiteral(" where ") + keyColumn + QStringLiteral(" = ? order by id"),
                 {billNo});
    for (const Row &r : rows) {
        int i = 1;
        for (const NumberField &f : fields) {
            const QVariant v = r.value(i++);
            if (v.isNull() && !writtenByEverySave(f.column))
                continue;
            bool ok = false;
            const double x = v.toDouble(&ok);
            if (ok && FitsNumericColumn(x))
                continue;
            const QString where =
                r.text(0).isEmpty() ? QString() : QStringLiteral("商品“") + r.text(0) + QStringLiteral("”的");
            if (v.isNull())
                throw PostingRefused(kindName + billNo + QStringLiteral("中") + where + QString::fromUtf8(f.caption)
                                     + QStringLiteral("是空的，不能审核！"));
            throw PostingRefused(kindName + billNo + QStringLiteral("中") + where + QString::fromUtf8(f.caption)
                                 + QStringLiteral("“") + v.toString() + QStringLiteral("”不是有效的数值，不能审核！"));
        }
    }
}

void RequireFits(double value, const QString &what)
{
    if (!FitsNumericColumn(value))
        throw PostingRefused(what + QStringLiteral("“") + QString::number(value)
                             + QStringLiteral("”超出可保存的范围，不能审核！"));
}

void RefuseMissingRecords(Database &db, const QString &kindName, const QString &billNo, const QString &warehouseSn,
                          const QString &lineTable, const QString &keyColumn)
{
    if (!db.one(QStringLiteral("select 1 from jxc_ckxx where ck_sn = ? limit 1"), {warehouseSn}))
        throw PostingRefused(kindName + billNo + QStringLiteral("的仓库“") + warehouseSn
                             + QStringLiteral("”已不存在，不能审核！"));
    const auto missing = db.one(
        QStringLiteral("select coalesce(l.g_sn, '') from ") + lineTable + QStringLiteral(" l where l.") + keyColumn
            + QStringLiteral(" = ? and not exists (select 1 from jxc_goods g where g.g_sn = l.g_sn) "
                             "order by l.id limit 1"),
        {billNo});
    if (missing)
        throw PostingRefused(kindName + billNo + QStringLiteral("中的商品“") + missing->text(0)
                             + QStringLiteral("”已不存在，不能审核！"));
}
