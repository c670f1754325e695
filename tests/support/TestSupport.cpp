// Shared fixtures of the tests.
#include "TestSupport.h"

#include "database/Catalog.h"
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
    Messages::setResponder(
        [](const Messages::Shown &s) { return s.kind == Messages::Kind::Question ? Messages::Yes : Messages::Ok; });
}

void HomeTest::TearDown()
{
    Messages::setResponder(nullptr);
    m_home.reset();
}

QStringList dumpRows(Database &db)
{
    QStringList lines;
    for (const QString &name : schema::tableNames()) {
        if (!db.tableExists(name))
            continue;
        for (const Row &r : db.query(QStringLiteral("select * from ") + name + QStringLiteral(" order by id"))) {
            QStringList cells;
            for (int i = 0; i < r.columnCount(); ++i)
                cells << (r.value(i).isNull() ? QStringLiteral("<null>") : r.text(i));
            lines << name + QLatin1Char(':') + cells.join(QLatin1Char('|'));
        }
    }
    return lines;
}

QStringList dumpSchema(Database &db)
{
    QStringList lines;
    for (const Row &r :
         db.query(QStringLiteral("select type, name, coalesce(sql, '') from sqlite_master order by type, name")))
        lines << r.text(0) + QLatin1Char(' ') + r.text(1) + QLatin1Char(' ') + r.text(2);
    return lines;
}

QString sourcePath(const QString &relative)
{
    return QStringLiteral(STORLANE_SOURCE_DIR) + QLatin1Char('/') + relative;
}

QString buildPath(const QString &relative) { return QStringLiteral(STORLANE_BUILD_DIR) + QLatin1Char('/') + relative; }

std::string caseName(std::initializer_list<QString> parts)
{
    std::string name;
    for (const QString &part : parts) {
        std::string word;
        for (qsizetype i = 0; i < part.size(); ++i) {
            const char16_t c = part.at(i).unicode();
            if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9'))
                word += char(c);
            else if (c == u'.')
                word += 'p';
            else if (c == u'+')
                word += "plus";
            else if (c == u'-' && word.empty())
                word += "minus";
            else if (c > 0x7f)
                word += QStringLiteral("u%1")
                            .arg(uint(c), 4, 16, QLatin1Char('0'))
                            .toUpper()
                            .replace(0, 1, u'u')
                            .toStdString();
            else if (!word.empty() && word.back() != '_')
                word += '_';
        }
        while (!word.empty() && word.back() == '_')
            word.pop_back();
        if (word.empty())
            word = "empty";
        if (!name.empty())
            name += '_';
        name += word;
    }
    return name;
}

QString casePart(double value) { return QString::number(value, 'g', 15); }
