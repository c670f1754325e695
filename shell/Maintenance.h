// The data behind the maintenance windows: the clean-up with its backup, the branch
// identity, the company data of the set-up guide, the tips of the day, the notes pad and
// the operation log view. No window is needed to call any of them.
#pragma once
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <optional>

class Database;

namespace maintenance {

// ---- Clean-up --------------------------------------------------------------------------

enum class Cleanup {
    KeepMasterData, // goods (stock 0, supplier "100001"), partners, members, operators stay
    KeepPartners,   // the same without remaking the stock balances (the guide's third choice)
    DeleteAll,      // every table remade with its seed rows: only "admin", empty password
};

// The copy written before a clean-up: CurAccountSetName + yy_MM_dd_hh_mm_ss + ".DAT" in
// folder (the program folder by default). The file written, "" when the copy failed.
QString backupBeforeCleanup(Database &db, const QString &folder = {},
                            const QDateTime &moment = QDateTime::currentDateTime());
// Runs the clean-up in one transaction: an error leaves every table as it was and is thrown.
void runCleanup(Database &db, Cleanup kind);

// ---- Branch identity (jxc_fd) ------------------------------------------------------------

struct Branch {
    QString sn, name, exportDate;
};
// The first row of jxc_fd, nothing when the table is empty.
std::optional<Branch> firstBranch(Database &db);
// Trims and maps both texts, refuses an empty one with its message, and writes them into
// every row when the first row has a code, else inserts a row. "" when saved.
QString saveBranch(Database &db, const QString &sn, const QString &name);

// ---- Company data of the guide ---------------------------------------------------------------

struct Company {
    QString name, shortName, phone, address; // c_name, c_jc, c_tele, c_address
};
Company readCompany(Database &db);
// Writes the four trimmed texts into the first jxc_company row.
void writeCompany(Database &db, const Company &c);

// ---- Tips of the day -------------------------------------------------------------------------

struct Tip {
    qint64 id = 0;
    QString text;
};
// The tip to show on opening (the first not shown last unless it carries an older date,
// then the second, else the lowest), marked as shown. Nothing when there are no tips.
std::optional<Tip> openingTip(Database &db, const QDate &today);
// The next higher / lower id after the given one, going round; marked as shown.
std::optional<Tip> nextTip(Database &db, qint64 shownId, const QDate &today);
std::optional<Tip> previousTip(Database &db, qint64 shownId, const QDate &today);
// Whether the tip opens after sign-in (t_mryt "1"), and writing that switch.
bool tipAtStart(Database &db);
void setTipAtStart(Database &db, bool on);

// ---- Notes pad --------------------------------------------------------------------------------

// The note of the first jxc_bqjl row as stored (rich text), "" without a row.
QString loadNote(Database &db);
// Stores the note in the first row, adding it when the table has none.
void saveNote(Database &db, const QString &richText);
// Where the search text first occurs in the note's plain text, ignoring case and looking
// from the second character on; -1 when not found or the trimmed key is empty.
int findInNote(const QString &plainText, const QString &key);

// ---- Operation log view ------------------------------------------------------------------------

// The statement of the log list: rows from the first day to the end of the last one whose
// note or operator contains the key (mapped like every search), newest first.
QString logSearchSql(const QDate &from, const QDate &to, const QString &key, QVariantList &params);
// Deletes every log row, whatever the period. Returns the count.
int clearLog(Database &db);

} // namespace maintenance
