// Operator passwords: what is typed is normalised, stored as a salted one-way hash,
// and compared against hashes or against the clear values older versions wrote.
#pragma once
#include <QString>

class Database;

namespace OperatorPassword {

// The typed text with blanks trimmed at both ends and the punctuation of names mapped
// (SafeNameText), so the sign-in, the lock, the password change and the operator
// editors all store and compare the same text.
QString normalise(const QString &typed);

// The stored form of a normalised password: "" for no password, else a salted hash
// (libsodium's self-describing "$argon2id$..." text).
QString hash(const QString &normalised);

// True when the stored value is a hash made by hash() and not an older clear value.
bool isHash(const QString &stored);

// Whether the normalised password matches the stored value (hash, clear or empty).
bool matches(const QString &stored, const QString &normalised);

// Tests the typed password of the operator named name (bound, never spliced) against
// jxc_admin.a_pwd. A clear value written by an older version that matches is replaced
// by its hash at once. False when there is no such operator or it does not match.
bool confirm(Database &db, const QString &name, const QString &typed);

// Stores the typed password (normalised; empty stays empty) for the operator named name.
void store(Database &db, const QString &name, const QString &typed);

} // namespace OperatorPassword
