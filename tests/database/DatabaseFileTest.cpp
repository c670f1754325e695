// A file at data/jxc.mdb that is not a database of ours: the program says what is wrong
// and ends, and the set-up tool says so too; neither changes a byte of the file.
#include "TestSupport.h"

#include "database/DatabaseFile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <sqlite3.h>

namespace {

// The name does double duty: SetUp compares it to choose which file to write, and the suite uses
// it as the test's suffix, so a renamed row needs the same change in SetUp.
struct FileCase {
    const char *name;
    DatabaseFileState state;
    const char *reason;
};

// Gives an empty array when the file can't be opened. A file of zero bytes still hashes to 32
// bytes, so a missing file and an empty one stay distinguishable.
QByteArray digest(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// A database made by plain SQLite, as another program would.
void writeSqlite(const QString &path, const char *script)
{
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, script, nullptr, nullptr, nullptr), SQLITE_OK);
    // Closing ends the connection before SetUp takes its digest, so the hash is of the finished
    // file.
    sqlite3_close(db);
}

} // namespace

// Each test runs once per FileCase on a freshly written file: SetUp stores the digest in before,
// and expectUntouched compares against it after the code under test has run.
class DatabaseFileTest : public HomeTest, public ::testing::WithParamInterface<FileCase> {
protected:
    void SetUp() override
    {
        HomeTest::SetUp();
        QDir().mkpath(homePath() + QStringLiteral("/data"));
        path = homePath() + QStringLiteral("/data/jxc.mdb");
        const QString name = QString::fromLatin1(GetParam().name);
        if (name == QLatin1String("EmptyFile")) {
            // Opening for writing is enough to create the file with zero bytes; the QFile closes
            // at the end of its block, before the digest is read.
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        } else if (name == QLatin1String("TextFile")) {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("goods;price\n");
        } else if (name == QLatin1String("AnotherProgramsDatabase")) {
            writeSqlite(
                path, "create table notes (id integer primary key, body text); insert into notes (body) values ('x');");
        } else if (name == QLatin1String("OlderDatabaseOfOurs")) {
            // Four tables with one column each are enough for this file to be expected as Ours.
            writeSqlite(path, "create table jxc_xtcs (cs_cgdj int); create table jxc_admin (a_sn varchar(8));"
                              "create table jxc_role (r_sn varchar(8)); create table jxc_goods (g_sn varchar(8));");
        }
        before = digest(path);
        ASSERT_FALSE(before.isEmpty() && GetParam().state != DatabaseFileState::Empty);
    }
    // Nothing of the file or beside it changed.
    void expectUntouched()
    {
        EXPECT_EQ(digest(path), before);
        // SQLite keeps these two side files next to a database in WAL mode. The digest covers only
        // the main file, so they are looked for separately.
        EXPECT_FALSE(QFile::exists(path + QStringLiteral("-wal")));
        EXPECT_FALSE(QFile::exists(path + QStringLiteral("-shm")));
    }

    QString path;
    QByteArray before;
};

TEST_P(DatabaseFileTest, CheckTellsWhatTheFileIsWithoutChangingIt)
{
    const DatabaseFileCheck check = CheckDatabaseFile(path);
    EXPECT_EQ(check.state, GetParam().state);
    if (check.ours())
        EXPECT_TRUE(check.reason.isEmpty());
    else
        EXPECT_TRUE(check.reason.startsWith(QString::fromUtf8(GetParam().reason))) << check.reason.toStdString();
    expectUntouched();
}

TEST_P(DatabaseFileTest, ProgramSaysWhatIsWrongAndEnds)
{
    int terminated = 0;
    // The counter stands in for ending the process, which would take the test run with it. The
    // lambda refers to a local variable, so both ways out of the test install an empty handler
    // before returning.
    TF_DataModule::setTerminate([&] { ++terminated; });
    TF_DataModule dm;
    // This case returns early and skips expectUntouched; only the refused files are held to
    // unchanged bytes here.
    if (GetParam().state == DatabaseFileState::Ours) {
        dm.DataModuleCreate(); // an older database of ours opens, to be upgraded at sign-in
        EXPECT_NE(dm.ADOConn(), nullptr);
        EXPECT_EQ(terminated, 0);
        TF_DataModule::setTerminate([] {});
        return;
    }
    try {
        dm.DataModuleCreate();
        ADD_FAILURE() << "opened";
    } catch (const DatabaseError &e) {
        EXPECT_TRUE(e.endsProgram());
        // The test hands the error to the handler itself, and must do so inside the catch block,
        // where std::current_exception still refers to it. One termination is then expected in
        // total.
        TF_DataModule::ApplicationEvents1Exception(std::current_exception());
    }
    EXPECT_EQ(terminated, 1);
    EXPECT_TRUE(Messages::lastText().contains(QString::fromUtf8(GetParam().reason)));
    EXPECT_TRUE(Messages::lastText().endsWith(QStringLiteral("系统将退出！")));
    EXPECT_EQ(dm.ADOConn(), nullptr);
    expectUntouched();
    TF_DataModule::setTerminate([] {});
}

TEST_P(DatabaseFileTest, SetUpToolSaysWhetherItIsOursAndChangesNothing)
{
    QProcess tool;
    tool.start(buildPath(QStringLiteral("bin/storlane-initdb")), {homePath()});
    ASSERT_TRUE(tool.waitForFinished(30000));
    // Both output streams are joined, so the checks hold whichever one the tool writes to.
    const QString said = QString::fromUtf8(tool.readAllStandardOutput() + tool.readAllStandardError());
    if (GetParam().state == DatabaseFileState::Ours) {
        EXPECT_EQ(tool.exitCode(), 0);
        EXPECT_TRUE(said.contains(QStringLiteral("是本系统的数据库"))) << said.toStdString();
    } else {
        EXPECT_EQ(tool.exitCode(), 2);
        EXPECT_TRUE(said.contains(QStringLiteral("不是本系统可用的数据库"))) << said.toStdString();
        EXPECT_TRUE(said.contains(QString::fromUtf8(GetParam().reason))) << said.toStdString();
    }
    // Unlike the program's test, this covers the Ours case too: the tool must leave even a
    // recognised database as it was.
    expectUntouched();
}

// Four cases through three tests give twelve runs, with names ending for example in /TextFile.
// GoogleTest requires these suffixes to be unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Files, DatabaseFileTest,
                         ::testing::Values(FileCase{"EmptyFile", DatabaseFileState::Empty, "数据库文件是空的"},
                                           FileCase{"TextFile", DatabaseFileState::NotSqlite, "这个文件不是数据库文件"},
                                           FileCase{"AnotherProgramsDatabase", DatabaseFileState::Foreign,
                                                    "这个数据库不是本系统的数据库"},
                                           FileCase{"OlderDatabaseOfOurs", DatabaseFileState::Ours, ""}),
                         [](const ::testing::TestParamInfo<FileCase> &info) { return std::string(info.param.name); });
