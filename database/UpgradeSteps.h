// The dated upgrade steps that bring a database made by an older release up to the
// present tables and columns, and the pass that runs them.
#pragma once
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class Database;

namespace upgrade {

// What the steps need from the layers above the database: the signed-in operator (the
// opening ledger rows carry the name) and the pinyin initials of a name.
struct Context {
    QString operatorName;
    std::function<QString(const QString &)> initials;
};

// The tools a step works with, all on the step's own transaction.
class Work {
public:
    Work(Database &db, const Context &context) : m_db(db), m_context(context) {}

    Database &db() { return m_db; }
    const Context &context() const { return m_context; }

    // True when the probe fails: the table or the column is missing.
    bool lacks(const char *table, const char *column);
    // Adds each listed column ("name type, name type") that the table lacks, as the
    // catalogue defines it; a column already there is kept, one the catalogue's table
    // does not have is left out. Tables outside the catalogue take the listed type.
    void add(const char *table, const char *columns);
    // Drops and makes afresh with their seed rows the listed tables (blank-separated):
    // scratch, summary and seed tables only, whose rows may go.
    void recreate(const char *tables);
    // Makes each listed table that is missing; a table that exists keeps its rows.
    void ensure(const char *tables);
    // Raises the length limit of a text column to the catalogue's width (else to `width`);
    // a wider column is left as it is.
    void widen(const char *table, const char *column, int width);
    int exec(const QString &sql, const QVariantList &params = {});
    int exec(const char *sql) { return exec(QString::fromUtf8(sql)); }
    // Runs the block; its first failing statement ends it silently, undoing only the
    // block's own changes.
    void ignoringErrors(const std::function<void()> &block);

private:
    // Runs one statement; inside ignoringErrors on a savepoint of its own, so that a
    // failure undoes only that statement and ends the block.
    void guarded(const std::function<void()> &statement);

    Database &m_db;
    const Context &m_context;
    bool m_ignoring = false;
};

struct Step {
    const char *gate; // runs when the mark is less than this (text order)
    const char *mark; // written after the work; nullptr: the gate
    void (*work)(Work &);
};

// Every step, in the order they run (not strictly the order of their dates).
const std::vector<Step> &steps();
// The mark of a database that has every step: create-all writes it.
QString currentMark();
// The mark every server database starts at (create-all's when the server engine came): the
// steps up to it are written for the embedded engine alone and never run on a server; every
// later step runs on both.
QString serverFirstMark();

// One pass over the steps whose gate is later than the database's mark. Each step runs
// in one transaction together with moving the mark to its date, so a failed step leaves
// no trace and stays due: the error is thrown, naming the step. A mark at or after the
// last step runs nothing.
void UpgradeDatabase(Database &db, const Context &context);
// The same over a list of steps of the caller's.
void UpgradeDatabase(Database &db, const Context &context, const std::vector<Step> &list);

} // namespace upgrade
