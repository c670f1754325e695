// The goods' past in the sale and return line editors.
#include "sales/SaleHistory.h"

#include "common/Session.h"
#include "common/SystemParams.h"
#include "frame/LineEditor.h"
#include "frame/ListWindow.h"
#include "sales/SalesSlip.h"

#include <QTabWidget>

namespace sales {

// Sets up the editor's history and quote grids, runs a query for each and reports whether quotes
// were found. The sale and return editors share the columns and differ only in the SQL. The price
// right is read once at the start and decides the visibility of the price columns in both grids.
bool loadSaleHistory(LineEditor &editor, const QString &goods, const QString &customer, bool forReturn)
{
    const bool price = RightSeeSalePrice;
    ListGrid *history = editor.historyGrid;
    history->setColumns({{QStringLiteral("ls_xsrq"), QStringLiteral("销售日期")},
                         {QStringLiteral("gl_djh"), QStringLiteral("单据号")},
                         {QStringLiteral("ls_dj"), QStringLiteral("销售单价"), AmountDecimals, price},
                         {QStringLiteral("ls_sl"), QStringLiteral("数量"), QtyDecimals},
                         {QStringLiteral("ls_zje"), QStringLiteral("总金额"), AmountDecimals, price}});
    // Adds up the visible rows only, so the total follows what the grid currently shows.
    history->setFooter(QStringLiteral("ls_sl"), [](const ListGrid &grid) {
        double sum = 0;
        for (const auto &r : grid.visibleRows())
            sum += r.num(QStringLiteral("ls_sl"));
        return QString::number(sum, 'f', QtyDecimals);
    });
    // Only the customer's own purchases unless the settings show everybody's.
    const bool everybody = ShowCustomerHistory == QLatin1String("0") || ShowCustomerHistory == QLatin1String("False");
    // The goods value comes first, and the customer is added only when the SQL is built for one
    // customer. The same flag has to steer both, or values and placeholders differ in number.
    Params params{goods};
    if (!everybody)
        params << customer;
    history->query()->setSQL(forReturn ? returnHistorySql(everybody) : customerHistorySql(everybody), params);
    history->query()->open();

    // g_jj is hidden whatever the user's rights; the other two price columns follow the sale price
    // right.
    editor.quoteGrid->setColumns({{QStringLiteral("kb_bjrq"), QStringLiteral("报价日期")},
                                  {QStringLiteral("kb_bj"), QStringLiteral("报价"), AmountDecimals, price},
                                  {QStringLiteral("g_jj"), QStringLiteral("预设进价"), AmountDecimals, false},
                                  {QStringLiteral("g_sj"), QStringLiteral("预设售价"), AmountDecimals, price},
                                  {QStringLiteral("u_name"), QStringLiteral("报价人")},
                                  {QStringLiteral("kb_note"), QStringLiteral("备注")}});
    auto *quotes = editor.quoteGrid->query();
    quotes->setSQL(forReturn ? returnQuotesSql() : quotesSql(), {goods, customer});
    quotes->open();
    // The count is known only after the query is open. It shows or hides the page at index 1 and
    // is also the result.
    const bool anyQuote = quotes->recordCount() > 0;
    editor.cxPage->setTabVisible(1, anyQuote);
    return anyQuote;
}

} // namespace sales
