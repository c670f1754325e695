// The program-wide error handler: a database error that no window caught is shown in
// Chinese, the action is undone, and the program goes on; only a database that cannot
// be used ends it.
#include "EscapedErrorClick.h"
#include "TestSupport.h"

#include "database/DbAccess.h"
#include "platform/Application.h"

#include <QDir>
#include <QPushButton>
#include <QTest>

namespace {

// How a button's action fails, and what the user is told.
struct FaultCase {
    const char *name;
    const char *shown; // a part of the message
};

} // namespace

class ErrorHandlerTest : public DbTest, public ::testing::WithParamInterface<FaultCase> {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        Application::setErrorHandler(&TF_DataModule::ApplicationEvents1Exception);
        TF_DataModule::setTerminate([this] { ++terminated; });
    }
    void TearDown() override
    {
        other.reset();
        Application::setErrorHandler(nullptr);
        TF_DataModule::setTerminate([] {});
        DbTest::TearDown();
    }
    int remarks() { return int(db().number(QStringLiteral("select count(*) from jxc_djbz"))); }

    // Makes the fault happen to the next write of the main connection.
    void arrange(const QString &fault)
    {
        if (fault == QLatin1String("LockHeldTooLong")) {
            db().setBusyTimeout(200);
            other = Database::open(db().path());
            other->exec(QStringLiteral("begin immediate"));
        } else if (fault == QLatin1String("DiskFull")) {
            // The database may not grow by a single page, as on a full disk.
            db().exec(QStringLiteral("pragma max_page_count = ") + db().text(QStringLiteral("pragma page_count")));
        }
    }
    // The statement that fails, after a first one that must not stay.
    void failingWrite(const QString &fault)
    {
        ExecSQL(QStringLiteral("insert into jxc_djbz (dj_sn, dj_name) values ('001', 'first')"));
        if (fault == QLatin1String("DiskFull")) {
            for (int i = 0; i < 1000; ++i)
                ExecSQL(QStringLiteral("insert into jxc_djbz (dj_sn, dj_name) values (?, ?)"),
                        {QString::number(i), QString(60, QChar(0x6587))});
        } else if (fault == QLatin1String("TooLong")) {
            ExecSQL(QStringLiteral("insert into jxc_djbz (dj_sn, dj_name) values ('002', ?)"),
                    {QString(65, QLatin1Char('x'))});
        } else if (fault == QLatin1String("BadStatement")) {
            ExecSQL(QStringLiteral("update jxc_nowhere set x = 1"));
        }
    }

    std::unique_ptr<Database> other;
    int terminated = 0;
};

TEST_P(ErrorHandlerTest, IsShownRolledBackAndTheProgramGoesOn)
{
    const QString fault = QString::fromLatin1(GetParam().name);
    arrange(fault);
    QPushButton save;
    QObject::connect(&save, &QPushButton::clicked, [&] {
        Transaction tx(db()); // with another's lock held, already this waits and fails
        failingWrite(fault);
        tx.commit();
    });
    clickLettingAnErrorEscape(&save);
    EXPECT_EQ(terminated, 0);
    ASSERT_FALSE(Messages::history().isEmpty());
    EXPECT_TRUE(Messages::lastText().contains(QString::fromUtf8(GetParam().shown)))
        << Messages::lastText().toStdString();
    EXPECT_TRUE(Messages::lastText().endsWith(QStringLiteral("本次操作未完成。")));
    EXPECT_EQ(Messages::history().last().title, QStringLiteral("系统提示"));
    other.reset();
    db().exec(QStringLiteral("pragma max_page_count = 1073741823"));
    EXPECT_FALSE(db().inTransaction());
    EXPECT_EQ(remarks(), 0); // the first row went with the failed action
    // The connection is fit for the next action.
    ExecSQL(QStringLiteral("insert into jxc_djbz (dj_sn, dj_name) values ('003', 'after')"));
    EXPECT_EQ(remarks(), 1);
}

INSTANTIATE_TEST_SUITE_P(Faults, ErrorHandlerTest,
                         ::testing::Values(FaultCase{"LockHeldTooLong", "数据库正被其他用户或程序占用"},
                                           FaultCase{"DiskFull", "磁盘空间已满"},
                                           FaultCase{"TooLong", "字段 dj_name 的内容超过允许的长度"},
                                           FaultCase{"BadStatement", "数据库语句出错"}),
                         [](const ::testing::TestParamInfo<FaultCase> &info) { return std::string(info.param.name); });

TEST_F(ErrorHandlerTest, TransactionNoObjectOwnsIsRolledBackToo)
{
    QPushButton run;
    QObject::connect(&run, &QPushButton::clicked, [&] {
        db().execScript(QStringLiteral("begin; insert into jxc_djbz (dj_sn, dj_name) values ('001', 'x')"));
        ExecSQL(QStringLiteral("select nothing from jxc_nowhere"));
    });
    clickLettingAnErrorEscape(&run);
    EXPECT_EQ(terminated, 0);
    EXPECT_EQ(remarks(), 0);
    ExecSQL(QStringLiteral("insert into jxc_djbz (dj_sn, dj_name) values ('002', 'y')"));
    EXPECT_EQ(remarks(), 1);
}

TEST_F(ErrorHandlerTest, AMissingDatabaseEndsTheProgramSayingWhereItWasLookedFor)
{
    QPushButton reopen;
    QObject::connect(&reopen, &QPushButton::clicked,
                     [&] { m_dm->openMain(homePath() + QStringLiteral("/data/gone.mdb")); });
    clickLettingAnErrorEscape(&reopen);
    EXPECT_EQ(terminated, 1);
    // Missing, not of an unknown format.
    EXPECT_EQ(Messages::lastText(), QStringLiteral("找不到数据库文件：")
                                        + QDir::toNativeSeparators(homePath() + QStringLiteral("/data/gone.mdb"))
                                        + QStringLiteral("\r\n\r\n系统将退出！"));
}
