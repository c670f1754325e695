// The benchmark ledger: `goods` goods in warehouse 100001 with one receipt row per goods and
// day from 2023-01-01, every running value settled (1,000 x 1,000 makes 1,000,000 rows
// whose rows of one goods lie scattered through the file).
#pragma once
#include "common/Ledger.h"
#include "database/Database.h"
#include "database/Schema.h"

#include <QDate>
#include <memory>

inline const QDate firstDay(2023, 1, 1);

// `goods` goods with `days` receipts each, day by day, every goods on every day.
inline std::unique_ptr<Database> makeLedger(const QString &path, int goods, int days)
{
    auto db = Database::open(path, true);
    CreateAllTables(*db);
    Transaction tx(*db);
    db->exec(QStringLiteral("with recursive n(i) as (select 0 union all select i + 1 from n where i < ?) "
                            "insert into jxc_goods (g_sn, g_name, g_pjjj, g_kc, g_cgpl) "
                            "select printf('%06d', i), 'G' || i, 10, 0, 0 from n"),
             {goods - 1});
    db->exec(QStringLiteral("with recursive n(i) as (select 0 union all select i + 1 from n where i < ?) "
                            "insert into jxc_goodslist (gl_flag, gl_djh, gl_kdrq, g_sn, gl_dj, gl_sl, gl_je, gl_zje, "
                            "ck_sn, gl_sqsl, gl_sqje, gl_pjjj, gl_kc, gl_kczje) "
                            "select 'cj', 'CJ' || (i / ?), date(?, '+' || (i / ?) || ' days'), printf('%06d', i % ?), "
                            "10 + (i % 7), 1, 10 + (i % 7), 10 + (i % 7), '100001', 0, 0, 0, 0, 0 from n"),
             {goods * days - 1, goods, firstDay.toString(Qt::ISODate), goods, goods});
    db->exec(QStringLiteral("insert into jxc_kcsp (g_sn, ck_sn, kc_sl, kc_zsl, kc_cbj, kc_xssl) "
                            "select g_sn, '100001', 0, 0, 10, 0 from jxc_goods where g_sn <> '00000000'"));
    tx.commit();
    // Bring every running value into its settled state, so a benchmark measures only the
    // rows its posting changes.
    const Rows firsts = db->query(QStringLiteral("select min(id) first_id from jxc_goodslist group by g_sn"));
    Transaction tx2(*db);
    for (const Row &r : firsts)
        RecostGoodsLedger(*db, r.integer("first_id"));
    tx2.commit();
    return db;
}
