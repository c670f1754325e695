// What the machine offers a task that can run on several processors at once.
#pragma once
#include <QtGlobal>

namespace Machine {

// Processors the program may use, at least one.
int processors();
// Memory that can be taken without swapping, in bytes; -1 when the system does not say.
qint64 availableMemory();

} // namespace Machine
