// The supplier statement over books of 1,000,000 rows: the closing balance of all suppliers
// from an account of 1,000,000 rows (2,000 suppliers over two years), and the sales summary
// of one supplier's goods over a stock ledger of 1,000,000 rows (1,000 goods of 20
// suppliers, purchases, returns and sales over two years).
#include "BenchBooks.h"
#include "purchasing/SupplierStatement.h"

namespace {

constexpr int Rows = 1000000;
constexpr int Suppliers = 2000;
constexpr int GoodsCount = 1000;
Database *db = nullptr;

void makeBooks(Database &d)
{
    Transaction tx(d);
    d.exec(QStringLiteral("insert into jxc_ckxx (ck_sn, ck_name, ck_asn, ck_default) values "
                          "('100001', '主仓库', '100001,', 1), ('100002', '二号库', '', 0)"));
    d.exec(QStringLiteral("with recursive n(i) as (select 0 union all select i + 1 from n where i < 19) "
                          "insert into jxc_ghsxx (ghs_sn, ghs_name, ghs_jm) "
                          "select 100001 + i, '供货商' || i, 'GHS' || i from n"));
    d.exec(QStringLiteral("with recursive n(i) as (select 0 union all select i + 1 from n where i < ?) "
                          "insert into jxc_goods (g_sn, g_name, g_jm, dw_name, gc_sn, g_kc, ghs_sn) "
                          "select printf('%08d', 10000001 + i), '商品' || i, 'SP' || i, '件', '1001', 0, "
                          "100001 + i % 20 from n"),
           {GoodsCount - 1});
    // Ledger row i: day i % 730 from 2025-01-01, flags cj / ct / xs / xt in turn.
    d.exec(QStringLiteral(
               "with recursive n(i) as (select 0 union all select i + 1 from n where i < ?) "
               "insert into jxc_goodslist (gl_flag, gl_djh, gl_kdrq, g_sn, g_name, gl_sl, gl_zje, gl_je, gl_taxje, "
               "gl_lr, ck_sn, ghs_sn, a_name) "
               "select case i % 4 when 0 then 'cj' when 1 then 'ct' when 2 then 'xs' else 'xt' end, "
               "'XS' || printf('%011d', i / 10), date('2025-01-01', '+' || (i % 730) || ' days'), "
               "printf('%08d', 10000001 + (i % ?)), '', case i % 4 when 1 then -1 when 3 then -1 else 2 end, "
               "10, 10, 0, 2, case i % 2 when 0 then '100001' else '100002' end, '100001', 'admin' from n"),
           {Rows - 1, GoodsCount});
    // Account row i: supplier i % 2,000, day i % 730, a running balance.
    d.exec(QStringLiteral("with recursive n(i) as (select 0 union all select i + 1 from n where i < ?) "
                          "insert into jxc_ysyfk (k_type, k_ghskh, k_rq, gl_djh, k_yfje, k_ljje) "
                          "select 'ghs', 100001 + i % ?, date('2025-01-01', '+' || (i % 730) || ' days'), "
                          "'CJ' || printf('%011d', i), 10, i / ? * 10.0 from n"),
           {Rows - 1, Suppliers, Suppliers});
    tx.commit();
}

void BM_ClosingBalanceAllSuppliers(benchmark::State &state)
{
    double balance = 0;
    for (auto _ : state)
        balance = purchasing::supplierClosingBalance(*db, QString(), QStringLiteral("2026-06-30 23:59:59"));
    state.counters["balance"] = balance;
}
BENCHMARK(BM_ClosingBalanceAllSuppliers)->Unit(benchmark::kMillisecond)->Iterations(3);

// The supplier text "供货商1" matches 11 of the 20 suppliers, "供货商7" one of them.
void BM_SalesSummaryOneYear(benchmark::State &state)
{
    purchasing::SuppliedFilter f;
    f.from = QStringLiteral("2025-06-01");
    f.to = QStringLiteral("2026-05-31 23:59:59");
    f.supplierText = state.range(0) == 1 ? QStringLiteral("供货商7") : QStringLiteral("供货商1");
    int rows = 0;
    for (auto _ : state) {
        Params p;
        const QString sql = purchasing::soldSummarySql(f, p);
        rows = int(db->query(sql, p).size());
    }
    state.counters["goods"] = rows;
}
BENCHMARK(BM_SalesSummaryOneYear)->Arg(11)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv) { return runOnFreshBooks(argc, argv, makeBooks, db); }
