// The supplier statement without a window: the receipts and returns of suppliers over a
// period with what is due, paid and owed, the ledger rows of one of them, the closing
// balance of the supplier account at the period's last day, the goods a supplier delivered
// and how the goods of a supplier sold.
#pragma once
#include "database/Database.h"

#include <QString>

namespace purchasing {

// The conditions of the document list. The range is given as text bounds (the last one
// takes the whole of its day).
struct StatementFilter {
    QString from, to;
    QString supplierSn;      // "" every supplier
    QString key;             // part of the document number ("" every number)
    bool ascending = true;   // "顺序" (the default); "倒序" otherwise
    QString boundOperatorSn; // the operator whose warehouses bound the rows ("" all)
};

// One row per receipt of the period in any state and per audited return (djh, ghs_sn,
// ck_sn, u_sn, rq, yfje, sfje, wfje, yhje, zflx, dnote, a_name, dsort, checker, chkrq, hkje,
// ghs_name, ghs_jm, u_name, ck_name); a document whose supplier, handler or warehouse
// record is missing is left out.
QString statementDocumentsSql(const StatementFilter &f, Params &params);
// The posted ledger rows of one document, in the order they were written.
QString statementLinesSql(const QString &billNo, Params &params);

// The closing balance of the supplier account on the day `to` (its whole day): the
// balance of the supplier's latest row up to then, or with no supplier the sum over every
// supplier of its own latest balance. 0 when there is no row.
double supplierClosingBalance(Database &db, const QString &supplierSn, const QString &to);

// The conditions of the supplied-goods and sold-goods views.
struct SuppliedFilter {
    QString from, to;
    QString supplierSn;      // supplied goods: "" every supplier
    QString supplierText;    // sold goods: part of the default supplier's name, initials (or code)
    QString goodsKey;        // part of the goods name, initials or code ("" every goods)
    bool ascending = true;   // detail order of the supplied goods
    QString boundOperatorSn; // the operator whose warehouses bound the rows ("" all)
};

// "汇总表" of the supplied goods: per enabled goods the net quantity and amounts of the
// audited receipts and returns (sl, zje, je, taxje, rq, g_sn, g_name, g_jm, dw_name,
// gg_name, color_name, g_sccs, g_bz, g_kc).
QString suppliedSummarySql(const SuppliedFilter &f, Params &params);
// "流水表" of the supplied goods: every posted receipt and return row.
QString suppliedDetailsSql(const SuppliedFilter &f, Params &params);
// "汇总表" of the sold goods whose default supplier matches the text: per goods the sales
// net of returns with the gross profit and its rate (g_sn, gname, dwname, ggname,
// colorname, xssl, xsje, xslr, je, taxje, lrl, ghsname, ghsjm, gsccs, gbz, gkc).
QString soldSummarySql(const SuppliedFilter &f, Params &params);
// "流水表" of the sold goods: every posted sale and customer-return row with ghs_jm and lrl.
QString soldDetailsSql(const SuppliedFilter &f, Params &params);

} // namespace purchasing
