// How the back office ends itself (sign-in abandoned, exit confirmed). One place, so
// window tests can replace it and keep their event loops usable.
#pragma once
#include <functional>

// Ends the program: leaves every running event loop and, when the main loop has not
// started yet, ends it as soon as it starts.
void TerminateProgram();
// Tests replace the ending; null restores it.
void setTerminateProgram(std::function<void()> terminate);
