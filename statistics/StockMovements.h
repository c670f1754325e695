// The purchase-sale-stock figures of the stock ledger without a window: the detail with one
// row per ledger row on its incoming or outgoing side, the opening entries, and the summary
// per goods (opening, receipts, issues, closing and their difference). Every period
// includes the whole of its last day.
#pragma once
#include "database/Database.h"

#include <QString>

namespace statistics {

struct MovementFilter {
    QString from;             // start bound, "yyyy-MM-dd"
    QString to;               // end bound, "yyyy-MM-dd 23:59:59"
    QString goodsText;        // contained in (exact: equal to) the goods code, pinyin code, name or size
    bool exact = false;       // "精确查询"
    QString categorySn;       // codes beginning with it; "" for every category
    QString warehouseSn;      // "" for every warehouse
    QString boundOperator;    // operator code under warehouse binding, "" without it
    bool atCost = false;      // "按成本价统计": sales and returns at their cost
    bool periodOnly = true;   // summary "统计本期": only goods that moved in the period
    bool nonZeroOnly = false; // opening entries "数量为0不显示"
};

// Detail: gl_djh, gl_kdrq, ghs_name, g_sn, g_name, gc_name, dw_name, gg_name, color_name,
// dnote (the kind), ck_name, gl_sqsl, gl_sqje, rkdj, rksl, rkje, ckdj, cksl, ckje, gl_kc,
// gl_pjjj, gl_kczje, gl_chkrq, a_name, gl_checker, gl_note, id, gl_flag, g_sccs; by
// warehouse name, goods code, date, id. Quantities read positive in each kind's direction.
QString movementDetailSql(const MovementFilter &f, Params &params);
// The opening entries ('qc') of any date in the same columns, by goods code, date, id.
QString openingEntriesSql(const MovementFilter &f, Params &params);

// Computes the summary into the operator's rows of jxc_jxchz; the caller holds the
// transaction in which it reads them back (summaryResultSql).
void fillSummaryRows(Database &db, const MovementFilter &f, const QString &operatorName);
// The operator's rows per goods: g_sn, g_name, dw_name, gg_name, color_name, gc_name,
// gl_kc, gl_kczje (opening), rksl, rkzje, cksl, ckzje, glkc, glkczje (closing), cesl,
// ceje (opening + receipts - issues - closing); by goods code.
QString summaryResultSql(const MovementFilter &f, const QString &operatorName, Params &params);
// Both in one transaction, so that two sign-ins under one name cannot mix their rows.
Rows movementSummary(Database &db, const MovementFilter &f, const QString &operatorName);

} // namespace statistics
