// Password hashing of operators and members and the one-time upgrade of clear values.
#include "common/Password.h"

#include "common/TextUtil.h"
#include "database/Database.h"

#include <sodium.h>
#include <stdexcept>

namespace Password {
namespace {

void ensureSodium()
{
    if (sodium_init() < 0)
        throw std::runtime_error("libsodium could not be initialised");
}

// The prefixes libsodium writes. A clear operator password of an older version cannot start
// so, because the punctuation mapping turns "$" into "￥"; a clear member password is not
// mapped, but older data holds at most 16 characters and every hash is far longer.
bool hasHashPrefix(const QString &stored)
{
    return stored.size() > 16
           && (stored.startsWith(QLatin1String("$argon2id$")) || stored.startsWith(QLatin1String("$argon2i$"))
               || stored.startsWith(QLatin1String("$7$")));
}

} // namespace

QString hash(const QString &normalised)
{
    if (normalised.isEmpty())
        return QString();
    ensureSodium();
    const QByteArray utf8 = normalised.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, utf8.constData(), quint64(utf8.size()), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE)
        != 0)
        throw std::runtime_error("out of memory while hashing a password");
    return QString::fromLatin1(out);
}

bool isHash(const QString &stored) { return hasHashPrefix(stored); }

bool matches(const QString &stored, const QString &normalised)
{
    if (stored.isEmpty())
        return normalised.isEmpty();
    if (!isHash(stored))
        return stored == normalised;
    ensureSodium();
    const QByteArray s = stored.toLatin1();
    const QByteArray p = normalised.toUtf8();
    return crypto_pwhash_str_verify(s.constData(), p.constData(), quint64(p.size())) == 0;
}

} // namespace Password

namespace OperatorPassword {

QString normalise(const QString &typed) { return SafeNameText(typed.trimmed()); }

bool confirm(Database &db, const QString &name, const QString &typed)
{
    const auto row = db.one(QStringLiteral("select id, a_pwd from jxc_admin where a_name=? order by id"), {name});
    if (!row)
        return false;
    const QString stored = row->text(QStringLiteral("a_pwd"));
    const QString normalised = normalise(typed);
    if (!matches(stored, normalised))
        return false;
    if (!stored.isEmpty() && !isHash(stored))
        db.exec(QStringLiteral("update jxc_admin set a_pwd=? where id=?"),
                {hash(normalised), row->integer(QStringLiteral("id"))});
    return true;
}

void store(Database &db, const QString &name, const QString &typed)
{
    db.exec(QStringLiteral("update jxc_admin set a_pwd=? where a_name=?"), {hash(normalise(typed)), name});
}

} // namespace OperatorPassword

namespace MemberPassword {

QString normalise(const QString &typed) { return typed.trimmed(); }

QString stored(const QString &typed) { return Password::hash(normalise(typed)); }

bool confirm(Database &db, const QString &memberSn, const QString &typed)
{
    const auto row = db.one(QStringLiteral("select id, hy_mm from jxc_hyxx where hy_sn=? order by id"), {memberSn});
    if (!row)
        return false;
    const QString storedValue = row->text(QStringLiteral("hy_mm"));
    const QString normalised = normalise(typed);
    if (!Password::matches(storedValue, normalised))
        return false;
    if (!storedValue.isEmpty() && !Password::isHash(storedValue))
        db.exec(QStringLiteral("update jxc_hyxx set hy_mm=? where id=?"),
                {Password::hash(normalised), row->integer(QStringLiteral("id"))});
    return true;
}

} // namespace MemberPassword
