// Drawing of codes and document numbers, and the repair of duplicate numbers.
#include "common/BillNo.h"

#include "common/DocumentKind.h"
#include "common/Pinyin.h"
#include "common/Session.h"
#include "common/SessionMark.h"
#include "database/DataModule.h"
#include "database/LikePattern.h"
#include "database/SqlName.h"

#include <QDate>
#include <QHash>
#include <algorithm>

namespace {

bool allDigits(const QString &s)
{
    if (s.isEmpty())
        return false;
    for (const QChar c : s)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

// A greatest value that is not a number is a damaged or hand-typed key: the draw
// stops with a message instead of guessing.
qint64 toCounter(const QString &value, const QString &what)
{
    bool ok = false;
    const qint64 v = value.toLongLong(&ok);
    if (!ok)
        throw std::runtime_error(QStringLiteral("“%1”不是有效的%2，无法生成新编号！").arg(value, what).toStdString());
    return v;
}

QString likePrefix(const QString &prefix)
{
    QString escaped = prefix;
    escaped.replace(QLatin1String("\\"), QLatin1String("\\\\"));
    escaped.replace(QLatin1String("%"), QLatin1String("\\%"));
    escaped.replace(QLatin1String("_"), QLatin1String("\\_"));
    return escaped + QLatin1Char('%');
}

// Greatest value of field beginning with prefix (text order), "" for none.
QString greatestWithPrefix(Database &db, const QString &table, const QString &field, const QString &prefix)
{
    const QString f = SqlName(field);
    return db.text(QStringLiteral("select max(") + f + QStringLiteral(") from ") + SqlName(table)
                       + QStringLiteral(" where ") + f + QStringLiteral(" like ? escape '\\'"),
                   {likePrefix(prefix)});
}

QString yymmdd(const QString &dateText)
{
    const QDate d = QDate::fromString(dateText.left(10), QStringLiteral("yyyy-MM-dd"));
    if (!d.isValid())
        throw std::runtime_error(QStringLiteral("“%1”不是有效的日期！").arg(dateText).toStdString());
    return d.toString(QStringLiteral("yyMMdd"));
}

// The day of a yymmdd counter as a date for messages.
QString dayText(const QString &day)
{
    return QStringLiteral("20") + day.left(2) + QLatin1Char('-') + day.mid(2, 2) + QLatin1Char('-') + day.mid(4, 2);
}

QString nextBillNo(Database &db, const QString &table, const QString &field, const QString &prefix, const QString &day)
{
    const QString p = prefix + day;
    QString m = greatestWithPrefix(db, table, field, p);
    auto consider = [&](const QString &t) {
        const QString other = greatestWithPrefix(db, t, QStringLiteral("gl_djh"), p);
        if (other > m)
            m = other;
    };
    // Numbers of a kind that also live in other tables are skipped there too.
    if (prefix == QLatin1String("XS")) {
        consider(QStringLiteral("jxc_posxssp"));
        consider(QStringLiteral("jxc_lsxssptemp"));
    } else if (prefix == QLatin1String("YF") || prefix == QLatin1String("FK") || prefix == QLatin1String("YS")
               || prefix == QLatin1String("SK")) {
        consider(QStringLiteral("jxc_ysyfk_dj"));
    }
    if (m.size() <= 12)
        return p + QStringLiteral("10001");
    qint64 s = toCounter(m.mid(8, 5), QStringLiteral("单据号"));
    if (s < 10000)
        s = 10000;
    if (s + 1 > 99999)
        throw CodeExhausted(
            QStringLiteral("%1日的单据号已经用完（每天最多99999张），无法生成新的单据号！").arg(dayText(day)));
    return p + QString::number(s + 1);
}

bool tableHas(Database &db, const QString &table, const QString &field, const QString &value)
{
    return db
        .one(QStringLiteral("select 1 from ") + SqlName(table) + QStringLiteral(" where ") + SqlName(field)
                 + QStringLiteral(" = ? limit 1"),
             {value})
        .has_value();
}

QString fallbackGoodsCode(const QString &prefix)
{
    QString x = prefix.left(7);
    while (x.size() < 7)
        x += QLatin1Char('0');
    return x + QLatin1Char('1');
}

// A goods code that is a number: digits only. Both reads below go through the goods code
// index, over the codes beginning with prefix and no others.
QString numericGoodsCode(const Database &db) { return QStringLiteral(" and ") + DigitsOnly(db, QStringLiteral("g_sn")); }

// The numeric goods code beginning with prefix that was added last, "" for none.
QString latestNumericGoodsCode(Database &db, const QString &prefix)
{
    return db.text(QStringLiteral("select g_sn from jxc_goods where id = (select max(id) from jxc_goods "
                                  "where g_sn like ? escape '\\'")
                       + numericGoodsCode(db) + QStringLiteral(")"),
                   {likePrefix(prefix)});
}

// The greatest numeric goods code of the given length beginning with prefix, "" for none.
QString greatestNumericGoodsCode(Database &db, const QString &prefix, int length)
{
    return db.text(QStringLiteral("select g_sn from jxc_goods where g_sn like ? escape '\\' and length(g_sn) = ?")
                       + numericGoodsCode(db) + QStringLiteral(" order by g_sn desc limit 1"),
                   {likePrefix(prefix), length});
}

// The next goods code of a category before the check that it is free. countsOn: the code is
// the greatest of its length in the category's range plus one, and stays in the range; then
// once it is added, the next draw is simply this code plus one (GoodsCodeDraw).
struct GoodsCodeProposal {
    QString code, prefix;
    bool countsOn = false;
};

GoodsCodeProposal nextGoodsCode(Database &db, const QString &categoryCode)
{
    QString p = categoryCode;
    if (p.size() == 1)
        p += QStringLiteral("00");
    else if (p.size() == 2)
        p += QStringLiteral("0");
    const QString t = latestNumericGoodsCode(db, p);
    if (t.isEmpty())
        return {fallbackGoodsCode(p), p};
    const QString m = greatestNumericGoodsCode(db, p, t.size() > 8 ? 8 : int(t.size()));
    bool ok = false;
    const qint64 mv = m.toLongLong(&ok);
    if (m.isEmpty() || !ok || mv == 0)
        return {fallbackGoodsCode(p), p};
    QString r = QString::number(mv + 1);
    if (r.startsWith(p))
        return {r, p, true};
    // The category's range is full (10019999 + 1): continue in the range that follows.
    const QString p2 = r.left(p.size());
    const QString m2 = greatestNumericGoodsCode(db, p2, 8);
    const qint64 m2v = m2.toLongLong(&ok);
    if (m2.isEmpty() || !ok)
        return {fallbackGoodsCode(p2), p};
    return {QString::number(m2v + 1), p};
}

bool goodsCodeTaken(Database &db, const QString &code)
{
    return tableHas(db, QStringLiteral("jxc_goods"), QStringLiteral("g_sn"), code);
}

// GetNextGoodsSn, telling whether the code may be counted on from.
GoodsCodeProposal drawGoodsCode(Database &db, const QString &categoryCode)
{
    GoodsCodeProposal next = nextGoodsCode(db, categoryCode);
    // The continuation past a full range can land on a code that a neighbouring
    // category already uses; never hand out a taken goods code.
    while (goodsCodeTaken(db, next.code)) {
        bool ok = false;
        const qint64 v = next.code.toLongLong(&ok);
        if (!ok)
            throw CodeExhausted(QStringLiteral("无法为类别“%1”生成新的商品编号！").arg(categoryCode));
        next.code = QString::number(v + 1);
        next.countsOn = false;
    }
    return next;
}

} // namespace

QString GetNextSn(const QString &table, const QString &field) { return GetNextSn(MainDb(), table, field); }

namespace {
// The greatest code of field as GetNextSn orders them, "" for none. Longest first: text
// order alone would put "999999" above "1000000" and hand out 1000000 again and again.
// The tables that grow (members, suppliers, customers) keep an index in this order.
QString greatestSn(Database &db, const QString &table, const QString &field)
{
    const QString f = SqlName(field);
    return db.text(QStringLiteral("select ") + f + QStringLiteral(" from ") + SqlName(table) + QStringLiteral(" where ")
                   + f + QStringLiteral(" is not null and ") + f + QStringLiteral(" <> '' order by length(") + f
                   + QStringLiteral(") desc, ") + f + QStringLiteral(" desc limit 1"));
}

QString snAfter(const QString &top)
{
    if (top.isEmpty())
        return QStringLiteral("100001");
    return QString::number(toCounter(top, QStringLiteral("编号")) + 1);
}
} // namespace

QString GetNextSn(Database &db, const QString &table, const QString &field)
{
    return snAfter(greatestSn(db, table, field));
}

SnCounter::SnCounter(Database &db, QString table, QString field)
    : db_(db), table_(std::move(table)), field_(std::move(field))
{
}

QString SnCounter::next()
{
    if (!read_) {
        top_ = greatestSn(db_, table_, field_);
        read_ = true;
    }
    return snAfter(top_);
}

void SnCounter::taken(const QString &code)
{
    if (!read_)
        return;
    // Between numbers the order is plain: the longer, or of the same length the greater in
    // text. Anything else is read again from the table.
    if (!(top_.isEmpty() || allDigits(top_)) || !allDigits(code)) {
        read_ = false;
        return;
    }
    if (code.size() > top_.size() || (code.size() == top_.size() && code > top_))
        top_ = code;
}

QString GetNextZTSn(const QString &table, const QString &field)
{
    Database *registry = F_DataModule ? F_DataModule->ADOConnZT() : nullptr;
    if (!registry)
        throw std::runtime_error("帐套数据库没有打开！");
    return GetNextSn(*registry, table, field);
}

QString GetNextMemberNo(const QString &table, const QString &field) { return GetNextMemberNo(MainDb(), table, field); }

QString GetNextMemberNo(Database &db, const QString &table, const QString &field)
{
    // The greatest six-digit number; hand-typed cards of other lengths or with letters take no part.
    const QString f = SqlName(field);
    const QString top =
        db.text(QStringLiteral("select ") + f + QStringLiteral(" from ") + SqlName(table)
                + QStringLiteral(" where length(") + f + QStringLiteral(") = 6 and ") + DigitsOnly(db, f)
                + QStringLiteral(" order by ") + f + QStringLiteral(" desc limit 1"));
    if (top.isEmpty())
        return QStringLiteral("100001");
    const qint64 next = top.toLongLong() + 1;
    if (next > 999999)
        throw CodeExhausted(QStringLiteral("会员卡号已经用到999999，无法自动生成新的卡号！"));
    return next < 100000 ? QStringLiteral("100001") : QString::number(next);
}

QString InsertWithNextSn(Database &db, const QString &table, const QString &field,
                         const QVector<QPair<QString, QVariant>> &values)
{
    // The transaction takes the write lock first, so a second operator's save waits
    // for this one and then draws after it.
    Transaction tx(db);
    QString code = GetNextSn(db, table, field);
    auto row = values;
    row.append({field, code});
    db.insert(SqlName(table), row);
    tx.commit();
    return code;
}

QString GetNextBillNo(const QString &table, const QString &field, const QString &prefix)
{
    return GetNextBillNo(MainDb(), table, field, prefix);
}

QString GetNextBillNo(Database &db, const QString &table, const QString &field, const QString &prefix)
{
    return nextBillNo(db, table, field, prefix, QDate::currentDate().toString(QStringLiteral("yyMMdd")));
}

QString GetNextSalesReturnNo(Database &db)
{
    const QString fromLines =
        GetNextBillNo(db, QStringLiteral("jxc_xsthsp"), QStringLiteral("gl_djh"), QStringLiteral("XT"));
    const QString fromHeaders =
        GetNextBillNo(db, QStringLiteral("jxc_xsthd"), QStringLiteral("gl_djh"), QStringLiteral("XT"));
    return std::max(fromLines, fromHeaders);
}

QString GetNextBillNoForDate(const QString &table, const QString &field, const QString &prefix, const QString &dateText)
{
    return GetNextBillNoForDate(MainDb(), table, field, prefix, dateText);
}

QString GetNextBillNoForDate(Database &db, const QString &table, const QString &field, const QString &prefix,
                             const QString &dateText)
{
    return nextBillNo(db, table, field, prefix, yymmdd(dateText));
}

bool BillNoExists(const QString &table, const QString &field, const QString &billNo)
{
    return BillNoExists(MainDb(), table, field, billNo);
}

namespace {

// Whether a number is taken, in one read (a till asks at every line it adds, holding the write
// lock on a server): by the lines of the number, this place's own among them and those of
// others; for a sale's number ("XS") by held or parked lines; with a header table, by a saved
// document. Own lines are this place's: the same operator keying at another place, or a saved
// document's lines, make the number taken.
bool numberTaken(Database &db, const QString &table, const QString &field, const QString &billNo,
                 const QString &headerTable)
{
    const bool sale = billNo.startsWith(QLatin1String("XS"));
    // Each table's text made once: a till asks at every line.
    thread_local QHash<QString, QString> texts;
    const QString key = table + QLatin1Char(' ') + field + QLatin1Char(' ') + headerTable
                        + (sale ? QStringLiteral(" XS") : QString());
    auto text = texts.constFind(key);
    if (text == texts.constEnd()) {
        // Taken by a line of somebody else's, or by lines none of which is this place's. Each
        // test stops at its first row but the first, which reads the number's lines: a cart's own.
        const QString lines = QStringLiteral("select 1 from ") + SqlName(table) + QStringLiteral(" where ")
                              + SqlName(field) + QStringLiteral(" = ?");
        QString sql = QStringLiteral("select case when exists (") + lines
                      + QStringLiteral(" and ((a_name <> ? and a_name is not null and a_name <> '') "
                                       "or (a_name = ? and coalesce(a_mark, ?) <> ?))) or (exists (")
                      + lines + QStringLiteral(") and not exists (") + lines
                      + QStringLiteral(" and a_name = ? and coalesce(a_mark, ?) = ?))");
        if (sale)
            sql += QStringLiteral(" or exists (select 1 from jxc_lsxssptemp where gl_djh = ?) or exists (select 1 "
                                  "from jxc_posxssp where gl_djh = ?)");
        if (!headerTable.isEmpty())
            sql += QStringLiteral(" or exists (select 1 from ") + SqlName(headerTable) + QStringLiteral(" where ")
                   + SqlName(field) + QStringLiteral(" = ?)");
        text = texts.insert(key, sql + QStringLiteral(" then 1 else 0 end as taken"));
    }
    Params params{billNo, CurAdminName, CurAdminName, SessionMark(), SessionMark(),
                  billNo, billNo,       CurAdminName, SessionMark(), SessionMark()};
    if (sale)
        params << billNo << billNo;
    if (!headerTable.isEmpty())
        params << billNo;
    const QString &sql = *text;
    return db.number(sql, params) != 0;
}

} // namespace

bool BillNoExists(Database &db, const QString &table, const QString &field, const QString &billNo)
{
    return numberTaken(db, table, field, billNo, {});
}

bool BillNoTakenOrSaved(Database &db, const QString &lineTable, const QString &field, const QString &billNo,
                        const QString &headerTable)
{
    return numberTaken(db, lineTable, field, billNo, headerTable);
}

bool GetLastId(const QString &table, const QString &field, const QString &value)
{
    return GetLastId(MainDb(), table, field, value);
}

bool GetLastId(Database &db, const QString &table, const QString &field, const QString &value)
{
    return !db.text(QStringLiteral("select max(id) from ") + SqlName(table) + QStringLiteral(" where ") + SqlName(field)
                        + QStringLiteral(" = ?"),
                    {value})
                .isEmpty();
}

QString GetFirstId(const QString &table, const QString &field, const QString &value)
{
    return GetFirstId(MainDb(), table, field, value);
}

QString GetFirstId(Database &db, const QString &table, const QString &field, const QString &value)
{
    return db.text(QStringLiteral("select min(id) from ") + SqlName(table) + QStringLiteral(" where ") + SqlName(field)
                       + QStringLiteral(" = ?"),
                   {value});
}

void FixDuplicateBillNo(const QString &billNo, const QString &prefix) { FixDuplicateBillNo(MainDb(), billNo, prefix); }

void FixDuplicateBillNo(Database &db, const QString &billNo, const QString &prefix)
{
    // The kinds whose numbers two operators can save at once: receipts, returns and sales.
    const DocumentKind *kind = DocumentKindByPrefix(prefix);
    if (!kind
        || (prefix != QLatin1String("CJ") && prefix != QLatin1String("CT") && prefix != QLatin1String("XS")
            && prefix != QLatin1String("XT")))
        return;
    const QString &h = kind->headerTable;
    const QString &num = kind->number;
    const QString status = kind->status();
    const QString &date = kind->dateColumn;
    const QString &lines = kind->lineTable;
    const QString whereNum = QStringLiteral(" from ") + h + QStringLiteral(" where ") + num + QStringLiteral(" = ?");

    Transaction tx(db);
    if (db.scalar(QStringLiteral("select count(*)") + whereNum, {billNo}).toLongLong() == 1)
        return;
    bool inUse = false;
    const auto audited = db.one(QStringLiteral("select a_name") + whereNum + QStringLiteral(" and ") + status
                                    + QStringLiteral(" = 1 order by id desc limit 1"),
                                {billNo});
    if (audited) {
        db.exec(QStringLiteral("delete") + whereNum + QStringLiteral(" and ") + status
                    + QStringLiteral(" = 0 and coalesce(a_name, '') = ?"),
                {billNo, audited->text(0)});
        if (db.scalar(QStringLiteral("select count(*)") + whereNum + QStringLiteral(" and ") + status
                          + QStringLiteral(" = 0"),
                      {billNo})
                .toLongLong()
            == 0) {
            tx.commit();
            return;
        }
        inUse = true;
    }
    const Rows groups = db.query(
        QStringLiteral("select coalesce(a_name, '') as a_name, min(id) as rid") + whereNum + QStringLiteral(" and ")
            + status + QStringLiteral(" = 0 group by coalesce(a_name, '') order by coalesce(a_name, '')"),
        {billNo});
    for (const Row &g : groups) {
        if (!inUse) {
            inUse = true;
            continue;
        }
        const QString name = g.text(QStringLiteral("a_name"));
        const qint64 rid = g.integer(QStringLiteral("rid"));
        const QString day =
            db.text(QStringLiteral("select ") + date + QStringLiteral(" from ") + h + QStringLiteral(" where id = ?"),
                    {rid})
                .left(10);
        // Drawn from the lines; a header of a group without lines also holds a number,
        // so the header table is asked too and the greater proposal wins.
        QString n2 = GetNextBillNoForDate(db, lines, num, prefix, day);
        const QString fromHeader = GetNextBillNoForDate(db, h, num, prefix, day);
        if (fromHeader > n2)
            n2 = fromHeader;
        db.exec(QStringLiteral("update ") + h + QStringLiteral(" set ") + num + QStringLiteral(" = ? where id = ?"),
                {n2, rid});
        db.exec(QStringLiteral("update ") + lines + QStringLiteral(" set ") + num + QStringLiteral(" = ? where ") + num
                    + QStringLiteral(" = ? and coalesce(a_name, '') = ?"),
                {n2, billNo, name});
        db.exec(QStringLiteral("delete") + whereNum + QStringLiteral(" and ") + status
                    + QStringLiteral(" = 0 and coalesce(a_name, '') = ? and id <> ?"),
                {billNo, name, rid});
    }
    tx.commit();
}

QString GetNextGoodsClassSn(const QString &nodeKey) { return GetNextGoodsClassSn(MainDb(), nodeKey); }

QString GetNextGoodsClassSn(Database &db, const QString &nodeKey)
{
    const QString pid = db.text(QStringLiteral("select gc_pid from jxc_goodsclass where gc_key = ?"), {nodeKey});
    if (pid == QLatin1String("1")) {
        const QString top = db.text(QStringLiteral("select max(gc_sn) from jxc_goodsclass where length(gc_sn) = 4"));
        if (top.isEmpty())
            return QStringLiteral("1000");
        const qint64 next = toCounter(top, QStringLiteral("类别编号")) + 1;
        if (next > 9999)
            throw CodeExhausted(QStringLiteral("一级商品类别已满（最多到9999），无法再增加新类别！"));
        return QString::number(next);
    }
    const QString parent = db.text(QStringLiteral("select gc_sn from jxc_goodsclass where gc_key = ?"), {pid});
    const QString top = db.text(
        QStringLiteral("select max(gc_sn) from jxc_goodsclass where gc_sn like ? escape '\\' and length(gc_sn) = ?"),
        {likePrefix(parent), parent.size() + 3});
    if (top.isEmpty())
        return parent + QStringLiteral("100");
    const qint64 last = toCounter(top.right(3), QStringLiteral("类别编号")) + 1;
    if (last > 999)
        throw CodeExhausted(QStringLiteral("类别“%1”下的子类别已满（最多到999），无法再增加新类别！").arg(parent));
    return top.left(top.size() - 3) + QString::number(last);
}

void FillClassRecord(SharedQuery *dataset)
{
    FillClassRecord(MainDb(), dataset->current().integer(QStringLiteral("id")));
    dataset->refresh();
}

void FillClassRecord(Database &db, qint64 rowId)
{
    Transaction tx(db);
    const auto row = db.one(QStringLiteral("select gc_key, gc_name from jxc_goodsclass where id = ?"), {rowId});
    if (!row)
        return;
    const QString code = GetNextGoodsClassSn(db, row->text(QStringLiteral("gc_key")));
    db.exec(QStringLiteral("update jxc_goodsclass set gc_jm = ?, gc_sn = ?, gc_cid = gc_key where id = ?"),
            {GetPYCodeAnsi(row->text(QStringLiteral("gc_name"))), code, rowId});
    tx.commit();
}

void SetClassName(SharedQuery *dataset, const QString &name)
{
    SetClassName(MainDb(), dataset->current().integer(QStringLiteral("id")), name);
    dataset->refresh();
}

void SetClassName(Database &db, qint64 rowId, const QString &name)
{
    db.exec(QStringLiteral("update jxc_goodsclass set gc_name = ?, gc_jm = ? where id = ?"),
            {name, GetPYCodeAnsi(name), rowId});
}

QString GetNextGoodsSn(const QString &categoryCode) { return GetNextGoodsSn(MainDb(), categoryCode); }

QString GetNextGoodsSn(Database &db, const QString &categoryCode) { return drawGoodsCode(db, categoryCode).code; }

QString GoodsCodeDraw::next(const QString &categoryCode)
{
    if (const auto it = counting_.find(categoryCode); it != counting_.end()) {
        const QString code = QString::number(it->next);
        if (code.startsWith(it->prefix) && !goodsCodeTaken(db_, code))
            return code;
        counting_.erase(it);
    }
    const GoodsCodeProposal p = drawGoodsCode(db_, categoryCode);
    if (p.countsOn)
        counting_.insert(categoryCode, {p.prefix, p.code.toLongLong()});
    return p.code;
}

void GoodsCodeDraw::taken(const QString &code)
{
    for (auto it = counting_.begin(); it != counting_.end();) {
        if (code == QString::number(it->next)) {
            ++it->next;
            ++it;
        } else if (code.startsWith(it->prefix, Qt::CaseInsensitive)) {
            // Another code of the range: the greatest or the latest may have changed.
            it = counting_.erase(it);
        } else {
            ++it;
        }
    }
}
