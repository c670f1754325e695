// Data functions the stock document windows share.
#include "stock/StockDocuments.h"

#include "common/BillNo.h"
#include "common/DocumentKind.h"
#include "common/TextUtil.h"
#include "database/Database.h"
#include "database/LikePattern.h"

namespace stock {

QString changePendingDate(Database &db, const DocumentKind &kind, const QString &loadedNo, const QString &number,
                          const QString &date, const QString &note)
{
    Transaction tx(db);
    QString target = number;
    if (target != loadedNo && BillNoExists(db, kind.lineTable, kind.lineNumber, target))
        target = GetNextBillNoForDate(db, kind.lineTable, kind.lineNumber, kind.prefix, date);
    db.exec(QStringLiteral("update ") + kind.headerTable + QStringLiteral(" set ") + kind.number
                + QStringLiteral(" = ?, ") + kind.dateColumn + QStringLiteral(" = ?, ") + kind.head("note")
                + QStringLiteral(" = ? where ") + kind.number + QStringLiteral(" = ? and ") + kind.status()
                + QStringLiteral(" = 0"),
            {target, date, SafeNameText(note.trimmed()).left(200), loadedNo});
    db.exec(QStringLiteral("update ") + kind.lineTable + QStringLiteral(" set ") + kind.lineNumber
                + QStringLiteral(" = ? where ") + kind.lineNumber + QStringLiteral(" = ?"),
            {target, loadedNo});
    tx.commit();
    return target;
}

void limitToOperatorWarehouses(QString &sql, Params &params, const QString &operatorSn)
{
    if (operatorSn.isEmpty())
        return;
    sql += QStringLiteral(" and c.ck_asn like ? escape '\\'");
    params << LikeContains(operatorSn + QLatin1Char(','));
}

void limitToCodes(QString &sql, Params &params, const QVector<std::pair<QString, QString>> &codes)
{
    for (const auto &[column, value] : codes)
        if (!value.isEmpty() && value != QLatin1String("-1")) {
            sql += QStringLiteral(" and ") + column + QStringLiteral(" = ?");
            params << value;
        }
}

} // namespace stock
