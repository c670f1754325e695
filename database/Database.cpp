// The access layer: what both engines share, and the calls handed to the engine.
#include "database/Database.h"

#include "database/Catalog.h"
#include "database/Engine.h"

#include <QDir>
#include <sqlite3.h>

#include <cmath>

// Without a code (0) the kind comes out as Other, so throwers that know the cause name it through
// the other constructor.
DatabaseError::DatabaseError(const QString &message, const QString &file, int code)
    : DatabaseError(kindOf(code, message), message, file, code)
{
}

// The file goes into what() and text() in full-width brackets, while message() keeps the bare
// wording so a handler can add its own lines around it.
DatabaseError::DatabaseError(DbFault kind, const QString &message, const QString &file, int code)
    : std::runtime_error((message + QStringLiteral("（数据库：") + file + QStringLiteral("）")).toStdString()),
      m_message(message), m_file(file), m_code(code), m_kind(kind)
{
}

DbFault DatabaseError::kindOf(int code, const QString &message)
{
    // An extended SQLite result code keeps its primary code in the low byte: SQLITE_BUSY_SNAPSHOT
    // is 517, and 517 & 0xff is 5, SQLITE_BUSY. Without the mask every extended code would end up
    // as Other.
    switch (code & 0xff) {
    case SQLITE_CANTOPEN:
        return DbFault::CannotOpen;
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
        return DbFault::NotOurs;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return DbFault::Busy;
    case SQLITE_FULL:
        return DbFault::Full;
    case SQLITE_READONLY:
        return DbFault::ReadOnly;
    case SQLITE_TOOBIG:
        return DbFault::TooLong;
    case SQLITE_CONSTRAINT:
        // Text columns carry length checks; their failure is worded in friendlyMessage.
        return message.contains(QStringLiteral("超过允许的长度")) ? DbFault::TooLong : DbFault::Constraint;
    case SQLITE_ERROR:
    case SQLITE_RANGE:
    case SQLITE_MISMATCH:
        return DbFault::Statement;
    default:
        return DbFault::Other;
    }
}

// ---------------------------------------------------------------- Row

Row::Row(std::shared_ptr<const QStringList> names, std::shared_ptr<const QVector<bool>> bits, QVariantList values)
    : m_names(std::move(names)), m_bits(std::move(bits)), m_values(std::move(values))
{
}

const QStringList &ResultColumns(const std::shared_ptr<const QStringList> &names)
{
    // The function returns a reference, so the empty list has to outlive the call.
    static const QStringList empty;
    return names ? *names : empty;
}

// When a join yields the same name twice, the leftmost column wins; the later one can be reached
// by its index only.
int ResultColumn(const std::shared_ptr<const QStringList> &names, const QString &column)
{
    if (!names)
        return -1;
    // A name's other case has its length (the names are ASCII, or letters without case), so a
    // name of another length is never the one: most are passed over without comparing letters,
    // which counts where a posting looks up many columns of wide rows.
    for (int i = 0; i < names->size(); ++i)
        if (names->at(i).size() == column.size() && names->at(i).compare(column, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

const QStringList &Row::columnNames() const { return ResultColumns(m_names); }

int Row::indexOf(const QString &column) const { return ResultColumn(m_names, column); }

QVariant Row::value(const QString &column) const
{
    // A column the result lacks gives a null QVariant, just as a stored NULL does, and num() and
    // integer() turn both into 0. Use has() where a misspelt or unselected name must be told apart
    // from NULL.
    const int i = indexOf(column);
    return i < 0 ? QVariant() : m_values.at(i);
}

QString Row::text(int i) const { return valueText(value(i), isBit(i)); }

QString Row::text(const QString &column) const
{
    const int i = indexOf(column);
    return i < 0 ? QString() : text(i);
}

double Row::num(const QString &column) const { return value(column).toDouble(); }
qint64 Row::integer(const QString &column) const { return value(column).toLongLong(); }
bool Row::yes(const QString &column) const { return value(column).toLongLong() != 0; }

// Changes this row's snapshot only, nothing in the database; a column the result lacks is passed
// over silently.
void Row::set(const QString &column, const QVariant &v)
{
    const int i = indexOf(column);
    if (i >= 0)
        m_values[i] = v;
}

QString valueText(const QVariant &v, bool isYesNo)
{
    if (v.isNull() || !v.isValid())
        return {};
    // Tested before the type, because a yes/no column may arrive as a number: a flagged 1 must
    // read "True", not "1". The comparison with "true" catches values held as text, whose
    // toLongLong() is 0.
    if (isYesNo)
        return v.toLongLong() != 0 || v.toString().compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0
                   ? QStringLiteral("True")
                   : QStringLiteral("False");
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = v.toDouble();
        if (d == 0)
            return QStringLiteral("0");
        // Below 1e15 a whole double is exact and fits a qint64, so 2500.0 reads "2500". From 1e15
        // on the line below writes it, as "1e+15".
        if (std::abs(d) < 1e15 && d == std::trunc(d))
            return QString::number(static_cast<qint64>(d));
        // Fifteen digits drop the binary noise of a double: 0.1 + 0.2 is held as
        // 0.30000000000000004 and reads "0.3".
        return QString::number(d, 'g', 15);
    }
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::QByteArray:
        return QString::fromUtf8(v.toByteArray());
    default:
        return v.toString();
    }
}

// ---------------------------------------------------------------- Database

Database::Database(std::unique_ptr<dbengine::Engine> engine, QString path)
    : m_engine(std::move(engine)), m_path(std::move(path))
{
}

// Defined here because the header only declares Engine, and unique_ptr needs the complete type to
// delete it.
Database::~Database() = default;

std::unique_ptr<Database> Database::open(const QString &path, bool create)
{
    auto engine = dbengine::openSqlite(path, create);
    // The constructor is private, so make_unique cannot reach it. The engine opens the path as
    // given, while path() returns it with the platform's separators.
    return std::unique_ptr<Database>(new Database(std::move(engine), QDir::toNativeSeparators(path)));
}

std::unique_ptr<Database> Database::openMemory()
{
    if (ServerSettings::fromTestEnvironment()) {
        QString name;
        auto engine = dbengine::openPostgresScratch(&name);
        return std::unique_ptr<Database>(new Database(std::move(engine), name));
    }
    return std::unique_ptr<Database>(new Database(dbengine::openSqliteMemory(), QStringLiteral(":memory:")));
}

std::unique_ptr<Database> Database::openServer(const ServerSettings &settings)
{
    // A database "books" on host "pc1" is named "books@pc1", the same form DataModuleCreate keeps
    // as its main path.
    const QString name = settings.dbname + QStringLiteral("@") + settings.host;
    return std::unique_ptr<Database>(new Database(dbengine::openPostgres(settings, name), name));
}

DatabaseEngine Database::engine() const { return m_engine->kind(); }
sqlite3 *Database::handle() const { return m_engine->sqliteHandle(); }

HeldStatement::HeldStatement(Database &db, const QString &sql) : m_held(db.m_engine->hold(sql)) {}
HeldStatement::~HeldStatement() = default;

HeldStatement &HeldStatement::bind(int at, double v)
{
    m_held->bind(at, v);
    return *this;
}

HeldStatement &HeldStatement::bind(int at, qint64 v)
{
    m_held->bind(at, v);
    return *this;
}

HeldStatement &HeldStatement::bind(int at, const QString &v)
{
    m_held->bind(at, v);
    return *this;
}

HeldStatement &HeldStatement::bindColumn(int at, const RowView &row, int column)
{
    m_held->bindColumn(at, row, column);
    return *this;
}

int HeldStatement::run() { return m_held->run(); }

void HeldStatement::queue() { m_held->queue(); }

int Database::exec(const QString &sql, const Params &params) { return m_engine->exec(sql, params); }

void Database::queue(const QString &sql, const Params &params) { m_engine->queue(sql, params); }

Ahead::Ahead(Database &db, std::shared_ptr<dbengine::Answer> answer) : m_db(&db), m_answer(std::move(answer)) {}

const dbengine::Answer &Ahead::answered() const
{
    // A trip is made only if none has carried this statement yet; later reads use the kept answer.
    // The Database is held by bare pointer, so an Ahead still waiting must not outlive it.
    if (!m_answer->answered)
        m_db->m_engine->sendAhead();
    // Left unanswered only by a failure already thrown, or a rollback that dropped it.
    if (!m_answer->answered)
        throw DatabaseError(DbFault::Statement, QStringLiteral("语句没有执行（事务已经撤销）"), m_db->path());
    return *m_answer;
}

int Ahead::changed() const { return answered().changed; }
// The reference points into the shared answer: keep the Ahead, or a copy of it, alive while
// reading the rows. one() returns a copy of the row and has no such limit.
const Rows &Ahead::rows() const { return answered().rows; }

std::optional<Row> Ahead::one() const
{
    const Rows &r = rows();
    if (r.isEmpty())
        return std::nullopt;
    return r.first();
}

Ahead Database::execAhead(const QString &sql, const Params &params)
{
    // The last argument chooses which half of the answer is filled: false the changed count, true
    // the rows.
    return Ahead(*this, m_engine->ahead(sql, params, false));
}

Ahead Database::queryAhead(const QString &sql, const Params &params)
{
    return Ahead(*this, m_engine->ahead(sql, params, true));
}

// This form runs the statement on the spot. A failure is therefore thrown at the send, before the
// caller holds an Ahead, and answered() finds the result ready without calling sendAhead().
std::shared_ptr<dbengine::Answer> dbengine::Engine::ahead(const QString &sql, const Params &params, bool rows)
{
    auto answer = std::make_shared<Answer>();
    if (rows)
        answer->rows = query(sql, params);
    else
        answer->changed = exec(sql, params);
    answer->answered = true;
    return answer;
}

void Database::execScript(const QString &sql)
{
    m_views.clear(); // the script may make or drop a view
    m_engine->execScript(sql);
}

Rows Database::query(const QString &sql, const Params &params) { return m_engine->query(sql, params); }

RowPage Database::queryPage(const QString &sql, const Params &params, int expectedRows)
{
    return m_engine->queryPage(sql, params, expectedRows);
}

// This form ignores the expected row count and reads the whole result before packing it, so for a
// moment both forms are in memory.
RowPage dbengine::Engine::queryPage(const QString &sql, const Params &params, int)
{
    RowPage page;
    for (const Row &r : query(sql, params))
        page.append(r);
    return page;
}

void Database::copyIn(const QString &table, const QStringList &columns,
                      const std::function<void(const RowSink &)> &rows)
{
    m_engine->copyIn(table, columns, rows);
}

void dbengine::Engine::copyIn(const QString &table, const QStringList &columns,
                              const std::function<void(const Database::RowSink &)> &rows)
{
    // One mark per column: columns a and b give "insert into t (a,b) values (?,?)". Each row
    // handed to the sink must have exactly as many values, in that order.
    QStringList marks;
    for (qsizetype i = 0; i < columns.size(); ++i)
        marks << QStringLiteral("?");
    // Table and column names are the program's own; values are bound.
    const QString sql = QStringLiteral("insert into %1 (%2) values (%3)")
                            .arg(table, columns.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
    // The sink refers to the local statement text, so it may be called only while `rows` is
    // running and must not be kept.
    rows([&](const QVariantList &row) { exec(sql, row); });
}

void Database::forEach(const QString &sql, const Params &params, const std::function<void(const RowView &)> &each)
{
    m_engine->forEach(sql, params, each);
}

std::optional<Row> Database::one(const QString &sql, const Params &params)
{
    // The whole result is read even though one row is returned, so a query that can match many
    // rows should carry its own limit. scalar(), number() and text() come through here too.
    Rows rows = query(sql, params);
    if (rows.isEmpty())
        return std::nullopt;
    return rows.first();
}

QVariant Database::scalar(const QString &sql, const Params &params)
{
    const auto row = one(sql, params);
    return row && row->columnCount() > 0 ? row->value(0) : QVariant();
}

QString Database::text(const QString &sql, const Params &params)
{
    const auto row = one(sql, params);
    // Taken from the row, not from scalar(), so that the yes/no mark of the column is known and
    // the text is "True" or "False".
    return row && row->columnCount() > 0 ? row->text(0) : QString();
}

double Database::number(const QString &sql, const Params &params) { return scalar(sql, params).toDouble(); }

void Database::rollbackAbandoned()
{
    // The rollback may bring back an earlier schema version, under which a stored count could
    // wrongly seem current. m_depth is left alone: living Transaction objects count it down
    // themselves.
    m_catalogueCounts.clear();
    m_engine->rollbackAbandoned(m_depth > 0);
}

void Database::setBusyTimeout(int milliseconds) { m_engine->setBusyTimeout(milliseconds); }

qint64 Database::lastInsertId() const { return m_engine->lastInsertId(); }

bool Database::tableExists(const QString &table) { return m_engine->tableExists(table); }

QStringList Database::columns(const QString &table) { return m_engine->columns(table); }

bool Database::isView(const QString &table) { return m_engine->isView(table); }

double Database::catalogueCount(const QString &sql)
{
    if (engine() != DatabaseEngine::Sqlite)
        return number(sql);
    // The version moves with every change of the schema, this connection's or another's; a
    // rollback, which can bring an earlier version back, forgets every answer.
    const qint64 version = scalar(QStringLiteral("pragma schema_version")).toLongLong();
    // An answer stored as version 7, count 3 is returned while the version is still 7; at 8 the
    // count is read again and the entry replaced. The SQL text is the whole key.
    if (const auto it = m_catalogueCounts.constFind(sql); it != m_catalogueCounts.constEnd() && it->first == version)
        return it->second;
    // Counted after the version was read: if another connection changes the schema in between, the
    // count is filed under the older version and the next call reads it again.
    const double n = number(sql);
    m_catalogueCounts.insert(sql, {version, n});
    return n;
}

namespace {

// The insert of one row given as column -> value, its values appended to `params`. Table and
// column names are the program's own; values are bound.
QString insertStatement(const QString &table, const QVector<QPair<QString, QVariant>> &values, Params &params)
{
    // The three lists grow together, so mark n always belongs to column n. At least one pair is
    // needed, as an empty column list is not valid SQL.
    QStringList cols, marks;
    for (const auto &[col, val] : values) {
        cols << col;
        marks << QStringLiteral("?");
        params << val;
    }
    return QStringLiteral("insert into ") + table + QStringLiteral(" (") + cols.join(QLatin1Char(','))
           + QStringLiteral(") values (") + marks.join(QLatin1Char(',')) + QStringLiteral(")");
}

} // namespace

qint64 Database::insert(const QString &table, const QVector<QPair<QString, QVariant>> &values)
{
    if (const schema::TableDef *t = splitTable(table))
        return insertSplit(*t, values);
    Params params;
    const QString sql = insertStatement(table, values, params);
    // On the server the id comes back with the row: asked for afterwards it costs round trips of
    // its own (and would name the value of whatever sequence a trigger drew from last).
    if (m_engine->kind() == DatabaseEngine::Postgres) {
        const schema::TableDef *t = schema::findTable(table);
        // "returning id" would fail on a table without that column, so tables unknown to the
        // catalogue or without an id take the plain way below.
        if (t && t->column(QStringLiteral("id"))) {
            const Rows rows = query(sql + QStringLiteral(" returning id"), params);
            return rows.isEmpty() ? 0 : rows.first().integer(QStringLiteral("id"));
        }
    }
    exec(sql, params);
    // Must follow the insert directly, since another insert on this connection would change the
    // answer.
    return lastInsertId();
}

const schema::TableDef *Database::splitTable(const QString &table)
{
    const schema::TableDef *t = schema::findTable(table);
    if (!t || !t->split)
        return nullptr;
    const QString key = t->name;
    // The catalogue says a table can be split; only the database tells whether it is. The answer
    // is kept until execScript clears it, so views should be made and dropped through execScript,
    // not exec.
    auto it = m_views.constFind(key);
    if (it == m_views.constEnd())
        it = m_views.insert(key, m_engine->isView(key));
    return it.value() ? t : nullptr;
}

void Database::append(const QString &table, const QVector<QPair<QString, QVariant>> &values)
{
    // A split table cannot be queued: its second insert needs the id drawn by the first, so it
    // goes through insert() and waits.
    if (m_engine->kind() != DatabaseEngine::Postgres || splitTable(table)) {
        insert(table, values);
        return;
    }
    Params params;
    const QString sql = insertStatement(table, values, params);
    queue(sql, params);
}

qint64 Database::insertSplit(const schema::TableDef &t, const QVector<QPair<QString, QVariant>> &values)
{
    // The data part draws the id; the run part takes the key (never NULL) and the running columns.
    QStringList dataCols, dataMarks, runCols{QStringLiteral("id")}, runMarks{QStringLiteral("?")};
    // The first run value is a placeholder for the id, filled in once the data part has drawn it.
    Params dataParams, runParams{QVariant()};
    // Holds the key columns not yet given a value; the id is taken out because it is supplied
    // separately.
    QStringList keyLeft = t.split->key;
    keyLeft.removeAll(QStringLiteral("id"));
    for (const auto &[col, val] : values) {
        if (t.split->inRun(col)) {
            // Lower-cased because callers may write names in any case; the catalogue's key names
            // must therefore be in lower case.
            const bool key = keyLeft.removeAll(col.toLower()) > 0;
            runCols << col;
            runMarks << QStringLiteral("?");
            runParams << (key && val.isNull() ? QVariant(QString()) : val);
        } else {
            dataCols << col;
            dataMarks << QStringLiteral("?");
            dataParams << val;
        }
    }
    // Key columns the caller left out still go in, as empty text, so none falls back to NULL.
    for (const QString &k : std::as_const(keyLeft)) {
        runCols << k;
        runMarks << QStringLiteral("?");
        runParams << QVariant(QString());
    }
    // Even with no data columns this row is needed, as it draws the id. The two inserts open no
    // transaction of their own; a caller that needs both or neither must hold one.
    exec(QStringLiteral("insert into ") + t.dataTable()
             + (dataCols.isEmpty()
                    ? QStringLiteral(" default values")
                    : QStringLiteral(" (") + dataCols.join(QLatin1Char(',')) + QStringLiteral(") values (")
                          + dataMarks.join(QLatin1Char(',')) + QStringLiteral(")")),
         dataParams);
    // Read before the run part is inserted, which could replace it with that table's own value.
    const qint64 id = lastInsertId();
    runParams[0] = id;
    exec(QStringLiteral("insert into ") + t.runTable() + QStringLiteral(" (") + runCols.join(QLatin1Char(','))
             + QStringLiteral(") values (") + runMarks.join(QLatin1Char(',')) + QStringLiteral(")"),
         runParams);
    return id;
}

// ---------------------------------------------------------------- Transaction

Transaction::Transaction(Database &db) : m_db(db)
{
    if (m_db.m_depth == 0) {
        m_db.m_engine->begin();
    } else {
        // Named by depth: the names repeat, so their statements stay in the statement cache
        // (a fresh name per savepoint pushed the posting's statements out of it).
        m_savepoint = QStringLiteral("sp%1").arg(m_db.m_depth);
        // With one transaction open the savepoint is sp1, inside that sp2, so no two open at the
        // same time share a name.
        m_db.m_engine->savepoint(m_savepoint);
    }
    // Counted only after the engine has succeeded: if begin or savepoint throws, no destructor
    // runs to count it down again.
    ++m_db.m_depth;
}

Transaction::~Transaction()
{
    if (!m_done) {
        // An exception leaving a destructor ends the program, and this one often runs while
        // another error is already on its way up.
        try {
            rollback();
        } catch (...) {
        }
    }
}

void Transaction::commit()
{
    if (m_done)
        return;
    // An empty savepoint name marks the outermost transaction. An inner commit only releases its
    // savepoint: its changes last only if the outermost one commits as well.
    if (m_savepoint.isEmpty())
        m_db.m_engine->commit();
    else
        m_db.m_engine->release(m_savepoint);
    // Set after the engine call, so that a commit that throws leaves the object unfinished and the
    // destructor rolls it back.
    m_done = true;
    --m_db.m_depth;
}

void Transaction::rollback()
{
    if (m_done)
        return;
    // Set before the engine call, unlike in commit(): if the rollback throws, the depth is still
    // right and the destructor does not try again.
    m_done = true;
    --m_db.m_depth;
    m_db.m_catalogueCounts.clear();
    // An inner rollback undoes only the work since its savepoint; the outer transaction stays open
    // and can still commit.
    if (m_savepoint.isEmpty())
        m_db.m_engine->rollback();
    else
        m_db.m_engine->rollbackTo(m_savepoint);
}
