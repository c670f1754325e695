// Moving a shop's database file into a new database: the values the new database would refuse,
// the copy with its ids and identities, and the books recomputed there. The file is always a
// SQLite file; the new database is on the engine of the run (a database of its own on the tests'
// server, or a second file).
#include "PostSaleTest.h"

#include "common/BooksRecheck.h"
#include "common/CancelAudit.h"
#include "common/SystemParams.h"
#include "database/BooksCopy.h"
#include "database/Catalog.h"
#include "database/DataModule.h"
#include "database/Database.h"
#include "database/Schema.h"
#include "database/TestServer.h"

#include <cmath>

namespace {

// A database file of the books at the current mark, with no documents.
std::unique_ptr<Database> newBooksFile(const QString &path)
{
    auto db = Database::open(path, true);
    CreateAllTables(*db);
    return db;
}

class BooksMoveTest : public SalePostingTest {
protected:
    void SetUp() override
    {
        PostingTest::SetUp();
        // The documents are posted into a database file, whatever the engine of the run.
        m_sourcePath = homePath() + QStringLiteral("/data/source.mdb");
        newBooksFile(m_sourcePath);
        m_dm->openMain(m_sourcePath);
        MoneyPerPoint = QStringLiteral("10");
        PointsRule = QStringLiteral("1");
        BirthdayPointsFactor = QStringLiteral("0");
        MultiPointsFactor = QStringLiteral("0");
        SyncCostOnAudit = QStringLiteral("False");
        InvoicesOn = QStringLiteral("True");
        addGoods(QStringLiteral("000001"), 6, QStringLiteral("可乐"));
        addGoods(QStringLiteral("000002"), 3, QStringLiteral("雪碧"));
        addStaff(QStringLiteral("000003"), QStringLiteral("李四"));
        addMember(QStringLiteral("M1"), QStringLiteral("张三"));
    }
    void TearDown() override
    {
        m_targets.clear();
        for (const QString &name : std::as_const(m_serverTargets))
            DropTestServerDatabase(name);
        SalePostingTest::TearDown();
    }

    // A new database with no table, on the engine of the run.
    Database &emptyTarget()
    {
        if (auto settings = ServerSettings::fromTestEnvironment()) {
            settings->dbname = CreateTestServerDatabase(QStringLiteral("empty"), [](Database &) {});
            m_serverTargets << settings->dbname;
            m_targets.push_back(Database::openServer(*settings));
        } else {
            m_targets.push_back(
                Database::open(homePath() + QStringLiteral("/data/target%1.mdb").arg(m_targets.size()), true));
        }
        ApplyServerSetup(*m_targets.back()); // what a server database holds, here once more
        return *m_targets.back();
    }

    // The id SQLite remembers as the last one a table gave out.
    qint64 remembered(const QString &table)
    {
        return db().scalar(QStringLiteral("select seq from sqlite_sequence where name = ?"), {table}).toLongLong();
    }

    QString m_sourcePath;
    std::vector<std::unique_ptr<Database>> m_targets;
    QStringList m_serverTargets;
};

// Every catalogue table of the two databases holds the same rows with the same ids and values
// (numbers to the server's eight places).
void expectSameRows(Database &file, Database &copy)
{
    for (const schema::TableDef &t : schema::allTables()) {
        if (!t.inCreateAll)
            continue;
        SCOPED_TRACE(t.name.toStdString());
        const QString sql = QStringLiteral("select %1 from %2 order by id").arg(t.columnNames().join(','), t.name);
        const Rows a = file.query(sql), b = copy.query(sql);
        ASSERT_EQ(a.size(), b.size());
        for (int r = 0; r < a.size(); ++r)
            for (int c = 0; c < t.columns.size(); ++c) {
                const QVariant x = a[r].value(c), y = b[r].value(c);
                const bool numbers = t.columns[c].isNumber() && !x.isNull() && !y.isNull();
                if (numbers)
                    EXPECT_NEAR(x.toDouble(), y.toDouble(), 5e-9) << t.columns[c].name.toStdString() << " row " << r;
                else
                    EXPECT_EQ(a[r].text(c), b[r].text(c)) << t.columns[c].name.toStdString() << " row " << r;
                EXPECT_EQ(x.isNull(), y.isNull()) << t.columns[c].name.toStdString() << " row " << r;
            }
    }
}

TEST_F(BooksMoveTest, EveryRowMovesWithItsIdAndTheNextIdsFollowTheFilesLastOnes)
{
    PurchaseHead paidHalf;
    paidHalf.paid = 30;
    paidHalf.invoiced = 60;
    receive("CJ1", "2025-03-01", {{"000001", 10, 4}, {"000002", 5, 4}}, paidHalf);
    sell("XS1", "2025-03-03", {{"000001", 3, 9, 4}}, {.member = "M1"});
    takeBack("XT1", "2025-03-04", {{"000001", 1, 9, 4}}, {.member = "M1"});
    receive("CJ2", "2025-02-20", {{"000001", 2, 5}}); // dated back: the ledger re-runs
    receive("CJ3", "2025-03-05", {{"000002", 7, 2}});
    CancelPurchaseAudit(db(), "CJ3");
    // The last ids given out are gone: a goods and a ledger row deleted again.
    addGoods("000009");
    db().insert("jxc_goodslist",
                {{"g_sn", "000009"}, {"ck_sn", "100001"}, {"gl_kdrq", "2025-03-05"}, {"gl_flag", "cj"}});
    db().exec("delete from jxc_goodslist where g_sn = '000009'");
    db().exec("delete from jxc_goods where g_sn = '000009'");
    // Texts that COPY's text form must escape, and a NULL.
    db().exec("update jxc_goods set g_bz = ?, g_sccs = null where g_sn = '000001'",
              {QStringLiteral("制造\t商\n第二行\\末尾\r")});

    ASSERT_TRUE(CheckValuesToCopy(db()).isEmpty());
    ASSERT_TRUE(RecheckBooks(db()).isEmpty());
    const qint64 lastGoods = remembered("jxc_goods"), lastLedger = remembered("jxc_goodslist_data");
    ASSERT_GT(lastGoods, db().number("select max(id) from jxc_goods"));
    ASSERT_GT(lastLedger, db().number("select max(id) from jxc_goodslist"));

    Database &target = emptyTarget();
    EXPECT_EQ(ServerSortingFault(target), QString()); // the tests' databases sort as the books do
    const QVector<CopiedTable> copied = CopyBooks(db(), target);
    EXPECT_EQ(copied.size(), [] {
        int n = 0;
        for (const schema::TableDef &t : schema::allTables())
            n += t.inCreateAll ? 1 : 0;
        return n;
    }());
    for (const CopiedTable &c : copied)
        EXPECT_EQ(c.fileRows, c.copiedRows) << c.table.toStdString();
    EXPECT_GT(target.number("select count(*) from jxc_goodslist"), 0);
    expectSameRows(db(), target);
    EXPECT_EQ(InspectBooksTarget(target).state, BooksTarget::Ours);

    EXPECT_TRUE(RecheckBooks(target).isEmpty());
    // Ids never given twice: past the deleted goods and the cancelled receipt's ledger rows.
    EXPECT_EQ(target.insert("jxc_goods", {{"g_sn", "000010"}, {"g_name", "新品"}}), lastGoods + 1);
    EXPECT_EQ(target.insert("jxc_goodslist",
                            {{"g_sn", "000010"}, {"ck_sn", "100001"}, {"gl_kdrq", "2025-03-06"}, {"gl_flag", "cj"}}),
              lastLedger + 1);

    // A second move into the same database is refused and changes nothing there.
    const int before = int(target.number("select count(*) from jxc_goods"));
    EXPECT_THROW(CopyBooks(db(), target), DatabaseError);
    EXPECT_EQ(target.number("select count(*) from jxc_goods"), before);
}

TEST_F(BooksMoveTest, ADifferenceTheRecomputationFindsIsListedAndLeftAsItIs)
{
    receive("CJ1", "2025-03-01", {{"000001", 10, 4}});
    sell("XS1", "2025-03-03", {{"000001", 3, 9, 4}}, {.member = "M1", .paid = 10});
    Database &target = emptyTarget();
    CopyBooks(db(), target);

    const qint64 row = target.scalar("select min(id) from jxc_goodslist where gl_djh = 'CJ1'").toLongLong();
    const qint64 account = target.scalar("select max(id) from jxc_ysyfk").toLongLong();
    target.exec("update jxc_goodslist set gl_kc = gl_kc + 1 where id = ?", {row});
    target.exec("update jxc_ysyfk set k_ljje = 12345 where id = ?", {account});
    const QStringList found = RecheckBooks(target);
    ASSERT_EQ(found.size(), 2) << found.join('\n').toStdString();
    EXPECT_TRUE(found[0].contains(QStringLiteral("jxc_goodslist id %1 字段 gl_kc：现为 11，重算为 10").arg(row)))
        << found[0].toStdString();
    EXPECT_TRUE(found[1].contains(QStringLiteral("jxc_ysyfk id %1 字段 k_ljje：现为 12345").arg(account)))
        << found[1].toStdString();
    // Reported, not repaired.
    EXPECT_EQ(target.number("select gl_kc from jxc_goodslist where id = ?", {row}), 11);
    EXPECT_EQ(target.number("select k_ljje from jxc_ysyfk where id = ?", {account}), 12345);
}

// A value SQLite kept that the new database would refuse or change.
struct BadValue {
    const char *name;
    const char *update; // of the goods row `?`; checks are off while it runs
    const char *column;
    const char *reason; // part of the reason given
};

TEST_F(BooksMoveTest, AFileWithValuesTheServerWouldRefuseIsListedByTableIdAndColumnAndNothingIsCopied)
{
    const BadValue cases[] = {
        {"EmptyTextInANumber", "update jxc_goods set g_pjjj = '' where id = ?", "g_pjjj", "空文本 ''"},
        {"WordInANumber", "update jxc_goods set g_sj = 'abc' where id = ?", "g_sj", "文本 'abc'"},
        {"FractionInAWholeNumber", "update jxc_goods set g_zdkc = 2.5 where id = ?", "g_zdkc", "整数字段中是 2.5"},
        {"YesNoOfTwo", "update jxc_goods set g_jy = 2 where id = ?", "g_jy", "只能是 0 或 1"},
        {"NumberBeyondTheColumn", "update jxc_goods set g_kc = 1e21 where id = ?", "g_kc", "超出字段的范围"},
        {"TextLongerThanItsColumn",
         "update jxc_goods set g_name = replace(hex(zeroblob(129)), '00', '长') where id = ?", "g_name",
         "文字长 129 个字，超过字段允许的 128 个"},
        {"BytesThatAreNoUtf8", "update jxc_goods set g_bz = cast(x'61ff62' as text) where id = ?", "g_bz", "UTF-8"},
        {"NulInAText", "update jxc_goods set g_bz = cast(x'610062' as text) where id = ?", "g_bz", "NUL"},
        {"BytesInAText", "update jxc_goods set g_bz = x'6162' where id = ?", "g_bz", "二进制"},
    };
    int n = 0;
    for (const BadValue &c : cases) {
        SCOPED_TRACE(c.name);
        auto file = newBooksFile(homePath() + QStringLiteral("/data/bad%1.mdb").arg(++n));
        file->insert("jxc_goods", {{"g_sn", "000001"}, {"g_name", "可乐"}});
        const qint64 id = file->insert("jxc_goods", {{"g_sn", "000002"}, {"g_name", "雪碧"}});
        file->execScript("pragma ignore_check_constraints = on");
        file->exec(QString::fromUtf8(c.update), {id});
        file->execScript("pragma ignore_check_constraints = off");

        const QVector<ValueFault> faults = CheckValuesToCopy(*file);
        ASSERT_EQ(faults.size(), 1) << (faults.isEmpty() ? std::string() : faults[0].text().toStdString());
        EXPECT_EQ(faults[0].table, "jxc_goods");
        EXPECT_EQ(faults[0].id, id);
        EXPECT_EQ(faults[0].column, QString::fromUtf8(c.column));
        EXPECT_TRUE(faults[0].reason.contains(QString::fromUtf8(c.reason))) << faults[0].text().toStdString();
        EXPECT_TRUE(
            faults[0].text().startsWith(QStringLiteral("表 jxc_goods，id %1，字段 %2：").arg(id).arg(c.column)));

        Database &target = emptyTarget();
        EXPECT_THROW(CopyBooks(*file, target), DatabaseError);
        EXPECT_EQ(InspectBooksTarget(target).state, BooksTarget::Empty);
    }
}

TEST_F(BooksMoveTest, EveryFaultIsListedInTableOrderAndAFileOfAnotherReleaseIsRefusedWhole)
{
    const qint64 goods = db().scalar("select max(id) from jxc_goods").toLongLong();
    const qint64 member = db().scalar("select max(id) from jxc_hyxx").toLongLong();
    db().exec("update jxc_goods set g_sj = '' where id = ?", {goods});
    db().exec("update jxc_goods set g_jj = 'x' where id = ?", {goods});
    db().exec("update jxc_hyxx set hy_jf = '' where id = ?", {member});
    QStringList listed;
    for (const ValueFault &f : CheckValuesToCopy(db()))
        listed << QStringLiteral("%1/%2/%3").arg(f.table).arg(f.id).arg(f.column);
    EXPECT_EQ(listed, (QStringList{QStringLiteral("jxc_goods/%1/g_jj").arg(goods),
                                   QStringLiteral("jxc_goods/%1/g_sj").arg(goods),
                                   QStringLiteral("jxc_hyxx/%1/hy_jf").arg(member)}));
    EXPECT_EQ(CheckValuesToCopy(db(), 2).size(), 2);

    db().exec("update jxc_xtcs set cs_employdate = '2001-01-01'");
    const QVector<ValueFault> old = CheckValuesToCopy(db());
    ASSERT_EQ(old.size(), 1);
    EXPECT_EQ(old[0].column, "cs_employdate");
    EXPECT_TRUE(old[0].reason.contains(QStringLiteral("还没有升级到本版本（2001-01-01")))
        << old[0].text().toStdString();
}

} // namespace
