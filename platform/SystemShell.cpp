// Desktop services and registry values.
#include "platform/SystemShell.h"

#include "platform/AppSettings.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace SystemShell {

bool open(const QString &fileOrUrl)
{
    const QUrl url = fileOrUrl.startsWith(QStringLiteral("http://")) || fileOrUrl.startsWith(QStringLiteral("https://"))
                         ? QUrl(fileOrUrl)
                         : QUrl::fromLocalFile(QFileInfo(fileOrUrl).absoluteFilePath());
    return QDesktopServices::openUrl(url);
}

QVariant registryValue(const QString &key, const QVariant &defaultValue)
{
    return AppSettings::value(QStringLiteral("registry/") + key, defaultValue);
}

// Must use the same prefix as registryValue, or stored values would not be found again.
void setRegistryValue(const QString &key, const QVariant &value)
{
    AppSettings::setValue(QStringLiteral("registry/") + key, value);
}

} // namespace SystemShell
