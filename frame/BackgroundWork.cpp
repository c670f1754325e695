// Work on a worker thread's own connection.
#include "frame/BackgroundWork.h"

#include "database/ReadConnection.h"

#include <QCoreApplication>
#include <QThreadPool>

#include <condition_variable>
#include <mutex>

struct BackgroundWork::Job {
    Work work; // the worker's once started
    ConnectionOpener open;
    std::atomic_bool stop{false};
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false, ok = false; // under mutex
    // The GUI thread's only: the object the job is pending for (none once dropped), and what
    // it is handed to.
    BackgroundWork *owner = nullptr;
    Done deliver;
};

namespace {

// The workers' threads. A few are enough: a dropped work stops within a statement's thousand
// steps on the embedded engine and within a batch of streamed rows on a server (a single
// statement there runs to its end), and a work started meanwhile may wait for a thread. As
// the program ends every work still running is waited for, before the application object goes
// (an answer is posted to it). The GUI thread's only.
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

BackgroundWork::BackgroundWork(Database &db) : m_db(db) {}

BackgroundWork::~BackgroundWork() { drop(); }

bool BackgroundWork::start(Work work, Done done)
{
    drop();
    if (!QCoreApplication::instance())
        return false;
    ConnectionOpener open = SecondConnection(m_db);
    if (!open)
        return false;
    auto job = std::make_shared<Job>();
    job->work = std::move(work);
    job->open = std::move(open);
    job->owner = this;
    job->deliver = std::move(done);
    m_job = job;
    workers().start([job] {
        bool ok = false;
        {
            // Let go of the work's rows here, before its end is told: a dropped work's are
            // freed at once, and a test that waited for every work finds them gone.
            const Work work = std::move(job->work);
            if (!job->stop) {
                try {
                    const std::unique_ptr<Database> reader = job->open();
                    StopWhenSet(*reader, job->stop);
                    work(*reader, job->stop);
                    ok = !job->stop;
                } catch (const std::exception &) {
                    // stopped, or failed: the owner reads on its own connection
                }
            }
        }
        {
            const std::lock_guard lock(job->mutex);
            job->ok = ok;
            job->done = true;
        }
        job->finished.notify_all();
        if (!job->stop)
            QMetaObject::invokeMethod(
                QCoreApplication::instance(), [job] { handOver(job); }, Qt::QueuedConnection);
    });
    return true;
}

void BackgroundWork::handOver(const std::shared_ptr<Job> &job)
{
    BackgroundWork *owner = job->owner;
    if (!owner || owner->m_job != job)
        return; // dropped, or waited for
    owner->m_job.reset();
    job->owner = nullptr;
    const Done deliver = std::move(job->deliver);
    bool ok;
    {
        const std::lock_guard lock(job->mutex);
        ok = job->ok;
    }
    deliver(ok);
}

void BackgroundWork::drop()
{
    if (!m_job)
        return;
    m_job->stop = true;
    m_job->owner = nullptr;
    m_job->deliver = nullptr;
    m_job.reset();
}

bool BackgroundWork::wait()
{
    if (!m_job)
        return false;
    const std::shared_ptr<Job> job = std::move(m_job);
    job->owner = nullptr;
    job->deliver = nullptr;
    std::unique_lock lock(job->mutex);
    job->finished.wait(lock, [&] { return job->done; });
    return job->ok;
}

void BackgroundWork::waitForAll()
{
    workers().waitForDone();
    QCoreApplication::sendPostedEvents(QCoreApplication::instance());
}
