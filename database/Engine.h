// The engine under Database, Transaction and HeldStatement: what SQLite and PostgreSQL each do
// their own way. Only the files of database/ include it.
#pragma once
#include "database/Database.h"
#include "database/RowPage.h"

struct sqlite3;

namespace dbengine {

// A HeldStatement's prepared statement.
class Held {
public:
    virtual ~Held() = default;
    virtual void bind(int at, double v) = 0;
    virtual void bind(int at, qint64 v) = 0;
    virtual void bind(int at, const QString &v) = 0;
    // The row is one streamed by the same engine.
    virtual void bindColumn(int at, const RowView &row, int column) = 0;
    virtual int run() = 0;
    virtual void queue() { run(); }
};

// What a statement sent ahead answered (see Ahead), once its round trip has come back.
struct Answer {
    bool answered = false;
    int changed = 0;
    Rows rows;
};

class Engine {
public:
    virtual ~Engine() = default;
    virtual DatabaseEngine kind() const = 0;

    virtual int exec(const QString &sql, const Params &params) = 0;
    // A write whose count nobody reads (Database::queue); runs at once unless the engine can wait.
    virtual void queue(const QString &sql, const Params &params) { exec(sql, params); }
    // A statement whose answer is read later (Database::execAhead, queryAhead; `rows` tells
    // which); runs at once unless the engine can wait. sendAhead() makes the round trip that
    // answers what waits.
    virtual std::shared_ptr<Answer> ahead(const QString &sql, const Params &params, bool rows);
    virtual void sendAhead() {}
    virtual void execScript(const QString &sql) = 0;
    virtual Rows query(const QString &sql, const Params &params) = 0;
    // The rows of query() held lean; by default converted from them.
    virtual RowPage queryPage(const QString &sql, const Params &params, int expectedRows);
    virtual void forEach(const QString &sql, const Params &params,
                         const std::function<void(const RowView &)> &each) = 0;
    virtual std::unique_ptr<Held> hold(const QString &sql) = 0;
    virtual qint64 lastInsertId() = 0;
    // Appends rows as Database::copyIn does; an insert a row unless the engine has a faster way.
    virtual void copyIn(const QString &table, const QStringList &columns,
                        const std::function<void(const Database::RowSink &)> &rows);

    virtual bool tableExists(const QString &table) = 0;
    virtual QStringList columns(const QString &table) = 0;
    // Whether the named catalogue table is a view here (the SQLite form of a split table).
    virtual bool isView(const QString &table) = 0;

    // The outermost transaction of a Transaction: it writes, so it takes the write lock first.
    virtual void begin() = 0;
    virtual void commit() = 0;
    virtual void rollback() = 0;
    // A Transaction inside another one (or inside a streamed read).
    virtual void savepoint(const QString &name) = 0;
    virtual void release(const QString &name) = 0;
    virtual void rollbackTo(const QString &name) = 0;
    virtual void rollbackAbandoned(bool ownedByTransaction) = 0;
    virtual void setBusyTimeout(int milliseconds) = 0;

    virtual sqlite3 *sqliteHandle() const { return nullptr; }
};

// Readies SQLite for this process before its first connection (each opening of a file calls it).
void prepareSqlite();
std::unique_ptr<Engine> openSqlite(const QString &path, bool create);
std::unique_ptr<Engine> openSqliteMemory();
std::unique_ptr<Engine> openPostgres(const ServerSettings &settings, const QString &name);
// A database of its own on the test server, copied from its template; dropped with the engine.
std::unique_ptr<Engine> openPostgresScratch(QString *name);

// SQLite keeps infinities but stores NaN as NULL, which every later sum reads as 0: neither
// may reach a statement, whatever computed it. A failed check of the layer, like a text
// longer than its column.
void refuseNotFinite(double v, int at, const QString &sql, const QString &file);

// The two functions of a connection that the one-pass walk of a run part calls
// (database/RunRewrite.h).
void registerRunRewrite(sqlite3 *db);
// SQLite's round(x, n) of a double (false: not known), the text SQLite gives a double, and a
// text's number and whole number as a text cell of SQLite's reads as them.
bool sqliteRound(double x, int n, double &out);
QString sqliteText(double x);
void sqliteTextNumber(const QString &text, double &real, qint64 &whole);

// Adds to what this thread sent (database/Traffic.h).
void countSent(DatabaseEngine engine, int statements, int roundTrips);
// Adds a transaction's hold of the write lock, and the round trip that took it.
void countWriteLock(DatabaseEngine engine, qint64 heldNs);
void countWriteLockWait(DatabaseEngine engine, qint64 waitedNs);

} // namespace dbengine
