// The SQLite engine: a file (or memory) database on this PC, the default.
#include "database/Engine.h"

#include "database/Rounding.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace dbengine {

void refuseNotFinite(double v, int at, const QString &sql, const QString &file)
{
    if (!std::isfinite(v))
        throw DatabaseError(DbFault::Constraint,
                            QStringLiteral("数值“%1”不是有效的数字，语句：%2（第%3个值）").arg(v).arg(sql).arg(at),
                            file);
}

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

// A connection of this thread on which SQLite's own functions are not replaced, for what is
// asked of SQLite itself: its round(x, n), and a text read as a number as a text cell is.
struct PlainSqlite {
    sqlite3 *db = nullptr;
    sqlite3_stmt *round = nullptr;
    sqlite3_stmt *cell = nullptr;
    PlainSqlite()
    {
        sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
        sqlite3_prepare_v2(db, "select round(?1, ?2)", -1, &round, nullptr);
        sqlite3_prepare_v2(db, "select ?1", -1, &cell, nullptr);
    }
    ~PlainSqlite()
    {
        sqlite3_finalize(round);
        sqlite3_finalize(cell);
        sqlite3_close_v2(db);
    }
    static PlainSqlite &ofThread()
    {
        thread_local PlainSqlite plain;
        return plain;
    }
};

// SQLite's own round(x, n); false when the connection could not be opened. SQLite's round()
// takes its argument as a double.
bool roundOfSqlite(double x, int n, double &out)
{
    PlainSqlite &plain = PlainSqlite::ofThread();
    if (!plain.round)
        return false;
    sqlite3_bind_double(plain.round, 1, x);
    sqlite3_bind_int(plain.round, 2, n);
    const bool done = sqlite3_step(plain.round) == SQLITE_ROW;
    out = sqlite3_column_double(plain.round, 0);
    sqlite3_reset(plain.round);
    return done;
}

// What SQLite's round() gives for r to n (0..30) decimals, where that is known without its way
// through text; false where it is not. SQLite prints |r| plus half the nth decimal's unit (and
// |r| × 3e-16, so that a double just below the half it stands for rounds as the half, when the
// digits printed are few) with n decimals in long double arithmetic, and reads the text back.
// With at most 15 digits up to the nth decimal, the printed digits are those of the sum times
// 10^n cut to a whole number, unless the sum lies so close to the next digit that the printing's
// own rounding errors decide; such values are left to SQLite.
bool roundAsSqlite(double r, int n, double &out)
{
    if (std::isnan(r))
        return false;
    if (r < -4503599627370496.0 || r > 4503599627370496.0) {
        out = r; // no fraction to round
        return true;
    }
    if (n == 0) {
        out = double(qint64(r + (r < 0 ? -0.5 : 0.5)));
        return true;
    }
    static constexpr long double scale[] = {1e0L, 1e1L, 1e2L, 1e3L, 1e4L, 1e5L, 1e6L, 1e7L, 1e8L};
    static constexpr double half[] = {5e-1, 5e-2, 5e-3, 5e-4, 5e-5, 5e-6, 5e-7, 5e-8, 5e-9};
    static constexpr double below[] = {1e15, 1e14, 1e13, 1e12, 1e11, 1e10, 1e9, 1e8, 1e7};
    const double a = std::fabs(r);
    if (n > 8 || !(a < below[n]))
        return false;
    quint64 bits;
    std::memcpy(&bits, &a, sizeof bits);
    const int exponent = int((bits >> 52) & 0x7ff) - 1023;
    double rounder = half[n];
    long double sum = a;
    if (n + exponent / 3 < 15)
        rounder += sum * 3e-16;
    sum += rounder;
    const long double shifted = sum * scale[n];
    const long double whole = std::floor(shifted);
    const long double edge = shifted * 0x1p-56L + 0x1p-60L;
    if (shifted - whole <= edge || whole + 1 - shifted <= edge)
        return false;
    const double v = double(whole / scale[n]);
    out = r < 0 ? -v : v;
    return true;
}

// round(x, n) with SQLite's result, which a list asks for on every row: SQLite's own way through
// text costs more than reading the row.
void sqlBuiltInRound(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    int n = 0;
    if (argc > 1) {
        if (sqlite3_value_type(argv[1]) == SQLITE_NULL)
            return; // NULL
        n = std::clamp(sqlite3_value_int(argv[1]), 0, 30);
    }
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
        return;
    const double x = sqlite3_value_double(argv[0]);
    double r;
    if (roundAsSqlite(x, n, r) || roundOfSqlite(x, n, r))
        sqlite3_result_double(ctx, r);
    else
        sqlite3_result_error_nomem(ctx);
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
    for (int args : {1, 2})
        sqlite3_create_function(db, "round", args, SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS, nullptr,
                                sqlBuiltInRound, nullptr, nullptr);
    registerRunRewrite(db);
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

// The text of a cell (its bytes as UTF-8, a blob's too).
QString cellText(sqlite3_value *cell)
{
    // The text first, then its length: the length is that of the text form.
    const char *t = reinterpret_cast<const char *>(sqlite3_value_text(cell));
    return QString::fromUtf8(t, sqlite3_value_bytes(cell));
}

// A stored text's string. ASCII alone (codes, numbers, dates) is widened byte by byte, for
// less than its decoding costs; the string is the same.
QString decodedText(const char *t, qsizetype size)
{
    if (size <= 0 || size > 64)
        return QString::fromUtf8(t, size);
    quint64 high = 0;
    qsizetype at = 0;
    for (; at + 8 <= size; at += 8) {
        quint64 word;
        std::memcpy(&word, t + at, sizeof word);
        high |= word;
    }
    for (; at < size; ++at)
        high |= quint8(t[at]);
    if (high & 0x8080808080808080ull)
        return QString::fromUtf8(t, size);
    return QString::fromLatin1(t, size);
}

// A cell of the current row, of the type given, as a value: a whole number, a double, a text or
// NULL; a blob as its bytes (a Row's) or as text (a streamed row's). The statement is asked for
// the cell once, and the cell for its type and contents: each call on the statement is one on
// the connection.
QVariant cellValue(sqlite3_value *cell, int type, bool blobAsBytes)
{
    switch (type) {
    case SQLITE_INTEGER:
        return QVariant(static_cast<qint64>(sqlite3_value_int64(cell)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_value_double(cell));
    case SQLITE_NULL:
        return QVariant();
    case SQLITE_BLOB:
        if (blobAsBytes) {
            const char *b = static_cast<const char *>(sqlite3_value_blob(cell));
            return QVariant(QByteArray(b, sqlite3_value_bytes(cell)));
        }
        [[fallthrough]];
    default:
        return QVariant(cellText(cell));
    }
}

QVariant cellValue(sqlite3_stmt *stmt, int i, bool blobAsBytes)
{
    sqlite3_value *cell = sqlite3_column_value(stmt, i);
    return cellValue(cell, sqlite3_value_type(cell), blobAsBytes);
}

// The names of a stepped statement's columns, and which of them are yes/no ("bit") columns.
void describeColumns(sqlite3_stmt *stmt, std::shared_ptr<const QStringList> &names,
                     std::shared_ptr<const QVector<bool>> &bits)
{
    const int n = sqlite3_column_count(stmt);
    auto list = std::make_shared<QStringList>();
    auto yesNo = std::make_shared<QVector<bool>>(n, false);
    list->reserve(n);
    for (int i = 0; i < n; ++i) {
        list->append(QString::fromUtf8(sqlite3_column_name(stmt, i)));
        const char *decl = sqlite3_column_decltype(stmt, i);
        (*yesNo)[i] = decl && qstricmp(decl, "bit") == 0;
    }
    names = std::move(list);
    bits = std::move(yesNo);
}

// A text's bytes with their hash: a lookup compares the bytes only of a text of the same hash,
// where texts of one length that begin alike (goods names, numbers) would be compared byte by
// byte at every step. A short text's bytes stand in the key itself, beside its hash, so that a
// text found is told equal without a read of memory elsewhere; a key looked up only points to
// the bytes of the cell.
struct HashedBytes {
    static constexpr qsizetype Inline = 24;
    size_t hash = 0;
    qsizetype size = 0;
    const char *looked = nullptr;
    char inlineBytes[Inline];
    QByteArray heapBytes;

    static HashedBytes lookup(size_t hash, const char *t, qsizetype size)
    {
        HashedBytes k;
        k.hash = hash;
        k.size = size;
        k.looked = t;
        return k;
    }
    static HashedBytes kept(size_t hash, const char *t, qsizetype size)
    {
        HashedBytes k;
        k.hash = hash;
        k.size = size;
        if (size <= Inline)
            std::memcpy(k.inlineBytes, t, size_t(size));
        else
            k.heapBytes = QByteArray(t, size);
        return k;
    }
    const char *data() const { return looked ? looked : size <= Inline ? inlineBytes : heapBytes.constData(); }
    bool operator==(const HashedBytes &other) const
    {
        return hash == other.hash && size == other.size && std::memcmp(data(), other.data(), size_t(size)) == 0;
    }
};
size_t qHash(const HashedBytes &key, size_t = 0) { return key.hash; }

// A read of fewer rows (a posting's look-ups, a cart) looks none of its texts up: keeping them
// costs more than it saves.
constexpr qsizetype ShortRead = 64;

// One column's texts down a read. A text that comes again (a unit, a maker, an empty note at
// once; a goods' or a category's name among others) is handed on as the string decoded before,
// not decoded and allocated again: compared first with the row before's, then, once the read
// is long, found by its bytes in the column's table. A column whose texts change from row to row
// (a code down a day's rows) stops being compared after a few rows; one whose texts hardly
// repeat stops being kept once its table is full, or, given a giving-up count, once it holds that
// many texts with fewer found.
class ColumnTexts {
public:
    ColumnTexts(qsizetype keptTexts, qsizetype givingUp) : m_keptTexts(keptTexts), m_givingUp(givingUp) {}

    // The string of a text cell's bytes; lookUp: whether the read is long enough for the table.
    const QString &text(const char *t, qsizetype size, bool lookUp)
    {
        if (!t) {
            m_text = decodedText(t, size);
            m_held = false;
            return m_text;
        }
        if (m_comparing) {
            if (m_held && size == m_bytes.size() && std::memcmp(t, m_bytes.constData(), size_t(size)) == 0) {
                ++m_same;
                return m_text;
            }
            if (++m_changed >= Compared && m_changed > 4 * m_same) {
                m_comparing = false;
                m_bytes = QByteArray();
            }
        }
        m_held = false;
        if (m_keeping && lookUp) {
            const size_t hash = qHash(QByteArrayView(t, size));
            if (const auto found = m_texts.constFind(HashedBytes::lookup(hash, t, size)); found != m_texts.cend()) {
                ++m_found;
                m_text = *found;
            } else {
                m_text = decodedText(t, size);
                const bool givenUp = m_givingUp > 0 && m_texts.size() >= m_givingUp && m_found < m_texts.size();
                if (givenUp || m_texts.size() >= m_keptTexts) {
                    m_keeping = false;
                    m_texts = {};
                } else
                    m_texts.insert(HashedBytes::kept(hash, t, size), m_text);
            }
        } else
            m_text = decodedText(t, size);
        if (m_comparing) {
            // The bytes in the room the ones before them took.
            m_bytes.resize(size);
            std::memcpy(m_bytes.data(), t, size_t(size));
            m_held = true;
        }
        return m_text;
    }

private:
    static constexpr int Compared = 16;
    qsizetype m_keptTexts, m_givingUp;
    QByteArray m_bytes;
    QString m_text;
    QHash<HashedBytes, QString> m_texts;
    int m_same = 0;
    int m_changed = 0;
    qsizetype m_found = 0;
    bool m_held = false;
    bool m_comparing = true;
    bool m_keeping = true;
};

class SqliteRow final : public RowView {
public:
    explicit SqliteRow(sqlite3_stmt *stmt) : m_stmt(stmt) {}
    bool isNull(int i) const override { return sqlite3_column_type(m_stmt, i) == SQLITE_NULL; }
    double num(int i) const override { return sqlite3_column_double(m_stmt, i); }
    qint64 integer(int i) const override { return sqlite3_column_int64(m_stmt, i); }
    QString text(int i) const override
    {
        sqlite3_value *cell = sqlite3_column_value(m_stmt, i);
        return sqlite3_value_type(cell) == SQLITE_TEXT ? storedText(i, cell) : cellText(cell);
    }
    // As cellValue gives it (a blob as text), with the cell's type asked once.
    QVariant value(int i) const override
    {
        sqlite3_value *cell = sqlite3_column_value(m_stmt, i);
        const int type = sqlite3_value_type(cell);
        return type == SQLITE_TEXT ? QVariant(storedText(i, cell)) : cellValue(cell, type, false);
    }
    int typeOf(int i) const override
    {
        switch (sqlite3_column_type(m_stmt, i)) {
        case SQLITE_INTEGER:
            return QMetaType::LongLong;
        case SQLITE_FLOAT:
            return QMetaType::Double;
        case SQLITE_NULL:
            return QMetaType::UnknownType;
        default:
            return QMetaType::QString; // a blob too, as value() gives it
        }
    }
    sqlite3_stmt *stmt() const { return m_stmt; }
    // The next row has been stepped to.
    void next() { ++m_rows; }

private:
    // A text cell's string: down a streamed read the callback asks for each of its texts.
    const QString &storedText(int i, sqlite3_value *cell) const
    {
        if (m_texts.empty())
            m_texts.assign(size_t(sqlite3_column_count(m_stmt)), ColumnTexts(KeptTexts, GivingUp));
        return m_texts[size_t(i)].text(reinterpret_cast<const char *>(sqlite3_value_text(cell)),
                                       sqlite3_value_bytes(cell), m_rows >= ShortRead);
    }

    // A streamed read holds no rows: a column gives up keeping when its texts hardly come again.
    static constexpr qsizetype KeptTexts = 1024, GivingUp = 64;
    sqlite3_stmt *m_stmt;
    qsizetype m_rows = 0;
    mutable std::vector<ColumnTexts> m_texts;
};

class SqliteEngine;

class SqliteHeld final : public Held {
public:
    SqliteHeld(SqliteEngine &engine, const QString &sql);
    ~SqliteHeld() override { sqlite3_finalize(m_stmt); }
    void bind(int at, double v) override;
    void bind(int at, qint64 v) override { sqlite3_bind_int64(m_stmt, at, v); }
    void bind(int at, const QString &v) override
    {
        const QByteArray t = v.toUtf8();
        sqlite3_bind_text(m_stmt, at, t.constData(), t.size(), SQLITE_TRANSIENT);
    }
    void bindColumn(int at, const RowView &row, int column) override
    {
        sqlite3_bind_value(m_stmt, at, sqlite3_column_value(static_cast<const SqliteRow &>(row).stmt(), column));
    }
    int run() override;

private:
    SqliteEngine &m_engine;
    QString m_sql;
    sqlite3_stmt *m_stmt = nullptr;
};

class SqliteEngine final : public Engine {
public:
    SqliteEngine(sqlite3 *db, QString path) : m_db(db), m_path(std::move(path)) {}
    ~SqliteEngine() override
    {
        finalizeAll();
        for (sqlite3_stmt *s : std::as_const(m_streams))
            sqlite3_finalize(s);
        sqlite3_close_v2(m_db);
    }
    DatabaseEngine kind() const override { return DatabaseEngine::Sqlite; }

    [[noreturn]] void fail(const QString &what, int rc) const
    {
        const QString raw = QString::fromUtf8(sqlite3_errmsg(m_db));
        QString message = friendlyMessage(raw);
        if (!what.isEmpty())
            message += QStringLiteral("，语句：") + what;
        throw DatabaseError(message, m_path, rc);
    }
    sqlite3 *db() const { return m_db; }
    const QString &path() const { return m_path; }

    // A statement stepped to its end made ready for its next use; a step that failed is told.
    void finish(sqlite3_stmt *stmt, int rc, const QString &sql) const
    {
        sqlite3_reset(stmt);
        if (rc != SQLITE_DONE)
            fail(sql, rc);
    }

    int exec(const QString &sql, const Params &params) override
    {
        countSent(DatabaseEngine::Sqlite, 1, 0);
        sqlite3_stmt *stmt = prepare(sql);
        bind(stmt, params, sql);
        int rc;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {}
        finish(stmt, rc, sql);
        return sqlite3_changes(m_db);
    }

    void execScript(const QString &sql) override
    {
        char *err = nullptr;
        const int rc = sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, &err);
        if (rc != SQLITE_OK) {
            const QString msg = friendlyMessage(QString::fromUtf8(err ? err : ""));
            sqlite3_free(err);
            throw DatabaseError(msg + QStringLiteral("，语句：") + sql.left(200), m_path, rc);
        }
    }

    // A read stepped to its first row, with its columns.
    struct Opened {
        sqlite3_stmt *stmt;
        int rc;
        int columns;
        std::shared_ptr<const QStringList> names;
        std::shared_ptr<const QVector<bool>> bits;
    };
    Opened openRead(const QString &sql, const Params &params)
    {
        countSent(DatabaseEngine::Sqlite, 1, 0);
        Opened o;
        o.stmt = prepare(sql);
        bind(o.stmt, params, sql);
        // The columns are read after the first step: a statement kept from before a change of the
        // schema ("select *" of a table that lost a column) is prepared again by it.
        o.rc = sqlite3_step(o.stmt);
        o.columns = sqlite3_column_count(o.stmt);
        // The names of a kept statement's columns are read once, and again after SQLite has
        // prepared it again.
        const int prepared = sqlite3_stmt_status(o.stmt, SQLITE_STMTSTATUS_REPREPARE, 0);
        if (const auto it = m_columns.constFind(o.stmt); it != m_columns.cend() && it->prepared == prepared) {
            o.names = it->names;
            o.bits = it->bits;
        } else {
            describeColumns(o.stmt, o.names, o.bits);
            m_columns.insert(o.stmt, {o.names, o.bits, prepared});
        }
        return o;
    }

    Rows query(const QString &sql, const Params &params) override
    {
        auto [stmt, rc, n, names, bits] = openRead(sql, params);
        Rows rows;
        // Each column's texts (ColumnTexts): a text that comes again down a column (a unit, a
        // warehouse, a goods' name, an empty note) shares the string decoded first instead of
        // being decoded and stored again. A column whose texts hardly repeat (a document number)
        // stops being kept after a few thousand.
        constexpr qsizetype KeptTexts = 4096;
        std::vector<ColumnTexts> columns(static_cast<size_t>(n), ColumnTexts(KeptTexts, 0));
        for (; rc == SQLITE_ROW; rc = sqlite3_step(stmt)) {
            QVariantList values;
            values.reserve(n);
            for (int i = 0; i < n; ++i) {
                sqlite3_value *cell = sqlite3_column_value(stmt, i);
                // As cellValue gives it (a blob as its bytes), with the cell's type asked once.
                const int type = sqlite3_value_type(cell);
                if (type != SQLITE_TEXT || rows.isEmpty()) {
                    values.emplaceBack(cellValue(cell, type, true));
                    continue;
                }
                values.emplaceBack(columns[size_t(i)].text(reinterpret_cast<const char *>(sqlite3_value_text(cell)),
                                                           sqlite3_value_bytes(cell), rows.size() >= ShortRead));
            }
            rows.append(Row(names, bits, std::move(values)));
        }
        finish(stmt, rc, sql);
        return rows;
    }

    RowPage queryPage(const QString &sql, const Params &params, int expectedRows) override
    {
        auto [stmt, rc, n, names, bits] = openRead(sql, params);
        RowPage page(std::move(names), std::move(bits));
        for (bool first = true; rc == SQLITE_ROW; rc = sqlite3_step(stmt)) {
            // Each cell as it is stored, with no value object of its own (see cellValue).
            for (int i = 0; i < n; ++i) {
                sqlite3_value *cell = sqlite3_column_value(stmt, i);
                switch (sqlite3_value_type(cell)) {
                case SQLITE_INTEGER:
                    page.addInteger(sqlite3_value_int64(cell));
                    break;
                case SQLITE_FLOAT:
                    page.addDouble(sqlite3_value_double(cell));
                    break;
                case SQLITE_NULL:
                    page.addNull();
                    break;
                case SQLITE_BLOB:
                    page.addBytes(static_cast<const char *>(sqlite3_value_blob(cell)), sqlite3_value_bytes(cell));
                    break;
                default: {
                    const char *t = reinterpret_cast<const char *>(sqlite3_value_text(cell));
                    page.addText(t, sqlite3_value_bytes(cell));
                }
                }
            }
            // Room for the rows expected, their texts as long as the first row's.
            if (first && expectedRows > 1)
                page.reserve(expectedRows, page.textBytes() * expectedRows);
            first = false;
        }
        finish(stmt, rc, sql);
        return page;
    }

    void forEach(const QString &sql, const Params &params, const std::function<void(const RowView &)> &each) override
    {
        countSent(DatabaseEngine::Sqlite, 1, 0);
        // A statement already being stepped (the same query nested in `each`) gets a copy of its own.
        sqlite3_stmt *stmt = m_streams.value(sql);
        bool own = false;
        if (!stmt || sqlite3_stmt_busy(stmt)) {
            const QByteArray utf8 = sql.toUtf8();
            const int rc =
                sqlite3_prepare_v3(m_db, utf8.constData(), utf8.size(), SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
            if (rc != SQLITE_OK)
                fail(sql, rc);
            own = m_streams.contains(sql);
            if (!own)
                m_streams.insert(sql, stmt);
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
        SqliteRow row(stmt);
        int rc;
        for (; (rc = sqlite3_step(stmt)) == SQLITE_ROW; row.next())
            each(row);
        if (rc != SQLITE_DONE)
            fail(sql, rc);
    }

    std::unique_ptr<Held> hold(const QString &sql) override { return std::make_unique<SqliteHeld>(*this, sql); }
    qint64 lastInsertId() override { return sqlite3_last_insert_rowid(m_db); }

    bool tableExists(const QString &table) override
    {
        // A table kept in two parts is found under its own name as a view.
        return !textOf(QStringLiteral("select name from sqlite_master where type in ('table', 'view') and name = ? "
                                      "collate nocase"),
                       table)
                    .isEmpty();
    }

    QStringList columns(const QString &table) override
    {
        QStringList list;
        for (const Row &r : query(QStringLiteral("select name from pragma_table_info(?)"), {table}))
            list << r.text(0);
        return list;
    }

    bool isView(const QString &table) override
    {
        return textOf(QStringLiteral("select type from sqlite_master where name = ? collate nocase"), table)
               == QLatin1String("view");
    }

    // Immediate: take the write lock now, so two programs never deadlock on upgrade.
    void begin() override { exec(QStringLiteral("begin immediate"), {}); }
    void commit() override { exec(QStringLiteral("commit"), {}); }
    void rollback() override { exec(QStringLiteral("rollback"), {}); }
    void savepoint(const QString &name) override { exec(QStringLiteral("savepoint ") + name, {}); }
    void release(const QString &name) override { exec(QStringLiteral("release ") + name, {}); }
    void rollbackTo(const QString &name) override
    {
        exec(QStringLiteral("rollback to ") + name, {});
        exec(QStringLiteral("release ") + name, {});
    }
    void rollbackAbandoned(bool ownedByTransaction) override
    {
        if (!ownedByTransaction && !sqlite3_get_autocommit(m_db))
            sqlite3_exec(m_db, "rollback", nullptr, nullptr, nullptr);
    }
    void setBusyTimeout(int milliseconds) override { sqlite3_busy_timeout(m_db, milliseconds); }
    sqlite3 *sqliteHandle() const override { return m_db; }

private:
    QString textOf(const QString &sql, const QString &value)
    {
        const Rows rows = query(sql, {value});
        return rows.isEmpty() ? QString() : rows.first().text(0);
    }

    void finalizeAll()
    {
        for (sqlite3_stmt *s : std::as_const(m_statements))
            sqlite3_finalize(s);
        m_statements.clear();
        m_columns.clear();
    }

    sqlite3_stmt *prepare(const QString &sql)
    {
        auto it = m_statements.find(sql);
        if (it != m_statements.end()) {
            sqlite3_reset(*it);
            sqlite3_clear_bindings(*it);
            return *it;
        }
        sqlite3_stmt *stmt = nullptr;
        const QByteArray utf8 = sql.toUtf8();
        const int rc =
            sqlite3_prepare_v3(m_db, utf8.constData(), utf8.size(), SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
        if (rc != SQLITE_OK)
            fail(sql, rc);
        if (m_statements.size() > 400)
            finalizeAll();
        m_statements.insert(sql, stmt);
        return stmt;
    }

    void bind(sqlite3_stmt *stmt, const Params &params, const QString &sql)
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

    sqlite3 *m_db;
    QString m_path;
    QHash<QString, sqlite3_stmt *> m_statements;
    // The columns of the kept statements (openRead).
    struct Columns {
        std::shared_ptr<const QStringList> names;
        std::shared_ptr<const QVector<bool>> bits;
        int prepared;
    };
    QHash<sqlite3_stmt *, Columns> m_columns;
    // Streamed queries, kept apart: the flush of the statement cache must not finalize a
    // statement that is still being stepped.
    QHash<QString, sqlite3_stmt *> m_streams;
};

SqliteHeld::SqliteHeld(SqliteEngine &engine, const QString &sql) : m_engine(engine), m_sql(sql)
{
    const QByteArray utf8 = sql.toUtf8();
    const int rc = sqlite3_prepare_v3(engine.db(), utf8.constData(), utf8.size(), 0, &m_stmt, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(m_stmt);
        m_stmt = nullptr;
        engine.fail(sql, rc);
    }
}

void SqliteHeld::bind(int at, double v)
{
    refuseNotFinite(v, at, m_sql, m_engine.path());
    sqlite3_bind_double(m_stmt, at, v);
}

int SqliteHeld::run()
{
    countSent(DatabaseEngine::Sqlite, 1, 0);
    int rc;
    while ((rc = sqlite3_step(m_stmt)) == SQLITE_ROW) {}
    sqlite3_reset(m_stmt);
    if (rc != SQLITE_DONE)
        m_engine.fail(m_sql, rc);
    return sqlite3_changes(m_engine.db());
}

} // namespace

void prepareSqlite()
{
    // Nothing here reads SQLite's count of the memory it holds, and keeping it takes a lock of
    // the whole process for every allocation: each text a statement copies, each row a sort
    // keeps. It can only be turned off before SQLite starts; later the call does nothing.
    // A sort is kept in memory up to 16,384 pages (64 MB of the files' 4 KB pages), where it was
    // written out to a scratch file and merged back once it outgrew the page cache (32 MB):
    // summing a million ledger rows per goods code sorts about 40 MB of them, and writing them
    // out took a tenth of the statement's time.
    static const bool prepared = [] {
        sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
        sqlite3_config(SQLITE_CONFIG_PMASZ, 16384);
        return true;
    }();
    Q_UNUSED(prepared);
}

std::unique_ptr<Engine> openSqlite(const QString &path, bool create)
{
    prepareSqlite();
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
    // A connection is used by one thread at a time: no Database is shared between threads (its
    // statement cache could not be), and a thread that reads beside the window opens its own.
    // So SQLite need not lock the connection on each call, as it did for every cell read.
    const int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0) | SQLITE_OPEN_NOMUTEX;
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
    return std::make_unique<SqliteEngine>(db, native);
}

bool sqliteRound(double x, int n, double &out)
{
    n = std::clamp(n, 0, 30);
    return roundAsSqlite(x, n, out) || roundOfSqlite(x, n, out);
}

void sqliteTextNumber(const QString &text, double &real, qint64 &whole)
{
    real = 0;
    whole = 0;
    PlainSqlite &plain = PlainSqlite::ofThread();
    if (!plain.cell)
        return;
    const QByteArray t = text.toUtf8();
    sqlite3_bind_text(plain.cell, 1, t.constData(), int(t.size()), SQLITE_STATIC);
    if (sqlite3_step(plain.cell) == SQLITE_ROW) {
        real = sqlite3_column_double(plain.cell, 0);
        whole = sqlite3_column_int64(plain.cell, 0);
    }
    sqlite3_reset(plain.cell);
    sqlite3_clear_bindings(plain.cell);
}

QString sqliteText(double x)
{
    char text[64];
    sqlite3_snprintf(sizeof text, text, "%!.15g", x);
    return QString::fromLatin1(text);
}

std::unique_ptr<Engine> openSqliteMemory()
{
    prepareSqlite();
    sqlite3 *db = nullptr;
    sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    configure(db);
    return std::make_unique<SqliteEngine>(db, QStringLiteral(":memory:"));
}

} // namespace dbengine
