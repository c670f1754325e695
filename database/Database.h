// Our access layer: one connection, bound parameters for every value, reused prepared
// statements, rows as snapshots, and nested transactions, on SQLite (a file, the default) or on
// a PostgreSQL server (one shop's books shared by several PCs), chosen at run time.
#pragma once
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

struct sqlite3;
namespace schema {
struct TableDef;
}
namespace dbengine {
class Engine;
class Held;
struct Answer;
} // namespace dbengine

// What went wrong, as far as the program must tell the user. Only the first two leave
// the database unusable; after any other the action is undone and the program goes on.
enum class DbFault {
    CannotOpen,   // the file is missing, cannot be read or written, or is locked away
    NotOurs,      // empty, not a database, damaged, or the database of another program
    Busy,         // another user or program held the lock longer than we wait
    Full,         // the disk (or the database's size limit) is full
    ReadOnly,     // the file or its folder may not be written
    TooLong,      // a text longer than its column allows
    Constraint,   // a duplicate key, a missing required value, a failed check
    Statement,    // a statement this database cannot run: a fault of the program
    NotConnected, // no database is open (during a restore, or after start-up failed)
    Other,
};

// An error of the layer: a Chinese message, the database (a file or dbname@host) and a code:
// SQLite's result code, whose kind follows unless the thrower knows better, or the server's.
class DatabaseError : public std::runtime_error {
public:
    DatabaseError(const QString &message, const QString &file, int code = 0);
    DatabaseError(DbFault kind, const QString &message, const QString &file, int code = 0);
    QString message() const { return m_message; }
    QString file() const { return m_file; }
    int code() const { return m_code; }
    DbFault kind() const { return m_kind; }
    // Whether the database cannot be used at all, so the program must end.
    bool endsProgram() const { return m_kind == DbFault::CannotOpen || m_kind == DbFault::NotOurs; }
    QString text() const { return QString::fromUtf8(what()); }

    static DbFault kindOf(int code, const QString &message);

private:
    QString m_message;
    QString m_file;
    int m_code;
    DbFault m_kind;
};

using Params = QVariantList;

// A yes/no value: stored as 0/1, shown as "True"/"False".
struct YesNo {
    bool value;
};

// The column names of a result, shared by its rows (none when there are none), and where one
// stands, found case-insensitively (-1 when it is not there).
const QStringList &ResultColumns(const std::shared_ptr<const QStringList> &names);
int ResultColumn(const std::shared_ptr<const QStringList> &names, const QString &column);

// One result row. Columns are looked up case-insensitively, as the original engine did.
class Row {
public:
    Row() = default;
    Row(std::shared_ptr<const QStringList> names, std::shared_ptr<const QVector<bool>> bits, QVariantList values);

    int columnCount() const { return m_values.size(); }
    int indexOf(const QString &column) const;
    bool has(const QString &column) const { return indexOf(column) >= 0; }
    QString columnName(int i) const { return m_names ? m_names->at(i) : QString(); }
    const QStringList &columnNames() const;

    QVariant value(int i) const { return m_values.value(i); }
    QVariant value(const QString &column) const;
    // The text form of a stored value (see valueText).
    QString text(int i) const;
    QString text(const QString &column) const;
    double num(const QString &column) const;
    qint64 integer(const QString &column) const;
    bool yes(const QString &column) const;
    bool isNull(const QString &column) const { return value(column).isNull(); }
    bool isBit(int i) const { return m_bits && i < m_bits->size() && m_bits->at(i); }

    void set(const QString &column, const QVariant &v);
    const QVariantList &values() const { return m_values; }

private:
    std::shared_ptr<const QStringList> m_names;
    std::shared_ptr<const QVector<bool>> m_bits;
    QVariantList m_values;
};

// Its pointers and list move with their bytes: a growing list of rows moves them so.
Q_DECLARE_TYPEINFO(Row, Q_RELOCATABLE_TYPE);

using Rows = QVector<Row>;

// The text form of a stored value, the one rule every "0"/"1"/"True"/"False"/"" test
// relies on: NULL gives "", a yes/no column "True"/"False", a whole number "3"
// (even when stored as 3.0), other numbers in their shortest form ("12.5"), texts
// (dates included) as stored.
QString valueText(const QVariant &v, bool isYesNo = false);

// The current row of a streamed query (Database::forEach); valid only inside the call.
class RowView {
public:
    virtual ~RowView() = default;
    virtual bool isNull(int i) const = 0;
    virtual double num(int i) const = 0;
    virtual qint64 integer(int i) const = 0;
    virtual QString text(int i) const = 0;
    virtual QVariant value(int i) const = 0;
    // The type of value(i) (QMetaType::UnknownType for NULL), where a reader needs no more.
    virtual int typeOf(int i) const { return value(i).typeId(); }
};

enum class DatabaseEngine { Sqlite, Postgres };

// Where a PostgreSQL database of the books is: the [database] keys of the settings file.
struct ServerSettings {
    QString host;     // a name, an address, or a socket folder (starting with "/")
    QString port;
    QString dbname;
    QString user;
    QString password; // opened from its sealed form; never shown
    QString sslmode;  // "verify-full" with sslrootcert checks the server's name and certificate
    QString sslrootcert;
    int connectTimeout = 5;        // seconds
    int keepalivesIdle = 10;       // seconds without traffic before the first probe,
    int keepalivesInterval = 5;    // then one probe every so many seconds,
    int keepalivesCount = 3;       // and so many unanswered ones end the connection

    // From the settings file; nullopt when it names no server engine (the SQLite file is used).
    static std::optional<ServerSettings> fromSettings();
    // From the environment of a test run (STORLANE_DB_ENGINE=postgresql, libpq's PG* variables);
    // nullopt when the tests run on SQLite.
    static std::optional<ServerSettings> fromTestEnvironment();
};

class Database;
class RowPage;

// A statement a loop runs many times (the re-run of a running balance over thousands of
// rows): prepared once for the loop, its values bound by position with no conversion, the
// ones that stay the same bound once. A parameter keeps its value until bound again.
class HeldStatement {
public:
    HeldStatement(Database &db, const QString &sql);
    ~HeldStatement();
    HeldStatement(const HeldStatement &) = delete;
    HeldStatement &operator=(const HeldStatement &) = delete;

    HeldStatement &bind(int at, double v);
    HeldStatement &bind(int at, qint64 v);
    HeldStatement &bind(int at, const QString &v);
    // The value of a column of the streamed row, passed on as it is stored.
    HeldStatement &bindColumn(int at, const RowView &row, int column);
    // Runs the statement to its end; returns the number of rows changed.
    int run();
    // Runs it without waiting for its answer, for a loop's writes whose count nobody reads.
    // Inside a transaction on a server it goes with the next statement the connection sends,
    // many in one round trip; a rollback drops it, and its failure is thrown there, as its kind,
    // the transaction then being rolled back as after any failed statement. Elsewhere (the
    // embedded engine, or outside a transaction) it runs at once.
    void queue();

private:
    std::unique_ptr<dbengine::Held> m_held;
};

// The answer of a statement sent ahead (Database::execAhead, Database::queryAhead). Inside a
// transaction on a server the statement waits, as a queued write does, for the next round trip
// the connection makes, and its answer is kept when the trip comes back; asking for it makes
// that trip when none has gone yet. A failure among what the trip carried is thrown where the
// trip is made, as its kind. Elsewhere (the embedded engine, or outside a transaction) the
// statement has run at once. Read it while its transaction is open, or after the commit that
// carried it.
class Ahead {
public:
    // The number of rows the statement changed.
    int changed() const;
    // Its rows: a query's, or the returning list of a write.
    const Rows &rows() const;
    std::optional<Row> one() const;

private:
    friend class Database;
    Ahead(Database &db, std::shared_ptr<dbengine::Answer> answer);
    const dbengine::Answer &answered() const;
    Database *m_db;
    std::shared_ptr<dbengine::Answer> m_answer;
};

class Database {
public:
    // Opens (or, with create, creates) the file. Throws DatabaseError naming the file
    // when it cannot be opened or is not a database this layer can read.
    static std::unique_ptr<Database> open(const QString &path, bool create = false);
    // A private in-memory database (tests, scratch work).
    // On PostgreSQL (the tests' engine variable) a database of its own on the test server,
    // copied from the seeded template and dropped when closed.
    static std::unique_ptr<Database> openMemory();
    // Connects to the server database. Throws DatabaseError (CannotOpen) naming the host and
    // the reason when it cannot be reached.
    static std::unique_ptr<Database> openServer(const ServerSettings &settings);
    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    QString path() const { return m_path; }
    DatabaseEngine engine() const;

    // Runs a statement; returns the number of rows changed.
    int exec(const QString &sql, const Params &params = {});
    // Runs a write whose count nobody reads. Inside a transaction on a server it goes with the
    // next statement the connection sends, in its round trip (see HeldStatement::queue: its
    // failure is thrown there, as its kind); elsewhere it runs at once.
    void queue(const QString &sql, const Params &params = {});
    // Sends a statement whose answer is read later (see Ahead): a write whose count, or a read
    // whose rows, the caller needs only after more has been sent, so that on a server they go
    // together in one round trip.
    Ahead execAhead(const QString &sql, const Params &params = {});
    Ahead queryAhead(const QString &sql, const Params &params = {});
    // Runs several statements without parameters (schema scripts).
    void execScript(const QString &sql);
    Rows query(const QString &sql, const Params &params = {});
    // The same rows held lean (database/RowPage.h): for a page a list keeps and shows; room is
    // made for the rows expected (a page's limit) once the first one is read.
    RowPage queryPage(const QString &sql, const Params &params = {}, int expectedRows = 0);
    std::optional<Row> one(const QString &sql, const Params &params = {});
    // Hands each row to `each` as it is read, holding none of them: memory stays the same
    // however many rows match. `each` may run other statements, also on the same table
    // (an update of columns the query does not filter or order by).
    void forEach(const QString &sql, const Params &params, const std::function<void(const RowView &)> &each);
    // First field of the first row, a null QVariant when there is none.
    QVariant scalar(const QString &sql, const Params &params = {});
    // First field of the first row as text; "" when there is no row or it is NULL.
    QString text(const QString &sql, const Params &params = {});
    double number(const QString &sql, const Params &params = {});
    qint64 lastInsertId() const;

    bool tableExists(const QString &table);
    // A count over SQLite's catalogue (which tables, indexes and triggers there are), read
    // again only after the schema has changed: a look-up made at every scan reads the
    // catalogue's pages once, not each time. On a server it is read every time.
    double catalogueCount(const QString &sql);
    // Whether the name is a view (the SQLite form of a table kept in two parts).
    bool isView(const QString &table);
    QStringList columns(const QString &table);

    // Appends rows to a table as fast as the engine takes them (COPY on a server): `rows` hands
    // each row's values, in the order of `columns`, to the sink it is given. The ids are the given
    // ones; identities are left where they were. Inside the caller's transaction.
    using RowSink = std::function<void(const QVariantList &)>;
    void copyIn(const QString &table, const QStringList &columns, const std::function<void(const RowSink &)> &rows);
    // Appends a row given as column → value and returns its id.
    qint64 insert(const QString &table, const QVector<QPair<QString, QVariant>> &values);
    // Appends a row whose id nobody reads: on a server it is queued as queue() does.
    void append(const QString &table, const QVector<QPair<QString, QVariant>> &values);

    bool inTransaction() const { return m_depth > 0; }
    // After an error has left every Transaction: rolls back what is still open on the
    // connection (a transaction that no Transaction object owns, or one SQLite kept
    // after a failed commit). Never throws.
    void rollbackAbandoned();
    // How long a statement waits for another connection's lock (10 seconds by default).
    void setBusyTimeout(int milliseconds);
    int transactionDepth() const { return m_depth; }

    // The SQLite connection (the file copy of a backup); nullptr on a server.
    sqlite3 *handle() const;

private:
    friend class Transaction;
    friend class HeldStatement;
    friend class Ahead;
    Database(std::unique_ptr<dbengine::Engine> engine, QString path);
    // The catalogue entry of a table stored in two parts in this database, else nullptr.
    const schema::TableDef *splitTable(const QString &table);
    qint64 insertSplit(const schema::TableDef &t, const QVector<QPair<QString, QVariant>> &values);

    std::unique_ptr<dbengine::Engine> m_engine;
    QString m_path;
    int m_depth = 0;
    // Catalogue tables found as the view of a split table, by name.
    QHash<QString, bool> m_views;
    // catalogueCount's answers, each with the schema version it was read at.
    QHash<QString, QPair<qint64, double>> m_catalogueCounts;
};

// All or nothing: begins a transaction (or a savepoint inside one that is already
// open, so a posting joins the caller's audit), commits on commit(), and rolls back
// when it leaves scope without it.
class Transaction {
public:
    explicit Transaction(Database &db);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;
    void commit();
    void rollback();

private:
    Database &m_db;
    QString m_savepoint;
    bool m_done = false;
};
