// Settings file of the installation, kept at mode 0600.
#include "platform/AppSettings.h"

#include "platform/AppHome.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <sodium.h>

namespace AppSettings {
namespace {

// Keeps one QSettings INI store for the process and seals secrets with libsodium under a key held
// in that same store. Reads and writes reach the file through store(), which reopens it when
// filePath() changes and syncs when its modification time differs from the remembered one. Writers
// call written() afterwards to flush and remember the new time. sealSecret() and openSecret()
// share secretKey() and one text form: "sealed:" followed by the base64 of nonce, tag and
// ciphertext.
void restrictMode(const QString &path)
{
    if (QFile::exists(path))
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

// When the file was last seen written: both programs keep it open, and what the other one
// wrote since (the SMS gateway set in the back office while the till runs) is read again.
QDateTime &seenWritten()
{
    static QDateTime at;
    return at;
}

QDateTime lastWritten(const QString &path) { return QFileInfo(path).lastModified(); }

QSettings &store()
{
    static QString openPath;
    static std::unique_ptr<QSettings> settings;
    const QString path = filePath();
    if (!settings || openPath != path) {
        settings = std::make_unique<QSettings>(path, QSettings::IniFormat);
        openPath = path;
        seenWritten() = lastWritten(path);
    } else if (const QDateTime written = lastWritten(path); written != seenWritten()) {
        // The time was read before this sync, so a write landing in between still shows as a
        // difference at the next call.
        settings->sync();
        seenWritten() = written;
    }
    return *settings;
}

void written()
{
    // Flush first, then take the time; the other order would make the next store() treat this
    // program's own write as a foreign one.
    store().sync();
    seenWritten() = lastWritten(filePath());
}

QByteArray secretKey()
{
    if (sodium_init() < 0)
        return {};
    QByteArray key = QByteArray::fromBase64(store().value(QStringLiteral("secrets/key")).toByteArray());
    // A missing key decodes to zero bytes and lands here too. The replacement is saved at once,
    // and texts sealed under an earlier key no longer open.
    if (key.size() != crypto_secretbox_KEYBYTES) {
        key.resize(crypto_secretbox_KEYBYTES);
        crypto_secretbox_keygen(reinterpret_cast<unsigned char *>(key.data()));
        setValue(QStringLiteral("secrets/key"), QString::fromLatin1(key.toBase64()));
    }
    return key;
}

} // namespace

QString filePath()
{
    const QString env = qEnvironmentVariable("STORLANE_SETTINGS");
    return env.isEmpty() ? AppHome::path(QStringLiteral("storlane.ini")) : env;
}

QVariant value(const QString &key, const QVariant &defaultValue) { return store().value(key, defaultValue); }

QStringList childKeys(const QString &group)
{
    QSettings &s = store();
    // The settings object is shared, so the group must be closed again, or every later key would
    // be looked up beneath it.
    s.beginGroup(group);
    QStringList keys = s.childKeys();
    s.endGroup();
    keys.sort();
    return keys;
}

void setValue(const QString &key, const QVariant &value)
{
    store().setValue(key, value);
    written();
    restrictMode(filePath());
}

void remove(const QString &key)
{
    store().remove(key);
    written();
}

QString databasePassword()
{
    const QString key = QStringLiteral("database/password");
    if (!store().contains(key))
        setValue(key, QStringLiteral("mw4617"));
    return store().value(key).toString();
}

QString sealSecret(const QString &plain)
{
    if (plain.isEmpty())
        return {};
    const QByteArray key = secretKey();
    if (key.isEmpty())
        return {};
    const QByteArray message = plain.toUtf8();
    QByteArray out(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + message.size(), '\0');
    auto *nonce = reinterpret_cast<unsigned char *>(out.data());
    // A fresh random nonce for each call, stored in front of the ciphertext; sealing the same text
    // twice therefore gives different results.
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES,
                          reinterpret_cast<const unsigned char *>(message.constData()), message.size(), nonce,
                          reinterpret_cast<const unsigned char *>(key.constData()));
    return QStringLiteral("sealed:") + QString::fromLatin1(out.toBase64());
}

QString openSecret(const QString &sealed)
{
    if (!sealed.startsWith(QStringLiteral("sealed:")))
        return {};
    const QByteArray key = secretKey();
    const QByteArray in = QByteArray::fromBase64(sealed.mid(7).toLatin1());
    // 24 bytes of nonce plus 16 of tag: a 5-byte secret is 45 bytes before base64. Anything under
    // 40 is refused below, which keeps the buffer size from going negative.
    const int overhead = crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES;
    if (key.isEmpty() || in.size() < overhead)
        return {};
    QByteArray plain(in.size() - overhead, '\0');
    const auto *nonce = reinterpret_cast<const unsigned char *>(in.constData());
    // The tag is checked before decrypting, so a changed text or a different key ends in the empty
    // result.
    if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char *>(plain.data()), nonce + crypto_secretbox_NONCEBYTES,
                                   in.size() - crypto_secretbox_NONCEBYTES, nonce,
                                   reinterpret_cast<const unsigned char *>(key.constData()))
        != 0)
        return {};
    return QString::fromUtf8(plain);
}

} // namespace AppSettings
