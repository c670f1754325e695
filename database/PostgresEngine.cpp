// The PostgreSQL engine: one shop's books on a server that every PC of the shop posts to.
// Statements are prepared once per connection, values are sent as untyped text (the server
// types them from where they stand), and results come back as the same Row values SQLite gives.
#include "database/Engine.h"
#include "database/TestServer.h"

#include "platform/AppSettings.h"

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QMutex>
#include <QSet>
#include <QVarLengthArray>
#include <libpq-fe.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cmath>
#include <vector>

namespace dbengine {
namespace {

// Type ids of the server's built-in types (pg_type.oid), fixed for every server.
constexpr Oid kBool = 16, kBytea = 17, kInt8 = 20, kInt2 = 21, kInt4 = 23, kOid = 26, kFloat4 = 700,
              kFloat8 = 701, kNumeric = 1700;

// The one lock every writing transaction takes first: postings rewrite shared rows (a month's
// totals, a partner, the counters), and the number generators take "the last by id", which
// holds only while commit order is id order. The key is ours alone (pg_advisory_xact_lock's
// 64-bit space is shared with any other program on the server).
constexpr qint64 kWriteLock = 0x53544f524c414e45; // "STORLANE"
// Held shared by every writer from before its wait for the write lock to its end: a writer about
// to commit that can take it alone knows that nobody waits for the lock after it.
constexpr qint64 kWriters = 0x53544f524c414e57; // "STORLANW"

// A statement of `?` placeholders in the server's `$1, $2 …` form; counts them. Quoted texts,
// quoted names and comments are left alone.
QByteArray numbered(const QString &sql, int *count)
{
    const QByteArray in = sql.toUtf8();
    QByteArray out;
    out.reserve(in.size() + 16);
    int n = 0;
    for (qsizetype i = 0; i < in.size(); ++i) {
        const char c = in.at(i);
        if (c == '\'' || c == '"') {
            qsizetype j = i + 1;
            while (j < in.size() && in.at(j) != c)
                ++j;
            out.append(in.mid(i, j - i + 1));
            i = j;
        } else if (c == '-' && i + 1 < in.size() && in.at(i + 1) == '-') {
            const qsizetype j = in.indexOf('\n', i);
            const qsizetype end = j < 0 ? in.size() : j;
            out.append(in.mid(i, end - i));
            i = end - 1;
        } else if (c == '?') {
            out.append('$').append(QByteArray::number(++n));
        } else {
            out.append(c);
        }
    }
    *count = n;
    return out;
}

// The shortest text that reads back as the same double.
QByteArray roundTrip(double v)
{
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return QByteArray(buf, r.ptr - buf);
}

// A value as the text the server reads; nullopt for NULL. Byte arrays go as binary.
struct Param {
    QByteArray text;
    bool null = true;
    bool binary = false;
};

Param paramOf(const QVariant &v, int at, const QString &sql, const QString &file)
{
    Param p;
    if (v.isNull() || !v.isValid())
        return p;
    p.null = false;
    switch (v.typeId()) {
    case QMetaType::Bool:
        p.text = v.toBool() ? "1" : "0"; // read as true/false by a boolean, 1/0 by a number
        break;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::Short:
        p.text = QByteArray::number(v.toLongLong());
        break;
    case QMetaType::Double:
    case QMetaType::Float:
        refuseNotFinite(v.toDouble(), at, sql, file);
        p.text = roundTrip(v.toDouble());
        break;
    case QMetaType::QByteArray:
        p.text = v.toByteArray();
        p.binary = true;
        break;
    case QMetaType::QDate:
        p.text = v.toDate().toString(QStringLiteral("yyyy-MM-dd")).toUtf8();
        break;
    case QMetaType::QDateTime:
        p.text = v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toUtf8();
        break;
    default:
        p.text = v.toString().toUtf8();
    }
    return p;
}

// A numeric as SQLite's NUMERIC affinity gives it: a whole number as an integer, else a double.
QVariant numericValue(const char *s, int len)
{
    const QByteArray t = QByteArray::fromRawData(s, len);
    const qsizetype dot = t.indexOf('.');
    bool whole = true;
    if (dot >= 0)
        for (qsizetype i = dot + 1; i < t.size() && whole; ++i)
            whole = t.at(i) == '0';
    if (whole) {
        bool ok = false;
        const qint64 n = (dot >= 0 ? t.left(dot) : t).toLongLong(&ok);
        if (ok)
            return QVariant(n);
    }
    return QVariant(t.toDouble());
}

double floatValue(const char *s, int len)
{
    const QByteArray t = QByteArray::fromRawData(s, len);
    if (t == "Infinity")
        return HUGE_VAL;
    if (t == "-Infinity")
        return -HUGE_VAL;
    if (t == "NaN")
        return std::nan("");
    return t.toDouble();
}

// Whether valueOf gives a column of the type as its text.
bool isText(Oid type)
{
    switch (type) {
    case kBool:
    case kInt2:
    case kInt4:
    case kInt8:
    case kOid:
    case kFloat4:
    case kFloat8:
    case kNumeric:
    case kBytea:
        return false;
    default:
        return true;
    }
}

QVariant valueOf(const PGresult *res, int row, int col)
{
    if (PQgetisnull(res, row, col))
        return {};
    const char *s = PQgetvalue(res, row, col);
    const int len = PQgetlength(res, row, col);
    switch (PQftype(res, col)) {
    case kBool:
        return QVariant(qint64(s[0] == 't' ? 1 : 0));
    case kInt2:
    case kInt4:
    case kInt8:
    case kOid:
        return QVariant(QByteArray::fromRawData(s, len).toLongLong());
    case kFloat4:
    case kFloat8:
        return QVariant(floatValue(s, len));
    case kNumeric:
        return numericValue(s, len);
    case kBytea: {
        size_t n = 0;
        unsigned char *b = PQunescapeBytea(reinterpret_cast<const unsigned char *>(s), &n);
        QByteArray out(reinterpret_cast<const char *>(b), qsizetype(n));
        PQfreemem(b);
        return QVariant(out);
    }
    default:
        return QVariant(QString::fromUtf8(s, len));
    }
}

// The kind of a server error from its SQLSTATE.
DbFault faultOf(const QByteArray &state)
{
    const QByteArray cls = state.left(2);
    if (state == "22001")
        return DbFault::TooLong;
    if (cls == "23" || cls == "22")
        return DbFault::Constraint;
    // The lock wait ran out, the statement was cancelled, or the server gave up on a conflict
    // or deadlock: the user tries again, as after SQLite's busy.
    if (state == "55P03" || state == "57014" || state == "40001" || state == "40P01")
        return DbFault::Busy;
    if (cls == "08" || state == "57P01" || state == "57P02" || state == "57P03")
        return DbFault::NotConnected;
    if (state == "53100")
        return DbFault::Full;
    if (state == "25006")
        return DbFault::ReadOnly;
    if (cls == "28" || state == "3D000")
        return DbFault::CannotOpen;
    if (cls == "42" || cls == "0A" || cls == "25" || cls == "26" || cls == "34" || state == "54001")
        return DbFault::Statement;
    return DbFault::Other;
}

// A number for DatabaseError::code: the five characters of the SQLSTATE in base 36.
int codeOf(const QByteArray &state)
{
    bool ok = false;
    const int n = state.toInt(&ok, 36);
    return ok && n ? n : 1;
}

// What every connection is set to, the first and each one made again after a loss: every text
// is UTF-8, whatever the PC's locale; dates and numbers in the forms we write. Returns how a
// commit waits there for its flush to disk (the server's synchronous_commit, "on" unless it
// reads otherwise), or nothing where it does not wait, read in the same round trip.
QByteArray startSession(PGconn *conn)
{
    PGresult *res = PQexec(conn, "set client_encoding = 'UTF8'; set datestyle = 'ISO, YMD'; "
                                 "set extra_float_digits = 1; show synchronous_commit");
    QByteArray waits = "on";
    if (PQresultStatus(res) == PGRES_TUPLES_OK && PQntuples(res) == 1) {
        const QByteArray shown = PQgetvalue(res, 0, 0);
        // One of the setting's words; it goes back into statements as it stands.
        if (!shown.isEmpty()
            && std::all_of(shown.begin(), shown.end(), [](char c) { return (c >= 'a' && c <= 'z') || c == '_'; }))
            waits = shown == "off" ? QByteArray() : shown;
    }
    PQclear(res);
    return waits;
}

class PgRow final : public RowView {
public:
    PgRow(const PGresult *res, int row) : m_res(res), m_row(row) {}
    bool isNull(int i) const override { return PQgetisnull(m_res, m_row, i); }
    double num(int i) const override { return value(i).toDouble(); }
    qint64 integer(int i) const override
    {
        const QVariant v = value(i);
        return v.typeId() == QMetaType::Double ? qint64(v.toDouble()) : v.toLongLong();
    }
    QString text(int i) const override
    {
        const Oid t = PQftype(m_res, i);
        if (t == kNumeric || t == kFloat4 || t == kFloat8 || t == kBool)
            return valueText(value(i)); // "3", "12.5" as SQLite gives them
        return QString::fromUtf8(PQgetvalue(m_res, m_row, i), PQgetlength(m_res, m_row, i));
    }
    QVariant value(int i) const override { return valueOf(m_res, m_row, i); }
    const PGresult *result() const { return m_res; }
    int row() const { return m_row; }

private:
    const PGresult *m_res;
    int m_row;
};

struct Result {
    PGresult *res = nullptr;
    explicit Result(PGresult *r) : res(r) {}
    ~Result() { PQclear(res); }
    Result(const Result &) = delete;
    Result &operator=(const Result &) = delete;
};

class PgEngine;

class PgHeld final : public Held {
public:
    PgHeld(PgEngine &engine, const QString &sql);
    void bind(int at, double v) override;
    void bind(int at, qint64 v) override { set(at, QByteArray::number(v)); }
    void bind(int at, const QString &v) override { set(at, v.toUtf8()); }
    void bindColumn(int at, const RowView &row, int column) override
    {
        const auto &r = static_cast<const PgRow &>(row);
        if (PQgetisnull(r.result(), r.row(), column)) {
            m_params[at - 1] = Param();
            return;
        }
        set(at, QByteArray(PQgetvalue(r.result(), r.row(), column), PQgetlength(r.result(), r.row(), column)));
    }
    int run() override;
    void queue() override;

private:
    void set(int at, QByteArray text)
    {
        if (at < 1 || at > int(m_params.size()))
            return;
        m_params[at - 1].text = std::move(text);
        m_params[at - 1].null = false;
    }
    PgEngine &m_engine;
    QString m_sql;
    std::vector<Param> m_params;
};

class PgEngine final : public Engine {
public:
    PgEngine(PGconn *conn, QString name, QByteArray commitWait)
        : m_conn(conn), m_name(std::move(name)), m_commitWait(std::move(commitWait))
    {
    }
    ~PgEngine() override
    {
        PQfinish(m_conn);
        if (m_admin) {
            // The scratch database of a test goes with it.
            const QByteArray drop = "drop database if exists \"" + m_scratch.toUtf8() + "\" with (force)";
            PQclear(PQexec(m_admin, drop.constData()));
            PQfinish(m_admin);
        }
    }
    void ownScratch(PGconn *admin, const QString &db)
    {
        m_admin = admin;
        m_scratch = db;
    }
    DatabaseEngine kind() const override { return DatabaseEngine::Postgres; }
    const QString &name() const { return m_name; }

    [[noreturn]] void fail(const PGresult *res, const QString &sql) const
    {
        const QByteArray state = res ? QByteArray(PQresultErrorField(res, PG_DIAG_SQLSTATE)) : QByteArray("08006");
        QString raw = QString::fromUtf8(res ? PQresultErrorField(res, PG_DIAG_MESSAGE_PRIMARY) : nullptr);
        if (raw.isEmpty())
            raw = QString::fromUtf8(PQerrorMessage(m_conn)).trimmed();
        DbFault kind = res ? faultOf(state) : DbFault::NotConnected;
        if (PQstatus(m_conn) == CONNECTION_BAD)
            kind = DbFault::NotConnected;
        // Constraint failures worded as the rest of the program reads them (ErrorText).
        const QString table = QString::fromUtf8(res ? PQresultErrorField(res, PG_DIAG_TABLE_NAME) : nullptr);
        QString column = QString::fromUtf8(res ? PQresultErrorField(res, PG_DIAG_COLUMN_NAME) : nullptr);
        if (state == "23505") {
            // "Key (name)=(x) already exists."
            const QString detail = QString::fromUtf8(PQresultErrorField(res, PG_DIAG_MESSAGE_DETAIL));
            column = detail.section(QLatin1Char('('), 1, 1).section(QLatin1Char(')'), 0, 0);
            raw = QStringLiteral("UNIQUE constraint failed: %1.%2").arg(table, column.remove(QLatin1Char(' ')).replace(QLatin1Char(','), QStringLiteral(", %1.").arg(table)));
        } else if (state == "23502") {
            raw = QStringLiteral("NOT NULL constraint failed: %1.%2").arg(table, column);
        } else if (state == "23514"
                   && QByteArray(PQresultErrorField(res, PG_DIAG_CONSTRAINT_NAME)).startsWith("len_")) {
            // Text columns carry length checks named "len_<column>", as on SQLite.
            kind = DbFault::TooLong;
            raw = QStringLiteral("字段 %1 的内容超过允许的长度")
                      .arg(QString::fromUtf8(PQresultErrorField(res, PG_DIAG_CONSTRAINT_NAME)).mid(4));
        } else if (state == "22001") {
            raw = QStringLiteral("内容超过允许的长度：") + raw;
        }
        QString message = raw;
        if (!sql.isEmpty())
            message += QStringLiteral("，语句：") + sql;
        throw DatabaseError(kind, message, m_name, codeOf(state));
    }

    // Whether a transaction (a Transaction's, or a streamed read's) is open on the connection.
    bool inTransaction() const { return !m_asSavepoint.empty() || m_readWrap > 0; }

    [[noreturn]] void throwLost() const
    {
        throw DatabaseError(DbFault::NotConnected, QStringLiteral("与数据库服务器的连接已断开"), m_name,
                            codeOf("08006"));
    }

    // A connection lost since the last action is made again, so the next action works once the
    // server is back. Not inside a transaction: the server undid it when the connection went,
    // so nothing more of it may run, on a new connection least of all (each statement would
    // commit on its own), until the program has rolled it back.
    void ensureConnected()
    {
        if (PQstatus(m_conn) == CONNECTION_OK)
            return;
        if (inTransaction())
            throwLost();
        PQreset(m_conn);
        m_queued.clear();
        m_prepared.clear();
        m_locked = false;
        m_lockedAt.clear();
        if (PQstatus(m_conn) != CONNECTION_OK)
            throw DatabaseError(DbFault::NotConnected,
                                QStringLiteral("不能连接数据库服务器：") + QString::fromUtf8(PQerrorMessage(m_conn)).trimmed(),
                                m_name, codeOf("08006"));
        m_commitWait = startSession(m_conn);
    }

    // Runs a prepared statement; the result is checked. Statements queued before it go in the
    // same round trip.
    PGresult *run(const QString &sql, const std::vector<Param> &params)
    {
        ensureConnected();
        const QByteArray &stmt = prepared(sql, int(params.size()));
        if (!m_queued.empty()) {
            m_queued.push_back({stmt, QByteArray(), sql, params});
            return sendQueued(true);
        }
        QVarLengthArray<const char *, 16> values;
        QVarLengthArray<int, 16> lengths, formats;
        for (const Param &p : params) {
            values.append(p.null ? nullptr : p.text.constData());
            lengths.append(int(p.text.size()));
            formats.append(p.binary ? 1 : 0);
        }
        PGresult *res = PQexecPrepared(m_conn, stmt.constData(), int(params.size()), values.data(), lengths.data(),
                                       formats.data(), 0);
        countSent(DatabaseEngine::Postgres, 1, 1);
        const auto status = PQresultStatus(res);
        if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
            Result done(res);
            fail(res, sql);
        }
        return res;
    }

    PGresult *run(const QString &sql, const Params &params)
    {
        std::vector<Param> values;
        values.reserve(params.size());
        for (int i = 0; i < params.size(); ++i)
            values.push_back(paramOf(params.at(i), i + 1, sql, m_name));
        return run(sql, values);
    }

    // The name of the statement prepared for `sql`, checking that `given` values fill it.
    const QByteArray &prepared(const QString &sql, int given)
    {
        auto it = m_prepared.find(sql);
        if (it == m_prepared.end()) {
            int expected = 0;
            const QByteArray text = numbered(sql, &expected);
            if (expected != given)
                throwCount(expected, given, sql);
            // What is queued goes first: a savepoint among it must be made before a statement
            // that fails to prepare fails its transaction, and a deallocation would take the
            // names the queue sends.
            sendQueued();
            if (m_prepared.size() > 400) {
                countSent(DatabaseEngine::Postgres, 1, 1);
                PQclear(PQexec(m_conn, "deallocate all"));
                m_prepared.clear();
            }
            Prepared p{"s" + QByteArray::number(++m_serial), expected, text, std::nullopt};
            Result res(PQprepare(m_conn, p.name.constData(), text.constData(), 0, nullptr));
            countSent(DatabaseEngine::Postgres, 0, 1);
            if (PQresultStatus(res.res) != PGRES_COMMAND_OK)
                fail(res.res, sql);
            it = m_prepared.insert(sql, p);
        } else if (it->params != given) {
            throwCount(it->params, given, sql);
        }
        return it->name;
    }

    [[noreturn]] void throwCount(int expected, int given, const QString &sql) const
    {
        throw DatabaseError(DbFault::Statement,
                            QStringLiteral("参数个数不符（需要 %1 个，给了 %2 个），语句：%3")
                                .arg(expected)
                                .arg(given)
                                .arg(sql),
                            m_name);
    }

    // Runs text the way psql does (several statements, no parameters).
    void simple(const QByteArray &sql, const QString &shown)
    {
        ensureConnected();
        sendQueued();
        lockAsked();
        Result res(PQexec(m_conn, sql.constData()));
        countSent(DatabaseEngine::Postgres, 1 + int(sql.count("; ")), 1);
        const auto status = PQresultStatus(res.res);
        if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
            fail(res.res, shown);
        lockTaken();
    }

    static int changed(const PGresult *res)
    {
        const char *n = PQcmdTuples(const_cast<PGresult *>(res));
        return n && *n ? atoi(n) : 0;
    }

    // After a change of the schema the prepared statements are made again: the server refuses to
    // run one whose columns changed under it ("select *" of a table that lost a column).
    void forgetPreparedAfter(const QString &sql)
    {
        const QString head = sql.trimmed().left(7).toLower();
        if (!head.startsWith(QLatin1String("alter ")) && !head.startsWith(QLatin1String("drop "))
            && !head.startsWith(QLatin1String("create ")))
            return;
        Result res(PQexec(m_conn, "deallocate all"));
        countSent(DatabaseEngine::Postgres, 1, 1);
        if (PQresultStatus(res.res) != PGRES_COMMAND_OK)
            fail(res.res, QStringLiteral("deallocate all"));
        m_prepared.clear();
    }

    int exec(const QString &sql, const Params &params) override
    {
        Result res(run(sql, params));
        forgetPreparedAfter(sql);
        return changed(res.res);
    }

    void execScript(const QString &sql) override
    {
        simple(sql.toUtf8(), sql.left(200));
        forgetPreparedAfter(sql);
    }

    // COPY's text form: a row a line, fields parted by tabs, NULL as \N, and the backslash,
    // tab, line feed and carriage return of a text escaped.
    static void appendCopyField(QByteArray &out, const QVariant &v, int at, const QString &table, const QString &file)
    {
        if (v.isNull() || !v.isValid()) {
            out += "\\N";
            return;
        }
        const Param p = paramOf(v, at, table, file);
        if (p.binary)
            throw DatabaseError(DbFault::Statement, QStringLiteral("二进制内容不能复制：") + table, file);
        for (const char c : p.text) {
            switch (c) {
            case '\\':
                out += "\\\\";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            default:
                out += c;
            }
        }
    }

    void copyIn(const QString &table, const QStringList &columns,
                const std::function<void(const Database::RowSink &)> &rows) override
    {
        ensureConnected();
        sendQueued();
        const QString shown = QStringLiteral("copy %1 (%2) from stdin").arg(table, columns.join(QStringLiteral(", ")));
        {
            Result start(PQexec(m_conn, shown.toUtf8().constData()));
            if (PQresultStatus(start.res) != PGRES_COPY_IN)
                fail(start.res, shown);
        }
        QByteArray buffer;
        bool sent = true;
        const auto flush = [&] {
            if (sent && !buffer.isEmpty())
                sent = PQputCopyData(m_conn, buffer.constData(), int(buffer.size())) == 1;
            buffer.clear();
        };
        std::exception_ptr broken;
        try {
            rows([&](const QVariantList &row) {
                if (row.size() != columns.size())
                    throwCount(int(columns.size()), int(row.size()), shown);
                if (!sent)
                    return; // the server's error follows at the end
                for (int i = 0; i < row.size(); ++i) {
                    if (i > 0)
                        buffer += '\t';
                    appendCopyField(buffer, row.at(i), i + 1, table, m_name);
                }
                buffer += '\n';
                if (buffer.size() > (1 << 20))
                    flush();
            });
            flush();
        } catch (...) {
            broken = std::current_exception();
        }
        // An abandoned copy ends with an error of the server's, which leaves the transaction
        // failed: the caller's rollback undoes what was sent.
        PQputCopyEnd(m_conn, broken ? "abandoned" : nullptr);
        PGresult *end = nullptr;
        std::vector<PGresult *> results;
        while (PGresult *r = PQgetResult(m_conn))
            results.push_back(r);
        for (PGresult *r : results)
            if (!end && PQresultStatus(r) != PGRES_COMMAND_OK)
                end = r;
        const auto clear = [&] {
            for (PGresult *r : results)
                PQclear(r);
        };
        if (broken) {
            clear();
            std::rethrow_exception(broken);
        }
        if (end || !sent || results.empty()) {
            try {
                fail(end, shown);
            } catch (...) {
                clear();
                throw;
            }
        }
        clear();
    }

    Rows query(const QString &sql, const Params &params) override
    {
        Result res(run(sql, params));
        return rowsOf(res.res);
    }

    RowPage queryPage(const QString &sql, const Params &params, int) override
    {
        Result res(run(sql, params));
        const int n = PQnfields(res.res);
        std::shared_ptr<const QStringList> names;
        std::shared_ptr<const QVector<bool>> bits;
        describeColumns(res.res, names, bits);
        RowPage page(std::move(names), std::move(bits));
        const int count = PQntuples(res.res);
        page.reserve(count, 0);
        std::vector<bool> asText(static_cast<size_t>(n), false);
        for (int i = 0; i < n; ++i)
            asText[size_t(i)] = isText(PQftype(res.res, i));
        for (int r = 0; r < count; ++r)
            for (int i = 0; i < n; ++i) {
                // A text's bytes as the server sent them (see valueOf), the other kinds by value.
                if (PQgetisnull(res.res, r, i))
                    page.addNull();
                else if (asText[size_t(i)])
                    page.addText(PQgetvalue(res.res, r, i), PQgetlength(res.res, r, i));
                else
                    page.add(valueOf(res.res, r, i));
            }
        return page;
    }

    static void describeColumns(const PGresult *res, std::shared_ptr<const QStringList> &names,
                                std::shared_ptr<const QVector<bool>> &bits)
    {
        const int n = PQnfields(res);
        auto list = std::make_shared<QStringList>();
        auto yesNo = std::make_shared<QVector<bool>>(n, false);
        for (int i = 0; i < n; ++i) {
            list->append(QString::fromUtf8(PQfname(res, i)));
            // smallint is the type of yes/no columns alone (the yesno domain, which results
            // report as its base type): no other column of the books is declared so.
            (*yesNo)[i] = PQftype(res, i) == kBool || PQftype(res, i) == kInt2;
        }
        names = std::move(list);
        bits = std::move(yesNo);
    }

    static Rows rowsOf(const PGresult *res)
    {
        const int n = PQnfields(res);
        std::shared_ptr<const QStringList> names;
        std::shared_ptr<const QVector<bool>> bits;
        describeColumns(res, names, bits);
        Rows rows;
        const int count = PQntuples(res);
        rows.reserve(count);
        for (int r = 0; r < count; ++r) {
            QVariantList values;
            values.reserve(n);
            for (int i = 0; i < n; ++i)
                values.append(valueOf(res, r, i));
            rows.append(Row(names, bits, std::move(values)));
        }
        return rows;
    }

    // libpq reads one result at a time per connection, and `each` runs statements of its own:
    // the rows come through a cursor of the transaction, a batch per round trip. Outside a
    // transaction a read-only one is opened for the cursor (a Transaction inside `each` then
    // becomes a savepoint of it, taking the write lock) and committed at the end. The statements
    // queued before a batch (those `each` queued among them) go with its fetch; inside a
    // transaction the last ones and the cursor's close go with the next statement, so a failure
    // among them is thrown there, at the latest by the commit.
    void forEach(const QString &sql, const Params &params, const std::function<void(const RowView &)> &each) override
    {
        ensureConnected();
        // A transaction whose begin waits in the queue is open already.
        const bool wrap = !inTransaction() && PQtransactionStatus(m_conn) == PQTRANS_IDLE;
        // A name never used before on the connection: a cursor left behind by a failure inside
        // `each` must not meet the next one. Declared unprepared (no round trip of its own), so
        // the statement cache does not fill with them.
        const QByteArray cursor = "c" + QByteArray::number(++m_cursors);
        int expected = 0;
        const QByteArray declare = "declare " + cursor + " no scroll cursor for " + numbered(sql, &expected);
        if (expected != params.size())
            throwCount(expected, int(params.size()), sql);
        std::vector<Param> values;
        for (int i = 0; i < params.size(); ++i)
            values.push_back(paramOf(params.at(i), i + 1, sql, m_name));
        if (wrap) {
            m_queued.push_back({QByteArray(), "begin isolation level read committed", QStringLiteral("begin"), {}});
            ++m_readWrap;
        }
        const QByteArray close = "close " + cursor;
        try {
            m_queued.push_back({QByteArray(), declare, sql, std::move(values)});
            const QByteArray fetch = "fetch forward 1000 from " + cursor;
            for (;;) {
                m_queued.push_back({QByteArray(), fetch, sql, {}});
                Result batch(sendQueued(true));
                if (PQresultStatus(batch.res) != PGRES_TUPLES_OK)
                    fail(batch.res, sql);
                const int count = PQntuples(batch.res);
                for (int r = 0; r < count; ++r)
                    each(PgRow(batch.res, r));
                if (count < 1000)
                    break;
            }
            // The close and the writes `each` queued wait for the next statement, as every queued
            // write does: a round trip of their own would tell nothing.
            m_queued.push_back({QByteArray(), close, sql, {}});
        } catch (...) {
            if (wrap) {
                m_queued.clear(); // all of it the read's
                if (PQstatus(m_conn) == CONNECTION_OK && PQtransactionStatus(m_conn) != PQTRANS_IDLE)
                    PQclear(PQexec(m_conn, "rollback"));
                --m_readWrap;
                m_locked = false;
                m_asSavepoint.clear();
            } else if (PQstatus(m_conn) == CONNECTION_OK && PQtransactionStatus(m_conn) == PQTRANS_INTRANS) {
                // What `each` queued before it failed is sent as run() would have sent it.
                try {
                    m_queued.push_back({QByteArray(), close, sql, {}});
                    sendQueued();
                } catch (...) {
                }
            }
            throw;
        }
        if (wrap) {
            --m_readWrap;
            m_locked = false;
            m_queued.push_back({QByteArray(), "commit", QStringLiteral("commit"), {}});
            sendQueued();
        }
    }

    std::unique_ptr<Held> hold(const QString &sql) override { return std::make_unique<PgHeld>(*this, sql); }

    qint64 lastInsertId() override
    {
        // The identity value this session drew last; 0 before any.
        if (PQstatus(m_conn) != CONNECTION_OK)
            return 0;
        sendQueued();
        // Its error ("not yet defined") must not end the transaction it is asked in.
        const bool inside = PQtransactionStatus(m_conn) != PQTRANS_IDLE;
        if (inside)
            simple("savepoint lastid", QString());
        Result res(PQexec(m_conn, "select lastval()"));
        countSent(DatabaseEngine::Postgres, 1, 1);
        const bool ok = PQresultStatus(res.res) == PGRES_TUPLES_OK;
        if (inside)
            simple(ok ? "release lastid" : "rollback to lastid; release lastid", QString());
        return ok ? QByteArray(PQgetvalue(res.res, 0, 0)).toLongLong() : 0;
    }

    bool tableExists(const QString &table) override
    {
        Result res(run(QStringLiteral("select 1 from pg_catalog.pg_class c join pg_catalog.pg_namespace n on "
                                      "n.oid = c.relnamespace where n.nspname = current_schema() and "
                                      "c.relkind in ('r', 'v', 'p') and lower(c.relname) = lower(?)"),
                       Params{table}));
        return PQntuples(res.res) > 0;
    }

    QStringList columns(const QString &table) override
    {
        QStringList list;
        Result res(run(QStringLiteral("select a.attname from pg_catalog.pg_attribute a join pg_catalog.pg_class c "
                                      "on c.oid = a.attrelid join pg_catalog.pg_namespace n on n.oid = "
                                      "c.relnamespace where n.nspname = current_schema() and lower(c.relname) = "
                                      "lower(?) and a.attnum > 0 and not a.attisdropped order by a.attnum"),
                       Params{table}));
        for (int r = 0; r < PQntuples(res.res); ++r)
            list << QString::fromUtf8(PQgetvalue(res.res, r, 0));
        return list;
    }

    bool isView(const QString &table) override
    {
        Result res(run(QStringLiteral("select 1 from pg_catalog.pg_class c join pg_catalog.pg_namespace n on "
                                      "n.oid = c.relnamespace where n.nspname = current_schema() and "
                                      "c.relkind = 'v' and lower(c.relname) = lower(?)"),
                       Params{table}));
        return PQntuples(res.res) > 0;
    }

    // As SQLite's "begin immediate": the write lock first, waiting at most the busy time. READ
    // COMMITTED, so every statement after the wait sees what the writer before committed.
    QByteArray lockTimeout() const { return "set local lock_timeout = " + QByteArray::number(m_busyMs); }
    static QByteArray lockStatement() { return "select pg_advisory_xact_lock(" + QByteArray::number(kWriteLock) + ")"; }

    // The begin and the lock go with the transaction's first statement, in its round trip: that
    // statement runs after the wait, so it sees what the writer before committed, and a wait
    // longer than the busy time fails it as busy, the transaction not yet having done anything.
    //
    // The lock's wait is bounded in the same statement, whose values the server computes in
    // their order: the settings first, then the mark of a writer (see kWriters), then the wait.
    // Where the server's commits wait for their flush to disk, it also lets this transaction's
    // commit go without waiting (see commitThenFlush()).
    void begin() override
    {
        if (m_readWrap > 0) {
            // Inside the read transaction of a streamed query.
            m_asSavepoint.push_back(true);
            savepoint(QStringLiteral("spw"));
            return;
        }
        ensureConnected(); // before the level counts as open
        m_asSavepoint.push_back(false);
        const QString shown = QStringLiteral("begin");
        m_queued.push_back({QByteArray(), "begin isolation level read committed", shown, {}});
        m_flushAfterCommit = !m_commitWait.isEmpty();
        m_queued.push_back({QByteArray(),
                            "select set_config('lock_timeout', '" + QByteArray::number(m_busyMs) + "', true), "
                                + (m_flushAfterCommit ? "set_config('synchronous_commit', 'off', true), " : "")
                                + "pg_advisory_xact_lock_shared(" + QByteArray::number(kWriters) + "), "
                                + lockStatement().mid(7),
                            shown,
                            {}});
        m_locked = true;
        m_lockedAt.clear();
        m_lockSent = false;
    }

    // A round trip that may take the write lock is going out.
    void lockAsked()
    {
        if (!m_lockSent)
            m_lockAsked.start();
    }
    // The write lock was taken by the round trip that has just come back.
    void lockTaken()
    {
        if (!m_lockSent && !m_asSavepoint.empty() && !m_asSavepoint.front()) {
            m_lockSent = true;
            if (m_lockAsked.isValid())
                dbengine::countWriteLockWait(DatabaseEngine::Postgres, m_lockAsked.nsecsElapsed());
            m_lockAsked.invalidate();
            m_lockHeld.start();
        }
    }
    // The transaction has ended: the lock is free.
    void lockFreed()
    {
        if (m_lockHeld.isValid())
            dbengine::countWriteLock(DatabaseEngine::Postgres, m_lockHeld.nsecsElapsed());
        m_lockHeld.invalidate();
        m_lockSent = true;
    }

    bool endSavepoint()
    {
        const bool sp = !m_asSavepoint.empty() && m_asSavepoint.back();
        if (!m_asSavepoint.empty())
            m_asSavepoint.pop_back();
        return sp;
    }

    // A failed commit leaves the level open: the Transaction's rollback ends it.
    void commit() override
    {
        if (PQstatus(m_conn) != CONNECTION_OK)
            throwLost();
        if (!m_asSavepoint.empty() && m_asSavepoint.back()) {
            release(QStringLiteral("spw"));
            m_asSavepoint.pop_back();
            return;
        }
        if (m_flushAfterCommit) {
            commitThenFlush();
            return;
        }
        if (m_queued.empty()) {
            ensureConnected();
            Result res(PQexec(m_conn, "commit"));
            countSent(DatabaseEngine::Postgres, 1, 1);
            if (PQresultStatus(res.res) != PGRES_COMMAND_OK)
                fail(res.res, QStringLiteral("commit"));
            if (rolledBackAtCommit(res.res))
                throwRolledBack();
        } else {
            // The writes still queued go with it.
            m_queued.push_back({QByteArray(), "commit", QStringLiteral("commit"), {}});
            sendQueued();
        }
        endSavepoint();
        m_locked = false;
        lockFreed();
    }

    // The commit of a transaction begun to commit without waiting for its flush. In the commit's
    // round trip it asks whether the transaction wrote anything (it has a transaction id) and
    // whether another writer waits for the lock: it does when this one cannot take the writers'
    // mark for itself alone (which it then holds to its end, so that a writer coming later waits
    // as it would have for the write lock). With nobody waiting the commit waits for its
    // flush itself, as the server's setting says: nothing is gained by giving the lock back
    // earlier, and the wait costs no round trip of its own. With a writer waiting the commit
    // goes without waiting, so the lock is free once it is answered, and the flush is waited for
    // after that by a transaction of its own that writes one record to the server's log (a
    // logical message, which nothing reads) and commits waiting: the log is written in order, so
    // its flush is that of this commit too. Either way nobody is told of a saved document before
    // it is on disk, and a crash of the server loses at most the last transactions in the log's
    // order, never one that a later kept transaction read. A failure of the wait (the
    // connection lost) is thrown with the transaction already ended, as a lost answer of a
    // commit would leave it: done or not, the program cannot tell.
    void commitThenFlush()
    {
        m_queued.push_back({QByteArray(),
                            "select pg_current_xact_id_if_assigned() is not null, set_config('synchronous_commit', "
                            "case when pg_try_advisory_xact_lock(" + QByteArray::number(kWriters) + ") then '"
                                + m_commitWait + "' else 'off' end, true) = 'off'",
                            QStringLiteral("commit"), {}});
        m_queued.push_back({QByteArray(), "commit", QStringLiteral("commit"), {}});
        Result wrote(sendQueued(true, 1));
        endSavepoint();
        m_locked = false;
        m_flushAfterCommit = false;
        lockFreed();
        if (PQntuples(wrote.res) != 1 || qstrcmp(PQgetvalue(wrote.res, 0, 0), "t") != 0
            || qstrcmp(PQgetvalue(wrote.res, 0, 1), "t") != 0)
            return;
        Result flushed(PQexec(m_conn, "select pg_logical_emit_message(true, 'storlane', '')"));
        countSent(DatabaseEngine::Postgres, 1, 1);
        if (PQresultStatus(flushed.res) != PGRES_TUPLES_OK)
            fail(flushed.res, QStringLiteral("commit"));
    }

    void rollback() override
    {
        if (endSavepoint())
            return rollbackTo(QStringLiteral("spw"));
        m_flushAfterCommit = false;
        m_queued.clear();
        m_locked = false;
        m_lockedAt.clear();
        // A lost connection took the transaction with it; one whose begin was never sent has
        // nothing on the server to undo.
        if (PQstatus(m_conn) != CONNECTION_OK || PQtransactionStatus(m_conn) == PQTRANS_IDLE) {
            lockFreed();
            return;
        }
        simple("rollback", QStringLiteral("rollback"));
        lockFreed();
    }

    void savepoint(const QString &name) override
    {
        QByteArray sql = "savepoint " + name.toLatin1();
        const bool lock = !m_locked;
        if (!lock) {
            // Goes with the first statement inside it.
            m_queued.push_back({QByteArray(), sql, QStringLiteral("savepoint ") + name, {}});
            return;
        }
        if (lock)
            sql += "; " + lockTimeout() + "; " + lockStatement();
        simple(sql, QStringLiteral("savepoint ") + name);
        if (lock) {
            m_locked = true;
            m_lockedAt = name; // a rollback to it gives the lock back
        }
    }

    void release(const QString &name) override
    {
        // Goes with the next statement.
        m_queued.push_back({QByteArray(), "release " + name.toLatin1(), QStringLiteral("release ") + name, {}});
        if (m_lockedAt == name)
            m_lockedAt.clear(); // now held by the enclosing level
    }

    void rollbackTo(const QString &name) override
    {
        if (PQstatus(m_conn) != CONNECTION_OK) {
            // The whole transaction is gone with the connection; its rollback follows.
            m_queued.clear();
            if (m_lockedAt == name) {
                m_locked = false;
                m_lockedAt.clear();
            }
            return;
        }
        // A savepoint still queued is undone with what was queued after it, unsent; one that went
        // went before everything queued.
        const QByteArray made = "savepoint " + name.toLatin1();
        const auto it = std::find_if(m_queued.rbegin(), m_queued.rend(),
                                     [&](const Queued &q) { return q.name.isEmpty() && q.text == made; });
        if (it != m_queued.rend()) {
            m_queued.erase(std::prev(it.base()), m_queued.end());
            return;
        }
        m_queued.clear();
        simple("rollback to " + name.toLatin1() + "; release " + name.toLatin1(), QStringLiteral("rollback to ") + name);
        if (m_locked && m_lockedAt == name) {
            m_locked = false;
            m_lockedAt.clear();
        }
    }

    void rollbackAbandoned(bool ownedByTransaction) override
    {
        if (ownedByTransaction || PQstatus(m_conn) != CONNECTION_OK || m_readWrap > 0)
            return;
        m_queued.clear();
        if (PQtransactionStatus(m_conn) != PQTRANS_IDLE)
            PQclear(PQexec(m_conn, "rollback"));
        m_locked = false;
        m_flushAfterCommit = false;
        m_asSavepoint.clear();
    }

    void setBusyTimeout(int milliseconds) override { m_busyMs = std::max(1, milliseconds); }

    PGconn *conn() const { return m_conn; }

    void queue(const QString &sql, const Params &params) override
    {
        std::vector<Param> values;
        values.reserve(params.size());
        for (int i = 0; i < params.size(); ++i)
            values.push_back(paramOf(params.at(i), i + 1, sql, m_name));
        queue(sql, values);
    }

    // A held statement's write whose answer nobody reads: inside a transaction it waits for the
    // next statement the connection sends and goes with it in one round trip (a pipeline), at
    // most so many at a time. Its statement is prepared now. A statement sent ahead waits the
    // same way, its answer kept in `answer` when the trip comes back.
    void queue(const QString &sql, const std::vector<Param> &params, std::shared_ptr<Answer> answer = nullptr)
    {
        if (!inTransaction()) {
            Result res(run(sql, params));
            if (answer)
                keepAnswer(*answer, res.res);
            return;
        }
        if (m_queued.size() >= 1000)
            sendQueued();
        ensureConnected();
        const QByteArray name = prepared(sql, int(params.size()));
        m_queued.push_back({name, QByteArray(), sql, params, std::move(answer)});
    }

    std::shared_ptr<Answer> ahead(const QString &sql, const Params &params, bool) override
    {
        std::vector<Param> values;
        values.reserve(params.size());
        for (int i = 0; i < params.size(); ++i)
            values.push_back(paramOf(params.at(i), i + 1, sql, m_name));
        auto answer = std::make_shared<Answer>();
        queue(sql, values, answer);
        return answer;
    }

    void sendAhead() override { sendQueued(); }

    static void keepAnswer(Answer &answer, const PGresult *res)
    {
        answer.changed = changed(res);
        if (PQresultStatus(res) == PGRES_TUPLES_OK)
            answer.rows = rowsOf(res);
        answer.answered = true;
    }

    // Sends what is queued as one pipeline and reads every answer, so the connection is ready for
    // the next statement. The first failure (the statements after it were skipped) is thrown as
    // its kind; the transaction is then failed, and its rollback undoes the rest. With `keepLast`
    // the last statement's result is handed back, or that of the statement `back` places before
    // the last.
    PGresult *sendQueued(bool keepLast = false, std::size_t back = 0)
    {
        if (m_queued.empty())
            return nullptr;
        std::vector<Queued> queued;
        queued.swap(m_queued);
        if (PQstatus(m_conn) == CONNECTION_OK)
            queued = coalesced(std::move(queued));
        if (PQstatus(m_conn) != CONNECTION_OK || !PQenterPipelineMode(m_conn))
            fail(nullptr, queued.front().shown);
        lockAsked();
        std::size_t sent = 0;
        for (const Queued &q : queued) {
            QVarLengthArray<const char *, 16> values;
            QVarLengthArray<int, 16> lengths, formats;
            for (const Param &p : q.params) {
                values.append(p.null ? nullptr : p.text.constData());
                lengths.append(int(p.text.size()));
                formats.append(p.binary ? 1 : 0);
            }
            const int n = int(q.params.size());
            const int ok = q.name.isEmpty() ? PQsendQueryParams(m_conn, q.text.constData(), n, nullptr, values.data(),
                                                                lengths.data(), formats.data(), 0)
                                            : PQsendQueryPrepared(m_conn, q.name.constData(), n, values.data(),
                                                                  lengths.data(), formats.data(), 0);
            if (!ok)
                break;
            ++sent;
        }
        const bool synced = PQpipelineSync(m_conn) == 1;
        countSent(DatabaseEngine::Postgres, int(sent), 1);
        PGresult *failure = nullptr;
        PGresult *last = nullptr;
        const QString *failed = nullptr;
        bool done = false, rolledBack = false;
        // Each statement's results end with a null; the sync's own result ends the lot. A lost
        // connection gives nulls alone.
        for (std::size_t at = 0; synced && !done && at <= sent;) {
            PGresult *res = PQgetResult(m_conn);
            if (!res) {
                ++at;
                if (PQstatus(m_conn) != CONNECTION_OK)
                    break;
                continue;
            }
            const auto status = PQresultStatus(res);
            if (status == PGRES_PIPELINE_SYNC) {
                done = true;
                PQclear(res);
            } else if (status == PGRES_FATAL_ERROR || status == PGRES_NONFATAL_ERROR) {
                if (!failure) {
                    failure = res;
                    failed = &queued[std::min(at, queued.size() - 1)].shown;
                } else {
                    PQclear(res);
                }
            } else {
                if (at < queued.size() && isCommit(queued[at]) && rolledBackAtCommit(res) && !failure)
                    rolledBack = true;
                // Only what ran before a failure answers: the statements after it were skipped.
                if (at < queued.size() && queued[at].answer && !failure
                    && (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK))
                    keepAnswer(*queued[at].answer, res);
                if (keepLast && at + 1 + back == queued.size() && sent == queued.size() && !last)
                    last = res;
                else
                    PQclear(res);
            }
        }
        if (PQpipelineStatus(m_conn) != PQ_PIPELINE_OFF)
            PQexitPipelineMode(m_conn);
        Result failedResult(failure);
        if (failure) {
            PQclear(last);
            fail(failure, *failed);
        }
        if (!done || sent < queued.size() || (keepLast && !last)) {
            PQclear(last);
            fail(nullptr, queued.at(std::min(sent, queued.size() - 1)).shown);
        }
        if (rolledBack) {
            PQclear(last);
            throwRolledBack();
        }
        lockTaken();
        return last;
    }

private:
    // A statement waiting to be sent: a prepared one by name, or a text sent unprepared; one
    // sent ahead keeps its answer.
    struct Queued {
        QByteArray name;
        QByteArray text;
        QString shown;
        std::vector<Param> params;
        std::shared_ptr<Answer> answer;
    };
    static bool isCommit(const Queued &q) { return q.name.isEmpty() && q.text == "commit"; }

    // A commit of a transaction that an earlier statement failed (its error passed over by the
    // caller without a rollback) is answered as a rollback, not as an error: it must not be
    // reported as saved.
    static bool rolledBackAtCommit(const PGresult *res)
    {
        return PQresultStatus(res) == PGRES_COMMAND_OK
               && qstrcmp(PQcmdStatus(const_cast<PGresult *>(res)), "ROLLBACK") == 0;
    }
    [[noreturn]] void throwRolledBack() const
    {
        throw DatabaseError(DbFault::Statement,
                            QStringLiteral("事务中先前的语句已出错，服务器撤销了整个事务，没有保存任何内容"), m_name,
                            codeOf("25P02"));
    }
    std::vector<Queued> m_queued;

    // Consecutive writes of one update, each to a row of its own, as one statement over arrays
    // of their values: the server changes the rows in one pass, not in a statement each.
    std::vector<Queued> coalesced(std::vector<Queued> queued)
    {
        std::vector<Queued> out;
        for (std::size_t i = 0; i < queued.size();) {
            std::size_t j = i + 1;
            // A statement sent ahead answers on its own.
            if (!queued[i].name.isEmpty() && !queued[i].answer)
                while (j < queued.size() && queued[j].name == queued[i].name && !queued[j].answer)
                    ++j;
            if (j - i > 1)
                if (std::optional<Queued> one = overArrays(queued, i, j)) {
                    out.push_back(std::move(*one));
                    i = j;
                    continue;
                }
            for (; i < j; ++i)
                out.push_back(std::move(queued[i]));
        }
        return out;
    }

    // "update t set a = $1 where k = $2 and id = $3" as "update t set a = u.p1 from
    // unnest($1::numeric[], $2::citext[], $3::bigint[]) u (p1, p2, p3) where k = u.p2 and id =
    // u.p3", when its form allows and no two of the writes name the same row. Only a condition of
    // equalities joined by "and", one of them on the row's id, goes over arrays: two writes to one
    // row (an id given twice) would meet in one pass in no set order, and a case-folded or a
    // range condition can name one row by different values.
    std::optional<Queued> overArrays(const std::vector<Queued> &queued, std::size_t from, std::size_t to)
    {
        auto it = m_prepared.find(queued[from].shown);
        if (it == m_prepared.end())
            return std::nullopt;
        const QByteArray &text = it->text;
        const QByteArray lower = text.toLower();
        const qsizetype where = lower.indexOf(" where ");
        if (!lower.startsWith("update ") || where < 0 || lower.indexOf(" where ", where + 1) >= 0
            || lower.contains(" from ") || lower.contains("returning") || lower.contains(';') || lower.contains('\'')
            || lower.contains('"') || lower.contains('(') || it->params == 0)
            return std::nullopt;
        // The row each write names: the value of its "id = $n".
        int idParam = -1;
        const QList<QByteArray> words = lower.mid(where + 7).simplified().split(' ');
        // Terms "<column> = $n" joined by "and": three words each, an "and" between two.
        if (words.size() % 4 != 3)
            return std::nullopt;
        for (qsizetype w = 0; w < words.size(); w += 4) {
            if (words[w + 1] != "=" || !words[w + 2].startsWith('$') || (w + 3 < words.size() && words[w + 3] != "and"))
                return std::nullopt;
            bool number = false;
            const int n = words[w + 2].mid(1).toInt(&number);
            if (!number || n < 1 || n > it->params)
                return std::nullopt;
            if (words[w] == "id")
                idParam = n - 1;
        }
        if (idParam < 0)
            return std::nullopt;
        if (!it->arrays)
            it->arrays = arrayTypes(it->name, it->params);
        if (it->arrays->isEmpty())
            return std::nullopt;
        QByteArray rewritten;
        for (qsizetype i = 0; i < text.size(); ++i) {
            if (text.at(i) != '$') {
                rewritten += text.at(i);
                continue;
            }
            qsizetype j = i + 1;
            while (j < text.size() && text.at(j) >= '0' && text.at(j) <= '9')
                ++j;
            rewritten += "u.p" + text.mid(i + 1, j - i - 1);
            i = j - 1;
        }
        QSet<qint64> rows;
        for (std::size_t q = from; q < to; ++q) {
            const Param &p = queued[q].params.at(idParam);
            bool number = false;
            const qint64 id = p.binary || p.null ? 0 : p.text.toLongLong(&number);
            if (!number || rows.contains(id))
                return std::nullopt;
            rows.insert(id);
        }
        QByteArray arrays = " from unnest(", names = ") u (";
        std::vector<Param> values(it->params);
        for (int k = 0; k < it->params; ++k) {
            arrays += (k ? ", $" : "$") + QByteArray::number(k + 1) + "::" + it->arrays->at(k);
            names += (k ? ", p" : "p") + QByteArray::number(k + 1);
            QByteArray &list = values[k].text;
            values[k].null = false;
            list = "{";
            for (std::size_t q = from; q < to; ++q) {
                const Param &p = queued[q].params.at(k);
                if (p.binary)
                    return std::nullopt;
                if (q > from)
                    list += ',';
                if (p.null) {
                    list += "NULL";
                    continue;
                }
                list += '"';
                for (const char c : p.text) {
                    if (c == '"' || c == '\\')
                        list += '\\';
                    list += c;
                }
                list += '"';
            }
            list += '}';
        }
        const qsizetype at = rewritten.toLower().indexOf(" where ");
        rewritten.insert(at, arrays + names + ")");
        return Queued{QByteArray(), rewritten, queued[from].shown, std::move(values)};
    }

    // The array type of each parameter of a prepared statement, as the server typed them; none
    // when one has no array type.
    QList<QByteArray> arrayTypes(const QByteArray &name, int count)
    {
        Result described(PQdescribePrepared(m_conn, name.constData()));
        countSent(DatabaseEngine::Postgres, 0, 1);
        QList<QByteArray> types;
        if (PQresultStatus(described.res) != PGRES_COMMAND_OK || PQnparams(described.res) != count)
            return {};
        for (int k = 0; k < count; ++k) {
            const Oid t = PQparamtype(described.res, k);
            auto known = m_arrayTypes.constFind(t);
            if (known == m_arrayTypes.constEnd()) {
                const QByteArray sql = "select format_type(typarray, null) from pg_catalog.pg_type where oid = "
                                       + QByteArray::number(t) + " and typarray <> 0";
                Result res(PQexec(m_conn, sql.constData()));
                countSent(DatabaseEngine::Postgres, 1, 1);
                const bool ok = PQresultStatus(res.res) == PGRES_TUPLES_OK && PQntuples(res.res) == 1;
                known = m_arrayTypes.insert(t, ok ? QByteArray(PQgetvalue(res.res, 0, 0)) : QByteArray());
            }
            if (known->isEmpty())
                return {};
            types << *known;
        }
        return types;
    }

    struct Prepared {
        QByteArray name;
        int params;
        QByteArray text; // in the server's numbered form
        // The array types of its parameters, once asked; none when it cannot go over arrays.
        std::optional<QList<QByteArray>> arrays;
    };
    QHash<Oid, QByteArray> m_arrayTypes;
    PGconn *m_conn;
    QString m_name;
    PGconn *m_admin = nullptr;
    QString m_scratch;
    QHash<QString, Prepared> m_prepared;
    int m_serial = 0;
    int m_cursors = 0;
    int m_readWrap = 0;
    int m_busyMs = 10000;
    bool m_locked = false;
    QString m_lockedAt;
    // How the server's commits wait for their flush to disk (its synchronous_commit; empty where
    // they do not), and whether the open transaction may commit without waiting, to wait for the
    // flush after its lock is free.
    QByteArray m_commitWait = "on";
    bool m_flushAfterCommit = false;
    // Whether the lock of the open transaction has gone to the server, and since when it is held.
    bool m_lockSent = true;
    QElapsedTimer m_lockAsked, m_lockHeld;
    std::vector<bool> m_asSavepoint;
};

PgHeld::PgHeld(PgEngine &engine, const QString &sql) : m_engine(engine), m_sql(sql)
{
    int count = 0;
    numbered(sql, &count);
    m_params.resize(count);
    m_engine.prepared(sql, count);
}

void PgHeld::bind(int at, double v)
{
    refuseNotFinite(v, at, m_sql, m_engine.name());
    set(at, roundTrip(v));
}

int PgHeld::run()
{
    Result res(m_engine.run(m_sql, m_params));
    return PgEngine::changed(res.res);
}

void PgHeld::queue() { m_engine.queue(m_sql, m_params); }

// Connects with the given keys; the keys libpq is not given come from its PG* variables.
PGconn *connect(const QVector<QPair<QByteArray, QByteArray>> &keys, const QString &shownHost,
                QByteArray *commitWait = nullptr)
{
    std::vector<const char *> k, v;
    for (const auto &[key, value] : keys) {
        if (value.isEmpty())
            continue;
        k.push_back(key.constData());
        v.push_back(value.constData());
    }
    k.push_back(nullptr);
    v.push_back(nullptr);
    PGconn *conn = PQconnectdbParams(k.data(), v.data(), 0);
    if (PQstatus(conn) != CONNECTION_OK) {
        const QString reason = QString::fromUtf8(PQerrorMessage(conn)).trimmed();
        PQfinish(conn);
        const QString host = shownHost.isEmpty() ? QStringLiteral("（默认）") : shownHost;
        throw DatabaseError(DbFault::CannotOpen,
                            QStringLiteral("不能连接数据库服务器 %1：%2").arg(host, reason), host, codeOf("08001"));
    }
    const QByteArray waits = startSession(conn);
    if (commitWait)
        *commitWait = waits;
    return conn;
}

QVector<QPair<QByteArray, QByteArray>> keysOf(const ServerSettings &s)
{
    return {
        {"host", s.host.toUtf8()},
        {"port", s.port.toUtf8()},
        {"dbname", s.dbname.toUtf8()},
        {"user", s.user.toUtf8()},
        {"password", s.password.toUtf8()},
        {"sslmode", s.sslmode.toUtf8()},
        {"sslrootcert", s.sslrootcert.toUtf8()},
        {"connect_timeout", QByteArray::number(s.connectTimeout)},
        {"keepalives", "1"},
        {"keepalives_idle", QByteArray::number(s.keepalivesIdle)},
        {"keepalives_interval", QByteArray::number(s.keepalivesInterval)},
        {"keepalives_count", QByteArray::number(s.keepalivesCount)},
        {"application_name", QCoreApplication::applicationName().toUtf8()},
    };
}

} // namespace

std::unique_ptr<Engine> openPostgres(const ServerSettings &settings, const QString &name)
{
    QByteArray commitWait;
    PGconn *conn = connect(keysOf(settings), settings.host, &commitWait);
    return std::make_unique<PgEngine>(conn, name, commitWait);
}

std::unique_ptr<Engine> openPostgresScratch(QString *name)
{
    const ServerSettings s = *ServerSettings::fromTestEnvironment();
    // Named by scripts/pg-test-cluster.sh only: without it the tests would reach whatever
    // server libpq finds by default, perhaps a shop's.
    const QString template_ = qEnvironmentVariable("STORLANE_PG_TEMPLATE");
    if (template_.isEmpty())
        throw DatabaseError(DbFault::CannotOpen,
                            QStringLiteral("没有测试用的数据库服务器：请在 scripts/pg-test-cluster.sh 下运行"),
                            QStringLiteral("STORLANE_PG_TEMPLATE"));
    static std::atomic<int> serial{0};
    const QString db = QStringLiteral("storlane_t%1_%2").arg(QCoreApplication::applicationPid()).arg(++serial);
    PGconn *admin = connect(keysOf(s), s.host);
    const QByteArray create = "create database \"" + db.toUtf8() + "\" template \"" + template_.toUtf8() + "\"";
    {
        Result res(PQexec(admin, create.constData()));
        if (PQresultStatus(res.res) != PGRES_COMMAND_OK) {
            const QString reason = QString::fromUtf8(PQerrorMessage(admin)).trimmed();
            PQfinish(admin);
            throw DatabaseError(DbFault::CannotOpen, QStringLiteral("不能建立测试数据库：") + reason, db);
        }
    }
    ServerSettings own = s;
    own.dbname = db;
    PGconn *conn = nullptr;
    QByteArray commitWait;
    try {
        conn = connect(keysOf(own), s.host, &commitWait);
    } catch (...) {
        PQclear(PQexec(admin, ("drop database \"" + db.toUtf8() + "\"").constData()));
        PQfinish(admin);
        throw;
    }
    auto engine = std::make_unique<PgEngine>(conn, db, commitWait);
    engine->ownScratch(admin, db);
    *name = db;
    return engine;
}

} // namespace dbengine

std::optional<ServerSettings> ServerSettings::fromSettings()
{
    if (AppSettings::value(QStringLiteral("database/engine")).toString().compare(QStringLiteral("postgresql"),
                                                                                  Qt::CaseInsensitive)
        != 0)
        return std::nullopt;
    ServerSettings s;
    const auto text = [](const char *key) {
        return AppSettings::value(QStringLiteral("database/") + QLatin1String(key)).toString().trimmed();
    };
    const auto number = [&](const char *key, int fallback) {
        bool ok = false;
        const int n = text(key).toInt(&ok);
        return ok && n > 0 ? n : fallback;
    };
    s.host = text("host");
    s.port = text("port");
    s.dbname = text("dbname");
    s.user = text("user");
    // Sealed like every other secret of the settings file; a password written by hand before it
    // was sealed is taken as it stands.
    const QString password = text("password");
    s.password = password.startsWith(QStringLiteral("sealed:")) ? AppSettings::openSecret(password) : password;
    // A password the shop wrote in by hand is sealed in its place at the first reading.
    if (!password.isEmpty() && !password.startsWith(QStringLiteral("sealed:"))) {
        const QString sealed = AppSettings::sealSecret(password);
        if (!sealed.isEmpty())
            AppSettings::setValue(QStringLiteral("database/password"), sealed);
    }
    s.sslmode = text("sslmode");
    s.sslrootcert = text("sslrootcert");
    s.connectTimeout = number("connect_timeout", s.connectTimeout);
    s.keepalivesIdle = number("keepalives_idle", s.keepalivesIdle);
    s.keepalivesInterval = number("keepalives_interval", s.keepalivesInterval);
    s.keepalivesCount = number("keepalives_count", s.keepalivesCount);
    return s;
}

namespace {

// A connection to the test server's maintenance database.
class TestServerAdmin {
public:
    TestServerAdmin()
    {
        const ServerSettings s = *ServerSettings::fromTestEnvironment();
        m_conn = dbengine::connect(dbengine::keysOf(s), s.host);
    }
    ~TestServerAdmin() { PQfinish(m_conn); }
    TestServerAdmin(const TestServerAdmin &) = delete;
    TestServerAdmin &operator=(const TestServerAdmin &) = delete;

    // Runs one statement; its first value, if it gives rows.
    QString run(const QByteArray &sql, const QString &name)
    {
        dbengine::Result res(PQexec(m_conn, sql.constData()));
        const auto status = PQresultStatus(res.res);
        if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
            throw DatabaseError(
                DbFault::CannotOpen,
                QStringLiteral("不能建立测试数据库：") + QString::fromUtf8(PQerrorMessage(m_conn)).trimmed(), name);
        return status == PGRES_TUPLES_OK && PQntuples(res.res) > 0 ? QString::fromUtf8(PQgetvalue(res.res, 0, 0))
                                                                   : QString();
    }

private:
    PGconn *m_conn = nullptr;
};

// Runs one statement on a connection of its own to the test server's maintenance database.
void onTestServer(const QByteArray &sql, const QString &name) { TestServerAdmin().run(sql, name); }

QByteArray quoted(const QString &name) { return '"' + name.toUtf8() + '"'; }

// The database of a kind that every process of one test program copies on the run's server:
// the first to come makes it while the others wait on a lock of the server, and makes it under
// a name of its own first, so that a failure leaves none half made. Its seed rows carry today's
// date, so the name does too.
QString sharedTemplate(const QString &base, const QString &kind, const std::function<void(Database &)> &make)
{
    QString label = (QCoreApplication::applicationName() + QLatin1Char('_') + kind).toLower();
    for (QChar &c : label)
        if (!(c >= QLatin1Char('a') && c <= QLatin1Char('z')) && !(c >= QLatin1Char('0') && c <= QLatin1Char('9')))
            c = QLatin1Char('_');
    const QString name = QStringLiteral("storlane_k_") + label.left(30) + QLatin1Char('_')
                         + QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
    // The name holds letters, digits and underscores alone, so it stands in the statements as it is.
    const QByteArray key = "hashtext('" + name.toUtf8() + "')";
    // The lock is the admin connection's: it goes with it, whatever happens.
    TestServerAdmin admin;
    admin.run("select pg_advisory_lock(" + key + ")", name);
    if (admin.run("select count(*) from pg_database where datname = '" + name.toUtf8() + "'", name)
        == QStringLiteral("0")) {
        const QString making = name + QStringLiteral("_%1").arg(QCoreApplication::applicationPid());
        admin.run("create database " + quoted(making) + " template " + quoted(base), making);
        ServerSettings s = *ServerSettings::fromTestEnvironment();
        s.dbname = making;
        make(*Database::openServer(s));
        admin.run("alter database " + quoted(making) + " rename to " + quoted(name), name);
    }
    return name;
}

} // namespace

QString CreateTestServerDatabase(const QString &kind, const std::function<void(Database &)> &make)
{
    const QString base = qEnvironmentVariable("STORLANE_PG_TEMPLATE");
    if (base.isEmpty() || !ServerSettings::fromTestEnvironment())
        throw DatabaseError(DbFault::CannotOpen,
                            QStringLiteral("没有测试用的数据库服务器：请在 scripts/pg-test-cluster.sh 下运行"),
                            QStringLiteral("STORLANE_PG_TEMPLATE"));
    const qint64 pid = QCoreApplication::applicationPid();
    static QMutex mutex;
    static QHash<QString, QString> made;
    static int serial = 0;
    QMutexLocker lock(&mutex);
    QString &from = made[kind];
    if (from.isEmpty())
        from = sharedTemplate(base, kind, make);
    const QString name = QStringLiteral("storlane_b%1_%2").arg(pid).arg(++serial);
    // Copied file by file: for a small database on a server without fsync, cheaper than
    // through the write-ahead log.
    onTestServer("create database " + quoted(name) + " template " + quoted(from) + " strategy file_copy", name);
    return name;
}

void DropTestServerDatabase(const QString &name)
{
    onTestServer("drop database if exists " + quoted(name) + " with (force)", name);
}

std::optional<ServerSettings> ServerSettings::fromTestEnvironment()
{
    if (qEnvironmentVariable("STORLANE_DB_ENGINE").compare(QStringLiteral("postgresql"), Qt::CaseInsensitive) != 0)
        return std::nullopt;
    ServerSettings s; // host, port and user from PGHOST, PGPORT, PGUSER
    s.dbname = qEnvironmentVariable("PGDATABASE", QStringLiteral("postgres"));
    return s;
}
