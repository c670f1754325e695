// Passwords of operators and members: what is typed is normalised, stored as a salted
// one-way hash, and compared against hashes or against the clear values older versions
// wrote; a clear value that matches is replaced by its hash at once.
#pragma once
#include <QString>
#include <QStringList>
#include <functional>

class Database;

namespace Password {

// The stored form of a normalised password: "" for no password, else a salted hash
// (libsodium's self-describing "$argon2id$..." text).
QString hash(const QString &normalised);

// The hashes of many passwords (hash() of each, in order), made on several threads at once:
// by default the smaller of the processors and the available memory divided by the memory
// one hash takes. hashed(done) is called on the calling thread as the hashes are finished,
// at least every tenth of a second, so a window can show them.
QStringList hashEach(const QStringList &normalised, int threads = 0, const std::function<void(int done)> &hashed = {});
// The threads hashEach takes by default.
int hashThreads();

// True when the stored value is a hash made by hash() and not an older clear value.
bool isHash(const QString &stored);

// Whether the normalised password matches the stored value (hash, clear or empty).
bool matches(const QString &stored, const QString &normalised);

} // namespace Password

namespace OperatorPassword {

// The typed text with blanks trimmed at both ends and the punctuation of names mapped
// (SafeNameText), so the sign-in, the lock, the password change and the operator
// editors all store and compare the same text.
QString normalise(const QString &typed);

using Password::hash;
using Password::isHash;
using Password::matches;

// Tests the typed password of the operator named name (bound, never spliced) against
// jxc_admin.a_pwd. A clear value written by an older version that matches is replaced
// by its hash at once. False when there is no such operator or it does not match.
bool confirm(Database &db, const QString &name, const QString &typed);

// Stores the typed password (normalised; empty stays empty) for the operator named name.
void store(Database &db, const QString &name, const QString &typed);

} // namespace OperatorPassword

// Member passwords (jxc_hyxx.hy_mm): the typed text trimmed at both ends, nothing mapped.
namespace MemberPassword {

QString normalise(const QString &typed);
// Whether the typed password is the member's (found by hy_sn). An empty stored password
// matches an empty entry only. A matching clear value of older data is replaced by its hash.
// False when there is no such member.
bool confirm(Database &db, const QString &memberSn, const QString &typed);
// The value to store in hy_mm for the typed password ("" when it is empty after trimming).
QString stored(const QString &typed);

} // namespace MemberPassword
