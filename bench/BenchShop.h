// The benchmark shop: goods and a ledger of one receipt per goods and day (1,000 goods x
// 1,000 days make the 1,000,000-row benchmark ledger), every running value settled.
#pragma once

#include "common/Ledger.h"
#include "database/Database.h"
#include "database/Schema.h"

#include <QDate>
#include <memory>
#include <vector>

namespace {

const QDate firstDay(2023, 1, 1);
QString day(int n) { return firstDay.addDays(n).toString(Qt::ISODate); }
QString goodsCode(int i) { return QStringLiteral("%1").arg(i, 6, 10, QLatin1Char('0')); }

// The shop's database: goods, the ledger rows of one receipt per goods and day written in
// time order (so on a rowid table one goods' rows would lie on as many pages as it has
// rows), every running value settled.
std::unique_ptr<Database> makeShop(const QString &path, int goods, int days)
{
    auto db = Database::open(path, true);
    CreateAllTables(*db);
    Transaction tx(*db);
    db->exec(QStringLiteral("with recursive n(i) as (select 0 union all select i + 1 from n where i < ?) "
                            "insert into jxc_goods (g_sn, g_name, g_pjjj, g_kc, g_cgpl, g_xspl, g_sptm) "
                            "select printf('%06d', i), 'G' || i, 10, 0, 0, 0, '69' || printf('%011d', i) from n"),
             {goods - 1});
    db->exec(
        QStringLiteral("with recursive n(i) as (select 0 union all select i + 1 from n where i < ?) "
                       "insert into jxc_goodslist_data (id, ck_name, ghs_sn) select i + 1, '仓库', '100001' from n"),
        {goods * days - 1});
    db->exec(
        QStringLiteral(
            "with recursive n(i) as (select 0 union all select i + 1 from n where i < ?) "
            "insert into jxc_goodslist_run (id, g_sn, ck_sn, gl_kdrq, gl_flag, gl_djh, gl_sl, gl_je, gl_dj, "
            "gl_sqsl, gl_sqje, gl_pjjj, gl_kc, gl_kczje, gl_zje) "
            "select i + 1, printf('%06d', i % ?), '100001', date(?, '+' || (i / ?) || ' days'), 'cj', 'CJ' || (i / ?), "
            "1, 10 + (i % 7), 10 + (i % 7), 0, 0, 0, 0, 0, 10 + (i % 7) from n"),
        {goods * days - 1, goods, firstDay.toString(Qt::ISODate), goods, goods});
    db->exec(QStringLiteral("insert into jxc_kcsp (g_sn, ck_sn, kc_sl, kc_zsl, kc_cbj, kc_xssl) "
                            "select g_sn, '100001', ?, ?, 10, 0 from jxc_goods where g_sn <> '00000000'"),
             {days, days});
    tx.commit();
    Transaction tx2(*db);
    for (int g = 0; g < goods; ++g)
        RecostGoodsLedger(
            *db, db->number(QStringLiteral("select min(id) from jxc_goodslist_run where g_sn = ?"), {goodsCode(g)}));
    tx2.commit();
    return db;
}

// A 20-line receipt of goods spread over the catalogue into `warehouse`, saved unaudited as the
// purchase window leaves it; returns its goods.
std::vector<QString> writeReceipt(Database &db, const QString &no, const QString &date, int n, int goods,
                                  const QString &warehouse = QStringLiteral("100001"))
{
    std::vector<QString> codes;
    db.insert(QStringLiteral("jxc_jhd"), {{"j_sn", no},
                                          {"ghs_sn", "100001"},
                                          {"ck_sn", warehouse},
                                          {"j_jhrq", date},
                                          {"j_yfje", 2000.0},
                                          {"j_sfje", 2000.0},
                                          {"u_sn", "100001"},
                                          {"j_jsfs", 1},
                                          {"j_kmmc", "现金"},
                                          {"j_status", 0}});
    for (int l = 0; l < 20; ++l) {
        codes.push_back(goodsCode((n * 37 + l * 50) % goods));
        db.insert(QStringLiteral("jxc_jhsp"), {{"j_sn", no},
                                               {"g_sn", codes.back()},
                                               {"jh_dj", 10.0},
                                               {"jh_sl", 10.0},
                                               {"jh_je", 100.0},
                                               {"jh_zje", 100.0},
                                               {"jh_rksl", 10.0},
                                               {"jh_tax", 0.0},
                                               {"jh_taxdj", 10.0},
                                               {"jh_taxje", 0.0},
                                               {"jh_dzl", 1.0}});
    }
    return codes;
}

} // namespace
