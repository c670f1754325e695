// Creates data/jxc.mdb with every table and its seed rows when it is missing, and the
// account-set registry data/codeinfo.dll with its built-in set. A database file that
// exists is only looked at: the tool says whether it is a database of ours, and changes
// nothing (exit 0 when it is ours, 2 when it is not).
// Usage: storlane-initdb [home folder]   (default: STORLANE_HOME or the current folder)
#include "database/DataModule.h"
#include "database/DatabaseFile.h"
#include "database/EditionParams.h"
#include "database/Schema.h"
#include "common/PrintPrep.h"
#include "platform/AppHome.h"
#include "platform/AppSettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc > 1)
        AppHome::setDir(QString::fromLocal8Bit(argv[1]));
    else if (qEnvironmentVariableIsEmpty("STORLANE_HOME"))
        AppHome::setDir(QDir::currentPath());
    const QString path = AppHome::path(QStringLiteral("data/jxc.mdb"));
    const QString registry = AppHome::path(QStringLiteral("data/codeinfo.dll"));
    (void)AppSettings::databasePassword();
    int rc = 0;
    if (!QFile::exists(registry)) {
        try {
            auto db = Database::open(registry, true);
            CreateRegistryTables(*db);
            std::printf("created %s\n", qPrintable(registry));
        } catch (const std::exception &e) {
            std::fprintf(stderr, "%s\n", e.what());
            QFile::remove(registry);
            rc = 1;
        }
    }
    if (QFileInfo(path).exists() || QFileInfo(path).isSymLink()) {
        const DatabaseFileCheck check = CheckDatabaseFile(path);
        if (check.ours()) {
            std::printf("%s\n", qPrintable(QStringLiteral("数据库已存在，是本系统的数据库，未做任何修改：") + path));
            return rc;
        }
        std::fprintf(
            stderr, "%s\n",
            qPrintable(QStringLiteral("数据库文件已存在，但不是本系统可用的数据库，未做任何修改。") + check.reason));
        return 2;
    }
    try {
        InitEditionParams();
        RegisterReportCatalogSeeds(); // the report catalogue of a new database
        auto db = Database::open(path, true);
        CreateAllTables(*db);
        std::printf("created %s\n", qPrintable(path));
        return rc;
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        QFile::remove(path);
        return 1;
    }
}
