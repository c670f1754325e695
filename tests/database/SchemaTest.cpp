// Create-all, table creation and clearing against the table catalogue.
#include "database/Catalog.h"
#include "database/Database.h"
#include "database/EditionParams.h"
#include "database/Schema.h"

#include "TestSupport.h"

#include <QDate>
#include <gtest/gtest.h>

namespace {

class SchemaTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InitEditionParams();
        m_db = Database::openMemory();
        CreateAllTables(*m_db);
    }
    Database &db() { return *m_db; }
    qint64 count(const QString &table) { return db().scalar(QStringLiteral("select count(*) from ") + table).toLongLong(); }

    std::unique_ptr<Database> m_db;
};

QStringList userTables(Database &db)
{
    QStringList names;
    for (const Row &r : db.query(QStringLiteral("select name from sqlite_master where type='table' and name like 'jxc%' order by name")))
        names << r.text(0);
    return names;
}

} // namespace

TEST_F(SchemaTest, CreatesEveryCatalogueTableAndNothingElse)
{
    QStringList want = schema::tableNames();
    want.sort();
    EXPECT_EQ(userTables(db()), want);
    // 157 tables of the list plus the two first-in-first-out layer tables.
    EXPECT_EQ(want.size(), 159);
    EXPECT_FALSE(db().tableExists(QStringLiteral("jxc_xsd")));
    EXPECT_FALSE(db().tableExists(QStringLiteral("jxc_goodsdw")));
}

TEST_F(SchemaTest, ColumnsMatchTheCatalogue)
{
    for (const schema::TableDef &t : schema::allTables()) {
        SCOPED_TRACE(t.name.toStdString());
        const Rows info = db().query(QStringLiteral("pragma table_info(") + t.name + QLatin1Char(')'));
        ASSERT_EQ(info.size(), t.columns.size());
        for (int i = 0; i < info.size(); ++i) {
            const schema::ColumnDef &c = t.columns[i];
            SCOPED_TRACE(c.name.toStdString());
            EXPECT_EQ(info[i].text(QStringLiteral("name")), c.name);
            EXPECT_EQ(info[i].text(QStringLiteral("type")), c.declared);
            EXPECT_EQ(info[i].integer(QStringLiteral("notnull")) != 0, !c.nullable());
            EXPECT_EQ(info[i].integer(QStringLiteral("pk")) != 0, c.isKey());
            if (c.isBit())
                EXPECT_EQ(info[i].text(QStringLiteral("dflt_value")), QStringLiteral("0"));
        }
    }
}
