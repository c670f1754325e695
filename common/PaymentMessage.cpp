// Nonce, parameter text, XML body and request file of the payment gateway.
#include "common/PaymentMessage.h"

#include "platform/AppHome.h"
#include "platform/SafePath.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <sodium.h>

namespace {

const char kNonceAlphabet[] = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr int kNonceLength = 32;

struct Entry {
    QString name;
    QString value;
};

// The cut is at the first "=": "a=b=c" gives the name "a" and the value "b=c". An entry without
// "=" becomes a name with an empty value.
Entry splitEntry(const QString &entry)
{
    const qsizetype eq = entry.indexOf(QLatin1Char('='));
    if (eq < 0)
        return {entry, QString()};
    return {entry.left(eq), entry.mid(eq + 1)};
}

} // namespace

QString RandomNonce()
{
    // sizeof counts the terminating NUL, hence the - 1. The bound 62 in the loop must match the
    // alphabet, or letters would be left out or read past its end.
    static_assert(sizeof(kNonceAlphabet) - 1 == 62);
    // A repeated call returns 1, not an error, so every nonce may start the library again.
    if (sodium_init() < 0)
        return {};
    QString nonce;
    nonce.reserve(kNonceLength);
    for (int i = 0; i < kNonceLength; ++i)
        nonce += QLatin1Char(kNonceAlphabet[randombytes_uniform(62)]);
    return nonce;
}

QString JoinUrlParams(const QStringList &params) { return params.join(QLatin1Char('&')); }

QString ParamsToXml(const QStringList &params)
{
    static const QString end = QStringLiteral("]]>");
    // "]]" closes the first section, ">" opens the next one.
    static const QString split = QStringLiteral("]]]]><![CDATA[>");
    QString xml = QStringLiteral("<xml> ");
    for (const QString &param : params) {
        const Entry e = splitEntry(param);
        QString value = e.value;
        // "a]]>b" becomes "a]]]]><![CDATA[>b": the first section ends after "a]]" and the second
        // starts with ">b".
        value.replace(end, split);
        xml += QLatin1Char('<') + e.name + QStringLiteral("><![CDATA[") + value + QStringLiteral("]]></") + e.name
               + QLatin1Char('>');
    }
    xml += QStringLiteral("</xml>");
    return xml;
}

bool WriteTmpFileUtf8(const QString &fileName, const QString &text)
{
    const QString folder = AppHome::path(QStringLiteral("tmp"));
    const auto target = SafePath::child(folder, fileName);
    // A refused name leaves before anything is created or removed.
    if (!target)
        return false;
    if (QDir().mkpath(folder)) {
        // The new content replaces the file only once it is completely on disk.
        QSaveFile file(*target);
        if (file.open(QIODevice::WriteOnly)) {
            const QByteArray bytes = QByteArrayLiteral("\xEF\xBB\xBF") + text.toUtf8();
            if (file.write(bytes) == bytes.size() && file.commit())
                return true;
            file.cancelWriting();
        }
    }
    // QSaveFile leaves the earlier file in place when writing fails, so it has to be deleted here.
    QFile::remove(*target);
    return false;
}
