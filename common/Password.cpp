// Password hashing of operators and members and the one-time upgrade of clear values.
#include "common/Password.h"

#include "common/TextUtil.h"
#include "database/Database.h"
#include "platform/Machine.h"

#include <sodium.h>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

namespace Password {
namespace {

// Hashes and checks passwords with libsodium, and replaces a value stored in clear by its hash
// once it has been confirmed. Both confirm functions normalise the typed text, let matches compare
// it with the stored value and then upgrade the row if needed. Storing and confirming must share
// the same normalise, or a correct password no longer matches. hashEach spreads many hashes over
// threads. ensureSodium runs before each use of the library, since sodium_init may be called
// repeatedly and only a negative result is a failure.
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
    // An empty password stays an empty string, which matches pairs only with an empty entry.
    if (normalised.isEmpty())
        return QString();
    ensureSodium();
    const QByteArray utf8 = normalised.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    // The library draws a new salt each time and writes it into the result, so hashing the same
    // password twice gives different text; compare through matches, not by equality.
    if (crypto_pwhash_str(out, utf8.constData(), quint64(utf8.size()), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE)
        != 0)
        throw std::runtime_error("out of memory while hashing a password");
    return QString::fromLatin1(out);
}

int hashThreads()
{
    int threads = Machine::processors();
    const qint64 memory = Machine::availableMemory();
    // Each running hash needs its own block of memory, so 8 processors with room for 3 blocks give
    // 3 threads. A negative figure skips this cap, and room for less than one block still gives 1
    // thread below.
    if (memory >= 0)
        threads = std::min<qint64>(threads, memory / qint64(crypto_pwhash_MEMLIMIT_INTERACTIVE));
    return std::max(1, threads);
}

QStringList hashEach(const QStringList &normalised, int threads, const std::function<void(int done)> &hashed)
{
    const int n = int(normalised.size());
    QStringList out;
    out.resize(n);
    if (n == 0)
        return out;
    // Zero or less lets hashThreads choose; the count is then held between 1 and the number of
    // passwords.
    if (threads <= 0)
        threads = hashThreads();
    threads = std::max(1, std::min(threads, n));
    std::atomic<int> next{0};
    std::mutex m;
    std::condition_variable finished;
    int done = 0;
    std::exception_ptr failure;
    // Each worker takes the next password until none is left; a failure stops them all.
    auto work = [&] {
        // fetch_add hands out each index once, so no two workers hash the same entry and results
        // keep the order of the input.
        for (int i; (i = next.fetch_add(1)) < n;) {
            QString h;
            try {
                h = hash(normalised.at(i));
            } catch (...) {
                const std::lock_guard lock(m);
                failure = std::current_exception();
                // Moves the counter to the end so that the other workers find nothing more to
                // take; hashes already running still finish.
                next = n;
            }
            // The lock covers out, done and failure, which the waiting thread and the workers
            // share. After a failure this part still runs and wakes the waiting thread.
            const std::lock_guard lock(m);
            out[i] = std::move(h);
            ++done;
            finished.notify_one();
        }
    };
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t)
        workers.emplace_back(work);
    {
        std::unique_lock lock(m);
        int shown = -1;
        while (done < n && !failure) {
            // The loop tests its condition again after each wake-up or after 100 ms, so a
            // notification that comes early or without cause does no harm.
            finished.wait_for(lock, std::chrono::milliseconds(100));
            if (hashed && done != shown) {
                shown = done;
                // The callback runs on the calling thread with the lock released, so workers can
                // store results meanwhile.
                lock.unlock();
                hashed(shown);
                lock.lock();
            }
        }
    }
    // The workers use local variables by reference, and destroying a thread that was not joined
    // ends the program, so all are joined before the failure is thrown on.
    for (std::thread &w : workers)
        w.join();
    if (failure)
        std::rethrow_exception(failure);
    // Reports the full count at the end, possibly a second time; an empty list returned earlier
    // without any call.
    if (hashed)
        hashed(n);
    return out;
}

bool isHash(const QString &stored) { return hasHashPrefix(stored); }

bool matches(const QString &stored, const QString &normalised)
{
    if (stored.isEmpty())
        return normalised.isEmpty();
    // A value without a hash prefix is still in clear and is compared directly.
    if (!isHash(stored))
        return stored == normalised;
    ensureSodium();
    const QByteArray s = stored.toLatin1();
    const QByteArray p = normalised.toUtf8();
    // The salt and cost settings are read from the stored text, so hashes made with other settings
    // can still be checked.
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
    // Upgrades only after a match, and only the row that was read. An empty stored value stays
    // empty.
    if (!stored.isEmpty() && !isHash(stored))
        db.exec(QStringLiteral("update jxc_admin set a_pwd=? where id=?"),
                {hash(normalised), row->integer(QStringLiteral("id"))});
    return true;
}

void store(Database &db, const QString &name, const QString &typed)
{
    // Writes to every row with this name; an unknown name changes nothing and raises no error
    // here.
    db.exec(QStringLiteral("update jxc_admin set a_pwd=? where a_name=?"), {hash(normalise(typed)), name});
}

} // namespace OperatorPassword

namespace MemberPassword {

// Only trims, without the operators' SafeNameText mapping; adding it would stop stored hashes from
// matching wherever it changes a character.
QString normalise(const QString &typed) { return typed.trimmed(); }

// Only computes the value for hy_mm; writing it to the member's row is left to the caller.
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
