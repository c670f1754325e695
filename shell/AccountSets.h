// Account sets: separate databases of the same schema in data/, listed in the registry
// data/codeinfo.dll (table jxc_xtzt). Creating, changing, deleting, backing up and
// restoring a set; the windows only ask and show.
#pragma once
#include <QDateTime>
#include <QString>

class Database;

namespace accountsets {

struct SetFields {
    QString name; // trimmed and mapped with SafeSQLText before it is stored
    QString note;
    bool isDefault = false;
    bool forbidden = false;
};

// The outcome of a file operation: ok, or the message that tells the operator why not.
struct Outcome {
    bool ok = false;
    QString message;
};

// Adds a set: its registry row (code = the next code, file "jxc_" + code + ".mdb") and
// a new database made by create-all on a connection of its own; the main connection
// stays where it is. All or nothing: a failure leaves neither the row nor the file.
// Returns the new code. The name must not be empty (the dialog checks).
QString createSet(Database &registry, const SetFields &fields);
// Changes a set's name, remark and marks; a new default takes the mark from every other set.
void modifySet(Database &registry, qint64 id, const SetFields &fields);
// When no set is the default, the built-in set "100001" becomes it.
void setDefaultZT(Database &registry);
// Deletes the registry row and the set's file. The file goes only when its name is a
// plain file name in data/ and it is not the database in use; otherwise message says so.
Outcome deleteSet(Database &registry, qint64 id);

// The set's backup file name: zt_name + yy_MM_dd_hh_mm_ss + ".DAT".
QString backupFileName(const QString &setName, const QDateTime &moment);
// Copies the set's database into folder through the engine's online backup.
Outcome backupSet(Database &registry, qint64 id, const QString &folder,
                  const QDateTime &moment = QDateTime::currentDateTime());
// Copies a backup file of ours over the set's database (never the set in use).
Outcome restoreSet(Database &registry, qint64 id, const QString &backupFile);

} // namespace accountsets
