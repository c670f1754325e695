// The purchase figures of the stock ledger ("cj" receipts and "ct" returns, whose quantities
// and amounts are negative, so sums are net) and of the purchase documents, without a window:
// the detail, the totals per goods and per class, the price comparison, and the purchasing
// staff's documents with their lines, goods detail and totals per goods and handler. Every
// period includes the whole of its last day.
#pragma once
#include "database/Database.h"

#include <QString>

namespace statistics {

struct PurchaseFilter {
    QString from;          // start bound, "yyyy-MM-dd"
    QString to;            // end bound, "yyyy-MM-dd 23:59:59"
    QString goodsText;     // contained in the goods code, pinyin code, name or size
    QString classSn;       // the goods' class code begins with it; "" for every class
    QString boundOperator; // operator code under warehouse binding, "" without it
    // the filters of the search dialog
    QString supplierSn;   // exact supplier code (picked); wins over the text
    QString supplierText; // contained in the supplier's code, pinyin code or name
    QString handler;      // the handler's name
    QString kind;         // "进货单", "退货单" or "" for both
    QString warehouseSn;  // "" for every warehouse
};

// Detail "商品采购明细表": the ledger columns of the rows, newest first.
QString purchaseDetailSql(const PurchaseFilter &f, Params &params);
// Totals per goods: g_sn, g_name, dw_name, gg_name, color_name, ghs_name (the largest of
// each), gl_sl, gl_zje, gl_je, gl_taxje; by goods code.
QString purchaseSummarySql(const PurchaseFilter &f, Params &params);
// Totals per goods class (period, binding and class only): gc_sn, gcname, gl_sl, zje, gl_je,
// gl_taxje; by class code.
QString purchaseClassSql(const PurchaseFilter &f, Params &params);
// The lowest receipt price per goods and supplier of goods in use (not the discount goods):
// g_sn, ghs_sn, g_name, dw_name, gg_name, color_name, ghs_name, dj; each goods' cheapest
// supplier first, equal prices by supplier code.
QString priceComparisonSql(const PurchaseFilter &f, Params &params);

// The purchasing staff's filters: the toolbar's handler and the search dialog's.
struct BuyerFilter {
    QString from, to;
    QString boundOperator;
    QString toolbarHandler; // "" for all
    QString handler;        // the dialog's handler, "" for all
    QString kind;           // "进货单", "退货单" or ""
    QString warehouseSn;
    QString supplierSn;
};
// Audited receipts and returns: djh, ghs_sn, ck_sn, rq, yfje, sfje, zflx, u_sn, dnote,
// a_name, ghs_name, ghs_jm, u_name, ck_name; newest first.
QString buyerDocumentsSql(const BuyerFilter &f, Params &params);
// The lines of a receipt ("CJ") or return ("CT"): g_sn, g_name, dw_name, gg_name,
// color_name, dj, sl, zje, tax, je, taxdj, taxje; by id. "" for another number.
QString buyerDocumentLinesSql(const QString &number, Params &params);
// The ledger rows with a number, oldest first.
QString buyerGoodsDetailSql(const BuyerFilter &f, Params &params);
// Totals per goods and handler: g_sn, u_name, g_name, dw_name, gg_name, color_name,
// ghs_name, gl_sl, gl_zje, gl_je, gl_taxje; by goods code and handler.
QString buyerGoodsSummarySql(const BuyerFilter &f, Params &params);

} // namespace statistics
