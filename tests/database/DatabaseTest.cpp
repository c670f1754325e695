// The access layer: binding, text forms of values, transactions, errors naming the file.
#include "TestSupport.h"

#include "database/DbAccess.h"
#include "database/ErrorText.h"
#include "database/Rounding.h"

#include <QDir>
#include <QFile>
#include <limits>

namespace {

// Every call opens a separate in-memory database, so a test starts with an empty table whose first
// id is 1 and leaves nothing behind for the next test.
std::unique_ptr<Database> scratch()
{
    auto db = Database::openMemory();
    // The tests lean on these column types: "autoincrement" keeps a deleted id from coming back,
    // "collate nocase" lets o'brien find O'Brien, and the default on flag lets an insert leave
    // that column out.
    db->exec(QStringLiteral("create table t (id integer primary key autoincrement, name varchar(20) collate nocase, "
                            "amount numeric(28,8), flag bit not null default 0)"));
    return db;
}

} // namespace

TEST(DatabaseLayer, QuotedNameIsBoundAndFindsOnlyItsRow)
{
    auto db = scratch();
    db->insert(QStringLiteral("t"),
               {{QStringLiteral("name"), QStringLiteral("O'Brien")}, {QStringLiteral("amount"), 1}});
    // Pasted into the statement, this name would close the quote and make the condition true for
    // both rows, a count of 2. Bound, it is plain text and matches its own row, so the count below
    // is 1.
    db->insert(QStringLiteral("t"),
               {{QStringLiteral("name"), QStringLiteral("x' or '1'='1")}, {QStringLiteral("amount"), 2}});
    EXPECT_EQ(db->text(QStringLiteral("select amount from t where name = ?"), {QStringLiteral("O'Brien")}), "1");
    EXPECT_EQ(db->text(QStringLiteral("select count(*) from t where name = ?"), {QStringLiteral("x' or '1'='1")}), "1");
    // Names compare without regard to case, as the original engine did.
    EXPECT_EQ(db->text(QStringLiteral("select amount from t where name = ?"), {QStringLiteral("o'brien")}), "1");
}

TEST(DatabaseLayer, WrongParameterCountIsRefused)
{
    auto db = scratch();
    // SQLite reads a parameter that was not bound as NULL. Without a check of the count, this
    // statement would run and store a row with no name.
    EXPECT_THROW(db->exec(QStringLiteral("insert into t (name) values (?)"), {}), DatabaseError);
}

// SQLite would store NaN as NULL (read as 0 by every sum) and keep an infinity: neither is
// bound, by any way of writing, and the statement does not run.
struct NotFiniteCase {
    // Becomes the last part of the test's name, so it may hold only letters and digits and must
    // differ from the other cases.
    const char *name;
    double value;
    const char *how; // exec, insert, held
};
class NotFiniteBindTest : public ::testing::TestWithParam<NotFiniteCase> {};

// Row 'a' is stored before the transaction and row 'b' inside it, just ahead of the refused value.
// The exception has to undo 'b' and leave the amount of 'a' alone, whichever of the three ways of
// writing raised it.
TEST_P(NotFiniteBindTest, IsRefusedAsAFailedCheckAndNothingIsWritten)
{
    const NotFiniteCase &c = GetParam();
    auto db = scratch();
    db->exec(QStringLiteral("insert into t (name, amount) values ('a', 1)"));
    const QString how = QString::fromLatin1(c.how);
    try {
        // Declared inside the try block so that its destructor runs while the exception unwinds,
        // before the handler. The last check of the test therefore sees the table after the
        // rollback.
        Transaction tx(*db);
        db->exec(QStringLiteral("insert into t (name, amount) values ('b', 2)"));
        if (how == QLatin1String("exec"))
            db->exec(QStringLiteral("update t set amount = ? where name = 'a'"), {c.value});
        else if (how == QLatin1String("insert"))
            db->insert(QStringLiteral("t"), {{QStringLiteral("name"), QStringLiteral("c")},
                                             {QStringLiteral("amount"), c.value}});
        else
            HeldStatement(*db, QStringLiteral("update t set amount = ? where name = 'a'")).bind(1, c.value).run();
        tx.commit();
        // Reached only if the value was accepted. ADD_FAILURE does not leave the test as FAIL
        // would, so the check of the stored rows still runs and shows what was written.
        ADD_FAILURE() << "written";
    } catch (const DatabaseError &e) {
        EXPECT_EQ(e.kind(), DbFault::Constraint);
        EXPECT_EQ(DatabaseErrorText(e),
                  QStringLiteral("数据不符合数据库的要求：数值“%1”不是有效的数字！\r\n\r\n本次操作未完成。").arg(c.value));
    }
    // One comparison covers both rows: a surviving 'b' would add "b=2" to the text, and an update
    // that went through would change the 1 after "a=".
    EXPECT_EQ(db->text(QStringLiteral("select group_concat(name || '=' || amount) from t")), "a=1");
}

INSTANTIATE_TEST_SUITE_P(Values, NotFiniteBindTest,
                         ::testing::Values(NotFiniteCase{"NaNUpdated", std::numeric_limits<double>::quiet_NaN(), "exec"},
                                           NotFiniteCase{"NaNInserted", std::numeric_limits<double>::quiet_NaN(), "insert"},
                                           NotFiniteCase{"InfinityInserted", std::numeric_limits<double>::infinity(),
                                                         "insert"},
                                           NotFiniteCase{"MinusInfinityHeld", -std::numeric_limits<double>::infinity(),
                                                         "held"},
                                           NotFiniteCase{"NaNHeld", std::numeric_limits<double>::quiet_NaN(), "held"}),
                         [](const auto &info) { return std::string(info.param.name); });

struct TextCase {
    const char *sql;
    const char *want;
};
class ValueTextTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(ValueTextTest, StoredValueGivesItsText)
{
    // The three inserts give the ids 1, 2 and 3 in order, which the cases with "id=3" rely on. The
    // third row leaves flag to its default because that column may not be NULL.
    auto db = scratch();
    db->exec(QStringLiteral("insert into t (name, amount, flag) values ('a', 3.0, 1)"));
    db->exec(QStringLiteral("insert into t (name, amount, flag) values ('b', 12.5, 0)"));
    db->exec(QStringLiteral("insert into t (name, amount) values (null, null)"));
    EXPECT_EQ(db->text(QString::fromLatin1(GetParam().sql)), QString::fromLatin1(GetParam().want));
}

// A NULL and a missing row both read as an empty text, while count(*) over no rows still yields a
// row and so "0". The 3.0 stored in a numeric column becomes a whole number in SQLite, but 2.0 *
// 1.5 stays a real, so its "3" shows that the text form itself drops the zero fraction.
INSTANTIATE_TEST_SUITE_P(Forms, ValueTextTest,
                         ::testing::Values(TextCase{"select amount from t where name='a'", "3"},
                                           TextCase{"select amount from t where name='b'", "12.5"},
                                           TextCase{"select amount from t where id=3", ""},
                                           TextCase{"select name from t where id=3", ""},
                                           TextCase{"select flag from t where name='a'", "True"},
                                           TextCase{"select flag from t where name='b'", "False"},
                                           TextCase{"select amount from t where name='zz'", ""},
                                           TextCase{"select count(*) from t where 1>2", "0"},
                                           TextCase{"select '2026-12-15 08:30:00'", "2026-12-15 08:30:00"},
                                           TextCase{"select 2.0 * 1.5", "3"}, TextCase{"select R(2.345, 2)", "2.35"}),
                         [](const auto &info) { return caseName({info.param.sql}); });

// The first insert succeeds and the second names a table that does not exist. The exception skips
// the commit, and the destructor of tx has to take back the row already written.
TEST(DatabaseLayer, FailedStatementRollsBackTheWholeTransaction)
{
    auto db = scratch();
    try {
        Transaction tx(*db);
        db->exec(QStringLiteral("insert into t (name) values ('kept?')"));
        db->exec(QStringLiteral("insert into nowhere (x) values (1)"));
        tx.commit();
    } catch (const DatabaseError &) {
    }
    EXPECT_EQ(db->text(QStringLiteral("select count(*) from t")), "0");
    // A transaction left open would swallow the statements that follow on this connection, so the
    // rollback must also have ended it.
    EXPECT_FALSE(db->inTransaction());
}

// Two rules are checked: an inner transaction can be undone without harming the outer one, and an
// inner commit is worth nothing until the outer one commits too.
TEST(DatabaseLayer, InnerTransactionJoinsOuterOne)
{
    auto db = scratch();
    {
        Transaction outer(*db);
        db->exec(QStringLiteral("insert into t (name) values ('outer')"));
        {
            Transaction inner(*db);
            db->exec(QStringLiteral("insert into t (name) values ('inner')"));
            inner.commit();
        }
        {
            Transaction failed(*db);
            db->exec(QStringLiteral("insert into t (name) values ('undone')"));
        } // rolled back to its savepoint only
        outer.commit();
    }
    EXPECT_EQ(db->text(QStringLiteral("select group_concat(name, ',') from t order by id")), "outer,inner");
    {
        // The two rows of the first block are already stored. If the inner commit were final,
        // 'lost' would remain and the count below would be 3 instead of 2.
        Transaction outer(*db);
        Transaction inner(*db);
        db->exec(QStringLiteral("insert into t (name) values ('lost')"));
        inner.commit();
    } // the outer one never committed: nothing stays
    EXPECT_EQ(db->text(QStringLiteral("select count(*) from t")), "2");
}

// Row 2 has the highest id when it is deleted. A plain SQLite key would take the highest remaining
// id plus one and hand out 2 again; with autoincrement the next row gets 3.
TEST(DatabaseLayer, IdsAreNotReusedAfterDelete)
{
    auto db = scratch();
    db->exec(QStringLiteral("insert into t (name) values ('a')"));
    db->exec(QStringLiteral("insert into t (name) values ('b')"));
    db->exec(QStringLiteral("delete from t where id = 2"));
    EXPECT_EQ(db->insert(QStringLiteral("t"), {{QStringLiteral("name"), QStringLiteral("c")}}), 3);
}

TEST(DatabaseLayer, StreamedRowsMayBeRewrittenAndTheSameQueryNested)
{
    auto db = scratch();
    for (int i = 1; i <= 3; ++i)
        db->insert(QStringLiteral("t"),
                   {{QStringLiteral("name"), QStringLiteral("n%1").arg(i)}, {QStringLiteral("amount"), i}});
    // The outer and the nested calls share this exact text. That is the point of the test: a
    // statement kept by its text must not be restarted by the inner call while the outer one is
    // still reading from it.
    const QString all = QStringLiteral("select id, amount from t where amount >= ? order by id");
    double running = 0;
    int inner = 0;
    db->forEach(all, {1}, [&](const RowView &r) {
        running += r.num(1);
        // The update touches the row being read, but only its flag and name. The query filters on
        // amount and sorts by id, so the rewriting cannot move a row into or out of the rows still
        // to come.
        db->exec(QStringLiteral("update t set flag = 1, name = ? where id = ?"),
                 {QString::number(running), r.integer(0)});
        // The same query inside gets a statement of its own.
        db->forEach(all, {3}, [&](const RowView &) { ++inner; });
    });
    // Only the row with amount 3 passes the inner condition, and it is counted once for each of
    // the three outer rows.
    EXPECT_EQ(inner, 3);
    // The running sum over the amounts 1, 2 and 3 is 1, then 3, then 6, and each value was written
    // as the name of its row. The inner select sorts the rows before they are joined.
    EXPECT_EQ(db->text(QStringLiteral("select group_concat(name, ',') from (select name from t order by id)")),
              "1,3,6");
    // A failing statement inside leaves the streamed statement usable for the next call.
    EXPECT_THROW(db->forEach(all, {1}, [&](const RowView &) { db->exec(QStringLiteral("select * from nowhere")); }),
                 DatabaseError);
    int rows = 0;
    db->forEach(all, {2}, [&](const RowView &) { ++rows; });
    EXPECT_EQ(rows, 2);
}

struct RoundCase {
    double x;
    int n;
    double want;
};
class RoundTest : public ::testing::TestWithParam<RoundCase> {};
TEST_P(RoundTest, HalvesGoUp) { EXPECT_DOUBLE_EQ(R(GetParam().x, GetParam().n), GetParam().want); }
INSTANTIATE_TEST_SUITE_P(Amounts, RoundTest,
                         ::testing::Values(RoundCase{2.5, 0, 3}, RoundCase{-2.5, 0, -2}, RoundCase{1.005, 2, 1.01},
                                           RoundCase{2.675, 2, 2.68}, RoundCase{-1.235, 2, -1.23},
                                           RoundCase{0.125, 2, 0.13}, RoundCase{10, 2, 10},
                                           RoundCase{3.14159, 4, 3.1416}, RoundCase{-0.0000000001, 2, 0}),
                         [](const auto &info) {
                             return caseName({casePart(info.param.x), "places", casePart(info.param.n)});
                         });

class OpenFileTest : public HomeTest {};

TEST_F(OpenFileTest, FileThatIsNotADatabaseEndsWithTheMessageAndStaysAsItWas)
{
    QDir().mkpath(homePath() + QStringLiteral("/data"));
    QFile f(homePath() + QStringLiteral("/data/jxc.mdb"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The file must have content, because SQLite takes an empty file for a new, empty database. A
    // first page full of 'x' lacks the header SQLite looks for.
    f.write(QByteArray(4096, 'x'));
    f.close();
    f.setPermissions(QFileDevice::ReadOwner); // read-only on disk: only a database of ours is made writable

    bool terminated = false;
    // The hook replaces the real ending of the program with a flag, so the test process lives on.
    // It is static and refers to a local variable, which is why a harmless one is set again at the
    // end.
    TF_DataModule::setTerminate([&] { terminated = true; });
    TF_DataModule dm;
    try {
        dm.DataModuleCreate();
        FAIL() << "a file that is not a database must not open";
    } catch (const DatabaseError &e) {
        EXPECT_EQ(e.kind(), DbFault::NotOurs);
        // std::current_exception gives the error only while it is being handled, so this call has
        // to stay inside the catch block.
        TF_DataModule::ApplicationEvents1Exception(std::current_exception());
    }
    EXPECT_TRUE(terminated);
    EXPECT_EQ(Messages::lastText(), QStringLiteral("数据库格式不可识别！\r\n\r\n这个文件不是数据库文件：")
                                        + QDir::toNativeSeparators(f.fileName())
                                        + QStringLiteral("\r\n\r\n系统将退出！"));
    EXPECT_EQ(Messages::history().last().title, QStringLiteral("系统提示"));
    EXPECT_EQ(QFile::permissions(f.fileName()) & QFileDevice::WriteOwner, 0);
    TF_DataModule::setTerminate([] {});
}

TEST_F(OpenFileTest, OnlyAnUnusableDatabaseEndsTheProgramWhateverTheTextSays)
{
    bool terminated = false;
    TF_DataModule::setTerminate([&] { terminated = true; });
    // make_exception_ptr hands the handler an error without throwing it. The kind CannotOpen ends
    // the program; the runtime_error below carries the same path in its text and must not.
    TF_DataModule::ApplicationEvents1Exception(std::make_exception_ptr(DatabaseError(
        DbFault::CannotOpen, QStringLiteral("找不到数据库文件 C:\\SHOP\\DATA\\JXC.MDB"), QStringLiteral("JXC.MDB"))));
    EXPECT_TRUE(terminated);
    // Cleared so that the next check cannot pass or fail on the result of the first error.
    terminated = false;
    // Every error of the layer names the file; that alone ends nothing.
    TF_DataModule::ApplicationEvents1Exception(
        std::make_exception_ptr(std::runtime_error("Cannot write C:\\SHOP\\DATA\\JXC.MDB")));
    EXPECT_FALSE(terminated);
    EXPECT_EQ(Messages::lastText(), QStringLiteral("cannot write c:\\shop\\data\\jxc.mdb"));
    TF_DataModule::ApplicationEvents1Exception(std::make_exception_ptr(std::runtime_error("Some Other Error")));
    EXPECT_FALSE(terminated);
    EXPECT_EQ(Messages::lastText(), QStringLiteral("some other error"));
    TF_DataModule::setTerminate([] {});
}

TEST_F(OpenFileTest, DataFolderAndFileAreOwnerOnly)
{
    auto db = Database::open(homePath() + QStringLiteral("/data/jxc.mdb"), true);
    // In Qt's permission flags the mask covers read, write and execute for the group (0x0070) and
    // for others (0x0007). The owner's bits lie higher and are left out of the check.
    EXPECT_EQ(QFile::permissions(homePath() + QStringLiteral("/data/jxc.mdb")) & 0x0077, 0);
    EXPECT_FALSE(QFile::permissions(homePath() + QStringLiteral("/data")) & QFileDevice::ReadOther);
}

// A program's database file flushes every commit to the disk, whatever the test run chose
// for its own scratch files.
TEST(DatabaseLayer, AProgramsDatabaseFlushesEveryCommit)
{
    QTemporaryDir dir;
    // The variable belongs to the whole test process, so its value is kept and put back at the
    // end. A null array means it was not set at all, which differs from being set to an empty
    // text.
    const QByteArray runs = qgetenv("STORLANE_SQLITE_SYNC");
    qunsetenv("STORLANE_SQLITE_SYNC");
    {
        auto db = Database::open(dir.filePath(QStringLiteral("jxc.mdb")), true);
        EXPECT_EQ(db->text(QStringLiteral("pragma synchronous")), QStringLiteral("2")); // full
        EXPECT_EQ(db->text(QStringLiteral("pragma journal_mode")), QStringLiteral("wal"));
    }
    // The setting counts when a database is opened, so it is changed between the two blocks, each
    // of which closes its database at its end. The second one then reports 0, no flushing.
    qputenv("STORLANE_SQLITE_SYNC", "off");
    {
        auto db = Database::open(dir.filePath(QStringLiteral("scratch.mdb")), true);
        EXPECT_EQ(db->text(QStringLiteral("pragma synchronous")), QStringLiteral("0"));
    }
    if (runs.isNull())
        qunsetenv("STORLANE_SQLITE_SYNC");
    else
        qputenv("STORLANE_SQLITE_SYNC", runs);
}
