// The sales listing by salesperson: the audited sales and returns of a period as documents
// (with a document's ledger lines), as totals per goods and salesperson (with a goods'
// ledger lines) and as every ledger line. Plain statements; they only read.
#pragma once
#include "database/Database.h"

#include <QString>

namespace ywysales {

struct Filter {
    QString from, to;      // text bounds of the period; the last one takes the whole day
    QString boundOperator; // the operator whose warehouses bound the rows ("" no restriction)
    QString staffName;     // the salesperson by name ("" everyone)
    // The filter dialog's choices: the customer by code, the warehouse by name and the
    // document kind ("销售单", "退货单"); "" for all. The goods totals take none of them.
    QString customerSn, warehouseName, kind;
    QString goodsKey; // every line: contained in the goods code, pinyin code or name
};

// One row per document: djh, kh_sn, ck_sn, rq, yfje, sfje, wfje, yhje, fktype, u_sn, dnote,
// aname, gl_djh2, ls_th, khname, kh_jm, kh_tele, uname, ckname, dsort, ht_sn, checker,
// chkrq, hkje, lr; latest first, or by salesperson name (for printing).
QString documentsSql(const Filter &f, Params &params, bool bySalesperson = false);
// The ledger lines of one document in the order they were posted.
QString documentLinesSql(const QString &number, Params &params);
// Per goods and salesperson name: sl, zje, lr, je, taxje with the goods' own columns.
QString goodsTotalsSql(const Filter &f, Params &params);
// The ledger lines of one goods behind the totals, by number.
QString goodsLinesSql(const Filter &f, const QString &goodsSn, Params &params);
// Every sales and return ledger line with its profit rate lrl.
QString goodsDetailSql(const Filter &f, Params &params);

} // namespace ywysales
