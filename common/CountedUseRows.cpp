// How the stock ledger knows a counted-card use among its sale rows.
#include "common/CountedUseRows.h"

#include "database/Database.h"

QString CountedUseRowSql(const QString &alias)
{
    // The document's column must be named through the ledger's own table: unqualified, it would
    // be read from the sale headers of the sub-select and match any counted-card document.
    Q_ASSERT(alias.endsWith(QLatin1Char('.')));
    return QStringLiteral("(%1gl_flag = 'xs' and coalesce(%1gl_dj, 0) = 0 and coalesce(%1gl_je, 0) = 0 and exists "
                          "(select 1 from jxc_lsxsd cu where cu.gl_djh = %1gl_djh and cu.pos_zffs = 6))")
        .arg(alias);
}

bool IsCountedUseBill(Database &db, const QString &billNo)
{
    return db.one(QStringLiteral("select id from jxc_lsxsd where gl_djh = ? and pos_zffs = 6 limit 1"), {billNo})
        .has_value();
}
