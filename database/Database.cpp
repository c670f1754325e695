// SQLite access layer.
#include "database/Database.h"

#include "database/Catalog.h"
#include "database/Rounding.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <sqlite3.h>

#include <cmath>

DatabaseError::DatabaseError(const QString &message, const QString &file, int code)
    : DatabaseError(kindOf(code, message), message, file, code)
{
}

DatabaseError::DatabaseError(DbFault kind, const QString &message, const QString &file, int code)
    : std::runtime_error((message + QStringLiteral("（数据库：") + file + QStringLiteral("）")).toStdString()),
      m_message(message), m_file(file), m_code(code), m_kind(kind)
{
}

DbFault DatabaseError::kindOf(int code, const QString &message)
{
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

const QStringList &Row::columnNames() const
{
    static const QStringList empty;
    return m_names ? *m_names : empty;
}

int Row::indexOf(const QString &column) const
{
    if (!m_names)
        return -1;
    for (int i = 0; i < m_names->size(); ++i)
        if (m_names->at(i).compare(column, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QVariant Row::value(const QString &column) const
{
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
        if (std::abs(d) < 1e15 && d == std::trunc(d))
            return QString::number(static_cast<qint64>(d));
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

struct Database::Cached {
    QHash<QString, sqlite3_stmt *> statements;
    // Streamed queries, kept apart: the flush of the statement cache must not finalize a
    // statement that is still being stepped.
    QHash<QString, sqlite3_stmt *> streams;
    // Catalogue tables found as the view of a split table, by name.
    QHash<QString, bool> views;
};

namespace {

void sqlRound(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const int n = argc > 1 ? sqlite3_value_int(argv[1]) : 0;
    sqlite3_result_double(ctx, R(sqlite3_value_double(argv[0]), n));
}

void configure(sqlite3 *db)
{
    sqlite3_busy_timeout(db, 10000);
    sqlite3_exec(db, "pragma journal_mode=wal", nullptr, nullptr, nullptr);
    // Every commit reaches the disk: a shop's sales must survive a power cut. The test run
    // alone may leave the flush to the system (STORLANE_SQLITE_SYNC=off): a killed program
    // loses nothing then either, and thousands of short-lived test databases need no disk.
    const bool flushLeftToSystem = qgetenv("STORLANE_SQLITE_SYNC") == "off";
    sqlite3_exec(db, flushLeftToSystem ? "pragma synchronous=off" : "pragma synchronous=full", nullptr, nullptr,
                 nullptr);
    sqlite3_exec(db, "pragma foreign_keys=off", nullptr, nullptr, nullptr);
    // 32 MB of pages: a back-dated document rewrites the later rows of its goods and accounts
    // in one transaction, and they must stay in memory until the commit instead of spilling.
    sqlite3_exec(db, "pragma cache_size=-32768", nullptr, nullptr, nullptr);
    sqlite3_create_function(db, "R", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, sqlRound, nullptr, nullptr);
    sqlite3_create_function(db, "R", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, sqlRound, nullptr, nullptr);
}

// SQLite keeps infinities but stores NaN as NULL, which every later sum reads as 0: neither
// may reach a statement, whatever computed it. A failed check of the layer, like a text
// longer than its column.
void refuseNotFinite(double v, int at, const QString &sql, const QString &file)
{
    if (!std::isfinite(v))
        throw DatabaseError(DbFault::Constraint,
                            QStringLiteral("数值“%1”不是有效的数字，语句：%2（第%3个值）").arg(v).arg(sql).arg(at),
                            file);
}

QString friendlyMessage(const QString &raw)
{
    // Text columns carry length checks named "len_<column>".
    static const QString check = QStringLiteral("CHECK constraint failed: len_");
    const int at = raw.indexOf(check);
    if (at >= 0) {
        const QString column = raw.mid(at + check.size()).section(QLatin1Char(' '), 0, 0);
        return QStringLiteral("字段 %1 的内容超过允许的长度").arg(column);
    }
    return raw;
}

} // namespace

Database::Database(sqlite3 *db, QString path) : m_db(db), m_path(std::move(path)), m_cache(std::make_unique<Cached>())
{
}

Database::~Database()
{
    finalizeAll();
    for (sqlite3_stmt *s : std::as_const(m_cache->streams))
        sqlite3_finalize(s);
    sqlite3_close_v2(m_db);
}

void Database::finalizeAll()
{
    for (sqlite3_stmt *s : std::as_const(m_cache->statements))
        sqlite3_finalize(s);
    m_cache->statements.clear();
}

bool RowView::isNull(int i) const { return sqlite3_column_type(m_stmt, i) == SQLITE_NULL; }
double RowView::num(int i) const { return sqlite3_column_double(m_stmt, i); }
qint64 RowView::integer(int i) const { return sqlite3_column_int64(m_stmt, i); }

QString RowView::text(int i) const
{
    return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, i)),
                             sqlite3_column_bytes(m_stmt, i));
}

QVariant RowView::value(int i) const
{
    switch (sqlite3_column_type(m_stmt, i)) {
    case SQLITE_INTEGER:
        return QVariant(static_cast<qint64>(sqlite3_column_int64(m_stmt, i)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(m_stmt, i));
    case SQLITE_NULL:
        return QVariant();
    default:
        return QVariant(text(i));
    }
}

void Database::forEach(const QString &sql, const Params &params, const std::function<void(const RowView &)> &each)
{
    // A statement already being stepped (the same query nested in `each`) gets a copy of its own.
    sqlite3_stmt *stmt = m_cache->streams.value(sql);
    bool own = false;
    if (!stmt || sqlite3_stmt_busy(stmt)) {
        const QByteArray utf8 = sql.toUtf8();
        const int rc =
            sqlite3_prepare_v3(m_db, utf8.constData(), utf8.size(), SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
        if (rc != SQLITE_OK)
            fail(sql, rc);
        own = m_cache->streams.contains(sql);
        if (!own)
            m_cache->streams.insert(sql, stmt);
    }
    struct Done {
        sqlite3_stmt *stmt;
        bool own;
        ~Done()
        {
            if (own)
                sqlite3_finalize(stmt);
            else {
                sqlite3_reset(stmt);
                sqlite3_clear_bindings(stmt);
            }
        }
    } done{stmt, own};
    bind(stmt, params, sql);
    const RowView row(stmt);
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW)
        each(row);
    if (rc != SQLITE_DONE)
        fail(sql, rc);
}

HeldStatement::HeldStatement(Database &db, const QString &sql) : m_db(db), m_sql(sql)
{
    const QByteArray utf8 = sql.toUtf8();
    const int rc = sqlite3_prepare_v3(db.m_db, utf8.constData(), utf8.size(), 0, &m_stmt, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(m_stmt);
        m_stmt = nullptr;
        db.fail(sql, rc);
    }
}

HeldStatement::~HeldStatement() { sqlite3_finalize(m_stmt); }

HeldStatement &HeldStatement::bind(int at, double v)
{
    refuseNotFinite(v, at, m_sql, m_db.path());
    sqlite3_bind_double(m_stmt, at, v);
    return *this;
}

HeldStatement &HeldStatement::bind(int at, qint64 v)
{
    sqlite3_bind_int64(m_stmt, at, v);
    return *this;
}

HeldStatement &HeldStatement::bind(int at, const QString &v)
{
    const QByteArray t = v.toUtf8();
    sqlite3_bind_text(m_stmt, at, t.constData(), t.size(), SQLITE_TRANSIENT);
    return *this;
}

HeldStatement &HeldStatement::bindColumn(int at, const RowView &row, int column)
{
    sqlite3_bind_value(m_stmt, at, sqlite3_column_value(row.m_stmt, column));
    return *this;
}

int HeldStatement::run()
{
    int rc;
    while ((rc = sqlite3_step(m_stmt)) == SQLITE_ROW) {}
    sqlite3_reset(m_stmt);
    if (rc != SQLITE_DONE)
        m_db.fail(m_sql, rc);
    return sqlite3_changes(m_db.m_db);
}

std::unique_ptr<Database> Database::open(const QString &path, bool create)
{
    const QString native = QDir::toNativeSeparators(path);
    if (!create && !QFileInfo::exists(path))
        throw DatabaseError(DbFault::CannotOpen, QStringLiteral("找不到数据库文件：") + native, native, SQLITE_CANTOPEN);
    const bool isNew = !QFileInfo::exists(path);
    if (isNew) {
        const QString folder = QFileInfo(path).absolutePath();
        if (!QDir(folder).exists()) {
            QDir().mkpath(folder);
            QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        }
    }
    sqlite3 *db = nullptr;
    const int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0) | SQLITE_OPEN_FULLMUTEX;
    int rc = sqlite3_open_v2(path.toUtf8().constData(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        const QString msg = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("out of memory");
        sqlite3_close_v2(db);
        throw DatabaseError(DbFault::CannotOpen,
                            QStringLiteral("无法打开数据库文件 ") + native + QStringLiteral("：") + msg, native, rc);
    }
    if (isNew)
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // A file that is not a database fails on its first read.
    rc = sqlite3_exec(db, "select count(*) from sqlite_master", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        const QString msg = QString::fromUtf8(sqlite3_errmsg(db));
        sqlite3_close_v2(db);
        throw DatabaseError(rc == SQLITE_NOTADB || rc == SQLITE_CORRUPT ? DbFault::NotOurs : DbFault::CannotOpen,
                            QStringLiteral("无法读取数据库文件 ") + native + QStringLiteral("：") + msg, native, rc);
    }
    configure(db);
    return std::unique_ptr<Database>(new Database(db, native));
}

std::unique_ptr<Database> Database::openMemory()
{
    sqlite3 *db = nullptr;
    sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    configure(db);
    return std::unique_ptr<Database>(new Database(db, QStringLiteral(":memory:")));
}

void Database::fail(const QString &what, int rc) const
{
    const QString raw = QString::fromUtf8(sqlite3_errmsg(m_db));
    QString message = friendlyMessage(raw);
    if (!what.isEmpty())
        message += QStringLiteral("，语句：") + what;
    throw DatabaseError(message, m_path, rc);
}

sqlite3_stmt *Database::prepare(const QString &sql)
{
    auto it = m_cache->statements.find(sql);
    if (it != m_cache->statements.end()) {
        sqlite3_reset(*it);
        sqlite3_clear_bindings(*it);
        return *it;
    }
    sqlite3_stmt *stmt = nullptr;
    const QByteArray utf8 = sql.toUtf8();
    const int rc = sqlite3_prepare_v3(m_db, utf8.constData(), utf8.size(), SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
    if (rc != SQLITE_OK)
        fail(sql, rc);
    if (m_cache->statements.size() > 400)
        finalizeAll();
    m_cache->statements.insert(sql, stmt);
    return stmt;
}

void Database::bind(sqlite3_stmt *stmt, const Params &params, const QString &sql)
{
    const int expected = sqlite3_bind_parameter_count(stmt);
    if (expected != params.size())
        throw DatabaseError(DbFault::Statement,
                            QStringLiteral("参数个数不符（需要 %1 个，给了 %2 个），语句：%3")
                                .arg(expected)
                                .arg(params.size())
                                .arg(sql),
                            m_path);
    for (int i = 0; i < params.size(); ++i) {
        const QVariant &v = params.at(i);
        const int at = i + 1;
        if (v.isNull() || !v.isValid()) {
            sqlite3_bind_null(stmt, at);
            continue;
        }
        switch (v.typeId()) {
        case QMetaType::Bool:
            sqlite3_bind_int(stmt, at, v.toBool() ? 1 : 0);
            break;
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Long:
        case QMetaType::Short:
            sqlite3_bind_int64(stmt, at, v.toLongLong());
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            refuseNotFinite(v.toDouble(), at, sql, m_path);
            sqlite3_bind_double(stmt, at, v.toDouble());
            break;
        case QMetaType::QByteArray: {
            const QByteArray b = v.toByteArray();
            sqlite3_bind_blob(stmt, at, b.constData(), b.size(), SQLITE_TRANSIENT);
            break;
        }
        case QMetaType::QDate: {
            const QByteArray t = v.toDate().toString(QStringLiteral("yyyy-MM-dd")).toUtf8();
            sqlite3_bind_text(stmt, at, t.constData(), t.size(), SQLITE_TRANSIENT);
            break;
        }
        case QMetaType::QDateTime: {
            const QByteArray t = v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toUtf8();
            sqlite3_bind_text(stmt, at, t.constData(), t.size(), SQLITE_TRANSIENT);
            break;
        }
        default: {
            const QByteArray t = v.toString().toUtf8();
            sqlite3_bind_text(stmt, at, t.constData(), t.size(), SQLITE_TRANSIENT);
        }
        }
    }
}

int Database::exec(const QString &sql, const Params &params)
{
    sqlite3_stmt *stmt = prepare(sql);
    bind(stmt, params, sql);
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {}
    if (rc != SQLITE_DONE) {
        sqlite3_reset(stmt);
        fail(sql, rc);
    }
    sqlite3_reset(stmt);
    return sqlite3_changes(m_db);
}

void Database::execScript(const QString &sql)
{
    m_cache->views.clear(); // the script may make or drop a view
    char *err = nullptr;
    const int rc = sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, &err);
    if (rc != SQLITE_OK) {
        const QString msg = friendlyMessage(QString::fromUtf8(err ? err : ""));
        sqlite3_free(err);
        throw DatabaseError(msg + QStringLiteral("，语句：") + sql.left(200), m_path, rc);
    }
}

Rows Database::query(const QString &sql, const Params &params)
{
    sqlite3_stmt *stmt = prepare(sql);
    bind(stmt, params, sql);
    const int n = sqlite3_column_count(stmt);
    auto names = std::make_shared<QStringList>();
    auto bits = std::make_shared<QVector<bool>>(n, false);
    for (int i = 0; i < n; ++i) {
        names->append(QString::fromUtf8(sqlite3_column_name(stmt, i)));
        const char *decl = sqlite3_column_decltype(stmt, i);
        (*bits)[i] = decl && qstricmp(decl, "bit") == 0;
    }
    Rows rows;
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        QVariantList values;
        values.reserve(n);
        for (int i = 0; i < n; ++i) {
            switch (sqlite3_column_type(stmt, i)) {
            case SQLITE_INTEGER:
                values.append(QVariant(static_cast<qint64>(sqlite3_column_int64(stmt, i))));
                break;
            case SQLITE_FLOAT:
                values.append(QVariant(sqlite3_column_double(stmt, i)));
                break;
            case SQLITE_TEXT:
                values.append(QVariant(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, i)),
                                                         sqlite3_column_bytes(stmt, i))));
                break;
            case SQLITE_BLOB:
                values.append(QVariant(QByteArray(static_cast<const char *>(sqlite3_column_blob(stmt, i)),
                                                  sqlite3_column_bytes(stmt, i))));
                break;
            default:
                values.append(QVariant());
            }
        }
        rows.append(Row(names, bits, std::move(values)));
    }
    if (rc != SQLITE_DONE) {
        sqlite3_reset(stmt);
        fail(sql, rc);
    }
    sqlite3_reset(stmt);
    return rows;
}

std::optional<Row> Database::one(const QString &sql, const Params &params)
{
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
    return row && row->columnCount() > 0 ? row->text(0) : QString();
}

double Database::number(const QString &sql, const Params &params) { return scalar(sql, params).toDouble(); }

void Database::rollbackAbandoned()
{
    if (m_depth == 0 && !sqlite3_get_autocommit(m_db))
        sqlite3_exec(m_db, "rollback", nullptr, nullptr, nullptr);
}

void Database::setBusyTimeout(int milliseconds) { sqlite3_busy_timeout(m_db, milliseconds); }

qint64 Database::lastInsertId() const { return sqlite3_last_insert_rowid(m_db); }

bool Database::tableExists(const QString &table)
{
    // A table kept in two parts is found under its own name as a view.
    return !text(QStringLiteral(
                     "select name from sqlite_master where type in ('table', 'view') and name = ? collate nocase"),
                 {table})
                .isEmpty();
}

QStringList Database::columns(const QString &table)
{
    QStringList list;
    for (const Row &r : query(QStringLiteral("select name from pragma_table_info(?)"), {table}))
        list << r.text(0);
    return list;
}

qint64 Database::insert(const QString &table, const QVector<QPair<QString, QVariant>> &values)
{
    if (const schema::TableDef *t = splitTable(table))
        return insertSplit(*t, values);
    QStringList cols, marks;
    Params params;
    for (const auto &[col, val] : values) {
        cols << col;
        marks << QStringLiteral("?");
        params << val;
    }
    // Table and column names are the program's own; values are bound.
    exec(QStringLiteral("insert into ") + table + QStringLiteral(" (") + cols.join(QLatin1Char(','))
             + QStringLiteral(") values (") + marks.join(QLatin1Char(',')) + QStringLiteral(")"),
         params);
    return lastInsertId();
}

const schema::TableDef *Database::splitTable(const QString &table)
{
    const schema::TableDef *t = schema::findTable(table);
    if (!t || !t->split)
        return nullptr;
    const QString key = t->name;
    auto it = m_cache->views.constFind(key);
    if (it == m_cache->views.constEnd())
        it = m_cache->views.insert(
            key, text(QStringLiteral("select type from sqlite_master where name = ? collate nocase"), {key})
                     == QLatin1String("view"));
    return it.value() ? t : nullptr;
}

qint64 Database::insertSplit(const schema::TableDef &t, const QVector<QPair<QString, QVariant>> &values)
{
    // The data part draws the id; the run part takes the key (never NULL) and the running columns.
    QStringList dataCols, dataMarks, runCols{QStringLiteral("id")}, runMarks{QStringLiteral("?")};
    Params dataParams, runParams{QVariant()};
    QStringList keyLeft = t.split->key;
    keyLeft.removeAll(QStringLiteral("id"));
    for (const auto &[col, val] : values) {
        if (t.split->inRun(col)) {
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
    for (const QString &k : std::as_const(keyLeft)) {
        runCols << k;
        runMarks << QStringLiteral("?");
        runParams << QVariant(QString());
    }
    exec(QStringLiteral("insert into ") + t.dataTable()
             + (dataCols.isEmpty()
                    ? QStringLiteral(" default values")
                    : QStringLiteral(" (") + dataCols.join(QLatin1Char(',')) + QStringLiteral(") values (")
                          + dataMarks.join(QLatin1Char(',')) + QStringLiteral(")")),
         dataParams);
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
        // Immediate: take the write lock now, so two programs never deadlock on upgrade.
        m_db.exec(QStringLiteral("begin immediate"));
    } else {
        // Named by depth: the names repeat, so their statements stay in the statement cache
        // (a fresh name per savepoint pushed the posting's statements out of it).
        m_savepoint = QStringLiteral("sp%1").arg(m_db.m_depth);
        m_db.exec(QStringLiteral("savepoint ") + m_savepoint);
    }
    ++m_db.m_depth;
}

Transaction::~Transaction()
{
    if (!m_done) {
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
    if (m_savepoint.isEmpty())
        m_db.exec(QStringLiteral("commit"));
    else
        m_db.exec(QStringLiteral("release ") + m_savepoint);
    m_done = true;
    --m_db.m_depth;
}

void Transaction::rollback()
{
    if (m_done)
        return;
    m_done = true;
    --m_db.m_depth;
    if (m_savepoint.isEmpty()) {
        m_db.exec(QStringLiteral("rollback"));
    } else {
        m_db.exec(QStringLiteral("rollback to ") + m_savepoint);
        m_db.exec(QStringLiteral("release ") + m_savepoint);
    }
}
