// The audited sales slips and customer returns of a range as one list, both kinds in one
// shape: the sales query's document list and the daily report's attachment read it. A
// condition left empty does not restrict.
#pragma once
#include "database/Database.h"

#include <QString>
#include <QStringList>

struct SalesDocumentFilter {
    QString from, to;        // text bounds; the last one takes the whole of its day
    bool auditDate = false;  // the audit date instead of the document date
    bool ascending = false;  // "顺序"; "倒序" is the default
    QString kind;            // "" both, "xs" sales, "xt" returns, "qk" documents still to be collected or refunded
    QString key;             // over customer code, member name and initials, number and note
    QString warehouseSn;     // the advanced search's warehouse
    QString operatorName;    // its operator
    QString boundOperatorSn; // the operator whose warehouses bound the rows ("" all)
};

// One row per document: gl_djh, kh_sn, ck_sn, u_sn, a_name, rq, yfje, sfje, yhje, hkje,
// wfje, gtype, dnote, gl_djh2, ls_th, dsort, checker, chkrq, ls_lr, hy_name, hy_jm, u_name,
// ck_name; ordered by the chosen date, sales before returns, then the number.
QString SalesDocumentListSql(const SalesDocumentFilter &f, Params &params);

// Whether a listed document still needs collection (a sale) or a refund (a return), by the
// test of the collection dialog.
QString SalesDocumentOwedCondition(const QString &alias);

// The same test on a row of the list.
bool SalesDocumentOwes(const Row &row);

// " and (c1 like ? or c2 like ? …)" for a non-empty search text, a "contains" over each column.
QString ContainsAnyCondition(const QString &key, const QStringList &columns, Params &params);
