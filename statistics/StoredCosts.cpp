// A cost column of the ledger's other part read in id order.
#include "statistics/StoredCosts.h"

namespace statistics {

// Loads one column for a range of ids into two vectors indexed by id minus first, so that of()
// answers from memory inside the range and runs one query per call outside it. The column pointer
// is kept uncopied, so its text must outlive the object.
StoredCosts::StoredCosts(Database &db, const char *column, qint64 first, qint64 last)
    : m_db(db), m_column(column), m_first(first)
{
    // A reversed range leaves both vectors empty, and of() then seeks each id alone.
    if (last < first)
        return;
    const qint64 size = last - first + 1;
    m_values.assign(size_t(size), 0);
    m_present.assign(size_t(size), false);
    db.forEach(QStringLiteral("select id, %1 from jxc_goodslist_data where id >= ? and id <= ?")
                   .arg(QLatin1String(column)),
               {first, last}, [this](const RowView &v) {
                   if (v.isNull(1))
                       return;
                   // For ids 10 to 12 there are three slots, and id 11 lands in slot 1.
                   const auto at = size_t(v.integer(0) - m_first);
                   m_values[at] = v.num(1);
                   m_present[at] = true;
               });
}

std::optional<double> StoredCosts::of(qint64 id) const
{
    const qint64 at = id - m_first;
    if (at >= 0 && at < qint64(m_values.size()))
        return m_present[size_t(at)] ? std::optional<double>(m_values[size_t(at)]) : std::nullopt;
    const QVariant v = m_db.scalar(QStringLiteral("select %1 from jxc_goodslist_data where id = ?").arg(QLatin1String(m_column)),
                                   {id});
    return v.isNull() || !v.isValid() ? std::nullopt : std::optional<double>(v.toDouble());
}

} // namespace statistics
