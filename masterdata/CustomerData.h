// Data functions of the customers: adding and changing (the name carried into the stock
// ledger and the cash journal), their salespersons, deleting, disabling, and copying a
// partner between the suppliers and the customers.
#pragma once
#include "database/Database.h"

#include <QString>
#include <QStringList>

namespace customers {

// The built-in customer: it cannot be deleted.
inline const QString BuiltInCustomerSn = QStringLiteral("100001");

struct CustomerInput {
    QString name;
    QString type; // kt_name as chosen
    QString zone; // z_name as chosen
    QString tele;
    QString contact;
    double openingReceivable = 0; // stored on the record only
    bool isDefault = false;
    bool forbidden = false;
    QString address;
    QString note;
    QStringList salespersons; // staff names ticked, in tree order
};

// kh_uname and kh_usn of the ticked staff: each name followed by ",", and the code of the
// first staff member of that name followed by ",", in the same order.
struct Salespersons {
    QString names, codes;
};
Salespersons collectSalespersons(Database &db, const QStringList &names);

// Another customer (not excludeId) carries exactly the trimmed name.
bool nameExists(Database &db, const QString &name, qint64 excludeId = 0);
// Adds the customer (checks done by the caller); returns the code. No account entry.
QString addCustomer(Database &db, const CustomerInput &in);
// Saves the customer of that code (its opening receivable stays); a changed name is carried
// into jxc_goodslist and jxc_xjyh (rows of this code only).
void modifyCustomer(Database &db, const QString &customerSn, const CustomerInput &in);

// The refusal of deleting ("" when it may go).
QString deleteRefusal(Database &db, const QString &customerSn);
// Deletes the customer's record only: account and cash rows with a customer's code are
// those of the member with the same code.
void deleteCustomer(Database &db, const QString &customerSn);
void setForbidden(Database &db, qint64 id, bool forbidden);

// Copies the customer of that row id into the suppliers; the refusal, or "" when copied.
QString copyToSupplier(Database &db, qint64 customerId);
// Copies the supplier of that row id into the customers; the refusal, or "" when copied.
QString copyToCustomer(Database &db, qint64 supplierId);

} // namespace customers
