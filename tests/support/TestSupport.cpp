// Shared fixtures of the tests.
#include "TestSupport.h"

#include "database/EditionParams.h"
#include "database/Schema.h"
#include "common/PrintPrep.h"
#include "platform/AppHome.h"

#include <QDir>

void DbTest::SetUp()
{
    m_home = std::make_unique<QTemporaryDir>();
    ASSERT_TRUE(m_home->isValid());
    AppHome::setDir(m_home->path());
    qputenv("STORLANE_SETTINGS", (m_home->path() + QStringLiteral("/storlane.ini")).toUtf8());
    InitEditionParams();
    RegisterReportCatalogSeeds();
    Messages::clearHistory();
    Messages::setResponder([this](const Messages::Shown &s) {
        if (s.kind == Messages::Kind::Question)
            return m_answer ? Messages::Yes : Messages::No;
        return Messages::Ok;
    });
    {
        auto created = Database::open(m_home->path() + QStringLiteral("/data/jxc.mdb"), true);
        CreateAllTables(*created);
    }
    m_dm = std::make_unique<TF_DataModule>();
    m_dm->DataModuleCreate();
}

void DbTest::TearDown()
{
    m_dm.reset();
    Messages::setResponder(nullptr);
    m_home.reset();
}

void DbTest::answerQuestions(bool yes) { m_answer = yes; }

QStringList DbTest::messages() const
{
    QStringList list;
    for (const auto &s : Messages::history())
        list << s.text;
    return list;
}

void HomeTest::SetUp()
{
    m_home = std::make_unique<QTemporaryDir>();
    AppHome::setDir(m_home->path());
    qputenv("STORLANE_SETTINGS", (m_home->path() + QStringLiteral("/storlane.ini")).toUtf8());
    Messages::clearHistory();
    Messages::setResponder([](const Messages::Shown &s) {
        return s.kind == Messages::Kind::Question ? Messages::Yes : Messages::Ok;
    });
}

void HomeTest::TearDown()
{
    Messages::setResponder(nullptr);
    m_home.reset();
}

QString sourcePath(const QString &relative)
{
    return QStringLiteral(STORLANE_SOURCE_DIR) + QLatin1Char('/') + relative;
}

QString buildPath(const QString &relative) { return QStringLiteral(STORLANE_BUILD_DIR) + QLatin1Char('/') + relative; }
