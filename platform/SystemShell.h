// Opening a file or web page with the desktop's program for it, and the registry stand-in.
#pragma once
#include <QString>
#include <QVariant>

namespace SystemShell {

// Opens a local file or an http(s) address; false when nothing could open it.
bool open(const QString &fileOrUrl);

// Values that the programs kept in the machine's registry live in the settings file.
QVariant registryValue(const QString &key, const QVariant &defaultValue = {});
void setRegistryValue(const QString &key, const QVariant &value);

} // namespace SystemShell
