// Data functions of the suppliers: adding with an opening payable, changing (the name
// carried into the stock ledger and the cash journal), deleting, disabling, short codes,
// and the supplier types and regions they refer to by name.
#pragma once
#include <QString>

class Database;

namespace suppliers {

// The built-in supplier: it cannot be deleted.
inline const QString BuiltInSupplierSn = QStringLiteral("100001");
// Entry text of the opening payable; the modify dialog recognises the opening entry by it.
inline const QString OpeningPayableText = QStringLiteral("期初应付款");

struct SupplierInput {
    QString name;
    QString type; // gt_name as chosen
    QString zone; // region text as typed
    QString tele;
    QString contact;
    double openingPayable = 0;
    bool isDefault = false;
    bool forbidden = false;
    QString address;
    QString note;
};

// The opening payable of a supplier as an audited "YF" document ("期初应付款") with its entry in
// the supplier's account, replacing any earlier entries; the running balance and ghs_lwje
// follow. Joins the caller's transaction.
void writeOpeningPayable(Database &db, const QString &supplierSn, double amount, const QString &note);

// Another supplier (not excludeId) carries exactly the trimmed name.
bool nameExists(Database &db, const QString &name, qint64 excludeId = 0);
// Adds the supplier (checks done by the caller) and, for a non-zero opening payable, its
// audited "YF" document in jxc_ysyfk_dj and the same entry in jxc_ysyfk; returns the code.
QString addSupplier(Database &db, const SupplierInput &in);

// The newest account entry's text of the supplier ("" when none): the opening payable can be
// corrected only while it is OpeningPayableText.
QString newestAccountText(Database &db, const QString &supplierSn);
// Saves the supplier of that code; a changed name is carried into jxc_goodslist and jxc_xjyh
// (rows of this code only). With payableEditable the account rows get the new opening payable.
void modifySupplier(Database &db, const QString &supplierSn, const SupplierInput &in, bool payableEditable);

// The refusal of deleting ("" when it may go).
QString deleteRefusal(Database &db, const QString &supplierSn);
// Deletes the supplier, its account documents and entries and its payment rows of the cash
// journal, and re-runs the running balances of the cash accounts those rows were on; one
// transaction.
void deleteSupplier(Database &db, const QString &supplierSn);

void setForbidden(Database &db, qint64 id, bool forbidden);
// The short-code editor: trimmed, upper-cased, mapped; an empty code is accepted.
void setShortCode(Database &db, qint64 id, const QString &code);

} // namespace suppliers

// Supplier types (jxc_ghstype), customer types (jxc_khtype) and regions (jxc_zone): the
// "基本资料设置" lists that partners refer to by name.
namespace partnerlists {

struct ListKind {
    QString table;      // "jxc_ghstype", "jxc_khtype", "jxc_zone"
    QString snColumn;   // "gt_sn", "z_sn"
    QString nameColumn; // "gt_name", "z_name"
    QString defaultColumn;
    QString jmColumn; // "" when the list keeps no short code
};
ListKind supplierTypes();
ListKind customerTypes(); // four-digit codes from "1000": the next is the highest + 1
ListKind zones();

// Adds (id 0) or changes (id) an entry; "默认选择" ticked clears the flag on every other entry.
void saveEntry(Database &db, const ListKind &kind, qint64 id, const QString &name, bool isDefault);
// The refusal of deleting an entry by name ("" when it is not in use).
QString deleteRefusal(Database &db, const ListKind &kind, const QString &name);
void deleteEntry(Database &db, const ListKind &kind, qint64 id);

} // namespace partnerlists
