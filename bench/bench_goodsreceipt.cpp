// Goods receipt over 100,000 purchase lines (10,000 audited purchases of 10 lines, 1,000
// goods, 2 warehouses, 10 suppliers; every third line still to arrive): the list of the
// purchases awaiting goods over all time with one purchase's lines, and the picker's list
// of outstanding lines for one warehouse and supplier.
#include "BenchBooks.h"
#include "common/DocumentKind.h"
#include "common/OutstandingLines.h"
#include "purchasing/GoodsReceipt.h"

namespace {

constexpr int Purchases = 10000;
constexpr int LinesPerPurchase = 10;
constexpr int GoodsCount = 1000;
// Must point at the filled database before a benchmark runs; the bodies use it unchecked.
Database *db = nullptr;

void makePurchases(Database &d)
{
    // One transaction around the whole filling: the rows appear together at the commit, and the
    // bulk inserts do not each pay for their own.
    Transaction tx(d);
    // In place of the seeded warehouse, handler and supplier.
    for (const char *t : {"jxc_ckxx", "jxc_user", "jxc_ghsxx"})
        d.exec(QStringLiteral("delete from ") + QString::fromLatin1(t));
    d.exec(QStringLiteral("insert into jxc_ckxx (ck_sn, ck_name, ck_asn, ck_default) values "
                          "('100001', '主仓库', '', 1), ('100002', '二号库', '', 0)"));
    d.exec(QStringLiteral("insert into jxc_user (u_sn, u_name) values ('100001', '默认员工')"));
    // Codes 100001 to 100010, the range that 100001 + j % 10 draws on for the purchases below.
    d.exec(
        QStringLiteral("with recursive n(i) as (select 0 union all select i + 1 from n where i < 9) "
                       "insert into jxc_ghsxx (ghs_sn, ghs_name, ghs_jm) select 100001 + i, '供货商' || i, 'GHS' || i "
                       "from n"));
    // The bound is the last index, not the count: i < 999 stops the recursion after i = 999,
    // giving 1,000 goods, 10000001 to 10001000.
    d.exec(QStringLiteral("with recursive n(i) as (select 0 union all select i + 1 from n where i < ?) "
                          "insert into jxc_goods (g_sn, g_name, g_jm, dw_name, gc_sn, g_kc, g_jy, g_sptm) "
                          "select printf('%08d', 10000001 + i), '商品' || i, 'SP' || i, '件', '1001', 0, 0, "
                          "'69' || (10000001 + i) from n"),
           {GoodsCount - 1});
    // Purchase j: day j % 365 of 2026, warehouse j % 2, supplier j % 10.
    d.exec(QStringLiteral("with recursive n(j) as (select 0 union all select j + 1 from n where j < ?) "
                          "insert into jxc_jhd (j_sn, ghs_sn, ck_sn, j_jhrq, j_yfje, j_sfje, u_sn, j_note, a_name, "
                          "j_status, j_checker, j_chkrq, j_crk) select 'CJ' || printf('%011d', j), 100001 + j % 10, "
                          "case j % 2 when 0 then '100001' else '100002' end, date('2026-01-01', '+' || (j % 365) || "
                          "' days'), 100, 100, '100001', '', 'admin', 1, 'admin', '2026-01-01', 0 from n"),
           {Purchases - 1});
    // Line i of purchase i / 10: 10 bought, every third line nothing received yet.
    d.exec(QStringLiteral("with recursive n(i) as (select 0 union all select i + 1 from n where i < ?) "
                          "insert into jxc_jhsp (j_sn, g_sn, jh_sl, jh_rksl, jh_qxsl, jh_dj, jh_taxdj, jh_zje, jh_dzl, "
                          "a_name) select 'CJ' || printf('%011d', i / ?), printf('%08d', 10000001 + (i % ?)), 10, "
                          "case i % 3 when 0 then 0 else 10 end, 0, 8, 8, 80, 1, 'admin' from n"),
           {Purchases * LinesPerPurchase - 1, LinesPerPurchase, GoodsCount});
    // Receipt lines point back to their purchase line by id2, so each line needs a value of its
    // own; the row's id serves, and exists only after the insert.
    d.exec(QStringLiteral("update jxc_jhsp set id2 = id"));
    tx.commit();
}

void BM_AwaitingPurchasesAllTime(benchmark::State &state)
{
    purchasing::AwaitingFilter f;
    // The purchases are dated within 2026, so these bounds exclude none of them.
    f.from = QStringLiteral("2000-01-01");
    f.to = QStringLiteral("9999-12-31 23:59:59");
    int rows = 0;
    for (auto _ : state) {
        Params p;
        const Rows list = db->query(purchasing::awaitingPurchasesSql(f, 2, p), p);
        rows = list.size();
        Params lp;
        // Needs a list that is not empty: the lines read are those of its first purchase.
        const QString lines = purchasing::awaitingLinesSql(list.first().text("j_sn"), 2, lp);
        benchmark::DoNotOptimize(db->query(lines, lp).size());
    }
    state.counters["purchases"] = rows;
}
BENCHMARK(BM_AwaitingPurchasesAllTime)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_PickerList(benchmark::State &state)
{
    int rows = 0;
    for (auto _ : state) {
        Params p;
        // Supplier 100001 has the purchases with j % 10 = 0, which are all even and so in
        // warehouse 100001. That makes 1,000 purchases with 3,334 lines not yet received. An even
        // supplier code with this warehouse would match nothing.
        const QString sql = outstanding::listSql(purchasing::PurchaseOutstanding(), QStringLiteral("100001"),
                                                 QStringLiteral("100001"), nullptr, 2, p);
        rows = int(db->query(sql, p).size());
    }
    state.counters["lines"] = rows;
}
BENCHMARK(BM_PickerList)->Unit(benchmark::kMillisecond)->Iterations(5);

// Audit and cancel of one receipt of ten lines against ten outstanding purchase lines.
void BM_AuditAndCancelReceipt(benchmark::State &state)
{
    const OutstandingSource &s = purchasing::PurchaseOutstanding();
    const QString number = QStringLiteral("RK26010110001");
    // Taken once, before the timing, while these lines still have nothing received.
    for (const Row &l : db->query(QStringLiteral("select id2, g_sn, j_sn from jxc_jhsp where jh_rksl = 0 "
                                                 "order by id limit 10")))
        outstanding::insertLine(*db, s, number, l.text("g_sn"), 1, l.text("j_sn"), l.integer("id2"),
                                QStringLiteral("2026-01-01"), QStringLiteral("admin"));
    purchasing::GoodsReceiptHeader h{number,
                                     QStringLiteral("100001"),
                                     QStringLiteral("100001"),
                                     QStringLiteral("100001"),
                                     QStringLiteral("2026-01-01"),
                                     QString()};
    purchasing::saveGoodsReceipt(*db, h, false);
    for (auto _ : state) {
        // The cancel returns the receipt to its unaudited state, so that the next pass can audit
        // the same number again; the time reported covers the pair.
        benchmark::DoNotOptimize(purchasing::auditGoodsReceipt(*db, number));
        purchasing::cancelGoodsReceiptAudit(*db, number);
    }
}
// Registered last, so the two reading benchmarks run before this one writes its receipt. With a
// fixed iteration count the library does not call the function repeatedly to find one, which would
// insert the ten lines again under the same number.
BENCHMARK(BM_AuditAndCancelReceipt)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char **argv) { return runOnFreshBooks(argc, argv, makePurchases, db); }
