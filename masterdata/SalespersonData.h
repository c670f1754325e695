// Data functions of the salesperson window: the staff it offers, the audited documents a
// staff member handled with their ledger lines, his purchase and sales totals, his remark
// and his dated log (jxc_ywyrz).
#pragma once
#include "database/Database.h"

#include <QString>

namespace salesperson {

struct Statement {
    QString sql;
    Params params;
};

// Every staff member in id order, disabled ones included; with own scope on (cs_shtc) an
// operator outside the administrator role sees only staff of all warehouses ("-1") or of
// a warehouse that lists him.
Statement staffStatement();
// The audited purchase receipts, purchase returns, sales slips and sales returns of the
// staff member, kinds in that order (dsort 1, 2, 4, 5), with djh, ck_name, yfje, sfje,
// u_name, zflx and the partner's name. Sales documents name a member (jxc_hyxx) in kh_sn.
// With warehouse binding (cs_cgyh "1") an operator outside the administrator role sees
// only documents of the warehouses that list him.
Statement documentsStatement(const QString &staffSn);
// The ledger rows of the document in id order: g_sn, g_name, dw_name, dj, sl, je, tax,
// taxdj, taxje, zje.
Statement linesStatement(const QString &billNo);

// Purchase total: receipts plus returns (stored negated); sales total: slips plus sales
// returns (stored negated). Every state and every warehouse counts.
struct Totals {
    double purchase = 0;
    double sales = 0;
};
Totals totals(Database &db, const QString &staffSn);
// A total as the window shows it: at most two decimals, no trailing zeros, "0" for zero.
QString totalText(double value);

// u_note of the staff record = the trimmed text.
void saveRemark(Database &db, qint64 staffId, const QString &text);

// "日志内容必须填写！" for an empty content, else "".
QString logRefusal(const QString &content);
void addLogEntry(Database &db, const QString &staffSn, const QString &date, const QString &content);
void modifyLogEntry(Database &db, qint64 id, const QString &date, const QString &content);
void deleteLogEntry(Database &db, qint64 id);
// The staff member's log in id order.
Statement logStatement(const QString &staffSn);

} // namespace salesperson
