// Data of the maintenance windows.
#include "shell/Maintenance.h"

#include "common/Session.h"
#include "common/TextUtil.h"
#include "database/Catalog.h"
#include "database/Database.h"
#include "database/LikePattern.h"
#include "database/Schema.h"
#include "frame/DateRange.h"
#include "platform/AppHome.h"
#include "platform/SafePath.h"
#include "shell/DatabaseBackup.h"

namespace maintenance {

namespace {

// Reads and writes what the maintenance windows show: clean-up, branch, company, tips, note and
// log. The functions take the open database and keep no state of their own, so what must last,
// such as which tip was shown, lives in the tables. Single-row settings are read in id order and
// so mean the row with the lowest id. Steps that need several statements run in one transaction,
// and a refused input comes back as the message to show.
const QString kDay = QStringLiteral("yyyy-MM-dd");

// A typed text cut to the width of its column, so that a long entry is kept shortened
// rather than refused by the database.
QString fitted(const QString &table, const QString &column, const QString &text)
{
    // An unknown table or column, or one without a width, leaves the text uncut.
    const schema::TableDef *t = schema::findTable(table);
    const schema::ColumnDef *c = t ? t->column(column) : nullptr;
    return c && c->width > 0 ? text.left(c->width) : text;
}

std::optional<Tip> tipOf(const std::optional<Row> &row)
{
    if (!row)
        return std::nullopt;
    return Tip{row->integer(QStringLiteral("id")), row->text(QStringLiteral("mr_ts"))};
}

// Clears the mark on all tips before setting it on one, so at most one row has mr_state '1'. The
// dates of the other tips stay, and openingTip relies on both. Without a tip nothing is written.
std::optional<Tip> markShown(Database &db, std::optional<Tip> tip, const QDate &today)
{
    if (!tip)
        return tip;
    Transaction tx(db);
    db.exec(QStringLiteral("update jxc_mryt set mr_state = '0'"));
    db.exec(QStringLiteral("update jxc_mryt set mr_state = '1', mr_rq = ? where id = ?"),
            {today.toString(kDay), tip->id});
    tx.commit();
    return tip;
}

// The condition and order are joined into the statement, so they must be fixed texts from this
// code. The id is bound only when the condition has a placeholder, to keep the number of
// parameters equal to the number of question marks.
std::optional<Tip> tipWhere(Database &db, const QString &condition, const QString &order, qint64 id)
{
    return tipOf(db.one(QStringLiteral("select id, mr_ts from jxc_mryt where ") + condition
                            + QStringLiteral(" order by id ") + order,
                        condition.contains(QLatin1Char('?')) ? Params{id} : Params{}));
}

} // namespace

QString backupBeforeCleanup(Database &db, const QString &folder, const QDateTime &moment)
{
    // The target is empty when the account set's name does not give a plain file name; then no
    // copy is tried and the caller gets "".
    const auto target =
        SafePath::child(folder.isEmpty() ? AppHome::dir() : folder, BackupFileName(CurAccountSetName, moment));
    if (!target || !CopyDatabaseTo(db, *target))
        return QString();
    return *target;
}

void runCleanup(Database &db, Cleanup kind)
{
    Transaction tx(db);
    switch (kind) {
    case Cleanup::KeepMasterData:
        ClearAllBusinessData(db);
        break;
    case Cleanup::KeepPartners:
        ClearBusinessData(db);
        break;
    case Cleanup::DeleteAll:
        // The seed of the settings row carries the last upgrade mark, so the next sign-in
        // runs no upgrade step on the remade tables.
        CreateAllTables(db);
        break;
    }
    // Reached only when the chosen step did not throw; leaving without the commit is what undoes a
    // half-done clean-up.
    tx.commit();
}

std::optional<Branch> firstBranch(Database &db)
{
    const auto row = db.one(QStringLiteral("select fd_sn, fd_name, fd_dcrq from jxc_fd order by id"));
    if (!row)
        return std::nullopt;
    return Branch{row->text(QStringLiteral("fd_sn")), row->text(QStringLiteral("fd_name")),
                  row->text(QStringLiteral("fd_dcrq"))};
}

QString saveBranch(Database &db, const QString &sn, const QString &name)
{
    const QString code = sn.trimmed();
    const QString title = name.trimmed();
    if (code.isEmpty())
        return QStringLiteral("分店编号不能为空，请重新输入！");
    if (title.isEmpty())
        return QStringLiteral("分店名称不能为空，请重新输入！");
    // Cut after the mapping, so that the stored text fits even if the mapping changed its length:
    // a mapped code of 10 characters keeps its first 8.
    const QString mappedCode = SafeSQLText(code).left(8);
    const QString mappedName = SafeSQLText(title).left(64);
    const auto first = firstBranch(db);
    // The update has no condition on purpose of the rule that every row carries the same branch
    // identity.
    if (first && !first->sn.isEmpty())
        db.exec(QStringLiteral("update jxc_fd set fd_sn = ?, fd_name = ?"), {mappedCode, mappedName});
    else
        db.exec(QStringLiteral("insert into jxc_fd (fd_sn, fd_name, fd_dcrq) values (?, ?, '')"),
                {mappedCode, mappedName});
    return QString();
}

Company readCompany(Database &db)
{
    const auto row = db.one(QStringLiteral("select c_name, c_jc, c_tele, c_address from jxc_company order by id"));
    if (!row)
        return {};
    return {row->text(QStringLiteral("c_name")), row->text(QStringLiteral("c_jc")), row->text(QStringLiteral("c_tele")),
            row->text(QStringLiteral("c_address"))};
}

void writeCompany(Database &db, const Company &c)
{
    const QString table = QStringLiteral("jxc_company");
    // Trims, maps and then cuts, in this order, so the width applies to the text that is really
    // stored.
    const auto text = [&](const char *column, const QString &value) {
        return fitted(table, QLatin1String(column), SafeNameText(value.trimmed()));
    };
    // The lowest id is the row readCompany reads. An empty table gets no row from this update.
    db.exec(QStringLiteral("update jxc_company set c_name = ?, c_jc = ?, c_tele = ?, c_address = ? "
                           "where id = (select min(id) from jxc_company)"),
            {text("c_name", c.name), text("c_jc", c.shortName), text("c_tele", c.phone), text("c_address", c.address)});
}

std::optional<Tip> openingTip(Database &db, const QDate &today)
{
    // Sorting by mr_state puts the tip shown last behind the others. With tips 1, 2 and 3 and tip
    // 1 marked, the order is 2, 3, 1, so 2 and 3 are read; tip 2 is chosen if it has no date yet
    // or was already shown today.
    const Rows rows = db.query(QStringLiteral("select id, mr_ts, mr_rq from jxc_mryt order by mr_state, id limit 2"));
    if (rows.isEmpty())
        return std::nullopt;
    const QString firstDate = rows.at(0).text(QStringLiteral("mr_rq"));
    std::optional<Row> chosen;
    if (firstDate.isEmpty() || firstDate == today.toString(kDay))
        chosen = rows.at(0);
    else if (rows.size() > 1)
        chosen = rows.at(1);
    else
        chosen = db.one(QStringLiteral("select id, mr_ts from jxc_mryt order by id"));
    return markShown(db, tipOf(chosen), today);
}

std::optional<Tip> nextTip(Database &db, qint64 shownId, const QDate &today)
{
    // With ids 1, 2 and 5, the tip after 2 is 5; after 5 nothing is higher, so the second query
    // starts again at 1.
    auto tip = tipWhere(db, QStringLiteral("id > ?"), QString(), shownId);
    if (!tip)
        tip = tipWhere(db, QStringLiteral("1 = 1"), QString(), shownId);
    return markShown(db, tip, today);
}

std::optional<Tip> previousTip(Database &db, qint64 shownId, const QDate &today)
{
    // Descending order makes the first hit the nearest lower id; before the lowest one it goes
    // round to the highest.
    auto tip = tipWhere(db, QStringLiteral("id < ?"), QStringLiteral("desc"), shownId);
    if (!tip)
        tip = tipWhere(db, QStringLiteral("1 = 1"), QStringLiteral("desc"), shownId);
    return markShown(db, tip, today);
}

bool tipAtStart(Database &db)
{
    // Without a settings row the text is empty, which counts as off.
    return db.text(QStringLiteral("select t_mryt from jxc_txdisp order by id")) == QLatin1String("1");
}

void setTipAtStart(Database &db, bool on)
{
    db.exec(QStringLiteral("update jxc_txdisp set t_mryt = ?"), {on ? QStringLiteral("1") : QStringLiteral("0")});
}

QString loadNote(Database &db) { return db.text(QStringLiteral("select bq_txt from jxc_bqjl order by id")); }

void saveNote(Database &db, const QString &richText)
{
    Transaction tx(db);
    // No touched row means the table is empty, and the note is then inserted instead.
    if (db.exec(QStringLiteral("update jxc_bqjl set bq_txt = ? where id = (select min(id) from jxc_bqjl)"), {richText})
        == 0)
        db.exec(QStringLiteral("insert into jxc_bqjl (bq_txt, bq_flag) values (?, '')"), {richText});
    tx.commit();
}

int findInNote(const QString &plainText, const QString &key)
{
    const QString k = key.trimmed();
    if (k.isEmpty())
        return -1;
    return int(plainText.indexOf(k, 1, Qt::CaseInsensitive));
}

QString logSearchSql(const QDate &from, const QDate &to, const QString &key, QVariantList &params)
{
    const QString pattern = LikeContains(SafeSQLText(key.trimmed()));
    // The order follows the placeholders: start, end, then the pattern twice, for the note and for
    // the operator. What params held before is replaced.
    params = {rangeStartText(from), rangeEndText(to), pattern, pattern};
    return QStringLiteral("select id, log_time, a_name, log_note from jxc_log where log_time >= ? and log_time <= ? "
                          "and (log_note like ? escape '\\' or a_name like ? escape '\\') order by id desc");
}

int clearLog(Database &db) { return db.exec(QStringLiteral("delete from jxc_log")); }

} // namespace maintenance
