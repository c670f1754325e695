// The first rows of statements, read on a worker thread's own connection.
#include "frame/BackgroundRead.h"

// The worker fills a shared row list, which the GUI thread reads only once the work has ended,
// through done or wait().
bool BackgroundRead::start(QVector<Statement> statements, Done done)
{
    drop();
    auto rows = std::make_shared<Rows>();
    const bool started = m_work.start(
        [statements = std::move(statements), rows](Database &reader, const std::atomic_bool &) {
            for (const auto &[sql, params] : statements) {
                const Rows first = reader.query(sql, params);
                *rows << (first.isEmpty() ? Row() : first.first());
            }
        },
        [this, done = std::move(done)](bool ok) {
            // Moved out of the member first, because done may start another read, which resets
            // m_rows.
            const std::shared_ptr<Rows> rows = std::move(m_rows);
            done(ok ? Answer(std::move(*rows)) : std::nullopt);
        });
    // Setting this after the start is in time: the completion is queued to the GUI thread and
    // cannot run before this returns.
    if (started)
        m_rows = std::move(rows);
    return started;
}

void BackgroundRead::drop()
{
    m_work.drop();
    m_rows.reset();
}

BackgroundRead::Answer BackgroundRead::wait()
{
    if (!m_work.pending())
        return std::nullopt;
    const bool ok = m_work.wait();
    const std::shared_ptr<Rows> rows = std::move(m_rows);
    return ok ? Answer(std::move(*rows)) : std::nullopt;
}
