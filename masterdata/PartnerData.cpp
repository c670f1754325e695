// Shared data functions of suppliers and customers.
#include "masterdata/PartnerData.h"

#include "database/SqlName.h"

namespace partners {

void updateColumns(Database &db, const QString &table, const QString &keyColumn, const QVariant &key,
                   const Columns &columns)
{
    QString sets;
    Params params;
    for (const auto &c : columns) {
        if (!sets.isEmpty())
            sets += QStringLiteral(", ");
        sets += SqlName(c.first) + QStringLiteral(" = ?");
        params << c.second;
    }
    params << key;
    db.exec(QStringLiteral("update ") + SqlName(table) + QStringLiteral(" set ") + sets + QStringLiteral(" where ")
                + SqlName(keyColumn) + QStringLiteral(" = ?"),
            params);
}

void carryName(Database &db, const QString &partnerSn, const QString &oldName, const QString &newName)
{
    if (newName == oldName)
        return;
    const Params p{newName, oldName, partnerSn};
    // Name and code are kept in the data parts of the ledger and the cash journal.
    db.exec(QStringLiteral("update jxc_goodslist_data set ghs_name = ? where ghs_name = ? and ghs_sn = ?"), p);
    db.exec(QStringLiteral("update jxc_xjyh_data set ghs_name = ? where ghs_name = ? and ghs_sn = ?"), p);
}

} // namespace partners
