// The fixed-asset ledger.
#include "finance/FixedAssets.h"

#include "common/TextUtil.h"
#include "database/LikePattern.h"
#include "database/Rounding.h"

#include <cmath>

namespace finance {

namespace {

// The columns a row keeps of an entry, in the order of the values of entryValues().
const QStringList entryColumns{"zc_bh", "zc_mc", "zc_lx", "zc_dw", "zc_bm", "zc_zjys", "zc_ghs",
                               "zc_nbfl", "zc_ggxh", "zc_rq", "zc_je", "zc_note", "u_name"};

// The largest amount the column keeps whole (numeric(28,8) leaves 20 digits before the point).
constexpr double largestAmount = 1e19;

// Pairs the values with entryColumns by index, so addAsset and changeAsset write the same columns.
// Both lists must keep the same order and length: the seventh value is the supplier for zc_ghs,
// the eighth the classification for zc_nbfl. A value list shorter than the columns would make
// values.at() run past its end.
QVector<QPair<QString, QVariant>> entryValues(const AssetEntry &e)
{
    const QVariantList values{e.number.trimmed(), e.name.trimmed(),  e.category.trimmed(), e.unit.trimmed(),
                              e.department.trimmed(), e.months.trimmed(), e.supplier.trimmed(),
                              e.classification.trimmed(), e.model.trimmed(), e.date, R(e.amount, 8),
                              SafeSQLText(e.note.trimmed()), e.handler};
    QVector<QPair<QString, QVariant>> out;
    for (int i = 0; i < entryColumns.size(); ++i)
        out.append({entryColumns.at(i), values.at(i)});
    return out;
}

} // namespace

QString assetListSql(const AssetFilter &f, Params &params)
{
    QString sql = QStringLiteral("select * from jxc_gdzc where zc_rq >= ? and zc_rq <= ?");
    // Placeholders are bound by position, so the two dates go in before the values
    // AnyColumnContains appends for the key.
    params << f.from << f.to;
    // AssetType::All adds no condition and leaves both signs in the list.
    if (f.type == AssetType::Additions)
        sql += QStringLiteral(" and zc_je > 0");
    else if (f.type == AssetType::Reductions)
        sql += QStringLiteral(" and zc_je < 0");
    sql += AnyColumnContains({QStringLiteral("zc_bh"), QStringLiteral("zc_mc"), QStringLiteral("zc_lx"),
                              QStringLiteral("zc_ggxh"), QStringLiteral("zc_note")},
                             f.key, params);
    return sql + QStringLiteral(" order by id");
}

std::optional<AssetEntry> assetByNumber(Database &db, const QString &number)
{
    // The number is trimmed as entryValues() trims it before storing, so typed blanks do not hide
    // a known asset.
    const auto r = db.one(QStringLiteral("select * from jxc_gdzc where zc_bh = ? order by id limit 1"),
                          {number.trimmed()});
    if (!r)
        return std::nullopt;
    AssetEntry e;
    e.number = r->text(QStringLiteral("zc_bh"));
    e.name = r->text(QStringLiteral("zc_mc"));
    e.date = r->text(QStringLiteral("zc_rq"));
    e.category = r->text(QStringLiteral("zc_lx"));
    e.unit = r->text(QStringLiteral("zc_dw"));
    e.department = r->text(QStringLiteral("zc_bm"));
    e.model = r->text(QStringLiteral("zc_ggxh"));
    e.months = r->text(QStringLiteral("zc_zjys"));
    e.classification = r->text(QStringLiteral("zc_nbfl"));
    e.supplier = r->text(QStringLiteral("zc_ghs"));
    e.note = r->text(QStringLiteral("zc_note"));
    e.handler = r->text(QStringLiteral("u_name"));
    e.amount = 0; // the operator enters the amount of the new event
    return e;
}

QString assetRefusal(const AssetEntry &e)
{
    // Tested first, since the rounding below needs a finite amount. NaN compares false with
    // everything, so the size test alone would let it through.
    if (!std::isfinite(e.amount) || std::abs(e.amount) >= largestAmount)
        return QStringLiteral("金额必须是数字！");
    // The rounded amount is tested because that is what entryValues() stores: 0.000000001 becomes
    // 0 at 8 decimals and is refused.
    if (R(e.amount, 8) == 0)
        return QStringLiteral("金额不能为0！");
    if (e.number.trimmed().isEmpty())
        return QStringLiteral("资产编号不能为空！");
    if (e.name.trimmed().isEmpty())
        return QStringLiteral("资产名称不能为空！");
    if (e.handler.isEmpty())
        return QStringLiteral("请选择经办人！");
    return {};
}

qint64 addAsset(Database &db, const AssetEntry &e, const QString &operatorName)
{
    // The entry is written without being tested here; the caller asks assetRefusal() first. The
    // operator is added apart from entryValues(), which is why changeAsset leaves a_name alone.
    auto values = entryValues(e);
    values.append({QStringLiteral("a_name"), operatorName});
    return db.insert(QStringLiteral("jxc_gdzc"), values);
}

void changeAsset(Database &db, qint64 id, const AssetEntry &e)
{
    QStringList sets;
    Params params;
    for (const auto &[column, value] : entryValues(e)) {
        sets << column + QStringLiteral(" = ?");
        params << value;
    }
    // The id is bound last because its placeholder follows those of the set list.
    params << id;
    db.exec(QStringLiteral("update jxc_gdzc set ") + sets.join(QStringLiteral(", ")) + QStringLiteral(" where id = ?"),
            params);
}

void deleteAsset(Database &db, qint64 id) { db.exec(QStringLiteral("delete from jxc_gdzc where id = ?"), {id}); }

} // namespace finance
