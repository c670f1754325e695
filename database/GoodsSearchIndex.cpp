// Trigram indexes of the goods search.
#include "database/GoodsSearchIndex.h"

#include "database/LikePattern.h"

#include <QHash>
#include <algorithm>

namespace GoodsSearchIndex {

namespace {

// Makes a trigram index of the goods' columns with the triggers that keep it current.
// Postings update goods counters all the time; only the indexed columns touch the index.
void createIndex(Database &db, const QString &name, const QStringList &columns)
{
    const QString list = columns.join(QStringLiteral(", "));
    const QString newValues = QStringLiteral("new.") + columns.join(QStringLiteral(", new."));
    const QString oldValues = QStringLiteral("old.") + columns.join(QStringLiteral(", old."));
    const QString add =
        QStringLiteral("insert into %1 (rowid, %2) values (new.id, %3); ").arg(name, list, newValues);
    const QString remove = QStringLiteral("insert into %1 (%1, rowid, %2) values ('delete', old.id, %3); ")
                               .arg(name, list, oldValues);
    db.exec(QStringLiteral("create virtual table if not exists %1 using fts5(%2, content='jxc_goods', "
                           "content_rowid='id', tokenize='trigram')")
                .arg(name, list));
    db.exec(QStringLiteral("create trigger if not exists %1_ai after insert on jxc_goods begin %2end")
                .arg(name, add));
    db.exec(QStringLiteral("create trigger if not exists %1_ad after delete on jxc_goods begin %2end")
                .arg(name, remove));
    db.exec(QStringLiteral("create trigger if not exists %1_au after update of %2 on jxc_goods begin %3%4end")
                .arg(name, list, remove, add));
    db.exec(QStringLiteral("insert into %1 (%1) values ('rebuild')").arg(name));
}

// How many of the ten digits a column holds: the expression of an index of its own, and of
// the condition that uses it, written the same in both.
QString digitCount(const QString &column)
{
    QString stripped = column;
    for (char d = '0'; d <= '9'; ++d)
        stripped = QStringLiteral("replace(%1, '%2', '')").arg(stripped).arg(QLatin1Char(d));
    return QStringLiteral("(length(%1) - length(%2))").arg(column, stripped);
}

const QStringList digitIndexes{QStringLiteral("idx_goods_name_digits"), QStringLiteral("idx_goods_jm_digits")};
const QStringList digitColumns{QStringLiteral("g_name"), QStringLiteral("g_jm")};
const QStringList digitCounts{digitCount(digitColumns[0]), digitCount(digitColumns[1])};

// The search tables and their triggers, and the digits' indexes.
const QString searchObjects = QStringLiteral(
    "select count(*) from sqlite_master where (type = 'table' and name in ('pos_goods_search', 'pos_goods_names')) "
    "or (type = 'trigger' and name in ('pos_goods_search_ai', 'pos_goods_search_ad', 'pos_goods_search_au', "
    "'pos_goods_names_ai', 'pos_goods_names_ad', 'pos_goods_names_au'))");
constexpr int SearchObjects = 8;

// How many goods, up to one more than a few, have a longer barcode and code (b, c) than a text,
// and as many digits in their names and pinyin codes (d0, d1) as it.
const QString longerCounts =
    QStringLiteral("select (select count(*) from (select 1 from jxc_goods where length(g_sptm) > ? limit ?)) as b, "
                   "(select count(*) from (select 1 from jxc_goods where length(g_sn) > ? limit ?)) as c");
const QString longerAndDigitCounts =
    longerCounts
    + QStringLiteral(", (select count(*) from (select 1 from jxc_goods where %1 >= ? limit ?)) as d0, "
                     "(select count(*) from (select 1 from jxc_goods where %2 >= ? limit ?)) as d1")
          .arg(digitCounts[0], digitCounts[1]);
const QString searchAndDigitObjects =
    searchObjects
    + QStringLiteral(" or (type = 'index' and name in ('%1'))").arg(digitIndexes.join(QStringLiteral("', '")));

// A phrase of the index's query language: the text as it stands, quotes doubled.
QString phrase(const QString &text)
{
    return QLatin1Char('"') + QString(text).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

// Past this many goods with a code or barcode longer than the text, the goods are narrowed
// by the index of every column instead.
constexpr int FewLongerCodes = 100;

// On a server the trigram indexes (pg_trgm) are of the very expressions a narrowing tests, so
// the server's own recheck makes the narrowing exact whether or not the index is there; the
// caller's test then finds nothing new. The till's search compares upper-cased texts, the stock
// query's keyword is a citext "like", which lower-cases both sides: two rules that disagree on a
// few letters ("ſ" upper-cases to "S", "İ" lower-cases to "i"), hence two indexes.
const QStringList serverSearchColumns{QStringLiteral("g_sn"), QStringLiteral("g_name"), QStringLiteral("g_jm"),
                                      QStringLiteral("g_sptm")};
const QStringList serverDetailColumns{QStringLiteral("g_sn"),      QStringLiteral("g_jm"),    QStringLiteral("g_name"),
                                      QStringLiteral("g_sccs"),    QStringLiteral("gg_name"), QStringLiteral("g_sptm"),
                                      QStringLiteral("color_name")};

// "upper(a.g_sn::text)", the expression of index and condition alike.
QString folded(const QString &fold, const QString &alias, const QString &column)
{
    return QStringLiteral("%1(%2%3::text)").arg(fold, alias.isEmpty() ? QString() : alias + QLatin1Char('.'), column);
}

void createServerIndex(Database &db, const QString &name, const QString &fold, const QStringList &columns)
{
    QStringList parts;
    for (const QString &c : columns)
        parts << folded(fold, {}, c) + QStringLiteral(" gin_trgm_ops");
    db.exec(QStringLiteral("create index if not exists %1 on jxc_goods using gin (%2)")
                .arg(name, parts.join(QStringLiteral(", "))));
}

// One of the columns, folded, contains the pattern: "(upper(g.g_sn::text) like ? escape '\' or …)",
// the pattern folded by the server too where the rule folds both sides (lower).
Narrowing serverNarrowing(const QString &fold, const QStringList &columns, const QString &pattern, const QString &alias)
{
    const QString bound = fold == QLatin1String("lower") ? QStringLiteral("lower(?)") : QStringLiteral("?");
    Narrowing n;
    QStringList parts;
    for (const QString &c : columns) {
        parts << folded(fold, alias, c) + QStringLiteral(" like ") + bound + QStringLiteral(" escape '\\'");
        n.params << pattern;
    }
    n.sql = QLatin1Char('(') + parts.join(QStringLiteral(" or ")) + QLatin1Char(')');
    return n;
}

// The lists of a narrowing that a count found empty are left out (each would be one more look-up
// of its index for nothing): a bit for each of those that are read.
enum Lists { LongerBarcodes = 1, LongerCodes = 2, NameDigits = 4, PinyinDigits = 8, NameTrigrams = 16 };

// The goods of an equal code or barcode and those of the other lists, by their indexes: "in"
// keeps each goods once, so the lists go in as they come. The same few texts for every scan:
// each made once for each alias.
const QString &codesAndOthers(const QString &alias, int lists)
{
    thread_local QHash<QPair<QString, int>, QString> made;
    auto text = made.constFind({alias, lists});
    if (text != made.constEnd())
        return *text;
    // Equal codes compare without regard to letter case, as the containment test does.
    QString sql = alias + QStringLiteral(".id in (select id from jxc_goods where g_sptm = ? union all select id from "
                                         "jxc_goods where g_sn = ?");
    if (lists & LongerBarcodes)
        sql += QStringLiteral(" union all select id from jxc_goods where length(g_sptm) > ?");
    if (lists & LongerCodes)
        sql += QStringLiteral(" union all select id from jxc_goods where length(g_sn) > ?");
    for (int i = 0; i < digitCounts.size(); ++i)
        if (lists & (i == 0 ? NameDigits : PinyinDigits))
            sql += QStringLiteral(" union all select id from jxc_goods where %1 >= ?").arg(digitCounts[i]);
    if (lists & NameTrigrams)
        sql += QStringLiteral(" union all select rowid from pos_goods_names where pos_goods_names match ?");
    return *made.insert({alias, lists}, sql + QLatin1Char(')'));
}

} // namespace

void create(Database &db)
{
    Transaction tx(db);
    if (db.engine() == DatabaseEngine::Postgres) {
        // A trusted extension of the contrib package, as citext is: the database's owner may make it.
        db.exec(QStringLiteral("create extension if not exists pg_trgm"));
        createServerIndex(db, QStringLiteral("goods_search_trgm"), QStringLiteral("upper"), serverSearchColumns);
        createServerIndex(db, QStringLiteral("goods_detail_trgm"), QStringLiteral("lower"), serverDetailColumns);
        tx.commit();
        return;
    }
    createIndex(db, QStringLiteral("pos_goods_search"),
                {QStringLiteral("g_sn"), QStringLiteral("g_name"), QStringLiteral("g_jm"), QStringLiteral("g_sptm")});
    createIndex(db, QStringLiteral("pos_goods_names"), {QStringLiteral("g_name"), QStringLiteral("g_jm")});
    createIndex(db, QStringLiteral("goods_detail_search"),
                {QStringLiteral("g_sccs"), QStringLiteral("gg_name"), QStringLiteral("color_name")});
    createDigitIndexes(db);
    tx.commit();
}

void createDigitIndexes(Database &db)
{
    if (db.engine() == DatabaseEngine::Postgres)
        return;
    for (int i = 0; i < digitIndexes.size(); ++i)
        db.exec(QStringLiteral("create index if not exists %1 on jxc_goods %2").arg(digitIndexes[i], digitCounts[i]));
}

bool ready(Database &db)
{
    if (db.engine() == DatabaseEngine::Postgres)
        return db.number(QStringLiteral("select count(*) from pg_indexes where schemaname = current_schema() and "
                                        "tablename = 'jxc_goods' and indexname in ('goods_search_trgm', "
                                        "'goods_detail_trgm')"))
               == 2;
    return db.catalogueCount(searchObjects) == SearchObjects;
}

Narrowing narrowing(Database &db, const QString &upperText, const QString &alias)
{
    // Characters as the database counts them, not UTF-16 units.
    const QList<uint> characters = upperText.toUcs4();
    const qsizetype length = characters.size();
    // Under three characters a trigram index offers every goods: the test alone is quicker.
    if (length < 3)
        return {};
    if (db.engine() == DatabaseEngine::Postgres)
        return serverNarrowing(QStringLiteral("upper"), serverSearchColumns, LikeContains(upperText), alias);
    // One look at the catalogue where everything is there.
    const bool everyIndex = db.catalogueCount(searchAndDigitObjects) == SearchObjects + digitIndexes.size();
    if (!everyIndex && !ready(db))
        return {};
    const QString id = alias + QStringLiteral(".id");
    // A scanned code's trigrams are shared by every barcode (country and maker prefixes,
    // runs of zeros), so the index of every column reads long lists for it. When few goods
    // have a code or barcode longer than the text, a code containing it is either equal to
    // it, found by the code's index, or one of those few; names and pinyin codes are looked
    // up in their own index, where a code's trigrams are rare.
    const qsizetype digits =
        std::count_if(characters.cbegin(), characters.cend(), [](uint c) { return c >= '0' && c <= '9'; });
    const bool digitsIndexed = everyIndex && digits > 0;
    Params countParams{length, FewLongerCodes + 1, length, FewLongerCodes + 1};
    if (digitsIndexed)
        countParams << digits << FewLongerCodes + 1 << digits << FewLongerCodes + 1;
    const auto counts = db.one(digitsIndexed ? longerAndDigitCounts : longerCounts, countParams);
    if (counts->num(QStringLiteral("b")) > FewLongerCodes || counts->num(QStringLiteral("c")) > FewLongerCodes)
        return {id + QStringLiteral(" in (select rowid from pos_goods_search where pos_goods_search match ?)"),
                {phrase(upperText)}};
    // Where a count found none (no barcode is longer than a scanned EAN-13 in most shops), its
    // list is left out rather than looked up again for nothing: the goods found are the same,
    // as of the counts.
    Params params{upperText, upperText};
    int lists = 0;
    if (counts->num(QStringLiteral("b")) > 0) {
        lists |= LongerBarcodes;
        params << length;
    }
    if (counts->num(QStringLiteral("c")) > 0) {
        lists |= LongerCodes;
        params << length;
    }
    // A name holding the text holds at least as many digits. A scanned barcode is all digits,
    // and few names or pinyin codes hold as many: those are read by their digits' indexes,
    // where the names' trigram index would read a list for each digit trigram in any name.
    if (digitsIndexed && counts->num(QStringLiteral("d0")) <= FewLongerCodes
        && counts->num(QStringLiteral("d1")) <= FewLongerCodes) {
        if (counts->num(QStringLiteral("d0")) > 0) {
            lists |= NameDigits;
            params << digits;
        }
        if (counts->num(QStringLiteral("d1")) > 0) {
            lists |= PinyinDigits;
            params << digits;
        }
        return {codesAndOthers(alias, lists), params};
    }
    // A name holding the text holds its first and its last three characters: two lists read
    // where the whole phrase reads one for each of its trigrams, and the test decides.
    const auto part = [&](qsizetype from) {
        return phrase(QString::fromUcs4(reinterpret_cast<const char32_t *>(characters.constData()) + from, 3));
    };
    params << part(0) + QStringLiteral(" AND ") + part(length - 3);
    return {codesAndOthers(alias, lists | NameTrigrams), params};
}

Narrowing detailNarrowing(Database &db, const QString &text, const QString &alias)
{
    if (text.toUcs4().size() < 3)
        return {};
    if (db.engine() == DatabaseEngine::Postgres)
        return serverNarrowing(QStringLiteral("lower"), serverDetailColumns, LikeContains(text), alias);
    // The equal codes of the narrowing compare without regard to letter case as they stand;
    // upper-casing first could change the text's length ("ß" is "SS").
    Narrowing n = narrowing(db, text, alias);
    if (n.sql.isEmpty()
        || db.catalogueCount(
               QStringLiteral("select count(*) from sqlite_master where (type = 'table' and name = "
                              "'goods_detail_search') or (type = 'trigger' and name in "
                              "('goods_detail_search_ai', 'goods_detail_search_ad', 'goods_detail_search_au'))"))
               != 4)
        return {};
    n.sql = QStringLiteral("(") + n.sql + QStringLiteral(" or ") + alias
            + QStringLiteral(".id in (select rowid from goods_detail_search where goods_detail_search match ?))");
    n.params << phrase(text);
    return n;
}

} // namespace GoodsSearchIndex
