// The trigram index of goods code, name, pinyin code and barcode (pos_goods_search) that keeps
// the checkout's goods search fast on large goods lists, and one of names and pinyin codes
// alone (pos_goods_names) for a scanned code, and one of maker, size and colour
// (goods_detail_search) for the stock query's keyword. Triggers on jxc_goods keep them current
// for every program that writes goods. A search narrows by them only while they are ready, and
// still tests every goods they offer, so it offers exactly what a search without them offers.
// A server keeps two trigram indexes (pg_trgm) of jxc_goods instead, of the folded columns the
// two searches test; its narrowings are exact conditions on those expressions, so they hold
// with or without the index and need no look-up of it first.
#pragma once

#include "database/Database.h"

namespace GoodsSearchIndex {

// Makes the indexes and their triggers where missing and fills them from the goods.
void create(Database &db);
// The embedded file's indexes of how many digits each name and pinyin code holds (create makes
// them too), by which a scanned barcode finds the few names that could hold it.
void createDigitIndexes(Database &db);
// The indexes of code, name, pinyin code and barcode and their six triggers are there (on a
// server: its two indexes).
bool ready(Database &db);

// A condition on the goods' id (the goods table under `alias`) that keeps at least every goods
// whose code, name, pinyin code or barcode contains `upperText` (upper-cased by the caller),
// and few others. Empty while the indexes are not ready or the text is shorter than a
// trigram: the caller then tests every goods. On a server: exactly those whose upper-cased
// code, name, pinyin code or barcode contains the text.
struct Narrowing {
    QString sql;
    Params params;
};
Narrowing narrowing(Database &db, const QString &upperText, const QString &alias);

// The same for a goods whose code, name, pinyin code, barcode, maker, size or colour
// contains `text` (letters in either case); empty while any of the indexes is not ready. On a
// server: exactly those of which one of the seven, lower-cased, contains the lower-cased text.
Narrowing detailNarrowing(Database &db, const QString &text, const QString &alias);

} // namespace GoodsSearchIndex
