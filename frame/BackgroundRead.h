// Statements read on a worker thread on a connection of its own (frame/BackgroundWork.h), so
// that a long aggregate over a whole list does not hold the window: each gives its first
// row, handed back on the GUI thread. Statements are built on the GUI thread, by the window's
// connection; the worker only runs them.
#pragma once
#include "frame/BackgroundWork.h"

#include <QPair>
#include <QVector>
#include <functional>
#include <memory>
#include <optional>

// One read pending at a time. Starting another, drop() or the end of the object drops the
// pending one: its answer is never handed over, and it stops as soon as its engine lets it
// (its thread then ends on its own; the program waits for the last ones as it ends).
class BackgroundRead {
public:
    using Statement = QPair<QString, Params>;
    // The first row of each statement, in their order (an empty row when one gives none).
    using Answer = std::optional<Rows>;
    // Nothing: the worker failed (its connection could not be opened, or a statement failed).
    using Done = std::function<void(Answer)>;

    explicit BackgroundRead(Database &db) : m_work(db) {}

    // Starts the read; `done` is called on the GUI thread once it is done, unless it was
    // dropped or waited for meanwhile. False when the books cannot be opened a second time
    // (an in-memory database): nothing starts, and the caller reads on its own connection.
    bool start(QVector<Statement> statements, Done done);
    bool pending() const { return m_work.pending(); }
    void drop();
    // Waits for the pending read and gives its answer instead of `done`; nothing when none
    // is pending or the worker failed.
    Answer wait();

    // BackgroundWork::waitForAll(), for the tests of the lists that read so.
    static void waitForAll() { BackgroundWork::waitForAll(); }

private:
    BackgroundWork m_work;
    std::shared_ptr<Rows> m_rows; // the pending read's, once it is done
};
