// The member import.
#include "members/MemberImport.h"

#include "common/BillNo.h"
#include "common/Password.h"
#include "common/Pinyin.h"
#include "common/SystemParams.h"
#include "platform/Clock.h"

#include <QRegularExpression>

namespace memberimport {

using sheetimport::cell;
using sheetimport::Columns;
using sheetimport::isMapped;
using sheetimport::StagedRow;

namespace {

// Turns the rows of an opened sheet into members: stage lists the named rows to be ticked, and run
// checks and inserts the ticked ones. Password hashes are prepared before the transaction opens
// and are kept by sheet row; codes and card numbers are then counted on in memory from one draw
// each. A row that names a referrer is stored marked 'import' with the referrer's card number, and
// creditReferrers resolves the marks after the last insert, so a referrer may stand further down
// the sheet than the member it referred.
QString dayText(const QDate &d) { return d.toString(QStringLiteral("yyyy-MM-dd")); }

// A mapped cell trimmed, or `absent` when the column is not mapped.
QVariant mapped(const QStringList &row, const Columns &columns, const QString &field, const QVariant &absent)
{
    // An unmapped column and an empty cell stay distinct: for hy_address an unmapped column stores
    // null, while a mapped but empty cell stores an empty string.
    return isMapped(columns, field) ? QVariant(cell(row, columns, field).trimmed()) : absent;
}

// A numeric cell: 0 when empty or not a number.
double amount(const QStringList &row, const Columns &columns, const QString &field)
{
    bool ok = false;
    const double v = cell(row, columns, field).trimmed().toDouble(&ok);
    return ok && std::isfinite(v) && std::fabs(v) < 1e15 ? v : 0.0;
}

// The default-value warning of a row; of several the last applies.
QString warningOf(const QStringList &row, const Columns &columns)
{
    // Each test overwrites the text before it, so a row with neither birthday nor sex reports the
    // sex only. The tests mirror the defaults run fills in for these three fields; a changed
    // default there needs its message here.
    QString w;
    if (cell(row, columns, QStringLiteral("hy_sr")).trimmed().isEmpty())
        w = QStringLiteral("生日为空，将使用默认日期!");
    if (cell(row, columns, QStringLiteral("hy_jrrq")).trimmed().isEmpty())
        w = QStringLiteral("加入日期为空，将使用默认日期!");
    if (cell(row, columns, QStringLiteral("hy_sex")).trimmed().isEmpty())
        w = QStringLiteral("性别为空，将使用默认性别!");
    return w;
}

// The column name is joined into the statement, so it must be a literal from the code; only the
// value is bound. Called within run, the query also sees rows inserted earlier in the same
// transaction, which is how a card number repeated in the sheet is caught.
bool taken(Database &db, const char *column, const QString &value)
{
    return bool(db.one(QStringLiteral("select id from jxc_hyxx where ") + QLatin1String(column)
                           + QStringLiteral(" = ? limit 1"),
                       {value}));
}

// Every member an import marked gets its referrer (by card number) and the referrer the award.
void creditReferrers(Database &db)
{
    // The award is a text setting: empty or non-numeric text gives 0, and then members are still
    // linked to their referrers but no points are added.
    const qint64 award = ReferralReward.trimmed().toLongLong();
    for (const Row &m : db.query(QStringLiteral("select id, hy_hyidkh from jxc_hyxx where hy_fdzt = 'import' "
                                                "order by id"))) {
        // Should several members share the card number, the one with the lowest id is the
        // referrer. When the lookup comes back empty, the member is stored without a referrer and
        // nobody is credited.
        const QString referrer =
            db.text(QStringLiteral("select hy_sn from jxc_hyxx where hy_bh = ? order by id limit 1"),
                    {m.text(QStringLiteral("hy_hyidkh"))});
        // Clearing the mark together with the card number makes the award a one-time step: a later
        // import no longer selects this member.
        db.exec(QStringLiteral("update jxc_hyxx set hy_fsn = ?, hy_fdzt = '', hy_hyidkh = '' where id = ?"),
                {referrer, m.integer(QStringLiteral("id"))});
        // coalesce is needed because null plus a number stays null. Only hy_jf is raised, not
        // hy_zjf, and deleteMember takes the award back from the same column. Two members naming
        // one referrer with an award of 50 add 100.
        if (!referrer.isEmpty() && award != 0)
            db.exec(QStringLiteral("update jxc_hyxx set hy_jf = coalesce(hy_jf, 0) + ? where hy_sn = ?"),
                    {award, referrer});
    }
}

} // namespace

QString storedDate(const QString &text)
{
    // The year needs four digits, so "90/5/3" comes back as typed. The two separators need not be
    // the same.
    static const QRegularExpression ymd(QStringLiteral("^(\\d{4})[/.-](\\d{1,2})[/.-](\\d{1,2})$"));
    const auto m = ymd.match(text);
    if (!m.hasMatch())
        return text;
    // The pattern checks the shape only: "2023/2/30" matches but is no calendar day, so the
    // original text is returned.
    const QDate d(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    return d.isValid() ? dayText(d) : text;
}

QVector<StagedRow> stage(Database &db, const workbook::Sheet &sheet, const Columns &columns, bool allTicked,
                         bool autoNumber)
{
    QVector<StagedRow> out;
    qint64 proposed = autoNumber ? GetNextMemberNo(db, Table, QStringLiteral("hy_bh")).toLongLong() : 0;
    // Row 0 is never offered. The proposal moves with the sheet row, whereas run counts only the
    // rows it inserts: from 100005 with row 2 nameless, rows 1 and 3 show 100005 and 100007 but,
    // both ticked and accepted, get 100005 and 100006.
    for (int i = 1; i < sheet.rows.size(); ++i, ++proposed) {
        const QStringList &row = sheet.rows.at(i);
        const QString name = cell(row, columns, QStringLiteral("hy_name"));
        if (name.isEmpty())
            continue;
        StagedRow s;
        // This index is the only link back to the cells, so run must be given the same sheet that
        // was staged.
        s.sheetRow = i;
        s.label = QLatin1Char('[')
                  + (autoNumber ? QString::number(proposed) : cell(row, columns, QStringLiteral("hy_bh")))
                  + QLatin1Char(']') + name;
        s.ticked = allTicked;
        out << s;
    }
    sheetimport::saveStaged(db, out);
    return out;
}

sheetimport::RunResult run(Database &db, const workbook::Sheet &sheet, const Columns &columns,
                           QVector<StagedRow> &staged, const Options &o, const sheetimport::Progress &bar)
{
    // A password's hash takes a deliberate fifth of a second: the passwords of the rows that
    // can be written are hashed on every processor the memory allows, before the write lock is
    // taken. The bar counts a row once its password is hashed, and then as the rows are written.
    QHash<int, QString> hashes; // by sheet row
    {
        // The two lists run in parallel: the password at position i belongs to the sheet row at
        // position i, and the hashes are read back by that position.
        QVector<int> sheetRows;
        QStringList passwords;
        for (const StagedRow &s : staged) {
            const QStringList &row = sheet.rows.at(s.sheetRow);
            const QString password = MemberPassword::normalise(cell(row, columns, QStringLiteral("hy_mm")));
            // Only refusals visible without the database are left out here. A row later refused
            // for its card number or a duplicate name has been hashed all the same.
            if (s.ticked && !password.isEmpty() && !cell(row, columns, QStringLiteral("hy_name")).trimmed().isEmpty()) {
                sheetRows << s.sheetRow;
                passwords << password;
            }
        }
        const int total = int(staged.size());
        const QStringList hashed =
            Password::hashEach(passwords, 0, [&](int done) { sheetimport::reportRows(bar, done, total); });
        for (int i = 0; i < sheetRows.size(); ++i)
            hashes.insert(sheetRows.at(i), hashed.at(i));
    }
    const int hashedRows = int(hashes.size());
    // Keeps the bar from falling back when writing starts: with 50 passwords hashed out of 200
    // rows, the first 50 written rows still show 50, and the next shows 51.
    const sheetimport::Progress progress = [&](int done, int total) {
        sheetimport::reportRows(bar, std::max(done, hashedRows), total);
    };

    Transaction tx(db);
    // Read once, so that the default dates of one run agree even if it passes midnight.
    const QDate today = Clock::today();
    // The run holds the write lock: codes and card numbers are drawn once and follow on
    // from the rows just inserted, as drawing them again for each row would.
    qint64 nextSn = GetNextSn(db, Table, QStringLiteral("hy_sn")).toLongLong();
    qint64 nextCard = o.autoNumber ? GetNextMemberNo(db, Table, QStringLiteral("hy_bh")).toLongLong() : 0;
    const bool referrers = isMapped(columns, QStringLiteral("hy_hyidkh"));
    const auto result = sheetimport::runRows(db, staged, [&](const StagedRow &s) {
        const QStringList &row = sheet.rows.at(s.sheetRow);
        const QString name = cell(row, columns, QStringLiteral("hy_name")).trimmed();
        if (name.isEmpty())
            return QStringLiteral("导入失败,会员名称不能为空!");
        const QString warning = warningOf(row, columns);
        QString card = cell(row, columns, QStringLiteral("hy_bh")).trimmed();
        if (!o.autoNumber) {
            if (card.isEmpty())
                return QStringLiteral("导入失败,会员卡号不能为空!");
            if (taken(db, "hy_bh", card))
                return QStringLiteral("导入失败,会员卡号不能重复!");
        }
        // This test comes before a card number is drawn, so a refused row leaves no gap in the
        // numbering.
        if (o.uniqueNames && taken(db, "hy_name", name))
            return QStringLiteral("导入失败,会员名称已经存在!");
        if (o.autoNumber) {
            // 999999 itself is still given out. After that nextCard no longer moves, so each
            // further row that gets this far is refused as well.
            if (nextCard > 999999)
                return QStringLiteral("导入失败,会员卡号已经用到999999，无法自动生成新的卡号！");
            card = QString::number(nextCard++);
        }
        const QString sex = cell(row, columns, QStringLiteral("hy_sex")).trimmed();
        const QString birthday = cell(row, columns, QStringLiteral("hy_sr")).trimmed();
        const QString joined = cell(row, columns, QStringLiteral("hy_jrrq")).trimmed();
        const QString referrer = cell(row, columns, QStringLiteral("hy_hyidkh")).trimmed();
        const double points = amount(row, columns, QStringLiteral("hy_jf"));
        // Defaults are settled here: an empty birthday becomes today less 360 months (2024-05-10
        // gives 1994-05-10), and a sex other than empty or "男" is stored as "女". A row without a
        // password finds no hash and stores an empty one. The code is drawn in this call, so
        // refused rows use none up.
        db.insert(Table, {{QStringLiteral("hy_sn"), QString::number(nextSn++)},
                          {QStringLiteral("hy_bh"), card},
                          {QStringLiteral("hy_name"), name},
                          {QStringLiteral("hy_jm"), GetPYCodeAnsi(name)},
                          {QStringLiteral("hl_sn"), o.levelSn},
                          {QStringLiteral("hh_sn"), o.ruleSn},
                          {QStringLiteral("hy_mm"), hashes.value(s.sheetRow)},
                          {QStringLiteral("hy_jf"), points},
                          {QStringLiteral("hy_zjf"), points},
                          {QStringLiteral("hy_zhje"), amount(row, columns, QStringLiteral("hy_zhje"))},
                          {QStringLiteral("hy_zje"), amount(row, columns, QStringLiteral("hy_zje"))},
                          {QStringLiteral("hy_status"), 1},
                          {QStringLiteral("hy_sj"), 1},
                          {QStringLiteral("hy_qx"), 0},
                          {QStringLiteral("hy_dqrq"), QStringLiteral("2100-12-31")},
                          {QStringLiteral("hy_sr"), birthday.isEmpty() ? dayText(today.addMonths(-360))
                                                                       : storedDate(birthday)},
                          {QStringLiteral("hy_jrrq"), joined.isEmpty() ? dayText(today) : storedDate(joined)},
                          {QStringLiteral("hy_fsn"), QString()},
                          {QStringLiteral("hy_sex"), sex.isEmpty() || sex == QStringLiteral("男")
                                                         ? QStringLiteral("男")
                                                         : QStringLiteral("女")},
                          {QStringLiteral("hy_tele"), mapped(row, columns, QStringLiteral("hy_tele"), QString())},
                          {QStringLiteral("hy_mobile"), mapped(row, columns, QStringLiteral("hy_mobile"), QString())},
                          {QStringLiteral("hy_email"), mapped(row, columns, QStringLiteral("hy_email"), QString())},
                          {QStringLiteral("hy_zjlx"), mapped(row, columns, QStringLiteral("hy_zjlx"), QString())},
                          {QStringLiteral("hy_zjhm"), mapped(row, columns, QStringLiteral("hy_zjhm"), QString())},
                          {QStringLiteral("hy_dwzy"), mapped(row, columns, QStringLiteral("hy_dwzy"), QString())},
                          {QStringLiteral("hy_address"), mapped(row, columns, QStringLiteral("hy_address"), QVariant())},
                          {QStringLiteral("hy_hyidkh"), referrers ? QVariant(referrer) : QVariant()},
                          {QStringLiteral("hy_fdzt"), referrers ? QVariant(referrer.isEmpty() ? QString()
                                                                                                : QStringLiteral("import"))
                                                                : QVariant()},
                          {QStringLiteral("hy_qtxx"), QString()},
                          {QStringLiteral("hy_note"), QString()},
                          {QStringLiteral("hy_ye"), 0},
                          {QStringLiteral("hy_cs"), 0},
                          {QStringLiteral("hy_cg"), 0},
                          {QStringLiteral("hy_syje"), 0},
                          {QStringLiteral("hy_xjsyje"), 0}});
        return warning;
    }, progress);
    // Has to follow the inserts, since a referrer may be a member this run has just added, and
    // precede the commit, so that links and awards stand or fall with the rows.
    creditReferrers(db);
    tx.commit();
    return result;
}

} // namespace memberimport
