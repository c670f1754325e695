// A long read on a worker thread, on a connection of its own (database/ReadConnection.h), so
// that it holds neither the window nor the window's connection: what it reads is handed back
// on the GUI thread. The reads of a list's figures (BackgroundRead) and of a picker's search
// index (GoodsList) share it.
#pragma once
#include "database/Database.h"

#include <atomic>
#include <functional>
#include <memory>

// One piece of work pending at a time. Starting another, drop() or the end of the object drops
// the pending one: it is never handed over, and it stops as soon as its engine lets it (its
// thread then ends on its own; the program waits for the last ones as it ends).
class BackgroundWork {
public:
    // Runs on the worker, on the worker's connection; `stop` is set once the work is dropped
    // (a statement of the embedded engine then stops by itself, a streamed one may ask it
    // between its rows). It throws when it fails or stops. What it fills belongs to it and to
    // the object it hands that to: the worker lets go of it as the work ends, so a dropped
    // work's rows are freed there.
    using Work = std::function<void(Database &reader, const std::atomic_bool &stop)>;
    // On the GUI thread once the work has ended, unless it was dropped or waited for
    // meanwhile: whether it succeeded.
    using Done = std::function<void(bool ok)>;

    explicit BackgroundWork(Database &db);
    ~BackgroundWork();
    BackgroundWork(const BackgroundWork &) = delete;
    BackgroundWork &operator=(const BackgroundWork &) = delete;

    // Starts the work (the connection's settings are taken here, on the thread of the books).
    // False when the books cannot be opened a second time (an in-memory database): nothing
    // starts, and the caller reads on its own connection.
    bool start(Work work, Done done);
    bool pending() const { return bool(m_job); }
    void drop();
    // Waits for the pending work instead of `done`: whether it succeeded (false when none is
    // pending).
    bool wait();

    // Waits until every work started has ended, dropped ones too, and lets their answers be
    // handed over: a test's deterministic wait, never the operator's.
    static void waitForAll();

private:
    struct Job;
    static void handOver(const std::shared_ptr<Job> &job);

    Database &m_db;
    std::shared_ptr<Job> m_job;
};
