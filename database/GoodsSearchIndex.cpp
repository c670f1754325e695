// Trigram index of the goods search.
#include "database/GoodsSearchIndex.h"

#include "database/Database.h"

namespace GoodsSearchIndex {

void create(Database &db)
{
    // The server keeps no trigram table of its own yet: searches there take the plain way.
    if (db.engine() == DatabaseEngine::Postgres)
        return;
    Transaction tx(db);
    db.exec(QStringLiteral("create virtual table if not exists pos_goods_search using fts5(g_sn, g_name, g_jm, g_sptm, "
                           "content='jxc_goods', content_rowid='id', tokenize='trigram')"));
    db.exec(QStringLiteral("create trigger if not exists pos_goods_search_ai after insert on jxc_goods begin "
                           "insert into pos_goods_search (rowid, g_sn, g_name, g_jm, g_sptm) "
                           "values (new.id, new.g_sn, new.g_name, new.g_jm, new.g_sptm); end"));
    db.exec(QStringLiteral("create trigger if not exists pos_goods_search_ad after delete on jxc_goods begin "
                           "insert into pos_goods_search (pos_goods_search, rowid, g_sn, g_name, g_jm, g_sptm) "
                           "values ('delete', old.id, old.g_sn, old.g_name, old.g_jm, old.g_sptm); end"));
    // Postings update goods counters all the time; only the searched columns touch the index.
    db.exec(QStringLiteral("create trigger if not exists pos_goods_search_au after update of g_sn, g_name, g_jm, "
                           "g_sptm on jxc_goods begin "
                           "insert into pos_goods_search (pos_goods_search, rowid, g_sn, g_name, g_jm, g_sptm) "
                           "values ('delete', old.id, old.g_sn, old.g_name, old.g_jm, old.g_sptm); "
                           "insert into pos_goods_search (rowid, g_sn, g_name, g_jm, g_sptm) "
                           "values (new.id, new.g_sn, new.g_name, new.g_jm, new.g_sptm); end"));
    db.exec(QStringLiteral("insert into pos_goods_search (pos_goods_search) values ('rebuild')"));
    tx.commit();
}

bool ready(Database &db)
{
    if (db.engine() == DatabaseEngine::Postgres)
        return false;
    return db.number(QStringLiteral("select count(*) from sqlite_master where (type = 'table' and name = "
                                    "'pos_goods_search') or (type = 'trigger' and name in ('pos_goods_search_ai', "
                                    "'pos_goods_search_ad', 'pos_goods_search_au'))"))
           == 4;
}

} // namespace GoodsSearchIndex
