// Create-all, table creation and clearing against the table catalogue.
#include "database/Catalog.h"
#include "database/Database.h"
#include "database/EditionParams.h"
#include "database/GoodsSearchIndex.h"
#include "database/LikePattern.h"
#include "database/Schema.h"
#include "database/StoredSchema.h"

#include "RunPartPlan.h"
#include "TestSupport.h"

#include <QDate>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

// Each test gets its own in-memory database with every table freshly created and seeded, so it may
// wipe, drop or fill tables without regard to the others.
class SchemaTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Has to come before the tables are created, because some seed rows take the firm's name,
        // phone and brand from the edition values.
        InitEditionParams();
        m_db = Database::openMemory();
        CreateAllTables(*m_db);
    }
    // Registered seed rows live outside the database and would outlast the test. One that names a
    // missing column would make the next test's CreateAllTables throw, so the registration is
    // removed even after a failure.
    void TearDown() override { schema::registerSeedRows(QStringLiteral("jxc_bbgl"), nullptr); }

    Database &db() { return *m_db; }
    qint64 count(const QString &table)
    {
        // A table name cannot be a bound parameter, so it is joined into the statement. Pass only
        // names from the catalogue or constants.
        return db().scalar(QStringLiteral("select count(*) from ") + table).toLongLong();
    }
    Row first(const QString &table)
    {
        // The lowest id is the first seed row. An empty table gives an empty Row instead of an
        // error, so the checks on its values fail with a plain message.
        return db().one(QStringLiteral("select * from ") + table + QStringLiteral(" order by id")).value_or(Row());
    }

    // One row of our own in a table, with the not-null columns filled.
    void addRow(const schema::TableDef &t)
    {
        QVector<QPair<QString, QVariant>> values;
        // Keys number themselves and yes/no columns have a default, so only the other not-null
        // columns need a value. One character fits every width.
        for (const schema::ColumnDef &c : t.columns)
            if (c.notNull && !c.isKey() && !c.isBit())
                values.append({c.name, QStringLiteral("x")});
        // Without a single column to name, an insert needs the form "default values".
        if (values.isEmpty())
            db().exec(QStringLiteral("insert into ") + t.name + QStringLiteral(" default values"));
        else
            db().insert(t.name, values);
    }

    QStringList dump() { return dumpRows(db()); }

    std::unique_ptr<Database> m_db;
};

// The suite runs on either engine, and this question picks the expectations that differ between
// them.
bool schemaOnServer(Database &db) { return db.engine() == DatabaseEngine::Postgres; }

// The tables of the shop under their own names. A table kept in two parts is its view on
// SQLite, and on a server one table with the parts as its views.
QStringList userTables(Database &db)
{
    QStringList names;
    // Tables and views are read together, and then the two parts are dropped by their endings. The
    // ledger thus counts once as jxc_goodslist on both engines, though it is a view on one and a
    // table on the other.
    for (const stored::Kind kind : {stored::Kind::Table, stored::Kind::View})
        for (const QString &name : stored::names(db, kind))
            if (name.startsWith(QLatin1String("jxc")) && !name.endsWith(QLatin1String("_run"))
                && !name.endsWith(QLatin1String("_data")))
                names << name;
    names.sort();
    return names;
}

QString kindOf(Database &db, const QString &name)
{
    // Gives an empty text for a name that is neither, so the caller's comparison fails and shows
    // which name was missing.
    if (stored::names(db, stored::Kind::View).contains(name))
        return QStringLiteral("view");
    return stored::names(db, stored::Kind::Table).contains(name) ? QStringLiteral("table") : QString();
}

std::optional<stored::Column> columnOf(Database &db, const QString &table, const QString &column)
{
    // Column names are matched without regard to case, unlike the index names below, which must
    // agree exactly.
    for (const stored::Column &c : stored::columns(db, table))
        if (c.name.compare(column, Qt::CaseInsensitive) == 0)
            return c;
    return std::nullopt;
}

std::optional<stored::Index> indexOf(Database &db, const QString &table, const QString &name)
{
    for (const stored::Index &ix : stored::indexes(db, table))
        if (ix.name == name)
            return ix;
    return std::nullopt;
}

// Checks the rows of a table against its seed rows: same number, in order, every named
// value as given, every other column NULL (yes/no columns 0).
void expectSeedRows(Database &db, const schema::TableDef &t)
{
    SCOPED_TRACE(t.name.toStdString());
    const auto seeds = t.seedRows();
    const Rows rows = db.query(QStringLiteral("select * from ") + t.name + QStringLiteral(" order by id"));
    // Stops before seeds[i] could be read past its end. An ASSERT leaves only this helper, so a
    // caller looping over the tables goes on to the next one.
    ASSERT_EQ(rows.size(), seeds.size());
    for (int i = 0; i < rows.size(); ++i) {
        // Ids must run from 1 without gaps. After a clearing this also proves that the numbering
        // was started again and not just the rows deleted.
        EXPECT_EQ(rows[i].integer(QStringLiteral("id")), i + 1);
        for (const schema::ColumnDef &c : t.columns) {
            if (c.isKey())
                continue;
            SCOPED_TRACE(c.name.toStdString());
            // Starts with what a column holds when the seed row does not mention it and is
            // replaced if a pair names the column.
            QVariant want = c.isBit() ? QVariant(0) : QVariant();
            for (const auto &[column, value] : seeds[i])
                if (column == c.name)
                    want = schema::seedValue(c, value);
            // Checked apart from the text, because NULL and an empty text both read as empty.
            EXPECT_EQ(rows[i].isNull(c.name), want.isNull());
            EXPECT_EQ(rows[i].text(c.name), valueText(want, c.isBit()));
        }
    }
}

} // namespace

TEST_F(SchemaTest, CreatesEveryCatalogueTableAndNothingElse)
{
    // The wanted list comes from the catalogue itself, so the fixed count below is what catches a
    // table lost from the catalogue and the database alike.
    QStringList want = schema::tableNames();
    want.sort();
    EXPECT_EQ(userTables(db()), want);
    // The 157 tables of the shop database, the two first-in-first-out layer tables and the
    // auxiliary units, extra barcodes and their import's scratch rows.
    EXPECT_EQ(want.size(), 162);
    EXPECT_TRUE(want.contains(QStringLiteral("jxc_rklist")));
    EXPECT_TRUE(want.contains(QStringLiteral("jxc_cklist")));
    // Tables that code names but nothing creates stay missing.
    for (const char *missing : {"jxc_xsd", "jxc_xtzt"})
        EXPECT_FALSE(db().tableExists(QString::fromLatin1(missing))) << missing;
    // The ledger, the partner accounts, the invoice register and the cash journal are
    // views over a run part and a data part; on a server one table whose parts are views.
    for (const char *split : {"jxc_goodslist", "jxc_ysyfk", "jxc_fpdjb", "jxc_xjyh"}) {
        const QString name = QString::fromLatin1(split);
        // The two kinds swap with the engine: on SQLite jxc_goodslist is a view over two tables,
        // on a server it is a table and its two parts are views.
        const QString whole = schemaOnServer(db()) ? "table" : "view", part = schemaOnServer(db()) ? "view" : "table";
        EXPECT_EQ(kindOf(db(), name), whole) << split;
        EXPECT_EQ(kindOf(db(), name + "_run"), part) << split;
        EXPECT_EQ(kindOf(db(), name + "_data"), part) << split;
        // A re-run rewrites a row by its key in one seek, not through the index on id.
        if (!schemaOnServer(db()))
            EXPECT_THAT(runUpdatePlan(db(), *schema::findTable(name)).toStdString(),
                        testing::AllOf(testing::HasSubstr("USING PRIMARY KEY"), testing::HasSubstr("id=?")))
                << split;
    }
}

TEST_F(SchemaTest, ColumnsMatchTheCatalogue)
{
    const DatabaseEngine engine = db().engine();
    // Columns are compared by position, so their order is part of the check. The sizes must agree
    // first, since both lists are read with the same index.
    for (const schema::TableDef &t : schema::allTables()) {
        SCOPED_TRACE(t.name.toStdString());
        const QVector<stored::Column> info = stored::columns(db(), t.name);
        ASSERT_EQ(info.size(), t.columns.size());
        for (int i = 0; i < info.size(); ++i) {
            const schema::ColumnDef &c = t.columns[i];
            SCOPED_TRACE(c.name.toStdString());
            EXPECT_EQ(info[i].name.toStdString(), c.name.toStdString());
            // The server's types: citext texts (their widths are checks), 64-bit integers, the
            // yes/no domain.
            const QString type =
                engine == DatabaseEngine::Postgres ? c.definition(engine).section(QLatin1Char(' '), 1, 1) : c.declared;
            EXPECT_EQ(info[i].type.toStdString(), type.toStdString());
            // A view reports no constraints: they are the part's that holds the column (the
            // id is the data part's key; the run part's clustering columns are never NULL).
            std::optional<stored::Column> part = info[i];
            // For a split table the constraints are looked up where the column is kept. The id
            // counts as not in the run part here, so it is checked against the data part, where it
            // is the key; the other clustering columns are skipped. On a server the whole table
            // already reports them.
            if (t.split) {
                const bool run = t.split->inRun(c.name) && !c.isKey();
                if (run && t.split->key.contains(c.name))
                    continue;
                if (engine == DatabaseEngine::Sqlite)
                    part = columnOf(db(), run ? t.runTable() : t.dataTable(), c.name);
                // A column that the catalogue assigns to one part but that is missing there ends
                // the test here, before the empty optional is read.
                ASSERT_TRUE(part);
            }
            if (!c.isKey())
                EXPECT_EQ(part->notNull, !c.nullable());
            EXPECT_EQ(part->key, c.isKey());
            // Only yes/no columns may have a default. Any other column left out of an insert is
            // therefore NULL, or refused where NULL is not allowed.
            EXPECT_EQ(part->defaultValue.toStdString(), c.isBit() ? "0" : "");
        }
    }
}

TEST_F(SchemaTest, CatalogueHoldsTheDeclaredTypesAndWidths)
{
    // The name is given in capitals on purpose: the catalogue finds its tables without regard to
    // case.
    const schema::TableDef *goods = schema::findTable(QStringLiteral("JXC_GOODS"));
    ASSERT_TRUE(goods);
    EXPECT_EQ(goods->columns.size(), 62);
    EXPECT_EQ(goods->columns.first().name, QStringLiteral("id"));
    const schema::ColumnDef *sn = goods->column(QStringLiteral("g_sn"));
    ASSERT_TRUE(sn);
    EXPECT_EQ(sn->declared, QStringLiteral("varchar(32)"));
    EXPECT_EQ(sn->width, 32);
    EXPECT_TRUE(sn->nullable());
    EXPECT_EQ(goods->column(QStringLiteral("g_jj"))->declared, QStringLiteral("numeric(28,8)"));
    EXPECT_TRUE(goods->column(QStringLiteral("g_jy"))->isBit());
    EXPECT_FALSE(goods->column(QStringLiteral("g_jy"))->nullable());
    // "int" and "integer" mean the same to SQLite, but the catalogue keeps the declared text as it
    // stands, and the comparison of columns with the database relies on that.
    EXPECT_EQ(goods->column(QStringLiteral("g_zdkc"))->declared, QStringLiteral("int"));
    EXPECT_EQ(schema::findTable(QStringLiteral("jxc_djbz"))->column(QStringLiteral("dj_pl"))->declared,
              QStringLiteral("integer"));
    EXPECT_EQ(schema::findTable(QStringLiteral("jxc_goodsremind"))->column(QStringLiteral("gr_note"))->declared,
              QStringLiteral("text"));
    // The two columns created not null.
    EXPECT_FALSE(schema::findTable(QStringLiteral("jxc_hyxx"))->column(QStringLiteral("hy_sn"))->nullable());
    EXPECT_FALSE(schema::findTable(QStringLiteral("jxc_lsfdxx"))->column(QStringLiteral("fd_sn"))->nullable());
    // Secret columns hold hashes or ciphertexts.
    struct Secret {
        const char *table, *column;
    };
    for (const Secret &s :
         {Secret{"jxc_admin", "a_pwd"}, Secret{"jxc_smscs", "sms_pwd"}, Secret{"jxc_email", "e_sqpwd"},
          Secret{"jxc_ftpcs", "ftp_pwd"}, Secret{"jxc_hyxx", "hy_mm"}, Secret{"jxc_xtcs", "cs_key"}})
        EXPECT_GE(schema::findTable(QString::fromLatin1(s.table))->column(QString::fromLatin1(s.column))->width, 255)
            << s.column;
    // The fixed-asset window's two extra columns exist in a new database.
    EXPECT_TRUE(db().columns(QStringLiteral("jxc_gdzc")).contains(QStringLiteral("zc_nbfl")));
    EXPECT_TRUE(db().columns(QStringLiteral("jxc_gdzc")).contains(QStringLiteral("zc_ghs")));
    // An unknown name gives a null pointer, not an error, so a caller that takes names from
    // elsewhere has to check before using the result.
    EXPECT_EQ(schema::findTable(QStringLiteral("jxc_nosuch")), nullptr);
}

TEST_F(SchemaTest, SecondaryIndexesAreThereAndNotUnique)
{
    const bool server = schemaOnServer(db());
    int total = 0;
    for (const schema::TableDef &t : schema::allTables())
        for (const schema::IndexDef &ix : t.indexes) {
            SCOPED_TRACE(ix.name.toStdString());
            ++total;
            // True to begin with only for a split table, and the "&&" in the loop then keeps an
            // empty split from being read. One column outside the run part is enough to make it
            // false.
            bool inRun = t.split.has_value();
            for (const QString &c : ix.columns)
                inRun = inRun && t.split->inRun(c);
            // A view cannot carry an index in SQLite, so there the index sits on a part: on the
            // run part if that holds all of its columns, otherwise on the data part. A server has
            // it on the table itself.
            const QString on = !t.split || server ? t.name : inRun ? t.runTable() : t.dataTable();
            const auto found = indexOf(db(), on, ix.name);
            ASSERT_TRUE(found.has_value());
            EXPECT_FALSE(found->unique);
            EXPECT_EQ(found->columns.size(), ix.columns.size());
        }
    // Guards against the loops finding no indexes and passing without having checked anything.
    EXPECT_GT(total, 30);
    const auto sn = indexOf(db(), QStringLiteral("jxc_goods"), QStringLiteral("idxgsngoods"));
    ASSERT_TRUE(sn);
    EXPECT_EQ(sn->columns, QStringList{QStringLiteral("g_sn")});
    // The ledger's order of re-running: the clustering key of its run part, on a server an
    // index of its own.
    const auto rerun = server ? indexOf(db(), QStringLiteral("jxc_goodslist"), QStringLiteral("jxc_goodslist_rerun"))
                              : indexOf(db(), QStringLiteral("jxc_goodslist_run"),
                                        QStringLiteral("sqlite_autoindex_jxc_goodslist_run_1"));
    // On SQLite the index looked up is the one the engine makes by itself for a primary key. Its
    // name is built from the table's name and a running number, so it changes if the table gets
    // another such constraint ahead of the key.
    ASSERT_TRUE(rerun);
    EXPECT_EQ(rerun->columns.join(QLatin1Char(' ')), QStringLiteral("g_sn ck_sn gl_kdrq id"));
}

// On a server a re-run rewrites the running values of rows far back in a split table. Were one
// of those values in an index, every rewritten row would get a new entry in each index of the
// table (a back-dated receipt's thousand rows a goods ran six times slower for it); as it is,
// the new version stays on its page, beside the room the table leaves there, and no index
// changes.
TEST_F(SchemaTest, OnAServerRewritingARowsRunningValuesChangesNoIndex)
{
    if (!schemaOnServer(db()))
        GTEST_SKIP() << "the embedded file keeps its run part in its own table";
    int tables = 0;
    for (const schema::TableDef &t : schema::allTables()) {
        if (!t.split)
            continue;
        SCOPED_TRACE(t.name.toStdString());
        ++tables;
        ASSERT_FALSE(t.split->rewritten.isEmpty());
        for (int i = 0; i < 20; ++i)
            addRow(t);
        // Takes a row from among the twenty new ones instead of the last, as a re-run does when it
        // reaches back.
        const qint64 id = db().scalar(QStringLiteral("select max(id) from ") + t.name).toLongLong() - 10;
        QStringList set;
        // The values may still be NULL in the added rows, and NULL + 1 would stay NULL. With
        // coalesce every rewritten column really changes, so an index on one of them would show up
        // in the counts.
        for (const QString &c : t.split->rewritten)
            set << QStringLiteral("%1 = coalesce(%1, 0) + 1").arg(c);
        // The statistics view read below counts the current transaction alone. The twenty inserts
        // are over by now and do not disturb it, and a commit before the reading would take the
        // counts away.
        Transaction tx(db());
        EXPECT_EQ(
            db().exec(QStringLiteral("update %1 set %2 where id = ?").arg(t.runTable(), set.join(QStringLiteral(", "))),
                      {id}),
            1);
        const auto counts =
            db().one(QStringLiteral("select n_tup_upd, n_tup_hot_upd from pg_stat_xact_user_tables where relname = ?"),
                     {t.name});
        ASSERT_TRUE(counts);
        EXPECT_EQ(counts->text(QStringLiteral("n_tup_upd")), QStringLiteral("1"));
        // Counts the updates that needed no new index entry. Being equal to the count of all
        // updates, it shows that the one rewritten row left the indexes alone.
        EXPECT_EQ(counts->text(QStringLiteral("n_tup_hot_upd")), QStringLiteral("1"));
        tx.rollback();
    }
    // The four split tables named in the first test; fewer would mean that the loop passed some
    // by.
    EXPECT_EQ(tables, 4);
}

// The goods a narrowing lets through, with the search's own test after it, are exactly those of
// the test alone: the till's search (upper-cased text inside an upper-cased column) and the
// stock query's keyword ("like" on the case-insensitive columns), over letters whose cases the
// two rules fold differently, characters "like" gives a meaning, Chinese and a barcode. On a
// server the narrowing alone is already exact, and its conditions are the indexes' expressions.
TEST_F(SchemaTest, TheGoodsSearchNarrowingsLoseNoGoodsTheSearchesFind)
{
    // A null pointer stands for NULL and "" for an empty text. S9x has nothing but its number, so
    // its row shows that NULL columns do not hide a goods from either search.
    const char *const goods[][7] = {
        // g_sn, g_name, g_jm, g_sptm, g_sccs, gg_name, color_name
        {"S1", "ſoap 香皂", "XZ", "6901234567892", "", "", ""},
        {"S2", "SOAP", "SOAP", "", "", "", ""},
        {"S3", "İstanbul 地毯", "DT", "", "", "", ""},
        {"S4", "istanbul", "", "", "", "", ""},
        {"S5", "Straße", "", "", "\u212Aelvin 厂", "", ""}, // a Kelvin sign
        {"S6", "50%_off 折扣", "ZK", "", "", "", ""},
        {"S7", "a\\b", "", "", "", "", ""},
        {"S8", "可口可乐 Coca-Cola", "KKKL", "16901234567892", "华纺织造厂", "0.5mm黑芯", "天蓝色"},
        {"s9x", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},
        // A barcode in a name, part of one in a pinyin code: found by how many digits they hold.
        {"S10", "赠品6901234567892装", "ZP6901234", "", "", "", ""},
        {"S11", "12号电池", "D12345678", "", "", "", ""},
    };
    for (const auto &g : goods) {
        QVector<QPair<QString, QVariant>> values;
        const char *const columns[] = {"g_sn", "g_name", "g_jm", "g_sptm", "g_sccs", "gg_name", "color_name"};
        for (int i = 0; i < 7; ++i)
            values.append({QString::fromLatin1(columns[i]), g[i] ? QVariant(QString::fromUtf8(g[i])) : QVariant()});
        db().insert(QStringLiteral("jxc_goods"), values);
    }
    // Each text has at least three characters, the length of a trigram, so a narrowing is expected
    // for every one of them. The count that check returns is compared with the size of this list.
    const char *const texts[] = {"soap", "SOAP", "ſoa",    "ist",    "İst",     "ıst",    "kel", "KELVIN", "straß",
                                 "0%_",  "a\\b", "可口可", "coca-c", "6901234", "纺织造", "5mm", "天蓝色", "S9X",
                                 "6901234567892", "P69012", "D1234", "12号电"};
    // Has four placeholders, which is why the upper-cased text is passed four times below.
    const QString tillTest = QStringLiteral(
        "(instr(upper(g.g_sn), ?) > 0 or instr(upper(coalesce(g.g_name, '')), ?) > 0 or instr(upper(coalesce(g.g_jm, "
        "'')), ?) > 0 or instr(upper(coalesce(g.g_sptm, '')), ?) > 0)");
    // Reaches three columns further than the till's test: 纺织造 is found here through the g_sccs of
    // S8, while the till's search does not find it.
    const QStringList keywordColumns{QStringLiteral("g.g_sn"),      QStringLiteral("g.g_jm"),
                                     QStringLiteral("g.g_name"),    QStringLiteral("g.g_sccs"),
                                     QStringLiteral("g.gg_name"),   QStringLiteral("g.g_sptm"),
                                     QStringLiteral("g.color_name")};
    // The conditions are joined in the order given, so their parameters have to be put together in
    // the same order. Sorting by g_sn makes two results comparable as lists.
    const auto found = [&](const QStringList &conditions, const Params &params) {
        return db().query(QStringLiteral("select g_sn from jxc_goods g where ")
                              + conditions.join(QStringLiteral(" and ")) + QStringLiteral(" order by g_sn"),
                          params);
    };
    const auto codes = [](const Rows &rows) {
        QStringList out;
        for (const Row &r : rows)
            out << r.text(0);
        return out;
    };
    const bool server = schemaOnServer(db());
    const auto check = [&](const char *how) {
        // Counts the texts for which the till's search got a condition. An empty condition means
        // no narrowing, and without the count a narrowing that gave up each time would pass
        // unnoticed.
        int narrowed = 0;
        for (const char *t : texts) {
            const QString text = QString::fromUtf8(t), upper = text.toUpper();
            SCOPED_TRACE(std::string(how) + " " + t);
            const Params tillParams{upper, upper, upper, upper};
            const QStringList till = codes(found({tillTest}, tillParams));
            Params keywordParams;
            // AnyColumnContains fills keywordParams while it builds the condition, so it must run
            // before the query that uses them. Its text starts with " and ", five characters that
            // have no place at the head of a where clause.
            const QString keywordTest = AnyColumnContains(keywordColumns, text, keywordParams).mid(5); // " and "
            const QStringList keyword = codes(found({keywordTest}, keywordParams));

            const GoodsSearchIndex::Narrowing n = GoodsSearchIndex::narrowing(db(), upper, QStringLiteral("g"));
            if (!n.sql.isEmpty()) {
                ++narrowed;
                // The plain test alone is the measure. A goods missing from this result was lost
                // by the narrowing, since the test after it can only remove goods.
                EXPECT_EQ(codes(found({n.sql, tillTest}, n.params + tillParams)), till);
                if (server)
                    EXPECT_EQ(codes(found({n.sql}, n.params)), till);
            }
            // Gets the text as typed, not in capitals, because the keyword condition it has to
            // agree with is built from the same text.
            const GoodsSearchIndex::Narrowing d = GoodsSearchIndex::detailNarrowing(db(), text, QStringLiteral("g"));
            if (!d.sql.isEmpty()) {
                EXPECT_EQ(codes(found({d.sql, keywordTest}, d.params + keywordParams)), keyword);
                if (server)
                    EXPECT_EQ(codes(found({d.sql}, d.params)), keyword);
            }
        }
        return narrowed;
    };
    // Without the index in place the checks that follow would not be about narrowing through it,
    // so the test ends here.
    ASSERT_TRUE(GoodsSearchIndex::ready(db()));
    EXPECT_EQ(check("indexed"), int(std::size(texts)));
    if (!server) {
        // A scanned barcode reads no list of the names' trigram index.
        const GoodsSearchIndex::Narrowing n =
            GoodsSearchIndex::narrowing(db(), QStringLiteral("6901234567892"), QStringLiteral("g"));
        EXPECT_FALSE(n.sql.contains(QStringLiteral("pos_goods_names"))) << n.sql.toStdString();
        // Where many names hold as many digits, they are looked up by their trigrams again.
        Transaction tx(db());
        // Gives the names 电池1000000 to 电池1000100, each with seven digits. The search for 1000007
        // below is thus one of many with that number of digits and has to go through the index on
        // the names.
        for (int i = 0; i < 101; ++i)
            db().insert(QStringLiteral("jxc_goods"), {{QStringLiteral("g_sn"), QStringLiteral("M%1").arg(i)},
                                                      {QStringLiteral("g_name"), QStringLiteral("电池%1").arg(1000000 + i)}});
        EXPECT_EQ(check("many digits"), int(std::size(texts)));
        EXPECT_TRUE(GoodsSearchIndex::narrowing(db(), QStringLiteral("1000007"), QStringLiteral("g"))
                        .sql.contains(QStringLiteral("pos_goods_names")));
        return;
    }
    // Each condition is one the server answers from its index.
    db().exec(QStringLiteral("set enable_seqscan = off"));
    for (const GoodsSearchIndex::Narrowing &n :
         {GoodsSearchIndex::narrowing(db(), QStringLiteral("可口可"), QStringLiteral("g")),
          GoodsSearchIndex::detailNarrowing(db(), QStringLiteral("纺织造"), QStringLiteral("g"))}) {
        // "explain" returns its plan as one row for each line, and codes takes the first column of
        // each.
        const QString plan =
            codes(db().query(QStringLiteral("explain select id from jxc_goods g where ") + n.sql, n.params))
                .join(QLatin1Char('\n'));
        // The name is cut short so that it fits both goods_search_trgm and goods_detail_trgm.
        EXPECT_TRUE(plan.contains(QStringLiteral("Bitmap Index Scan on goods_"))) << plan.toStdString();
        EXPECT_FALSE(plan.contains(QStringLiteral("Seq Scan"))) << plan.toStdString();
    }
    db().exec(QStringLiteral("reset enable_seqscan"));
    // Without its indexes the server still narrows to the same goods, by reading them all.
    db().exec(QStringLiteral("drop index goods_search_trgm"));
    db().exec(QStringLiteral("drop index goods_detail_trgm"));
    EXPECT_FALSE(GoodsSearchIndex::ready(db()));
    EXPECT_EQ(check("no index"), int(std::size(texts)));
}

TEST_F(SchemaTest, EverySeedRowIsWrittenAsTheCatalogueGivesIt)
{
    // The stock table is left out because its rows depend on the warehouses; the test of the
    // discount goods checks them.
    for (const schema::TableDef &t : schema::allTables())
        if (t.name != QLatin1String("jxc_kcsp"))
            expectSeedRows(db(), t);
}

TEST_F(SchemaTest, BuiltInRecordsCarryTheirCodes)
{
    EXPECT_EQ(count(QStringLiteral("jxc_admin")), 1);
    const Row admin = first(QStringLiteral("jxc_admin"));
    EXPECT_EQ(admin.text(QStringLiteral("a_name")), QStringLiteral("admin"));
    EXPECT_EQ(admin.text(QStringLiteral("r_sn")), QStringLiteral("100001"));
    EXPECT_EQ(admin.text(QStringLiteral("a_pwd")), QString());
    // The text above is empty for NULL as well, so this line is what proves that an empty text was
    // stored.
    EXPECT_FALSE(admin.isNull(QStringLiteral("a_pwd")));
    EXPECT_EQ(admin.text(QStringLiteral("a_pos")), QStringLiteral("True"));
    EXPECT_EQ(admin.text(QStringLiteral("a_zreoje")), QStringLiteral("0"));

    // Its code equals the r_sn of the admin row above, which ties the built-in account to this
    // role.
    const Row role = first(QStringLiteral("jxc_role"));
    EXPECT_EQ(role.text(QStringLiteral("r_sn")), QStringLiteral("100001"));
    EXPECT_EQ(role.text(QStringLiteral("r_name")), QStringLiteral("系统管理员"));
    for (const char *group : {"cggl", "xsgl", "kcgl", "wlzk", "tjgl", "rcgl", "qtcz"})
        EXPECT_EQ(role.text(QString::fromLatin1(group)), QString(60, QLatin1Char('1'))) << group;

    struct Code {
        const char *table, *column, *name, *want;
    };
    // An empty wanted name means that the name is not compared here. Those two come from the
    // edition and are checked in the test of the run-time values.
    for (const Code &c :
         {Code{"jxc_ckxx", "ck_sn", "ck_name", "主仓库"}, Code{"jxc_ghsxx", "ghs_sn", "ghs_name", "普通供货商"},
          Code{"jxc_khxx", "kh_sn", "kh_name", "普通客户"}, Code{"jxc_user", "u_sn", "u_name", "默认员工"},
          Code{"jxc_dept", "de_sn", "de_name", "默认部门"}, Code{"jxc_hyfl", "hl_sn", "hl_name", "无卡客户"},
          Code{"jxc_hyyh", "hh_sn", "hh_name", "不优惠"}, Code{"jxc_hyxx", "hy_sn", "hy_name", "无卡客户"},
          Code{"jxc_company", "c_sn", "c_name", ""}, Code{"jxc_fd", "fd_sn", "fd_name", ""}}) {
        const Row r = first(QString::fromLatin1(c.table));
        EXPECT_EQ(r.text(QString::fromLatin1(c.column)), QStringLiteral("100001")) << c.table;
        if (*c.want)
            EXPECT_EQ(r.text(QString::fromLatin1(c.name)), QString::fromUtf8(c.want)) << c.table;
    }
    // Bound to all warehouses.
    EXPECT_EQ(first(QStringLiteral("jxc_khxx")).text(QStringLiteral("ck_sn")), QStringLiteral("-1"));
    EXPECT_EQ(first(QStringLiteral("jxc_hyxx")).text(QStringLiteral("hy_bh")), QStringLiteral("0000"));
    EXPECT_EQ(first(QStringLiteral("jxc_hyfl")).text(QStringLiteral("hl_zk")), QStringLiteral("1"));
}

TEST_F(SchemaTest, DiscountGoodsHasAStockRowInEveryWarehouse)
{
    const Row goods = first(QStringLiteral("jxc_goods"));
    EXPECT_EQ(count(QStringLiteral("jxc_goods")), 1);
    EXPECT_EQ(goods.text(QStringLiteral("g_sn")), QStringLiteral("00000000"));
    EXPECT_EQ(goods.text(QStringLiteral("g_name")), QStringLiteral("优惠商品"));
    EXPECT_EQ(goods.text(QStringLiteral("g_jy")), QStringLiteral("True"));
    EXPECT_EQ(goods.text(QStringLiteral("g_zhxs")), QStringLiteral("1"));
    EXPECT_TRUE(goods.isNull(QStringLiteral("g_sj1")));
    EXPECT_EQ(goods.text(QStringLiteral("g_sccs")), QString());
    EXPECT_FALSE(goods.isNull(QStringLiteral("g_sccs")));

    const Rows stock = db().query(QStringLiteral("select * from jxc_kcsp"));
    // One stock row for each warehouse. The assertion also protects the reading of stock[0] below.
    ASSERT_EQ(stock.size(), count(QStringLiteral("jxc_ckxx")));
    EXPECT_EQ(stock[0].text(QStringLiteral("g_sn")), QStringLiteral("00000000"));
    EXPECT_EQ(stock[0].text(QStringLiteral("ck_sn")), QStringLiteral("100001"));
    EXPECT_EQ(stock[0].text(QStringLiteral("kc_sl")), QStringLiteral("0"));
    EXPECT_EQ(stock[0].text(QStringLiteral("kc_cbj")), QStringLiteral("0"));
}

TEST_F(SchemaTest, SettingsRowHasEveryDefault)
{
    ASSERT_EQ(count(QStringLiteral("jxc_xtcs")), 1);
    const Row cs = first(QStringLiteral("jxc_xtcs"));
    // Goes over the columns the table really has, not over a list, so a setting added later
    // without a default fails here.
    for (int i = 0; i < cs.columnCount(); ++i)
        EXPECT_FALSE(cs.value(i).isNull()) << cs.columnName(i).toStdString();
    struct Want {
        const char *column, *text;
    };
    // The wanted texts are what the rows return, so yes/no settings appear as True and False and
    // the numbers without a fraction.
    for (const Want &w : {Want{"cs_cgdj", "2"},        Want{"cs_xsdj", "0"},
                          Want{"cs_xgdj", "True"},     Want{"cs_kc", "True"},
                          Want{"cs_ysdh", "False"},    Want{"cs_cbjs", "2"},
                          Want{"cs_xsws", "2"},        Want{"cs_hbfh", "￥"},
                          Want{"cs_posfkws", "2"},     Want{"cs_poshooktoday", "True"},
                          Want{"cs_xsjgts", "1"},      Want{"cs_employ", "True"},
                          Want{"cs_activate", "True"}, Want{"cs_activatets", "0"},
                          Want{"cs_cs013", "True"},    Want{"cs_posrq", "True"},
                          Want{"cs_cs032", "0"},       Want{"cs_tax", "0"},
                          Want{"cs_ts", ""},           Want{"cs_employdate", "2027-02-28"},
                          Want{"cs_mchid", ""},        Want{"cs_key", ""}})
        EXPECT_EQ(cs.text(QString::fromLatin1(w.column)), QString::fromUtf8(w.text)) << w.column;
}

TEST_F(SchemaTest, RunTimeSeedValuesComeFromTheEditionAndToday)
{
    const Row company = first(QStringLiteral("jxc_company"));
    EXPECT_EQ(company.text(QStringLiteral("c_name")), EditionFirmName);
    EXPECT_EQ(company.text(QStringLiteral("c_jc")), EditionSoftwareName);
    EXPECT_EQ(company.text(QStringLiteral("c_tele")), EditionPhone);
    const Row printer = first(QStringLiteral("jxc_posprint"));
    EXPECT_EQ(printer.text(QStringLiteral("pp_bt1")), EditionBrand + QStringLiteral("旗舰店"));
    EXPECT_EQ(printer.text(QStringLiteral("pp_jz1")),
              QStringLiteral("欢迎使用") + EditionBrand + QStringLiteral("进销存"));
    EXPECT_EQ(printer.text(QStringLiteral("pp_jz2")),
              QStringLiteral("管理软件 ") + EditionBrand + QStringLiteral("是专家"));
    EXPECT_TRUE(printer.isNull(QStringLiteral("pp_kd")));
    EXPECT_EQ(first(QStringLiteral("jxc_fd")).text(QStringLiteral("fd_name")), EditionBrand + QStringLiteral("旗舰店"));
    EXPECT_EQ(first(QStringLiteral("jxc_tmdy")).text(QStringLiteral("tm_foot")),
              EditionBrand + QStringLiteral("软件脚注"));

    // The three opening entries are matched with the accounts by position: both lists are sorted
    // by id, so entry i must carry the name of account i.
    const Rows journal = db().query(QStringLiteral("select * from jxc_xjyh order by id"));
    ASSERT_EQ(journal.size(), 3);
    const Rows accounts = db().query(QStringLiteral("select yh_name from jxc_yhzh order by id"));
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(journal[i].text(QStringLiteral("xj_rq")),
                  QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
        EXPECT_EQ(journal[i].text(QStringLiteral("xj_kmmc")), accounts[i].text(0));
        EXPECT_EQ(journal[i].text(QStringLiteral("xj_dlx")), QStringLiteral("期初金额"));
    }
    // Texts that end in a blank keep it.
    EXPECT_EQ(db().text(QStringLiteral("select count(*) from jxc_mryt where mr_ts like '% '")), QStringLiteral("4"));
    EXPECT_EQ(db().text(QStringLiteral("select count(*) from jxc_hyzdy where hz_name like '% '")), QStringLiteral("6"));
    EXPECT_EQ(db().text(QStringLiteral("select yh_type from jxc_yhzh where yh_sn='100002'")),
              QStringLiteral("工行合计 "));
    EXPECT_EQ(db().text(QStringLiteral("select count(*) from jxc_import where i_tablename='jxc_hyxx'")),
              QStringLiteral("17"));
}

struct LengthCase {
    const char *table, *column;
    int width;
    // Repeated to build a text of an exact length: once as long as the column allows and once a
    // single character longer.
    QChar fill;
};
// SchemaTest is already a test class, so only the parameter interface is added. Each case thereby
// gets a fresh database of its own.
class SchemaLengthTest : public SchemaTest, public ::testing::WithParamInterface<LengthCase> {};

TEST_P(SchemaLengthTest, OverLongTextIsRefusedNotCut)
{
    const LengthCase c = GetParam();
    const QString table = QString::fromLatin1(c.table), column = QString::fromLatin1(c.column);
    db().insert(table, {{column, QString(c.width, c.fill)}});
    // The stored length proves that a text of the full width was kept whole. The row with the
    // highest id is the one just inserted.
    EXPECT_EQ(db().text(QStringLiteral("select length(%1) from %2 order by id desc limit 1").arg(column, table)),
              QString::number(c.width));
    try {
        // One character too many must raise an error that names the column, so the user can be
        // told which field to shorten. Cutting the text silently would end in the failure below.
        db().insert(table, {{column, QString(c.width + 1, c.fill)}});
        FAIL() << "an over-long text was stored";
    } catch (const DatabaseError &e) {
        EXPECT_TRUE(e.message().contains(column)) << e.text().toStdString();
    }
}

// The character 0x5546 takes three bytes in UTF-8, so 128 of them are 384 bytes and must still fit
// a width of 128.
INSTANTIATE_TEST_SUITE_P(Columns, SchemaLengthTest,
                         ::testing::Values(LengthCase{"jxc_goods", "g_sn", 32, QLatin1Char('9')},
                                           // Widths count characters, not bytes.
                                           LengthCase{"jxc_goods", "g_name", 128, QChar(0x5546)},
                                           LengthCase{"jxc_jhd", "j_sn", 16, QLatin1Char('C')},
                                           LengthCase{"jxc_admin", "a_pwd", 255, QLatin1Char('h')},
                                           LengthCase{"jxc_khtype", "kt_sn", 8, QLatin1Char('1')}),
                         [](const auto &info) {
                             return caseName({info.param.table, info.param.column});
                         });

TEST_F(SchemaTest, TextComparesIgnoreCaseAndYesNoIsNeverNull)
{
    // The code is given in small letters and has to match whatever the case of the stored one.
    EXPECT_EQ(db().text(QStringLiteral("select g_sn from jxc_goods where g_jm = ?"), {QStringLiteral("yhsp")}),
              QStringLiteral("00000000"));
    EXPECT_EQ(db().text(QStringLiteral("select count(*) from jxc_admin where a_name = 'ADMIN'")), QStringLiteral("1"));

    // The insert leaves ck_default out, so False comes from the column's default. An explicit NULL
    // is another matter: the default does not step in, and the next insert is refused.
    const qint64 id = db().insert(QStringLiteral("jxc_ckxx"), {{QStringLiteral("ck_sn"), QStringLiteral("100002")}});
    EXPECT_EQ(db().text(QStringLiteral("select ck_default from jxc_ckxx where id = ?"), {id}), QStringLiteral("False"));
    EXPECT_THROW(db().insert(QStringLiteral("jxc_ckxx"), {{QStringLiteral("ck_pos"), QVariant()}}), DatabaseError);
    // Leaves out hy_sn, which may not be NULL and has no default, so the row cannot be stored.
    EXPECT_THROW(db().insert(QStringLiteral("jxc_hyxx"), {{QStringLiteral("hy_name"), QStringLiteral("x")}}),
                 DatabaseError);
}

TEST_F(SchemaTest, IdsAreNeverReusedAfterADelete)
{
    const qint64 a = db().insert(QStringLiteral("jxc_dw"), {{QStringLiteral("dw_sn"), QStringLiteral("100003")}});
    db().exec(QStringLiteral("delete from jxc_dw where id = ?"), {a});
    const qint64 b = db().insert(QStringLiteral("jxc_dw"), {{QStringLiteral("dw_sn"), QStringLiteral("100003")}});
    // Two seed rows hold the ids 1 and 2. The new row gets 3, and after its deletion the same
    // insert gets 4.
    EXPECT_EQ(a, 3);
    EXPECT_EQ(b, 4);
}

TEST_F(SchemaTest, ClearingKeepsMasterDataAndEmptiesTheRest)
{
    // With one extra row in each table, a cleared table can be told from a kept one by its count:
    // the seed rows alone, or the seed rows and one more.
    for (const schema::TableDef &t : schema::allTables())
        addRow(t);
    // Sets values on both goods rows that the clearing must put back, though the rows themselves
    // stay.
    db().exec(QStringLiteral("update jxc_goods set g_kc = 5, ghs_sn = '100009'"));

    ClearBusinessData(db());

    for (const schema::TableDef &t : schema::allTables()) {
        SCOPED_TRACE(t.name.toStdString());
        if (t.clearedWithBusinessData) {
            expectSeedRows(db(), t);
        } else {
            // The stock table's one row comes from the single seeded warehouse and not from
            // seedRows, so its number is given here.
            const qint64 seeded = t.name == QLatin1String("jxc_kcsp") ? 1 : t.seedRows().size();
            EXPECT_EQ(count(t.name), seeded + 1);
        }
    }
    // The 25 tables of master data and settings and the two layer tables stay.
    int kept = 0;
    for (const schema::TableDef &t : schema::allTables())
        kept += t.clearedWithBusinessData ? 0 : 1;
    EXPECT_EQ(kept, 27);
    EXPECT_EQ(count(QStringLiteral("jxc_rklist")), 1);
    EXPECT_EQ(count(QStringLiteral("jxc_cklist")), 1);
    EXPECT_EQ(count(QStringLiteral("jxc_log")), 0);
    EXPECT_EQ(count(QStringLiteral("jxc_posfont")), 2);
    // Both goods rows, the seeded and the added one, must again have no stock and the default
    // supplier 100001.
    EXPECT_EQ(db().text(QStringLiteral("select count(*) from jxc_goods where g_kc = 0 and ghs_sn = '100001'")),
              QStringLiteral("2"));
    EXPECT_EQ(db().text(QStringLiteral("select count(*) from jxc_goods where g_sn = '00000000'")), QStringLiteral("1"));

    // Goes further than the clearing before it: the stock rows go as well, while the members and
    // the layer tables keep theirs.
    ClearAllBusinessData(db());
    EXPECT_EQ(count(QStringLiteral("jxc_kcsp")), 0);
    EXPECT_EQ(count(QStringLiteral("jxc_hyxx")), 2);
    EXPECT_EQ(count(QStringLiteral("jxc_rklist")), 1);
}

TEST_F(SchemaTest, SecondCreateAllGivesTheSameContents)
{
    // Taken before the extra rows are added. Equality afterwards means that those rows are gone
    // and the seed rows are back as they were.
    const QStringList before = dump();
    for (const schema::TableDef &t : schema::allTables())
        addRow(t);
    CreateAllTables(db());
    EXPECT_EQ(dump(), before);
    // The layers of a wiped database go with its documents.
    EXPECT_EQ(count(QStringLiteral("jxc_rklist")), 0);
}

TEST_F(SchemaTest, CreateTableStartsOneTableAfresh)
{
    db().insert(QStringLiteral("jxc_dw"), {{QStringLiteral("dw_sn"), QStringLiteral("100003")}});
    db().insert(QStringLiteral("jxc_ggxh"), {{QStringLiteral("gg_sn"), QStringLiteral("100003")}});
    CreateTable(db(), QStringLiteral("jxc_dw"));
    expectSeedRows(db(), *schema::findTable(QStringLiteral("jxc_dw")));
    // Two seed rows and the one added above: starting one table afresh must not touch another.
    EXPECT_EQ(count(QStringLiteral("jxc_ggxh")), 3);
    // The id is 3 again, as in a new table. After a plain delete it would have been 4, so this
    // shows that the numbering started over too.
    EXPECT_EQ(db().insert(QStringLiteral("jxc_dw"), {{QStringLiteral("dw_sn"), QStringLiteral("100003")}}), 3);
    EXPECT_THROW(CreateTable(db(), QStringLiteral("jxc_nosuch")), DatabaseError);
}

TEST_F(SchemaTest, RegisteredSeedRowsFollowTheTable)
{
    schema::registerSeedRows(QStringLiteral("jxc_bbgl"), [] {
        return QVector<schema::SeedRow>{{{QStringLiteral("b_sn"), QStringLiteral("100001")},
                                         {QStringLiteral("b_lx"), QStringLiteral("0")},
                                         {QStringLiteral("b_file"), QStringLiteral("cgjh.fr3")}}};
    });
    CreateTable(db(), QStringLiteral("jxc_bbgl"));
    EXPECT_EQ(db().text(QStringLiteral("select b_file from jxc_bbgl where b_sn = '100001'")),
              QStringLiteral("cgjh.fr3"));
    // This row has to go with the clearing while the registered one is written again, which leaves
    // a count of 1.
    db().insert(QStringLiteral("jxc_bbgl"), {{QStringLiteral("b_sn"), QStringLiteral("100002")}});
    ClearBusinessData(db());
    EXPECT_EQ(count(QStringLiteral("jxc_bbgl")), 1);
}

TEST_F(SchemaTest, FailedCreateAllLeavesTheDatabaseAsItWas)
{
    db().insert(QStringLiteral("jxc_dw"), {{QStringLiteral("dw_sn"), QStringLiteral("100003")}});
    const QStringList before = dump();
    // A seed row naming a missing column fails the report catalogue midway through.
    schema::registerSeedRows(QStringLiteral("jxc_bbgl"), [] {
        return QVector<schema::SeedRow>{{{QStringLiteral("no_such"), QStringLiteral("1")}}};
    });
    // By the time the bad row is met, other tables have already been wiped and created again. All
    // of that has to be rolled back, including the table that held the extra row.
    EXPECT_THROW(CreateAllTables(db()), DatabaseError);
    EXPECT_FALSE(db().inTransaction());
    EXPECT_EQ(dump(), before);
    // The bad registration is still in force, so clearing fails on the same row and must restore
    // everything as well.
    EXPECT_THROW(ClearBusinessData(db()), DatabaseError);
    EXPECT_EQ(dump(), before);
}

// Checks the ready-made database that DbTest gives to other suites, which is not built by the
// fixture above.
class SchemaFixtureTest : public DbTest {};

TEST_F(SchemaFixtureTest, FreshTestDatabaseIsComplete)
{
    for (const QString &name : schema::tableNames())
        EXPECT_TRUE(db().tableExists(name)) << name.toStdString();
    EXPECT_EQ(db().text(QStringLiteral("select a_name from jxc_admin")), QStringLiteral("admin"));
    EXPECT_EQ(db().text(QStringLiteral("select count(*) from jxc_kcsp where g_sn = '00000000'")), QStringLiteral("1"));
}

TEST(RegistryTable, HoldsTheBuiltInSetOutsideCreateAll)
{
    const schema::TableDef &t = schema::registryTable();
    EXPECT_EQ(t.name, QStringLiteral("jxc_xtzt"));
    EXPECT_FALSE(t.inCreateAll);
    EXPECT_FALSE(t.clearedWithBusinessData);
    // The table is described by the catalogue's code but is not found among its tables, so
    // creating or clearing all of them passes it by.
    EXPECT_EQ(schema::findTable(QStringLiteral("jxc_xtzt")), nullptr);
    auto db = Database::openMemory();
    CreateRegistryTables(*db);
    const Rows rows =
        db->query(QStringLiteral("select zt_sn, zt_name, zt_default, zt_forbid, zt_dbname, zt_dbpwd from jxc_xtzt"));
    ASSERT_EQ(rows.size(), 1);
    // Six columns joined with slashes are compared in one go, in the order of the select above.
    EXPECT_EQ(rows[0].text(0) + QLatin1Char('/') + rows[0].text(1) + QLatin1Char('/') + rows[0].text(2)
                  + QLatin1Char('/') + rows[0].text(3) + QLatin1Char('/') + rows[0].text(4) + QLatin1Char('/')
                  + rows[0].text(5),
              QStringLiteral("100001/Storlane/True/False/jxc.mdb/"));
    // Counted in SQLite's own list of tables, to show that creating the registry brings none of
    // the shop's tables with it.
    EXPECT_EQ(db->text(QStringLiteral("select count(*) from sqlite_master where type = 'table' and name like 'jxc%'")),
              QStringLiteral("1"));
}
