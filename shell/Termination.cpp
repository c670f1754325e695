// Ending the program.
#include "shell/Termination.h"

#include <QCoreApplication>
#include <QTimer>

namespace {

void defaultTerminate()
{
    QCoreApplication::exit(0);
    // Queued as well: a sign-in abandoned before the main loop runs ends that loop.
    if (qApp)
        QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
}

std::function<void()> &current()
{
    static std::function<void()> f = defaultTerminate;
    return f;
}

} // namespace

void TerminateProgram() { current()(); }

void setTerminateProgram(std::function<void()> terminate)
{
    current() = terminate ? std::move(terminate) : std::function<void()>(defaultTerminate);
}
