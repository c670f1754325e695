// Data functions the stock document windows share.
#include "stock/StockDocuments.h"

#include "common/BillNo.h"
#include "common/DocumentKind.h"
#include "common/TextUtil.h"
#include "database/Database.h"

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

} // namespace stock
