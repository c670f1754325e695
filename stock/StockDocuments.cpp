// Data functions the stock document windows share.
#include "stock/StockDocuments.h"

#include "common/BillNo.h"
#include "common/DocumentKind.h"
#include "common/Ledger.h"
#include "common/TextUtil.h"
#include "database/Database.h"
#include "database/LikePattern.h"

namespace stock {

// Gives the stock document windows one writing operation, the move of a pending document, and a
// set of builders that only compose SQL text and its bound values. The two limit functions append
// to a statement that already has a where clause, adding each placeholder and its value together
// so that both stay in the same order. The two list builders return whole statements: one fills
// the values itself, the other leaves its three to the caller.
QString changePendingDate(Database &db, const DocumentKind &kind, const QString &loadedNo, const QString &number,
                          const QString &date, const QString &note)
{
    Transaction tx(db);
    QString target = number;
    // The lookup is skipped for the document's own number, since its own lines would count as a
    // hit and force a needless new number.
    if (target != loadedNo && BillNoExists(db, kind.lineTable, kind.lineNumber, target))
        target = GetNextBillNoForDate(db, kind.lineTable, kind.lineNumber, kind.prefix, date);
    // The row is found by the number it was loaded with, and only while its status is 0. The note
    // is cut after the mapping, so the limit holds for the mapped text.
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
    // The comma closes the code: operator 01 is looked for as "01,", which does not match inside
    // "012,".
    sql += QStringLiteral(" and c.ck_asn like ? escape '\\'");
    params << LikeContains(operatorSn + QLatin1Char(','));
}

void limitToCodes(QString &sql, Params &params, const QVector<std::pair<QString, QString>> &codes)
{
    // Column names go into the text as they are, so they must be fixed names from code; only the
    // values are bound.
    for (const auto &[column, value] : codes)
        if (!value.isEmpty() && value != QLatin1String("-1")) {
            sql += QStringLiteral(" and ") + column + QStringLiteral(" = ?");
            params << value;
        }
}

QString warehouseGoodsSql(const QString &warehouseSn, const QString *category, Params &params)
{
    QString sql = QStringLiteral("select g.*, k.kc_sl from jxc_goods g join jxc_kcsp k on k.g_sn = g.g_sn "
                                 "where k.ck_sn = ? and coalesce(g.g_jy, 0) = 0 and g.g_sn <> ?");
    // Assigns the list instead of appending, so values the caller put there before are lost.
    params = {warehouseSn, DiscountGoodsSn};
    if (category) {
        sql += QStringLiteral(" and g.gc_sn = ?");
        params << *category;
    }
    return sql + QStringLiteral(" order by g.g_sn");
}

QString pickedRowsSql(bool newestFirst)
{
    // A row without a mark takes the second bound value as its mark. The left join keeps picked
    // rows whose goods no longer exists, with empty names.
    return QStringLiteral("select t.*, g.g_name, g.dw_name, g.gg_name, g.color_name from jxc_tempspxf t "
                          "left join jxc_goods g on g.g_sn = t.g_sn where t.a_name = ? and coalesce(t.a_mark, ?) = ? "
                          "order by t.id")
           + (newestFirst ? QStringLiteral(" desc") : QString());
}

} // namespace stock
