// Text clean-up, amounts in capitals and the small shared look-ups and updates.
#include "common/TextUtil.h"

#include "common/BillNo.h"
#include "common/DocumentData.h"
#include "common/Pinyin.h"
#include "common/Session.h"
#include "database/DataModule.h"
#include "platform/AppHome.h"
#include "platform/Formats.h"
#include "platform/SafePath.h"

#include <QFile>

namespace {

struct Mapping {
    char16_t from;
    char16_t to; // 0: removed
};

// Goes once over the source text, so a replacement is not itself looked up again. The first entry
// that matches wins, and characters without an entry are copied. As no entry yields more than one
// character, the result is never longer than the text.
QString mapChars(const QString &text, std::initializer_list<Mapping> mappings)
{
    QString out;
    out.reserve(text.size());
    for (const QChar ch : text) {
        bool mapped = false;
        for (const auto &m : mappings) {
            if (ch.unicode() == m.from) {
                if (m.to)
                    out += QChar(m.to);
                mapped = true;
                break;
            }
        }
        if (!mapped)
            out += ch;
    }
    return out;
}

} // namespace

// Swaps ASCII punctuation for full-width or typographic forms and drops "^" and the backquote:
// "A-1(b)" becomes "A－1（b）". This is the widest of the three tables. Text stored through one of
// these functions differs from what was typed, so a later comparison has to put the typed text
// through the same function.
QString SafeSQLText(const QString &text)
{
    return mapChars(text, {{u'\'', u'\u2018'},
                           {u'?', u'\uFF1F'},
                           {u'%', u'\uFF05'},
                           {u'!', u'\uFF01'},
                           {u'$', u'\uFFE5'},
                           {u'&', u'\uFF06'},
                           {u',', u'\uFF0C'},
                           {u'(', u'\uFF08'},
                           {u')', u'\uFF09'},
                           {u'+', u'\uFF0B'},
                           {u'-', u'\uFF0D'},
                           {u'/', u'\uFF0F'},
                           {u'@', u'\uFF20'},
                           {u'^', 0},
                           {u'~', u'\uFF5E'},
                           {u'`', 0},
                           {u'"', u'\u201C'}});
}

// The table of SafeSQLText without brackets, plus, minus and slash, so a name such as "A-1(b)"
// stays as it was typed.
QString SafeNameText(const QString &text)
{
    return mapChars(text, {{u'\'', u'\u2018'},
                           {u'?', u'\uFF1F'},
                           {u'%', u'\uFF05'},
                           {u'!', u'\uFF01'},
                           {u'$', u'\uFFE5'},
                           {u'&', u'\uFF06'},
                           {u',', u'\uFF0C'},
                           {u'@', u'\uFF20'},
                           {u'^', 0},
                           {u'~', u'\uFF5E'},
                           {u'`', 0},
                           {u'"', u'\u201C'}});
}

QString SafeSQLTextShort(const QString &text)
{
    return mapChars(text, {{u'\'', u'\u2018'}, {u'?', u'\uFF1F'}, {u'%', u'\uFF05'}, {u'`', 0}});
}

QString DigitToCapital(const QString &digit)
{
    static const QString capitals = QStringLiteral("零壹贰叁肆伍陆柒捌玖");
    if (digit.size() == 1 && digit.at(0) >= QLatin1Char('0') && digit.at(0) <= QLatin1Char('9'))
        return capitals.at(digit.at(0).unicode() - '0');
    return {};
}

// Positions count from the right of the amount in fen: 1 is fen, 2 is jiao, 3 is the yuan digit.
// Position 3 gives "" because AmountToCapital writes 元 itself, even when that digit is zero. The
// section units stand at 7, 11, 15 and so on up to 27.
QString UnitToCapital(int position)
{
    switch (position) {
    case 1:
        return QStringLiteral("分");
    case 2:
        return QStringLiteral("角");
    case 3:
        return {};
    case 7:
        return QStringLiteral("万");
    case 11:
        return QStringLiteral("亿");
    case 15:
        return QStringLiteral("万亿");
    case 19:
        return QStringLiteral("亿亿");
    case 23:
        return QStringLiteral("万亿亿");
    case 27:
        return QStringLiteral("亿亿亿");
    default:
        break;
    }
    if (position < 4 || position > 30)
        return {};
    // Between the section units 拾, 佰 and 仟 repeat every four positions: 8 gives (8 - 4) % 4 = 0,
    // so 拾, the tens of 万. Remainder 3 falls on the positions 7 to 27 that the first switch has
    // already answered.
    switch ((position - 4) % 4) {
    case 0:
        return QStringLiteral("拾");
    case 1:
        return QStringLiteral("佰");
    case 2:
        return QStringLiteral("仟");
    default:
        return {};
    }
}

// Turns the amount into a digit string in fen, then walks it from the left, adding digit and unit.
// "1005.20" becomes "100520" and gives 壹仟, then two zeros as one 零, then 伍元 and 贰角: 壹仟零伍元贰角. Text
// that is not a plain decimal number, such as one with thousands separators or an exponent, gives
// "".
QString AmountToCapital(const QString &amount)
{
    QString text = amount;
    QString sign;
    if (text.startsWith(QLatin1Char('-'))) {
        sign = QStringLiteral("负");
        text.remove(0, 1);
    }
    // isDigit also accepts the digits of other scripts, which DigitToCapital cannot name, hence
    // the limit to ASCII.
    for (const QChar c : text)
        if (!(c.isDigit() && c.unicode() < 128) && c != QLatin1Char('.'))
            return {};
    if (text.count(QLatin1Char('.')) > 1)
        return {};

    // The amount in whole fen as a digit string.
    QString t;
    // Short amounts below one, among them "" and "0", are computed. The small addition makes up
    // for binary fractions: .29 * 100 is slightly below 29 and would be truncated to 28.
    if (text.size() < 4 && text.toDouble() < 1) {
        t = QString::number(static_cast<qint64>(text.toDouble() * 100 + 1e-9));
    } else {
        // Longer amounts are handled as text, so large ones lose no digits to a double. Leading
        // zeros go first, which turns "0.50" into ".50" and then "50". Decimals after the second
        // are cut, not rounded: "12.349" gives "1234".
        while (text.startsWith(QLatin1Char('0')))
            text.remove(0, 1);
        const int dot = text.indexOf(QLatin1Char('.'));
        if (dot < 0)
            t = text + QStringLiteral("00");
        else if (dot == text.size() - 1)
            t = text.left(dot) + QStringLiteral("00");
        else if (dot == text.size() - 2)
            t = text.left(dot) + text.mid(dot + 1) + QStringLiteral("0");
        else if (dot == 0)
            t = text.mid(1, 2);
        else
            t = text.left(dot) + text.mid(dot + 1, 2);
    }
    // Position 30 is the highest that UnitToCapital names.
    if (t.size() > 30)
        return {};

    QString out;
    // zeroPending remembers a run of zeros, which becomes a single 零 only when another digit
    // follows. sectionOpen tells whether a section still needs its unit, because a digit was
    // written since the last one.
    bool zeroPending = false;
    bool sectionOpen = true;
    auto isSection = [](int p) { return p == 7 || p == 11 || p == 15 || p == 19 || p == 23 || p == 27; };
    for (int i = 0; i < t.size(); ++i) {
        const int p = t.size() - i;
        const QString d = t.mid(i, 1);
        if (d == QLatin1String("0")) {
            zeroPending = true;
            // A zero in the section's place still has to bring the unit if the section has digits:
            // 100000 gives 壹拾 and then 万. In 100000000 the 亿 has closed the section and no digit
            // follows, so 万 is left out and the result is 壹亿元整.
            if (isSection(p) && sectionOpen) {
                out += UnitToCapital(p);
                zeroPending = false;
                sectionOpen = false;
            }
        } else {
            if (zeroPending)
                out += QStringLiteral("零");
            out += DigitToCapital(d) + UnitToCapital(p);
            zeroPending = false;
            sectionOpen = !isSection(p);
        }
        // Clearing the pending zero here keeps zeros before 元 from being carried into the fen
        // part. In "10.05" the zero of the jiao sets it anew, which gives 壹拾元零伍分.
        if (p == 3) {
            out += QStringLiteral("元");
            zeroPending = false;
        }
    }
    if (t.endsWith(QLatin1String("00")))
        out += QStringLiteral("整");
    out = sign + out;
    // A zero amount has written no digit: "0" leaves the text empty, and "0.00" leaves only 整.
    if (out.isEmpty() || out == QStringLiteral("整"))
        out = QStringLiteral("零元整");
    return out;
}

// Gives the 1-based position of the n-th occurrence. With fewer occurrences it is the last one
// found, and 0 when there is none or n is below 1: "-" in "A-B-C" gives 4 for n = 2 and also for n
// = 3. The search resumes one character after a hit, so overlapping hits count.
int PosN(const QString &sub, const QString &text, int n)
{
    int found = 0;
    int from = 0;
    for (int k = 0; k < n; ++k) {
        const int at = text.indexOf(sub, from);
        if (at < 0)
            break;
        found = at + 1;
        from = at + 1;
    }
    return found;
}

void IncUserPurchaseCount(const QString &staffSn) { IncUserPurchaseCount(MainDb(), staffSn); }

// The addition is done in the statement, not on a value read before, so counts from two stations
// do not overwrite each other. coalesce lets a NULL counter start at 0.
void IncUserPurchaseCount(Database &db, const QString &staffSn)
{
    db.queue(QStringLiteral("update jxc_user set u_cgpl = coalesce(u_cgpl, 0) + 1 where u_sn = ?"), {staffSn});
}

void IncUserSaleCount(const QString &staffSn) { IncUserSaleCount(MainDb(), staffSn); }

void IncUserSaleCount(Database &db, const QString &staffSn)
{
    db.queue(QStringLiteral("update jxc_user set u_xspl = coalesce(u_xspl, 0) + 1 where u_sn = ?"), {staffSn});
}

QString GetStockQty(const QString &warehouseSn, const QString &goodsSn)
{
    return GetStockQty(MainDb(), warehouseSn, goodsSn);
}

// A missing stock row and an empty quantity both give "0", so a caller cannot tell goods never
// stocked in this warehouse from goods used up.
QString GetStockQty(Database &db, const QString &warehouseSn, const QString &goodsSn)
{
    const auto row =
        db.one(QStringLiteral("select kc_sl from jxc_kcsp where ck_sn = ? and g_sn = ?"), {warehouseSn, goodsSn});
    if (!row)
        return QStringLiteral("0");
    const QString v = row->text(0);
    return v.isEmpty() ? QStringLiteral("0") : v;
}

void SyncAuxUnit(const QString &goodsSn) { SyncAuxUnit(MainDb(), goodsSn); }

// Copies the goods' first auxiliary unit, the lowest id with a factor above 0, into jxc_goods.
// Without such a unit the base unit is entered as its own auxiliary unit with factor 1. Both ways
// end in the one commit of the outer transaction.
void SyncAuxUnit(Database &db, const QString &goodsSn)
{
    Transaction tx(db);
    bool found = false;
    try {
        // A database without the unit table fails the read: a savepoint of its own keeps the
        // transaction usable for the base unit (the server ends a transaction at any error).
        Transaction probe(db);
        const auto unit = db.one(
            QStringLiteral("select g_zhxs, dw_name from jxc_goodsdw where g_sn = ? and g_zhxs > 0 order by id limit 1"),
            {goodsSn});
        if (unit) {
            const QVariant factor =
                unit->isNull(QStringLiteral("g_zhxs")) ? QVariant(1) : unit->value(QStringLiteral("g_zhxs"));
            db.exec(QStringLiteral("update jxc_goods set g_zhxs = ?, dw_name2 = ? where g_sn = ?"),
                    {factor, unit->value(QStringLiteral("dw_name")), goodsSn});
            // Set only after the update has run. If the read or the update throws, found stays
            // false and the base unit is written instead.
            found = true;
        }
        probe.commit();
    } catch (const DatabaseError &) {
    }
    if (!found)
        db.exec(QStringLiteral("update jxc_goods set dw_name2 = dw_name, g_zhxs = 1 where g_sn = ?"), {goodsSn});
    tx.commit();
}

QString GetImportFieldId(const QString &caption, const QString &tableName)
{
    return GetImportFieldId(MainDb(), caption, tableName);
}

QString GetImportFieldId(Database &db, const QString &caption, const QString &tableName)
{
    return db.text(QStringLiteral("select i_fieldid from jxc_import where i_tablename = ? and i_fieldname = ?"),
                   {tableName, caption});
}

void EnsureZone(const QString &zoneName) { EnsureZone(MainDb(), zoneName); }

// Adds the zone only when no row has this name yet; an empty name is ignored. The look-up and the
// insert share one transaction. The early return leaves it without a commit, which loses nothing
// because only a read was done.
void EnsureZone(Database &db, const QString &zoneName)
{
    if (zoneName.isEmpty())
        return;
    Transaction tx(db);
    if (db.one(QStringLiteral("select id from jxc_zone where z_name = ?"), {zoneName}))
        return;
    InsertWithNextSn(db, QStringLiteral("jxc_zone"), QStringLiteral("z_sn"),
                     {{QStringLiteral("z_name"), zoneName},
                      {QStringLiteral("z_jm"), GetPYCodeAnsi(zoneName)},
                      {QStringLiteral("z_default"), 0}});
    tx.commit();
}

void DeleteContract(const QString &contractSn) { DeleteContract(MainDb(), contractSn); }

void DeleteContract(Database &db, const QString &contractSn)
{
    // The attachment names have to be read before the delete, as they are gone with the row. The
    // files are removed after it, so a delete that throws leaves them in place.
    const auto row =
        db.one(QStringLiteral("select ht_fujian, ht_fujian2, ht_fujian3 from jxc_htgl where ht_sn = ?"), {contractSn});
    db.exec(QStringLiteral("delete from jxc_htgl where ht_sn = ?"), {contractSn});
    if (!row)
        return;
    const QString folder = AppHome::path(QStringLiteral("jxcht"));
    for (int i = 0; i < 3; ++i) {
        const QString name = row->text(i);
        if (name.isEmpty())
            continue;
        // A stored name is a file name inside jxcht/, never a path elsewhere.
        if (const auto file = SafePath::child(folder, name))
            QFile::remove(*file);
    }
}

void ClearTempSpxf() { ClearTempSpxf(MainDb()); }

void ClearTempSpxf(Database &db)
{
    // Only this place's rows: the same operator may be picking or ringing up elsewhere.
    documents::clearScratch(db, CurAdminName);
}

void StartShiftRecord() { StartShiftRecord(MainDb()); }

// Each call adds a new row for the current operator, without looking for an earlier one. The sums
// start at 0 and not at NULL, since in SQL NULL plus an amount stays NULL.
void StartShiftRecord(Database &db)
{
    db.insert(
        QStringLiteral("jxc_jbgl2"),
        {{QStringLiteral("jb_begintime"), QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))},
         {QStringLiteral("a_name"), CurAdminName},
         {QStringLiteral("jb_xjje"), 0},
         {QStringLiteral("jb_czkje"), 0},
         {QStringLiteral("jb_yhkje"), 0},
         {QStringLiteral("jb_djqje"), 0},
         {QStringLiteral("jb_xfje"), 0},
         {QStringLiteral("jb_xjxf"), 0},
         {QStringLiteral("jb_yhkxf"), 0},
         {QStringLiteral("jb_djqxf"), 0}});
}

QString CheckBeforeCancel(const QString &, const QString &) { return QStringLiteral("ok"); }

QString CheckBeforeCancel2(const QString &) { return QStringLiteral("ok"); }
