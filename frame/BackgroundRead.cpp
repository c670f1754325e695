// Reads on a worker thread's own connection.
#include "frame/BackgroundRead.h"

#include "database/ReadConnection.h"

#include <QCoreApplication>
#include <QThreadPool>

#include <atomic>
#include <condition_variable>
#include <mutex>

struct BackgroundRead::Job {
    QVector<Statement> statements;
    ConnectionOpener open;
    std::atomic_bool stop{false};
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false; // under mutex, with answer
    Answer answer;
    // The GUI thread's only: the object the job is pending for (none once dropped), and what
    // it is handed to.
    BackgroundRead *owner = nullptr;
    Done deliver;
};

namespace {

// The workers' threads. A few are enough: a dropped read stops at once on the embedded
// engine; on a server it runs to its end, and a read started meanwhile may wait for a thread.
// As the program ends every read still running is waited for, before the application object
// goes (a read's answer is posted to it). The GUI thread's only.
QThreadPool *pool = nullptr;

void endWorkers()
{
    pool->waitForDone();
    delete pool;
    pool = nullptr;
}

QThreadPool &workers()
{
    if (!pool) {
        pool = new QThreadPool;
        pool->setMaxThreadCount(4);
        qAddPostRoutine(endWorkers);
    }
    return *pool;
}

} // namespace

BackgroundRead::BackgroundRead(Database &db) : m_db(db) {}

BackgroundRead::~BackgroundRead() { drop(); }

bool BackgroundRead::start(QVector<Statement> statements, Done done)
{
    drop();
    if (!QCoreApplication::instance())
        return false;
    ConnectionOpener open = SecondConnection(m_db);
    if (!open)
        return false;
    auto job = std::make_shared<Job>();
    job->statements = std::move(statements);
    job->open = std::move(open);
    job->owner = this;
    job->deliver = std::move(done);
    m_job = job;
    workers().start([job] {
        Answer answer;
        if (!job->stop) {
            try {
                const std::unique_ptr<Database> reader = job->open();
                StopWhenSet(*reader, job->stop);
                Rows rows;
                for (const auto &[sql, params] : job->statements) {
                    const Rows first = reader->query(sql, params);
                    rows << (first.isEmpty() ? Row() : first.first());
                }
                answer = std::move(rows);
            } catch (const std::exception &) {
                answer.reset(); // stopped, or failed: the owner reads on its own connection
            }
        }
        {
            const std::lock_guard lock(job->mutex);
            job->answer = std::move(answer);
            job->done = true;
        }
        job->finished.notify_all();
        if (!job->stop)
            QMetaObject::invokeMethod(QCoreApplication::instance(), [job] { handOver(job); }, Qt::QueuedConnection);
    });
    return true;
}

void BackgroundRead::handOver(const std::shared_ptr<Job> &job)
{
    BackgroundRead *owner = job->owner;
    if (!owner || owner->m_job != job)
        return; // dropped, or waited for
    owner->m_job.reset();
    job->owner = nullptr;
    const Done deliver = std::move(job->deliver);
    Answer answer;
    {
        const std::lock_guard lock(job->mutex);
        answer = std::move(job->answer);
    }
    deliver(std::move(answer));
}

void BackgroundRead::drop()
{
    if (!m_job)
        return;
    m_job->stop = true;
    m_job->owner = nullptr;
    m_job->deliver = nullptr;
    m_job.reset();
}

BackgroundRead::Answer BackgroundRead::wait()
{
    if (!m_job)
        return std::nullopt;
    const std::shared_ptr<Job> job = std::move(m_job);
    job->owner = nullptr;
    job->deliver = nullptr;
    std::unique_lock lock(job->mutex);
    job->finished.wait(lock, [&] { return job->done; });
    return std::move(job->answer);
}

void BackgroundRead::waitForAll()
{
    workers().waitForDone();
    QCoreApplication::sendPostedEvents(QCoreApplication::instance());
}
