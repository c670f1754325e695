// The pass over the upgrade steps and the tools the steps work with.
#include "database/UpgradeSteps.h"

#include "database/Catalog.h"
#include "database/Database.h"
#include "database/Schema.h"

#include <QRegularExpression>

namespace upgrade {

namespace {

// Ends a block run ignoring errors at its first failing statement.
struct BlockEnded {};

QString latin(const char *s) { return QString::fromLatin1(s); }

QStringList words(const char *list) { return latin(list).split(QLatin1Char(' '), Qt::SkipEmptyParts); }

bool hasColumn(Database &db, const QString &table, const QString &column)
{
    for (const QString &c : db.columns(table))
        if (c.compare(column, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// Rebuilds the table under the changed create statement, keeping rows, ids, the id
// counter and the indexes. Used where the engine cannot change a column in place.
void rebuildTable(Database &db, const QString &table, const QString &createSql)
{
    static const QRegularExpression head(QStringLiteral(R"(^\s*create\s+table\s+("?)\w+\1\s*\()"),
                                         QRegularExpression::CaseInsensitiveOption);
    const QString scratch = table + QStringLiteral("_upgrade");
    QString sql = createSql;
    sql.replace(head, QStringLiteral("create table ") + scratch + QStringLiteral(" ("));
    QStringList indexes;
    for (const Row &r : db.query(QStringLiteral("select sql from sqlite_master where type = 'index' and tbl_name = ? "
                                                "collate nocase and sql is not null"),
                                 {table}))
        indexes << r.text(0);
    const QVariant seq =
        db.scalar(QStringLiteral("select seq from sqlite_sequence where name = ? collate nocase"), {table});
    db.execScript(sql);
    db.execScript(QStringLiteral("insert into %1 select * from %2").arg(scratch, table));
    db.execScript(QStringLiteral("drop table ") + table);
    // The view over a table kept in two parts names the part; in the legacy mode the
    // rename leaves views and triggers as they are instead of checking them meanwhile.
    db.execScript(QStringLiteral("pragma legacy_alter_table = on"));
    db.execScript(QStringLiteral("alter table %1 rename to %2").arg(scratch, table));
    db.execScript(QStringLiteral("pragma legacy_alter_table = off"));
    for (const QString &ix : indexes)
        db.execScript(ix);
    // Ids are never reused: the counter goes on from where it stood, not from the
    // greatest id that is left.
    if (!seq.isNull())
        db.exec(QStringLiteral("update sqlite_sequence set seq = max(seq, ?) where name = ?"), {seq, table});
}

// While it lives no other place upgrades the schema. On a server a lock of its own, held by the
// connection across the steps' transactions (each step takes the write lock as it runs, so the
// tills' postings wait only for the step under way); on SQLite nothing, as before. Taken
// outside any transaction.
class SchemaUpgradeLock {
public:
    explicit SchemaUpgradeLock(Database &db) : m_db(db)
    {
        if (m_db.engine() != DatabaseEngine::Postgres)
            return;
        // The three are one implicit transaction: a wait that runs out undoes the set too.
        m_db.execScript(QStringLiteral("set lock_timeout = %1; select pg_advisory_lock(%2); reset lock_timeout")
                            .arg(kWaitMs)
                            .arg(kKey));
        m_held = true;
    }
    ~SchemaUpgradeLock()
    {
        try {
            if (m_held)
                m_db.execScript(QStringLiteral("select pg_advisory_unlock(%1)").arg(kKey));
        } catch (const DatabaseError &) {
            // A connection lost meanwhile took the lock with it.
        }
    }
    SchemaUpgradeLock(const SchemaUpgradeLock &) = delete;
    SchemaUpgradeLock &operator=(const SchemaUpgradeLock &) = delete;

private:
    // Ours alone in the server's 64-bit space, and not the write lock's ("STORLANE").
    static constexpr qint64 kKey = 0x53544f524c555047; // "STORLUPG"
    // As long as a writer waits for the write lock.
    static constexpr int kWaitMs = 10000;
    Database &m_db;
    bool m_held = false;
};

} // namespace

bool Work::lacks(const char *table, const char *column)
{
    Transaction probe(m_db);
    try {
        m_db.query(QStringLiteral("select %1 from %2 limit 1").arg(latin(column), latin(table)));
    } catch (const DatabaseError &) {
        return true; // any error means missing, whatever its cause
    }
    probe.commit();
    return false;
}

void Work::add(const char *table, const char *columns)
{
    const QString t = latin(table);
    const schema::TableDef *def = schema::findTable(t);
    // Columns are parted by ", "; the comma of "numeric(28,6)" has no blank after it.
    for (const QString &item : QString::fromUtf8(columns).split(QStringLiteral(", "), Qt::SkipEmptyParts)) {
        const QString name = item.section(QLatin1Char(' '), 0, 0);
        guarded([&] {
            if (m_db.tableExists(t) && hasColumn(m_db, t, name))
                return;
            const schema::ColumnDef *c = def ? def->column(name) : nullptr;
            // A column the present schema dropped is not brought back: an upgraded
            // database has the columns of a new one.
            if (def && !c)
                return;
            m_db.execScript(QStringLiteral("alter table %1 add column %2")
                                .arg(t, c ? c->definition(m_db.engine()) : item.trimmed()));
        });
    }
}

void Work::recreate(const char *tables)
{
    for (const QString &t : words(tables))
        guarded([&] { CreateTable(m_db, t); });
}

void Work::ensure(const char *tables)
{
    for (const QString &t : words(tables))
        guarded([&] {
            if (!m_db.tableExists(t))
                CreateTable(m_db, t);
        });
}

// The table that holds the column: the table itself, or the part of a table kept in two
// parts behind a view of its name.
static QString storageOf(Database &db, const QString &table, const QString &column)
{
    const schema::TableDef *def = schema::findTable(table);
    if (!def || !def->split || !db.isView(table))
        return table;
    return def->split->inRun(column) ? def->runTable() : def->dataTable();
}

void Work::widen(const char *table, const char *column, int width)
{
    const QString c = latin(column), t = storageOf(m_db, latin(table), c);
    guarded([&] {
        if (!m_db.tableExists(t) || m_db.isView(t))
            throw DatabaseError(QStringLiteral("没有这个数据表：") + t, m_db.path());
        if (!hasColumn(m_db, t, c))
            throw DatabaseError(QStringLiteral("数据表 %1 没有字段 %2").arg(t, c), m_db.path());
        int target = width;
        if (const schema::TableDef *def = schema::findTable(latin(table)))
            if (const schema::ColumnDef *cd = def->column(c); cd && cd->width > 0)
                target = cd->width;
        if (m_db.engine() == DatabaseEngine::Postgres) {
            // The limit is a check of its own on the server, changed in place.
            const QString check = m_db.text(
                QStringLiteral("select pg_catalog.pg_get_constraintdef(k.oid) from pg_catalog.pg_constraint k join "
                               "pg_catalog.pg_class r on r.oid = k.conrelid join pg_catalog.pg_namespace n on n.oid "
                               "= r.relnamespace where n.nspname = current_schema() and lower(r.relname) = lower(?) "
                               "and lower(k.conname) = lower(?)"),
                {t, QStringLiteral("len_") + c});
            const auto m = QRegularExpression(QStringLiteral(R"(<=\s*(\d+))")).match(check);
            if (!m.hasMatch() || m.captured(1).toInt() >= target)
                return;
            m_db.execScript(QStringLiteral("alter table %1 drop constraint len_%2, add constraint len_%2 check "
                                           "(char_length(%2) <= %3)")
                                .arg(t, c)
                                .arg(target));
            return;
        }
        const QString sql = m_db.text(
            QStringLiteral("select sql from sqlite_master where type = 'table' and name = ? collate nocase"), {t});
        const QRegularExpression check(QStringLiteral(R"((len_%1 check \(length\(%1\) <= )(\d+)\))").arg(c),
                                       QRegularExpression::CaseInsensitiveOption);
        const auto m = check.match(sql);
        if (!m.hasMatch() || m.captured(2).toInt() >= target)
            return; // no limit, or wide enough already
        QString widened = sql;
        widened.replace(m.capturedStart(2), m.capturedLength(2), QString::number(target));
        const QRegularExpression type(QStringLiteral(R"(\b(%1 n?varchar\()\d+\))").arg(c),
                                      QRegularExpression::CaseInsensitiveOption);
        widened.replace(type, QStringLiteral("\\1%1)").arg(target));
        rebuildTable(m_db, t, widened);
    });
}

int Work::exec(const QString &sql, const QVariantList &params)
{
    int changed = 0;
    guarded([&] { changed = m_db.exec(sql, params); });
    return changed;
}

void Work::ignoringErrors(const std::function<void()> &block)
{
    const bool outer = m_ignoring;
    m_ignoring = true;
    try {
        block();
    } catch (const BlockEnded &) {
    }
    m_ignoring = outer;
}

void Work::guarded(const std::function<void()> &statement)
{
    if (!m_ignoring) {
        statement();
        return;
    }
    Transaction one(m_db);
    try {
        statement();
    } catch (const DatabaseError &) {
        one.rollback();
        throw BlockEnded{};
    }
    one.commit();
}

QString currentMark()
{
    const Step &last = steps().back();
    return latin(last.mark ? last.mark : last.gate);
}

void UpgradeDatabase(Database &db, const Context &context) { UpgradeDatabase(db, context, steps()); }

void UpgradeDatabase(Database &db, const Context &context, const std::vector<Step> &list)
{
    // Two PCs signing in at once: the second waits here and then finds the steps done.
    const SchemaUpgradeLock lock(db);
    // A missing settings table or mark column ends the pass before any step.
    QString mark = db.text(QStringLiteral("select cs_employdate from jxc_xtcs order by id"));
    if (db.engine() == DatabaseEngine::Postgres && mark < serverFirstMark()) {
        // A server database holds what the earlier steps add from its making: they are the
        // embedded engine's alone. A mark set back brings it to the first the server knows.
        try {
            Transaction tx(db);
            db.exec(QStringLiteral("update jxc_xtcs set cs_employdate = ?"), {serverFirstMark()});
            tx.commit();
        } catch (const DatabaseError &e) {
            throw DatabaseError(
                e.kind(),
                QStringLiteral("数据库升级（%1）未完成，已撤销这一步：%2").arg(serverFirstMark(), e.message()),
                e.file(), e.code());
        }
        mark = serverFirstMark();
    }
    for (const Step &step : list) {
        const QString gate = latin(step.gate);
        if (!(mark < gate))
            continue;
        try {
            Transaction tx(db);
            Work work(db, context);
            step.work(work);
            db.exec(QStringLiteral("update jxc_xtcs set cs_employdate = ?"),
                    {latin(step.mark ? step.mark : step.gate)});
            tx.commit();
        } catch (const DatabaseError &e) {
            throw DatabaseError(e.kind(),
                                QStringLiteral("数据库升级（%1）未完成，已撤销这一步：%2").arg(gate, e.message()),
                                e.file(), e.code());
        }
    }
}

} // namespace upgrade
