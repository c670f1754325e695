// Data functions of the member accounts window: the members with their stored value as
// account ("欠款" below 0), the ledger lines each bought, the journal of member purchases by
// goods line, the payments into stored value and the monthly consumption ranking.
#pragma once
#include "database/Database.h"
#include "members/MemberQuery.h"

#include <QString>

namespace members {

enum class Arrears { All, Owing, NotOwing }; // "所有", "欠款", "未欠款"

// Every member (the walk-in member too) with hl_name, hl_zk and hh_name, by code.
QString accountsSql(const QString &levelSn, Arrears arrears, const QString &key,
                    const memberquery::AdvancedQuery *advanced, Params &params);
// The member's sale and return rows of the ledger, newest first.
QString boughtSql(const QString &memberSn, Params &params);
// from/to are text bounds (the last covering its whole day). Sale lines and return lines
// (quantity and amount negative) of audited documents: xsrq, hy_bh, hy_name, g_sn, g_name,
// dw_name, dj, dzl, zhj, sl, zje, gl_djh, a_name; newest first. With warehouses bound to
// operators, only documents of the operator's warehouses.
QString purchaseJournalSql(const QString &from, const QString &to, const QString &memberKey,
                           const QString &goodsKey, Params &params);
// The stored-value journal without counted-card top-ups, sjje = xf_je + xf_yhje; newest first.
QString paymentsSql(const QString &from, const QString &to, const QString &key, Params &params);
// One row per member and month ("yyyy-MM" in xsrq) of its ledger sales and returns: xssl,
// xsje; by month (latest first), amount, quantity (both largest first), then member code.
QString rankingSql(const QString &from, const QString &to, const QString &key, Params &params);

} // namespace members
