// Home folder of the programs.
#include "platform/AppHome.h"

#include <QCoreApplication>
#include <QDir>

namespace AppHome {
namespace {
// Caches the home folder that path() and ensureFolder() build on; setDir() replaces it at once,
// even after dir() has already chosen one.
QString g_dir;
}

QString dir()
{
    if (g_dir.isEmpty()) {
        // Runs only while nothing is cached; asked before the application object exists, it
        // settles on the working folder for good.
        const QString env = qEnvironmentVariable("STORLANE_HOME");
        if (!env.isEmpty())
            g_dir = QDir(env).absolutePath();
        else if (QCoreApplication::instance())
            g_dir = QCoreApplication::applicationDirPath();
        else
            g_dir = QDir::currentPath();
    }
    return g_dir;
}

void setDir(const QString &path) { g_dir = QDir(path).absolutePath(); }

QString path(const QString &relative) { return dir() + QLatin1Char('/') + relative; }

QString ensureFolder(const QString &relative)
{
    QString p = path(relative);
    QDir().mkpath(p);
    return p;
}

} // namespace AppHome
