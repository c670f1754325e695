// Data functions of the expense and income register (jxc_yyfy) and its kinds (jxc_fylx):
// saving, changing and deleting waiting entries, the three lists, the kinds and the voucher.
#pragma once
#include "database/Database.h"

#include <QString>

struct DocumentKind;
namespace report {
class Report;
}

namespace expenses {

// What differs between the expense and the income side.
struct Side {
    const DocumentKind &kind; // FY or SR
    QString sc;               // fy_sc: "费用" / "收入"
    QString flag;             // fy_flag: "1" / "2"
    int sign;                 // stored fy_je = keyed amount × sign
    int fx;                   // jxc_fylx.fy_fx: 0 / 1
    QString noKind;           // "请选择费用类型！"
    QString noAccount;        // "请选择付款账户！"
};
const Side &ExpenseSide();
const Side &IncomeSide();
// The side of a stored fy_flag; nullptr for any other flag.
const Side *SideOfFlag(const QString &flag);

// An entry as the dialog keys it: the amount positive on both sides.
struct Entry {
    QString date; // "yyyy-MM-dd"
    QString kind; // the kind's name
    QString userSn, deptSn;
    QString account; // an account name or NoAccountText
    double amount = 0;
    QString note;
};

// The first failing check in the dialog's order, or "": the amount, the kind, the
// handler, the department, then the account.
QString entryRefusal(const Side &side, const Entry &e);
// Draws the side's next number for the entry's date and appends the waiting row, in one
// write transaction; returns the number.
QString addEntry(Database &db, const Side &side, const Entry &e, const QString &operatorName);
// Changes the waiting row in place (its number, side, state and operator stay); false when
// the row is no longer waiting.
bool modifyEntry(Database &db, qint64 id, const Side &side, const Entry &e);
// Deletes the waiting rows of the number; false when none was waiting.
bool deleteEntry(Database &db, const QString &billNo);

// The filters of the two pages; kind "" and dept "" for all.
struct Filter {
    QString from, to; // bounds compared with fy_rq as text
    QString kind;
    QString deptSn;
    QString key; // audited pages only, already trimmed
};
// The entries waiting for audit (Q_Fysr2), the audited ones (Q_Fysr1) and their summary
// per kind and department (Q_DhxsHZ). Entries whose handler or department is gone are not listed.
QString waitingSql(const Filter &f, Params &params);
QString detailSql(const Filter &f, Params &params);
QString summarySql(const Filter &f, Params &params);

// Kinds. A name is unique over both sides; "费用" and "收入" are built in.
QString kindNameRefusal(Database &db, const QString &name, qint64 exceptId);
qint64 addKind(Database &db, const QString &name, const QString &note, int fx);
void modifyKind(Database &db, qint64 id, const QString &name, const QString &note);
QString kindDeleteRefusal(Database &db, qint64 id);
void deleteKind(Database &db, qint64 id);

// The voucher of one entry: "report\fyd.fr3", or the built-in layout when the file is
// missing, with the entry's variables and digit boxes. False when the entry is gone.
bool prepareVoucher(report::Report &report, Database &db, qint64 id);
// The built-in layout of a list or voucher template ("fyd", "fyjsrdsh", "fyjsrmxb", "fyjsrhzb").
void loadTemplateOrBuiltIn(report::Report &report, const QString &name);

} // namespace expenses
