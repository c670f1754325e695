// The settings file outside the databases: the database password, keys of outside
// services and the values that stand in for the registry. Readable by its owner only.
#pragma once
#include <QString>
#include <QStringList>
#include <QVariant>

namespace AppSettings {

// home/storlane.ini unless STORLANE_SETTINGS names another file.
QString filePath();

QVariant value(const QString &key, const QVariant &defaultValue = {});
void setValue(const QString &key, const QVariant &value);
void remove(const QString &key);
// The keys directly under a group ("Devices" gives "COM1", "LPT1" ...), sorted.
QStringList childKeys(const QString &group);

// The password of the main database, of every account-set copy and of the
// account-set registry. Existing installations used "mw4617"; that stays the default.
QString databasePassword();

// Seals a secret that must be stored at rest in a database (a gateway password):
// the result is printable text; the key lives only in the settings file.
QString sealSecret(const QString &plain);
// Opens what sealSecret made; an empty or damaged text gives an empty result.
QString openSecret(const QString &sealed);

} // namespace AppSettings
