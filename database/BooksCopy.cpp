// Making a server database of the books and moving a shop's database file into it.
#include "database/BooksCopy.h"

#include "database/Catalog.h"
#include "database/Schema.h"
#include "database/UpgradeSteps.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QStringDecoder>

#include <cmath>
#include <limits>

// Fills an empty database with the books held in a SQLite file, after refusing what would not
// survive the move. The target is inspected first, then the file's stored values are tested
// against the catalogue's column definitions, and only then are tables created, filled and
// compared, all in one transaction. The check and the copy walk the same table list, so the tables
// tested are the tables sent. Preparing a server and testing its sorting are separate steps, which
// the copy does not call directly.
static void initDatabaseResources() { Q_INIT_RESOURCE(database); }

namespace {

// The tables create-all makes, the month snapshots last: their marks make the stock rows' triggers
// take sums, which must not run while the stock rows arrive.
QVector<const schema::TableDef *> tablesInCopyOrder()
{
    // The pointers lead into the catalogue's static list, which is built once and never changed,
    // so they stay valid after this function returns.
    QVector<const schema::TableDef *> list;
    const schema::TableDef *snapshots = nullptr;
    for (const schema::TableDef &t : schema::allTables()) {
        if (!t.inCreateAll)
            continue;
        if (t.name == QLatin1String("jxc_kcjs"))
            snapshots = &t;
        else
            list << &t;
    }
    if (snapshots)
        list << snapshots;
    return list;
}

// The id and the yes/no columns count as whole numbers, so numberFault gives them the fraction
// test and not the range test of numeric columns.
bool isWholeNumberColumn(const schema::ColumnDef &c)
{
    return c.isKey() || c.isBit() || c.type == QLatin1String("int") || c.type == QLatin1String("integer");
}

// The largest magnitude a numeric(p,s) column holds (10^(p−s)); infinity for a plain numeric.
double numericLimit(const schema::ColumnDef &c)
{
    // A declaration of numeric(28,8) captures 28 and 8 and gives 10^20. Where the form does not
    // match, the infinity makes the caller's range test pass every finite value.
    static const QRegularExpression form(QStringLiteral("^numeric\\((\\d+),(\\d+)\\)$"));
    const auto m = form.match(c.declared);
    if (!m.hasMatch())
        return std::numeric_limits<double>::infinity();
    return std::pow(10.0, m.captured(1).toInt() - m.captured(2).toInt());
}

QString shortText(const QString &s) { return s.size() > 20 ? s.left(20) + QStringLiteral("…") : s; }

// What is wrong with one stored value of a number column, or "".
QString numberFault(const schema::ColumnDef &c, const QString &type, const RowView &row, int at)
{
    // The type is SQLite's typeof() of this one value, not of its column: rows of the same column
    // can be stored as different types, so each value is judged by itself.
    if (type == QLatin1String("null"))
        return c.nullable() ? QString() : QStringLiteral("不能为空");
    if (type == QLatin1String("text")) {
        const QString s = row.text(at);
        return s.isEmpty() ? QStringLiteral("数值字段中是空文本 ''")
                           : QStringLiteral("数值字段中是文本 '%1'").arg(shortText(s));
    }
    if (type == QLatin1String("blob"))
        return QStringLiteral("数值字段中是二进制内容");
    // Only integer and real are left at this point, so reading the value as a double is
    // meaningful. A real may still be an infinity, which the next test refuses.
    const double v = row.num(at);
    if (!std::isfinite(v))
        return QStringLiteral("数值不是有限数");
    if (isWholeNumberColumn(c)) {
        // A real with a whole value passes: 3.0 is accepted and 3.5 refused. The bound lies just
        // under 2^63 (about 9.223e18), beyond which a double has no 64-bit integer to become.
        if (type == QLatin1String("real") && (v != std::floor(v) || std::abs(v) >= 9.2e18))
            return QStringLiteral("整数字段中是 %1").arg(v, 0, 'g', 17);
        // The fraction test has to come first: a stored 0.5 is reported as a fraction and never
        // reaches this comparison with 0 and 1.
        if (c.isBit() && row.integer(at) != 0 && row.integer(at) != 1)
            return QStringLiteral("是否字段中是 %1（只能是 0 或 1）").arg(row.integer(at));
        return {};
    }
    // The limit itself is already too large: numeric(28,8) has 20 digits before the point, and
    // 10^20 needs 21.
    if (std::abs(v) >= numericLimit(c))
        return QStringLiteral("数值 %1 超出字段的范围（%2）").arg(v, 0, 'g', 17).arg(c.declared);
    return {};
}

// What is wrong with one stored value of a text column, or "".
QString textFault(const schema::ColumnDef &c, const QString &type, const RowView &row, int at)
{
    if (type == QLatin1String("null"))
        return c.notNull ? QStringLiteral("不能为空") : QString();
    if (type == QLatin1String("blob"))
        return QStringLiteral("文字字段中是二进制内容");
    // The select delivers hex(column), so this restores the stored bytes untouched. A number
    // stored in a text column is tested as its text form, since hex(12) gives 3132, the bytes of
    // "12".
    const QByteArray bytes = QByteArray::fromHex(row.text(at).toLatin1());
    // NUL is valid UTF-8, so the decoder below would let it through, but PostgreSQL's text types
    // cannot hold it.
    if (bytes.contains('\0'))
        return QStringLiteral("文字中含有空字符（NUL）");
    // Stateless makes a character cut off at the end of the bytes an error instead of something
    // kept for a next call. The decoding runs when its result is turned into the QString, so
    // hasError() may only be asked after that assignment.
    QStringDecoder decode(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString s = decode(bytes);
    if (decode.hasError())
        return QStringLiteral("文字不是有效的 UTF-8 编码");
    if (c.width > 0) {
        // Counted in code points, as the server's char_length check counts. QString::size() counts
        // UTF-16 units and would take a rare Chinese character outside the basic plane for two.
        const qsizetype length = s.toUcs4().size();
        if (length > c.width)
            return QStringLiteral("文字长 %1 个字，超过字段允许的 %2 个").arg(length).arg(c.width);
    }
    return {};
}

} // namespace

QString ValueFault::text() const
{
    QString s = QStringLiteral("表 ") + table;
    if (id != 0)
        s += QStringLiteral("，id %1").arg(id);
    if (!column.isEmpty())
        s += QStringLiteral("，字段 ") + column;
    return s + QStringLiteral("：") + reason;
}

bool BooksInAFile(const Database &db) { return db.engine() == DatabaseEngine::Sqlite; }

void ApplyServerSetup(Database &db)
{
    if (db.engine() != DatabaseEngine::Postgres)
        return;
    // Registers the compiled-in resources before the ":/" path is opened, which Qt requires when
    // they are linked from a static library. The macro sits in a function of its own at the top
    // because it cannot be used inside a namespace.
    initDatabaseResources();
    QFile file(QStringLiteral(":/database/PostgresSetup.sql"));
    if (!file.open(QIODevice::ReadOnly))
        throw DatabaseError(DbFault::Other, QStringLiteral("程序缺少服务器数据库的设置脚本"), db.path());
    // The error is thrown again with its kind, file and code kept, so a caller that tells failures
    // apart by them still can; only the message grows.
    try {
        db.execScript(QString::fromUtf8(file.readAll()));
    } catch (const DatabaseError &e) {
        // The usual cause: the server lacks the contrib package that holds citext and pg_trgm.
        throw DatabaseError(e.kind(),
                            QStringLiteral("不能在服务器数据库中建立所需的扩展和函数（citext 和 pg_trgm 在 "
                                           "postgresql-contrib 软件包中，须装在服务器上）：")
                                + e.message(),
                            e.file(), e.code());
    }
}

QString ServerSortingFault(Database &db)
{
    if (db.engine() != DatabaseEngine::Postgres)
        return {};
    const auto row = db.one(QStringLiteral("select datcollate::text, datctype::text from pg_database where datname = "
                                           "current_database()"));
    if (!row)
        return {};
    const QString collate = row->text(0), ctype = row->text(1);
    // Both halves must hold. C and POSIX are two names for the same byte order, and the character
    // type is matched loosely because systems spell it differently: C.UTF-8 and en_US.utf8 pass, a
    // plain C does not.
    if ((collate == QLatin1String("C") || collate == QLatin1String("POSIX"))
        && ctype.contains(QLatin1String("utf"), Qt::CaseInsensitive))
        return {};
    return QStringLiteral("服务器上的数据库排序规则为 LC_COLLATE=%1、LC_CTYPE=%2，本系统需要 LC_COLLATE=C、"
                          "LC_CTYPE=C.UTF-8：请按说明书用 createdb --template=template0 --lc-collate=C "
                          "--lc-ctype=C.UTF-8 重新建立数据库。")
        .arg(collate, ctype);
}

BooksTarget InspectBooksTarget(Database &db)
{
    // Views are asked for as well because on SQLite a split table such as jxc_goodslist exists
    // under its own name only as a view over its two parts. SQLite's internal tables are left out,
    // or a leftover sqlite_sequence would make an empty file look occupied.
    const Rows rows = db.engine() == DatabaseEngine::Postgres
                          ? db.query(QStringLiteral("select table_name::text as name from information_schema.tables "
                                                    "where table_schema = current_schema() order by 1"))
                          : db.query(QStringLiteral("select name from sqlite_master where type in ('table', 'view') "
                                                    "and name not like 'sqlite%' order by 1"));
    BooksTarget target;
    QStringList all;
    for (const Row &r : rows) {
        const QString name = r.text(0);
        all << name;
        if (schema::findTable(name))
            target.tables << name;
    }
    // One table of the books is enough for Ours, and then only such tables are listed. Foreign
    // needs at least one name and none from the catalogue.
    if (!target.tables.isEmpty())
        target.state = BooksTarget::Ours;
    else if (!all.isEmpty()) {
        target.state = BooksTarget::Foreign;
        target.tables = all;
    }
    return target;
}

QVector<ValueFault> CheckValuesToCopy(Database &file, int limit)
{
    if (file.engine() != DatabaseEngine::Sqlite)
        throw DatabaseError(DbFault::Statement, QStringLiteral("只能检查数据库文件"), file.path());
    QVector<ValueFault> faults;
    // The server's tables are made at the current mark: an older file is upgraded first, by
    // the programs of this release, and a newer one belongs to a newer release.
    const QString mark = file.tableExists(QStringLiteral("jxc_xtcs"))
                             ? file.text(QStringLiteral("select cs_employdate from jxc_xtcs order by id"))
                             : QString();
    // Marks are compared as plain strings, so their text order must be their order of release. A
    // file without jxc_xtcs has an empty mark, which sorts before any other and is therefore
    // reported as not yet upgraded.
    const QString current = upgrade::currentMark();
    if (mark < current) {
        faults << ValueFault{
            QStringLiteral("jxc_xtcs"), 0, QStringLiteral("cs_employdate"),
            QStringLiteral("数据库文件还没有升级到本版本（%1，本版本为 %2）：请先在这台电脑上用本版本的"
                           "程序打开一次，再迁移")
                .arg(mark.isEmpty() ? QStringLiteral("无") : mark, current)};
        return faults;
    }
    if (mark > current) {
        faults << ValueFault{
            QStringLiteral("jxc_xtcs"), 0, QStringLiteral("cs_employdate"),
            QStringLiteral("数据库文件属于更新的版本（%1，本版本为 %2）：请用那个版本迁移").arg(mark, current)};
        return faults;
    }
    for (const schema::TableDef *t : tablesInCopyOrder()) {
        if (!file.tableExists(t->name)) {
            faults << ValueFault{t->name, 0, QString(), QStringLiteral("数据库文件中没有这个表")};
            continue;
        }
        const QStringList present = file.columns(t->name);
        QStringList select;
        bool complete = true;
        for (const schema::ColumnDef &c : t->columns) {
            if (!present.contains(c.name, Qt::CaseInsensitive)) {
                faults << ValueFault{t->name, 0, c.name, QStringLiteral("数据库文件的表中没有这个字段")};
                complete = false;
                continue;
            }
            // The type each value is stored as, and a text's very bytes in hex (a text of bad UTF-8
            // would otherwise arrive mended).
            select << QStringLiteral("typeof(%1)").arg(c.name)
                   << (c.isText() ? QStringLiteral("hex(%1)").arg(c.name) : c.name);
        }
        // A select naming an absent column would fail, so the rows of this table are not read. The
        // loop goes on, and the other tables still get their check.
        if (!complete)
            continue;
        // The row callback has no way to stop the read, so once the limit is reached it passes
        // over the remaining rows, and the same flag then ends the loop over the tables.
        bool full = false;
        file.forEach(QStringLiteral("select %1 from %2 order by id").arg(select.join(QStringLiteral(", ")), t->name),
                     {}, [&](const RowView &row) {
                         if (full)
                             return;
                         // Each column fills two places of the row, its type at 2*i and its value
                         // at 2*i+1. The catalogue puts id first, so its value stands at 1; the
                         // column with index 3 is read from 6 and 7.
                         const qint64 id = row.integer(1);
                         for (int i = 0; i < t->columns.size(); ++i) {
                             const schema::ColumnDef &c = t->columns.at(i);
                             const QString type = row.text(2 * i);
                             const QString reason =
                                 c.isText() ? textFault(c, type, row, 2 * i + 1) : numberFault(c, type, row, 2 * i + 1);
                             if (reason.isEmpty())
                                 continue;
                             faults << ValueFault{t->name, id, c.name, reason};
                             if (faults.size() >= limit) {
                                 full = true;
                                 return;
                             }
                         }
                     });
        if (full)
            break;
    }
    return faults;
}

namespace {

// The sums of a table's number columns, for the comparison of a copy with its file.
QVector<double> columnSums(Database &db, const schema::TableDef &t, QStringList *names)
{
    QStringList sums;
    // CopyBooks passes the same list for the file and for the copy, so it is emptied here. The
    // names and the returned sums run in parallel, which lets a difference be reported with its
    // column.
    names->clear();
    for (const schema::ColumnDef &c : t.columns)
        if (c.isNumber() && !c.isKey()) {
            sums << QStringLiteral("coalesce(sum(%1), 0)").arg(c.name);
            *names << c.name;
        }
    QVector<double> values;
    // A table without number columns would leave nothing to select; the empty result makes the
    // caller's comparison loop do nothing.
    if (sums.isEmpty())
        return values;
    const auto row = db.one(QStringLiteral("select %1 from %2").arg(sums.join(QStringLiteral(", ")), t.name));
    for (int i = 0; i < sums.size(); ++i)
        values << row->value(i).toDouble();
    return values;
}

// The id the next insert takes is past `floor` (and past every id of the table).
void setNextIdPast(Database &db, const schema::TableDef &t, qint64 floor)
{
    if (db.engine() == DatabaseEngine::Postgres) {
        // The third argument says whether the given number counts as already used. A floor of 57
        // makes the next id 58; a floor of 0 sets 1 as not used, because a sequence cannot be set
        // to 0, and the next id is 1.
        db.query(QStringLiteral("select setval(pg_get_serial_sequence(?, 'id'), ?, ?)"),
                 {t.name, std::max<qint64>(floor, 1), floor > 0});
        return;
    }
    if (floor <= 0)
        return;
    // The name of a split table is a view on SQLite. The autoincrement id belongs to its data
    // part, so the counter is kept under that table's name.
    const QString name = t.split ? t.dataTable() : t.name;
    // sqlite_sequence has no unique key on name, so a row cannot simply be inserted or replaced:
    // the old one, if there is one, goes first.
    db.exec(QStringLiteral("delete from sqlite_sequence where name = ?"), {name});
    db.exec(QStringLiteral("insert into sqlite_sequence (name, seq) values (?, ?)"), {name, floor});
}

} // namespace

QVector<CopiedTable> CopyBooks(Database &file, Database &to)
{
    const BooksTarget target = InspectBooksTarget(to);
    if (target.state != BooksTarget::Empty)
        throw DatabaseError(
            DbFault::Other,
            QStringLiteral("目标数据库不是空的，未做任何修改：") + target.tables.join(QStringLiteral("、")), to.path());
    // Nothing is copied while a value would be refused or changed on the way.
    const QVector<ValueFault> faults = CheckValuesToCopy(file, 1);
    if (!faults.isEmpty())
        throw DatabaseError(DbFault::Other,
                            QStringLiteral("数据库文件中有服务器不能接受的内容，未复制任何数据：")
                                + faults.first().text(),
                            file.path());
    // The last id each table gave out, deleted rows included.
    QHash<QString, qint64> remembered;
    // SQLite makes this table only along with the first autoincrement table, so it may be absent.
    // The names are lower-cased to match the look-ups at the end of the copy.
    if (file.tableExists(QStringLiteral("sqlite_sequence")))
        for (const Row &r : file.query(QStringLiteral("select name, seq from sqlite_sequence")))
            remembered[r.text(0).toLower()] = r.integer(QStringLiteral("seq"));

    QVector<CopiedTable> copied;
    // Creating the tables belongs to the transaction too. Both engines can undo a create table, so
    // a failure leaves the target empty and the copy can be started again.
    Transaction tx(to);
    CreateAllTables(to);
    const bool server = to.engine() == DatabaseEngine::Postgres;
    for (const schema::TableDef *t : tablesInCopyOrder()) {
        to.exec(QStringLiteral("delete from ") + t->name); // the seed rows: the file has its own
        // Triggers fired by arriving rows could change what is being copied. The word user spares
        // the triggers PostgreSQL keeps for its own constraints. On SQLite nothing is switched
        // off, and there the order of tablesInCopyOrder has to do the work.
        if (server)
            to.execScript(QStringLiteral("alter table %1 disable trigger user").arg(t->name));
        // The list includes id, so rows keep their numbers, and it serves both the read and the
        // write, so the positions of the values agree.
        const QStringList columns = t->columnNames();
        to.copyIn(t->name, columns, [&](const Database::RowSink &put) {
            QVariantList values;
            file.forEach(
                QStringLiteral("select %1 from %2 order by id").arg(columns.join(QStringLiteral(", ")), t->name), {},
                [&](const RowView &row) {
                    values.clear();
                    for (int i = 0; i < columns.size(); ++i)
                        values << row.value(i);
                    put(values);
                });
        });
        if (server)
            to.execScript(QStringLiteral("alter table %1 enable trigger user").arg(t->name));
        // Both counts are asked of the databases after the copy rather than kept while rows pass,
        // so a row lost on the way in shows up as well.
        CopiedTable c{t->name, file.scalar(QStringLiteral("select count(*) from ") + t->name).toLongLong(),
                      to.scalar(QStringLiteral("select count(*) from ") + t->name).toLongLong()};
        if (c.fileRows != c.copiedRows)
            throw DatabaseError(DbFault::Other,
                                QStringLiteral("表 %1 复制后行数不符（文件 %2 行，复制后 %3 行），已全部撤销")
                                    .arg(t->name)
                                    .arg(c.fileRows)
                                    .arg(c.copiedRows),
                                to.path());
        // Every number arrived as it was: the server keeps 8 places, so each row may differ by half
        // of the last one.
        QStringList names;
        const QVector<double> before = columnSums(file, *t, &names), after = columnSums(to, *t, &names);
        for (int i = 0; i < before.size(); ++i) {
            // The second term allows for the rounding of large sums in doubles, and the last keeps
            // the slack above zero when there are no rows. For 1000 rows that sum to 2000000 it is
            // 0.000005 + 0.002 + 0.000000001, about 0.002.
            const double slack = 5e-9 * double(c.fileRows) + 1e-9 * std::abs(before.at(i)) + 1e-9;
            if (std::abs(before.at(i) - after.at(i)) > slack)
                throw DatabaseError(DbFault::Other,
                                    QStringLiteral("表 %1 字段 %2 复制后合计不符（文件 %3，复制后 %4），已全部撤销")
                                        .arg(t->name, names.at(i))
                                        .arg(before.at(i), 0, 'g', 17)
                                        .arg(after.at(i), 0, 'g', 17),
                                    to.path());
        }
        const qint64 largest = file.scalar(QStringLiteral("select coalesce(max(id), 0) from ") + t->name).toLongLong();
        // A split table is remembered under its data part and others under their own name; a name
        // not found counts as 0. If the largest id is 40 but the file had given out 57, the next
        // row gets 58, so the ids of deleted rows are not used again.
        setNextIdPast(
            to, *t,
            std::max({largest, remembered.value(t->name.toLower()), remembered.value(t->dataTable().toLower())}));
        copied << c;
    }
    tx.commit();
    return copied;
}
