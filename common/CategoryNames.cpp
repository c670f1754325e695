// The goods categories' names by code.
#include "common/CategoryNames.h"

CategoryNames::CategoryNames(Database &db) : m_db(db)
{
    qint64 current = -1;
    QString code;
    bool first = false;
    // Each category row a meets the rows b of an equal code, and sorting by a.id keeps one row's
    // names together. With rows 3 and 7 both coded "01", row 3 collects two names and row 7 is
    // skipped.
    db.forEach(QStringLiteral("select a.id, a.gc_sn, b.gc_name from jxc_goodsclass a "
                              "join jxc_goodsclass b on b.gc_sn = a.gc_sn order by a.id, b.id"),
               {}, [&](const RowView &r) {
                   if (r.integer(0) != current) {
                       current = r.integer(0);
                       code = r.text(1);
                       // A code written alike twice: its rows are read once.
                       first = !m_names.contains(code);
                   }
                   if (first)
                       m_names[code] << r.value(2);
               });
}

// The reference points into m_names, so a later call that adds a code may invalidate it; copy the
// list to keep it.
const QList<QVariant> &CategoryNames::of(const QVariant &code)
{
    if (code.isNull())
        return m_none;
    const QString text = code.toString();
    if (const auto found = m_names.constFind(text); found != m_names.cend())
        return *found;
    QList<QVariant> &names = m_names[text];
    for (const Row &r :
         m_db.query(QStringLiteral("select gc_name from jxc_goodsclass where gc_sn = ? order by id"), {code}))
        names << r.value(0);
    // Stored too, so the next request for this code needs no query.
    if (names.isEmpty())
        names = m_none;
    return names;
}
