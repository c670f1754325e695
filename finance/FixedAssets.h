// The fixed-asset ledger jxc_gdzc without a window: one row per addition (a positive amount)
// or reduction (a negative amount) of an asset, found by period, type and text, looked up by
// the asset number, added, changed and deleted. No balance, no depreciation.
#pragma once
#include "database/Database.h"

#include <QString>
#include <optional>

namespace finance {

enum class AssetType { All, Additions, Reductions }; // "全部", "增加", "减少"

struct AssetFilter {
    QString from; // "yyyy-MM-dd"
    QString to;   // the end of the last day
    AssetType type = AssetType::All;
    QString key;  // trimmed; asset number, name, category, model or remark contains it
};

// The list statement (every column, in id order) with its values appended to params.
QString assetListSql(const AssetFilter &f, Params &params);

// What the entry dialog keeps of a row.
struct AssetEntry {
    QString number, name, date, category, unit, department, model, months, classification, supplier, note, handler;
    double amount = 0;
};

// The first row (by id) of the asset number, for filling in the dialog; nothing when new.
std::optional<AssetEntry> assetByNumber(Database &db, const QString &number);
// Why the entry cannot be saved ("金额不能为0！" …), in the order they are tested; "" when it can.
QString assetRefusal(const AssetEntry &e);
// Appends the row (a_name the operator) and returns its id.
qint64 addAsset(Database &db, const AssetEntry &e, const QString &operatorName);
// Rewrites every field of the row but its operator.
void changeAsset(Database &db, qint64 id, const AssetEntry &e);
void deleteAsset(Database &db, qint64 id);

} // namespace finance
