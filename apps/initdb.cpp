// Creates data/jxc.mdb with every table and its seed rows when it is missing.
// Usage: storlane-initdb [home folder]   (default: STORLANE_HOME or the current folder)
#include "database/DataModule.h"
#include "database/EditionParams.h"
#include "database/Schema.h"
#include "common/PrintPrep.h"
#include "platform/AppHome.h"
#include "platform/AppSettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc > 1)
        AppHome::setDir(QString::fromLocal8Bit(argv[1]));
    else if (qEnvironmentVariableIsEmpty("STORLANE_HOME"))
        AppHome::setDir(QDir::currentPath());
    const QString path = AppHome::path(QStringLiteral("data/jxc.mdb"));
    (void)AppSettings::databasePassword();
    if (QFile::exists(path)) {
        std::printf("%s exists\n", qPrintable(path));
        return 0;
    }
    try {
        InitEditionParams();
        RegisterReportCatalogSeeds(); // the report catalogue of a new database
        auto db = Database::open(path, true);
        CreateAllTables(*db);
        std::printf("created %s\n", qPrintable(path));
        return 0;
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        QFile::remove(path);
        return 1;
    }
}
