// The system settings window's data: which column each control edits, loading, the checks
// and the write of a save, and the reset to the defaults of a new database.
#pragma once
#include <QHash>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <optional>

class Database;

namespace settings {

enum class Kind { Check, List, Number, Text };
enum Tab { Company, System, Pos, Mail };

// One control of the window and the column it edits.
struct Field {
    QString table; // jxc_company, jxc_xtcs, jxc_poscs or jxc_email
    QString column;
    QString caption;
    Kind kind;
    Tab tab;
    QStringList items = {}; // a list's entries: the stored value is the index
    double minimum = 0;     // numbers: the range the value is put into
    double maximum = 0;
    int decimals = 0;
    int maxLength = 0;      // texts: the stored length (0: the column's)
    QString onlyWhile = {}; // a number stored only while this check is on, else 0
    QString group = {};     // the group box of its tab that holds it ("" for none)
};
const QVector<Field> &Fields();
const Field *findField(const QString &column);

// Values by column name (the columns of the four tables do not clash).
using Values = QHash<QString, QVariant>;

// The columns stored sealed and shown masked: the mail password and the merchant key.
const QStringList &secretColumns();

// The window's values as the database holds them; the secrets are opened.
Values load(Database &db);

// A purchase receipt line not fully received (or a sale line not fully issued): the one
// with the greatest id.
struct PendingLine {
    QString billNo;
    QString goodsSn;
};
std::optional<PendingLine> pendingReceiptLine(Database &db);
std::optional<PendingLine> pendingIssueLine(Database &db);
// The refusals of saving steps 6 and 7 for such a line.
QString receiptRefusal(const PendingLine &line);
QString issueRefusal(const PendingLine &line);

// The checks of a save before its questions (company names, scale-barcode decimals and
// prefixes; numbers that are not finite) and those of the mail group: "" or the refusal.
QString checkBeforeSave(const Values &v);
QString checkMail(const Values &v);

// Writes the four rows in one transaction. A secret column not in `retyped` keeps its stored
// (sealed) value; a retyped one is stored sealed. Receipt/issue lines already marked by
// the caller. A number out of its range is put into it.
void save(Database &db, const Values &v, const QStringList &retyped);

// Recreates jxc_xtcs, jxc_poscs and jxc_email with the rows of a new database, keeping the
// schema-upgrade mark cs_employdate; one transaction. The company row stays.
void resetDefaults(Database &db);

// Marks every line not fully received (issued) as done, for a function switched off
// that was already off.
void completeReceiptLines(Database &db);
void completeIssueLines(Database &db);

} // namespace settings
