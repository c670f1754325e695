// The supplier overview without a window: one supplier's audited receipts and returns with
// their lines, what is owed to it by its account, its note and the log of contacts with it.
#pragma once
#include "database/Database.h"

#include <QString>

namespace masterdata {

// The audited receipts, then the audited returns of the supplier (djh, yfje, sfje, zflx,
// u_name, ck_name); with an operator given only those of the warehouses he is bound to.
QString overviewDocumentsSql(const QString &supplierSn, const QString &boundOperatorSn, Params &params);
// The lines of a listed receipt ("CJ") or return ("CT") with the goods name and unit (dj,
// sl, je, tax, taxdj, taxje, zje); "" for another number.
QString overviewLinesSql(const QString &billNo, Params &params);
// "我方欠款": the balance of the supplier's newest account row (by date, then entry); 0 without one.
double supplierAccountBalance(Database &db, const QString &supplierSn);

// The note of the supplier; saving keeps at most 200 characters of the trimmed text.
QString supplierNote(Database &db, const QString &supplierSn);
void saveSupplierNote(Database &db, const QString &supplierSn, const QString &note);

// The contacts with the supplier whose staff member still exists, in the order they were
// recorded (id, lx_rq, lx_note, u_sn, u_name).
QString contactsSql(const QString &supplierSn, Params &params);
struct Contact {
    QString date;    // "yyyy-MM-dd"
    QString note;    // as typed; stored trimmed with its ASCII punctuation in full-width form
    QString staffSn; // who made the contact
};
// "联系内容必须填写！" when the note is empty, else "".
QString contactRefusal(const Contact &c);
qint64 addContact(Database &db, const QString &supplierSn, const Contact &c);
void modifyContact(Database &db, qint64 id, const Contact &c);
void deleteContact(Database &db, qint64 id);

} // namespace masterdata
