// Label queue and label rows.
#include "shell/LabelQueue.h"

#include "database/Rounding.h"

#include <cmath>

namespace labels {

// Keeps the queue of barcode labels to print and expands it into single label rows. Callers add
// goods to jxc_tm with a count, may change or remove them, and prepareLabels then turns each count
// into that many jxc_txm rows and reads them back joined with the goods. The queue itself is left
// as it was by a print.
bool goodsExists(Database &db, const QString &code)
{
    return db.one(QStringLiteral("select id from jxc_goods where g_sn = ?"), {code}).has_value();
}

bool isQueued(Database &db, const QString &code)
{
    return db.one(QStringLiteral("select id from jxc_tm where g_sn = ?"), {code}).has_value();
}

namespace {
// Tries the update first and inserts when it touched no row. With 3 queued, adding 2 gives 5; a
// null count is taken as 0.
void addOne(Database &db, const QString &code, int count)
{
    if (db.exec(QStringLiteral("update jxc_tm set tm_sl = coalesce(tm_sl, 0) + ? where g_sn = ?"), {R(count, 8), code})
        == 0)
        db.insert(QStringLiteral("jxc_tm"), {{QStringLiteral("g_sn"), code}, {QStringLiteral("tm_sl"), R(count, 8)}});
}
} // namespace

void addToQueue(Database &db, const QString &code, int count) { addToQueue(db, QStringList{code}, count); }

void addToQueue(Database &db, const QStringList &codes, int count)
{
    Transaction tx(db);
    // A code listed twice is added twice: the first pass makes the row and the second raises it.
    for (const QString &code : codes)
        addOne(db, code, count);
    tx.commit();
}

void setQueueCount(Database &db, qint64 queueId, int count)
{
    db.exec(QStringLiteral("update jxc_tm set tm_sl = ? where id = ?"), {R(count, 8), queueId});
}

void removeFromQueue(Database &db, const QString &code)
{
    db.exec(QStringLiteral("delete from jxc_tm where g_sn = ?"), {code});
}

Rows prepareLabels(Database &db)
{
    Transaction tx(db);
    // The rows of the previous print go first, otherwise they would be printed again.
    db.exec(QStringLiteral("delete from jxc_txm"));
    // The join drops queue rows whose goods no longer exists.
    const Rows queue = db.query(QStringLiteral("select b.g_sn, b.g_sptm, a.tm_sl from jxc_tm a, jxc_goods b "
                                               "where a.g_sn = b.g_sn order by a.id"));
    for (const Row &q : queue) {
        const QString barcode = q.text(QStringLiteral("g_sptm")).trimmed();
        const double wanted = q.num(QStringLiteral("tm_sl"));
        // An infinite or NaN count must be skipped here, since converting it to an integer below
        // is undefined.
        if (barcode.isEmpty() || !std::isfinite(wanted))
            continue;
        // The fraction is cut off: 2.7 gives 2 labels, while 0.5 or a negative count gives none.
        const qint64 count = qint64(std::trunc(wanted));
        for (qint64 i = 0; i < count; ++i)
            db.insert(QStringLiteral("jxc_txm"),
                      {{QStringLiteral("tm_code"), barcode}, {QStringLiteral("g_sn"), q.text(QStringLiteral("g_sn"))}});
    }
    // Each label row keeps the goods it was made for: goods sharing a barcode get their own labels only.
    Rows list = db.query(QStringLiteral("select a.tm_code, c.gc_name, b.* from jxc_txm a "
                                        "inner join jxc_goods b on b.g_sn = a.g_sn "
                                        "left join jxc_goodsclass c on c.gc_sn = b.gc_sn order by a.id"));
    tx.commit();
    return list;
}

} // namespace labels
