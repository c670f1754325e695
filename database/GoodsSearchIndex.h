// The trigram index of goods code, name, pinyin code and barcode (pos_goods_search) that keeps
// the checkout's goods search fast on large goods lists. Triggers on jxc_goods keep it current
// for every program that writes goods. A search narrows by it only while it is ready, and
// still tests every goods it offers, so it offers exactly what a search without it offers.
#pragma once

class Database;

namespace GoodsSearchIndex {

// Makes the index and its triggers where missing and fills it from the goods.
void create(Database &db);
// The index and its three triggers are there.
bool ready(Database &db);

} // namespace GoodsSearchIndex
