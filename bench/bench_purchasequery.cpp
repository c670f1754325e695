// "汇总表" of the purchase and return query over one year in a stock ledger of 1,000,000
// rows (purchases, returns and sales of 1,000 goods over two years, two warehouses).
#include "BenchBooks.h"
#include "purchasing/PurchaseQuery.h"

namespace {

constexpr int LedgerRows = 1000000;
// Being even, this count ties each goods to one warehouse, since the ledger rows take both from i,
// by i % 1000 and i % 2: goods 10000001 lies only in 100001, goods 10000002 only in 100002.
constexpr int GoodsCount = 1000;
// Benchmark functions receive only a State, so the database reaches them through this pointer,
// which main hands to runOnFreshBooks.
Database *db = nullptr;

void makeBooks(Database &d)
{
    Transaction tx(d);
    d.exec(QStringLiteral("insert into jxc_ckxx (ck_sn, ck_name, ck_asn, ck_default) values "
                          "('100001', '主仓库', '', 1), ('100002', '二号库', '', 0)"));
    d.exec(QStringLiteral("insert into jxc_ghsxx (ghs_sn, ghs_name, ghs_jm) values ('100001', '普通供货商', 'PTGHS')"));
    // The recursion starts at 0 and includes its bound, hence GoodsCount - 1: 999 gives 1,000
    // goods, codes 10000001 to 10001000.
    d.exec(QStringLiteral("with recursive n(i) as (select 0 union all select i + 1 from n where i < ?) "
                          "insert into jxc_goods (g_sn, g_name, g_jm, dw_name, gc_sn, g_kc) "
                          "select printf('%08d', 10000001 + i), '商品' || i, 'SP' || i, '件', '1001', 0 from n"),
            {GoodsCount - 1});
    // Row i: day i % 730 from 2025-01-01, flags cj / ct / xs in turn, one document per 10 rows.
    d.exec(QStringLiteral(
               "with recursive n(i) as (select 0 union all select i + 1 from n where i < ?) "
               "insert into jxc_goodslist (gl_flag, gl_djh, gl_kdrq, gl_chkrq, g_sn, g_name, gl_sl, gl_zje, gl_je, "
               "gl_taxje, ck_sn, ghs_sn, a_name, gl_note) "
               "select case i % 3 when 0 then 'cj' when 1 then 'ct' else 'xs' end, "
               "'CJ' || printf('%011d', i / 10), date('2025-01-01', '+' || (i % 730) || ' days'), "
               "date('2025-01-01', '+' || (i % 730) || ' days'), printf('%08d', 10000001 + (i % ?)), '', "
               "case i % 3 when 1 then -1 else 2 end, 10, 10, 0, case i % 2 when 0 then '100001' else '100002' end, "
               "'100001', 'admin', '' from n"),
           {LedgerRows - 1, GoodsCount});
    tx.commit();
}

void BM_SummaryOneYear(benchmark::State &state)
{
    purchasing::PurchaseQueryFilter f;
    // The ledger runs from 2025-01-01 to 2026-12-31, so these 365 of its 730 days hold about half
    // of the rows.
    f.from = QStringLiteral("2025-06-01");
    f.to = QStringLiteral("2026-05-31 23:59:59");
    int rows = 0;
    for (auto _ : state) {
        // The parameters start empty on each pass because purchaseSummarySql fills them along with
        // the text; building the statement is part of the measured time.
        Params p;
        const QString sql = purchasing::purchaseSummarySql(f, p);
        rows = int(db->query(sql, p).size());
    }
    state.counters["goods"] = rows;
}
BENCHMARK(BM_SummaryOneYear)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv) { return runOnFreshBooks(argc, argv, makeBooks, db); }
