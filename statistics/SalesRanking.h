// The sales ranking of the stock ledger without a window: sale rows "xs" and customer-return
// rows "xt" (negative), so every sum is net. Goods ranked by quantity (within a category
// branch), one goods by customer type, region or name, the customers of matching goods, and
// the slow movers by turnover ratio. The discount goods and disabled goods never rank.
#pragma once
#include "database/Database.h"

#include <QString>

namespace statistics {

struct RankingFilter {
    QString from;          // start bound, "yyyy-MM-dd"
    QString to;            // end bound, "yyyy-MM-dd 23:59:59"
    QString goodsText;     // the goods text of the page
    QString warehouseSn;   // "" for every warehouse (pages 1, 2 and 5)
    QString classSn;       // category branch of page 2, "" for all
    QString boundOperator; // operator code under warehouse binding (pages 3 and 4)
};

// Pages 1 and 2: g_sn, g_name, gc_name, g_kc, xssl, xsje, xslr, je, taxje, lrl; by quantity,
// largest first. The goods text is contained in the goods' code, pinyin code, name or size.
QString goodsRankingSql(const RankingFilter &f, Params &params);

// Page 3: the rows of the goods whose code or name is the text, or whose size contains it.
enum class CustomerView { Type, Region, Name };
// Type and region: kt_name, xssl, xsje, je, taxje (rows of a counterpart without a customer
// record drop out); name: khname, xssl, xsje, xslr, lrl, je, taxje. "" for an empty text.
QString goodsByCustomerSql(const RankingFilter &f, CustomerView view, Params &params);

// Page 4: gsn, gname, khname, xssl, xsje, xslr, lrl, je, taxje per counterpart code, for the
// goods whose code, pinyin code, name or size contains the text (all for an empty one).
QString customerRankingSql(const RankingFilter &f, Params &params);

// Page 5: goods both bought ("cj"/"ct") and sold in the period: g_sn, g_name, cgsl, xssl,
// g_kc, zzbl = round(sold × 100 / (bought + stock), 2), 0 when that is 0; slowest first.
QString slowMoversSql(const RankingFilter &f, Params &params);

} // namespace statistics
