// The one-pass walk of a run part: an update whose condition hands each row to the program and
// whose new values the program gives back, by two functions of the connection.
#include "database/RunRewrite.h"

#include "database/Catalog.h"
#include "database/Engine.h"

#include <sqlite3.h>

#include <exception>
#include <stdexcept>
#include <vector>

namespace {

// The walk under way on this thread, which the statement's two functions serve.
struct Walk {
    const RunRewrite *each = nullptr;
    std::vector<double> values;
    qint64 identity = 0; // the row whose new values `values` holds
    bool holds = false;
    std::exception_ptr failure;
    QString sql, file;
};

thread_local Walk *current = nullptr;

// A row's read columns, as the statement hands them to the condition.
class ArgumentRow final : public RowView {
public:
    explicit ArgumentRow(sqlite3_value **argv) : m_argv(argv) {}
    bool isNull(int i) const override { return sqlite3_value_type(m_argv[i]) == SQLITE_NULL; }
    double num(int i) const override { return sqlite3_value_double(m_argv[i]); }
    qint64 integer(int i) const override { return sqlite3_value_int64(m_argv[i]); }
    QString text(int i) const override
    {
        const auto *t = reinterpret_cast<const char *>(sqlite3_value_text(m_argv[i]));
        return QString::fromUtf8(t, sqlite3_value_bytes(m_argv[i]));
    }
    QVariant value(int i) const override
    {
        switch (sqlite3_value_type(m_argv[i])) {
        case SQLITE_INTEGER:
            return QVariant(static_cast<qint64>(sqlite3_value_int64(m_argv[i])));
        case SQLITE_FLOAT:
            return QVariant(sqlite3_value_double(m_argv[i]));
        case SQLITE_NULL:
            return QVariant();
        default:
            return QVariant(text(i));
        }
    }

private:
    sqlite3_value **m_argv;
};

// run_rewrite_row(read columns…, identity): 1 when the row takes new values.
void rewriteRow(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    Walk *w = current;
    if (!w) {
        sqlite3_result_error(ctx, "run_rewrite_row outside a walk", -1);
        return;
    }
    w->holds = false;
    try {
        if (!(*w->each)(ArgumentRow(argv), w->values.data())) {
            sqlite3_result_int(ctx, 0);
            return;
        }
        for (std::size_t i = 0; i < w->values.size(); ++i)
            dbengine::refuseNotFinite(w->values[i], static_cast<int>(i) + 1, w->sql, w->file);
    } catch (...) {
        w->failure = std::current_exception();
        sqlite3_result_error(ctx, "run_rewrite_row failed", -1);
        return;
    }
    w->identity = sqlite3_value_int64(argv[argc - 1]);
    w->holds = true;
    sqlite3_result_int(ctx, 1);
}

// run_rewrite_value(identity, i): the i-th new value of the row the condition just took. Any
// other row is refused: the statement would then not be walking one row at a time.
void rewriteValue(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    const Walk *w = current;
    const int i = sqlite3_value_int(argv[1]);
    if (!w || !w->holds || w->identity != sqlite3_value_int64(argv[0]) || i < 0
        || i >= static_cast<int>(w->values.size())) {
        sqlite3_result_error(ctx, "run_rewrite_value out of step with its row", -1);
        return;
    }
    sqlite3_result_double(ctx, w->values[static_cast<std::size_t>(i)]);
}

// The condition's values, bound by position as the connection's own statements take them.
void bindAll(HeldStatement &statement, const Params &params)
{
    for (int i = 0; i < params.size(); ++i) {
        const QVariant &v = params.at(i);
        switch (v.typeId()) {
        case QMetaType::Double:
            statement.bind(i + 1, v.toDouble());
            break;
        case QMetaType::Bool:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
            statement.bind(i + 1, v.toLongLong());
            break;
        default:
            if (v.isNull())
                throw std::logic_error("a walk of a run part selects by a value, never by NULL");
            statement.bind(i + 1, v.toString());
        }
    }
}

} // namespace

void dbengine::registerRunRewrite(sqlite3 *db)
{
    sqlite3_create_function(db, "run_rewrite_row", -1, SQLITE_UTF8 | SQLITE_DIRECTONLY, nullptr, rewriteRow, nullptr,
                            nullptr);
    sqlite3_create_function(db, "run_rewrite_value", 2, SQLITE_UTF8 | SQLITE_DIRECTONLY, nullptr, rewriteValue, nullptr,
                            nullptr);
}

int RewriteRun(Database &db, const QString &table, const QStringList &read, const QStringList &write,
               const QString &where, const Params &params, const RunRewrite &each)
{
    const schema::TableDef *t = schema::findTable(table);
    if (!t || !t->split)
        throw std::logic_error(("not a table kept in two parts: " + table).toStdString());
    const QStringList &key = t->split->key;
    const QString target = t->runByKey(db);
    QStringList set;
    if (db.engine() == DatabaseEngine::Sqlite) {
        // One update walks the key's range: its condition hands each row over and its new values
        // are read back by the row's identity, the key's last column.
        const QString &identity = key.last();
        for (int i = 0; i < write.size(); ++i)
            set << write[i] + QStringLiteral(" = run_rewrite_value(%1, %2)").arg(identity).arg(i);
        Walk walk;
        walk.each = &each;
        walk.values.resize(static_cast<std::size_t>(write.size()));
        walk.sql = QStringLiteral("update ") + target + QStringLiteral(" set ") + set.join(QStringLiteral(", "))
                   + QStringLiteral(" where (") + where + QStringLiteral(") and run_rewrite_row(")
                   + (read + QStringList{identity}).join(QStringLiteral(", ")) + QLatin1Char(')');
        walk.file = db.path();
        Walk *const outer = current;
        current = &walk;
        struct Restore {
            Walk *outer;
            ~Restore() { current = outer; }
        } restore{outer};
        // A statement of its own, never one of the connection's shared ones: `each` may run
        // statements that would reset or drop those while the walk steps.
        HeldStatement update(db, walk.sql);
        bindAll(update, params);
        try {
            return update.run();
        } catch (const DatabaseError &) {
            if (walk.failure)
                std::rethrow_exception(walk.failure);
            throw;
        }
    }
    // Row by row: the rows read in the key's order, each changed one written by its whole key.
    QStringList keyed;
    for (const QString &c : write)
        set << c + QStringLiteral(" = ?");
    for (const QString &c : key)
        keyed << c + QStringLiteral(" = ?");
    HeldStatement update(db, QStringLiteral("update ") + target + QStringLiteral(" set ")
                                 + set.join(QStringLiteral(", ")) + QStringLiteral(" where ")
                                 + keyed.join(QStringLiteral(" and ")));
    std::vector<double> values(static_cast<std::size_t>(write.size()));
    const int n = static_cast<int>(read.size());
    int written = 0;
    db.forEach(QStringLiteral("select ") + (read + key).join(QStringLiteral(", ")) + QStringLiteral(" from ")
                   + t->runTable() + QStringLiteral(" where ") + where + QStringLiteral(" order by ")
                   + key.join(QStringLiteral(", ")),
               params, [&](const RowView &row) {
                   if (!each(row, values.data()))
                       return;
                   int at = 1;
                   for (const double v : values)
                       update.bind(at++, v);
                   for (int i = 0; i < key.size(); ++i)
                       update.bindColumn(at++, row, n + i);
                   update.queue();
                   ++written;
               });
    return written;
}
